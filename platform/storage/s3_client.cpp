/*
 * Turns storage operations into signed S3 requests and their answers into bytes, files, object
 * facts or S3Error. Each operation fills an S3Request and gives it to send(), which gets
 * credentials, hashes the body on a worker, signs, and passes the message to exchange();
 * presigning takes the same signer but sends nothing to the storage service. Large uploads run as
 * a series of such requests, one after another. The coroutines are free functions that share the
 * Core by shared pointer, so they can unwind after the client is gone; its destructor cancels the
 * Core's scope, which ends their transfers.
 */
#include "platform/storage/s3_client.h"

#include <glib.h>

#include <algorithm>
#include <filesystem>
#include <span>
#include <stdexcept>

#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "platform/digest/sha256.h"
#include "platform/http/http_transport.h"
#include "platform/http/transport_error.h"
#include "platform/http/url_encoding.h"
#include "platform/storage/s3_error.h"
#include "platform/storage/sigv4_signer.h"

namespace tessarel::platform {

namespace {

constexpr std::string_view kEmptyPayloadHash = "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855";
// Credentials are renewed this long before they expire, so that none expires while a request is on its way.
constexpr std::int64_t kCredentialsRenewalMarginMillis = 5 * 60 * 1000;
// The service accepts at most this many parts in one upload.
constexpr std::size_t kMaximumParts = 10000;

using SharedBytes = std::shared_ptr<const Bytes>;

// A request body: a slice of a shared buffer, so that parts need no copies, or of a file, read from the disk as it
// is hashed and sent, so that memory does not grow with its size.
struct S3Body {
  // Null for a file body. A default body has neither buffer nor file, and its length of 0 is what
  // marks it as empty.
  SharedBytes bytes;
  std::optional<std::filesystem::path> file;
  // Counted from the start of the whole buffer or file, also in a slice of a slice.
  std::uint64_t offset = 0;
  std::uint64_t length = 0;

  [[nodiscard]] static S3Body of(SharedBytes bytes) {
    // Read first, because the move below leaves `bytes` null.
    const std::uint64_t length = bytes->size();
    return S3Body{std::move(bytes), std::nullopt, 0, length};
  }
  // Offsets add up: a slice from 5 of a body that starts at 10 starts at 15. The caller keeps from
  // + count within the length, as uploadParts does by shortening the last part.
  [[nodiscard]] S3Body slice(std::uint64_t from, std::uint64_t count) const {
    S3Body part = *this;
    part.offset = offset + from;
    part.length = count;
    return part;
  }
};

// One storage request before it is signed.
struct S3Request {
  std::string method;
  std::string bucket;
  std::string key;
  // Chooses the default host and enters the signature. objectRequest fills in the configured
  // region; the download operations may replace it.
  std::string region;
  QueryParams query;
  std::string contentType;
  S3Body body;
  CancellationToken cancellation;
  std::size_t maxBodyBytes = HttpRequest::kDefaultMaxBodyBytes;
};

// What the operations read of an answer.
struct HttpAnswer {
  int status = 0;
  Bytes body;
  std::string etag;
  std::string contentType;
  // Taken from the Content-Length header, not from `body`: the answer to a HEAD request states the
  // object's size but carries no body. 0 when the header is missing.
  std::uint64_t contentLength = 0;
};

std::string headerOf(const HttpHeaderMap& headers, const std::string& lowerCaseName) {
  const auto found = headers.find(lowerCaseName);
  return found == headers.end() ? std::string() : found->second;
}

HttpAnswer answerOf(HttpRawResponse raw) {
  HttpAnswer answer;
  answer.status = raw.statusCode;
  answer.body.assign(raw.body.begin(), raw.body.end());
  answer.etag = headerOf(raw.headers, "etag");
  answer.contentType = headerOf(raw.headers, "content-type");
  const std::string length = headerOf(raw.headers, "content-length");
  // Text that does not start with a number also gives 0.
  answer.contentLength = length.empty() ? 0 : g_ascii_strtoull(length.c_str(), nullptr, 10);
  return answer;
}

struct Endpoint {
  std::string scheme;
  std::string host;
  // -1 when the URL names no port; hostHeader takes a negative port as the scheme's default.
  int port = -1;
};

// Keeps the scheme, host and port only; a path in the URL plays no part in requests. Throws
// std::invalid_argument for text that is no URL, has no host or has another scheme.
Endpoint parseEndpoint(const std::string& text) {
  GUri* uri = g_uri_parse(text.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (uri == nullptr || g_uri_get_host(uri) == nullptr ||
      (std::string_view(g_uri_get_scheme(uri)) != "http" && std::string_view(g_uri_get_scheme(uri)) != "https")) {
    if (uri != nullptr) g_uri_unref(uri);
    throw std::invalid_argument("the storage endpoint must be an http or https URL");
  }
  // GLib owns these strings and frees them with `uri`, so they are copied into the endpoint before
  // the unref.
  Endpoint endpoint{g_uri_get_scheme(uri), g_uri_get_host(uri), g_uri_get_port(uri)};
  g_uri_unref(uri);
  return endpoint;
}

std::string bodyText(const Bytes& body) { return std::string(body.begin(), body.end()); }

}  // namespace

// What the client shares with its running coroutines. Each of them holds a shared_ptr, so the
// transport and the credential cache last until the last one has ended.
struct S3Client::Core {
  S3ClientConfig config;
  // Not owned: it must outlive the client and also any operation still running that may ask it.
  CredentialsProvider& provider;
  // Signed requests go nowhere else, and bodies must arrive as stored.
  HttpTransport transport{HttpTransportOptions{.followRedirects = false, .decodeContent = false}};
  CancellationScope cancellation;
  // The last credentials received; empty at first and again after the service has answered
  // ExpiredToken.
  std::optional<AwsCredentials> credentials;
  // The latest question to the provider, which may have been answered already.
  Future<AwsCredentials> pendingCredentials;

