/*
 * Drives the comment and attachment controllers of one issue against a fake backend, from user
 * action to request, list and toast. The fixture signs a user in, binds both controllers, loads
 * both lists and then clears the request log, so a test sees only its own traffic. A send or
 * upload goes out as a POST whose reply supplies the new list entry; a refused one leaves the list
 * alone and hands out a notice, which the bound callbacks copy into one shared vector. An optional
 * hold keeps a comment's reply back so that tests can act while a send is still running.
 */
#include "hub/providers/issue_thread_controllers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/auth_controller_provider_seam.h"
#include "hub/providers/attachment_notifier.h"
#include "hub/providers/comment_notifier.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/message.h"
#include "shared/src/models/user.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/hub_notifier_test_fixture.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tests/support/run_loop.h"

namespace cadix::issue_thread_controllers_test {
namespace {

namespace platform = tessarel::platform;
using tessarel::Json;
using tessarel::User;
using tessarel::test::FakeHold;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;

constexpr const char* kComments = "/go-api/pm/issues/i1/comments";
constexpr const char* kAttachments = "/go-api/pm/issues/i1/attachments";

// Issue "i1" with one comment and one attachment; the backend stores new comments and attachments, the object store
// takes uploads, and the toasts the controllers hand out are kept in order.
class IssueThreadControllersTest : public test::HubNotifierTest {
 protected:
  // The seam is installed through a free function rather than held by the fixture, so it is taken
  // out here and does not outlast the test.
  ~IssueThreadControllersTest() override { tessarel::installAuthControllerSeam(nullptr); }
  IssueThreadControllersTest() {
    // The hub reads the signed-in user through the seam the application installs at start-up.
    tessarel::AuthControllerProviderSeam::install();
    backend_.respond("GET", kComments, 200, R"([{"id": "c1", "content": "Tarp is on", "sender": "Sam"}])");
    backend_.respond("GET", kAttachments, 200, R"([{"id": "a1", "name": "plan.pdf"}])");
    backend_.respond("GET", "/go-api/pm/issues/i1", 200, R"({"id": "i1", "attachments": []})");
    backend_.respond("GET", "/go-api/user/files", 200, R"({"files": []})");
    backend_.respond("POST", "/go-api/files/a-new/index", 202, "{}");
    // Echoes the posted body with an id added. The GET above goes on answering with c1 alone, so a
    // c-new in the list can only have come from this reply and not from loading the list again.
    backend_.on("POST", kComments, [this](const FakeRequest& request) {
      Json created = Json::parse(request.body);
      created["id"] = "c-new";
      FakeResponse response{.status = 201, .body = created.dump()};
      // Looked up when the request arrives, so a test decides for each post whether the reply
      // waits or goes out at once.
      if (hold) response.hold = *hold;
      return response;
    });
    // Works like the comment handler but never waits; the id it gives also decides the index path
    // that an upload calls next, /go-api/files/a-new/index.
    backend_.on("POST", kAttachments, [](const FakeRequest& request) {
      Json created = Json::parse(request.body);
      created["id"] = "a-new";
      return FakeResponse{.status = 201, .body = created.dump()};
    });
    signIn(std::make_shared<User>("u1", std::string("lena@site.test"), std::string("Lena"), std::string("Ward")));
    // Both controllers empty their notices into the same vector, so a test that uses the two sees
    // their toasts in the order they were handed out.
    comments.emplace(container_, commentThreadControllerProvider("i1"), [this](CommentThreadController& thread) {
      for (const ControllerNotice& notice : thread.takeNotices()) toasts.push_back(notice.text);
    });
    attachments.emplace(container_, attachmentSectionControllerProvider("i1"),
                        [this](AttachmentSectionController& section) {
                          for (const ControllerNotice& notice : section.takeNotices()) toasts.push_back(notice.text);
                        });
    // The lists must be loaded before the log is cleared: the GETs would otherwise count as a
    // test's own requests, and c1 and a1 would not be there to delete.
    runUntilComplete(container_.future(commentProvider("i1")));
    runUntilComplete(container_.future(attachmentProvider("i1")));
    backend_.clearRequests();
  }

  // Sets the signed-in state directly, with no login request, and may be called again in the
  // middle of a test to change the user.
  void signIn(std::shared_ptr<User> user) {
    container_.notifier(tessarel::authControllerProvider)
        .setState(platform::AsyncValue<std::shared_ptr<User>>::data(std::move(user)));
  }
  std::vector<std::string> commentIds() { return heldIds(commentProvider("i1")); }
  std::vector<std::string> attachmentIds() { return heldIds(attachmentProvider("i1")); }
  std::size_t posts(const std::string& path) const { return backend_.requestCount("POST", path); }

