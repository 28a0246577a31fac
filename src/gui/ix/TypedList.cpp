/*
 * Sets a combo box to keep typed text, with no completion or insertion.
 */
#include "gui/ix/TypedList.h"

#include <QComboBox>

void KeepTypedText(QComboBox* box) {
  box->setEditable(true);
  box->setInsertPolicy(QComboBox::NoInsert);
  box->setCompleter(nullptr);
}
