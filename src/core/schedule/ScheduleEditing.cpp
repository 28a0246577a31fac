/*
 * Keeps the four meter blocks and the schedule model in step, and holds the schedule dialogs'
 * checks. Show decodes days, weeks, seasons and special days in that order, then records what the
 * model encodes to and which zones it has. Store hands the read bytes back for as long as the
 * model still encodes to that, and encodes afresh once it does not. TScheduleElementState copies
 * an element's slots and date so a dialog's cancel can put them back. The Check functions return a
 * refusal text, or an empty one when the element may be accepted.
 */
#include "core/schedule/ScheduleEditing.h"

#include <algorithm>

#include "core/lum/LumCodecs.h"

using namespace schedule_checks;

// The table follows TScheduleBlock's order, so the enum value indexes the size directly; the block
// must be one of the four values.
size_t ScheduleBlockSize(TScheduleBlock block) {
  static constexpr size_t kSizes[kScheduleBlockCount] = {
      TSchedule::kDaysBlockSize, TSchedule::kWeeksBlockSize, TSchedule::kSeasonsBlockSize,
      TSchedule::kEspecialsBlockSize};
  return kSizes[block];
}

TScheduleBlocks::TBlocks TScheduleBlocks::EncodeAll(const TSchedule& schedule) {
  TBlocks blocks;
  // Each block is sized and zero-filled before encoding, so two encodings of the same model
  // compare equal byte for byte.
  for (int b = 0; b < kScheduleBlockCount; ++b) blocks[b].assign(ScheduleBlockSize(TScheduleBlock(b)), 0);
  // An element the records cannot carry has no encoding: such a model is never "unchanged".
  schedule.EncodeDays(blocks[sbDays]);
  schedule.EncodeWeeks(blocks[sbWeeks]);
  schedule.EncodeSeasons(blocks[sbSeasons]);
  schedule.EncodeEspecials(blocks[sbEspecials]);
  return blocks;
}

// Empty slots are skipped and the numbers sorted, so only the set of zones present is compared.
std::vector<int> TScheduleBlocks::ZoneNumbers(TSchedule& schedule) {
  std::vector<int> numbers;
  for (TScheduleElement* zone : schedule.Zones())
    if (zone != nullptr) numbers.push_back(zone->Number());
  std::sort(numbers.begin(), numbers.end());
  return numbers;
}

bool TScheduleBlocks::ModelUnchanged(const TSchedule& schedule) const {
  // Nothing shown yet, or Forget called, counts as changed; so does a model that cannot encode,
  // which makes Store encode it and raise the model's own refusal.
  if (!shown_) return false;
  try {
    return EncodeAll(schedule) == encoded_;
  } catch (const Exception&) {
    return false;
  }
}

void TScheduleBlocks::Show(TSchedule& schedule, const TBlocks& blocks) {
  // The four calls of one read pass the same blocks, so only the first decodes; re-reading the
  // same blocks after an edit finds the model changed and decodes over the edit.
  if (shown_ && blocks == blocks_ && ModelUnchanged(schedule) && ZoneNumbers(schedule) == zones_) return;
  // Cleared before decoding, so a remember that fails leaves Store encoding from the model.
  shown_ = false;
  blocks_ = blocks;
  const auto remember = [&] {
    try {
      encoded_ = EncodeAll(schedule);
      zones_ = ZoneNumbers(schedule);
      shown_ = true;
    } catch (const Exception&) {
      // Records the model takes but cannot write back (a date it cannot hold): stored anew later.
    }
  };
  try {
    schedule.DecodeDays(blocks[sbDays]);
    schedule.DecodeWeeks(blocks[sbWeeks]);
    schedule.DecodeSeasons(blocks[sbSeasons]);
    schedule.DecodeEspecials(blocks[sbEspecials]);
  } catch (const EKonfigurator&) {
    // The part decoded stays; until it is edited the meter gets its own records back, the one
    // the model refused included.
    remember();
    // The snapshot is taken before the refusal goes on to the caller, so Store returns the meter's
    // bytes until the partial model is edited.
    throw;
  }
  remember();
}

