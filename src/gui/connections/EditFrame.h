#pragma once
// The common ground of the connection sub-editors: a frame of labelled fields in a grid, the
// field kinds they use, and the way they report a field that is not valid.
#include <QFrame>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <limits>

#include "gui/connections/NumberEdit.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

// The bounds of a number field that takes any 32-bit value.
inline constexpr int64_t kFieldIntMin = std::numeric_limits<int32_t>::min();
inline constexpr int64_t kFieldIntMax = std::numeric_limits<int32_t>::max();

class TccnEditFrame : public QFrame {
  Q_OBJECT

 public:
  explicit TccnEditFrame(QWidget* owner);

  // The label of a field (by the field's object name); null when none.
  QLabel* LabelOf(const QWidget* field) const;

 protected:
  // A row with a label and a field named `name`; the field is placed in the frame.
  QLabel* AddField(const QString& caption, QWidget* field, const char* name);
  TccnNumberEdit* AddNumber(const QString& caption, const char* name, int64_t minValue, int64_t maxValue);
  QLineEdit* AddText(const QString& caption, const char* name);
  // A fixed list of choices.
  QComboBox* AddChoice(const QString& caption, const char* name, const QStringList& items);
  // A label and a fixed list of choices to the right of the last row's field.
  QComboBox* AddChoiceBeside(const QString& caption, const char* name, const QStringList& items);
  // Places a whole widget (a part editor) across both columns.
  void AddWidget(QWidget* widget);
  QGridLayout* Grid() const { return grid_; }

 private:
  QGridLayout* grid_;
};

// A list position for a value counted from `first` (1 for "1", "2", ...), kept inside the list.
int ChoiceIndex(int value, int first, int count);

// Every message of the connection editors and of the list view: the error box titled with the
// application's title; afterwards the field (if any) takes the focus when it can.
void ShowEditorMessage(const QString& text, QWidget* focus = nullptr);
