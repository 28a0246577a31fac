/*
 * Lays out each sub-editor as a four-column grid: labels in column 0, fields in column 1, and an
 * optional extra label and list in columns 2 and 3 beside the last row. Each Add call appends a
 * row at the grid's current row count, names the new widget and makes it the label's buddy, which
 * LabelOf later uses to find the label again. ChoiceIndex and ShowEditorMessage are the shared
 * helpers for list positions and error reporting.
 */
#include "gui/connections/EditFrame.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "gui/ix/Named.h"
#include "gui/services/Messages.h"

TccnEditFrame::TccnEditFrame(QWidget* owner) : QFrame(owner) {
  grid_ = new QGridLayout(this);
  grid_->setContentsMargins(0, 0, 0, 0);
  grid_->setHorizontalSpacing(8);
  grid_->setVerticalSpacing(4);
  // Column 1 takes all spare width, so fields stretch while labels keep their size.
  grid_->setColumnStretch(1, 1);
}

QLabel* TccnEditFrame::AddField(const QString& caption, QWidget* field, const char* name) {
  const int row = grid_->rowCount();
  // The label's name swaps the field name's first three letters for "lbl": "edtIpPort" gives
  // "lblIpPort".
  auto* label = Named(new QLabel(caption, this), QStringLiteral("lbl") + QString::fromLatin1(name).mid(3));
  Named(field, name);
  label->setBuddy(field);
  field->setAccessibleName(caption);
  grid_->addWidget(label, row, 0);
  grid_->addWidget(field, row, 1);
  return label;
}

TccnNumberEdit* TccnEditFrame::AddNumber(const QString& caption, const char* name, int64_t minValue,
                                         int64_t maxValue) {
  auto* edit = new TccnNumberEdit(minValue, maxValue, this);
  AddField(caption, edit, name);
  return edit;
}

QLineEdit* TccnEditFrame::AddText(const QString& caption, const char* name) {
  auto* edit = new QLineEdit(this);
  AddField(caption, edit, name);
  return edit;
}

QComboBox* TccnEditFrame::AddChoice(const QString& caption, const char* name, const QStringList& items) {
  auto* box = new QComboBox(this);
  box->addItems(items);
  AddField(caption, box, name);
  return box;
}

QComboBox* TccnEditFrame::AddChoiceBeside(const QString& caption, const char* name,
                                          const QStringList& items) {
  // Uses the last existing row, so it must follow an AddField-style call to land beside that
  // field.
  const int row = grid_->rowCount() - 1;
  auto* box = Named(new QComboBox(this), name);
  box->addItems(items);
  box->setAccessibleName(caption);
  auto* label = Named(new QLabel(caption, this), QStringLiteral("lbl") + QString::fromLatin1(name).mid(3));
  label->setBuddy(box);
  grid_->addWidget(label, row, 2);
  grid_->addWidget(box, row, 3);
  return box;
}

void TccnEditFrame::AddWidget(QWidget* widget) {
  widget->setParent(this);
  grid_->addWidget(widget, grid_->rowCount(), 0, 1, 4);
}

QLabel* TccnEditFrame::LabelOf(const QWidget* field) const {
  // Searches QLabel children recursively and returns the first whose buddy is the field; each
  // label made by AddField or AddChoiceBeside has one.
  for (QLabel* label : findChildren<QLabel*>())
    if (label->buddy() == field) return label;
  return nullptr;
}

int ChoiceIndex(int value, int first, int count) {
  // Example: value 3, first 1, count 2 gives 2, clamped to 1; an empty list (count 0) gives 0.
  return std::clamp(value - first, 0, std::max(0, count - 1));
}

void ShowEditorMessage(const QString& text, QWidget* focus) {
  ShowError(text);
  // Hidden or disabled fields are left without focus.
  if (focus != nullptr && focus->isEnabled() && focus->isVisibleTo(focus->window())) focus->setFocus();
}
