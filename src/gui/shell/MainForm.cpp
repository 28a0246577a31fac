#include "gui/shell/MainForm.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QStringDecoder>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <unordered_map>
#include <utility>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/exchange/Commons.h"
#include "core/exchange/MeterActions.h"
#include "core/job/JobTexts.h"
#include "core/model/Drivers.h"
#include "core/names/CustomDriverNames.h"
#include "core/names/IndexMarkup.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/presentation/ParameterSearch.h"
#include "core/presentation/Presentation.h"
#include "core/report/CommissioningReport.h"
#include "core/settings/KnownFolders.h"
#include "core/verify/RefusedValues.h"
#include "gui/connections/ConfigConnectionSettingsFrame.h"
#include "gui/connections/ConnectionListFrame.h"
#include "gui/ix/ElideWords.h"
#include "gui/ix/FieldMarks.h"
#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/SectionsMap.h"
#include "gui/sections/system/ConfigDateTimeFrame.h"
#include "gui/sections/system/ConfigDeviceInfoFrame.h"
#include "gui/sections/system/DataDateTimeFrame.h"
#include "gui/services/DialogButtons.h"
#include "gui/services/Messages.h"
#include "gui/services/Mnemonics.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/FindParameterForm.h"
#include "gui/shell/GuiNotifications.h"
#include "gui/shell/HelpForms.h"
#include "gui/shell/MessageForm.h"
#include "gui/shell/ProgramSettingsForm.h"
#include "gui/shell/RefusedValuesForm.h"
#include "gui/shell/UnsavedChanges.h"
#include "gui/shell/ViewSizes.h"
#include "gui/worklog/ProtokolFrame.h"

namespace {

// The result label's width when it is empty or short.
constexpr int kResultMinWidth = 110;

// How long after the window is shown the chapters not shown yet start being built.
constexpr int kIdleBuildDelayMs = 150;

const char* const kReadCaptions[] = {"Считать данные закладки", "Считать данные секции",
                                     "Считать данные раздела"};
const char* const kWriteCaptions[] = {"Записать данные закладки", "Записать данные секции",
                                      "Записать данные раздела"};
const char* const kSaveCaptions[] = {
    "Сохранить всё...", "Сохранить конфигурацию...", "Сохранить настройки протоколов...",
    "Сохранить настройки протокола МЭК-Канал(1)...", "Сохранить настройки протокола МЭК-Канал(2)..."};
const char* const kCompareNames[] = {"actCompareAll", "actCompareConfiguration", "actCompareProtocols",
                                     "actCompareIEC1", "actCompareIEC2"};
const char* const kSaveNames[] = {"actSaveAll", "actSaveConfiguration", "actSaveProtocols", "actSaveIEC1",
                                  "actSaveIEC2"};
// Asked when the window is closed while the meter is being talked to.
const char* const kExitDuringExchange =
    "Идет обмен данными с прибором.\r\nПрекратить обмен данными и завершить работу программы?";
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

QString Q(const std::string& text) { return QString::fromStdString(text); }

TProtokolFrame* LogOf(const TSectionsMap* map) { return map->WorkLog(); }

// The caption with its mnemonic that an action keeps while what follows it changes (the scope
// actions add the name of the tab, section or chapter).
const char* const kMnemonicCaption = "mnemonicCaption";

// Gives every item of the menu a mnemonic no other item of it has: an item that has one keeps it,
// the others take the first free letter that starts a word of their caption, else any free letter
// of it. Hidden items count too, and each item keeps its letter from then on (kMnemonicCaption),
// so the same action has the same letter whichever tab is open.
void AssignMnemonics(QMenu* menu) {
  QSet<QChar> used;
  const QList<QAction*> actions = menu->actions();
  auto captionOf = [](const QAction* action) {
    const QString kept = action->property(kMnemonicCaption).toString();
    return kept.isEmpty() ? action->text() : kept;
  };
  for (QAction* action : actions)
    if (const QChar m = MnemonicOf(captionOf(action)); !m.isNull()) used.insert(m);
  for (QAction* action : actions) {
    const QString text = captionOf(action);
    if (action->isSeparator() || text.isEmpty()) continue;
    const QString marked = WithFreeMnemonic(text, used);
    action->setProperty(kMnemonicCaption, marked);
    if (marked != action->text()) action->setText(marked);
  }
}

// The menu and every menu under it get their mnemonics now. A menu that lists items of another
// (`owner`) takes theirs from it, so that each stays unique in both.
void KeepMnemonics(QMenu* menu, QMenu* owner = nullptr) {
  AssignMnemonics(owner ? owner : menu);
  for (QAction* action : menu->actions())
    if (QMenu* sub = action->menu()) KeepMnemonics(sub);
}

// The caption of an action that keeps its mnemonic, followed by `more` (its own "&" doubled).
QString CaptionWithMnemonic(const QAction* action, const QString& plain, const QString& more = {}) {
  const QString kept = action->property(kMnemonicCaption).toString();
  QString escaped = more;
  escaped.replace(QLatin1Char('&'), QStringLiteral("&&"));
  return (kept.isEmpty() ? plain : kept) + escaped;
}

}  // namespace

// Creation ---------------------------------------------------------------------------------------

