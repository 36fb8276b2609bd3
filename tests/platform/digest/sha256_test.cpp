#include "platform/digest/sha256.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel::platform {
namespace {

struct DigestCase {
  std::string input;
  std::string hex;
};

// The published test vectors of FIPS 180-2, and the empty message.
const std::vector<DigestCase> kVectors = {
    {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
    {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
    {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
     "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
};

TEST(Sha256Test, TheDigestOfAWholeInputIsThePublishedOne) {
  for (const DigestCase& c : kVectors) EXPECT_EQ(sha256Hex(std::string_view(c.input)), c.hex) << '"' << c.input << '"';
}

TEST(Sha256Test, TheBytesAreThoseOfThePublishedDigest) {
  for (const DigestCase& c : kVectors) EXPECT_EQ(lowerHex(sha256Bytes(c.input)), c.hex) << '"' << c.input << '"';
}

TEST(Sha256Test, InputGivenInPartsHasTheDigestOfTheWhole) {
  for (const DigestCase& c : kVectors) {
    Sha256 hasher;
    for (std::size_t at = 0; at < c.input.size(); at += 5) {
      const std::string part = c.input.substr(at, 5);
      hasher.update(std::span(reinterpret_cast<const std::uint8_t*>(part.data()), part.size()));
    }
    EXPECT_EQ(hasher.finishHex(), c.hex) << '"' << c.input << '"';
  }
}

TEST(Sha256Test, HexIsTwoLowerCaseDigitsPerByte) {
  const std::vector<std::uint8_t> bytes = {0x00, 0x0f, 0xa5, 0xff};
  EXPECT_EQ(lowerHex(bytes), "000fa5ff");
  EXPECT_EQ(lowerHex({}), "");
}

}  // namespace
}  // namespace tessarel::platform
