#pragma once
// The connection of the current exchange and the meter passwords that the user gave during this
// program run (never stored).
#include <array>
#include <memory>
#include <mutex>
#include <string>

#include "core/common/ClassRef.h"
#include "core/common/Notifications.h"
#include "core/connections/Connection.h"

// The passwords of access levels 1 and 2 and whether the meter accepted each. Used by the exchange
// thread and, while it waits for a password, by the window that asks the user.
class TPasswords : public TObject {
  K_CLASS(TPasswords, TObject)
 public:
  static constexpr size_t kPasswordLength = 8;

  void SetOwnerWindow(INotifications* window);

  // Levels are 1 and 2.
  std::string Password(int level) const;
  // Keeps at most 8 characters.
  void SetPassword(int level, const std::string& text);
  bool Accepted(int level) const;
  void SetAccepted(int level, bool accepted);

  // The level whose password serves `requiredLevel`: the first accepted one from it up to 2, else
  // the owner window asks the user (the caller waits for the answer). 0 when the user cancelled or
  // there is no window to ask.
  int RequestPassword(int requiredLevel);

 private:
  static size_t Slot(int level, const char* operation);

  mutable std::mutex mutex_;
  INotifications* owner_ = nullptr;
  std::array<std::string, 2> passwords_;
  std::array<bool, 2> accepted_{};
};

class TConnectionSettings : public TObject {
  K_CLASS(TConnectionSettings, TObject)
 public:
  TPasswords& Passwords() { return passwords_; }
  // Null before the first exchange.
  const TccnConnection* CurrentConnection() const { return current_.get(); }
  // A copy of `connection` becomes the current connection.
  void SetCurrentConnection(const TccnConnection& connection);

 private:
  TPasswords passwords_;
  std::unique_ptr<TccnConnection> current_;
};

// At most `count` characters of a UTF-8 text.
std::string LeftCharacters(const std::string& text, size_t count);
