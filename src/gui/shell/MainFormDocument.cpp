// The main window's document: the configuration it holds (the factory configuration at start and
// after "Новая конфигурация", else what was opened or read), the file it belongs to, the title
// and whether there are changes not yet saved; and the saved connection list, which is saved as
// soon as it changes because the command-line configurator may change it too.
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <algorithm>

#include "core/domain/FactoryConfiguration.h"
#include "core/exchange/Commons.h"
#include "core/model/Drivers.h"
#include "core/params/DriverGUI.h"
#include "core/settings/KnownFolders.h"
#include "core/settings/SharedConnectionList.h"
#include "gui/connections/ConfigConnectionSettingsFrame.h"
#include "gui/connections/ConnectionListFrame.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"
#include "gui/sections/SectionsMap.h"
#include "gui/services/Messages.h"
#include "gui/shell/MainForm.h"
#include "gui/shell/UnsavedChanges.h"
#include "gui/shell/ViewSizes.h"
#include "gui/worklog/ProtokolFrame.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

const char* const kUnsavedQuestion = "Конфигурация изменена и не сохранена в файл.\r\nСохранить изменения?";

}  // namespace

// The configuration --------------------------------------------------------------------------------

QString TMainForm::UntitledFileName() {
  return Q(KnownFolders().DocumentsFolder()) + QStringLiteral("Безымянный.tarvik880c");
}

void TMainForm::FillFactoryConfigurationIntoControls() {
  TCustomDriverStorage& working = *parameters_.Drivers().WorkingStorage();
  FillFactoryConfiguration(working);
  readRefused_ = {};
  TParametersList all;
  for (int i = 0; i < ParameterCount; ++i) all.Add(parameters_.Param(i));
  parameters_.Drivers().GUI()->SetValuesIntoControls(&all);
}

void TMainForm::NewConfiguration() {
  if (ExchangeRunning() || !ConfirmLosingChanges()) return;
  FillFactoryConfigurationIntoControls();
  fileName_ = UntitledFileName();
  untitled_ = true;
  ShowActionPanel(QStringLiteral("Новая конфигурация: заводские значения"));
  WorkLog()->AddLine(TLogLineKind::Event, "Новая конфигурация: заводские значения");
  MarkClean();
}

void TMainForm::MarkClean() {
  readUnsaved_.clear();
  readFromMeter_.clear();
  meterTitle_.clear();
  changes_->MarkClean();
  RefreshTitle();
  RefreshReadMarks();
}

std::vector<int> TMainForm::UnreadChapters(TDataSetKind kind) const {
  std::vector<int> unread;
  if (meterTitle_.isEmpty()) return unread;
  TParametersList list;
  for (int chapter : DataSetDesc(kind).Chapters) {
    map_->GetChapterParameters(chapter, TSectionOperation::Read, list);
    for (const TIndexedParameter* p : list)
      if (!readFromMeter_.count(p->Index)) {
        unread.push_back(chapter);
        break;
      }
  }
  return unread;
}

void TMainForm::RefreshReadMarks() {
  const std::vector<int> unread = UnreadChapters(TDataSetKind::All);
  for (int chapter : DataSetDesc(TDataSetKind::All).Chapters) {
    QAction* action = actChapter_[static_cast<size_t>(chapter)];
    const bool notRead = std::find(unread.begin(), unread.end(), chapter) != unread.end();
    QFont font = action->font();
    font.setItalic(notRead);
    action->setFont(font);
    const QString caption = QStr(Chapters()[static_cast<size_t>(chapter)].Caption).trimmed();
    action->setToolTip(notRead ? caption + QStringLiteral(": не считан из прибора") : caption);
    action->setStatusTip(notRead ? action->toolTip() : QString());
  }
}

