/*
 * Builds the work-mode section: one radio button per mode from the core's choice names, a red
 * warning under them for the modes that wipe the meter's data, and date and time pickers for the
 * automatic start and stop, each part behind its own TWriteGroup box. Reading shows the meter's
 * mode through ShowMode. Writing takes the ticked button's code and refuses a missing or
 * unsettable one. The mode table kWorkModes is built once and is shared by the static WorkModes
 * and WorkModeText and by every frame.
 */
#include "gui/sections/system/ConfigWorkRegimeFrame.h"

#include <QButtonGroup>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QRadioButton>
#include <QTimeEdit>
#include <QVBoxLayout>

#include "core/common/Format.h"
#include "core/domain/ChoiceNames.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sectionkit/WriteGroup.h"

namespace {

// The modes as the core names them; calibration and the quality calculation are the meter's own
// business, not the user's to set.
const std::array<TWorkMode, TConfigWorkRegimeFrame::WorkModeCount> kWorkModes = [] {
  // Runs once, at static initialisation: the i-th choice name of pi::WorkRegime becomes the i-th
  // mode, so the buttons follow the core's order, and codes 4 and 6 get Settable false.
  std::array<TWorkMode, TConfigWorkRegimeFrame::WorkModeCount> modes{};
  const std::span<const TChoiceName> names = ChoiceNamesOf(pi::WorkRegime);
  // A name count other than WorkModeCount (7) throws here, before any frame exists, instead of
  // leaving modes zero-filled or dropping names.
  if (names.size() != modes.size()) throw Exception("TConfigWorkRegimeFrame: the modes' names do not match");
  for (size_t i = 0; i < modes.size(); ++i) {
    const int code = names[i].Value;
    modes[i] = {static_cast<uint8_t>(code), names[i].Name.data(), code != 4 && code != 6};
  }
  return modes;
}();

const char* const kResetWarning =
    "Внимание! При установке данного режима работы происходит: инициализация базы данных прибора и удаление "
    "всех "
    "результатов измерений, сохраненных в энергонезависимой памяти. Выполнение данной операции занимает "
    "некоторое "
    "время, в течение которого работа с прибором будет невозможна";
const char* const kFactoryWarning =
    "Внимание! При установке данного режима работы происходит: возврат к заводским настройкам прибора и "
    "удаление "
    "всех накопленных результатов измерений. Выполнение данной операции занимает некоторое время, в течение "
    "которого работа с прибором будет невозможна";

// Linear search over the table; a code not in it gives null, which WorkModeText turns into
// "Неизвестный режим работы (N)" and ShowMode into a cleared choice.
const TWorkMode* FindMode(int code) {
  for (const TWorkMode& mode : kWorkModes)
    if (mode.Code == code) return &mode;
  return nullptr;
}

}  // namespace

const std::array<TWorkMode, TConfigWorkRegimeFrame::WorkModeCount>& TConfigWorkRegimeFrame::WorkModes() {
  return kWorkModes;
}

QString TConfigWorkRegimeFrame::WorkModeText(int code) {
  if (const TWorkMode* mode = FindMode(code)) return QString::fromUtf8(mode->Caption);
  return QStringLiteral("Неизвестный режим работы (%1)").arg(code);
}

TConfigWorkRegimeFrame::TConfigWorkRegimeFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigWorkRegimeFrame"));
  QWidget* panel = ControlsPanel();

  lblCareful = new QLabel(QStringLiteral("Будьте осторожны в выборе режима!"), panel);
  lblCareful->setObjectName(QStringLiteral("lblCareful"));
  QFont bold = lblCareful->font();
  bold.setBold(true);
  lblCareful->setFont(bold);
  QPalette red = lblCareful->palette();
  red.setColor(QPalette::WindowText, Qt::red);
  lblCareful->setPalette(red);

  gbWorkRegime = new TWriteGroup(TSectionId::WorkRegime, write_switch::kRegime, panel);
  gbWorkRegime->setObjectName(QStringLiteral("gbWorkRegime"));
  bgModes = new QButtonGroup(this);
  auto* modes = new QVBoxLayout(gbWorkRegime);
  // Each button's id in bgModes is the mode's code, not its position, so checkedId and
  // button(code) work with the meter's values directly; for example, code 7 maps to the button
  // named rbMode7.
  for (const TWorkMode& mode : kWorkModes) {
    auto* button = new QRadioButton(QString::fromUtf8(mode.Caption), gbWorkRegime);
    button->setObjectName(QStringLiteral("rbMode%1").arg(mode.Code));
    // Calibration and the quality calculation are the meter's own business.
    if (!mode.Settable) button->setEnabled(false);
    bgModes->addButton(button, mode.Code);
    modes->addWidget(button);
  }
  // idToggled fires for the button losing its tick as well as for the one gaining it; only the
  // gaining one refreshes the warning, so ModeChosen runs once per change.
  connect(bgModes, &QButtonGroup::idToggled, this, [this](int, bool checked) {
    if (checked) ModeChosen();
  });

  lblModeWarning = new QLabel(panel);
  lblModeWarning->setObjectName(QStringLiteral("lblModeWarning"));
  lblModeWarning->setWordWrap(true);
  lblModeWarning->setFont(bold);
  lblModeWarning->setPalette(red);
  lblModeWarning->hide();

  gbAutoTransition = new TWriteGroup(TSectionId::WorkRegime, write_switch::kAutoTransition, panel);
  gbAutoTransition->setObjectName(QStringLiteral("gbAutoTransition"));
  {
    auto* grid = new QGridLayout(gbAutoTransition);
    auto* caption = new QLabel(QStringLiteral("Автоматический переход в режим работы"), gbAutoTransition);
    grid->addWidget(caption, 0, 0, 1, 3);
    int row = 1;
    // The start and stop rows share one loop: each tuple holds the row's caption and the addresses
    // of the two member pointers the loop fills; start lands in grid row 1, stop in row 2.
    for (auto [name, date, time] :
         {std::tuple{"Пуск", &dtpStartDate, &dtpStartTime}, std::tuple{"Стоп", &dtpStopDate, &dtpStopTime}}) {
      *date = new QDateEdit(gbAutoTransition);
      (*date)->setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
      (*date)->setCalendarPopup(true);
      (*date)->setDateRange(QDate(2000, 1, 1), QDate(2255, 12, 31));
      *time = new QTimeEdit(gbAutoTransition);
      (*time)->setDisplayFormat(QStringLiteral("HH:mm:ss"));
      grid->addWidget(new QLabel(QString::fromUtf8(name), gbAutoTransition), row, 0);
      grid->addWidget(*date, row, 1);
      grid->addWidget(*time, row, 2);
      ++row;
    }
    // The empty fourth column takes the spare width, so the pickers keep their natural size on the
    // left.
    grid->setColumnStretch(3, 1);
  }
  dtpStartDate->setObjectName(QStringLiteral("dtpStartDate"));
  dtpStartTime->setObjectName(QStringLiteral("dtpStartTime"));
  dtpStopDate->setObjectName(QStringLiteral("dtpStopDate"));
  dtpStopTime->setObjectName(QStringLiteral("dtpStopTime"));

  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(lblCareful, 0, 0, 1, 2);
  layout->addWidget(gbWorkRegime, 1, 0);
  layout->addWidget(gbAutoTransition, 1, 1, Qt::AlignTop);
  layout->addWidget(lblModeWarning, 2, 0, 1, 2);
  layout->setRowStretch(3, 1);
  layout->setColumnStretch(0, 1);
  layout->setColumnStretch(1, 1);
}

