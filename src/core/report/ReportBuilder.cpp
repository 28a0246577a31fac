/*
 * Builds the commissioning report's content from a finished run of commands: one row per written
 * parameter with its value before, the value written and how reading it back ended, the rows
 * grouped into the window's sections, where a failed write stopped, the facts about the meter, and
 * short notes. WrittenParameterRows walks the executed list and pairs each write with the
 * read-back item whose ReadBackOf points at it. It compares the values sent, taken from the
 * working storage, with those read into the exchange storage. GroupBySections then orders those
 * rows by a catalogue of sections that is built once from the chapters. The clock offset, meter
 * facts and notes on the values before are separate helpers whose results go into the same report.
 */
#include "core/report/ReportBuilder.h"

#include <algorithm>
#include <ctime>
#include <tuple>
#include <unordered_map>

#include "core/common/Format.h"
#include "core/common/SystemNames.h"
#include "core/connections/ConModeText.h"
#include "core/connections/Connection.h"
#include "core/connections/ConnectionTypes.h"
#include "core/connections/Devices.h"
#include "core/connections/Protocols.h"
#include "core/domain/MeterClock.h"
#include "core/domain/SectionCatalogue.h"
#include "core/exchange/MeterActions.h"
#include "core/exchange/ReadBack.h"
#include "core/lum/CustomDriverCommands.h"
#include "core/lum/LumProtocolCommand.h"
#include "core/lum/LumStatus.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/params/Parameters.h"
#include "core/presentation/DifferenceText.h"
#include "core/presentation/Presentation.h"
#include "core/settings/KnownFolders.h"

namespace {

// Texts put into a row's Detail, telling why its value was not written or not compared.
constexpr const char* kNotAskedText = "проверка чтением не заказана";
constexpr const char* kNotReadableText = "блок не считывается из прибора";
constexpr const char* kReadBackNotRunText = "чтение не выполнялось";
constexpr const char* kReadBackNotDoneText = "чтение не выполнено";
constexpr const char* kWriteNotRunText = "команда записи не выполнялась";
constexpr const char* kWriteFailedText = "прибор не принял запись";
constexpr const char* kOtherSectionText = "Прочие параметры";

// A command's label for the stop point: "Запись: " or "Чтение: ", then the name built from a LUM
// command's module, command and interval, or else the command's class name; a null command leaves
// only the prefix.
std::string CommandText(const TCommandToExecute& item) {
  std::string text = item.Mode == cmWrite ? "Запись: " : "Чтение: ";
  if (auto* lum = dynamic_cast<const TLumProtocolCommand*>(item.Command)) {
    TLumCommandDescriptor d;
    lum->FillRequestDescriptor(d);
    text += LumCommandName(d.Module, d.Command, d.Interval);
  } else if (item.Command != nullptr) {
    text += item.Command->ClassName();
  }
  return text;
}

// The search compares addresses, so `write` must be the very item held in `executed`; nullptr
// means the write's block has no read-back item.
const TCommandToExecute* ReadBackItemOf(const TExecuteCommandsList& executed,
                                        const TCommandToExecute& write) {
  for (int i = 0; i < executed.Count(); ++i)
    if (executed.Items(i).ReadBackOf == &write) return &executed.Items(i);
  return nullptr;
}

// An empty reason gives the bare text, otherwise "text: reason".
std::string WithReason(const char* what, const std::string& reason) {
  return reason.empty() ? std::string(what) : std::string(what) + ": " + reason;
}

}  // namespace

// "DisplayName, unit"; a parameter without a unit gets no comma.
std::string ReportParameterName(const TPresentation& presentation, int index) {
  const std::string_view unit = presentation.Unit(index);
  return presentation.DisplayName(index) + (unit.empty() ? "" : ", " + std::string(unit));
}

std::string ReportValueText(const TPresentation& presentation, int index, std::span<const uint8_t> bytes,
                            const TStoredBytesOf& others) {
  // A report is handed over: the passwords that open the meter and its modem line stay out of it.
  if (IsSecretParameter(index)) return kSecretValueText;
  // Each entry the presentation gives goes on its own line, so a value shown as several entries
  // becomes multiline text; no entries give an empty text.
  std::string text;
  for (const std::string& entry : presentation.PresentEntries(index, bytes, others)) {
    if (!text.empty()) text += '\n';
    text += entry;
  }
  return text;
}