TMainForm::TMainForm(TCommons& commons, QWidget* parent)
    : QMainWindow(parent), commons_(commons), parameters_(commons.Parameters()) {
  setObjectName(QStringLiteral("TMainForm"));
  OpenDocument = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  WhatsNewPath = ReleaseNotesPath(QCoreApplication::applicationDirPath());
  notifications_ = new TGuiNotifications(this);
  notifications_->setObjectName(QStringLiteral("notifications"));

  map_ = new TSectionsMap(&parameters_, this);
  setCentralWidget(map_);
  connectionFrame_ =
      static_cast<TConfigConnectionSettingsFrame*>(map_->Section(TSectionId::ConnectionSettings));
  // The configuration's chapters are built when first needed, or in idle time once the window is up.
  connect(map_, &TSectionsMap::AllChaptersBuilt, this, [this] { ChaptersBuilt(); });
  WorkLog()->SetDocumentsFolder(Q(KnownFolders().DocumentsFolder()));

  CreateActions();
  CreateMenus();
  CreateToolBars();
  CreateStatusBar();

  passwordLevels_ = TPasswordPossibleLevels;
  AddConfiguratorDeviceTypes(options_);
  lblResult_->clear();
  ConnectNotifications();
  commons_.SetMainWindow(notifications_);
  caption_ = QString::fromUtf8(kApplicationTitle);
  setWindowTitle(caption_);
  RememberMainWindowCaption(caption_);
  SelectChapter(0);
  WorkLog()->RegisterStatusPanel(panels_[0]);
  RefreshActions();
  LoadSettings();
  fileName_ = UntitledFileName();
  changes_ = new TUnsavedChanges(
      parameters_, map_, [this](TParametersList& list) { CollectDataSet(TDataSetKind::All, list); },
      [this] { return ExchangeRunning(); }, this);
  // Until every chapter is built nobody can have changed a value.
  changes_->SetReady([this] { return map_->AllBuilt(); });
  connect(changes_, &TUnsavedChanges::ModifiedChanged, this,
          [this](bool modified) { setWindowModified(modified || !readUnsaved_.empty()); });
  // Before any read the sections hold what a new meter holds, so a configuration can be prepared
  // and saved without a meter.
  FillFactoryConfigurationIntoControls();
  MarkClean();
  PlaceOnScreen();
}

void TMainForm::EnsureBuilt() { map_->BuildAll(); }

void TMainForm::ChaptersBuilt() {
  // The device information names the model of the connection the values came over.
  static_cast<TConfigDeviceInfoFrame*>(map_->Section(TSectionId::DeviceInfo))->DeviceModelName = [this] {
    const TccnConnection* connection = commons_.ConnectionSettings().CurrentConnection();
    return connection ? Q(MeterModelName(*connection)) : QString();
  };
  // The new controls show what the working storage holds: every operation that changes it builds
  // the chapters first, so that is what they would have shown had they been there from the start.
  TParametersList all;
  for (int i = 0; i < ParameterCount; ++i) all.Add(parameters_.Param(i));
  parameters_.Drivers().GUI()->SetValuesIntoControls(&all);
  changes_->TakePendingClean();
  SetSectionsEditable(!ExchangeRunning());
  viewSizes_->Adopt(map_);
}

void TMainForm::BuildInIdleTime() {
  // One chapter at a time, so that the window keeps answering meanwhile.
  if (map_->BuildNextChapter()) QTimer::singleShot(0, this, [this] { BuildInIdleTime(); });
}

TMainForm::~TMainForm() {
  // Nothing goes while an exchange still uses it: the thread is stopped and joined first.
  if (job_) {
    notifications_->Stop();
    job_->Stop();
  }
  commons_.ThreadManager().WaitForThread();
  job_.reset();
  commons_.SetMainWindow(nullptr);
  if (!settingsSaved_) {
    try {
      settingsSaved_ = true;
      SaveConnectionList();
      // A window never shown has no place of its own to keep.
      if (shownOnce_) SaveWindowPlacement();
    } catch (const std::exception&) {
      // Nobody is left to tell.
    }
  }
}

QAction* TMainForm::NewAction(const QString& caption, const char* name, std::function<void()> slot) {
  auto* action = Named(new QAction(caption, this), name);
  action->setStatusTip(caption);
  connect(action, &QAction::triggered, this, [slot = std::move(slot)] { slot(); });
  return action;
}

