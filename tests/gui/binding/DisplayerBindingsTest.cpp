/*
 * Tests the helpers that tie a displayer of one stored parameter to a Qt control. Each slot
 * creates a displayer on a fresh section frame, binds it to a control, sets the stored value, puts
 * it into the control, edits the control and takes the value back, checking conversions and the
 * validation messages. initTestCase registers the standard drivers once into the shared
 * TParameters; init builds a new frame before every slot and cleanup deletes it. The last slot
 * goes through the GUI driver, which puts a list of parameters into every displayer bound to them
 * across sections.
 */
#include <QCheckBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QTest>
#include <QTimeEdit>

#include "core/common/Cp1251.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/DriverStorage.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/binding/NotSetDate.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"
#include "tests/gui/support/GuiTest.h"

namespace {

// A section that binds what the test asks it to.
class TBindingFrame : public TConfigAncestorSectionFrame {
 public:
  using TConfigAncestorSectionFrame::TConfigAncestorSectionFrame;
};

// Scans parameter indexes in order and returns the first whose storage kind matches, or -1 when no
// parameter has that kind.
int FirstOfKind(TStorageKind kind) {
  for (int i = 0; i < ParameterCount; ++i)
    if (StorageKindOf(i) == kind) return i;
  return -1;
}

// Runs a take and returns the exception's text, or an empty string when the take succeeds, so
// slots can compare the exact validation message.
QString TakeError(TDriverElementGUI* element) {
  try {
    element->TakeValuesFromControls();
  } catch (const Exception& e) {
    return QString::fromUtf8(e.what());
  }
  return {};
}

}  // namespace

class DisplayerBindingsTest : public QObject {
  Q_OBJECT

  TParameters parameters_;
  // Rebuilt by init for each slot and deleted by cleanup; the last slot shows that deleting a
  // frame also removes its displayers from the GUI elements.
  TBindingFrame* frame_ = nullptr;

  // The working storage is cast to TDriverStorage so that Typed can reach each parameter's value
  // by index through a typed accessor.
  TDriverStorage& Storage() { return static_cast<TDriverStorage&>(*parameters_.Drivers().WorkingStorage()); }
  const TTypedStorageElements& Typed() { return Storage().Typed(); }
  // The GUI driver's element for a parameter; the last slot counts its displayers after a section
  // is deleted.
  TDriverElementGUI* GUI(int index) {
    return parameters_.Drivers().GUI()->ReturnDriverElement(parameters_.Param(index));
  }
  // Creates a displayer of type D on the first parameter of the given storage kind, for kinds that
  // have no named index in pi.
  template <class D>
  D* Displayer(TStorageKind kind) {
    return frame_->CreateDisplayer<D>(FirstOfKind(kind));
  }
  // Put and Take move a value between storage and control through the displayer's GUI element, the
  // path the GUI driver uses for whole lists.
  void Put(TGUIDisplayer* d) { d->GUIElement()->PutValuesIntoControls(); }
  void Take(TGUIDisplayer* d) { d->GUIElement()->TakeValuesFromControls(); }

 private slots:
  // Runs once, before the first init, because every frame is created on these parameters and needs
  // the drivers registered.
  void initTestCase() { RegisterStandardDrivers(parameters_.Drivers()); }
  void init() { frame_ = TConfigAncestorFrame::Create<TBindingFrame>(&parameters_); }
  void cleanup() { delete frame_; }

  void booleansAndFlags() {
    QCheckBox box;
    // The bind helper returns the same displayer with Control set to the address of the bound
    // widget, as the next check shows.
    auto* d = BindCheckBox(Displayer<TGUIDisplayerBoolean>(TStorageKind::Boolean), &box);
    QCOMPARE(d->Control, static_cast<void*>(&box));
    d->Value().SetValue(true);
    Put(d);
    QVERIFY(box.isChecked());
    box.setChecked(false);
    Take(d);
    QVERIFY(!d->Value().Value());

    // A byte flag shows as checked for any nonzero value (7 here), but taking a checked box stores
    // 1, not the original 7.
    QCheckBox flag;
    auto* b = BindCheckBox(frame_->CreateDisplayer<TGUIDisplayerByte>(pi::CalibrationForbidden), &flag);
    b->Value().SetValue(7);
    Put(b);
    QVERIFY(flag.isChecked());
    flag.setChecked(true);
    Take(b);
    QCOMPARE(b->Value().Value(), uint8_t(1));
  }