  tessarel::test::FakeUploadStorage storage_{backend_};
  std::optional<FakeHold> hold;
  std::vector<std::string> toasts;
  // The composer's text, then Send.
  platform::Future<bool> send(std::string text) {
    (*comments)->type(std::move(text));
    // send() takes no text of its own; it sends the draft that type() has just set, so the order
    // of the two calls matters.
    return (*comments)->send();
  }

  // Declared after the toasts vector, and so destroyed before it: the callbacks of these two write
  // into that vector.
  std::optional<test::BoundMember<CommentThreadController>> comments;
  std::optional<test::BoundMember<AttachmentSectionController>> attachments;
};

TEST_F(IssueThreadControllersTest, ACommentGoesOutTrimmedUnderTheSignedInUsersNameAndJoinsTheList) {
  // The spaces and the line break around the text must be gone from the body, while the space
  // inside it stays.
  EXPECT_TRUE(runUntilComplete(send("  Roof dry \n")));
  EXPECT_EQ(onlyRequest().body, R"({"content":"Roof dry","sender":"Lena Ward"})");
  EXPECT_EQ(commentIds(), (std::vector<std::string>{"c1", "c-new"}));
  EXPECT_TRUE(toasts.empty());

  backend_.clearRequests();
  // This user has neither a first nor a last name. The controller stays bound across the change,
  // so the sender has to be worked out at each send and not once at binding.
  signIn(std::make_shared<User>("u2", std::string("ops@site.test")));
  EXPECT_TRUE(runUntilComplete(send("Again")));
  EXPECT_EQ(Json::parse(onlyRequest().body)["sender"], "ops@site.test") << "no name: the e-mail";
}

TEST_F(IssueThreadControllersTest, BlankTextAndASecondSendWhileOneRunsSendNothing) {
  // Text of nothing but whitespace ends as false before a request is made.
  EXPECT_FALSE(runUntilComplete(send(" \t\n ")));
  EXPECT_EQ(posts(kComments), 0U);

  // From here the reply to a comment waits for release(), which leaves the first send running
  // while the second is tried.
  hold.emplace();
  const int before = comments->shows();
  platform::Future<bool> first = send("One");
  EXPECT_TRUE((*comments)->sending());
  EXPECT_FALSE(runUntilComplete(send("One"))) << "Enter again during the send";
  hold->release();
  EXPECT_TRUE(runUntilComplete(std::move(first)));
  EXPECT_FALSE((*comments)->sending());
  // The count covers the whole exchange, so the refused second send must not cause a show of its
  // own.
  EXPECT_EQ(comments->shows() - before, 2) << "on, then off";
  EXPECT_EQ(posts(kComments), 1U);
}

TEST_F(IssueThreadControllersTest, AFailedSendSaysWhyAndLeavesTheListAndTheFlagClears) {
  // This answer takes the place of the fixture's echoing handler for the same method and path.
  backend_.respond("POST", kComments, 409, R"({"message":"Issue locked"})");
  EXPECT_FALSE(runUntilComplete(send("Roof dry")));
  ASSERT_EQ(toasts.size(), 1U);
  // rfind with position 0 can only match at the very start, so a result of 0 means the text begins
  // with this prefix.
  EXPECT_EQ(toasts[0].rfind("Failed to send: ", 0), 0U) << toasts[0];
  EXPECT_NE(toasts[0].find("Issue locked"), std::string::npos) << toasts[0];
  EXPECT_FALSE((*comments)->sending());
  EXPECT_EQ(commentIds(), (std::vector<std::string>{"c1"}));
}

TEST_F(IssueThreadControllersTest, AFailedDeleteOfACommentOrAnAttachmentSaysWhyAndKeepsTheList) {
  backend_.respond("DELETE", std::string(kComments) + "/c1", 409, R"({"message":"Delete refused"})");
  backend_.respond("DELETE", std::string(kAttachments) + "/a1", 409, R"({"message":"Still linked"})");
  // The entry is read from the provider because remove() takes the held model, not an id.
  runUntilComplete((*comments)->remove(container_.read(commentProvider("i1")).value()->front()));
  runUntilComplete((*attachments)->remove(container_.read(attachmentProvider("i1")).value()->front()));
  ASSERT_EQ(toasts.size(), 2U);
  EXPECT_EQ(toasts[0].rfind("Failed to delete comment: ", 0), 0U) << toasts[0];
  EXPECT_NE(toasts[0].find("Delete refused"), std::string::npos) << toasts[0];
  EXPECT_EQ(toasts[1].rfind("Failed to delete attachment: ", 0), 0U) << toasts[1];
  EXPECT_EQ(commentIds(), (std::vector<std::string>{"c1"}));
  EXPECT_EQ(attachmentIds(), (std::vector<std::string>{"a1"}));

  // The same delete is now accepted. The GET would still list c1, so an empty list shows that the
  // entry was taken out locally.
  backend_.respond("DELETE", std::string(kComments) + "/c1", 204, "");
  runUntilComplete((*comments)->remove(container_.read(commentProvider("i1")).value()->front()));
  EXPECT_TRUE(commentIds().empty());
  EXPECT_EQ(toasts.size(), 2U) << "a success says nothing";
}

TEST_F(IssueThreadControllersTest, AnUploadStoresTheBytesByHashRegistersAndIndexesThenJoinsTheList) {
  runUntilComplete((*attachments)->upload(tessarel::test::pickedSandboxFile("site.pdf", "%PDF-1.4 roof")));
  EXPECT_TRUE(toasts.empty()) << (toasts.empty() ? "" : toasts[0]);
  // An upload makes several requests; the one that registers the attachment is picked out by
  // method and path, so its place among them does not matter.
  Json body;
  for (const FakeRequest& request : backend_.requests()) {
    if (request.method == "POST" && request.path == kAttachments) body = Json::parse(request.body);
  }
  EXPECT_EQ(body["name"], "site.pdf");
  EXPECT_EQ(body["key"].get<std::string>().rfind("content/sha256/", 0), 0U) << body.dump();
  // The storage key is the fixed prefix followed by the same hash that is sent as fileHash, so the
  // two fields must agree.
  EXPECT_EQ(body["key"], "content/sha256/" + body["fileHash"].get<std::string>());
  // The size is the byte count of the picked content: 8 for "%PDF-1.4", 1 for the space and 4 for
  // "roof".
  EXPECT_EQ(body["size"], 13);
  EXPECT_EQ(posts("/go-api/files/a-new/index"), 1U);
  EXPECT_EQ(attachmentIds(), (std::vector<std::string>{"a1", "a-new"}));
  EXPECT_FALSE((*attachments)->uploading());
}

TEST_F(IssueThreadControllersTest, AFailedUploadSaysWhyAndTheListStaysAsItWas) {
  // Only the registering step is refused here.
  backend_.respond("POST", kAttachments, 400, R"({"message":"Quota reached"})");
  runUntilComplete((*attachments)->upload(tessarel::test::pickedSandboxFile("site.pdf", "%PDF-1.4 roof")));
  ASSERT_EQ(toasts.size(), 1U);
  EXPECT_EQ(toasts[0].rfind("Upload failed: ", 0), 0U) << toasts[0];
  EXPECT_NE(toasts[0].find("Quota reached"), std::string::npos) << toasts[0];
  EXPECT_EQ(attachmentIds(), (std::vector<std::string>{"a1"}));
  EXPECT_FALSE((*attachments)->uploading());
}

TEST_F(IssueThreadControllersTest, ASendWhoseThreadWentFinishesButTellsNobody) {
  backend_.respond("POST", kComments, 500, R"({"message":"down"})");
  platform::Future<bool> sending = send("Roof dry");
  // Unbinds the controller while its request is on the way. The future must still complete, with
  // false for the 500, but the callback that would record a toast is gone.
  comments.reset();
  EXPECT_FALSE(runUntilComplete(std::move(sending)));
  EXPECT_TRUE(toasts.empty());
}

TEST_F(IssueThreadControllersTest, WhatIsTypedWhileACommentGoesStaysInTheComposer) {
  hold.emplace();
  platform::Future<bool> sending = send("Roof dry");
  // Waits until the backend really holds the request, so the typing below comes after the first
  // text has been sent off.
  ASSERT_TRUE(tessarel::test::runLoopUntil([this] { return hold->held() == 1; }));
  (*comments)->type("Roof dry. Gutters next");
  hold->release();
  // With the hold emptied, the second send further down gets its reply straight away.
  hold.reset();
  EXPECT_TRUE(runUntilComplete(std::move(sending)));
  EXPECT_EQ((*comments)->draft(), "Roof dry. Gutters next") << "not sent yet";
  // The draft was left alone because it no longer matched the text sent. This time nothing changes
  // during the send, so success clears it.
  EXPECT_TRUE(runUntilComplete((*comments)->send()));
  EXPECT_EQ((*comments)->draft(), "") << "sent as typed: the composer empties";
}

}  // namespace
}  // namespace cadix::issue_thread_controllers_test