namespace {

// How bad a check's outcome is: of two for one parameter, the worse stands.
int Severity(TReportCheck check) {
  // Confirmed < NotChecked < NotConfirmed < NotWritten: a parameter confirmed by one block and not
  // checked in another ends NotChecked.
  switch (check) {
    case TReportCheck::Confirmed:
      return 0;
    case TReportCheck::NotChecked:
      return 1;
    case TReportCheck::NotConfirmed:
      return 2;
    case TReportCheck::NotWritten:
      return 3;
  }
  // A value outside the enum counts as the worst.
  return 3;
}

}  // namespace

// Rows of every parameter that a write item sends. Each row's outcome comes from that write and
// its own read-back, and `readBackAsked` decides whether a missing comparison is told as not asked
// or as not done.
std::vector<TReportParameter> WrittenParameterRows(const TExecuteCommandsList& executed,
                                                   const TCustomDriverStorage& working,
                                                   const TCustomDriverStorage& exchange,
                                                   const TParameterValues& before,
                                                   const TPresentation& presentation, bool readBackAsked) {
  const TStoredBytesOf workingBytes = StoredBytesOf(working);
  const TStoredBytesOf exchangeBytes = StoredBytesOf(exchange);
  const TStoredBytesOf beforeBytes = StoredBytesOf(before);
  std::vector<TReportParameter> rows;
  // A parameter that two commands carry (a value spread over two blocks) is one row, placed by the
  // first write that sent it: it is confirmed only when every block confirms it, and the worst
  // outcome of its blocks stands.
  std::unordered_map<int, size_t> rowOf;
  TParametersList carried;
  for (int i = 0; i < executed.Count(); ++i) {
    const TCommandToExecute& item = executed.Items(i);
    // Only real writes count: reads, read-back items and items without a command are skipped.
    if (item.Mode != cmWrite || item.ReadBackOf != nullptr || item.Command == nullptr) continue;
    item.Command->Registrar().ReturnWrittenParams(&carried, {cesWrite});
    // What this write sent: the working storage's values for the parameters its command carries.
    const TParameterValues sent = TParameterValues::Of(working, carried);
    const TCommandToExecute* back = ReadBackItemOf(executed, item);

    std::vector<TReportParameter> ofItem;
    for (int index : sent.Indexes()) {
      TReportParameter row;
      row.Index = index;
      // The first case that holds sets the row: a write not done makes NotWritten; otherwise the
      // row stays NotChecked, with the reason that read-back was not asked, that the block has
      // none, or that the read-back did not end. When all of these pass, Detail stays empty and
      // the comparison below sets the outcome.
      if (item.Result != crDone) {
        row.Check = TReportCheck::NotWritten;
        row.Detail = item.Result == crNotRun ? kWriteNotRunText
                                             : (item.ErrorText.empty() ? kWriteFailedText : item.ErrorText);
      } else if (!readBackAsked) {
        row.Detail = kNotAskedText;
      } else if (back == nullptr) {
        row.Detail = kNotReadableText;
      } else if (back->Result != crDone) {
        row.Detail = back->Result == crNotRun ? std::string(kReadBackNotRunText)
                                              : WithReason(kReadBackNotDoneText, back->ErrorText);
      }
      ofItem.push_back(std::move(row));
    }

    // The comparison runs only when the write and its read-back both ended crDone. Every row
    // starts Confirmed. Those the comparison left out become NotChecked with its reason. Each
    // difference becomes NotConfirmed, with the meter's value as Detail, or kAbsentValueText when
    // the read gave none.
    if (item.Result == crDone && readBackAsked && back != nullptr && back->Result == crDone) {
      const TReadBackOutcome outcome = CompareReadBack(sent, TParameterValues::Of(exchange, carried));
      std::unordered_map<int, TReportParameter*> byIndex;
      for (TReportParameter& row : ofItem) {
        row.Check = TReportCheck::Confirmed;
        byIndex[row.Index] = &row;
      }
      for (const TReadBackOutcome::TLeftOut& left : outcome.LeftOut) {
        byIndex[left.Index]->Check = TReportCheck::NotChecked;
        byIndex[left.Index]->Detail = left.Reason;
      }
      for (const TValueDifference& d : outcome.Differences) {
        auto found = byIndex.find(d.Index);
        // A difference on an index this write did not send has no row of this item and is passed
        // over.
        if (found == byIndex.end()) continue;
        found->second->Check = TReportCheck::NotConfirmed;
        found->second->Detail =
            d.B ? ReportValueText(presentation, d.Index, *d.B, exchangeBytes) : std::string(kAbsentValueText);
      }
    }
    // Short capacity grows to twice what is needed, so a run of many blocks does not reallocate at
    // every block.
    if (rows.capacity() < rows.size() + ofItem.size()) rows.reserve(2 * (rows.size() + ofItem.size()));
    for (TReportParameter& row : ofItem) {
      // emplace keeps the first row's place. For a repeated index, the worse outcome replaces the
      // kept one together with its Detail: kept Confirmed, new NotConfirmed gives NotConfirmed. At
      // equal severity the first Detail stays.
      const auto [at, added] = rowOf.emplace(row.Index, rows.size());
      if (!added) {
        TReportParameter& kept = rows[at->second];
        if (Severity(row.Check) > Severity(kept.Check)) {
          kept.Check = row.Check;
          kept.Detail = std::move(row.Detail);
        }
        continue;
      }
      // The texts are made once per parameter: a full write has tens of thousands.
      row.Name = ReportParameterName(presentation, row.Index);
      // The index came from sent.Indexes(), so Find cannot miss here.
      const std::vector<uint8_t>& written = *sent.Find(row.Index);
      row.Written = ReportValueText(presentation, row.Index, written, workingBytes);
      if (const std::vector<uint8_t>* value = before.Find(row.Index)) {
        row.HasBefore = true;
        row.Before = ReportValueText(presentation, row.Index, *value, beforeBytes);
        // Changed compares bytes, not text; without a value before it stays at its default, true.
        row.Changed = *value != written;
        // Two values that read the same but differ in bytes their text does not show: the bytes.
        if (row.Changed && row.Before == row.Written && !IsSecretParameter(row.Index)) {
          row.Before = presentation.PresentWithHiddenBytes(row.Index, *value, beforeBytes);
          row.Written = presentation.PresentWithHiddenBytes(row.Index, written, workingBytes);
        }
      }
      rows.push_back(std::move(row));
    }
  }
  return rows;
}

