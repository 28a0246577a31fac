// The main window against the stand-in meter in-process: starting with an empty and with a ready
// profile, the link check, the restarts, a new password, stopping a slow exchange, leaving during
// an exchange, saving and opening configuration files, the connection list kept in the settings
// file, the settings form, the scope actions and the notifications.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFileDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSet>
#include <QSpinBox>
#include <QStatusTipEvent>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <cerrno>

#include "core/common/FileIO.h"
#include "core/domain/FactoryConfiguration.h"
#include "core/exchange/Commons.h"
#include "core/exchange/ReadBack.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/names/CustomDriverNames.h"
#include "core/params/ElementStorage.h"
#include "core/params/ParameterIndexes.h"
#include "core/settings/ProgramIniFile.h"
#include "core/settings/SharedConnectionList.h"
#include "gui/connections/ConfigConnectionSettingsFrame.h"
#include "gui/connections/ConnectionListFrame.h"
#include "gui/connections/EditConnectionForm.h"
#include "gui/connections/EditCustomConModeFrame.h"
#include "gui/connections/EditCustomDeviceFrame.h"
#include "gui/ix/StringGrid.h"
#include "gui/sectionkit/ConfigAncestorSectionUnionFrame.h"
#include "gui/sections/ConfigSections.h"
#include "gui/sections/SectionsMap.h"
#include "gui/sections/meter/ConfigMeterConstantFrame.h"
#include "gui/sections/system/ConfigDateTimeFrame.h"
#include "gui/sections/system/DataDateTimeFrame.h"
#include "gui/services/Messages.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/CompareForm.h"
#include "gui/shell/GuiNotifications.h"
#include "gui/shell/MainForm.h"
#include "gui/shell/PasswordForm.h"
#include "gui/shell/ProgramSettingsForm.h"
#include "gui/shell/RefusedValuesForm.h"
#include "gui/worklog/ProtokolFrame.h"
#include "sim/MeterSim.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

// A window that starts without a profile (no connections, no settings file); shown unless not.
TSimWindowSetup NoProfile(bool show = true) {
  TSimWindowSetup setup;
  setup.MeterProfile = false;
  setup.Show = show;
  return setup;
}

// A profile the test writes; the window is made by the stand's RestartProgram.
TSimWindowSetup OwnProfile(bool show = true) {
  TSimWindowSetup setup = NoProfile(show);
  setup.Start = false;
  return setup;
}

// A meter that never answers, its connection attempted `attempts` times, each answer waited for
// `timeoutMs`.
TSimWindowSetup SilentMeter(int32_t attempts, int timeoutMs) {
  TSimWindowSetup setup;
  setup.Meter.Faults.Silent = true;
  setup.Attempts = attempts;
  setup.TimeoutMs = timeoutMs;
  return setup;
}

QStringList LogTexts(TProtokolFrame* log) {
  QStringList texts;
  for (const TOneProtocolRecord& r : log->Manager().Protocol().Records()) texts << Q(r.Text);
  return texts;
}

QAction* Act(const TMainForm& window, const char* name) {
  return window.findChild<QAction*>(QString::fromLatin1(name));
}

TDataDateTimeFrame& DateTimeData(const TMainForm& window) {
  return *static_cast<TConfigDateTimeFrame*>(window.SectionsMap()->Section(TSectionId::DateTime))
              ->DataFrame();
}

}  // namespace

class MainFormTest : public TSimWindowTestCase {
  Q_OBJECT

  // The configuration chapter with the work mode tab of "Системные" shown (its parameters are
  // carried by the commands the driver has).
  static void ShowWorkModeTab(TSimWindow& stand) {
    QVERIFY(stand.ShowTab(TSectionId::WorkRegime));
    QCOMPARE(Act(stand.Window(), "actReadTab")->text().remove(QLatin1Char('&')),
             QStringLiteral("Считать данные закладки: Режим работы"));
  }

  // The working storage's value of a byte parameter, put into its control as a user's edit would.
  static void EditByte(TMainForm& window, int index, uint8_t value) {
    TParameters& parameters = window.Commons().Parameters();
    TParametersList list;
    list.Add(parameters.Param(index));
    parameters.Drivers().WorkingStorage()->ElementAt(index)->Bytes()[0] = value;
    parameters.Drivers().GUI()->SetValuesIntoControls(&list);
  }

 private slots:
  void emptyProfileStartsOnTheConnectionSection() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    // The file's name, the mark of unsaved changes, the program and its version.
    QVERIFY(window->windowTitle().startsWith(
        QStringLiteral("Безымянный.tarvik880c[*] — Конфигуратор Tarvik-8.80L(Vorn)  v ")));
    QVERIFY(!window->isWindowModified());
    QCOMPARE(window->CurrentChapter(), 0);
    QCOMPARE(window->ResultLabel()->text(), QString());
    QCOMPARE(window->FileName(),
             Q(KnownFolders().DocumentsFolder()) + QStringLiteral("Безымянный.tarvik880c"));
    QVERIFY(Act(*window, "actOpen")->isEnabled());
    QVERIFY(Act(*window, "actLinkCheck")->isEnabled());
    QVERIFY(!Act(*window, "actStop")->isEnabled());
    QVERIFY(Act(*window, "actNew")->isVisible());
    QVERIFY(Act(*window, "actNew")->isEnabled());
    for (const char* name : {"actReadTab", "actReadSection", "actReadChapter", "actWriteChapter"})
      QVERIFY2(!Act(*window, name)->isVisible(), name);
    QVERIFY(!window->ReadButton()->isEnabled());
    QVERIFY(window->ConnectionFrame()->ListView()->GridEmpty());

