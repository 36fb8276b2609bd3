/*
 * Plays the server side of a Cognito user pool, its identity pool and its hosted sign-in on the
 * routes of a FakeBackend. JSON calls arrive at POST / and are dispatched by their X-Amz-Target
 * header, while the two /oauth2 routes turn an authorization code into tokens. Both ways of
 * signing in end in authenticationResult, which signs the tokens and ties the access token to a
 * refresh token, so that revoking the latter ends both. The handlers and the public methods share
 * one Impl, which has no lock, so they have to run on the same thread.
 */
#include "tests/support/fake_identity_service.h"

#include <glib.h>
#include <libsoup/soup.h>
#include <openssl/bn.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>
#include <openssl/sha.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <ctime>
#include <regex>
#include <set>
#include <stdexcept>

#include "platform/async/clock.h"

namespace tessarel::test {
namespace {

using nlohmann::json;
using Bytes = std::vector<unsigned char>;

// Signs tokens in jwt() and checks them in verifiedClaims(), so a token signed with another key is
// refused.
constexpr std::string_view kJwtKey = "fake-identity-service-test-key";
// The HKDF info string. A client has to use the same bytes, or its password signature will not
// match.
constexpr std::string_view kDerivedKeyInfo = "Caldera Derived Key";
// Allowed in both directions: a timestamp 300 seconds off still passes, one 301 seconds off does
// not.
constexpr std::int64_t kTimestampSkewSeconds = 300;

// --- crypto helpers (the server's side, written apart from the client's on purpose) ---

struct BnDeleter {
  // Wipes the number before freeing it, and accepts null, which bnFromHex can return.
  void operator()(BIGNUM* n) const { BN_clear_free(n); }
};
using Bn = std::unique_ptr<BIGNUM, BnDeleter>;
struct CtxDeleter {
  void operator()(BN_CTX* c) const { BN_CTX_free(c); }
};

// A new number with the value zero, to be filled by the BN call that follows.
Bn bn() { return Bn(BN_new()); }

// The group modulus N, 3072 bits long. With a null argument OpenSSL allocates the number, and the
// caller owns it.
Bn prime() { return Bn(BN_get_rfc3526_prime_3072(nullptr)); }

// The generator g of the group.
Bn two() {
  Bn g = bn();
  BN_set_word(g.get(), 2);
  return g;
}

Bytes randomBytes(std::size_t size) {
  Bytes bytes(size);
  RAND_bytes(bytes.data(), static_cast<int>(size));
  return bytes;
}

// Two lowercase digits for each byte, so leading zeros stay: the byte 10 becomes "0a".
std::string hexOf(const Bytes& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  for (unsigned char b : bytes) {
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

// Big-endian bytes with a leading zero byte when the top bit is set: the hex padding the protocol hashes.
Bytes paddedBytes(const BIGNUM* n) {
  // BN_num_bytes leaves out leading zero bytes, so the length depends on the value and not on the
  // size of the group.
  Bytes bytes(static_cast<std::size_t>(BN_num_bytes(n)));
  BN_bn2bin(n, bytes.data());
  // Zero has no bytes at all; it gets one here, since front() below needs a byte to look at.
  if (bytes.empty()) bytes.push_back(0);
  // The byte 0x80 becomes 00 80, while 0x7f stays as it is. Client and server have to agree on
  // this, as the padded bytes go into the hashes.
  if (bytes.front() & 0x80) bytes.insert(bytes.begin(), 0);
  return bytes;
}

Bytes sha256(const Bytes& data) {
  Bytes digest(SHA256_DIGEST_LENGTH);
  SHA256(data.data(), data.size(), digest.data());
  return digest;
}

Bytes concat(Bytes first, const Bytes& second) {
  first.insert(first.end(), second.begin(), second.end());
  return first;
}

Bytes toBytes(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Reads the bytes as a big-endian number. Leading zero bytes leave no trace in it; paddedBytes
// puts one back where the protocol wants it.
Bn bnOf(const Bytes& bytes) { return Bn(BN_bin2bn(bytes.data(), static_cast<int>(bytes.size()), nullptr)); }

// Null when the text is empty or not hex to its end. BN_hex2bn stops at the first character it
// can't use and returns how many it took: "12g" gives 2 against a size of 3.
Bn bnFromHex(const std::string& hex) {
  BIGNUM* n = nullptr;
  if (hex.empty() || BN_hex2bn(&n, hex.c_str()) != static_cast<int>(hex.size())) {
    // The digits before a bad character may already have allocated a number; BN_free does nothing
    // with null.
    BN_free(n);
    return nullptr;
  }
  return Bn(n);
}

// Uppercase digits without the "00" padding, so a client has to add the padding itself before it
// hashes the number.
std::string hexOfBn(const BIGNUM* n) {
  char* raw = BN_bn2hex(n);
  std::string hex = raw;
  // OpenSSL allocated the text, so it has to go back through OpenSSL's own free.
  OPENSSL_free(raw);
  return hex;
}

// HMAC with SHA-256. The buffer has room for the longest digest OpenSSL knows and is then cut to
// the 32 bytes written.
Bytes hmac(const Bytes& key, const Bytes& data) {
  Bytes mac(EVP_MAX_MD_SIZE);
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), data.data(), data.size(), mac.data(), &size);
  mac.resize(size);
  return mac;
}

std::string base64(const Bytes& bytes) {
  gchar* text = g_base64_encode(bytes.data(), bytes.size());
  std::string result = text;
  g_free(text);
  return result;
}

// GLib's decoder skips characters outside the alphabet instead of failing, so malformed text gives
// some bytes and no error.
Bytes unbase64(const std::string& text) {
  gsize size = 0;
  guchar* data = g_base64_decode(text.c_str(), &size);
  Bytes bytes(data, data + size);
  g_free(data);
  return bytes;
}

// The form that JWT parts and PKCE challenges take: "-" and "_" in place of "+" and "/", and no
// "=" at the end. A 32-byte digest becomes 43 characters.
std::string base64Url(const Bytes& bytes) {
  std::string text = base64(bytes);
  for (char& c : text) c = c == '+' ? '-' : c == '/' ? '_' : c;
  while (!text.empty() && text.back() == '=') text.pop_back();
  return text;
}

// Undoes base64Url: the alphabet is mapped back, then "=" is added up to a multiple of four, so 43
// characters become 44.
std::optional<Bytes> unbase64Url(std::string text) {
  for (char& c : text) c = c == '-' ? '+' : c == '_' ? '/' : c;
  while (text.size() % 4 != 0) text += '=';
  return unbase64(text);
}

// The SRP multiplier k = H(PAD(N) | PAD(g)). N has its top bit set and gets a zero byte in front;
// g goes in as the single byte 2, not widened to the length of N.
Bn multiplier() {
  const Bn n = prime();
  const Bn g = two();
  return bnOf(sha256(concat(paddedBytes(n.get()), paddedBytes(g.get()))));
}

// v = g^x with x = H(PAD(salt) | H(poolName | userId | ":" | password)).
Bn verifierFor(const std::string& poolName, const std::string& userId, const std::string& password, const Bytes& salt) {
  // The salt goes through a number so that it is padded like the other values: 16 bytes with the
  // top bit set are hashed as 17.
  const Bn saltNumber = bnOf(salt);
  // The user id here is the user's sub, as all callers pass it, and not the name the user signs in
  // with.
  const Bytes inner = sha256(toBytes(poolName + userId + ":" + password));
  const Bn x = bnOf(sha256(concat(paddedBytes(saltNumber.get()), inner)));
  Bn v = bn();
  std::unique_ptr<BN_CTX, CtxDeleter> ctx(BN_CTX_new());
  // The temporaries from two() and prime() live until the end of this statement, so the raw
  // pointers stay valid during the call.
  BN_mod_exp(v.get(), two().get(), x.get(), prime().get(), ctx.get());
  return v;
}

// --- timestamps ---

constexpr std::array<const char*, 7> kDays = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
// The position in the array is the value of tm_mon, so January is 0.
constexpr std::array<const char*, 12> kMonths = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                 "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// True for "EEE MMM d HH:mm:ss UTC yyyy" (day not zero-padded, weekday right) within the allowed skew.
bool timestampAcceptable(const std::string& text) {
  // Static, so the pattern is compiled on the first call only. Its seven groups are weekday,
  // month, day, hour, minute, second and year, read by number below.
  static const std::regex kForm(
      R"(^(Sun|Mon|Tue|Wed|Thu|Fri|Sat) (Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) ([1-9]|[12][0-9]|3[01]) )"
      R"(([01][0-9]|2[0-3]):([0-5][0-9]):([0-5][0-9]) UTC ([0-9]{4})$)");
  std::smatch match;
  if (!std::regex_match(text, match, kForm)) return false;
  std::tm utc{};
  for (std::size_t i = 0; i < kMonths.size(); ++i) {
    if (match[2] == kMonths[i]) utc.tm_mon = static_cast<int>(i);
  }
  utc.tm_mday = std::stoi(match[3]);
  utc.tm_hour = std::stoi(match[4]);
  utc.tm_min = std::stoi(match[5]);
  utc.tm_sec = std::stoi(match[6]);
  // tm_year counts from 1900, so 2024 is stored as 124.
  utc.tm_year = std::stoi(match[7]) - 1900;
  const std::time_t seconds = timegm(&utc);
  // The weekday is worked out from the moment itself and has to agree with the text: 1 January
  // 1970 gives tm_wday 4, which is "Thu".
  std::tm check{};
  gmtime_r(&seconds, &check);
  if (match[1] != kDays[static_cast<std::size_t>(check.tm_wday)] || check.tm_mday != utc.tm_mday) return false;
  // Read from platform::Clock, as nowSeconds() does, so that timestamps and token expiry are
  // judged by the same clock.
  const std::int64_t now = platform::Clock::current().wallMillis() / 1000;
  return std::llabs(static_cast<long long>(seconds - now)) <= kTimestampSkewSeconds;
}

// Whole seconds, the unit of the iat and exp claims; the clock's milliseconds are cut off.
std::int64_t nowSeconds() { return platform::Clock::current().wallMillis() / 1000; }

// --- JSON and replies ---

struct ServiceError {
  // Thrown by the operations and turned into a reply by handleJson. The type does not derive from
  // std::exception, so a handler for that would not catch it.
  std::string name;
  std::string message;
};

// Each service error goes out as status 400; a client tells them apart by the part of __type after
// "#", such as UserNotFoundException.
FakeResponse errorResponse(const ServiceError& error) {
  json body = {{"__type", "com.amazonaws.cognito.fake#" + error.name}, {"message", error.message}};
  return FakeResponse{.status = 400, .body = body.dump(), .contentType = "application/x-amz-json-1.1"};
}

FakeResponse okResponse(const json& body) {
  return FakeResponse{.status = 200, .body = body.dump(), .contentType = "application/x-amz-json-1.1"};
}

// A copy of a string member. An absent member, one of another type and a body that is no object
// are refused alike; an empty string passes.
std::string field(const json& object, const char* key) {
  // The order matters: indexing a const json object with a key it lacks is undefined, so
  // contains() has to come first.
  if (!object.is_object() || !object.contains(key) || !object[key].is_string()) {
    throw ServiceError{"InvalidParameterException", std::string("Missing required parameter ") + key};
  }
  return object[key].get<std::string>();
}

// Returns a reference into the given object, so the request has to outlive its use.
const json& objectField(const json& object, const char* key) {
  if (!object.is_object() || !object.contains(key) || !object[key].is_object()) {
    throw ServiceError{"InvalidParameterException", std::string("Missing required parameter ") + key};
  }
  return object[key];
}

// Attribute names signUp accepts besides those that start with "custom:".
const std::set<std::string> kStandardAttributes = {
    "email",  "name",     "given_name", "family_name",        "phone_number", "locale",  "address", "birthdate",
    "gender", "nickname", "picture",    "preferred_username", "profile",      "website", "zoneinfo"};

// Six decimal digits, kept as text so that leading zeros survive. Each byte gives one digit: 137
// becomes "7".
std::string randomDigits() {
  const Bytes random = randomBytes(6);
  std::string code;
  for (unsigned char b : random) code += static_cast<char>('0' + b % 10);
  return code;
}

}  // namespace

// State lives as long as the service, and the route handlers hold a plain pointer to it. Users and
// refresh tokens are not erased once added, which the lookups with at() rely on.
struct FakeIdentityService::Impl {
  // The password itself is not kept, only the salt and the verifier made from it. The Bn member
  // makes the record movable but not copyable.
  struct UserRecord {
    FakeIdentityUser user;
    Bytes salt;
    Bn verifier;
    // Wrong previous passwords given to ChangePassword since its last success.
    int failedPasswordChanges = 0;
  };
  // What the server has to remember between its SRP challenge and the client's answer: A, its own
  // secret b, and B.
  struct PendingChallenge {
    std::string username;
    Bn clientPublic;
    Bn serverSecret;
    Bn serverPublic;
  };
  // Revoked tokens are marked, not removed, so that they are refused as revoked rather than
  // unknown, and access tokens made from them can still look them up.
  struct RefreshRecord {
    std::string username;
    bool revoked = false;
  };
  // What the token request has to match when it trades in the code: the PKCE challenge and the
  // exact redirect address.
  struct HostedCode {
    std::string username;
    std::string challenge;
    std::string redirectUri;
  };

