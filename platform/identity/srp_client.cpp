/*
 * Computes the client's side of an SRP password proof over the 3072-bit group. The constructor
 * draws a private exponent and publishes its public value; passwordSignature combines that same
 * exponent with the server's challenge and the password, derives a key and signs a message that
 * ends in the timestamp. One SrpClient must therefore serve both steps of a sign-in. Numbers
 * travel as hex and are hashed as padded bytes, so the padding rules decide whether both sides get
 * the same result.
 */
#include "platform/identity/srp_client.h"

#include <glib.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/sha.h>

#include <array>
#include <cctype>
#include <cstdio>
#include <ctime>
#include <stdexcept>

#include "platform/digest/crypto_library.h"
#include "platform/identity/cognito_error.h"

namespace tessarel::platform {
namespace {

// Both values feed the key derivation, so changing either changes every signature and the service
// would no longer accept it.
constexpr std::string_view kDerivedKeyInfo = "Caldera Derived Key";
constexpr std::size_t kDerivedKeyLength = 16;
constexpr int kSecretBits = 256;

struct BnFree {
  // Clears the memory before freeing it, since these numbers include the private exponent and the
  // shared secret.
  void operator()(BIGNUM* number) const { BN_clear_free(number); }
};
struct BnCtxFree {
  void operator()(BN_CTX* context) const { BN_CTX_free(context); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;
using BnCtx = std::unique_ptr<BN_CTX, BnCtxFree>;

Bn newBn() {
  Bn number(BN_new());
  if (!number) throw std::bad_alloc();
  return number;
}

Bn groupPrime() {
  // A null argument makes OpenSSL allocate a new number, which the caller then owns.
  Bn prime(BN_get_rfc3526_prime_3072(nullptr));
  if (!prime) throw std::bad_alloc();
  return prime;
}

Bn fromHex(std::string_view hex) {
  BIGNUM* raw = nullptr;
  const std::string text(hex);
  // BN_hex2bn stops at the first character that is not a hex digit and returns how many it read:
  // "12zz" gives 2 of 4 and is refused. Empty text is refused before parsing.
  if (text.empty() || BN_hex2bn(&raw, text.c_str()) != static_cast<int>(text.size())) {
    BN_free(raw);
    throw CognitoError("InvalidResponse", "The identity service sent a malformed SRP number");
  }
  return Bn(raw);
}

std::string toHex(const BIGNUM* number) {
  char* raw = BN_bn2hex(number);
  std::string hex = raw;
  OPENSSL_free(raw);
  for (char& c : hex) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return hex;
}

// Writes whole bytes with the top bit clear, as a signed big-endian integer would need: 0x7f stays
// "7f", while 0x9f becomes "009f". Zero prints as "0" and becomes "00".
std::string padHex(const BIGNUM* number) {
  std::string hex = toHex(number);
  if (hex.size() % 2 != 0) hex.insert(0, "0");
  if (std::string_view("89abcdef").find(hex.front()) != std::string_view::npos) hex.insert(0, "00");
  return hex;
}

// Expects an even number of hex digits, as padHex gives; the last digit of an odd run would be
// dropped.
std::vector<unsigned char> hexBytes(std::string_view hex) {
  std::vector<unsigned char> bytes(hex.size() / 2);
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    bytes[i] = static_cast<unsigned char>(std::stoi(std::string(hex.substr(2 * i, 2)), nullptr, 16));
  }
  return bytes;
}

std::vector<unsigned char> sha256(const std::vector<unsigned char>& data) {
  std::vector<unsigned char> digest(SHA256_DIGEST_LENGTH);
  SHA256(data.data(), data.size(), digest.data());
  return digest;
}

// H(PAD(a) | PAD(b)) as a number.
Bn hashOfPadded(const BIGNUM* first, const BIGNUM* second) {
  std::vector<unsigned char> data = hexBytes(padHex(first));
  const std::vector<unsigned char> tail = hexBytes(padHex(second));
  data.insert(data.end(), tail.begin(), tail.end());
  const std::vector<unsigned char> digest = sha256(data);
  return Bn(BN_bin2bn(digest.data(), static_cast<int>(digest.size()), nullptr));
}

std::vector<unsigned char> hmacSha256(const std::vector<unsigned char>& key, const void* data, std::size_t size) {
  std::vector<unsigned char> mac(EVP_MAX_MD_SIZE);
  unsigned int length = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), static_cast<const unsigned char*>(data), size,
       mac.data(), &length);
  // The buffer is sized for the largest digest OpenSSL has; SHA-256 fills 32 bytes, and the rest
  // must not reach the result.
  mac.resize(length);
  return mac;
}

std::string base64(const std::vector<unsigned char>& bytes) {
  gchar* encoded = g_base64_encode(bytes.data(), bytes.size());
  std::string text = encoded;
  g_free(encoded);
  return text;
}

std::string base64Decode(const std::string& text) {
  gsize size = 0;
  guchar* decoded = g_base64_decode(text.c_str(), &size);
  // Built with an explicit size because decoded bytes may include zeros, at which a C string would
  // end.
  std::string bytes(reinterpret_cast<const char*>(decoded), size);
  g_free(decoded);
  return bytes;
}

}  // namespace