    QStringList shown;
    AnswerMessage(mrOk, &shown);
    window->CheckLink();
    QCOMPARE(shown, QStringList{QStringLiteral("Таблица подключений пуста")});
    QVERIFY(!window->ExchangeRunning());
  }

  void linkCheckWithTheDemoProfile() {
    TSimWindow stand(OwnProfile());
    TccnConnection other = TSimWindow::TcpConnection(1, 5), demo = TSimWindow::TcpConnection(stand.Port());
    QVERIFY(TSimWindow::WriteProfile({&other, &demo}));
    stand.RestartProgram();
    TMainForm* window = &stand.Window();
    // The connection chosen last is the current one.
    QCOMPARE(window->ConnectionFrame()->ListView()->CurrentConnection()->ConID, 1);
    window->CheckLink();
    QVERIFY(stand.WaitForExchangeEnd());
    // What answered: the address it answered on, the model and firmware it reported, the factory
    // number of the connection.
    const QString summary =
        QStringLiteral(
            "Ответил прибор по адресу 1: %1, ВПО v06.40 (по ответу прибора); заводской №880001 (по списку "
            "подключений)")
            .arg(QString::fromStdString(CharsToString(stand.Commons()
                                                          .Parameters()
                                                          .Drivers()
                                                          .WorkingStorage()
                                                          ->ElementAt(pi::DeviceModificationFull)
                                                          ->Bytes())));
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Успешно: №880001, v06.40"));
    QCOMPARE(window->ResultLabel()->toolTip(), summary);
    QCOMPARE(window->StatusPanel(1)->text(),
             Q(DeviceTypeShortName(dtTarvik880)) + QStringLiteral(" №880001 @1"));
    const QStringList expected = {
        QStringLiteral("    Старт процесса обмена данными с прибором."),
        QStringLiteral("Канал доступа  открыт."),
        QStringLiteral("    Выполнение команд обмена данными с прибором."),
        QStringLiteral("Чтение: Системные данные [10, 2]"),
        QStringLiteral("    Выполнено."),
        QStringLiteral("    Проверка мин. допустимой версии ВПО прибора"),
        QStringLiteral("    Работа с ВПО v06.40 разрешена"),
        QStringLiteral("Чтение: Доп. инф-ия о модификации прибора [0, 1]"),
        QStringLiteral("    Выполнено."),
        QStringLiteral("Чтение: Полная модификация прибора [10, 67]"),
        QStringLiteral("    Выполнено."),
        QStringLiteral("    Конец списка команд обмена данными с прибором. "),
        QStringLiteral("Канал доступа  освобожден."),
        QStringLiteral("    Процесс обмена данными завершён."),
        QStringLiteral("    "),
        summary,
    };
    QCOMPARE(LogTexts(window->WorkLog()), expected);
    QCOMPARE(window->LastConnection(), 1);
    QVERIFY(Act(*window, "actLinkCheck")->isEnabled());
    QVERIFY(!Act(*window, "actStop")->isEnabled());
  }

  void restartsAskAndSendTheirCommand() {
    TSimWindow stand;
    TMainForm* window = &stand.Window();
    QStringList asked;
    AnswerMessage(mrNo, &asked);
    window->RestartDevice();
    QVERIFY(!window->ExchangeRunning());
    AnswerMessage(mrYes, &asked);
    window->RestartDevice();
    QVERIFY(stand.WaitForExchangeEnd());
    // The meter restarting is asked twice at most; the list keeps its own count.
    auto* list = &window->ConnectionFrame()->ConnectionList();
    QCOMPARE(static_cast<TccnOrbisProtocol&>(*list->Items(0)->CustomDeviceProtocol).MaxAttemptCount, 5);
    QCOMPARE(static_cast<const TccnOrbisProtocol&>(
                 *stand.Commons().ConnectionSettings().CurrentConnection()->CustomDeviceProtocol)
                 .MaxAttemptCount,
             2);
    AnswerMessage(mrYes, &asked);
    window->RestartInterfaces();
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(
        asked,
        (QStringList{
            QStringLiteral(
                "Внимание! Сейчас будет выполнена перезагрузка прибора.\r\nПродолжить выполнение операции?"),
            QStringLiteral(
                "Внимание! Сейчас будет выполнена перезагрузка прибора.\r\nПродолжить выполнение операции?"),
            QStringLiteral("Внимание! Сейчас будет выполнена перезагрузка коммуникационных интерфейсов и "
                           "протоколов прибора.\r\nПродолжить выполнение операции?")}));
    const QStringList log = LogTexts(window->WorkLog());
    QVERIFY(log.contains(QStringLiteral("Запись: Перезагрузка прибора [10, 65]")));
    QVERIFY(log.contains(
        QStringLiteral("Запись: Перезагрузка коммуникационных интерфейсов и протоколов [10, 66]")));
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Успешно"));
    int restarts = 0;
    for (const TSimFrameRecord& r : stand.Sim().Log().Records())
      if (r.Kind == TSimLogKind::Received && r.Text.find("write") != std::string::npos) ++restarts;
    QCOMPARE(restarts, 2);
    QCOMPARE(static_cast<const TccnOrbisProtocol&>(
                 *stand.Commons().ConnectionSettings().CurrentConnection()->CustomDeviceProtocol)
                 .MaxAttemptCount,
             5);
  }

  void newPasswordIsWritten() {
    TSimWindow stand;
    TMainForm* window = &stand.Window();
    QStringList asked;
    AnswerMessage(mrYes, &asked);
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TPasswordForm&>(d);
      KCOMPARE(form.windowTitle(), QStringLiteral("Установка нового пароля"));
      KCOMPARE(form.LevelBox()->count(), 2);
      form.LevelBox()->setCurrentIndex(1);
      form.PasswordEdit()->setText(QStringLiteral("Adm42"));
      form.ConfirmationEdit()->setText(QStringLiteral("Adm42"));
      form.ContinueButton()->click();
      return form.result();
    });
    AnswerMessage(mrYes, &asked);
    TParameters& parameters = stand.Commons().Parameters();
    const TIndexedParameter* level2 = parameters.Param(pi::Password2);
    window->WriteNewPassword();
    QCOMPARE(asked.size(), 2);
    QCOMPARE(
        asked[1],
        QStringLiteral("Внимание! Сейчас произойдет изменение пароля 2-го уровня в приборе!\r\n"
                       "Если Вы забудете новый пароль, доступ 2-го уровня к прибору будет невозможен!\r\n\r\n"
                       "Выполнить операцию изменения пароля 2-го уровня в приборе?"));
    QCOMPARE(Q(window->ConnectionFrame()->NewPassword(2)), QStringLiteral("Adm42"));
    // The write took the new password from the connection section into the values it sends.
    const auto& working = static_cast<const TElementStoragePassword&>(
        *parameters.Drivers().WorkingStorage()->ReturnDriverElement(level2));
    QCOMPARE(Q(working.Text()), QStringLiteral("Adm42"));
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Успешно"));
    QCOMPARE(Q(stand.Sim().Engine().Password(2)), QStringLiteral("Adm42"));
  }

  void meterAsksForAPasswordDuringARead() {
    TMeterSimOptions options;
    options.Password1 = "Usr1";
    options.Protect = TSimProtect::All;
    TSimWindow stand(options);
    TMainForm* window = &stand.Window();
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TPasswordForm&>(d);
      KCOMPARE(form.windowTitle(), QStringLiteral("Введите пароль"));
      form.PasswordEdit()->setText(QStringLiteral("Usr1"));
      form.ContinueButton()->click();
      return form.result();
    });
    window->CheckLink();
    QVERIFY(stand.WaitForExchangeEnd());
    QVERIFY(window->ResultLabel()->text().startsWith(QStringLiteral("Успешно")));
    QCOMPARE(Q(stand.Commons().ConnectionSettings().Passwords().Password(1)), QStringLiteral("Usr1"));
    QVERIFY(LogTexts(window->WorkLog()).contains(QStringLiteral("Пароль снят. Получен доступ 1 уровня.")));
  }

  void stoppingASlowExchangeEndsInterrupted() {
    // A meter that never answers and attempts enough that the run does not end on its own.
    TSimWindow stand(SilentMeter(100000, 300));
    TMainForm* window = &stand.Window();
    window->CheckLink();
    QVERIFY(window->ExchangeRunning());
    QVERIFY(Act(*window, "actStop")->isEnabled());
    QVERIFY(!Act(*window, "actOpen")->isEnabled());
    QVERIFY(!Act(*window, "actSaveAll")->isEnabled());
    QTRY_COMPARE(window->ResultLabel()->text(), QStringLiteral("Выполнение..."));
    QTRY_VERIFY(LogTexts(window->WorkLog()).contains(QStringLiteral("Чтение: Системные данные [10, 2]")));
    window->StopExchange();
    QVERIFY(!window->ExchangeRunning());
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Прервано"));
    QVERIFY(LogTexts(window->WorkLog())
                .contains(QStringLiteral("    Процесс обмена данными прекращён пользователем.")));
    QVERIFY(!window->Notifications().Stopped());
    QVERIFY(Act(*window, "actLinkCheck")->isEnabled());
    // Stopping when nothing runs returns at once.
    window->StopExchange();
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Прервано"));
  }

  // A meter that answers after the timeout: its late replies are dropped, and the message says
  // why the run failed and what to do.
  void aMeterSlowerThanTheTimeoutIsNamed() {
    TSimWindowSetup setup;
    setup.Meter.LatencyMs = 350;
    setup.TimeoutMs = 150;
    setup.Attempts = 4;
    TSimWindow stand(setup);
    TMainForm* window = &stand.Window();
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    window->CheckLink();
    QVERIFY(stand.WaitForExchangeEnd());
    const QString cause = QStringLiteral("прибор отвечает дольше тайм-аута (150 мс); увеличьте тайм-аут");
    QCOMPARE(shown,
             QStringList{QStringLiteral("Выполнение команд прервано из-за ошибки. \"%1\"").arg(cause)});
    const QStringList log = LogTexts(window->WorkLog());
    QVERIFY(log.contains(QStringLiteral("    Получен запоздавший ответ на прежний запрос; ответ отброшен.")));
    QVERIFY(log.contains(QStringLiteral("    Не выполнено. Ошибка: %1.").arg(cause)));
  }

  void aStopThatTimesOutLeavesNothingWaiting() {
    TSimWindow stand(SilentMeter(1, 600));
    TMainForm* window = &stand.Window();
    window->SetStopTimeout(50);
    window->CheckLink();
    QTRY_VERIFY(LogTexts(window->WorkLog()).contains(QStringLiteral("Чтение: Системные данные [10, 2]")));
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    window->StopExchange();
    QCOMPARE(shown, QStringList{QStringLiteral("Ошибка ожидания остановки опроса прибора.")});
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Прервано"));
    // The thread still ends its read; meanwhile a password request is answered as cancelled.
    QVERIFY(window->ExchangeRunning());
    QCOMPARE(window->Notifications().RequestPassword(1), 0);
    QVERIFY(stand.WaitForExchangeEnd());
    QVERIFY(!window->Notifications().Stopped());
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Прервано"));
    QVERIFY(LogTexts(window->WorkLog())
                .contains(QStringLiteral("    Процесс обмена данными прекращён пользователем.")));
  }

  void closingDuringAnExchangeStopsItFirst() {
    // A meter that never answers and attempts enough that the run does not end on its own.
    TSimWindow stand(SilentMeter(100000, 300));
    TMainForm* window = &stand.Window();
    window->CheckLink();
    QVERIFY(window->ExchangeRunning());
    // The channel is open and the meter is being asked (a stop while the channel opens fails the
    // opening, which the window reports).
    QTRY_VERIFY(LogTexts(window->WorkLog()).contains(QStringLiteral("Чтение: Системные данные [10, 2]")));
    AnswerMessage(mrNo);
    QVERIFY(!window->close());
    QVERIFY(window->ExchangeRunning());
    QStringList asked;
    AnswerMessage(mrYes, &asked);
    QVERIFY(window->close());
    QCOMPARE(
        asked,
        QStringList{QStringLiteral(
            "Идет обмен данными с прибором.\r\nПрекратить обмен данными и завершить работу программы?")});
    QVERIFY(!window->ExchangeRunning());
    QVERIFY(!stand.Commons().ThreadManager().HasThread());
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Прервано"));
  }

  void addedConnectionIsStoredInTheSettingsFile() {
    {
      TSimWindow stand(NoProfile());
      TMainForm* window = &stand.Window();
      TModalSeam::SetNextHandler([](QDialog& d) {
        auto& form = static_cast<TccnEditConnectionForm&>(d);
        form.Editor()->DeviceTypeBox()->setCurrentIndex(
            form.Editor()->DeviceTypeBox()->findText(Q(DeviceTypeFullName(dtVornAS))));
        form.Editor()
            ->DeviceEditor()
            ->findChild<TccnNumberEdit*>(QStringLiteral("edtFactoryNum"))
            ->SetValue(4242);
        form.Editor()->ConModeTypeBox()->setCurrentIndex(
            form.Editor()->ConModeTypeBox()->findText(QStringLiteral("TCP/IP")));
        form.Editor()
            ->ConModeEditor()
            ->findChild<QLineEdit*>(QStringLiteral("edtIpAddress"))
            ->setText(QStringLiteral("10.2.3.4"));
        form.OkButton()->click();
        return form.result();
      });
      window->ConnectionFrame()->ListView()->AddConnection();
      QVERIFY(window->close());
    }
    TccnConnectionList stored;
    QVERIFY(TProgramIniFile().ReadConnectionList(stored));
    QCOMPARE(stored.Count(), 1);
    QCOMPARE(stored.Items(0)->CustomDevice->DeviceType(), dtVornAS);
    QCOMPARE(stored.Items(0)->CustomDevice->FactoryNum, 4242);
    QCOMPARE(Q(static_cast<TccnDirectTCPIPConMode&>(*stored.Items(0)->CustomConMode).TCPIP().IpAddress),
             QStringLiteral("10.2.3.4"));
  }

  void savingProposesNamesAndOpeningRestoresTheValues() {
    QCOMPARE(
        TMainForm::ProposedFileName(QStringLiteral("/data/site_все.tarvik880c"), TDataSetKind::Configuration),
        QStringLiteral("/data/site_все_конф.tarvik880c"));
    QCOMPARE(TMainForm::ProposedFileName(QStringLiteral("/data/site_все.tarvik880c"), TDataSetKind::All),
             QStringLiteral("/data/site_все.tarvik880c"));
    QCOMPARE(TMainForm::ProposedFileName(QStringLiteral("/data/site_ВСЕ.tarvik880c"), TDataSetKind::All),
             QStringLiteral("/data/site_ВСЕ.tarvik880c"));
    QCOMPARE(TMainForm::ProposedFileName(QStringLiteral("/data/a.b/x"), TDataSetKind::IECChannel1),
             QStringLiteral("/data/a.b/x_МЭК-Канал(1).tarvik880c"));

    TSimWindow stand(NoProfile(false));
    TMainForm* window = &stand.Window();
    TCustomDriverStorage& working = *stand.Commons().Parameters().Drivers().WorkingStorage();
    FillFactoryConfiguration(working);
    std::span<uint8_t> workRegime =
        working.ReturnDriverElement(stand.Commons().Parameters().Param(pi::WorkRegime))->Bytes();
    const TTempDir dir;
    const QString path = FilePath(dir, QStringLiteral("site_все.tarvik880c"));
    QString title, proposed;
    TModalSeam::SetNextHandler([&](QDialog& d) {
      auto& dialog = static_cast<QFileDialog&>(d);
      title = dialog.windowTitle();
      proposed = dialog.selectedFiles().value(0);
      dialog.selectFile(path);
      return int(QDialog::Accepted);
    });
    window->SaveDataSet(TDataSetKind::All);
    QCOMPARE(title, QStringLiteral("Сохранить набор данных \"Все параметры\" как..."));
    QCOMPARE(proposed, Q(KnownFolders().DocumentsFolder()) + QStringLiteral("Безымянный_все.tarvik880c"));
    QVERIFY(QFileInfo::exists(path));
    QCOMPARE(window->FileName(), path);
    QVERIFY(window->StatusPanel(2)->text().startsWith(QStringLiteral("Был сохранен файл: ")));
    QVERIFY(LogTexts(window->WorkLog()).contains(QStringLiteral("Файл сохранен")));

    // The next save of the configuration alone proposes its own name beside the file.
    TModalSeam::SetNextHandler([&](QDialog& d) {
      proposed = static_cast<QFileDialog&>(d).selectedFiles().value(0);
      return int(QDialog::Rejected);
    });
    window->SaveDataSet(TDataSetKind::Configuration);
    QCOMPARE(proposed, FilePath(dir, QStringLiteral("site_все_конф.tarvik880c")));

    // Opening the file brings back what was saved.
    const uint8_t saved = workRegime[0];
    workRegime[0] = static_cast<uint8_t>(saved + 1);
    // The storage now differs from the file: the window asks about the changes first, is told not
    // to save them, and then asks nothing more (that answer stands for replacing them).
    QStringList asked;
    AnswerMessage(mrNo, &asked);
    TModalSeam::SetNextHandler([&](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(path);
      return int(QDialog::Accepted);
    });
    window->OpenFile();
    QCOMPARE(
        asked,
        QStringList{QStringLiteral("Конфигурация изменена и не сохранена в файл.\r\nСохранить изменения?")});
    QCOMPARE(workRegime[0], saved);
    QVERIFY(window->StatusPanel(2)->text().startsWith(QStringLiteral("Был открыт файл: ")));
    QVERIFY(LogTexts(window->WorkLog()).contains(QStringLiteral("Файл открыт")));

    // A file that is not a configuration.
    const QString junk = FilePath(dir, QStringLiteral("junk.tarvik880c"));
    QFile file(junk);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("junk");
    file.close();
    QStringList errors;
    TModalSeam::SetNextHandler([&](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(junk);
      return int(QDialog::Accepted);
    });
    AnswerMessage(mrOk, &errors);
    window->OpenFile();
    // The program's text, then why: a damaged file and a missing one say different things.
    QCOMPARE(errors,
             QStringList{QStringLiteral("Ошибка при чтении файла \"%1\"\r\nФайл поврежден или не является "
                                        "файлом конфигурации.")
                             .arg(junk)});
    QCOMPARE(window->FileName(), path);
    errors.clear();
    const QString missing = FilePath(dir, QStringLiteral("missing.tarvik880c"));
    AnswerMessage(mrOk, &errors);
    QVERIFY(!window->LoadFile(missing));
    QCOMPARE(errors,
             QStringList{QStringLiteral("Ошибка при чтении файла \"%1\"\r\nФайл не найден.").arg(missing)});
    QCOMPARE(window->FileName(), path);
  }

  // A file another writer padded inside its sections opens; the work log says it held bytes the
  // program does not use.
  void aPaddedFileOpensAndItsUnusedBytesAreLogged() {
    TSimWindow stand(NoProfile(false));
    TMainForm* window = &stand.Window();
    const QString path = QStringLiteral(KONFIG_TEST_DATA_DIR "/configfile/title_slack.tarvik880c");
    QVERIFY(window->LoadFile(path));
    QCOMPARE(window->FileName(), path);
    const QStringList log = LogTexts(window->WorkLog());
    const qsizetype note =
        log.indexOf(QStringLiteral("Файл содержит байты, не используемые программой (после описания: 5)."));
    QVERIFY(note > 0);
    QCOMPARE(log.value(note + 1), QStringLiteral("Файл открыт"));
  }

  void theTextFormIsExportedAndOpened() {
    TSimWindow stand(NoProfile(false));
    TMainForm* window = &stand.Window();
    TCustomDriverStorage& working = *stand.Commons().Parameters().Drivers().WorkingStorage();
    const TTempDir dir;
    const QString path = FilePath(dir, QStringLiteral("site.txt"));
    QString filter;
    TModalSeam::SetNextHandler([&](QDialog& d) {
      auto& dialog = static_cast<QFileDialog&>(d);
      filter = dialog.nameFilters().join(QStringLiteral(";;"));
      dialog.selectFile(path);
      return int(QDialog::Accepted);
    });
    Act(*window, "actExportText")->trigger();
    QCOMPARE(Act(*window, "actExportText")->text().remove(QLatin1Char('&')),
             QStringLiteral("Экспорт в текст…"));
    QCOMPARE(filter, QStringLiteral("Текст конфигурации (*.txt)"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString text = QString::fromUtf8(file.readAll());
    file.close();
    QVERIFY(text.contains(QStringLiteral("\ndescription = Все параметры  # набор данных\n")));
    QVERIFY(LogTexts(window->WorkLog()).contains(QStringLiteral("Файл сохранен")));

    // The hour the day starts at, edited in the text, arrives in the section.
    TDataDateTimeFrame& time = DateTimeData(*window);
    const int hour = time.seDayStartHour->value() == 7 ? 8 : 7;
    const QString key = QStringLiteral("\n%1 = ").arg(pi::DayStartHour);
    const qsizetype at = text.indexOf(key) + key.size();
    QVERIFY(at > key.size());
    text.replace(at, text.indexOf(QLatin1Char(' '), at) - at, QString::number(hour));
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text.toUtf8());
    file.close();
    QStringList asked;
    TModalSeam::SetNextHandler([&](QDialog& d) {
      auto& dialog = static_cast<QFileDialog&>(d);
      filter = dialog.nameFilters().join(QStringLiteral(";;"));
      dialog.selectFile(path);
      return int(QDialog::Accepted);
    });
    AnswerMessage(mrYes, &asked);
    window->OpenFile();
    QVERIFY(filter.endsWith(QStringLiteral(";;Текст конфигурации (*.txt)")));
    QCOMPARE(
        asked,
        QStringList{
            QStringLiteral("Заменить набор данных \"Все параметры\" данными из файла \"%1\"?").arg(path)});
    QCOMPARE(int(working.ElementAt(pi::DayStartHour)->Bytes()[0]), hour);
    QCoreApplication::processEvents();
    QCOMPARE(time.seDayStartHour->value(), hour);
    QCOMPARE(window->FileName(), path);

    // A text with errors: each with its line and column, and nothing changes.
    const QString bad = FilePath(dir, QStringLiteral("bad.txt"));
    QFile badFile(bad);
    QVERIFY(badFile.open(QIODevice::WriteOnly));
    badFile.write("# ошибки\n27244 = 1\n");
    badFile.write(QStringLiteral("%1 = 99\n").arg(pi::DayStartHour).toUtf8());
    badFile.close();
    QStringList errors;
    TModalSeam::SetNextHandler([&](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(bad);
      return int(QDialog::Accepted);
    });
    AnswerMessage(mrOk, &errors);
    window->OpenFile();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].startsWith(
                 QStringLiteral("Ошибка при чтении файла \"%1\"\r\nСтрока 2, столбец 1: неизвестный "
                                "ключ \"27244\"\r\nСтрока 3, столбец ")
                     .arg(bad)),
             qPrintable(errors[0]));
    QCOMPARE(int(working.ElementAt(pi::DayStartHour)->Bytes()[0]), hour);
    QCOMPARE(window->FileName(), path);
  }

  void confirmationsFollowTheSettingsForm() {
    TSimWindow stand;
    TMainForm* window = &stand.Window();
    ShowWorkModeTab(stand);
    // No confirmation asked: the read of the tab starts at once.
    window->ReadWriteScope(esTab, TSectionOperation::Read);
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Успешно"));

    // Switch reads on in the form; cancelling changes nothing.
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TProgramSettingsForm&>(d);
      KCHECK(!form.ConfirmReadBox()->isChecked());
      form.ConfirmReadBox()->setChecked(true);
      form.CancelButton()->click();
      return form.result();
    });
    window->ShowSettings();
    QVERIFY(!TProgramIniFile().ReadConfirmRead());
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TProgramSettingsForm&>(d);
      form.ConfirmReadBox()->setChecked(true);
      form.OkButton()->click();
      return form.result();
    });
    window->ShowSettings();
    QVERIFY(TProgramIniFile().ReadConfirmRead());
    QVERIFY(!TProgramIniFile().ReadConfirmWrite());

    QStringList asked;
    AnswerMessage(mrNo, &asked);
    window->ReadWriteScope(esTab, TSectionOperation::Read);
    QVERIFY(!window->ExchangeRunning());
    QCOMPARE(asked, QStringList{QStringLiteral("Внимание! Сейчас будет выполнено чтение данных из "
                                               "прибора.\r\nПродолжить выполнение операции?")});
    // The link check never asks.
    window->CheckLink();
    QVERIFY(stand.WaitForExchangeEnd());
    QVERIFY(window->ResultLabel()->text().startsWith(QStringLiteral("Успешно: №880001")));
  }

  // "Сравнить с прибором" after an edit lists the edited parameter (the meter's clock is left out);
  // "Закрыть" does nothing, "Записать" writes. With "Показывать отличия перед записью" every write
  // shows them first; with "Проверять запись чтением" a write the meter did not take is an error.
  void comparisonAndSafeWrites() {
    TSimWindow stand;
    TMainForm* window = &stand.Window();
    window->SelectChapter(1);
    window->ReadWriteScope(esChapter, TSectionOperation::Read);
    QVERIFY(stand.WaitForExchangeEnd());
    EditByte(*window, pi::DayStartHour, 7);
    // The interval starts are written only with their "Запись ..." box ticked.
    for (QGroupBox* group : window->SectionsMap()->Section(TSectionId::DateTime)->findChildren<QGroupBox*>())
      if (group->isCheckable()) group->setChecked(true);

    struct TSeen {
      QStringList row;
      int rows = 0;
      QString count;
      bool clock = false;
    };
    auto answer = [](TSeen* seen, bool write) {
      TModalSeam::SetNextHandler([seen, write](QDialog& d) {
        auto& form = static_cast<TCompareForm&>(d);
        QTableWidget* table = form.Table();
        seen->rows = 0;
        seen->count = form.CountLabel()->text();
        for (int r = 0; r < table->rowCount(); ++r) {
          if (table->item(r, 0)->data(TCompareForm::GroupRole).toBool()) continue;
          ++seen->rows;
          const int index = table->item(r, 0)->text().toInt();
          if (index == pi::CurrentDateTime) seen->clock = true;
          if (index == pi::DayStartHour) seen->row = {table->item(r, 2)->text(), table->item(r, 3)->text()};
        }
        (write ? form.WriteButton() : form.CloseButton())->click();
        return form.result();
      });
    };
    TSeen seen;
    answer(&seen, false);
    window->CompareWithMeter(TDataSetKind::Configuration);
    QVERIFY(stand.WaitForExchangeEnd());
    QTRY_COMPARE(TModalSeam::PendingAnswers(), 0);
    QCOMPARE(seen.row, (QStringList{QStringLiteral("7"), QStringLiteral("0")}));
    QVERIFY(!seen.clock);
    QVERIFY2(
        seen.count.startsWith(QStringLiteral("Параметров, значения которых отличаются: %1").arg(seen.rows)),
        qPrintable(seen.count));
    QCOMPARE(stand.Sim().Engine().Block({10, 49, 0})->at(0), 0);
    // The comparison left the program's values alone.
    QCOMPARE(stand.Commons().Parameters().Drivers().WorkingStorage()->ElementAt(pi::DayStartHour)->Bytes()[0],
             7);

    answer(&seen, true);
    window->CompareWithMeter(TDataSetKind::Configuration);
    QVERIFY(stand.WaitForExchangeEnd());
    QTRY_VERIFY(!window->ExchangeRunning() && TModalSeam::PendingAnswers() == 0);
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(stand.Sim().Engine().Block({10, 49, 0})->at(0), 7);
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Успешно"));

    // Every write shows the differences first; closing the list writes nothing.
    {
      TProgramIniFile ini;
      ini.WriteShowDifferences(true);
      QVERIFY(ini.UpdateFile());
    }
    EditByte(*window, pi::DayStartHour, 5);
    answer(&seen, false);
    window->ReadWriteScope(esChapter, TSectionOperation::Write);
    QVERIFY(stand.WaitForExchangeEnd());
    QTRY_COMPARE(TModalSeam::PendingAnswers(), 0);
    QCOMPARE(seen.row, (QStringList{QStringLiteral("5"), QStringLiteral("7")}));
    QCOMPARE(stand.Sim().Engine().Block({10, 49, 0})->at(0), 7);

    // A write checked by reading back: the meter acknowledges and keeps its old value.
    {
      TProgramIniFile ini;
      ini.WriteShowDifferences(false);
      ini.WriteReadBack(true);
      QVERIFY(ini.UpdateFile());
    }
    TSimFaults faults;
    faults.IgnoredWrites = {{10, 49}};
    stand.Sim().SetFaults(faults);
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    window->ReadWriteScope(esChapter, TSectionOperation::Write);
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Ошибки"));
    // The message gives the write's counts, as the result's hint does.
    const QString counts = window->ResultLabel()->toolTip();
    QVERIFY2(counts.startsWith(QStringLiteral("Записано параметров: ")) &&
                 counts.contains(QStringLiteral(", не подтверждено: 1")),
             qPrintable(counts));
    QCOMPARE(shown, QStringList{Q(kReadBackFailedText) + QStringLiteral("\r\n") + counts});
    const std::string name = stand.Commons().Parameters().Drivers().Names()->Name(pi::DayStartHour);
    QVERIFY(LogTexts(window->WorkLog())
                .contains(Q("    Запись не подтверждена: \"" + name + "\": записано 5, в приборе 7.")));
  }

  // A read is a backup: the save after a read whose values failed their checks keeps them as the
  // meter gave them, though the controls never showed them.
  void saveAfterAFailedCheckKeepsWhatWasRead() {
    TSimWindow stand;
    QVERIFY(stand.Sim().Engine().SetBlock({10, 49, 0}, {30, 1, 1}));
    TMainForm* window = &stand.Window();
    window->SelectChapter(1);
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    window->ReadWriteScope(esChapter, TSectionOperation::Read);
    QVERIFY(stand.WaitForExchangeEnd());
    QTRY_COMPARE(shown.size(), 1);
    const TTempDir dir;
    const QString path = FilePath(dir, QStringLiteral("backup.tarvik880c"));
    TModalSeam::SetNextHandler([&](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(path);
      return int(QDialog::Accepted);
    });
    window->SaveDataSet(TDataSetKind::Configuration);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(LogTexts(window->WorkLog())
                .contains(QStringLiteral(
                    "Значения, не прошедшие верификацию (1), сохранены так, как они считаны из прибора")));
    TParameters other;
    RegisterStandardDrivers(other.Drivers());
    TParametersList list;
    std::string description;
    QVERIFY(other.DriversManager().ReadDataFromFile(path.toStdString(), &list, description));
    QCOMPARE(other.Drivers().WorkingStorage()->ElementAt(pi::DayStartHour)->Bytes()[0], 30);
  }

  // While a read runs against a meter paced at 9600 baud, the status bar shows the commands done of
  // all on a bar and the bytes and times beside it; idle, the connection and file panels are back.
  void progressBarWhileAPacedReadRuns() {
    TMeterSimOptions options;
    options.Baud = 9600;
    TSimWindow stand(options);
    TMainForm* window = &stand.Window();
    QVERIFY(!window->ProgressPanel()->isVisible());
    window->SelectChapter(1);
    window->ReadWriteScope(esChapter, TSectionOperation::Read);
    QTRY_VERIFY(window->ProgressPanel()->isVisible() && window->ProgressBar()->value() >= 2);
    QVERIFY(!window->StatusPanel(1)->isVisible());
    QVERIFY(window->ProgressBar()->maximum() > window->ProgressBar()->value());
    const QString text = window->ProgressLabel()->text();
    QVERIFY2(text.startsWith(QStringLiteral("байт: ")) && text.contains(QStringLiteral(", осталось: ")) &&
                 !text.contains(QStringLiteral("--:--")),
             qPrintable(text));
    window->StopExchange();
    QVERIFY(stand.WaitForExchangeEnd());
    QVERIFY(!window->ProgressPanel()->isVisible());
    QVERIFY(window->StatusPanel(1)->isVisible() && window->StatusPanel(2)->isVisible());
  }

  void scopeActionsFollowTheSections() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    window->SelectChapter(1);
    QVERIFY(window->CurrentSectionFrame() != nullptr);
    QCOMPARE(window->CurrentSectionFrame()->GetSectionName(), QStringLiteral("Системные"));
    QVERIFY(window->CurrentTabFrame() != nullptr);
    const QString tab = window->CurrentTabFrame()->GetSectionName();
    QCOMPARE(Act(*window, "actReadTab")->text().remove(QLatin1Char('&')),
             QStringLiteral("Считать данные закладки: ") + tab);
    QCOMPARE(Act(*window, "actWriteSection")->text().remove(QLatin1Char('&')),
             QStringLiteral("Записать данные секции: Системные"));
    QCOMPARE(Act(*window, "actReadChapter")->text().remove(QLatin1Char('&')),
             QStringLiteral("Считать данные раздела: Конфигурация"));
    QCOMPARE(window->ReadButton()->toolTip(),
             Act(*window, "actReadTab")->text().remove(QLatin1Char('&')) + QStringLiteral(" (F5)"));
    QVERIFY(window->ReadButton()->isEnabled());
    // A plain section has no tab.
    window->SectionsMap()->ChapterPages(1)->setCurrentIndex(3);
    QCOMPARE(window->CurrentSectionFrame()->GetSectionName(), QStringLiteral("Мониторинг"));
    QVERIFY(window->CurrentTabFrame() == nullptr);
    QVERIFY(!Act(*window, "actReadTab")->isVisible());
    QCOMPARE(Act(*window, "actReadTab")->text().remove(QLatin1Char('&')),
             QStringLiteral("Считать данные закладки"));
    QCOMPARE(window->WriteButton()->toolTip(), QStringLiteral("Записать данные секции: Мониторинг (F9)"));
    window->SelectChapter(6);
    QVERIFY(window->CurrentSectionFrame() == nullptr);
    QVERIFY(!Act(*window, "actReadChapter")->isVisible());
    QVERIFY(!window->ReadButton()->isEnabled());
    // A chapter whose sections give nothing.
    window->SelectChapter(0);
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    TParametersList empty;
    window->StartExchange(TSectionOperation::Read, &empty);
    QCOMPARE(shown,
             QStringList{QStringLiteral(
                 "Обмен с прибором не выполнен.\r\nВыберите хотя бы один параметр для конфигурирования.")});
    // A section with an unknown activation kind is a programming error.
    bool raised = false;
    try {
      emit TSectionNotifications::Instance().SectionActivated(static_cast<TSectionKind>(7), nullptr);
    } catch (const Exception& e) {
      raised = QString::fromUtf8(e.what()) == QStringLiteral("TMainForm.SetActiveFrame");
    }
    QVERIFY(raised);
  }

  void notificationsReachTheLogAndTheUser() {
    TSimWindow stand(NoProfile(false));
    TMainForm* window = &stand.Window();
    window->Notifications().VerificationText(TVerificationTextKind::FailedGroupAfterRead, "группа 3");
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    window->Notifications().VerificationText(TVerificationTextKind::WriteStopped,
                                             "Параметр \"K\". Вне диапазона.");
    window->Notifications().WorkLogLine(TLogLineKind::Failure, "Обрыв связи");
    QCoreApplication::processEvents();
    const QStringList log = LogTexts(window->WorkLog());
    QVERIFY(log.contains(QStringLiteral("Не пройдена верификация: группа 3")));
    QVERIFY(log.contains(QStringLiteral("Обрыв связи")));
    QCOMPARE(shown, QStringList{QStringLiteral("Параметр \"K\". Вне диапазона.")});
    QCOMPARE(window->StatusPanel(0)->text(), QStringLiteral("Обрыв связи"));
    // A job that ended with a final message: the errors and the message.
    AnswerMessage(mrOk, &shown);
    window->Notifications().ExchangeState(TExchangeState::Running, std::nullopt);
    window->Notifications().ExchangeState(TExchangeState::Idle,
                                          std::string("Выполнение команд прервано из-за ошибки."));
    auto ended = std::make_shared<TJobResult>();
    ended->Outcome = TJobOutcome::Failed;
    ended->FinalMessage = "Выполнение команд прервано из-за ошибки.";
    window->Notifications().JobEnded(ended);
    QCoreApplication::processEvents();
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Ошибки"));
    QCOMPARE(shown.last(), QStringLiteral("Выполнение команд прервано из-за ошибки."));
    // An exception that reaches the event loop becomes an error box and the program goes on.
    AnswerMessage(mrOk, &shown);
    QMetaObject::invokeMethod(
        window, [] { throw Exception("Сбой обработчика"); }, Qt::QueuedConnection);
    QCoreApplication::processEvents();
    QCOMPARE(shown.last(), QStringLiteral("Сбой обработчика"));
    // "Что нового" opens the notes beside the program, or says they are missing.
    QString opened;
    window->OpenDocument = [&opened](const QString& path) {
      opened = path;
      return true;
    };
    const QString notes = QCoreApplication::applicationDirPath() + QStringLiteral("/release_notes.txt");
    if (QFileInfo::exists(notes)) {
      window->ShowWhatsNew();
      QCOMPARE(opened, notes);
    } else {
      AnswerMessage(mrOk, &shown);
      window->ShowWhatsNew();
      QVERIFY(shown.last().contains(QStringLiteral("release_notes.txt")));
    }
  }

  // Offline preparation: before any read every section holds the factory configuration, which
  // a save takes as it is; "Новая конфигурация" brings it back after asking about changes.
  void aConfigurationIsPreparedWithoutAMeter() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    const TTempDir dir;
    const QString path = FilePath(dir, QStringLiteral("office.tarvik880c"));
    TModalSeam::SetNextHandler([&](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(path);
      return int(QDialog::Accepted);
    });
    window->SaveDataSet(TDataSetKind::All);  // no verification message: an error box would be left unanswered
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("office.tarvik880c[*] — ")));
    QVERIFY(!window->HasUnsavedChanges());

    // An edit marks the window; the new configuration asks first and, on "Нет", starts over.
    TDataDateTimeFrame& time = DateTimeData(*window);
    time.gbIntervals->setChecked(true);
    const int factoryHour = time.seDayStartHour->value();
    time.seDayStartHour->setValue(factoryHour == 5 ? 6 : 5);
    QVERIFY(window->HasUnsavedChanges());
    QVERIFY(window->isWindowModified());
    QStringList asked;
    AnswerMessage(mrCancel, &asked);
    Act(*window, "actNew")->trigger();
    QCOMPARE(
        asked,
        QStringList{QStringLiteral("Конфигурация изменена и не сохранена в файл.\r\nСохранить изменения?")});
    QVERIFY(time.seDayStartHour->value() != factoryHour);
    AnswerMessage(mrNo);
    Act(*window, "actNew")->trigger();
    QCOMPARE(time.seDayStartHour->value(), factoryHour);
    QVERIFY(!window->HasUnsavedChanges());
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("Безымянный.tarvik880c[*]")));
  }

  // A save to a full disk names the file and the cause; the window keeps its file name.
  void aSaveToAFullDiskNamesTheFileAndTheCause() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    const TTempDir dir;
    const QString path = FilePath(dir, QStringLiteral("full.tarvik880c"));
    TModalSeam::SetNextHandler([&](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(path);
      return int(QDialog::Accepted);
    });
    QStringList said;
    AnswerMessage(mrOk, &said);
    SimulateFileWriteFailure(ENOSPC);
    window->SaveDataSet(TDataSetKind::All);
    SimulateFileWriteFailure(0);
    QCOMPARE(said,
             QStringList{
                 QStringLiteral("Ошибка при записи данных в файл \"%1\"\r\nНет места на диске").arg(path)});
    QVERIFY(!QFileInfo::exists(path));
    QVERIFY(window->FileName().endsWith(QStringLiteral("Безымянный.tarvik880c")));
  }

  void leavingWithUnsavedChangesAsksFirst() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    TDataDateTimeFrame& time = DateTimeData(*window);
    time.gbIntervals->setChecked(true);
    time.seDayStartHour->setValue(time.seDayStartHour->value() == 7 ? 8 : 7);
    // "Отмена" keeps the window; "Да" saves, then leaves.
    AnswerMessage(mrCancel);
    QVERIFY(!window->close());
    QVERIFY(window->isVisible());
    const TTempDir dir;
    const QString path = FilePath(dir, QStringLiteral("kept.tarvik880c"));
    AnswerMessage(mrYes);
    TModalSeam::SetNextHandler([&](QDialog& d) {
      static_cast<QFileDialog&>(d).selectFile(path);
      return int(QDialog::Accepted);
    });
    QVERIFY(window->close());
    QVERIFY(QFileInfo::exists(path));
    // A file just opened has no changes: closing asks nothing.
    stand.RestartProgram();
    TMainForm* again = &stand.Window();
    QVERIFY(again->LoadFile(path));
    QCoreApplication::processEvents();
    QVERIFY(!again->HasUnsavedChanges());
    QVERIFY(again->close());
  }

  // A read is a backup of the meter not yet in a file: the title names the meter and the time of the
  // read, and closing, a new configuration and opening ask first, until a save takes every value
  // the read brought (a part saves a part).
  void aReadIsUnsavedUntilItIsSaved() {
    TSimWindow stand;
    TMainForm* window = &stand.Window();
    QVERIFY(!window->HasUnsavedChanges());
    window->SelectChapter(1);
    window->ReadWriteScope(esChapter, TSectionOperation::Read);
    QVERIFY(stand.WaitForExchangeEnd());
    QCOMPARE(window->ResultLabel()->text(), QStringLiteral("Успешно"));
    // The title names the chapters read while not all are.
    const QRegularExpression meter(
        QStringLiteral("^Прибор №880001, прочитан \\d\\d\\.\\d\\d\\.\\d{4} \\d\\d:\\d\\d \\(считаны разделы: "
                       "Конфигурация.*\\)\\[\\*\\] — "));
    QVERIFY2(meter.match(window->windowTitle()).hasMatch(), qPrintable(window->windowTitle()));
    QVERIFY(window->isWindowModified());
    QVERIFY(window->HasUnsavedChanges());
    const QString question =
        QStringLiteral("Конфигурация изменена и не сохранена в файл.\r\nСохранить изменения?");
    QStringList asked;
    AnswerMessage(mrCancel, &asked);
    QVERIFY(!window->close());
    AnswerMessage(mrCancel, &asked);
    Act(*window, "actNew")->trigger();
    QCOMPARE(asked, (QStringList{question, question}));
    QVERIFY(window->isWindowModified());
    // The link check reads who the meter is, not a copy of it.
    window->CheckLink();
    QVERIFY(stand.WaitForExchangeEnd());
    QVERIFY(meter.match(window->windowTitle()).hasMatch());

    const TTempDir dir;
    auto saveAs = [&](const QString& name) {
      TModalSeam::SetNextHandler([path = FilePath(dir, name)](QDialog& d) {
        static_cast<QFileDialog&>(d).selectFile(path);
        return int(QDialog::Accepted);
      });
    };
    // Saving one IEC channel keeps the rest of the read unsaved.
    window->SelectChapter(2);
    window->ReadWriteScope(esChapter, TSectionOperation::Read);
    QVERIFY(stand.WaitForExchangeEnd());
    QVERIFY2(window->windowTitle().contains(
                 QStringLiteral("(считаны разделы: Конфигурация, Протокол МЭК-Канал(1))[*]")),
             qPrintable(window->windowTitle()));
    saveAs(QStringLiteral("iec1.tarvik880c"));
    window->SaveDataSet(TDataSetKind::IECChannel1);
    QVERIFY(meter.match(window->windowTitle()).hasMatch());
    QVERIFY(window->HasUnsavedChanges());
    saveAs(QStringLiteral("meter.tarvik880c"));
    window->SaveDataSet(TDataSetKind::Configuration);
    QVERIFY(window->windowTitle().startsWith(QStringLiteral("meter_конф.tarvik880c[*] — ")) ||
            window->windowTitle().startsWith(QStringLiteral("meter.tarvik880c[*] — ")));
    QVERIFY(!window->isWindowModified());
    QVERIFY(!window->HasUnsavedChanges());
    QVERIFY(window->close());
  }

  // A value refused before a save: its message, then the window goes to its field (chapter and tab
  // shown, the control focused and marked until it is changed). Several refused values are listed,
  // each reachable with "Перейти".
  void aRefusedValueLeadsToItsField() {
    TSimWindow stand;
    TMainForm* window = &stand.Window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    TCustomDriverGUI& gui = *stand.Commons().Parameters().Drivers().GUI();
    auto* meter = stand.Tab<TConfigMeterConstantFrame>(TSectionId::MeterConstant);
    QVERIFY(meter);
    meter->edMeterConstant->setText(QStringLiteral("999"));
    window->SelectChapter(0);
    QStringList shown;
    AnswerMessage(mrOk, &shown);
    window->SaveDataSet(TDataSetKind::Configuration);
    QTRY_COMPARE(shown.size(), 1);
    QVERIFY(shown[0].startsWith(QStringLiteral("Параметр \"Постоянная счетчика\". Значение = 999.")));
    QTRY_COMPARE(window->CurrentChapter(), 1);
    QCOMPARE(window->CurrentTabFrame(), static_cast<TConfigAncestorFrame*>(meter));
    QVERIFY(meter->edMeterConstant->hasFocus());
    QVERIFY(MarkedRefused(meter->edMeterConstant));

    // A second refused value on another tab: both are listed; each "Перейти" leads to its own.
    TDataDateTimeFrame& time = DateTimeData(*window);
    time.gbSeasonTime->setChecked(true);
    time.rbSummerManual->setChecked(true);
    time.dtpSummer->setDate(QDate(2005, 3, 27));
    QWidget* summer = ControlOfParameter(gui, pi::SummerTimeTransition);
    QVERIFY(summer);
    for (const char* wanted : {"Время перехода на летний период", "Постоянная счетчика"}) {
      QStringList listed;
      TModalSeam::SetNextHandler([&](QDialog& d) {
        auto* found = qobject_cast<TRefusedValuesForm*>(&d);
        KCHECK(found != nullptr);
        if (found == nullptr) return int(mrOk);
        TRefusedValuesForm& form = *found;
        for (int row = 0; row < form.List()->count(); ++row) {
          listed << form.List()->item(row)->text();
          if (listed.last().contains(QString::fromUtf8(wanted))) form.List()->setCurrentRow(row);
        }
        form.GoButton()->click();
        return form.result();
      });
      window->SelectChapter(0);
      window->SaveDataSet(TDataSetKind::Configuration);
      QTRY_VERIFY(listed.size() >= 2);
      QVERIFY2(listed.filter(QStringLiteral("Постоянная счетчика")).size() == 1 &&
                   listed.filter(QStringLiteral("Время перехода на летний период")).size() == 1,
               qPrintable(listed.join(QStringLiteral("; "))));
      const QWidget* target = QString::fromUtf8(wanted).startsWith(QStringLiteral("Время"))
                                  ? summer
                                  : static_cast<QWidget*>(meter->edMeterConstant);
      QTRY_VERIFY(target->hasFocus() || target->isAncestorOf(QApplication::focusWidget()));
      QVERIFY(target->isVisible());
      QVERIFY(MarkedRefused(summer));
      QVERIFY(MarkedRefused(meter->edMeterConstant));
    }
    // Changing the value takes the mark away; the other field keeps its own.
    meter->edMeterConstant->setFocus();
    meter->edMeterConstant->selectAll();
    QTest::keyClicks(meter->edMeterConstant, QStringLiteral("5000"));
    QTest::keyClick(meter->edMeterConstant, Qt::Key_Return);
    QVERIFY(!MarkedRefused(meter->edMeterConstant));
    QVERIFY(MarkedRefused(summer));
  }

  void sectionsAreReadOnlyDuringAnExchange() {
    TSimWindow stand(SilentMeter(100000, 300));
    TMainForm* window = &stand.Window();
    TConfigAncestorFrame* time = window->SectionsMap()->Section(TSectionId::DateTime);
    QVERIFY(time->isEnabled());
    window->CheckLink();
    QVERIFY(window->ExchangeRunning());
    // Nothing typed now could be overwritten by what the read brings; the connections stay usable.
    QVERIFY(!time->isEnabled());
    QVERIFY(!window->SectionsMap()->Section(TSectionId::WorkRegime)->isEnabled());
    QVERIFY(window->ConnectionFrame()->isEnabled());
    QTRY_VERIFY(LogTexts(window->WorkLog()).contains(QStringLiteral("Чтение: Системные данные [10, 2]")));
    QVERIFY(!time->isEnabled());
    window->StopExchange();
    QVERIFY(time->isEnabled());
    // A group whose "Запись ..." box is cleared keeps its controls disabled.
    QVERIFY(!DateTimeData(*window).seDayStartHour->isEnabled());
  }

  // The command line changes the saved list while the window runs: nothing either saved is lost.
  void theConnectionListIsSharedWithTheCommandLine() {
    TSimWindow stand(OwnProfile());
    TccnConnection first = TSimWindow::TcpConnection(1001, 1);
    QVERIFY(TSimWindow::WriteProfile({&first}));
    stand.RestartProgram();
    TMainForm* window = &stand.Window();
    const int32_t selected = window->ConnectionFrame()->ListView()->CurrentConnection()->ConID;
    // What "konfigurator-cli connections add" does, under the same lock.
    {
      const TSettingsFileLock lock(Q(TProgramIniFile().Path()).toStdString());
      TccnConnectionList list;
      TProgramIniFile ini;
      QVERIFY(ini.ReadConnectionList(list));
      TccnConnection cli = TSimWindow::TcpConnection(1002, 2);
      list.AddConnection(cli);
      ini.WriteConnectionList(list);
      QVERIFY(ini.UpdateFile());
    }
    // The window takes it in as soon as the file changes, keeping the connection chosen.
    QTRY_COMPARE(window->ConnectionFrame()->ConnectionList().Count(), 2);
    QCOMPARE(window->ConnectionFrame()->ListView()->CurrentConnection()->ConID, selected);
    // The window adds one of its own: saved at once, with the command line's kept.
    TModalSeam::SetNextHandler([](QDialog& d) {
      auto& form = static_cast<TccnEditConnectionForm&>(d);
      form.Editor()->DeviceEditor()->findChild<TccnNumberEdit*>(QStringLiteral("edtFactoryNum"))->SetValue(3);
      form.Editor()->ConModeTypeBox()->setCurrentIndex(
          form.Editor()->ConModeTypeBox()->findText(QStringLiteral("TCP/IP")));
      form.Editor()
          ->ConModeEditor()
          ->findChild<QLineEdit*>(QStringLiteral("edtIpAddress"))
          ->setText(QStringLiteral("10.0.0.3"));
      form.OkButton()->click();
      return form.result();
    });
    window->ConnectionFrame()->ListView()->AddConnection();
    auto storedNumbers = [] {
      TccnConnectionList stored;
      TProgramIniFile().ReadConnectionList(stored);
      QList<int> numbers;
      for (int i = 0; i < stored.Count(); ++i) numbers << stored.Items(i)->CustomDevice->FactoryNum;
      std::sort(numbers.begin(), numbers.end());
      return numbers;
    };
    QCOMPARE(storedNumbers(), (QList<int>{1, 2, 3}));
    QCOMPARE(window->ConnectionFrame()->ConnectionList().Count(), 3);
    QVERIFY(window->close());
    QCOMPARE(storedNumbers(), (QList<int>{1, 2, 3}));
  }

  // A window that was never shown (a missing file named at start ends the run) keeps the widths.
  void aWindowNeverShownKeepsTheListsLayout() {
    TSimWindow stand(OwnProfile(false));
    TccnConnection first = TSimWindow::TcpConnection(1001, 1);
    QVERIFY(TSimWindow::WriteProfile({&first}));
    {
      TccnConnectionList list;
      TProgramIniFile ini;
      QVERIFY(ini.ReadConnectionList(list));
      list.UIParams.DeviceTreeViewParams.Width = 211;
      ini.WriteConnectionList(list);
      QVERIFY(ini.UpdateFile());
    }
    stand.RestartProgram();
    stand.EndProgram();
    TccnConnectionList stored;
    QVERIFY(TProgramIniFile().ReadConnectionList(stored));
    QCOMPARE(stored.UIParams.DeviceTreeViewParams.Width, 211);
  }

  void theUsualKeysAreThereAndShown() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    QVERIFY(QTest::qWaitForWindowActive(window));
    const std::pair<const char*, QKeySequence> keys[] = {
        {"actNew", QKeySequence::New},
        {"actOpen", QKeySequence::Open},
        {"actSaveAll", QKeySequence::Save},
        {"actReadDefault", QKeySequence(Qt::Key_F5)},
        {"actWriteDefault", QKeySequence(Qt::Key_F9)},
        {"actStop", QKeySequence(Qt::Key_Escape)},
    };
    for (const auto& [name, key] : keys) {
      QCOMPARE(Act(*window, name)->shortcut(), key);
      if (QString::fromLatin1(name) != QStringLiteral("actReadDefault") &&
          QString::fromLatin1(name) != QStringLiteral("actWriteDefault"))
        QVERIFY2(Act(*window, name)->toolTip().endsWith(QStringLiteral(")")), name);
    }
    // Menus have mnemonics, and so has every item of every menu (the tool buttons' lists too), each
    // its own within its menu, also when the scope items carry a section's name.
    QCOMPARE(window->menuBar()->actions().size(), 5);
    for (QAction* menu : window->menuBar()->actions())
      QVERIFY2(menu->text().contains(QLatin1Char('&')), qPrintable(menu->text()));
    window->SelectChapter(1);
    QVERIFY(stand.ShowTab(TSectionId::WorkRegime));
    QList<QMenu*> menus = {window->ReadButton()->menu(), window->WriteButton()->menu()};
    for (QAction* menu : window->menuBar()->actions()) menus << menu->menu();
    for (qsizetype m = 0; m < menus.size(); ++m) {
      emit menus[m]->aboutToShow();
      QSet<QChar> seen;
      for (QAction* item : menus[m]->actions()) {
        if (item->isSeparator() || !item->isVisible()) continue;
        if (item->menu()) menus << item->menu();
        const QKeySequence mnemonic = QKeySequence::mnemonic(item->text());
        QVERIFY2(!mnemonic.isEmpty(), qPrintable(item->text()));
        const QChar letter = QChar(mnemonic[0].key() & 0xffff).toLower();
        QStringList all;
        for (QAction* a : menus[m]->actions()) all << a->text();
        QVERIFY2(!seen.contains(letter),
                 qPrintable(menus[m]->title() + ": " + all.join(QStringLiteral(" | "))));
        seen.insert(letter);
      }
    }
    // The write button's list is the read button's three scopes; the read button's ends with the
    // read of everything, after a separator.
    const QList<QAction*> reads = window->ReadButton()->menu()->actions();
    const QList<QAction*> writes = window->WriteButton()->menu()->actions();
    QCOMPARE(writes.size(), 3);
    QCOMPARE(reads.size(), 5);
    QVERIFY(reads[3]->isSeparator());
    QCOMPARE(reads[4]->objectName(), QStringLiteral("actReadAll"));
    // A letter typed in an open menu runs its item.
    QMenu* chapters = window->menuBar()->findChild<QMenu*>(QStringLiteral("mnuChapters"));
    chapters->popup(window->mapToGlobal(QPoint(10, 10)));
    QVERIFY(QTest::qWaitForWindowExposed(chapters));
    QAction* workLog = nullptr;
    for (QAction* item : chapters->actions())
      if (item->text().remove(QLatin1Char('&')) == QStringLiteral("Протокол работы")) workLog = item;
    QVERIFY(workLog);
    const QChar key = QChar(QKeySequence::mnemonic(workLog->text())[0].key() & 0xffff).toLower();
    TypeText(chapters, QString(key));
    QTRY_COMPARE(window->CurrentChapter(), 6);
    window->SelectChapter(0);
    // F5 reads the first scope there is: on the connection section, with no connection, it says so.
    window->SelectChapter(1);
    QVERIFY(stand.ShowTab(TSectionId::WorkRegime));
    QStringList said;
    AnswerMessage(mrOk, &said);
    QTest::keyClick(window, Qt::Key_F5);
    QCOMPARE(said, QStringList{QStringLiteral("Таблица подключений пуста")});
    // The menu bar keeps the focus after its menus were used from the keyboard (Alt, arrows,
    // Enter) with nothing focused before: F5 still reads.
    window->menuBar()->setFocus(Qt::MenuBarFocusReason);
    QTRY_VERIFY(window->menuBar()->hasFocus());
    said.clear();
    AnswerMessage(mrOk, &said);
    QTest::keyClick(window, Qt::Key_F5);
    QCOMPARE(said, QStringList{QStringLiteral("Таблица подключений пуста")});
    // Ctrl+N, with nothing changed, asks nothing.
    QTest::keyClick(window, Qt::Key_N, Qt::ControlModifier);
    QVERIFY(!window->isWindowModified());
  }

  // A tool button's or menu item's hint never hides the status bar's panels.
  void theStatusPanelsStayWhileAHintIsShown() {
    TSimWindow stand(NoProfile());
    TMainForm* window = &stand.Window();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    auto* first = window->findChild<QLabel*>(QStringLiteral("stbPanel0"));
    QVERIFY(first);
    first->setText(QStringLiteral("Процесс обмена данными завершён."));
    QStatusTipEvent hint(QStringLiteral("Сохранить все параметры в файл"));
    QCoreApplication::sendEvent(window, &hint);
    QCoreApplication::processEvents();
    for (int i = 0; i < 3; ++i) {
      auto* panel = window->findChild<QLabel*>(QStringLiteral("stbPanel%1").arg(i));
      QVERIFY(panel && panel->isVisible() && panel->width() > 0);
    }
    QCOMPARE(first->text(), QStringLiteral("Процесс обмена данными завершён."));
  }

  // "Что нового": the notes open in the desktop's viewer, else in a window of the program's own; without
  // the notes the user is told which file and why.
  void whatsNewSaysWhenTheNotesCannotBeShown() {
    TSimWindow stand(NoProfile(false));
    TMainForm* window = &stand.Window();
    const TTempDir dir;
    const QString notes = FilePath(dir, QStringLiteral("release_notes.txt"));
    QFile file(notes);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    QStringList opened;
    bool viewer = true;
    window->OpenDocument = [&](const QString& path) {
      opened << path;
      return viewer;
    };
    window->WhatsNewPath = notes;
    Act(*window, "actWhatsNew")->trigger();
    QCOMPARE(opened, QStringList{notes});
    // No viewer: the program's own window shows the notes (UTF-8 or the program's code page).
    viewer = false;
    for (const QByteArray& bytes :
         {QStringLiteral("Версия 1.2: новое").toUtf8(), QByteArray("\xc2\xe5\xf0\xf1\xe8\xff")}) {
      QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
      file.write(bytes);
      file.close();
      QString shownNotes;
      TModalSeam::SetNextHandler([&](QDialog& d) {
        KCOMPARE(d.objectName(), QStringLiteral("WhatsNewForm"));
        if (auto* view = d.findChild<QPlainTextEdit*>(QStringLiteral("txtNotes")))
          shownNotes = view->toPlainText();
        return int(QDialog::Accepted);
      });
      Act(*window, "actWhatsNew")->trigger();
      QVERIFY(shownNotes.startsWith(QStringLiteral("Версия")));
    }
    QStringList said;
    window->WhatsNewPath = FilePath(dir, QStringLiteral("missing.txt"));
    AnswerMessage(mrOk, &said);
    Act(*window, "actWhatsNew")->trigger();
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains(QStringLiteral("missing.txt")), qPrintable(said[0]));
    QCOMPARE(opened.size(), 3);
    CHECK_HANDLERS();
  }

  // The notes beside the program win (a build, an unpacked package); an installed program finds
  // them in its package's documentation folder.
  void releaseNotesAreLookedForBesideTheProgramThenInTheDocumentationFolder() {
    const TTempDir root;
    QVERIFY(QDir(FolderPath(root)).mkpath(QStringLiteral("usr/bin")));
    QVERIFY(QDir(FolderPath(root)).mkpath(QStringLiteral("usr/share/doc/konfigurator")));
    const QString bin = FilePath(root, QStringLiteral("usr/bin"));
    const QString beside = bin + QStringLiteral("/release_notes.txt");
    const QString installed = FilePath(root, QStringLiteral("usr/share/doc/konfigurator/release_notes.txt"));
    auto create = [](const QString& path) {
      QFile file(path);
      return file.open(QIODevice::WriteOnly);
    };
    QCOMPARE(TMainForm::ReleaseNotesPath(bin), beside);
    QVERIFY(create(installed));
    QCOMPARE(TMainForm::ReleaseNotesPath(bin), installed);
    QVERIFY(create(beside));
    QCOMPARE(TMainForm::ReleaseNotesPath(bin), beside);
  }
};

KONFIG_GUI_TEST(MainFormTest)
#include "MainFormTest.moc"