namespace {

// A read that some write of the run waits for (the block's other values), as opposed to one made
// only to know what the meter held before, for the report.
bool NeededByAWrite(const TExecuteCommandsList& executed, const TCommandToExecute& read) {
  // True when any item names this read as its ReadBefore.
  for (int i = 0; i < executed.Count(); ++i)
    if (executed.Items(i).ReadBefore == &read) return true;
  return false;
}

}  // namespace

// The first failed item tells where the write stopped. Failed reads made only for the report are
// passed over. With no failed item, the first write that never ran is used, and with neither the
// text is empty. A failed read-back gives "Чтение: <name>: <error>", or "не выполнено" when the
// error text is empty.
std::string WriteStopPoint(const TExecuteCommandsList& executed) {
  for (int i = 0; i < executed.Count(); ++i) {
    const TCommandToExecute& item = executed.Items(i);
    if (item.Result != crFailed) continue;
    // A read for the report holds no write back: where the write stopped is told by its writes.
    if (item.Mode == cmRead && item.ReadBackOf == nullptr && !NeededByAWrite(executed, item)) continue;
    return CommandText(item) + ": " + (item.ErrorText.empty() ? "не выполнено" : item.ErrorText);
  }
  for (int i = 0; i < executed.Count(); ++i) {
    const TCommandToExecute& item = executed.Items(i);
    if (item.Mode == cmWrite && item.Result == crNotRun) return CommandText(item) + ": " + kWriteNotRunText;
  }
  return {};
}