  void integersThroughSpinBoxesAndLists() {
    QSpinBox spin;
    spin.setRange(-8, 8);
    auto* s = BindSpinBox(frame_->CreateDisplayer<TGUIDisplayerShortint>(pi::AutoTimeCorrection), &spin);
    s->Value().SetValue(-5);
    Put(s);
    QCOMPARE(spin.value(), -5);
    spin.setValue(7);
    Take(s);
    QCOMPARE(s->Value().Value(), int8_t(7));

    QSpinBox port;
    port.setRange(0, 65535);
    auto* w = BindSpinBox(frame_->CreateDisplayer<TGUIDisplayerWord>(pi::NtpPort), &port);
    w->Value().SetValue(60000);
    Put(w);
    QCOMPARE(port.value(), 60000);
    port.setValue(123);
    Take(w);
    QCOMPARE(w->Value().Value(), uint16_t(123));

    QSpinBox constant;
    constant.setRange(1000, 500000);
    auto* m = BindSpinBox(Displayer<TGUIDisplayerMeterConstant>(TStorageKind::MeterConstant), &constant);
    m->Value().SetValue(400000);
    Put(m);
    QCOMPARE(constant.value(), 400000);

    // A list whose positions map to stored codes.
    QComboBox phases;
    phases.setObjectName("cbxCurrentSignals");
    phases.addItems({"A B C", "A _ C", "A B _", "_ B C"});
    // Position i of the list stores code map[i]: code 3 is found at position 1, and position 3
    // takes back code 2.
    auto* c = BindComboBox(frame_->CreateDisplayer<TGUIDisplayerByte>(pi::CurrentInputSignals), &phases,
                           {0, 3, 1, 2});
    c->Value().SetValue(3);
    Put(c);
    QCOMPARE(phases.currentIndex(), 1);
    phases.setCurrentIndex(3);
    Take(c);
    QCOMPARE(c->Value().Value(), uint8_t(2));
    // A code missing from the map leaves no item selected, and the take then fails, naming the
    // parameter by the combo box's object name.
    c->Value().SetValue(9);  // not offered
    Put(c);
    QCOMPARE(phases.currentIndex(), -1);
    QCOMPARE(TakeError(c->GUIElement()),
             QStringLiteral("Значение параметра \"cbxCurrentSignals\" некорректно."));

    QComboBox modes;
    modes.addItems(
        {"Стоп", "Пуск", "Сброс (архивов)", "Калибровка", "Поверка", "Расчет ПКЭ", "Инициализация"});
    // The map skips code 3, so code 5 lands at position 4, "Поверка".
    auto* v = BindComboBox(Displayer<TGUIDisplayerVornDeviceStatus>(TStorageKind::VornDeviceStatus), &modes,
                           {0, 1, 2, 4, 5, 6, 7});
    v->Value().SetValue(5);
    Put(v);
    QCOMPARE(modes.currentText(), QStringLiteral("Поверка"));

    // A 32-bit value typed as a number (the IEC-104 timers).
    QLineEdit t1;
    auto* l = BindNumberEdit(frame_->CreateDisplayer<TGUIDisplayerLongword>(pi::IEC104Channel1First + 2), &t1,
                             "t1, мс");
    l->Value().SetValue(255000);
    Put(l);
    QCOMPARE(t1.text(), QStringLiteral("255000"));
    // Spaces around the number are trimmed and the full unsigned 32-bit range is accepted; a minus
    // sign is refused, and the message quotes the caption passed to the bind.
    t1.setText(" 4294967295 ");
    Take(l);
    QCOMPARE(l->Value().Value(), 4294967295u);
    t1.setText("-1");
    QCOMPARE(TakeError(l->GUIElement()), QStringLiteral("Значение параметра \"t1, мс\" некорректно."));
  }

