/*
 * Checks the file digest against published values for short contents and against a separate
 * one-call OpenSSL digest for a long one, then the failure on a missing file. The hashing is
 * asynchronous, so each test drives it to its end on a run loop.
 */
#include "shared/src/files/sha256_file.h"

#include <gtest/gtest.h>

#include <openssl/evp.h>

#include <fstream>

#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::test::sha256_file_test {
namespace {

std::string oneShot(const std::string& content) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  EVP_Digest(content.data(), content.size(), digest, &length, EVP_sha256(), nullptr);
  std::string hex;
  for (unsigned int i = 0; i < length; ++i) {
    char pair[3];
    // Two digits with a leading zero, so byte 0x0a gives "0a"; the third char holds the
    // terminator.
    std::snprintf(pair, sizeof pair, "%02x", digest[i]);
    hex += pair;
  }
  return hex;
}

TEST(Sha256File, TheDigestOfAFileIsItsLowerCaseHexadecimalSha256) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      // Longer than one slice, so that the slices join up: checked against the one-shot digest.
      {std::string(3 * 1048576 + 17, 'a'), ""}};
  for (const auto& [content, digest] : cases) {
    const auto path = (sandboxDir() / "file.bin").string();
    // The stream is a temporary, closed at the end of this statement, so the content is on file
    // before hashing starts.
    std::ofstream(path, std::ios::binary) << content;
    const std::string hashed = runUntilComplete(sha256File(path));
    EXPECT_EQ(hashed, digest.empty() ? oneShot(content) : digest) << content.size() << " bytes";
  }
}

// The failure reaches the caller as an exception through the run loop, not as an empty digest.
TEST(Sha256File, AFileThatCannotBeReadFails) {
  EXPECT_THROW(runUntilComplete(sha256File((sandboxDir() / "missing").string())), std::system_error);
}

}  // namespace
}  // namespace tessarel::test::sha256_file_test
