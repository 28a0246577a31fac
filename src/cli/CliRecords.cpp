/*
 * Turns a stored parameter record of the meter into one line of readable text. RecordText first
 * checks that the bytes are at least the size of the index's storage kind. It then picks a
 * formatter by that kind, and each formatter decodes the bytes through the domain classes and
 * joins the labels. Schedule records name patterns kept in other schedule records, which are
 * fetched through storedBytesOf. When no formatter applies, the bytes are too short, or a decoder
 * throws, ReaderValueText falls back to ParameterValueText.
 */
#include "cli/CliRecords.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <vector>

#include "core/common/Format.h"
#include "core/domain/Calibration.h"
#include "core/domain/ImpulseIO.h"
#include "core/domain/Interfaces.h"
#include "core/domain/ParameterValueText.h"
#include "core/domain/QualityArchiveFlags.h"
#include "core/names/IndexMarkup.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/ParameterLayout.h"
#include "core/schedule/MaxLoadZones.h"
#include "core/schedule/Schedule.h"
#include "core/selection/ChosenGroups.h"
#include "core/selection/DeviationsRecord.h"
#include "core/selection/DisplayGroups.h"

namespace {

// Converts index markup to Unicode so that labels print as plain text.
std::string Plain(const std::string& markup) { return IndexMarkupToUnicode(markup); }

// The separator goes in front of a part only when the output so far is not empty. {"a", "b"} gives
// "a; b", but {"", "b"} gives "b".
std::string Join(const std::vector<std::string>& parts, const char* separator = "; ") {
  std::string out;
  for (const std::string& part : parts) out += (out.empty() ? "" : separator) + part;
  return out;
}

// Entries of measurer, phase and code up to the first empty one.
std::vector<std::string> EntryLabels(std::span<const uint8_t> bytes, size_t capacity) {
  std::vector<std::string> labels;
  for (size_t i = 0; i < capacity && 4 * i + 3 < bytes.size(); ++i) {
    const uint8_t* e = bytes.data() + 4 * i;
    if (e[0] == 0) break;
    labels.push_back(Plain(ChosenFromRecord(e[0], e[1], static_cast<uint16_t>(e[2] | e[3] << 8)).Label()));
  }
  return labels;
}

std::string DisplayGroupText(std::span<const uint8_t> bytes) {
  const TChosenGroups::TGroup group = TDisplayGroups::DecodeRecord(bytes);
  std::vector<std::string> labels;
  for (const TChosenParam& item : group.Items) labels.push_back(Plain(item.Label()));
  // Gives "\"Name\": a; b", or "\"Name\":" with nothing after it when the group is empty.
  return "\"" + group.Name + "\":" + (labels.empty() ? "" : " " + Join(labels));
}

// Gives "2: a; b" for two items and just "0" for none.
std::string CountedList(const std::vector<std::string>& items) {
  return std::to_string(items.size()) + (items.empty() ? "" : ": " + Join(items));
}

std::string DeviationsText(std::span<const uint8_t> bytes) {
  TDeviationsRecord record;
  record.Decode(bytes);
  std::vector<std::string> items;
  // Only group 0 of the record is listed, each item with its lower..upper bounds.
  for (int i = 0; i < record.Groups().ItemCount(0); ++i)
    items.push_back(Plain(record.Groups().Item(0, i).Label()) + " " + FloatToStr(record.Lower(i)) + ".." +
                    FloatToStr(record.Upper(i)));
  return CountedList(items);
}

// The ticked cells of each grid of the archive.
std::string ArchiveFlagsText(TQualityArchive archive, std::span<const uint8_t> bytes) {
  TArchiveFlags flags;
  // SetBytes gets only the pointer. RecordText's size check before the switch is what ensures the
  // flags' bytes are there.
  flags.SetBytes(bytes.data());
  std::vector<std::string> grids;
  for (int g = 0; g < kArchiveGridCount; ++g) {
    const auto grid = static_cast<TArchiveGrid>(g);
    const std::vector<TArchiveCell>& cells = ArchiveGridCells(archive, grid);
    // A grid that has no cells for this archive is left out entirely, not shown as "0 из 0".
    if (cells.empty()) continue;
    std::vector<std::string> ticked;
    for (const TArchiveCell& cell : cells)
      if (flags.Bit(cell.Bit)) ticked.push_back(Plain(cell.Label));
    // Each grid reads as "caption 2 из 5: a, b", that is, the ticked count out of all cells, then
    // the ticked labels.
    grids.push_back(std::string(ArchiveGridCaption(grid)) + " " + std::to_string(ticked.size()) + " из " +
                    std::to_string(cells.size()) + (ticked.empty() ? "" : ": " + Join(ticked, ", ")));
  }
  return Join(grids);
}

// Each output's mode as the assignment section lists it; the kept high bit is named when set.
std::string OutputModesText(std::span<const uint8_t> bytes) {
  std::vector<std::string> items;
  for (int i = 0; i < ImpulseOutCount; ++i) {
    const uint8_t stored = bytes[static_cast<size_t>(i)];
    std::string item = "выход " + std::to_string(i + 1) + ": " +
                       ports::CodeCaption(ImpulseOutModes(), stored & ImpulseOutModeMask);
    // The mode caption comes from the masked bits. Any bit outside ImpulseOutModeMask only adds
    // the note.
    if ((stored & ~ImpulseOutModeMask) != 0) item += " (старший бит установлен)";
    items.push_back(item);
  }
  return Join(items);
}

// Each output's energy quantity as the telemetry section lists it, and the two durations the
// section keeps when they are not zero.
std::string OutputsEnergyText(std::span<const uint8_t> bytes) {
  TAllOutsEnergy outs;
  outs.ReadRecord(bytes.data());
  std::vector<std::string> items;
  for (int i = 0; i < ImpulseOutCount; ++i) {
    const TOneOutEneregy& out = outs.Items(i);
    std::string item =
        "выход " + std::to_string(i + 1) + ": " + ports::CodeCaption(EnergyQuantities(), out.Code);
    // The durations are shown only when at least one of them is nonzero.
    if (out.Duration1 != 0 || out.Duration0 != 0)
      item += Format(", длительность 1 %d, длительность 0 %d", {out.Duration1, out.Duration0});
    items.push_back(item);
  }
  return Join(items);
}

std::string OutputsConditionsText(std::span<const uint8_t> bytes) {
  TAllOutsLogical outs;
  outs.ReadRecord(bytes.data());
  std::vector<std::string> items;
  for (int i = 0; i < ImpulseOutCount; ++i) {
    const TOneOutLogical& out = outs.Items(i);
    std::vector<std::string> conditions;
    for (int c = 0; c < out.Count(); ++c) {
      // A meter that never had conditions holds zero bytes where they would be.
      const auto stored = bytes.subspan(
          static_cast<size_t>(i * TOneOutLogical::RecordSize + c * TOneOutLogicalParam::RecordSize),
          TOneOutLogicalParam::RecordSize);
      if (std::all_of(stored.begin(), stored.end(), [](uint8_t b) { return b == 0; })) continue;
      const TOneOutLogicalParam& p = out.Items(c);
      const std::string phase = p.PhaseText();
      // The phase is omitted when it is empty or "-".
      conditions.push_back("[" + Plain(p.ParameterText()) +
                           (phase.empty() || phase == "-" ? "" : " " + phase) + " " + p.LowerBoundText() +
                           ".." + p.UpperBoundText() + " состояния " + p.State1Text() + "/" + p.State2Text() +
                           "/" + p.State3Text() + "]");
    }
    // Outputs left with no conditions are omitted. When every output is empty, the whole text is
    // "условий нет".
    if (!conditions.empty()) items.push_back("выход " + std::to_string(i + 1) + ": " + Join(conditions, " "));
  }
  return items.empty() ? std::string("условий нет") : Join(items);
}

std::string PortText(std::span<const uint8_t> bytes) {
  using namespace ports;
  // A span too short to reach ProtocolByte gives an empty text.
  if (bytes.size() <= ProtocolByte) return {};
  return "оборудование " + CodeCaption(Equipment(), bytes[EquipmentByte]) + ", скорость " +
         CodeCaption(BaudRates(), bytes[BaudByte]) + ", протокол " + ProtocolCaption(bytes[ProtocolByte]);
}

std::string PortFramingText(std::span<const uint8_t> bytes) {
  using namespace ports;
  // A span too short to reach StopBitsByte gives an empty text.
  if (bytes.size() <= StopBitsByte) return {};
  return "биты данных " + CodeCaption(DataBits(), bytes[DataBitsByte]) + ", четность " +
         CodeCaption(Parities(), bytes[ParityByte]) + ", стоп-биты " +
         CodeCaption(StopBits(), bytes[StopBitsByte]);
}

// Per phase the channels' gains, a current channel's phase correction after its gain.
std::string CalibrationText(std::span<const uint8_t> bytes) {
  static const char* const kPhases[calibration::PhaseCount] = {"А", "В", "С"};
  const auto phases = calibration::Decode(bytes);
  std::vector<std::string> items;
  for (int p = 0; p < calibration::PhaseCount; ++p) {
    const calibration::TPhase& phase = phases[static_cast<size_t>(p)];
    std::vector<std::string> channels;
    for (int v = 0; v < calibration::VoltageChannels; ++v)
      channels.push_back("U" + std::to_string(v + 1) + " " +
                         calibration::GainText(phase.Gain[static_cast<size_t>(v)]));
    // Gain holds the voltage channels first and the current channels after them. Current channel i
    // uses Gain[VoltageChannels + i] and PhaseCorrection[i]. For example, "I2" reads
    // Gain[VoltageChannels + 1] and PhaseCorrection[1].
    for (int i = 0; i < calibration::CurrentChannels; ++i)
      channels.push_back(
          "I" + std::to_string(i + 1) + " " +
          calibration::GainText(phase.Gain[static_cast<size_t>(calibration::VoltageChannels + i)]) + "/" +
          calibration::PhaseCorrectionText(phase.PhaseCorrection[static_cast<size_t>(i)]));
    items.push_back(std::string("фаза ") + kPhases[p] + ": " + Join(channels, ", "));
  }
  return Join(items);
}

std::string MaxLoadZonesText(std::span<const uint8_t> bytes) {
  TMaxLoadZonesDay day;
  day.Load(bytes);
  std::vector<std::string> zones;
  for (int z = 0; z < day.ZoneCount(); ++z) {
    int first = 0, last = 0;
    // Zones for which ZoneSlots returns false are skipped, so the count covers only zones that
    // have slots.
    if (day.ZoneSlots(z, first, last))
      zones.push_back(TMaxLoadZonesDay::SlotStartText(first) + "-" + TMaxLoadZonesDay::SlotEndText(last));
  }
  std::string text = CountedList(zones);
  // Ranges that do not fall on the half-hour grid are added in parentheses after the list.
  if (!day.UnroundedRanges().empty())
    text += " (вне получасовой сетки: " + Join(day.UnroundedRanges(), ", ") + ")";
  return text;
}

// dd.mm.yyyy of days since 30.12.1899.
std::string DateText(double days) {
  // The days are shifted, then scaled to seconds and rounded. For example, days 25570.5 gives 1.5
  // × 86400 = 129600 seconds. The time of day is dropped and only the date is printed.
  const std::time_t t = static_cast<std::time_t>(std::llround((days - 25569.0) * 86400.0));
  std::tm tm{};
  // A non-finite value, or a time that gmtime_r cannot convert, is printed as the plain number.
  if (!std::isfinite(days) || gmtime_r(&t, &tm) == nullptr) return FloatToStr(days);
  char buf[48];
  std::snprintf(buf, sizeof buf, "%02d.%02d.%04d", tm.tm_mday, tm.tm_mon + 1, tm.tm_year + 1900);
  return buf;
}

// An empty slot is shown as a dash.
std::string SlotName(const TScheduleElement* element) { return element ? element->DisplayName() : "—"; }

// A day pattern as the runs of its half hours: "00:00 Зона 2, 07:00 Зона 1".
std::string DayText(const TScheduleElement& day) {
  std::vector<std::string> runs;
  for (int s = 0; s < day.SlotCount(); ++s)
    if (s == 0 || day.Slot(s) != day.Slot(s - 1))
      runs.push_back(day.SlotLabel(s) + " " + SlotName(day.Slot(s)));
  return day.DisplayName() + ": " + Join(runs, ", ");
}

// The filled slots.
std::string SlotsText(const TScheduleElement& element) {
  std::vector<std::string> slots;
  for (int s = 0; s < element.SlotCount(); ++s)
    if (element.Slot(s)) slots.push_back(element.SlotLabel(s) + " " + SlotName(element.Slot(s)));
  return Join(slots, ", ");
}

std::string ScheduleText(int index, std::span<const uint8_t> bytes, const TStoredBytesOf& storedBytesOf) {
  TSchedule schedule;
  // The day patterns are always decoded first, from these bytes or from the stored days record,
  // because weeks, seasons and special days refer to them. Seasons also need the weeks.
  schedule.DecodeDays(index == pi::ScheduleDays ? bytes : storedBytesOf(pi::ScheduleDays));
  std::vector<std::string> items;
  switch (index) {
    case pi::ScheduleDays:
      for (const TScheduleElement* day : schedule.Days()) items.push_back(DayText(*day));
      break;
    case pi::ScheduleWeeks:
      schedule.DecodeWeeks(bytes);
      for (const TScheduleElement* week : schedule.Weeks())
        items.push_back(week->DisplayName() + ": " + SlotsText(*week));
      break;
    case pi::ScheduleSeasons:
      schedule.DecodeWeeks(storedBytesOf(pi::ScheduleWeeks));
      schedule.DecodeSeasons(bytes);
      for (const TScheduleElement* element : schedule.Seasons()) {
        // The static_cast depends on Seasons() holding TScheduleSeason objects, as the next case
        // does for Especials().
        const auto* season = static_cast<const TScheduleSeason*>(element);
        items.push_back(season->DisplayName() + " с " + DateText(season->StartDate()) + ": недели " +
                        SlotsText(*season));
      }
      break;
    case pi::ScheduleEspecials:
      schedule.DecodeEspecials(bytes);
      for (const TScheduleElement* element : schedule.Especials()) {
        const auto* especial = static_cast<const TScheduleEspecial*>(element);
        items.push_back(especial->DisplayName() + " " + DateText(especial->Date()) + ": " +
                        SlotName(especial->Slot(0)));
      }
      break;
    default:
      // Any index that is not one of the four schedule indexes gives an empty text.
      return {};
  }
  return CountedList(items);
}

}  // namespace

