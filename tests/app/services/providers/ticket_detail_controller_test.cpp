// The ticket detail body's edits over the development backend's seeded tickets on the fake backend: name, status and
// description through the store, comments and files, their failures, and work that outlives the body.

#include "app/services/providers/ticket_detail_controller.h"

#include <gtest/gtest.h>

#include <cstdint>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/bug_metadata.h"
#include "app/services/providers/ticket_notifier.h"
#include "platform/channels/file_selector_client.h"
#include "platform/state/provider_container.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/message.h"
#include "shared/src/models/user.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/storage/upload_test_support.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::ticket_detail_controller_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::runLoopUntil;

// The build has to define this macro as the seed's directory. The tickets' records and the
// recorded routes are loaded from two folders below it.
const std::filesystem::path kSeed(TESSAREL_DEV_BACKEND_SEED);

// Puts a real controller, store and file selector on top of the seeded fake backend. A test opens
// a ticket, acts on the controller, runs the loop until the state settles, and then compares
// requests, records and toasts.
class TicketDetailControllerTest : public test::ProvidersTest {
 protected:
  // Waits for the ticket list because ticket() dereferences it without a check. The subscription
  // in `watching_` keeps the list's provider in use for the whole test.
  void SetUp() override {
    InstalledFileSelector::install(&selector_);
    watching_ = watch(ticketProvider);
    ASSERT_TRUE(runLoopUntil([this] { return container_.read(ticketProvider).value() != nullptr; }));
  }
  // Ends the body first, then takes back the installed pointer, which refers to a member that is
  // destroyed together with this fixture.
  void TearDown() override {
    close();
    InstalledFileSelector::install(nullptr);
  }

  // The ticket's controller as a body binds it, with the store's ticket (or `record`), whose notices are kept.
  TicketDetailController& open(const std::string& id, std::shared_ptr<LineItem> record = nullptr) {
    const auto provider = ticketDetailControllerProvider(id);
    // Listens before fetching the controller, since a controller without a listener goes away once
    // its work is done. Each notice it raises is moved into toasts_ at the time of the change, so
    // toasts_ holds what a body would have shown. Opening again replaces the former subscription.
    body_ = container_.listen(provider, [this, provider](const std::uint64_t*, const std::uint64_t&) {
      ++changes_;
      for (const ScreenNotice& notice : container_.notifier(provider).takeNotices()) toasts_.push_back(notice.text);
    });
    controller_ = &container_.notifier(provider);
    controller_->adopt(record ? std::move(record) : ticket(id));
    return *controller_;
  }
  // The body went.
  void close() {
    // Assigning an empty subscription ends the listening. The controller may be disposed after
    // that, so its pointer is cleared, and references returned by open() should not be used any
    // more.
    body_ = {};
    controller_ = nullptr;
  }
  // Returns the record listed at this moment, or null for an unknown id. An update can put another
  // object in the list, so tests call this again after a save unless they mean to compare the old
  // record.
  std::shared_ptr<LineItem> ticket(const std::string& id) {
    for (const auto& entry : *container_.read(ticketProvider).value()) {
      if (entry->id == id) return entry;
    }
    return nullptr;
  }
  // Returns pointers to the recorded requests in the order they arrived, meant for immediate use
  // and not for keeping across further traffic. The path compared is the decoded one.
  std::vector<const FakeRequest*> sent(const std::string& method, const std::string& path) const {
    std::vector<const FakeRequest*> found;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == method && request.path == path) found.push_back(&request);
    }
    return found;
  }
  // The bodies come oldest first, so back() is the latest save and the size tells how many were
  // sent.
  std::vector<Json> puts(const std::string& id) const {
    std::vector<Json> bodies;
    for (const FakeRequest* request : sent("PUT", "/go-api/tickets/" + id))
      bodies.push_back(Json::parse(request->body));
    return bodies;
  }
  // Comments to the ticket are created as sent once `hold` lets them go.
  void holdComments(const std::string& id, const test::FakeHold& hold) {
    // Echoes the posted comment with an id added, so the reply reads as a created comment. The
    // handler's copy of the hold opens when the caller releases its own.
    backend_.on("POST", "/go-api/pm/issues/" + id + "/comments", [hold](const FakeRequest& request) {
      Json created = Json::parse(request.body);
      created["id"] = "cm-held";
      return FakeResponse{.status = 201, .body = created.dump(), .hold = hold};
    });
  }
  // Runs the default main context until nothing is ready to be dispatched. A request waiting
  // behind a hold does not keep it busy, so this also returns while writes are still open.
  static void settle() {
    (void)runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  // Compares only the beginning, because the text of the error follows the prefix.
  bool logged(const std::string& prefix) const {
    for (const std::string& message : loggedMessages()) {
      if (message.starts_with(prefix)) return true;
    }
    return false;
  }
  // Writes a real file for the upload to read. The folder is created first, since an output stream
  // does not create one, and binary mode keeps the contents as given.
  std::string picked(const std::string& name, const std::string& contents) {
    const std::filesystem::path path = test::sandboxDir() / "picked" / name;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << contents;
    return path.string();
  }

  // The order of these members matters, because C++ initialises them as declared. The store and
  // the routes must exist when served_ registers them, served_ must come before storage_, and
  // selector_ needs transport_. The comma expression in served_ exists to run serve() at that
  // point; its value is just true.
  devbackend::SeedStore store_ = devbackend::SeedStore::load(kSeed / "records");
  devbackend::SeedRoutes routes_ = devbackend::SeedRoutes::load(kSeed / "routes");
  // Before the object store's routes, which must win over the seed's catch-all.
  bool served_ = (routes_.serve(backend_, store_, [](const FakeRequest&) { return true; }), true);
  test::FakeUploadStorage storage_{backend_};
  test::ChosenFilesTransport transport_;
  platform::FileSelectorClient selector_{transport_};
  platform::ProviderSubscription watching_;
  platform::ProviderSubscription body_;
  TicketDetailController* controller_ = nullptr;
  std::vector<std::string> toasts_;
  int changes_ = 0;
};