// Holds the private exponent from the constructor until passwordSignature; a new one would not
// match the public value already sent.
struct SrpClient::Secret {
  Bn a;
};

SrpClient::SrpClient() : secret_(std::make_unique<Secret>()) {
  const Bn prime = groupPrime();
  const Bn generator = newBn();
  BN_set_word(generator.get(), 2);
  BnCtx context(BN_CTX_new());
  Bn publicValue = newBn();
  // A must not be zero modulo N; with a random 256-bit a that never happens, but the check is cheap.
  do {
    secret_->a = newBn();
    if (BN_rand(secret_->a.get(), kSecretBits, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY) != 1) {
      throw std::runtime_error("no secure random numbers");
    }
    BN_mod_exp(publicValue.get(), generator.get(), secret_->a.get(), prime.get(), context.get());
  } while (BN_is_zero(publicValue.get()));
  publicHex_ = toHex(publicValue.get());
}

SrpClient::~SrpClient() = default;

std::string SrpClient::passwordSignature(const SrpChallenge& challenge, std::string_view password,
                                         std::string_view timestamp) const {
  const Bn prime = groupPrime();
  const Bn generator = newBn();
  BN_set_word(generator.get(), 2);
  BnCtx context(BN_CTX_new());

  const Bn serverPublic = fromHex(challenge.serverPublicHex);
  const Bn serverPublicModN = newBn();
  // Reducing first also catches multiples of the prime, such as N itself, and not just a plain 0.
  BN_mod(serverPublicModN.get(), serverPublic.get(), prime.get(), context.get());
  if (BN_is_zero(serverPublicModN.get())) throw CognitoError("InvalidResponse", "The identity service sent B = 0");

  const Bn clientPublic = fromHex(publicHex_);
  const Bn scrambler = hashOfPadded(clientPublic.get(), serverPublic.get());
  // A zero scrambler would remove the password term u * x from the exponent below.
  if (BN_is_zero(scrambler.get())) throw CognitoError("InvalidResponse", "The SRP scrambler is zero");
  // The prime's top bit is set, so it hashes as 385 bytes (one zero byte and 384 of its own),
  // followed by the single byte 02 for the generator.
  const Bn multiplier = hashOfPadded(prime.get(), generator.get());

  // Pool "Ab", user "jo" and password "pw" give "Abjo:pw". There is no separator between pool and
  // user, and the order is part of the hash.
  std::string identity = challenge.poolName + challenge.userIdForSrp + ":";
  identity.append(password);
  std::vector<unsigned char> identityBytes(identity.begin(), identity.end());
  OPENSSL_cleanse(identity.data(), identity.size());
  // The salt goes through the same padding as the other numbers: "8f" is hashed as the two bytes
  // 00 8f.
  std::vector<unsigned char> xInput = hexBytes(srpPadHex(challenge.saltHex));
  const std::vector<unsigned char> identityHash = sha256(identityBytes);
  OPENSSL_cleanse(identityBytes.data(), identityBytes.size());
  xInput.insert(xInput.end(), identityHash.begin(), identityHash.end());
  const std::vector<unsigned char> xDigest = sha256(xInput);
  const Bn x(BN_bin2bn(xDigest.data(), static_cast<int>(xDigest.size()), nullptr));

  // S = (B - k * g^x) ^ (a + u * x) mod N
  const Bn gx = newBn();
  BN_mod_exp(gx.get(), generator.get(), x.get(), prime.get(), context.get());
  const Bn kgx = newBn();
  BN_mod_mul(kgx.get(), multiplier.get(), gx.get(), prime.get(), context.get());
  const Bn base = newBn();
  // The modular subtraction stays non-negative when B is the smaller: with N = 23, B = 5 and a
  // product of 9 the base is 19.
  BN_mod_sub(base.get(), serverPublic.get(), kgx.get(), prime.get(), context.get());
  const Bn exponent = newBn();
  // The exponent is left unreduced. Reducing it modulo N would change the result, because
  // exponents do not repeat with period N.
  BN_mul(exponent.get(), scrambler.get(), x.get(), context.get());
  BN_add(exponent.get(), exponent.get(), secret_->a.get());
  const Bn shared = newBn();
  BN_mod_exp(shared.get(), base.get(), exponent.get(), prime.get(), context.get());

  const std::vector<unsigned char> key =
      hkdfSha256(hexBytes(padHex(shared.get())), hexBytes(padHex(scrambler.get())), kDerivedKeyInfo, kDerivedKeyLength);

  // The secret block is signed as decoded bytes, not as its base64 text. The timestamp is signed
  // exactly as given, so the text sent with the signature must be identical.
  std::string message = challenge.poolName + challenge.userIdForSrp + base64Decode(challenge.secretBlock);
  message.append(timestamp);
  return base64(hmacSha256(key, message.data(), message.size()));
}

