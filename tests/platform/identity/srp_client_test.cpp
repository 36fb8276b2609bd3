/*
 * Checks the building blocks of the password and hosted sign-ins, each on its own and without a
 * service. Where a standard publishes a result, the output is compared with it; the padding and
 * the timestamp use tables of cases. Random values cannot be compared with a fixed text, so those
 * tests check length, alphabet and that two draws differ.
 */
#include <gtest/gtest.h>

#include <clocale>
#include <ostream>
#include <string>
#include <vector>

#include "platform/identity/cognito_error.h"
#include "platform/identity/pkce.h"
#include "platform/identity/srp_client.h"

namespace tessarel::test {
namespace {

using platform::CognitoError;

// Reads two digits at a time. A last odd digit is dropped, so "abc" gives the single byte ab, and
// std::stoi throws on a pair that does not start with a hex digit.
std::vector<unsigned char> bytesOfHex(const std::string& hex) {
  std::vector<unsigned char> bytes;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    bytes.push_back(static_cast<unsigned char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return bytes;
}

std::string hexOfBytes(const std::vector<unsigned char>& bytes) {
  std::string hex;
  // Two digits and the terminating zero. The %02x below keeps the leading zero, so the byte 0x0b
  // becomes "0b" and not "b".
  char part[3];
  for (unsigned char b : bytes) {
    std::snprintf(part, sizeof part, "%02x", b);
    hex += part;
  }
  return hex;
}

struct PadCase {
  const char* input;
  const char* padded;
};

void PrintTo(const PadCase& c, std::ostream* os) { *os << c.input; }

class SrpPadHex : public testing::TestWithParam<PadCase> {};

// The zero byte keeps the number positive for a reader that takes the top bit as a sign. "80"
// starts with that bit set and becomes "0080", while "7f" stays as it is.
TEST_P(SrpPadHex, GetsEvenLengthAndALeadingZeroByteWhenTheHighBitIsSet) {
  EXPECT_EQ(platform::srpPadHex(GetParam().input), GetParam().padded) << "input " << GetParam().input;
}

// Surplus zeros go before the length is evened out: "000123" becomes "123" and then "0123". "abc"
// becomes "0abc" and needs no more, since its first byte is now 0a. Capitals come out in lower
// case.
INSTANTIATE_TEST_SUITE_P(Cases, SrpPadHex,
                         testing::Values(PadCase{"7f", "7f"}, PadCase{"80", "0080"}, PadCase{"FF01", "00ff01"},
                                         PadCase{"abc", "0abc"}, PadCase{"8", "08"}, PadCase{"000123", "0123"},
                                         PadCase{"1", "01"}, PadCase{"c0ffee", "00c0ffee"}));

TEST(SrpPadHexRefuses, TextThatIsNotHex) {
  EXPECT_THROW((void)platform::srpPadHex("12xz"), CognitoError);
  EXPECT_THROW((void)platform::srpPadHex(""), CognitoError);
}

struct TimestampCase {
  std::int64_t wallMillis;
  const char* text;
};

void PrintTo(const TimestampCase& c, std::ostream* os) { *os << c.text; }

class SrpTimestamp : public testing::TestWithParam<TimestampCase> {};

TEST_P(SrpTimestamp, ReadsLikeTheServiceWantsWithTheDayNotZeroPaddedInAnyLocale) {
  // A German locale would give other day and month names if the process locale leaked in.
  const std::string previous = std::setlocale(LC_ALL, nullptr);
  // `previous` is a copy because this call may overwrite the text that the earlier setlocale
  // returned.
  std::setlocale(LC_ALL, "de_DE.UTF-8");
  const std::string text = platform::srpTimestamp(GetParam().wallMillis);
  // Put back before the check, so the changed locale does not reach the tests that follow.
  std::setlocale(LC_ALL, previous.c_str());
  EXPECT_EQ(text, GetParam().text) << "at " << GetParam().wallMillis;
}

// The first two cases differ by 999 ms and give the same text, so milliseconds are cut off and not
// rounded. The others stand at the last second of a year, on a leap day and at the epoch.
INSTANTIATE_TEST_SUITE_P(Cases, SrpTimestamp,
                         testing::Values(TimestampCase{1709622489'000, "Tue Mar 5 07:08:09 UTC 2024"},
                                         TimestampCase{1709622489'999, "Tue Mar 5 07:08:09 UTC 2024"},
                                         TimestampCase{1704067199'000, "Sun Dec 31 23:59:59 UTC 2023"},
                                         TimestampCase{951825600'000, "Tue Feb 29 12:00:00 UTC 2000"},
                                         TimestampCase{0, "Thu Jan 1 00:00:00 UTC 1970"}));

TEST(HkdfSha256, MatchesTheFirstTestVectorOfRfc5869) {
  const std::vector<unsigned char> key(22, 0x0b);
  // SHA-256 yields 32 bytes a round, so 42 bytes need a second round of which only the first 10
  // are kept.
  const std::vector<unsigned char> output = platform::hkdfSha256(
      key, bytesOfHex("000102030405060708090a0b0c"), std::string("\xf0\xf1\xf2\xf3\xf4\xf5\xf6\xf7\xf8\xf9", 10), 42);
  EXPECT_EQ(hexOfBytes(output), "3cb25f25faacd57a90434f64d0362f2a2d2d0a90cf1a5a4c5db02d56ecc4c5bf34007208d5b887185865");
}

TEST(SrpGroup, IsThe3072BitPrimeOfRfc3526) {
  const std::string prime = platform::srpGroupPrimeHex();
  // 768 hex digits of 4 bits each make 3072 bits, with no padding zeros in front.
  EXPECT_EQ(prime.size(), 768u);
  EXPECT_TRUE(prime.starts_with("FFFFFFFFFFFFFFFFC90FDAA22168C234C4C6628B80DC1CD1")) << prime;
  EXPECT_TRUE(prime.ends_with("A93AD2CAFFFFFFFFFFFFFFFF")) << prime;
}

TEST(SrpClient, DrawsAFreshPublicValueEachTime) {
  const platform::SrpClient first;
  const platform::SrpClient second;
  EXPECT_NE(first.publicHex(), second.publicHex());
  EXPECT_NE(first.publicHex(), "0");
}

TEST(SrpClient, RefusesAServerValueThatIsZeroModuloN) {
  const platform::SrpClient client;
  // The prime itself is tried first and "0" after it. Both leave remainder 0, so a check for a
  // literal zero alone would miss the first.
  platform::SrpChallenge challenge{"Pool", "user", "80ab", platform::srpGroupPrimeHex(), "c2VjcmV0"};
  EXPECT_THROW((void)client.passwordSignature(challenge, "password", "Tue Mar 5 07:08:09 UTC 2024"), CognitoError);
  challenge.serverPublicHex = "0";
  EXPECT_THROW((void)client.passwordSignature(challenge, "password", "Tue Mar 5 07:08:09 UTC 2024"), CognitoError);
}

TEST(Pkce, DerivesTheS256ChallengeOfRfc7636) {
  EXPECT_EQ(platform::pkceChallenge("dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk"),
            "E9Melhoa2OwvFrEMTJguCHaoeK1t8URWbuGJSstw-cM");
}

TEST(Pkce, MakesAFortyThreeCharacterVerifierOfUrlSafeCharacters) {
  const platform::PkcePair pair = platform::makePkcePair();
  // 43 is the shortest verifier that RFC 7636 allows. The alphabet below is narrower than the
  // RFC's, which also permits a dot and a tilde.
  EXPECT_EQ(pair.verifier.size(), 43u);
  EXPECT_EQ(pair.verifier.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
            std::string::npos);
  EXPECT_EQ(pair.challenge, platform::pkceChallenge(pair.verifier));
  EXPECT_NE(platform::makePkcePair().verifier, pair.verifier);
}

}  // namespace
}  // namespace tessarel::test