  // Has to outlive the service, whose destructor still registers routes on it.
  FakeBackend& backend;
  // By username. References handed out by createUser stay valid when more users are added, since
  // std::map does not move its elements.
  std::map<std::string, UserRecord> users;
  std::map<std::string, PendingChallenge> pending;  // by secret block
  std::map<std::string, RefreshRecord> refreshTokens;
  // Lets userByAccessToken refuse an access token once the refresh token behind it is revoked.
  std::map<std::string, std::string> accessOrigins;  // access token jti -> refresh token
  std::map<std::string, HostedCode> hostedCodes;
  // By operation name without the service in front; calls that fail or name an unknown operation
  // count too.
  std::map<std::string, std::size_t> calls;
  std::map<std::string, FakeHold> holds;
  std::vector<std::string> secrets;
  std::size_t refreshes = 0;
  // For access and ID tokens alike, and read at the moment a token is made.
  std::int64_t lifetimeSeconds = 3600;
  std::string hostedUser = "Google_108";
  std::function<void(const platform::AwsCredentials&)> credentialsListener;
  // Makes each user's sub different, and predictable from the order in which users are created.
  std::size_t nextSub = 1;

  explicit Impl(FakeBackend& b) : backend(b) {}

  // The part of the pool id after the first underscore: "region_Name" gives "Name". SRP hashes
  // this part, not the whole id.
  std::string poolName() const { return std::string(kUserPoolId).substr(std::string(kUserPoolId).find('_') + 1); }
  std::string issuer() const { return "https://cognito-idp.eu-central-1.amazonaws.com/" + std::string(kUserPoolId); }

