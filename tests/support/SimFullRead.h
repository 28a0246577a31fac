#pragma once
// A full read of the stand-in meter, in process and over loopback TCP: the model holds the factory
// configuration, then every parameter the meter gives as the meter holds it. For the tests and
// benchmarks that need a whole configuration as a real read brings it; whoever includes this links
// konfig_sim.
#include <memory>
#include <string>

#include "core/common/Clock.h"
#include "core/domain/FactoryConfiguration.h"
#include "core/exchange/Commons.h"
#include "core/lum/DriverCommandsLum.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "sim/MeterSim.h"
#include "tests/support/ConnectionSamples.h"
#include "tests/support/RecordingNotifications.h"

class TSimFullRead {
 public:
  explicit TSimFullRead(TSimContent content) : sim_(Options(content)) {
    RegisterStandardDrivers(commons_.Parameters().Drivers());
    FillFactoryConfiguration(*commons_.Parameters().Drivers().WorkingStorage());
    commons_.SetMainWindow(&notes_);
    commons_.SetExchangeOptions({&clock_, 2000, 2000});
    const uint16_t port = sim_.ListenTcp(0);
    TccnConnection connection = SampleConnection(dtTarvik880, 880001);
    connection.ConID = 1;
    auto& mode = static_cast<TccnDirectTCPIPConMode&>(*connection.CustomConMode);
    mode.TCPIP().IpAddress = "127.0.0.1";
    mode.TCPIP().IpPort = port;
    TParametersList readable;
    auto& commands = static_cast<TDriverCommandsLum&>(*commons_.Parameters().Drivers().Commands());
    for (int i = 0; i < ParameterCount; ++i)
      if (commands.ElementAt(i) != nullptr && commands.ElementAt(i)->AllowedStates().Contains(cesRead))
        readable.Add(commons_.Parameters()[i]);
    commons_.DevSoftVersionInfo().RememberConnection(connection);
    if (!commons_.StartExchange(connection, RequestThreadClassOf<TRequestThreadLum>(), cmRead, &readable)) {
      failure_ = "the read did not start";
      return;
    }
    commons_.ThreadManager().WaitForThread();
    const auto states = notes_.states();
    if (!states.empty() && states.back().finalMessage) failure_ = *states.back().finalMessage;
    for (const auto& v : notes_.verifications()) failure_ += v.text + "\n";
  }

  // Empty when the read brought everything and all of it passed its checks.
  const std::string& Failure() const { return failure_; }
  TParameters& Parameters() { return commons_.Parameters(); }
  TCustomDriverStorage& Working() { return *commons_.Parameters().Drivers().WorkingStorage(); }

 private:
  static TMeterSimOptions Options(TSimContent content) {
    TMeterSimOptions o;
    o.FrameGapMs = 100;
    o.Content = content;
    return o;
  }

  TMeterSim sim_;
  TRecordingNotifications notes_;
  TFakeClock clock_;
  TCommons commons_;
  std::string failure_;
};
