/*
 * Tests the mailbox notifier against the fake backend: listing, threads, ticks, batch operations,
 * drafts and sending. Most tests open a list first, because that call sets the address, folder and
 * label that later calls build on. They then compare the state with the requests that were sent.
 * Batch operations change the state before the server answers and are undone on failure, while
 * marking as read waits for the server. The rules of the batch change are also tested directly on
 * lists, without a backend.
 */
#include "shared/src/mailbox/providers/mailbox_notifier.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/state/state_error.h"
#include "shared/src/errors/api_error.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::runUntilComplete;

constexpr const char* kMessages = "/go-api/email-aliases/enquiries/messages";
constexpr const char* kBatch = "/go-api/email-aliases/enquiries/messages/batch";

// Joins the ids with spaces, so one comparison covers order, count and content; an empty list
// gives "".
std::string ids(const std::vector<MailboxMessage>& messages) {
  std::string text;
  for (const MailboxMessage& message : messages) text += (text.empty() ? "" : " ") + message.messageId;
  return text;
}

// Builds a list answer whose messages are all UNREAD. An empty cursor stands for the last page.
std::string page(const std::vector<std::string>& messageIds, const std::string& cursor = "") {
  Json messages = Json::array();
  for (const std::string& id : messageIds) messages.push_back({{"messageId", id}, {"status", "UNREAD"}});
  return Json{{"messages", messages}, {"nextCursor", cursor}}.dump();
}

class MailboxNotifierTest : public test::MailboxBackendTest {
 protected:
  MailboxNotifierTest() {
    // Loading a first page also fetches counts and labels, so these answers are in place for every
    // test. A test that needs another answer sets it again for the same path, and the later one
    // counts.
    answer("GET", "/go-api/email-aliases/enquiries/counts", R"({"inboxUnread": 2, "drafts": 1})");
    answer("GET", "/go-api/email-aliases/enquiries/labels", R"({"labels": [{"name": "Quotes", "count": 1}]})");
    answer("POST", kBatch, R"({"updated": 1})");
  }

  // Returns a reference to what the container holds; a test that compares with an earlier state
  // has to copy it first.
  const MailboxState& state() { return container_.read(mailboxProvider); }

  // The inbox of "enquiries" loaded with m1 and m2 and more to come, m1 open in a thread and m2 ticked.
  void openInboxWithTicks() {
    answer("GET", kMessages, page({"m1", "m2"}, "c2"));
    // This answer has no status. Since the fetched message replaces its list entry, m1 goes from
    // "UNREAD" to an empty status, which the test of marking as read relies on.
    answer("GET", "/go-api/email-messages/m1", R"({"messageId": "m1", "threadId": "t1"})");
    answer("GET", "/go-api/email-messages/m1/thread",
           R"({"messages": [{"messageId": "m0"}, {"messageId": "m1", "subject": "in thread"}]})");
    // The second argument is false for a new list and true to append the next page.
    runUntilComplete(mailbox.listMessages("enquiries", false, MailboxFolder::inbox, "", "", false));
    runUntilComplete(mailbox.loadThread("m1"));
    // Has to come after the list has loaded, because starting a new list clears the ticks.
    mailbox.toggleMessageSelection("m2");
  }

  // This initializer runs before the constructor's body sets its answers. That works because
  // creating the notifier sends no request.
  MailboxNotifier& mailbox = listened(mailboxProvider);
};

TEST_F(MailboxNotifierTest, ABlankLocalPartChangesNothingAndSendsNothing) {
  const int before = changes_;
  // The other arguments differ from the initial state on purpose: if any of them were stored
  // before the blank address was noticed, the change count or the folder would show it.
  runUntilComplete(mailbox.listMessages("   ", false, MailboxFolder::trash, "Quotes", "q", true));
  EXPECT_EQ(changes_, before);
  EXPECT_TRUE(backend_.requests().empty());
  EXPECT_EQ(state().folder, MailboxFolder::inbox);
}

