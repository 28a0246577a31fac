/*
 * Checks Sha256Hex against known digests, including lengths of 55, 56 and 64 bytes that sit around
 * the point where padding needs another block. It also checks that TSha256 fed through Update in
 * pieces gives from Finish the digest of the whole.
 */
#include <gtest/gtest.h>

#include "core/report/Sha256.h"

namespace {

// The FIPS 180-4 examples and the lengths around the padding's block boundary.
TEST(Sha256, KnownVectors) {
  const struct {
    std::string Input;
    const char* Digest;
  } cases[] = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string(55, 'a'), "9f4390f8d30c2dd92ec9f095b65e2b9ae9b0a925a5258e241c9f1e910f734318"},
      {std::string(56, 'a'), "b35439a4ac6f0948b6d6f9e3c6af0f5f590ce20f1bde7090ef7970686ec6738a"},
      {std::string(64, 'a'), "ffe054fe7ae0cb6dc65c3af9b61d5209f439851db43d0ba5997337df154668eb"},
  };
  for (const auto& c : cases) EXPECT_EQ(Sha256Hex(c.Input), c.Digest) << c.Input.size();
}

// Given in pieces of any size, the digest is the one of the whole.
TEST(Sha256, PiecesGiveTheDigestOfTheWhole) {
  std::string all;
  // The char cast wraps i * 7, so the 300 bytes mix many byte values.
  for (int i = 0; i < 300; ++i) all += static_cast<char>(i * 7);
  // Pieces of 63, 64 and 65 straddle the 64-byte block. For 63, 64, 65 and 200 the last piece is
  // shorter, because substr stops at the end.
  for (size_t piece : {1u, 3u, 63u, 64u, 65u, 200u}) {
    TSha256 sha;
    for (size_t at = 0; at < all.size(); at += piece) sha.Update(std::string_view(all).substr(at, piece));
    const auto digest = sha.Finish();
    std::string hex;
    // Finish gives bytes; they are turned into lowercase hex, high nibble first, to match
    // Sha256Hex.
    for (uint8_t b : digest) {
      static constexpr char kHex[] = "0123456789abcdef";
      hex += kHex[b >> 4];
      hex += kHex[b & 15];
    }
    EXPECT_EQ(hex, Sha256Hex(all)) << piece;
  }
}

}  // namespace
