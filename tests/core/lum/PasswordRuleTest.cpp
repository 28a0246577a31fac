// The meter's password rule: length counted in characters first, then only digits and Latin letters.
#include <gtest/gtest.h>

#include "core/lum/PasswordRule.h"

TEST(PasswordRule, LengthInCharactersThenDigitsAndLatinLetters) {
  const struct {
    const char* password;
    TDeviceStatus status;
  } cases[] = {
      {"", dsOK},
      {"09AZaz", dsOK},
      {"Abcd1234", dsOK},
      {"Abcd12345", dsPasswordTooLong},
      // Eight Cyrillic letters are sixteen bytes but eight characters: not too long, only not allowed.
      {"пароль12", dsPasswordInvalidChars},
      {"парольпароль", dsPasswordTooLong},
      {"ab cd", dsPasswordInvalidChars},
      {"ab-cd", dsPasswordInvalidChars},
      {"ab_cd", dsPasswordInvalidChars},
      {"@", dsPasswordInvalidChars},
      {"[", dsPasswordInvalidChars},
      {"`{", dsPasswordInvalidChars},
  };
  for (const auto& c : cases) EXPECT_EQ(CheckPassword(c.password), c.status) << c.password;
  EXPECT_EQ(CheckPassword(std::string_view("ab\0cd", 5)), dsPasswordInvalidChars);
}
