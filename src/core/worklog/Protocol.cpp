/*
 * Keeps the work log as records in protocol_, mirrors them row by row into the view, echoes each
 * new row to an optional status panel, and writes the log to a file. Add truncates the text,
 * stamps it with local time and maps the line kind to a time and marker. An Attempt line whose
 * text equals the last record raises that record's counter instead of adding a row. The view's
 * commands are enabled while rows exist, toggled only when that state changes.
 */
#include "core/worklog/Protocol.h"

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>

#include "core/common/Cp1251.h"
#include "core/common/Exceptions.h"
#include "core/common/FileIO.h"
#include "core/common/Utf8Path.h"
#include "core/names/IndexMarkup.h"

std::string ProtocolPlainText(const TOneProtocolRecord& r) {
  // Markup records are turned into plain Unicode for the file line and the status panel.
  return r.Markup ? IndexMarkupToUnicode(r.Text) : r.Text;
}

std::string ProtocolFileLine(const TOneProtocolRecord& r) {
  std::string line = r.DateTime + " " + r.Marker + " " + ProtocolPlainText(r);
  // Only attempt records carry a count, so only they get the suffix.
  if (!r.Attempts.empty()) line += " [Попыток: " + r.Attempts + "]";
  return line;
}

std::string ProtocolTimeText(IClock::WallTime time) {
  std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm tm{};
  // localtime_r, the POSIX reentrant form, converts to the local time zone.
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
  return buf;
}

std::string ProtocolDateForFileName(const std::string& protocolTime) {
  // "dd.mm.yyyy"
  if (protocolTime.size() < 10 || protocolTime[2] != '.' || protocolTime[5] != '.') return {};
  for (size_t i : {0, 1, 3, 4, 6, 7, 8, 9})
    if (protocolTime[i] < '0' || protocolTime[i] > '9') return {};
  return protocolTime.substr(6, 4) + '-' + protocolTime.substr(3, 2) + '-' + protocolTime.substr(0, 2);
}

TProtocolManager::TProtocolManager(IProtocolView* view, IClock* clock)
    : view_(view), clock_(clock ? clock : &DefaultClock()) {
  if (view_ == nullptr) throw EPreConditions(std::string(ClassName()) + ".Create");
}

void TProtocolManager::AddLine(TLogLineKind kind, const std::string& text) { Add(kind, text, false); }

void TProtocolManager::AddMarkupLine(TLogLineKind kind, const std::string& text) { Add(kind, text, true); }

void TProtocolManager::Add(TLogLineKind kind, const std::string& rawText, bool markup) {
  std::string text = rawText;
  // The text is cut to kProtocolTextCapacity code points by stepping with NextUtf8, so a
  // multi-byte character is never split.
  if (Utf8Length(text) > kProtocolTextCapacity) {
    size_t pos = 0;
    for (size_t n = 0; n < kProtocolTextCapacity; ++n) NextUtf8(text, pos);
    text.resize(pos);
  }
  const std::string now = ProtocolTimeText(clock_->WallNow());
  switch (kind) {
    case TLogLineKind::Heading:
      // Headings have no time and are indented by four spaces.
      AppendRecord({"", "", "    " + text, "", markup});
      break;
    case TLogLineKind::Event:
      AppendRecord({now, "", text, "", markup});
      break;
    case TLogLineKind::Error:
    case TLogLineKind::Failure:
      AppendRecord({now, "!", text, "", markup});
      break;
    case TLogLineKind::Attempt:
      // A last record with equal text but no count, such as an event, counts as 0 and becomes 1. A
      // first attempt starts at "1".
      if (protocol_.Count() > 0 && protocol_.Last().Text == text) {
        TOneProtocolRecord& last = protocol_.Last();
        last.Attempts = std::to_string(std::stoll(last.Attempts.empty() ? "0" : last.Attempts) + 1);
        view_->RewriteLastRow(last);
      } else {
        AppendRecord({now, "", text, "1", markup});
      }
      break;
    default:
      // Unknown kinds add nothing and leave the scroll and command state untouched.
      return;
  }
  if (watch_) view_->ShowLastRow();
  SetRowsPresent(true);
}

void TProtocolManager::AppendRecord(TOneProtocolRecord record) {
  protocol_.Add(std::move(record));
  view_->AddRow(protocol_.Last());
  // The panel receives each new row but not rewritten attempt counts.
  if (statusPanel_) statusPanel_(ProtocolPlainText(protocol_.Last()));
}

void TProtocolManager::Clear() {
  protocol_.Clear();
  view_->ClearRows();
  SetRowsPresent(false);
}

void TProtocolManager::SetRowsPresent(bool present) {
  if (rowsPresent_ == present) return;
  rowsPresent_ = present;
  view_->EnableCommands(present);
}

void TProtocolManager::RegisterStatusPanel(std::function<void(const std::string&)> panel) {
  if (!panel) throw EPreConditions(std::string(ClassName()) + ".RegisterStatusPanel");
  statusPanel_ = std::move(panel);
}

void TProtocolManager::SaveToFile(const std::string& fileName, bool utf8) const {
  std::error_code ec;
  std::filesystem::path target = Utf8Path(fileName);
  // A failure to create directories is ignored here; the write below reports any resulting error.
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::string text;
  for (const TOneProtocolRecord& r : protocol_.Records())
    text += (utf8 ? ProtocolFileLine(r) : Utf8ToCp1251(ProtocolFileLine(r))) + "\r\n";
  // The user picked the file: what went wrong is told in the user's words, naming it.
  std::string error;
  if (!WriteFileReplacing(fileName, text, &error)) throw Exception(error);
}
