/*
 * Builds a schedule from five kinds of numbered elements and converts it from and to the meter's
 * fixed-size blocks. The kinds are zones, day templates whose slots hold zones, weeks holding
 * days, TScheduleEspecial holding one day, and seasons holding weeks. Each kind lives in an owning
 * TElementsList, which numbers and deletes its elements and refreshes its registered views. Each
 * element also has a non-owning slot list and a non-owning list of the elements that use it;
 * ReplaceSlot and the destructor keep these two in step. DecodeDays clears everything and must
 * come before the other decodes, which look up existing days and weeks by number.
 */
#include "core/schedule/Schedule.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/common/WeekDays.h"
#include "core/lum/LumCodecs.h"

using namespace schedule_texts;

// --- TElementsList ---

TElementsList::TElementsList(bool owning, const TClassRef& elementClass, int maximumCount)
    : owning_(owning), elementClass_(&elementClass), maximumCount_(maximumCount) {}

TElementsList::TElementsList(bool owning) : TElementsList(owning, TScheduleElement::ClassInfo) {}

// Each element's owner_ is cleared before deletion, so its destructor neither looks for itself in
// this list nor notifies. The items are swapped out first, so the list is already empty while they
// go.
TElementsList::~TElementsList() {
  if (!owning_) return;
  std::vector<TScheduleElement*> items;
  items.swap(items_);
  for (TScheduleElement* e : items) {
    if (e == nullptr) continue;
    e->owner_ = nullptr;
    delete e;
  }
}

// Range errors here are EListError, while the element's slot operations throw kWrongIndex.
TScheduleElement* TElementsList::Items(int position) const {
  if (position < 0 || position >= Count()) throw EListError(position);
  return items_[position];
}