TEST_F(MailboxNotifierTest, AFirstPageLoadsTheMetadataAndALoadedThreadOpensTheRequestedEntry) {
  openInboxWithTicks();
  // The order matters: counts and labels follow the messages, and the thread is requested after
  // the message itself.
  EXPECT_EQ(requestLines(), (std::vector<std::string>{
                                "GET /go-api/email-aliases/enquiries/messages?folder=inbox",
                                "GET /go-api/email-aliases/enquiries/counts",
                                "GET /go-api/email-aliases/enquiries/labels",
                                "GET /go-api/email-messages/m1",
                                "GET /go-api/email-messages/m1/thread",
                            }));
  EXPECT_EQ(ids(state().messages), "m1 m2");
  EXPECT_EQ(state().nextCursor, "c2");
  // Fatal when empty, because the next line dereferences the optional; the same goes for the
  // selected message below.
  ASSERT_TRUE(state().counts);
  EXPECT_EQ(state().counts->inboxUnread, 2);
  ASSERT_EQ(state().labels.size(), 1u);
  ASSERT_TRUE(state().selectedMessage);
  EXPECT_EQ(state().selectedMessage->subject, "in thread") << "the thread's own entry is the open one";
  EXPECT_EQ(ids(state().threadMessages), "m0 m1");
  EXPECT_EQ(state().messages[0].threadId, "t1") << "the fetched message replaces its list entry";
  EXPECT_FALSE(state().isLoadingMessages || state().isLoadingDetail || state().isLoadingThread);
}

TEST_F(MailboxNotifierTest, AnAppendedPageKeepsTheOpenMessageAndTicksAndANewListClearsThem) {
  openInboxWithTicks();
  answer("GET", kMessages, page({"m3"}));
  backend_.clearRequests();
  // The caller passes no cursor. The notifier takes "c2" from the state of the first page and
  // sends it as "after". The answer has no further cursor, so nextCursor becomes empty.
  runUntilComplete(mailbox.listMessages("enquiries", true, MailboxFolder::inbox, "", "", false));
  EXPECT_EQ(requestLines(),
            std::vector<std::string>{"GET /go-api/email-aliases/enquiries/messages?folder=inbox&after=c2"})
      << "no metadata after an appended page";
  EXPECT_EQ(ids(state().messages), "m1 m2 m3");
  EXPECT_EQ(state().nextCursor, "");
  EXPECT_TRUE(state().selectedMessage);
  EXPECT_EQ(ids(state().threadMessages), "m0 m1");
  EXPECT_EQ(state().selection, std::vector<std::string>{"m2"});

  answer("GET", kMessages, page({"m9"}, "c9"));
  // A new list drops everything tied to the old one: the open message, its thread and the ticks.
  // The label of three spaces counts as no label.
  runUntilComplete(mailbox.listMessages("enquiries", false, MailboxFolder::all, "   ", "", false));
  EXPECT_EQ(ids(state().messages), "m9");
  EXPECT_FALSE(state().selectedMessage);
  EXPECT_TRUE(state().threadMessages.empty());
  EXPECT_TRUE(state().selection.empty());
  EXPECT_EQ(state().nextCursor, "c9");
  EXPECT_FALSE(state().labelName) << "a blank label is no filter";
  EXPECT_EQ(state().folder, MailboxFolder::all);
}

TEST_F(MailboxNotifierTest, AFailedLoadKeepsTheOldListLogsRecordsAndRethrows) {
  openInboxWithTicks();
  answer("GET", kMessages, R"({"error": "down"})", 500);
  // The folder and the closed message change when the request starts, the messages only when it
  // succeeds. After this failure the state therefore names "starred" but still holds m1 and m2
  // from the inbox.
  EXPECT_THROW(runUntilComplete(mailbox.listMessages("enquiries", false, MailboxFolder::starred, "", "", false),
                                std::chrono::seconds(60)),
               ServerError);
  EXPECT_EQ(ids(state().messages), "m1 m2");
  EXPECT_FALSE(state().isLoadingMessages);
  EXPECT_FALSE(state().selectedMessage) << "the new list's start still closed the open message";
  EXPECT_EQ(state().folder, MailboxFolder::starred);
  EXPECT_TRUE(logged("Failed to load mailbox messages: "));
  EXPECT_EQ(lastRecordedContext(), "mailboxProvider.listMessages");
}