TEST(TicketDetailControllerRulesTest, TheFirstTicketOfAnIdIsFoundAndAnUnknownIdFindsNone) {
  // Two records share one id and differ only in identity. The comparison is by pointer, so
  // returning the second one would fail.
  auto first = std::make_shared<LineItem>(std::string("tk-1"));
  auto second = std::make_shared<LineItem>(std::string("tk-1"));
  auto other = std::make_shared<LineItem>(std::string("tk-2"));
  const std::vector<std::shared_ptr<LineItem>> tickets = {other, first, second};
  EXPECT_EQ(findTicket(tickets, "tk-1"), first);
  EXPECT_EQ(findTicket(tickets, "tk-3"), nullptr);
  EXPECT_EQ(findTicket({}, "tk-1"), nullptr);
}

TEST_F(TicketDetailControllerTest, ASubmittedNameIsSavedTrimmedWithASpinnerAndTheStoreRepublishes) {
  TicketDetailController& controller = open("tk-1003");
  controller.setNameText("  Export line items as CSV  ");
  controller.saveName();
  // Read without running the loop: the spinner is on as soon as saveName() returns.
  EXPECT_TRUE(controller.state().savingName);
  ASSERT_TRUE(runLoopUntil([&] { return !controller.state().savingName; }));
  ASSERT_EQ(puts("tk-1003").size(), 1U);
  EXPECT_EQ(puts("tk-1003").front(), Json::parse(R"({"set": {"name": "Export line items as CSV"}})"));
  EXPECT_EQ(ticket("tk-1003")->name, "Export line items as CSV");
  // Hands over the republished record the way a body would. Only then does the field switch from
  // the typed text with its spaces to the saved name.
  controller.adopt(ticket("tk-1003"));
  EXPECT_EQ(controller.state().nameText, "Export line items as CSV") << "shown trimmed after the republish";
  EXPECT_TRUE(toasts_.empty());
}

