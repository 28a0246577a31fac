/*
 * Builds each exception text by putting the contract name, or the class and operation, into a
 * fixed message: "TX.Run" gives "TX.Run. Предусловия не выполнены.".
 */
#include "core/common/Exceptions.h"

#include "core/common/Format.h"

EPreConditions::EPreConditions(const std::string& contractName)
    : Exception(Format("%0:s. Предусловия не выполнены.", {contractName})) {}

EPostConditions::EPostConditions(const std::string& contractName)
    : Exception(Format("%0:s. Постусловия не выполнены.", {contractName})) {}

EPseudoAbstract::EPseudoAbstract(const std::string& classAndOperation)
    : Exception(
          Format("%s. Абстрактный метод. Должен быть переопределен в наследниках", {classAndOperation})) {}

ECaseOutOfBounds::ECaseOutOfBounds(const std::string& classAndOperation)
    : Exception(
          Format("В методе %s оператор case получил параметр вне границ ожидания", {classAndOperation})) {}

EListError::EListError(int index) : Exception(Format("List index out of bounds (%d)", {index})) {}

std::string InvalidInputText(const std::string& classAndOperation) {
  return classAndOperation + ". Ошибочные входные данные.";
}
