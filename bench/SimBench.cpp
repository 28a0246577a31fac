// The stand-in meter's line pace in real time: at 9600 baud a read of the 1520-byte display
// groups (1545 bytes on the line) must take at least 1.6 s, as on a real line. Also the same read
// unpaced, for comparison.
#include <benchmark/benchmark.h>

#include <chrono>

#include "core/lum/Vorn.h"
#include "sim/MeterSim.h"

namespace {

void ReadDisplayGroups(benchmark::State& state) {
  TMeterSimOptions options;
  options.Baud = static_cast<uint32_t>(state.range(0));
  TMeterSim sim(options);
  TChannelParams params;
  params.ChannelType = TChannelType::Tcp;
  params.IPAddress = "127.0.0.1";
  params.Port = sim.ListenTcp(0);
  TVorn device(params);
  device.SetDeviceAddress(1);
  device.SetDeviceTypeCode(10);
  device.OverrideTimeouts(3000, 5000);
  device.Channel()->Open();

  TLumRequestFields fields;
  fields.Command = 7;
  double shortest = 1e9;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    int length = 1520;
    TDevByteArray groups(1520);
    if (!device.ReadCommand(fields, length, groups)) {
      state.SkipWithError(device.GetErrorText().c_str());
      break;
    }
    shortest =
        std::min(shortest, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  state.counters["shortest_s"] = shortest;
  if (options.Baud == 9600 && shortest < 1.6) state.SkipWithError("faster than a 9600-baud line");
}

BENCHMARK(ReadDisplayGroups)->Arg(0)->Arg(9600)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
