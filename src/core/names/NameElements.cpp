/*
 * Builds the display names of parameter elements by joining pooled texts with suffixes picked by
 * index from the name_text tables. Limit and maximum-power elements can share parts through host
 * chains. Reads and writes of the base name, interval or profile go to the element at the end of
 * the relevant chain, so a value set through any member is seen by all members. Host setters throw
 * when the host is null or when following hosts from it would come back to this element, which
 * keeps every chain finite. Index setters check their index against the table size, because
 * GetName later indexes those tables unchecked.
 */
#include "core/names/NameElements.h"

#include "core/common/DbC.h"
#include "core/common/Exceptions.h"
#include "core/names/NameTexts.h"

namespace {

// The element at the end of a chain of hosts (the start itself when it has no host).
template <class T, class Next>
T* ChainEndOf(const T* start, Next next) {
  // The const_cast lets const getters return a pointer that the setters then write through. The
  // chain end may be a different object from start, so SetBaseName on any member of a chain
  // changes the value for the whole chain.
  T* end = const_cast<T*>(start);
  while (T* host = next(end)) end = host;
  return end;
}

// Whether following hosts from `from` meets `target`: such a host would close a loop.
template <class T, class Next>
bool ChainReaches(T* from, const T* target, Next next) {
  // The walk starts at from itself, so a host equal to target is caught as well. The loop ends
  // only because every chain already built has no loops, and the host setters keep it that way.
  for (T* e = from; e != nullptr; e = next(e))
    if (e == target) return true;
  return false;
}

// Adds up the part sizes first, so the result is allocated once before the parts are appended.
std::string Join(std::initializer_list<std::string_view> parts) {
  size_t size = 0;
  for (std::string_view p : parts) size += p.size();
  std::string out;
  out.reserve(size);
  for (std::string_view p : parts) out.append(p);
  return out;
}

}  // namespace

// Joins with a bare dot and no spaces: union "Modbus" and own text "Режим работы" give
// "Modbus.Режим работы". An empty union text still leaves a leading dot.
std::string TElementNameWithUnion::GetName() const { return Join({unionText_, ".", ownText_}); }

void TElementNameWithUnion::SetTexts(TNameText unionText, TNameText ownText) {
  unionText_ = unionText;
  ownText_ = ownText;
}

std::string TElementNameIEC::GetName() const {
  // Gives names like "МЭК-Канал(1).Энергия.<label>.Активность", with the four parts taken in the
  // order SetParts stored them.
  return Join({parts_[0], ".", parts_[1], ".", parts_[2], ".", parts_[3]});
}

void TElementNameIEC::SetParts(TNameText channel, TNameText block, TNameText label, TNameText attribute) {
  parts_ = {channel, block, label, attribute};
}

// --- limits ---

TElementNameParamLimNorm* TElementNameParamLimNorm::ChainEnd() const {
  return ChainEndOf(this, [](TElementNameParamLimNorm* e) { return e->host_; });
}

void TElementNameParamLimNorm::SetHostParamName(TElementNameParamLimNorm* host) {
  // A host once set can be replaced but never cleared here, because null is refused. Example: if B
  // already has A as its host, A.SetHostParamName(B) walks B, then A, finds this element and
  // throws, and host_ keeps its old value.
  if (host == nullptr || ChainReaches(host, this, [](TElementNameParamLimNorm* e) { return e->host_; }))
    throw Exception(std::string(name_text::kLimNormHostError));
  host_ = host;
}

void TElementNameParamLimNorm::SetLimitKind(uint8_t kind) {
  // kind must be 0 or 1, the size of kLimitKindSuffixes, because GetName indexes that table
  // without a check.
  CheckPreConditions(kind < name_text::kLimitKindSuffixes.size(), "TElementNameParamLimNorm.SetLimitKind");
  limitKind_ = kind;
}

TNameText TElementNameParamLimNorm::BaseName() const { return ChainEnd()->baseName_; }

void TElementNameParamLimNorm::SetBaseName(TNameText name) { ChainEnd()->baseName_ = name; }

std::string TElementNameParamLimNorm::GetName() const {
  // Example: base "K~U" at the chain end with kind 1 gives "K~U ~н~д".
  return Join({BaseName(), name_text::kLimitKindSuffixes[limitKind_]});
}

void TElementNameParamUpDown::SetDirection(uint8_t direction) {
  CheckPreConditions(direction < name_text::kDirectionSuffixes.size(),
                     "TElementNameParamUpDown.SetDirection");
  direction_ = direction;
}

std::string TElementNameParamUpDown::GetName() const {
  // Appends the direction suffix to the limit name: with kind 1 and direction 0, base "K~U"
  // becomes "K~U ~н~д ~в".
  return TElementNameParamLimNorm::GetName().append(name_text::kDirectionSuffixes[direction_]);
}

