// Renders every control, dialog and section frame of the window library into PNG files, so that
// their look can be checked without a display: konfigurator-screenshots DIR.
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/domain/SectionCatalogue.h"
#include "core/exchange/Commons.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/settings/ProgramIniFile.h"
#include "gui/connections/ConfigConnectionSettingsFrame.h"
#include "gui/connections/ConnectionListFrame.h"
#include "gui/connections/EditConnectionForm.h"
#include "gui/iec/ConfigIECParamsAncestorSectionFrame.h"
#include "gui/iec/DataIECFrames.h"
#include "gui/iec/IECCommonIncrementForm.h"
#include "gui/iec/IECCommonLimitsForm.h"
#include "gui/iec/IECParamTreeModel.h"
#include "gui/ix/IxEdit.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/IxPageControl.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/ix/TextCanvas.h"
#include "gui/schedule/ConfigScheduleFrames.h"
#include "gui/schedule/ScheduleChangeDaysForm.h"
#include "gui/schedule/ScheduleChangeEspecialsForm.h"
#include "gui/schedule/ScheduleChangeSeasonsForm.h"
#include "gui/schedule/ScheduleChangeWeeksForm.h"
#include "gui/schedule/ScheduleViewZonesForm.h"
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"
#include "gui/sections/ConfigSections.h"
#include "gui/sections/SectionsMap.h"
#include "gui/sections/impulseio/ConfigImpulseIOTelealarmFrame.h"
#include "gui/sections/impulseio/ImpulseQuantityForm.h"
#include "gui/sections/meter/ConfigMeterConstantFrame.h"
#include "gui/sections/monitoring/ConfigMonitoringFrame.h"
#include "gui/sections/monitoring/MonitoringTreeModel.h"
#include "gui/sections/quality/ConfigMaxLoadZonesFrame.h"
#include "gui/sections/quality/ConfigVoltageDeviationsFrame.h"
#include "gui/sections/quality/MaxLoadZoneRangeForm.h"
#include "gui/sections/system/ConfigDateTimeFrame.h"
#include "gui/sections/system/ConfigIndicatorFrame.h"
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"
#include "gui/sections/system/ConfigWorkRegimeFrame.h"
#include "gui/sections/system/DataDateTimeFrame.h"
#include "gui/selection/DataDisplayGroupsFrame.h"
#include "gui/selection/ParamTreeModel.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/Application.h"
#include "gui/shell/CompareForm.h"
#include "gui/shell/MainForm.h"
#include "gui/shell/MessageForm.h"
#include "gui/shell/PasswordForm.h"
#include "gui/shell/ProgramSettingsForm.h"
#include "gui/worklog/ProtokolFrame.h"
#include "sim/MeterSim.h"

namespace {

// Output folder for every picture. main sets it from the first argument before any picture is
// taken, and both Save and SaveWithTitle build their file names under it.
QDir g_out;
// Number of pictures written so far. Save and SaveWithTitle raise it, and main prints it in its
// closing summary line.
int g_count = 0;

// Shows the widget, lets pending events run, grabs it and writes "<name>.png" into g_out. A failed
// write ends the whole run with exit code 1, so a missing picture cannot go unnoticed. The widget
// is hidden again afterwards. For the main window this means that code which needs the window
// visible, such as opening a cell editor, has to show it again first.
void Save(QWidget* widget, const QString& name) {
  widget->show();
  // Queued layout and paint events run before the grab, so the picture shows the widget as laid
  // out.
  QApplication::processEvents();
  const QString file = g_out.filePath(name + QStringLiteral(".png"));
  if (!widget->grab().save(file)) {
    std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
    std::exit(1);
  }
  ++g_count;
  widget->hide();
}

// Puts a set of markup strings in one grid with a disabled label, a word-wrapped label and a
// 16-point label, and saves the grid as ix_labels.
void Labels() {
  QWidget panel;
  auto* grid = new QGridLayout(&panel);
  const char* const examples[] = {
      "W~a+",      "@dU~1",      "K~0~u ~н~д, %", "@S @Dt~п^I^I~a", "K~(~1~2~)",
      "x^2 + y^2", "W~p(1) [1]", "@j~a~в",        "P~s~t ~н~д  ~в", "K~U~(~n~) по ГОСТ 13109-97"};
  int row = 0;
  for (const char* markup : examples) {
    // Column 0 shows the raw markup in a plain QLabel and column 1 shows the same string through
    // TIxLabel, so each row sets source and rendering side by side.
    grid->addWidget(new QLabel(QString::fromUtf8(markup)), row, 0, Qt::AlignTop);
    grid->addWidget(new TIxLabel(QString::fromUtf8(markup)), row, 1, Qt::AlignTop);
    ++row;
  }
  auto* disabled = new TIxLabel(QStringLiteral("Недоступно: U~ф ~н~о~м"));
  // Disabled, so the picture shows how TIxLabel draws markup in its greyed state.
  disabled->setEnabled(false);
  grid->addWidget(new QLabel(QStringLiteral("disabled")), row, 0);
  // row++ inside the call moves every following sample to the next grid row.
  grid->addWidget(disabled, row++, 1);
  auto* wrapped = new TIxLabel(QStringLiteral(
      "Перенос по словам: коэффициент K~U~(~n~) и напряжение @dU~y задаются в процентах от U~н~о~м, "
      "длинный текст занимает несколько строк."));
  wrapped->setWordWrap(true);
  // A last word that does not fit stays on its line: the label is made as wide as that line.
  wrapped->setFixedWidth(std::max(260, wrapped->TextBlockSize(260).width() + 2));
  grid->addWidget(new QLabel(QStringLiteral("word wrap")), row, 0, Qt::AlignTop);
  grid->addWidget(wrapped, row++, 1);
  auto* big = new TIxLabel(QStringLiteral("K~0~u ~н~д, % — @dU~1 — W~a+"));
  QFont font = big->font();
  font.setPointSize(16);
  // The 16-point font is set on the label itself, so its markup is drawn at that size.
  big->setFont(font);
  grid->addWidget(new QLabel(QStringLiteral("16 pt")), row, 0);
  grid->addWidget(big, row++, 1);
  Save(&panel, QStringLiteral("ix_labels"));
}

// Shows one TIxEdit per case, with the case's decimals, sign setting and value, and its caption in
// the column beside it. The grid is saved as ix_edits.
void Edits() {
  QWidget panel;
  auto* grid = new QGridLayout(&panel);
  struct TCase {
    const char* caption;
    int decimals;
    bool sign;
    float value;
  };
  const TCase cases[] = {{"0 decimals", 0, true, 0},
                         {"3 decimals, sign", 3, true, 57.735f},
                         {"2 decimals, no sign", 2, false, -12.5f},
                         {"1 decimal", 1, true, 220.0f}};
  int row = 0;
  // Each case gets its own edit, with decimals and sign set before the value.
  for (const TCase& c : cases) {
    auto* edit = new TIxEdit;
    edit->SetSymbolsAfterDecimal(c.decimals);
    edit->SetPositiveValueSign(c.sign);
    edit->SetValue(c.value);
    grid->addWidget(new QLabel(QString::fromUtf8(c.caption)), row, 0);
    grid->addWidget(edit, row++, 1);
  }
  Save(&panel, QStringLiteral("ix_edits"));
}

void Grids() {
  // The harmonics grid of the limit sections: headings fixed and greyed, values with two decimals.
  TIxStringGrid grid;
  // Fourteen columns: column 0 holds the headings and columns 1 to 13 the values. The loop below
  // numbers the columns 2 to 14 in the heading row.
  grid.SetColCount(14);
  grid.SetRowCount(3);
  grid.SetFixedCols(1);
  grid.SetFixedRows(1);
  grid.SetColWidths(0, 120);
  grid.SetIndexedDrawing(true);
  grid.SetCells(0, 0, QStringLiteral("№ гармоники"));
  grid.SetCells(0, 1, QStringLiteral("K~(~n~) ~н~д, %"));
  grid.SetCells(0, 2, QStringLiteral("K~(~n~) ~п~р~е~д, %"));
  // SetCells takes the column first, then the row. For c = 1 the column shows "2", "2,00" and
  // "3,50". For c = 5 it shows "6", "1,00" and "2,50", because 5 % 5 is 0.
  for (int c = 1; c < 14; ++c) {
    grid.SetCells(c, 0, QString::number(c + 1));
    grid.SetCells(c, 1, QStringLiteral("%1,00").arg(c % 5 + 1));
    grid.SetCells(c, 2, QStringLiteral("%1,50").arg(c % 5 + 2));
  }
  TAboutCell grey;
  grey.FontColor = Qt::black;
  grey.BrushColor = QColor(212, 208, 200);
  // Greys the heading row across all 14 columns. The next line greys column 0 of the two value
  // rows, so every fixed cell looks the same.
  for (int c = 0; c < 14; ++c) grid.SetAboutCells(c, 0, grey);
  for (int r = 1; r < 3; ++r) grid.SetAboutCells(0, r, grey);
  grid.resize(700, 100);
  Save(&grid, QStringLiteral("ix_grid_harmonics"));

  // Merged headings over two fixed rows, scrolled so that a union's head is out of view.
  TIxStringGrid merged;
  merged.SetColCount(12);
  merged.SetRowCount(7);
  merged.SetFixedCols(1);
  merged.SetFixedRows(2);
  merged.SetIndexedDrawing(true);
  // head starts from grey's colours and adds bold. Its AftersInRows and AftersInCols are reset
  // between uses because the same struct is passed for different spans.
  TAboutCell head = grey;
  head.FontStyle = fsBold;
  merged.SetCells(0, 0, QStringLiteral("Фаза"));
  // AftersInRows = 1 merges the "Фаза" cell with the cell below it, so it covers both fixed rows.
  head.AftersInRows = 1;
  merged.SetAboutCells(0, 0, head);
  head.AftersInRows = 0;
  head.AftersInCols = 3;
  const char* groups[] = {"U~ф", "I~ф", "P~ф"};
  for (int g = 0; g < 3; ++g) {
    merged.SetCells(1 + 4 * g, 0, QString::fromUtf8(groups[g]));
    // The groups start at columns 1, 5 and 9. The first two reach 3 columns further (1–4 and 5–8).
    // The last reaches only 2 (9–11), because the grid ends at column 11.
    head.AftersInCols = g == 2 ? 2 : 3;
    merged.SetAboutCells(1 + 4 * g, 0, head);
    // The column bound stops the third group after k = 0, 1 and 2. For example, g = 0 and k = 0
    // writes "@dU~1" into column 1 of row 1.
    for (int k = 0; k < 4 && 1 + 4 * g + k < 12; ++k) {
      merged.SetCells(1 + 4 * g + k, 1,
                      QStringLiteral("@d%1~%2").arg(QStringLiteral("UIPQ").at(k)).arg(k + 1));
      merged.SetAboutCells(1 + 4 * g + k, 1, grey);
    }
  }
  for (int r = 2; r < 7; ++r) {
    merged.SetCells(0, r, QStringLiteral("~a~в~c"));
    merged.SetAboutCells(0, r, grey);
    // Each value is the row times the column; row 4, column 3 shows "12".
    for (int c = 1; c < 12; ++c) merged.SetCells(c, r, QString::number(r * c));
  }
  TAboutCell block;
  block.FontColor = Qt::darkBlue;
  block.BrushColor = QColor(255, 255, 200);
  // One extra column and one extra row: the cell at column 2, row 3 covers columns 2–3 and rows
  // 3–4.
  block.AftersInCols = 1;
  block.AftersInRows = 1;
  merged.SetCells(2, 3, QStringLiteral("2×2"));
  merged.SetAboutCells(2, 3, block);
  merged.resize(520, 180);
  Save(&merged, QStringLiteral("ix_grid_merged"));
  // Column 3 as the first scrolled column falls inside the first group's span of columns 1–4. The
  // group's text cell in column 1 leaves the view while its merge still covers columns 3 and 4.
  merged.SetLeftCol(3);
  Save(&merged, QStringLiteral("ix_grid_merged_scrolled"));
}

// Builds one tab per member of the quality section, in the catalogue's tab order. Each page shows
// the member's caption through TIxLabel above a stretch, and the same markup is the tab text.
void PageControls() {
  TIxPageControl pages;
  for (const TSectionMember& m : MembersInTabOrder(TSectionId::Quality)) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new TIxLabel(QStr(m.TabCaption)));
    layout->addStretch(1);
    pages.addTab(page, QStr(m.TabCaption));
  }
  pages.resize(1000, 160);
  Save(&pages, QStringLiteral("ix_page_control"));
}

