#pragma once
// A complete, sensible configuration as a meter leaves the factory: every parameter holds a value
// that its verifier accepts. Used to start a storage from known values (benchmarks, a simulated
// meter, tests that change one value and expect exactly one failure).
class TCustomDriverStorage;

// Writes the factory value of every parameter (0 .. ParameterCount - 1) into `storage`.
void FillFactoryConfiguration(TCustomDriverStorage& storage);
