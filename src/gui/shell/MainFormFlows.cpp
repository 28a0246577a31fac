// The main window's flows: exchanges at every scope, the link check, restarts, a new password,
// stopping, and saving and opening configuration files.
#include <QCoreApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <chrono>
#include <utility>

#include "core/common/FileIO.h"
#include "core/common/Format.h"
#include "core/exchange/Commons.h"
#include "core/exchange/MeterActions.h"
#include "core/job/JobTexts.h"
#include "core/lum/CustomDriverCommands.h"
#include "core/model/Drivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/DifferenceText.h"
#include "core/presentation/Presentation.h"
#include "core/report/CommissioningReport.h"
#include "core/settings/KnownFolders.h"
#include "core/textform/ConfigurationText.h"
#include "core/worklog/Protocol.h"
#include "gui/connections/ConfigConnectionSettingsFrame.h"
#include "gui/ix/ElideWords.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"
#include "gui/sections/SectionsMap.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/CompareForm.h"
#include "gui/shell/GuiNotifications.h"
#include "gui/shell/MainForm.h"
#include "gui/shell/MessageForm.h"
#include "gui/shell/MinimizeName.h"
#include "gui/shell/ReportPdf.h"
#include "gui/worklog/ProtokolFrame.h"

namespace {

// Extension of the binary configuration file. It is appended to every proposed save name and to
// the meter's file stem, and the save dialog's default suffix matches it without the dot.
const char* const kFileExtension = ".tarvik880c";
// Dialog filter for the binary form. Saving offers only this filter; opening offers it first and
// the text filter as the second choice.
const char* const kFileFilter = "Конфигуратор Tarvik-8.80L(Vorn) (*.tarvik880c)";
const char* const kTextFilter = "Текст конфигурации (*.txt)";

// The text form of a configuration is opened by its extension.
bool IsTextPath(const QString& path) { return path.endsWith(QStringLiteral(".txt"), Qt::CaseInsensitive); }

// Converts a standard string to QString. QString::fromStdString reads the bytes as UTF-8.
QString Q(const std::string& text) { return QString::fromStdString(text); }

// The folder a file dialog starts in: that of `path` while it exists, else the program's documents
// folder, else the home folder (a dialog given a folder that is not there makes odd paths).
QString StartFolder(const QString& path) {
  // For example, a path whose folder has since been deleted fails this check, so the dialog opens
  // in the documents folder if one is known and present, or else in the home folder.
  const QString folder = QFileInfo(path).absolutePath();
  if (QFileInfo(folder).isDir()) return folder;
  const QString documents = Q(KnownFolders().DocumentsFolder());
  if (!documents.isEmpty() && QFileInfo(documents).isDir()) return documents;
  return QDir::homePath();
}

}  // namespace

// Exchanges --------------------------------------------------------------------------------------

bool TMainForm::Confirm(TSectionOperation operation) const {
  // Whether to ask at all comes from the program's settings, so a switched-off confirmation lets
  // the operation go ahead with no question.
  const TProgramIniFile ini;
  bool ask;
  const char* question;
  if (operation == TSectionOperation::Read) {
    ask = ini.ReadConfirmRead();
    question =
        "Внимание! Сейчас будет выполнено чтение данных из прибора.\r\nПродолжить выполнение операции?";
  } else if (operation == TSectionOperation::Write) {
    ask = ini.ReadConfirmWrite();
    question = "Внимание! Сейчас будет выполнена запись данных в прибор.\r\nПродолжить выполнение операции?";
  } else {
    // Only Read and Write have a question. Any other operation is a programming error and throws
    // before anything is shown.
    throw Exception("Неизвестная операция");
  }
  // Returns true when no question is needed or the user answered yes.
  return !ask || AskYesNo(question) == mrYes;
}

