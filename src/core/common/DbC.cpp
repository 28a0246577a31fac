/*
 * Routes every contract check through one program-wide checker: the base checker's break alerts
 * throw EPseudoAbstract, and its exception-throwing descendant throws EPreConditions or
 * EPostConditions. The free check functions read the checker through an atomic pointer without the
 * lock, while SetContractChecker swaps it under the mutex and keeps each replaced one in
 * gReplaced.
 */
#include "core/common/DbC.h"

#include <atomic>
#include <mutex>
#include <vector>

#include "core/common/Exceptions.h"
#include "core/common/Format.h"

void TCustomDbCChecking::CheckPostCondition(bool condition, const std::string& name) {
  if (!condition) PostConditionBreakAlert(name);
}

void TCustomDbCChecking::CheckPreCondition(bool condition, const std::string& name) {
  if (!condition) PreConditionBreakAlert(name);
}

void TCustomDbCChecking::PostConditionBreakAlert(const std::string&) {
  throw EPseudoAbstract(std::string(ClassName()) + ".PostConditionBreakAlert");
}

void TCustomDbCChecking::PreConditionBreakAlert(const std::string&) {
  throw EPseudoAbstract(std::string(ClassName()) + ".PreConditionBreakAlert");
}

void TDbCCheckingWithException::PostConditionBreakAlert(const std::string& name) {
  throw EPostConditions(name);
}

void TDbCCheckingWithException::PreConditionBreakAlert(const std::string& name) {
  throw EPreConditions(name);
}

namespace {
std::mutex gCheckerMutex;
std::shared_ptr<IDbCChecking> gChecker = std::make_shared<TDbCCheckingWithException>();
// The checks run for every parameter at start-up: they read the checker without the lock. A checker
// once set is kept to the end, so one being replaced is never freed under a check.
std::atomic<IDbCChecking*> gCurrent{gChecker.get()};
std::vector<std::shared_ptr<IDbCChecking>> gReplaced;

IDbCChecking& CheckerFor(const char* service) {
  IDbCChecking* checker = gCurrent.load(std::memory_order_acquire);
  // After SetContractChecker(nullptr) every check throws EAssertionFailed naming the calling
  // service.
  if (checker == nullptr) throw EAssertionFailed(Format("%0:s. Предусловия не выполнены.", {service}));
  return *checker;
}
}  // namespace

void SetContractChecker(std::shared_ptr<IDbCChecking> checker) {
  std::lock_guard lock(gCheckerMutex);
  if (gChecker) gReplaced.push_back(gChecker);
  gChecker = std::move(checker);
  // The release store pairs with the acquire load in CheckerFor, so a thread that sees the new
  // pointer also sees the fully built checker.
  gCurrent.store(gChecker.get(), std::memory_order_release);
}

std::shared_ptr<IDbCChecking> ContractChecker() {
  std::lock_guard lock(gCheckerMutex);
  return gChecker;
}

void CheckPreConditions(bool condition, const std::string& name) {
  CheckerFor("CheckPreConditions").CheckPreCondition(condition, name);
}

void CheckPostConditions(bool condition, const std::string& name) {
  CheckerFor("CheckPostConditions").CheckPostCondition(condition, name);
}
