#include "shell/MainForm.h"

#include <QActionGroup>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>
#include <chrono>

#include "connections/ConfigConnectionSettingsFrame.h"
#include "exchange/Commons.h"
#include "ix/TextCanvas.h"
#include "lum/LumCommandsCatalogue.h"
#include "lum/LumCommandsSystem.h"
#include "params/Drivers.h"
#include "params/ParameterIndexes.h"
#include "sections/SectionsMap.h"
#include "settings/KnownFolders.h"
#include "shell/GuiNotifications.h"
#include "shell/MessageForm.h"
#include "shell/Messages.h"
#include "shell/MinimizeName.h"
#include "shell/ModalSeam.h"
#include "shell/ProgramSettingsForm.h"
#include "shell/ProtokolFrame.h"

namespace {

const char* const kFileExtension = ".tarvik880c";
const char* const kFileFilter = "Конфигуратор Tarvik-8.80L(Vorn) (*.tarvik880c)";
const char* const kReadCaptions[] = {"Считать данные закладки", "Считать данные секции", "Считать данные раздела"};
const char* const kWriteCaptions[] = {"Записать данные закладки", "Записать данные секции", "Записать данные раздела"};
const char* const kSaveCaptions[] = {"Сохранить всё...", "Сохранить конфигурацию...", "Сохранить настройки протоколов...",
                                     "Сохранить настройки протокола МЭК-Канал(1)...",
                                     "Сохранить настройки протокола МЭК-Канал(2)..."};
const char* const kSaveNames[] = {"actSaveAll", "actSaveConfiguration", "actSaveProtocols", "actSaveIEC1", "actSaveIEC2"};
// Asked when the window is closed while the meter is being talked to.
const char* const kExitDuringExchange =
    "Идет обмен данными с прибором.\r\nПрекратить обмен данными и завершить работу программы?";
const QColor kNavy(0, 0, 128);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 128, 0);

// The link check: software versions, build dates and times, modification and design, current input.
constexpr int kLinkCheckParameters[] = {15, 16, 18, 17, 19, 20, 21, 22, 321};

QString Q(const std::string& text) { return QString::fromStdString(text); }

TProtokolFrame* LogOf(const TSectionsMap* map) { return map->WorkLog(); }

}  // namespace

// Creation ---------------------------------------------------------------------------------------