QString TConfigWorkRegimeFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::WorkRegime).Name);
}

QRadioButton* TConfigWorkRegimeFrame::ModeButton(int code) const {
  return static_cast<QRadioButton*>(bgModes->button(code));
}

int TConfigWorkRegimeFrame::ChosenMode() const { return bgModes->checkedId(); }

void TConfigWorkRegimeFrame::ShowMode(int code) {
  // A known code checks its button and calls ModeChosen directly, because setChecked on a button
  // that is already checked emits no signal and the warning would otherwise stay as it was.
  if (QRadioButton* button = FindMode(code) ? ModeButton(code) : nullptr) {
    button->setChecked(true);
    ModeChosen();
    return;
  }
  // An exclusive group cannot be emptied by unticking its button.
  bgModes->setExclusive(false);
  if (QAbstractButton* checked = bgModes->checkedButton()) checked->setChecked(false);
  bgModes->setExclusive(true);
  // The label that normally holds the wipe warning now names the unknown code; for example, code 9
  // reads "Неизвестный режим работы (9)".
  lblModeWarning->setText(WorkModeText(code));
  lblModeWarning->show();
}

void TConfigWorkRegimeFrame::ModeChosen() {
  const int code = ChosenMode();
  // Only codes 2 and 7 carry a warning; any other mode, or -1 when no button is ticked, empties
  // and hides the label.
  const char* warning = code == 2 ? kResetWarning : code == 7 ? kFactoryWarning : nullptr;
  lblModeWarning->setText(warning ? QString::fromUtf8(warning) : QString());
  lblModeWarning->setVisible(warning != nullptr);
}

void TConfigWorkRegimeFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  auto* mode = BindHandlers<TGUIDisplayerVornDeviceStatus>(
      CreateDisplayer<TGUIDisplayerVornDeviceStatus>(pi::WorkRegime), gbWorkRegime,
      [this](TGUIDisplayerVornDeviceStatus& d) {
        // Writing: a missing choice (ChosenMode -1) or a mode whose Settable is false, such as one
        // the meter reported and the user left ticked, throws instead of sending a code.
        const TWorkMode* chosen = FindMode(ChosenMode());
        if (chosen == nullptr) throw Exception("Неверно выставлен режим работы прибора (д.б. константой)");
        if (!chosen->Settable)
          throw Exception(Format("Режим \"%s\" недоступен для установки", {chosen->Caption}));
        d.Value().SetValue(chosen->Code);
      },
      [this](TGUIDisplayerVornDeviceStatus& d) { ShowMode(d.Value().Value()); });
  // The mode is tied to gbWorkRegime's box, and both date-time pairs are tied to
  // gbAutoTransition's, so the two parts are handled independently.
  TakeOnlyWhileTicked(mode, gbWorkRegime);
  TakeOnlyWhileTicked(BindDateTimeEdits(CreateDisplayer<TGUIDisplayerDeviceDateTime>(pi::StartDateTimeWanted),
                                        dtpStartDate, dtpStartTime),
                      gbAutoTransition);
  TakeOnlyWhileTicked(BindDateTimeEdits(CreateDisplayer<TGUIDisplayerDeviceDateTime>(pi::StopDateTimeWanted),
                                        dtpStopDate, dtpStopTime),
                      gbAutoTransition);
}

void TConfigWorkRegimeFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::WorkRegime, operation);
}

TSectionSwitches TConfigWorkRegimeFrame::WriteSwitches() const {
  // The boxes in this order: gbWorkRegime first, then gbAutoTransition.
  return TickedSwitches({gbWorkRegime, gbAutoTransition});
}
