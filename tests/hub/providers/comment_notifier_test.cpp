/*
 * Checks the comments of an issue and the diary thread of a daily log against a fake backend. The
 * issue's comments are a held list that adds and deletes change after the server has answered,
 * while the diary side is a plain read and a separate post function. They treat an unexpected
 * reply differently: an issue list that is no array is an error, whereas a diary thread that is no
 * array is empty. Ids with a slash run through the cases to check the encoding of the paths.
 */
#include "hub/providers/comment_notifier.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "hub/providers/cadix_diary_thread.h"
#include "platform/state/state_error.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/message.h"
#include "tests/hub/providers/hub_notifier_test_fixture.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::comment_notifier_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runLoopUntil;
using tessarel::test::runUntilComplete;
using Comments = CommentNotifier::Comments;

constexpr const char* kComments = "/go-api/pm/issues/i/1/comments";  // as routed

// Issue "i/1", whose id holds a "/", with the listed comments; a test sets what the server lists.
class CommentNotifierTest : public test::HubNotifierTest {
 protected:
  CommentNotifierTest() {
    // Reads listReply at each request, so a case can change what the next load sees.
    backend_.on("GET", kComments, [this](const FakeRequest&) { return listReply; });
    answerCreatesAndDeletes(kComments, "c-new");
  }

  CommentNotifier& notifier() { return container_.notifier(commentProvider("i/1")); }
  Comments loaded() { return runUntilComplete(container_.future(commentProvider("i/1"))); }
  std::vector<std::string> heldIds() { return HubNotifierTest::heldIds(commentProvider("i/1")); }

  // The id c2 is listed twice on purpose: loading keeps both entries, and the delete case relies
  // on that.
  FakeResponse listReply{.status = 200, .body = R"([{"id": "c1", "content": "Tarp is on", "sender": "Sam"},
                                     {"id": "c2", "content": "Dup", "sender": "Sam"},
                                     {"id": "c2", "content": "Dup", "sender": "Sam"}])"};
};

TEST_F(CommentNotifierTest, AnAddSendsContentThenSenderUnderTheEncodedIdAndAppendsTheReply) {
  loaded();
  // Drops the list read, so that the request looked at below is the POST.
  backend_.clearRequests();
  runUntilComplete(notifier().addComment("Roof dry", "Sam Lee"));
  const FakeRequest& sent = onlyRequest();
  EXPECT_EQ(sent.rawPath, "/go-api/pm/issues/i%2F1/comments");
  EXPECT_EQ(sent.body, R"({"content":"Roof dry","sender":"Sam Lee"})");
  // The reply goes to the end of the held list, and its id c-new is the server's, since the
  // request carried only content and sender.
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"c1", "c2", "c2", "c-new"}));
  EXPECT_EQ(container_.read(commentProvider("i/1")).value()->back()->content, "Roof dry");
}

TEST_F(CommentNotifierTest, DeletingADoubledIdDropsBothAndAnUnlistedOneStillSendsTheRequest) {
  loaded();
  // Index 1 is the first of the two c2 entries. The delete matches by id and not by position or
  // object, so the entry at index 2 goes with it.
  const auto doubled = container_.read(commentProvider("i/1")).value()->at(1);
  runUntilComplete(notifier().deleteComment(doubled));
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"c1"}));

  backend_.clearRequests();
  // The held list does not decide whether a delete is sent: an id it lacks still goes to the
  // server, encoded, and the list stays as it was.
  auto stranger = std::make_shared<tessarel::Message>("c/9");
  runUntilComplete(notifier().deleteComment(stranger));
  EXPECT_EQ(onlyRequest().rawPath, "/go-api/pm/issues/i%2F1/comments/c%2F9");
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"c1"}));
}

TEST_F(CommentNotifierTest, ARefusedAddFailsAndLeavesTheList) {
  loaded();
  backend_.respond("POST", kComments, 409, R"({"message": "locked"})");
  EXPECT_THROW(runUntilComplete(notifier().addComment("x", "y")), tessarel::ApiError);
  // After a refusal the list holds exactly what it held before, with no trace of the comment that
  // was not accepted.
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"c1", "c2", "c2"}));
}

