/*
 * Tests the policy list and the edits made to it, against replies of the fake backend. A test
 * serves the list, watches its provider and takes a policy from it; the notifier's methods then
 * send an edit, and after a success the list is fetched again. The functions savePolicyEdit,
 * deletePolicyDocument and attachPolicyDocuments turn success or failure into an outcome with a
 * message, where the notifier itself throws. The last tests check the texts for times, counts,
 * sizes and document kinds, which need no backend.
 */
#include "app/services/providers/policy_provider.h"

#include "app/services/providers/policy_details.h"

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
// The space in the policy id and the slash in the document id must be encoded in a request path,
// as %20 and %2F.
constexpr const char* kOnePolicy =
    R"({"policies": [{"id": "p 1", "name": "Home", "documents": [{"id": "d/1", "bucket": "b", "key": "k/a.pdf"}]}]})";

class PolicyProviderTest : public test::ProvidersTest {
 protected:
  PolicyNotifier& notifier() { return container_.notifier(policyProvider); }
  PolicyList listed() {
    // Lets virtual time run by itself during the wait, so a timer the load depends on can fire; it
    // is switched off again so that later steps have the clock still.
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
          // An error seen while the provider is still loading isn't taken as final, so both
          // conditions are needed.
          return value.hasError() && !value.isLoading();
        },
        std::chrono::seconds(10));
    clock_.setAutoAdvance(false);
    const auto& value = container_.read(policyProvider);
    return value.hasError() ? value.error()->message() : "(no failure)";
  }
  // Runs the future to its end and returns the failure's text, or a fixed text if it succeeds, so
  // that a missing failure shows up as a readable mismatch.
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
    // The temporary stream closes at the end of this statement, so the bytes are written out
    // before the PlatformFile is made. A second call with the same name replaces the content.
    std::ofstream(path, std::ios::binary) << content;
    return PlatformFile(path.string());
  }
};

