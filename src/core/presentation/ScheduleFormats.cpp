// The tariff schedule's records and the zones of maximum load, as the schedule pages name their
// elements: "Шаблон дня 1: 00:00 Зона 2, 07:00 Зона 1", "Неделя 1: Понедельник Шаблон дня 1, ...",
// "Сезон 1 с 01.04.2024: Неделя 1", "Особый день 1 09.05.2024: Шаблон дня 3", "08:00-11:00".
#include <algorithm>
#include <set>

#include "core/common/Format.h"
#include "core/common/WeekDays.h"
#include "core/presentation/RecordFormats.h"
#include "core/presentation/ValueText.h"
#include "core/schedule/MaxLoadZones.h"
#include "core/schedule/ScheduleEditing.h"

using namespace value_text;

namespace {

// The record layout of each block: records, their size, the byte that tells an empty record.
struct TBlockLayout {
  std::string_view Kind;  // the element's name before its number
  int Records;
  size_t RecordSize;
  size_t UsedByte;
};
constexpr TBlockLayout kLayouts[] = {
    {"Шаблон дня", 16, 48, 0},
    {"Неделя", 16, 7, 0},
    {"Сезон", 2, 30, 3},
    {"Особый день", 64, 4, 3},
};
constexpr std::string_view kZone = "Зона";
constexpr std::string_view kDay = "Шаблон дня";
constexpr std::string_view kWeek = "Неделя";
constexpr size_t kSeasonWeeks = 3;

// Joins a kind and its number with one space, so Element("Зона", 2) is "Зона 2"; ReadElement reads
// back the same form.
std::string Element(std::string_view kind, int number) {
  return std::string(kind) + " " + std::to_string(number);
}

// "Kind N" at the start of `text`: the number and what follows it.
bool ReadElement(std::string_view text, std::string_view kind, int& number, std::string_view& rest) {
  // Only leading and trailing blanks are dropped; the kind must then match exactly and be followed
  // by a single space.
  text = Trimmed(text);
  const std::string head = std::string(kind) + " ";
  if (!text.starts_with(head)) return false;
  text.remove_prefix(head.size());
  size_t digits = 0;
  while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
  long long n = 0;
  // Only unsigned digits are taken, and numbers above 255 are refused because each one is stored
  // in a single byte.
  if (digits == 0 || !ReadInteger(text.substr(0, digits), n) || n > 255) return false;
  number = static_cast<int>(n);
  // The remainder is left untrimmed, so callers check it themselves, for example that nothing
  // follows the zone's number.
  rest = text.substr(digits);
  return true;
}

// A record's date: day, month, year − 2000.
std::string RecordDate(const uint8_t* record) {
  // The year byte is an offset from 2000, so a stored 24 shows as 2024.
  return DateText({record[0], record[1], 2000 + record[2], 0, 0, 0});
}

bool ReadRecordDate(std::string_view text, uint8_t* record) {
  TDateTimeParts p;
  // Requires exactly ten characters, as in "09.05.2024", and a year from 2000 to 2255 so that year
  // − 2000 fits in one byte.
  if (Trimmed(text).size() != 10 || !ReadDateTime(text, p) || p.Year < 2000 || p.Year > 2255) return false;
  record[0] = static_cast<uint8_t>(p.Day);
  record[1] = static_cast<uint8_t>(p.Month);
  record[2] = static_cast<uint8_t>(p.Year - 2000);
  return true;
}

std::string RecordText(TScheduleFormat::TBlock block, int number, const uint8_t* r) {
  const TBlockLayout& layout = kLayouts[block];
  std::vector<std::string> parts;
  switch (block) {
    case TScheduleFormat::Days:
      // A day holds 48 half-hour slots, and only the slots where the zone changes are written.
      // Slot s starts at hour s/2 and minute s%2*30, so slot 15 is 07:30, and slots 0..13 on zone
      // 2 followed by zone 1 read "00:00 Зона 2, 07:00 Зона 1".
      for (size_t s = 0; s < layout.RecordSize; ++s)
        if (s == 0 || r[s] != r[s - 1])
          parts.push_back(TimeText(static_cast<int>(s / 2), static_cast<int>(s % 2 * 30)) + " " +
                          Element(kZone, r[s]));
      return Element(layout.Kind, number) + ": " + JoinParts(parts);
    case TScheduleFormat::Weeks:
      for (size_t d = 0; d < layout.RecordSize; ++d)
        parts.push_back(std::string(WeekDayName(static_cast<int>(d) + 1)) + " " + Element(kDay, r[d]));
      return Element(layout.Kind, number) + ": " + JoinParts(parts);
    case TScheduleFormat::Seasons:
      // A season's weeks start after its three date bytes, and the list ends at the first zero
      // byte. Any weeks stored after that zero are not shown.
      for (size_t k = kSeasonWeeks; k < layout.RecordSize && r[k] != 0; ++k)
        parts.push_back(Element(kWeek, r[k]));
      return Element(layout.Kind, number) + " с " + RecordDate(r) + ": " + JoinParts(parts);
    case TScheduleFormat::Especials:
      return Element(layout.Kind, number) + " " + RecordDate(r) + ": " + Element(kDay, r[3]);
  }
  // Reached only for a block value outside the four that are handled.
  return {};
}

// Reads one record from its text after "Kind N"; the message of the schedule page when it is no
// record the page would accept.
std::string ReadRecord(TScheduleFormat::TBlock block, std::string_view rest, uint8_t* r) {
  const TBlockLayout& layout = kLayouts[block];
  // Zeroing first makes every byte the text leaves unset empty. This includes a season's unused
  // week slots, and their zero ends the list of weeks shown.
  std::fill(r, r + layout.RecordSize, 0);
  // The head before ": " is empty for days and weeks. It holds "с" and the date for a season, and
  // the date alone for a special day.
  const size_t colon = rest.find(": ");
  if (colon == std::string_view::npos) return "ожидается \":\" после номера и даты";
  const std::string_view head = rest.substr(0, colon), body = rest.substr(colon + 2);
  const std::vector<std::string> parts = SplitParts(body);
  int n = 0;
  std::string_view after;
  switch (block) {
    case TScheduleFormat::Days: {
      if (!Trimmed(head).empty()) return "ожидается \"Шаблон дня N: чч:мм Зона N, ...\"";
      int next = 0;
      for (const std::string& part : parts) {
        int h = 0, m = 0;
        const std::string_view item = Trimmed(part);
        if (item.size() < 6 || !ReadTime(item.substr(0, 5), h, m) || m % 30 != 0 ||
            !ReadElement(item.substr(5), kZone, n, after) || !Trimmed(after).empty())
          return "ожидается \"чч:мм Зона N\" с временем, кратным получасу";
        // 07:30 gives slot 15. 24:00 would give slot 48, which is past the record and is refused
        // below.
        const int slot = h * 2 + m / 30;
        // The runs start at 00:00 and go forward.
        if ((next == 0 ? slot != 0 : slot < next) || slot >= static_cast<int>(layout.RecordSize))
          return "время зон идет по возрастанию с 00:00";
        if (n == 0) return schedule_checks::kDayIncomplete;
        // Each run fills its slot and every later slot with its zone, and the next run overwrites
        // the tail. The last run therefore lasts until the end of the day.
        std::fill(r + slot, r + layout.RecordSize, static_cast<uint8_t>(n));
        next = slot + 1;
      }
      // An empty body has no runs, so the day would have no zone at 00:00.
      if (next == 0) return schedule_checks::kDayIncomplete;
      return {};
    }
    case TScheduleFormat::Weeks:
      // Exactly seven parts are needed. Part d must begin with weekday d + 1's name, so the
      // weekdays are read in a fixed order.
      if (!Trimmed(head).empty() || parts.size() != layout.RecordSize)
        return schedule_checks::kWeekIncomplete;
      for (size_t d = 0; d < layout.RecordSize; ++d) {
        const std::string_view item = Trimmed(parts[d]);
        const std::string weekday = std::string(WeekDayName(static_cast<int>(d) + 1)) + " ";
        if (!item.starts_with(weekday) || !ReadElement(item.substr(weekday.size()), kDay, n, after) ||
            !Trimmed(after).empty() || n == 0)
          return schedule_checks::kWeekIncomplete;
        r[d] = static_cast<uint8_t>(n);
      }
      return {};
    case TScheduleFormat::Seasons:
      if (!Trimmed(head).starts_with("с ") || !ReadRecordDate(Trimmed(head).substr(2), r))
        return "ожидается \"Сезон N с дд.мм.гггг: Неделя N, ...\"";
      // At most 27 weeks fit, because 30 bytes minus the three date bytes leave 27.
      if (parts.empty() || parts.size() > layout.RecordSize - kSeasonWeeks)
        return schedule_checks::kSeasonEmpty;
      for (size_t k = 0; k < parts.size(); ++k) {
        if (!ReadElement(parts[k], kWeek, n, after) || !Trimmed(after).empty() || n == 0)
          return schedule_checks::kSeasonEmpty;
        r[kSeasonWeeks + k] = static_cast<uint8_t>(n);
      }
      return {};
    case TScheduleFormat::Especials:
      if (!ReadRecordDate(head, r)) return "ожидается \"Особый день N дд.мм.гггг: Шаблон дня N\"";
      if (parts.size() != 1 || !ReadElement(parts[0], kDay, n, after) || !Trimmed(after).empty() || n == 0)
        return schedule_checks::kEspecialNoDay;
      r[3] = static_cast<uint8_t>(n);
      return {};
  }
  return {};
}

}  // namespace