TEST_F(TicketDetailControllerTest, AnEmptyOrUnchangedNameSendsNothingAndKeepsWhatWasTyped) {
  TicketDetailController& controller = open("tk-1003");
  // The third text equals the stored name once its spaces are removed, so the comparison is made
  // on the trimmed text. The field itself keeps the spaces in each case.
  for (const char* typed : {"", "   ", "  Add a CSV export of line items "}) {
    controller.setNameText(typed);
    controller.saveName();
    EXPECT_FALSE(controller.state().savingName) << "'" << typed << "'";
    EXPECT_EQ(controller.state().nameText, typed);
  }
  // Lets any request that was started by mistake reach the backend before the count is taken.
  settle();
  EXPECT_TRUE(puts("tk-1003").empty());
}

TEST_F(TicketDetailControllerTest, ARepublishResetsTheNameFieldOnlyWhileNoSaveRuns) {
  TicketDetailController& controller = open("tk-1003");
  controller.setNameText("Half typed");
  controller.adopt(ticket("tk-1003"));
  EXPECT_EQ(controller.state().nameText, "Add a CSV export of line items");
  test::FakeHold hold;
  // Keeps the save open while the old record is adopted again. Without the hold the save could
  // already be over, and the field would then rightly return to the stored name.
  backend_.on("PUT", "/go-api/tickets/tk-1003",
              [hold](const FakeRequest&) { return FakeResponse{.status = 200, .body = "{}", .hold = hold}; });
  controller.setNameText("Renamed");
  controller.saveName();
  controller.adopt(ticket("tk-1003"));
  EXPECT_EQ(controller.state().nameText, "Renamed") << "a save runs";
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return !controller.state().savingName; }));
}

TEST_F(TicketDetailControllerTest, AFailedSaveLogsAndToastsWithTheTextsOfItsField) {
  struct Case {
    const char* what;
    std::function<void(TicketDetailController&)> act;
    const char* logged;
    const char* shown;
  };
  const Case cases[] = {
      {"name",
       [](TicketDetailController& c) {
         c.setNameText("Other");
         c.saveName();
       },
       "Failed to update ticket name: ", "Failed to update name: "},
      {"status", [](TicketDetailController& c) { c.updateStatus(ProcessingStatus::succeeded); },
       "Failed to update ticket status: ", "Failed to update status: "},
      {"description", [](TicketDetailController& c) { c.saveDescription("New"); },
       "Failed to update ticket description: ", "Failed to update description: "},
  };
  // Name, status and description are sent to the same path, so this one refusal serves the three
  // cases.
  backend_.respond("PUT", "/go-api/tickets/tk-1003", 400, R"({"message": "Ticket is locked"})");
  for (const Case& c : cases) {
    toasts_.clear();
    // Opens the ticket anew for each case, after toasts_ is emptied, so the first toast found
    // belongs to the action under test.
    TicketDetailController& controller = open("tk-1003");
    c.act(controller);
    ASSERT_TRUE(runLoopUntil([&] { return !toasts_.empty(); })) << c.what;
    EXPECT_TRUE(toasts_.front().starts_with(c.shown)) << c.what << ": " << toasts_.front();
    EXPECT_NE(toasts_.front().find("Ticket is locked"), std::string::npos) << toasts_.front();
    EXPECT_TRUE(logged(c.logged)) << c.what;
    EXPECT_FALSE(controller.state().savingName);
  }
  // The refused values must not have reached the store's record, where the seeded name and status
  // still stand.
  EXPECT_EQ(ticket("tk-1003")->name, "Add a CSV export of line items");
  EXPECT_EQ(ticket("tk-1003")->status, ProcessingStatus::notStarted);
}

