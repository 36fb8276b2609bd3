/*
 * Computes AWS Signature Version 4 for a request, placed either in an Authorization header or in
 * the query of a presigned URL. Both ways end in signature(), which reduces the request to its
 * canonical text, hashes that into the string to sign and keys an HMAC with a secret derived for
 * one day, region and service. Whatever the signature must cover has to be in the request before
 * signature() runs, and the signature itself is added last.
 */
#include "platform/storage/sigv4_signer.h"

#include "platform/digest/sha256.h"
#include "platform/http/url_encoding.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <algorithm>
#include <ctime>
#include <stdexcept>

#include "platform/digest/crypto_library.h"

namespace tessarel::platform {

namespace {

constexpr std::chrono::seconds kMaxPresignExpiry{7 * 24 * 3600};

// Returns 32 raw bytes, not text: they may include zero bytes, so the length is passed explicitly
// and the result can serve as the next key.
std::string hmacSha256(std::string_view key, std::string_view data) {
  unsigned char out[EVP_MAX_MD_SIZE];
  unsigned int size = 0;
  HMAC(EVP_sha256(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(data.data()),
       data.size(), out, &size);
  return std::string(reinterpret_cast<const char*>(out), size);
}

// Changes ASCII letters only, independent of the process locale.
std::string lowerCase(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

// Trims both ends and folds each run of spaces into one, as the canonical form of a header value wants.
std::string canonicalHeaderValue(std::string_view value) {
  std::string folded;
  bool pendingSpace = false;
  for (char c : value) {
    if (c == ' ' || c == '\t') {
      // A space is only noted here and written when another character follows, which drops leading
      // and trailing ones: "  a \t b " becomes "a b".
      pendingSpace = !folded.empty();
      continue;
    }
    if (pendingSpace) folded.push_back(' ');
    pendingSpace = false;
    folded.push_back(c);
  }
  return folded;
}

// Lower-case names in sorted order, each with its values joined by ",".
std::vector<std::pair<std::string, std::string>> canonicalHeaders(const HeaderFields& headers) {
  std::vector<std::pair<std::string, std::string>> merged;
  for (const auto& [name, value] : headers) {
    std::string lower = lowerCase(name);
    std::string canonical = canonicalHeaderValue(value);
    auto found =
        std::find_if(merged.begin(), merged.end(), [&lower](const auto& field) { return field.first == lower; });
    if (found == merged.end()) {
      merged.emplace_back(std::move(lower), std::move(canonical));
    } else {
      // Repeated fields keep the order in which they were added: "X-A: 1" and "x-a: 2" become
      // "x-a" with "1,2".
      found->second += "," + canonical;
    }
  }
  // Names are unique after the merge, so the values never influence the order.
  std::sort(merged.begin(), merged.end());
  return merged;
}

// Replaces the fields of this name in any letter case; a leftover one would be joined into the
// signed value by canonicalHeaders.
void setHeader(HeaderFields& headers, std::string name, std::string value) {
  const std::string lower = lowerCase(name);
  std::erase_if(headers, [&lower](const auto& field) { return lowerCase(field.first) == lower; });
  headers.emplace_back(std::move(name), std::move(value));
}

}  // namespace

std::string awsUriEncode(std::string_view text, bool keepSlash) {
  return keepSlash ? encodePath(text) : encodeUriComponent(text);
}

std::string formatAmzDate(std::int64_t wallMillis) {
  // Whole seconds only: 1500 ms gives "19700101T000001Z". gmtime_r keeps the result in UTC, as the
  // final Z states.
  const std::time_t seconds = static_cast<std::time_t>(wallMillis / 1000);
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &parts);
  return text;
}

SigV4Signer::SigV4Signer(std::string region, std::string service)
    : region_(std::move(region)), service_(std::move(service)) {}

std::string SigV4Signer::canonicalQueryString(const QueryParams& query) {
  std::vector<std::pair<std::string, std::string>> encoded;
  encoded.reserve(query.size());
  for (const auto& [name, value] : query) encoded.emplace_back(awsUriEncode(name, false), awsUriEncode(value, false));
  // Sorting comes after encoding because the two orders can differ: "{" sorts after "a", but its
  // encoded form "%7B" sorts before it.
  std::sort(encoded.begin(), encoded.end());
  std::string text;
  for (const auto& [name, value] : encoded) {
    if (!text.empty()) text.push_back('&');
    // A parameter with an empty value still gets its "=".
    text += name + "=" + value;
  }
  return text;
}

std::string SigV4Signer::signedHeaderNames(const HeaderFields& headers) {
  std::string names;
  for (const auto& [name, value] : canonicalHeaders(headers)) {
    if (!names.empty()) names.push_back(';');
    names += name;
  }
  return names;
}

// Joins method, path, query, header lines, signed names and payload hash with newlines. Each
// header line ends in its own newline, so the extra one after the loop makes the blank line that
// the format requires. The path goes in as it stands and must already be encoded.
std::string SigV4Signer::canonicalRequest(const SigV4Request& request) {
  std::string text = request.method + "\n" + (request.path.empty() ? "/" : request.path) + "\n" +
                     canonicalQueryString(request.query) + "\n";
  for (const auto& [name, value] : canonicalHeaders(request.headers)) text += name + ":" + value + "\n";
  text += "\n" + signedHeaderNames(request.headers) + "\n" + request.payloadHash;
  return text;
}

std::string SigV4Signer::credentialScope(std::string_view date) const {
  return std::string(date) + "/" + region_ + "/" + service_ + "/aws4_request";
}

std::string SigV4Signer::stringToSign(std::string_view amzDate, std::string_view canonicalRequest) const {
  // The first eight characters of the timestamp are its date, so the scope and the signing key
  // agree on the day.
  return std::string(kSigV4Algorithm) + "\n" + std::string(amzDate) + "\n" + credentialScope(amzDate.substr(0, 8)) +
         "\n" + sha256Hex(canonicalRequest);
}

// Each HMAC result keys the next one, in the fixed order date, region, service, terminator. The
// order must match credentialScope, or the service derives another key.
std::string SigV4Signer::signingKey(std::string_view secretAccessKey, std::string_view date) const {
  const std::string dateKey = hmacSha256("AWS4" + std::string(secretAccessKey), date);
  const std::string regionKey = hmacSha256(dateKey, region_);
  const std::string serviceKey = hmacSha256(regionKey, service_);
  return hmacSha256(serviceKey, "aws4_request");
}

std::string SigV4Signer::signature(std::string_view secretAccessKey, std::string_view amzDate,
                                   const SigV4Request& request) const {
  const std::string key = signingKey(secretAccessKey, amzDate.substr(0, 8));
  const std::string mac = hmacSha256(key, stringToSign(amzDate, canonicalRequest(request)));
  return lowerHex(std::span(reinterpret_cast<const std::uint8_t*>(mac.data()), mac.size()));
}

void SigV4Signer::signHeaders(SigV4Request& request, const AwsCredentials& credentials,
                              std::string_view amzDate) const {
  // These headers are set before the names and the signature are computed, so both are covered.
  setHeader(request.headers, "X-Amz-Date", std::string(amzDate));
  if (!credentials.sessionToken.empty()) setHeader(request.headers, "X-Amz-Security-Token", credentials.sessionToken);
  const std::string authorization = std::string(kSigV4Algorithm) + " Credential=" + credentials.accessKeyId + "/" +
                                    credentialScope(amzDate.substr(0, 8)) +
                                    ", SignedHeaders=" + signedHeaderNames(request.headers) +
                                    ", Signature=" + signature(credentials.secretAccessKey, amzDate, request);
  // Added after signing, so the signature does not cover the field that carries it.
  request.headers.emplace_back("Authorization", authorization);
}

void SigV4Signer::presign(SigV4Request& request, const AwsCredentials& credentials, std::string_view amzDate,
                          std::chrono::seconds expires) const {
  // Checked before the query is touched, so a throw leaves the request unchanged; 604800 seconds
  // pass and 604801 do not.
  if (expires.count() < 1 || expires > kMaxPresignExpiry) {
    throw std::invalid_argument("a presigned URL must expire within 1 second to 7 days");
  }
  request.query.emplace_back("X-Amz-Algorithm", std::string(kSigV4Algorithm));
  request.query.emplace_back("X-Amz-Credential", credentials.accessKeyId + "/" + credentialScope(amzDate.substr(0, 8)));
  request.query.emplace_back("X-Amz-Date", std::string(amzDate));
  request.query.emplace_back("X-Amz-Expires", std::to_string(expires.count()));
  // Lists the headers that the user of the URL must send with the same values. No header is added
  // here, so the caller puts Host in the list beforehand.
  request.query.emplace_back("X-Amz-SignedHeaders", signedHeaderNames(request.headers));
  if (!credentials.sessionToken.empty()) request.query.emplace_back("X-Amz-Security-Token", credentials.sessionToken);
  // The argument is evaluated before the parameter is appended, so the signature covers all the
  // other parameters but not itself.
  request.query.emplace_back("X-Amz-Signature", signature(credentials.secretAccessKey, amzDate, request));
}

}  // namespace tessarel::platform