TEST_F(MailboxNotifierTest, CountsAndLabelsThatFailAreOnlyWarnings) {
  answer("GET", kMessages, page({"m1"}));
  // The two requests fail in different ways: counts with an HTTP status, labels with a body that
  // is not the expected object. Both end in a log line, and the messages stay loaded.
  answer("GET", "/go-api/email-aliases/enquiries/counts", "{}", 404);
  answer("GET", "/go-api/email-aliases/enquiries/labels", "[]");
  runUntilComplete(mailbox.listMessages("enquiries", false, MailboxFolder::inbox, "", "", false),
                   std::chrono::seconds(60));
  EXPECT_EQ(ids(state().messages), "m1");
  EXPECT_FALSE(state().counts);
  EXPECT_TRUE(logged("Failed to load mailbox counts: "));
  EXPECT_TRUE(logged("Failed to load mailbox labels: "));
  // No exception record is written, unlike for a failed message list.
  EXPECT_EQ(test::lastTelemetryRecord("exception"), nullptr);
}

TEST_F(MailboxNotifierTest, AFirstPageThatANewerListRequestOvertookIsDropped) {
  // Virtual time must not move on by itself while the first answer is being held back.
  clock_.setAutoAdvance(false);
  test::FakeHold slow;
  // The handler has its own copy of the hold, but copies share their state: held() and release()
  // on the outer one act on the answer given here.
  backend_.on("GET", kMessages, [slow](const FakeRequest& request) {
    if (request.query.find("folder=inbox") != std::string::npos) {
      return FakeResponse{.status = 200, .body = page({"old"}), .hold = slow};
    }
    return FakeResponse{.status = 200, .body = page({"new"})};
  });
  platform::Future<void> first = mailbox.listMessages("enquiries", false, MailboxFolder::inbox, "", "", false);
  // Waits until the first request has reached the backend, so that the second one really is the
  // newer of the two.
  ASSERT_TRUE(test::runLoopUntil([&slow] { return slow.held() == 1; }));
  runUntilComplete(mailbox.listMessages("enquiries", false, MailboxFolder::sent, "", "", false));
  // The late answer arrives after the newer list is complete. Its future still finishes without an
  // error, but "old" must not replace "new", nor may the folder or the loading flag change back.
  slow.release();
  runUntilComplete(first);
  EXPECT_EQ(ids(state().messages), "new");
  EXPECT_EQ(state().folder, MailboxFolder::sent);
  EXPECT_FALSE(state().isLoadingMessages);
}

