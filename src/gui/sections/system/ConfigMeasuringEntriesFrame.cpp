/*
 * Builds the measuring inputs section: voltage input with its transformer ratio and the two
 * nominal voltages, the current input, the ratios-used tick, and buttons that request harmonic
 * settings by standard. One model, voltages_, governs the voltage fields. The five voltage
 * bindings load it together and write its stored values back; the fields only show it, and the
 * editable one is entered into it. showing_ marks changes made by reading or setup, so the
 * handlers do not treat them as the user's. Standard calculations go to registered observers,
 * built from the input kind, the scheme and the ratio as currently shown.
 */
#include "gui/sections/system/ConfigMeasuringEntriesFrame.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/common/DbC.h"
#include "core/common/Format.h"
#include "core/domain/QualityStandards.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/DecimalPointFilter.h"
#include "gui/ix/FieldMarks.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"
#include "gui/ix/TypedList.h"
#include "gui/sectionkit/CodeBox.h"
#include "gui/services/FieldLooks.h"
#include "gui/services/Messages.h"

namespace {

// One width for every field, so the two groups' columns line up.
constexpr int kFieldWidth = 170;
// The rows of the two voltage fields in their group.
constexpr int kPhaseRow = 2;
constexpr int kLineRow = 3;

// A list of the choices of parameter `index`; their stored codes are the list positions.
QComboBox* NewList(QWidget* parent, const char* name, int index) {
  auto* box = Named(new QComboBox(parent), name);
  FillChoices(box, index);
  box->setFixedWidth(kFieldWidth);
  return box;
}

// An editable list of preset ratios with the first one chosen; 16 rows show at once, and its line
// edit gets the decimal-point filter.
template <size_t N>
QComboBox* NewRatioList(QWidget* parent, const char* name, const std::array<double, N>& ratios) {
  auto* box = Named(new QComboBox(parent), name);
  KeepTypedText(box);
  box->setMaxVisibleItems(16);
  for (double ratio : ratios) box->addItem(QStr(RatioText(ratio)));
  box->setCurrentIndex(0);
  box->setFixedWidth(kFieldWidth);
  TDecimalPointFilter::Install(box->lineEdit(), true);
  return box;
}

// A right-aligned numeric edit with the decimal-point filter.
QLineEdit* NewVoltageEdit(QWidget* parent, const char* name) {
  auto* edit = Named(new QLineEdit(parent), name);
  edit->setFixedWidth(kFieldWidth);
  edit->setAlignment(Qt::AlignRight);
  TDecimalPointFilter::Install(edit, true);
  return edit;
}

// The caption becomes the field's buddy and goes in column 0; the field goes in column 1.
void AddRow(QGridLayout* grid, int row, QLabel* label, QWidget* field) {
  label->setBuddy(field);
  grid->addWidget(label, row, 0, Qt::AlignLeft | Qt::AlignVCenter);
  grid->addWidget(field, row, 1, Qt::AlignLeft);
}

QLabel* Caption(const char* text, QWidget* parent) { return new QLabel(QString::fromUtf8(text), parent); }

}  // namespace

