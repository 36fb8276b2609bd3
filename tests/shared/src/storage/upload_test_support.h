/*
 * Connects the upload code to a single FakeBackend that answers both the REST calls and the S3
 * traffic, so one request list shows the two in the order they arrived. UploadTest sets everything
 * up in its constructor; a test then registers replies, starts a call, runs the loop and reads the
 * recorded requests. FakeUploadStorage offers just the storage part for a backend owned by someone
 * else. The installed ObjectStorage, the REST base URL and the global container are shared by the
 * whole process, so the destructors here reset what the constructors set.
 */
#pragma once

// What the tests of the uploads, the loader and the REST calls of stored files share: a signed-in user's client in
// the global provider container, the records' calls pointed at a fake backend on loopback, and object storage on a
// fake object store on the same backend, which checks every signature.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "platform/storage/s3_client.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/config.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/storage/object_storage.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/fake_backend.h"
#include "tests/support/fake_object_store.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {

// Shared by the store and the S3 client, because the region is part of what an AWS signature
// covers: two different values would make the signature check fail.
inline constexpr const char* kStoreRegion = "eu-central-1";

// Given both to the store, which checks signatures, and to the provider the client signs with, so
// the two agree.
inline platform::AwsCredentials storeCredentials() {
  return platform::AwsCredentials{"ASIAUPLOADTEST", "upload-secret", "upload-session", std::nullopt};
}

// The brand-logo calls' results as text: the logos' JSON, or "done".
inline platform::Future<std::string> describeLogos(platform::Future<std::vector<BrandLogo>> call) {
  // The call is a by-value parameter and so stays alive in the coroutine's frame until its result
  // is there. A failure is rethrown here and passes on to the caller.
  std::vector<BrandLogo> logos = co_await call;
  Json list = Json::array();
  for (const BrandLogo& logo : logos) list.push_back(logo.toJson());
  co_return list.dump();
}

inline platform::Future<std::string> describeLogo(platform::Future<BrandLogo> call) {
  BrandLogo logo = co_await call;
  co_return logo.toJson().dump();
}

// A void call has no value to show, so the text is returned only if the call finished without an
// error.
inline platform::Future<std::string> describeDone(platform::Future<void> call) {
  co_await call;
  co_return "done";
}

// Copies byte for byte without any decoding, so zero bytes and invalid UTF-8 survive.
inline std::string textOf(const std::vector<std::uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }
inline std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// Uses the upload service's own hash and key functions, so a test expects the very key an upload
// of this text would use. It is therefore no independent check of the key's format.
inline std::string contentKeyOf(const std::string& text) {
  return BaseUploadService::contentAddressedKey(BaseUploadService::computeSha256Hex(bytesOf(text)));
}

// The installed storage of the tests: a client of the fake store and a bucket the test may change.
class TestObjectStorage final : public ObjectStorage {
 public:
  TestObjectStorage(platform::S3Client& client, std::string bucket) : client_(client), bucket_(std::move(bucket)) {}
  [[nodiscard]] platform::S3Client& client() const override { return client_; }
  [[nodiscard]] std::string defaultBucket() const override { return bucket_; }

 private:
  // Not owned. The client must outlive the installed storage, which is why the fixtures uninstall
  // it in their destructor bodies, before their members are destroyed.
  platform::S3Client& client_;
  // Fixed for this object's life. A test changes the bucket by installing a new object, as
  // UploadTest::installStorage does.
  std::string bucket_;
};