int TElementsList::IndexOf(const TScheduleElement* element) const {
  const auto it = std::find(items_.begin(), items_.end(), element);
  return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TElementsList::CheckElement(const TScheduleElement* element) const {
  if (element == nullptr) throw EKonfigurator(kNullElement);
  if (!element->InheritsFrom(*elementClass_)) throw EKonfigurator(kWrongClass);
  // An element belongs to one owning list: taking it into a second would free it twice.
  if (owning_ && element->owner_ != nullptr) throw EKonfigurator(kAlreadyInList);
}

// Only an owning list numbers an element and becomes its owner. A non-owning list, such as an
// element's slots or users, just stores the pointer.
void TElementsList::Take(TScheduleElement* element) {
  if (!owning_) return;
  element->number_ = LowestFreeNumber();
  element->owner_ = this;
}

void TElementsList::Release(TScheduleElement* element) {
  if (!owning_ || element == nullptr) return;
  // The list notifies once for the change; the element does not notify on its own.
  element->owner_ = nullptr;
  delete element;
}

// Every refusal throws before anything changes, so the element stays the caller's.
int TElementsList::Add(TScheduleElement* element) {
  if (!HasRoom()) throw EKonfigurator(kListFull);
  CheckElement(element);
  Take(element);
  items_.push_back(element);
  Notify();
  return Count() - 1;
}

// If Add refuses the new element it is deleted, so a full list gives -1 rather than an exception.
int TElementsList::AddNew() {
  if (!owning_) return -1;  // nobody would own the new element
  TScheduleElement* element = NewElement();
  if (element == nullptr) return -1;
  try {
    return Add(element);
  } catch (const EKonfigurator&) {
    delete element;
    return -1;
  }
}

// An empty slot is a null entry: it is not numbered and does not notify, and the call gives -1
// when the list is full.
int TElementsList::AddEmptySlot() {
  if (!HasRoom()) return -1;
  items_.push_back(nullptr);
  return Count() - 1;
}

// The element leaves the vector before it is deleted, so the list never holds a freed pointer.
void TElementsList::Delete(int position) {
  TScheduleElement* element = Items(position);
  items_.erase(items_.begin() + position);
  Release(element);
  Notify();
}

// The old entry is cleared before Take so the new element can get the old one's number: replacing
// number 3 gives the newcomer 3 when that is the lowest free number. The old element is released
// only once the new one is in place.
void TElementsList::Put(int position, TScheduleElement* element) {
  TScheduleElement* old = Items(position);
  if (old == element) return;
  CheckElement(element);
  items_[position] = nullptr;
  Take(element);
  items_[position] = element;
  Release(old);
  Notify();
}

// Empty slots count as unused.
bool TElementsList::NoneUsed() const {
  return std::none_of(items_.begin(), items_.end(), [](const TScheduleElement* e) { return e && e->Used(); });
}

int TElementsList::FindByNumber(int number, bool create) {
  // Numbers run from 1 to the list's maximum, with no upper bound when the maximum is 0. A number
  // outside that throws even when `create` is false.
  if (number < 1 || (maximumCount_ > 0 && number > maximumCount_)) throw EKonfigurator(kWrongIndex);
  for (int i = 0; i < Count(); ++i)
    if (items_[i] != nullptr && items_[i]->number_ == number) return i;
  if (!create || !owning_) return -1;
  if (!HasRoom()) throw EKonfigurator(kListFull);
  TScheduleElement* element = NewElement();
  if (element == nullptr) return -1;
  // Add would notify with the number Take chose; with notifications held, views are told once,
  // after the requested number is set.
  const bool notify = notify_;
  notify_ = false;
  int position;
  try {
    position = Add(element);
  } catch (...) {
    // The notify flag is restored and the element deleted before the exception goes on.
    notify_ = notify;
    delete element;
    throw;
  }
  element->number_ = number;
  notify_ = notify;
  Notify();
  return position;
}

// Gives the smallest positive number no element holds, else one past the count: 1, 2 and 4 give 3,
// while 1, 2 and 3 give 4. Empty slots are not counted.
int TElementsList::LowestFreeNumber() const {
  int largest = 0;
  int count = 0;
  for (const TScheduleElement* e : items_) {
    if (e == nullptr) continue;
    largest = std::max(largest, e->number_);
    ++count;
  }
  for (int n = 1; n <= largest; ++n)
    if (std::none_of(items_.begin(), items_.end(),
                     [n](const TScheduleElement* e) { return e && e->number_ == n; }))
      return n;
  return count + 1;
}

// Gives an element that belongs to no list the number it would get here, without adding it.
void TElementsList::RenumberFreeElement(TScheduleElement* element) {
  if (element == nullptr) throw EKonfigurator(kNullElement);
  if (element->owner_ != nullptr || IndexOf(element) >= 0) throw EKonfigurator(kAlreadyInList);
  element->number_ = LowestFreeNumber();
}

// Elements are released with notifications held, and views are told once when the list is empty.
void TElementsList::Clear() {
  const bool notify = notify_;
  notify_ = false;
  std::vector<TScheduleElement*> items;
  items.swap(items_);
  for (TScheduleElement* e : items) Release(e);
  notify_ = notify;
  Notify();
}

// A view must implement IScheduleView; registering the same view twice keeps one entry.
void TElementsList::RegisterView(TObject* view) {
  auto* scheduleView = dynamic_cast<IScheduleView*>(view);
  if (scheduleView == nullptr) throw EKonfigurator(kWrongView);
  if (std::find(views_.begin(), views_.end(), scheduleView) == views_.end()) views_.push_back(scheduleView);
}

void TElementsList::UnregisterView(TObject* view) {
  auto* scheduleView = dynamic_cast<IScheduleView*>(view);
  if (scheduleView == nullptr) throw EKonfigurator(kWrongView);
  views_.erase(std::remove(views_.begin(), views_.end(), scheduleView), views_.end());
}

void TElementsList::Notify() {
  if (!notify_) return;
  // A view may unregister (or another register) while refreshing.
  const std::vector<IScheduleView*> views = views_;
  for (IScheduleView* view : views)
    if (std::find(views_.begin(), views_.end(), view) != views_.end()) view->RefreshView();
}

// Each list's previous setting is kept, so nesting restores the outer state. The destructor's
// Notify does nothing for a list that was already silent.
TSuspendedNotifications::TSuspendedNotifications(std::initializer_list<TElementsList*> lists) {
  for (TElementsList* list : lists) {
    lists_.push_back({list, list->NotifyEnabled()});
    list->SetNotifyEnabled(false);
  }
}

TSuspendedNotifications::~TSuspendedNotifications() {
  for (auto [list, notify] : lists_) {
    list->SetNotifyEnabled(notify);
    try {
      list->Notify();
    } catch (...) {
      // A view that fails to refresh must not hide the outcome of the change itself.
    }
  }
}

// --- TScheduleElement ---

TScheduleElement::TScheduleElement(const char* kindText, std::unique_ptr<TElementsList> slots)
    : kindText_(kindText), users_(std::make_unique<TElementsList>(false)), slots_(std::move(slots)) {}

TScheduleElement::~TScheduleElement() {
  // The elements in the slots lose this user.
  for (TScheduleElement* e : *slots_)
    if (e != nullptr) e->RemoveUser(this);
  // The elements that use this one forget it, so that none keeps a reference to a freed element.
  std::vector<TScheduleElement*> users(users_->begin(), users_->end());
  for (TScheduleElement* user : users) user->ForgetSlotElement(this);
  // A list deleting its own element clears owner_ first, so this runs only for an element deleted
  // directly; it then leaves its list and refreshes that list's views.
  if (owner_ != nullptr) {
    TElementsList* owner = owner_;
    const int position = owner->IndexOf(this);
    if (position >= 0) owner->EraseRaw(position);
    owner->Notify();
  }
}

std::string TScheduleElement::DisplayName() const { return kindText_ + " " + IntToStr(number_); }

// An index outside the slot count throws kWrongIndex.
TScheduleElement* TScheduleElement::Slot(int index) const {
  if (index < 0 || index >= SlotCount()) throw EKonfigurator(kWrongIndex);
  return slots_->Items(index);
}

// An empty slot is always allowed; an element must be of the slot list's class.
void TScheduleElement::CheckSlot(int index, const TScheduleElement* element) const {
  if (index < 0 || index >= SlotCount()) throw EKonfigurator(kWrongIndex);
  if (element != nullptr && !element->InheritsFrom(slots_->ElementClass())) throw EKonfigurator(kWrongClass);
}

void TScheduleElement::SetSlot(int index, TScheduleElement* element) {
  CheckSlot(index, element);
  ReplaceSlot(index, element);
}

// Puts the element in exactly this slot through ReplaceSlot, without what a kind's own SetSlot
// adds (filling following slots, removing a season's week).
void TScheduleElement::RestoreSlot(int index, TScheduleElement* element) {
  CheckSlot(index, element);
  ReplaceSlot(index, element);
}

// The old element loses this user only when no other slot still holds it: a day with zone 2 in
// slots 0..5 stays a user of zone 2 when slot 0 changes. AddUser ignores a user already recorded.
void TScheduleElement::ReplaceSlot(int index, TScheduleElement* element) {
  TScheduleElement* old = slots_->Items(index);
  if (old == element) return;
  slots_->SetRaw(index, element);
  if (old != nullptr && !RefersTo(old)) old->RemoveUser(this);
  if (element != nullptr) element->AddUser(this);
}

// Later slots move up one and an empty slot is added at the end, so the slot count stays the same.
void TScheduleElement::RemoveSlot(int index) {
  TScheduleElement* old = slots_->Items(index);
  RemoveSlotRaw(index);
  if (old != nullptr && !RefersTo(old)) old->RemoveUser(this);
}

// Does no user bookkeeping; RemoveSlot does it, and ForgetSlotElement needs none because the
// element is being destroyed.
void TScheduleElement::RemoveSlotRaw(int index) {
  slots_->EraseRaw(index);
  slots_->AddEmptySlot();
}

// Both elements stay in the slot list, so their users need no change.
void TScheduleElement::ExchangeSlots(int a, int b) {
  TScheduleElement* first = slots_->Items(a);
  slots_->SetRaw(a, slots_->Items(b));
  slots_->SetRaw(b, first);
}

// Slots are cleared without RemoveUser because the element is being destroyed and is walking its
// own users.
void TScheduleElement::ForgetSlotElement(TScheduleElement* element) {
  for (int i = 0; i < SlotCount(); ++i)
    if (slots_->Items(i) == element) slots_->SetRaw(i, nullptr);
}

// Counts only the leading filled slots, stopping at the first empty one.
int TScheduleElement::FilledSlotCount() const {
  int n = 0;
  while (n < SlotCount() && slots_->Items(n) != nullptr) ++n;
  return n;
}

std::string TScheduleElement::SlotLabel(int index) const {
  CheckSlot(index, nullptr);
  return "";
}

bool TScheduleElement::RefersTo(const TScheduleElement* element) const {
  return slots_->IndexOf(element) >= 0;
}

// The owner's views are told only when the element goes from no users to one, and RemoveUser tells
// them only when it goes back to none.
void TScheduleElement::AddUser(TScheduleElement* user) {
  if (users_->IndexOf(user) >= 0) return;
  users_->Add(user);
  if (users_->Count() == 1) NotifyOwner();
}

void TScheduleElement::RemoveUser(TScheduleElement* user) {
  const int position = users_->IndexOf(user);
  if (position < 0) return;
  users_->Delete(position);
  if (users_->Count() == 0) NotifyOwner();
}

void TScheduleElement::NotifyOwner() {
  if (owner_ != nullptr) owner_->Notify();
}

namespace {
// A slot list of the kind's length, all slots empty.
template <class List>
std::unique_ptr<TElementsList> EmptySlots(int count) {
  auto slots = std::make_unique<List>(false);
  slots->SetMaximumCount(count);
  for (int i = 0; i < count; ++i) slots->AddEmptySlot();
  return slots;
}
}  // namespace

// A zone refers to nothing: its slot list is empty.
TScheduleZone::TScheduleZone() : TScheduleElement("Зона", EmptySlots<TElementsList>(0)) {}

void TScheduleRunElement::SetSlot(int index, TScheduleElement* element) {
  CheckSlot(index, element);
  TScheduleElement* old = Slot(index);
  if (old == element) return;
  ReplaceSlot(index, element);
  // The following slots that held the old element take the new one too, up to the first that
  // differs. With zone 3 in slots 10..15, setting slot 10 to zone 5 changes 10..15, and setting
  // slot 12 changes 12..15. An empty old slot spreads over the empty slots after it the same way.
  for (int i = index + 1; i < SlotCount() && Slot(i) == old; ++i) ReplaceSlot(i, element);
}

TScheduleDay::TScheduleDay() : TScheduleRunElement("Шаблон дня", EmptySlots<TZonesList>(kSlots)) {}

std::string TScheduleDay::SlotLabel(int index) const {
  CheckSlot(index, nullptr);
  // Slot to its start time: slot 15 gives "07:30".
  return FormatFloat("00", index / 2) + ":" + FormatFloat("00", (index % 2) * 30);
}

TScheduleWeek::TScheduleWeek() : TScheduleRunElement("Неделя", EmptySlots<TDaysList>(kSlots)) {}

std::string TScheduleWeek::SlotLabel(int index) const {
  CheckSlot(index, nullptr);
  return std::string(WeekDayName(index + 1));
}

TScheduleEspecial::TScheduleEspecial() : TScheduleElement("Особый день", EmptySlots<TDaysList>(1)) {}

std::string TScheduleEspecial::SlotLabel(int index) const {
  CheckSlot(index, nullptr);
  return "Шаблон дня";
}

TScheduleSeason::TScheduleSeason() : TScheduleElement("Сезон", EmptySlots<TWeeksList>(kSlots)) {}

void TScheduleSeason::SetSlot(int index, TScheduleElement* element) {
  CheckSlot(index, element);
  if (Slot(index) == element) return;
  // Emptying a slot removes it and moves the following weeks up, so a season's weeks stay packed
  // at the front and FilledSlotCount counts them all. Filling a slot replaces only that slot.
  if (element == nullptr)
    RemoveSlot(index);
  else
    ReplaceSlot(index, element);
}

void TScheduleSeason::MoveSlotUp(int index) {
  // Moves stay within the filled slots; slot 0 cannot move up.
  if (index < 1 || index >= FilledSlotCount()) throw EKonfigurator(kWrongIndex);
  ExchangeSlots(index - 1, index);
}

void TScheduleSeason::MoveSlotDown(int index) {
  if (index < 0 || index + 1 >= FilledSlotCount()) throw EKonfigurator(kWrongIndex);
  ExchangeSlots(index, index + 1);
}

std::string TScheduleSeason::SlotLabel(int index) const {
  CheckSlot(index, nullptr);
  return IntToStr(index + 1);
}

void TScheduleSeason::ForgetSlotElement(TScheduleElement* element) {
  // As when the user empties a slot: the following weeks move up.
  for (int i = SlotCount() - 1; i >= 0; --i) {
    if (Slot(i) == element) RemoveSlotRaw(i);
  }
}

// --- TSchedule ---

namespace {

// Record sizes in bytes; a season's week numbers start at byte 3, after its three date bytes.
constexpr int kDayRecord = 48;
constexpr int kWeekRecord = 7;
constexpr int kSeasonRecord = 30;
constexpr int kSeasonWeeksOffset = 3;
constexpr int kEspecialRecord = 4;

// A block of any other size throws, naming the operation.
void CheckBlock(std::span<const uint8_t> block, size_t size, const char* operation) {
  if (block.size() != size) throw Exception(InvalidInputText(std::string("TSchedule.") + operation));
}

// Day, month and year - 2000 of a record.
double RecordDate(const uint8_t* record) {
  // Bytes are day, month and year - 2000; values that do not form a date throw.
  double date = 0;
  if (!TryEncodeDateTime({2000 + record[2], record[1], record[0], 0, 0, 0, 0}, date))
    throw Exception(kDateEncodeError);
  return date;
}

[[noreturn]] void Incomplete(const TScheduleElement& element) {
  throw EKonfigurator(Format(kIncompleteElement, {element.DisplayName()}));
}

void PutRecordDate(const TScheduleElement& element, double date, uint8_t* record) {
  const TDateTimeFields f = DecodeDateTime(date);
  if (f.Year < 2000 || f.Year > 2255) Incomplete(element);  // not set, or out of the record's reach
  record[0] = static_cast<uint8_t>(f.Day);
  record[1] = static_cast<uint8_t>(f.Month);
  record[2] = static_cast<uint8_t>(f.Year - 2000);
}

// The number of the element in a slot that must be filled.
uint8_t SlotNumber(const TScheduleElement& element, int slot) {
  // A zero number would read as no element when decoded, so an empty slot makes the element
  // incomplete instead.
  const TScheduleElement* e = element.Slot(slot);
  if (e == nullptr) Incomplete(element);
  return static_cast<uint8_t>(e->Number());
}

// The record of an element of a list (numbers 1 .. the list's maximum).
uint8_t* Record(std::vector<uint8_t>& block, const TScheduleElement& element, int recordSize) {
  // Number 1 is the first record: week 3 starts at byte (3 - 1) * 7 = 14.
  return block.data() + static_cast<size_t>(element.Number() - 1) * recordSize;
}

void CopyOut(const std::vector<uint8_t>& encoded, std::span<uint8_t> block, const char* operation) {
  if (block.size() != encoded.size())
    throw Exception(InvalidInputText(std::string("TSchedule.") + operation));
  std::copy(encoded.begin(), encoded.end(), block.begin());
}

}  // namespace

TSchedule::TSchedule() = default;

TSchedule::~TSchedule() {
  // Views are gone by now; nothing is told while the lists go.
  for (TElementsList* list :
       std::initializer_list<TElementsList*>{&zones_, &days_, &especials_, &weeks_, &seasons_})
    list->SetNotifyEnabled(false);
}

void TSchedule::ClearAll() {
  // Users are cleared before what they use (seasons before weeks, weeks and especials before days,
  // days before zones), so each deleted element only leaves the user lists of elements still
  // alive.
  seasons_.Clear();
  weeks_.Clear();
  especials_.Clear();
  days_.Clear();
  zones_.Clear();
}

void TSchedule::DecodeDays(std::span<const uint8_t> block) {
  CheckBlock(block, kDaysBlockSize, "DecodeDays");
  // Weeks, seasons and especials all rest on days, so decoding days starts the schedule anew; all
  // five lists stay silent and each refreshes once at the end.
  TSuspendedNotifications suspended{&zones_, &days_, &especials_, &weeks_, &seasons_};
  ClearAll();
  for (int d = 0; d < days_.kMaximum; ++d) {
    const uint8_t* record = block.data() + d * kDayRecord;
    // A day whose first zone byte is zero is absent. Zones are created by number as met, and a
    // zero among the later bytes makes FindByNumber throw.
    if (record[0] == 0) continue;
    TScheduleElement* day = days_.Items(days_.FindByNumber(d + 1, true));
    // A day's SetSlot fills the following slots that hold the same element, so slot 0 first
    // spreads its zone over the whole empty day. Each later call overwrites from its slot on, so
    // after slot 47 every slot holds its own byte.
    for (int k = 0; k < kDayRecord; ++k) day->SetSlot(k, zones_.Items(zones_.FindByNumber(record[k], true)));
  }
}

void TSchedule::DecodeWeeks(std::span<const uint8_t> block) {
  CheckBlock(block, kWeeksBlockSize, "DecodeWeeks");
  TSuspendedNotifications suspended{&weeks_, &days_};
  // Days are looked up, never created, so an undecoded day number throws kWrongIndex. Weeks are
  // not cleared here; DecodeDays does that.
  for (int w = 0; w < weeks_.kMaximum; ++w) {
    const uint8_t* record = block.data() + w * kWeekRecord;
    if (record[0] == 0) continue;
    TScheduleElement* week = weeks_.Items(weeks_.FindByNumber(w + 1, true));
    for (int j = 0; j < kWeekRecord; ++j) {
      const int position = days_.FindByNumber(record[j], false);
      if (position < 0) throw EKonfigurator(kWrongIndex);
      week->SetSlot(j, days_.Items(position));
    }
  }
}

void TSchedule::DecodeSeasons(std::span<const uint8_t> block) {
  CheckBlock(block, kSeasonsBlockSize, "DecodeSeasons");
  TSuspendedNotifications suspended{&seasons_, &weeks_};
  for (int s = 0; s < seasons_.kMaximum; ++s) {
    const uint8_t* record = block.data() + s * kSeasonRecord;
    // A zero first week number marks an unused record.
    if (record[kSeasonWeeksOffset] == 0) continue;
    auto* season = static_cast<TScheduleSeason*>(seasons_.Items(seasons_.FindByNumber(s + 1, true)));
    int slot = 0;
    // Week numbers are read until a zero or the record's end, and fill the season's slots in
    // order.
    for (int k = kSeasonWeeksOffset; k < kSeasonRecord && record[k] != 0; ++k) {
      const int position = weeks_.FindByNumber(record[k], false);
      if (position < 0) throw EKonfigurator(kWrongIndex);
      season->SetSlot(slot++, weeks_.Items(position));
    }
    // A season decoded again keeps no weeks of before.
    for (int i = season->SlotCount() - 1; i >= slot; --i) season->SetSlot(i, nullptr);
    // The date is set after the weeks, so an invalid date throws with the weeks already in place.
    season->SetStartDate(RecordDate(record));
  }
}

void TSchedule::DecodeEspecials(std::span<const uint8_t> block) {
  CheckBlock(block, kEspecialsBlockSize, "DecodeEspecials");
  TSuspendedNotifications suspended{&especials_, &days_};
  for (int e = 0; e < especials_.kMaximum; ++e) {
    const uint8_t* record = block.data() + e * kEspecialRecord;
    // Bytes 0..2 are the date and byte 3 the day number; zero means no record.
    if (record[3] == 0) continue;
    auto* especial = static_cast<TScheduleEspecial*>(especials_.Items(especials_.FindByNumber(e + 1, true)));
    const int position = days_.FindByNumber(record[3], false);
    if (position < 0) throw EKonfigurator(kWrongIndex);
    especial->SetSlot(0, days_.Items(position));
    especial->SetDate(RecordDate(record));
  }
}

void TSchedule::EncodeDays(std::span<uint8_t> block) const {
  // Records of numbers with no element stay zero, which decoding reads as absent, while an
  // element's empty slot throws instead.
  std::vector<uint8_t> encoded(kDaysBlockSize, 0);
  for (const TScheduleElement* day : days_) {
    uint8_t* record = Record(encoded, *day, kDayRecord);
    for (int k = 0; k < kDayRecord; ++k) record[k] = SlotNumber(*day, k);
  }
  CopyOut(encoded, block, "EncodeDays");
}

void TSchedule::EncodeWeeks(std::span<uint8_t> block) const {
  std::vector<uint8_t> encoded(kWeeksBlockSize, 0);
  for (const TScheduleElement* week : weeks_) {
    uint8_t* record = Record(encoded, *week, kWeekRecord);
    for (int j = 0; j < kWeekRecord; ++j) record[j] = SlotNumber(*week, j);
  }
  CopyOut(encoded, block, "EncodeWeeks");
}

void TSchedule::EncodeSeasons(std::span<uint8_t> block) const {
  std::vector<uint8_t> encoded(kSeasonsBlockSize, 0);
  for (const TScheduleElement* element : seasons_) {
    const auto& season = static_cast<const TScheduleSeason&>(*element);
    uint8_t* record = Record(encoded, season, kSeasonRecord);
    // Weeks after the filled ones stay zero, ending the list where decoding stops.
    const int weeks = season.FilledSlotCount();
    if (weeks == 0) Incomplete(season);  // the record would read as no season
    PutRecordDate(season, season.StartDate(), record);
    for (int i = 0; i < weeks; ++i) record[kSeasonWeeksOffset + i] = SlotNumber(season, i);
  }
  CopyOut(encoded, block, "EncodeSeasons");
}

void TSchedule::EncodeEspecials(std::span<uint8_t> block) const {
  std::vector<uint8_t> encoded(kEspecialsBlockSize, 0);
  for (const TScheduleElement* element : especials_) {
    const auto& especial = static_cast<const TScheduleEspecial&>(*element);
    uint8_t* record = Record(encoded, especial, kEspecialRecord);
    // The date is checked first, so an unset date throws even when the day is set.
    PutRecordDate(especial, especial.Date(), record);
    record[3] = SlotNumber(especial, 0);
  }
  CopyOut(encoded, block, "EncodeEspecials");
}