// --- maximum power ---

TElementNameOneMaxPowerAttribute* TElementNameOneMaxPowerAttribute::ChainEnd() const {
  return ChainEndOf(this, [](TElementNameOneMaxPowerAttribute* e) { return e->host_; });
}

void TElementNameOneMaxPowerAttribute::SetHostParamName(TElementNameOneMaxPowerAttribute* host) {
  if (host == nullptr ||
      ChainReaches(host, this, [](TElementNameOneMaxPowerAttribute* e) { return e->host_; }))
    throw Exception(std::string(name_text::kMaxPowerAttributeHostError));
  host_ = host;
}

void TElementNameOneMaxPowerAttribute::SetAttribute(uint8_t attribute) {
  // attribute must be 0, 1 or 2, the size of kMaxPowerAttributes, which AttributeName indexes
  // unchecked.
  CheckPreConditions(attribute < name_text::kMaxPowerAttributes.size(),
                     "TElementNameOneMaxPowerAttribute.SetAttribute");
  attribute_ = attribute;
}

TNameText TElementNameOneMaxPowerAttribute::BaseName() const { return ChainEnd()->baseName_; }

void TElementNameOneMaxPowerAttribute::SetBaseName(TNameText name) { ChainEnd()->baseName_ = name; }

std::string TElementNameOneMaxPowerAttribute::AttributeName() const {
  // Example: base "P~+" with attribute 1 gives "P~+. время максимума".
  return Join({BaseName(), name_text::kMaxPowerSeparator, name_text::kMaxPowerAttributes[attribute_]});
}

std::string TElementNameOneMaxPowerAttribute::GetName() const { return AttributeName(); }

TElementNameMaxPowerParamWithInterval* TElementNameMaxPowerParamWithInterval::IntervalChainEnd() const {
  // Interval hosts form a chain of their own, separate from the base-name hosts. One element can
  // therefore take its base symbol from one element and its interval from another.
  return ChainEndOf(this, [](TElementNameMaxPowerParamWithInterval* e) { return e->intervalHost_; });
}

void TElementNameMaxPowerParamWithInterval::SetHostInterval(TElementNameMaxPowerParamWithInterval* host) {
  if (host == nullptr ||
      ChainReaches(host, this, [](TElementNameMaxPowerParamWithInterval* e) { return e->intervalHost_; }))
    throw Exception(std::string(name_text::kMaxPowerIntervalHostError));
  intervalHost_ = host;
}

uint8_t TElementNameMaxPowerParamWithInterval::Interval() const { return IntervalChainEnd()->interval_; }

void TElementNameMaxPowerParamWithInterval::SetInterval(uint8_t interval) {
  CheckPreConditions(interval < name_text::kMaxPowerIntervals.size(),
                     "TElementNameMaxPowerParamWithInterval.SetInterval");
  // Writes to the end of the interval chain, so every element hosted on it reports the new
  // interval.
  IntervalChainEnd()->interval_ = interval;
}

std::string TElementNameMaxPowerParamWithInterval::IntervalName() const {
  // Example: interval 1 over "P~+. значение максимума" gives "за РП. P~+. значение максимума".
  return Join({name_text::kMaxPowerIntervals[Interval()], name_text::kMaxPowerSeparator, AttributeName()});
}

std::string TElementNameMaxPowerParamWithInterval::GetName() const { return IntervalName(); }

TElementNameMaxPowerParamWithProfile* TElementNameMaxPowerParamWithProfile::ProfileChainEnd() const {
  return ChainEndOf(this, [](TElementNameMaxPowerParamWithProfile* e) { return e->profileHost_; });
}

void TElementNameMaxPowerParamWithProfile::SetHostProfile(TElementNameMaxPowerParamWithProfile* host) {
  if (host == nullptr ||
      ChainReaches(host, this, [](TElementNameMaxPowerParamWithProfile* e) { return e->profileHost_; }))
    throw Exception(std::string(name_text::kMaxPowerProfileHostError));
  profileHost_ = host;
}

uint8_t TElementNameMaxPowerParamWithProfile::Profile() const { return ProfileChainEnd()->profile_; }

void TElementNameMaxPowerParamWithProfile::SetProfile(uint8_t profile) {
  CheckPreConditions(profile < name_text::kMaxPowerProfiles.size(),
                     "TElementNameMaxPowerParamWithProfile.SetProfile");
  ProfileChainEnd()->profile_ = profile;
}

std::string TElementNameMaxPowerParamWithProfile::GetName() const {
  // The prefix already ends in ". ", so nothing is added before the profile text. Profile 0 over
  // the name above gives "Максимумы мощности. профиль А. за РП. P~+. значение максимума".
  return Join({name_text::kMaxPowerPrefix, name_text::kMaxPowerProfiles[Profile()],
               name_text::kMaxPowerSeparator, IntervalName()});
}
