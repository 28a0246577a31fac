// Decimals as the window's number fields, the command line and the value texts read and write
// them: one reader for all, the point taken or refused by the field's kind.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/common/Decimal.h"

namespace {

std::optional<double> Read(const char* text, TDecimalMarks marks) {
  double value = 0;
  if (!ReadDecimal(text, value, marks)) return std::nullopt;
  return value;
}

}  // namespace

TEST(Decimal, ReadsWhatAUserTypes) {
  using enum TDecimalMarks;
  const std::string huge(400, '9');  // beyond a double
  const struct {
    const char* text;
    std::optional<double> comma;  // with the comma alone
    std::optional<double> both;   // with a comma or a point
  } cases[] = {
      {"1,25", 1.25, 1.25},
      {"+1,25", 1.25, 1.25},
      {"-0,5", -0.5, -0.5},
      {"1.25", std::nullopt, 1.25},
      {"  57,735\t", 57.735, 57.735},
      {"1 000,5", 1000.5, 1000.5},
      {"7", 7, 7},
      {",5", 0.5, 0.5},
      {"5,", 5, 5},
      {"", std::nullopt, std::nullopt},
      {"+", std::nullopt, std::nullopt},
      {"1,2,3", std::nullopt, std::nullopt},
      {"1,2.3", std::nullopt, std::nullopt},
      {"1e3", std::nullopt, std::nullopt},
      {"--1", std::nullopt, std::nullopt},
      {"1\t2", std::nullopt, std::nullopt},
      {"inf", std::nullopt, std::nullopt},
      {huge.c_str(), std::nullopt, std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Read(c.text, Comma), c.comma) << '"' << c.text << '"';
    EXPECT_EQ(Read(c.text, CommaOrPoint), c.both) << '"' << c.text << '"';
  }
}

TEST(Decimal, WritesWithTheCommaAndAPlusWhereAsked) {
  EXPECT_EQ(DecimalText(57.735, 3, true), "+57,735");
  EXPECT_EQ(DecimalText(57.735, 2), "57,74");
  EXPECT_EQ(DecimalText(-1, 2, true), "-1,00");
  EXPECT_EQ(DecimalText(0, 2, true), "0,00");      // zero is not positive
  EXPECT_EQ(DecimalText(0.001, 2, true), "0,00");  // nor is what shows as zero
  double back = 0;
  ASSERT_TRUE(ReadDecimal(DecimalText(-12.345, 3), back, TDecimalMarks::Comma));
  EXPECT_DOUBLE_EQ(back, -12.345);
}
