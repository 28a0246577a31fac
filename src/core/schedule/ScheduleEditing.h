#pragma once
// What the schedule pages and dialogs decide, apart from the controls: the four meter blocks
// shown and stored together, the state a dialog's cancel returns to, and the dialogs' checks.
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/schedule/Schedule.h"

// The four schedule blocks in the model's order of decoding.
enum TScheduleBlock : int { sbDays = 0, sbWeeks = 1, sbSeasons = 2, sbEspecials = 3 };
inline constexpr int kScheduleBlockCount = 4;
size_t ScheduleBlockSize(TScheduleBlock block);

// The blocks as shown and the model made from them. Showing decodes all four, day patterns first
// (decoding them clears the model); storing encodes from the model, except that a model that
// still encodes to what the shown blocks encoded to gives the shown bytes back unchanged, so a
// read written back untouched sends the meter what it sent (bytes the model does not keep, such
// as those of empty records, included).
class TScheduleBlocks {
 public:
  using TBlocks = std::array<std::vector<uint8_t>, kScheduleBlockCount>;

  // Decodes the blocks into the model unless they are the ones shown last and the model is still
  // exactly what they made: the four blocks of one read are put one by one and decode once, while
  // a re-read of the same blocks replaces a model the user has changed. A block the model refuses
  // raises EKonfigurator with the model's text; what was decoded so far stays, and until it
  // changes the shown blocks are what Store gives back.
  void Show(TSchedule& schedule, const TBlocks& blocks);
  // The block to store for the model.
  std::vector<uint8_t> Store(const TSchedule& schedule, TScheduleBlock block) const;
  // Forgets what was shown (the model was cleared elsewhere).
  void Forget();

 private:
  static TBlocks EncodeAll(const TSchedule& schedule);
  static std::vector<int> ZoneNumbers(TSchedule& schedule);
  bool ModelUnchanged(const TSchedule& schedule) const;

  bool shown_ = false;
  TBlocks blocks_;
  // What the model encoded to right after showing the blocks, and its zones: a zone no day
  // pattern uses is in no block, yet the model then differs from what the blocks make.
  TBlocks encoded_;
  std::vector<int> zones_;
};

// An element as a dialog found it: its slots and its date. Restoring puts them back, leaving a
// slot as it is when the element it held has since left its list.
class TScheduleElementState {
 public:
  explicit TScheduleElementState(const TScheduleElement& element);
  void Restore(TScheduleElement& element) const;

 private:
  // Each slot's element with the list that held it, so a deleted element is never touched.
  std::vector<std::pair<TScheduleElement*, const TElementsList*>> slots_;
  double date_ = 0;
};

// The dialogs' checks: an empty text when the element may be accepted, else the message.
namespace schedule_checks {
inline constexpr const char* kDayIncomplete = "Не все зоны шаблона дня заданы.";
inline constexpr const char* kWeekIncomplete = "Шаблоны дней заданы не для всех дней недели.";
inline constexpr const char* kSeasonEmpty = "Не указан ни один шаблон недели .";
inline constexpr const char* kSeasonDateTaken = "Сезон с такой датой уже существует.";
inline constexpr const char* kEspecialNoDay = "Не указан шаблон дня.";
inline constexpr const char* kEspecialDateTaken = "Особый день с такой датой уже существует.";
inline constexpr const char* kSeasonDateRange =
    "Дата начала сезона должна быть в пределах от 01.01.2008 до 31.12.2255.";
inline constexpr const char* kEspecialDateRange =
    "Дата особого дня должна быть в пределах от 01.01.2009 до 31.12.2255.";
// The dates the dialogs offer: from their first year to the last year the records hold (a byte of
// year − 2000).
inline constexpr int kFirstSeasonYear = 2008;
inline constexpr int kFirstEspecialYear = 2009;
inline constexpr int kLastRecordYear = 2255;
}  // namespace schedule_checks

// Day pattern and week: every slot filled.
std::string CheckDayPattern(const TScheduleDay& day);
std::string CheckWeek(const TScheduleWeek& week);
// A season: at least one week, a date the dialog offers, and no other season of the list starting
// on the same day and month (of any year).
std::string CheckSeason(const TSeasonsList& seasons, const TScheduleSeason& season, double startDate);
// A special day: its day pattern, a date the dialog offers, and no other special day of the list on
// the same date.
std::string CheckEspecial(const TEspecialsList& especials, const TScheduleEspecial& especial, double date);
