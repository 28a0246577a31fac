#pragma once
// The "ПКЭ" sections made of limit groups only, built from the core's field tables.
#include <map>
#include <vector>

#include "core/domain/QualityLimits.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class TIxEdit;

// A section made of limit groups only: "Отклонение частоты", "Несимметрия", the flicker doses.
class TConfigLimitFieldsFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  TConfigLimitFieldsFrame(TParameters* parameters, QWidget* parent, TSectionId id,
                          const std::vector<TLimitGroup>& groups);

  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  // The box of a parameter (null when the section has none).
  TIxEdit* Edit(int parameter) const;

 private:
  TSectionId id_;
  std::map<int, TIxEdit*> edits_;
};

class TConfigFrequencyFrame : public TConfigLimitFieldsFrame {
  Q_OBJECT
 public:
  explicit TConfigFrequencyFrame(TParameters* parameters, QWidget* parent = nullptr);
  QString ClassName() const override { return QStringLiteral("TConfigFrequencyFrame"); }
};

class TConfigAsymmetryFrame : public TConfigLimitFieldsFrame {
  Q_OBJECT
 public:
  explicit TConfigAsymmetryFrame(TParameters* parameters, QWidget* parent = nullptr);
  QString ClassName() const override { return QStringLiteral("TConfigAsymmetryFrame"); }
};

class TConfigFlickerFrame : public TConfigLimitFieldsFrame {
  Q_OBJECT
 public:
  explicit TConfigFlickerFrame(TParameters* parameters, QWidget* parent = nullptr);
  QString ClassName() const override { return QStringLiteral("TConfigFlickerFrame"); }
};