std::string srpPadHex(std::string_view hex) {
  const Bn number = fromHex(hex);
  return padHex(number.get());
}

// Fractions of a second are dropped and the day has no leading zero: 61999 gives "Thu Jan 1
// 00:01:01 UTC 1970".
std::string srpTimestamp(std::int64_t wallMillis) {
  static constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  const std::time_t seconds = static_cast<std::time_t>(wallMillis / 1000);
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  // Names come from our own tables, never from the process locale.
  char text[64];
  std::snprintf(text, sizeof text, "%s %s %d %02d:%02d:%02d UTC %d", kDays[static_cast<std::size_t>(utc.tm_wday)],
                kMonths[static_cast<std::size_t>(utc.tm_mon)], utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec,
                utc.tm_year + 1900);
  return text;
}

// Extracts a pseudorandom key from the input with the salt as HMAC key, then expands it block by
// block to the wanted length.
std::vector<unsigned char> hkdfSha256(const std::vector<unsigned char>& inputKey,
                                      const std::vector<unsigned char>& salt, std::string_view info,
                                      std::size_t length) {
  // The block counter is one byte starting at 1, so at most 255 blocks of 32 bytes, or 8160 bytes,
  // can be made.
  if (length > 255 * SHA256_DIGEST_LENGTH) throw std::invalid_argument("HKDF output too long");
  // An absent salt is a string of HashLen zeros.
  const std::vector<unsigned char> saltKey = salt.empty() ? std::vector<unsigned char>(SHA256_DIGEST_LENGTH, 0) : salt;
  const std::vector<unsigned char> pseudoRandomKey = hmacSha256(saltKey, inputKey.data(), inputKey.size());
  std::vector<unsigned char> output;
  std::vector<unsigned char> block;
  // A length of 16 takes one 32-byte block, and 40 takes two; resize cuts off the surplus. Each
  // block hashes the one before it, which is empty in the first round.
  for (unsigned char counter = 1; output.size() < length; ++counter) {
    std::vector<unsigned char> input = block;
    input.insert(input.end(), info.begin(), info.end());
    input.push_back(counter);
    block = hmacSha256(pseudoRandomKey, input.data(), input.size());
    output.insert(output.end(), block.begin(), block.end());
  }
  output.resize(length);
  return output;
}

// Returns the digits in upper case, as OpenSSL prints them, unlike toHex.
std::string srpGroupPrimeHex() {
  const Bn prime = groupPrime();
  char* raw = BN_bn2hex(prime.get());
  std::string hex = raw;
  OPENSSL_free(raw);
  return hex;
}

}  // namespace tessarel::platform