namespace {

// One leaf section: its title and the indexes it writes, in its own order.
struct TLeaf {
  std::string Title;
  std::vector<int> Indexes;
};

// A Union section is replaced by its members in tab order, recursively, each title extended by " —
// " and the member's tab caption. Any other section becomes one leaf: the indexes it writes on
// `channel` with all switches on.
void AddLeaves(std::vector<TLeaf>& leaves, TSectionId id, const std::string& title, int channel) {
  if (SectionDesc(id).Kind == TSectionKind::Union) {
    for (const TSectionMember& m : MembersInTabOrder(id))
      AddLeaves(leaves, m.Section, title + " — " + std::string(m.TabCaption), channel);
    return;
  }
  leaves.push_back({title, SectionParameterIndexes(id, TSectionOperation::Write, kAllSwitches, channel)});
}

// Every section a write can carry, in the window's order, with the place of each parameter: the
// first section that writes it.
struct TCatalogueOrder {
  std::vector<std::string> Titles;
  std::unordered_map<int, std::pair<int, int>> Place;  // index: section, position in it

  // Only chapters in the exchange scope count. A page's title is the chapter's caption, plus ":
  // page caption" when the two differ. Sections are numbered in leaf order, and emplace keeps an
  // index's first place, so a parameter written by two sections belongs to the earlier one.
  TCatalogueOrder() {
    std::vector<TLeaf> leaves;
    for (const TChapterDesc& chapter : Chapters()) {
      if (!chapter.ExchangeScope) continue;
      for (const TSectionPage& page : chapter.Pages) {
        std::string title = std::string(chapter.Caption);
        if (page.Caption != chapter.Caption) title += ": " + std::string(page.Caption);
        AddLeaves(leaves, page.Section, title, chapter.IECChannel);
      }
    }
    for (const TLeaf& leaf : leaves) {
      const int section = static_cast<int>(Titles.size());
      Titles.push_back(leaf.Title);
      for (size_t k = 0; k < leaf.Indexes.size(); ++k)
        Place.emplace(leaf.Indexes[k], std::make_pair(section, static_cast<int>(k)));
    }
  }
};

// A function-local static: the catalogue is built on the first call only, and the language makes
// that initialisation happen once even with several threads.
const TCatalogueOrder& CatalogueOrder() {
  static const TCatalogueOrder order;
  return order;
}

}  // namespace

// Rows are sorted by section, position in it, then order in the run, and sections without rows do
// not appear. A row missing from the catalogue gets section number Titles.size(), so "Прочие
// параметры" comes last, and there its index is its position: indexes 500 and 20 come out as 20,
// 500.
std::vector<TReportSection> GroupBySections(std::vector<TReportParameter> rows) {
  const TCatalogueOrder& order = CatalogueOrder();
  const int other = static_cast<int>(order.Titles.size());
  // Each row's place, looked up once: section, position in it, position in the run.
  struct TPlace {
    int Section;
    int Position;
    size_t Row;
    bool operator<(const TPlace& o) const {
      return std::tie(Section, Position, Row) < std::tie(o.Section, o.Position, o.Row);
    }
  };
  std::vector<TPlace> places;
  places.reserve(rows.size());
  for (size_t k = 0; k < rows.size(); ++k) {
    const auto found = order.Place.find(rows[k].Index);
    places.push_back(found != order.Place.end() ? TPlace{found->second.first, found->second.second, k}
                                                : TPlace{other, rows[k].Index, k});
  }
  std::sort(places.begin(), places.end());
  std::vector<TReportSection> sections;
  int current = -1;
  for (const TPlace& place : places) {
    if (place.Section != current) {
      sections.push_back(
          {place.Section == other ? std::string(kOtherSectionText) : order.Titles[place.Section], {}});
      current = place.Section;
    }
    // `rows` is taken by value, so each row is moved into its section, not copied.
    sections.back().Parameters.push_back(std::move(rows[place.Row]));
  }
  return sections;
}

// Bytes 0..5 are day, month, year after 2000, hour, minute, second. Fewer bytes or fields out of
// range give no offset. mktime reads the time as local time, and tm_isdst -1 lets it decide on
// daylight saving. The result is meter minus computer in whole seconds: a meter at 12:00:05
// against a computer at 12:00:00 gives 5.
std::optional<int64_t> MeterClockOffset(std::span<const uint8_t> bytes,
                                        std::chrono::system_clock::time_point now) {
  if (bytes.size() < 6) return std::nullopt;
  const int day = bytes[0], month = bytes[1], year = bytes[2] + 2000, hour = bytes[3], minute = bytes[4],
            second = bytes[5];
  if (day < 1 || day > 31 || month < 1 || month > 12 || hour > 23 || minute > 59 || second > 59)
    return std::nullopt;
  std::tm tm{};
  tm.tm_mday = day;
  tm.tm_mon = month - 1;
  tm.tm_year = year - 1900;
  tm.tm_hour = hour;
  tm.tm_min = minute;
  tm.tm_sec = second;
  tm.tm_isdst = -1;
  const std::time_t meter = std::mktime(&tm);
  if (meter == static_cast<std::time_t>(-1)) return std::nullopt;
  const int64_t computer = std::chrono::duration_cast<std::chrono::seconds>(now.time_since_epoch()).count();
  return static_cast<int64_t>(meter) - computer;
}

