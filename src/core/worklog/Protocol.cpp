#include "worklog/Protocol.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "common/Cp1251.h"
#include "common/Exceptions.h"

std::string ProtocolFileLine(const TOneProtocolRecord& r) {
  std::string line = r.DateTime + " " + r.Marker + " " + r.Text;
  if (!r.Attempts.empty()) line += " [Попыток: " + r.Attempts + "]";
  return line;
}

std::string ProtocolTimeText(IClock::WallTime time) {
  std::time_t t = std::chrono::system_clock::to_time_t(time);
  std::tm tm{};
  localtime_r(&t, &tm);
  char buf[32];
  std::strftime(buf, sizeof buf, "%d.%m.%Y %H:%M:%S", &tm);
  return buf;
}

TProtocolManager::TProtocolManager(IProtocolView* view, IClock* clock)
    : view_(view), clock_(clock ? clock : &DefaultClock()) {
  if (view_ == nullptr) throw EPreConditions(std::string(ClassName()) + ".Create");
}

void TProtocolManager::AddLine(int kind, const std::string& text) {
  if (kind < 1 || kind > 5) return;
  AddLine(static_cast<TLogLineKind>(kind), text);
}

void TProtocolManager::AddLine(TLogLineKind kind, const std::string& rawText) {
  std::string text = rawText;
  if (Utf8Length(text) > kProtocolTextCapacity) {
    size_t pos = 0;
    for (size_t n = 0; n < kProtocolTextCapacity; ++n) NextUtf8(text, pos);
    text.resize(pos);
  }
  const std::string now = ProtocolTimeText(clock_->WallNow());
  switch (kind) {
    case TLogLineKind::Heading:
      AppendRecord({"", "", "    " + text, ""});
      break;
    case TLogLineKind::Event:
      AppendRecord({now, "", text, ""});
      break;
    case TLogLineKind::Error:
    case TLogLineKind::Failure:
      AppendRecord({now, "!", text, ""});
      break;
    case TLogLineKind::Attempt:
      if (protocol_.Count() > 0 && protocol_.Last().Text == text) {
        TOneProtocolRecord& last = protocol_.Last();
        last.Attempts = std::to_string(std::stoll(last.Attempts.empty() ? "0" : last.Attempts) + 1);
        view_->RewriteLastRow(last);
      } else {
        AppendRecord({now, "", text, "1"});
      }
      break;
    default:
      return;
  }
  if (watch_) view_->ShowLastRow();
  SetRowsPresent(true);
}

void TProtocolManager::AppendRecord(TOneProtocolRecord record) {
  protocol_.Add(std::move(record));
  view_->AddRow(protocol_.Last());
  if (statusPanel_) statusPanel_(protocol_.Last().Text);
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

void TProtocolManager::SaveToFile(const std::string& fileName) const {
  namespace fs = std::filesystem;
  const std::string contract = std::string(ClassName()) + ".SaveToFile";
  std::error_code ec;
  fs::path target(fileName);
  if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
  // Written beside the target and renamed over it, so a failed save never leaves half a file.
  fs::path temp = target;
  temp += ".tmp" + std::to_string(::getpid());
  std::ofstream out(temp, std::ios::binary | std::ios::trunc);
  if (!out) throw EPreConditions(contract);
  for (const TOneProtocolRecord& r : protocol_.Records()) out << Utf8ToCp1251(ProtocolFileLine(r)) << "\r\n";
  out.flush();
  bool ok = static_cast<bool>(out);
  out.close();
  if (ok) fs::rename(temp, target, ec);
  if (!ok || ec) {
    fs::remove(temp, ec);
    throw EPreConditions(contract);
  }
}
