#include "model/StandardDrivers.h"

#include "configfile/DriverFile.h"
#include "lum/DriverCommandsLum.h"
#include "names/DriverNames.h"
#include "model/Drivers.h"
#include "verify/DriverVerifier.h"

void RegisterStandardDrivers(TDrivers& drivers) {
  drivers.RegisterStorage(TDrivers::ClassOf<TDriverStorage>());
  drivers.RegisterCommands(TDrivers::ClassOf<TDriverCommandsLum>());
  drivers.RegisterFile(TDrivers::ClassOf<TDriverFile>());
  drivers.RegisterGUI(TDrivers::ClassOf<TDriverGUI>());
  drivers.RegisterNames(TDrivers::ClassOf<TDriverNames>());
  drivers.RegisterVerifier(TDrivers::ClassOf<TDriverVerifier>());
}
