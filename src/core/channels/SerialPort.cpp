/*
 * Creates serial port objects through an installed factory, or the system's port when none is
 * installed; a mutex guards the factory.
 */
#include "core/channels/SerialPort.h"

#include <mutex>

namespace {

std::mutex gFactoryMutex;
TSerialPortFactory gFactory;

}  // namespace

std::unique_ptr<ISerialPort> NewSerialPort() {
  std::lock_guard lock(gFactoryMutex);
  if (gFactory) return gFactory();
  return NewSystemSerialPort();
}

void SetSerialPortFactory(TSerialPortFactory factory) {
  std::lock_guard lock(gFactoryMutex);
  gFactory = std::move(factory);
}