TEST_F(PolicyProviderTest, SignedOutTheListIsEmptyWithoutARequestAndAttachingFailsBeforeAnyUpload) {
  signOutUser();
  const auto watching = watch(policyProvider);
  EXPECT_TRUE(listed().empty());
  const auto policy = std::make_shared<Policy>("p1");
  // The message has "Exception: " twice because the inner failure's text is wrapped in an outer
  // one. The missing user is found before the file is uploaded, so no request is left behind.
  EXPECT_EQ(failureOf(notifier().addDocumentToPolicy(file("a.pdf", "%PDF"), policy)),
            "Exception: Failed to add document to policy: Exception: User not authenticated");
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(PolicyProviderTest, TheListKeepsItsObjectsAndAnEmptyBodyFailsIt) {
  // A missing or null list counts as empty, and the 3 in the last row is dropped while the policy
  // beside it stays.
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
  // An empty body is no empty list: the load fails, with the reason after a fixed prefix.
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
  // Routes are set with the plain path, while rawPath below shows the encoded one that was sent.
  backend_.respond("PATCH", "/go-api/policies/p 1", 200, "{}");
  backend_.respond("DELETE", "/go-api/policies/p 1/documents/d/1", 204, "");
  const auto watching = watch(policyProvider);
  const auto policy = listed().front();
  backend_.clearRequests();
  test::runUntilComplete(notifier().updatePolicy(policy, "Home", ""));
  ASSERT_FALSE(backend_.requests().empty());
  EXPECT_EQ(backend_.requests().front().rawPath, "/go-api/policies/p%201");
  EXPECT_EQ(parseJson(backend_.requests().front().body), parseJson(R"({"name": "Home", "description": ""})"));
  // The count is read after the list has settled again, so that it doesn't depend on the edit's
  // future waiting for the reload.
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
  // Built on the base class's backend_, which exists before this member and outlives it.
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
  // Attaching sends further requests, so the one for the policy is picked by its path.
  for (const auto& request : backend_.requests()) {
    if (request.path == "/go-api/policies/p 1/documents") posted = parseJson(request.body);
  }
  // The expected hash is worked out from the same 10 bytes that were written to the file; it
  // serves both as fileHash and as the end of the storage key.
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

TEST_F(PolicyDocumentTest, FilesAttachOneAfterTheOtherAndTheFirstFailureEndsTheRun) {
  backend_.respond("GET", kList, 200, kOnePolicy);
  backend_.respond("POST", "/go-api/user/files", 200, "{}");
  const auto watching = watch(policyProvider);
  const auto policy = listed().front();
  const char* documents = "/go-api/policies/p 1/documents";
  backend_.respond("POST", documents, 200, "{}");
  const PropertyWriteOutcome both = test::runUntilComplete(
      attachPolicyDocuments(container_, policy, {file("a.pdf", "%PDF a"), file("b.doc", "doc b")}));
  EXPECT_TRUE(both.saved);
  EXPECT_EQ(both.message, "Successfully uploaded 2 document(s)");
  EXPECT_EQ(backend_.requestCount("POST", documents), 2U);

  backend_.clearRequests();
  // The replies are used in order: c.pdf is accepted and d.pdf refused. The run then stops before
  // e.pdf, and its outcome is a failure although c.pdf has been attached.
  backend_.script("POST", documents,
                  {test::FakeResponse{.status = 200, .body = "{}"},
                   test::FakeResponse{.status = 400, .body = R"({"message": "too large"})"}});
  const PropertyWriteOutcome second = test::runUntilComplete(attachPolicyDocuments(
      container_, policy, {file("c.pdf", "%PDF c"), file("d.pdf", "%PDF d"), file("e.pdf", "%PDF e")}));
  EXPECT_FALSE(second.saved);
  EXPECT_EQ(second.message.rfind("Failed to upload documents: Exception: Failed to add document to policy: ", 0), 0U)
      << second.message;
  EXPECT_EQ(backend_.requestCount("POST", documents), 2U) << "the third is not sent";
}

TEST_F(PolicyProviderTest, AnEditTrimsItsTextsAndABlankNameSendsNothing) {
  backend_.respond("GET", kList, 200, kOnePolicy);
  backend_.respond("PATCH", "/go-api/policies/p 1", 200, "{}");
  backend_.respond("DELETE", "/go-api/policies/p 1/documents/d/1", 204, "");
  const auto watching = watch(policyProvider);
  const auto policy = listed().front();
  backend_.clearRequests();
  // Spaces and a tab trim to nothing, so the name is rejected before anything is sent.
  const PropertyWriteOutcome blank = test::runUntilComplete(savePolicyEdit(container_, policy, " \t ", "kept"));
  EXPECT_FALSE(blank.saved);
  EXPECT_EQ(blank.message, "Policy name is required");
  EXPECT_TRUE(backend_.requests().empty());

  const PropertyWriteOutcome saved =
      test::runUntilComplete(savePolicyEdit(container_, policy, "  Home  ", " A house "));
  EXPECT_EQ(saved.message, "Policy updated successfully");
  ASSERT_FALSE(backend_.requests().empty());
  EXPECT_EQ(parseJson(backend_.requests().front().body), parseJson(R"({"name": "Home", "description": "A house"})"));

  backend_.respond("PATCH", "/go-api/policies/p 1", 400, R"({"message": "no"})");
  const PropertyWriteOutcome refused = test::runUntilComplete(savePolicyEdit(container_, policy, "Home", ""));
  EXPECT_FALSE(refused.saved);
  // The inner prefix is the one the notifier's own failure carries; savePolicyEdit puts the outer
  // one before it.
  EXPECT_EQ(refused.message.rfind("Failed to update policy: Exception: Failed to update policy: ", 0), 0U)
      << refused.message;

  const PropertyWriteOutcome deleted =
      test::runUntilComplete(deletePolicyDocument(container_, policy, policy->documents.front()));
  EXPECT_EQ(deleted.message, "Document deleted successfully");
  backend_.respond("DELETE", "/go-api/policies/p 1/documents/d/1", 500, R"({"message": "down"})");
  // The call that gets the 500 runs with virtual time moving by itself, so a wait on the clock
  // can't stall it.
  clock_.setAutoAdvance(true);
  const PropertyWriteOutcome failed =
      test::runUntilComplete(deletePolicyDocument(container_, policy, policy->documents.front()));
  EXPECT_FALSE(failed.saved);
  clock_.setAutoAdvance(false);
  EXPECT_EQ(failed.message.rfind("Failed to delete document: Exception: ", 0), 0U) << failed.message;
}

// The fields of the time as the record read it (in UTC), never moved into the machine's zone.
TEST(PolicyDetailRuleTest, TimesReadTheirFieldsAsTheRecordReadThem) {
  // Day comes first, and only the minutes are padded to two digits. In the second row 09:07 at
  // +13:00 is 20:07 UTC on the day before, so the 5th becomes the 4th.
  const struct {
    const char* written;
    const char* shown;
  } cases[] = {{"2024-03-05T09:07:00Z", "5/3/2024 at 9:07"},
               {"2024-03-05T09:07:00+13:00", "4/3/2024 at 20:07"},
               {"2025-12-31T23:59:00Z", "31/12/2025 at 23:59"},
               {"2025-01-14T00:00:00Z", "14/1/2025 at 0:00"}};
  for (const auto& row : cases) {
    const Policy policy = Policy::fromJson(Json{{"id", "p"}, {"createdAt", row.written}});
    EXPECT_EQ(policyTimeText(policy.createdAt), row.shown) << row.written;
  }
  EXPECT_EQ(policyTimeText(std::nullopt), "Unknown");
}

TEST(PolicyDetailRuleTest, CountsAndSizesRead) {
  EXPECT_EQ(policyDocumentCountText(0), "0 documents attached");
  EXPECT_EQ(policyDocumentCountText(1), "1 document attached");
  EXPECT_EQ(policyDocumentCountText(2), "2 documents attached");
  // The unit is chosen by the byte count before rounding: 1048575 is one byte short of 1024 *
  // 1024, so it stays in KB and 1023.999 rounds to 1024.0. An absent size reads as zero.
  const struct {
    std::optional<std::int64_t> size;
    const char* shown;
  } sizes[] = {{std::nullopt, "0 B"},  {0, "0 B"},         {1023, "1023 B"}, {1024, "1.0 KB"},
               {1048575, "1024.0 KB"}, {1048576, "1.0 MB"}};
  for (const auto& row : sizes) EXPECT_EQ(policyDocumentSizeText(row.size), row.shown) << row.shown;
}

TEST(PolicyDetailRuleTest, ADocumentsKindAndBadgeFollowItsExtension) {
  // A name of 64 characters without a dot, like the hashed names files are stored under: with no
  // extension to cut off, the badge is the whole name in capitals.
  const std::string digest(64, 'a');
  const struct {
    std::string name;
    PolicyDocumentKind kind;
    std::string badge;
  } cases[] = {
      {"schedule.pdf", PolicyDocumentKind::pdf, "PDF"},   {"COVER.PDF", PolicyDocumentKind::pdf, "PDF"},
      {"wording.docx", PolicyDocumentKind::word, "DOCX"}, {"old.doc", PolicyDocumentKind::word, "DOC"},
      {"photo.jpg", PolicyDocumentKind::other, "JPG"},    {digest, PolicyDocumentKind::other, std::string(64, 'A')}};
  for (const auto& row : cases) {
    EXPECT_EQ(policyDocumentKind(row.name), row.kind) << row.name;
    EXPECT_EQ(policyDocumentBadge(row.name), row.badge) << row.name;
  }
  // The prompt names this object by the part of its key after the last slash.
  EXPECT_EQ(policyDocumentDeletionPrompt(S3Object(std::nullopt, "b", "content/sha256/" + digest)),
            "Are you sure you want to delete \"" + digest + "\"?");
}

}  // namespace
}  // namespace tessarel::policy_provider_test