TEST_F(CommentNotifierTest, AnAddTheServerAcceptedSucceedsWhileTheListFailedAndTheListReloads) {
  // An object where an array is expected makes the load fail, although the status is 200.
  listReply = FakeResponse{.status = 200, .body = R"({"not": "a list"})"};
  using Value = tessarel::platform::AsyncValue<Comments>;
  // Watching keeps the provider in use, so that it first settles in its error and later loads
  // again.
  auto watching = container_.listen(commentProvider("i/1"), [](const Value*, const Value&) {});
  ASSERT_TRUE(runLoopUntil([this] {
    const auto& state = container_.read(commentProvider("i/1"));
    return state.hasError() && !state.isLoading();
  }));
  // From here on the server's list contains the new comment, as it would after accepting the add.
  listReply = FakeResponse{.status = 200, .body = R"([{"id": "c-new", "content": "Roof dry", "sender": "Sam"}])"};
  runUntilComplete(notifier().addComment("Roof dry", "Sam"));
  ASSERT_TRUE(runLoopUntil([this] { return container_.read(commentProvider("i/1")).hasValue(); }));
  // The id appears once: the comment comes from the reloaded list and is not appended a second
  // time from the add's reply.
  EXPECT_EQ(heldIds(), (std::vector<std::string>{"c-new"}));
}

// Fields are read leniently: an absent body or one that is a number becomes empty text, and an
// audience other than the exact upper-case names falls back to all. createdAt stays the text the
// server sent.
TEST_F(CommentNotifierTest, ADiaryThreadReadsEachAudienceAndAnythingButAnArrayIsEmpty) {
  backend_.respond("GET", "/go-api/pm/daily-logs/d1/comments", 200,
                   R"([{"id": "1", "body": "Crew on site", "authorName": "Sam", "audience": "CLIENT",
                        "createdAt": "2025-03-07T23:30:00Z"},
                       {"id": "2", "audience": "INTERNAL"}, {"id": "3", "audience": "client", "body": 4}, 7])");
  backend_.respond("GET", "/go-api/pm/daily-logs/d2/comments", 200, "{}");
  const auto thread = runUntilComplete(container_.future(cadixDiaryThreadProvider("d1")));
  ASSERT_EQ(thread.size(), 3u) << "the element that is no object is skipped";
  EXPECT_EQ(thread[0], (CadixDiaryComment{.id = "1",
                                          .body = "Crew on site",
                                          .authorName = "Sam",
                                          .createdAt = "2025-03-07T23:30:00Z",
                                          .audience = CadixDiaryAudience::client}));
  EXPECT_EQ(thread[1].audience, CadixDiaryAudience::internal);
  EXPECT_EQ(thread[2].audience, CadixDiaryAudience::all) << "lower case reads as all";
  EXPECT_EQ(thread[2].body, "");
  EXPECT_TRUE(runUntilComplete(container_.future(cadixDiaryThreadProvider("d2"))).empty());
}

TEST_F(CommentNotifierTest, APostedDiaryCommentSendsBodyAndAudienceAndAReplyThatIsNoObjectFails) {
  backend_.respond("POST", "/go-api/pm/daily-logs/d/1/comments", 201,
                   R"({"id": "9", "body": "  Gate locked ", "audience": "INTERNAL"})");
  const CadixDiaryComment posted =
      runUntilComplete(postDiaryComment(container_, "d/1", "  Gate locked ", CadixDiaryAudience::internal));
  EXPECT_EQ(posted.id, "9");
  // Looked at before the loop below posts again. The body goes out with its outer spaces, so
  // nothing is trimmed on the way.
  EXPECT_EQ(onlyRequest().rawPath, "/go-api/pm/daily-logs/d%2F1/comments");
  EXPECT_EQ(onlyRequest().body, R"({"body":"  Gate locked ","audience":"INTERNAL"})");

  // Each reply has status 201, so the failure comes from the body alone. Text that is not JSON
  // ends in the same StateError as a valid value that is no object.
  for (const char* reply : {"", "[]", "\"ok\"", "not json"}) {
    backend_.respond("POST", "/go-api/pm/daily-logs/d/1/comments", 201, reply);
    EXPECT_EQ(tessarel::test::failureMessageOf<tessarel::platform::StateError>(
                  postDiaryComment(container_, "d/1", "x", CadixDiaryAudience::all)),
              "Comment create returned no body")
        << reply;
  }
}

}  // namespace
}  // namespace cadix::comment_notifier_test
