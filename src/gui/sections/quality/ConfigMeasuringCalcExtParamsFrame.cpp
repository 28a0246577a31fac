/*
 * Builds the calculation settings as radio button groups: two single rows for the synchronisation
 * union interval and the quality calculation interval, and two grids in which each quantity row is
 * its own exclusive group. Every button id is the code its parameter stores, so BindButtonGroup
 * ties a group to a byte or Boolean displayer through the checked id alone, and CheckButtonById
 * puts a stored code back on screen. BindDisplayers gives the grid rows consecutive parameter
 * indices, so the row order of each grid must match the parameter order.
 */
#include "gui/sections/quality/ConfigMeasuringCalcExtParamsFrame.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>

#include "core/domain/CalcIndicatorSettings.h"
#include "core/names/NameTexts.h"
#include "core/params/ParameterIndexes.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/IxLabel.h"
#include "gui/ix/Named.h"
#include "gui/ix/TextCanvas.h"

using namespace name_text;

// Used when a stored value is shown: a code with a button checks it, and an unknown code (say 7 in
// a group with ids 0 and 1) leaves nothing checked rather than leaving the previous choice
// visible.
void CheckButtonById(QButtonGroup* group, int code) {
  if (QAbstractButton* button = group->button(code)) {
    button->setChecked(true);
    return;
  }
  // An exclusive group cannot be emptied by unticking its button.
  group->setExclusive(false);
  for (QAbstractButton* button : group->buttons()) button->setChecked(false);
  // Exclusivity comes back at once, so later clicks again check only one button.
  group->setExclusive(true);
}

namespace {

// A row of radio buttons in a group box: captions with their ids.
QButtonGroup* RadioRow(QGroupBox* box, const QString& name,
                       std::initializer_list<std::pair<std::string_view, int>> choices) {
  // The group is parented to the box, and each button is named after the group plus its id, e.g.
  // "rbSyncUnion1" for id 1.
  auto* group = Named(new QButtonGroup(box), name);
  auto* row = new QHBoxLayout(box);
  for (auto [caption, id] : choices) {
    auto* button = Named(new QRadioButton(QStr(caption), box), name + QString::number(id));
    group->addButton(button, id);
    row->addWidget(button);
  }
  // The stretch keeps the buttons packed to the left of the box.
  row->addStretch(1);
  return group;
}

// A grid of quantities (captions in index markup) against choices, one radio group per row.
std::vector<QButtonGroup*> ChoiceGrid(QGroupBox* box, const QString& name,
                                      std::span<const std::string_view> rows,
                                      std::span<const std::string_view> columns, std::span<const int> ids) {
  // Row 0 holds the column captions from column 1 on and column 0 holds the quantity labels, so
  // the button of row r and choice c sits at grid cell (r + 1, c + 1).
  auto* grid = new QGridLayout(box);
  grid->setVerticalSpacing(2);
  for (size_t c = 0; c < columns.size(); ++c)
    grid->addWidget(new QLabel(QStr(columns[c]), box), 0, static_cast<int>(c) + 1, Qt::AlignHCenter);
  std::vector<QButtonGroup*> groups;
  for (size_t r = 0; r < rows.size(); ++r) {
    auto* label = Named(new TIxLabel(QStr(rows[r]), box), name + QStringLiteral("Label%1").arg(r));
    grid->addWidget(label, static_cast<int>(r) + 1, 0);
    // A group per row lets each quantity keep its own single choice while the columns stay
    // unlinked. `ids` is indexed by column, so it needs an entry for every column caption.
    auto* group = Named(new QButtonGroup(box), name + QString::number(r));
    for (size_t c = 0; c < columns.size(); ++c) {
      auto* button = Named(new QRadioButton(box), name + QStringLiteral("%1_%2").arg(r).arg(c));
      group->addButton(button, ids[c]);
      grid->addWidget(button, static_cast<int>(r) + 1, static_cast<int>(c) + 1, Qt::AlignHCenter);
    }
    groups.push_back(group);
  }
  // Stretch in the column and the row past the last ones keeps the grid packed at the top left.
  grid->setColumnStretch(static_cast<int>(columns.size()) + 1, 1);
  grid->setRowStretch(static_cast<int>(rows.size()) + 1, 1);
  return groups;
}

// The checked button's id into a byte or Boolean; with nothing checked the stored value stays.
template <class D>
void BindButtonGroup(D* displayer, QButtonGroup* group) {
  using V = decltype(displayer->Value().Value());
  BindHandlers<D>(
      displayer, group,
      [group](D& d) {
        // The id is cast to the displayer's value type V, so for a Boolean displayer id 1 becomes
        // true and id 0 false.
        if (group->checkedId() != -1) d.Value().SetValue(static_cast<V>(group->checkedId()));
      },
      [group](D& d) { CheckButtonById(group, static_cast<int>(d.Value().Value())); });
}

}  // namespace

