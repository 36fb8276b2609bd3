// The backend calls of stored-file records and brand logos.

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/state/state_error.h"
#include "shared/src/api/records/brand_logo_api.h"
#include "shared/src/api/records/s3_object_api.h"
#include "shared/src/models/brand_logo.h"
#include "shared/src/models/s3_object.h"
#include "tests/shared/src/api/http_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::test {
namespace {

using StoredFileCalls = UploadTest;

// The fake backend records paths decoded: an id holding "/" or "?" arrives whole, with no query split off.
struct CallCase {
  std::string label;
  std::string method;
  std::string path;
  FakeResponse reply;
  // Held as a function so that the request starts only when the loop reaches the case, after its
  // reply has been registered.
  std::function<platform::Future<std::string>()> call;  // the decoded reply as text
  // The exact text the request must carry, or empty for a request without a body.
  std::string body;
  std::string decoded;
};

// Turns a null record into the word none, so that a look-up that finds nothing can stand in the
// same table as the others.
platform::Future<std::string> describe(platform::Future<std::shared_ptr<S3Object>> call) {
  std::shared_ptr<S3Object> record = co_await call;
  co_return record ? record->toJson().dump() : "none";
}

TEST_F(StoredFileCalls, EachCallSendsItsRequestAndDecodesItsReply) {
  // Serves both as the reply and as the expected result, so decoding and writing it again must
  // keep the fields, their values and their order.
  const std::string record = R"({"id":"o1","bucket":"b","key":"content/sha256/ab","fileHash":"ab","size":3})";
  // The id holds both a slash and a question mark. Sent unencoded, the part after the question
  // mark would be taken for a query and the path check would fail.
  auto existing = std::make_shared<S3Object>("o/1?x", "b", "old");
  // The reply to updateMetadata has a null url. The expected result keeps this one, while the key
  // changes from old to new.
  existing->url = "https://kept";
  // In the list case the entries 3 and "x" are not objects and are skipped, leaving the two logos,
  // and an empty body counts as an empty list. The crop call takes two corners but sends a corner
  // and a size: with 0.25, 0.5, 0.75 and 1.0 the width is 0.75 - 0.25 = 0.5 and the height 1.0 -
  // 0.5 = 0.5.
  const std::vector<CallCase> cases{
      {"create",
       "POST",
       "/go-api/s3-objects",
       {.status = 201, .body = record},
       [] {
         return describe(S3ObjectApi::create(Json({{"bucket", "b"}, {"key", "k"}})));
       },
       R"({"bucket":"b","key":"k"})",
       record},
      {"getByHash",
       "GET",
       "/go-api/s3-objects/by-hash/ab",
       {.status = 200, .body = record},
       [] { return describe(S3ObjectApi::getByHash("ab")); },
       "",
       record},
      {"getByHash of an unknown hash",
       "GET",
       "/go-api/s3-objects/by-hash/cd",
       {.status = 404, .body = "{}"},
       [] { return describe(S3ObjectApi::getByHash("cd")); },
       "",
       "none"},
      {"updateMetadata keeps what the reply leaves out",
       "PATCH",
       "/go-api/s3-objects/o/1?x",
       {.status = 200, .body = R"({"id":"o/1?x","bucket":"b","key":"new","url":null})"},
       [existing] {
         return describe(S3ObjectApi::updateMetadata(existing, Json({{"key", "new"}})));
       },
       R"({"key":"new"})",
       R"({"id":"o/1?x","bucket":"b","key":"new","url":"https://kept"})"},
      {"list",
       "GET",
       "/go-api/user/brand-logos",
       {.status = 200, .body = R"([{"id":"l1","name":"Main"},3,"x",{"id":"l2","imageUrl":"https://i"}])"},
       [] { return describeLogos(BrandLogoApi::list()); },
       "",
       R"([{"id":"l1","name":"Main"},{"id":"l2","imageUrl":"https://i"}])"},
      {"list of an empty body",
       "GET",
       "/go-api/user/brand-logos",
       {.status = 200, .body = ""},
       [] { return describeLogos(BrandLogoApi::list()); },
       "",
       "[]"},
      {"create logo",
       "POST",
       "/go-api/user/brand-logos",
       {.status = 201, .body = R"({"id":"l3"})"},
       [] { return describeLogo(BrandLogoApi::create("img-1", "Letterhead")); },
       R"({"name":"Letterhead","imageId":"img-1"})",
       R"({"id":"l3"})"},
      {"crop",
       "POST",
       "/go-api/user/brand-logos/l/3/crop",
       {.status = 200, .body = R"({"id":"l/3"})"},
       [] { return describeLogo(BrandLogoApi::crop(0.25, 0.5, 0.75, 1.0, "l/3")); },
       R"({"x":0.25,"y":0.5,"width":0.5,"height":0.5})",
       R"({"id":"l/3"})"},
      {"delete",
       "DELETE",
       "/go-api/user/brand-logos/l?4",
       {.status = 204, .body = ""},
       [] { return describeDone(BrandLogoApi::delete_("l?4")); },
       "",
       "done"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    // Requests of the case before are dropped, so that exactly one can be expected and index 0
    // belongs to this case.
    backend_.clearRequests();
    // The reply is copied into the handler. The two list cases share a method and path, so the
    // later registration has to replace the earlier one.
    backend_.on(c.method, c.path, [reply = c.reply](const FakeRequest&) { return reply; });
    EXPECT_EQ(runUntilComplete(c.call()), c.decoded);
    // ASSERT, because the checks below read the first request.
    ASSERT_EQ(backend_.requests().size(), 1u);
    EXPECT_EQ(backend_.requests()[0].method, c.method);
    EXPECT_EQ(backend_.requests()[0].path, c.path);
    EXPECT_EQ(backend_.requests()[0].query, "");
    EXPECT_EQ(backend_.requests()[0].body, c.body);
  }
}

// Only a 404 means that the hash is unknown and gives no record. A 500 is raised as an error, and
// the single request shows that the look-up is not tried again.
TEST_F(StoredFileCalls, ALookUpThatFailsOtherwiseIsRaisedAfterOneRequest) {
  backend_.respond("GET", "/go-api/s3-objects/by-hash/ab", 500, R"({"error":"boom"})");
  auto error = apiFailureOf(S3ObjectApi::getByHash("ab"));
  EXPECT_EQ(error->errorTypeName(), "ServerError");
  EXPECT_EQ(backend_.requests().size(), 1u);
}

// The statuses report success, so the failure comes from the body alone: creating a logo needs an
// object and gets nothing, the list gets an object instead of an array, and a stored-file record
// gets an array instead of an object.
TEST_F(StoredFileCalls, RepliesOfTheWrongShapeAreTypeErrors) {
  backend_.respond("POST", "/go-api/user/brand-logos", 201, "");
  backend_.respond("GET", "/go-api/user/brand-logos", 200, R"({"logos":[]})");
  backend_.respond("POST", "/go-api/s3-objects", 201, "[]");
  EXPECT_THROW(runUntilComplete(BrandLogoApi::create("i", "n")), JsonTypeError);
  EXPECT_THROW(runUntilComplete(BrandLogoApi::list()), JsonTypeError);
  EXPECT_THROW(runUntilComplete(S3ObjectApi::create(Json::object())), JsonTypeError);
}

TEST_F(StoredFileCalls, WithoutTheGlobalContainerTheCallsFailWithTheStateError) {
  // The calls find their HTTP client through the global container. With it cleared they fail
  // before sending anything, and the error arrives in the returned future, where failureOf picks
  // it up.
  platform::clearGlobalProviderContainer();
  auto failure = failureOf<platform::StateError>(BrandLogoApi::list());
  EXPECT_STREQ(failure.what(),
               "Global provider container not initialized. Call initializeGlobalProviderContainer() first.");
  EXPECT_TRUE(backend_.requests().empty());
}

}  // namespace
}  // namespace tessarel::test
