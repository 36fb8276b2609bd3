/*
 * Imitates an S3-style object store in memory, behind the routes of a FakeBackend, and recomputes
 * the AWS Signature Version 4 of each request that reaches it. A request to a created bucket goes
 * to the shared State, which authenticates it, offers it to an injected fault, splits the path
 * into bucket and key, and then runs a plain object or multipart operation. Refusals leave as XML
 * errors whose codes are recorded for tests to read. Buckets must be created before requests can
 * reach them, and credentials registered before a signature can match. Tests can also place and
 * read objects directly, without signing.
 */
#include "tests/support/fake_object_store.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <cstdint>

#include "platform/async/clock.h"

namespace tessarel::test {

namespace {

// 15 minutes, or 900,000 ms, in either direction; applied to header-signed requests, while
// presigned ones are limited by their own X-Amz-Expires.
constexpr std::int64_t kAllowedSkewMillis = 15 * 60 * 1000;
// Seven days, 604,800 seconds, the longest X-Amz-Expires accepted.
constexpr std::int64_t kMaxPresignSeconds = 7 * 24 * 3600;
// 5 MiB, 5,242,880 bytes. Checked when an upload is completed and not when a part arrives, because
// only then is it known which part is last and so exempt.
constexpr std::size_t kMinimumPartSize = 5 * 1024 * 1024;
constexpr int kMaximumPartNumber = 10000;
constexpr const char* kEmptyHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";

using Params = std::vector<std::pair<std::string, std::string>>;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char can give for bytes above 0x7F.
std::string lower(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// The service's own encoding of canonical URIs and queries; written apart from the client's on purpose.
std::string encode(const std::string& text, bool keepSlash) {
  // Works byte by byte, so a multi-byte UTF-8 character becomes several escapes. With keepSlash
  // false "a b/c" gives "a%20b%2Fc"; with it true the slash stays, as a canonical path needs.
  std::string out;
  for (unsigned char c : text) {
    const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.' || c == '~' || (keepSlash && c == '/');
    if (plain) {
      out.push_back(static_cast<char>(c));
    } else {
      // Room for the percent sign, two hex digits and the terminating NUL. The digits are upper
      // case, since the signature covers this text and "%2f" would hash differently from "%2F".
      char escaped[4];
      g_snprintf(escaped, sizeof escaped, "%%%02X", c);
      out += escaped;
    }
  }
  return out;
}

// Falls back to the text as given when GLib refuses it, for instance for a broken escape such as
// "%zz". A plus sign stays a plus sign and is not read as a space.
std::string unescape(const std::string& text) {
  gchar* plain = g_uri_unescape_segment(text.data(), text.data() + text.size(), nullptr);
  std::string result = plain != nullptr ? plain : text;
  g_free(plain);
  return result;
}

// Keeps the order and any duplicates, and skips empty fields. "a=1&&uploads" gives ("a", "1") and
// ("uploads", ""), so a name without "=" still counts as present. Splitting comes before
// unescaping, so an escaped "&" or "=" stays inside its value.
Params parseQuery(const std::string& raw) {
  Params params;
  std::size_t start = 0;
  while (start < raw.size()) {
    std::size_t end = raw.find('&', start);
    if (end == std::string::npos) end = raw.size();
    const std::string field = raw.substr(start, end - start);
    if (!field.empty()) {
      const std::size_t equals = field.find('=');
      params.emplace_back(unescape(field.substr(0, equals)),
                          equals == std::string::npos ? std::string() : unescape(field.substr(equals + 1)));
    }
    start = end + 1;
  }
  return params;
}

// The first match wins when a name is repeated. An empty value is returned as an empty string,
// distinct from none, which is how a bare "?uploads" is recognised.
std::optional<std::string> param(const Params& params, const std::string& name) {
  for (const auto& [key, value] : params) {
    if (key == name) return value;
  }
  return std::nullopt;
}

// Rebuilds the query from decoded pairs, so differences in how the client escaped it disappear:
// "b=2&a=%7E" becomes "a=~&b=2". A presigned request has to leave its signature out, because the
// signature cannot cover itself.
std::string canonicalQuery(const Params& params, bool skipSignature) {
  std::vector<std::string> fields;
  for (const auto& [key, value] : params) {
    if (skipSignature && key == "X-Amz-Signature") continue;
    fields.push_back(encode(key, false) + "=" + encode(value, false));
  }
  // Sorted after encoding, so the order is that of the encoded bytes and not of the decoded names.
  std::sort(fields.begin(), fields.end());
  std::string text;
  for (const std::string& field : fields) text += (text.empty() ? "" : "&") + field;
  return text;
}

// Drops blanks at both ends and turns each inner run of spaces and tabs into one space. A blank is
// only remembered, and written when another character follows, so trailing blanks vanish: "  a \t
// b " gives "a b".
std::string trimAndFold(const std::string& value) {
  std::string out;
  bool space = false;
  for (char c : value) {
    if (c == ' ' || c == '\t') {
      space = !out.empty();
    } else {
      if (space) out.push_back(' ');
      space = false;
      out.push_back(c);
    }
  }
  return out;
}

// Keeps empty parts, so the number of parts is the number of separators plus one: "a//b" gives
// three, and an empty text gives one empty part. The check of the credential scope relies on this
// to count its fields.
std::vector<std::string> split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = text.find(separator, start);
    parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) return parts;
    start = end + 1;
  }
}

