#pragma once
// "Общее" of "Счётчик": the meter constant and the averaging intervals of power profiles A and B.
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QLineEdit;
class TDataMeasuringIntervalSelectorNotMillisecFrame;

class TConfigMeterConstantFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  explicit TConfigMeterConstantFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigMeterConstantFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  QLineEdit* edMeterConstant;
  TDataMeasuringIntervalSelectorNotMillisecFrame* selProfileA;
  TDataMeasuringIntervalSelectorNotMillisecFrame* selProfileB;
};