// Tab and section scopes differ only in which frame they use. A chapter scope collects from the
// sections map. Reads go straight to a job. Writes first record in writeHeld_ what the scope
// holds, because StartWrite takes that record into the write options.
void TMainForm::ReadWriteScope(TExchangeScope scope, TSectionOperation operation) {
  TParametersList list;
  switch (scope) {
    case esTab:
    case esSection: {
      TConfigAncestorFrame* frame = scope == esTab ? currentTabFrame_ : currentSectionFrame_;
      // A missing frame or a declined question ends here before any parameters are collected.
      if (frame == nullptr || !Confirm(operation)) return;
      frame->GetParameters(list, operation);
      if (operation == TSectionOperation::Write) {
        // HeldBy collects the same frame again under its own conditions. So the held indexes can
        // differ from `list`, which the write actually sends.
        writeHeld_ =
            HeldBy([frame](TParametersList& held) { frame->GetParameters(held, TSectionOperation::Write); });
        Write(list, frame->GetSectionName());
      } else {
        StartScopeRead(list);
      }
      break;
    }
    case esChapter: {
      // Chapter numbers outside 1 to 5 return with no question. The Chapters() lookup below
      // depends on this range.
      if (currentChapter_ < 1 || currentChapter_ > 5) return;
      if (!Confirm(operation)) return;
      map_->GetChapterParameters(currentChapter_, operation, list);
      if (operation == TSectionOperation::Write) {
        // Collects the chapter that `list` came from, captured by value.
        writeHeld_ = HeldBy([this, chapter = currentChapter_](TParametersList& held) {
          map_->GetChapterParameters(chapter, TSectionOperation::Write, held);
        });
        Write(list, QStr(Chapters()[currentChapter_].Caption));
      } else {
        StartScopeRead(list);
      }
      break;
    }
  }
}

// Passes the address of a list the caller owns. StartJob runs the start callback before it
// returns, so the pointer is valid while the callback uses it.
void TMainForm::StartScopeRead(const TParametersList& list) { StartExchange(TSectionOperation::Read, &list); }

// Runs `collect` while a TEveryBoxTicked object lives, then keeps only the indexes. The returned
// vector holds no pointers into the temporary list.
std::vector<int> TMainForm::HeldBy(const std::function<void(TParametersList&)>& collect) const {
  const TConfigAncestorFrame::TEveryBoxTicked ticked;
  TParametersList held;
  collect(held);
  std::vector<int> indexes;
  for (const TIndexedParameter* p : held) indexes.push_back(p->Index);
  return indexes;
}

void TMainForm::ReadAll() {
  // The running check comes first, so no question is asked while an exchange runs.
  if (ExchangeRunning() || !Confirm(TSectionOperation::Read)) return;
  TParametersList list;
  CollectDataSet(TDataSetKind::All, list);
  StartScopeRead(list);
}

// Routes a read or a write to a job. A null or empty list shows a notice and starts nothing.
// Writes go through StartWrite and its checks; reads go to StartJob directly.
bool TMainForm::StartExchange(TSectionOperation operation, const TParametersList* list) {
  if (operation != TSectionOperation::Read && operation != TSectionOperation::Write)
    throw Exception("Неизвестная операция");
  if (list == nullptr || list->Count() == 0) {
    ShowInformation(QString::fromUtf8(kNothingToExchangeText));
    return false;
  }
  if (operation == TSectionOperation::Write)
    return StartWrite(*list, [list](TMeterJob& job, const TccnConnection& connection,
                                    const TMeterJob::TWriteOptions& options) {
      return job.Write(connection, *list, options);
    });
  return StartJob(
      [list](TMeterJob& job, const TccnConnection& connection) { return job.Read(connection, *list); });
}

// Starts a job in this order: controls are built, a connection is taken, the protocol is checked,
// and the panel and lastConnection_ are updated. The new job becomes job_ only if its start
// callback succeeds. A missing connection returns false without a message.
bool TMainForm::StartJob(const std::function<bool(TMeterJob&, const TccnConnection&)>& start) {
  // What the job brings is shown by every page.
  EnsureBuilt();
  TccnConnection* connection = connectionFrame_->GetSelectedConnection();
  if (connection == nullptr) return false;
  if (!TMeterJob::Serves(*connection)) {
    ShowError(QString::fromUtf8(kProtocolNotSupportedText));
    return false;
  }
  // The panel and lastConnection_ are updated before the start is tried, so they change even when
  // the start fails.
  ShowElidedWords(panels_[1], ConnectionPanelText(*connection));
  lastConnection_ = connection->ConID;
  // Whether the values were changed is settled before a read may bring new ones.
  HasUnsavedChanges();
  // The job is local until the callback succeeds. A failed start destroys it and leaves job_ as it
  // was.
  auto job = std::make_unique<TMeterJob>(commons_, notifications_);
  // A write its checks refused has said why (the refused values are shown); the result no longer
  // tells of an earlier exchange as if it were this one's.
  if (!start(*job, *connection)) {
    // An empty refusal text means nothing is shown here.
    if (const std::string why = job->Result()->Refusal; !why.empty()) ShowNotStarted(Q(why));
    return false;
  }
  job_ = std::move(job);
  RefreshActions();
  return true;
}

