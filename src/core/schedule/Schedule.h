#pragma once
// The tariff schedule of the meter as one model: zones, day patterns (a zone per half hour), weeks
// (a day pattern per weekday), seasons (from a start date, a sequence of weeks) and special days (a
// date with its own day pattern). Elements refer to each other through slots and know which
// elements use them; lists keep the meter's limits and tell their views about every change.
//
// Wrong operations (a full list, a wrong element, an unknown number) are refused with EKonfigurator
// and a finished text, leaving the lists as they were.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "core/common/ClassRef.h"
#include "core/common/Singleton.h"

class TElementsList;
class TScheduleElement;

// A view of a list of schedule elements (the schedule list forms): refreshed on every change of the
// list it is registered with.
class IScheduleView : public TObject {
  K_CLASS(IScheduleView, TObject)
 public:
  virtual void RefreshView() = 0;
};

// The refusal texts of the model.
namespace schedule_texts {
inline constexpr const char* kListFull = "Невозможно добавить элемент - превышение допустимого количества";
inline constexpr const char* kNullElement = "Неверное значение элемента расписания работы";
inline constexpr const char* kWrongClass = "Неверный класс элемента расписания работы";
inline constexpr const char* kWrongIndex = "Неверный индекс элемента расписания работы";
inline constexpr const char* kAlreadyInList =
    "Невозможно поменять имя элемента уже добавленного в список элементов";
inline constexpr const char* kWrongView = "Неверный класс формы отображения элементов расписания работы";
// An element that cannot be written into the meter's records: an empty slot, a season without
// weeks, a date the record cannot hold (%s: the element's display name).
inline constexpr const char* kIncompleteElement = "Элемент расписания работы \"%s\" задан не полностью.";
// A date of the meter's records that does not exist.
inline constexpr const char* kDateEncodeError = "Invalid argument to date encode";
}  // namespace schedule_texts

// A list of schedule elements. An owning list numbers the elements it receives and frees those it
// loses; the others (users, slots) only refer to elements.
class TElementsList : public TObject {
  K_CLASS(TElementsList, TObject)
 public:
  TElementsList(bool owning, const TClassRef& elementClass, int maximumCount = -1);
  explicit TElementsList(bool owning = false);
  // An owning list frees its elements (without telling the views).
  ~TElementsList() override;
  TElementsList(const TElementsList&) = delete;
  TElementsList& operator=(const TElementsList&) = delete;

  int Count() const { return static_cast<int>(items_.size()); }
  // EListError when out of range; null for an empty slot.
  TScheduleElement* Items(int position) const;
  int IndexOf(const TScheduleElement* element) const;

  // The new element's position. Refused when the list is full, the element is null or of another
  // class; an owning list gives it the lowest free number and becomes its owner.
  int Add(TScheduleElement* element);
  // A new element of the list's class added; -1 (and nothing kept) when it cannot be added.
  int AddNew();
  // A null entry; -1 when full.
  int AddEmptySlot();
  // Removes the entry; an owning list frees the element.
  void Delete(int position);
  // Replaces the entry (checked as Add; an owning list frees the element it held).
  void Put(int position, TScheduleElement* element);
  bool HasRoom() const { return maximumCount_ < 0 || Count() < maximumCount_; }
  // No element of the list is used by another.
  bool NoneUsed() const;
  // The position of the element numbered `number`, which must lie in 1 .. maximum (no upper bound
  // for a maximum of 0 or less); -1 when there is none, unless `create` is set on an owning list,
  // which then adds one with that number.
  int FindByNumber(int number, bool create);
  // The smallest number from 1 up that no element has (count + 1 when the numbers are 1 .. count).
  int LowestFreeNumber() const;
  // Gives an element that is in no list the lowest free number of this list.
  void RenumberFreeElement(TScheduleElement* element);
  // Removes every element (an owning list frees them) and notifies once.
  void Clear();

  // Views must be schedule list forms (IScheduleView); each is registered once.
  void RegisterView(TObject* view);
  void UnregisterView(TObject* view);
  int ViewCount() const { return static_cast<int>(views_.size()); }
  // Refreshes every view, while notifications are on.
  void Notify();
  bool NotifyEnabled() const { return notify_; }
  void SetNotifyEnabled(bool on) { notify_ = on; }

  bool Owning() const { return owning_; }
  const TClassRef& ElementClass() const { return *elementClass_; }
  int MaximumCount() const { return maximumCount_; }
  void SetMaximumCount(int maximum) { maximumCount_ = maximum; }

