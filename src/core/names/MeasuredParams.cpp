/*
 * Builds the measured-quantity catalogue from the row tables of MeasuredParamTexts and answers
 * lookups on it. The constructor appends the main entries group by group into one vector,
 * recording each group's first index and count, then fills a separate telemeasuring vector split
 * into three code spaces the same way. Lookups scan a contiguous span linearly and return
 * addresses into vectors that never change after construction; free functions pack parameter IDs
 * and build markup display names.
 */
#include "core/names/MeasuredParams.h"

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/names/IndexMarkup.h"
#include "core/names/MeasuredParamTexts.h"

using namespace measured_text;

namespace {

// The first `limit` characters of `text` (fixed-capacity fields of the entry).
std::string Cut(std::string text, size_t limit) {
  // Counts code points, not bytes, and cuts at a code-point boundary, so a UTF-8 character is
  // never split; 30 Cyrillic characters can be 60 bytes.
  size_t pos = 0, count = 0;
  while (pos < text.size() && count < limit) {
    NextUtf8(text, pos);
    ++count;
  }
  text.resize(pos);
  return text;
}

TMeasuredParamDesc MakeDesc(int group, int code, std::string symbol, std::string description, bool indexed,
                            bool twoPhase, bool numberShown, int harmonicOrder, float minimum, float maximum,
                            int archiveSize) {
  TMeasuredParamDesc d;
  d.Indexed = indexed;
  d.TwoPhase = twoPhase;
  d.NumberShown = numberShown;
  d.HarmonicOrder = static_cast<uint8_t>(harmonicOrder);
  d.Group = static_cast<uint8_t>(group);
  d.Code = static_cast<uint16_t>(code);
  d.Description = Cut(std::move(description), MeasuredDescriptionLimit);
  d.Symbol = Cut(std::move(symbol), MeasuredSymbolLimit);
  // Built from the already cut symbol and cut again, so near the limit the "(n)" can be shortened
  // or lost; "K~U" with order 5 gives "K~U(5)".
  d.NumberedSymbol =
      numberShown ? Cut(d.Symbol + Format("(%d)", {harmonicOrder}), MeasuredSymbolLimit) : d.Symbol;
  d.Minimum = minimum;
  d.Maximum = maximum;
  d.ArchiveSize = static_cast<uint8_t>(archiveSize);
  return d;
}

template <size_t N>
void AddRows(std::vector<TMeasuredParamDesc>& out, int group, const std::array<TRow, N>& rows) {
  for (const TRow& r : rows) {
    // A row with RunFirst and RunLast both 0 is one entry without a number; any other row expands
    // into one entry per n in RunFirst..RunLast.
    if (r.RunFirst == 0 && r.RunLast == 0) {
      out.push_back(MakeDesc(group, r.Code, std::string(r.Symbol), std::string(r.Description), r.Indexed,
                             r.TwoPhase, false, r.HarmonicOrder, r.Minimum, r.Maximum, r.ArchiveSize));
      continue;
    }
    for (int n = r.RunFirst; n <= r.RunLast; ++n) {
      std::string description(r.Description);
      description.append(std::to_string(n)).append(r.DescriptionTail);
      // Codes run on from r.Code: RunFirst 2, RunLast 50 and Code 100 give codes 100..148 with
      // harmonic orders 2..50 and descriptions Description + n + DescriptionTail.
      out.push_back(MakeDesc(group, r.Code + n - r.RunFirst, std::string(r.Symbol), std::move(description),
                             r.Indexed, r.TwoPhase, true, n, r.Minimum, r.Maximum, r.ArchiveSize));
    }
  }
}

// The suffix of an energy group's symbols.
std::string_view EnergySuffix(int group) {
  switch (group) {
    case mpgEnergyTotal:
    case mpgEnergyTotalZones:
      return kEnergySuffixes[0];
    case mpgEnergyTotalAtDayStart:
      return kEnergySuffixes[1];
    case mpgEnergyDay:
    case mpgEnergyDayZones:
      return kEnergySuffixes[2];
    default:
      return kEnergySuffixes[3];
  }
}

}  // namespace

