#pragma once
// Records what the core posts, in order, for tests to compare.
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "core/common/Notifications.h"
#include "core/params/Parameters.h"

class TRecordingNotifications : public INotifications {
 public:
  struct TStateEvent {
    TExchangeState state;
    std::optional<std::string> finalMessage;
  };
  struct TLine {
    TLogLineKind kind;
    std::string text;
  };
  struct TVerification {
    TVerificationTextKind kind;
    std::string text;
  };

  void ExchangeState(TExchangeState state, std::optional<std::string> finalMessage) override;
  void WorkLogLine(TLogLineKind kind, std::string text) override;
  int RequestPassword(int level) override;
  void ShowParameters(std::unique_ptr<TParametersList> list) override;
  void VerificationText(TVerificationTextKind kind, std::string text) override;
  void ExchangeProgress(const TExchangeProgress& progress) override;

  // Forgets everything recorded (not the password answer).
  void clear();

  // Answers password requests; without one every request is cancelled (0).
  std::function<int(int level)> passwordAnswer;

  std::vector<TStateEvent> states() const;
  std::vector<TLine> lines() const;
  std::vector<std::string> lineTexts() const;
  std::vector<TVerification> verifications() const;
  std::vector<int> passwordRequests() const;
  // Every progress report, in order (not part of the sequence).
  std::vector<TExchangeProgress> progress() const;
  // Indexes of every list posted for display, one vector per post.
  std::vector<std::vector<int>> shown() const;
  // Every notification in arrival order: "state 0/1/2", "line", "password", "show", "verify".
  std::vector<std::string> sequence() const;

 private:
  mutable std::mutex mutex_;
  std::vector<TStateEvent> states_;
  std::vector<TLine> lines_;
  std::vector<TVerification> verifications_;
  std::vector<int> passwordRequests_;
  std::vector<TExchangeProgress> progress_;
  std::vector<std::vector<int>> shown_;
  std::vector<std::string> sequence_;
};