// Gives lower-case hex. The callers compare digests as plain strings, so a digest sent in upper
// case does not match.
std::string hexDigest(GChecksumType type, const std::string& data) {
  gchar* hex = g_compute_checksum_for_data(type, reinterpret_cast<const guchar*>(data.data()), data.size());
  std::string result = hex;
  g_free(hex);
  return result;
}

// Returns the 32 raw bytes, not hex, because each step of the key derivation uses the previous
// result as its key. The string may contain NUL bytes, so its size has to travel with it.
std::string fakeObjectStoreHmac(const std::string& key, const std::string& data) {
  GHmac* mac = g_hmac_new(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(key.data()), key.size());
  g_hmac_update(mac, reinterpret_cast<const guchar*>(data.data()), static_cast<gssize>(data.size()));
  guint8 digest[32];
  // In and out: the buffer's capacity on the way in, the number of bytes written on the way out.
  gsize size = sizeof digest;
  g_hmac_get_digest(mac, digest, &size);
  g_hmac_unref(mac);
  return std::string(reinterpret_cast<const char*>(digest), size);
}

std::string toHex(const std::string& raw) {
  std::string hex;
  for (unsigned char c : raw) {
    char pair[3];
    g_snprintf(pair, sizeof pair, "%02x", c);
    hex += pair;
  }
  return hex;
}

// Milliseconds since the epoch of "YYYYMMDDTHHMMSSZ"; none when malformed.
std::optional<std::int64_t> parseAmzDate(const std::string& text) {
  // The fixed length and the two letters are checked first, so the indexing below stays in range.
  // Callers also depend on this length when they take the first eight characters as the day.
  if (text.size() != 16 || text[8] != 'T' || text[15] != 'Z') return std::nullopt;
  for (std::size_t i : {0, 1, 2, 3, 4, 5, 6, 7, 9, 10, 11, 12, 13, 14}) {
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  }
  // Cannot throw here, since each position it reads has been checked to hold a digit.
  auto number = [&text](std::size_t at, std::size_t length) { return std::stoi(text.substr(at, length)); };
  GDateTime* time = g_date_time_new_utc(number(0, 4), number(4, 2), number(6, 2), number(9, 2), number(11, 2),
                                        static_cast<gdouble>(number(13, 2)));
  // Digits alone do not make a date: GLib returns null for values out of range, such as month 13
  // or hour 25.
  if (time == nullptr) return std::nullopt;
  const std::int64_t millis = g_date_time_to_unix(time) * 1000;
  g_date_time_unref(time);
  return millis;
}

// Used for text that came from the request, such as keys and header names, so that "a&b" goes out
// as "a&amp;b" and the reply stays well-formed.
std::string xmlEscape(const std::string& text) {
  gchar* escaped = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = escaped;
  g_free(escaped);
  return result;
}

// A request the store turns down, and the XML the service sends with it.
struct Rejection {
  unsigned status;
  std::string code;
  std::string message;
  // Inserted into the reply without escaping, so whoever fills it must escape the values inside.
  // Stays empty when the initialiser leaves it out.
  std::string details;  // further elements, already XML
};