  // The user's sub has to be set before this, as the verifier depends on it. Each call draws a new
  // salt, so the same password gives another verifier.
  void setPassword(UserRecord& record, const std::string& password) {
    record.salt = randomBytes(16);
    // Sets the top bit of the first byte: 0x1f becomes 0x9f.
    record.salt[0] |= 0x80;  // so that every sign-in exercises the salt's "00" padding
    record.verifier = verifierFor(poolName(), record.user.sub, password, record.salt);
  }

  // A name that exists already keeps its record but gets a new sub and password; signUp therefore
  // checks for the name first, and addUser then sets the attributes itself.
  UserRecord& createUser(const std::string& username, const std::string& password) {
    UserRecord& record = users[username];
    record.user.username = username;
    char sub[64];
    // The first user gets 7d3f0001-0000-4000-8000-000000000001, which has the shape of a UUID.
    std::snprintf(sub, sizeof sub, "7d3f%04zx-0000-4000-8000-%012zx", nextSub, nextSub);
    ++nextSub;
    record.user.sub = sub;
    setPassword(record, password);
    return record;
  }

  // Records a value for issuedSecrets() and hands it back, so that it can wrap the expression that
  // makes the value.
  std::string remember(std::string secret) {
    secrets.push_back(secret);
    return secret;
  }

  std::string jwt(const json& claims) {
    const json header = {{"alg", "HS256"}, {"typ", "JWT"}};
    // The signature covers the encoded text of header and claims with the dot between them, not
    // the JSON, so verifiedClaims can check it without serializing anything again.
    const std::string signingInput = base64Url(toBytes(header.dump())) + "." + base64Url(toBytes(claims.dump()));
    return remember(signingInput + "." + base64Url(hmac(toBytes(kJwtKey), toBytes(signingInput))));
  }

  // The claims of a token this fake signed, if its signature holds and it has not expired.
  std::optional<json> verifiedClaims(const std::string& token, const std::string& use) {
    const auto firstDot = token.find('.');
    const auto secondDot = token.rfind('.');
    // No dot at all, or a single one, cannot be header, claims and signature.
    if (firstDot == std::string::npos || secondDot == firstDot) return std::nullopt;
    const std::string signingInput = token.substr(0, secondDot);
    const std::string expected = base64Url(hmac(toBytes(kJwtKey), toBytes(signingInput)));
    const std::string given = token.substr(secondDot + 1);
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both.
    if (expected.size() != given.size() || CRYPTO_memcmp(expected.data(), given.data(), given.size()) != 0) {
      return std::nullopt;
    }
    const auto payload = unbase64Url(token.substr(firstDot + 1, secondDot - firstDot - 1));
    // With exceptions turned off, malformed JSON gives a discarded value, which fails the
    // is_object() test below.
    const json claims = json::parse(payload->begin(), payload->end(), nullptr, false);
    // Keeps an ID token from serving as an access token, and the other way round, though both
    // carry a good signature.
    if (!claims.is_object() || claims.value("token_use", "") != use) return std::nullopt;
    // The second named by exp is already too late: a token made at 1000 with a lifetime of 3600
    // holds at 4599 and fails at 4600.
    if (!claims["exp"].is_number_integer() || claims["exp"].get<std::int64_t>() <= nowSeconds()) return std::nullopt;
    return claims;
  }

