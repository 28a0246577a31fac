/*
 * Connects each parameter's GUI element to its displayers and runs their handlers. A displayer's
 * Bind checks the storage element's class, records both elements and registers the displayer with
 * the GUI element; its destructor unregisters it. The factory owns the displayers it creates. The
 * GUI driver gives every parameter a plain TDriverElementGUI and, for a list of parameters, runs
 * the take or put handlers of each element's displayers.
 */
#include "core/params/DriverGUI.h"

#include <algorithm>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"

void TDriverElementGUI::TakeValuesFromControls() {
  // A handler may bind or drop displayers; walk a copy.
  const auto displayers = displayers_;
  for (TGUIDisplayer* d : displayers)
    if (d->OnTakeValue) d->OnTakeValue(*d);
}

void TDriverElementGUI::PutValuesIntoControls() {
  const auto displayers = displayers_;
  for (TGUIDisplayer* d : displayers)
    if (d->OnPutValue) d->OnPutValue(*d);
}

void TDriverElementGUI::AddDisplayer(TGUIDisplayer* displayer) {
  if (displayer == nullptr) return;
  // A duplicate entry would make the same handlers run twice per pass.
  if (std::find(displayers_.begin(), displayers_.end(), displayer) != displayers_.end()) return;
  displayers_.push_back(displayer);
}

// Removes every occurrence; a displayer that is not present leaves the list unchanged.
void TDriverElementGUI::RemoveDisplayer(TGUIDisplayer* displayer) { std::erase(displayers_, displayer); }

void TGUIDisplayer::Bind(TDriverElementGUI* guiElement, TDriverElementStorage* storage) {
  if (guiElement == nullptr || storage == nullptr)
    throw Exception(Format("TGUIDisplayer.Create. Ошибочные входные данные. Класс %s.", {ClassName()}));
  if (!storage->InheritsFrom(StorageElementClass()))
    throw Exception(Format("TGUIDisplayer.SetDriverElementStorage. Ожидается объект класса %s вместо %s.",
                           {StorageElementClass().Name, storage->ClassName()}));
  storage_ = storage;
  guiElement_ = guiElement;
  guiElement_->AddDisplayer(this);
  // Binding clears the control and the take and put handlers, so the section sets them after
  // Create returns; OnReveal is left as it was.
  Control = nullptr;
  OnTakeValue = nullptr;
  OnPutValue = nullptr;
}

TGUIDisplayer::~TGUIDisplayer() {
  // A displayer that was never bound has no GUI element to leave.
  if (guiElement_) guiElement_->RemoveDisplayer(this);
}

TGUIDisplayersFactory::~TGUIDisplayersFactory() {
  // Resetting in vector order destroys displayers first to last, each removing itself from its GUI
  // element, before the vector frees the empty pointers.
  for (auto& d : displayers_) d.reset();
}

void TCustomDriverGUI::FillElements() {
  // Every slot from 0 to ParameterCount-1 gets the same base class; sections attach displayers
  // later.
  for (int i = 0; i < ParameterCount; ++i) SetElement<TDriverElementGUI>(i);
}

void TCustomDriverGUI::GetValuesFromControls(const TParametersList* list) {
  if (list == nullptr) throw Exception("TCustomDriverGUI.GetValuesFromControls. Ошибочные входные данные.");
  // Elements are visited in list order; a null entry makes ElementOf throw.
  for (const TIndexedParameter* p : *list) ReturnDriverElement(p)->TakeValuesFromControls();
}

void TCustomDriverGUI::SetValuesIntoControls(const TParametersList* list) {
  if (list == nullptr) throw Exception("TCustomDriverGUI.SetValuesIntoControls. Ошибочные входные данные.");
  for (const TIndexedParameter* p : *list) ReturnDriverElement(p)->PutValuesIntoControls();
}
