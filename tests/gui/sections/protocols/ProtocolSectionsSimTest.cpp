// "Настройки Modbus" and "Описание web-страниц" against the stand-in meter in-process: read, edit,
// write and the blocks the meter then holds; a name filling its whole field written back unchanged.
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>

#include "gui/sections/SectionsMap.h"
#include "gui/sections/protocols/ConfigModbusFrame.h"
#include "gui/sections/protocols/ConfigWebFrame.h"
#include "gui/services/ModalSeam.h"
#include "gui/shell/MainForm.h"
#include "sim/MeterSim.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// Builds a byte block from int literals, narrowing each value to uint8_t, so 0xD3 and 247 each
// stay one byte.
TDevByteArray Bytes(std::initializer_list<int> values) {
  TDevByteArray bytes;
  for (int v : values) bytes.push_back(static_cast<uint8_t>(v));
  return bytes;
}

constexpr uint8_t kModbus = 38, kWeb = 35;
constexpr int kModbusChapter = 4, kWebChapter = 5;

}  // namespace

class ProtocolSectionsSimTest : public QObject {
  Q_OBJECT

  std::unique_ptr<TSimWindow> stand_;
  TMeterSim* sim_ = nullptr;
  TMainForm* window_ = nullptr;

  // Each test calls Start first. It replaces the stand and refreshes sim_ and window_, which point
  // into that stand and dangle once cleanup resets it.
  void Start(TSimContent content = TSimContent::Factory) {
    stand_ = std::make_unique<TSimWindow>(content);
    sim_ = &stand_->Sim();
    window_ = &stand_->Window();
  }

  // The chapter's one section, made current.
  template <class F>
  F* Section(int chapter, TSectionId id) {
    return stand_->Section<F>(chapter, id);
  }
  // Direction 0 reads and 1 writes, over the whole current section (esSection); "Успешно" is the
  // success text the tests expect back.
  QString Exchange(int direction) { return stand_->Exchange(direction, esSection); }
  TDevByteArray Kept(uint8_t code) const { return stand_->Kept(code); }
  void SetKept(uint8_t code, const TDevByteArray& block) { QVERIFY(stand_->SetKept(code, block)); }

 private slots:
  // Clears the answers queued for modal dialogs before each test, so one test's answers cannot
  // reach another.
  void init() { TModalSeam::ClearAnswers(); }

  void cleanup() {
    stand_.reset();
    CHECK_DIALOGS_DONE();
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
    // The written Modbus block holds two bytes: mode index 1 as picked, then address 247.
    QCOMPARE(Kept(kModbus), Bytes({1, 247}));
  }

  void webPageNamesReadEditWrite() {
    Start();
    auto* section = Section<TConfigWebFrame>(kWebChapter, TSectionId::Web);
    QVERIFY(section);
    QCOMPARE(Exchange(0), QStringLiteral("Успешно"));
    // Every page name read from the meter must come back non-empty.
    for (QLineEdit* page : section->edPages) QVERIFY(!page->text().isEmpty());
    section->edPages[1]->clear();
    TypeText(section->edPages[1], QStringLiteral("Учёт"));
    // Typing stops at 63 characters.
    section->edPages[2]->setText(QString(70, QLatin1Char('x')));
    QCOMPARE(section->edPages[2]->text().size(), 63);
    QCOMPARE(Exchange(1), QStringLiteral("Успешно"));
    const TDevByteArray web = Kept(kWeb);
    // Each page name takes a 64-byte slot, so page 1 starts at byte 64: four bytes for the typed
    // text, then a terminating zero.
    QCOMPARE(TDevByteArray(web.begin() + 64, web.begin() + 69), Bytes({0xD3, 0xF7, 0xB8, 0xF2, 0}));
    // Page 2's slot covers bytes 128 to 191: the 63 'x' the field kept plus a zero, 63 + 1 = 64
    // bytes.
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
    // Fills from byte 320, the slot of page 5 (5 × 64), to the block's end with 'z'. The slot then
    // has no terminating zero and reads as 64 'z'.
    std::fill(web.begin() + 320, web.end(), uint8_t('z'));
    SetKept(kWeb, web);

    auto* modbus = Section<TConfigModbusFrame>(kModbusChapter, TSectionId::Modbus);
    QVERIFY(modbus);
    // Takes the log size before the exchanges, so the comparison below covers only the records
    // these reads and writes add.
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

    // An empty string means each write sent the same blocks its read received.
    QCOMPARE(stand_->WritesEqualReads(before, 2), QString());
    QCOMPARE(Kept(kModbus), Bytes({1, 17}));
    // The web block must come back byte for byte, so a name without a terminating zero survives
    // the round trip.
    QCOMPARE(Kept(kWeb), web);
  }
};

KONFIG_GUI_TEST(ProtocolSectionsSimTest)
#include "ProtocolSectionsSimTest.moc"