// Checked in order: reading not asked; asked but nothing read (the failure, or the meter gave
// none); some read with a failure; all read.
std::string BeforeValuesNote(bool asked, bool anyRead, const std::optional<std::string>& failure) {
  if (!asked) return "не считывались: чтение перед записью выключено в настройках программы";
  if (!anyRead) return Format("не считаны: %s", {failure.value_or("прибор их не выдал")});
  if (failure) return Format("считаны из прибора перед записью не все: %s", {*failure});
  return "считаны из прибора перед записью";
}

// False as soon as a plain read (not a read-back, with a command) that did not end crDone carries
// written parameters; failed reads of other values leave it true.
bool ReadsBeforeWriteDone(const TExecuteCommandsList& executed) {
  TParametersList written;
  for (int i = 0; i < executed.Count(); ++i) {
    const TCommandToExecute& item = executed.Items(i);
    if (item.Mode != cmRead || item.ReadBackOf != nullptr || item.Result == crDone || !item.Command) continue;
    // Only the reads that bring written values count: what the meter is and its clock are told apart.
    item.Command->Registrar().ReturnWrittenParams(&written, {cesWrite});
    if (written.Count() > 0) return false;
  }
  return true;
}

// The offset is whole seconds, so 0 means under a second; a positive offset means the meter is
// ahead.
std::string ClockOffsetText(int64_t seconds) {
  if (seconds == 0) return "нет (менее 1 с)";
  return (seconds > 0 ? "спешит на " : "отстаёт на ") + ClockOffsetAmount(seconds);
}

// Model is the reported one when the meter gave it, otherwise the connection's. The factory number
// is set only when positive. The address is set only for a connection with the Orbis protocol.
// Clock text is set only when the offset is known.
TReportMeter ReportMeterFacts(const TccnConnection& connection, const TParameterValues& identity,
                              const TPresentation& presentation, std::optional<int64_t> clockOffset,
                              bool answered) {
  TReportMeter meter;
  const TMeterIdentity who = MeterIdentityOf(connection, identity, answered);
  meter.ListedModel = who.ListedModel;
  meter.Listed = who.Listed;
  meter.ModelReported = !who.ReportedModel.empty();
  meter.Model = meter.ModelReported ? who.ReportedModel : who.ListedModel;
  // A connection made on the spot has none (0).
  if (who.FactoryNum > 0) meter.FactoryNumber = std::to_string(who.FactoryNum);
  if (dynamic_cast<const TccnOrbisProtocol*>(connection.CustomDeviceProtocol.get()))
    meter.Address = std::to_string(who.Address);
  meter.Answered = answered;
  const TStoredBytesOf others = StoredBytesOf(identity);
  // An identity value that was not read gives an empty text, which the report shows as not known.
  auto text = [&](int index) {
    const std::vector<uint8_t>* bytes = identity.Find(index);
    return bytes ? presentation.Present(index, *bytes, others) : std::string();
  };
  meter.Firmware = text(pi::SoftwareVersion);
  meter.BuildDate = text(pi::SoftwareBuildDate);
  meter.Connection = ConnectionModeText(connection);
  if (clockOffset) meter.ClockOffset = ClockOffsetText(*clockOffset);
  meter.Mismatch = ModelMismatchText(connection, who);
  return meter;
}

std::string ReportOperatorName() { return CurrentUserName(); }

std::string ReportComputerName() { return ComputerName(); }

// The program's folder name, then ", версия " and the built-in version.
std::string ReportProgramText() { return std::string(kProgramFolderName) + ", версия " + KONFIG_VERSION; }
