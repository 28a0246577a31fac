#pragma once
// The commands driver of the Lum meters: every parameter registered with the catalogue's commands
// that carry it, as the registration tables of the command families say.
#include <memory>
#include <span>
#include <vector>

#include "core/lum/LumCommandsCatalogue.h"

class TDriverCommandsLum : public TCustomDriverCommands {
  K_CLASS(TDriverCommandsLum, TCustomDriverCommands)
 public:
  TDriverCommandsLum(TCustomDriverStorage* exchangeStorage, TParameters* parameters);
  // The elements go before the catalogue: a command must not outlive registrations.
  ~TDriverCommandsLum() override;

  TLumCommandsCatalogue& Catalogue() const { return *catalogue_; }

#define KONFIG_X(name) void Fill##name() override;
  KONFIG_PARAMETER_GROUPS(KONFIG_X)
#undef KONFIG_X

  // Registration helpers. Each replaces what the parameter was registered with before.
  void AddCommand(int parameter, TProtocolCommand* command);
  void AddCommands(int parameter, std::span<TProtocolCommand* const> commands);
  void AddReadAndWriteCommands(int parameter, TProtocolCommand* read, TProtocolCommand* write);
  void AddReadAndWriteCommands(int parameter, std::span<TProtocolCommand* const> read,
                               std::span<TProtocolCommand* const> write);
  void ReadOnly(int parameter);
  void WriteOnly(int parameter);

  // Every family's registrations, in the order they are applied.
  static const std::vector<TLumRegistration>& Registrations();

 private:
  // Applies the registrations of the parameters of one group.
  void FillByRegistrations(TParameterGroup group);
  TLumProtocolCommand* CatalogueCommand(const TLumCommandRef& ref) const;
  TDriverElementCommandsSame* SameElement(int parameter);
  TDriverElementCommandsDiff* DiffElement(int parameter);

  std::unique_ptr<TLumCommandsCatalogue> catalogue_;
};
