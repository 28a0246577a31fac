// A job on the stand-in meter in-process, as the window and the command line drive it: its states,
// what it brings and what the checks refuse, the one set of counts of a write checked by reading
// back (in its result, its work-log line and its report alike), a write its checks refuse, a stop in
// the middle and a line that drops.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>

#include "core/exchange/Commons.h"
#include "core/exchange/ReadBack.h"
#include "core/exchange/RequestThread.h"
#include "core/job/JobTexts.h"
#include "core/job/MeterJob.h"
#include "core/model/Drivers.h"
#include "core/model/StandardDrivers.h"
#include "core/params/ParameterIndexes.h"
#include "core/report/ReportBuilder.h"
#include "sim/MeterSim.h"
#include "tests/support/ConnectionSamples.h"
#include "tests/support/RecordingNotifications.h"

namespace {

// The ends a job told of, and a hook on the exchange's progress (on the exchange thread).
class TJobWatcher : public TRecordingNotifications, public IJobObserver {
 public:
  void JobEnded(std::shared_ptr<const TJobResult> result) override {
    std::lock_guard lock(mutex_);
    ended_.push_back(std::move(result));
  }
  void ExchangeProgress(const TExchangeProgress& progress) override {
    TRecordingNotifications::ExchangeProgress(progress);
    if (onProgress) onProgress(progress);
  }
  std::vector<std::shared_ptr<const TJobResult>> Ended() const {
    std::lock_guard lock(mutex_);
    return ended_;
  }
  std::function<void(const TExchangeProgress&)> onProgress;

 private:
  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<const TJobResult>> ended_;
};

class MeterJobTest : public ::testing::Test {
 protected:
  static constexpr int kTimeoutMs = 2000;

  MeterJobTest() {
    TMeterSimOptions options;
    options.FrameGapMs = 100;
    sim_ = std::make_unique<TMeterSim>(options, clock_);
    port_ = sim_->ListenTcp(0);
    RegisterStandardDrivers(commons_.Parameters().Drivers());
    commons_.SetMainWindow(&watcher_);
    commons_.SetExchangeOptions({&clock_, kTimeoutMs, kTimeoutMs});
  }

  TccnConnection Connection(int32_t attempts = 5) {
    TccnConnection c = SampleConnection(dtTarvik880, 880001);
    c.ConID = 1;
    static_cast<TccnOrbisProtocol&>(*c.CustomDeviceProtocol).MaxAttemptCount = attempts;
    auto& mode = static_cast<TccnDirectTCPIPConMode&>(*c.CustomConMode);
    mode.MaxAttemptCountOnConnect = 1;
    mode.TCPIP().IpAddress = "127.0.0.1";
    mode.TCPIP().IpPort = port_;
    return c;
  }

  TParametersList List(std::initializer_list<int> indexes) {
    TParametersList list;
    for (int i : indexes) list.Add(commons_.Parameters()[i]);
    return list;
  }

  // Waits for the job's exchange to end; the job's end has been told by then.
  void WaitForEnd() { commons_.ThreadManager().WaitForThread(); }

  TCustomDriverStorage& Working() { return *commons_.Parameters().Drivers().WorkingStorage(); }

