/*
 * Implements the group verifiers, each holding raw pointers to member verifiers that its setters
 * wire in before verification. A DoVerify first throws if a needed member pointer is still null.
 * It then runs each member's own check and, only when all pass, compares the members with each
 * other. On the first failure it writes a message built by LimitRelationMessage or Format into the
 * out parameter and returns false. AddGroupMembers lists the members into a TElementVerifiersList,
 * and several groups put the host itself in a slot whose member is unset.
 */
#include "core/verify/GroupVerifiers.h"

#include "core/common/DbC.h"
#include "core/common/Exceptions.h"
#include "core/common/Format.h"
#include "core/domain/QualityLimits.h"
#include "core/names/NameElements.h"

namespace {

// Positional text: arguments 0 and 2 are names, 1 and 3 their values, and both names are repeated
// in the closing sentence, so callers pass the lower limit first.
constexpr char kRelationText[] =
    "%0:s = %1:s. %2:s = %3:s. Значение параметра %0:s не должно превышать значения параметра %2:s.";

// Both overloads format values through this one helper, so a limit prints the same in every
// relation message.
std::string LimitValueText(double value) { return Format("%f", {value}); }

// Marked noreturn so callers can guard with a bare if; the message carries the operation name and
// the host's Index.
[[noreturn]] void ThrowNotInitialised(const char* operation, int index) {
  throw Exception(
      Format("%s.Не инициализированы необходимые поля объекта-верификатора. Параметр с индексом %d.",
             {operation, index}));
}

}  // namespace

// Plain-name overload; the IEC group uses it with attribute names, so its values carry no unit.
std::string LimitRelationMessage(const std::string& lowerName, double lowerValue,
                                 const std::string& upperName, double upperValue) {
  return Format(kRelationText,
                {lowerName, LimitValueText(lowerValue), upperName, LimitValueText(upperValue)});
}

std::string LimitRelationMessage(const TElementVerifierFloat& lower, const TElementVerifierFloat& upper) {
  // Each as the field that shows it calls it, with its unit: the user finds both on the screen.
  const auto named = [](const TElementVerifierFloat& limit) {
    // With no field known for the limit's Index, the lambda falls back to Name() and the bare
    // value. Otherwise it uses Spelled(field->Name) and appends a space and the unit when the unit
    // is non-empty.
    const std::optional<TLimitFieldName> field = LimitFieldName(limit.Index);
    std::string value = LimitValueText(limit.Value());
    if (!field) return std::pair(limit.Name(), value);
    if (!field->Unit.empty()) value += " " + std::string(field->Unit);
    return std::pair(limit.Spelled(field->Name), value);
  };
  const auto [lowerName, lowerValue] = named(lower);
  const auto [upperName, upperValue] = named(upper);
  return Format(kRelationText, {lowerName, lowerValue, upperName, upperValue});
}

// --- limit pairs and up/down sets ---

void TElementVerifierParamLimAndNorm::SetElementLim(TElementVerifierFloat* element) {
  // Setters reject null at once, so a null member found later only means its setter was never
  // called.
  if (element == nullptr) ThrowSetterError("TElementVerifierParamLimAndNorm.SetElementLim", Index);
  lim_ = element;
}

void TElementVerifierParamLimAndNorm::SetElementNorm(TElementVerifierFloat* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierParamLimAndNorm.SetElementNorm", Index);
  norm_ = element;
}

// Throws unless both limits are set. The range checks run first, so the relation is only compared
// on in-range values, and a failed range check leaves that member's own message.
bool TElementVerifierParamLimAndNorm::VerifyParamLimAndNorm(std::string& message) const {
  if (lim_ == nullptr || norm_ == nullptr)
    ThrowNotInitialised("TElementVerifierParamLimAndNorm.VerifyParamLimAndNorm", Index);
  if (!lim_->VerifyRange(message) || !norm_->VerifyRange(message)) return false;
  const float lim = lim_->Value();
  const float norm = norm_->Value();
  // With direction_ true, lim must not be below norm. For example, norm 5 and lim 3 fail, and the
  // message puts norm as the lower name. With false the roles swap. Equal values pass in either
  // direction.
  if (direction_) {
    if (lim < norm) {
      message = LimitRelationMessage(*norm_, *lim_);
      return false;
    }
  } else if (norm < lim) {
    message = LimitRelationMessage(*lim_, *norm_);
    return false;
  }
  return true;
}

// The host stands in for an unset lim_ so the group's first slot is never empty; norm_ is added as
// it is.
void TElementVerifierParamLimAndNorm::AddGroupMembers(TElementVerifiersList& list) {
  list.Add(lim_ != nullptr ? lim_ : this);
  list.Add(norm_);
}

