/*
 * Runs the core's exchange for the CLI. TCliNotifications takes the main window's place: every
 * notification the core posts from its threads is queued under one mutex, and TCliSession drains
 * that queue on its own thread in posting order. A password request is the one notification that
 * blocks its poster, which waits on a promise until Handle answers it from the command-line
 * passwords or a hidden prompt, or until Close answers 0. RunJob polls the queue until a JobEnd
 * arrives, and turns a user interruption into a single stop.
 */
#include "cli/CliSession.h"

#include "core/common/Exceptions.h"
#include "core/common/FileIO.h"
#include "core/job/JobTexts.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"

namespace {

// The main window's texts.
constexpr const char* kPasswordCaption = "Введите пароль";
constexpr const char* kLevelNames[] = {"Первый уровень", "Второй уровень"};

}  // namespace

// --- TCliNotifications ------------------------------------------------------------------------

void TCliNotifications::Push(TEvent event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
  // Notified after the lock is released, so a woken Take does not block again on the mutex.
  queued_.notify_all();
}

void TCliNotifications::ExchangeState(TExchangeState state, std::optional<std::string> finalMessage) {
  TEvent e(TEvent::TKind::State);
  e.State = state;
  e.FinalMessage = std::move(finalMessage);
  Push(std::move(e));
}

void TCliNotifications::WorkLogLine(TLogLineKind kind, std::string text) {
  TEvent e(TEvent::TKind::Line);
  e.LineKind = kind;
  e.Text = std::move(text);
  Push(std::move(e));
}

int TCliNotifications::RequestPassword(int level) {
  // The promise is shared so that either Handle or Close can fulfil it; the future stays with this
  // thread, which blocks in get() until one of them answers.
  auto answer = std::make_shared<std::promise<int>>();
  std::future<int> future = answer->get_future();
  {
    std::lock_guard lock(mutex_);
    // Once closed, nothing is queued and the poster gets 0 at once.
    if (closed_) return 0;
    TEvent e(TEvent::TKind::Password);
    e.Level = level;
    e.Answer = answer;
    events_.push_back(std::move(e));
  }
  queued_.notify_all();
  return future.get();
}

void TCliNotifications::ShowParameters(std::unique_ptr<TParametersList> list) {
  TEvent e(TEvent::TKind::Show);
  e.List = std::move(list);
  Push(std::move(e));
}

void TCliNotifications::VerificationText(TVerificationTextKind kind, std::string text) {
  TEvent e(TEvent::TKind::Verification);
  e.VerificationKind = kind;
  e.Text = std::move(text);
  Push(std::move(e));
}

void TCliNotifications::ExchangeProgress(const TExchangeProgress& progress) {
  TEvent e(TEvent::TKind::Progress);
  e.Progress = progress;
  Push(std::move(e));
}

void TCliNotifications::JobEnded(std::shared_ptr<const TJobResult> result) {
  TEvent e(TEvent::TKind::JobEnd);
  e.Result = std::move(result);
  Push(std::move(e));
}

std::deque<TCliNotifications::TEvent> TCliNotifications::Take(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  // The wait ends at the first event or at the timeout; a zero timeout only looks. The swap hands
  // over every queued event and leaves the queue empty.
  queued_.wait_for(lock, timeout, [this] { return !events_.empty(); });
  std::deque<TEvent> taken;
  taken.swap(events_);
  return taken;
}

void TCliNotifications::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  // Only requests still in the queue are reached here; each waiting poster wakes with 0.
  for (TEvent& e : events_)
    if (e.Answer) {
      e.Answer->set_value(0);
      e.Answer.reset();
    }
}

// --- TCliSession ------------------------------------------------------------------------------

TCliSession::TCliSession(const TCliEnvironment& environment, const TCliArguments& arguments,
                         TCliOutput& output)
    : environment_(environment),
      arguments_(arguments),
      output_(output),
      printer_(output, arguments.Command == TCliCommand::Diff && arguments.Meter),
      log_(&printer_, environment.Clock),
      commons_(std::make_unique<TCommons>()) {
  RegisterStandardDrivers(commons_->Parameters().Drivers());
  // A terminal and a text file draw no index markup: the verifier's messages name parameters in
  // plain text.
  commons_->Parameters().Drivers().Verifier()->SetPlainNames(true);
  commons_->SetMainWindow(&notifications_);
  // Without --timeout, 0 is passed for both of the exchange's timeouts.
  const int timeout = arguments.Connection.TimeoutMs.value_or(0);
  commons_->SetExchangeOptions({environment.Clock, timeout, timeout});
}

TCliSession::~TCliSession() {
  // A thread waiting for a password must not keep the stop below waiting.
  notifications_.Close();
  commons_->ThreadManager().RequestStop();
  commons_->ThreadManager().WaitForThread();
  commons_->SetMainWindow(nullptr);
}

