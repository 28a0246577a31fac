#pragma once
// konfigurator-cli fleet: one command over many saved connections. Every meter is served by a run
// of this program of its own (`--connection ID` with the command, its work log and file named in
// --out-dir), so that one meter's fault, hang or crash leaves the others alone; the fleet decides
// when each starts (TFleetScheduler), passes an interruption on, and reports how each one ended.
#include "cli/Cli.h"
#include "cli/CliArguments.h"

class TCliOutput;

int RunFleet(const TCliArguments& arguments, const TCliEnvironment& environment, TCliOutput& output);
