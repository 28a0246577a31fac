#pragma once
// The program's exceptions. They mark defects (a broken contract, a wrong class, an unhandled case)
// and carry texts that name the class and the operation; problems caused by the user, the meter,
// the line or a file are results, never exceptions.
#include <stdexcept>
#include <string>

// The general exception of the program (every text of the framework's wrong-input checks).
class Exception : public std::runtime_error {
 public:
  explicit Exception(const std::string& message) : std::runtime_error(message) {}
};

// Refusal of the schedule model, with a finished text.
class EKonfigurator : public Exception {
 public:
  using Exception::Exception;
};

class EPreConditions : public Exception {
 public:
  explicit EPreConditions(const std::string& contractName);
};

class EPostConditions : public Exception {
 public:
  explicit EPostConditions(const std::string& contractName);
};

// An operation that a descendant had to override; created with "Class.Operation".
class EPseudoAbstract : public Exception {
 public:
  explicit EPseudoAbstract(const std::string& classAndOperation);
};

// A branch over a value that met a value outside those handled; created with "Class.Operation".
class ECaseOutOfBounds : public Exception {
 public:
  explicit ECaseOutOfBounds(const std::string& classAndOperation);
};

// A typed access to an object of another class.
class EInvalidCast : public Exception {
 public:
  EInvalidCast() : Exception("Invalid class typecast") {}
};

// A list position out of range.
class EListError : public Exception {
 public:
  explicit EListError(int index);
};

// A contract service used before its checker exists.
class EAssertionFailed : public Exception {
 public:
  using Exception::Exception;
};

// "Class.Operation. Ошибочные входные данные."
std::string InvalidInputText(const std::string& classAndOperation);