  // The refresh token has to be in refreshTokens already, because userByAccessToken later looks it
  // up there. The user has to exist too, or at() throws.
  json authenticationResult(const std::string& username, const std::string& refreshToken, bool withRefresh) {
    const UserRecord& record = users.at(username);
    const std::int64_t now = nowSeconds();
    const std::string jti = hexOf(randomBytes(8));
    // A refresh reuses the old token as origin, so one refresh token can stand behind many access
    // tokens.
    accessOrigins[jti] = refreshToken;
    const json access = {
        {"sub", record.user.sub}, {"username", username}, {"token_use", "access"},        {"client_id", kClientId},
        {"iss", issuer()},        {"iat", now},           {"exp", now + lifetimeSeconds}, {"jti", jti}};
    // Unlike the access token, this one names the client in "aud", which loginUser checks, and
    // carries email and groups when the user has them.
    json identity = {{"sub", record.user.sub},
                     {"cognito:username", username},
                     {"aud", kClientId},
                     {"token_use", "id"},
                     {"iss", issuer()},
                     {"iat", now},
                     {"exp", now + lifetimeSeconds}};
    if (record.user.attributes.contains("email")) identity["email"] = record.user.attributes.at("email");
    if (!record.user.idTokenGroups.empty()) identity["cognito:groups"] = record.user.idTokenGroups;
    json result = {{"AccessToken", jwt(access)},
                   {"IdToken", jwt(identity)},
                   {"ExpiresIn", lifetimeSeconds},
                   {"TokenType", "Bearer"}};
    // Left out after a refresh: the client goes on with the refresh token it has.
    if (withRefresh) result["RefreshToken"] = refreshToken;
    return result;
  }

  // Each sign-in gets its own token, 24 random bytes as 48 hex digits after the prefix, so
  // revoking one leaves the user's other sessions alone.
  std::string newRefreshToken(const std::string& username) {
    const std::string token = remember("fake-refresh." + hexOf(randomBytes(24)));
    refreshTokens[token] = RefreshRecord{username, false};
    return token;
  }

  // Signature, use and expiry are checked first, then whether the session was revoked; the two
  // cases give different messages under the same error name.
  UserRecord& userByAccessToken(const json& request) {
    const auto claims = verifiedClaims(field(request, "AccessToken"), "access");
    if (!claims) throw ServiceError{"NotAuthorizedException", "Invalid Access Token"};
    const auto origin = accessOrigins.find((*claims)["jti"].get<std::string>());
    if (origin == accessOrigins.end() || refreshTokens.at(origin->second).revoked) {
      throw ServiceError{"NotAuthorizedException", "Access Token has been revoked"};
    }
    return users.at((*claims)["username"].get<std::string>());
  }

  UserRecord& existingUser(const std::string& username) {
    const auto found = users.find(username);
    if (found == users.end()) throw ServiceError{"UserNotFoundException", "User does not exist."};
    return found->second;
  }

  void checkClient(const json& request) {
    if (field(request, "ClientId") != kClientId) {
      throw ServiceError{"ResourceNotFoundException", "User pool client does not exist."};
    }
  }

  json codeDelivery(const UserRecord& record) const {
    const auto email = record.user.attributes.find("email");
    const std::string destination = email == record.user.attributes.end() ? "" : email->second.substr(0, 1) + "***@***";
    return {{"Destination", destination}, {"DeliveryMedium", "EMAIL"}, {"AttributeName", "email"}};
  }

  json initiateAuth(const json& request) {
    checkClient(request);
    const std::string flow = field(request, "AuthFlow");
    const json& parameters = objectField(request, "AuthParameters");
    if (flow == "REFRESH_TOKEN_AUTH") {
      // Counted before the token is looked at, so refused refreshes show up in refreshCount() as
      // well.
      ++refreshes;
      const std::string token = field(parameters, "REFRESH_TOKEN");
      const auto found = refreshTokens.find(token);
      if (found == refreshTokens.end()) throw ServiceError{"NotAuthorizedException", "Invalid Refresh Token"};
      if (found->second.revoked) throw ServiceError{"NotAuthorizedException", "Refresh Token has been revoked"};
      // The same refresh token stays in force; the new access token is tied to it.
      return {{"AuthenticationResult", authenticationResult(found->second.username, token, false)},
              {"ChallengeParameters", json::object()}};
    }
    if (flow != "USER_SRP_AUTH") throw ServiceError{"InvalidParameterException", "Unsupported AuthFlow"};
    const std::string username = field(parameters, "USERNAME");
    UserRecord& record = existingUser(username);
    PendingChallenge challenge;
    challenge.username = username;
    challenge.clientPublic = bnFromHex(field(parameters, "SRP_A"));
    const Bn n = prime();
    std::unique_ptr<BN_CTX, CtxDeleter> ctx(BN_CTX_new());
    Bn aModN = bn();
    // A multiple of N would make the shared secret zero whatever the password, so it is refused.
    // The null test has to come first, as BN_mod reads the number.
    if (!challenge.clientPublic ||
        (BN_mod(aModN.get(), challenge.clientPublic.get(), n.get(), ctx.get()), BN_is_zero(aModN.get()))) {
      throw ServiceError{"InvalidParameterException", "Invalid SRP_A"};
    }
    // B = k*v + g^b, drawn until its top bit is set so that every sign-in exercises the "00" padding of B.
    do {
      // The secret b is drawn anew on each round, since B depends on nothing else that changes. A
      // B of 3072 bits ends the loop, one of 3071 is drawn again.
      challenge.serverSecret = bn();
      BN_rand(challenge.serverSecret.get(), 256, BN_RAND_TOP_ANY, BN_RAND_BOTTOM_ANY);
      Bn gb = bn();
      BN_mod_exp(gb.get(), two().get(), challenge.serverSecret.get(), n.get(), ctx.get());
      Bn kv = bn();
      // The multiplier() temporary lives until the end of the statement, long enough for its raw
      // pointer.
      BN_mod_mul(kv.get(), multiplier().get(), record.verifier.get(), n.get(), ctx.get());
      challenge.serverPublic = bn();
      BN_mod_add(challenge.serverPublic.get(), kv.get(), gb.get(), n.get(), ctx.get());
    } while (BN_num_bits(challenge.serverPublic.get()) % 8 != 0);
    // The key under which the challenge is found again, and also part of the message the client
    // signs. 64 bytes give 88 characters.
    const std::string secretBlock = base64(randomBytes(64));
    // The client has to hash USER_ID_FOR_SRP and not the name it sent, because the verifier was
    // made from the sub.
    const json reply = {{"ChallengeName", "PASSWORD_VERIFIER"},
                        {"ChallengeParameters",
                         {{"SALT", hexOf(record.salt)},
                          {"SRP_B", hexOfBn(challenge.serverPublic.get())},
                          {"SECRET_BLOCK", secretBlock},
                          {"USER_ID_FOR_SRP", record.user.sub},
                          {"USERNAME", username}}}};
    // Moved only after the reply is built, which still reads serverPublic from it.
    pending[secretBlock] = std::move(challenge);
    return reply;
  }

