#pragma once
// The program settings form ("Настройки" of the menu "Сервис"): whether reads from the meter and
// writes to it must be confirmed, whether a write first shows how the meter differs and whether
// it is checked by reading it back. The switches are loaded from the settings file when the form
// opens; "OK" stores them and writes the file, "Отмена" leaves it alone.
#include <QDialog>

class QCheckBox;
class QPushButton;
class QTabWidget;

class TProgramSettingsForm : public QDialog {
  Q_OBJECT

 public:
  explicit TProgramSettingsForm(QWidget* parent = nullptr);

  QCheckBox* ConfirmReadBox() const { return chkConfirmRead_; }
  QCheckBox* ConfirmWriteBox() const { return chkConfirmWrite_; }
  QCheckBox* ShowDifferencesBox() const { return chkShowDifferences_; }
  QCheckBox* ReadBackBox() const { return chkReadBack_; }
  QCheckBox* ReadBeforeBox() const { return chkReadBefore_; }
  QPushButton* OkButton() const { return btnOK_; }
  QPushButton* CancelButton() const { return btnCancel_; }

  // Stores the switches and writes the file (an error is shown); closes with OK.
  void accept() override;

 private:
  QTabWidget* pages_;
  QCheckBox* chkConfirmRead_;
  QCheckBox* chkConfirmWrite_;
  QCheckBox* chkShowDifferences_;
  QCheckBox* chkReadBack_;
  QCheckBox* chkReadBefore_;
  QPushButton* btnOK_;
  QPushButton* btnCancel_;
};

// Shows the form through the modal seam; its result.
int ExecuteProgramSettings(QWidget* parent = nullptr);
