/*
 * Keeps the passwords of access levels 1 and 2 and whether each was accepted, all behind one mutex
 * that the exchange thread and the owner window share, and holds the copy of the current
 * connection. RequestPassword reads the accepted flags and the owner under the lock, then calls
 * the window without it, so the window can call SetPassword while the exchange thread waits for
 * its answer.
 */
#include "core/exchange/ConnectionSettings.h"

#include "core/common/Cp1251.h"
#include "core/common/DbC.h"

// Steps over whole UTF-8 characters with NextUtf8, so a multi-byte character is never cut in half;
// e.g. count 8 on a 10-character text ends after the last byte of the eighth character. A count of
// zero or an empty text gives an empty string.
std::string LeftCharacters(const std::string& text, size_t count) {
  size_t pos = 0;
  for (size_t n = 0; n < count && pos < text.size(); ++n) NextUtf8(text, pos);
  return text.substr(0, pos);
}

// Level 1 maps to slot 0 and level 2 to slot 1; any other level goes to the precondition check
// under the operation's name.
size_t TPasswords::Slot(int level, const char* operation) {
  CheckPreConditions(level == 1 || level == 2, operation);
  return static_cast<size_t>(level - 1);
}

void TPasswords::SetOwnerWindow(INotifications* window) {
  std::lock_guard lock(mutex_);
  owner_ = window;
}

std::string TPasswords::Password(int level) const {
  const size_t i = Slot(level, "TPasswords.Password");
  std::lock_guard lock(mutex_);
  return passwords_[i];
}

void TPasswords::SetPassword(int level, const std::string& text) {
  const size_t i = Slot(level, "TPasswords.SetPassword");
  std::lock_guard lock(mutex_);
  passwords_[i] = LeftCharacters(text, kPasswordLength);
}

bool TPasswords::Accepted(int level) const {
  const size_t i = Slot(level, "TPasswords.Accepted");
  std::lock_guard lock(mutex_);
  return accepted_[i];
}

void TPasswords::SetAccepted(int level, bool accepted) {
  const size_t i = Slot(level, "TPasswords.SetAccepted");
  std::lock_guard lock(mutex_);
  accepted_[i] = accepted;
}

int TPasswords::RequestPassword(int requiredLevel) {
  // Called only for its check of requiredLevel; the slot it returns is not used.
  Slot(requiredLevel, "TPasswords.RequestPassword");
  INotifications* owner;
  {
    std::lock_guard lock(mutex_);
    // An accepted higher level also serves a lower request: required 1 with only level 2 accepted
    // returns 2.
    for (int level = requiredLevel; level <= 2; ++level)
      if (accepted_[level - 1]) return level;
    owner = owner_;
  }
  // Not under the lock: the window sets the password the user entered before it answers.
  const int answer = owner ? owner->RequestPassword(requiredLevel) : 0;
  // Any other answer from the window counts as a cancel.
  return answer == 1 || answer == 2 ? answer : 0;
}

void TConnectionSettings::SetCurrentConnection(const TccnConnection& connection) {
  // Replaces any earlier connection, so a pointer that CurrentConnection gave before no longer
  // points to a live object.
  current_ = std::make_unique<TccnConnection>(connection);
}