  json respondToAuthChallenge(const json& request) {
    checkClient(request);
    if (field(request, "ChallengeName") != "PASSWORD_VERIFIER") {
      throw ServiceError{"InvalidParameterException", "Unsupported challenge"};
    }
    const json& responses = objectField(request, "ChallengeResponses");
    // The secret block is the only link to the first call, so several sign-ins can be under way at
    // once, even for the same user.
    const auto found = pending.find(field(responses, "PASSWORD_CLAIM_SECRET_BLOCK"));
    if (found == pending.end()) throw ServiceError{"NotAuthorizedException", "Invalid session for the user."};
    // Taken out before anything is checked, so a challenge is good for one answer; after a wrong
    // password the client has to start again with InitiateAuth.
    const PendingChallenge challenge = std::move(found->second);
    pending.erase(found);
    if (field(responses, "USERNAME") != challenge.username) {
      throw ServiceError{"NotAuthorizedException", "Incorrect username or password."};
    }
    const std::string timestamp = field(responses, "TIMESTAMP");
    if (!timestampAcceptable(timestamp))
      throw ServiceError{"InvalidParameterException", "TIMESTAMP format is invalid."};
    UserRecord& record = users.at(challenge.username);

    const Bn n = prime();
    std::unique_ptr<BN_CTX, CtxDeleter> ctx(BN_CTX_new());
    // The hash u binds both public values, A first and then B. Swapping them would give another
    // key than the client's.
    const Bn u =
        bnOf(sha256(concat(paddedBytes(challenge.clientPublic.get()), paddedBytes(challenge.serverPublic.get()))));
    // S = (A * v^u)^b
    Bn vu = bn();
    // Only the verifier is needed here: for the right password the client reaches the same S from
    // its own secret and the password.
    BN_mod_exp(vu.get(), record.verifier.get(), u.get(), n.get(), ctx.get());
    Bn base = bn();
    BN_mod_mul(base.get(), challenge.clientPublic.get(), vu.get(), n.get(), ctx.get());
    Bn shared = bn();
    BN_mod_exp(shared.get(), base.get(), challenge.serverSecret.get(), n.get(), ctx.get());
    // HKDF with one output block: PRK = HMAC(PAD(u), PAD(S)); OKM = HMAC(PRK, info | 0x01)[0..16).
    const Bytes prk = hmac(paddedBytes(u.get()), paddedBytes(shared.get()));
    // The byte 1 is the block counter of HKDF's expand step. One block has 32 bytes, of which the
    // first 16 are the key.
    Bytes info = toBytes(kDerivedKeyInfo);
    info.push_back(1);
    Bytes key = hmac(prk, info);
    key.resize(16);
    // Pool name, sub, the secret block as raw bytes and the timestamp as the client wrote it, with
    // nothing between them. A timestamp formatted anew could differ and break the match.
    const Bytes message =
        concat(concat(toBytes(poolName() + record.user.sub), unbase64(field(responses, "PASSWORD_CLAIM_SECRET_BLOCK"))),
               toBytes(timestamp));
    const std::string expected = base64(hmac(key, message));
    const std::string given = field(responses, "PASSWORD_CLAIM_SIGNATURE");
    // A wrong password shows up here, as another key and so another signature; it gets the same
    // error as a wrong username in the answer.
    if (expected.size() != given.size() || CRYPTO_memcmp(expected.data(), given.data(), given.size()) != 0) {
      throw ServiceError{"NotAuthorizedException", "Incorrect username or password."};
    }
    // Tested after the signature, so that an unconfirmed user learns of it only with the right
    // password.
    if (!record.user.confirmed) throw ServiceError{"UserNotConfirmedException", "User is not confirmed."};
    const std::string refreshToken = newRefreshToken(challenge.username);
    return {{"AuthenticationResult", authenticationResult(challenge.username, refreshToken, true)},
            {"ChallengeParameters", json::object()}};
  }

  json signUp(const json& request) {
    checkClient(request);
    const std::string username = field(request, "Username");
    const std::string password = field(request, "Password");
    // Looked up before the password is judged, so a taken name is reported even when the password
    // is too short.
    if (users.contains(username)) throw ServiceError{"UsernameExistsException", "User already exists"};
    if (password.size() < 8) {
      throw ServiceError{"InvalidPasswordException", "Password did not conform with policy: Password not long enough"};
    }
    std::map<std::string, std::string> attributes;
    // All attributes are checked before the user is created, so a refused sign-up leaves no record
    // behind. When a name comes twice, the last value stays.
    if (request.contains("UserAttributes")) {
      if (!request["UserAttributes"].is_array()) throw ServiceError{"InvalidParameterException", "UserAttributes"};
      for (const json& attribute : request["UserAttributes"]) {
        const std::string name = field(attribute, "Name");
        // Custom attributes pass by their prefix alone, whatever follows it.
        if (!name.starts_with("custom:") && !kStandardAttributes.contains(name)) {
          throw ServiceError{"InvalidParameterException", "Attributes did not conform to the schema: " + name +
                                                              ": Attribute does not exist in the schema."};
        }
        attributes[name] = field(attribute, "Value");
      }
    }
    UserRecord& record = createUser(username, password);
    record.user.attributes = std::move(attributes);
    record.user.confirmed = false;
    // Nothing is mailed; the code is kept in the user record, where a test reads it through
    // user().
    record.user.confirmationCode = remember(randomDigits());
    return {{"UserConfirmed", false}, {"UserSub", record.user.sub}, {"CodeDeliveryDetails", codeDelivery(record)}};
  }

