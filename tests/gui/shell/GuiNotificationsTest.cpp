/*
 * Tests the bridge that carries notifications from an exchange thread to the GUI thread. Log
 * lines, exchange states, parameter lists and verification texts posted from a std::thread are
 * held until the main thread's event loop runs, then arrive there in posting order. A password
 * request blocks the posting thread until the handler set on the bridge answers on the main
 * thread. Stop answers waiting and later requests with zero until Restart; without a handler the
 * answer is zero.
 */
#include <QSignalSpy>
#include <QTest>
#include <atomic>
#include <thread>

#include "core/params/ParameterIndexes.h"
#include "gui/shell/GuiNotifications.h"
#include "tests/gui/support/GuiTest.h"

class GuiNotificationsTest : public QObject {
  Q_OBJECT

 private slots:
  void postsFromAnotherThreadArriveInOrderOnTheMainThread() {
    TGuiNotifications bridge;
    QStringList lines;
    std::vector<TExchangeState> states;
    std::vector<bool> onMainThread;
    connect(&bridge, &TGuiNotifications::WorkLogLineArrived, this, [&](TLogLineKind, const QString& text) {
      lines << text;
      onMainThread.push_back(QThread::currentThread() == thread());
    });
    connect(&bridge, &TGuiNotifications::ExchangeStateChanged, this,
            [&](TExchangeState state, std::optional<QString> message) {
              states.push_back(state);
              lines << (message ? *message : QStringLiteral("<none>"));
            });
    std::thread exchange([&] {
      bridge.ExchangeState(TExchangeState::Running, std::nullopt);
      for (int i = 0; i < 50; ++i) bridge.WorkLogLine(TLogLineKind::Event, "строка " + std::to_string(i));
      bridge.ExchangeState(TExchangeState::Idle, std::string("Чтение завершено"));
    });
    exchange.join();
    // The worker has already joined, yet no slot ran: delivery across threads is queued to this
    // object's thread.
    QVERIFY(lines.isEmpty());  // nothing is delivered outside the main thread's loop
    QTRY_COMPARE(lines.size(), 52);
    QCOMPARE(lines.front(), QStringLiteral("<none>"));
    QCOMPARE(lines[1], QStringLiteral("строка 0"));
    // Line i sits at index i + 1 because the Running state's message comes first, so "строка 49"
    // is at 50.
    QCOMPARE(lines[50], QStringLiteral("строка 49"));
    QCOMPARE(lines.back(), QStringLiteral("Чтение завершено"));
    QCOMPARE(states.size(), size_t(2));
    QVERIFY(std::all_of(onMainThread.begin(), onMainThread.end(), [](bool b) { return b; }));
  }

  void listsAndVerificationTextsCrossAsOwnedValues() {
    TGuiNotifications bridge;
    TParameters parameters;
    std::vector<int> shown;
    QString verification;
    connect(&bridge, &TGuiNotifications::ParametersToShow, this, [&](const TParametersList& list) {
      for (const TIndexedParameter* p : list) shown.push_back(p->Index);
    });
    connect(&bridge, &TGuiNotifications::VerificationTextArrived, this,
            [&](TVerificationTextKind, const QString& text) { verification = text; });
    std::thread exchange([&] {
      // The list is moved into ShowParameters, so it outlives this thread's scope; the slot sees
      // indexes in the order they were added.
      auto list = std::make_unique<TParametersList>();
      list->Add(parameters.Param(pi::MeterConstant));
      list->Add(parameters.Param(pi::TimeZone));
      bridge.ShowParameters(std::move(list));
      bridge.VerificationText(TVerificationTextKind::ReadSummary, "Итог");
    });
    exchange.join();
    QTRY_COMPARE(verification, QStringLiteral("Итог"));
    QCOMPARE(shown, (std::vector<int>{pi::MeterConstant, pi::TimeZone}));
  }

  void aPasswordRequestWaitsForTheMainThreadsAnswer() {
    TGuiNotifications bridge;
    std::vector<int> asked;
    bridge.SetPasswordHandler([&](int level) {
      asked.push_back(level);
      return 2;
    });
    std::atomic<int> answer{-1};
    std::thread exchange([&] { answer = bridge.RequestPassword(1); });
    // The exchange thread is blocked until the main thread runs the handler.
    QTest::qWait(0);
    // QTRY_COMPARE keeps processing events until the handler's answer, 2, reaches the blocked
    // thread.
    QTRY_COMPARE(answer.load(), 2);
    exchange.join();
    QCOMPARE(asked, std::vector<int>{1});
  }

  void stoppingAnswersWaitingRequestsWithZero() {
    TGuiNotifications bridge;
    bool asked = false;
    bridge.SetPasswordHandler([&](int) {
      asked = true;
      return 1;
    });
    std::atomic<int> answer{-1};
    std::thread exchange([&] { answer = bridge.RequestPassword(2); });
    // Stop before the main thread has handled the request.
    while (answer == -1) {
      bridge.Stop();
      std::this_thread::yield();
    }
    exchange.join();
    QCOMPARE(answer.load(), 0);
    // Running queued events shows the cancelled request never reaches the handler.
    QCoreApplication::processEvents();
    QVERIFY(!asked);
    // After Stop, even a main-thread request gets zero until Restart.
    QCOMPARE(bridge.RequestPassword(1), 0);
    bridge.Restart();
    QCOMPARE(bridge.RequestPassword(1), 1);  // on the main thread the handler answers at once
  }

  void theMainThreadWithoutAHandlerGetsZero() {
    TGuiNotifications bridge;
    QCOMPARE(bridge.RequestPassword(1), 0);
  }
};

KONFIG_GUI_TEST(GuiNotificationsTest)
#include "GuiNotificationsTest.moc"
