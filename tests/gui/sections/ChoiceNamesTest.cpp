// The window's lists and radio buttons name each stored choice as the core's choice names do, so
// the command line prints what the window shows.
#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QTest>
#include <functional>

#include "core/domain/ChoiceNames.h"
#include "core/exchange/Commons.h"
#include "core/model/Drivers.h"
#include "core/params/DriverGUI.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"
#include "gui/sections/SectionsMap.h"
#include "tests/gui/support/GuiTest.h"
#include "tests/gui/support/SimWindow.h"

namespace {

// Finds a combo box anywhere under the window by its object name. A missing box yields the text
// "(no name)" instead of a null pointer, so the comparison below fails and shows which name was
// not found.
QString ComboText(QWidget* window, const char* name) {
  auto* box = window->findChild<QComboBox*>(QString::fromLatin1(name));
  return box ? box->currentText() : QStringLiteral("(no %1)").arg(QString::fromLatin1(name));
}

// The ticked radio button among those whose names start with `prefix`.
QString TickedText(QWidget* window, const QString& prefix) {
  // Checks every button under the window. If more than one matching button is checked, the first
  // one in findChildren order gives the text.
  for (auto* button : window->findChildren<QAbstractButton*>())
    if (button->objectName().startsWith(prefix) && button->isChecked()) return button->text();
  // Returned when no matching button is checked, so the comparison fails with a readable text.
  return QStringLiteral("(none ticked)");
}

}  // namespace

class ChoiceNamesTest : public QObject {
  Q_OBJECT

 private slots:
  void eachStoredChoiceShowsTheNameTheCorePrints() {
    TSimWindow stand;
    TMainForm& window = stand.Window();
    // The controls are looked up by name: every page is built first.
    window.SectionsMap()->BuildAll();
    TParameters& parameters = stand.Commons().Parameters();
    // A list of the IEC settings frame of channel 1 or 2.
    const auto IECComboText = [&window](int channel, const char* frameName, const char* name) {
      // The IEC frames of both channels carry the same object name, so the channel number picks
      // the frame. The first matching combo in that frame answers.
      for (auto* frame : window.findChildren<TConfigAncestorFrame*>(QString::fromLatin1(frameName)))
        if (frame->IECChannel() == channel)
          if (auto* box = frame->findChild<QComboBox*>(QString::fromLatin1(name))) return box->currentText();
      return QStringLiteral("(no %1 on channel %2)").arg(QString::fromLatin1(name)).arg(channel);
    };
    // Pairs each parameter index with a reader of the control that shows it. The IEC entries add
    // an offset to a channel's first index to reach that channel's n-th parameter, e.g.
    // IEC101Channel2First + 2.
    const struct {
      int index;
      std::function<QString()> shown;
    } choices[] = {
        {pi::TimeZone, [&] { return ComboText(&window, "cbTimeZone"); }},
        {pi::SeasonTimeKind, [&] { return ComboText(&window, "cbSeasonKind"); }},
        {pi::WeekStartDay, [&] { return ComboText(&window, "cbWeekStartDay"); }},
        {pi::WorkRegime, [&] { return TickedText(&window, "rbMode"); }},
        {pi::VoltageInput, [&] { return ComboText(&window, "cbVoltageInput"); }},
        {pi::WiringScheme, [&] { return ComboText(&window, "cbScheme"); }},
        {pi::NominalVoltageForDips, [&] { return ComboText(&window, "cbReferenceVoltage"); }},
        {pi::CurrentInputSignals, [&] { return ComboText(&window, "cbCurrentPhases"); }},
        {pi::ModbusMode, [&] { return ComboText(&window, "cbMode"); }},
        {pi::SyncUnionInterval, [&] { return TickedText(&window, "rbSyncUnion"); }},
        {pi::PkeCalcInterval, [&] { return TickedText(&window, "rbPkeInterval"); }},
        {pi::IEC101Channel1First + 0,
         [&] { return IECComboText(1, "TConfigIEC101SettingsFrame", "cbChannelAddress"); }},
        {pi::IEC101Channel2First + 2,
         [&] { return IECComboText(2, "TConfigIEC101SettingsFrame", "cbASDUAddress"); }},
        {pi::IEC101Channel1First + 3,
         [&] { return IECComboText(1, "TConfigIEC101SettingsFrame", "cbObjectAddress"); }},
        {pi::IEC101Channel2First + 4,
         [&] { return IECComboText(2, "TConfigIEC101SettingsFrame", "cbCause"); }},
        {pi::IEC104Channel2First + 0,
         [&] { return IECComboText(2, "TConfigIEC104SettingsFrame", "cbCause"); }},
    };
    for (const auto& choice : choices) {
      // A parameter with no core choice names would pass without checking anything, so an empty
      // list fails and prints the index.
      QVERIFY2(!ChoiceNamesOf(choice.index).empty(), qPrintable(QString::number(choice.index)));
      for (const TChoiceName& name : ChoiceNamesOf(choice.index)) {
        std::span<uint8_t> bytes = parameters.Drivers().WorkingStorage()->ElementAt(choice.index)->Bytes();
        // All bytes are zeroed before the first one is set, so a multi-byte parameter holds only
        // the choice value: value 3 becomes bytes 03 00 ….
        std::fill(bytes.begin(), bytes.end(), 0);
        bytes[0] = static_cast<uint8_t>(name.Value);
        // The list holds only this one parameter, so only its controls are refreshed before the
        // comparison.
        TParametersList list;
        list.Add(parameters.Param(choice.index));
        parameters.Drivers().GUI()->SetValuesIntoControls(&list);
        // The core name is taken as UTF-8 with its explicit size, so it need not end in a zero
        // byte.
        QCOMPARE(choice.shown(),
                 QString::fromUtf8(name.Name.data(), static_cast<qsizetype>(name.Name.size())));
      }
    }
    CHECK_HANDLERS();
  }
};

KONFIG_GUI_TEST(ChoiceNamesTest)
#include "ChoiceNamesTest.moc"
