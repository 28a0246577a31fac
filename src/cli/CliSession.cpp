#include "cli/CliSession.h"

#include "common/Exceptions.h"
#include "lum/LumCommandsSystem.h"
#include "lum/LumStatus.h"
#include "model/Drivers.h"
#include "model/StandardDrivers.h"

namespace {

// The main window's texts.
constexpr const char* kVerificationFailedPrefix = "Не пройдена верификация: ";
constexpr const char* kPasswordCaption = "Введите пароль";
constexpr const char* kLevelNames[] = {"Первый уровень", "Второй уровень"};

constexpr const char* kReadPrefix = "Чтение: ";
constexpr const char* kWritePrefix = "Запись: ";

}  // namespace

// --- TCliNotifications ------------------------------------------------------------------------

void TCliNotifications::Push(TEvent event) {
  {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }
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
  auto answer = std::make_shared<std::promise<int>>();
  std::future<int> future = answer->get_future();
  {
    std::lock_guard lock(mutex_);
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

std::deque<TCliNotifications::TEvent> TCliNotifications::Take(std::chrono::milliseconds timeout) {
  std::unique_lock lock(mutex_);
  queued_.wait_for(lock, timeout, [this] { return !events_.empty(); });
  std::deque<TEvent> taken;
  taken.swap(events_);
  return taken;
}

void TCliNotifications::Close() {
  std::lock_guard lock(mutex_);
  closed_ = true;
  for (TEvent& e : events_)
    if (e.Answer) {
      e.Answer->set_value(0);
      e.Answer.reset();
    }
}

// --- TCliSession ------------------------------------------------------------------------------

TCliSession::TCliSession(const TCliEnvironment& environment, const TCliArguments& arguments, TCliOutput& output)
    : environment_(environment),
      arguments_(arguments),
      output_(output),
      printer_(output),
      log_(&printer_, environment.Clock),
      commons_(std::make_unique<TCommons>()) {
  RegisterStandardDrivers(commons_->Parameters().Drivers());
  commons_->SetMainWindow(&notifications_);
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
  bool idle = false;
  std::optional<std::string> finalMessage;
  for (TCliNotifications::TEvent& e : notifications_.Take(std::chrono::milliseconds(0))) Handle(e, idle, finalMessage);
}

void TCliSession::Handle(TCliNotifications::TEvent& e, bool& idle, std::optional<std::string>& finalMessage) {
  using TKind = TCliNotifications::TEvent::TKind;
  switch (e.Kind) {
    case TKind::State:
      if (e.State == TExchangeState::Idle) {
        idle = true;
        finalMessage = e.FinalMessage;
      }
      break;
    case TKind::Line:
      log_.AddLine(e.LineKind, e.Text);
      progress_.OnLine(e.LineKind, e.Text);
      break;
    case TKind::Password:
      e.Answer->set_value(AnswerPassword(e.Level));
      e.Answer.reset();
      break;
    case TKind::Show:
      break;  // no controls to put the values into
    case TKind::Verification:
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
  if (arguments_.Password2 && level <= 2) {
    passwords.SetPassword(2, *arguments_.Password2);
    return 2;
  }
  if (!environment_.StdinIsTerminal || !environment_.ReadSecret) return 0;
  if (level < 1 || level > 2) return 0;
  printer_.Flush();
  output_.ClearProgress();
  const std::string prompt =
      std::string(kPasswordCaption) + " (" + kLevelNames[level - 1] + "): ";
  std::optional<std::string> text = environment_.ReadSecret(prompt);
  if (!text) return 0;
  passwords.SetPassword(level, *text);
  return level;
}

std::vector<TCliProgress::TItem> TCliSession::ProgressItems() const {
  std::vector<TCliProgress::TItem> items;
  const TExecuteCommandsList& list = commons_->Parameters().Drivers().Commands()->ExecuteList();
  auto itemOf = [](uint8_t mode, uint8_t module, uint8_t code, uint8_t interval, int bytes) {
    return TCliProgress::TItem{std::string(mode == cmWrite ? kWritePrefix : kReadPrefix) +
                                   LumCommandName(module, code, interval),
                               bytes};
  };
  int systemData = -1;
  for (int i = 0; i < list.Count(); ++i) {
    const TCommandToExecute& item = list.Items(i);
    auto* command = dynamic_cast<const TLumProtocolCommand*>(item.Command);
    if (command == nullptr) continue;
    TLumCommandDescriptor d;
    command->FillRequestDescriptor(d);
    if (systemData < 0 && item.Mode == cmRead && command->InheritsFrom(TLumCommandSystemDataRead::ClassInfo))
      systemData = static_cast<int>(items.size());
    items.push_back(itemOf(item.Mode, d.Module, d.Command, d.Interval, command->DataSize()));
  }
  // The exchange reads the system data first while the meter's firmware is unconfirmed.
  if (!commons_->DevSoftVersionInfo().VersionConfirmed()) {
    if (systemData >= 0) {
      TCliProgress::TItem first = items[static_cast<size_t>(systemData)];
      items.erase(items.begin() + systemData);
      items.insert(items.begin(), first);
    } else {
      const TLumCommandInfo& info = TLumCommandSystemDataRead::Info;
      items.insert(items.begin(), itemOf(cmRead, info.Module, info.Code, info.Interval, info.DataSize));
    }
  }
  return items;
}

TCliSession::TExchangeResult TCliSession::RunExchange(const TccnConnection& connection, uint8_t direction,
                                                      const TParametersList* list) {
  TExchangeResult result;
  commons_->DevSoftVersionInfo().RememberConnection(connection);
  if (list) {
    // As the start of an exchange prepares it; done here so that the run's commands are known for
    // the progress line before the thread takes the list.
    TDriversManager& drivers = DriversManager();
    if (direction == cmWrite) {
      if (!drivers.PrepareWriting(list)) {
        ProcessPending();
        return result;
      }
    } else {
      drivers.PrepareReading(list);
    }
  }
  IClock& clock = environment_.Clock ? *environment_.Clock : DefaultClock();
  progress_.Start(ProgressItems(), clock.Now());
  result.Started =
      commons_->StartExchange(connection, RequestThreadClassOf<TRequestThreadLum>(), direction, nullptr);
  if (!result.Started) {
    ProcessPending();
    return result;
  }
  TThreadManager& manager = commons_->ThreadManager();
  bool idle = false;
  while (!idle) {
    for (TCliNotifications::TEvent& e : notifications_.Take(std::chrono::milliseconds(environment_.PollMs)))
      Handle(e, idle, result.FinalMessage);
    if (!idle && !result.Stopped && environment_.Interrupted && environment_.Interrupted->load()) {
      manager.RequestStop();
      result.Stopped = true;
    }
    if (!idle && output_.ProgressEnabled()) output_.Progress(progress_.Text(clock.Now()));
  }
  manager.WaitForThread();
  // What the thread posted after its state became idle (nothing, as it stands) is still handled.
  ProcessPending();
  output_.ClearProgress();
  return result;
}

bool TCliSession::FinishLog() {
  printer_.Flush();
  if (!arguments_.LogFile) return true;
  try {
    log_.SaveToFile(*arguments_.LogFile);
  } catch (const Exception& e) {
    output_.Message(e.what());
    return false;
  }
  return true;
}