  void floats() {
    TIxEdit edit;
    edit.SetSymbolsAfterDecimal(3);
    auto* f = BindFloatEdit(frame_->CreateDisplayer<TGUIDisplayerFloat>(pi::NominalPhaseVoltage), &edit);
    f->Value().SetValue(57.735027f);
    Put(f);
    // With three decimals the edit shows an explicit sign and a comma: 57.735027 becomes
    // "+57,735"; "220,5" is parsed back as 220.5.
    QCOMPARE(edit.text(), QStringLiteral("+57,735"));
    edit.setText("220,5");
    Take(f);
    QCOMPARE(f->Value().Value(), 220.5f);

    QDoubleSpinBox spin;
    spin.setRange(0, 100);
    spin.setDecimals(2);
    auto* g = BindFloatSpinBox(frame_->CreateDisplayer<TGUIDisplayerFloat>(pi::AsymmetryFirst), &spin);
    g->Value().SetValue(2.5f);
    Put(g);
    QCOMPARE(spin.value(), 2.5);
    spin.setValue(4.25);
    Take(g);
    QCOMPARE(g->Value().Value(), 4.25f);
  }

  void textsCharactersAndPasswords() {
    QLineEdit ch;
    auto* c = BindCharEdit(Displayer<TGUIDisplayerChar>(TStorageKind::Char), &ch);
    // A character field holds one CP1251 byte, so the Cyrillic letter is converted to that byte
    // first and shown back as "Ж".
    c->Value().SetValue(static_cast<uint8_t>(Utf8ToCp1251("Ж")[0]));
    Put(c);
    QCOMPARE(ch.text(), QStringLiteral("Ж"));
    ch.setText("L");
    Take(c);
    QCOMPARE(c->Value().Value(), uint8_t('L'));

    struct TCase {
      std::function<TGUIDisplayer*(QLineEdit&)> bind;
      int capacity;
    };
    // A templated lambda that yields a binder for text displayer kind D; the case's capacity must
    // equal the length the bind sets as the control's maximum.
    auto text = [&]<class D>(TStorageKind kind) {
      return [this, kind](QLineEdit& e) -> TGUIDisplayer* { return BindTextEdit(Displayer<D>(kind), &e); };
    };
    const std::vector<TCase> cases = {
        {text.operator()<TGUIDisplayerChars2>(TStorageKind::Chars2), 2},
        {text.operator()<TGUIDisplayerChars5>(TStorageKind::Chars5), 5},
        {text.operator()<TGUIDisplayerChars8>(TStorageKind::Chars8), 8},
        {text.operator()<TGUIDisplayerChars9>(TStorageKind::Chars9), 9},
        {text.operator()<TGUIDisplayerChars11>(TStorageKind::Chars11), 11},
        {text.operator()<TGUIDisplayerChars16>(TStorageKind::Chars16), 16},
        {text.operator()<TGUIDisplayerChars64>(TStorageKind::Chars64), 64},
        {text.operator()<TGUIDisplayerPassword>(TStorageKind::Password), 8},
    };
    // Each field is filled to its full capacity, "Я" followed by 'x', with no terminator, and must
    // be shown whole.
    for (const TCase& t : cases) {
      QLineEdit edit;
      TGUIDisplayer* d = t.bind(edit);
      QCOMPARE(edit.maxLength(), t.capacity);
      auto bytes = d->StorageElement()->Bytes();
      std::fill(bytes.begin(), bytes.end(), uint8_t('x'));
      bytes[0] = static_cast<uint8_t>(Utf8ToCp1251("Я")[0]);
      Put(d);
      // A full field has no terminator: all its characters are shown.
      QCOMPARE(edit.text(), QStringLiteral("Я") + QString(t.capacity - 1, QLatin1Char('x')));
      edit.setText(QStringLiteral("Ok"));
      Take(d);
      QCOMPARE(d->StorageElement()->Bytes()[0], uint8_t('O'));
      // Taking "Ok" stores 'O' and 'k'; a field longer than two bytes ends in 0, while a two-byte
      // field is filled exactly, so its last byte is 'k'.
      QCOMPARE(d->StorageElement()->Bytes()[t.capacity - 1], uint8_t(t.capacity > 2 ? 0 : 'k'));
    }
  }