  json confirmSignUp(const json& request) {
    checkClient(request);
    UserRecord& record = existingUser(field(request, "Username"));
    // The empty test matters once a code is used up: the stored code is then empty, and an empty
    // code in the request would match it.
    if (record.user.confirmationCode.empty() || field(request, "ConfirmationCode") != record.user.confirmationCode) {
      throw ServiceError{"CodeMismatchException", "Invalid verification code provided, please try again."};
    }
    record.user.confirmed = true;
    record.user.confirmationCode.clear();
    return json::object();
  }

  json resendConfirmationCode(const json& request) {
    checkClient(request);
    UserRecord& record = existingUser(field(request, "Username"));
    // Replaces the earlier code, which from now on is answered with CodeMismatchException.
    record.user.confirmationCode = remember(randomDigits());
    return {{"CodeDeliveryDetails", codeDelivery(record)}};
  }

  json forgotPassword(const json& request) {
    checkClient(request);
    UserRecord& record = existingUser(field(request, "Username"));
    // The old password goes on working until ConfirmForgotPassword sets a new one.
    record.user.resetCode = remember(randomDigits());
    return {{"CodeDeliveryDetails", codeDelivery(record)}};
  }

  json confirmForgotPassword(const json& request) {
    checkClient(request);
    UserRecord& record = existingUser(field(request, "Username"));
    if (record.user.resetCode.empty() || field(request, "ConfirmationCode") != record.user.resetCode) {
      throw ServiceError{"CodeMismatchException", "Invalid verification code provided, please try again."};
    }
    record.user.resetCode.clear();
    // The sub stays the same, so tokens issued before the reset remain usable.
    setPassword(record, field(request, "Password"));
    return json::object();
  }

  json getUser(const json& request) {
    const UserRecord& record = userByAccessToken(request);
    // The sub is a field of its own and not in the attribute map, so it is put into the list here,
    // ahead of the others.
    json attributes = json::array({{{"Name", "sub"}, {"Value", record.user.sub}}});
    for (const auto& [name, value] : record.user.attributes) attributes.push_back({{"Name", name}, {"Value", value}});
    return {{"Username", record.user.username}, {"UserAttributes", attributes}};
  }