bool IsZoneGroup(int group) {
  return group == mpgEnergyTotalZones || group == mpgEnergyDayZones || group == mpgEnergyPeriodZones;
}

TMeasuredParamCatalogue::TMeasuredParamCatalogue() {
  BuildMain();
  BuildTelemeasuring();
}

const TMeasuredParamCatalogue& TMeasuredParamCatalogue::Instance() {
  static const TMeasuredParamCatalogue catalogue;
  return catalogue;
}

void TMeasuredParamCatalogue::BuildMain() {
  entries_.reserve(1052);
  // Entries are appended contiguously, so First and Count taken around add describe one slice;
  // groups never built here stay 0 and 0 and come out empty. Slices follow this build order, so
  // group 17 sits between groups 10 and 11.
  auto group = [&](int g, auto&& add) {
    groups_[g].First = entries_.size();
    add();
    groups_[g].Count = entries_.size() - groups_[g].First;
  };
  group(mpgVoltage, [&] { AddRows(entries_, mpgVoltage, kVoltageRows); });
  group(mpgCurrent, [&] { AddRows(entries_, mpgCurrent, kCurrentRows); });
  group(mpgAngle, [&] { AddRows(entries_, mpgAngle, kAngleRows); });
  group(mpgPower, [&] { AddRows(entries_, mpgPower, kPowerRows); });
  for (int g : {mpgEnergyTotal, mpgEnergyTotalZones, mpgEnergyDay, mpgEnergyDayZones, mpgEnergyPeriod,
                mpgEnergyPeriodZones, mpgEnergyTotalAtDayStart}) {
    group(g, [&] {
      for (const TCodeRow& r : kEnergyRows) {
        // Codes 17..24 are never per zone.
        bool indexed = IsZoneGroup(g) && !(r.Code >= 17 && r.Code <= 24);
        entries_.push_back(MakeDesc(g, r.Code, std::string(r.Symbol).append(EnergySuffix(g)),
                                    std::string(r.Description), indexed, false, false, 0, 0, 0, 0));
      }
    });
  }
  for (int g : {mpgPowerProfileA, mpgPowerProfileB}) {
    group(g, [&] {
      std::string_view suffix = kProfileSuffixes[g == mpgPowerProfileA ? 0 : 1];
      for (const TCodeRow& r : kProfileRows)
        entries_.push_back(MakeDesc(g, r.Code, std::string(r.Symbol).append(suffix),
                                    std::string(r.Description), false, false, false, 0, 0, 0, 0));
    });
  }
  group(mpgImpulseInputs, [&] {
    for (const TCodeRow& r : kPulseInputRows)
      entries_.push_back(MakeDesc(mpgImpulseInputs, r.Code, std::string(r.Symbol), std::string(r.Description),
                                  false, false, false, 0, 0, 0, 0));
  });
  group(mpgTimeUnits, [&] {
    // A time unit's code is its position in kTimeUnits, and its text serves as both symbol and
    // description.
    for (size_t k = 0; k < kTimeUnits.size(); ++k)
      entries_.push_back(MakeDesc(mpgTimeUnits, static_cast<int>(k), std::string(kTimeUnits[k]),
                                  std::string(kTimeUnits[k]), false, false, false, 0, 0, 0, 0));
  });
}

void TMeasuredParamCatalogue::BuildTelemeasuring() {
  telemeasuring_.reserve(kTelemeasuringRows.size());
  int space = -1;
  for (const TTelemeasuringRow& r : kTelemeasuringRows) {
    // Each code space starts again at code 0.
    if (r.Code == 0) {
      if (space >= 0) spaces_[space].Count = telemeasuring_.size() - spaces_[space].First;
      spaces_[++space].First = telemeasuring_.size();
    }
    telemeasuring_.push_back(MakeDesc(mpgNone, r.Code, std::string(r.Symbol), std::string(r.Description),
                                      r.Indexed, false, false, r.HarmonicOrder, 0, 0, 0));
  }
  spaces_[space].Count = telemeasuring_.size() - spaces_[space].First;
}

