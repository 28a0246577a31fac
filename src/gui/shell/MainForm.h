#pragma once
// The main window: the seven program sections (connection, configuration, the two IEC channels,
// Modbus, web interface, work log), the menus, the tool bar with the read and write drop-downs,
// the status bar and the exchange result label, and the flows that tie them together: reading and
// writing at the scope of the current tab, the current section or the whole program section,
// checking the link, restarting the meter or its interfaces, writing a new password, stopping an
// exchange, opening a configuration file and saving it in five variants. The window never talks
// to the meter: it builds parameter lists, starts a meter job with them (TMeterJob) and shows the
// job's state and result, and reacts to the notifications of the exchange thread, the drivers
// manager and the section frames.
#include <QElapsedTimer>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <unordered_set>
#include <vector>

#include "core/common/ExchangeProgress.h"
#include "core/common/Notifications.h"
#include "core/connections/ConnectionListUIOptions.h"
#include "core/domain/SectionCatalogue.h"
#include "core/job/MeterJob.h"
#include "core/params/ValueComparison.h"
#include "core/settings/ProgramIniFile.h"
#include "core/verify/RefusedValues.h"
#include "gui/shell/PasswordForm.h"

class QAction;
class QFileSystemWatcher;
class QLabel;
class QProgressBar;
class QTimer;
class QToolButton;
class TCommons;
struct TConfigurationImage;
struct TCommissioningReport;
class TConfigAncestorFrame;
class TConfigConnectionSettingsFrame;
class TGuiNotifications;
class TParameterSearch;
class TParameters;
class TParametersList;
class TProtokolFrame;
class TSectionsMap;
class TUnsavedChanges;
class TViewSizes;

// The scopes of a read or a write: the current tab frame, the current section frame, the current
// program section (chapter).
enum TExchangeScope : int { esTab = 0, esSection = 1, esChapter = 2 };

class TMainForm : public QMainWindow {
  Q_OBJECT

 public:
  // Builds the window over the program's exchange objects; the notifications of the exchange go
  // to this window from now on. Loads the settings and the connection list.
  explicit TMainForm(TCommons& commons, QWidget* parent = nullptr);
  // Stops a running exchange and waits for it, then saves the connection list and the last
  // connection.
  ~TMainForm() override;

  // Loads a configuration file into the working storage, logs it, verifies and shows its values.
  bool LoadFile(const QString& path);
  // "Новая конфигурация": after asking about unsaved changes, every section shows the factory
  // configuration (which passes every check) and the file is untitled again.
  void NewConfiguration();
  // Whether the controls hold values that differ from the file or read last (looked at now).
  bool HasUnsavedChanges();

  // The flows of the menus and the tool bar.
  void SelectChapter(int chapter);
  void ReadWriteScope(TExchangeScope scope, TSectionOperation operation);
  void CheckLink();
  void RestartDevice();
  void RestartInterfaces();
  void WriteNewPassword();
  // Asks the exchange to stop and waits for it with the wait window; the result becomes "Прервано".
  void StopExchange();
  void SaveDataSet(TDataSetKind kind);
  // "Экспорт в текст…": the whole configuration, as a save of all parameters takes it, written as
  // the text form of its file.
  void ExportText();
  // Reads data set `kind` from the meter into the exchange storage (the program's values stay as
  // they are) and lists the parameters whose values differ; "Записать" there writes the set.
  void CompareWithMeter(TDataSetKind kind);
  void OpenFile();
  // "Найти параметр": the list of matches of a number or part of a name, then the chosen one's
  // page with its control focused.
  void FindParameterAndShow();
  void ShowWhatsNew();
  void ShowSettings();
  // "Отчёт о наладке…": saves the report of the last write as HTML or as PDF (by the file's
  // extension).
  void SaveCommissioningReport();
  // The report of the last write (its values as the write left them); null before any write.
  const TCommissioningReport* LastReport() const { return lastReport_.get(); }
  // Starts a read or a write of the list over the connection chosen in the connection section. A
  // write reads first and is checked by reading it back when the settings ask for it.
  bool StartExchange(TSectionOperation operation, const TParametersList* list);