TMainForm::TMainForm(TCommons& commons, QWidget* parent)
    : QMainWindow(parent), commons_(commons), parameters_(commons.Parameters()) {
  setObjectName(QStringLiteral("TMainForm"));
  OpenDocument = [](const QString& path) { return QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
  notifications_ = new TGuiNotifications(this);
  notifications_->setObjectName(QStringLiteral("notifications"));

  map_ = new TSectionsMap(&parameters_, this);
  setCentralWidget(map_);
  connectionFrame_ = static_cast<TConfigConnectionSettingsFrame*>(map_->Section(TSectionId::ConnectionSettings));
  WorkLog()->SetDocumentsFolder(Q(KnownFolders().DocumentsFolder()));

  CreateActions();
  CreateMenus();
  CreateToolBars();
  CreateStatusBar();

  // The designed size is the smallest the window gets.
  resize(1000, 660);
  setMinimumSize(size());
  passwordLevels_ = TPasswordPossibleLevels;
  AddConfiguratorDeviceTypes(options_);
  lblResult_->clear();
  ConnectNotifications();
  commons_.SetMainWindow(notifications_);
  caption_ = QString::fromUtf8(kApplicationTitle);
  setWindowTitle(caption_);
  RememberMainWindowCaption(caption_);
  if (TIxPageControl* configuration = map_->ChapterPages(1)) configuration->setCurrentIndex(0);
  SelectChapter(0);
  WorkLog()->RegisterStatusPanel(panels_[0]);
  RefreshActions();
  LoadSettings();
  setWindowTitle(caption_ + QStringLiteral("  v %1.%2.%3")
                                .arg(KONFIG_VERSION_MAJOR)
                                .arg(KONFIG_VERSION_MINOR)
                                .arg(KONFIG_VERSION_PATCH));
  fileName_ = Q(KnownFolders().DocumentsFolder()) + QStringLiteral("Безымянный") + QString::fromUtf8(kFileExtension);
  if (const QScreen* screen = QGuiApplication::primaryScreen(); screen && qRound(screen->logicalDotsPerInch()) != 96)
    resize(width() + 10, height() + 15);
}

TMainForm::~TMainForm() {
  // Nothing goes while an exchange still uses it: the thread is stopped and joined first.
  if (ExchangeRunning()) {
    notifications_->Stop();
    commons_.ThreadManager().RequestStop();
  }
  commons_.ThreadManager().WaitForThread();
  commons_.SetMainWindow(nullptr);
  if (!settingsSaved_) {
    try {
      SaveSettings();
    } catch (const std::exception&) {
      // Nobody is left to tell.
    }
  }
}

QAction* TMainForm::NewAction(const QString& caption, const char* name, std::function<void()> slot) {
  auto* action = new QAction(caption, this);
  action->setObjectName(QString::fromLatin1(name));
  action->setStatusTip(caption);
  connect(action, &QAction::triggered, this, [slot = std::move(slot)] { slot(); });
  return action;
}

void TMainForm::CreateActions() {
  QStyle* s = style();
  actNew_ = NewAction(QStringLiteral("Новый"), "actNew", [] {});
  actNew_->setVisible(false);
  actNew_->setEnabled(false);
  actOpen_ = NewAction(QStringLiteral("Открыть"), "actOpen", [this] { OpenFile(); });
  actOpen_->setIcon(s->standardIcon(QStyle::SP_DialogOpenButton));
  for (int k = 0; k < 5; ++k) actSave_[k] = NewAction(QString::fromUtf8(kSaveCaptions[k]), kSaveNames[k], [this, k] { SaveDataSet(k); });
  actSave_[0]->setIcon(s->standardIcon(QStyle::SP_DialogSaveButton));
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
  actWritePassword_ = NewAction(QStringLiteral("Записать пароль"), "actWritePassword", [this] { WriteNewPassword(); });
  static const char* const kReadNames[] = {"actReadTab", "actReadSection", "actReadChapter"};
  static const char* const kWriteNames[] = {"actWriteTab", "actWriteSection", "actWriteChapter"};
  for (int scope = 0; scope < 3; ++scope) {
    const auto sc = static_cast<TExchangeScope>(scope);
    actRead_[scope] = NewAction(QString::fromUtf8(kReadCaptions[scope]), kReadNames[scope],
                                [this, sc] { ReadWriteScope(sc, 0); });
    actWrite_[scope] = NewAction(QString::fromUtf8(kWriteCaptions[scope]), kWriteNames[scope],
                                 [this, sc] { ReadWriteScope(sc, 1); });
  }
  actStop_ = NewAction(QStringLiteral("Остановить обмен данными"), "actStop", [this] { StopExchange(); });
  actStop_->setIcon(s->standardIcon(QStyle::SP_BrowserStop));
  actRestartDevice_ = NewAction(QStringLiteral("Перезагрузить прибор"), "actRestartDevice", [this] { RestartDevice(); });
  actRestartInterfaces_ = NewAction(QStringLiteral("Перезагрузить интерфейсы и протоколы"), "actRestartInterfaces",
                                    [this] { RestartInterfaces(); });
  actWorkLog_ = NewAction(QStringLiteral("Протокол работы"), "actWorkLog", [this] { SelectChapter(6); });
  actSettings_ = NewAction(QStringLiteral("Настройки"), "actSettings", [this] { ShowSettings(); });
  actWhatsNew_ = NewAction(QStringLiteral("Что нового"), "actWhatsNew", [this] { ShowWhatsNew(); });
  actWhatsNew_->setIcon(s->standardIcon(QStyle::SP_MessageBoxInformation));
}

void TMainForm::CreateMenus() {
  QMenu* file = menuBar()->addMenu(QStringLiteral("Файл"));
  file->setObjectName(QStringLiteral("mnuFile"));
  file->addAction(actNew_);
  file->addAction(actOpen_);
  file->addSeparator();
  for (QAction* save : actSave_) file->addAction(save);
  file->addSeparator();
  file->addAction(actExit_);

  QMenu* chapters = menuBar()->addMenu(QStringLiteral("Разделы"));
  chapters->setObjectName(QStringLiteral("mnuChapters"));
  for (QAction* chapter : actChapter_) chapters->addAction(chapter);

  QMenu* control = menuBar()->addMenu(QStringLiteral("Управление"));
  control->setObjectName(QStringLiteral("mnuControl"));
  control->addAction(actLinkCheck_);
  control->addAction(actWritePassword_);
  control->addSeparator();
  for (QAction* read : actRead_) control->addAction(read);
  control->addSeparator();
  for (QAction* write : actWrite_) control->addAction(write);
  control->addSeparator();
  control->addAction(actStop_);
  control->addSeparator();
  control->addAction(actRestartDevice_);
  control->addAction(actRestartInterfaces_);
  control->addSeparator();
  control->addAction(actWorkLog_);

  QMenu* service = menuBar()->addMenu(QStringLiteral("Сервис"));
  service->setObjectName(QStringLiteral("mnuService"));
  service->addAction(actSettings_);
  QMenu* help = menuBar()->addMenu(QStringLiteral("Справка"));
  help->setObjectName(QStringLiteral("mnuHelp"));
  help->addAction(actWhatsNew_);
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
  auto makeScopeButton = [this, bar](const QString& caption, const char* name, const std::array<QAction*, 3>& scopes,
                                     QStyle::StandardPixmap icon) {
    auto* button = new QToolButton(bar);
    button->setObjectName(QString::fromLatin1(name));
    button->setText(caption);
    button->setIcon(style()->standardIcon(icon));
    button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    button->setPopupMode(QToolButton::MenuButtonPopup);
    auto* menu = new QMenu(button);
    for (QAction* scope : scopes) menu->addAction(scope);
    button->setMenu(menu);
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
  tbRead_ = makeScopeButton(QStringLiteral("Считать"), "tbRead", actRead_, QStyle::SP_ArrowDown);
  tbWrite_ = makeScopeButton(QStringLiteral("Записать"), "tbWrite", actWrite_, QStyle::SP_ArrowUp);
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
  lblResult_->setMinimumWidth(110);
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
  static const int kWidths[] = {360, 260, 0};
  for (int i = 0; i < 3; ++i) {
    auto* panel = new QLabel(this);
    panel->setObjectName(QStringLiteral("stbPanel%1").arg(i));
    panel->setFrameShape(QFrame::StyledPanel);
    panel->setFrameShadow(QFrame::Sunken);
    if (kWidths[i] > 0) {
      panel->setFixedWidth(kWidths[i]);
      statusBar()->addWidget(panel);
    } else {
      panel->setMinimumWidth(40);
      statusBar()->addWidget(panel, 1);
    }
    panels_[i] = panel;
  }
}

void TMainForm::ConnectNotifications() {
  connect(notifications_, &TGuiNotifications::ExchangeStateChanged, this,
          [this](TExchangeState state, const std::optional<QString>& message) { ExchangeStateChanged(state, message); });
  connect(notifications_, &TGuiNotifications::WorkLogLineArrived, this,
          [this](TLogLineKind kind, const QString& text) { WorkLogLine(static_cast<int>(kind), text); });
  connect(notifications_, &TGuiNotifications::ParametersToShow, this,
          [this](const TParametersList& list) { DisplayParameters(list); });
  connect(notifications_, &TGuiNotifications::VerificationTextArrived, this,
          [this](TVerificationTextKind kind, const QString& text) { RepresentVerificationFail(static_cast<int>(kind), text); });
  notifications_->SetPasswordHandler([this](int level) { return PasswordRequested(level); });
  connect(&TSectionNotifications::Instance(), &TSectionNotifications::SectionActivated, this,
          [this](int kind, TConfigAncestorFrame* frame) { SetActiveFrame(kind, frame); });
  connect(&TSectionNotifications::Instance(), &TSectionNotifications::ExchangeRequested, this,
          [this](int operation, const TParametersList& list) { StartExchange(operation, &list); });
}

void TMainForm::LoadSettings() {
  // The program's folders are there from the start (failures are ignored).
  KnownFolders().CreateFolders();
  TProgramIniFile ini;
  lastConnection_ = listSettings_.LoadAtStart(ini, connectionFrame_->ConnectionList());
  if (listSettings_.StoredListUnreadable())
    WorkLog()->AddLine(static_cast<int>(TLogLineKind::Error), listSettings_.LoadError());
  connectionFrame_->CreateConnectionsGUI(&options_);
}

void TMainForm::SaveSettings() {
  settingsSaved_ = true;
  connectionFrame_->StoreUIParams();
  TProgramIniFile ini;
  std::string error;
  if (!listSettings_.SaveAtExit(ini, connectionFrame_->ConnectionList(), lastConnection_, &error))
    throw Exception(error);
}

TProtokolFrame* TMainForm::WorkLog() const { return LogOf(map_); }

// Window events ----------------------------------------------------------------------------------

void TMainForm::showEvent(QShowEvent* event) {
  QMainWindow::showEvent(event);
  if (!shownOnce_) {
    shownOnce_ = true;
    connectionFrame_->SelectConnection(lastConnection_);
  }
}

void TMainForm::resizeEvent(QResizeEvent* event) {
  QMainWindow::resizeEvent(event);
  if (!filePanelPath_.isEmpty()) ShowFilePanel(filePanelPrefix_, filePanelPath_);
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
  try {
    SaveSettings();
  } catch (const std::exception& e) {
    ShowError(QString::fromUtf8(e.what()));
  }
  event->accept();
}

// Notifications ----------------------------------------------------------------------------------

void TMainForm::ExchangeStateChanged(TExchangeState state, const std::optional<QString>& finalMessage) {
  RefreshActions();
  switch (state) {
    case TExchangeState::Running:
      SetResult(QStringLiteral("Выполнение..."), kNavy);
      break;
    case TExchangeState::StopRequested:
      break;
    case TExchangeState::Idle:
      if (finalMessage)
        SetResult(QStringLiteral("Ошибки"), kRed);
      else if (lblResult_->text() == QStringLiteral("Выполнение..."))
        SetResult(QStringLiteral("Успешно"), kGreen);
      if (!stopping_ && notifications_->Stopped()) notifications_->Restart();
      if (finalMessage) ShowError(*finalMessage);
      break;
    default:
      SetResult(QStringLiteral("Неизвестно"), Qt::black);
      break;
  }
}

void TMainForm::SetActiveFrame(int kind, TConfigAncestorFrame* frame) {
  switch (kind) {
    case 0:
      currentSectionFrame_ = nullptr;
      currentTabFrame_ = nullptr;
      break;
    case 1:
      currentSectionFrame_ = frame;
      currentTabFrame_ = nullptr;
      break;
    case 2:
      currentSectionFrame_ = frame;
      break;
    case 3:
      currentTabFrame_ = frame;
      break;
    default:
      throw Exception("TMainForm.SetActiveFrame");
  }
  RefreshActions();
}

void TMainForm::WorkLogLine(int kind, const QString& text) { WorkLog()->AddLine(kind, text.toStdString()); }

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
  parameters_.DriversManager().DisplayParameters(std::make_unique<TParametersList>(list));
}

void TMainForm::RepresentVerificationFail(int kind, const QString& text) {
  switch (kind) {
    case 0:
      WorkLog()->AddLine(static_cast<int>(TLogLineKind::Error), "Не пройдена верификация: " + text.toStdString());
      break;
    case 1:
    case 2:
      ShowError(text);
      break;
    default:
      throw Exception("TMainForm.RepresentVerificationFail");
  }
}

// Actions ----------------------------------------------------------------------------------------

bool TMainForm::ExchangeRunning() const { return commons_.ThreadManager().State() != TExchangeState::Idle; }

void TMainForm::RefreshActions() {
  const bool running = ExchangeRunning();
  for (QAction* action : {actOpen_, actLinkCheck_, actWritePassword_, actRestartDevice_, actRestartInterfaces_})
    action->setEnabled(!running);
  for (QAction* save : actSave_) save->setEnabled(!running);
  actStop_->setEnabled(running);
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
    for (int direction = 0; direction < 2; ++direction) {
      QAction* action = direction == 0 ? actRead_[scope] : actWrite_[scope];
      const QString plain = QString::fromUtf8(direction == 0 ? kReadCaptions[scope] : kWriteCaptions[scope]);
      action->setVisible(exists);
      action->setEnabled(exists && !running);
      action->setText(exists ? plain + QStringLiteral(": ") + name : plain);
      action->setToolTip(action->text());
      action->setStatusTip(action->text());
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
  button->setToolTip(first ? first->text() : button->text());
  button->setEnabled(first != nullptr && first->isEnabled());
}

void TMainForm::SetResult(const QString& text, const QColor& color) {
  lblResult_->setText(text);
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

// Exchanges --------------------------------------------------------------------------------------

bool TMainForm::Confirm(int direction) const {
  const TProgramIniFile ini;
  bool ask;
  const char* question;
  if (direction == 0) {
    ask = ini.ReadConfirmRead();
    question = "Внимание! Сейчас будет выполнено чтение данных из прибора.\r\nПродолжить выполнение операции?";
  } else if (direction == 1) {
    ask = ini.ReadConfirmWrite();
    question = "Внимание! Сейчас будет выполнена запись данных в прибор.\r\nПродолжить выполнение операции?";
  } else {
    throw Exception("Неизвестная операция");
  }
  return !ask || AskYesNo(question) == mrYes;
}

void TMainForm::ReadWriteScope(TExchangeScope scope, int direction) {
  TParametersList list;
  switch (scope) {
    case esTab:
    case esSection: {
      TConfigAncestorFrame* frame = scope == esTab ? currentTabFrame_ : currentSectionFrame_;
      if (frame == nullptr || !Confirm(direction)) return;
      frame->GetParameters(list, direction);
      StartExchange(direction, &list);
      break;
    }
    case esChapter: {
      if (currentChapter_ < 1 || currentChapter_ > 5) return;
      if (!Confirm(direction)) return;
      map_->GetChapterParameters(currentChapter_, direction, list);
      StartExchange(direction, &list);
      break;
    }
  }
}

bool TMainForm::StartExchange(int direction, const TParametersList* list, bool restartAttempts) {
  if (direction != 0 && direction != 1) throw Exception("Неизвестная операция");
  if (list != nullptr && list->Count() == 0) {
    ShowInformation("Обмен с прибором не выполнен.\r\nВыберите хотя бы один параметр для конфигурирования.");
    return false;
  }
  TccnConnection* connection = connectionFrame_->GetSelectedConnection();
  if (connection == nullptr) return false;
  auto* orbis = dynamic_cast<TccnOrbisProtocol*>(connection->CustomDeviceProtocol.get());
  if (orbis == nullptr) {
    ShowError("Выбранный протокол обмена не поддерживается");
    return false;
  }
  panels_[1]->setText(ConnectionPanelText(*connection));
  commons_.DevSoftVersionInfo().RememberConnection(*connection);
  lastConnection_ = connection->ConID;
  const int32_t attempts = orbis->MaxAttemptCount;
  if (restartAttempts) orbis->MaxAttemptCount = 2;
  bool started = false;
  try {
    started = commons_.StartExchange(*connection, RequestThreadClassOf<TRequestThreadLum>(),
                                     static_cast<uint8_t>(direction), list);
  } catch (...) {
    orbis->MaxAttemptCount = attempts;
    throw;
  }
  orbis->MaxAttemptCount = attempts;
  RefreshActions();
  return started;
}

void TMainForm::CheckLink() {
  TParametersList list;
  for (int index : kLinkCheckParameters) list.Add(parameters_.Param(index));
  StartExchange(0, &list);
}

void TMainForm::Restart(bool device) {
  const char* question =
      device ? "Внимание! Сейчас будет выполнена перезагрузка прибора.\r\nПродолжить выполнение операции?"
             : "Внимание! Сейчас будет выполнена перезагрузка коммуникационных интерфейсов и протоколов прибора.\r\n"
               "Продолжить выполнение операции?";
  if (AskYesNo(question) != mrYes || ExchangeRunning()) return;
  TCustomDriverCommands& commands = *parameters_.Drivers().Commands();
  commands.PrepareOneCommand(device ? NewLumCommand<TLumCommandResetDevice>(&commands.ExchangeStorage(), &parameters_)
                                    : NewLumCommand<TLumCommandResetInterfacesProtocols>(&commands.ExchangeStorage(),
                                                                                         &parameters_),
                             cmWrite);
  StartExchange(1, nullptr, device);
}

void TMainForm::RestartDevice() { Restart(true); }

void TMainForm::RestartInterfaces() { Restart(false); }

void TMainForm::WriteNewPassword() {
  if (AskYesNo("Внимание! Выбрана опасная операция!\r\nБудьте внимательны при вводе нового пароля!\r\n\r\n"
               "Открыть окно установки нового пароля для прибора?") != mrYes)
    return;
  int level = 1;
  std::string password;
  if (AskNewPassword("Установка нового пароля", passwordLevels_, &level, &password, this) != 1) return;
  const QString question =
      QStringLiteral("Внимание! Сейчас произойдет изменение пароля %0:d-го уровня в приборе!\r\n"
                     "Если Вы забудете новый пароль, доступ %0:d-го уровня к прибору будет невозможен!\r\n\r\n"
                     "Выполнить операцию изменения пароля %0:d-го уровня в приборе?")
          .replace(QStringLiteral("%0:d"), QString::number(level));
  if (AskYesNo(question) != mrYes) return;
  if (level != 1 && level != 2) throw Exception("Неизвестный уровень пароля. Невозможно создать список параметров");
  connectionFrame_->SetNewPassword(level, password);
  TParametersList list;
  list.Add(parameters_.Param(level == 1 ? pi::Password1 : pi::Password2));
  StartExchange(1, &list);
}

void TMainForm::StopExchange() {
  if (stopping_) return;
  stopping_ = true;
  auto events = std::make_shared<TStopWaitEvents>();
  auto* wait = new TMessageForm(this, MakeWaitMessage(20, QString::fromUtf8(kStopExchangeWaitText)));
  wait->setObjectName(QStringLiteral("StopWaitForm"));
  wait->ShowWaiting();
  // From now on a password request is answered as cancelled: nobody stands by to type one.
  notifications_->Stop();
  commons_.ThreadManager().RequestStop(events);
  bool timedOut = false;
  for (;;) {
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
  SetResult(QStringLiteral("Прервано"), kRed);
  stopping_ = false;
  if (!ExchangeRunning()) notifications_->Restart();
  RefreshActions();
}

// Files ------------------------------------------------------------------------------------------

QString TMainForm::ProposedFileName(const QString& current, int kind) {
  const TDataSetDesc& set = DataSets()[static_cast<size_t>(kind)];
  QString base = Q(ChangeFileExt(current.toStdString(), ""));
  const QString suffix = QStringLiteral("_") + QStr(set.Suffix);
  if (!base.endsWith(suffix, Qt::CaseInsensitive)) base += suffix;
  return base + QString::fromUtf8(kFileExtension);
}

QString TMainForm::ConnectionPanelText(const TccnConnection& connection) {
  QStringList parts;
  if (connection.CustomDevice) {
    parts << Q(DeviceTypeFullName(connection.CustomDevice->DeviceType()))
          << QStringLiteral("№") + QString::number(connection.CustomDevice->FactoryNum);
  }
  if (const auto* orbis = dynamic_cast<const TccnOrbisProtocol*>(connection.CustomDeviceProtocol.get()))
    parts << QStringLiteral("@") + QString::number(orbis->DeviceAddress);
  return parts.join(QLatin1Char(' '));
}

void TMainForm::CollectDataSet(int kind, TParametersList& list) const {
  list.Clear();
  TParametersList chapterList;
  for (int chapter : DataSets()[static_cast<size_t>(kind)].Chapters) {
    if (chapter < 1 || chapter > 5) throw Exception("Неизвестный индекс раздела настроек");
    map_->GetChapterParameters(chapter, 0, chapterList);
    list.AddParams(chapterList);
  }
}

void TMainForm::ShowFilePanel(const QString& prefix, const QString& path) {
  filePanelPrefix_ = prefix;
  filePanelPath_ = path;
  QLabel* panel = panels_[2];
  const QFontMetrics metrics(panel->font());
  const int available = panel->contentsRect().width() - metrics.horizontalAdvance(prefix) - 6;
  panel->setText(prefix +
                 MinimizeName(path, [&metrics](const QString& text) { return metrics.horizontalAdvance(text); }, available));
  panel->setToolTip(prefix + path);
}

void TMainForm::SaveDataSet(int kind) {
  if (kind < 0 || kind >= static_cast<int>(DataSets().size())) throw ECaseOutOfBounds("TMainForm.SaveDataSet");
  TParametersList list;
  CollectDataSet(kind, list);
  if (list.Count() == 0) {
    ShowWarning("Нет данных для записи");
    return;
  }
  if (!parameters_.DriversManager().TakeAndVerifyBeforeWriting(&list)) return;
  const QString setName = QStr(DataSets()[static_cast<size_t>(kind)].Name);
  const QString proposed = ProposedFileName(fileName_, kind);
  QFileDialog dialog(this, QStringLiteral("Сохранить набор данных \"%1\" как...").arg(setName),
                     QFileInfo(proposed).absolutePath(), QString::fromUtf8(kFileFilter));
  dialog.setObjectName(QStringLiteral("SaveDataSetDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.setDefaultSuffix(QStringLiteral("tarvik880c"));
  dialog.selectFile(proposed);
  if (TModalSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();

  TProtokolFrame* log = WorkLog();
  log->AddLine(static_cast<int>(TLogLineKind::Heading), "Сохранение файла");
  log->AddLine(static_cast<int>(TLogLineKind::Event), "Файл: " + path.toStdString());
  if (parameters_.DriversManager().WriteDataToFile(path.toStdString(), &list, setName.toStdString())) {
    fileName_ = path;
    log->AddLine(static_cast<int>(TLogLineKind::Event), "Файл сохранен");
    ShowFilePanel(QStringLiteral("Был сохранен файл: "), path);
  } else {
    ShowError("Ошибка при записи данных в файл");
  }
  log->AddLine(static_cast<int>(TLogLineKind::Heading), "");
}

void TMainForm::OpenFile() {
  QFileDialog dialog(this, QStringLiteral("Открыть файл с данными..."), QFileInfo(fileName_).absolutePath(),
                     QString::fromUtf8(kFileFilter));
  dialog.setObjectName(QStringLiteral("OpenDataSetDialog"));
  dialog.setAcceptMode(QFileDialog::AcceptOpen);
  dialog.setFileMode(QFileDialog::ExistingFile);
  if (TModalSeam::Exec(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
  const QString path = dialog.selectedFiles().first();
  std::string description;
  if (!parameters_.DriversManager().ReadFileDescription(path.toStdString(), description)) {
    ShowError(QStringLiteral("Ошибка при чтении файла \"%1\"").arg(path));
    return;
  }
  if (AskYesNo(QStringLiteral("Заменить набор данных \"%1\" данными из файла \"%2\"?").arg(Q(description), path)) != mrYes)
    return;
  LoadFile(path);
}

bool TMainForm::LoadFile(const QString& path) {
  TProtokolFrame* log = WorkLog();
  log->AddLine(static_cast<int>(TLogLineKind::Heading), "Открытие файла");
  log->AddLine(static_cast<int>(TLogLineKind::Event), "Файл: " + path.toStdString());
  TParametersList list;
  std::string description;
  const bool loaded = parameters_.DriversManager().ReadDataFromFile(path.toStdString(), &list, description);
  if (loaded) {
    fileName_ = path;
    parameters_.DriversManager().VerifyAfterReadingAndDisplay(&list);
    log->AddLine(static_cast<int>(TLogLineKind::Event), "Файл открыт");
    ShowFilePanel(QStringLiteral("Был открыт файл: "), path);
  } else {
    ShowError(QStringLiteral("Ошибка при чтении файла \"%1\"").arg(path));
  }
  log->AddLine(static_cast<int>(TLogLineKind::Heading), "");
  return loaded;
}

// Service ----------------------------------------------------------------------------------------

void TMainForm::ShowSettings() { ExecuteProgramSettings(this); }

void TMainForm::ShowWhatsNew() {
  const QString path = QCoreApplication::applicationDirPath() + QStringLiteral("/release_notes.txt");
  if (!QFileInfo::exists(path)) {
    ShowError(QStringLiteral("Ошибка. Невозможно открыть файл %1. Файд не существует.").arg(path));
    return;
  }
  if (OpenDocument) OpenDocument(path);
}