  TFakeClock clock_;
  std::unique_ptr<TMeterSim> sim_;
  uint16_t port_ = 0;
  TJobWatcher watcher_;
  TCommons commons_;
};

// A read into the program: idle before, finished after, its end told once with what it brought;
// a value its checks refuse is brought but not shown, and stays as the meter gave it.
TEST_F(MeterJobTest, AReadBringsItsValuesAndNamesWhatTheChecksRefused) {
  ASSERT_TRUE(sim_->Engine().SetBlock({10, 49, 0}, {30, 1, 1}));  // a day starting at hour 30
  TMeterJob job(commons_, &watcher_);
  EXPECT_EQ(job.State(), TJobState::Idle);
  ASSERT_TRUE(job.Read(Connection(), List({pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay})));
  WaitForEnd();
  EXPECT_EQ(job.State(), TJobState::Finished);
  ASSERT_EQ(watcher_.Ended().size(), 1u);
  const TJobResult& r = *watcher_.Ended()[0];
  EXPECT_EQ(&r, job.Result().get());
  EXPECT_EQ(r.Kind, TJobKind::Read);
  EXPECT_EQ(r.Outcome, TJobOutcome::Succeeded);
  EXPECT_EQ(r.OutcomeText(), "Успешно");
  EXPECT_EQ(r.Brought, (std::vector<int>{pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay}));
  EXPECT_EQ(r.Refused, std::vector<int>{pi::DayStartHour});
  EXPECT_EQ(Working().ElementAt(pi::DayStartHour)->Bytes()[0], 30);
  EXPECT_EQ(r.CountsText(), "");
  // What it was, with whom, how it ended and when, as the window's last status panel says it.
  EXPECT_EQ(r.FactoryNumber(), 880001);
  EXPECT_FALSE(r.EndedAt.empty());
  EXPECT_EQ(r.SummaryText(), "Чтение из прибора №880001: Успешно, " + r.EndedAt);
  // A job runs once.
  EXPECT_FALSE(job.Read(Connection(), List({pi::DayStartHour})));
  EXPECT_EQ(watcher_.Ended().size(), 1u);
}

// A link check says what answered; a comparison keeps what the meter holds aside.
TEST_F(MeterJobTest, ALinkCheckNamesTheMeterAndAComparisonLeavesTheProgramAlone) {
  TMeterJob check(commons_, &watcher_);
  ASSERT_TRUE(check.CheckLink(Connection()));
  WaitForEnd();
  const TJobResult& link = *check.Result();
  EXPECT_EQ(link.Kind, TJobKind::LinkCheck);
  EXPECT_EQ(link.Firmware, "06.40");
  EXPECT_EQ(link.LinkSummary.rfind("Ответил прибор по адресу 1: Tarvik-8.80L-", 0), 0u) << link.LinkSummary;
  EXPECT_TRUE(link.LinkSummary.ends_with(
      ", ВПО v06.40 (по ответу прибора); заводской №880001 (по списку подключений)"))
      << link.LinkSummary;
  EXPECT_EQ(link.ModelMismatch, "");
  EXPECT_EQ(link.SummaryText(), "Проверка связи с прибором №880001: Успешно, " + link.EndedAt);

  Working().ElementAt(pi::DayStartHour)->Bytes()[0] = 7;
  TMeterJob compare(commons_, &watcher_);
  ASSERT_TRUE(compare.Compare(Connection(), List({pi::DayStartHour})));
  WaitForEnd();
  const TJobResult& r = *compare.Result();
  EXPECT_EQ(r.Outcome, TJobOutcome::Succeeded);
  ASSERT_NE(r.MeterValues.Find(pi::DayStartHour), nullptr);
  EXPECT_EQ(r.MeterValues.Find(pi::DayStartHour)->at(0), 0);
  EXPECT_EQ(Working().ElementAt(pi::DayStartHour)->Bytes()[0], 7);
}

// A write checked by reading back has one set of counts: each parameter once (the archiving flags
// of 1 s - 2 h span two blocks), the clock left out, the value the meter did not take not
// confirmed; the work log, the final message and the report say the same.
TEST_F(MeterJobTest, AVerifiedWriteCountsEachParameterOnceEverywhere) {
  const TParametersList list = List(
      {pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay, pi::ArchivingSeconds, pi::CurrentDateTime});
  {
    TMeterJob read(commons_, &watcher_);
    ASSERT_TRUE(read.Read(Connection(), list));
    WaitForEnd();
    ASSERT_EQ(read.Result()->Outcome, TJobOutcome::Succeeded);
  }
  Working().ElementAt(pi::DayStartHour)->Bytes()[0] = 6;
  TSimFaults faults;
  faults.IgnoredWrites = {{10, 49}};
  sim_->SetFaults(faults);
  watcher_.clear();

  TMeterJob job(commons_, &watcher_);
  TMeterJob::TWriteOptions options;
  options.ReadBack = true;
  options.ReadBefore = true;
  ASSERT_TRUE(job.Write(Connection(), list, options));
  WaitForEnd();
  const TJobResult& r = *job.Result();
  EXPECT_EQ(r.Outcome, TJobOutcome::Failed);
  EXPECT_EQ(r.Counts, (TReportCounts{5, 3, 1, 1, 0}));
  const std::string counts = "Записано параметров: 5, подтверждено: 3, не подтверждено: 1, не проверялось: 1";
  EXPECT_EQ(r.CountsText(), counts);
  const std::vector<std::string> lines = watcher_.lineTexts();
  EXPECT_EQ(std::count(lines.begin(), lines.end(), counts), 1) << ::testing::PrintToString(lines);
  EXPECT_EQ(ReportSummaryText(CommissioningReportOf(r)), counts);
  for (const TReportParameter& row : r.Written)
    if (row.Index == pi::DayStartHour) {
      EXPECT_EQ(row.Check, TReportCheck::NotConfirmed);
      EXPECT_EQ(row.Before, "0");
      EXPECT_EQ(row.Written, "6");
    }
  // What the meter is was read first, for the report.
  EXPECT_EQ(r.Meter.Model.rfind("Tarvik-8.80L-", 0), 0u) << r.Meter.Model;
  EXPECT_TRUE(r.Meter.ModelReported && r.Meter.Answered);
  EXPECT_EQ(r.Meter.Firmware, "06.40");
  EXPECT_EQ(r.BeforeNote, "считаны из прибора перед записью");
  EXPECT_EQ(r.Message(), kReadBackFailedText);
}

// A write its checks refuse sends nothing: the job does not start, says why, and every parameter
// is not written.
TEST_F(MeterJobTest, AWriteTheChecksRefuseSendsNothing) {
  Working().ElementAt(pi::DayStartHour)->Bytes()[0] = 30;
  const size_t before = sim_->Log().Records().size();
  TMeterJob job(commons_, &watcher_);
  EXPECT_FALSE(job.Write(Connection(), List({pi::DayStartHour, pi::WeekStartDay}), {}));
  EXPECT_EQ(job.State(), TJobState::Finished);
  const TJobResult& r = *job.Result();
  EXPECT_EQ(r.Outcome, TJobOutcome::NotStarted);
  EXPECT_EQ(r.OutcomeText(), "");
  EXPECT_EQ(r.SummaryText(), "");
  const auto told = watcher_.verifications();
  ASSERT_EQ(told.size(), 1u);
  EXPECT_EQ(told[0].kind, TVerificationTextKind::WriteStopped);
  EXPECT_EQ(r.Refusal, told[0].text);
  EXPECT_EQ(r.Message(), told[0].text);
  EXPECT_EQ(r.Counts, (TReportCounts{0, 0, 0, 0, 2}));
  EXPECT_EQ(r.StoppedAt, "запись не начата: " + told[0].text);
  EXPECT_TRUE(watcher_.Ended().empty());
  EXPECT_EQ(sim_->Log().Records().size(), before);

  // Nothing to exchange, or a protocol the configurator does not speak: refused as well.
  TMeterJob empty(commons_, &watcher_);
  EXPECT_FALSE(empty.Read(Connection(), TParametersList()));
  EXPECT_EQ(empty.Result()->Refusal, kNothingToExchangeText);
  TccnConnection iec = Connection();
  iec.CustomDeviceProtocol = NewDeviceProtocol(dptIEC104);
  TMeterJob other(commons_, &watcher_);
  EXPECT_FALSE(other.CheckLink(iec));
  EXPECT_EQ(other.Result()->Refusal, kProtocolNotSupportedText);
}

// Stopped after its third command: running until then, stopping at once, finished with what the
// completed reads brought, the work log's closing line and the job's message alike.
TEST_F(MeterJobTest, AStopInTheMiddleEndsStoppedWithWhatWasRead) {
  TParametersList list;
  for (int i = 0; i < ParameterCount; ++i)
    if (const TDriverElementCommands* e = commons_.Parameters().Drivers().Commands()->ElementAt(i);
        e != nullptr && e->AllowedStates().Contains(cesRead) && i < pi::CurrentInput)
      list.Add(commons_.Parameters()[i]);
  TMeterJob job(commons_, &watcher_);
  std::vector<TJobState> seen;
  watcher_.onProgress = [&](const TExchangeProgress& progress) {
    if (progress.CommandsDone != 3) return;
    seen.push_back(job.State());
    job.Stop();
    seen.push_back(job.State());
  };
  ASSERT_TRUE(job.Read(Connection(), list));
  WaitForEnd();
  watcher_.onProgress = nullptr;
  EXPECT_EQ(seen, (std::vector<TJobState>{TJobState::Running, TJobState::Stopping}));
  EXPECT_EQ(job.State(), TJobState::Finished);
  const TJobResult& r = *job.Result();
  EXPECT_EQ(r.Outcome, TJobOutcome::Stopped);
  EXPECT_EQ(r.OutcomeText(), "Прервано");
  EXPECT_EQ(r.FinalMessage, std::nullopt);
  EXPECT_EQ(r.Message(), kExchangeStoppedText);
  EXPECT_FALSE(r.Brought.empty());
  EXPECT_LT(r.Brought.size(), static_cast<size_t>(list.Count()));
  const std::vector<std::string> lines = watcher_.lineTexts();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], kExchangeStoppedText);
  EXPECT_EQ(watcher_.Ended().size(), 1u);
}

