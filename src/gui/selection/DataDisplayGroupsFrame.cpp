/*
 * Extends TTwoTreeEditor for display groups with cut, copy, paste, rename and default-group
 * commands, each offered both as a button and as an action in the right tree's pop-up menu. Each
 * command reads the selection from the base class and changes the groups through Groups(), or
 * through TDisplayGroups for the defaults. It then ends with Edited to reload, reselect and emit
 * Changed, or with UpdateActions alone when only the clipboard changed. Renaming runs through the
 * chosen model's `renaming` field, which the delegate's closeEditor handler resets.
 */
#include "gui/selection/DataDisplayGroupsFrame.h"

#include <QAbstractItemDelegate>
#include <QAction>
#include <QBoxLayout>
#include <QMenu>
#include <QPushButton>
#include <QTreeView>

#include "gui/ix/Named.h"
#include "gui/selection/ChosenGroupsModel.h"
#include "gui/services/Messages.h"

// Uses the shared tree shape for the display-group spec, with the display groups' own
// TChosenGroups on the right.
TDataDisplayGroupsFrame::TDataDisplayGroupsFrame(TDisplayGroups& groups, QWidget* parent)
    : TTwoTreeEditor(TParamTreeShape::Shared(DisplayGroupsTreeSpec()), groups.Groups(), parent),
      display_(&groups) {
  setObjectName(QStringLiteral("TDataDisplayGroupsFrame"));
  auto button = [this](const char* caption, const char* name) {
    auto* b = Named(new QPushButton(QString::fromUtf8(caption), this), name);
    return b;
  };
  // The base constructor has already run Reload, and its UpdateActions call resolved to the base
  // version while these buttons were still null.
  btnCut = button("Вырезать", "btnCut");
  btnCopy = button("Копировать", "btnCopy");
  btnPaste = button("Вставить", "btnPaste");
  btnRename = button("Переименовать группу", "btnRename");
  btnDefaults = button("По умолчанию", "btnDefaults");
  // Two rows under the right tree: the item commands, then the group commands.
  auto* items = ButtonsLayout();
  items->insertWidget(0, btnCut);
  items->insertWidget(1, btnCopy);
  items->insertWidget(2, btnPaste);
  // The clear-group button moves from the base item row to the new group row.
  items->removeWidget(btnClearGroup);
  auto* groupRow = new QHBoxLayout;
  groupRow->addWidget(btnClearGroup);
  groupRow->addWidget(btnRename);
  groupRow->addWidget(btnDefaults);
  groupRow->addStretch(1);
  RightLayout()->addLayout(groupRow);

  // Actions added to tvChosen become its pop-up menu because of the ActionsContextMenu policy set
  // below.
  auto action = [this](const char* caption, auto slot) {
    auto* a = new QAction(QString::fromUtf8(caption), this);
    connect(a, &QAction::triggered, this, slot);
    tvChosen->addAction(a);
    return a;
  };
  actCut = action("Вырезать", &TDataDisplayGroupsFrame::CutSelected);
  actCopy = action("Копировать", &TDataDisplayGroupsFrame::CopySelected);
  actPaste = action("Вставить", &TDataDisplayGroupsFrame::PasteSelected);
  // Delete and clear reuse the base class's handlers directly.
  actDelete = action("Удалить", &TTwoTreeEditor::DeleteSelected);
  actClearGroup = action("Очистить группу", &TTwoTreeEditor::ClearSelectedGroup);
  actRename = action("Переименовать группу", &TDataDisplayGroupsFrame::RenameSelected);
  tvChosen->setContextMenuPolicy(Qt::ActionsContextMenu);

  connect(btnCut, &QPushButton::clicked, this, &TDataDisplayGroupsFrame::CutSelected);
  connect(btnCopy, &QPushButton::clicked, this, &TDataDisplayGroupsFrame::CopySelected);
  connect(btnPaste, &QPushButton::clicked, this, &TDataDisplayGroupsFrame::PasteSelected);
  connect(btnRename, &QPushButton::clicked, this, &TDataDisplayGroupsFrame::RenameSelected);
  connect(btnDefaults, &QPushButton::clicked, this, &TDataDisplayGroupsFrame::LoadDefaults);
  // closeEditor fires on both commit and cancel, so `renaming` is always reset. Edited then
  // reloads and emits Changed even if the name stayed the same.
  connect(tvChosen->itemDelegate(), &QAbstractItemDelegate::closeEditor, this, [this] {
    ChosenModel()->renaming = -1;
    Edited();
  });
  UpdateActions();
}

void TDataDisplayGroupsFrame::UpdateActions() {
  TTwoTreeEditor::UpdateActions();
  if (btnCut == nullptr) return;  // still being built
  const bool item = SelectedItem() >= 0, group = SelectedGroup() >= 0;
  // Cut and copy need an item; paste needs a group and something in the clip.
  for (QPushButton* b : {btnCut, btnCopy}) b->setEnabled(item);
  btnPaste->setEnabled(group && Groups().HasClip());
  btnRename->setEnabled(group);
  actCut->setEnabled(item);
  actCopy->setEnabled(item);
  actDelete->setEnabled(item);
  actPaste->setEnabled(group && Groups().HasClip());
  actClearGroup->setEnabled(group);
  actRename->setEnabled(group);
}

// Nothing happens with only a group selected.
void TDataDisplayGroupsFrame::CutSelected() {
  if (SelectedItem() < 0) return;
  const int group = SelectedGroup(), item = SelectedItem();
  Groups().Cut(group, item);
  // Keeps the cursor at the same position, or on the new last item. For example, cutting item 3 of
  // 4 leaves 3 items, and min(3, 2) selects item 2. An emptied group gives −1, which selects the
  // group row.
  Edited(group, std::min(item, Groups().ItemCount(group) - 1));
}

void TDataDisplayGroupsFrame::CopySelected() {
  if (SelectedItem() < 0) return;
  Groups().Copy(SelectedGroup(), SelectedItem());
  // Copy leaves the groups untouched, so only the enabled states are refreshed (paste may turn on)
  // and Changed is not emitted.
  UpdateActions();
}

bool TDataDisplayGroupsFrame::PasteSelected() {
  const int group = SelectedGroup(), item = SelectedItem();
  if (group < 0 || !Groups().HasClip()) return false;
  if (!Groups().Paste(group, item)) {
    ShowWarning(Groups().Texts().GroupFull);
    return false;
  }
  // With a group row selected the paste appends and the last item is selected; otherwise the item
  // at the paste position is selected.
  Edited(group, item < 0 ? Groups().ItemCount(group) - 1 : item);
  return true;
}

void TDataDisplayGroupsFrame::RenameSelected() {
  const int group = SelectedGroup();
  if (group < 0) return;
  // Moves the cursor to the group row even if one of its items was selected, so the editor opens
  // on the name.
  Select(group);
  ChosenModel()->renaming = group;
  const QModelIndex index = ChosenModel()->IndexOf(group);
  // `renaming` is set before this notice so the row already shows the bare name when the editor
  // opens.
  emit ChosenModel()->dataChanged(index, index);
  // edit(index) opens the editor even though tvChosen has NoEditTriggers, because the call comes
  // directly from code.
  tvChosen->edit(index);
}

void TDataDisplayGroupsFrame::LoadDefaults() {
  display_->LoadDefaults();
  // No group is given, so Reload keeps the current selection where it can.
  Edited();
}
