/*
 * Registers each Lum parameter with the protocol commands that read or write it. The rows come
 * from the registration tables of all the command families, and each command is an instance owned
 * by the catalogue this driver creates. For each parameter group, FillByRegistrations goes through
 * every row. It takes the row's commands from the catalogue and puts them into a "same" element
 * (one command list for reading and writing) or a "diff" element (separate read and write lists).
 * It then sets the states the element allows.
 */
#include "core/lum/DriverCommandsLum.h"

#include "core/common/Exceptions.h"
#include "core/lum/LumCommandsDisplay.h"
#include "core/lum/LumCommandsIEC.h"
#include "core/lum/LumCommandsInterfaces.h"
#include "core/lum/LumCommandsMeasuring.h"
#include "core/lum/LumCommandsSystem.h"
#include "core/lum/LumCommandsTariff.h"

TDriverCommandsLum::TDriverCommandsLum(TCustomDriverStorage* exchangeStorage, TParameters* parameters)
    : TCustomDriverCommands(exchangeStorage, parameters),
      catalogue_(std::make_unique<TLumCommandsCatalogue>(exchangeStorage, parameters)) {}

TDriverCommandsLum::~TDriverCommandsLum() { FreeElements(); }

// The table is built once, on the first call, by joining the families in a fixed order: system,
// measuring, display, tariff, interfaces, IEC. Later calls return the same vector.
const std::vector<TLumRegistration>& TDriverCommandsLum::Registrations() {
  static const std::vector<TLumRegistration> all = [] {
    std::vector<TLumRegistration> rows;
    // Each family's function is called once here and its rows are copied to the end, so rows keep
    // their family's order.
    for (auto family :
         {SystemCommandsRegistrations(), MeasuringCommandsRegistrations(), DisplayCommandsRegistrations(),
          TariffCommandsRegistrations(), InterfaceCommandsRegistrations(), IECCommandsRegistrations()})
      rows.insert(rows.end(), family.begin(), family.end());
    return rows;
  }();
  return all;
}

// A reference the catalogue cannot resolve throws, so a registration row naming a command the
// catalogue lacks stops the fill.
TLumProtocolCommand* TDriverCommandsLum::CatalogueCommand(const TLumCommandRef& ref) const {
  TLumProtocolCommand* command = catalogue_->Find(ref);
  if (command == nullptr) throw Exception(InvalidInputText(std::string(ClassName()) + ".FillElements"));
  return command;
}

// An existing element is reused only if it is already a "same" element. Otherwise SetDriverElement
// puts a new "same" element in that parameter's place.
TDriverElementCommandsSame* TDriverCommandsLum::SameElement(int parameter) {
  TDriverElementCommands* element = ElementAt(parameter);
  if (element == nullptr || !element->InheritsFrom(TDriverElementCommandsSame::ClassInfo))
    element = static_cast<TDriverElementCommands*>(
        SetDriverElement(Parameters().Param(parameter), &TDriverElementCommandsSame::ClassInfo));
  return static_cast<TDriverElementCommandsSame*>(element);
}

// Works like SameElement, but for the element that keeps separate read and write lists.
TDriverElementCommandsDiff* TDriverCommandsLum::DiffElement(int parameter) {
  TDriverElementCommands* element = ElementAt(parameter);
  if (element == nullptr || !element->InheritsFrom(TDriverElementCommandsDiff::ClassInfo))
    element = static_cast<TDriverElementCommands*>(
        SetDriverElement(Parameters().Param(parameter), &TDriverElementCommandsDiff::ClassInfo));
  return static_cast<TDriverElementCommandsDiff*>(element);
}

void TDriverCommandsLum::AddCommand(int parameter, TProtocolCommand* command) {
  SameElement(parameter)->AddCommand(command, true);
}

void TDriverCommandsLum::AddCommands(int parameter, std::span<TProtocolCommand* const> commands) {
  SameElement(parameter)->AddCommands(commands, true);
}

void TDriverCommandsLum::AddReadAndWriteCommands(int parameter, TProtocolCommand* read,
                                                 TProtocolCommand* write) {
  TDriverElementCommandsDiff* element = DiffElement(parameter);
  element->AddReadCommand(read, true);
  element->AddWriteCommand(write, true);
}

void TDriverCommandsLum::AddReadAndWriteCommands(int parameter, std::span<TProtocolCommand* const> read,
                                                 std::span<TProtocolCommand* const> write) {
  TDriverElementCommandsDiff* element = DiffElement(parameter);
  element->AddReadCommands(read, true);
  element->AddWriteCommands(write, true);
}

// ElementAt is used without a null check, so call ReadOnly and WriteOnly only after one of the Add
// helpers has given the parameter an element.
void TDriverCommandsLum::ReadOnly(int parameter) { ElementAt(parameter)->SetAllowedStates(kReadOnlyStates); }

void TDriverCommandsLum::WriteOnly(int parameter) {
  ElementAt(parameter)->SetAllowedStates(kWriteOnlyStates);
}

// For every registration row, each parameter from First to Last inclusive that belongs to `group`
// gets the row's commands and then the row's allowed states.
void TDriverCommandsLum::FillByRegistrations(TParameterGroup group) {
  for (const TLumRegistration& row : Registrations()) {
    // A row's commands are looked up in the catalogue once, not for each of its parameters.
    TProtocolCommand* command = nullptr;
    TProtocolCommand* second = nullptr;
    for (int p = row.First; p <= row.Last; ++p) {
      if (GroupOf(p) != group) continue;
      // The lookup happens only when the row has a parameter in this group, so rows with none
      // never reach the catalogue and cannot throw. When a row has both, WriteCommand is chosen
      // over AlsoCommand.
      if (command == nullptr) {
        command = CatalogueCommand(row.Command);
        if (row.WriteCommand.Class)
          second = CatalogueCommand(row.WriteCommand);
        else if (row.AlsoCommand.Class)
          second = CatalogueCommand(row.AlsoCommand);
      }
      // With WriteCommand, the row's command reads and the second one writes. With AlsoCommand,
      // both go into one list. Example: a row covering 10..12 with a WriteCommand gives each of
      // 10, 11 and 12 a diff element.
      if (row.WriteCommand.Class) {
        AddReadAndWriteCommands(p, command, second);
      } else if (row.AlsoCommand.Class) {
        TProtocolCommand* both[] = {command, second};
        AddCommands(p, both);
      } else {
        AddCommand(p, command);
      }
      // This is set last, so the row's Allowed replaces whatever states the Add helpers left.
      ElementAt(p)->SetAllowedStates(row.Allowed);
    }
  }
}

// Defines Fill<Group> for each group that KONFIG_PARAMETER_GROUPS lists. Each one only calls
// FillByRegistrations with its own group.
#define KONFIG_X(name) \
  void TDriverCommandsLum::Fill##name() { FillByRegistrations(TParameterGroup::name); }
KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X