// The status and content type are set either way; withBody is false for HEAD, whose replies carry
// no body.
FakeResponse fakeObjectStoreErrorResponse(const Rejection& rejection, bool withBody) {
  FakeResponse response;
  response.status = rejection.status;
  response.contentType = "application/xml";
  if (withBody) {
    response.body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Error><Code>" + rejection.code + "</Code><Message>" +
                    xmlEscape(rejection.message) + "</Message>" + rejection.details +
                    "<RequestId>FAKE0000000000000</RequestId></Error>";
  }
  return response;
}

// The parts listed in a CompleteMultipartUpload document.
struct ListedPart {
  int number = 0;
  std::string etag;
};

// State passed through the GLib callbacks as their user data: the parts found so far, and the text
// gathered since the last start or end tag.
struct PartListScan {
  std::vector<ListedPart> parts;
  std::string element;
  std::string text;
};

// Reads the parts in document order and leaves judging order, numbers and tags to completeUpload.
// Returns none for XML that is not well-formed, but an empty list for well-formed XML without a
// Part. Other elements are ignored.
std::optional<std::vector<ListedPart>> parsePartList(const std::string& xml) {
  static const GMarkupParser kParser{
      +[](GMarkupParseContext*, const char* name, const char**, const char**, gpointer data, GError**) {
        auto* scan = static_cast<PartListScan*>(data);
        scan->element = name;
        scan->text.clear();
        // Opens a new entry that the PartNumber and ETag end tags then fill in, in either order. A
        // Part that lacks one keeps the default, 0 or an empty tag.
        if (scan->element == "Part") scan->parts.emplace_back();
      },
      +[](GMarkupParseContext*, const char* name, gpointer data, GError**) {
        auto* scan = static_cast<PartListScan*>(data);
        // Elements that close before the first Part have no entry to fill, and back() on an empty
        // vector would be undefined.
        if (scan->parts.empty()) return;
        // Text that is not a number becomes 0, which no stored part can have, so completing the
        // upload then fails with InvalidPart.
        if (std::string_view(name) == "PartNumber") scan->parts.back().number = std::atoi(scan->text.c_str());
        if (std::string_view(name) == "ETag") scan->parts.back().etag = scan->text;
        scan->text.clear();
      },
      +[](GMarkupParseContext*, const char* text, gsize size, gpointer data, GError**) {
        // Appends, because GLib may deliver the text of one element in several calls. Entities are
        // already decoded, so an ETag written with &quot; arrives with real quotes.
        static_cast<PartListScan*>(data)->text.append(text, size);
      },
      nullptr, nullptr};
  PartListScan scan;
  GMarkupParseContext* context = g_markup_parse_context_new(&kParser, G_MARKUP_DEFAULT_FLAGS, &scan, nullptr);
  // Both calls are needed: the second one reports a document that stops before its elements are
  // closed.
  const bool ok = g_markup_parse_context_parse(context, xml.data(), static_cast<gssize>(xml.size()), nullptr) &&
                  g_markup_parse_context_end_parse(context, nullptr);
  g_markup_parse_context_free(context);
  if (!ok) return std::nullopt;
  return scan.parts;
}

// The quotes belong to the tag. It is stored, sent and compared with them, so a part listed
// without quotes does not match.
std::string md5Etag(const std::string& body) { return "\"" + hexDigest(G_CHECKSUM_MD5, body) + "\""; }

}  // namespace

// All that the store holds, kept apart from FakeObjectStore so that the route handlers can share
// ownership of it. The handlers keep it alive even after the FakeObjectStore itself is gone.
struct FakeObjectStore::State {
  struct Upload {
    std::string bucket;
    std::string key;
    std::string contentType;
    // By part number, so sending a part again replaces the earlier one, and parts may arrive in
    // any order.
    std::map<int, FakeStoredObject> parts;
  };

  std::string region;
  std::map<std::string, platform::AwsCredentials> credentials;  // by access key id
  std::map<std::string, std::map<std::string, FakeStoredObject>> buckets;
  std::map<std::string, Upload> uploads;  // by upload id
  // Only counts up, so an id is not reused: a completed or aborted upload's id keeps answering
  // NoSuchUpload.
  int nextUpload = 1;
  std::vector<std::string> rejections;
  // Consulted after authentication has passed. An empty function means no faults, and a result of
  // none lets the request go on as usual.
  std::function<std::optional<FakeResponse>(const FakeRequest&)> fault;

  // The way refusals leave the store, so that each one is recorded. Replies made by the fault hook
  // do not pass through here and are not listed in rejections.
  FakeResponse reject(const Rejection& rejection, const FakeRequest& request) {
    rejections.push_back(rejection.code);
    return fakeObjectStoreErrorResponse(rejection, request.method != "HEAD");
  }

