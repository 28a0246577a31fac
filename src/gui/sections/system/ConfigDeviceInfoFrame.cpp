/*
 * Builds and fills the read-only "Сведения" panel: software versions, the modification, the work
 * mode, the temperature, the calibration-forbidden mark and a grid of calibration coefficients.
 * The constructor lays out the widgets and sizes the grid exactly to its cells. BindDisplayers
 * attaches put-only handlers that turn each parameter into text. The three modification parameters
 * share ShowModification, which combines their current values whenever any one of them is put. The
 * calibration block is decoded by ShowCalibration into cells placed by GainRow and PhaseRow.
 */
#include "gui/sections/system/ConfigDeviceInfoFrame.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QVBoxLayout>
#include <cstring>

#include "core/common/Cp1251.h"
#include "core/common/Format.h"
#include "core/common/MeterDates.h"
#include "core/exchange/MeterActions.h"
#include "core/lum/FirmwareVersion.h"
#include "core/model/Drivers.h"
#include "core/names/CustomDriverNames.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/IxStringGrid.h"
#include "gui/ix/TextCanvas.h"
#include "gui/sections/system/ConfigWorkRegimeFrame.h"
#include "gui/services/FieldLooks.h"

namespace {

// Gives the meaning of each edVersions position: 0 software version, 1 DSP version, 2 build date,
// 3 build time, 4 DSP build date. The layout and BindDisplayers both use these positions.
constexpr int kVersionIndexes[TConfigDeviceInfoFrame::VersionCount] = {
    pi::SoftwareVersion, pi::DspSoftwareVersion, pi::SoftwareBuildDate, pi::SoftwareBuildTime,
    pi::DspSoftwareBuildDate};
// Column headers in phase order, so phase p of the decoded block goes to column 1 + p.
const char* const kPhaseNames[TConfigDeviceInfoFrame::PhaseCount] = {"Фаза А", "Фаза В", "Фаза С"};
// Background colour of the grid's header cells, including the corner cell.
const QColor kFixedColor(212, 208, 200);

QLineEdit* NewReadOnlyEdit(QWidget* parent) {
  auto* edit = new QLineEdit(parent);
  LookReadOnly(edit);
  return edit;
}

}  // namespace

QString TConfigDeviceInfoFrame::ModificationText(std::span<const uint8_t> code, uint8_t suffix,
                                                 std::span<const uint8_t> full, const QString& modelName) {
  // Delegates to the core formatter, converting the model name with toStdString.
  return QString::fromStdString(DeviceModificationText(code, suffix, full, modelName.toStdString()));
}

int TConfigDeviceInfoFrame::GainRow(int channel) {
  // Row 0 is the header, and a current channel takes two rows. With 3 voltage channels, channels
  // 0..2 map to rows 1..3, channel 3 (the first current channel) to row 4 and channel 4 to row 6.
  return channel < VoltageChannels ? 1 + channel : 1 + VoltageChannels + 2 * (channel - VoltageChannels);
}

int TConfigDeviceInfoFrame::PhaseRow(int currentChannel) {
  // The phase row lies just below the gain row of the same current channel. With 3 voltage
  // channels, current channel 0 has its gain on row 4 and its phase on row 5.
  return GainRow(VoltageChannels + currentChannel) + 1;
}