void TElementVerifierParamUpAndDown::SetElementDown(TElementVerifierParamLimAndNorm* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierParamUpAndDown.SetElementDown", Index);
  down_ = element;
}

void TElementVerifierParamUpAndDown::SetElementUp(TElementVerifierParamLimAndNorm* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierParamUpAndDown.SetElementUp", Index);
  up_ = element;
}

// Only down_ and up_ are consulted; the host's own lim_ and norm_ are not. Each pair is checked
// whole (up first, then down), and then the pairs are compared. Upward norm 2 with downward norm 4
// fails, and the message names the downward norm as the lower.
bool TElementVerifierParamUpAndDown::DoVerify(std::string& message) {
  if (down_ == nullptr || up_ == nullptr || down_->ElementNorm() == nullptr || up_->ElementNorm() == nullptr)
    ThrowNotInitialised("TElementVerifierParamUpAndDown.VerifyParamUpAndDown", Index);
  if (!up_->VerifyParamLimAndNorm(message)) return false;
  if (!down_->VerifyParamLimAndNorm(message)) return false;
  const TElementVerifierFloat* downNorm = down_->ElementNorm();
  const TElementVerifierFloat* upNorm = up_->ElementNorm();
  if (upNorm->Value() < downNorm->Value()) {
    message = LimitRelationMessage(*downNorm, *upNorm);
    return false;
  }
  return true;
}

// Unlike the other groups, an unset half is skipped rather than replaced by the host.
void TElementVerifierParamUpAndDown::AddGroupMembers(TElementVerifiersList& list) {
  if (down_ != nullptr) {
    list.Add(down_->ElementLim());
    list.Add(down_->ElementNorm());
  }
  if (up_ != nullptr) {
    list.Add(up_->ElementLim());
    list.Add(up_->ElementNorm());
  }
}

// --- IEC measurand limits ---

void TElementVerifierIECMsdLimits::SetEnabled(TElementVerifierBoolean* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierIECMeasurandLimits.SetEnabled", Index);
  enabled_ = element;
}

void TElementVerifierIECMsdLimits::SetMode(TElementVerifierByte* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierIECMeasurandLimits.SetMode", Index);
  mode_ = element;
}

void TElementVerifierIECMsdLimits::SetDownLimit(TElementVerifierFloat* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierIECMeasurandLimits.SetDownLimit", Index);
  down_ = element;
}

void TElementVerifierIECMsdLimits::SetUpLimit(TElementVerifierFloat* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierIECMeasurandLimits.SetUpLimit", Index);
  up_ = element;
}

// The enabled member is the host itself when enabled_ == this. Calling its DoVerify would re-enter
// this method, so that check is skipped.
bool TElementVerifierIECMsdLimits::DoVerify(std::string& message) {
  if (enabled_ == nullptr || mode_ == nullptr || down_ == nullptr || up_ == nullptr)
    ThrowNotInitialised("TElementVerifierIECMeasurandLimits.VerifyIECMeasurandLimits", Index);
  if (enabled_ != this && !enabled_->DoVerify(message)) return false;
  if (!mode_->VerifyRange(message) || !down_->VerifyRange(message) || !up_->VerifyRange(message))
    return false;
  // The relation is checked for every mode except 2. With mode 1, a lower limit of 10 and an upper
  // of 5, the check fails.
  if (mode_->Element().Value() != 2 && up_->Value() < down_->Value()) {
    message = RelationMessage();
    return false;
  }
  return true;
}

// Every member must carry an IEC name element. CheckPreConditions tests this before the
// static_casts below rely on it. The text is channel, block and label from the enabled member's
// name, then the relation using the limits' attribute names.
std::string TElementVerifierIECMsdLimits::RelationMessage() const {
  const TDriverElementVerifier* members[] = {enabled_, mode_, down_, up_};
  for (const TDriverElementVerifier* m : members)
    CheckPreConditions(
        m->NamesElement() != nullptr && m->NamesElement()->InheritsFrom(TElementNameIEC::ClassInfo),
        std::string(ClassName()) + ".SetErrorIECMeasurandLimits");
  const auto* heading = static_cast<const TElementNameIEC*>(enabled_->NamesElement());
  const auto* down = static_cast<const TElementNameIEC*>(down_->NamesElement());
  const auto* up = static_cast<const TElementNameIEC*>(up_->NamesElement());
  return heading->Channel().Str() + ". " + heading->Block().Str() + ". " + heading->Label().Str() + ". " +
         LimitRelationMessage(down->Attribute().Str(), down_->Value(), up->Attribute().Str(), up_->Value());
}

