/*
 * Describes the display, indicator, impulse-output and password commands for the catalogue. Each
 * Info gives the data block's size and a field table that maps byte ranges of the block to
 * parameters. kRegistrations binds inclusive parameter ranges to the command class that carries
 * them. The password commands also override DataSize, so only the password's characters and a
 * terminating zero are sent.
 */
#include "core/lum/LumCommandsDisplay.h"

#include <cstring>

#include "core/params/ParameterIndexes.h"

namespace {

using D = TLumDirections;

// Eight groups of 190 bytes make the 1520-byte block given in TLumCommandDisplayGroups::Info.
constexpr int kDisplayGroupSize = 190;

// Entry n covers bytes n*190 to n*190+189 and maps to parameter DisplayGroupFirst + n; group 3,
// for example, starts at byte 570.
constexpr TLumField kDisplayGroupsFields[] = {
    {0 * kDisplayGroupSize, kDisplayGroupSize, pi::DisplayGroupFirst + 0},
    {1 * kDisplayGroupSize, kDisplayGroupSize, pi::DisplayGroupFirst + 1},
    {2 * kDisplayGroupSize, kDisplayGroupSize, pi::DisplayGroupFirst + 2},
    {3 * kDisplayGroupSize, kDisplayGroupSize, pi::DisplayGroupFirst + 3},
    {4 * kDisplayGroupSize, kDisplayGroupSize, pi::DisplayGroupFirst + 4},
    {5 * kDisplayGroupSize, kDisplayGroupSize, pi::DisplayGroupFirst + 5},
    {6 * kDisplayGroupSize, kDisplayGroupSize, pi::DisplayGroupFirst + 6},
    {7 * kDisplayGroupSize, kDisplayGroupSize, pi::DisplayGroupFirst + 7},
};
// Keeps the table and the parameter count in step, so a group added on one side without the other
// stops the build.
static_assert(std::size(kDisplayGroupsFields) == pi::DisplayGroupCount);

// Three one-byte fields at offsets 0, 1 and 2 fill the 3-byte block of TLumCommandIndicator.
constexpr TLumField kIndicatorFields[] = {
    {0, 1, pi::IndicatorShowTime},
    {1, 1, pi::IndicatorContrast},
    {2, 1, pi::IndicatorBacklight},
};
constexpr TLumField kContrastTempFields[] = {{0, 1, pi::IndicatorContrastUntilOff}};
// Each of these single fields spans the whole block (8, 32 or 2080 bytes, matching the Info
// sizes), so the parameter value travels as one opaque run of bytes.
constexpr TLumField kImpulseTypesFields[] = {{0, 8, pi::ImpulseIOTypes}};
constexpr TLumField kImpulseEnergyFields[] = {{0, 32, pi::ImpulseIOTelemetry}};
constexpr TLumField kImpulseLogicalFields[] = {{0, 2080, pi::ImpulseIOTelealarm}};
// The password's 8 bytes go to the front of the 9-byte buffer; the ninth stays 0.
constexpr TLumField kPassword1Fields[] = {{0, 8, pi::Password1}};
// The same 8-byte layout as the first password, bound to the second password parameter.
constexpr TLumField kPassword2Fields[] = {{0, 8, pi::Password2}};

}  // namespace

// Module, code, interval, data size, buffer size, lowest firmware, directions, refusal, fields.
const TLumCommandInfo TLumCommandDisplayGroups::Info{
    10, 7, 1, 1520, 0, {4, 0}, D::ReadWrite, nullptr, kDisplayGroupsFields};
// The data sizes here equal the field tables' spans, 3 for the indicator and 1 for the temporary
// contrast.
const TLumCommandInfo TLumCommandIndicator::Info{
    10, 8, 1, 3, 0, {4, 0}, D::ReadWrite, nullptr, kIndicatorFields};
const TLumCommandInfo TLumCommandIndicatorContrastTemp::Info{
    10, 46, 1, 1, 0, {4, 0}, D::ReadWrite, nullptr, kContrastTempFields};
const TLumCommandInfo TLumCommandImpulseIOAllOutsTypes::Info{
    10, 11, 1, 8, 0, {4, 0}, D::ReadWrite, nullptr, kImpulseTypesFields};
const TLumCommandInfo TLumCommandImpulseIOEnergyAllOuts::Info{
    10, 12, 1, 32, 0, {4, 0}, D::ReadWrite, nullptr, kImpulseEnergyFields};
const TLumCommandInfo TLumCommandImpulseIOLogicalAllOuts::Info{
    10, 13, 1, 2080, 0, {4, 0}, D::ReadWrite, nullptr, kImpulseLogicalFields};
// Write only; a parse is refused with the common text that names the class.
const TLumCommandInfo TLumCommandPasswordFirstSet::Info{
    10, 6, 1, 9, 9, {4, 0}, D::Write, nullptr, kPassword1Fields};
// Data size and buffer size are both 9: eight password bytes plus the zero byte that DataSize
// counts.
const TLumCommandInfo TLumCommandPasswordSecondSet::Info{
    10, 45, 1, 9, 9, {4, 0}, D::Write, nullptr, kPassword2Fields};

// strnlen stops at 8 even without a zero among the first eight bytes, and one is added for the
// terminator: "abc" gives 4, eight characters give 9, an empty password gives 1.
uint16_t TLumCommandPasswordsAncestor::DataSize() const {
  const char* text = reinterpret_cast<const char*>(Data());
  return static_cast<uint16_t>(strnlen(text, kPasswordLength) + 1);
}

namespace {
// References carry interval 0, the same form the catalogue's Get uses to look a command up by its
// class.
constexpr TLumCommandRef Ref(const TClassRef& cls) { return {&cls, 0}; }

// Each row is an inclusive range First..Last; the password rows leave the fourth member at its
// default and add kWriteOnlyStates.
const TLumRegistration kRegistrations[] = {
    {pi::DisplayGroupFirst, pi::DisplayGroupFirst + pi::DisplayGroupCount - 1,
     Ref(TLumCommandDisplayGroups::ClassInfo)},
    {pi::IndicatorShowTime, pi::IndicatorBacklight, Ref(TLumCommandIndicator::ClassInfo)},
    {pi::IndicatorContrastUntilOff, pi::IndicatorContrastUntilOff,
     Ref(TLumCommandIndicatorContrastTemp::ClassInfo)},
    {pi::ImpulseIOTypes, pi::ImpulseIOTypes, Ref(TLumCommandImpulseIOAllOutsTypes::ClassInfo)},
    {pi::ImpulseIOTelemetry, pi::ImpulseIOTelemetry, Ref(TLumCommandImpulseIOEnergyAllOuts::ClassInfo)},
    {pi::ImpulseIOTelealarm, pi::ImpulseIOTelealarm, Ref(TLumCommandImpulseIOLogicalAllOuts::ClassInfo)},
    {pi::Password1, pi::Password1, Ref(TLumCommandPasswordFirstSet::ClassInfo), {}, kWriteOnlyStates},
    {pi::Password2, pi::Password2, Ref(TLumCommandPasswordSecondSet::ClassInfo), {}, kWriteOnlyStates},
};
}  // namespace

// The table has static storage, so the returned span stays valid for the program's life.
std::span<const TLumRegistration> DisplayCommandsRegistrations() { return kRegistrations; }