TConfigDeviceInfoFrame::TConfigDeviceInfoFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigDeviceInfoFrame"));
  QWidget* panel = ControlsPanel();
  // Without parameters there is no names table, and the captions are built empty instead.
  const TCustomDriverNames* names = parameters ? parameters->Drivers().Names() : nullptr;
  auto caption = [names, panel](int index) {
    return new TIxLabel(names ? QString::fromStdString(names->Name(index)) : QString(), panel);
  };

  // Versions: the meter's, with the lowest one the configurator accepts beside it.
  auto* versions = new QGridLayout;
  for (int i = 0; i < VersionCount; ++i) {
    edVersions[static_cast<size_t>(i)] = NewReadOnlyEdit(panel);
    // Each edit is named after its parameter's index, for example "edVersion" followed by the
    // index of pi::SoftwareVersion.
    edVersions[static_cast<size_t>(i)]->setObjectName(QStringLiteral("edVersion%1").arg(kVersionIndexes[i]));
  }
  // Fixed text from the configurator's own minimum version; no parameter is bound to it.
  lblMinVersion = new QLabel(QString::fromStdString(FormatFirmwareVersion(kMinFirmwareVersion)), panel);
  lblMinVersion->setObjectName(QStringLiteral("lblMinVersion"));
  // Row 0 holds the meter's version beside the minimum, row 1 the build date and time, and row 2
  // the DSP version and DSP build date. The edVersions positions follow kVersionIndexes, not the
  // grid's order.
  versions->addWidget(caption(pi::SoftwareVersion), 0, 0);
  versions->addWidget(edVersions[0], 0, 1);
  versions->addWidget(new QLabel(QStringLiteral("Минимально допустимая версия ПО:"), panel), 0, 2);
  versions->addWidget(lblMinVersion, 0, 3);
  versions->addWidget(caption(pi::SoftwareBuildDate), 1, 0);
  versions->addWidget(edVersions[2], 1, 1);
  versions->addWidget(caption(pi::SoftwareBuildTime), 1, 2);
  versions->addWidget(edVersions[3], 1, 3);
  versions->addWidget(caption(pi::DspSoftwareVersion), 2, 0);
  versions->addWidget(edVersions[1], 2, 1);
  versions->addWidget(caption(pi::DspSoftwareBuildDate), 2, 2);
  versions->addWidget(edVersions[4], 2, 3);
  versions->setColumnStretch(1, 1);
  versions->setColumnStretch(3, 1);

  edModification = NewReadOnlyEdit(panel);
  edModification->setObjectName(QStringLiteral("edModification"));
  edWorkRegime = NewReadOnlyEdit(panel);
  edWorkRegime->setObjectName(QStringLiteral("edWorkRegime"));
  edTemperature = NewReadOnlyEdit(panel);
  edTemperature->setObjectName(QStringLiteral("edTemperature"));
  cbCalibrationForbidden = new QCheckBox(QStringLiteral("Калибровка запрещена"), panel);
  cbCalibrationForbidden->setObjectName(QStringLiteral("cbCalibrationForbidden"));
  // Shown, not edited.
  cbCalibrationForbidden->setAttribute(Qt::WA_TransparentForMouseEvents);
  cbCalibrationForbidden->setFocusPolicy(Qt::NoFocus);
  LookReadOnly(cbCalibrationForbidden);
  auto* state = new QGridLayout;
  state->addWidget(caption(pi::DeviceModification), 0, 0);
  state->addWidget(edModification, 0, 1);
  state->addWidget(caption(pi::WorkRegime), 1, 0);
  state->addWidget(edWorkRegime, 1, 1);
  // The temperature's name without its group's.
  state->addWidget(new TIxLabel(QStringLiteral("Температура внутри корпуса прибора"), panel), 2, 0);
  state->addWidget(edTemperature, 2, 1);
  // The check box spans both columns under the captions.
  state->addWidget(cbCalibrationForbidden, 3, 0, 1, 2);
  state->setColumnStretch(1, 1);

  auto* left = new QVBoxLayout;
  left->addLayout(versions);
  left->addSpacing(8);
  left->addLayout(state);
  left->addStretch(1);

  // Calibration coefficients: a row per channel (a current channel's phase correction on a second
  // row under its gain), a column per phase.
  auto* calibration = new QGroupBox(
      names ? QString::fromStdString(names->Name(pi::CalibrationCoefficients)) : QString(), panel);
  grdCalibration = new TIxStringGrid(calibration);
  grdCalibration->setObjectName(QStringLiteral("grdCalibration"));
  // One header column plus one column per phase; one header row plus one row per voltage channel
  // and two per current channel, as GainRow counts them.
  grdCalibration->SetColCount(1 + PhaseCount);
  grdCalibration->SetRowCount(1 + VoltageChannels + 2 * CurrentChannels);
  grdCalibration->SetFixedCols(1);
  grdCalibration->SetFixedRows(1);
  grdCalibration->SetDefaultRowHeight(18);
  grdCalibration->SetDefaultColWidth(72);
  // The header column holds only short channel names, so it is narrower than the value columns.
  grdCalibration->SetColWidths(0, 48);
  grdCalibration->SetIndexedDrawing(true);
  grdCalibration->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  grdCalibration->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  TAboutCell fixed;
  fixed.FontColor = Qt::black;
  fixed.BrushColor = kFixedColor;
  grdCalibration->SetAboutCells(0, 0, fixed);
  for (int p = 0; p < PhaseCount; ++p) {
    grdCalibration->SetCells(1 + p, 0, QString::fromUtf8(kPhaseNames[p]));
    grdCalibration->SetAboutCells(1 + p, 0, fixed);
  }
  for (int v = 0; v < VoltageChannels; ++v) {
    grdCalibration->SetCells(0, GainRow(v), QStringLiteral("U ~%1").arg(v + 1));
    grdCalibration->SetAboutCells(0, GainRow(v), fixed);
  }
  TAboutCell twoRows = fixed;
  // Current-channel headers get AftersInRows 1, which matches the phase row that PhaseRow places
  // under each of their gain rows.
  twoRows.AftersInRows = 1;
  for (int i = 0; i < CurrentChannels; ++i) {
    grdCalibration->SetCells(0, GainRow(VoltageChannels + i), QStringLiteral("I ~%1").arg(i + 1));
    grdCalibration->SetAboutCells(0, GainRow(VoltageChannels + i), twoRows);
  }
  // Sums the frame on both sides and each column or row plus one grid line. For example, columns
  // of 48, 72, 72 and 72 give 2·frame + 264 + 4·GridLineWidth. The fixed size then shows every
  // cell with the scroll bars off.
  int gridWidth = 2 * grdCalibration->frameWidth(), gridHeight = 2 * grdCalibration->frameWidth();
  for (int c = 0; c < grdCalibration->ColCount(); ++c)
    gridWidth += grdCalibration->ColWidths(c) + TStringGrid::GridLineWidth;
  for (int r = 0; r < grdCalibration->RowCount(); ++r)
    gridHeight += grdCalibration->RowHeights(r) + TStringGrid::GridLineWidth;
  grdCalibration->setFixedSize(gridWidth, gridHeight);
  auto* calibrationLayout = new QVBoxLayout(calibration);
  calibrationLayout->addWidget(grdCalibration);

  auto* layout = new QHBoxLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addLayout(left, 1);
  // The left column takes the spare width, while the calibration box keeps its fixed size at the
  // top.
  layout->addWidget(calibration, 0, Qt::AlignTop);
}