// Pictures six TMessageDialog cases, each a pairing of kind and button set, then two TMessageForm
// windows: a wait message and a question with two buttons.
void Messages() {
  struct TCase {
    const char* name;
    const char* text;
    TMsgDlgType kind;
    TMsgDlgButtons buttons;
  };
  const TCase cases[] = {
      {"message_information", "Файл сохранен", TMsgDlgType::mtInformation, mbOK},
      {"message_warning", "Параметр \"W~a+\". Значение вне допустимого диапазона.", TMsgDlgType::mtWarning,
       mbOK},
      {"message_error", "Неверный старый пароль.", TMsgDlgType::mtError, mbOK},
      {"message_yes_no", "Включить архивирование параметров ПКЭ по фазам А,В,С?", TMsgDlgType::mtConfirmation,
       mbYesNo},
      {"message_long",
       "Недостаточно свободных мест в группе для добавления выбранных параметров. Продолжить, добавив 2 "
       "параметров из 5 запрошенных?",
       TMsgDlgType::mtConfirmation, mbYesNo},
      {"message_all_buttons", "Все кнопки", TMsgDlgType::mtWarning,
       mbOK | mbCancel | mbAbort | mbRetry | mbIgnore | mbAll | mbNoToAll | mbYesToAll | mbHelp},
  };
  for (const TCase& c : cases) {
    // Each case's text reaches the dialog with one space appended, and every dialog gets the
    // application title.
    TMessageDialog dialog(QString::fromUtf8(c.text) + QLatin1Char(' '), c.kind, c.buttons);
    dialog.setWindowTitle(QString::fromUtf8(kApplicationTitle));
    Save(&dialog, QString::fromLatin1(c.name));
  }

  // The caption is recorded before the two TMessageForm windows below are built.
  RememberMainWindowCaption(QStringLiteral("Конфигуратор Tarvik-8.80"));
  auto* wait = new TMessageForm(nullptr, MakeWaitMessage(20, QString::fromUtf8(kStopExchangeWaitText)));
  Save(wait, QStringLiteral("message_wait_window"));
  // The wait window is closed through CloseWaiting once it has been pictured; the question form
  // below is closed the same way.
  wait->CloseWaiting();
  // The 2 matches the number of button captions that follow.
  TForMyMessage question{14,
                         QStringLiteral("Конфигуратор Tarvik-8.80"),
                         QStringLiteral("Продолжить выполнение?"),
                         2,
                         {QStringLiteral("Да"), QStringLiteral("Нет")}};
  auto* ask = new TMessageForm(nullptr, question);
  Save(ask, QStringLiteral("message_window_two_buttons"));
  ask->CloseWaiting();
}

// Three TPasswordForm states, all writing into the same password and level variables. Only the
// third also receives the old-password output, and it gives its own level list {1, 2, 3} and three
// strings.
void Passwords() {
  std::string password, old;
  int level = 2;
  TPasswordForm enter({0, TPasswordPossibleLevels, "Введите пароль", {}}, &password, &level);
  Save(&enter, QStringLiteral("password_enter"));
  TPasswordForm change({1, TPasswordPossibleLevels, "Установка нового пароля", {}}, &password, &level);
  Save(&change, QStringLiteral("password_new"));
  TPasswordForm withOld({1, {1, 2, 3}, "Установка нового пароля", {"a", "b", "c"}}, &password, &level, &old);
  Save(&withOld, QStringLiteral("password_new_with_old"));
}

// Fills a work-log frame with lines of several kinds and pictures it. The lines include three
// identical attempts in a row and a final heading with empty text. A second frame that never
// received a line is pictured as the empty state.
void WorkLog() {
  TProtokolFrame frame;
  frame.resize(760, 300);
  frame.AddLine(TLogLineKind::Heading, QStringLiteral("Чтение данных секции: Системные"));
  frame.AddLine(TLogLineKind::Event, QStringLiteral("Открытие канала связи: TCP 192.168.0.2:3000"));
  // Three attempt lines with the same text in a row, so the picture shows what the log makes of
  // repeated attempts.
  for (int i = 0; i < 3; ++i) frame.AddLine(TLogLineKind::Attempt, QStringLiteral("Чтение системных данных"));
  frame.AddLine(TLogLineKind::Error, QStringLiteral("Прибор не ответил на запрос"));
  frame.AddLine(TLogLineKind::Event, QStringLiteral("Параметр \"K~0~u ~н~д, %\" прочитан"));
  frame.AddLine(TLogLineKind::Failure, QStringLiteral("Обмен данными прерван"));
  // A heading with empty text as the last line.
  frame.AddLine(TLogLineKind::Heading, QString());
  Save(&frame, QStringLiteral("work_log"));
  TProtokolFrame empty;
  empty.resize(760, 200);
  Save(&empty, QStringLiteral("work_log_empty"));
}

// Builds a frame for each catalogued section over the shared parameters with 1 as the last
// argument, and pictures it as section_<ClassName>. Then it pictures the sections map once per
// chapter, from 0 to ChapterCount - 1.
void SectionFrames(TParameters& parameters) {
  for (const TSectionDesc& desc : Sections()) {
    std::unique_ptr<TConfigAncestorFrame> frame(CreateSectionFrame(desc.Id, &parameters, 1));
    // A section with controls of its own is pictured at least as large as it wants to be.
    frame->resize(desc.Kind == TSectionKind::Union ? QSize(1000, 240)
                                                   : frame->sizeHint().expandedTo(QSize(400, 240)));
    // The unique_ptr deletes each frame at the end of its pass, before the next one is made.
    Save(frame.get(), QStringLiteral("section_") + QStr(desc.ClassName));
  }
  TSectionsMap map(&parameters);
  map.resize(1000, 420);
  for (int c = 0; c < ChapterCount; ++c) {
    map.ShowChapter(c);
    Save(&map, QStringLiteral("chapter_%1").arg(c));
  }
}

