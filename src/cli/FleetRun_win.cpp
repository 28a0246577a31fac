// The fleet starts one run of this program per meter and watches them as POSIX processes; the
// Windows build does not have that yet and says so.
#include "cli/CliOutput.h"
#include "cli/FleetRun.h"

int RunFleet(const TCliArguments&, const TCliEnvironment&, TCliOutput& output) {
  output.Message("Команда fleet в этой сборке для Windows не выполняется: запускайте приборы по одному");
  return kCliUsage;
}