void TMainForm::CreateActions() {
  QStyle* s = style();
  actNew_ = NewAction(QStringLiteral("Новая конфигурация"), "actNew", [this] { NewConfiguration(); });
  actNew_->setIcon(s->standardIcon(QStyle::SP_FileIcon));
  actNew_->setShortcut(QKeySequence::New);
  actOpen_ = NewAction(QStringLiteral("Открыть"), "actOpen", [this] { OpenFile(); });
  actOpen_->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
  actOpen_->setShortcut(QKeySequence::Open);
  for (const TDataSetDesc& set : DataSets()) {
    const auto k = static_cast<size_t>(set.Kind);
    actSave_[k] = NewAction(QString::fromUtf8(kSaveCaptions[k]), kSaveNames[k],
                            [this, kind = set.Kind] { SaveDataSet(kind); });
  }
  actSave_[0]->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
  actSave_[0]->setShortcut(QKeySequence::Save);
  actExportText_ = NewAction(QStringLiteral("Экспорт в текст…"), "actExportText", [this] { ExportText(); });
  actReport_ = NewAction(QStringLiteral("Отчёт о наладке…"), "actCommissioningReport",
                         [this] { SaveCommissioningReport(); });
  actReport_->setEnabled(false);
  actExit_ = NewAction(QStringLiteral("Выход"), "actExit", [this] { close(); });
  actExit_->setIcon(s->standardIcon(QStyle::SP_DialogCloseButton));

  auto* chapters = new QActionGroup(this);
  for (int c = 0; c < ChapterCount; ++c) {
    actChapter_[c] = NewAction(QStr(Chapters()[c].Caption), "", [this, c] { SelectChapter(c); });
    actChapter_[c]->setObjectName(QStringLiteral("actChapter%1").arg(c));
    actChapter_[c]->setData(c);  // the tag
    actChapter_[c]->setCheckable(true);
    chapters->addAction(actChapter_[c]);
  }

  actLinkCheck_ = NewAction(QStringLiteral("Проверка связи"), "actLinkCheck", [this] { CheckLink(); });
  actLinkCheck_->setIcon(s->standardIcon(QStyle::SP_DriveNetIcon));
  actWritePassword_ =
      NewAction(QStringLiteral("Записать пароль"), "actWritePassword", [this] { WriteNewPassword(); });
  static const char* const kReadNames[] = {"actReadTab", "actReadSection", "actReadChapter"};
  static const char* const kWriteNames[] = {"actWriteTab", "actWriteSection", "actWriteChapter"};
  for (int scope = 0; scope < 3; ++scope) {
    const auto sc = static_cast<TExchangeScope>(scope);
    actRead_[scope] = NewAction(QString::fromUtf8(kReadCaptions[scope]), kReadNames[scope],
                                [this, sc] { ReadWriteScope(sc, TSectionOperation::Read); });
    actWrite_[scope] = NewAction(QString::fromUtf8(kWriteCaptions[scope]), kWriteNames[scope],
                                 [this, sc] { ReadWriteScope(sc, TSectionOperation::Write); });
  }
  actReadAll_ = NewAction(QStringLiteral("Считать всё"), "actReadAll", [this] { ReadAll(); });
  for (const TDataSetDesc& set : DataSets()) {
    const auto k = static_cast<size_t>(set.Kind);
    actCompare_[k] =
        NewAction(QStr(set.Name), kCompareNames[k], [this, kind = set.Kind] { CompareWithMeter(kind); });
  }
  actStop_ = NewAction(QStringLiteral("Остановить обмен данными"), "actStop", [this] { StopExchange(); });
  actStop_->setIcon(s->standardIcon(QStyle::SP_BrowserStop));
  actStop_->setShortcut(Qt::Key_Escape);
  actRestartDevice_ =
      NewAction(QStringLiteral("Перезагрузить прибор"), "actRestartDevice", [this] { RestartDevice(); });
  actRestartInterfaces_ = NewAction(QStringLiteral("Перезагрузить интерфейсы и протоколы"),
                                    "actRestartInterfaces", [this] { RestartInterfaces(); });
  actWorkLog_ = NewAction(QStringLiteral("Протокол работы"), "actWorkLog", [this] { SelectChapter(6); });
  actSettings_ = NewAction(QStringLiteral("Настройки"), "actSettings", [this] { ShowSettings(); });
  actFindParameter_ =
      NewAction(QStringLiteral("Найти параметр..."), "actFindParameter", [this] { FindParameterAndShow(); });
  actFindParameter_->setShortcut(QKeySequence::Find);
  actFindParameter_->setIcon(s->standardIcon(QStyle::SP_FileDialogContentsView));
  actWhatsNew_ = NewAction(QStringLiteral("Что нового"), "actWhatsNew", [this] { ShowWhatsNew(); });
  actWhatsNew_->setIcon(s->standardIcon(QStyle::SP_MessageBoxInformation));
  actManual_ =
      NewAction(QStringLiteral("Руководство пользователя"), "actManual", [this] { ShowManual(this); });
  actManual_->setShortcut(QKeySequence::HelpContents);
  actManual_->setIcon(s->standardIcon(QStyle::SP_DialogHelpButton));
  actAbout_ = NewAction(QStringLiteral("О программе"), "actAbout", [this] { ShowAbout(this); });
  // F5 and F9 read and write the first scope there is, as the tool bar's buttons do. These two hold
  // the keys; the key itself is bound to that first scope's action (RefreshToolButton), the one
  // the menus show it beside. Two live bindings of one key cancel each other whenever both are in
  // reach (the menu bar keeps the focus after its menus were used from the keyboard).
  actReadDefault_ = NewAction(QStringLiteral("Считать"), "actReadDefault", [this] { tbRead_->click(); });
  actReadDefault_->setShortcut(Qt::Key_F5);
  actWriteDefault_ = NewAction(QStringLiteral("Записать"), "actWriteDefault", [this] { tbWrite_->click(); });
  actWriteDefault_->setShortcut(Qt::Key_F9);
  // Every action's hint names its shortcut.
  for (QAction* action : findChildren<QAction*>())
    if (!action->shortcut().isEmpty())
      action->setToolTip(action->text() + QStringLiteral(" (") +
                         action->shortcut().toString(QKeySequence::NativeText) + QStringLiteral(")"));
}