// The connections the pictures show: the stand-in meter over TCP and one of each serial mode.
void FillDemoList(TccnConnectionList& list, uint16_t port) {
  // Fills a fresh connection with the device type, its factory number and comment, the dptOrbis
  // protocol and the given mode. The lambda takes over the mode by move, then adds the connection
  // to the list.
  auto add = [&list](TDeviceType type, int32_t number, const char* comment,
                     std::unique_ptr<TccnCustomConMode> mode) {
    TccnConnection c;
    c.CustomDevice = NewDevice(type);
    c.CustomDevice->FactoryNum = number;
    c.CustomDevice->Comment = comment;
    c.CustomDeviceProtocol = NewDeviceProtocol(dptOrbis);
    c.CustomConMode = std::move(mode);
    list.AddConnection(c);
  };
  // The TCP connection must stay first. PointProfileAtMeter chooses entry 0 as the last
  // connection, and MainWindow casts the first connection's mode to TccnDirectTCPIPConMode.
  auto tcp = std::make_unique<TccnDirectTCPIPConMode>();
  // One connect attempt, so a refused connection ends the exchange without retries.
  tcp->MaxAttemptCountOnConnect = 1;
  tcp->TCPIP().IpAddress = "127.0.0.1";
  tcp->TCPIP().IpPort = port;
  add(dtTarvik880, 880001, "Стенд lum-meter-sim", std::move(tcp));
  // The four serial modes that follow fill the editors and the connection list; the profile
  // chooses only entry 0 for exchanges.
  auto phone = std::make_unique<TccnPhoneModem232ConMode>();
  phone->ComPort()->PortName = "ttyS0";
  phone->ComPort()->Baudrate = 9600;
  phone->PhoneModem().PhoneNumber = "84951234567";
  add(dtTarvik880, 880002, "", std::move(phone));
  auto radio = std::make_unique<TccnRadioModem232ConMode>();
  radio->ComPort()->PortName = "ttyUSB0";
  radio->RadioModem().CallNumber = "R17";
  add(dtVornAS, 1203, "Подстанция 3, ввод 2", std::move(radio));
  auto optical = std::make_unique<TccnLumOptoAttach232ConMode>();
  optical->ComPort()->PortName = "ttyUSB1";
  optical->ComPort()->Baudrate = 9600;
  add(dtVornAS, 1204, "", std::move(optical));
  auto direct = std::make_unique<TccnDirect232ConMode>();
  direct->ComPort()->PortName = "ttyS1";
  add(dtVornAS, 1205, "", std::move(direct));
}

// Pictures the editor for each demo connection, the editor for a new empty connection, the
// connection list frame and the program settings form.
void ConnectionEditors() {
  TccnConnectionListUIOptions options;
  // The options get the configurator's device types before the first editor is built on them.
  AddConfiguratorDeviceTypes(options);
  TccnConnectionList list;
  FillDemoList(list, 5001);
  for (int i = 0; i < list.Count(); ++i) {
    // Each editor works on a copy, so the list pictured by the list frame afterwards still holds
    // the demo values.
    TccnConnection copy(*list.Items(i));
    TccnEditConnectionForm form(nullptr, &options, &copy);
    // Worked example: the first file is named "connection_editor_1_" followed by the enum name of
    // its TCP mode type.
    Save(&form, QStringLiteral("connection_editor_") + QString::number(i + 1) + QLatin1Char('_') +
                    QString::fromLatin1(EnumName(copy.CustomConMode->ConModeType()).data()));
  }
  TccnConnection empty;
  TccnEditConnectionForm add(nullptr, &options, &empty);
  add.setWindowTitle(QStringLiteral("Добавить подключение"));
  Save(&add, QStringLiteral("connection_editor_new"));
  TccnConnectionListFrame view(nullptr, &options, &list);
  view.resize(900, 260);
  Save(&view, QStringLiteral("connection_list"));
  TProgramSettingsForm settings;
  Save(&settings, QStringLiteral("program_settings"));
}

// Polls for up to 10 s until the window reports no running exchange and the result label no longer
// starts with "Выполн". The exchange counts as ended only when both hold. A timeout is only
// reported on stderr: the run continues, and the next picture shows whatever state was reached.
bool WaitForExchange(TMainForm& window) {
  const bool ended = QTest::qWaitFor(
      [&window] { return !window.ExchangeRunning() && !window.ResultLabel()->text().startsWith("Выполн"); },
      10000);
  if (!ended) std::fprintf(stderr, "the exchange did not end\n");
  // Runs the events queued at the end of the exchange, so the next grab shows its result.
  QApplication::processEvents();
  return ended;
}

// Shows a section of "Конфигурация": its page, and its tab when a union holds it.
TConfigAncestorFrame* ShowTab(TMainForm& window, TSectionId id) {
  // Switches to chapter 1 first, then asks the sections map for the section. The frame that
  // ShowSection returns is passed on to callers that keep working with it.
  window.SelectChapter(1);
  return window.SectionsMap()->ShowSection(id);
}

// The sections of "Системные" with their own controls, each read from the stand-in meter: as read,
// and with every "Запись ..." box ticked.
void SystemTabsAfterRead(TMainForm& window) {
  const struct {
    TSectionId Id;
    const char* Name;
  } tabs[] = {{TSectionId::DateTime, "time"},
              {TSectionId::WorkRegime, "work_mode"},
              {TSectionId::DeviceInfo, "device_info"},
              {TSectionId::Indicator, "indicator"},
              {TSectionId::Interfaces, "interfaces"}};
  // Each tab is read on its own with esTab scope, and pictured once the exchange has ended.
  for (const auto& tab : tabs) {
    ShowTab(window, tab.Id);
    window.ReadWriteScope(esTab, TSectionOperation::Read);
    WaitForExchange(window);
    Save(&window, QStringLiteral("main_window_%1_after_read").arg(QString::fromLatin1(tab.Name)));
    TConfigAncestorFrame* section = window.SectionsMap()->Section(tab.Id);
    const QList<QGroupBox*> groups = section->findChildren<QGroupBox*>();
    bool ticked = false;
    // The assignment inside the call ticks the box and records that one was found. For a section
    // without checkable group boxes, ticked stays false and no "ticked" picture is written.
    for (QGroupBox* group : groups)
      if (group->isCheckable()) group->setChecked(ticked = true);
    if (ticked) Save(&window, QStringLiteral("main_window_%1_ticked").arg(QString::fromLatin1(tab.Name)));
    if (tab.Id == TSectionId::WorkRegime) {
      // The warning under the buttons, and a stored mode the section does not know.
      auto* regime = static_cast<TConfigWorkRegimeFrame*>(section);
      // The click goes through the button's own handler, as a user's click would.
      regime->ModeButton(7)->click();
      Save(&window, QStringLiteral("main_window_work_mode_factory_warning"));
      TParameters& parameters = window.Commons().Parameters();
      // Writes the byte straight into the working storage without any exchange. The next lines
      // push only this one parameter into its controls, so every other control keeps what was
      // read.
      parameters.Drivers()
          .WorkingStorage()
          ->ReturnDriverElement(parameters.Param(pi::WorkRegime))
          ->Bytes()[0] = 3;
      TParametersList mode;
      mode.Add(parameters.Param(pi::WorkRegime));
      parameters.Drivers().GUI()->SetValuesIntoControls(&mode);
      Save(&window, QStringLiteral("main_window_work_mode_unknown"));
    }
  }
}

