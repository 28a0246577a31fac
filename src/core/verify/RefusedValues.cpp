/*
 * Collects every failing check of a parameter list, not just the first. Each parameter is first
 * mapped to its verifier's top host, so a group is checked through its host. Then each host runs
 * Verify, and a failure records the host index, the group's member indices and the message.
 */
#include "core/verify/RefusedValues.h"

#include "core/verify/CustomDriverVerifier.h"

std::vector<TRefusedValue> RefusedBeforeWriting(TCustomDriverVerifier& verifier,
                                                const TParametersList& list) {
  TElementVerifiersList hosts;
  for (TIndexedParameter* parameter : list)
    if (TDriverElementVerifier* element = verifier.ReturnDriverElement(parameter))
      hosts.Add(element->TopHost());
  std::vector<TRefusedValue> refused;
  std::string message;
  TElementVerifiersList members;
  for (TIndexedParameter* item : hosts) {
    auto* host = static_cast<TDriverElementVerifier*>(item);
    if (host->Verify(message)) continue;
    TRefusedValue value;
    value.Index = host->Index;
    value.Message = message;
    value.Members.push_back(host->Index);
    host->ReturnVerifiers(&members);
    for (TIndexedParameter* member : members)
      if (member->Index != host->Index) value.Members.push_back(member->Index);
    refused.push_back(std::move(value));
  }
  return refused;
}
