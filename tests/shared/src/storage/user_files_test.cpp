/*
 * Drives the user's file lists against a scripted fake backend: first raw calls on UserFilesApi,
 * then the list providers and their notifier inside a provider container, and last a role check on
 * a decoded file. The backend tests set replies, run a future to completion on the main loop, then
 * compare the ids that came back with the requests that were recorded. A reply has to be in place
 * before the call that uses it. Where requests are counted, the log is cleared after the setup, so
 * that just the step under test is in it.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>

#include "platform/http/argument_error.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/storage/user_files_api.h"
#include "shared/src/storage/user_files_notifier.h"
#include "tests/shared/src/files/log_records.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"

namespace tessarel::test {
namespace {

class UserFilesTest : public UploadTest {
 protected:
  // Keeps the list provider listened to, as a screen would.
  template <class P>
  AssessmentFileList load(const P& provider) {
    using Value = platform::AsyncValue<AssessmentFileList>;
    // The callback does nothing, as it is the subscription that counts. Stored in the fixture, it
    // outlives this call, so the provider still has a listener while the rest of the test changes
    // the list.
    subscriptions_.push_back(container_.listen(provider, [](const Value*, const Value&) {}));
    return runUntilComplete(container_.future(provider));
  }

  static std::vector<std::string> idsOf(const AssessmentFileList& files) {
    std::vector<std::string> ids;
    // A file without an id becomes an empty string instead of being left out, so it still makes a
    // comparison of ids fail.
    for (const auto& file : files) ids.push_back(file->id.value_or(""));
    return ids;
  }

  // Runs the default main context until no source is ready to be dispatched. A timer that has not
  // come due is not ready, so it is not waited for.
  void settle() {
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  std::vector<platform::ProviderSubscription> subscriptions_;
};

TEST_F(UserFilesTest, EachListReadsItsKeySkippingNonObjectsAndTakingNullAsEmpty) {
  // One row is a reply and the ids it must give. The call is stored as a function so that rows for
  // different API methods can share the loop below.
  struct Case {
    std::string path;
    std::string body;
    std::vector<std::string> ids;
    std::function<platform::Future<AssessmentFileList>(const UserFilesApi&)> call;
  };
  // The first row has four entries, and the number and the string are passed over, which leaves f1
  // and f2. The records row holds both keys, so a method reading "files" by mistake would give f1
  // instead of r1. The last row lacks the key altogether and counts as empty, just as null does.
  const std::vector<Case> cases{
      {"/go-api/user/files",
       R"({"files":[{"id":"f1"},3,"x",{"id":"f2"}]})",
       {"f1", "f2"},
       [](const UserFilesApi& api) { return api.list(); }},
      {"/go-api/user/files", R"({"files":null})", {}, [](const UserFilesApi& api) { return api.list(); }},
      {"/go-api/user/records",
       R"({"files":[{"id":"f1"}],"records":[{"id":"r1"}]})",
       {"r1"},
       [](const UserFilesApi& api) { return api.listRecords(); }},
      {"/go-api/user/assessment-files", R"({})", {}, [](const UserFilesApi& api) { return api.listAssessmentFiles(); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.path + " " + c.body);
    backend_.clearRequests();
    backend_.respond("GET", c.path, 200, c.body);
    // The temporary UserFilesApi lives until the end of the full expression, so it is still there
    // while the loop runs the request.
    EXPECT_EQ(idsOf(runUntilComplete(c.call(UserFilesApi(client_)))), c.ids);
    EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET " + c.path}));
  }
  // The leniency covers a null or absent key inside an object, not a reply without any JSON: an
  // empty body on a 200 raises an error instead of passing for an empty list.
  backend_.respond("GET", "/go-api/user/files", 200, "");
  EXPECT_THROW(runUntilComplete(UserFilesApi(client_).list()), JsonTypeError);
}

TEST_F(UserFilesTest, RenamingPatchesTheFileAndGivesTheStoredName) {
  // The reply's name differs from the one sent, so the returned "Site visit 2" can only have come
  // from the server.
  backend_.respond("PATCH", "/go-api/user/files/f/1", 200, R"({"id":"f/1","name":"Site visit 2"})");
  EXPECT_EQ(runUntilComplete(UserFilesApi(client_).updateName("f/1", "Site visit")), "Site visit 2");
  // The reply was registered under the decoded path, while rawPath shows what was sent. The slash
  // in the id has to travel as %2F, or it would split the id into two path segments.
  EXPECT_EQ(backend_.requests().at(0).rawPath, "/go-api/user/files/f%2F1");
  EXPECT_EQ(backend_.requests().at(0).body, R"({"name":"Site visit"})");
  // A name of the wrong type is an error; the number 5 is not turned into text.
  backend_.respond("PATCH", "/go-api/user/files/f2", 200, R"({"name":5})");
  EXPECT_THROW(runUntilComplete(UserFilesApi(client_).updateName("f2", "x")), JsonTypeError);
}

TEST_F(UserFilesTest, AnEmptyOrDotFileIdIsRefusedBeforeAnyRequest) {
  // Any delete under this prefix would succeed, so a request that got out would show up in the log
  // instead of failing for want of a reply.
  backend_.onPrefix("DELETE", "/go-api/user", [](const FakeRequest&) { return FakeResponse{.status = 204}; });
  // An empty id would leave the address of the whole collection, and "." or ".." can be folded
  // away when a URL is normalised, so a delete could end up naming a parent path.
  for (const std::string id : {"", ".", ".."}) {
    SCOPED_TRACE("\"" + id + "\"");
    EXPECT_THROW(runUntilComplete(UserFilesApi::delete_(id)), platform::ArgumentError);
  }
  EXPECT_TRUE(backend_.requests().empty());
}

// One server reply to a registration, with what the caller gets and what is logged. The request
// itself is the same in each row.
struct RegisterCase {
  std::string label;
  FakeResponse reply;
  // The id, "none", or the failure's type and code.
  std::string outcome;
  // The start of the one error line logged, empty for none.
  std::string errorLine;
};

TEST_F(UserFilesTest, ARegistrationSucceedsOnAny2xxAndReportsEveryFailureToItsCaller) {
  const std::string failureLine = "[registerUserFile] Error registering users/u1/p.pdf: ";
  // The two 2xx rows without an id differ in the log: "{}" can be read and merely lacks the field,
  // while a 204 has no body to read and leaves an error line. Both still count as success for the
  // caller, who gets no id.
  const std::vector<RegisterCase> cases = {
      {"201 gives the new record's id", {.status = 201, .body = R"({"assessment_file_uid":"f1"})"}, "f1", ""},
      {"200 is a success too", {.status = 200, .body = R"({"assessment_file_uid":"f2"})"}, "f2", ""},
      {"a 2xx without an id gives none", {.status = 201, .body = "{}"}, "none", ""},
      {"a 2xx with an unreadable body gives none and is logged", {.status = 204}, "none", failureLine},
      {"a 500 is thrown after one attempt", {.status = 500, .body = "boom"}, "ServerError SERVER_ERROR", failureLine},
      {"a 409 is thrown with its status code", {.status = 409, .body = "taken"}, "ApiError HTTP_409", failureLine},
  };
  for (const RegisterCase& row : cases) {
    SCOPED_TRACE(row.label);
    backend_.clearRequests();
    // The message log grows across the rows, so its length is noted here and just the part after
    // it is examined further down.
    const auto before = loggedMessages().size();
    // The handler gives the same reply however often it is asked, so a retry would go through and
    // be caught by the request count below.
    backend_.on("POST", "/go-api/user/files", [reply = row.reply](const FakeRequest&) { return reply; });
    platform::Future<std::optional<std::string>> registering =
        UserFilesApi(client_).registerUserFile(UserFileRegistration{.name = "Policy.pdf",
                                                                    .bucket = "bucket-1",
                                                                    .key = "users/u1/p.pdf",
                                                                    .contentType = "application/pdf",
                                                                    .size = 2048});
    // Waiting is kept apart from get(): running out of time fails the test here, whereas a failed
    // registration throws inside the try block and becomes the outcome text.
    ASSERT_TRUE(runLoopUntil([&registering] { return registering.isReady(); }, 30s));
    std::string outcome;
    try {
      outcome = registering.get().value_or("none");
    } catch (const ApiError& error) {
      // The error is caught by reference to its base, yet still names its own type, so a 500 gives
      // "ServerError SERVER_ERROR" and a 409 gives "ApiError HTTP_409".
      outcome = error.errorTypeName() + " " + error.code().value_or("");
    }
    EXPECT_EQ(outcome, row.outcome);
    ASSERT_EQ(backend_.requests().size(), 1u);
    // The body is compared as text, so the order of the fields counts as well, and the size must
    // be a bare number.
    EXPECT_EQ(backend_.requests().front().body,
              R"({"name":"Policy.pdf","s3_bucket":"bucket-1","s3_key":"users/u1/p.pdf",)"
              R"("content_type":"application/pdf","file_size":2048})");
    const auto messages = loggedMessages();
    const std::vector<std::string> added(messages.begin() + static_cast<std::ptrdiff_t>(before), messages.end());
    if (row.errorLine.empty()) {
      EXPECT_TRUE(added.empty());
    } else {
      ASSERT_EQ(added.size(), 1u);
      // Only the start is fixed, because the rest of the line depends on the failure.
      EXPECT_TRUE(added[0].starts_with(row.errorLine)) << added[0];
    }
  }
}

TEST_F(UserFilesTest, ListsLoadForTheSignedInUserAndAreEmptyWithoutARequestWhenSignedOut) {
  backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[{"id":"f1"}]})");
  EXPECT_EQ(idsOf(load(userFilesProvider)), (std::vector<std::string>{"f1"}));

  container_.notifier(fakeAuthControllerProvider).signOut();
  // Lets whatever the sign-out sets off run first, so that the log cleared next covers just the
  // two reads below.
  settle();
  backend_.clearRequests();
  // The two lists reach the signed-out state differently: this one had f1 loaded and must drop it,
  // while the records list is read for the first time with nobody signed in.
  EXPECT_TRUE(runUntilComplete(container_.future(userFilesProvider)).empty());
  EXPECT_TRUE(runUntilComplete(container_.future(userRecordsProvider)).empty());
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(UserFilesTest, ListsStayLoadingWhileTheSessionIsRestoredAndLoadOnceTheUserIsKnown) {
  using Value = platform::AsyncValue<AssessmentFileList>;
  backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[{"id":"f1"}]})");
  backend_.clearRequests();
  // The held restore is put in place before the new container exists, so that the session built
  // there finds it and waits.
  FakeAuthController::heldRestore.emplace();
  platform::ProviderContainer restoring;
  std::vector<std::string> seen;
  // Loading is tested first and an error second, so value() is dereferenced only for a state that
  // is neither.
  const auto describe = [](const Value& value) {
    if (value.isLoading()) return std::string("loading");
    return value.hasError() ? std::string("error") : "data " + std::to_string(value.value()->size());
  };
  // The first state is recorded by hand, because the listener is added after it and reports later
  // changes.
  seen.push_back(describe(restoring.read(userFilesProvider)));
  const platform::ProviderSubscription watching =
      restoring.listen(userFilesProvider, [&](const Value*, const Value& next) { seen.push_back(describe(next)); });
  settle();
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_TRUE(restoring.read(userFilesProvider).isLoading());

  // The completer is moved out before the static is reset, since the reset would otherwise destroy
  // it. Clearing the static also keeps the hold from reaching later tests.
  platform::Completer<std::optional<std::string>> restore = std::move(*FakeAuthController::heldRestore);
  FakeAuthController::heldRestore.reset();
  restore.complete(std::optional<std::string>("user-1"));
  EXPECT_EQ(idsOf(runUntilComplete(restoring.future(userFilesProvider))), (std::vector<std::string>{"f1"}));
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"GET /go-api/user/files"}));
  // The final list would be right even if an empty one had been shown for a moment, so the whole
  // history of states is searched for "data 0".
  EXPECT_EQ(std::count(seen.begin(), seen.end(), "data 0"), 0) << "never shown as loaded and empty";
}

TEST_F(UserFilesTest, DeletingDropsTheFileAndTheLastOneLeavesAnEmptyList) {
  backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[{"id":"f1"},{"id":"f2"}]})");
  // This copy keeps both files after the notifier's own list has shrunk, so files[1] can still be
  // passed on later.
  auto files = load(userFilesProvider);
  backend_.respond("DELETE", "/go-api/user/files/f1", 204, "");
  backend_.respond("DELETE", "/go-api/user/files/f2", 204, "");
  auto& notifier = container_.notifier(userFilesProvider);

  runUntilComplete(notifier.deleteFile(files[0]));
  EXPECT_EQ(idsOf(*notifier.state().value()), (std::vector<std::string>{"f2"}));
  // One attempt with the client's token alone.
  const std::vector<RecordedRequest> deletes = requestsTo("DELETE", "/go-api/user/files/f1");
  ASSERT_EQ(deletes.size(), 1u);
  // The expected header is built from the token the client holds now. The two checks after it show
  // that neither a content type nor a cookie goes along.
  EXPECT_EQ(deletes[0].headers.get("Authorization"), "Bearer " + client_->currentToken().value_or(""));
  EXPECT_FALSE(deletes[0].headers.has("Content-Type"));
  EXPECT_FALSE(deletes[0].headers.has("Cookie"));

  // A refusal is the server's status and keeps the file.
  backend_.respond("DELETE", "/go-api/user/files/f2", 403, R"({"error":"Forbidden"})");
  try {
    runUntilComplete(notifier.deleteFile(files[1]));
    ADD_FAILURE() << "a 403 deletes nothing";
  } catch (const std::runtime_error& refused) {
    // The text is compared in full: it carries the status alone and nothing of the reply's
    // "Forbidden".
    EXPECT_STREQ(refused.what(), "Exception: Server returned 403");
  }
  EXPECT_EQ(idsOf(*notifier.state().value()), (std::vector<std::string>{"f2"}));
  // The same file is deleted again after the refusal, which shows that the failed attempt left the
  // notifier usable.
  backend_.respond("DELETE", "/go-api/user/files/f2", 204, "");
  runUntilComplete(notifier.deleteFile(files[1]));
  // An emptied list must be loaded data with no entries, which a screen can tell apart from a list
  // still on its way.
  EXPECT_FALSE(notifier.state().isLoading());
  EXPECT_TRUE(notifier.state().value()->empty());
}

TEST_F(UserFilesTest, EveryListOfTheUsersFilesFollowsADeleteAndAnUpload) {
  backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[{"id":"f1"},{"id":"f2"}]})");
  backend_.respond("GET", "/go-api/user/assessment-files", 200, R"({"files":[{"id":"f1"},{"id":"a1"}]})");
  backend_.respond("GET", "/go-api/user/records", 200, R"({"records":[{"id":"f1"},{"id":"r1"}]})");
  // All three lists are loaded while f1 is in each of them, so a delete made through one provider
  // has to reach the other two.
  auto files = load(userFilesProvider);
  (void)load(userAssessmentFilesProvider);
  (void)load(userRecordsProvider);
  backend_.clearRequests();
  backend_.respond("DELETE", "/go-api/user/files/f1", 204, "");

  // The GET replies still contain f1, so a list that was read again would bring it back. The
  // expected ids can only come from dropping it from the lists already held.
  runUntilComplete(container_.notifier(userFilesProvider).deleteFile(files[0]));
  test::runUntilIdle();
  EXPECT_EQ(idsOf(*container_.read(userFilesProvider).value()), (std::vector<std::string>{"f2"}));
  EXPECT_EQ(idsOf(*container_.read(userAssessmentFilesProvider).value()), (std::vector<std::string>{"a1"}))
      << "the pickers drop it too";
  EXPECT_EQ(idsOf(*container_.read(userRecordsProvider).value()), (std::vector<std::string>{"r1"}));
  EXPECT_EQ(requestLines(), (std::vector<std::string>{"DELETE /go-api/user/files/f1"})) << "dropped, not read again";

  // A new file is read by every list, once each.
  backend_.respond("POST", "/go-api/user/files", 201, R"({"assessment_file_uid":"f3"})");
  backend_.respond("POST", "/go-api/files/f3/index", 200, "{}");
  backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[{"id":"f2"},{"id":"f3"}]})");
  backend_.respond("GET", "/go-api/user/assessment-files", 200, R"({"files":[{"id":"a1"},{"id":"f3"}]})");
  backend_.clearRequests();
  // The registration reply names the new file f3, and that id is the one in the index request. The
  // GET replies were replaced beforehand, so the reloaded lists can show it.
  const auto uploaded =
      runUntilComplete(container_.notifier(userFilesProvider).uploadFiles({fileWith("c.txt", "c")}, std::nullopt), 30s);
  EXPECT_EQ(uploaded.uploaded, 1);
  // The lists are also not loading before any reload has begun, so those checks alone could pass
  // too early. The records request is the sign that the reload is under way.
  ASSERT_TRUE(runLoopUntil([&] {
    return !container_.read(userFilesProvider).isLoading() &&
           !container_.read(userAssessmentFilesProvider).isLoading() &&
           !container_.read(userRecordsProvider).isLoading() &&
           backend_.requestCount("GET", "/go-api/user/records") > 0;
  }));
  // Gives any surplus reload the chance to happen before the requests are counted.
  test::runUntilIdle();
  EXPECT_EQ(idsOf(*container_.read(userFilesProvider).value()), (std::vector<std::string>{"f2", "f3"}));
  EXPECT_EQ(idsOf(*container_.read(userAssessmentFilesProvider).value()), (std::vector<std::string>{"a1", "f3"}));
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/user/files"), 1u);
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/user/assessment-files"), 1u);
}

TEST_F(UserFilesTest, AFolderIsListedByItsPathAndItsFilesDeletedOneByOneAFailureSkippedThenTheListReloads) {
  // One handler plays three parts: without a path it gives the whole list, for the expected folder
  // its three files, and for any other folder a 403.
  backend_.on("GET", "/go-api/user/files", [](const FakeRequest& request) {
    if (!request.queryParams.contains("path")) return FakeResponse{.body = R"({"files":[{"id":"f9"}]})"};
    if (request.queryParams.at("path") != "Plans / 2024") return FakeResponse{.status = 403, .body = "{}"};
    return FakeResponse{.body = R"({"files":[{"id":"f1"},{"id":"f2"},{"id":"f3"}]})"};
  });
  (void)load(userFilesProvider);
  backend_.respond("DELETE", "/go-api/user/files/f1", 204, "");
  backend_.respond("DELETE", "/go-api/user/files/f2", 404, R"({"error":"gone"})");
  backend_.respond("DELETE", "/go-api/user/files/f3", 200, "{}");
  backend_.clearRequests();
  auto& notifier = container_.notifier(userFilesProvider);

  // The deletes of f1, f2 and f3 are answered with 204, 404 and 200, so two of the three count.
  const UserFilesNotifier::FolderDeletion deletion = runUntilComplete(notifier.deleteFolder("Plans / 2024"), 30s);
  EXPECT_EQ(deletion.deleted, 2) << "any 2xx deletes";
  EXPECT_EQ(deletion.total, 3);
  // The list follows the change the deletion published.
  runLoopUntil([&] { return requestsTo("GET", "/go-api/user/files").size() >= 2; });
  const std::vector<RecordedRequest> listed = requestsTo("GET", "/go-api/user/files");
  ASSERT_EQ(listed.size(), 2u) << "the folder, then the whole list again";
  // The folder name is form-encoded: its spaces become plus signs and its slash %2F.
  EXPECT_EQ(listed[0].query, "path=Plans+%2F+2024");
  EXPECT_TRUE(listed[1].query.empty());
  // Entry 0 is the folder listing and entry 2 the failed delete of f2, so finding f3 at entry 3
  // shows that the loop went on after the failure.
  EXPECT_EQ(requestLines()[1], "DELETE /go-api/user/files/f1");
  EXPECT_EQ(requestLines()[3], "DELETE /go-api/user/files/f3");
  EXPECT_FALSE(test::matchingLogRecords({.level = "warn", .holds = {"f2"}}).empty());

  // A folder that cannot be listed deletes nothing.
  backend_.clearRequests();
  EXPECT_THROW(runUntilComplete(notifier.deleteFolder("Other"), 30s), ApiError);
  // The log cannot be expected to be empty, since the refused listing is in it, so the lines are
  // searched for deletes.
  for (const std::string& line : requestLines()) EXPECT_FALSE(line.starts_with("DELETE")) << line;
}

TEST_F(UserFilesTest, UploadingCountsTheSuccessesLogsTheFailuresAndRefreshesOnce) {
  backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[]})");
  (void)load(userFilesProvider);
  // The replies are handed out in turn: a.txt gets the 201 and b.txt the 422, which is why the
  // warning is looked for under b.txt. Only f1 then needs an index reply.
  backend_.script("POST", "/go-api/user/files",
                  {FakeResponse{.status = 201, .body = R"({"assessment_file_uid":"f1"})"},
                   FakeResponse{.status = 422, .body = R"({"error":"refused"})"}});
  backend_.respond("POST", "/go-api/files/f1/index", 200, "{}");
  // Replaced after the first load, so that f1 in the final list proves a second read.
  backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[{"id":"f1"}]})");
  backend_.clearRequests();

  auto& notifier = container_.notifier(userFilesProvider);
  auto uploaded = notifier.uploadFiles({fileWith("a.txt", "a"), fileWith("b.txt", "b")}, std::nullopt);
  const UserFilesNotifier::Uploads result = runUntilComplete(uploaded, 30s);
  EXPECT_EQ(result.uploaded, 1);
  EXPECT_EQ(result.lastError, std::nullopt) << "a refused registration is no raised error";

  EXPECT_FALSE(test::matchingLogRecords({.level = "warn", .holds = {"b.txt"}}).empty());
  // Both halves are needed: the list is not loading before the refresh starts either, and a
  // request alone does not mean that its reply has been taken in.
  runLoopUntil([&] { return backend_.requestCount("GET", "/go-api/user/files") > 0 && !notifier.state().isLoading(); });
  test::runUntilIdle();
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/user/files"), 1u);
  EXPECT_EQ(idsOf(*notifier.state().value()), (std::vector<std::string>{"f1"}));
  // An upload of no files still completes, with a count of zero.
  EXPECT_EQ(runUntilComplete(notifier.uploadFiles({}, std::nullopt)).uploaded, 0);
}

TEST(UserCanManageFile, OnlyTheUsersOwnerOrAdminRoleCounts) {
  // Each role entry has an id of its own besides the user's, so a match has to be made on the
  // nested user id and not on r1 to r3.
  const Json file{{"id", "f"},
                  {"userRoles",
                   {{{"id", "r1"}, {"role", "OWNER"}, {"user", {{"id", "u-owner"}}}},
                    {{"id", "r2"}, {"role", "ADMIN"}, {"user", {{"id", "u-admin"}}}},
                    {{"id", "r3"}, {"role", "EDITOR"}, {"user", {{"id", "u-editor"}}}}}}};
  const AssessmentFile decoded = AssessmentFile::fromJson(file);
  // u-editor has a role that is not enough, while u-other has none. A missing or empty user id
  // manages nothing.
  const std::vector<std::pair<std::optional<std::string>, bool>> cases{{"u-owner", true},   {"u-admin", true},
                                                                       {"u-editor", false}, {"u-other", false},
                                                                       {"", false},         {std::nullopt, false}};
  for (const auto& [user, can] : cases) EXPECT_EQ(userCanManageFile(decoded, user), can) << user.value_or("none");
}

}  // namespace
}  // namespace tessarel::test