std::vector<uint8_t> TScheduleBlocks::Store(const TSchedule& schedule, TScheduleBlock block) const {
  if (ModelUnchanged(schedule)) return blocks_[block];
  std::vector<uint8_t> bytes(ScheduleBlockSize(block), 0);
  switch (block) {
    case sbDays:
      schedule.EncodeDays(bytes);
      break;
    case sbWeeks:
      schedule.EncodeWeeks(bytes);
      break;
    case sbSeasons:
      schedule.EncodeSeasons(bytes);
      break;
    case sbEspecials:
      schedule.EncodeEspecials(bytes);
      break;
  }
  return bytes;
}

void TScheduleBlocks::Forget() { shown_ = false; }

TScheduleElementState::TScheduleElementState(const TScheduleElement& element) {
  for (int i = 0; i < element.SlotCount(); ++i) {
    TScheduleElement* e = element.Slot(i);
    // The owning list is kept with each element, so Restore can tell later, by address alone,
    // whether the element still exists.
    slots_.emplace_back(e, e ? e->OwnerList() : nullptr);
  }
  if (const auto* season = dynamic_cast<const TScheduleSeason*>(&element)) date_ = season->StartDate();
  if (const auto* especial = dynamic_cast<const TScheduleEspecial*>(&element)) date_ = especial->Date();
}

void TScheduleElementState::Restore(TScheduleElement& element) const {
  for (int i = 0; i < element.SlotCount() && i < static_cast<int>(slots_.size()); ++i) {
    const auto [e, list] = slots_[i];
    // An element deleted meanwhile (through a dialog's link) cannot come back; it is looked for by
    // address only, never read.
    if (e != nullptr && (list == nullptr || list->IndexOf(e) < 0)) continue;
    element.RestoreSlot(i, e);
  }
  if (auto* season = dynamic_cast<TScheduleSeason*>(&element)) season->SetStartDate(date_);
  if (auto* especial = dynamic_cast<TScheduleEspecial*>(&element)) especial->SetDate(date_);
}

namespace {

bool AllSlotsFilled(const TScheduleElement& element) {
  return element.FilledSlotCount() == element.SlotCount();
}

bool YearWithin(const TDateTimeFields& date, int first) {
  return date.Year >= first && date.Year <= kLastRecordYear;
}

}  // namespace

std::string CheckDayPattern(const TScheduleDay& day) { return AllSlotsFilled(day) ? "" : kDayIncomplete; }

std::string CheckWeek(const TScheduleWeek& week) { return AllSlotsFilled(week) ? "" : kWeekIncomplete; }

std::string CheckSeason(const TSeasonsList& seasons, const TScheduleSeason& season, double startDate) {
  // The year must lie from 2008 to 2255. A clash is on day and month of any year: a start on
  // 01.03.2010 is refused while another season starts on 01.03.2012. The season itself is skipped,
  // so keeping its own date passes.
  if (season.FilledSlotCount() == 0) return kSeasonEmpty;
  const TDateTimeFields date = DecodeDateTime(startDate);
  if (!YearWithin(date, kFirstSeasonYear)) return kSeasonDateRange;
  for (TScheduleElement* e : seasons) {
    if (e == nullptr || e == &season) continue;
    const TDateTimeFields other = DecodeDateTime(static_cast<TScheduleSeason*>(e)->StartDate());
    if (other.Day == date.Day && other.Month == date.Month) return kSeasonDateTaken;
  }
  return "";
}

std::string CheckEspecial(const TEspecialsList& especials, const TScheduleEspecial& especial, double date) {
  if (especial.Slot(0) == nullptr) return kEspecialNoDay;
  const TDateTimeFields day = DecodeDateTime(date);
  if (!YearWithin(day, kFirstEspecialYear)) return kEspecialDateRange;
  for (TScheduleElement* e : especials) {
    if (e == nullptr || e == &especial) continue;
    const TDateTimeFields other = DecodeDateTime(static_cast<TScheduleEspecial*>(e)->Date());
    // Special days clash only on the full date, so 01.05.2010 and 01.05.2011 may both exist.
    if (other.Day == day.Day && other.Month == day.Month && other.Year == day.Year) return kEspecialDateTaken;
  }
  return "";
}
