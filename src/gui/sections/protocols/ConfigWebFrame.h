#pragma once
// "Описание web-страниц": the names of the meter's six web pages.
#include <array>

#include "core/params/ParameterIndexes.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QLineEdit;

class TConfigWebFrame : public TConfigAncestorSectionFrame {
  Q_OBJECT

 public:
  // The most a user types; a stored name may fill all 64 characters and is shown whole.
  static constexpr int EditLength = 63;

  explicit TConfigWebFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigWebFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  std::array<QLineEdit*, pi::WebPageCount> edPages;
};