// The tabs of "Счётчик" and the load zones of "ПКЭ" read from the stand-in meter, and the schedule's
// dialogs on what was read.
void MeterTabsAfterRead(TMainForm& window, TMeterSim& sim) {
  // A special day and a second season, so that every list has something to show.
  TDevByteArray especials(256, 0);
  // Written into the sim's engine before any read, so the tab reads below receive these bytes.
  especials[0] = 7, especials[1] = 1, especials[2] = 25, especials[3] = 1;
  sim.Engine().SetBlock({10, 20, 0}, especials);
  // The seasons block is fetched from the sim and changed only at bytes 30–34, keeping everything
  // else the sim holds. The especials block above is built from zeros instead.
  TDevByteArray seasons = *sim.Engine().Block({10, 19, 0});
  seasons[30] = 1, seasons[31] = 6, seasons[32] = 24, seasons[33] = 1, seasons[34] = 1;
  sim.Engine().SetBlock({10, 19, 0}, seasons);
  const struct {
    TSectionId Id;
    const char* Name;
  } tabs[] = {
      {TSectionId::MeterConstant, "meter_constant"},         {TSectionId::PowerReset, "power_reset"},
      {TSectionId::ScheduleSeasons, "schedule_seasons"},     {TSectionId::ScheduleWeeks, "schedule_weeks"},
      {TSectionId::ScheduleEspecials, "schedule_especials"}, {TSectionId::ScheduleDays, "schedule_days"},
      {TSectionId::ScheduleZones, "schedule_zones"},         {TSectionId::MaxLoadZones, "max_load_zones"}};
  // The same read-and-picture pattern as in SystemTabsAfterRead, over the meter and schedule tabs.
  for (const auto& tab : tabs) {
    ShowTab(window, tab.Id);
    window.ReadWriteScope(esTab, TSectionOperation::Read);
    WaitForExchange(window);
    Save(&window, QStringLiteral("main_window_%1_after_read").arg(QString::fromLatin1(tab.Name)));
  }
  // Zones of maximum load whose times are not whole half hours.
  TDevByteArray zones(192, 0);
  // The first eight bytes of a 192-byte zero block. The zones tab is then read again, so its
  // picture shows these contents rather than the earlier read.
  const uint8_t odd[] = {8, 10, 9, 45, 17, 0, 21, 0};
  std::copy(std::begin(odd), std::end(odd), zones.begin());
  sim.Engine().SetBlock({10, 21, 0}, zones);
  ShowTab(window, TSectionId::MaxLoadZones);
  window.ReadWriteScope(esTab, TSectionOperation::Read);
  WaitForExchange(window);
  Save(&window, QStringLiteral("main_window_max_load_zones_unrounded"));
  // A standalone dialog built outside the window; its numbers are simply passed to the
  // constructor.
  TMaxLoadZoneRangeForm range(QStringLiteral("Диапазон для зоны"), 16, 21);
  Save(&range, QStringLiteral("dialog_max_load_zone_range"));

  // The schedule is the shared instance that the reads above filled. Each change dialog opens on
  // element 0 of its list with false, where the adding dialogs below pass true.
  TSchedule& schedule = TSchedule::Instance();
  {
    TScheduleChangeDaysForm days(*static_cast<TScheduleDay*>(schedule.Days().Items(0)), false);
    Save(&days, QStringLiteral("dialog_schedule_day_change"));
    TScheduleChangeWeeksForm weeks(*static_cast<TScheduleWeek*>(schedule.Weeks().Items(0)), false);
    Save(&weeks, QStringLiteral("dialog_schedule_week_change"));
    TScheduleChangeSeasonsForm seasonsForm(*static_cast<TScheduleSeason*>(schedule.Seasons().Items(0)),
                                           false);
    Save(&seasonsForm, QStringLiteral("dialog_schedule_season_change"));
    TScheduleChangeEspecialsForm especialsForm(
        *static_cast<TScheduleEspecial*>(schedule.Especials().Items(0)), false);
    Save(&especialsForm, QStringLiteral("dialog_schedule_especial_change"));
  }
  {
    // Adding: a fresh element with its number, its slots empty.
    TScheduleDay day;
    // Gives the local element a number from the list's numbering; the element is not added to the
    // list here.
    schedule.Days().RenumberFreeElement(&day);
    TScheduleChangeDaysForm days(day, true);
    Save(&days, QStringLiteral("dialog_schedule_day_add"));
    TScheduleEspecial especial;
    schedule.Especials().RenumberFreeElement(&especial);
    TScheduleChangeEspecialsForm especialsForm(especial, true);
    Save(&especialsForm, QStringLiteral("dialog_schedule_especial_add"));
  }
  {
    QDialog list;
    list.setWindowTitle(QStringLiteral("Зоны"));
    // The zones view is created with true and the dialog as its parent, and the dialog's layout
    // then fills with it.
    auto* form = TScheduleViewAncestorElementForm::Create<TScheduleViewZonesForm>(true, &list);
    (new QVBoxLayout(&list))->addWidget(form);
    list.resize(460, 380);
    Save(&list, QStringLiteral("dialog_schedule_zones_list_with_exit"));
  }
}

// The monitoring page's sections and the quality archive read from the meter, the archived
// quantities opened at the voltage group and at the entries the tree lacks.
void MonitoringPagesAfterRead(TMainForm& window, const QString& suffix) {
  const struct {
    TSectionId Id;
    const char* Name;
  } pages[] = {{TSectionId::Monitoring, "monitoring"},
               {TSectionId::Telemeasuring, "telemeasuring"},
               {TSectionId::DeviationsDetector, "deviations_recorder"}};
  for (const auto& page : pages) {
    TConfigAncestorFrame* section = ShowTab(window, page.Id);
    // The telemeasuring section is pictured without a read of its own; the other two are read with
    // esSection scope.
    if (page.Id != TSectionId::Telemeasuring) {
      window.ReadWriteScope(esSection, TSectionOperation::Read);
      WaitForExchange(window);
    }
    // qobject_cast returns null for the other sections, so only the monitoring frame has its tree
    // opened. The root's first child is expanded and the view scrolled to the model's unknown
    // index.
    if (auto* monitoring = qobject_cast<TConfigMonitoringFrame*>(section)) {
      TMonitoringTreeModel* model = monitoring->Model();
      monitoring->tvParams->expand(model->IndexOf(model->Shape().Child(TParamTreeShape::Root, 0)));
      monitoring->tvParams->scrollTo(model->UnknownIndex());
    }
    // The suffix separates the odd-contents run's pictures, e.g.
    // "main_window_monitoring_after_read_odd"; the normal run passes an empty suffix.
    Save(&window, QStringLiteral("main_window_%1_after_read").arg(QString::fromLatin1(page.Name)) + suffix);
  }
  TConfigAncestorFrame* archive = ShowTab(window, TSectionId::QualityArchive);
  window.ReadWriteScope(esTab, TSectionOperation::Read);
  WaitForExchange(window);
  Save(&window, QStringLiteral("main_window_archive_after_read") + suffix);
  // The tree is found by object name. Item 3 is selected for the second picture, then item 0 is
  // restored so later visits start from the first interval.
  auto* tree = archive->findChild<QTreeWidget*>(QStringLiteral("tvIntervals"));
  tree->setCurrentItem(tree->topLevelItem(3));
  Save(&window, QStringLiteral("main_window_archive_day_week_after_read") + suffix);
  tree->setCurrentItem(tree->topLevelItem(0));
}

// The sections of the monitoring page and the quality archive, read from a stand-in meter that
// archives a few quantities (one the program does not know), watches two deviations and keeps some
// archive flags.
void MonitoringSectionsAfterRead(TMainForm& window, TMeterSim& sim) {
  TDevByteArray monitoring(4000, 0);
  const uint8_t entries[][4] = {{1, 0, 114, 0}, {1, 1, 114, 0}, {1, 2, 114, 0},
                                {1, 0, 111, 0}, {2, 0, 0, 0},   {4, 0, 1, 0}};
  // The six 4-byte entries go to offsets 0, 4, …, 20, and the rest of the 4000-byte block stays
  // zero.
  for (size_t i = 0; i < std::size(entries); ++i)
    for (size_t k = 0; k < 4; ++k) monitoring[4 * i + k] = entries[i][k];
  sim.Engine().SetBlock({10, 61, 0}, monitoring);
  sim.Engine().SetBlock({10, 16, 0}, {0, 0x82, 30, 3});
  TDevByteArray deviations(240, 0);
  const float limits[] = {253.0f, 207.0f, 5.5f, 0.0f};
  // Two 12-byte records. Byte 0 numbers them 1 and 2, and two floats in native byte order sit at
  // +4 and +8: record 0 gets 253 and 207, record 1 gets 5.5 and 0.
  for (size_t i = 0; i < 2; ++i) {
    deviations[12 * i] = static_cast<uint8_t>(1 + i);
    std::memcpy(deviations.data() + 12 * i + 4, &limits[2 * i], 4);
    std::memcpy(deviations.data() + 12 * i + 8, &limits[2 * i + 1], 4);
  }
  // Byte 2 of record 0, which the loop leaves at zero.
  deviations[2] = 114;
  sim.Engine().SetBlock({10, 14, 0}, deviations);
  TDevByteArray archiving(464, 0);
  // Each listed bit is set in four 16-byte groups starting at offset 400. Bit 60 in group 1 lands
  // in byte 400 + 16 + 7 = 423 with mask 0x10. Bit 65 in group 3 lands in byte 456 with mask 0x02,
  // the highest byte touched in the 464-byte block.
  for (int bit : {0, 1, 2, 6, 7, 10, 11, 12, 13, 14, 15, 60, 64, 65})
    for (size_t a = 0; a < 4; ++a)
      archiving[400 + 16 * a + static_cast<size_t>(bit / 8)] |= static_cast<uint8_t>(1u << (bit % 8));
  sim.Engine().SetBlock({10, 3, 0}, archiving);

  // Blocks are in place, so the shared page routine reads them; the empty suffix names the
  // pictures as the normal run's.
  MonitoringPagesAfterRead(window, QString());
}

