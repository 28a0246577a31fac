// The component stream against an independent implementation: Free Pascal's Classes unit, through
// the small converter built next to this test (see CMakeLists.txt).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>

#include "core/common/FileIO.h"
#include "core/connections/ComponentText.h"
#include "core/connections/ConnectionList.h"
#include "tests/core/connections/StreamTestUtil.h"
#include "tests/support/ConnectionSamples.h"
#include "tests/support/TempDir.h"

namespace {

// The sample list for FPC. Free Pascal 3.2.2 decodes a character outside the BMP in a UTF-8 text
// (tag 20) to a wrong code (U+1F600 becomes #4322816), so the sample's one such text is given as a
// UTF-16 text (tag 18) here, where FPC keeps the surrogate pair.
void FillFpcSample(TccnConnectionList& list) {
  FillSampleConnectionList(list);
  for (int i = 0; i < list.Count(); ++i) {
    TccnCustomDevice* device = list.Items(i)->CustomDevice.get();
    if (device && device->Comment.find("\xF0\x9F\x98\x80") != std::string::npos) {
      device->Comment = "\xF0\x9F\x98\x80Ж";
      EXPECT_EQ(StringTagFor(device->Comment), vaWString);
    }
  }
}

class FpcCrossCheck : public ::testing::Test {
 protected:
  void SetUp() override {
#ifdef KONFIG_FPC_STREAMCONV
    converter_ = KONFIG_FPC_STREAMCONV;
#endif
    if (converter_.empty() || ::access(converter_.c_str(), X_OK) != 0)
      GTEST_SKIP() << "no Free Pascal converter";
    dir_ = std::make_unique<TTempDir>("konfig_fpc");
  }

  // Runs the converter ("b2t" or "t2b"); a failure is a test failure with its message.
  std::string Fpc(const std::string& mode, const std::string& input) {
    const std::string in = *dir_ / "in", out = *dir_ / "out", err = *dir_ / "err";
    EXPECT_TRUE(WriteFileReplacing(in, input));
    const std::string command =
        "'" + converter_ + "' " + mode + " '" + in + "' '" + out + "' 2>'" + err + "'";
    const int rc = std::system(command.c_str());
    std::string output, message;
    ReadFileBytes(err, message);
    EXPECT_EQ(rc, 0) << mode << ": " << message;
    ReadFileBytes(out, output);
    return output;
  }

  // FPC's text of a compact stream means what our reader reads, in this stream and in every
  // stream nested in its byte blocks.
  void ExpectSameMeaning(const std::string& compact, const std::string& where) {
    const std::string fpcText = Fpc("b2t", compact);
    const TStreamComponent ours = ReadComponentStream(compact);
    TStreamComponent theirs;
    try {
      theirs = ParseComponentText(fpcText);
    } catch (const EComponentStreamError& e) {
      ADD_FAILURE() << where << ": " << e.what() << "\n" << fpcText;
      return;
    }
    std::string why;
    EXPECT_TRUE(SameTree(theirs, ours, &why)) << where << ": " << why << "\n" << fpcText;
    EXPECT_TRUE(SameTree(ParseComponentText(ObjectBinaryToText(compact)), ParseComponentText(fpcText), &why))
        << where << ": " << why;
    ForEachNested(ours, [&](const std::string& nested) { ExpectSameMeaning(nested, where + "/nested"); });
  }

  template <class F>
  static void ForEachNested(const TStreamComponent& c, const F& f) {
    for (const auto& p : c.Properties) {
      if (p.Value.Type == vaBinary && p.Value.Text.rfind("TPF0", 0) == 0) f(p.Value.Text);
      for (const auto& item : p.Value.Collection)
        for (const auto& ip : item.Properties)
          if (ip.Value.Type == vaBinary && ip.Value.Text.rfind("TPF0", 0) == 0) f(ip.Value.Text);
    }
  }

  // Our text form, encoded by FPC, at every level of nesting.
  std::string FpcEncoded(const std::string& compact) {
    TStreamComponent tree = ReadComponentStream(Fpc("t2b", ObjectBinaryToText(compact)));
    for (auto& p : tree.Properties)
      for (auto& item : p.Value.Collection)
        for (auto& ip : item.Properties)
          if (ip.Value.Type == vaBinary && ip.Value.Text.rfind("TPF0", 0) == 0)
            ip.Value.Text = FpcEncoded(ip.Value.Text);
    return WriteComponentStream(tree);
  }

  std::string converter_;
  std::unique_ptr<TTempDir> dir_;
};

TEST_F(FpcCrossCheck, FreePascalDecodesOurCompactStreams) {
  TccnConnectionList empty, sample;
  FillFpcSample(sample);
  ExpectSameMeaning(empty.SaveToBytes(sfBinary), "empty list");
  ExpectSameMeaning(sample.SaveToBytes(sfBinary), "sample list");
}

TEST_F(FpcCrossCheck, OurReaderReadsWhatFreePascalEncodesFromOurText) {
  TccnConnectionList sample;
  FillFpcSample(sample);
  const std::string fpcCompact = Fpc("t2b", sample.SaveToBytes(sfText));
  TccnConnectionList back;
  std::string error, why;
  ASSERT_TRUE(back.LoadFromBytes(fpcCompact, sfBinary, &error)) << error;
  EXPECT_TRUE(SameStoredLists(sample, back, &why)) << why;

  // The nested streams encoded by FPC as well.
  TccnConnectionList nested;
  ASSERT_TRUE(nested.LoadFromBytes(FpcEncoded(sample.SaveToBytes(sfBinary)), sfBinary, &error)) << error;
  EXPECT_TRUE(SameStoredLists(sample, nested, &why)) << why;
}

TEST_F(FpcCrossCheck, FreePascalTextLoadsAsAList) {
  TccnConnectionList sample;
  FillFpcSample(sample);
  const std::string fpcText = Fpc("b2t", sample.SaveToBytes(sfBinary));
  TccnConnectionList back;
  std::string error, why;
  ASSERT_TRUE(back.LoadFromBytes(fpcText, sfAny, &error)) << error;
  EXPECT_TRUE(SameStoredLists(sample, back, &why)) << why;
}

}  // namespace
