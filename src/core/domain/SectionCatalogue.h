#pragma once
// The map of the configuration sections: every section's class, kind and name, the members of the
// section unions, the chapters and pages of the main window, and the parameters that a read or a
// write of each section carries. The window's frames and the command-line data sets both take
// their parameter lists from here, so the two can never disagree.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Frame kinds: the base (the connection section), a plain section, a union of sections shown as
// tabs, and a member of a union.
enum class TSectionKind : uint8_t { Ancestor = 0, Section = 1, Union = 2, Separate = 3 };

enum class TSectionOperation : uint8_t { Read = 0, Write = 1 };

// clang-format off
#define KONFIG_SECTIONS(X)                                                                     \
  X(ConnectionSettings) X(System) X(MeasuringEntries) X(Indicator) X(DateTime) X(WorkRegime)  \
  X(Interfaces) X(DeviceInfo) X(Quality) X(VoltageDeviations) X(Frequency) X(Asymmetry)       \
  X(Anharmonicity) X(MaxLoadZones) X(QualityArchive) X(Flicker) X(MeasuringCalcExtParams)     \
  X(Meter) X(MeterConstant) X(PowerReset) X(ScheduleSeasons) X(ScheduleWeeks)                 \
  X(ScheduleEspecials) X(ScheduleDays) X(ScheduleZones) X(Monitoring) X(Telemeasuring)        \
  X(ImpulseIO) X(ImpulseIOTypes) X(ImpulseIOTelemetry) X(ImpulseIOTelealarm)                  \
  X(DeviationsDetector) X(IEC101Settings) X(IEC104Settings) X(IECParamsMSec) X(IECParamsSec)  \
  X(IECParamsDay) X(IECParamsSurge) X(IECParamsEnergy) X(IECParamsPower) X(IECParamsFlickers) \
  X(Modbus) X(Web)
// clang-format on

enum class TSectionId : uint8_t {
#define KONFIG_X(name) name,
  KONFIG_SECTIONS(KONFIG_X)
#undef KONFIG_X
};
constexpr int SectionCount = 43;

struct TSectionMember {
  TSectionId Section;
  std::string_view TabCaption;
};

struct TSectionDesc {
  TSectionId Id;
  std::string_view ClassName;  // the frame class, e.g. "TConfigDateTimeFrame"
  TSectionKind Kind;
  std::string_view Name;  // what the section answers when asked for its name
  // Union members in registration order, which is the order of the union's parameter list.
  std::vector<TSectionMember> Members = {};
  // Positions in Members, in the order of the union's tabs (empty: registration order).
  std::vector<int> TabOrder = {};
  // Captions of the section's "Запись ..." boxes; a write carries the parameters of a box only
  // while it is ticked.
  std::vector<std::string_view> WriteSwitches = {};
  // A section shown once per IEC channel (its parameters depend on the channel).
  bool PerIECChannel = false;
};

const TSectionDesc& SectionDesc(TSectionId id);
std::span<const TSectionDesc> Sections();
// The members of a union in tab order.
std::vector<TSectionMember> MembersInTabOrder(TSectionId id);

// Ticked write switches: bit i stands for WriteSwitches[i].
using TSectionSwitches = uint32_t;
constexpr TSectionSwitches kAllSwitches = ~TSectionSwitches{0};
// The bits of the sections that have write switches, in the order of their captions.
namespace write_switch {
enum TDateTime : int { kClock, kSeasonTime, kDayWeekMonthStarts, kCorrection, kNtp };
enum TWorkRegime : int { kRegime, kAutoTransition };
enum TInterfaces : int { kOrbis, kEthernet };
}  // namespace write_switch

// The parameter indexes of a read or a write of the section, in order and without duplicates; a
// union's are its members' in registration order. `iecChannel` (1 or 2) picks the channel of the
// IEC sections; other sections ignore it.
std::vector<int> SectionParameterIndexes(TSectionId id, TSectionOperation operation,
                                         TSectionSwitches switches = kAllSwitches, int iecChannel = 1);

struct TSectionPage {
  std::string_view Caption;
  TSectionId Section;
};

// A program section of the main window: its caption and the pages of its page control. Chapters 0
// (connection) and 6 (work log) are not read or write scopes.
struct TChapterDesc {
  std::string_view Caption;
  bool ExchangeScope;
  int IECChannel;  // 1 or 2 for the IEC channel chapters, else 0
  std::vector<TSectionPage> Pages;
};
constexpr int ChapterCount = 7;
std::span<const TChapterDesc> Chapters();

// What a section's switches are at the moment (all ticked when not given).
using TSwitchesOf = std::function<TSectionSwitches(TSectionId)>;

// Every section of every page of the chapter, in page order, duplicates skipped.
std::vector<int> ChapterParameterIndexes(int chapter, TSectionOperation operation,
                                         const TSwitchesOf& switches = {});

// The sets of parameters the main window saves to a file and compares with the meter, and the
// command line reads, saves and compares by name.
enum class TDataSetKind : uint8_t { All, Configuration, Protocols, IECChannel1, IECChannel2 };
constexpr int DataSetCount = 5;
// Name, the command line's name, file-name suffix, chapters (exchange chapters only).
struct TDataSetDesc {
  TDataSetKind Kind;
  std::string_view Name;
  std::string_view Key;
  std::string_view Suffix;
  std::vector<int> Chapters;
};
// In the order of the kinds.
std::span<const TDataSetDesc> DataSets();
const TDataSetDesc& DataSetDesc(TDataSetKind kind);
// The set the command line names `key` ("all", "config", "protocols", "iec1", "iec2"); nothing for
// another text.
std::optional<TDataSetKind> DataSetOfKey(std::string_view key);
std::vector<int> DataSetParameterIndexes(TDataSetKind kind, TSectionOperation operation,
                                         const TSwitchesOf& switches = {});

// Where the window shows a parameter: the title of its page (and tab), such as "Системные — Время"
// or "Протокол МЭК-Канал(1) — МЭК-101", the place's position among the window's places, and the
// parameter's position in the window's order of chapters, pages, tabs and each section's list.
// A parameter no page carries has Place -1 and an empty title.
struct TParameterPlace {
  int Place = -1;
  int Order = -1;
  std::string Title;
  // The same place in its parts: the chapter's caption (chapters 1 ... 5), the caption of its page
  // and the caption of the union's tab (empty for a page without tabs).
  int Chapter = -1;
  std::string ChapterCaption;
  std::string Page;
  std::string Tab;
};
// The place of parameter `index` (0 .. ParameterCount - 1).
const TParameterPlace& ParameterPlace(int index);

// Parameters that open the meter or its modem line: the meter's passwords and the PPP password.
// They stay out of what the program lists or hands over (work logs, reports, `show`, differences,
// text backups), where `kSecretValueText` stands in for the value, unless the user asks for them.
bool IsSecretParameter(int index);
extern const char* const kSecretValueText;