  // A job on the meter has started and the window has not yet seen its end.
  bool ExchangeRunning() const;
  // The job under way; null when none is.
  const TMeterJob* Job() const { return job_.get(); }
  int CurrentChapter() const { return currentChapter_; }
  TConfigAncestorFrame* CurrentSectionFrame() const { return currentSectionFrame_; }
  TConfigAncestorFrame* CurrentTabFrame() const { return currentTabFrame_; }
  const QString& FileName() const { return fileName_; }
  int32_t LastConnection() const { return lastConnection_; }
  QLabel* ResultLabel() const { return lblResult_; }
  QLabel* StatusPanel(int index) const { return panels_.at(static_cast<size_t>(index)); }
  QToolButton* ReadButton() const { return tbRead_; }
  // Every chapter read in one exchange.
  void ReadAll();
  QToolButton* WriteButton() const { return tbWrite_; }
  QProgressBar* ProgressBar() const { return pbExchange_; }
  QLabel* ProgressLabel() const { return lblProgress_; }
  QWidget* ProgressPanel() const { return progressPanel_; }
  TSectionsMap* SectionsMap() const { return map_; }
  TConfigConnectionSettingsFrame* ConnectionFrame() const { return connectionFrame_; }
  TProtokolFrame* WorkLog() const;
  TGuiNotifications& Notifications() const { return *notifications_; }
  TCommons& Commons() const { return commons_; }
  const TccnConnectionListUIOptions& ConnectionOptions() const { return options_; }

  // How long a stop waits for each sign of the exchange thread (60 s).
  void SetStopTimeout(int ms) { stopTimeoutMs_ = ms; }
  // Saves the connection list now, under the settings file's lock, taking in what the
  // command-line configurator changed meanwhile; raises Exception when the file cannot be written.
  void SaveConnectionList();
  // Takes in a saved list that another program changed (when the window becomes active).
  void TakeStoredConnectionChanges();
  // Opens a document with the desktop's default viewer ("Что нового"); replaceable for tests.
  std::function<bool(const QString& path)> OpenDocument;
  // The notes "Что нового" shows: ReleaseNotesPath of the program's folder.
  QString WhatsNewPath;
  // Where the release notes of a program in `programFolder` are: beside it (a build, an unpacked
  // copy), else in the documentation folder of the installed package (PREFIX/share/doc/konfigurator
  // for PREFIX/bin). The one beside the program, to name in the message, when neither exists.
  static QString ReleaseNotesPath(const QString& programFolder);

  // The smallest size that shows every page whole.
  static const QSize kWholePagesSize;
  // The share of the screen's available area a window opens at when no size is kept.
  static constexpr double kOpeningShare = 0.9;
  // Where the window opens on a screen whose available area is `available`: the place kept, fitted
  // into the area; else most of the area, centred. Never smaller than `wholePages` (within the area).
  static QRect OpeningGeometry(const TWindowPlacement& stored, const QRect& available, QSize wholePages);

  // The name proposed for saving data set `kind` when the current file is `current`.
  static QString ProposedFileName(const QString& current, TDataSetKind kind);
  // Status-bar panel 1: model, "№" and number, and "@" and the meter's address for Lum.
  static QString ConnectionPanelText(const TccnConnection& connection);