bool TMainForm::StartWrite(
    const TParametersList& list,
    const std::function<bool(TMeterJob&, const TccnConnection&, const TMeterJob::TWriteOptions&)>& start) {
  // Entries the checks refuse stop the write before any connection is used, with the reason in
  // `why`.
  if (QString why; RefuseEntries(list, &why)) {
    ShowNotStarted(why);
    return false;
  }
  const TProgramIniFile ini;
  TMeterJob::TWriteOptions options;
  options.ReadBack = ini.ReadReadBack();
  options.ReadBefore = ini.ReadReadBeforeWrite();
  // What the last read brought but its checks did not pass goes back as the meter gave it while
  // its control, which shows it marked, is untouched; a changed one is checked as usual.
  options.SentAsRead = KeptAsRead(list);
  // What the scope's sections hold: what of it the write leaves out is said, and why.
  options.Held = std::exchange(writeHeld_, {});
  // Holds only the parameters that go through the usual checks. For example, with a list of 5, 7
  // and 9 where 7 is kept as read, this holds 5 and 9.
  checkedBeforeWrite_ = std::make_unique<TParametersList>();
  for (TIndexedParameter* p : list)
    if (options.SentAsRead.Find(p->Index) == nullptr) checkedBeforeWrite_->Add(p);
  // The callback captures `options` and `start` by reference. This holds because StartJob calls it
  // before StartWrite returns.
  return StartJob(
      [&](TMeterJob& job, const TccnConnection& connection) { return start(job, connection, options); });
}

void TMainForm::Write(const TParametersList& list, const QString& setName) {
  // With differences not shown, the write starts at once. Otherwise the meter is read first, and
  // the same list is both compared and kept to be written.
  if (!TProgramIniFile().ReadShowDifferences()) {
    StartExchange(TSectionOperation::Write, &list);
    return;
  }
  BeginComparison(list, setName, std::make_unique<TParametersList>(list));
}

// Compares a data set with the meter. The compared list is gathered for reading and the write list
// for writing from the same chapters, so the two can differ. writeHeld_ is set now for a write
// that may follow the comparison.
void TMainForm::CompareWithMeter(TDataSetKind kind) {
  if (ExchangeRunning()) return;
  TParametersList compared;
  CollectDataSet(kind, compared);
  auto writeList = std::make_unique<TParametersList>();
  TParametersList chapterList;
  for (int chapter : DataSetDesc(kind).Chapters) {
    map_->GetChapterParameters(chapter, TSectionOperation::Write, chapterList);
    writeList->AddParams(chapterList);
  }
  writeHeld_ = HeldBy([this, kind](TParametersList& held) {
    TParametersList chapterHeld;
    for (int chapter : DataSetDesc(kind).Chapters) {
      map_->GetChapterParameters(chapter, TSectionOperation::Write, chapterHeld);
      held.AddParams(chapterHeld);
    }
  });
  BeginComparison(compared, QStr(DataSetDesc(kind).Name), std::move(writeList));
}

// Keeps only parameters whose element allows reading and has a non-empty read command list. Either
// the shared list or the separate read list must qualify, and every command in it must be
// readable. With none left, it goes on to the write list, if there is one. Otherwise it snapshots
// the program's values and starts a compare job.
void TMainForm::BeginComparison(const TParametersList& compared, const QString& setName,
                                std::unique_ptr<TParametersList> writeList) {
  // Only what the meter gives back can be compared.
  TCustomDriverCommands& commands = *parameters_.Drivers().Commands();
  TParametersList readable;
  for (TIndexedParameter* p : compared) {
    const TDriverElementCommands* element = commands.ElementAt(p->Index);
    if (element == nullptr || !element->AllowedStates().Contains(cesRead)) continue;
    const TProtocolCommandsList* reads = nullptr;
    if (auto* same = dynamic_cast<const TDriverElementCommandsSame*>(element))
      reads = &same->Commands();
    else if (auto* diff = dynamic_cast<const TDriverElementCommandsDiff*>(element))
      reads = &diff->ReadCommands();
    // Once a command is unreadable, `ok` stays false. For example, with three commands whose
    // second is unreadable, the parameter is skipped.
    bool ok = reads != nullptr && reads->Count() > 0;
    if (ok)
      for (TProtocolCommand* c : *reads) ok = ok && c->Readable();
    if (ok) readable.Add(p);
  }
  if (readable.Count() == 0) {
    // A null write list returns here silently. An empty one makes StartExchange show its notice.
    if (writeList) StartExchange(TSectionOperation::Write, writeList.get());
    return;
  }
  // The program's values are those in the controls; the checks come with the write.
  if (parameters_.Drivers().GUI()) parameters_.Drivers().GUI()->GetValuesFromControls(&readable);
  // Runs after the values are taken from the controls and before the snapshot, so the snapshot is
  // taken after both.
  PutKeptAsRead(KeptAsRead(readable));
  comparison_ = std::make_unique<TPendingComparison>();
  // The program side is fixed now, before the job runs, so later edits do not enter this
  // comparison.
  comparison_->Program = TParameterValues::Of(*parameters_.Drivers().WorkingStorage(), readable);
  comparison_->SetName = setName;
  comparison_->WriteList = std::move(writeList);
  // The read list is captured by reference. StartJob uses it before this function returns.
  if (!StartJob([&readable](TMeterJob& job, const TccnConnection& connection) {
        return job.Compare(connection, readable);
      }))
    comparison_.reset();
}

