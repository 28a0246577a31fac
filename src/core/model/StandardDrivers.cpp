/*
 * Registers the program's concrete drivers with a TDrivers, one Register call per aspect, each
 * given a class reference built by ClassOf. Storage goes first, and the rest follow in the
 * declared registration order.
 */
#include "core/model/StandardDrivers.h"

#include "core/configfile/DriverFile.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/model/Drivers.h"
#include "core/names/DriverNames.h"
#include "core/verify/DriverVerifier.h"

void RegisterStandardDrivers(TDrivers& drivers) {
  drivers.RegisterStorage(TDrivers::ClassOf<TDriverStorage>());
  drivers.RegisterCommands(TDrivers::ClassOf<TDriverCommandsLum>());
  drivers.RegisterFile(TDrivers::ClassOf<TDriverFile>());
  drivers.RegisterGUI(TDrivers::ClassOf<TDriverGUI>());
  drivers.RegisterNames(TDrivers::ClassOf<TDriverNames>());
  drivers.RegisterVerifier(TDrivers::ClassOf<TDriverVerifier>());
}