std::span<const TMeasuredParamDesc> TMeasuredParamCatalogue::Group(int group) const {
  if (group < 0 || group >= MeasuredParamGroupCount) return {};
  return std::span<const TMeasuredParamDesc>(entries_).subspan(groups_[group].First, groups_[group].Count);
}

const TMeasuredParamDesc* TMeasuredParamCatalogue::Lookup(int group, int code) const {
  // Linear scan; with duplicate codes in a group the first one wins.
  for (const TMeasuredParamDesc& d : Group(group))
    if (d.Code == code) return &d;
  return nullptr;
}

TMeasuredParamRef TMeasuredParamCatalogue::Lookup(int group, uint8_t phaseOrZone, int code) const {
  const TMeasuredParamDesc* desc = Lookup(group, code);
  if (desc == nullptr) return {};
  // A quantity that is not indexed drops the given byte, so IDs written with 0 or any other phase
  // find the same entry.
  return {desc, desc->Indexed ? phaseOrZone : static_cast<uint8_t>(phNone)};
}

TMeasuredParamRef TMeasuredParamCatalogue::LookupID(uint32_t id) const {
  return Lookup(MeasuredParamIDGroup(id), MeasuredParamIDPhase(id), MeasuredParamIDCode(id));
}

std::span<const TMeasuredParamDesc> TMeasuredParamCatalogue::Telemeasuring(TTelemeasuringSpace space) const {
  const TRange& r = spaces_[static_cast<int>(space)];
  return std::span<const TMeasuredParamDesc>(telemeasuring_).subspan(r.First, r.Count);
}

const TMeasuredParamDesc* TMeasuredParamCatalogue::LookupTelemeasuring(TTelemeasuringSpace space,
                                                                       int code) const {
  for (const TMeasuredParamDesc& d : Telemeasuring(space))
    if (d.Code == code) return &d;
  return nullptr;
}

std::string_view MeasuredParamGroupName(int group) {
  if (group < 0 || group >= MeasuredParamGroupCount) return {};
  return kGroupNames[group];
}

std::string_view PhaseNodeName(uint8_t phase) {
  return phase < kPhaseNodeNames.size() ? kPhaseNodeNames[phase] : "";
}

std::string_view PhaseShortName(uint8_t phase) {
  return phase < kPhaseShortNames.size() ? kPhaseShortNames[phase] : "";
}

uint8_t NextPhase(uint8_t phase) {
  static constexpr uint8_t kNext[] = {phB, phC, phA, phBC, phCA, phAB};
  // Steps within the single phases and within the pairs, never across: BC is followed by CA.
  return phase < phNone ? kNext[phase] : static_cast<uint8_t>(phNone);
}

uint32_t MeasuredParamID(int group, uint8_t phaseOrZone, int code) {
  // In the zone groups the byte is a tariff zone number, and zone 6 is as real as any other.
  uint32_t phase = phaseOrZone == phNone && !IsZoneGroup(group) ? 0 : phaseOrZone;
  return (static_cast<uint32_t>(group & 0xFF) << 24) | (phase << 16) | (static_cast<uint32_t>(code) & 0xFFFF);
}

uint32_t MeasuredParamID(const TMeasuredParamDesc& desc, uint8_t phaseOrZone) {
  return MeasuredParamID(desc.Group, desc.Indexed ? phaseOrZone : static_cast<uint8_t>(0), desc.Code);
}

std::string EnabledParamDisplayName(const TMeasuredParamDesc& desc, uint8_t phaseOrZone) {
  std::string name = desc.Symbol;
  if (desc.Indexed) {
    if (IsZoneGroup(desc.Group))
      name += IndexAllChars(std::string(" з") + std::to_string(phaseOrZone));
    else
      name += IndexAllChars(PhaseShortName(phaseOrZone));
  }
  // Two-phase names pair the given phase with NextPhase: phase AB adds a subscripted "-" and the
  // short name of BC.
  if (desc.TwoPhase) name += IndexAllChars(std::string("-").append(PhaseShortName(NextPhase(phaseOrZone))));
  // Unlike NumberedSymbol, the number here follows a space: " (5)" rather than "(5)".
  if (desc.NumberShown) name.append(" ").append(Format("(%d)", {desc.HarmonicOrder}));
  return name;
}
