#include "platform/digest/sha256.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <exception>
#include <string>
#include <thread>
#include <vector>

#include "platform/async/worker.h"
#include "platform/digest/crypto_library.h"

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

std::atomic<bool> exitStarted{false};

// A worker job may hash while the process exits: the shared pool waits for its jobs at exit, but the library, opened
// by a job, would register its own clean-up after the pool's, which then runs first. Here a job opens the library
// and makes its first digest only once the process's exit work has begun, after the library's turn and before the
// pool's.
TEST(Sha256DeathTest, AJobThatHashesWhileTheProcessExitsStillGetsItsDigest) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::atomic<bool> opened{false};
        (void)runOnWorker([](int) { return 0; }, 0);
        std::atexit([] { exitStarted = true; });
        (void)runOnWorker(
            [&opened](int) {
              unsigned char byte = 0;
              const bool drawn = RAND_bytes(&byte, 1) == 1;
              opened = true;
              while (!exitStarted) std::this_thread::yield();
              try {
                if (drawn && sha256Hex(std::string_view("abc")) == kVectors[1].hex) return 0;
              } catch (const std::exception&) {
              }
              std::_Exit(3);
            },
            0);
        while (!opened) std::this_thread::yield();
        std::exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace tessarel::platform
