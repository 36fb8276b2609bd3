#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/storage/credentials_provider.h"
#include "tests/support/fake_backend.h"

namespace tessarel::test {

struct FakeStoredObject {
  std::string body;
  std::string contentType;
  std::string etag;  // quoted, as the service sends it
};

// Hands out the credentials a test sets and counts how often it was asked.
class FakeCredentialsProvider : public platform::CredentialsProvider {
 public:
  explicit FakeCredentialsProvider(platform::AwsCredentials credentials) : credentials_(std::move(credentials)) {}

  [[nodiscard]] platform::Future<platform::AwsCredentials> credentials() override {
    ++calls_;
    return platform::Future<platform::AwsCredentials>::ready(credentials_);
  }

  void set(platform::AwsCredentials credentials) { credentials_ = std::move(credentials); }
  [[nodiscard]] int calls() const { return calls_; }

 private:
  platform::AwsCredentials credentials_;
  int calls_ = 0;
};

// An S3 object store on a FakeBackend, addressed path-style ("/<bucket>/<key>"): PUT, GET and HEAD of objects, the
// multipart upload calls and presigned GETs. It checks every request as the real service does before serving it:
// the Signature Version 4 signature (header or presigned query), the credential scope, the payload hash, the
// request time (15 minutes of skew), the session token and its expiry, against Clock::current(). The signature is
// checked over the path as it came on the wire, and keys are read from it, dot segments kept: a path that changed on
// the way (a client that let its URL parser remove "./" or "../") fails as at the service. A rejected request gets
// the service's XML error ("SignatureDoesNotMatch", "InvalidAccessKeyId", "ExpiredToken", ...).
// Handlers keep the store's state alive, so the backend may outlive the store.
class FakeObjectStore {
 public:
  FakeObjectStore(FakeBackend& backend, std::string region);

  // Credentials the store accepts; the session token and the expiry are checked when set.
  void addCredentials(const platform::AwsCredentials& credentials);
  // Routes the bucket's paths on the backend.
  void createBucket(const std::string& bucket);
  void putObject(const std::string& bucket, const std::string& key, std::string body,
                 std::string contentType = "binary/octet-stream");
  [[nodiscard]] std::optional<FakeStoredObject> object(const std::string& bucket, const std::string& key) const;

  // Multipart uploads begun and neither completed nor aborted.
  [[nodiscard]] std::size_t openUploads() const;
  // The error codes answered so far, in order.
  [[nodiscard]] std::vector<std::string> rejections() const;
  // Runs for each request that passed the checks; a response it returns is served instead of the store's own.
  void setFault(std::function<std::optional<FakeResponse>(const FakeRequest&)> fault);

  struct State;

 private:
  FakeBackend& backend_;
  std::shared_ptr<State> state_;
};

}  // namespace tessarel::test