TConfigMeasuringEntriesFrame::TConfigMeasuringEntriesFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigMeasuringEntriesFrame"));
  QWidget* panel = ControlsPanel();

  auto* voltage = new QGroupBox(QStringLiteral("Напряжение"), panel);
  voltage->setObjectName(QStringLiteral("gbVoltage"));
  cbVoltageInput = NewList(voltage, "cbVoltageInput", pi::VoltageInput);
  cbVoltageRatio = NewRatioList(voltage, "cbVoltageRatio", VoltageRatios());
  edPhaseVoltage = NewVoltageEdit(voltage, "edPhaseVoltage");
  edLineVoltage = NewVoltageEdit(voltage, "edLineVoltage");
  cbScheme = NewList(voltage, "cbScheme", pi::WiringScheme);
  cbReferenceVoltage = NewList(voltage, "cbReferenceVoltage", pi::NominalVoltageForDips);
  // The note sits in column 2 beside the editable voltage. ShowVoltages moves it there and shows
  // it only when the model has a note.
  lblVoltageNote = Named(new QLabel(voltage), "lblVoltageNote");
  lblVoltageNote->setWordWrap(true);
  lblVoltageNote->setMinimumWidth(kFieldWidth);
  QPalette red = lblVoltageNote->palette();
  red.setColor(QPalette::WindowText, Qt::darkRed);
  lblVoltageNote->setPalette(red);
  lblVoltageNote->hide();
  {
    // Kept so ShowVoltages can move the note between the phase and line rows.
    auto* grid = voltageGrid_ = new QGridLayout(voltage);
    AddRow(grid, 0, Caption("Вход напряжения", voltage), cbVoltageInput);
    AddRow(grid, 1, Caption("Коэффициент трансформации ТН", voltage), cbVoltageRatio);
    AddRow(grid, kPhaseRow, new TIxLabel(QStringLiteral("U~н~о~м ~ф, В"), voltage), edPhaseVoltage);
    AddRow(grid, kLineRow, new TIxLabel(QStringLiteral("U~н~о~м ~м~ф, В"), voltage), edLineVoltage);
    AddRow(grid, 4, Caption("Схема подключения", voltage), cbScheme);
    AddRow(grid, 5, Caption("Опорное напряжение", voltage), cbReferenceVoltage);
    grid->setColumnStretch(2, 1);
  }

  auto* current = new QGroupBox(QStringLiteral("Ток"), panel);
  current->setObjectName(QStringLiteral("gbCurrent"));
  // The current input is display only; its text is the meter's nominal, 1 or 5 A.
  edCurrentInput = new QLineEdit(current);
  edCurrentInput->setObjectName(QStringLiteral("edCurrentInput"));
  LookReadOnly(edCurrentInput);
  edCurrentInput->setFixedWidth(kFieldWidth);
  cbCurrentRatio = NewRatioList(current, "cbCurrentRatio", CurrentRatios());
  cbCurrentPhases = new QComboBox(current);
  cbCurrentPhases->setObjectName(QStringLiteral("cbCurrentPhases"));
  FillChoices(cbCurrentPhases, pi::CurrentInputSignals);
  cbCurrentPhases->setFixedWidth(kFieldWidth);
  {
    auto* grid = new QGridLayout(current);
    AddRow(grid, 0, Caption("Вход тока", current), edCurrentInput);
    AddRow(grid, 1, Caption("Коэффициент трансформации ТТ", current), cbCurrentRatio);
    AddRow(grid, 2, Caption("Входные сигналы", current), cbCurrentPhases);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
  }

  cbUseRatios = new QCheckBox(QStringLiteral("Учет коэффициентов трансформации при расчете"), panel);
  cbUseRatios->setObjectName(QStringLiteral("cbUseRatios"));

  auto* standards = new QGroupBox(QStringLiteral("Уставки гармоник по стандарту"), panel);
  standards->setObjectName(QStringLiteral("gbStandards"));
  btnGost1310997 = new QPushButton(QStringLiteral("Установить"), standards);
  btnGost1310997->setObjectName(QStringLiteral("btnGost1310997"));
  btnGost321442013 = new QPushButton(QStringLiteral("Установить"), standards);
  btnGost321442013->setObjectName(QStringLiteral("btnGost321442013"));
  {
    auto* grid = new QGridLayout(standards);
    grid->addWidget(new TIxLabel(QStringLiteral("K~U~(~n~) по ГОСТ 13109-97"), standards), 0, 0);
    grid->addWidget(btnGost1310997, 0, 1);
    grid->addWidget(new TIxLabel(QStringLiteral("K~U~(~n~) по ГОСТ 32144-2013"), standards), 1, 0);
    grid->addWidget(btnGost321442013, 1, 1);
    grid->setColumnStretch(2, 1);
  }

  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(voltage, 0, 0);
  layout->addWidget(current, 0, 1);
  layout->addWidget(cbUseRatios, 1, 0, 1, 2);
  layout->addWidget(standards, 2, 0, 1, 2, Qt::AlignLeft);
  layout->setColumnStretch(2, 1);
  layout->setRowStretch(3, 1);

  // Kind and scheme changes go through handlers that ignore changes made while showing.
  connect(cbVoltageInput, &QComboBox::currentIndexChanged, this, [this](int index) { KindChosen(index); });
  connect(cbScheme, &QComboBox::currentIndexChanged, this, [this](int index) { SchemeChosen(index); });
  // A user's tick changes whether the model applies ratios, and the voltages are shown again from
  // it.
  connect(cbUseRatios, &QCheckBox::toggled, this, [this](bool on) {
    if (showing_) return;
    voltages_.SetRatiosUsed(on);
    ShowVoltages();
  });
  // A typed voltage is entered into the model only when editing finishes.
  for (QLineEdit* edit : {edPhaseVoltage, edLineVoltage})
    connect(edit, &QLineEdit::editingFinished, this, [this] { EnterVoltage(); });
  for (QComboBox* box : {cbVoltageRatio, cbCurrentRatio}) {
    // A text that is no ratio is marked as it is typed.
    connect(box->lineEdit(), &QLineEdit::textEdited, this, [this, box] { RatioTaken(box); });
    // Leaving the text or picking from the drop-down applies the ratio if it is valid.
    connect(box->lineEdit(), &QLineEdit::editingFinished, this, [this, box] { RatioLeft(box); });
    connect(box, &QComboBox::activated, this, [this, box] { RatioLeft(box); });
  }
  // Each button sends the calculation for its own standard to the observers.
  connect(btnGost1310997, &QPushButton::clicked, this,
          [this] { observers_.NotifyStandardCalculation(Calculation(StandardGost1310997)); });
  connect(btnGost321442013, &QPushButton::clicked, this,
          [this] { observers_.NotifyStandardCalculation(Calculation(StandardGost321442013)); });
}

QString TConfigMeasuringEntriesFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::MeasuringEntries).Name);
}

// Sets the starting state: transformer input, the kept scheme, ratios used. showing_ keeps
// KindChosen and the tick handler from changing the model, and the blocker keeps SchemeChosen from
// asking.
void TConfigMeasuringEntriesFrame::AfterCreate() {
  TConfigAncestorSeparateFrame::AfterCreate();
  // A transformer input with the first ratio, 5 A, the ratios used.
  const QSignalBlocker quiet(cbScheme);
  showing_ = true;
  cbVoltageInput->setCurrentIndex(vikTransformer);
  cbScheme->setCurrentIndex(scheme_);
  cbUseRatios->setChecked(true);
  showing_ = false;
  // The model starts as a transformer input on its defaults: nothing was put in place of anything.
  edCurrentInput->setText(QStringLiteral("%1 A").arg(currentNominal_));
  ShowVoltages();
}

// The observer is registered together with the current calculation for ГОСТ 32144-2013.
int TConfigMeasuringEntriesFrame::RegisterStandardObserver(
    TMeasuringInputsObservers::TStandardObserver observer) {
  return observers_.RegisterStandardCalculation(std::move(observer), Calculation(StandardGost321442013));
}

// Starts from the model's ratio and passes it to ParseRatio with the list's text, so a typed ratio
// can count before it is applied. Scheme index 1 counts as four-wire, as in SchemeChosen.
TStandardCalculation TConfigMeasuringEntriesFrame::Calculation(int standard) const {
  double ratio = voltages_.Ratio();
  ParseRatio(StdStr(cbVoltageRatio->currentText()), ratio);
  return {voltages_.Kind() == vikTransformer, cbScheme->currentIndex() == 1, standard, ratio};
}

// Voltages ------------------------------------------------------------------------------------------

void TConfigMeasuringEntriesFrame::ShowVoltages() {
  // Only one voltage is editable: the line voltage (together with the ratio list) when the model
  // says so, otherwise the phase voltage. The range hint goes only on the editable field.
  const bool line = voltages_.LineEditable();
  edPhaseVoltage->setText(QStr(voltages_.PhaseText()));
  edLineVoltage->setText(QStr(voltages_.LineText()));
  edPhaseVoltage->setEnabled(!line);
  edLineVoltage->setEnabled(line);
  cbVoltageRatio->setEnabled(line);
  const TVoltageRange range = voltages_.AllowedRange();
  const QString hint = QStr(Format("Допустимый диапазон: от %s до %s",
                                   {NominalVoltageText(range.Min), NominalVoltageText(range.Max)}));
  edPhaseVoltage->setToolTip(line ? QString() : hint);
  edLineVoltage->setToolTip(line ? hint : QString());
  // The note stands beside the editable field it speaks of.
  voltageGrid_->removeWidget(lblVoltageNote);
  voltageGrid_->addWidget(lblVoltageNote, line ? kLineRow : kPhaseRow, 2);
  lblVoltageNote->setText(QStr(voltages_.Note()));
  lblVoltageNote->setVisible(!voltages_.Note().empty());
}

// The field whose text the model takes as an entry.
QLineEdit* TConfigMeasuringEntriesFrame::EditableVoltage() const {
  return voltages_.LineEditable() ? edLineVoltage : edPhaseVoltage;
}

// After the model takes the text, every voltage field is redrawn from the model's state rather
// than from what was typed.
void TConfigMeasuringEntriesFrame::EnterVoltage() {
  voltages_.EnterText(StdStr(EditableVoltage()->text()));
  ShowVoltages();
}