// Each operation on m1, in each folder and under a label filter: the change to m1 and whether it leaves the list.
TEST(MailboxBatchOptimisticTest, EachOperationChangesItsMessagesAndLeavesOnlyTheViewsItTakesThemOutOf) {
  struct View {
    const char* name;
    MailboxFolder folder;
    std::optional<std::string> labelName;
  };
  // The label view uses the folder "all", so a message that leaves it but stays in "all" has left
  // because of the label filter alone.
  const std::vector<View> views = {{"inbox", MailboxFolder::inbox, {}},
                                   {"starred", MailboxFolder::starred, {}},
                                   {"scheduled", MailboxFolder::scheduled, {}},
                                   {"trash", MailboxFolder::trash, {}},
                                   {"all", MailboxFolder::all, {}},
                                   {"label", MailboxFolder::all, "Quotes"}};
  struct Row {
    MailboxBatchOp op;
    std::optional<std::string> label;
    std::string changed;             // m1 afterwards: status, starred, archived, labels
    std::set<std::string> leavesIn;  // the views whose list m1 leaves
  };
  // m1 starts as SCHEDULED, unstarred, with the label "Quotes". The operation decides whether it
  // leaves, not its new fields: markRead turns SCHEDULED into READ, yet m1 stays in the scheduled
  // view. Trash removes it from every view except the trash, restore from the trash alone. A label
  // to add is trimmed, so " Leads " becomes "Leads"; one that is present or blank changes nothing.
  // Removing compares case, so "quotes" leaves "Quotes" in place.
  const std::vector<Row> rows = {
      {MailboxBatchOp::markRead, {}, "READ - - Quotes", {}},
      {MailboxBatchOp::markUnread, {}, "UNREAD - - Quotes", {}},
      {MailboxBatchOp::star, {}, "SCHEDULED starred - Quotes", {}},
      {MailboxBatchOp::unstar, {}, "SCHEDULED - - Quotes", {"starred"}},
      {MailboxBatchOp::archive, {}, "SCHEDULED - archived Quotes", {"inbox"}},
      {MailboxBatchOp::unarchive, {}, "SCHEDULED - - Quotes", {}},
      {MailboxBatchOp::trash, {}, "SCHEDULED - - Quotes", {"inbox", "starred", "scheduled", "all", "label"}},
      {MailboxBatchOp::restore, {}, "SCHEDULED - - Quotes", {"trash"}},
      {MailboxBatchOp::deletePermanent,
       {},
       "SCHEDULED - - Quotes",
       {"inbox", "starred", "scheduled", "trash", "all", "label"}},
      {MailboxBatchOp::addLabel, " Leads ", "SCHEDULED - - Quotes,Leads", {}},
      {MailboxBatchOp::addLabel, "Quotes", "SCHEDULED - - Quotes", {}},
      {MailboxBatchOp::addLabel, "   ", "SCHEDULED - - Quotes", {}},
      {MailboxBatchOp::removeLabel, "Quotes", "SCHEDULED - - ", {"label"}},
      {MailboxBatchOp::removeLabel, "quotes", "SCHEDULED - - Quotes", {}},
      {MailboxBatchOp::unschedule, {}, "DRAFT - - Quotes", {"scheduled"}},
  };
  MailboxMessage m1 = MailboxMessage::fromJson(
      Json::parse(R"({"messageId": "m1", "status": "SCHEDULED", "isStarred": false, "labels": ["Quotes"]})"));
  m1.isStarred = false;
  // m2 is not among the ids passed below, so it has to come through every operation unchanged.
  const MailboxMessage m2 = MailboxMessage::fromJson(Json::parse(R"({"messageId": "m2", "status": "UNREAD"})"));
  for (const Row& row : rows) {
    for (const View& view : views) {
      SCOPED_TRACE(MailboxBatchOp(row.op).toString() + " \"" + row.label.value_or("") + "\" in " + view.name);
      // The folder and the label filter are what varies in the state; the other fields keep their
      // defaults.
      MailboxState shown;
      shown.folder = view.folder;
      shown.labelName = view.labelName;
      const std::vector<MailboxMessage> list =
          MailboxNotifier::applyOpToList({m1, m2}, {"m1"}, row.op, row.label, shown);
      const bool leaves = row.leavesIn.contains(view.name);
      // Fatal, because the next line reads the last entry, which is m2 whether or not m1 has left.
      ASSERT_EQ(ids(list), leaves ? "m2" : "m1 m2");
      EXPECT_EQ(list.back().status, "UNREAD") << "m2 is not touched";
      // The last argument, false, turns off the removal. It also makes m1's new fields visible for
      // operations that take it out of the list above.
      const std::vector<MailboxMessage> thread =
          MailboxNotifier::applyOpToList({m1}, {"m1"}, row.op, row.label, shown, false);
      ASSERT_EQ(ids(thread), "m1") << "a thread keeps its messages";
      const MailboxMessage& changed = thread.front();
      std::string labels;
      for (const std::string& label : changed.labels) labels += (labels.empty() ? "" : ",") + label;
      // Writes the message in the form of Row::changed. A starred, unarchived one with one label
      // gives "SCHEDULED starred - Quotes"; without labels the text ends in a space, as in the
      // removeLabel row.
      EXPECT_EQ(changed.status + (changed.isStarred ? " starred" : " -") + (changed.isArchived ? " archived " : " - ") +
                    labels,
                row.changed);
    }
  }
}

