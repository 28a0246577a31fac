/*
 * Declares the checker interface and two implementations: a base class whose Check methods call a
 * protected break-alert hook only when the condition is false, and a descendant that overrides the
 * hooks to throw the contract exceptions. SetContractChecker and ContractChecker give access to
 * the program-wide checker that CheckPreConditions and CheckPostConditions use.
 */
#pragma once
// Contract checks: pre- and postconditions named "Class.Operation".
#include <memory>
#include <string>

#include "core/common/ClassRef.h"

class IDbCChecking {
 public:
  virtual ~IDbCChecking() = default;
  virtual void CheckPostCondition(bool condition, const std::string& name) = 0;
  virtual void CheckPreCondition(bool condition, const std::string& name) = 0;
};

// The base's hooks throw EPseudoAbstract naming the class, so an instance used directly fails at
// its first broken condition.
class TCustomDbCChecking : public TObject, public IDbCChecking {
  K_CLASS(TCustomDbCChecking, TObject)
 public:
  void CheckPostCondition(bool condition, const std::string& name) override;
  void CheckPreCondition(bool condition, const std::string& name) override;

 protected:
  virtual void PostConditionBreakAlert(const std::string& name);
  virtual void PreConditionBreakAlert(const std::string& name);
};

class TDbCCheckingWithException : public TCustomDbCChecking {
  K_CLASS(TDbCCheckingWithException, TCustomDbCChecking)
 protected:
  void PostConditionBreakAlert(const std::string& name) override;
  void PreConditionBreakAlert(const std::string& name) override;
};

// The program-wide checker; a TDbCCheckingWithException from the start. Setting null clears it.
void SetContractChecker(std::shared_ptr<IDbCChecking> checker);
std::shared_ptr<IDbCChecking> ContractChecker();

void CheckPreConditions(bool condition, const std::string& name);
void CheckPostConditions(bool condition, const std::string& name);
