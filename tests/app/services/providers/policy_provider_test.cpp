#include "app/services/providers/policy_provider.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/state/provider_container.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/base_upload_service.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::policy_provider_test {
namespace {

constexpr const char* kList = "/go-api/policies";
constexpr const char* kOnePolicy =
    R"({"policies": [{"id": "p 1", "name": "Home", "documents": [{"id": "d/1", "bucket": "b", "key": "k/a.pdf"}]}]})";

class PolicyProviderTest : public test::ProvidersTest {
 protected:
  PolicyNotifier& notifier() { return container_.notifier(policyProvider); }
  PolicyList listed() {
    clock_.setAutoAdvance(true);
    auto list = test::runUntilComplete(container_.future(policyProvider), std::chrono::seconds(10));
    clock_.setAutoAdvance(false);
    return list;
  }
  std::string failureOfList() {
    clock_.setAutoAdvance(true);
    test::runLoopUntil(
        [this] {
          const auto& value = container_.read(policyProvider);
          return value.hasError() && !value.isLoading();
        },
        std::chrono::seconds(10));
    clock_.setAutoAdvance(false);
    const auto& value = container_.read(policyProvider);
    return value.hasError() ? value.error()->message() : "(no failure)";
  }
  template <class T>
  std::string failureOf(platform::Future<T> future) {
    try {
      test::runUntilComplete(std::move(future));
    } catch (const std::exception& error) {
      return error.what();
    }
    return "(no failure)";
  }
  static PlatformFile file(const std::string& name, const std::string& content) {
    const std::filesystem::path path = test::sandboxDir() / "policy" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << content;
    return PlatformFile(path.string());
  }
};

TEST_F(PolicyProviderTest, SignedOutTheListIsEmptyWithoutARequestAndAttachingFailsBeforeAnyUpload) {
  signOutUser();
  const auto watching = watch(policyProvider);
  EXPECT_TRUE(listed().empty());
  const auto policy = std::make_shared<Policy>("p1");
  EXPECT_EQ(failureOf(notifier().addDocumentToPolicy(file("a.pdf", "%PDF"), policy)),
            "Exception: Failed to add document to policy: Exception: User not authenticated");
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(PolicyProviderTest, TheListKeepsItsObjectsAndAnEmptyBodyFailsIt) {
  const struct {
    const char* body;
    std::size_t count;
  } cases[] = {{R"({"policies": null})", 0}, {R"({})", 0}, {R"({"policies": [3, {"id": "p1"}]})", 1}};
  for (const auto& row : cases) {
    backend_.respond("GET", kList, 200, row.body);
    const auto watching = watch(policyProvider);
    EXPECT_EQ(listed().size(), row.count) << row.body;
    container_.invalidate(policyProvider);
  }
  backend_.respond("GET", kList, 200, "");
  const auto watching = watch(policyProvider);
  EXPECT_EQ(failureOfList().rfind("Exception: Failed to fetch policies: ", 0), 0U);
}

TEST_F(PolicyProviderTest, LookingUpAnIdFindsTheListedPolicyOrNull) {
  backend_.respond("GET", kList, 200, kOnePolicy);
  const auto found = watch(policyByIdProvider("p 1"));
  const auto missing = watch(policyByIdProvider("p2"));
  clock_.setAutoAdvance(true);
  EXPECT_EQ(test::runUntilComplete(container_.future(policyByIdProvider("p 1")))->name, "Home");
  EXPECT_EQ(test::runUntilComplete(container_.future(policyByIdProvider("p2"))), nullptr);
  clock_.setAutoAdvance(false);
  EXPECT_EQ(policyByIdProvider("p2").name(), "policyByIdProvider(p2)");
}

TEST_F(PolicyProviderTest, EditingAndDetachingSendTheirRequestAndReloadTheList) {
  backend_.respond("GET", kList, 200, kOnePolicy);
  backend_.respond("PATCH", "/go-api/policies/p 1", 200, "{}");
  backend_.respond("DELETE", "/go-api/policies/p 1/documents/d/1", 204, "");
  const auto watching = watch(policyProvider);
  const auto policy = listed().front();
  backend_.clearRequests();
  test::runUntilComplete(notifier().updatePolicy(policy, "Home", ""));
  ASSERT_FALSE(backend_.requests().empty());
  EXPECT_EQ(backend_.requests().front().rawPath, "/go-api/policies/p%201");
  EXPECT_EQ(parseJson(backend_.requests().front().body), parseJson(R"({"name": "Home", "description": ""})"));
  listed();
  EXPECT_EQ(backend_.requestCount("GET", kList), 1U) << "a change reloads the list";

  backend_.clearRequests();
  test::runUntilComplete(notifier().removeDocumentFromPolicy(policy->documents.front(), policy));
  EXPECT_EQ(backend_.requests().front().rawPath, "/go-api/policies/p%201/documents/d%2F1");
  listed();
  EXPECT_EQ(backend_.requestCount("GET", kList), 1U);

  backend_.respond("PATCH", "/go-api/policies/p 1", 400, R"({"message": "no"})");
  EXPECT_EQ(failureOf(notifier().updatePolicy(policy, "x", "y")).rfind("Exception: Failed to update policy: ", 0), 0U);
}

class PolicyDocumentTest : public PolicyProviderTest {
 protected:
  test::FakeUploadStorage storage_{backend_};
};

TEST_F(PolicyDocumentTest, AttachingAWordFileStoresItByItsHashRegistersItAndPostsItsRecord) {
  backend_.respond("GET", kList, 200, kOnePolicy);
  backend_.respond("POST", "/go-api/user/files", 400, R"({"error": "no"})");
  backend_.respond("POST", "/go-api/policies/p 1/documents", 200, "{}");
  const auto watching = watch(policyProvider);
  const auto policy = listed().front();
  backend_.clearRequests();
  const std::string content = "word bytes";
  test::runUntilComplete(notifier().addDocumentToPolicy(file("cover.docx", content), policy));
  ASSERT_EQ(backend_.requestCount("POST", "/go-api/policies/p 1/documents"), 1U)
      << "a failed registration does not stop the attaching";
  Json posted;
  for (const auto& request : backend_.requests()) {
    if (request.path == "/go-api/policies/p 1/documents") posted = parseJson(request.body);
  }
  const std::string hash =
      BaseUploadService::computeSha256Hex(BaseUploadService::Bytes(content.begin(), content.end()));
  EXPECT_EQ(posted, Json({{"bucket", Config::bucket()},
                          {"key", "content/sha256/" + hash},
                          {"contentType", "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
                          {"size", content.size()},
                          {"fileHash", hash}}));
  EXPECT_EQ(posted.begin().key(), "bucket");
  listed();
  EXPECT_EQ(backend_.requestCount("GET", kList), 1U);
}

}  // namespace
}  // namespace tessarel::policy_provider_test