  auto begin() const { return items_.begin(); }
  auto end() const { return items_.end(); }

 protected:
  // A new element of the list's class; null for a list of the base class.
  virtual TScheduleElement* NewElement() const { return nullptr; }

 private:
  friend class TScheduleElement;
  void CheckElement(const TScheduleElement* element) const;
  void Take(TScheduleElement* element);
  void Release(TScheduleElement* element);
  void SetRaw(int position, TScheduleElement* element) { items_[position] = element; }
  void EraseRaw(int position) { items_.erase(items_.begin() + position); }

  std::vector<TScheduleElement*> items_;
  std::vector<IScheduleView*> views_;
  bool notify_ = true;
  bool owning_;
  const TClassRef* elementClass_;
  int maximumCount_;
};

// Notifications of the lists suspended for a scope; each notifies once at its end.
class TSuspendedNotifications {
 public:
  explicit TSuspendedNotifications(std::initializer_list<TElementsList*> lists);
  ~TSuspendedNotifications();
  TSuspendedNotifications(const TSuspendedNotifications&) = delete;
  TSuspendedNotifications& operator=(const TSuspendedNotifications&) = delete;

 private:
  std::vector<std::pair<TElementsList*, bool>> lists_;
};

class TScheduleElement : public TObject {
  K_CLASS(TScheduleElement, TObject)
 public:
  // Leaves the users lists of the elements in its slots; the elements that use it forget it (their
  // slots holding it become empty); its owner list's views are told.
  ~TScheduleElement() override;
  TScheduleElement(const TScheduleElement&) = delete;
  TScheduleElement& operator=(const TScheduleElement&) = delete;

  TElementsList* OwnerList() const { return owner_; }
  int Number() const { return number_; }
  const std::string& KindText() const { return kindText_; }
  // Kind text, a space and the number ("Неделя 2").
  std::string DisplayName() const;
  const TElementsList& Users() const { return *users_; }
  bool Used() const { return users_->Count() > 0; }

  int SlotCount() const { return slots_->Count(); }
  TScheduleElement* Slot(int index) const;
  // Puts the element (or null) into the slot; refused for an index outside the slots or an element
  // of another class than the slots hold.
  virtual void SetSlot(int index, TScheduleElement* element);
  // The slots up to the first empty one.
  int FilledSlotCount() const;
  virtual std::string SlotLabel(int index) const;
  // Puts the element into the slot as it is, without the kind's run or removal rules (a dialog's
  // cancel restores the slots it started from).
  void RestoreSlot(int index, TScheduleElement* element);

 protected:
  TScheduleElement(const char* kindText, std::unique_ptr<TElementsList> slots);
  // The slot replaced; the users of the old and the new element follow.
  void ReplaceSlot(int index, TScheduleElement* element);
  void CheckSlot(int index, const TScheduleElement* element) const;
  // The slot taken out and an empty one appended, so the following slots move up.
  void RemoveSlot(int index);
  void ExchangeSlots(int a, int b);
  // The element is going away: the slots holding it become empty (without telling it).
  virtual void ForgetSlotElement(TScheduleElement* element);
  void RemoveSlotRaw(int index);

 private:
  friend class TElementsList;
  bool RefersTo(const TScheduleElement* element) const;
  void AddUser(TScheduleElement* user);
  void RemoveUser(TScheduleElement* user);
  void NotifyOwner();

  TElementsList* owner_ = nullptr;
  int number_ = 0;
  std::string kindText_;
  std::unique_ptr<TElementsList> users_;
  std::unique_ptr<TElementsList> slots_;
};

class TScheduleZone : public TScheduleElement {
  K_CLASS(TScheduleZone, TScheduleElement)
 public:
  TScheduleZone();
};

// Setting a slot of a day pattern or a week carries the new element over the following slots that
// held what the slot held before (choosing the zone of 00:00 in a fresh day fills the whole day).
class TScheduleRunElement : public TScheduleElement {
  K_CLASS(TScheduleRunElement, TScheduleElement)
 public:
  void SetSlot(int index, TScheduleElement* element) override;

 protected:
  using TScheduleElement::TScheduleElement;
};

class TScheduleDay : public TScheduleRunElement {
  K_CLASS(TScheduleDay, TScheduleRunElement)
 public:
  static constexpr int kSlots = 48;
  TScheduleDay();
  // "00:00" .. "23:30".
  std::string SlotLabel(int index) const override;
};

