/*
 * Fills combo boxes from code lists or choice names and reads back the chosen code, each code-list
 * entry carrying its code as item data.
 */
#include "gui/sectionkit/CodeBox.h"

#include "core/domain/ChoiceNames.h"
#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/TextCanvas.h"

void FillCodeBox(QComboBox* box, const TCodeList& list, int code, const QString& unknownCaption) {
  // Blocks the box's signals while it is rebuilt, so clearing and refilling emit no index changes
  // to listeners.
  const QSignalBlocker quiet(box);
  box->clear();
  for (const TCodeName& e : list) box->addItem(QString::fromUtf8(e.Name), e.Code);
  // Example: code 7 missing from the list becomes a last entry with `unknownCaption`, which
  // findData then chooses.
  if (!ports::Contains(list, code)) box->addItem(unknownCaption, code);
  box->setCurrentIndex(box->findData(code));
}

void FillCodeBox(QComboBox* box, const TCodeList& list, int code) {
  FillCodeBox(box, list, code, QStr(ports::CodeCaption({}, code)));
}

int ChosenCode(const QComboBox* box) {
  // An index of -1 (an empty box or nothing chosen) raises an error naming the box by its
  // accessible name.
  if (box->currentIndex() < 0) throw Exception(InvalidValueText(box->accessibleName()));
  return box->currentData().toInt();
}

std::vector<int64_t> FillChoices(QComboBox* box, int index) {
  std::vector<int64_t> codes;
  for (const TChoiceName& choice : ChoiceNamesOf(index)) {
    box->addItem(QString::fromUtf8(choice.Name.data(), static_cast<qsizetype>(choice.Name.size())));
    codes.push_back(choice.Value);
  }
  return codes;
}