void TMainForm::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("&Файл"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addAction(actNew_);
  file->addAction(actOpen_);
  file->addSeparator();
  for (QAction* save : actSave_) file->addAction(save);
  file->addAction(actExportText_);
  file->addSeparator();
  file->addAction(actReport_);
  file->addSeparator();
  file->addAction(actExit_);

  QMenu* chapters = menuBar()->addMenu(QStringLiteral("&Разделы"));
  chapters->setObjectName(QStringLiteral("mnuChapters"));
  for (QAction* chapter : actChapter_) chapters->addAction(chapter);
  chapters->addSeparator();
  chapters->addAction(actFindParameter_);

  QMenu* control = menuBar()->addMenu(QStringLiteral("&Управление"));
  control->setObjectName(QStringLiteral("mnuControl"));
  control->addAction(actLinkCheck_);
  control->addAction(actWritePassword_);
  control->addSeparator();
  for (QAction* read : actRead_) control->addAction(read);
  control->addAction(actReadAll_);
  control->addSeparator();
  for (QAction* write : actWrite_) control->addAction(write);
  control->addSeparator();
  QMenu* compare = control->addMenu(QStringLiteral("Сравнить с прибором"));
  compare->setObjectName(QStringLiteral("mnuCompare"));
  for (QAction* set : actCompare_) compare->addAction(set);
  control->addSeparator();
  control->addAction(actStop_);
  control->addSeparator();
  control->addAction(actRestartDevice_);
  control->addAction(actRestartInterfaces_);
  control->addSeparator();
  control->addAction(actWorkLog_);

  QMenu* service = menuBar()->addMenu(QStringLiteral("С&ервис"));
  service->setObjectName(QStringLiteral("mnuService"));
  service->addAction(actSettings_);
  QMenu* help = menuBar()->addMenu(QStringLiteral("&Справка"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  help->addAction(actManual_);
  help->addAction(actWhatsNew_);
  help->addSeparator();
  help->addAction(actAbout_);
  for (QMenu* menu : {file, chapters, control, service, help}) KeepMnemonics(menu);
}

void TMainForm::CreateToolBars() {
  QToolBar* bar = addToolBar(QStringLiteral("Главная"));
  bar->setObjectName(QStringLiteral("tbMain"));
  bar->setMovable(false);
  bar->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  bar->addAction(actOpen_);
  bar->addAction(actSave_[0]);
  bar->addSeparator();
  bar->addAction(actLinkCheck_);
  auto makeScopeButton = [this, bar](const QString& caption, const char* name,
                                     const std::array<QAction*, 3>& scopes, QStyle::StandardPixmap icon,
                                     QAction* last) {
    auto* button = Named(new QToolButton(bar), name);
    button->setText(caption);
    button->setIcon(style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    for (QAction* scope : scopes) menu->addAction(scope);
    if (last != nullptr) {
      menu->addSeparator();
      menu->addAction(last);
    }
    button->setMenu(menu);
    KeepMnemonics(menu, menuBar()->findChild<QMenu*>(QStringLiteral("mnuControl")));
    // A click runs the first scope that is there.
    connect(button, &QToolButton::clicked, this, [scopes] {
      for (QAction* scope : scopes)
        if (scope->isVisible()) {
          if (scope->isEnabled()) scope->trigger();
          return;
        }
    });
    bar->addWidget(button);
    return button;
  };
  tbRead_ = makeScopeButton(QStringLiteral("Считать"), "tbRead", actRead_, QStyle::SP_ArrowDown, actReadAll_);
  tbWrite_ = makeScopeButton(QStringLiteral("Записать"), "tbWrite", actWrite_, QStyle::SP_ArrowUp, nullptr);
  // The two lists' scopes stay alike (the keys move through them the same way); the read's ends
  // with the read of everything, which has no write beside it; the comparison is in "Управление".
  bar->addAction(actStop_);
  bar->addSeparator();
  bar->addAction(actWhatsNew_);
  bar->addAction(actExit_);
  // The file and help buttons show their pictures only (their hints name them), so that the
  // result label keeps its place on the bar.
  for (QAction* action : {actOpen_, actSave_[0], actWhatsNew_, actExit_})
    if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
      button->setToolButtonStyle(Qt::ToolButtonIconOnly);
  auto* spacer = new QWidget(bar);
  spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
  bar->addWidget(spacer);
  lblResultCaption_ = new QLabel(QStringLiteral("Результат обмена:"), bar);
  lblResultCaption_->setObjectName(QStringLiteral("lblResultCaption"));
  bar->addWidget(lblResultCaption_);
  lblResult_ = new QLabel(bar);
  lblResult_->setObjectName(QStringLiteral("lblResult"));
  lblResult_->setMinimumWidth(kResultMinWidth);
  QFont bold = lblResult_->font();
  bold.setBold(true);
  lblResult_->setFont(bold);
  lblResult_->setContentsMargins(6, 0, 6, 0);
  bar->addWidget(lblResult_);

  addToolBarBreak();
  QToolBar* sections = addToolBar(QStringLiteral("Разделы"));
  sections->setObjectName(QStringLiteral("tbChapters"));
  sections->setMovable(false);
  sections->setToolButtonStyle(Qt::ToolButtonTextOnly);
  for (QAction* chapter : actChapter_) sections->addAction(chapter);
}

void TMainForm::CreateStatusBar() {
  // While an exchange runs, the progress takes the place of the connection and file panels:
  // commands done of all on the bar, bytes, time gone and left beside it.
  progressPanel_ = new QWidget(this);
  progressPanel_->setObjectName(QStringLiteral("stbProgress"));
  auto* progressLayout = new QHBoxLayout(progressPanel_);
  progressLayout->setContentsMargins(0, 0, 0, 0);
  pbExchange_ = new QProgressBar(progressPanel_);
  pbExchange_->setObjectName(QStringLiteral("pbExchange"));
  pbExchange_->setFixedWidth(140);
  pbExchange_->setTextVisible(true);
  pbExchange_->setFormat(QStringLiteral("%v из %m"));
  lblProgress_ = new QLabel(progressPanel_);
  lblProgress_->setObjectName(QStringLiteral("lblProgress"));
  progressLayout->addWidget(pbExchange_);
  progressLayout->addWidget(lblProgress_, 1);
  // The panels share the bar's width: the work log's latest line and the latest thing done take
  // the most. A text wider than its panel loses letters of its words, never a number; the whole
  // text is the panel's hint.
  static const int kStretch[] = {3, 2, 3};
  for (int i = 0; i < 3; ++i) {
    QLabel* panel = i < 2 ? new TWordElidingLabel(this) : new QLabel(this);
    panel->setObjectName(QStringLiteral("stbPanel%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    panel->setMinimumWidth(120);
    panel->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Permanent, so that a hint shown for a tool button or a menu item never hides them.
    statusBar()->addPermanentWidget(panel, kStretch[i]);
    panels_[i] = panel;
    // Permanent as well, right after the log panel, so that a hint does not hide it either.
    if (i == 0) statusBar()->addPermanentWidget(progressPanel_, 1);
  }
  progressPanel_->hide();
  progressTimer_ = new QTimer(this);
  progressTimer_->setInterval(1000);
  connect(progressTimer_, &QTimer::timeout, this, [this] { RefreshProgressText(); });
}

void TMainForm::ConnectNotifications() {
  connect(notifications_, &TGuiNotifications::ExchangeStateChanged, this,
          [this](TExchangeState state, const std::optional<QString>&) { ExchangeStateChanged(state); });
  connect(notifications_, &TGuiNotifications::JobEndArrived, this,
          [this](const std::shared_ptr<const TJobResult>& result) { JobEnded(result); });
  connect(notifications_, &TGuiNotifications::WorkLogLineArrived, this,
          [this](TLogLineKind kind, const QString& text) { WorkLogLine(kind, text); });
  connect(notifications_, &TGuiNotifications::ParametersToShow, this,
          [this](const TParametersList& list) { DisplayParameters(list); });
  connect(notifications_, &TGuiNotifications::ProgressArrived, this,
          [this](const TExchangeProgress& progress) { ShowProgress(progress); });
  connect(notifications_, &TGuiNotifications::VerificationTextArrived, this,
          [this](TVerificationTextKind kind, const QString& text) { RepresentVerificationFail(kind, text); });
  notifications_->SetPasswordHandler([this](int level) { return PasswordRequested(level); });
  connect(&TSectionNotifications::Instance(), &TSectionNotifications::SectionActivated, this,
          [this](TSectionKind kind, TConfigAncestorFrame* frame) { SetActiveFrame(kind, frame); });
  connect(
      &TSectionNotifications::Instance(), &TSectionNotifications::ExchangeRequested, this,
      [this](TSectionOperation operation, const TParametersList& list) { StartExchange(operation, &list); });
}

void TMainForm::LoadSettings() {
  // The program's folders are there from the start (failures are ignored).
  KnownFolders().CreateFolders();
  TProgramIniFile ini;
  placement_ = ini.ReadWindowPlacement();
  viewSizes_ = new TViewSizes(this, placement_.Sizes);
  viewSizes_->Adopt(map_);
  lastConnection_ = listSettings_.LoadAtStart(ini, connectionFrame_->ConnectionList());
  if (listSettings_.StoredListUnreadable())
    WorkLog()->AddLine(TLogLineKind::Error, listSettings_.LoadError());
  connectionFrame_->CreateConnectionsGUI(&options_);
  WatchStoredConnectionList();
  // The command-line configurator may change the same list: every change is saved when made.
  connectionFrame_->ListView()->OnListChanged = [this] {
    try {
      SaveConnectionList();
    } catch (const std::exception& e) {
      ShowError(QString::fromUtf8(e.what()));
    }
  };
}

void TMainForm::SaveSettings() {
  settingsSaved_ = true;
  SaveConnectionList();
  SaveWindowPlacement();
}

TProtokolFrame* TMainForm::WorkLog() const { return LogOf(map_); }

// Window events ----------------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    connectionFrame_->SelectConnection(lastConnection_);
    // The chapters not shown yet are built after the first paint.
    QTimer::singleShot(kIdleBuildDelayMs, this, [this] { BuildInIdleTime(); });
  }
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  RefreshLastPanel();
}

void TMainForm::changeEvent(QEvent* event) {
  QMainWindow::changeEvent(event);
  if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
    try {
      TakeStoredConnectionChanges();
    } catch (const std::exception&) {
      // Looked at again at the next change or activation.
    }
  }
}

void TMainForm::closeEvent(QCloseEvent* event) {
  if (ExchangeRunning()) {
    if (AskYesNo(QString::fromUtf8(kExitDuringExchange)) != mrYes) {
      event->ignore();
      return;
    }
    StopExchange();
    if (ExchangeRunning()) {
      // The stop timed out: the thread still ends on its own (it has been told to stop and nobody
      // is asked for a password any more); nothing is torn down before it has.
      notifications_->Stop();
      commons_.ThreadManager().WaitForThread();
    }
  }
  if (!ConfirmLosingChanges()) {
    event->ignore();
    return;
  }
  try {
    SaveSettings();
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
  event->accept();
}

// Notifications ----------------------------------------------------------------------------------

void TMainForm::ExchangeStateChanged(TExchangeState state) {
  RefreshActions();
  switch (state) {
    case TExchangeState::Running:
      SetResult(QStringLiteral("Выполнение..."), kNavy);
      progress_ = {};
      progressClock_.start();
      pbExchange_->setRange(0, 1);
      pbExchange_->setValue(0);
      RefreshProgressText();
      panels_[1]->hide();
      panels_[2]->hide();
      progressPanel_->show();
      progressTimer_->start();
      break;
    case TExchangeState::StopRequested:
      break;
    case TExchangeState::Idle:
      progressTimer_->stop();
      progressPanel_->hide();
      panels_[1]->show();
      panels_[2]->show();
      break;
    default:
      SetResult(QStringLiteral("Неизвестно"), Qt::black);
      break;
  }
}

void TMainForm::JobEnded(const std::shared_ptr<const TJobResult>& ended) {
  // The job goes once the window has taken in its end; it is done with the exchange by now.
  const std::unique_ptr<TMeterJob> job = std::move(job_);
  const TJobResult& result = *ended;
  const bool intoProgram = result.Kind == TJobKind::Read || result.Kind == TJobKind::LinkCheck;
  if (intoProgram) {
    // What the read brought but its checks did not pass, before the look at the controls below
    // takes their older content over it.
    ShowReadRefused(result.Brought, result.Refused);
    // A read into a configuration without edits leaves it without edits (what a read brought
    // stays unsaved all the same).
    if (!changes_->Modified()) {
      changes_->MarkClean();
      RefreshTitle();
    }
  }
  // A read is a backup of the meter until a save takes it.
  if (result.Kind == TJobKind::Read && !result.Brought.empty()) {
    readUnsaved_.insert(result.Brought.begin(), result.Brought.end());
    readFromMeter_.insert(result.Brought.begin(), result.Brought.end());
    const int32_t number = result.FactoryNumber();
    meterTitle_ = QStringLiteral("Прибор №%1, прочитан %2")
                      .arg(number)
                      .arg(QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    // A save proposes the meter's number and the day of the read.
    const QString day = Q(ProtocolDateForFileName(result.EndedAt));
    meterFileStem_ =
        QStringLiteral("Прибор %1").arg(number) + (day.isEmpty() ? QString() : QLatin1Char(' ') + day);
    RefreshTitle();
  }
  // The last panel tells the latest of what was done: this job, or a file opened or saved.
  if (result.Started()) ShowActionPanel(Q(result.SummaryText()));
  if (result.HasReport() && result.Started())
    lastReport_ = std::make_unique<TCommissioningReport>(CommissioningReportOf(result));
  if (result.Kind == TJobKind::Compare && comparison_)
    QTimer::singleShot(0, this, [this, ended] { FinishComparison(*ended); });

  const QColor color = result.Outcome == TJobOutcome::Succeeded ? kGreen : kRed;
  SetResult(Q(result.OutcomeText()), color);
  const QString counts = Q(result.CountsText());
  lblResult_->setToolTip(counts);
  if (result.Kind == TJobKind::LinkCheck && result.Outcome == TJobOutcome::Succeeded) {
    WorkLog()->AddLine(TLogLineKind::Event, result.LinkSummary);
    if (!result.ModelMismatch.empty())
      WorkLog()->AddLine(TLogLineKind::Attempt, Format(kModelMismatchWarningText, {result.ModelMismatch}));
    // The result names the meter's number and firmware where it is looked for; the whole answer
    // (the model's long description too) is its hint and the work log's line.
    const int32_t number = result.FactoryNumber();
    const QString version = Q(result.Firmware);
    SetResult((number > 0 ? QStringLiteral("Успешно: №%1, v%2").arg(number).arg(version)
                          : QStringLiteral("Успешно: v%1").arg(version)),
              kGreen);
    lblResult_->setToolTip(Q(result.LinkSummary));
  }
  if (notifications_->Stopped()) notifications_->Restart();
  RefreshActions();
  RefreshReadMarks();
  // A save waited for this read of the chapters it lacked: it goes on once the read has done
  // well, and asks again about any chapter still not read.
  if (const std::optional<TDataSetKind> save = std::exchange(saveAfterRead_, std::nullopt);
      save && result.Kind == TJobKind::Read && result.Outcome == TJobOutcome::Succeeded)
    QTimer::singleShot(0, this, [this, kind = *save] { SaveDataSet(kind); });
  // What the sections hold that the write left out, and why (a "Запись ..." box not ticked): in the
  // final message when there is one, and beside the result and the latest thing done always.
  const QString leftOut = LeftOutMessage(result);
  if (!leftOut.isEmpty()) {
    lblResult_->setToolTip(counts.isEmpty() ? leftOut : counts + QStringLiteral("\r\n") + leftOut);
    ShowActionPanel(Q(result.SummaryText()) + QLatin1Char(' ') + leftOut);
  }
  if (result.FinalMessage)
    ShowError(Q(*result.FinalMessage) + (counts.isEmpty() ? QString() : QStringLiteral("\r\n") + counts) +
              (leftOut.isEmpty() ? QString() : QStringLiteral("\r\n") + leftOut));
}

QString TMainForm::LeftOutMessage(const TJobResult& result) {
  const QString text = Q(result.LeftOutText());
  return text.isEmpty() ? text : text + QLatin1Char('.');
}

void TMainForm::SetActiveFrame(TSectionKind kind, TConfigAncestorFrame* frame) {
  // A chapter built meanwhile says nothing about what is shown.
  if (frame != nullptr && currentChapter_ >= 0 && !map_->widget(currentChapter_)->isAncestorOf(frame)) return;
  switch (kind) {
    case TSectionKind::Ancestor:
      currentSectionFrame_ = nullptr;
      currentTabFrame_ = nullptr;
      break;
    case TSectionKind::Section:
      currentSectionFrame_ = frame;
      currentTabFrame_ = nullptr;
      break;
    case TSectionKind::Union:
      currentSectionFrame_ = frame;
      break;
    case TSectionKind::Separate:
      currentTabFrame_ = frame;
      break;
    default:
      throw Exception("TMainForm.SetActiveFrame");
  }
  RefreshActions();
}

void TMainForm::WorkLogLine(TLogLineKind kind, const QString& text) { WorkLog()->AddLine(kind, text); }

int TMainForm::PasswordRequested(int level) {
  // The exchange thread waits for this answer: whatever happens, it gets one.
  try {
    if (level != 1 && level != 2)
      throw Exception("Невозможно выполнить запрос на установку пароля неизвестного уровня");
    std::string password;
    const int entered = AskPasswordForExchange(level, &password, this);
    if (entered == 0) return 0;
    if (entered != 1 && entered != 2) throw Exception("Установлен пароль неизвестного уровня");
    commons_.ConnectionSettings().Passwords().SetPassword(entered, password);
    return entered;
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
    return 0;
  }
}

void TMainForm::DisplayParameters(const TParametersList& list) {
  const bool keepClean = !changes_->Modified();
  parameters_.DriversManager().DisplayParameters(std::make_unique<TParametersList>(list));
  // Values read from the meter just now: its clock against the computer's.
  if (job_ && list.Contains(parameters_.Param(pi::CurrentDateTime)))
    static_cast<TConfigDateTimeFrame*>(map_->Section(TSectionId::DateTime))->DataFrame()->ShowClockOffset();
  // While a job runs the storage is not looked at; its end marks the values clean.
  if (keepClean && !job_) MarkClean();
}

void TMainForm::ShowProgress(const TExchangeProgress& progress) {
  progress_ = progress;
  pbExchange_->setRange(0, std::max(1, progress.CommandsTotal));
  pbExchange_->setValue(progress.CommandsDone);
  RefreshProgressText();
}

void TMainForm::RefreshProgressText() {
  const int64_t elapsed = progressClock_.isValid() ? progressClock_.elapsed() : 0;
  // The thread's own time of the report is the better one when it is the later.
  const int64_t now = std::max<int64_t>(elapsed, progress_.ElapsedMs);
  lblProgress_->setText(QStr(ExchangeProgressBytesAndTime(progress_, now)));
  progressPanel_->setToolTip(QStr(ExchangeProgressText(progress_, now)));
}

void TMainForm::RepresentVerificationFail(TVerificationTextKind kind, const QString& text) {
  switch (kind) {
    case TVerificationTextKind::FailedGroupAfterRead:
      // The verifier names the parameter in index markup: the grid draws it, the saved file spells it.
      WorkLog()->Manager().AddMarkupLine(TLogLineKind::Error,
                                         "Не пройдена верификация: " + text.toStdString());
      break;
    case TVerificationTextKind::WriteStopped:
      ShowRefusedValues(text);
      break;
    case TVerificationTextKind::ReadSummary:
      ShowError(text);
      break;
    default:
      throw Exception("TMainForm.RepresentVerificationFail");
  }
}

void TMainForm::ShowRefusedValues(const QString& text) {
  std::vector<TRefusedValue> refused;
  if (checkedBeforeWrite_ && parameters_.Drivers().Verifier())
    refused = RefusedBeforeWriting(*parameters_.Drivers().Verifier(), *checkedBeforeWrite_);
  PresentRefused(refused, text);
}

bool TMainForm::RefuseEntries(const TParametersList& list, QString* first) {
  const TCustomDriverGUI* gui = parameters_.Drivers().GUI();
  if (gui == nullptr) return false;
  std::vector<TRefusedValue> refused;
  std::vector<const QWidget*> seen;
  for (const TIndexedParameter* p : list) {
    const QWidget* control = ControlOfParameter(*gui, p->Index);
    if (!HasFieldMark(control, TFieldMark::Entry) ||
        std::find(seen.begin(), seen.end(), control) != seen.end())
      continue;
    seen.push_back(control);
    TRefusedValue value;
    value.Index = p->Index;
    value.Members = {p->Index};
    const std::string name = parameters_.Drivers().Names() ? parameters_.Drivers().Names()->Name(p->Index)
                                                           : "#" + std::to_string(p->Index);
    value.Message = "Параметр \"" + name + "\". " + FieldMarkText(control, TFieldMark::Entry).toStdString();
    refused.push_back(std::move(value));
  }
  if (refused.empty()) return false;
  checkedBeforeWrite_.reset();
  const QString message = QString::fromStdString(refused.front().Message);
  if (first != nullptr) *first = message;
  PresentRefused(refused, message);
  return true;
}

void TMainForm::PresentRefused(const std::vector<TRefusedValue>& refused, const QString& text) {
  if (refused.size() <= 1) {
    ShowError(text);
    if (!refused.empty()) GoToParameter(refused.front().Index);
    return;
  }
  // Every refused field is marked; the one chosen is shown.
  for (const TRefusedValue& value : refused)
    for (int index : LeadingMembers(value.Members))
      if (QWidget* control = ControlOfParameter(*parameters_.Drivers().GUI(), index)) {
        MarkRefused(control);
        break;
      }
  const int chosen = ChooseRefusedValue(refused, this);
  if (chosen >= 0) GoToParameter(refused[static_cast<size_t>(chosen)].Index);
}

void TMainForm::ShowReadRefused(const std::vector<int>& brought, const std::vector<int>& refused) {
  const std::unordered_set<int> again(brought.begin(), brought.end());
  TParameterValues kept;
  for (int index : readRefused_.Indexes())
    if (!again.count(index)) kept.Set(index, *readRefused_.Find(index));
  TParametersList list;
  for (int index : refused) list.Add(parameters_.Param(index));
  const TParameterValues now = TParameterValues::Of(*parameters_.Drivers().WorkingStorage(), list);
  for (int index : now.Indexes()) kept.Set(index, *now.Find(index));
  readRefused_ = std::move(kept);
  const TCustomDriverGUI* gui = parameters_.Drivers().GUI();
  if (gui == nullptr || refused.empty()) return;
  parameters_.Drivers().GUI()->SetValuesIntoControls(&list);
  // Each is marked, with its check's message where the checks still name one.
  const QString refusal = QStringLiteral("Значение, считанное из прибора, не прошло проверку");
  std::unordered_map<int, QString> why;
  if (parameters_.Drivers().Verifier())
    for (const TRefusedValue& value : RefusedBeforeWriting(*parameters_.Drivers().Verifier(), list))
      for (int index : value.Members)
        why.emplace(index, refusal + QStringLiteral(": ") + Q(IndexMarkupToUnicode(value.Message)));
  for (int index : refused) {
    const auto found = why.find(index);
    MarkRefused(ControlOfParameter(*gui, index), TFieldMark::ReadRefused,
                found != why.end() ? found->second : refusal + QLatin1Char('.'));
  }
}

bool TMainForm::KeptAsRead(int index) const {
  if (readRefused_.Find(index) == nullptr) return false;
  const TCustomDriverGUI* gui = parameters_.Drivers().GUI();
  const QWidget* control = gui != nullptr ? ControlOfParameter(*gui, index) : nullptr;
  return control == nullptr || MarkedAndUnchanged(control, TFieldMark::ReadRefused);
}

void TMainForm::PutKeptAsRead(const TParameterValues& kept) {
  TCustomDriverStorage& working = *parameters_.Drivers().WorkingStorage();
  for (int index : kept.Indexes()) {
    const std::vector<uint8_t>& read = *kept.Find(index);
    const std::span<uint8_t> bytes = working.ElementAt(index)->Bytes();
    std::copy_n(read.begin(), std::min(read.size(), bytes.size()), bytes.begin());
  }
}

TParameterValues TMainForm::KeptAsRead(const TParametersList& list) const {
  TParameterValues kept;
  for (const TIndexedParameter* p : list)
    if (KeptAsRead(p->Index)) kept.Set(p->Index, *readRefused_.Find(p->Index));
  return kept;
}

bool TMainForm::GoToParameter(int index) {
  if (!parameters_.Drivers().GUI()) return false;
  EnsureBuilt();
  std::vector<int> candidates{index};
  // A group is checked by its host, whose own control may be another member's.
  if (parameters_.Drivers().Verifier() && checkedBeforeWrite_)
    for (const TRefusedValue& value :
         RefusedBeforeWriting(*parameters_.Drivers().Verifier(), *checkedBeforeWrite_))
      if (value.Index == index) candidates = LeadingMembers(value.Members);
  QWidget* control = nullptr;
  for (int candidate : candidates)
    if ((control = ControlOfParameter(*parameters_.Drivers().GUI(), candidate)) != nullptr) break;
  if (control == nullptr) return false;
  ShowControl(control);
  MarkRefused(control);
  return true;
}

std::vector<int> TMainForm::LeadingMembers(std::vector<int> members) {
  // A check between two fields is the fault of the one the user moved, not of its partner.
  std::stable_partition(members.begin(), members.end(),
                        [this](int index) { return changes_->Changed(index); });
  return members;
}

void TMainForm::ShowControl(QWidget* control) {
  for (int chapter = 0; chapter < ChapterCount; ++chapter)
    if (QWidget* page = map_->widget(chapter); page && page->isAncestorOf(control)) {
      SelectChapter(chapter);
      break;
    }
  TSectionsMap::ShowPagesOf(control);
  control->setFocus(Qt::OtherFocusReason);
}

bool TMainForm::ShowParameter(int index) {
  if (!parameters_.Drivers().GUI()) return false;
  EnsureBuilt();
  QWidget* control = ControlOfParameter(*parameters_.Drivers().GUI(), index);
  if (control == nullptr) return false;
  ShowControl(control);
  RevealParameter(*parameters_.Drivers().GUI(), index);
  return true;
}

void TMainForm::FindParameterAndShow() {
  TDrivers& drivers = parameters_.Drivers();
  if (!search_) search_ = std::make_unique<TParameterSearch>(drivers.Names());
  const TPresentation presentation(drivers.Names());
  const TCustomDriverStorage& working = *drivers.WorkingStorage();
  const TStoredBytesOf others = StoredBytesOf(working);
  const auto valueOf = [&](int index) {
    if (IsSecretParameter(index)) return QString::fromUtf8(kSecretValueText);
    try {
      return Q(presentation.Present(index, working.ElementAt(index)->Bytes(), others));
    } catch (const std::exception&) {
      return QString();
    }
  };
  TFindParameterForm form(*search_, valueOf, this);
  form.Query()->setText(lastQuery_);
  form.Query()->selectAll();
  const int accepted = TModalSeam::Exec(form);
  lastQuery_ = form.Query()->text();
  if (accepted == QDialog::Accepted && form.Chosen() >= 0) ShowParameter(form.Chosen());
}

// Actions ----------------------------------------------------------------------------------------

bool TMainForm::ExchangeRunning() const { return job_ != nullptr; }

void TMainForm::RefreshActions() {
  const bool running = ExchangeRunning();
  // A value typed while a read runs would be overwritten by it: the sections are read-only then.
  SetSectionsEditable(!running);
  for (QAction* action :
       {actNew_, actOpen_, actLinkCheck_, actWritePassword_, actRestartDevice_, actRestartInterfaces_})
    action->setEnabled(!running);
  for (QAction* save : actSave_) save->setEnabled(!running);
  actExportText_->setEnabled(!running);
  actReport_->setEnabled(!running && lastReport_ != nullptr);
  actStop_->setEnabled(running);
  for (QAction* set : actCompare_) set->setEnabled(!running);
  actReadAll_->setEnabled(!running);
  RefreshScopeActions();
}

void TMainForm::RefreshScopeActions() {
  const bool running = ExchangeRunning();
  const bool chapter = currentChapter_ >= 1 && currentChapter_ <= 5;
  TConfigAncestorFrame* frames[] = {currentTabFrame_, currentSectionFrame_};
  for (int scope = 0; scope < 3; ++scope) {
    bool exists;
    QString name;
    if (scope < 2) {
      exists = frames[scope] != nullptr;
      if (exists) name = frames[scope]->GetSectionName();
    } else {
      exists = chapter;
      if (exists) name = QStr(Chapters()[currentChapter_].Caption);
    }
    for (const bool read : {true, false}) {
      QAction* action = read ? actRead_[scope] : actWrite_[scope];
      const QString plain = QString::fromUtf8(read ? kReadCaptions[scope] : kWriteCaptions[scope]);
      action->setVisible(exists);
      action->setEnabled(exists && !running);
      action->setText(CaptionWithMnemonic(action, plain, exists ? QStringLiteral(": ") + name : QString()));
      action->setToolTip(WithoutMnemonic(action->text()));
      action->setStatusTip(action->toolTip());
    }
  }
  RefreshToolButton(tbRead_, actRead_);
  RefreshToolButton(tbWrite_, actWrite_);
}

void TMainForm::RefreshToolButton(QToolButton* button, const std::array<QAction*, 3>& scopes) {
  QAction* first = nullptr;
  for (QAction* scope : scopes)
    if (scope->isVisible()) {
      first = scope;
      break;
    }
  // The key runs the first scope there is, and the menus show it there.
  QAction* keyAction = button == tbRead_ ? actReadDefault_ : actWriteDefault_;
  const QKeySequence key = keyAction ? keyAction->shortcut() : QKeySequence();
  for (QAction* scope : scopes) scope->setShortcut(scope == first ? key : QKeySequence());
  const QString keyText =
      key.isEmpty() ? QString()
                    : QStringLiteral(" (") + key.toString(QKeySequence::NativeText) + QStringLiteral(")");
  button->setToolTip(WithoutMnemonic(first ? first->text() : button->text()) + keyText);
  button->setEnabled(first != nullptr && first->isEnabled());
}

void TMainForm::ShowNotStarted(const QString& why) {
  SetResult(QString::fromUtf8(kJobFailedText), kRed);
  // A hint draws no index markup.
  lblResult_->setToolTip(Q(IndexMarkupToUnicode(why.toStdString())));
}

void TMainForm::SetResult(const QString& text, const QColor& color) {
  lblResult_->setText(text);
  // The whole result, numbers and all, always has its room on the bar.
  const QMargins margins = lblResult_->contentsMargins();
  lblResult_->setMinimumWidth(std::max(
      kResultMinWidth,
      QFontMetrics(lblResult_->font()).horizontalAdvance(text) + margins.left() + margins.right() + 2));
  lblResult_->setToolTip(QString());
  // A style sheet, since the tool bar's style would not keep a palette colour.
  lblResult_->setStyleSheet(QStringLiteral("color: %1;").arg(color.name()));
}

void TMainForm::SelectChapter(int chapter) {
  if (chapter == currentChapter_) return;
  if (chapter < 0 || chapter >= ChapterCount) throw ECaseOutOfBounds("TMainForm.SelectChapter");
  currentChapter_ = chapter;
  actChapter_[chapter]->setChecked(true);
  currentSectionFrame_ = nullptr;
  currentTabFrame_ = nullptr;
  RefreshScopeActions();
  // The shown page announces its active section (which arrives as SetActiveFrame).
  map_->ShowChapter(chapter);
  RefreshActions();
}

// Service ----------------------------------------------------------------------------------------

void TMainForm::ShowSettings() { ExecuteProgramSettings(this); }

QString TMainForm::ReleaseNotesPath(const QString& programFolder) {
  const QString beside = programFolder + QStringLiteral("/release_notes.txt");
  const QString installed =
      QDir::cleanPath(programFolder + QStringLiteral("/../share/doc/konfigurator/release_notes.txt"));
  return !QFileInfo::exists(beside) && QFileInfo::exists(installed) ? installed : beside;
}

void TMainForm::ShowWhatsNew() {
  const QString& path = WhatsNewPath;
  if (!QFileInfo::exists(path)) {
    ShowError(QStringLiteral("Ошибка. Невозможно открыть файл %1. Файд не существует.").arg(path));
    return;
  }
  if (!OpenDocument || OpenDocument(path)) return;
  // No viewer on this machine: the program shows the notes itself.
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    ShowError(QStringLiteral("Ошибка. Невозможно открыть файл %1.").arg(path));
    return;
  }
  const QByteArray bytes = file.readAll();
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8.decode(bytes);
  // Notes kept in the program's own code page read as such.
  if (utf8.hasError()) text = QString::fromStdString(Cp1251ToUtf8(bytes.toStdString()));
  QDialog notes(this);
  notes.setObjectName(QStringLiteral("WhatsNewForm"));
  notes.setWindowTitle(QStringLiteral("Что нового — ") + caption_);
  auto* layout = new QVBoxLayout(&notes);
  auto* view = new QPlainTextEdit(text, &notes);
  view->setObjectName(QStringLiteral("txtNotes"));
  view->setReadOnly(true);
  layout->addWidget(view);
  const TDialogButtons buttons =
      NewDialogButtons(&notes, QStringLiteral("Закрыть"), "btnClose", QStringLiteral("Отмена"), "btnCancel");
  buttons.Cancel->hide();
  connect(buttons.Box, &QDialogButtonBox::accepted, &notes, &QDialog::accept);
  layout->addWidget(buttons.Box);
  notes.resize(640, 480);
  TModalSeam::Exec(notes);
}