TEST_F(TicketDetailControllerTest, EachStatusEntrySendsItsWireValueTheCurrentOneToo) {
  TicketDetailController& controller = open("tk-1004");
  const std::vector<std::pair<ProcessingStatus, const char*>> entries = {{ProcessingStatus::succeeded, "SUCCEEDED"},
                                                                         {ProcessingStatus::notStarted, "NOT_STARTED"},
                                                                         {ProcessingStatus::inProgress, "IN_PROGRESS"},
                                                                         {ProcessingStatus::cancelled, "CANCELLED"}};
  for (std::size_t i = 0; i < entries.size(); ++i) {
    controller.updateStatus(entries[i].first);
    // Waits for the request as well as for the updated record. Adopting that record afterwards
    // lets the next change start from the status just saved.
    ASSERT_TRUE(runLoopUntil([&] {
      return puts("tk-1004").size() == i + 1 && ticket("tk-1004")->status == entries[i].first;
    })) << entries[i].second;
    EXPECT_EQ(puts("tk-1004").back(), (Json{{"set", {{"status", entries[i].second}}}}));
    controller.adopt(ticket("tk-1004"));
  }
  EXPECT_FALSE(controller.state().savingName) << "a status change shows no spinner";
}

TEST_F(TicketDetailControllerTest, ADescriptionEditKeepsTheStoredBugFieldsAndSendsEvenWhenUnchanged) {
  TicketDetailController& controller = open("tk-1001");
  const BugMetadata stored = BugMetadata::parse(ticket("tk-1001")->description);
  ASSERT_EQ(stored.severity, "high");
  controller.saveDescription("  Uploads stall on slow networks.\n");
  ASSERT_TRUE(runLoopUntil([&] { return puts("tk-1001").size() == 1; }));
  const std::string sent = puts("tk-1001").front()["set"]["description"].get<std::string>();
  // The text is trimmed and then joined with the bug fields parsed from the stored description.
  // The expected value uses the fields read before the save, so a lost severity or step would
  // show.
  EXPECT_EQ(sent, stored.embed("Uploads stall on slow networks."));
  ASSERT_TRUE(runLoopUntil([&] { return ticket("tk-1001")->description == sent; }));
  EXPECT_EQ(BugMetadata::parse(ticket("tk-1001")->description), stored) << "severity and steps stay";

  // With the saved record adopted, the next text matches what is stored, which makes it a truly
  // unchanged save. Unlike the name, a description is sent anyway, even when it is empty.
  controller.adopt(ticket("tk-1001"));
  controller.saveDescription("Uploads stall on slow networks.");
  ASSERT_TRUE(runLoopUntil([&] { return puts("tk-1001").size() == 2; })) << "unchanged, still sent";
  controller.saveDescription("");
  ASSERT_TRUE(runLoopUntil([&] { return puts("tk-1001").size() == 3; }));
  EXPECT_EQ(puts("tk-1001").back()["set"]["description"], stored.embed("")) << "the block alone";
}

TEST_F(TicketDetailControllerTest, AnUnreadableStoredBlockIsDroppedByAnEdit) {
  TicketDetailController& controller = open("tk-1005");
  // Makes sure the seed still has a block that yields no fields. Otherwise the check below, which
  // expects the plain text alone, would be testing another case.
  ASSERT_TRUE(BugMetadata::parse(ticket("tk-1005")->description).empty());
  controller.saveDescription("Could not reproduce.");
  ASSERT_TRUE(runLoopUntil([&] { return puts("tk-1005").size() == 1; }));
  EXPECT_EQ(puts("tk-1005").front()["set"]["description"], "Could not reproduce.");
}

