#pragma once
// "Группы отображения": the eight display groups of the meter's own display in the two-tree
// editor, with cut, copy, paste, delete, clear, rename and the default groups, as buttons and in
// the right tree's pop-up menu.
#include "core/selection/DisplayGroups.h"
#include "gui/selection/TwoTreeEditor.h"

class QAction;
class QGroupBox;

class TDataDisplayGroupsFrame : public TTwoTreeEditor {
  Q_OBJECT
 public:
  explicit TDataDisplayGroupsFrame(TDisplayGroups& groups, QWidget* parent = nullptr);

  TDisplayGroups& DisplayGroups() const { return *display_; }

  void CutSelected();
  void CopySelected();
  // False (with the message) when the group is full.
  bool PasteSelected();
  // Starts in-place editing of the selected group's name.
  void RenameSelected();
  void LoadDefaults();

  QPushButton* btnCut = nullptr;
  QPushButton* btnCopy = nullptr;
  QPushButton* btnPaste = nullptr;
  QPushButton* btnRename = nullptr;
  QPushButton* btnDefaults = nullptr;
  QAction* actCut = nullptr;
  QAction* actCopy = nullptr;
  QAction* actPaste = nullptr;
  QAction* actDelete = nullptr;
  QAction* actClearGroup = nullptr;
  QAction* actRename = nullptr;

 protected:
  void UpdateActions() override;

 private:
  TDisplayGroups* display_;
};
