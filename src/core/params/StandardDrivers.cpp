/*
 * Registers the storage, GUI and names driver classes with the given TDrivers.
 */
#include "params/StandardDrivers.h"

#include "names/DriverNames.h"
#include "params/Drivers.h"

void RegisterStandardDrivers(TDrivers& drivers) {
  drivers.RegisterStorage(TDrivers::ClassOf<TDriverStorage>());
  drivers.RegisterGUI(TDrivers::ClassOf<TDriverGUI>());
  drivers.RegisterNames(TDrivers::ClassOf<TDriverNames>());
}