 protected:
  void closeEvent(QCloseEvent* event) override;
  void showEvent(QShowEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void CreateActions();
  void CreateMenus();
  void CreateToolBars();
  void CreateStatusBar();
  void ConnectNotifications();
  void LoadSettings();
  void SaveSettings();
  // The chapters not built yet are built now (every operation on the configuration asks first).
  void EnsureBuilt();
  void ChaptersBuilt();
  void BuildInIdleTime();
  // Opens at the size and place kept from the last run, fitted to the screen, else at one that
  // fits the screen's available area and shows every page whole.
  void PlaceOnScreen();
  void SaveWindowPlacement();
  QAction* NewAction(const QString& caption, const char* name, std::function<void()> slot);

  // What the exchange, the drivers manager and the sections tell the window: the exchange's state,
  // the section now shown, a work-log line, a password asked for, parameters to show, a failed
  // verification.
  void ExchangeStateChanged(TExchangeState state);
  // The job under way has ended: the window takes in its result.
  void JobEnded(const std::shared_ptr<const TJobResult>& result);
  void SetActiveFrame(TSectionKind kind, TConfigAncestorFrame* frame);
  void WorkLogLine(TLogLineKind kind, const QString& text);
  int PasswordRequested(int level);
  void DisplayParameters(const TParametersList& list);
  void RepresentVerificationFail(TVerificationTextKind kind, const QString& text);
  void ShowProgress(const TExchangeProgress& progress);
  // A value refused before a write or a save: the message, then its field; several are listed,
  // each reachable.
  void ShowRefusedValues(const QString& text);
  // Fields of the list's parameters that refuse what was typed into them (a number outside the
  // range, no number): shown as refused values, true when there are any.
  bool RefuseEntries(const TParametersList& list, QString* first = nullptr);
  // The refused values: one shown with `text` and its field, several listed.
  void PresentRefused(const std::vector<TRefusedValue>& refused, const QString& text);
  void RefreshProgressText();

  void RefreshActions();
  void RefreshScopeActions();
  void RefreshToolButton(QToolButton* button, const std::array<QAction*, 3>& scopes);
  void SetResult(const QString& text, const QColor& color);
  // An exchange refused before anything was sent: the result says so, with why (in index markup)
  // in its hint.
  void ShowNotStarted(const QString& why);
  bool Confirm(TSectionOperation operation) const;
  void CollectDataSet(TDataSetKind kind, TParametersList& list) const;
  void ShowFilePanel(const QString& prefix, const QString& path);
  // The last panel with the latest thing done (a job's summary), shortened without cutting a number.
  void ShowActionPanel(const QString& text);
  void RefreshLastPanel();
  void Restart(bool device);
  // Starts a job over the connection chosen in the connection section with `start`; false when it
  // did not start (the connection section or the job said why).
  bool StartJob(const std::function<bool(TMeterJob&, const TccnConnection&)>& start);
  // A write of the list (or a new password) as the settings ask for it.
  bool StartWrite(
      const TParametersList& list,
      const std::function<bool(TMeterJob&, const TccnConnection&, const TMeterJob::TWriteOptions&)>& start);
  // The comparison of `compared` with the meter; with a write list, "Записать" writes it.
  void BeginComparison(const TParametersList& compared, const QString& setName,
                       std::unique_ptr<TParametersList> writeList);
  void FinishComparison(const TJobResult& result);
  // A read of a tab, a section or a chapter: what it brings stays unsaved until a save takes it.
  void StartScopeRead(const TParametersList& list);
  // A write of the list, straight or after a comparison when the settings ask for one.
  void Write(const TParametersList& list, const QString& setName);

  static QString UntitledFileName();
  void FillFactoryConfigurationIntoControls();
  void MarkClean();
  // Asks whether to save unsaved changes first; false when the user cancels (or the save failed).
  bool ConfirmLosingChanges();
  void RefreshTitle();

 public:
  // Shows the chapter and tabs that hold the parameter's control, focuses it and marks it until it
  // is changed; false when no control shows it.
  bool GoToParameter(int index);
  // A refused check's members with those the user has changed since the values were last read,
  // opened or saved first: the field to lead to and mark.
  std::vector<int> LeadingMembers(std::vector<int> members);
  // The values a read brought that its checks refused: kept aside as the meter gave them (with
  // those of earlier reads that this one did not bring again), shown in their controls, each
  // marked with why until the user changes it.
  void ShowReadRefused(const std::vector<int>& brought, const std::vector<int>& refused);
  // Whether the value goes back as the last read brought it: its checks refused it and the user
  // has not changed its control since.
  bool KeptAsRead(int index) const;
  // The listed values that go back as the last read brought them, with those bytes.
  TParameterValues KeptAsRead(const TParametersList& list) const;
  // Puts those bytes back into the working storage, over whatever a look at the controls took.
  void PutKeptAsRead(const TParameterValues& kept);
  // Shows the chapter and tabs that hold the parameter's control and focuses it; false when none
  // shows it.
  bool ShowParameter(int index);

 private:
  // Selects the chapter and every page around the control, and focuses it.
  void ShowControl(QWidget* control);
  // Unsaved edits, or values read from the meter that no save has taken yet.
  bool Unsaved() const;
  // The chapters (of the data set's) whose values were not all read while the window holds what
  // a read brought; none when it holds no read.
  std::vector<int> UnreadChapters(TDataSetKind kind) const;
  // The chapters not read look so in the chapter bar and the menu, and their hints say so.
  void RefreshReadMarks();
  // Asks what to do when the set to save has chapters a read did not bring: false to stop here
  // (cancelled, or the read of those chapters started and the save follows it); `onlyRead` is
  // set when only what was read is to be saved.
  bool AskAboutUnreadChapters(TDataSetKind kind, bool& onlyRead);
  // What a write left out of what its sections hold, and why; empty when nothing.
  static QString LeftOutMessage(const TJobResult& result);
  // The parameters `collect` lists while every "Запись ..." box counts as ticked.
  std::vector<int> HeldBy(const std::function<void(TParametersList&)>& collect) const;
  void SetSectionsEditable(bool editable);
  int32_t CurrentConnectionID() const;
  void RebindConnectionList(int32_t currentConID);
  // Takes in the saved list whenever its file changes (the command-line configurator saved it).
  void WatchStoredConnectionList();
  // A file that cannot be opened: missing, not readable, or not a configuration file.
  void ShowFileReadError(const QString& path);
  // The image of a text-form file; false after showing why it is none.
  bool ReadTextFile(const QString& path, TConfigurationImage& image);

  TCommons& commons_;
  TParameters& parameters_;
  TGuiNotifications* notifications_;
  TSectionsMap* map_;
  TConfigConnectionSettingsFrame* connectionFrame_;
  TConfigAncestorFrame* currentSectionFrame_ = nullptr;
  TConfigAncestorFrame* currentTabFrame_ = nullptr;
  int currentChapter_ = -1;
  QString fileName_;
  TPasswordEnableLevels passwordLevels_;
  TccnConnectionListUIOptions options_;
  int32_t lastConnection_ = -1;
  TConnectionListSettings listSettings_;
  QFileSystemWatcher* listWatcher_ = nullptr;
  bool settingsSaved_ = false;
  bool shownOnce_ = false;
  int stopTimeoutMs_ = 60000;
  QString caption_;
  QString filePanelPrefix_;
  QString filePanelPath_;
  QString actionPanelText_;
  // Whether the controls hold what they held when the configuration was last new, opened, saved
  // or read; a read's values become the clean state once the exchange has ended.
  TUnsavedChanges* changes_;
  // The place, size and view sizes kept from the last run; the sizes the user gives the splitters
  // and columns.
  TWindowPlacement placement_;
  TViewSizes* viewSizes_ = nullptr;
  bool untitled_ = true;
  QAction* actReadDefault_ = nullptr;
  QAction* actWriteDefault_ = nullptr;
  // The comparison under way: the program's values, what to write if asked.
  struct TPendingComparison {
    TParameterValues Program;
    QString SetName;
    std::unique_ptr<TParametersList> WriteList;
  };
  std::unique_ptr<TPendingComparison> comparison_;
  // The job on the meter under way, from its start until the window has taken in its end.
  std::unique_ptr<TMeterJob> job_;
  // What the last read brought that its checks refused, as the meter gave it: while its control is
  // untouched, a write sends it and a save keeps it so.
  TParameterValues readRefused_;
  // The report of the last write.
  std::unique_ptr<TCommissioningReport> lastReport_;
  // What the last checks before a write or a save were run over.
  std::unique_ptr<TParametersList> checkedBeforeWrite_;
  // What reads brought that no save has taken yet, and the title that names the meter meanwhile.
  std::unordered_set<int> readUnsaved_;
  QString meterTitle_;
  // What reads brought since the window's values last came from elsewhere (a file, the factory's):
  // the chapters not all of it covers were not read.
  std::unordered_set<int> readFromMeter_;
  // The save that waits for the read of the chapters it lacked.
  std::optional<TDataSetKind> saveAfterRead_;
  // What the sections of the write asked for hold, every "Запись ..." box counted as ticked; the
  // write takes it (a comparison may come first).
  std::vector<int> writeHeld_;
  // Made the first time a parameter is looked for; the query typed last.
  std::unique_ptr<TParameterSearch> search_;
  QString lastQuery_;
  // The name a save of what the last read brought proposes: "Прибор 880001 2026-12-13".
  QString meterFileStem_;
  TExchangeProgress progress_;
  QElapsedTimer progressClock_;

  QAction* actNew_;
  QAction* actOpen_;
  std::array<QAction*, DataSetCount> actSave_{};
  QAction* actExportText_ = nullptr;
  QAction* actReport_ = nullptr;
  QAction* actExit_;
  std::array<QAction*, 7> actChapter_{};
  QAction* actLinkCheck_;
  QAction* actWritePassword_;
  std::array<QAction*, 3> actRead_{};
  QAction* actReadAll_ = nullptr;
  std::array<QAction*, 3> actWrite_{};
  std::array<QAction*, DataSetCount> actCompare_{};
  QAction* actStop_;
  QAction* actRestartDevice_;
  QAction* actRestartInterfaces_;
  QAction* actWorkLog_;
  QAction* actSettings_;
  QAction* actFindParameter_ = nullptr;
  QAction* actWhatsNew_;
  QAction* actManual_ = nullptr;
  QAction* actAbout_ = nullptr;
  QToolButton* tbRead_;
  QToolButton* tbWrite_;
  QWidget* progressPanel_;
  QProgressBar* pbExchange_;
  QLabel* lblProgress_;
  QTimer* progressTimer_;
  QLabel* lblResultCaption_;
  QLabel* lblResult_;
  std::array<QLabel*, 3> panels_{};
};