  // The canonical request and string to sign the service computes, and the signature they give.
  struct Expected {
    std::string canonicalRequest;
    std::string stringToSign;
    std::string signature;
  };

  // Computes the signature from what arrived, using the client's own choice and order of signed
  // headers. The result keeps the intermediate texts too, so that a mismatch can be answered with
  // both and compared with the client's.
  Expected expect(const FakeRequest& request, const Params& query, bool presigned,
                  const std::vector<std::string>& signedHeaders, const std::string& payloadHash,
                  const std::string& amzDate, const std::string& scope, const std::string& secret) const {
    std::string canonicalHeaders;
    for (const std::string& name : signedHeaders) {
      // Several values of one header are joined with commas in the order they came. A name that
      // was listed as signed but not sent contributes an empty value, so the signature differs
      // unless the client signed it empty as well.
      std::string joined;
      for (const std::string& value : request.headers.all(name)) {
        joined += (joined.empty() ? "" : ",") + trimAndFold(value);
      }
      canonicalHeaders += name + ":" + joined + "\n";
    }
    std::string names;
    for (const std::string& name : signedHeaders) names += (names.empty() ? "" : ";") + name;
    Expected expected;
    // From the path as it came on the wire, so that a path changed on the way fails as it does at the service.
    expected.canonicalRequest = request.method + "\n" + encode(unescape(request.rawPath), true) + "\n" +
                                canonicalQuery(query, presigned) + "\n" + canonicalHeaders + "\n" + names + "\n" +
                                payloadHash;
    expected.stringToSign =
        "AWS4-HMAC-SHA256\n" + amzDate + "\n" + scope + "\n" + hexDigest(G_CHECKSUM_SHA256, expected.canonicalRequest);
    // The signing key is a chain of HMACs over day, region, service and a fixed ending, each keyed
    // with the one before. Changing the order or turning a step into hex would give a different
    // key.
    const std::string dateKey = fakeObjectStoreHmac("AWS4" + secret, amzDate.substr(0, 8));
    const std::string signingKey =
        fakeObjectStoreHmac(fakeObjectStoreHmac(fakeObjectStoreHmac(dateKey, region), "s3"), "aws4_request");
    expected.signature = toHex(fakeObjectStoreHmac(signingKey, expected.stringToSign));
    return expected;
  }