  Core(S3ClientConfig c, CredentialsProvider& p) : config(std::move(c)), provider(p) {}

  [[nodiscard]] Endpoint endpointFor(const std::string& region) const {
    return parseEndpoint(config.endpoint.empty() ? "https://s3." + region + ".amazonaws.com" : config.endpoint);
  }
};

namespace {

using Core = S3Client::Core;

// Credentials without an expiration stay fresh. With the margin of 300,000 ms, those that expire
// at 1,000,000 are fresh at 699,999 and due for renewal at 700,000.
bool stillFresh(const AwsCredentials& credentials) {
  return !credentials.expiration ||
         Clock::current().wallMillis() < *credentials.expiration - kCredentialsRenewalMarginMillis;
}

Future<AwsCredentials> fetchCredentials(std::shared_ptr<Core> core) {
  Future<AwsCredentials> asking = core->provider.credentials();
  AwsCredentials credentials = co_await asking;
  // Reached only on success; a failed question throws at the co_await and leaves the cache as it
  // was.
  core->credentials = credentials;
  co_return credentials;
}

// Concurrent requests share one question to the provider.
Future<AwsCredentials> currentCredentials(std::shared_ptr<Core> core) {
  if (core->credentials && stillFresh(*core->credentials)) co_return *core->credentials;
  // An invalid future means that nothing was asked yet. A finished one is replaced even if it
  // failed, so one failure is not handed to later requests.
  if (!core->pendingCredentials.valid() || core->pendingCredentials.isReady()) {
    core->pendingCredentials = fetchCredentials(core);
  }
  // A handle of its own, because another request may replace the Core's member before this
  // coroutine resumes.
  Future<AwsCredentials> pending = core->pendingCredentials;
  co_return co_await pending;
}

// Transport failures are the storage client's own errors; a cancellation stays one. With a destination, a 2xx body
// goes to that file as it arrives and the answer's body is empty.
Future<HttpAnswer> exchange(std::shared_ptr<Core> core, HttpRequest request, CancellationToken cancellation,
                            std::optional<std::filesystem::path> destination) {
  // Ends the request when the client goes or the caller cancels.
  CancellationScope both{core->cancellation.token(), cancellation};
  Future<HttpRawResponse> sending =
      destination
          ? core->transport.download(std::move(request), std::move(*destination), std::nullopt,
                                     HttpTimeLimitScope::wholeResponse, both.token())
          : core->transport.send(std::move(request), std::nullopt, HttpTimeLimitScope::wholeResponse, both.token());
  try {
    HttpRawResponse raw = co_await sending;
    co_return answerOf(std::move(raw));
  } catch (const GlibError& error) {
    // Status 0 tells that the failure came from the transport and not from an answer of the
    // service.
    throw S3Error("RequestFailed", 0, error.what());
  }
}

Future<std::string> payloadHash(S3Body body) {
  // Needs neither buffer nor file, so a request without a body skips the worker.
  if (body.length == 0) co_return std::string(kEmptyPayloadHash);
  // Hashing a large body would hold up the main loop. The slice moves into the work and keeps its
  // shared buffer alive there.
  Future<std::string> hashing = runOnWorker(
      [](S3Body slice) {
        // The file is read here for the hash and again when it is sent. It must not change in
        // between, or the body no longer matches the signed hash and the service refuses it.
        if (slice.file) return sha256FileRangeHex(*slice.file, slice.offset, slice.length);
        return sha256Hex(std::span(slice.bytes->data() + slice.offset, static_cast<std::size_t>(slice.length)));
      },
      std::move(body));
  co_return co_await hashing;
}

// Names the port only when it differs from the scheme's default: https with 443 gives the bare
// host, http with 9000 gives host:9000. The signed Host header and the URL both take it from here,
// so they agree.
std::string hostHeader(const Endpoint& endpoint, const std::string& host) {
  const bool defaultPort = endpoint.port < 0 || (endpoint.scheme == "http" && endpoint.port == 80) ||
                           (endpoint.scheme == "https" && endpoint.port == 443);
  return defaultPort ? host : host + ":" + std::to_string(endpoint.port);
}

// The host name and path of an object under the configured addressing style.
std::pair<std::string, std::string> hostAndPath(const Core& core, const Endpoint& endpoint, const std::string& bucket,
                                                const std::string& key) {
  const std::string encodedKey = encodePath(key);
  // For bucket media, key a.txt and host localhost, path style gives localhost and /media/a.txt;
  // the other style gives media.localhost and /a.txt.
  if (core.config.pathStyle) return {endpoint.host, "/" + encodePathSegment(bucket) + "/" + encodedKey};
  return {bucket + "." + endpoint.host, "/" + encodedKey};
}

// Uses the path and the canonical query string of the signed request, so that what is sent is
// spelled as it was signed.
std::string requestUrl(const Endpoint& endpoint, const std::string& host, const SigV4Request& signable) {
  std::string url = endpoint.scheme + "://" + hostHeader(endpoint, host) + signable.path;
  const std::string query = SigV4Signer::canonicalQueryString(signable.query);
  if (!query.empty()) url += "?" + query;
  return url;
}

// Every request to the storage service passes through here. It returns for a success status; other
// answers become an S3Error made from their status and XML text. Those bodies stay in memory even
// when a destination is given, so they can be parsed here.
Future<HttpAnswer> send(std::shared_ptr<Core> core, S3Request request,
                        std::optional<std::filesystem::path> destination = std::nullopt) {
  Future<AwsCredentials> asking = currentCredentials(core);
  const AwsCredentials credentials = co_await asking;
  Future<std::string> hashing = payloadHash(request.body);
  const std::string hash = co_await hashing;
  // The client may have gone or the caller cancelled during the two waits above; nothing is signed
  // or sent then.
  core->cancellation.token().throwIfCancelled();
  request.cancellation.throwIfCancelled();

  const Endpoint endpoint = core->endpointFor(request.region);
  auto [host, path] = hostAndPath(*core, endpoint, request.bucket, request.key);
  SigV4Request signable{request.method, path, request.query, {{"Host", hostHeader(endpoint, host)}}, hash};
  // These headers must be in the list before signHeaders runs, so that the signature takes them
  // in. The loop below then copies the whole list into the message.
  if (!request.contentType.empty()) signable.headers.emplace_back("Content-Type", request.contentType);
  signable.headers.emplace_back("X-Amz-Content-Sha256", hash);
  // Signs for the request's own region, the one the default endpoint was chosen by, not
  // necessarily the configured one.
  SigV4Signer(request.region, "s3").signHeaders(signable, credentials, formatAmzDate(Clock::current().wallMillis()));

  HttpRequest message{.method = request.method, .url = requestUrl(endpoint, host, signable), .headers = {}, .body = {}};
  message.maxBodyBytes = request.maxBodyBytes;
  for (auto& [name, value] : signable.headers) message.headers.emplace_back(name, value);
  const S3Body& body = request.body;
  // A file goes to the transport as a range to read, a buffer as bytes. A body of length 0, also
  // that of an empty file, sets neither field.
  if (body.length > 0 && body.file) {
    message.bodyFile = HttpFileBody{*body.file, body.offset, body.length};
  } else if (body.length > 0) {
    message.body.emplace(reinterpret_cast<const char*>(body.bytes->data() + body.offset),
                         static_cast<std::size_t>(body.length));
  }
  Future<HttpAnswer> answering = exchange(core, std::move(message), request.cancellation, std::move(destination));
  HttpAnswer answer = co_await answering;
  if (!isSuccessStatus(answer.status)) {
    const std::string text = bodyText(answer.body);
    // The service's word counts for more than the stored expiration: the next request asks the
    // provider again. This request still fails and is not repeated.
    if (xmlElementText(text, "Code") == "ExpiredToken") core->credentials.reset();
    S3Error::throwFromResponse(answer.status, text);
  }
  co_return answer;
}

S3Request objectRequest(const Core& core, std::string method, std::string bucket, std::string key,
                        CancellationToken cancellation) {
  S3Request request;
  request.method = std::move(method);
  request.bucket = std::move(bucket);
  request.key = std::move(key);
  request.region = core.config.region;
  request.cancellation = std::move(cancellation);
  return request;
}

// Part numbers start at 1 and follow the order of the vector, so etags[0] must belong to part 1;
// uploadParts appends them in that order.
std::string completionBody(const std::vector<std::string>& etags) {
  std::string xml = "<CompleteMultipartUpload xmlns=\"http://s3.amazonaws.com/doc/2006-03-01/\">";
  for (std::size_t i = 0; i < etags.size(); ++i) {
    // An ETag usually comes in double quotes, which are escaped here along with the other markup
    // characters. The result belongs to the caller, hence the g_free.
    gchar* escaped = g_markup_escape_text(etags[i].c_str(), -1);
    xml += "<Part><PartNumber>" + std::to_string(i + 1) + "</PartNumber><ETag>" + escaped + "</ETag></Part>";
    g_free(escaped);
  }
  return xml + "</CompleteMultipartUpload>";
}

Future<void> abortUpload(std::shared_ptr<Core> core, S3Request request) {
  // The request already carries the upload id in its query; sent as DELETE, it tells the service
  // to give up the upload and its stored parts.
  request.method = "DELETE";
  Future<HttpAnswer> aborting = send(core, std::move(request));
  try {
    co_await aborting;
  } catch (const std::exception&) {
    // The upload has failed already; that error, not the abort's, is what the caller needs.
  }
}

// Creates the upload, sends the parts, then completes it: the parts need the upload id, and the
// completion needs the ETag of each part. A failure before the id is known leaves nothing to abort
// and goes straight to the caller.
Future<void> uploadParts(std::shared_ptr<Core> core, std::string bucket, std::string key, S3Body body,
                         std::string contentType, CancellationToken cancellation) {
  S3Request create = objectRequest(*core, "POST", bucket, key, cancellation);
  create.query = {{"uploads", ""}};
  // The type describes the finished object, so it goes with the creating request; the part
  // requests send none.
  create.contentType = std::move(contentType);
  Future<HttpAnswer> creating = send(core, std::move(create));
  const HttpAnswer created = co_await creating;
  const std::optional<std::string> uploadId = xmlElementText(bodyText(created.body), "UploadId");
  if (!uploadId || uploadId->empty()) {
    throw S3Error("InvalidResponse", created.status, "The storage service gave no upload id");
  }

  // The pattern for the parts, the completion and the abort: each starts from this request with
  // the upload id in its query.
  S3Request upload = objectRequest(*core, "PUT", bucket, key, cancellation);
  upload.query = {{"uploadId", *uploadId}};
  // An inner coroutine, so that its failure can be examined outside a catch block, where co_await
  // is not allowed. It captures nothing and takes parameters instead: those live in the
  // coroutine's frame, while captures would go with the temporary lambda.
  Future<void> attempt = [](std::shared_ptr<Core> core, S3Body body, S3Request upload) -> Future<void> {
    // Rounds up, so that the part count stays within the limit. For 100 GiB and a configured 8
    // MiB, the second value is 10,737,419 bytes, more than 8,388,608, and becomes the part size.
    const std::uint64_t partSize =
        std::max<std::uint64_t>(core->config.partSize, (body.length + kMaximumParts - 1) / kMaximumParts);
    std::vector<std::string> etags;
    for (std::uint64_t offset = 0; offset < body.length; offset += partSize) {
      S3Request part = upload;
      part.query.emplace_back("partNumber", std::to_string(etags.size() + 1));
      // The last part takes what is left: 20 MiB in parts of 8 MiB goes as 8, 8 and 4.
      part.body = body.slice(offset, std::min(partSize, body.length - offset));
      Future<HttpAnswer> sending = send(core, std::move(part));
      const HttpAnswer sent = co_await sending;
      etags.push_back(sent.etag);
    }
    S3Request complete = upload;
    complete.method = "POST";
    complete.contentType = "application/xml";
    const std::string xml = completionBody(etags);
    complete.body = S3Body::of(std::make_shared<const Bytes>(xml.begin(), xml.end()));
    Future<HttpAnswer> completing = send(core, std::move(complete));
    const HttpAnswer completed = co_await completing;
    // The service may report a failed completion inside a 200 answer.
    const std::string answer = bodyText(completed.body);
    // send() has accepted the status by now, so the root element of the body is what tells a
    // failure from a success.
    if (xmlRootName(answer) == "Error") S3Error::throwFromResponse(completed.status, answer);
  }(core, std::move(body), upload);
  // Takes the failure as a value, a cancellation included, so that the two can be told apart
  // below; null means the upload was completed.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (!failure) co_return;
  // A cancelled upload sends nothing more, its abort included: the parts already stored wait for the bucket's
  // clean-up of incomplete uploads.
  if (!isCancellation(failure)) {
    Future<void> aborting = abortUpload(core, std::move(upload));
    co_await aborting;
  }
  std::rethrow_exception(failure);
}

Future<void> putSingle(std::shared_ptr<Core> core, std::string bucket, std::string key, S3Body body,
                       std::string contentType, CancellationToken cancellation) {
  S3Request request = objectRequest(*core, "PUT", std::move(bucket), std::move(key), std::move(cancellation));
  request.contentType = std::move(contentType);
  request.body = std::move(body);
  Future<HttpAnswer> sending = send(core, std::move(request));
  co_await sending;
}

Future<void> putBody(std::shared_ptr<Core> core, std::string bucket, std::string key, S3Body body,
                     std::string contentType, CancellationToken cancellation) {
  // A body of exactly the threshold still goes as one PUT. An empty body does so too, so
  // uploadParts has at least one part to send.
  if (body.length > core->config.multipartThreshold) {
    return uploadParts(std::move(core), std::move(bucket), std::move(key), std::move(body), std::move(contentType),
                       std::move(cancellation));
  }
  return putSingle(std::move(core), std::move(bucket), std::move(key), std::move(body), std::move(contentType),
                   std::move(cancellation));
}

// Being a coroutine, it reports a missing or unreadable file through the returned future, like
// other failures, instead of throwing out of putFile.
Future<void> putFileBody(std::shared_ptr<Core> core, std::string bucket, std::string key, std::filesystem::path file,
                         std::string contentType, CancellationToken cancellation) {
  // Measured once: the size decides between one PUT and parts, and it fixes the range that is
  // hashed and sent.
  const std::uint64_t size = std::filesystem::file_size(file);
  Future<void> putting =
      putBody(std::move(core), std::move(bucket), std::move(key), S3Body{nullptr, std::move(file), 0, size},
              std::move(contentType), std::move(cancellation));
  co_await putting;
}

Future<Bytes> getObjectBytes(std::shared_ptr<Core> core, S3Request request) {
  Future<HttpAnswer> sending = send(core, std::move(request));
  HttpAnswer answer = co_await sending;
  // The explicit move avoids copying the object; a member of a local variable is not moved by
  // itself.
  co_return std::move(answer.body);
}

Future<void> getObjectToFile(std::shared_ptr<Core> core, S3Request request, std::filesystem::path destination) {
  Future<HttpAnswer> sending = send(core, std::move(request), std::move(destination));
  co_await sending;
}

Future<S3ObjectInfo> headObjectInfo(std::shared_ptr<Core> core, S3Request request) {
  Future<HttpAnswer> sending = send(core, std::move(request));
  const HttpAnswer answer = co_await sending;
  co_return S3ObjectInfo{answer.contentLength, answer.contentType, answer.etag};
}

// Needs the network only if the credentials must be renewed. A URL signed with temporary
// credentials stops working when they expire, even if `expires` is longer.
Future<std::string> presign(std::shared_ptr<Core> core, std::string bucket, std::string key,
                            std::chrono::seconds expires) {
  Future<AwsCredentials> asking = currentCredentials(core);
  const AwsCredentials credentials = co_await asking;
  const Endpoint endpoint = core->endpointFor(core->config.region);
  auto [host, path] = hostAndPath(*core, endpoint, bucket, key);
  // The signature of a presigned URL covers no body hash; this marker stands in its place.
  SigV4Request signable{"GET", path, {}, {{"Host", hostHeader(endpoint, host)}}, std::string(kUnsignedPayload)};
  SigV4Signer(core->config.region, "s3")
      .presign(signable, credentials, formatAmzDate(Clock::current().wallMillis()), expires);
  // Comes after presign(), so that the URL includes the query parameters that signing added.
  co_return requestUrl(endpoint, host, signable);
}

}  // namespace

S3Client::S3Client(S3ClientConfig config, CredentialsProvider& credentials) {
  if (config.partSize < kMinimumPartSize) throw std::invalid_argument("a part must hold at least 5 MiB");
  // Parsed for its exception only, so that a bad endpoint fails here and not at the first request;
  // endpointFor parses it again for each request.
  if (!config.endpoint.empty()) parseEndpoint(config.endpoint);
  core_ = std::make_shared<Core>(std::move(config), credentials);
}

// Does not wait for running operations: they hold the Core themselves and end through the
// cancellation.
S3Client::~S3Client() { core_->cancellation.cancel(); }

Future<void> S3Client::putObject(std::string bucket, std::string key, Bytes bytes, std::string contentType,
                                 CancellationToken cancellation) {
  return putBody(core_, std::move(bucket), std::move(key), S3Body::of(std::make_shared<const Bytes>(std::move(bytes))),
                 std::move(contentType), std::move(cancellation));
}

Future<void> S3Client::putFile(std::string bucket, std::string key, std::filesystem::path file, std::string contentType,
                               CancellationToken cancellation) {
  return putFileBody(core_, std::move(bucket), std::move(key), std::move(file), std::move(contentType),
                     std::move(cancellation));
}

Future<Bytes> S3Client::getObject(std::string bucket, std::string key, std::optional<std::string> region,
                                  CancellationToken cancellation) {
  S3Request request = objectRequest(*core_, "GET", std::move(bucket), std::move(key), std::move(cancellation));
  // Replaces the configured region for both the default host and the signature; with a configured
  // endpoint, only the signature changes.
  if (region) request.region = std::move(*region);
  // The whole object is held in memory, so this operation sets its own limit in place of the
  // transport's default.
  request.maxBodyBytes = kMaxObjectBytes;
  return getObjectBytes(core_, std::move(request));
}

Future<void> S3Client::downloadObject(std::string bucket, std::string key, std::filesystem::path destination,
                                      std::optional<std::string> region, CancellationToken cancellation) {
  S3Request request = objectRequest(*core_, "GET", std::move(bucket), std::move(key), std::move(cancellation));
  if (region) request.region = std::move(*region);
  return getObjectToFile(core_, std::move(request), std::move(destination));
}

Future<S3ObjectInfo> S3Client::headObject(std::string bucket, std::string key, CancellationToken cancellation) {
  return headObjectInfo(core_,
                        objectRequest(*core_, "HEAD", std::move(bucket), std::move(key), std::move(cancellation)));
}

Future<std::string> S3Client::presignGetUrl(std::string bucket, std::string key, std::chrono::seconds expires) {
  return presign(core_, std::move(bucket), std::move(key), expires);
}

}  // namespace tessarel::platform