// Ignored while showing or when the list is cleared (-1); the list index is the input kind code.
void TConfigMeasuringEntriesFrame::KindChosen(int index) {
  if (showing_ || index < 0) return;
  voltages_.SetKind(static_cast<TVoltageInputKind>(index));
  ShowVoltages();
}

// Asks only when the user picks a scheme different from scheme_. scheme_ is updated before asking,
// so the choice stands whatever the answer; index 1 is four-wire.
void TConfigMeasuringEntriesFrame::SchemeChosen(int index) {
  if (showing_ || index < 0 || index == scheme_) return;
  scheme_ = index;
  const bool fourWire = index == 1;
  const char* question = fourWire ? "Включить архивирование параметров ПКЭ по фазам А,В,С?"
                                  : "Отключить архивирование параметров ПКЭ по фазам А,В,С?";
  // The scheme changes either way; only a yes reaches the archive.
  if (AskYesNo(question) == mrYes) observers_.NotifyPhaseChange(fourWire);
}

// Applies only an acceptable ratio, and only the voltage ratio goes to the model; the current
// ratio is taken at write time by TakeRatio. The voltages are redrawn only when the model reports
// a change.
void TConfigMeasuringEntriesFrame::RatioLeft(QComboBox* box) {
  if (showing_ || !RatioTaken(box)) return;
  if (box == cbVoltageRatio && voltages_.ApplyRatioText(StdStr(box->currentText()))) ShowVoltages();
}

// Marks the box when RatioRefusal gives a reason and clears the mark otherwise; returns whether
// the text is acceptable.
bool TConfigMeasuringEntriesFrame::RatioTaken(QComboBox* box) {
  const std::string text = StdStr(box->currentText());
  const std::string refusal = RatioRefusal(text);
  if (refusal.empty()) {
    ClearFieldMark(box, TFieldMark::Entry);
    return true;
  }
  // For example, text "abc" with refusal r gives the mark: Значение "abc" некорректно: r.
  SetFieldMark(box, TFieldMark::Entry, QStr(Format("Значение \"%s\" некорректно: %s.", {text, refusal})));
  return false;
}

// Each of the five voltage bindings runs this on read. It loads the model from all five displayers
// at once, so the fields come out consistent whichever read arrives last. A kind code above the
// transformer code fails the precondition.
void TConfigMeasuringEntriesFrame::LoadVoltages() {
  const uint8_t kind = kind_->Value().Value();
  CheckPreConditions(kind <= vikTransformer, StdStr(ClassName()) + ".SetConfigVoltageEntry");
  const bool used = RatiosUsedFromCode(use_->Value().Value());
  const float ratio = ratio_->Value().Value();
  voltages_.Load(static_cast<TVoltageInputKind>(kind), ratio, used, phase_->Value().Value(),
                 line_->Value().Value());
  // The fields are set quietly, then redrawn from the model.
  showing_ = true;
  cbVoltageInput->setCurrentIndex(kind);
  cbUseRatios->setChecked(used);
  cbVoltageRatio->setEditText(QStr(voltages_.AppliedRatioText()));
  showing_ = false;
  ShowVoltages();
}

// Before any voltage value is written, a pending typed ratio and a pending voltage are applied to
// the model, as if the user had left those fields.
void TConfigMeasuringEntriesFrame::Gather() {
  if (voltages_.RatioPending(StdStr(cbVoltageRatio->currentText()))) RatioLeft(cbVoltageRatio);
  if (voltages_.EntryPending(StdStr(EditableVoltage()->text()))) EnterVoltage();
}

// Leaves the displayer unset while the text still holds the read value. A refused text throws with
// its mark's message, which stops the write.
void TConfigMeasuringEntriesFrame::TakeRatio(TRatioEntry& entry, QComboBox* box, TGUIDisplayerFloat& d) {
  // A ratio nobody changed goes back as the meter holds it.
  if (entry.Holds(StdStr(box->currentText()))) return;
  if (!RatioTaken(box)) throw Exception(StdStr(FieldMarkText(box, TFieldMark::Entry)));
  d.Value().SetValue(entry.Take(StdStr(box->currentText())));
}

// Bindings ------------------------------------------------------------------------------------------

void TConfigMeasuringEntriesFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  // All five voltage parameters share this one load handler.
  auto load = [this](auto&) { LoadVoltages(); };

  // Each voltage writer gathers pending entries first, then writes the model's value.
  kind_ = BindHandlers<TGUIDisplayerByte>(
      CreateDisplayer<TGUIDisplayerByte>(pi::VoltageInput), cbVoltageInput,
      [this](TGUIDisplayerByte& d) {
        Gather();
        d.Value().SetValue(static_cast<uint8_t>(voltages_.Kind()));
      },
      load);
  // The ratio goes through TakeRatio, so an unchanged ratio keeps the meter's exact stored value.
  ratio_ = BindHandlers<TGUIDisplayerFloat>(
      CreateDisplayer<TGUIDisplayerFloat>(pi::VoltageTransformerRatio), cbVoltageRatio,
      [this](TGUIDisplayerFloat& d) {
        Gather();
        TakeRatio(voltages_.StoredRatio(), cbVoltageRatio, d);
      },
      load);
  phase_ = BindHandlers<TGUIDisplayerFloat>(
      CreateDisplayer<TGUIDisplayerFloat>(pi::NominalPhaseVoltage), edPhaseVoltage,
      [this](TGUIDisplayerFloat& d) {
        Gather();
        d.Value().SetValue(voltages_.StoredPhase());
      },
      load);
  line_ = BindHandlers<TGUIDisplayerFloat>(
      CreateDisplayer<TGUIDisplayerFloat>(pi::NominalLineVoltage), edLineVoltage,
      [this](TGUIDisplayerFloat& d) {
        Gather();
        d.Value().SetValue(voltages_.StoredLine());
      },
      load);
  // The tick is written as its code directly, without Gather.
  use_ = BindHandlers<TGUIDisplayerByte>(
      CreateDisplayer<TGUIDisplayerByte>(pi::TransformationUse), cbUseRatios,
      [this](TGUIDisplayerByte& d) { d.Value().SetValue(RatiosUsedCode(cbUseRatios->isChecked())); }, load);

  BindHandlers<TGUIDisplayerByte>(
      CreateDisplayer<TGUIDisplayerByte>(pi::WiringScheme), cbScheme,
      [this](TGUIDisplayerByte& d) {
        // A code the list does not offer stays as the meter holds it (the verifier speaks of it).
        if (cbScheme->currentIndex() >= 0) d.Value().SetValue(static_cast<uint8_t>(cbScheme->currentIndex()));
      },
      [this](TGUIDisplayerByte& d) {
        // The meter's scheme is no choice of the user's: nobody is asked.
        showing_ = true;
        const int code = d.Value().Value();
        // A code beyond the two offered leaves the list with no choice (-1), and scheme_ follows.
        // A later pick of either scheme then differs from scheme_ and asks.
        cbScheme->setCurrentIndex(code <= 1 ? code : -1);
        scheme_ = cbScheme->currentIndex();
        showing_ = false;
      });
  BindComboBox(CreateDisplayer<TGUIDisplayerByte>(pi::NominalVoltageForDips), cbReferenceVoltage);

  BindHandlers<TGUIDisplayerByte>(
      CreateDisplayer<TGUIDisplayerByte>(pi::CurrentInput), edCurrentInput, {}, [this](TGUIDisplayerByte& d) {
        const uint8_t nominal = d.Value().Value();
        CheckPreConditions(nominal == 1 || nominal == 5, StdStr(ClassName()) + ".SetConfigCurrentEntry");
        currentNominal_ = nominal;
        edCurrentInput->setText(QStringLiteral("%1 A").arg(nominal));
      });
  // The current ratio is kept outside the voltage model, in currentRatio_. Its Load gives the text
  // shown, and TakeRatio compares against it when writing.
  BindHandlers<TGUIDisplayerFloat>(
      CreateDisplayer<TGUIDisplayerFloat>(pi::CurrentTransformerRatio), cbCurrentRatio,
      [this](TGUIDisplayerFloat& d) { TakeRatio(currentRatio_, cbCurrentRatio, d); },
      [this](TGUIDisplayerFloat& d) {
        cbCurrentRatio->setEditText(QStr(currentRatio_.Load(d.Value().Value())));
      });
  // Positions and codes are converted in both directions, so a list position need not equal the
  // stored code.
  BindHandlers<TGUIDisplayerByte>(
      CreateDisplayer<TGUIDisplayerByte>(pi::CurrentInputSignals), cbCurrentPhases,
      [this](TGUIDisplayerByte& d) {
        d.Value().SetValue(CurrentPhasesCode(cbCurrentPhases->currentIndex()));
      },
      [this](TGUIDisplayerByte& d) {
        cbCurrentPhases->setCurrentIndex(CurrentPhasesPosition(d.Value().Value()));
      });
}

// The catalogue adds this section's parameters for the operation after the ancestor's.
void TConfigMeasuringEntriesFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::MeasuringEntries, operation);
}