TEST_F(MailboxNotifierTest, ABatchSendsTheTickedIdsClearsTheTicksAndRefreshesTheCounts) {
  openInboxWithTicks();
  // m1 is ticked after m2, so the request must list "m2" first: ids go out in the order of
  // ticking, not in list order.
  mailbox.toggleMessageSelection("m1");
  backend_.clearRequests();
  runUntilComplete(mailbox.batchApply(MailboxBatchOp::archive));
  ASSERT_GE(backend_.requests().size(), 1u);
  EXPECT_EQ(backend_.requests()[0].body, R"({"messageIds":["m2","m1"],"op":"archive"})");
  // The counts are fetched again after the batch, since moving messages can change them.
  EXPECT_EQ(requestLines()[1], "GET /go-api/email-aliases/enquiries/counts");
  EXPECT_EQ(ids(state().messages), "") << "archived messages leave the inbox";
  EXPECT_TRUE(state().selection.empty());
  EXPECT_EQ(ids(state().threadMessages), "m0 m1");
  // The thread's copy of m1 is changed as well but stays, because removal applies to the list and
  // not to an open thread.
  EXPECT_TRUE(state().threadMessages[1].isArchived);

  backend_.clearRequests();
  // The batch above cleared the ticks, so an empty list of ids leaves nothing to act on.
  runUntilComplete(mailbox.batchApply(MailboxBatchOp::trash, std::vector<std::string>{}));
  EXPECT_TRUE(backend_.requests().empty()) << "no ids and no ticks send nothing";
}

TEST_F(MailboxNotifierTest, ARefusedBatchPutsBackTheListsAndTicksAndReportsTheOperation) {
  openInboxWithTicks();
  // A copy, not a reference, so that the lists and ticks from before the batch remain for the
  // comparison.
  const MailboxState before = state();
  answer("POST", kBatch, R"({"error": "no"})", 500);
  EXPECT_THROW(runUntilComplete(mailbox.batchApply(MailboxBatchOp::trash)), ServerError);
  // Exactly one request: a batch that fails with a 500 is not sent again.
  EXPECT_EQ(backend_.requestCount("POST", kBatch), 1u);
  // The trash operation would have removed m2 and cleared the ticks, so equal lists and ticks show
  // that the early change was undone.
  EXPECT_EQ(ids(state().messages), ids(before.messages));
  EXPECT_EQ(ids(state().threadMessages), ids(before.threadMessages));
  EXPECT_EQ(state().selection, before.selection);
  EXPECT_TRUE(logged("Mailbox batch trash failed: "));
  EXPECT_EQ(lastRecordedContext(), "mailboxProvider.batchApply.trash");
}

TEST_F(MailboxNotifierTest, AStarToggleSendsItsOwnIdAndKeepsTheTicks) {
  openInboxWithTicks();
  // The list's own m1 is not starred, but this copy is. The request must say "unstar", which shows
  // that the toggle goes by the message it is given.
  MailboxMessage starred = state().messages[0];
  starred.isStarred = true;
  backend_.clearRequests();
  runUntilComplete(mailbox.toggleStar(starred));
  EXPECT_EQ(backend_.requests()[0].body, R"({"messageIds":["m1"],"op":"unstar"})");
  // Only the toggled message's id is sent, and m2, which is ticked, is neither included nor
  // unticked.
  EXPECT_EQ(state().selection, std::vector<std::string>{"m2"});
}

