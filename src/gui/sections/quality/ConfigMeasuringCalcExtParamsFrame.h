#pragma once
// The "Расчет" section of "ПКЭ": how the meter calculates the quality statistics: the union
// interval for synchronisation, the quality calculation interval, the statistics interval of each
// quantity and whether marked values take part in each calculation.
#include <vector>

#include "gui/sectionkit/ConfigAncestorFrame.h"

class QButtonGroup;
class QGroupBox;

class TConfigMeasuringCalcExtParamsFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT
 public:
  explicit TConfigMeasuringCalcExtParamsFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigMeasuringCalcExtParamsFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  QGroupBox* gbSyncUnion;
  QGroupBox* gbPkeInterval;
  QGroupBox* gbStatistics;
  QGroupBox* gbMarkedValues;
  QButtonGroup* bgSyncUnion;
  QButtonGroup* bgPkeInterval;
  // One per statistics interval parameter, in the table's order; button ids are the stored codes.
  std::vector<QButtonGroup*> bgStatistics;
  // One per marked-values switch; id 1 "Учитывать", 0 "Не учитывать".
  std::vector<QButtonGroup*> bgMarkedValues;
};

// Checks the button whose id is `code`; with no such button every button is cleared.
void CheckButtonById(QButtonGroup* group, int code);