  // Checks the request's authentication; the rejection to answer when it fails.
  std::optional<Rejection> authenticate(const FakeRequest& request) const {
    // The order of the checks decides which error a request with several faults gets: form and
    // time first, then scope, key id, token and expiry, then signed headers, and the signature
    // last.
    const Params query = parseQuery(request.query);
    const std::optional<std::string> authorization = request.headers.get("Authorization");
    const bool presigned = param(query, "X-Amz-Algorithm").has_value();
    if (authorization && presigned) {
      return Rejection{400, "InvalidArgument",
                       "Only one auth mechanism allowed; only the X-Amz-Algorithm query "
                       "parameter, Signature query string parameter or the Authorization "
                       "header should be specified"};
    }
    if (!authorization && !presigned) return Rejection{403, "AccessDenied", "Access Denied"};

    std::string credential, signedList, signature, amzDate, payloadHash, token;
    // Read once, so that the time limits of the request and the expiry of the credentials are
    // judged at the same moment.
    const std::int64_t now = platform::Clock::current().wallMillis();
    if (presigned) {
      if (param(query, "X-Amz-Algorithm") != "AWS4-HMAC-SHA256") {
        return Rejection{400, "AuthorizationQueryParametersError",
                         "X-Amz-Algorithm only supports \"AWS4-HMAC-SHA256\""};
      }
      credential = param(query, "X-Amz-Credential").value_or("");
      signedList = param(query, "X-Amz-SignedHeaders").value_or("");
      signature = param(query, "X-Amz-Signature").value_or("");
      amzDate = param(query, "X-Amz-Date").value_or("");
      token = param(query, "X-Amz-Security-Token").value_or("");
      // A presigned URL is made before the body is known, so this fixed word stands in the
      // canonical request in place of a hash.
      payloadHash = "UNSIGNED-PAYLOAD";
      const std::string expires = param(query, "X-Amz-Expires").value_or("");
      // A missing value becomes -1 and is refused by the range check below, as is text that does
      // not start with a number, which parses as 0.
      const std::int64_t seconds = expires.empty() ? -1 : g_ascii_strtoll(expires.c_str(), nullptr, 10);
      if (seconds < 1 || seconds > kMaxPresignSeconds) {
        return Rejection{400, "AuthorizationQueryParametersError",
                         "X-Amz-Expires must be non-negative and less than a week (in seconds)"};
      }
      const std::optional<std::int64_t> signedAt = parseAmzDate(amzDate);
      if (!signedAt)
        return Rejection{400, "AuthorizationQueryParametersError", "X-Amz-Date must be in the ISO8601 Long Format"};
      // The last moment still counts: with X-Amz-Expires=60 a request is accepted 60,000 ms after
      // signing and refused at 60,001.
      if (now > *signedAt + seconds * 1000) return Rejection{403, "AccessDenied", "Request has expired"};
    } else {
      const std::string prefix = "AWS4-HMAC-SHA256 ";
      if (!authorization->starts_with(prefix)) {
        return Rejection{400, "InvalidArgument", "Unsupported Authorization Type"};
      }
      // Fields may come in any order and with blanks after the commas. Each is cut at its first
      // "=", and names not known here are ignored.
      for (const std::string& field : split(authorization->substr(prefix.size()), ',')) {
        const std::string trimmed = trimAndFold(field);
        const std::size_t equals = trimmed.find('=');
        if (equals == std::string::npos) continue;
        const std::string name = trimmed.substr(0, equals);
        const std::string value = trimmed.substr(equals + 1);
        if (name == "Credential") credential = value;
        if (name == "SignedHeaders") signedList = value;
        if (name == "Signature") signature = value;
      }
      if (credential.empty() || signedList.empty() || signature.empty()) {
        return Rejection{400, "AuthorizationHeaderMalformed",
                         "The authorization header is malformed; the "
                         "Credential, SignedHeaders and Signature are required."};
      }
      amzDate = request.headers.get("x-amz-date").value_or("");
      token = request.headers.get("x-amz-security-token").value_or("");
      const std::optional<std::int64_t> signedAt = parseAmzDate(amzDate);
      if (!signedAt) {
        return Rejection{403, "AccessDenied", "AWS authentication requires a valid Date or x-amz-date header"};
      }
      // Exactly 15 minutes off is still accepted, in the past or in the future.
      if (*signedAt < now - kAllowedSkewMillis || *signedAt > now + kAllowedSkewMillis) {
        return Rejection{403, "RequestTimeTooSkewed",
                         "The difference between the request time and the current time is too large."};
      }
      const std::optional<std::string> contentHash = request.headers.get("x-amz-content-sha256");
      if (!contentHash) {
        return Rejection{400, "InvalidRequest", "Missing required header for this request: x-amz-content-sha256"};
      }
      payloadHash = *contentHash;
      // Compared with the body that arrived, so a body changed on the way is reported as such
      // before the signature is looked at. The header value, whichever form it has, then goes into
      // the canonical request.
      if (payloadHash != "UNSIGNED-PAYLOAD" && payloadHash != hexDigest(G_CHECKSUM_SHA256, request.body)) {
        return Rejection{400, "XAmzContentSHA256Mismatch",
                         "The provided 'x-amz-content-sha256' header does not match what was computed."};
      }
    }

    const std::vector<std::string> scope = split(credential, '/');
    // The five fields are key id, day, region, service and the fixed ending. The day must agree
    // with the request's timestamp, because the signing key is derived from it. substr is in
    // range, as both branches have parsed amzDate by now.
    if (scope.size() != 5 || scope[4] != "aws4_request" || scope[3] != "s3" || scope[1] != amzDate.substr(0, 8)) {
      return Rejection{400, "AuthorizationHeaderMalformed",
                       "The authorization header is malformed; the Credential is mal-formed."};
    }
    // Has its own message naming both regions; without this check a wrong region would show up
    // only as a signature mismatch, since the key is derived from the store's region.
    if (scope[2] != region) {
      return Rejection{
          400, "AuthorizationHeaderMalformed",
          "The authorization header is malformed; the region '" + scope[2] + "' is wrong; expecting '" + region + "'"};
    }
    const auto known = credentials.find(scope[0]);
    if (known == credentials.end()) {
      return Rejection{403, "InvalidAccessKeyId", "The AWS Access Key Id you provided does not exist in our records."};
    }
    // A request without a token is compared as an empty one, so leaving out the token of temporary
    // credentials is refused too.
    if (token != known->second.sessionToken) {
      return Rejection{403, "InvalidToken", "The provided token is malformed or otherwise invalid."};
    }
    // Unlike the presigned limit, the expiry moment itself already counts as expired. Credentials
    // without an expiration do not run out.
    if (known->second.expiration && now >= *known->second.expiration) {
      return Rejection{400, "ExpiredToken", "The provided token has expired."};
    }

    const std::vector<std::string> signedHeaders = split(signedList, ';');
    if (std::find(signedHeaders.begin(), signedHeaders.end(), "host") == signedHeaders.end()) {
      return Rejection{403, "AccessDenied", "Signature Version 4 requires the host header to be signed"};
    }
    // Applies to header-signed and presigned requests alike. Sent names are lowered before the
    // search, so the signed list has to hold them in lower case.
    for (const auto& [name, value] : request.headers.fields()) {
      const std::string lowered = lower(name);
      if (lowered.starts_with("x-amz-") &&
          std::find(signedHeaders.begin(), signedHeaders.end(), lowered) == signedHeaders.end()) {
        return Rejection{403, "AccessDenied", "There were headers present in the request which were not signed",
                         "<HeadersNotSigned>" + xmlEscape(lowered) + "</HeadersNotSigned>"};
      }
    }

    const Expected expected = expect(request, query, presigned, signedHeaders, payloadHash, amzDate,
                                     scope[1] + "/" + scope[2] + "/s3/aws4_request", known->second.secretAccessKey);
    if (signature != expected.signature) {
      return Rejection{403, "SignatureDoesNotMatch",
                       "The request signature we calculated does not match the signature you provided. Check your "
                       "key and signing method.",
                       "<AWSAccessKeyId>" + xmlEscape(scope[0]) + "</AWSAccessKeyId><StringToSign>" +
                           xmlEscape(expected.stringToSign) + "</StringToSign><SignatureProvided>" +
                           xmlEscape(signature) + "</SignatureProvided><CanonicalRequest>" +
                           xmlEscape(expected.canonicalRequest) + "</CanonicalRequest>"};
    }
    return std::nullopt;
  }