TEST_F(MailboxNotifierTest, SelectionsToggleInOrderAndAClosedMessageKeepsTheTicks) {
  openInboxWithTicks();
  // A new tick goes to the end and a second toggle removes it, so the selection keeps the order of
  // ticking. Selecting all replaces that with list order.
  mailbox.toggleMessageSelection("m1");
  EXPECT_EQ(state().selection, (std::vector<std::string>{"m2", "m1"}));
  mailbox.toggleMessageSelection("m2");
  EXPECT_EQ(state().selection, std::vector<std::string>{"m1"});
  mailbox.selectAllMessages();
  EXPECT_EQ(state().selection, (std::vector<std::string>{"m1", "m2"}));
  // The names are close: clearSelection closes the open message and its thread, while
  // clearMessageSelection further down clears the ticks.
  mailbox.clearSelection();
  EXPECT_FALSE(state().selectedMessage);
  EXPECT_TRUE(state().threadMessages.empty());
  EXPECT_EQ(state().selection.size(), 2u);
  mailbox.clearMessageSelection();
  // Taken after the first clearing, so the second one must not notify listeners.
  const int after = changes_;
  mailbox.clearMessageSelection();
  EXPECT_EQ(changes_, after) << "an empty selection is not replaced";
}

TEST_F(MailboxNotifierTest, MarkingReadChangesEveryCopyOnlyAfterTheServerAccepted) {
  openInboxWithTicks();
  // The refused attempt comes first, so the unchanged status below shows that nothing was marked
  // early. It is empty because the fetched m1 had none.
  answer("POST", "/go-api/email-messages/m1/read", "", 500);
  EXPECT_THROW(runUntilComplete(mailbox.markRead("m1"), std::chrono::seconds(60)), ServerError);
  EXPECT_EQ(state().messages[0].status, "");
  answer("POST", "/go-api/email-messages/m1/read", "");
  runUntilComplete(mailbox.markRead("m1"));
  EXPECT_EQ(state().messages[0].status, "READ");
  // The same message is held in the list, in the thread and as the open message, and each copy has
  // to follow.
  EXPECT_EQ(state().threadMessages[1].status, "READ");
  EXPECT_EQ(state().selectedMessage->status, "READ");
  EXPECT_EQ(state().messages[1].status, "UNREAD");
}

TEST_F(MailboxNotifierTest, ADraftNeedsAnAddressAndANewDraftGoesOnTopOfDrafts) {
  // No list has been opened, so there is no current address to fall back on. An address of blanks
  // given by the caller counts as none.
  EXPECT_THROW(runUntilComplete(mailbox.createDraft(MailboxDraftInput{})), platform::StateError);
  try {
    runUntilComplete(mailbox.createDraft(MailboxDraftInput{}, std::string("  ")));
  } catch (const platform::StateError& error) {
    EXPECT_STREQ(error.what(), "An active sender address is required.");
  }
  EXPECT_TRUE(backend_.requests().empty());

  answer("GET", kMessages, page({"d0"}));
  // Opening the list makes "enquiries" the current address, which createDraft then uses in its
  // path without being given one.
  runUntilComplete(mailbox.listMessages("enquiries", false, MailboxFolder::drafts, "", "", false));
  // The answer to creating wraps the draft in "message", whereas the answer to the update below is
  // the message itself.
  answer("POST", "/go-api/email-aliases/enquiries/drafts", R"({"message": {"messageId": "d1", "status": "DRAFT"}})");
  const MailboxMessage draft = runUntilComplete(mailbox.createDraft(MailboxDraftInput{}));
  EXPECT_EQ(draft.messageId, "d1");
  EXPECT_EQ(ids(state().messages), "d1 d0");
  answer("PUT", "/go-api/email-messages/d1/draft", R"({"messageId": "d1", "subject": "Quote"})");
  (void)runUntilComplete(mailbox.updateDraft("d1", MailboxDraftInput{}));
  // An updated draft replaces its entry where it stands, and here that is the top.
  EXPECT_EQ(state().messages[0].subject, "Quote");
}