  void addresses() {
    QLineEdit ip;
    auto* a = BindIPAddressEdit(frame_->CreateDisplayer<TGUIDisplayerIPAddress>(pi::NtpServerAddress), &ip,
                                "IP адрес NTP-сервера");
    // The first octet sits in the lowest byte: 0x0200A8C0 reads C0, A8, 00, 02, that is
    // 192.168.0.2.
    a->Value().SetValue(0x0200A8C0);
    Put(a);
    QCOMPARE(ip.text(), QStringLiteral("192.168.0.2"));
    ip.setText("10. 0.0.1");
    Take(a);
    QCOMPARE(a->Value().Value(), 0x0100000Au);
    // Too few octets, one over 255, letters and too many octets each throw, and the last good
    // value is kept, as the check after the loop confirms.
    for (const char* bad : {"10.0", "10.0.0.300", "a.b.c.d", "1.2.3.4.5"}) {
      ip.setText(bad);
      QCOMPARE(TakeError(a->GUIElement()),
               QStringLiteral("Значение параметра \"IP адрес NTP-сервера\" некорректно."));
    }
    QCOMPARE(a->Value().Value(), 0x0100000Au);
  }

  void datesAndTimes() {
    // The meter's date-time is day, month, two-digit year, hours, minutes, seconds; year 23 is
    // shown as 2023.
    const TDeviceDateTimeValue meter{15, 3, 23, 12, 30, 45};
    QDateTimeEdit one;
    auto* d =
        BindDateTimeEdit(frame_->CreateDisplayer<TGUIDisplayerDeviceDateTime>(pi::CurrentDateTime), &one);
    d->Value().SetValue(meter);
    Put(d);
    QCOMPARE(one.dateTime(), QDateTime(QDate(2023, 3, 15), QTime(12, 30, 45)));
    one.setDateTime(QDateTime(QDate(2024, 2, 29), QTime(23, 59, 58)));
    Take(d);
    QVERIFY((d->Value().Value() == TDeviceDateTimeValue{29, 2, 24, 23, 59, 58}));

    QDateEdit date;
    QTimeEdit time;
    auto* p = BindDateTimeEdits(frame_->CreateDisplayer<TGUIDisplayerDeviceDateTime>(pi::StartDateTimeWanted),
                                &date, &time);
    p->Value().SetValue(meter);
    Put(p);
    QCOMPARE(date.date(), QDate(2023, 3, 15));
    QCOMPARE(time.time(), QTime(12, 30, 45));
    // Only the date is changed in the separate date edit; the time taken back stays 12:30:45.
    date.setDate(QDate(2030, 1, 2));
    Take(p);
    QVERIFY((p->Value().Value() == TDeviceDateTimeValue{2, 1, 30, 12, 30, 45}));
    // 31 February and an all-default value both give an invalid Qt date-time rather than a
    // rolled-over date.
    QVERIFY(!DeviceDateTimeToQt({31, 2, 23, 0, 0, 0}).isValid());
    QVERIFY(!DeviceDateTimeToQt({}).isValid());

    // An empty date-time in either binding: no text, "не задано" over the field, zeros taken back
    // until the field changes; a value put afterwards clears the mark.
    for (auto [bound, edit] :
         {std::pair<TGUIDisplayerDeviceDateTime*, QDateTimeEdit*>{d, &one}, {p, &date}}) {
      // An empty value puts the "не задано" mark over the field with no text shown, and it is
      // taken back as empty while the mark stays.
      bound->Value().SetValue({});
      Put(bound);
      const TNotSetDateMark* mark = TNotSetDateMark::Of(edit);
      QVERIFY(mark && mark->NotSet());
      QCOMPARE(mark->text(), QStringLiteral("не задано"));
      QCOMPARE(TNotSetDateMark::ShownText(edit), QString());
      Take(bound);
      QVERIFY(bound->Value().Value().IsEmpty());
      // Editing the date clears the mark, so the next take returns the edited day and month.
      edit->setDate(QDate(2031, 5, 6));
      QVERIFY(!mark->NotSet());
      Take(bound);
      QCOMPARE(bound->Value().Value().Day, uint8_t(6));
      QCOMPARE(bound->Value().Value().Month, uint8_t(5));
      // Putting empty and then a real value must clear the mark, and the shown text then matches
      // the edit's own text.
      bound->Value().SetValue({});
      Put(bound);
      bound->Value().SetValue(meter);
      Put(bound);
      QVERIFY(!mark->NotSet());
      QCOMPARE(TNotSetDateMark::ShownText(edit), edit->text());
    }

    // The maximum-power dates: days since 30.12.1899 with the time as the fraction.
    QDateTimeEdit when;
    auto* t = BindDateTimeEdit(frame_->CreateDisplayer<TGUIDisplayerDateTime>(pi::MaxPowerFirst + 1), &when);
    // The whole part counts days and the fraction gives the time: 45000.75 is 15.03.2023 18:00,
    // and 31.12.1899 06:00 is 1.25.
    t->Value().SetValue(45000.75);
    Put(t);
    QCOMPARE(when.dateTime(), QDateTime(QDate(2023, 3, 15), QTime(18, 0)));
    when.setDateTime(QDateTime(QDate(1899, 12, 31), QTime(6, 0)));
    Take(t);
    QCOMPARE(t->Value().Value(), 1.25);
    // For negative values the fraction is still the time of day: -1.25 is 29.12.1899 06:00, not
    // 28.12 18:00 as a plain signed offset would give.
    QCOMPARE(DateTimeToQt(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
    QCOMPARE(QtToDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
  }

  void recordsMoveWhole() {
    // Every record kind moves its bytes both ways through the section's own handlers.
    std::vector<uint8_t> control;
    // For record kind D, binds a displayer whose put handler copies the record into the vector and
    // whose take handler copies the vector back over the record.
    auto check = [&]<class D>(TStorageKind kind) {
      D* d = BindRecord(
          Displayer<D>(kind), &control,
          [&](std::span<uint8_t> bytes) { std::copy(control.begin(), control.end(), bytes.begin()); },
          [&](std::span<const uint8_t> bytes) { control.assign(bytes.begin(), bytes.end()); });
      auto bytes = d->Value().Bytes();
      // Byte i holds i*7 truncated to 8 bits, so the last byte checked after the put proves that
      // the whole record was copied, not a prefix.
      for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);
      Put(d);
      QCOMPARE(control.size(), bytes.size());
      QCOMPARE(control.back(), static_cast<uint8_t>((bytes.size() - 1) * 7));
      // Filling the control with 0x5A and taking it back must overwrite every byte of the record.
      std::fill(control.begin(), control.end(), uint8_t(0x5A));
      Take(d);
      QVERIFY(std::all_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b == 0x5A; }));
    };
// Expands to one check of TGUIDisplayer<name> on the first parameter of storage kind <name>.
#define KONFIG_RECORD(name) check.operator()<TGUIDisplayer##name>(TStorageKind::name);
    KONFIG_RECORD(ArchivingSeconds)
    KONFIG_RECORD(ArchivingMinPkeHistograms)
    KONFIG_RECORD(CalibrationCoefficients)
    KONFIG_RECORD(InterfaceOnePort)
    KONFIG_RECORD(InterfaceOnePortAdd)
    KONFIG_RECORD(ImpulseIOTypes)
    KONFIG_RECORD(ImpulseIOTelemetry)
    KONFIG_RECORD(ImpulseIOTelealarm)
    KONFIG_RECORD(Deviations)
    KONFIG_RECORD(ScheduleDays)
    KONFIG_RECORD(ScheduleWeeks)
    KONFIG_RECORD(ScheduleSeasons)
    KONFIG_RECORD(ScheduleEspecials)
    KONFIG_RECORD(MaxLoadZones)
#undef KONFIG_RECORD
    auto* group =
        BindRecord(frame_->CreateDisplayer<TGUIDisplayerDisplayOneGroup>(pi::DisplayGroupFirst + 2), &control,
                   {}, [&](std::span<const uint8_t> bytes) { control.assign(bytes.begin(), bytes.end()); });
    // Position is set before the put; the put handler still receives the group's 190 bytes.
    group->Position = 3;
    Put(group);
    QCOMPARE(control.size(), size_t(190));
    // With an empty take handler the take does nothing and the control is left as it was.
    Take(group);  // no take handler: nothing happens
  }

