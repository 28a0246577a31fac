#pragma once
// The work log: one record per line the program writes while it works, with the time, an error
// marker, the text and an attempt count; repeated attempts of one step stay one record with a
// growing count.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/common/ClassRef.h"
#include "core/common/Clock.h"
#include "core/common/Notifications.h"

struct TOneProtocolRecord {
  std::string DateTime;
  std::string Marker;
  std::string Text;
  std::string Attempts;
  // The text names parameters in index markup (a verification message): the window's grid draws
  // it, plain text shows it with indexes and Greek letters as Unicode.
  bool Markup = false;
  bool operator==(const TOneProtocolRecord&) const = default;
};

// The store: records in the order added.
class TProtocol {
 public:
  void Add(TOneProtocolRecord record) { records_.push_back(std::move(record)); }
  void Clear() { records_.clear(); }
  int Count() const { return static_cast<int>(records_.size()); }
  const TOneProtocolRecord& operator[](int i) const { return records_.at(i); }
  TOneProtocolRecord& Last() { return records_.back(); }
  const std::vector<TOneProtocolRecord>& Records() const { return records_; }

 private:
  std::vector<TOneProtocolRecord> records_;
};

// What the manager drives: the grid of the window, or a plain printer.
class IProtocolView {
 public:
  virtual ~IProtocolView() = default;
  virtual void AddRow(const TOneProtocolRecord& record) = 0;
  virtual void ClearRows() = 0;
  virtual void ShowLastRow() = 0;
  virtual void RewriteLastRow(const TOneProtocolRecord& record) = 0;
  virtual void EnableCommands(bool rowsPresent) = 0;
};

// One line of the saved work-log file (without its line end), in plain text.
std::string ProtocolFileLine(const TOneProtocolRecord& record);
// The record's text in plain text.
std::string ProtocolPlainText(const TOneProtocolRecord& record);
// "Now" as the log shows it: the local date and time, dd.mm.yyyy hh:mm:ss.
std::string ProtocolTimeText(IClock::WallTime time);
// The day of such a text as a file name takes it, "2026-12-13" for "13.12.2026 14:05:10"; empty
// when the text does not start with a date in that form.
std::string ProtocolDateForFileName(const std::string& protocolTime);

constexpr size_t kProtocolTextCapacity = 255;

class TProtocolManager : public TObject {
  K_CLASS(TProtocolManager, TObject)
 public:
  // The view is kept for the manager's life; none raises "TProtocolManager.Create. Предусловия не
  // выполнены.".
  explicit TProtocolManager(IProtocolView* view, IClock* clock = nullptr);

  // A line of its kind (heading, event, error, failure, attempt); a value outside the kinds adds
  // nothing. Texts longer than 255 characters are cut.
  void AddLine(TLogLineKind kind, const std::string& text);
  // A line whose text is in index markup (a verification message from the window's verifier).
  void AddMarkupLine(TLogLineKind kind, const std::string& text);
  void Clear();
  // Writes the records as cp1251 text with CRLF line ends (UTF-8 with `utf8`, for tools that expect
  // it), replacing the file. A target that cannot be written raises Exception with the file and the
  // cause ("Не удалось записать файл ... Нет места на диске"); the log is unchanged.
  void SaveToFile(const std::string& fileName, bool utf8 = false) const;

  // The status-bar panel that echoes each new row's text. An empty one raises
  // "TProtocolManager.RegisterStatusPanel. Предусловия не выполнены.".
  void RegisterStatusPanel(std::function<void(const std::string&)> panel);

  void SetWatch(bool watch) { watch_ = watch; }
  bool Watch() const { return watch_; }
  bool RowsPresent() const { return rowsPresent_; }
  const TProtocol& Protocol() const { return protocol_; }

 private:
  void AppendRecord(TOneProtocolRecord record);
  void Add(TLogLineKind kind, const std::string& text, bool markup);
  void SetRowsPresent(bool present);

  IProtocolView* view_;
  IClock* clock_;
  TProtocol protocol_;
  bool watch_ = true;
  bool rowsPresent_ = false;
  std::function<void(const std::string&)> statusPanel_;
};
