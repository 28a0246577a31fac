/*
 * Builds one line edit per web page name. Each edit is bound to a 64-character text parameter,
 * counted from pi::WebPageFirst. Reads and writes list the catalogue's web section parameters
 * after the base frame's own.
 */
#include "gui/sections/protocols/ConfigWebFrame.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "gui/binding/DisplayerBindings.h"
#include "gui/ix/TextCanvas.h"

TConfigWebFrame::TConfigWebFrame(TParameters* parameters, QWidget* parent)
    : TConfigAncestorSectionFrame(parameters, parent) {
  setObjectName(QStringLiteral("TConfigWebFrame"));
  QWidget* panel = ControlsPanel();
  auto* form = new QFormLayout;
  // Edit k belongs to parameter WebPageFirst + k. Its object name and label count from 1.
  for (int k = 0; k < pi::WebPageCount; ++k) {
    edPages[k] = new QLineEdit(panel);
    edPages[k]->setObjectName(QStringLiteral("edPage%1").arg(k + 1));
    edPages[k]->setMaxLength(EditLength);
    edPages[k]->setMinimumWidth(420);
    form->addRow(QStringLiteral("Web-страница №%1").arg(k + 1), edPages[k]);
  }
  auto* layout = new QVBoxLayout(panel);
  layout->addLayout(form);
  layout->addStretch(1);
}

QString TConfigWebFrame::GetSectionName() const { return QStr(SectionDesc(TSectionId::Web).Name); }

void TConfigWebFrame::BindDisplayers() {
  TConfigAncestorSectionFrame::BindDisplayers();
  for (int k = 0; k < pi::WebPageCount; ++k) {
    QLineEdit* edit = edPages[k];
    BindHandlers<TGUIDisplayerChars64>(
        CreateDisplayer<TGUIDisplayerChars64>(pi::WebPageFirst + k), edit,
        [edit](TGUIDisplayerChars64& d) { d.Value().SetEditedText(edit->text().toStdString()); },
        [edit](TGUIDisplayerChars64& d) {
          // A name that fills the whole field is shown (and kept) whole.
          const QString text = QString::fromStdString(d.Value().Text());
          // Example: a stored 64-character name raises the limit to 64, so setText does not cut it
          // off. A shorter name leaves the limit at 63 unless an earlier name already raised it.
          edit->setMaxLength(std::max<int>(EditLength, static_cast<int>(text.size())));
          edit->setText(text);
        });
  }
}

void TConfigWebFrame::GetParameters(TParametersList& list, TSectionOperation operation) {
  TConfigAncestorSectionFrame::GetParameters(list, operation);
  AddCatalogueParameters(list, TSectionId::Web, operation);
}