bool TMainForm::AskAboutUnreadChapters(TDataSetKind kind, bool& onlyRead) {
  onlyRead = false;
  const std::vector<int> unread = UnreadChapters(kind);
  if (unread.empty()) return true;
  QStringList names;
  for (int chapter : unread)
    names << QStringLiteral("\"%1\"").arg(QStr(Chapters()[static_cast<size_t>(chapter)].Caption).trimmed());
  const QString question = QStringLiteral(
                               "Из прибора считаны не все разделы набора данных \"%1\". Не считаны: %2.\r\n"
                               "Их значения в файле не будут значениями прибора.\r\n\r\n"
                               "Считать эти разделы из прибора перед сохранением?\r\n"
                               "\"Да\" — считать и сохранить всё, \"Нет\" — сохранить только считанное, "
                               "\"Отмена\" — не сохранять.")
                               .arg(QStr(DataSetDesc(kind).Name), names.join(QStringLiteral(", ")));
  switch (ShowMessageDialog(question, QString(), TMsgDlgType::mtConfirmation, mbYes | mbNo | mbCancel)) {
    case mrYes: {
      TParametersList list, chapterList;
      for (int chapter : unread) {
        map_->GetChapterParameters(chapter, TSectionOperation::Read, chapterList);
        list.AddParams(chapterList);
      }
      if (StartExchange(TSectionOperation::Read, &list)) saveAfterRead_ = kind;
      return false;
    }
    case mrNo:
      onlyRead = true;
      return true;
    default:
      return false;
  }
}

bool TMainForm::HasUnsavedChanges() {
  EnsureBuilt();
  return changes_->Look() || !readUnsaved_.empty();
}

bool TMainForm::Unsaved() const { return changes_->Modified() || !readUnsaved_.empty(); }

bool TMainForm::ConfirmLosingChanges() {
  if (!HasUnsavedChanges()) return true;
  switch (ShowMessageDialog(QString::fromUtf8(kUnsavedQuestion), QString(), TMsgDlgType::mtConfirmation,
                            mbYes | mbNo | mbCancel)) {
    case mrYes:
      SaveDataSet(TDataSetKind::All);
      return !Unsaved();
    case mrNo:
      return true;
    default:
      return false;
  }
}

void TMainForm::RefreshTitle() {
  const QString version = QStringLiteral("v %1.%2.%3")
                              .arg(KONFIG_VERSION_MAJOR)
                              .arg(KONFIG_VERSION_MINOR)
                              .arg(KONFIG_VERSION_PATCH);
  QString name = meterTitle_.isEmpty() ? QFileInfo(fileName_).fileName() : meterTitle_;
  // A read of some chapters only: the title names those read.
  if (const std::vector<int> unread = UnreadChapters(TDataSetKind::All); !unread.empty()) {
    QStringList read;
    for (int chapter : DataSetDesc(TDataSetKind::All).Chapters)
      if (std::find(unread.begin(), unread.end(), chapter) == unread.end())
        read << QStr(Chapters()[static_cast<size_t>(chapter)].Caption).trimmed();
    name += read.isEmpty() ? QStringLiteral(" (считаны не все разделы)")
                           : QStringLiteral(" (считаны разделы: %1)").arg(read.join(QStringLiteral(", ")));
  }
  setWindowTitle(name + QStringLiteral("[*] — ") + caption_ + QStringLiteral("  ") + version);
  setWindowModified(Unsaved());
}

// Section controls while an exchange runs ----------------------------------------------------------

void TMainForm::SetSectionsEditable(bool editable) {
  // The innermost frames only: a frame that holds pages of frames keeps its tabs usable, so the
  // values stay readable while they cannot be changed.
  for (TConfigAncestorFrame* frame : map_->findChildren<TConfigAncestorFrame*>()) {
    if (frame == connectionFrame_ || connectionFrame_->isAncestorOf(frame)) continue;
    if (!frame->findChildren<TConfigAncestorFrame*>().isEmpty()) continue;
    frame->setEnabled(editable);
  }
}

// The shared connection list ----------------------------------------------------------------------

int32_t TMainForm::CurrentConnectionID() const {
  const TccnConnectionListFrame* view = connectionFrame_->ListView();
  const TccnConnection* current = view ? view->CurrentConnection() : nullptr;
  return current ? current->ConID : lastConnection_;
}

void TMainForm::SaveConnectionList() {
  // A window never shown has no widths of its own to keep (its splitter never had a size).
  if (shownOnce_) connectionFrame_->StoreUIParams();
  TccnConnectionList& list = connectionFrame_->ConnectionList();
  const int32_t current = CurrentConnectionID();
  const TSettingsFileLock lock(ProgramIniPath(KnownFolders(), ExecutableFileName()));
  // Saved without the lock, the list could lose what the command line adds at the same time.
  if (!lock.Held()) throw Exception(lock.Error());
  TProgramIniFile ini;
  bool merged = false;
  std::string error;
  const bool saved = listSettings_.SaveShared(ini, list, lastConnection_, &merged, &error);
  if (merged) RebindConnectionList(current);
  if (!saved) throw Exception(error);
}

