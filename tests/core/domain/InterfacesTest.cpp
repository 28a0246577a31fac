// The serial ports' value lists: protocols offered by kind of port, the choice kept or dropped when
// a list is rebuilt, framing by protocol, and codes outside the lists named with their number.
#include <gtest/gtest.h>

#include "core/common/Exceptions.h"
#include "core/domain/Interfaces.h"

namespace {

std::vector<int> Codes(const TCodeList& list) {
  std::vector<int> out;
  for (const TCodeName& e : list) out.push_back(e.Code);
  return out;
}

TEST(PortProtocols, ListByKind) {
  EXPECT_EQ(Codes(ports::ProtocolsOfKind(ports::KindRS232)), (std::vector<int>{1, 2, 3, 6, 7}));
  EXPECT_EQ(Codes(ports::ProtocolsOfKind(ports::KindRS485)), (std::vector<int>{1, 2, 3, 6}));
  EXPECT_EQ(Codes(ports::ProtocolsOfKind(ports::KindIrDA)), (std::vector<int>{1, 2, 3, 6, 7}));
}

TEST(PortProtocols, RebuildKeepsOfferedChoiceElseFirst) {
  struct Case {
    int Kind, Previous, Expected;
  };
  for (const Case& c : {Case{ports::KindRS485, 7, 1},  // PPP dropped on RS-485
                        Case{ports::KindRS485, 6, 6}, Case{ports::KindRS232, 7, 7},
                        Case{ports::KindIrDA, 3, 3}, Case{ports::KindRS232, 42, 1}})
    EXPECT_EQ(ports::ProtocolAfterRebuild(c.Kind, c.Previous), c.Expected) << c.Kind << " " << c.Previous;
}

TEST(PortProtocols, PositionOfMissingProtocolRaises) {
  EXPECT_EQ(ports::ProtocolPosition(ports::KindRS232, 7), 4);
  EXPECT_EQ(ports::ProtocolPosition(ports::KindRS485, 6), 3);
  try {
    ports::ProtocolPosition(ports::KindRS485, 7);
    FAIL();
  } catch (const Exception& e) {
    EXPECT_STREQ(e.what(), "Ошибка при установке протокола на интерфейсе. Протокол в списке отсутствует.");
  }
}

TEST(PortProtocols, FramingOnlyForIec101AndModbus) {
  for (int code = 0; code <= 9; ++code)
    EXPECT_EQ(ports::FramingEditable(code), code == 2 || code == 3 || code == 6) << code;
}

// The native protocol, the IEC-104 links and PPP leave the framing unused; a protocol the program
// does not know (0, 8, 9) may use it.
TEST(PortProtocols, FramingUnusedOnlyByKnownProtocolsWithoutIt) {
  for (int code = 0; code <= 9; ++code)
    EXPECT_EQ(ports::FramingUsed(code), code != 1 && code != 4 && code != 5 && code != 7) << code;
}

TEST(PortProtocols, Captions) {
  EXPECT_EQ(ports::CodeCaption(ports::BaudRates(), 7), "9600");
  EXPECT_EQ(ports::CodeCaption(ports::BaudRates(), 4), "1200");
  EXPECT_EQ(ports::CodeCaption(ports::BaudRates(), 11), "115200");
  EXPECT_EQ(ports::CodeCaption(ports::BaudRates(), 3), "Неизвестное значение (3)");
  EXPECT_EQ(ports::ProtocolCaption(6), "MODBUS");
  EXPECT_EQ(ports::ProtocolCaption(9), "Неизвестный протокол (9)");
  EXPECT_EQ(ports::CodeCaption(ports::Parities(), 1), "Чёт");
}

}  // namespace