  // Handles a request in a fixed order: authentication, injected fault, bucket, key, multipart
  // operations, plain object operations. The multipart cases must come first, because a part
  // upload is also a PUT on the key and would otherwise overwrite the object.
  FakeResponse serve(const FakeRequest& request) {
    if (std::optional<Rejection> rejection = authenticate(request)) return reject(*rejection, request);
    if (fault) {
      if (std::optional<FakeResponse> injected = fault(request)) return *injected;
    }
    // The bucket and key from the path as sent: the service keeps dot segments, so "a/../b" is a key of its own.
    const std::size_t slash = request.rawPath.find('/', 1);
    // For "/photos/a/b" the slash is at 7, so the bucket is the 6 characters "photos" and the key
    // is "a/b". Without a second slash the length is npos and the rest of the path is the bucket.
    const std::string bucket = unescape(request.rawPath.substr(1, slash == std::string::npos ? slash : slash - 1));
    if (!buckets.contains(bucket)) {
      return reject(Rejection{404, "NoSuchBucket", "The specified bucket does not exist",
                              "<BucketName>" + xmlEscape(bucket) + "</BucketName>"},
                    request);
    }
    // Cut from the raw path first and decoded afterwards, so escapes in the key cannot move the
    // border between bucket and key.
    const std::string key = slash == std::string::npos ? std::string() : unescape(request.rawPath.substr(slash + 1));
    const Params query = parseQuery(request.query);
    const std::optional<std::string> uploadId = param(query, "uploadId");
    if (key.empty()) return reject(Rejection{501, "NotImplemented", "Bucket operations are not implemented"}, request);
    if (request.method == "POST" && param(query, "uploads")) return createUpload(bucket, key, request);
    if (uploadId) {
      const auto upload = uploads.find(*uploadId);
      // An id is valid only together with the bucket and key it was created for; with another key
      // it answers as if it did not exist.
      if (upload == uploads.end() || upload->second.bucket != bucket || upload->second.key != key) {
        return reject(Rejection{404, "NoSuchUpload",
                                "The specified upload does not exist. The upload ID may be invalid, or the upload "
                                "may have been aborted or completed.",
                                "<UploadId>" + xmlEscape(*uploadId) + "</UploadId>"},
                      request);
      }
      if (request.method == "PUT") return uploadPart(upload->second, param(query, "partNumber"), request);
      if (request.method == "POST") return completeUpload(upload, request);
      if (request.method == "DELETE") {
        // Aborting drops the parts with the upload. An object already stored under the key is
        // untouched.
        uploads.erase(upload);
        return FakeResponse{.status = 204};
      }
    }
    if (request.method == "PUT") {
      FakeStoredObject stored{request.body, request.headers.get("Content-Type").value_or("binary/octet-stream"),
                              md5Etag(request.body)};
      FakeResponse response;
      // Has to precede the move below, which leaves the stored value's tag unspecified.
      response.headers.add("ETag", stored.etag);
      buckets[bucket][key] = std::move(stored);
      return response;
    }
    if (request.method == "GET" || request.method == "HEAD") {
      const auto& objects = buckets[bucket];
      const auto found = objects.find(key);
      if (found == objects.end()) {
        return reject(
            Rejection{404, "NoSuchKey", "The specified key does not exist.", "<Key>" + xmlEscape(key) + "</Key>"},
            request);
      }
      FakeResponse response{.status = 200, .body = found->second.body, .contentType = found->second.contentType};
      response.headers.add("ETag", found->second.etag);
      return response;
    }
    if (request.method == "DELETE") {
      // Erasing a missing key does nothing, so deleting an object that is not there also answers
      // 204.
      buckets[bucket].erase(key);
      return FakeResponse{.status = 204};
    }
    return reject(Rejection{405, "MethodNotAllowed", "The specified method is not allowed against this resource."},
                  request);
  }

