#pragma once
// The "Время" section of "Системные": the meter's clock and calendar settings, read all together
// and written group by group as the "Запись ..." boxes say.
#include "gui/sectionkit/ConfigAncestorFrame.h"

class TDataDateTimeFrame;

class TConfigDateTimeFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  explicit TConfigDateTimeFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigDateTimeFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;
  TSectionSwitches WriteSwitches() const override;

  TDataDateTimeFrame* DataFrame() const { return data_; }

 private:
  TDataDateTimeFrame* data_;
};
