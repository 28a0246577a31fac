/*
 * Verifies the tariff schedule's four byte tables. These are 16 day templates of 48 zone bytes, 16
 * week templates of 7 day-template numbers, 2 seasons of 30 bytes (three date bytes, then up to 27
 * week-template numbers) and 64 special days of four bytes (day, month, year, day-template
 * number). Each part's own DoVerify checks only its bytes' ranges and dates.
 * TElementVerifierAllSchedule must receive all four parts through its setters; it then runs the
 * four part checks in order and finally checks that every referenced template is in use. Every
 * check stops at its first failure and writes the message into the caller's string.
 */
#include "core/verify/ScheduleVerifiers.h"

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/common/WeekDays.h"
#include "core/lum/LumCodecs.h"

namespace {

// Raw bytes of an invalid date, the year byte plus 2000.
std::string RawDateText(const uint8_t* b) { return Format("%.2d.%.2d.%.4d", {b[0], b[1], 2000 + b[2]}); }

// The fields go to IsValidDateTimeFields as a midnight date, with the year byte offset by 2000;
// for example, bytes 29, 2, 24 become 29.02.2024.
bool IsValidDate(const uint8_t* b) {
  TDateTimeFields f;
  f.Day = b[0];
  f.Month = b[1];
  f.Year = 2000 + b[2];
  f.Hour = f.Minute = f.Second = f.Millisecond = 0;
  return IsValidDateTimeFields(f);
}

// A template of `size` bytes whose first byte is non-zero has every byte in 1..maximum; one whose
// first byte is 0 is all zero. Reports (template number, position, value, minimum, maximum).
bool CheckTemplates(const uint8_t* b, int count, int size, int maximum, const char* text,
                    const std::string& name, std::string& message) {
  // b advances by size per template, so template t starts at byte t*size. For example, a day
  // template whose first zone is 3 and a later zone is 0 fails with range 1..48. An unused
  // template with any non-zero later byte fails with range 0..0.
  for (int t = 0; t < count; ++t, b += size) {
    const bool used = b[0] != 0;
    const int lo = used ? 1 : 0;
    const int hi = used ? maximum : 0;
    for (int k = 0; k < size; ++k) {
      if (b[k] < lo || b[k] > hi) {
        // The template number and position in the message are 1-based.
        message = Format(text, {name, t + 1, k + 1, static_cast<int>(b[k]), lo, hi});
        return false;
      }
    }
  }
  return true;
}

// A week's entries are day-template numbers, and a season's entries are week-template numbers, so
// these counts double as the maximum template numbers.
constexpr int kDayTemplates = 16, kZonesPerDay = 48;
constexpr int kWeekTemplates = 16, kDaysPerWeek = 7;
constexpr int kSeasons = 2, kSeasonSize = 30, kSeasonWeeks = 27;
constexpr int kEspecials = 64;

}  // namespace

bool TElementVerifierScheduleDays::VerifyDays(std::string& message) const {
  // In a used day template every zone byte must be 1..48; a zero zone inside a used template is
  // refused.
  return CheckTemplates(Element().Bytes().data(), kDayTemplates, kZonesPerDay, 48,
                        "Параметр \"%s\". Шаблон дня №%d. Зона №%d. Значение = %d. Допустимый диапазон: от "
                        "%d до %d.",
                        Name(), message);
}

bool TElementVerifierScheduleWeeks::DoVerify(std::string& message) {
  // Week entries refer to day templates, so the maximum is kDayTemplates (16). A used week
  // therefore has all seven days set.
  return CheckTemplates(Element().Bytes().data(), kWeekTemplates, kDaysPerWeek, kDayTemplates,
                        "Параметр \"%s\". Шаблон недели №%d. Шаблон дня №%d. Значение = %d. Допустимый "
                        "диапазон: от %d до %d.",
                        Name(), message);
}

bool TElementVerifierScheduleSeasons::DoVerify(std::string& message) {
  static constexpr char kRangeText[] =
      "Параметр \"%s\". Сезон №%d. Шаблон недели №%d. Значение = %d. Допустимый диапазон: от %d до %d.";
  const uint8_t* b = Element().Bytes().data();
  for (int s = 0; s < kSeasons; ++s, b += kSeasonSize) {
    // The week list follows the season's three date bytes; n counts the leading non-zero entries,
    // stopping at the first zero or after 27.
    const uint8_t* weeks = b + 3;
    int n = 0;
    while (n < kSeasonWeeks && weeks[n] != 0) ++n;
    // A season without weeks needs no start date; one with weeks must have a valid date.
    if (n > 0 && !IsValidDate(b)) {
      message = Format(
          "Параметр \"%s\". Сезон №%d. Неверный формат даты начала сезона. %s не является значением даты.",
          {Name(), s + 1, RawDateText(b)});
      return false;
    }
    // Entries before the first zero are non-zero already, so only the upper bound 16 is checked.
    for (int k = 0; k < n; ++k) {
      if (weeks[k] > kWeekTemplates) {
        message = Format(kRangeText, {Name(), s + 1, k + 1, static_cast<int>(weeks[k]), 1, kWeekTemplates});
        return false;
      }
    }
    // This starts at n+1 because weeks[n] is the terminating zero itself. For example, with weeks
    // 3, 5, 0, 2, n is 2 and position 4 fails with range 0..0. When n is 27 the loop does not run.
    for (int k = n + 1; k < kSeasonWeeks; ++k) {
      if (weeks[k] != 0) {
        message = Format(kRangeText, {Name(), s + 1, k + 1, static_cast<int>(weeks[k]), 0, 0});
        return false;
      }
    }
  }
  return true;
}