  FakeResponse createUpload(const std::string& bucket, const std::string& key, const FakeRequest& request) {
    const std::string id = "fake-upload-" + std::to_string(nextUpload++);
    // The content type is taken from this request and given to the finished object; the types sent
    // with the parts are not used.
    uploads[id] = Upload{bucket, key, request.headers.get("Content-Type").value_or("binary/octet-stream"), {}};
    return FakeResponse{.status = 200,
                        .body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<InitiateMultipartUploadResult><Bucket>" +
                                xmlEscape(bucket) + "</Bucket><Key>" + xmlEscape(key) + "</Key><UploadId>" + id +
                                "</UploadId></InitiateMultipartUploadResult>",
                        .contentType = "application/xml"};
  }

  FakeResponse uploadPart(Upload& upload, const std::optional<std::string>& partNumber, const FakeRequest& request) {
    // A missing or non-numeric partNumber becomes 0 and falls to the range check, so a PUT with an
    // uploadId is never taken for a plain object.
    const int number = partNumber ? std::atoi(partNumber->c_str()) : 0;
    if (number < 1 || number > kMaximumPartNumber) {
      return reject(Rejection{400, "InvalidArgument", "Part number must be an integer between 1 and 10000, inclusive"},
                    request);
    }
    FakeStoredObject part{request.body, {}, md5Etag(request.body)};
    FakeResponse response;
    response.headers.add("ETag", part.etag);
    upload.parts[number] = std::move(part);
    return response;
  }

