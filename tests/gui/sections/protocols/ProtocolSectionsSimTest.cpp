// "Настройки Modbus" and "Описание web-страниц" against the stand-in meter in-process: read, edit,
// write and the blocks the meter then holds; a name filling its whole field written back unchanged.
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "MeterSim.h"
#include "exchange/Commons.h"
#include "lum/LumFrame.h"
#include "model/Drivers.h"
#include "model/StandardDrivers.h"
#include "sections/SectionsMap.h"
#include "sections/protocols/ConfigModbusFrame.h"
#include "sections/protocols/ConfigWebFrame.h"
#include "settings/ProgramIniFile.h"
#include "shell/MainForm.h"
#include "shell/ModalSeam.h"
#include "support/GuiTest.h"

namespace {

QTemporaryDir& Profile() {
  static QTemporaryDir dir;
  return dir;
}
const bool kProfileSet = [] {
  qputenv("XDG_CONFIG_HOME", Profile().filePath(QStringLiteral("config")).toLocal8Bit());
  qputenv("XDG_DOCUMENTS_DIR", Profile().filePath(QStringLiteral("docs")).toLocal8Bit());
  return true;
}();

void WriteProfile(uint16_t port) {
  TccnConnection c;
  c.CustomDevice = NewDevice(dtTarvik880);
  c.CustomDevice->FactoryNum = 880001;
  c.CustomDeviceProtocol = NewDeviceProtocol(dptOrbis);
  auto mode = std::make_unique<TccnDirectTCPIPConMode>();
  mode->MaxAttemptCountOnConnect = 1;
  mode->TCPIP().IpAddress = "127.0.0.1";
  mode->TCPIP().IpPort = port;
  c.CustomConMode = std::move(mode);
  TccnConnectionList list;
  const int32_t id = list.AddConnection(c).ConID;
  QFile::remove(QString::fromStdString(TProgramIniFile().Path()));
  TProgramIniFile ini;
  ini.WriteConnectionList(list);
  ini.WriteLastConnection(id);
  ini.WriteConfirmRead(false);
  ini.WriteConfirmWrite(false);
  QVERIFY(ini.UpdateFile());
}

TDevByteArray Bytes(std::initializer_list<int> values) {
  TDevByteArray bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

struct TRequest {
  int Code;
  bool Write;
  TDevByteArray Payload;
};

constexpr uint8_t kModbus = 38, kWeb = 35;
constexpr int kModbusChapter = 4, kWebChapter = 5;

}  // namespace

class ProtocolSectionsSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TMeterSim> sim_;
  std::unique_ptr<TCommons> commons_;
  std::unique_ptr<TMainForm> window_;

  void Start(TSimContent content = TSimContent::Factory) {
    TMeterSimOptions options;
    options.Content = content;
    sim_ = std::make_unique<TMeterSim>(options);
    const uint16_t port = sim_->ListenTcp(0);
    QVERIFY(port != 0);
    WriteProfile(port);
    commons_ = std::make_unique<TCommons>();
    RegisterStandardDrivers(commons_->Parameters().Drivers());
    commons_->SetExchangeOptions({nullptr, 2000, 2000});
    window_ = std::make_unique<TMainForm>(*commons_);
    window_->OpenDocument = [](const QString&) { return true; };
    window_->resize(1100, 750);
    window_->show();
  }

  // The chapter's one section, made current.
  template <class F>
  F* Section(int chapter, TSectionId id) {
    window_->SelectChapter(chapter);
    auto* section = static_cast<F*>(window_->SectionsMap()->Section(id));
    return window_->CurrentSectionFrame() == section ? section : nullptr;
  }

  QString Exchange(int direction) {
    window_->ReadWriteScope(esSection, direction);
    const bool ended = QTest::qWaitFor(
        [this] {
          return !window_->ExchangeRunning() && window_->ResultLabel()->text() != QStringLiteral("Выполнение...");
        },
        10000);
    QCoreApplication::processEvents();
    return ended ? window_->ResultLabel()->text() : QStringLiteral("(still running)");
  }

  TDevByteArray Kept(uint8_t code) const { return sim_->Engine().Block({10, code, 0}).value_or(TDevByteArray{}); }
  void SetKept(uint8_t code, const TDevByteArray& block) { QVERIFY(sim_->Engine().SetBlock({10, code, 0}, block)); }