// "Индикатор" and "Расчет" read from a meter: the display-group editor with a few quantities ticked
// and a phase opened; with `odd`, the odd contents of a meter from the field.
void SelectionTabsAfterRead(TMainForm& window, const QString& suffix) {
  ShowTab(window, TSectionId::Indicator);
  window.ReadWriteScope(esTab, TSectionOperation::Read);
  WaitForExchange(window);
  auto* indicator = static_cast<TConfigIndicatorFrame*>(window.SectionsMap()->Section(TSectionId::Indicator));
  TDataDisplayGroupsFrame* editor = indicator->frDisplayGroups;
  TParamTreeModel* left = editor->AvailableModel();
  const TParamTreeShape& tree = left->Shape();
  // The tree is walked by position: the root's first child is voltage and its first child is
  // phaseA. The first three rows under phaseA are toggled one by one.
  const int voltage = tree.Child(TParamTreeShape::Root, 0);
  const int phaseA = tree.Child(voltage, 0);
  for (int row = 0; row < 3; ++row) left->Toggle(tree.Child(phaseA, row));
  left->Toggle(tree.Child(TParamTreeShape::Root, 2));  // the angles, whole
  // Both levels are expanded, so the toggled rows appear in the picture.
  editor->tvAvailable->expand(left->IndexOf(voltage));
  editor->tvAvailable->expand(left->IndexOf(phaseA));
  editor->Select(0, 1);
  Save(&window, QStringLiteral("main_window_indicator_after_read") + suffix);
  // The editor is pictured alone after the window. Save shows it for the grab and hides it again
  // afterwards.
  Save(editor, QStringLiteral("display_groups_editor_after_read") + suffix);
  ShowTab(window, TSectionId::MeasuringCalcExtParams);
  window.ReadWriteScope(esTab, TSectionOperation::Read);
  WaitForExchange(window);
  Save(&window, QStringLiteral("main_window_calculation_after_read") + suffix);
}

// The measuring inputs and the power-quality limits, each read from the stand-in meter; the
// harmonics after each standard's "Установить".
void QualityTabsAfterRead(TMainForm& window) {
  const struct {
    TSectionId Id;
    const char* Name;
  } tabs[] = {{TSectionId::MeasuringEntries, "measuring_inputs"},
              {TSectionId::VoltageDeviations, "voltage_deviations"},
              {TSectionId::Frequency, "frequency"},
              {TSectionId::Asymmetry, "asymmetry"},
              {TSectionId::Anharmonicity, "anharmonicity"},
              {TSectionId::Flicker, "flicker"}};
  for (const auto& tab : tabs) {
    ShowTab(window, tab.Id);
    window.ReadWriteScope(esTab, TSectionOperation::Read);
    WaitForExchange(window);
    Save(&window, QStringLiteral("main_window_%1_after_read").arg(QString::fromLatin1(tab.Name)));
  }
  ShowTab(window, TSectionId::VoltageDeviations);
  auto* deviations = static_cast<TConfigVoltageDeviationsFrame*>(
      window.SectionsMap()->Section(TSectionId::VoltageDeviations));
  // The second set of the tab control is pictured, then the first is restored before the menu
  // pictures.
  deviations->tcSets->setCurrentIndex(1);
  Save(&window, QStringLiteral("main_window_voltage_deviations_line_after_read"));
  deviations->tcSets->setCurrentIndex(0);
  // The "Действия" menu and its phase-voltage submenu.
  Save(deviations->mnuActions, QStringLiteral("voltage_deviations_actions_menu"));
  // The first action's submenu, pictured on its own in the same way.
  Save(deviations->mnuActions->actions().value(0)->menu(),
       QStringLiteral("voltage_deviations_actions_phase"));
  auto* inputs =
      static_cast<TConfigMeasuringEntriesFrame*>(window.SectionsMap()->Section(TSectionId::MeasuringEntries));
  // Behind a 10 kV transformer with the ratios used, then each standard's limits.
  inputs->cbVoltageInput->setCurrentIndex(1);
  inputs->cbUseRatios->setChecked(true);
  ShowTab(window, TSectionId::MeasuringEntries);
  Save(&window, QStringLiteral("main_window_measuring_inputs_transformer"));
  // Each standard's button is clicked on the measuring inputs, then the anharmonicity tab is
  // pictured with the limits that click set. The files end in the standard's tag, e.g.
  // "main_window_anharmonicity_gost_13109_97".
  for (auto [button, name] : {std::pair{inputs->btnGost1310997, "gost_13109_97"},
                              std::pair{inputs->btnGost321442013, "gost_32144_2013"}}) {
    button->click();
    ShowTab(window, TSectionId::Anharmonicity);
    Save(&window, QStringLiteral("main_window_anharmonicity_%1").arg(QString::fromLatin1(name)));
  }
}

// "Настройки Modbus" and "Описание web-страниц", each its chapter's one section, read from a meter.
void ProtocolChaptersAfterRead(TMainForm& window) {
  const struct {
    int Chapter;
    const char* Name;
  } chapters[] = {{4, "modbus"}, {5, "web_pages"}};
  // These chapters are selected directly rather than through ShowTab, and the read uses esSection
  // scope to cover the chapter's one section.
  for (const auto& c : chapters) {
    window.SelectChapter(c.Chapter);
    window.ReadWriteScope(esSection, TSectionOperation::Read);
    WaitForExchange(window);
    Save(&window, QStringLiteral("main_window_%1_after_read").arg(QString::fromLatin1(c.Name)));
  }
}

// The three tabs of "Импульсные входы/выходы" read from a meter (given `sim`, conditions put into
// it first), the quantity dialog on the selected condition's quantity and the bounds message.
void ImpulseIOTabsAfterRead(TMainForm& window, TMeterSim* sim, const QString& suffix) {
  // Only the normal run passes a sim. The odd run passes nullptr, and the meter's contents are
  // read as they are.
  if (sim) {
    TDevByteArray block(2080, 0);
    // 2080 bytes hold 160 records of 13 bytes. Bytes 2 and 3 of every record (e.g. 28 and 29 for
    // record 2) are set to 0xFF before the first four records are written over.
    for (size_t e = 0; e < 160; ++e) block[13 * e + 2] = block[13 * e + 3] = 0xFF;
    // Each record has five head bytes, then the upper and lower bounds as native-order floats at
    // +5 and +9: 13 bytes in all.
    const auto put = [&block](size_t at, std::array<uint8_t, 5> head, float upper, float lower) {
      std::copy(head.begin(), head.end(), block.begin() + at);
      std::memcpy(&block[at + 5], &upper, 4);
      std::memcpy(&block[at + 9], &lower, 4);
    };
    put(0, {1, 1, 1, 0, 0x15}, 10.0f, -10.0f);      // phase B voltage deviation
    put(13, {1, 0, 119, 0, 0x95}, 240.0f, 200.0f);  // mean voltage, sign 2
    put(26, {24, 0, 2, 0, 0x41}, 12.0f, 3.0f);      // pulse input 3, logged, sign 1
    put(39, {2, 2, 0, 0, 0x05}, 5.5f, 0.25f);       // current of phase C
    sim->Engine().SetBlock({10, 13, 0}, block);
    sim->Engine().SetBlock({10, 11, 0}, {2, 1, 0, 1, 0, 0, 0, 0});
    sim->Engine().SetBlock({10, 12, 0}, {0, 0, 0, 0, 9, 0, 0, 0, 0, 0, 0, 0, 12, 0, 0, 0,
                                         0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0, 0});
  }
  const struct {
    TSectionId Id;
    const char* Name;
  } tabs[] = {{TSectionId::ImpulseIOTypes, "impulse_io_modes"},
              {TSectionId::ImpulseIOTelemetry, "impulse_io_energy"},
              {TSectionId::ImpulseIOTelealarm, "impulse_io_conditions"}};
  for (const auto& tab : tabs) {
    ShowTab(window, tab.Id);
    window.ReadWriteScope(esTab, TSectionOperation::Read);
    WaitForExchange(window);
    Save(&window, QStringLiteral("main_window_%1_after_read").arg(QString::fromLatin1(tab.Name)) + suffix);
  }
  auto* conditions = static_cast<TConfigImpulseIOTelealarmFrame*>(
      window.SectionsMap()->Section(TSectionId::ImpulseIOTelealarm));
  // The second argument is the row, as the file name says: row 2 gets the focus.
  conditions->grdConditions->FocusCell(1, 2);
  Save(&window, QStringLiteral("main_window_impulse_io_conditions_row2") + suffix);
  // The last columns, scrolled into view.
  conditions->grdConditions->SetLeftCol(conditions->grdConditions->ColCount() - 1);
  Save(&window, QStringLiteral("main_window_impulse_io_conditions_right") + suffix);
  conditions->grdConditions->SetLeftCol(1);
  // The odd run pictures row 5 and returns here. It skips the dialogs and the bounds message
  // below, which rest on the conditions this function wrote into the sim.
  if (!suffix.isEmpty()) {
    conditions->grdConditions->FocusCell(1, 5);  // states the panel does not offer
    Save(&window, QStringLiteral("main_window_impulse_io_conditions_row5") + suffix);
    return;
  }
  conditions->grdConditions->FocusCell(1, 3);
  Save(&window, QStringLiteral("main_window_impulse_io_conditions_pulse_input"));
  {
    // The untouched form pictures the group level. The second form has a leaf selected through the
    // shape's FindLeaf.
    TImpulseQuantityForm groups;
    Save(&groups, QStringLiteral("dialog_impulse_io_quantity_groups"));
    TImpulseQuantityForm form;
    form.SelectLeaf(TImpulseQuantityForm::Shape().FindLeaf(1, 1, 1));
    Save(&form, QStringLiteral("dialog_impulse_io_quantity"));
  }
  conditions->grdConditions->FocusCell(1, 1);
  conditions->edLower->setText(QStringLiteral("-120"));
  // The handler is set before the click, so the modal message that the click raises is pictured
  // and answered with mrOk instead of waiting for a user.
  TModalSeam::SetNextHandler([](QDialog& dialog) {
    Save(&dialog, QStringLiteral("message_impulse_io_bounds"));
    return int(mrOk);
  });
  conditions->btnAdd->click();
  // The second output page is pictured, then the first is restored.
  conditions->tbOutputs->setCurrentIndex(1);
  Save(&window, QStringLiteral("main_window_impulse_io_conditions_empty_output"));
  conditions->tbOutputs->setCurrentIndex(0);
}

