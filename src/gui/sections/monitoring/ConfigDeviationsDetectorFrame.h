#pragma once
// "Регистратор отклонений": up to 20 quantities the meter checks against an upper and a lower
// limit, chosen with the two-tree editor; the limits of the selected quantity are edited below.
// A record the user leaves as read goes back byte for byte, entries past the end of the list
// included.
#include "core/selection/DeviationsRecord.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QGroupBox;
class TCustomIxEdit;
class TTwoTreeEditor;

class TConfigDeviationsDetectorFrame : public TConfigAncestorSectionFrame {
  Q_OBJECT
 public:
  explicit TConfigDeviationsDetectorFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigDeviationsDetectorFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  TDeviationsRecord& Record() { return record_; }

  TTwoTreeEditor* frEditor;
  QGroupBox* gbLimits;
  TCustomIxEdit* edtUpper;
  TCustomIxEdit* edtLower;

 private:
  // Shows the selected quantity's limits, or disables the fields for a group.
  void ShowLimits();
  void StoreLimits();
  TDeviationsRecord record_;
  bool showing_ = false;
};