  // The requests the meter received (module 10) from record `from` on; a read's payload is its reply's data.
  std::vector<TRequest> Requests(size_t from) const {
    std::vector<TRequest> out;
    const auto records = sim_->Log().Records();
    for (size_t i = from; i < records.size(); ++i) {
      const TSimFrameRecord& r = records[i];
      if (r.Kind != TSimLogKind::Received) continue;
      const TLumHeader h = DecodeLumHeader(r.Bytes.data());
      if (h.Module != 10) continue;
      const TSimFrameRecord* frame = &r;
      if (!h.IsWrite())
        for (size_t j = i + 1; j < records.size(); ++j)
          if (records[j].Kind == TSimLogKind::Sent) {
            frame = &records[j];
            break;
          }
      out.push_back({h.Code(), h.IsWrite(), TDevByteArray(frame->Bytes.begin() + kLumHeaderSize, frame->Bytes.end() - 1)});
    }
    return out;
  }

 private slots:
  void init() { TModalSeam::ClearAnswers(); }

  void cleanup() {
    window_.reset();
    commons_.reset();
    sim_.reset();
    const QStringList unanswered = TModalSeam::TakeUnanswered();
    QVERIFY2(unanswered.isEmpty(), qPrintable(unanswered.join(", ")));
    CHECK_HANDLERS();
  }

  void modbusReadEditWrite() {
    Start();
    auto* section = Section<TConfigModbusFrame>(kModbusChapter, TSectionId::Modbus);
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(section->cbMode->currentText(), QStringLiteral("ASCII"));
    QCOMPARE(section->seAddress->value(), 1);
    section->cbMode->setCurrentIndex(1);
    section->seAddress->setValue(247);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    QCOMPARE(Kept(kModbus), Bytes({1, 247}));
  }

  void webPageNamesReadEditWrite() {
    Start();
    auto* section = Section<TConfigWebFrame>(kWebChapter, TSectionId::Web);
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    for (QLineEdit* page : section->edPages) QVERIFY(!page->text().isEmpty());
    section->edPages[1]->clear();
    TypeText(section->edPages[1], QStringLiteral("Учёт"));
    // Typing stops at 63 characters.
    section->edPages[2]->setText(QString(70, QLatin1Char('x')));
    QCOMPARE(section->edPages[2]->text().size(), 63);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    const TDevByteArray web = Kept(kWeb);
    QCOMPARE(TDevByteArray(web.begin() + 64, web.begin() + 69), Bytes({0xD3, 0xF7, 0xB8, 0xF2, 0}));
    QCOMPARE(TDevByteArray(web.begin() + 128, web.begin() + 192), [] {
      TDevByteArray b(63, 'x');
      b.push_back(0);
      return b;
    }());
  }

  // With the odd contents of a meter from the field and a name filling all 64 characters, a read
  // written back untouched sends the blocks as they came.
  void oddContentsWrittenBackUntouched() {
    Start(TSimContent::Odd);
    SetKept(kModbus, Bytes({1, 17}));
    TDevByteArray web = Kept(kWeb);
    std::fill(web.begin() + 320, web.end(), uint8_t('z'));
    SetKept(kWeb, web);

    auto* modbus = Section<TConfigModbusFrame>(kModbusChapter, TSectionId::Modbus);
    QVERIFY(modbus);
    const size_t before = sim_->Log().Records().size();
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(modbus->cbMode->currentText(), QStringLiteral("RTU"));
    QCOMPARE(modbus->seAddress->value(), 17);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    auto* names = Section<TConfigWebFrame>(kWebChapter, TSectionId::Web);
    QVERIFY(names);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    QCOMPARE(names->edPages[5]->text(), QString(64, QLatin1Char('z')));
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));

    std::map<int, TDevByteArray> read;
    int writes = 0;
    for (const TRequest& r : Requests(before)) {
      if (!r.Write) {
        read[r.Code] = r.Payload;
        continue;
      }
      ++writes;
      QVERIFY2(read.count(r.Code), qPrintable(QString::number(r.Code)));
      QCOMPARE(r.Payload, read.at(r.Code));
    }
    QCOMPARE(writes, 2);
    QCOMPARE(Kept(kModbus), Bytes({1, 17}));
    QCOMPARE(Kept(kWeb), web);
  }
};

KONFIG_GUI_TEST(ProtocolSectionsSimTest)
#include "ProtocolSectionsSimTest.moc"