  // Joins the listed parts into one object. Nothing is changed until the whole list has passed, so
  // after a refusal the upload stays open and can be completed again with a corrected list. Parts
  // that were sent but not listed are dropped.
  FakeResponse completeUpload(std::map<std::string, Upload>::iterator upload, const FakeRequest& request) {
    const std::optional<std::vector<ListedPart>> listed = parsePartList(request.body);
    if (!listed || listed->empty()) {
      return reject(Rejection{400, "MalformedXML",
                              "The XML you provided was not well-formed or did not validate "
                              "against our published schema"},
                    request);
    }
    std::string body;
    std::string digests;
    for (std::size_t i = 0; i < listed->size(); ++i) {
      const ListedPart& wanted = (*listed)[i];
      // Strictly ascending, with gaps allowed: 1, 3 passes, while 2, 2 and 3, 1 are refused.
      if (i > 0 && wanted.number <= (*listed)[i - 1].number) {
        return reject(Rejection{400, "InvalidPartOrder", "The list of parts was not in ascending order."}, request);
      }
      const auto part = upload->second.parts.find(wanted.number);
      if (part == upload->second.parts.end() || part->second.etag != wanted.etag) {
        return reject(Rejection{400, "InvalidPart", "One or more of the specified parts could not be found."}, request);
      }
      // The last listed part may be of any size, and so may the only one.
      if (i + 1 < listed->size() && part->second.body.size() < kMinimumPartSize) {
        return reject(Rejection{400, "EntityTooSmall", "Your proposed upload is smaller than the minimum allowed size"},
                      request);
      }
      body += part->second.body;
      const std::string hex = hexDigest(G_CHECKSUM_MD5, part->second.body);
      // Turns each part's hex digest back into its 16 raw bytes, because the combined tag is the
      // MD5 of the raw digests and not of their hex text.
      for (std::size_t at = 0; at < hex.size(); at += 2) {
        digests.push_back(static_cast<char>(std::stoi(hex.substr(at, 2), nullptr, 16)));
      }
    }
    // For two parts this hashes 32 bytes and ends in "-2" inside the quotes. It therefore differs
    // from the plain MD5 tag that the same body gets from a single PUT.
    const std::string etag = "\"" + hexDigest(G_CHECKSUM_MD5, digests) + "-" + std::to_string(listed->size()) + "\"";
    // A copy, because erasing the upload invalidates the iterator while its bucket, key and
    // content type are still needed.
    const Upload done = upload->second;
    uploads.erase(upload);
    buckets[done.bucket][done.key] = FakeStoredObject{std::move(body), done.contentType, etag};
    return FakeResponse{.status = 200,
                        .body = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<CompleteMultipartUploadResult><Bucket>" +
                                xmlEscape(done.bucket) + "</Bucket><Key>" + xmlEscape(done.key) + "</Key><ETag>" +
                                xmlEscape(etag) + "</ETag></CompleteMultipartUploadResult>",
                        .contentType = "application/xml"};
  }
};

// The region must equal the one clients sign for: it is compared with their credential scope and
// goes into the signing key.
FakeObjectStore::FakeObjectStore(FakeBackend& backend, std::string region)
    : backend_(backend), state_(std::make_shared<State>()) {
  state_->region = std::move(region);
}

// Adding the same access key id again replaces the earlier entry, token and expiration included.
void FakeObjectStore::addCredentials(const platform::AwsCredentials& credentials) {
  state_->credentials[credentials.accessKeyId] = credentials;
}

void FakeObjectStore::createBucket(const std::string& bucket) {
  // Creates the bucket when it is missing and keeps its objects when it exists.
  state_->buckets[bucket];
  for (const char* method : {"GET", "HEAD", "PUT", "POST", "DELETE"}) {
    // The trailing slash keeps "photos" from also catching "/photos2/". The lambda holds its own
    // shared pointer to the state and not this object, which may be destroyed before the backend.
    backend_.onPrefix(method, "/" + bucket + "/",
                      [state = state_](const FakeRequest& request) { return state->serve(request); });
  }
}

// Stores directly, without credentials, signature or fault hook. It creates the bucket entry if
// needed but registers no routes, so requests can reach the object only once createBucket has been
// called for that bucket.
void FakeObjectStore::putObject(const std::string& bucket, const std::string& key, std::string body,
                                std::string contentType) {
  // Taken before the body is moved into the stored object.
  std::string etag = md5Etag(body);
  state_->buckets[bucket][key] = FakeStoredObject{std::move(body), std::move(contentType), std::move(etag)};
}

// Returns a copy, so later requests do not change what a test holds. Looks up with find, so that
// asking for an unknown bucket does not create it.
std::optional<FakeStoredObject> FakeObjectStore::object(const std::string& bucket, const std::string& key) const {
  const auto found = state_->buckets.find(bucket);
  if (found == state_->buckets.end()) return std::nullopt;
  const auto object = found->second.find(key);
  if (object == found->second.end()) return std::nullopt;
  return object->second;
}

// Counts uploads that were started and neither completed nor aborted, including those whose
// completion was refused.
std::size_t FakeObjectStore::openUploads() const { return state_->uploads.size(); }

std::vector<std::string> FakeObjectStore::rejections() const { return state_->rejections; }

// Replaces the previous hook and takes effect from the next request, for buckets already created
// too, because their handlers share this state. An empty function removes it.
void FakeObjectStore::setFault(std::function<std::optional<FakeResponse>(const FakeRequest&)> fault) {
  state_->fault = std::move(fault);
}

}  // namespace tessarel::test