// Switches on the folder at `path` below the section's root (names in markup) and shows it.
void ActivateFolder(TConfigIECParamsAncestorSectionFrame& section, std::initializer_list<const char*> path) {
  // Walks down from the root, one name per level, comparing each name exactly with the children's
  // Name in markup form. If several children share a name, the last match wins, because the inner
  // loop does not stop at the first.
  TFolderParam* node = section.Root();
  for (const char* name : path) {
    TFolderParam* next = nullptr;
    for (const auto& child : static_cast<TFolderComposite*>(node)->Children())
      if (child->Name == name) next = child.get();
    // A name that is not found is reported and nothing is toggled. The caller still takes its
    // picture, with the list as it was read.
    if (next == nullptr) {
      std::fprintf(stderr, "no folder %s\n", name);
      return;
    }
    node = next;
  }
  TIECParamTreeView* tree = section.DataFrame()->Tree();
  // Toggled only when inactive, so naming the same folder twice leaves it switched on.
  if (!node->IsActive()) tree->ToggleNode(node);
  const QModelIndex index = tree->Model()->IndexOf(node);
  tree->expand(index);
  tree->scrollTo(index);
}

// Every tab of both IEC channel pages read from the stand-in meter, the lists with some records
// switched on; the cell editors and the common-values dialogs.
void IECTabsAfterRead(TMainForm& window) {
  struct TActivation {
    TSectionId Id;
    std::vector<std::initializer_list<const char*>> Folders;
  };
  // For each IEC list section, the folder paths to switch on; a section not listed here is
  // pictured as read.
  const TActivation activations[] = {
      {TSectionId::IECParamsMSec, {{"Сигнал", "Напряжение"}, {"Симметричные составляющие", "Ток"}}},
      {TSectionId::IECParamsSec,
       {{"Сигнал", "Напряжение"},
        {"Основная частота и Симметричные составляющие", "Частота"},
        {"Гармонические составляющие", "Гармоника 5"}}},
      {TSectionId::IECParamsDay, {{"K0"}, {"Ku", "K~U~в"}, {"Отклонение напряжения", "@dU", "@dU~a"}}},
      {TSectionId::IECParamsSurge, {{"Провалы", "Напряжение U~a"}, {"Прерывания"}}},
      {TSectionId::IECParamsEnergy, {{"Основная величина", "С накоплением"}}},
      {TSectionId::IECParamsPower, {{"Профиль A"}}},
      {TSectionId::IECParamsFlickers, {{"P~S~t"}}},
  };
  for (int channel = 1; channel <= 2; ++channel) {
    // Channel 1 is shown in chapter 2 and channel 2 in chapter 3.
    const int chapter = channel == 1 ? 2 : 3;
    window.SelectChapter(chapter);
    QTabWidget* tabs = window.SectionsMap()->ChapterPages(chapter);
    for (int t = 0; t < tabs->count(); ++t) {
      tabs->setCurrentIndex(t);
      window.ReadWriteScope(esSection, TSectionOperation::Read);
      WaitForExchange(window);
      // qobject_cast returns null for a tab that is not an IEC list section. Such a tab is still
      // pictured, but gets no folders, editors or dialogs.
      auto* section = qobject_cast<TConfigIECParamsAncestorSectionFrame*>(window.CurrentSectionFrame());
      if (section != nullptr)
        for (const TActivation& a : activations)
          if (a.Id == section->ListDesc().Id)
            for (auto path : a.Folders) ActivateFolder(*section, path);
      Save(&window, QStringLiteral("main_window_iec%1_tab%2_after_read").arg(channel).arg(t));
      // Editors and common-values dialogs are pictured for channel 1 only.
      if (channel != 1 || section == nullptr) continue;
      TIECActiveParamGrid* grid = section->DataFrame()->Grid();
      if (section->ListDesc().Kind == TIECListSectionDesc::Limit) {
        // The last Save hid the window, so it is shown again before a cell editor is opened in it.
        window.show();
        grid->OpenEditor(3, 2);
        // E.g. tab 2 gives "main_window_iec1_tab2_number_editor".
        Save(&window, QStringLiteral("main_window_iec1_tab%1_number_editor").arg(t));
        window.show();
        grid->OpenEditor(2, 3);
        Save(&window, QStringLiteral("main_window_iec1_tab%1_mode_editor").arg(t));
        // The open editor is closed before the standalone dialogs are built.
        grid->CloseEditor();
        if (section->ListDesc().Id == TSectionId::IECParamsSec) {
          TIECCommonLimitsForm form(grid->Order().Active());
          Save(&form, QStringLiteral("dialog_iec_common_limits"));
          // Index 2 of the mode box gives the dialog's second picture.
          form.cbMode->setCurrentIndex(2);
          Save(&form, QStringLiteral("dialog_iec_common_limits_increment"));
        }
      } else if (section->ListDesc().Kind == TIECListSectionDesc::Increment) {
        TIECCommonIncrementForm form(grid->Order().Active());
        Save(&form, QStringLiteral("dialog_iec_common_increment"));
      }
    }
  }
}

// "Сравнить с прибором" for the configuration after values were edited in the program: a number, a
// nominal voltage, a choice, a box and a day pattern; then with the meter's own values shown.
void ComparisonAfterEdit(TMainForm& window) {
  window.SelectChapter(1);
  // Reads the whole chapter, so storage and controls hold the meter's values before the edits.
  window.ReadWriteScope(esChapter, TSectionOperation::Read);
  WaitForExchange(window);
  TParameters& parameters = window.Commons().Parameters();
  TCustomDriverStorage& storage = *parameters.Drivers().WorkingStorage();
  TParametersList edited;
  for (int index : {pi::DayStartHour, pi::NominalPhaseVoltage, pi::WiringScheme, pi::TransformationUse,
                    pi::ScheduleDays, pi::CurrentDateTime})
    edited.Add(parameters.Param(index));
  // Copies the six parameters from the controls into storage, so the byte edits below start from
  // what the controls show.
  parameters.Drivers().GUI()->GetValuesFromControls(&edited);
  storage.ElementAt(pi::DayStartHour)->Bytes()[0] = 7;
  const float volts = 230.0f;
  // 230 as a float in native byte order over the element's first four bytes.
  std::memcpy(storage.ElementAt(pi::NominalPhaseVoltage)->Bytes().data(), &volts, sizeof volts);
  // XOR with 1 flips the lowest bit, so the value differs from the meter's whatever was read.
  storage.ElementAt(pi::WiringScheme)->Bytes()[0] ^= 1;
  storage.ElementAt(pi::TransformationUse)->Bytes()[0] ^= 1;
  // The first day pattern's last hours in zone 1.
  auto days = storage.ElementAt(pi::ScheduleDays)->Bytes();
  std::fill(days.begin() + 40, days.begin() + 48, uint8_t{1});
  const uint8_t earlier[] = {1, 1, 20, 0, 0, 0};
  // Overwrites the first six bytes of the current date-time element.
  std::copy(std::begin(earlier), std::end(earlier), storage.ElementAt(pi::CurrentDateTime)->Bytes().begin());
  // Pushes the edited storage back into the six parameters' controls; every other control keeps
  // what was read.
  parameters.Drivers().GUI()->SetValuesIntoControls(&edited);
  // The date-time section's checkable group boxes are ticked, as in SystemTabsAfterRead.
  for (QGroupBox* group : window.SectionsMap()->Section(TSectionId::DateTime)->findChildren<QGroupBox*>())
    if (group->isCheckable()) group->setChecked(true);
  bool shown = false;
  // The handler takes the comparison dialog. It pictures it, ticks "chkMeasured" if that box
  // exists, pictures it again and closes it as rejected.
  TModalSeam::SetNextHandler([&shown](QDialog& dialog) {
    shown = true;
    Save(&dialog, QStringLiteral("compare_dialog_after_edit"));
    if (auto* box = dialog.findChild<QCheckBox*>(QStringLiteral("chkMeasured"))) box->setChecked(true);
    Save(&dialog, QStringLiteral("compare_dialog_after_edit_measured"));
    return static_cast<int>(QDialog::Rejected);
  });
  window.CompareWithMeter(TDataSetKind::Configuration);
  WaitForExchange(window);
  // After the exchange, waits up to 5 s for the dialog. If it never came, the queued handler is
  // cleared so that it cannot catch a later dialog.
  if (!QTest::qWaitFor([&shown] { return shown; }, 5000)) {
    TModalSeam::ClearAnswers();
    std::fprintf(stderr, "the comparison dialog did not open\n");
  }
}

