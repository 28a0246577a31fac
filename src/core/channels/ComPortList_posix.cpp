/*
 * Lists the serial ports on POSIX. It takes the tty entries that have a device link and a UART,
 * sorted by name stem and then by numeric suffix. The by-id links follow them, sorted as text. A
 * folder that cannot be read adds nothing, and only a null output list throws.
 */
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "core/channels/PCAComPort.h"
#include "core/common/Exceptions.h"

namespace {

struct TPortName {
  std::string name, stem;
  unsigned long number = 0;
  bool numbered = false;
};

TPortName SplitPortName(const std::string& name) {
  TPortName p{name, name};
  size_t i = name.size();
  while (i > 0 && name[i - 1] >= '0' && name[i - 1] <= '9') --i;
  // A trailing run of fewer than ten digits counts as a number, so stoul stays in range. For
  // example, "ttyUSB10" splits into "ttyUSB" and 10 and sorts after "ttyUSB9", while "ttyS",
  // having no digits, stays unnumbered.
  if (i < name.size() && name.size() - i < 10) {
    p.stem = name.substr(0, i);
    p.number = std::stoul(name.substr(i));
    p.numbered = true;
  }
  return p;
}

// An 8250 slot reports UART type 0 when no chip answers behind it.
bool HasUart(const std::filesystem::path& ttyDir) {
  std::ifstream type(ttyDir / "type");
  // A port whose driver gives no readable type file is kept. So is one whose value does not parse;
  // only a type read as 0 drops the port.
  if (!type) return true;
  int t = -1;
  type >> t;
  return !type || t != 0;
}

}  // namespace

void FillCOMPortList(std::vector<std::string>* COMPortList, const std::string& sysClassTty,
                     const std::string& serialById) {
  if (!COMPortList) throw Exception("FillCOMPortList: параметр COMPortList не может быть nil");
  namespace fs = std::filesystem;
  std::vector<TPortName> ports;
  std::error_code ec;
  for (const auto& entry : fs::directory_iterator(sysClassTty, ec)) {
    std::error_code e2;
    if (!fs::exists(entry.path() / "device", e2)) continue;  // virtual terminals, pseudo-terminals
    if (!HasUart(entry.path())) continue;
    ports.push_back(SplitPortName(entry.path().filename().string()));
  }
  std::sort(ports.begin(), ports.end(), [](const TPortName& a, const TPortName& b) {
    if (a.stem != b.stem) return a.stem < b.stem;
    // Within one stem, an unnumbered name sorts before the numbered ones.
    if (a.numbered != b.numbered) return !a.numbered;
    if (a.number != b.number) return a.number < b.number;
    return a.name < b.name;
  });
  std::vector<std::string> stable;
  for (const auto& entry : fs::directory_iterator(serialById, ec))
    stable.push_back((fs::path(serialById) / entry.path().filename()).string());
  std::sort(stable.begin(), stable.end());

  COMPortList->clear();
  for (const auto& p : ports) COMPortList->push_back(p.name);
  COMPortList->insert(COMPortList->end(), stable.begin(), stable.end());
}