void TMainForm::FinishComparison(const TJobResult& result) {
  // Taking ownership empties comparison_ whatever follows. A job that failed or was stopped
  // therefore drops its comparison.
  std::unique_ptr<TPendingComparison> comparison = std::move(comparison_);
  if (!comparison || result.Outcome != TJobOutcome::Succeeded) return;
  const TParameterValues& meter = result.MeterValues;
  // What the meter measures by itself is listed too: the form shows it only when asked.
  const std::vector<TValueDifference> differences = CompareParameterValues(comparison->Program, meter);
  // A write is offered only when there is a non-null, non-empty write list. It starts only if the
  // form was accepted as well.
  const bool canWrite = comparison->WriteList && comparison->WriteList->Count() > 0;
  const TPresentation presentation(parameters_.Drivers().Names());
  if (ExecuteCompareForm(ComparisonGroups(differences, presentation, StoredBytesOf(comparison->Program),
                                          StoredBytesOf(meter)),
                         comparison->SetName, canWrite, this) &&
      canWrite)
    StartExchange(TSectionOperation::Write, comparison->WriteList.get());
}

void TMainForm::CheckLink() {
  // Goes through StartJob, so the same connection and protocol checks apply.
  StartJob([](TMeterJob& job, const TccnConnection& connection) { return job.CheckLink(connection); });
}

void TMainForm::Restart(bool device) {
  const char* question =
      device ? "Внимание! Сейчас будет выполнена перезагрузка прибора.\r\nПродолжить выполнение операции?"
             : "Внимание! Сейчас будет выполнена перезагрузка коммуникационных интерфейсов и протоколов "
               "прибора.\r\n"
               "Продолжить выполнение операции?";
  // The question comes before the running check. While an exchange runs, a yes still ends here
  // without a job.
  if (AskYesNo(question) != mrYes || ExchangeRunning()) return;
  const TRestartTarget target = device ? TRestartTarget::Device : TRestartTarget::Interfaces;
  StartJob(
      [target](TMeterJob& job, const TccnConnection& connection) { return job.Restart(connection, target); });
}

void TMainForm::RestartDevice() { Restart(true); }

void TMainForm::RestartInterfaces() { Restart(false); }

// Asks three times: a warning, the password dialog (which must return 1), and a confirmation
// naming the level. It then sets the connection's new password and writes the chosen level's
// password parameter through StartWrite.
void TMainForm::WriteNewPassword() {
  if (AskYesNo("Внимание! Выбрана опасная операция!\r\nБудьте внимательны при вводе нового пароля!\r\n\r\n"
               "Открыть окно установки нового пароля для прибора?") != mrYes)
    return;
  int level = 1;
  std::string password;
  if (AskNewPassword("Установка нового пароля", passwordLevels_, &level, &password, this) != 1) return;
  // Every "%0:d" becomes the level. For example, level 2 reads "пароля 2-го уровня" in all three
  // places.
  const QString question =
      QStringLiteral(
          "Внимание! Сейчас произойдет изменение пароля %0:d-го уровня в приборе!\r\n"
          "Если Вы забудете новый пароль, доступ %0:d-го уровня к прибору будет невозможен!\r\n\r\n"
          "Выполнить операцию изменения пароля %0:d-го уровня в приборе?")
          .replace(QStringLiteral("%0:d"), QString::number(level));
  if (AskYesNo(question) != mrYes) return;
  // The level is checked only after the confirmation. Any value other than 1 or 2 throws before
  // the connection is changed.
  if (level != 1 && level != 2) throw Exception(kUnknownPasswordLevelText);
  connectionFrame_->SetNewPassword(level, password);
  TParametersList list;
  list.Add(parameters_.Param(level == 1 ? pi::Password1 : pi::Password2));
  // A password write carries no scope record.
  writeHeld_.clear();
  // The password is captured by reference. It lives until StartWrite returns, and StartJob calls
  // the callback before that.
  StartWrite(list, [level, &password](TMeterJob& job, const TccnConnection& connection,
                                      const TMeterJob::TWriteOptions& options) {
    return job.WritePassword(connection, level, password, options);
  });
}

