#pragma once
// What is known of the firmware of the meter behind the connection last used: the version is
// checked once per connection, and again whenever another connection is used.
#include <memory>
#include <mutex>

#include "core/common/ClassRef.h"
#include "core/connections/Connection.h"
#include "core/lum/FirmwareVersion.h"

class TConnectionDevSoftVersionInfo : public TObject {
  K_CLASS(TConnectionDevSoftVersionInfo, TObject)
 public:
  // Before every start: a connection other than the remembered one (its number included) makes
  // the version unknown again and is remembered instead.
  void RememberConnection(const TccnConnection& connection);

  bool VersionConfirmed() const;
  // 1.0 while nothing is confirmed.
  TFirmwareVersion Version() const;
  void SetConfirmedVersion(TFirmwareVersion version);
  void Reset();

 private:
  mutable std::mutex mutex_;
  std::unique_ptr<TccnConnection> connection_;
  bool confirmed_ = false;
  TFirmwareVersion version_{1, 0};
};