  void everyStorageKindHasItsDisplayer() {
    int kinds = 0;
// For each storage kind in the list, creates its displayer on the first parameter of that kind and
// checks the storage class it got; the count afterwards pins the number of kinds at 35.
#define KONFIG_X(name)                                                                       \
  {                                                                                          \
    auto* d = frame_->CreateDisplayer<TGUIDisplayer##name>(FirstOfKind(TStorageKind::name)); \
    QVERIFY(d->StorageElement()->InheritsFrom(TElementStorage##name::ClassInfo));            \
    ++kinds;                                                                                 \
  }
    KONFIG_STORAGE_KINDS(KONFIG_X)
#undef KONFIG_X
    QCOMPARE(kinds, 35);
    // A displayer of the wrong kind for the parameter is refused with the class names.
    try {
      // Creating a displayer whose type does not match the parameter's storage throws, naming the
      // expected class and the actual one.
      frame_->CreateDisplayer<TGUIDisplayerFloat>(pi::WorkRegime);
      QFAIL("a float displayer on a byte parameter");
    } catch (const Exception& e) {
      QCOMPARE(QString::fromUtf8(e.what()),
               QStringLiteral("TGUIDisplayer.SetDriverElementStorage. Ожидается объект класса "
                              "TElementStorageFloat вместо TElementStorageVornDeviceStatus."));
    }
  }

  // The GUI driver moves lists of parameters between controls and storage.
  void sectionsShareParametersAndTakeTheirDisplayersAlong() {
    // A second section on the same parameters, to show that both sections' displayers receive one
    // put of the list.
    auto* other = TConfigAncestorFrame::Create<TBindingFrame>(&parameters_);
    std::vector<QString> order;
    QSpinBox a, b;
    a.setRange(0, 255);
    b.setRange(0, 255);
    // Each section binds DayStartHour with a put handler that records its name; puts reach them in
    // the order the displayers were created.
    BindHandlers<TGUIDisplayerByte>(frame_->CreateDisplayer<TGUIDisplayerByte>(pi::DayStartHour), &a, {},
                                    [&](TGUIDisplayerByte& d) {
                                      order.push_back("first");
                                      a.setValue(d.Value().Value());
                                    });
    BindHandlers<TGUIDisplayerByte>(other->CreateDisplayer<TGUIDisplayerByte>(pi::DayStartHour), &b, {},
                                    [&](TGUIDisplayerByte& d) {
                                      order.push_back("second");
                                      b.setValue(d.Value().Value());
                                    });
    // The same element twice in one section: two displayers, each called once.
    int twice = 0;
    // Binding the same element twice in one section gives two displayers, and each is put once.
    for (int i = 0; i < 2; ++i)
      BindHandlers<TGUIDisplayerByte>(frame_->CreateDisplayer<TGUIDisplayerByte>(pi::MonthStartDay), nullptr,
                                      {}, [&](TGUIDisplayerByte&) { ++twice; });

    TParametersList list;
    list.Add(parameters_.Param(pi::DayStartHour));
    list.Add(parameters_.Param(pi::MonthStartDay));
    // WeekStartDay has no displayer, so the GUI driver passes it over without error.
    list.Add(parameters_.Param(pi::WeekStartDay));  // no displayer: nothing happens
    Typed().Byte(pi::DayStartHour).SetValue(5);
    parameters_.Drivers().GUI()->SetValuesIntoControls(&list);
    QCOMPARE(order, (std::vector<QString>{"first", "second"}));
    QCOMPARE(a.value(), 5);
    QCOMPARE(b.value(), 5);
    QCOMPARE(twice, 2);

    // Deleting the second section removes its displayer from the element, so only "first" is
    // recorded and a single displayer remains.
    delete other;
    order.clear();
    parameters_.Drivers().GUI()->SetValuesIntoControls(&list);
    QCOMPARE(order, std::vector<QString>{"first"});
    QCOMPARE(GUI(pi::DayStartHour)->Displayers().size(), size_t(1));
  }
};

KONFIG_GUI_TEST(DisplayerBindingsTest)
#include "DisplayerBindingsTest.moc"
