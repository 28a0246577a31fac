/*
 * Remembers the connection last used and, under one mutex, whether the firmware version of the
 * meter behind it was confirmed. The version reads 1.0 until SetConfirmedVersion gives a confirmed
 * one.
 */
#include "core/exchange/DevSoftVersionInfo.h"

void TConnectionDevSoftVersionInfo::RememberConnection(const TccnConnection& connection) {
  std::lock_guard lock(mutex_);
  // A different connection is dropped first, so the branch below starts it afresh; the same
  // connection keeps its confirmed version.
  if (connection_ && !ConnectionsEqual(connection_.get(), &connection, true)) connection_.reset();
  if (!connection_) {
    confirmed_ = false;
    // The same starting state as Reset.
    version_ = {1, 0};
    connection_ = std::make_unique<TccnConnection>(connection);
  }
}

bool TConnectionDevSoftVersionInfo::VersionConfirmed() const {
  std::lock_guard lock(mutex_);
  return confirmed_;
}

TFirmwareVersion TConnectionDevSoftVersionInfo::Version() const {
  std::lock_guard lock(mutex_);
  return version_;
}

void TConnectionDevSoftVersionInfo::SetConfirmedVersion(TFirmwareVersion version) {
  std::lock_guard lock(mutex_);
  version_ = version;
  confirmed_ = true;
}

void TConnectionDevSoftVersionInfo::Reset() {
  std::lock_guard lock(mutex_);
  confirmed_ = false;
  version_ = {1, 0};
}