// The demo connections with the stand-in meter's port, the first chosen; `askBeforeRead`: whether
// a read asks for confirmation first.
void PointProfileAtMeter(uint16_t port, bool askBeforeRead) {
  // Every caller runs this before building TMainForm, so the window starts with these settings.
  TccnConnectionList list;
  FillDemoList(list, port);
  TProgramIniFile ini;
  ini.WriteConnectionList(list);
  // Entry 0 is the TCP connection to the given port.
  ini.WriteLastConnection(0);
  // Written only when no confirmation is wanted; otherwise the stored setting stays as it is.
  if (!askBeforeRead) ini.WriteConfirmRead(false);
  // Writes the collected settings to the file.
  ini.UpdateFile();
}

// The progress bar while a full read runs against a meter paced at 9600 baud.
void ProgressDuringPacedRead() {
  TMeterSimOptions options;
  // Pacing at 9600 baud slows the sim's answers, so a chapter read is still running after four
  // seconds.
  options.Baud = 9600;
  TMeterSim sim(options);
  // Port 0 lets the system choose a free port. The chosen port is returned and written into the
  // profile.
  const uint16_t port = sim.ListenTcp(0);
  PointProfileAtMeter(port, true);
  TCommons commons;
  RegisterStandardDrivers(commons.Parameters().Drivers());
  TMainForm window(commons);
  window.show();
  window.SelectChapter(1);
  window.ReadWriteScope(esChapter, TSectionOperation::Read);
  // A fixed wait rather than WaitForExchange, because the picture must catch the read while it is
  // still running.
  QTest::qWait(4000);
  Save(&window, QStringLiteral("main_window_progress_paced_read"));
  // Stops the read and waits for the stop to finish before closing.
  window.StopExchange();
  WaitForExchange(window);
  // A queued mrNo answers the unsaved-changes question, if it comes, so closing does not wait for
  // a user.
  if (window.HasUnsavedChanges()) TModalSeam::SetNextAnswer(mrNo);
  window.close();
}

// The main window over a stand-in meter, in each program section and after a link check.
void MainWindow() {
  TMeterSim sim(TMeterSimOptions{});
  const uint16_t port = sim.ListenTcp(0);
  PointProfileAtMeter(port, false);
  TCommons commons;
  RegisterStandardDrivers(commons.Parameters().Drivers());
  {
    TMainForm window(commons);
    // Document opening is replaced by a lambda that reports success, so nothing outside the
    // program is started.
    window.OpenDocument = [](const QString&) { return true; };
    // The chapters are pictured before window.show(); Save shows and hides the window for each
    // one.
    for (int c = 0; c < ChapterCount; ++c) {
      window.SelectChapter(c);
      Save(&window, QStringLiteral("main_window_chapter_%1").arg(c));
    }
    window.SelectChapter(0);
    window.show();
    window.CheckLink();
    // The same condition as WaitForExchange, with its own message on timeout.
    if (!QTest::qWaitFor(
            [&window] {
              return !window.ExchangeRunning() && !window.ResultLabel()->text().startsWith("Выполн");
            },
            10000))
      std::fprintf(stderr, "the link check did not end\n");
    QApplication::processEvents();
    Save(&window, QStringLiteral("main_window_after_link_check"));
    // Chapter 6 is pictured right after the link check.
    window.SelectChapter(6);
    Save(&window, QStringLiteral("main_window_after_link_check_work_log"));
    // These run in sequence on one window. Blocks written into the sim by earlier functions stay
    // there for every later read.
    SystemTabsAfterRead(window);
    QualityTabsAfterRead(window);
    ProtocolChaptersAfterRead(window);
    IECTabsAfterRead(window);
    MeterTabsAfterRead(window, sim);
    SelectionTabsAfterRead(window, QString());
    MonitoringSectionsAfterRead(window, sim);
    ImpulseIOTabsAfterRead(window, &sim, QString());
    // A link check over a closed port: the error says where and why.
    {
      TccnConnectionList& list = window.ConnectionFrame()->ConnectionList();
      TccnConnection* first = list.FindItem(0);
      auto& tcp = static_cast<TccnDirectTCPIPConMode&>(*first->CustomConMode);
      // The open port is kept and restored afterwards, so ComparisonAfterEdit connects to the sim
      // again.
      const uint16_t open = tcp.TCPIP().IpPort;
      tcp.TCPIP().IpPort = 1;
      tcp.MaxAttemptCountOnConnect = 1;
      window.SelectChapter(0);
      // The edited first connection is selected in the connection frame before the check.
      window.ConnectionFrame()->SelectConnection(first->ConID);
      TModalSeam::SetNextHandler([](QDialog& dialog) {
        Save(&dialog, QStringLiteral("message_channel_error"));
        return int(mrOk);
      });
      window.CheckLink();
      WaitForExchange(window);
      tcp.TCPIP().IpPort = open;
    }
    ComparisonAfterEdit(window);
    // Leaving after the screenshots' edits: nothing to keep.
    if (window.HasUnsavedChanges()) TModalSeam::SetNextAnswer(mrNo);
    window.close();
  }
}