// Asks the job to stop and waits on events it signals, keeping the window responsive. Then it
// closes the wait form, reports a timeout, and marks the result as stopped. Notifications resume
// only when no exchange is left running.
void TMainForm::StopExchange() {
  // A stop already waits (this is the window's answer to a key pressed meanwhile).
  if (job_ && job_->State() == TJobState::Stopping) return;
  auto events = std::make_shared<TStopWaitEvents>();
  auto* wait = new TMessageForm(this, MakeWaitMessage(20, QString::fromUtf8(kStopExchangeWaitText)));
  wait->setObjectName(QStringLiteral("StopWaitForm"));
  wait->ShowWaiting();
  // From now on a password request is answered as cancelled: nobody stands by to type one.
  notifications_->Stop();
  if (job_)
    job_->Stop(events);
  else
    events->Signal(TStopWaitEvents::evFinished);
  bool timedOut = false;
  for (;;) {
    // Each wait gets the full stopTimeoutMs_, so the total wait can be longer. For example, with
    // 5000 ms and a state change every second, it ends only when the job finishes or 5000 ms pass
    // with no event.
    const uint8_t signalled = events->Wait(std::chrono::milliseconds(stopTimeoutMs_));
    if (signalled == 0) {
      timedOut = true;
      break;
    }
    if (signalled & TStopWaitEvents::evFinished) break;
    // A state change or a line: let the window handle what the thread has posted, then wait on.
    QCoreApplication::processEvents();
  }
  // What the thread posted last (its final state) is handled before the wait window goes.
  QCoreApplication::processEvents();
  wait->CloseWaiting();
  if (timedOut) ShowError("Ошибка ожидания остановки опроса прибора.");
  SetResult(QString::fromUtf8(kJobStoppedText), Qt::red);
  // A stop that timed out can leave an exchange running. In that case notifications stay stopped.
  if (!ExchangeRunning()) notifications_->Restart();
  RefreshActions();
}

// Files ------------------------------------------------------------------------------------------

QString TMainForm::ProposedFileName(const QString& current, TDataSetKind kind) {
  // Strips the extension from `current` with ChangeFileExt and adds "_" plus the set's suffix,
  // unless the name already ends with it (case-insensitive). For example, with suffix S,
  // "meter.tarvik880c" and "meter_s.tarvik880c" both give a base ending in the suffix, and the
  // extension is added once.
  const TDataSetDesc& set = DataSetDesc(kind);
  QString base = Q(ChangeFileExt(current.toStdString(), ""));
  const QString suffix = QStringLiteral("_") + QStr(set.Suffix);
  if (!base.endsWith(suffix, Qt::CaseInsensitive)) base += suffix;
  return base + QString::fromUtf8(kFileExtension);
}

// The model and "№" plus the factory number appear only with a custom device; "@" plus the address
// appears only for that protocol. The parts are joined by spaces, so a connection with neither
// gives an empty text.
QString TMainForm::ConnectionPanelText(const TccnConnection& connection) {
  QStringList parts;
  if (connection.CustomDevice) {
    parts << Q(MeterModelName(connection))
          << QStringLiteral("№") + QString::number(connection.CustomDevice->FactoryNum);
  }
  if (const auto* orbis = dynamic_cast<const TccnOrbisProtocol*>(connection.CustomDeviceProtocol.get()))
    parts << QStringLiteral("@") + QString::number(orbis->DeviceAddress);
  return parts.join(QLatin1Char(' '));
}

void TMainForm::CollectDataSet(TDataSetKind kind, TParametersList& list) const {
  // Cleared first, so the list holds only this set's chapters, in the set's order, gathered for
  // reading.
  list.Clear();
  TParametersList chapterList;
  for (int chapter : DataSetDesc(kind).Chapters) {
    map_->GetChapterParameters(chapter, TSectionOperation::Read, chapterList);
    list.AddParams(chapterList);
  }
}

// The file panel and the action panel share the last status panel. A non-empty filePanelPath_
// selects the file form, so each setter clears the other's state.
void TMainForm::ShowFilePanel(const QString& prefix, const QString& path) {
  filePanelPrefix_ = prefix;
  filePanelPath_ = path;
  actionPanelText_.clear();
  RefreshLastPanel();
}

void TMainForm::ShowActionPanel(const QString& text) {
  filePanelPath_.clear();
  actionPanelText_ = text;
  RefreshLastPanel();
}