// The backend's stored-file records: looked up by hash, created ("object-1", "object-2", ...) and patched. Tests
// may plant records under a hash.
class FakeStoredFileRecords {
 public:
  explicit FakeStoredFileRecords(FakeBackend& backend) {
    // The handlers hold their own shared pointer to the map, so it stays valid for as long as the
    // backend keeps them, even after this object is gone.
    auto records = records_;
    backend.onPrefix("GET", "/go-api/s3-objects/by-hash/", [records](const FakeRequest& request) {
      const std::string hash = request.path.substr(std::string("/go-api/s3-objects/by-hash/").size());
      for (const auto& [id, record] : *records) {
        // A record without a fileHash yields null here, which equals no hash, so it cannot be
        // found this way. If several records share a hash, the first by id in text order wins,
        // where object-10 comes before object-2.
        if (record.value("fileHash", Json()) == Json(hash)) return FakeResponse{.status = 200, .body = record.dump()};
      }
      return FakeResponse{.status = 404, .body = R"({"error":"not found"})"};
    });
    backend.on("POST", "/go-api/s3-objects", [records](const FakeRequest& request) {
      Json record = Json::object();
      // Numbered by how many records exist, planted ones included: after one planted record the
      // first one created is object-2.
      record["id"] = "object-" + std::to_string(records->size() + 1);
      const Json body = Json::parse(request.body);
      // Fields of the request are copied over the record, so an id in the body would replace the
      // one just assigned. The url is set afterwards and cannot be overridden.
      for (const auto& [key, value] : body.items()) record[key] = value;
      record["url"] = "https://files.example/" + record["id"].get<std::string>();
      (*records)[record["id"].get<std::string>()] = record;
      return FakeResponse{.status = 201, .body = record.dump()};
    });
    backend.onPrefix("PATCH", "/go-api/s3-objects/", [records](const FakeRequest& request) {
      const std::string id = request.path.substr(std::string("/go-api/s3-objects/").size());
      // An unknown id creates a record here, so patching one that was never planted or created
      // succeeds as well.
      Json& record = (*records)[id];
      record["id"] = id;
      const Json body = Json::parse(request.body);
      // Merges field by field: what the request leaves out keeps its value, and a null is stored
      // as null.
      for (const auto& [key, value] : body.items()) record[key] = value;
      return FakeResponse{.status = 200, .body = record.dump()};
    });
  }

  // Stored under its id, which must be a string, and replaces a record with the same id. The
  // look-up by hash finds it only if it also has a fileHash.
  void plant(const Json& record) { (*records_)[record["id"].get<std::string>()] = record; }
  [[nodiscard]] std::size_t count() const { return records_->size(); }

 private:
  std::shared_ptr<std::map<std::string, Json>> records_ = std::make_shared<std::map<std::string, Json>>();
};

// A real file of `contents` in the sandbox's "picked" folder, as a file picker hands one over.
inline PlatformFile pickedSandboxFile(const std::string& name, const std::string& contents) {
  // A folder apart from the one UploadTest::fileWith writes to, so equal names do not overwrite
  // each other.
  const std::filesystem::path path = sandboxDir() / "picked" / name;
  std::filesystem::create_directories(path.parent_path());
  // The temporary stream is closed at the end of this statement, so the contents are on disk
  // before the path is handed out.
  std::ofstream(path, std::ios::binary) << contents;
  return PlatformFile(path.string());
}

// Object storage on a fake object store of the backend, with the backend's stored-file records, installed while it
// lives.
struct FakeUploadStorage {
  // Members are initialized in the order of their declaration, so the credentials exist before the
  // client that uses them, although they are not listed here. Path-style addressing puts the
  // bucket in the path, as the loopback address cannot carry it in the host name.
  explicit FakeUploadStorage(FakeBackend& backend)
      : store{backend, kStoreRegion},
        s3{std::make_unique<platform::S3Client>(
            platform::S3ClientConfig{.region = kStoreRegion, .endpoint = backend.baseUrl(), .pathStyle = true},
            credentials)},
        records{backend} {
    store.addCredentials(storeCredentials());
    store.createBucket(Config::bucket());
    ObjectStorage::install(std::make_shared<TestObjectStorage>(*s3, Config::bucket()));
  }
  // Runs before the members are destroyed, so the installed storage does not keep a reference to a
  // destroyed client.
  ~FakeUploadStorage() { ObjectStorage::install(nullptr); }
  // The destructor uninstalls the global storage, so a second copy going away would take it from
  // the first.
  FakeUploadStorage(const FakeUploadStorage&) = delete;
  FakeUploadStorage& operator=(const FakeUploadStorage&) = delete;

  FakeObjectStore store;
  FakeCredentialsProvider credentials{storeCredentials()};
  std::unique_ptr<platform::S3Client> s3;
  FakeStoredFileRecords records;
};