std::vector<std::string> TScheduleFormat::Entries(std::span<const uint8_t> bytes,
                                                  const TFormatContext&) const {
  const TBlockLayout& layout = kLayouts[block_];
  std::vector<std::string> entries;
  for (int k = 0; k < layout.Records; ++k) {
    // Record k starts at k × RecordSize, so bytes must hold Records × RecordSize bytes. A record
    // is listed only if its used byte is non-zero, and it keeps its own number even when earlier
    // records are empty.
    const uint8_t* r = bytes.data() + layout.RecordSize * static_cast<size_t>(k);
    if (r[layout.UsedByte] != 0) entries.push_back(RecordText(block_, k + 1, r));
  }
  return entries;
}

bool TScheduleFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                   const TFormatContext&, TParseProblem& problem) const {
  const TBlockLayout& layout = kLayouts[block_];
  // Records missing from entries stay all zero and so become empty. The bytes change only if every
  // entry reads, because any failure returns before the copy at the end.
  std::vector<uint8_t> out(bytes.size(), 0);
  std::set<int> numbers;
  std::set<std::pair<int, int>> dates;  // a season's day and month, a special day's date
  for (size_t i = 0; i < entries.size(); ++i) {
    int number = 0;
    std::string_view rest;
    if (!ReadElement(entries[i], layout.Kind, number, rest) || number < 1 || number > layout.Records ||
        !numbers.insert(number).second)
      return EntryProblem(problem, i,
                          Format("ожидается \"%s N\" с номером от 1 до %d, каждый один раз",
                                 {std::string(layout.Kind), layout.Records}));
    uint8_t* r = out.data() + layout.RecordSize * static_cast<size_t>(number - 1);
    const uint8_t* was = bytes.data() + layout.RecordSize * static_cast<size_t>(number - 1);
    // A record as shown keeps its bytes.
    if (was[layout.UsedByte] != 0 && RecordText(block_, number, was) == Trimmed(entries[i])) {
      std::copy(was, was + layout.RecordSize, r);
    } else {
      const std::string why = ReadRecord(block_, rest, r);
      if (!why.empty()) return EntryProblem(problem, i, why);
    }
    // Seasons are keyed by month and day only, so 01.04.2024 and 01.04.2025 clash. A special day's
    // key is year × 100 + month together with the day, so 09.05.2024 gives (2405, 9).
    if (block_ == Seasons && !dates.insert({r[1], r[0]}).second)
      return EntryProblem(problem, i, schedule_checks::kSeasonDateTaken);
    if (block_ == Especials && !dates.insert({r[2] * 100 + r[1], r[0]}).second)
      return EntryProblem(problem, i, schedule_checks::kEspecialDateTaken);
  }
  std::copy(out.begin(), out.end(), bytes.begin());
  return true;
}