bool TElementVerifierScheduleEspecials::DoVerify(std::string& message) {
  const uint8_t* b = Element().Bytes().data();
  for (int i = 0; i < kEspecials; ++i, b += 4) {
    // A zero template byte marks an unused special day, whose date bytes are not checked.
    if (b[3] == 0) continue;
    if (b[3] > kDayTemplates) {
      message = Format("Параметр \"%s\". Особый день №%d. Значение = %d. Допустимый диапазон: от %d до %d.",
                       {Name(), i + 1, static_cast<int>(b[3]), 0, kDayTemplates});
      return false;
    }
    // The date is checked only after the template number is in range.
    if (!IsValidDate(b)) {
      message = Format(
          "Параметр \"%s\". Особый день №%d. Неверный формат даты особого дня. %s не является значением "
          "даты.",
          {Name(), i + 1, RawDateText(b)});
      return false;
    }
  }
  return true;
}

// --- whole schedule ---

void TElementVerifierAllSchedule::SetElementDays(TElementVerifierScheduleDays* element) {
  // Each setter refuses null, so the null check in DoVerify can only trigger for a part that was
  // never set.
  if (element == nullptr)
    throw Exception("TElementVerifierAllShedule.SetElementDays. Ошибочные входные данные.");
  days_ = element;
}

void TElementVerifierAllSchedule::SetElementWeeks(TElementVerifierScheduleWeeks* element) {
  if (element == nullptr)
    throw Exception("TElementVerifierAllShedule.SetElementWeeks. Ошибочные входные данные.");
  weeks_ = element;
}

void TElementVerifierAllSchedule::SetElementSeason(TElementVerifierScheduleSeasons* element) {
  if (element == nullptr)
    throw Exception("TElementVerifierAllShedule.SetElementSeason. Ошибочные входные данные.");
  seasons_ = element;
}

void TElementVerifierAllSchedule::SetElementEspecials(TElementVerifierScheduleEspecials* element) {
  if (element == nullptr)
    throw Exception("TElementVerifierAllShedule.SetElementEspecials. Ошибочные входные данные.");
  especials_ = element;
}

bool TElementVerifierAllSchedule::DoVerify(std::string& message) {
  // A missing part is a programming error and is thrown, not reported as a refused value.
  if (days_ == nullptr || weeks_ == nullptr || seasons_ == nullptr || especials_ == nullptr)
    throw Exception(
        "TElementVerifierAllShedule.VerifyAllShedule.Не инициализированы необходимые поля "
        "объекта-верификатора.");
  // The part checks short-circuit in the order days, weeks, seasons, special days. Only after all
  // four pass are the template numbers known to be within 1..16, which the index arithmetic of the
  // lambdas below relies on.
  if (!days_->VerifyDays(message) || !weeks_->DoVerify(message) || !seasons_->DoVerify(message) ||
      !especials_->DoVerify(message))
    return false;

  const uint8_t* days = days_->Element().Bytes().data();
  const uint8_t* weeks = weeks_->Element().Bytes().data();
  const uint8_t* seasons = seasons_->Element().Bytes().data();
  const uint8_t* especials = especials_->Element().Bytes().data();
  // Template numbers are 1-based and already within range here.
  auto dayExists = [&](int d) { return days[(d - 1) * kZonesPerDay] != 0; };
  auto weekExists = [&](int w) { return weeks[(w - 1) * kDaysPerWeek] != 0; };

  for (int w = 0; w < kWeekTemplates; ++w) {
    const uint8_t* week = weeks + w * kDaysPerWeek;
    // An unused week has a zero first byte, so nothing in it is checked.
    for (int k = 0; k < kDaysPerWeek && week[k] != 0; ++k) {
      if (!dayExists(week[k])) {
        message =
            Format("Параметр \"%s\".День шаблона недели №%d %s ссылается на несуществующий шаблон дня №%d.",
                   {weeks_->Name(), w + 1, WeekDayName(k + 1), static_cast<int>(week[k])});
        return false;
      }
    }
  }
  for (int s = 0; s < kSeasons; ++s) {
    // This uses the same list start as the season check, and stops at the terminating zero.
    const uint8_t* list = seasons + s * kSeasonSize + 3;
    for (int k = 0; k < kSeasonWeeks && list[k] != 0; ++k) {
      if (!weekExists(list[k])) {
        message = Format(
            "Параметр \"%s\".Неделя с индексом %d сезона №%d ссылается на несуществующий шаблон недели №%d.",
            {seasons_->Name(), k + 1, s + 1, static_cast<int>(list[k])});
        return false;
      }
    }
  }
  for (int i = 0; i < kEspecials; ++i) {
    const int d = especials[i * 4 + 3];
    // The reference scan ends at the first special day whose template byte is 0.
    if (d == 0) break;
    if (!dayExists(d)) {
      message = Format("Параметр \"%s\".Особый день №%d ссылается на несуществующий шаблон дня №%d.",
                       {especials_->Name(), i + 1, d});
      return false;
    }
  }
  return true;
}

void TElementVerifierAllSchedule::AddGroupMembers(TElementVerifiersList& list) {
  // The group members used when a refusal is listed: the days part (this object if none was set)
  // first, then weeks, seasons and special days.
  list.Add(days_ != nullptr ? days_ : this);
  list.Add(weeks_);
  list.Add(seasons_);
  list.Add(especials_);
}