TEST_F(TicketDetailControllerTest, ACommentIsPostedAsTheSignedInUserAndAppendedInPlace) {
  TicketDetailController& controller = open("tk-1001");
  // Holds on to the record from before the post. The new message must appear in this very object,
  // since the comment is added in place and no other record is listed for it.
  const std::shared_ptr<LineItem> held = ticket("tk-1001");
  const std::size_t before = held->messages.size();
  int republished = 0;
  // Counts the store's publications from here on. The body learns of the comment through its own
  // controller, so the count stays at 0.
  auto listening = container_.listen(ticketProvider, [&](const platform::AsyncValue<TicketList>*,
                                                         const platform::AsyncValue<TicketList>&) { ++republished; });
  controller.setCommentText("  Still happens on 4G.\n ");
  controller.addComment();
  EXPECT_TRUE(controller.state().postingComment);
  ASSERT_TRUE(runLoopUntil([&] { return !controller.state().postingComment; }));
  const auto posts = sent("POST", "/go-api/pm/issues/tk-1001/comments");
  ASSERT_EQ(posts.size(), 1U);
  EXPECT_EQ(Json::parse(posts.front()->body),
            Json::parse(R"({"content": "Still happens on 4G.", "sender": "Ann Lee"})"));
  ASSERT_EQ(held->messages.size(), before + 1);
  EXPECT_EQ(held->messages.back()->content, "Still happens on 4G.");
  EXPECT_EQ(controller.state().commentText, "");
  EXPECT_EQ(republished, 0) << "the store is not asked to publish";
  EXPECT_TRUE(toasts_.empty());
}

TEST_F(TicketDetailControllerTest, TheSenderIsTheNamesJoinedOrUnknown) {
  struct Case {
    std::shared_ptr<User> user;
    const char* sender;
  };
  // A missing part is left out without leaving a space behind. A part made of blanks counts as
  // missing, so " " and "" together give "Unknown", the same as no user.
  const Case cases[] = {
      {std::make_shared<User>("u", "a@b.nz", "Ann", "Lee"), "Ann Lee"},
      {std::make_shared<User>("u", "a@b.nz", std::nullopt, "Lee"), "Lee"},
      {std::make_shared<User>("u", "a@b.nz", "Ann", std::nullopt), "Ann"},
      {std::make_shared<User>("u", "a@b.nz", " ", ""), "Unknown"},
      {std::make_shared<User>("u", "a@b.nz"), "Unknown"},
      {nullptr, "Unknown"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ticketPersonName(c.user.get()), c.sender) << c.sender;
  }
  // Being signed out does not stop a comment: it is still posted, with "Unknown" as its sender.
  signOutUser();
  TicketDetailController& controller = open("tk-1002");
  controller.setCommentText("Anyone?");
  controller.addComment();
  ASSERT_TRUE(runLoopUntil([&] { return !controller.state().postingComment; }));
  const auto posts = sent("POST", "/go-api/pm/issues/tk-1002/comments");
  ASSERT_EQ(posts.size(), 1U);
  EXPECT_EQ(Json::parse(posts.front()->body)["sender"], "Unknown");
}

TEST_F(TicketDetailControllerTest, BlankCommentsSendNothingAndAFailedPostKeepsTheText) {
  TicketDetailController& controller = open("tk-1002");
  controller.setCommentText(" \n\t \n");
  controller.addComment();
  EXPECT_FALSE(controller.state().postingComment);
  backend_.respond("POST", "/go-api/pm/issues/tk-1002/comments", 400, R"({"message": "Comments are closed"})");
  controller.setCommentText("Any news?");
  controller.addComment();
  ASSERT_TRUE(runLoopUntil([&] { return !toasts_.empty(); }));
  EXPECT_TRUE(toasts_.front().starts_with("Failed to add comment: ")) << toasts_.front();
  EXPECT_TRUE(logged("Failed to add comment: "));
  EXPECT_FALSE(controller.state().postingComment);
  // The text is cleared only after a successful post, so the user can send it again. The single
  // request counted below shows that the blank comment sent nothing and that the failed one was
  // not repeated.
  EXPECT_EQ(controller.state().commentText, "Any news?");
  EXPECT_EQ(ticket("tk-1002")->messages.size(), 1U);
  EXPECT_EQ(sent("POST", "/go-api/pm/issues/tk-1002/comments").size(), 1U);
}