std::optional<std::string> RecordText(int index, std::span<const uint8_t> bytes,
                                      const TStoredBytesOf& storedBytesOf) {
  using K = TStorageKind;
  const K kind = StorageKindOf(index);
  // Bytes shorter than the storage kind's size give nullopt before any decoder reads them, so the
  // caller falls back to the plain value.
  if (static_cast<int>(bytes.size()) < StorageKindSize(kind)) return std::nullopt;
  try {
    switch (kind) {
      case K::DisplayOneGroup:
        return DisplayGroupText(bytes);
      case K::ArchivingSeconds:
        // The capacity is the number of whole 4-byte entries in the bytes.
        return CountedList(EntryLabels(bytes, bytes.size() / 4));
      case K::ArchivingMinPkeHistograms:
        // The archive is chosen by the index's offset from pi::ArchivingMinute.
        return ArchiveFlagsText(static_cast<TQualityArchive>(index - pi::ArchivingMinute), bytes);
      case K::Deviations:
        return DeviationsText(bytes);
      case K::ImpulseIOTypes:
        return OutputModesText(bytes);
      case K::ImpulseIOTelemetry:
        return OutputsEnergyText(bytes);
      case K::ImpulseIOTelealarm:
        return OutputsConditionsText(bytes);
      case K::InterfaceOnePort:
        return PortText(bytes);
      case K::InterfaceOnePortAdd:
        return PortFramingText(bytes);
      case K::MaxLoadZones:
        return MaxLoadZonesText(bytes);
      case K::CalibrationCoefficients:
        return CalibrationText(bytes);
      case K::ScheduleDays:
      case K::ScheduleWeeks:
      case K::ScheduleSeasons:
      case K::ScheduleEspecials:
        // The weeks, seasons and special days name the day patterns and weeks of the others.
        if (storedBytesOf || kind == K::ScheduleDays) return ScheduleText(index, bytes, storedBytesOf);
        return std::nullopt;
      default:
        return std::nullopt;
    }
  } catch (const std::exception&) {
    // A record the decoders refuse is shown as its bytes.
    return std::nullopt;
  }
}

std::string ReaderValueText(int index, std::span<const uint8_t> bytes, const TStoredBytesOf& storedBytesOf) {
  // Prefers the record's text. When RecordText gives nullopt, the parameter's plain value text is
  // used instead.
  if (std::optional<std::string> record = RecordText(index, bytes, storedBytesOf)) return *record;
  return ParameterValueText(index, bytes);
}
