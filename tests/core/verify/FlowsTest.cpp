#include "VerifierFixture.h"

namespace {

using Flows = VerifierFixture;

TEST_F(Flows, FactoryConfigurationPassesEveryVerifier) {
  TParametersList all;
  for (int i = 0; i < ParameterCount; ++i) all.Add(parameters[i]);
  std::string message;
  EXPECT_TRUE(verifier().VerifyBeforeWriting(&all, message)) << message;
  TParametersList display;
  std::vector<std::string> texts;
  EXPECT_TRUE(verifier().VerifyAfterReading(&all, &display, &texts));
  EXPECT_TRUE(texts.empty()) << (texts.empty() ? "" : texts[0]);
  EXPECT_EQ(display.Count(), ParameterCount);
}

}  // namespace