TEST_F(MailboxNotifierTest, ASentMessageGoesOnTopOfTheFolderThatShowsIt) {
  answer("GET", kMessages, page({"s0"}));
  // The folder on display decides what sending does to the list: with Scheduled open, the
  // scheduled message is added on top although it was not listed before.
  runUntilComplete(mailbox.listMessages("enquiries", false, MailboxFolder::scheduled, "", "", false));
  // The result is the message's own status in lower case, so "SCHEDULED" comes back as
  // "scheduled".
  answer("POST", "/go-api/email-messages/d1/send", R"({"message": {"messageId": "d1", "status": "SCHEDULED"}})");
  // No status: the returned message's says what happened.
  EXPECT_EQ(runUntilComplete(mailbox.sendDraft("d1", DateTime::utc(2030, 1, 1))), "scheduled");
  EXPECT_EQ(ids(state().messages), "d1 s0");
  EXPECT_FALSE(state().isSendingCompose);

  answer("GET", kMessages, page({"d1", "d2"}));
  runUntilComplete(mailbox.listMessages("enquiries", false, MailboxFolder::drafts, "", "", false));
  EXPECT_EQ(runUntilComplete(mailbox.sendDraft("d1")), "scheduled");
  EXPECT_EQ(ids(state().messages), "d2") << "a send now while Drafts is shown only removes the draft";

  answer("POST", "/go-api/email-messages/d2/send", R"({"error": "busy"})", 503);
  EXPECT_THROW(runUntilComplete(mailbox.sendDraft("d2")), ServerError);
  // A failed send must not be repeated automatically, since a second request could send the
  // message twice.
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/email-messages/d2/send"), 1u);
  // The flag is reset after a failure too; otherwise the state would go on saying that a message
  // is being sent.
  EXPECT_FALSE(state().isSendingCompose);
  EXPECT_TRUE(logged("Failed to send composed message: "));
  EXPECT_EQ(lastRecordedContext(), "mailboxProvider.sendDraft");
}

TEST_F(MailboxNotifierTest, WithoutAnyListenerTheStateStartsAgainEmpty) {
  answer("GET", kMessages, page({"m1"}));
  runUntilComplete(mailbox.listMessages("enquiries", false, MailboxFolder::inbox, "", "", false));
  // Dropping the last subscription releases the provider, but only once pending events have run;
  // the read after that finds a fresh state.
  subscriptions_.clear();
  test::runPendingEvents();
  EXPECT_TRUE(container_.read(mailboxProvider).messages.empty());
}

TEST(MailboxStateTest, TheClearFlagsWinOverGivenValues) {
  MailboxState state;
  state.labelName = "Quotes";
  const MailboxMessage open = MailboxMessage::fromJson(Json::parse(R"({"messageId": "m1"})"));
  // Each cleared field also gets a value, to show which one wins. Clearing the selected message
  // empties the thread as well, even though a thread is given.
  const MailboxState next = state.copyWith({.selectedMessage = open,
                                            .threadMessages = std::vector<MailboxMessage>{open},
                                            .labelName = std::string("Leads"),
                                            .clearSelectedMessage = true,
                                            .clearLabel = true});
  EXPECT_FALSE(next.selectedMessage);
  EXPECT_TRUE(next.threadMessages.empty());
  EXPECT_FALSE(next.labelName);
  // copyWith leaves its source alone, so the original still has "Quotes" after the copy above lost
  // its label.
  EXPECT_EQ(state.copyWith({.folder = MailboxFolder::trash}).labelName, "Quotes") << "what is not given stays";
}

}  // namespace
}  // namespace tessarel
