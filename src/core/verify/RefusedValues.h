#pragma once
// Every value of a list that the checks before a write or a save refuse, not only the first: the
// window lists them and leads the user to each one's field.
#include <string>
#include <vector>

class TCustomDriverVerifier;
class TParametersList;

struct TRefusedValue {
  // The parameter checked (a group is checked by its host), the parameters the check covers (the
  // host first) and the check's message.
  int Index = -1;
  std::vector<int> Members;
  std::string Message;
};

// In the order the checks run, each check once.
std::vector<TRefusedValue> RefusedBeforeWriting(TCustomDriverVerifier& verifier, const TParametersList& list);
