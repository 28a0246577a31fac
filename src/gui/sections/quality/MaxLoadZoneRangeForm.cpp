/*
 * Shows a dialog for choosing a zone's start and end as half-hour slots, with one combo box for
 * each. Both lists are filled in slot order from the slot texts of the zones' day table. The
 * starting slots are preselected, and after the dialog closes the caller reads StartSlot and
 * EndSlot.
 */
#include "gui/sections/quality/MaxLoadZoneRangeForm.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/schedule/MaxLoadZones.h"
#include "gui/ix/TextCanvas.h"
#include "gui/services/DialogButtons.h"

TMaxLoadZoneRangeForm::TMaxLoadZoneRangeForm(const QString& title, int startSlot, int endSlot,
                                             QWidget* parent)
    : QDialog(parent) {
  setObjectName(QStringLiteral("TMaxLoadZoneRangeForm"));
  setWindowTitle(title);
  cbStart = new QComboBox(this);
  cbStart->setObjectName(QStringLiteral("cbStart"));
  cbEnd = new QComboBox(this);
  cbEnd->setObjectName(QStringLiteral("cbEnd"));
  // The items are added in slot order, so a combo's index is the slot number itself; StartSlot and
  // EndSlot rely on this and return the index unchanged.
  for (int slot = 0; slot < TMaxLoadZonesDay::kSlots; ++slot) {
    cbStart->addItem(QStr(TMaxLoadZonesDay::SlotStartText(slot)));
    cbEnd->addItem(QStr(TMaxLoadZonesDay::SlotEndText(slot)));
  }
  // The preselection runs after the lists are filled, because an index into an empty combo has no
  // item to select.
  cbStart->setCurrentIndex(startSlot);
  cbEnd->setCurrentIndex(endSlot);
  const TDialogButtons buttons = NewDialogButtons(this, QStringLiteral("OK"), "btnOk");
  btnOk = buttons.Accept;
  btnCancel = buttons.Cancel;
  // Only the accept signal is connected here; the caller reads the slots once exec returns
  // Accepted.
  connect(buttons.Box, &QDialogButtonBox::accepted, this, &QDialog::accept);
  auto* form = new QFormLayout;
  form->addRow(QStringLiteral("Время начала"), cbStart);
  form->addRow(QStringLiteral("Время окончания"), cbEnd);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(form);
  layout->addWidget(buttons.Box);
}

int TMaxLoadZoneRangeForm::StartSlot() const { return cbStart->currentIndex(); }
int TMaxLoadZoneRangeForm::EndSlot() const { return cbEnd->currentIndex(); }