void TMainForm::RefreshLastPanel() {
  QLabel* panel = panels_[2];
  const QFontMetrics metrics(panel->font());
  const auto width = [&metrics](const QString& text) { return metrics.horizontalAdvance(text); };
  // The text's room is the content width less both margins and 6 pixels. For example, with room
  // 300 and a prefix 120 wide, the path is shortened to fit 180, while the tooltip keeps the full
  // path.
  const int room = panel->contentsRect().width() - 2 * panel->margin() - 6;
  if (!filePanelPath_.isEmpty()) {
    const int available = room - metrics.horizontalAdvance(filePanelPrefix_);
    panel->setText(filePanelPrefix_ + MinimizeName(filePanelPath_, width, available));
    panel->setToolTip(filePanelPrefix_ + filePanelPath_);
  } else {
    panel->setText(ElideWords(actionPanelText_, width, room));
    panel->setToolTip(actionPanelText_);
  }
}

void TMainForm::SaveDataSet(TDataSetKind kind) {
  // After a read of some chapters only, the others do not hold the meter's values: the user says
  // whether to read them first or to save only what was read.
  bool onlyRead = false;
  // A false answer means the user cancelled. onlyRead tells whether to keep only the parameters
  // the meter has given.
  if (!AskAboutUnreadChapters(kind, onlyRead)) return;
  TParametersList list;
  CollectDataSet(kind, list);
  if (onlyRead) {
    TParametersList read;
    // Keeps only indexes recorded in readFromMeter_, in the list's order.
    for (TIndexedParameter* p : list)
      if (readFromMeter_.count(p->Index)) read.Add(p);
    list.Clear();
    list.AddParams(read);
  }
  if (list.Count() == 0) {
    ShowWarning("Нет данных для записи");
    return;
  }
  // What the last read brought but its checks did not pass is saved as the meter gave it while its
  // control is untouched: a save after a read is a backup of the meter.
  const TParameterValues kept = KeptAsRead(list);
  TParametersList checked;
  for (TIndexedParameter* p : list)
    if (kept.Find(p->Index) == nullptr) checked.Add(p);
  // Only the checked parameters go through RefuseEntries and TakeAndVerifyBeforeWriting. The kept
  // ones skip both.
  if (RefuseEntries(checked)) return;
  checkedBeforeWrite_ = std::make_unique<TParametersList>(checked);
  if (!parameters_.DriversManager().TakeAndVerifyBeforeWriting(&checked)) return;
  const QString setName = QStr(DataSetDesc(kind).Name);
  // What a read brought and no save has taken yet is the meter's: its number and the day name it.
  const QString current =
      meterTitle_.isEmpty() || meterFileStem_.isEmpty()
          ? fileName_
          : QFileInfo(fileName_).dir().filePath(meterFileStem_ + QString::fromUtf8(kFileExtension));
  const QString proposed = ProposedFileName(current, kind);
  const QString folder = StartFolder(proposed);
  QFileDialog dialog(this, QStringLiteral("Сохранить набор данных \"%1\" как...").arg(setName), folder,
                     QString::fromUtf8(kFileFilter));
  dialog.setObjectName(QStringLiteral("SaveDataSetDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("tarvik880c"));
  dialog.selectFile(QDir(folder).filePath(QFileInfo(proposed).fileName()));
  if (TModalSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();

  TProtokolFrame* log = WorkLog();
  log->AddLine(TLogLineKind::Heading, "Сохранение файла");
  log->AddLine(TLogLineKind::Event, "Файл: " + path.toStdString());
  // The kept values are put back after the checked ones were taken from the controls, and just
  // before the file is written.
  PutKeptAsRead(kept);
  if (parameters_.DriversManager().WriteDataToFile(path.toStdString(), &list, setName.toStdString())) {
    fileName_ = path;
    untitled_ = false;
    log->AddLine(TLogLineKind::Event, "Файл сохранен");
    if (!kept.Empty())
      log->AddLine(TLogLineKind::Event, "Значения, не прошедшие верификацию (" +
                                            std::to_string(kept.Indexes().size()) +
                                            "), сохранены так, как они считаны из прибора");
    ShowFilePanel(QStringLiteral("Был сохранен файл: "), path);
    // Only the whole set saves every change; after a part the rest may still be unsaved.
    if (kind == TDataSetKind::All && !onlyRead) {
      MarkClean();
    } else {
      for (const TIndexedParameter* p : list) readUnsaved_.erase(p->Index);
      if (readUnsaved_.empty()) meterTitle_.clear();
      RefreshTitle();
    }
  } else {
    // Which file and why: a full disk or a folder without the right to write wants another place.
    const QString cause = Q(LastFileWriteFailureCause());
    ShowError(QStringLiteral("Ошибка при записи данных в файл \"%1\"").arg(path) +
              (cause.isEmpty() ? QString() : QStringLiteral("\r\n") + cause));
  }
  log->AddLine(TLogLineKind::Heading, "");
}

// Asks about unsaved changes first. It then reads only the file's description to name it in the
// question. If the changes were already confirmed, it loads without asking again.
void TMainForm::OpenFile() {
  // Unsaved changes are asked about first, as before any other file is opened; then that answer
  // stands for replacing them and nothing more is asked.
  const bool asked = HasUnsavedChanges();
  if (asked && !ConfirmLosingChanges()) return;
  QFileDialog dialog(this, QStringLiteral("Открыть файл с данными..."), StartFolder(fileName_),
                     QString::fromUtf8(kFileFilter) + QStringLiteral(";;") + QString::fromUtf8(kTextFilter));
  dialog.setObjectName(QStringLiteral("OpenDataSetDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (TModalSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  std::string description;
  // A text file is parsed in full here for its description, and again in LoadFile. ReadTextFile
  // has already shown its own errors when it fails.
  if (IsTextPath(path)) {
    TConfigurationImage image;
    if (!ReadTextFile(path, image)) return;
    description = image.Description;
  } else if (!parameters_.DriversManager().ReadFileDescription(path.toStdString(), description)) {
    ShowFileReadError(path);
    return;
  }
  if (!asked && AskYesNo(QStringLiteral("Заменить набор данных \"%1\" данными из файла \"%2\"?")
                             .arg(Q(description), path)) != mrYes)
    return;
  LoadFile(path);
}

// Loads a binary file through the drivers manager, or a text file through the configuration reader
// into the working storage. On success it takes the file as current, clears readRefused_, and
// verifies and displays the values. Returns whether the values were loaded.
bool TMainForm::LoadFile(const QString& path) {
  // What the file brings is shown by every page.
  EnsureBuilt();
  TProtokolFrame* log = WorkLog();
  log->AddLine(TLogLineKind::Heading, "Открытие файла");
  log->AddLine(TLogLineKind::Event, "Файл: " + path.toStdString());
  TParametersList list;
  std::string description;
  TUnusedFileBytes unused;
  bool loaded = false;
  if (!IsTextPath(path)) {
    loaded = parameters_.DriversManager().ReadDataFromFile(path.toStdString(), &list, description, &unused);
  } else if (TConfigurationImage image; ReadTextFile(path, image)) {
    TDrivers& drivers = parameters_.Drivers();
    loaded = LoadImageIntoStorage(image, *drivers.File(), *drivers.WorkingStorage(), list, description);
    // Text-file errors are shown on the spot. The branch below shows the error only for binary
    // files, so no message appears twice.
    if (!loaded) ShowFileReadError(path);
  }
  if (loaded) {
    fileName_ = path;
    untitled_ = false;
    RefreshTitle();
    readRefused_ = {};
    parameters_.DriversManager().VerifyAfterReadingAndDisplay(&list);
    // The values arrive in the controls with the display posted just now; then they are clean.
    QMetaObject::invokeMethod(
        this, [this] { MarkClean(); }, Qt::QueuedConnection);
    if (unused.Total() > 0) log->AddLine(TLogLineKind::Event, UnusedFileBytesText(unused));
    log->AddLine(TLogLineKind::Event, "Файл открыт");
    ShowFilePanel(QStringLiteral("Был открыт файл: "), path);
  } else if (!IsTextPath(path)) {
    ShowFileReadError(path);
  }
  log->AddLine(TLogLineKind::Heading, "");
  return loaded;
}

bool TMainForm::ReadTextFile(const QString& path, TConfigurationImage& image) {
  std::string text;
  if (!ReadFileBytes(path.toStdString(), text)) {
    ShowFileReadError(path);
    return false;
  }
  TDrivers& drivers = parameters_.Drivers();
  std::vector<TTextProblem> problems;
  const TConfigurationText reader(*drivers.File(), drivers.Names());
  if (reader.Read(text, image, problems)) return true;
  // A text without its closing line (exported before texts had one, or written by hand) opens as
  // it did; a closing line with another count still marks a cut text.
  if (problems.size() == 1 && problems[0].Cut && problems[0].Line == 0) {
    problems.clear();
    if (reader.Read(text, image, problems, nullptr, TTextOrigin::HandWritten)) return true;
  }
  QString message = Q(FileReadErrorText(path.toStdString()));
  // Each problem gets its own line. For example, two problems give the header and then two lines.
  for (const TTextProblem& problem : problems) message += QStringLiteral("\r\n") + Q(problem.Text());
  ShowError(message);
  return false;
}

// Always exports the whole data set, with the same split into kept and checked values as a save.
// It does not change the current file name or the clean state.
void TMainForm::ExportText() {
  TParametersList list;
  CollectDataSet(TDataSetKind::All, list);
  const TParameterValues kept = KeptAsRead(list);
  TParametersList checked;
  for (TIndexedParameter* p : list)
    if (kept.Find(p->Index) == nullptr) checked.Add(p);
  if (RefuseEntries(checked)) return;
  if (!parameters_.DriversManager().TakeAndVerifyBeforeWriting(&checked)) return;
  // Proposes the current file's name with ".txt" in place of its extension, in the folder
  // StartFolder finds.
  const QString proposed = Q(ChangeFileExt(fileName_.toStdString(), "")) + QStringLiteral(".txt");
  const QString folder = StartFolder(proposed);
  QFileDialog dialog(this, QStringLiteral("Экспорт в текст"), folder, QString::fromUtf8(kTextFilter));
  dialog.setObjectName(QStringLiteral("ExportTextDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("txt"));
  dialog.selectFile(QDir(folder).filePath(QFileInfo(proposed).fileName()));
  if (TModalSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();

  TDrivers& drivers = parameters_.Drivers();
  PutKeptAsRead(kept);
  const std::string text = TConfigurationText(*drivers.File(), drivers.Names())
                               .Write(ImageOfStorage(*drivers.File(), *drivers.WorkingStorage(), list,
                                                     std::string(DataSetDesc(TDataSetKind::All).Name)));
  TProtokolFrame* log = WorkLog();
  log->AddLine(TLogLineKind::Heading, "Экспорт в текст");
  log->AddLine(TLogLineKind::Event, "Файл: " + path.toStdString());
  if (WriteFileReplacing(path.toStdString(), text)) {
    log->AddLine(TLogLineKind::Event, "Файл сохранен");
    ShowFilePanel(QStringLiteral("Был сохранен файл: "), path);
  } else {
    // Unlike SaveDataSet, this message names neither the path nor a cause.
    ShowError(QStringLiteral("Ошибка при записи данных в файл"));
  }
  log->AddLine(TLogLineKind::Heading, "");
}

void TMainForm::ShowFileReadError(const QString& path) {
  // The error and its cause are joined by a line break.
  ShowError(Q(FileReadErrorWithCause(path.toStdString(), "\r\n")));
}

// The commissioning report -----------------------------------------------------------------------

void TMainForm::SaveCommissioningReport() {
  // Without a report there is nothing to save, and no dialog opens.
  if (lastReport_ == nullptr) return;
  const QString htmlFilter = QStringLiteral("Отчёт о наладке, HTML (*.html)");
  const QString pdfFilter = QStringLiteral("Отчёт о наладке, PDF (*.pdf)");
  const QString number = Q(lastReport_->Meter.FactoryNumber);
  const QString folder = StartFolder(fileName_);
  QFileDialog dialog(this, QStringLiteral("Сохранить отчёт о наладке как..."), folder,
                     htmlFilter + QStringLiteral(";;") + pdfFilter);
  dialog.setObjectName(QStringLiteral("SaveReportDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("html"));
  // Keeps the default suffix matched to the chosen filter. The connection's context is the dialog
  // itself, so it ends with the dialog.
  connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog, pdfFilter](const QString& filter) {
    dialog.setDefaultSuffix(filter == pdfFilter ? QStringLiteral("pdf") : QStringLiteral("html"));
  });
  const QString day = Q(ProtocolDateForFileName(lastReport_->DateTime));
  // For example, number 123 and day D give "Отчёт о наладке 123 D.html". An empty day gives "Отчёт
  // о наладке 123.html".
  dialog.selectFile(
      QDir(folder).filePath(QStringLiteral("Отчёт о наладке %1%2.html")
                                .arg(number, day.isEmpty() ? QString() : QLatin1Char(' ') + day)));
  if (TModalSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();

  const std::string html = CommissioningReportHtml(*lastReport_);
  QByteArray bytes;
  // The format follows the chosen path's ending, not the filter. A typed ".PDF" yields a PDF even
  // under the HTML filter.
  if (path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive))
    bytes = ReportPdf(html, "Отчёт о наладке прибора учёта, заводской № " + lastReport_->Meter.FactoryNumber);
  else
    bytes = QByteArray::fromStdString(html);
  TProtokolFrame* log = WorkLog();
  log->AddLine(TLogLineKind::Heading, kReportSavingText);
  log->AddLine(TLogLineKind::Event, "Файл: " + path.toStdString());
  std::string error;
  if (WriteFileReplacing(path.toStdString(),
                         std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())), &error)) {
    log->AddLine(TLogLineKind::Event, kReportSavedText);
  } else {
    // The error text from WriteFileReplacing is put into the message.
    ShowError(Q(Format(kReportNotSavedText, {error})));
  }
  log->AddLine(TLogLineKind::Heading, "");
}