QString TConfigDeviceInfoFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::DeviceInfo).Name);
}

void TConfigDeviceInfoFrame::BindDisplayers() {
  // The base bindings come first, and this section's displayers are added after them.
  TConfigAncestorSeparateFrame::BindDisplayers();
  // Every value is shown only: the displayers take nothing back.
  auto showText = [](auto* displayer, QLineEdit* edit) {
    using D = std::remove_pointer_t<decltype(displayer)>;
    // D is deduced from the displayer's pointer type, so one helper serves the 5- and 8-character
    // text displayers alike.
    BindHandlers<D>(displayer, edit, {},
                    [edit](D& d) { edit->setText(QString::fromStdString(d.Value().Text())); });
  };
  showText(CreateDisplayer<TGUIDisplayerChars5>(pi::SoftwareVersion), edVersions[0]);
  showText(CreateDisplayer<TGUIDisplayerChars5>(pi::DspSoftwareVersion), edVersions[1]);
  // The build date as the compiler wrote it ("Mar 14 2024"), shown as the program writes dates.
  BindHandlers<TGUIDisplayerChars11>(CreateDisplayer<TGUIDisplayerChars11>(pi::SoftwareBuildDate),
                                     edVersions[2], {}, [edit = edVersions[2]](TGUIDisplayerChars11& d) {
                                       // MeterDateText reformats the compiler's date text.
                                       edit->setText(QString::fromStdString(MeterDateText(d.Value().Text())));
                                     });
  showText(CreateDisplayer<TGUIDisplayerChars8>(pi::SoftwareBuildTime), edVersions[3]);
  showText(CreateDisplayer<TGUIDisplayerChars8>(pi::DspSoftwareBuildDate), edVersions[4]);

  // The three displayers are kept so ShowModification can read all of them; each one's put only
  // triggers that combined redraw.
  modificationCode_ = BindHandlers<TGUIDisplayerChars2>(
      CreateDisplayer<TGUIDisplayerChars2>(pi::DeviceModification), edModification, {},
      [this](TGUIDisplayerChars2&) { ShowModification(); });
  modificationSuffix_ =
      BindHandlers<TGUIDisplayerChar>(CreateDisplayer<TGUIDisplayerChar>(pi::DeviceDesign), edModification,
                                      {}, [this](TGUIDisplayerChar&) { ShowModification(); });
  modificationFull_ = BindHandlers<TGUIDisplayerChars64>(
      CreateDisplayer<TGUIDisplayerChars64>(pi::DeviceModificationFull), edModification, {},
      [this](TGUIDisplayerChars64&) { ShowModification(); });

  BindHandlers<TGUIDisplayerVornDeviceStatus>(
      CreateDisplayer<TGUIDisplayerVornDeviceStatus>(pi::WorkRegime), edWorkRegime, {},
      [this](TGUIDisplayerVornDeviceStatus& d) {
        // Uses the work regime section's own wording, so both sections describe a mode the same
        // way.
        edWorkRegime->setText(TConfigWorkRegimeFrame::WorkModeText(d.Value().Value()));
      });
  BindHandlers<TGUIDisplayerFloat>(
      CreateDisplayer<TGUIDisplayerFloat>(pi::Temperature), edTemperature, {}, [this](TGUIDisplayerFloat& d) {
        edTemperature->setText(QString::fromStdString(FormatFloat("0 °C", d.Value().Value())));
      });
  BindHandlers<TGUIDisplayerByte>(
      CreateDisplayer<TGUIDisplayerByte>(pi::CalibrationForbidden), cbCalibrationForbidden, {},
      [this](TGUIDisplayerByte& d) { cbCalibrationForbidden->setChecked(d.Value().Value() != 0); });
  BindHandlers<TGUIDisplayerCalibrationCoefficients>(
      CreateDisplayer<TGUIDisplayerCalibrationCoefficients>(pi::CalibrationCoefficients), grdCalibration, {},
      [this](TGUIDisplayerCalibrationCoefficients& d) {
        const auto& element = d.Value();
        // The grid is filled from the raw coefficient bytes.
        ShowCalibration(element.Bytes());
      });
}