// The meter's line drops after the first write: the job fails saying so, the written block is
// counted written but not checked, the rest not written, and the report says where it stopped.
TEST_F(MeterJobTest, ADroppedLineEndsTheWriteWhereItStopped) {
  const TParametersList list = List({pi::DayStartHour, pi::WeekStartDay, pi::MonthStartDay, pi::NtpEnabled,
                                     pi::NtpServerAddress, pi::NtpPort, pi::NtpAllowedOfflineTime});
  // Asked once for each command, over the connection whose firmware the read confirms.
  {
    TMeterJob read(commons_, &watcher_);
    ASSERT_TRUE(read.Read(Connection(1), list));
    WaitForEnd();
  }
  TSimFaults faults;
  faults.DropAfter = 1;  // the write of the day starts is answered, then the line is gone
  sim_->SetFaults(faults);
  TMeterJob job(commons_, &watcher_);
  TMeterJob::TWriteOptions options;
  options.ReadBack = true;
  ASSERT_TRUE(job.Write(Connection(1), list, options));
  WaitForEnd();
  const TJobResult& r = *job.Result();
  EXPECT_EQ(r.Outcome, TJobOutcome::Failed);
  ASSERT_TRUE(r.FinalMessage.has_value());
  EXPECT_NE(r.FinalMessage->find("соединение с прибором потеряно"), std::string::npos) << *r.FinalMessage;
  ASSERT_FALSE(r.FailedCommands.empty());
  EXPECT_EQ(r.FailedCommands[0].Error, "соединение с прибором потеряно");
  EXPECT_EQ(r.Counts, (TReportCounts{3, 0, 0, 3, 4}));
  EXPECT_EQ(r.StoppedAt, "Запись: Настройки протокола NTP [10, 60]: соединение с прибором потеряно");
  EXPECT_EQ(r.CountsText(),
            "Записано параметров: 3, подтверждено: 0, не подтверждено: 0, не проверялось: 3, не записано: 4");
}

}  // namespace