TConfigMeasuringCalcExtParamsFrame::TConfigMeasuringCalcExtParamsFrame(TParameters* parameters,
                                                                       QWidget* parent)
    : TConfigAncestorSeparateFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigMeasuringCalcExtParamsFrame"));
  QWidget* panel = ControlsPanel();

  gbSyncUnion = new QGroupBox(QStr(kMeasuringCalcNames[0]), panel);
  gbSyncUnion->setObjectName(QStringLiteral("gbSyncUnion"));
  bgSyncUnion = RadioRow(gbSyncUnion, QStringLiteral("rbSyncUnion"),
                         {{kSyncUnionIntervalCaptions[0], 0}, {kSyncUnionIntervalCaptions[1], 1}});
  gbPkeInterval = new QGroupBox(QStr(kMeasuringCalcNames[1]), panel);
  gbPkeInterval->setObjectName(QStringLiteral("gbPkeInterval"));
  bgPkeInterval = RadioRow(gbPkeInterval, QStringLiteral("rbPkeInterval"),
                           {{kPkeCalcIntervalCaptions[0], 0}, {kPkeCalcIntervalCaptions[1], 1}});
  // Both rows start at id 1 until the displayers put stored values on screen.
  bgSyncUnion->button(1)->setChecked(true);
  bgPkeInterval->button(1)->setChecked(true);

  // The caption as the section has it, with its Latin "e".
  gbStatistics = new QGroupBox(QStringLiteral("Интeрвалы для расчета статистики"), panel);
  gbStatistics->setObjectName(QStringLiteral("gbStatistics"));
  // The codes go into a local array so they can be passed as a span of ids, one per column.
  const int intervalIds[] = {kStatisticsIntervalCodes[0], kStatisticsIntervalCodes[1],
                             kStatisticsIntervalCodes[2]};
  bgStatistics = ChoiceGrid(gbStatistics, QStringLiteral("rbStatistics"), kStatisticsIntervalQuantities,
                            kStatisticsIntervalCaptions, intervalIds);

  gbMarkedValues = new QGroupBox(QStringLiteral("Учет маркированных значений при расчете"), panel);
  gbMarkedValues->setObjectName(QStringLiteral("gbMarkedValues"));
  const int markedIds[] = {kMarkedValuesCodes[0], kMarkedValuesCodes[1]};
  bgMarkedValues = ChoiceGrid(gbMarkedValues, QStringLiteral("rbMarked"), kMarkedValuesQuantities,
                              kMarkedValuesCaptions, markedIds);

  // The two single rows sit side by side on top with the grids below them; the stretch in row 2
  // and column 2 takes the spare space.
  auto* layout = new QGridLayout(panel);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(gbSyncUnion, 0, 0);
  layout->addWidget(gbPkeInterval, 0, 1);
  layout->addWidget(gbStatistics, 1, 0, Qt::AlignTop);
  layout->addWidget(gbMarkedValues, 1, 1, Qt::AlignTop);
  layout->setRowStretch(2, 1);
  layout->setColumnStretch(2, 1);
}

QString TConfigMeasuringCalcExtParamsFrame::GetSectionName() const {
  return QStr(SectionDesc(TSectionId::MeasuringCalcExtParams).Name);
}

void TConfigMeasuringCalcExtParamsFrame::BindDisplayers() {
  TConfigAncestorSeparateFrame::BindDisplayers();
  BindButtonGroup(CreateDisplayer<TGUIDisplayerByte>(pi::SyncUnionInterval), bgSyncUnion);
  BindButtonGroup(CreateDisplayer<TGUIDisplayerByte>(pi::PkeCalcInterval), bgPkeInterval);
  // Row i of the statistics grid binds to parameter StatisticsIntervalFirst + i, e.g. row 2 to the
  // third index.
  for (size_t i = 0; i < bgStatistics.size(); ++i)
    BindButtonGroup(CreateDisplayer<TGUIDisplayerByte>(pi::StatisticsIntervalFirst + static_cast<int>(i)),
                    bgStatistics[i]);
  // The marked-values rows bind the same way from MarkedValuesFirst, through Boolean displayers.
  for (size_t i = 0; i < bgMarkedValues.size(); ++i)
    BindButtonGroup(CreateDisplayer<TGUIDisplayerBoolean>(pi::MarkedValuesFirst + static_cast<int>(i)),
                    bgMarkedValues[i]);
}

void TConfigMeasuringCalcExtParamsFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSeparateFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::MeasuringCalcExtParams, operation);
}
