/*
 * Builds and checks a driver's element table. The constructor only records the parameter table.
 * SetDriverElement creates an element of a checked class for a parameter's slot, and ElementOf
 * finds one by the parameter's index. TInternalFilledDriver fills its slots group by group in
 * kGroupFillOrder, reaching each group's Fill method through a table of member pointers built from
 * KONFIG_PARAMETER_GROUPS. Each default Fill throws EPseudoAbstract, so a descendant must override
 * every group in that order.
 */
#include "core/params/Driver.h"

#include "core/common/Exceptions.h"
#include "core/common/Format.h"

TCustomDriver::TCustomDriver(TParameters* parameters) : parameters_(parameters) {
  if (parameters == nullptr) throw Exception("TCustomDriver.Create. Ошибочные входные данные.");
}

void TCustomDriver::CheckElementClass(const TClassRef& cls) const {
  // The class must be ElementClass or a descendant; otherwise the message names the expected
  // class, the given class and this driver's class.
  if (!cls.InheritsFrom(ElementClass()))
    throw Exception(Format("TCustomDriver.SetDriverElement. Ожидается объект класса %s вместо %s. Класс %s.",
                           {ElementClass().Name, cls.Name, ClassName()}));
}

TDriverElement* TCustomDriver::SetDriverElement(const TIndexedParameter* parameter,
                                                const TClassRef* elementClass) {
  // A class with no from-index factory cannot create an element, so it is rejected together with
  // the null arguments.
  if (parameter == nullptr || elementClass == nullptr || elementClass->CreateFromIndex == nullptr)
    throw Exception(
        Format("TCustomDriver.SetDriverElement. Ошибочные входные данные. Класс %s.", {ClassName()}));
  CheckElementClass(*elementClass);
  std::unique_ptr<TIndexedParameter> element(
      static_cast<TIndexedParameter*>(elementClass->CreateFromIndex(parameter->Index)));
  // The raw pointer is taken before the move, since element is empty once SetSlot owns it.
  auto* raw = static_cast<TDriverElement*>(element.get());
  SetSlot(parameter->Index, std::move(element));
  return raw;
}

TDriverElement* TCustomDriver::ElementOf(const TIndexedParameter* parameter, const char* aspectClass) const {
  if (parameter == nullptr)
    throw Exception(std::string(aspectClass) + ".ReturnDriverElement. Ошибочные входные данные.");
  return Element(parameter->Index);
}

void TInternalFilledDriver::FillElements() {
  for (TParameterGroup group : kGroupFillOrder) FillGroup(group);
}

void TInternalFilledDriver::FillGroup(TParameterGroup group) {
  using Fill = void (TInternalFilledDriver::*)();
  static constexpr Fill kFills[] = {
#define KONFIG_X(name) &TInternalFilledDriver::Fill##name,
      KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X
  };
  (this->*kFills[static_cast<int>(group)])();
}

// This is the default for every group, so reaching it means the descendant did not fill that
// group.
#define KONFIG_X(name)                                               \
  void TInternalFilledDriver::Fill##name() {                         \
    throw EPseudoAbstract(std::string(ClassName()) + ".Fill" #name); \
  }
KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X