// --- zones of maximum load ------------------------------------------------------------------------

namespace {

std::string RangeText(const uint8_t* e) { return TimeText(e[0], e[1]) + "-" + TimeText(e[2], e[3]); }

// A zone whose start equals its end is empty. All-zero bytes read as 00:00-00:00 and are skipped.
bool EmptyRange(const uint8_t* e) { return e[0] == e[2] && e[1] == e[3]; }

}  // namespace

std::vector<std::string> TMaxLoadZonesFormat::Entries(std::span<const uint8_t> bytes,
                                                      const TFormatContext&) const {
  std::vector<std::string> entries;
  for (int k = 0; k < TMaxLoadZonesDay::kMaxZones; ++k) {
    // Each zone takes four bytes: start hour, start minute, end hour, end minute.
    const uint8_t* e = bytes.data() + 4 * k;
    if (!EmptyRange(e)) entries.push_back(RangeText(e));
  }
  return entries;
}

bool TMaxLoadZonesFormat::ParseChanged(std::span<const std::string> entries, std::span<uint8_t> bytes,
                                       const TFormatContext&, TParseProblem& problem) const {
  if (entries.size() > static_cast<size_t>(TMaxLoadZonesDay::kMaxZones))
    return problem.Fail(TParseProblem::Invalid, Format("не более %d зон", {TMaxLoadZonesDay::kMaxZones}));
  std::vector<uint8_t> out(bytes.size(), 0);
  for (size_t i = 0; i < entries.size(); ++i) {
    const std::string_view line = Trimmed(entries[i]);
    int sh = 0, sm = 0, eh = 0, em = 0;
    // Only the exact eleven-character form "08:00-11:00" is accepted. An hour of 24 is allowed
    // only with minute 00.
    if (line.size() != 11 || line[5] != '-' || !ReadTime(line.substr(0, 5), sh, sm) ||
        !ReadTime(line.substr(6), eh, em) || (sh == 24 && sm != 0) || (eh == 24 && em != 0))
      return EntryProblem(problem, i, "ожидается \"чч:мм-чч:мм\"");
    // The end must come strictly after the start, so a parsed zone is never empty and shows again
    // in Entries.
    if (eh * 60 + em <= sh * 60 + sm)
      return EntryProblem(problem, i, "Время конца временного интервала должно быть больше времени начала.");
    // Zones are packed from the first slot in the order given, and the remaining slots stay zero,
    // which means empty.
    uint8_t* e = out.data() + 4 * i;
    e[0] = static_cast<uint8_t>(sh), e[1] = static_cast<uint8_t>(sm);
    e[2] = static_cast<uint8_t>(eh), e[3] = static_cast<uint8_t>(em);
  }
  std::copy(out.begin(), out.end(), bytes.begin());
  return true;
}