class TScheduleWeek : public TScheduleRunElement {
  K_CLASS(TScheduleWeek, TScheduleRunElement)
 public:
  static constexpr int kSlots = 7;
  TScheduleWeek();
  // "Понедельник" .. "Воскресенье".
  std::string SlotLabel(int index) const override;
};

class TScheduleEspecial : public TScheduleElement {
  K_CLASS(TScheduleEspecial, TScheduleElement)
 public:
  TScheduleEspecial();
  std::string SlotLabel(int index) const override;
  double Date() const { return date_; }
  void SetDate(double date) { date_ = date; }

 private:
  double date_ = 0;
};

// Emptying a slot of a season removes it: the following weeks move up.
class TScheduleSeason : public TScheduleElement {
  K_CLASS(TScheduleSeason, TScheduleElement)
 public:
  static constexpr int kSlots = 27;
  TScheduleSeason();
  void SetSlot(int index, TScheduleElement* element) override;
  // Exchanges the slot with the one above (index - 1) or below (index + 1).
  void MoveSlotUp(int index);
  void MoveSlotDown(int index);
  std::string SlotLabel(int index) const override;
  double StartDate() const { return startDate_; }
  void SetStartDate(double date) { startDate_ = date; }

 protected:
  void ForgetSlotElement(TScheduleElement* element) override;

 private:
  double startDate_ = 0;
};

#define KONFIG_SCHEDULE_LIST(LIST, ELEMENT, MAXIMUM)                                   \
  class LIST : public TElementsList {                                                  \
    K_CLASS(LIST, TElementsList)                                                       \
   public:                                                                             \
    static constexpr int kMaximum = MAXIMUM;                                           \
    explicit LIST(bool owning) : TElementsList(owning, ELEMENT::ClassInfo, MAXIMUM) {} \
                                                                                       \
   protected:                                                                          \
    TScheduleElement* NewElement() const override { return new ELEMENT(); }            \
  };
KONFIG_SCHEDULE_LIST(TZonesList, TScheduleZone, 48)
KONFIG_SCHEDULE_LIST(TDaysList, TScheduleDay, 16)
KONFIG_SCHEDULE_LIST(TEspecialsList, TScheduleEspecial, 64)
KONFIG_SCHEDULE_LIST(TWeeksList, TScheduleWeek, 16)
KONFIG_SCHEDULE_LIST(TSeasonsList, TScheduleSeason, 2)
#undef KONFIG_SCHEDULE_LIST

// The program's one schedule. Its blocks are the meter's records: day patterns (768 bytes), weeks
// (112), seasons (60) and special days (256).
class TSchedule : public TSingletonObject<TSchedule> {
  K_CLASS(TSchedule, TObject)
 public:
  static constexpr size_t kDaysBlockSize = 768;
  static constexpr size_t kWeeksBlockSize = 112;
  static constexpr size_t kSeasonsBlockSize = 60;
  static constexpr size_t kEspecialsBlockSize = 256;

  TSchedule();
  ~TSchedule() override;

  TZonesList& Zones() { return zones_; }
  TDaysList& Days() { return days_; }
  TEspecialsList& Especials() { return especials_; }
  TWeeksList& Weeks() { return weeks_; }
  TSeasonsList& Seasons() { return seasons_; }

  // Seasons, weeks, special days, day patterns, zones: those that refer before those referred to.
  void ClearAll();

  // Decoding the day patterns clears the whole model first, so it runs before the others, which
  // refer to the day patterns and weeks it creates. A decode that fails part-way keeps what it
  // decoded so far.
  void DecodeDays(std::span<const uint8_t> block);
  void DecodeWeeks(std::span<const uint8_t> block);
  void DecodeSeasons(std::span<const uint8_t> block);
  void DecodeEspecials(std::span<const uint8_t> block);

  // Each block is zero-filled, then every element writes its record. An element that the meter's
  // record cannot carry (an empty slot, a season without weeks, an unset date) is refused.
  void EncodeDays(std::span<uint8_t> block) const;
  void EncodeWeeks(std::span<uint8_t> block) const;
  void EncodeSeasons(std::span<uint8_t> block) const;
  void EncodeEspecials(std::span<uint8_t> block) const;

 private:
  // In construction order; freed the other way round, so referring elements go first.
  TZonesList zones_{true};
  TDaysList days_{true};
  TEspecialsList especials_{true};
  TWeeksList weeks_{true};
  TSeasonsList seasons_{true};
};