class UploadTest : public ::testing::Test {
 protected:
  UploadTest() {
    test::useTelemetryInThisTest("test");
    store_.addCredentials(storeCredentials());
    store_.createBucket(Config::bucket());
    // Set before the HTTP client is built further down, so that its calls go to the fake backend.
    Config::overrideRestBaseUrl(backend_.baseUrl());
    installStorage(Config::bucket());
    using Value = platform::AsyncValue<std::shared_ptr<HttpClientWrapper>>;
    // The callback does nothing: what counts is holding the subscription, which starts before the
    // sign-in.
    listening_ = container_.listen(httpClientControllerProvider, [](const Value*, const Value&) {});
    container_.notifier(fakeAuthControllerProvider).signIn("user-1");
    // Runs the loop until GLib's default context has nothing left to dispatch, so the effects of
    // the sign-in are delivered before the container becomes global and the client is requested.
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
    platform::setGlobalProviderContainer(container_);
    client_ = runUntilComplete(container_.future(httpClientProvider));
    keepClient_ = container_.listen(httpClientProvider, [](const Value*, const Value&) {});
  }

  // The process-wide settings are reset while the backend, the client and the container they refer
  // to still exist, since members are destroyed only after this body.
  ~UploadTest() override {
    platform::clearGlobalProviderContainer();
    ObjectStorage::install(nullptr);
    Config::overrideRestBaseUrl(std::nullopt);
  }

  // Replaces the installed storage with one for another bucket on the same client and fake store.
  void installStorage(std::string bucket) {
    ObjectStorage::install(std::make_shared<TestObjectStorage>(*s3_, std::move(bucket)));
  }

  // A real file in the sandbox.
  static PlatformFile fileWith(const std::string& name, const std::string& contents) {
    // Writing the same name again replaces the file's contents, so a test can pick the same file
    // twice.
    const std::filesystem::path path = sandboxDir() / "files" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return PlatformFile(path.string());
  }

  // "METHOD path" of every request, in order.
  [[nodiscard]] std::vector<std::string> requestLines() const {
    std::vector<std::string> lines;
    for (const auto& request : backend_.requests()) lines.push_back(request.method + " " + request.path);
    return lines;
  }

  // Matches the method and the whole decoded path, not a prefix. The requests are copied, so the
  // result is unaffected by later ones or by clearing the backend's list.
  [[nodiscard]] std::vector<RecordedRequest> requestsTo(const std::string& method, const std::string& path) const {
    std::vector<RecordedRequest> found;
    for (const auto& request : backend_.requests()) {
      if (request.method == method && request.path == path) found.push_back(request);
    }
    return found;
  }

  // Reads the buffer of the process-wide logging service and passes over records whose message is
  // absent or not a string.
  [[nodiscard]] static std::vector<std::string> loggedMessages() {
    std::vector<std::string> messages;
    for (const auto& record : AppLoggingService::instance().bufferedRecords()) {
      if (record.contains("message") && record["message"].is_string()) messages.push_back(record["message"]);
    }
    return messages;
  }

  // Looks for the exact text. A message that ends in a variable part needs a prefix search over
  // loggedMessages instead.
  [[nodiscard]] static bool logged(const std::string& message) {
    const auto messages = loggedMessages();
    return std::find(messages.begin(), messages.end(), message) != messages.end();
  }

  // Matches the path-style address the client uses. It names the configured bucket, even after
  // installStorage has chosen another.
  [[nodiscard]] std::string objectPath(const std::string& key) const { return "/" + Config::bucket() + "/" + key; }

  ScopedFakeAuthSeam seam_;
  // Declared before the store, the client and the records, which register on it or take its
  // address, so it is destroyed after them.
  FakeBackend backend_;
  FakeObjectStore store_{backend_, kStoreRegion};
  FakeCredentialsProvider credentials_{storeCredentials()};
  std::unique_ptr<platform::S3Client> s3_ = std::make_unique<platform::S3Client>(
      platform::S3ClientConfig{.region = kStoreRegion, .endpoint = backend_.baseUrl(), .pathStyle = true},
      credentials_);
  FakeStoredFileRecords records_{backend_};
  platform::ProviderContainer container_;
  // The subscriptions are declared after the container and so end before it is destroyed.
  platform::ProviderSubscription listening_;
  platform::ProviderSubscription keepClient_;
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel::test