// A window's picture under a bar with its title, as a desktop would show it.
void SaveWithTitle(QWidget* window, const QString& name) {
  // Unlike Save, this leaves the window shown afterwards.
  window->show();
  QApplication::processEvents();
  QString title = window->windowTitle();
  // "[*]" is Qt's placeholder for the modified mark. It becomes "*" when the window is modified
  // and is removed otherwise.
  title.replace(QStringLiteral("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
  const QPixmap content = window->grab();
  // Worked example: a 1100×720 grab gives a 1100×748 picture, with the title drawn centred in the
  // top 28 pixels.
  QPixmap picture(content.width(), content.height() + 28);
  picture.fill(QColor(60, 90, 140));
  QPainter painter(&picture);
  painter.drawPixmap(0, 28, content);
  painter.setPen(Qt::white);
  QFont bold = window->font();
  bold.setBold(true);
  painter.setFont(bold);
  painter.drawText(QRect(0, 0, picture.width(), 28), Qt::AlignCenter, title);
  painter.end();
  const QString file = g_out.filePath(name + QStringLiteral(".png"));
  if (!picture.save(file)) {
    std::fprintf(stderr, "cannot write %s\n", file.toLocal8Bit().constData());
    std::exit(1);
  }
  ++g_count;
}

// Daily use: the title after a full read, the link check's answer, a refused value's field and
// the wait window.
void DailyUse() {
  TMeterSim sim(TMeterSimOptions{});
  const uint16_t port = sim.ListenTcp(0);
  PointProfileAtMeter(port, false);
  TCommons commons;
  RegisterStandardDrivers(commons.Parameters().Drivers());
  TMainForm window(commons);
  window.OpenDocument = [](const QString&) { return true; };
  // A fixed size, so the daily pictures do not depend on the screen.
  window.resize(1100, 720);
  window.show();
  window.SelectChapter(1);
  window.ReadWriteScope(esChapter, TSectionOperation::Read);
  WaitForExchange(window);
  SaveWithTitle(&window, QStringLiteral("daily_title_after_read"));
  window.CheckLink();
  WaitForExchange(window);
  SaveWithTitle(&window, QStringLiteral("daily_link_check_result"));
  window.SelectChapter(6);
  SaveWithTitle(&window, QStringLiteral("daily_link_check_work_log"));
  // A refused value: the message, then its field.
  auto* meter =
      static_cast<TConfigMeterConstantFrame*>(window.SectionsMap()->Section(TSectionId::MeterConstant));
  // "999" is typed into the meter constant field. Saving the configuration below meets it as a
  // refused value and raises the message the handler pictures.
  meter->edMeterConstant->setText(QStringLiteral("999"));
  window.SelectChapter(0);
  TModalSeam::SetNextHandler([](QDialog& dialog) {
    Save(&dialog, QStringLiteral("daily_refused_value_message"));
    return int(mrOk);
  });
  window.SaveDataSet(TDataSetKind::Configuration);
  // PendingAnswers reaching 0 means the queued handler has been used, i.e. the message came.
  if (!QTest::qWaitFor([] { return TModalSeam::PendingAnswers() == 0; }, 5000))
    std::fprintf(stderr, "the refused value's message did not come\n");
  QApplication::processEvents();
  SaveWithTitle(&window, QStringLiteral("daily_refused_value_field"));
  // Two refused values: the list to choose from.
  auto* time =
      static_cast<TConfigDateTimeFrame*>(window.SectionsMap()->Section(TSectionId::DateTime))->DataFrame();
  // Three edits in the date-time frame. Saving then meets two refused values and shows the list,
  // which the handler pictures and rejects.
  time->gbSeasonTime->setChecked(true);
  time->rbSummerManual->setChecked(true);
  time->dtpSummer->setDate(QDate(2005, 3, 27));
  TModalSeam::SetNextHandler([](QDialog& dialog) {
    Save(&dialog, QStringLiteral("daily_refused_values_list"));
    return int(QDialog::Rejected);
  });
  window.SaveDataSet(TDataSetKind::Configuration);
  if (!QTest::qWaitFor([] { return TModalSeam::PendingAnswers() == 0; }, 5000))
    std::fprintf(stderr, "the refused value's message did not come\n");
  // The wait window of a stop.
  auto* wait = new TMessageForm(&window, MakeWaitMessage(20, QString::fromUtf8(kStopExchangeWaitText)));
  Save(wait, QStringLiteral("daily_wait_window"));
  wait->CloseWaiting();
  // Answered with mrNo unconditionally, since the edits above left changes behind.
  TModalSeam::SetNextAnswer(mrNo);
  window.close();
}

// Every page of every chapter (each tab of a page that has tabs) after a full read, in the window
// at the size it opens at on this screen, and maximised: whether anything is cut off or huddled in
// a corner. Run it on the screens to check (Xvfb -screen 0 1280x800x24, 1600x1000x24).
void EveryPage() {
  TMeterSim sim(TMeterSimOptions{});
  const uint16_t port = sim.ListenTcp(0);
  PointProfileAtMeter(port, false);
  TCommons commons;
  RegisterStandardDrivers(commons.Parameters().Drivers());
  TMainForm window(commons);
  window.OpenDocument = [](const QString&) { return true; };
  window.show();
  // Chapters 1 to 5 are read in full before any picture, so every page shows read values.
  for (int chapter = 1; chapter <= 5; ++chapter) {
    window.SelectChapter(chapter);
    window.ReadWriteScope(esChapter, TSectionOperation::Read);
    WaitForExchange(window);
  }
  // E.g. "1280x800", taken from the available geometry, which leaves out areas the desktop
  // reserves.
  const QString screen = QStringLiteral("%1x%2")
                             .arg(window.screen()->availableGeometry().width())
                             .arg(window.screen()->availableGeometry().height());
  // The first pass keeps the size the window opened at; the second maximises it.
  for (const bool maximised : {false, true}) {
    if (maximised) {
      window.showMaximized();
      // Without a window manager (a bare X server) nobody maximises it: it takes the area itself.
      if (!QTest::qWaitFor([&window] { return window.isMaximized(); }, 2000) ||
          window.geometry().size() != window.screen()->availableGeometry().size())
        window.setGeometry(window.screen()->availableGeometry());
    }
    QApplication::processEvents();
    const QString shape = screen + (maximised ? QStringLiteral("_max") : QStringLiteral("_open"));
    for (int chapter = 0; chapter < ChapterCount; ++chapter) {
      window.SelectChapter(chapter);
      // Only chapters 1 to 5 have a page control here. Every other chapter gets a single picture
      // with page 0 and tab 0.
      TIxPageControl* pages =
          chapter >= 1 && chapter <= 5 ? window.SectionsMap()->ChapterPages(chapter) : nullptr;
      const int pageCount = pages ? pages->count() : 1;
      for (int page = 0; page < pageCount; ++page) {
        if (pages) pages->setCurrentIndex(page);
        // The first TIxPageControl anywhere below the page counts as its tabs, since findChild
        // searches recursively.
        auto* tabs = pages ? pages->widget(page)->findChild<TIxPageControl*>() : nullptr;
        const int tabCount = tabs ? tabs->count() : 1;
        for (int tab = 0; tab < tabCount; ++tab) {
          if (tabs) tabs->setCurrentIndex(tab);
          QApplication::processEvents();
          // E.g. "page_1280x800_open_c2_p0_t1" for chapter 2, page 0, tab 1 at open size.
          SaveWithTitle(&window,
                        QStringLiteral("page_%1_c%2_p%3_t%4").arg(shape).arg(chapter).arg(page).arg(tab));
        }
      }
    }
  }
  TModalSeam::SetNextAnswer(mrNo);
  window.close();
}

// The same tabs and the monitoring page over a meter with odd contents.
void MainWindowOddContents() {
  TMeterSimOptions options;
  // Odd contents with no blocks written by this run; ImpulseIOTabsAfterRead below accordingly gets
  // nullptr instead of the sim.
  options.Content = TSimContent::Odd;
  TMeterSim sim(options);
  const uint16_t port = sim.ListenTcp(0);
  PointProfileAtMeter(port, false);
  TCommons commons;
  RegisterStandardDrivers(commons.Parameters().Drivers());
  TMainForm window(commons);
  window.OpenDocument = [](const QString&) { return true; };
  window.show();
  // Every picture of this run ends in "_odd", next to the normal run's files.
  SelectionTabsAfterRead(window, QStringLiteral("_odd"));
  MonitoringPagesAfterRead(window, QStringLiteral("_odd"));
  ImpulseIOTabsAfterRead(window, nullptr, QStringLiteral("_odd"));
  if (window.HasUnsavedChanges()) TModalSeam::SetNextAnswer(mrNo);
  window.close();
}

// Qt's own dialogs and menus in Russian: the file dialog, an edit field's context menu, the
// calendar of a date field.
void QtDialogsInRussian() {
  QFileDialog open(nullptr, QStringLiteral("Открыть файл с данными..."), QDir::homePath(),
                   QStringLiteral("Конфигуратор Tarvik-8.80L(Vorn) (*.tarvik880c)"));
  // Qt's own widget dialog rather than the platform's, so Save can grab it.
  open.setOption(QFileDialog::DontUseNativeDialog);
  open.resize(760, 460);
  Save(&open, QStringLiteral("qt_file_dialog"));
  QLineEdit edit(QStringLiteral("Ввод 1"));
  // createStandardContextMenu hands the menu to the caller; the unique_ptr deletes it.
  std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
  Save(menu.get(), QStringLiteral("qt_edit_context_menu"));
  QCalendarWidget calendar;
  // A fixed selected date, so the picture does not change with the day of the run.
  calendar.setSelectedDate(QDate(2024, 3, 14));
  Save(&calendar, QStringLiteral("qt_calendar"));
}

}  // namespace

int main(int argc, char** argv) {
  // The main window reads and writes its settings: they go to a folder of this run, never to the
  // user's own.
  QTemporaryDir profile;
  // Set before QApplication is built, so Qt's lookups of these locations point into the temporary
  // folder.
  qputenv("XDG_CONFIG_HOME", profile.filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_DOCUMENTS_DIR", profile.filePath(QStringLiteral("docs")).toLocal8Bit());
  QApplication app(argc, argv);
  InstallRussianTranslations(app);
  // A usage error exits with 2, a folder error with 1, and success with 0.
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: konfigurator-screenshots DIR [daily|pages]\n");
    return 2;
  }
  g_out = QDir(QString::fromLocal8Bit(argv[1]));
  // mkpath(".") creates the folder and any missing parents; a folder that already exists passes.
  if (!g_out.mkpath(QStringLiteral("."))) {
    std::fprintf(stderr, "cannot create %s\n", argv[1]);
    return 1;
  }
  // "daily" after the folder: the daily-use pictures only; "pages": every page on this screen.
  if (argc == 3 && std::strcmp(argv[2], "pages") == 0) {
    EveryPage();
    std::printf("%d pictures in %s\n", g_count, g_out.absolutePath().toLocal8Bit().constData());
    return 0;
  }
  if (argc == 3 && std::strcmp(argv[2], "daily") == 0) {
    DailyUse();
    std::printf("%d pictures in %s\n", g_count, g_out.absolutePath().toLocal8Bit().constData());
    return 0;
  }
  // In the full run, the parameters serve only SectionFrames. The widget pictures come first, then
  // the window runs, each building its own sim, profile and window.
  TParameters parameters;
  RegisterStandardDrivers(parameters.Drivers());
  Labels();
  Edits();
  Grids();
  PageControls();
  Messages();
  Passwords();
  WorkLog();
  SectionFrames(parameters);
  ConnectionEditors();
  QtDialogsInRussian();
  MainWindow();
  // DailyUse runs here as well as in "daily" mode, so the full run writes those files too.
  DailyUse();
  MainWindowOddContents();
  ProgressDuringPacedRead();
  std::printf("%d pictures in %s\n", g_count, g_out.absolutePath().toLocal8Bit().constData());
  return 0;
}
