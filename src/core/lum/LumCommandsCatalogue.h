#pragma once
// One object of every Lum command that parameters are registered with, created in a fixed order.
// The catalogue lives as long as the commands driver; its commands carry no state of their own
// beyond their data blocks.
#include <memory>
#include <span>
#include <vector>

#include "core/lum/LumProtocolCommand.h"

class TLumCommandsCatalogue : public TObject {
  K_CLASS(TLumCommandsCatalogue, TObject)
 public:
  using TFactory = std::unique_ptr<TLumProtocolCommand> (*)(TCustomDriverStorage*, TParameters*);

  // Creates the commands in catalogue order and links each to its read companion.
  TLumCommandsCatalogue(TCustomDriverStorage* storage, TParameters* parameters);
  ~TLumCommandsCatalogue() override;

  int Count() const { return static_cast<int>(commands_.size()); }
  TLumProtocolCommand* Items(int i) const { return commands_.at(i).get(); }
  // The command of that class (and interval, when the reference names one); null when none.
  TLumProtocolCommand* Find(const TLumCommandRef& ref) const;
  template <class T>
  T* Get() const {
    return static_cast<T*>(Find({&T::ClassInfo, 0}));
  }

  // The creation order, aggregate by aggregate.
  static std::span<const TFactory> Factories();

 private:
  std::vector<std::unique_ptr<TLumProtocolCommand>> commands_;
};

// A new command of class T (for the catalogue and for one-run commands).
template <class T>
std::unique_ptr<TLumProtocolCommand> NewLumCommand(TCustomDriverStorage* storage, TParameters* parameters) {
  return std::make_unique<T>(storage, parameters);
}