TEST_F(TicketDetailControllerTest, APickedFileIsUploadedLinkedAndRepublishedWhileACommentPosts) {
  TicketDetailController& controller = open("tk-1003");
  // Holds the comment's reply so that the post is certain to be running still when the upload
  // starts and ends.
  test::FakeHold hold;
  holdComments("tk-1003", hold);
  controller.setCommentText("See the attached export");
  controller.addComment();
  transport_.chosen = {picked("items.xlsx", "sheet")};
  controller.addAttachment();
  // The spinner does not come on with the call but after a file has been chosen, so the test has
  // to wait for it.
  ASSERT_TRUE(runLoopUntil([&] { return controller.state().uploadingAttachment; }));
  EXPECT_TRUE(controller.state().postingComment) << "a post and an upload run together";
  ASSERT_TRUE(runLoopUntil([&] { return !controller.state().uploadingAttachment; }));
  ASSERT_EQ(ticket("tk-1003")->attachments.size(), 1U);
  EXPECT_EQ(ticket("tk-1003")->attachments.front()->name, "items.xlsx");
  // Looks into the backend's own store, since the attachment in the ticket's record alone would
  // not prove the link was made there.
  EXPECT_EQ(store_.select("pmFiles", {{"issueId", "tk-1003"}}).size(), 1U) << "linked on the backend";
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return !controller.state().postingComment; }));
  EXPECT_TRUE(toasts_.empty());
}

TEST_F(TicketDetailControllerTest, ACommentAndAFileThatEndAfterAnUpdateLandOnTheRecordListedNow) {
  TicketDetailController& controller = open("tk-1003");
  test::FakeHold hold;
  holdComments("tk-1003", hold);
  controller.setCommentText("Held back");
  controller.addComment();
  transport_.chosen = {picked("late.csv", "a,b")};
  controller.addAttachment();
  ASSERT_TRUE(runLoopUntil([&] { return controller.state().uploadingAttachment; }));
  // Only the comment is held back, while the upload runs freely beside it. The status change
  // replaces the listed record in the meantime, so work that began with the old one must find the
  // ticket again when it ends. Writing to the old object would leave the listed ticket without the
  // message.
  const std::shared_ptr<LineItem> before = ticket("tk-1003");
  controller.updateStatus(ProcessingStatus::inProgress);
  ASSERT_TRUE(runLoopUntil([&] { return ticket("tk-1003") != before; })) << "the reply's record is listed";
  hold.release();
  ASSERT_TRUE(
      runLoopUntil([&] { return !controller.state().postingComment && !controller.state().uploadingAttachment; }));
  EXPECT_EQ(ticket("tk-1003")->messages.size(), 1U);
  EXPECT_EQ(ticket("tk-1003")->attachments.size(), 1U);
  EXPECT_EQ(ticket("tk-1003")->status, ProcessingStatus::inProgress);
}

TEST_F(TicketDetailControllerTest, ACancelledPickerShowsNoSpinnerAndAFailedUploadToasts) {
  TicketDetailController& controller = open("tk-1003");
  // No file is set on the transport, which stands for a cancelled picker. Comparing the number of
  // changes also rules out a spinner that came on and went off again before the check.
  const int before = changes_;
  controller.addAttachment();
  settle();
  EXPECT_FALSE(controller.state().uploadingAttachment);
  EXPECT_EQ(changes_, before);
  backend_.respond("POST", "/go-api/pm/issues/tk-1003/attachments", 400, R"({"message": "Too large"})");
  transport_.chosen = {picked("big.bin", "bytes")};
  controller.addAttachment();
  ASSERT_TRUE(runLoopUntil([&] { return !toasts_.empty(); }));
  EXPECT_TRUE(toasts_.front().starts_with("Failed to add attachment: ")) << toasts_.front();
  EXPECT_TRUE(logged("Failed to add attachment: "));
  EXPECT_FALSE(controller.state().uploadingAttachment);
  EXPECT_TRUE(ticket("tk-1003")->attachments.empty());
}