// The host fills the first slot when enabled_ is unset; the other three are added as they are.
void TElementVerifierIECMsdLimits::AddGroupMembers(TElementVerifiersList& list) {
  list.Add(enabled_ != nullptr ? enabled_ : this);
  list.Add(mode_);
  list.Add(down_);
  list.Add(up_);
}

// --- Ethernet ---

void TElementVerifierInterfaceEthernet::SetIPAddress(TElementVerifierIPAddress* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierInterfaceEthernet.SetIPAddress", Index);
  ip_ = element;
}

void TElementVerifierInterfaceEthernet::SetSubnetMask(TElementVerifierSubnetMask* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierInterfaceEthernet.SetSubnetMask", Index);
  mask_ = element;
}

void TElementVerifierInterfaceEthernet::SetGateway(TElementVerifierIPAddress* element) {
  if (element == nullptr) ThrowSetterError("TElementVerifierInterfaceEthernet.SetGateway", Index);
  gateway_ = element;
}

// ip_ == this is skipped for the same re-entry reason as the IEC group. The && chain stops at the
// first member that fails.
bool TElementVerifierInterfaceEthernet::DoVerify(std::string& message) {
  if (ip_ == nullptr || mask_ == nullptr || gateway_ == nullptr)
    ThrowNotInitialised("TElementVerifierInterfaceEthernet.VerifyInterfaceEthernet", Index);
  // Every address is accepted; the group exists so the three are shown and written together.
  return (ip_ == this || ip_->DoVerify(message)) && mask_->DoVerify(message) && gateway_->DoVerify(message);
}

void TElementVerifierInterfaceEthernet::AddGroupMembers(TElementVerifiersList& list) {
  list.Add(ip_ != nullptr ? ip_ : this);
  list.Add(mask_);
  list.Add(gateway_);
}

// --- ports ---

TElementVerifierInterfaceOnePort* TElementVerifierInterfacePorts::GetElementPort(int position) const {
  // Position must lie in 0..PortCount-1, that is 0 to 3; any other value throws.
  if (position < 0 || position >= PortCount)
    throw Exception("TElementVerifierInterfacePorts.GetElementPort.Некорректный индекс порта");
  return ports_[position];
}

void TElementVerifierInterfacePorts::SetElementPort(int position, TElementVerifierInterfaceOnePort* element) {
  if (position < 0 || position >= PortCount)
    throw Exception("TElementVerifierInterfacePorts.SetElementPort.Некорректный индекс порта");
  // The position is validated before the null check, so a bad position reports the index error
  // even for a null element.
  if (element == nullptr) ThrowSetterError("TElementVerifierInterfacePorts.SetElementPort", Index);
  ports_[position] = element;
}

// The first pass throws before any port is verified if a slot is empty. The second pass stops at
// the first port failing its own check.
bool TElementVerifierInterfacePorts::DoVerify(std::string& message) {
  for (auto* port : ports_)
    if (port == nullptr) ThrowNotInitialised("TElementVerifierInterfacePorts.VerifyInterfacePorts", Index);
  for (auto* port : ports_)
    if (!port->VerifyOnePort(message)) return false;
  // A setting that one port at most may have; the message names the port of the second occurrence.
  auto once = [&](auto value, const char* text) {
    // Counts matching ports in order and fails at the second match. For example, if ports 0 and 2
    // both have protocol 2, the message names port 2. The three rules are chained with &&, so only
    // the first one broken is reported.
    bool seen = false;
    for (auto* port : ports_) {
      if (!value(port)) continue;
      if (seen) {
        message = Format(text, {port->Name()});
        return false;
      }
      seen = true;
    }
    return true;
  };
  return once([](auto* p) { return p->Equipment() == 2; },
              "Параметр \"%s\". Тип оборудования \"GPS\" может быть задан только для одного "
              "коммуникационного порта") &&
         once([](auto* p) { return p->Protocol() == 2; },
              "Параметр \"%s\". Протокол \"МЭК-101(1)\" может быть задан только для одного "
              "коммуникационного порта") &&
         once([](auto* p) { return p->Protocol() == 3; },
              "Параметр \"%s\". Протокол \"МЭК-101(2)\" может быть задан только для одного "
              "коммуникационного порта");
}

void TElementVerifierInterfacePorts::AddGroupMembers(TElementVerifiersList& list) {
  // Each unset slot is filled by the host, so the list always gets PortCount entries.
  for (auto* port : ports_) list.Add(port != nullptr ? port : this);
}