void TMainForm::TakeStoredConnectionChanges() {
  if (!shownOnce_ || connectionFrame_->ListView() == nullptr) return;
  connectionFrame_->StoreUIParams();
  const int32_t current = CurrentConnectionID();
  const TSettingsFileLock lock(ProgramIniPath(KnownFolders(), ExecutableFileName()));
  if (!lock.Held()) return;  // taken in at the next activation or save
  TProgramIniFile ini;
  if (listSettings_.TakeStoredChanges(ini, connectionFrame_->ConnectionList())) RebindConnectionList(current);
}

void TMainForm::RebindConnectionList(int32_t id) {
  TccnConnectionListFrame* view = connectionFrame_->ListView();
  if (view == nullptr) return;
  view->BindList();
  view->SelectConnectionRow(id);
}

void TMainForm::WatchStoredConnectionList() {
  const QString path = Q(ProgramIniPath(KnownFolders(), ExecutableFileName()));
  listWatcher_ = new QFileSystemWatcher(this);
  // A save replaces the file (a new one is renamed over it), which ends the watch of the old one:
  // the folder tells of the new file, which is watched again.
  auto watch = [this, path] {
    const QString folder = QFileInfo(path).absolutePath();
    if (QFileInfo(folder).isDir() && !listWatcher_->directories().contains(folder))
      listWatcher_->addPath(folder);
    if (QFileInfo::exists(path) && !listWatcher_->files().contains(path)) listWatcher_->addPath(path);
  };
  watch();
  auto changed = [this, watch, path](const QString& which) {
    watch();
    // The folder changes with every temporary and lock file too: only the list's file is read.
    if (which != path && !QFileInfo(which).isDir()) return;
    try {
      TakeStoredConnectionChanges();
    } catch (const std::exception&) {
      // Looked at again at the next change or activation.
    }
  };
  connect(listWatcher_, &QFileSystemWatcher::fileChanged, this, changed);
  connect(listWatcher_, &QFileSystemWatcher::directoryChanged, this, changed);
}

// The window on the screen ---------------------------------------------------------------------------

const QSize TMainForm::kWholePagesSize(1100, 720);

QRect TMainForm::OpeningGeometry(const TWindowPlacement& stored, const QRect& available, QSize wholePages) {
  wholePages = wholePages.boundedTo(available.size());
  if (stored.Known) {
    // The size kept, within the screen; its place moved onto the screen when it lies off it.
    QRect place(stored.Left, stored.Top, stored.Width, stored.Height);
    place.setSize(place.size().expandedTo(wholePages).boundedTo(available.size()));
    if (place.right() > available.right()) place.moveRight(available.right());
    if (place.bottom() > available.bottom()) place.moveBottom(available.bottom());
    if (place.left() < available.left()) place.moveLeft(available.left());
    if (place.top() < available.top()) place.moveTop(available.top());
    return place;
  }
  // Most of the screen, leaving room for the window's frame, and never less than every page needs.
  const QSize size = (available.size() * kOpeningShare).expandedTo(wholePages).boundedTo(available.size());
  QRect place(QPoint(0, 0), size);
  place.moveCenter(available.center());
  return place;
}

void TMainForm::PlaceOnScreen() {
  const QScreen* screen = nullptr;
  if (placement_.Known)
    screen = QGuiApplication::screenAt(
        QRect(placement_.Left, placement_.Top, placement_.Width, placement_.Height).center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  const QRect available = screen ? screen->availableGeometry() : QRect(0, 0, 1280, 800);
  setMinimumSize(kWholePagesSize.boundedTo(available.size()));
  setGeometry(OpeningGeometry(placement_, available, kWholePagesSize));
  if (placement_.Known && placement_.Maximized) setWindowState(windowState() | Qt::WindowMaximized);
}

void TMainForm::SaveWindowPlacement() {
  TWindowPlacement placement;
  placement.Known = true;
  const QRect normal = isMaximized() || isFullScreen() ? normalGeometry() : geometry();
  placement.Left = normal.left();
  placement.Top = normal.top();
  placement.Width = normal.width();
  placement.Height = normal.height();
  placement.Maximized = isMaximized();
  placement.Sizes = viewSizes_->Collect();
  const TSettingsFileLock lock(ProgramIniPath(KnownFolders(), ExecutableFileName()));
  if (!lock.Held()) throw Exception(lock.Error());
  TProgramIniFile ini;
  ini.WriteWindowPlacement(placement);
  std::string error;
  if (!ini.UpdateFile(&error)) throw Exception(error);
}
