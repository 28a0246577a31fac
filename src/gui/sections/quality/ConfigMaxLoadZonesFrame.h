#pragma once
// "Зоны максимальных нагрузок" of "ПКЭ" (tab "Зоны"): the zones of maximum load as a list of time
// ranges, edited through the range dialog over the half-hour day model.
#include "core/schedule/MaxLoadZones.h"
#include "gui/sectionkit/ConfigAncestorFrame.h"

class QLabel;
class QPushButton;
class QTreeWidget;

class TConfigMaxLoadZonesFrame : public TConfigAncestorSeparateFrame {
  Q_OBJECT

 public:
  explicit TConfigMaxLoadZonesFrame(TParameters* parameters, QWidget* parent = nullptr);

  QString ClassName() const override { return QStringLiteral("TConfigMaxLoadZonesFrame"); }
  QString GetSectionName() const override;
  void BindDisplayers() override;
  void GetParameters(TParametersList& list, TSectionOperation operation) override;

  const TMaxLoadZonesDay& Day() const { return day_; }

  // The actions of the buttons.
  void AddZone();
  void ChangeZone();
  void DeleteZone();
  void DeleteRanges();
  void DeleteAllZones();

  QTreeWidget* lvZones;
  QPushButton* btnAdd;
  QPushButton* btnChange;
  QPushButton* btnDelete;
  QPushButton* btnDeleteRanges;
  QPushButton* btnDeleteAll;
  // Beside the list: the marked times are not whole half hours, go back as read, and what an edit
  // rounds them to.
  QLabel* lblUnrounded;

 private:
  int SelectedRow() const;
  // The zone of the selected line; false, with the message said, when there is none.
  bool SelectedZone(int& zone);
  // Runs the range dialog; false when cancelled.
  bool AskRange(const QString& title, int& s, int& e);
  void ShowResult(TMaxLoadZonesDay::TResult result);
  void ShowZones();
  void UpdateButtons();

  TMaxLoadZonesDay day_;
  std::vector<TMaxLoadZonesDay::TRow> rows_;  // as listed
};