void TConfigDeviceInfoFrame::ShowModification() {
  // While BindDisplayers has not yet stored all three displayers, there is nothing to combine, so
  // the method returns.
  if (!modificationCode_ || !modificationSuffix_ || !modificationFull_) return;
  const auto& code = modificationCode_->Value();
  const auto& full = modificationFull_->Value();
  // DeviceModelName may be an empty function, and then an empty model name is passed, which stands
  // for "no model known".
  edModification->setText(ModificationText(code.Bytes(), modificationSuffix_->Value().Value(), full.Bytes(),
                                           DeviceModelName ? DeviceModelName() : QString()));
  // A long description is read from its beginning.
  edModification->setCursorPosition(0);
}

void TConfigDeviceInfoFrame::ShowCalibration(std::span<const uint8_t> block) {
  // The block is decoded into per-phase records; phase p fills column 1 + p.
  const auto phases = calibration::Decode(block);
  for (int p = 0; p < PhaseCount; ++p) {
    const calibration::TPhase& phase = phases[static_cast<size_t>(p)];
    // Gains cover every channel, with voltage channels first, on the rows GainRow gives.
    for (int c = 0; c < VoltageChannels + CurrentChannels; ++c)
      grdCalibration->SetCells(
          1 + p, GainRow(c),
          QString::fromStdString(calibration::GainText(phase.Gain[static_cast<size_t>(c)])));
    // Phase corrections exist only for current channels and go to the row under each one's gain.
    for (int i = 0; i < CurrentChannels; ++i)
      grdCalibration->SetCells(1 + p, PhaseRow(i),
                               QString::fromStdString(calibration::PhaseCorrectionText(
                                   phase.PhaseCorrection[static_cast<size_t>(i)])));
  }
}

void TConfigDeviceInfoFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  // Adds the parameters the catalogue lists for the "Сведения" section to the base list for the
  // given operation.
  AddCatalogueParameters(list, TSectionId::DeviceInfo, operation);
}