TEST_F(TicketDetailControllerTest, NameStatusAndDescriptionSaveSideBySide) {
  TicketDetailController& controller = open("tk-1003");
  test::FakeHold hold;
  // Answers with the fields that were sent plus the id, so each reply can be read as a ticket.
  backend_.on("PUT", "/go-api/tickets/tk-1003", [hold](const FakeRequest& request) {
    Json reply = Json::parse(request.body)["set"];
    reply["id"] = "tk-1003";
    return FakeResponse{.status = 200, .body = reply.dump(), .hold = hold};
  });
  controller.setNameText("CSV export");
  controller.saveName();
  controller.updateStatus(ProcessingStatus::inProgress);
  controller.saveDescription("As a spreadsheet.");
  // Three requests are held at the same moment. Were the saves queued one after another, the
  // second would wait for the first reply and the count would stop at 1.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 3; })) << "none waits for another";
  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return !controller.state().savingName && puts("tk-1003").size() == 3; }));
}

TEST_F(TicketDetailControllerTest, AClosedBodyHearsNothingButItsWritesReachTheServerAndEndInTheController) {
  TicketDetailController& controller = open("tk-1002");
  test::FakeHold hold;
  holdComments("tk-1002", hold);
  backend_.on("PUT", "/go-api/tickets/tk-1002", [hold](const FakeRequest&) {
    return FakeResponse{.status = 400, .body = R"({"message": "no"})", .hold = hold};
  });
  controller.setCommentText("Late");
  controller.addComment();
  controller.setNameText("Renamed late");
  controller.saveName();
  // Both writes must have reached the backend before the body closes, or the test would not cover
  // work already under way.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 2; }));
  // Taken before closing, so that any later notice to the closed body would raise the count. From
  // here on the test works through the container and the store, not through `controller`.
  const int before = changes_;
  close();
  settle();
  EXPECT_TRUE(container_.exists(ticketDetailControllerProvider("tk-1002"))) << "its writes hold the controller";
  hold.release();
  // The seed has one message for this ticket, so 2 means the late comment was added although no
  // body was open.
  ASSERT_TRUE(runLoopUntil([&] { return ticket("tk-1002")->messages.size() == 2; })) << "the comment still lands";
  settle();
  EXPECT_TRUE(toasts_.empty());
  EXPECT_EQ(changes_, before);
  EXPECT_TRUE(logged("Failed to update ticket name: ")) << "a failure is still logged";
  // With the comment stored and the refused name logged, nothing holds the controller any longer,
  // and it goes away.
  EXPECT_TRUE(runLoopUntil([&] { return !container_.exists(ticketDetailControllerProvider("tk-1002")); }));
}

TEST_F(TicketDetailControllerTest, IdsGoIntoThePathsAsOneEncodedSegment) {
  // The id contains characters that have a meaning in a URL. Unencoded, the slash would split the
  // segment and the question mark would begin a query. The record is handed to open() directly
  // because the seed is not where it comes from.
  auto odd = std::make_shared<LineItem>(std::string("t/9?x"));
  // The route is matched against the decoded path, so it is written with the plain id.
  backend_.on("POST", "/go-api/pm/issues/t/9?x/comments", [](const FakeRequest& request) {
    Json created = Json::parse(request.body);
    created["id"] = "cm-odd";
    return FakeResponse{.status = 201, .body = created.dump()};
  });
  open("t/9?x", odd);
  controller_->setCommentText("Encoded");
  controller_->addComment();
  ASSERT_TRUE(runLoopUntil([&] { return !controller_->state().postingComment; }));
  ASSERT_EQ(odd->messages.size(), 1U);
  bool encoded = false;
  for (const FakeRequest& request : backend_.requests()) {
    // The raw path is the one that tells: "/" must arrive as %2F and "?" as %3F. The decoded path
    // looks the same whether the id was encoded or not.
    if (request.rawPath == "/go-api/pm/issues/t%2F9%3Fx/comments") encoded = true;
  }
  EXPECT_TRUE(encoded);
}

}  // namespace
}  // namespace tessarel::ticket_detail_controller_test
