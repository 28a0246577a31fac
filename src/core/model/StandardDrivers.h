#pragma once
// The program's drivers, registered in their fixed order: storage (both storages), commands,
// file, GUI, names, verifier.
class TDrivers;
void RegisterStandardDrivers(TDrivers& drivers);