  json changePassword(const json& request) {
    UserRecord& record = userByAccessToken(request);
    // As the service's default pool: five wrong previous passwords in a row lock further changes out.
    if (record.failedPasswordChanges >= 5) {
      throw ServiceError{"LimitExceededException", "Attempt limit exceeded, please try after some time."};
    }
    // With no password stored, the previous one is tested by computing its verifier again with the
    // stored salt and comparing the two numbers.
    const Bn previous = verifierFor(poolName(), record.user.sub, field(request, "PreviousPassword"), record.salt);
    if (BN_cmp(previous.get(), record.verifier.get()) != 0) {
      // After the fifth wrong password in a row the next call stops at the limit above, even if it
      // brings the right one.
      ++record.failedPasswordChanges;
      throw ServiceError{"NotAuthorizedException", "Incorrect username or password."};
    }
    const std::string proposed = field(request, "ProposedPassword");
    // Takes one of the C character tests. The cast is needed because these are undefined for
    // negative values, which a plain char can have.
    const auto hasAny = [&proposed](int (*test)(int)) {
      return std::any_of(proposed.begin(), proposed.end(),
                         [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
    };
    // Stricter than signUp, which looks at the length only: "Passw0rd" fails for want of a symbol,
    // "Passw0rd!" passes. A refusal here leaves the failure count as it was.
    if (proposed.size() < 8 || !hasAny(&isupper) || !hasAny(&islower) || !hasAny(&isdigit) || !hasAny(&ispunct)) {
      throw ServiceError{"InvalidPasswordException",
                         "Password did not conform with policy: Password must have uppercase, lowercase, numeric and "
                         "symbol characters"};
    }
    record.failedPasswordChanges = 0;
    setPassword(record, proposed);
    return json::object();
  }

  json revokeToken(const json& request) {
    checkClient(request);
    const auto found = refreshTokens.find(field(request, "Token"));
    // An unknown token gets the same empty success. Revoking ends refreshes and the access tokens
    // tied to the token; loginUser does not look at it, so an ID token serves until it expires.
    if (found != refreshTokens.end()) found->second.revoked = true;
    return json::object();
  }

  // The username behind the Logins map's id token for this user pool.
  std::string loginUser(const json& request) {
    const json& logins = objectField(request, "Logins");
    const std::string provider = "cognito-idp.eu-central-1.amazonaws.com/" + std::string(kUserPoolId);
    const auto claims = verifiedClaims(field(logins, provider.c_str()), "id");
    // verifiedClaims has checked signature, use and expiry; the audience is left to check here.
    if (!claims || (*claims)["aud"] != kClientId) throw ServiceError{"NotAuthorizedException", "Invalid login token."};
    return (*claims)["cognito:username"].get<std::string>();
  }

  json getId(const json& request) {
    if (field(request, "IdentityPoolId") != kIdentityPoolId) {
      throw ServiceError{"ResourceNotFoundException", "IdentityPool not found."};
    }
    // Made from the sub, so a user gets the same identity id on each call and nothing has to be
    // stored.
    return {{"IdentityId", "eu-central-1:" + users.at(loginUser(request)).user.sub}};
  }

  json getCredentialsForIdentity(const json& request) {
    const std::string identityId = field(request, "IdentityId");
    // The id is computed again from the token's user, so one user's token cannot fetch credentials
    // for another's identity.
    if (identityId != "eu-central-1:" + users.at(loginUser(request)).user.sub) {
      throw ServiceError{"NotAuthorizedException", "Logins don't match."};
    }
    // The expiry is kept in milliseconds: issued at second 1000, it is (1000 + 3600) * 1000 =
    // 4600000.
    const platform::AwsCredentials issued{remember("ASIAFAKE" + hexOf(randomBytes(6))),
                                          remember(base64(randomBytes(30))), remember(base64(randomBytes(60))),
                                          (nowSeconds() + 3600) * 1000};
    // On the wire the expiry is in seconds, as a floating-point number: 4600000 goes out as
    // 4600.0.
    const json credentials = {{"AccessKeyId", issued.accessKeyId},
                              {"SecretKey", issued.secretAccessKey},
                              {"SessionToken", issued.sessionToken},
                              {"Expiration", static_cast<double>(*issued.expiration / 1000)}};
    // Called before the reply leaves, so the listener knows the credentials before the client can
    // use them.
    if (credentialsListener) credentialsListener(issued);
    return {{"IdentityId", identityId}, {"Credentials", credentials}};
  }

  FakeResponse handleJson(const FakeRequest& request) {
    const std::string target = request.headers.get("X-Amz-Target").value_or("");
    // Refusals up to the parsing of the body come before the counting and the holds, so
    // callCount() does not see them.
    if (request.headers.get("Content-Type").value_or("") != "application/x-amz-json-1.1") {
      return errorResponse({"SerializationException", "Unsupported content type"});
    }
    const json body = json::parse(request.body, nullptr, false);
    if (!body.is_object()) return errorResponse({"SerializationException", "Malformed request body"});
    // A target reads "Service.Operation". Without a dot the whole text is taken as the service and
    // the operation is empty.
    const auto dot = target.find('.');
    const std::string service = target.substr(0, dot);
    const std::string operation = dot == std::string::npos ? "" : target.substr(dot + 1);
    ++calls[operation];
    using Handler = json (Impl::*)(const json&);
    static const std::map<std::string, Handler> kUserPool = {{"InitiateAuth", &Impl::initiateAuth},
                                                             {"RespondToAuthChallenge", &Impl::respondToAuthChallenge},
                                                             {"SignUp", &Impl::signUp},
                                                             {"ConfirmSignUp", &Impl::confirmSignUp},
                                                             {"ResendConfirmationCode", &Impl::resendConfirmationCode},
                                                             {"ForgotPassword", &Impl::forgotPassword},
                                                             {"ConfirmForgotPassword", &Impl::confirmForgotPassword},
                                                             {"GetUser", &Impl::getUser},
                                                             {"ChangePassword", &Impl::changePassword},
                                                             {"RevokeToken", &Impl::revokeToken}};
    static const std::map<std::string, Handler> kIdentityPool = {
        {"GetId", &Impl::getId}, {"GetCredentialsForIdentity", &Impl::getCredentialsForIdentity}};
    // An unknown service lands on the identity pool's table too; the test of the service name
    // below refuses it.
    const auto& table = service == "AWSCognitoIdentityProviderService" ? kUserPool : kIdentityPool;
    const auto handler = table.find(operation);
    if ((service != "AWSCognitoIdentityProviderService" && service != "AWSCognitoIdentityService") ||
        handler == table.end()) {
      return errorResponse({"UnknownOperationException", "Unknown operation " + target});
    }
    FakeResponse response;
    try {
      response = okResponse((this->*handler->second)(body));
    } catch (const ServiceError& error) {
      response = errorResponse(error);
    }
    // The operation has already run: tokens are made and counters raised while the client still
    // waits. A hold delays errors as well as successes.
    if (const auto hold = holds.find(operation); hold != holds.end()) response.hold = hold->second;
    return response;
  }

  // Shows no page: a valid request signs the hosted user in at once and goes straight back to the
  // client's redirect address.
  FakeResponse handleAuthorize(const FakeRequest& request) {
    const auto param = [&](const char* name) {
      const auto found = request.queryParams.find(name);
      return found == request.queryParams.end() ? std::string() : found->second;
    };
    const std::string redirect = param("redirect_uri");
    const std::string provider = param("identity_provider");
    // The redirect has to be a loopback address with an explicit port and end in "/callback". PKCE
    // with S256 and a state are required, not optional.
    const bool valid = param("response_type") == "code" && param("client_id") == kClientId &&
                       redirect.starts_with("http://127.0.0.1:") && redirect.ends_with("/callback") &&
                       (provider == "Google" || provider == "SignInWithApple") &&
                       param("code_challenge_method") == "S256" && !param("code_challenge").empty() &&
                       !param("state").empty() && param("scope").find("openid") != std::string::npos;
    if (!valid) return FakeResponse{.status = 400, .body = "invalid_request", .contentType = "text/plain"};
    // Created at the first sign-in that needs it, with a random password that is not kept. A user
    // of that name added earlier is used as it is.
    if (!users.contains(hostedUser)) {
      UserRecord& record = createUser(hostedUser, hexOf(randomBytes(16)));
      record.user.attributes["email"] = "federated@example.com";
    }
    const std::string code = remember(hexOf(randomBytes(16)));
    hostedCodes[code] = HostedCode{hostedUser, param("code_challenge"), redirect};
    // Escaped so that it survives in the query: a state "a&b" goes back as "a%26b" and does not
    // break into two parameters.
    gchar* state = g_uri_escape_string(param("state").c_str(), nullptr, FALSE);
    FakeResponse response{.status = 302, .body = "", .contentType = "text/plain"};
    response.headers.add("Location", redirect + "?code=" + code + "&state=" + state);
    // GLib allocated the text; the Location header has its own copy by now.
    g_free(state);
    return response;
  }

  FakeResponse handleToken(const FakeRequest& request) {
    const auto refuse = [](const char* error) {
      return FakeResponse{.status = 400, .body = json{{"error", error}}.dump(), .contentType = "application/json"};
    };
    // Compared by its start, so that a charset after the type is accepted.
    if (!request.headers.get("Content-Type").value_or("").starts_with("application/x-www-form-urlencoded")) {
      return refuse("invalid_request");
    }
    GHashTable* form = soup_form_decode(request.body.c_str());
    // An absent field becomes an empty string and is then refused like a wrong one.
    const auto value = [form](const char* name) {
      const auto* found = static_cast<const char*>(g_hash_table_lookup(form, name));
      return std::string(found == nullptr ? "" : found);
    };
    const std::string grant = value("grant_type");
    const std::string clientId = value("client_id");
    const std::string code = value("code");
    const std::string redirect = value("redirect_uri");
    const std::string verifier = value("code_verifier");
    // The values above are copies, so the table can go before the first of the early returns.
    g_hash_table_unref(form);
    if (grant != "authorization_code") return refuse("unsupported_grant_type");
    if (clientId != kClientId) return refuse("invalid_client");
    const auto found = hostedCodes.find(code);
    if (found == hostedCodes.end()) return refuse("invalid_grant");
    const HostedCode issued = found->second;
    hostedCodes.erase(found);  // single use, also when the rest is wrong
    // PKCE: the verifier's SHA-256 in base64url has to equal the challenge sent to
    // /oauth2/authorize, which shows that the same client is asking. The redirect address has to
    // be the same text as well.
    if (issued.redirectUri != redirect || base64Url(sha256(toBytes(verifier))) != issued.challenge) {
      return refuse("invalid_grant");
    }
    const std::string refreshToken = newRefreshToken(issued.username);
    const json result = authenticationResult(issued.username, refreshToken, true);
    // The same tokens as in the JSON API, under the names OAuth gives them.
    const json body = {{"access_token", result["AccessToken"]},
                       {"id_token", result["IdToken"]},
                       {"refresh_token", refreshToken},
                       {"expires_in", lifetimeSeconds},
                       {"token_type", "Bearer"}};
    return FakeResponse{.status = 200, .body = body.dump(), .contentType = "application/json"};
  }
};

FakeIdentityService::FakeIdentityService(FakeBackend& backend) : impl_(std::make_unique<Impl>(backend)) {
  // The handlers capture the heap object and not the service, so the pointer is good until impl_
  // is destroyed.
  Impl* impl = impl_.get();
  backend.on("POST", "/", [impl](const FakeRequest& request) { return impl->handleJson(request); });
  backend.on("GET", "/oauth2/authorize", [impl](const FakeRequest& request) { return impl->handleAuthorize(request); });
  backend.on("POST", "/oauth2/token", [impl](const FakeRequest& request) { return impl->handleToken(request); });
}

FakeIdentityService::~FakeIdentityService() {
  // Routes stay on the backend; answer nothing further from a dead service.
  const FakeHandler gone = [](const FakeRequest&) { return FakeResponse{.status = 503}; };
  // Later routes win over earlier ones for the same request, so these cover the handlers whose
  // pointer is about to dangle.
  impl_->backend.on("POST", "/", gone);
  impl_->backend.on("GET", "/oauth2/authorize", gone);
  impl_->backend.on("POST", "/oauth2/token", gone);
}

const std::string& FakeIdentityService::baseUrl() const { return impl_->backend.baseUrl(); }

// Bypasses the checks of signUp: neither the password's length nor the attribute names are looked
// at.
void FakeIdentityService::addUser(const std::string& username, const std::string& password,
                                  std::map<std::string, std::string> attributes, bool confirmed) {
  Impl::UserRecord& record = impl_->createUser(username, password);
  record.user.attributes = std::move(attributes);
  record.user.confirmed = confirmed;
}

// A copy of the moment: codes sent later do not appear in it, so ask again after each call.
std::optional<FakeIdentityUser> FakeIdentityService::user(const std::string& username) const {
  const auto found = impl_->users.find(username);
  if (found == impl_->users.end()) return std::nullopt;
  return found->second.user;
}

// Shows in ID tokens made from now on, those from a refresh included. An unknown username throws
// std::out_of_range.
void FakeIdentityService::setIdTokenGroups(const std::string& username, std::vector<std::string> groups) {
  impl_->users.at(username).user.idTokenGroups = std::move(groups);
}

// Tokens already issued keep their expiry. With zero, new tokens are expired from the start.
void FakeIdentityService::setTokenLifetime(std::chrono::seconds lifetime) { impl_->lifetimeSeconds = lifetime.count(); }

// Ends the sessions there are now, access tokens included; a later sign-in gets a fresh token that
// works.
void FakeIdentityService::revokeAllRefreshTokens() {
  for (auto& [token, record] : impl_->refreshTokens) record.revoked = true;
}

void FakeIdentityService::setHostedUser(std::string username) { impl_->hostedUser = std::move(username); }

// The same checks as GetUser makes, so expired and revoked tokens give no user, but no call is
// counted.
std::optional<std::string> FakeIdentityService::accessTokenUser(const std::string& accessToken) {
  try {
    return impl_->userByAccessToken(json{{"AccessToken", accessToken}}).user.username;
  } catch (const ServiceError&) {
    return std::nullopt;
  }
}

// One listener at a time: a new one replaces the old, and an empty function turns it off.
void FakeIdentityService::onCredentialsIssued(std::function<void(const platform::AwsCredentials&)> listener) {
  impl_->credentialsListener = std::move(listener);
}

// Takes the bare operation name, such as "GetUser". A second hold for the same operation replaces
// the first for later replies.
void FakeIdentityService::holdReplies(const std::string& operation, FakeHold hold) {
  impl_->holds.insert_or_assign(operation, std::move(hold));
}

std::size_t FakeIdentityService::callCount(const std::string& operation) const {
  const auto found = impl_->calls.find(operation);
  return found == impl_->calls.end() ? 0 : found->second;
}

std::size_t FakeIdentityService::refreshCount() const { return impl_->refreshes; }

// A copy in the order of issue: tokens, codes and the parts of AWS credentials, used up or not.
std::vector<std::string> FakeIdentityService::issuedSecrets() const { return impl_->secrets; }

}  // namespace tessarel::test