void TCliSession::ProcessPending() {
  std::shared_ptr<const TJobResult> ended;
  // A JobEnd taken here is not kept: RunJob gets its result from its loop or from the job itself.
  for (TCliNotifications::TEvent& e : notifications_.Take(std::chrono::milliseconds(0))) Handle(e, ended);
}

void TCliSession::Handle(TCliNotifications::TEvent& e, std::shared_ptr<const TJobResult>& ended) {
  using TKind = TCliNotifications::TEvent::TKind;
  switch (e.Kind) {
    case TKind::State:
      break;
    case TKind::JobEnd:
      ended = std::move(e.Result);
      break;
    case TKind::Line:
      log_.AddLine(e.LineKind, e.Text);
      break;
    case TKind::Progress:
      progress_ = e.Progress;
      break;
    case TKind::Password:
      e.Answer->set_value(AnswerPassword(e.Level));
      e.Answer.reset();
      break;
    case TKind::Show:
      // No controls to put the values into; the job tells what the checks refused.
      break;
    case TKind::Verification:
      // Only a failed check after a read goes into the log as an error and raises the flag; every
      // other verification text is kept as a message for the caller.
      if (e.VerificationKind == TVerificationTextKind::FailedGroupAfterRead) {
        log_.AddLine(TLogLineKind::Error, kVerificationFailedPrefix + e.Text);
        verificationFailed_ = true;
      } else {
        messages_.push_back(e.Text);
      }
      break;
  }
}

int TCliSession::AnswerPassword(int level) {
  TPasswords& passwords = commons_->ConnectionSettings().Passwords();
  // A level-2 password also opens what level 1 guards.
  if (level == 1 && arguments_.Password1) {
    passwords.SetPassword(1, *arguments_.Password1);
    return 1;
  }
  // Example: a level-1 request with only --password2 given stores password 2 and answers 2; a
  // level-2 request with only --password1 falls through to the prompt.
  if (arguments_.Password2 && level <= 2) {
    passwords.SetPassword(2, *arguments_.Password2);
    return 2;
  }
  // The user is asked only on a terminal and only for levels 1 and 2, the two entries of
  // kLevelNames; otherwise the answer is 0.
  if (!environment_.StdinIsTerminal || !environment_.ReadSecret) return 0;
  if (level < 1 || level > 2) return 0;
  // The held-back log row and the progress line are cleared first, so the prompt starts on a clean
  // line.
  printer_.Flush();
  output_.ClearProgress();
  const std::string prompt = std::string(kPasswordCaption) + " (" + kLevelNames[level - 1] + "): ";
  std::optional<std::string> text = environment_.ReadSecret(prompt);
  if (!text) return 0;
  passwords.SetPassword(level, *text);
  return level;
}

std::shared_ptr<const TJobResult> TCliSession::RunJob(const std::function<bool(TMeterJob&)>& start) {
  IClock& clock = environment_.Clock ? *environment_.Clock : DefaultClock();
  const IClock::TimePoint begin = clock.Now();
  progress_ = {};
  TMeterJob job(*commons_, &notifications_);
  // A job that did not start posts no JobEnd, so waiting for one would never end; what it posted
  // is handled and its own result is returned.
  if (!start(job)) {
    ProcessPending();
    return job.Result();
  }
  std::shared_ptr<const TJobResult> ended;
  bool stopped = false;
  while (!ended) {
    for (TCliNotifications::TEvent& e : notifications_.Take(std::chrono::milliseconds(environment_.PollMs)))
      Handle(e, ended);
    // The stop is sent once; the loop keeps waiting for the job's JobEnd.
    if (!ended && !stopped && environment_.Interrupted && environment_.Interrupted->load()) {
      job.Stop();
      stopped = true;
    }
    // Shows the last reported progress with the milliseconds elapsed since begin.
    if (!ended && output_.ProgressEnabled())
      output_.Progress(ExchangeProgressText(
          progress_, std::chrono::duration_cast<std::chrono::milliseconds>(clock.Now() - begin).count()));
  }
  commons_->ThreadManager().WaitForThread();
  // What the thread posted after its end (nothing, as it stands) is still handled.
  ProcessPending();
  output_.ClearProgress();
  return ended;
}

bool TCliSession::FinishLog() {
  printer_.Flush();
  // Without --log nothing is saved, and that counts as success.
  if (!arguments_.LogFile) return true;
  try {
    const TRefuseLinksScope made;
    log_.SaveToFile(*arguments_.LogFile, arguments_.LogUtf8);
  } catch (const Exception& e) {
    output_.Message(e.what());
    return false;
  }
  return true;
}
