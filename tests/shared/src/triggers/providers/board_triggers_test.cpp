/*
 * Drives the BoardTriggers provider against a fake backend and checks both the requests sent and
 * the list shown. A test sets the answers, starts listening with watched, waits for the first load
 * with loaded, and often clears the recorded requests so that later counts cover just the change
 * under test. Confirmed changes are applied to the list in place, other lists of the same board
 * read again, and failures leave the list as it was. Held replies keep a request open, which lets
 * a test act while a load is still running.
 */
#include "shared/src/triggers/providers/board_triggers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/state/state_error.h"
#include "shared/src/errors/api_error.h"
#include "tests/shared/src/mailbox/providers/mailbox_backend_fixture.h"
#include "tests/support/run_loop.h"

namespace tessarel::board_triggers_test {
namespace {

using test::FakeHold;
using test::FakeRequest;
using test::FakeResponse;
using test::runUntilComplete;

// Built by joining strings with no escaping, so an argument holding a quote or backslash would
// break the JSON.
std::string triggerJson(const std::string& id, const std::string& origin = "CHAT_TRIGGER",
                        const std::string& status = "ACTIVE") {
  return R"({"uid":")" + id + R"(","status":")" + status + R"(","kind":"CRON","delivery_mode":"TURN","origin":")" +
         origin + R"("})";
}

// Ids are written in the order given and duplicates stay, which the delete test relies on. The
// cursor and the flag are independent, so a page may be truncated and still have no cursor.
std::string pageJson(const std::vector<std::string>& ids, const std::string& cursor = "", bool truncated = false) {
  std::string list;
  for (const std::string& id : ids) list += (list.empty() ? "" : ",") + triggerJson(id);
  return R"({"triggers":[)" + list + R"(],"next_cursor":")" + cursor + R"(","truncated":)" +
         (truncated ? "true" : "false") + "}";
}

// Joins ids in list order, so one comparison checks membership, order and duplicates together.
std::string idsOf(const BoardTriggersState& state) {
  std::string text;
  for (const BoardTrigger& trigger : state.triggers) text += (text.empty() ? "" : " ") + trigger.id;
  return text;
}

class BoardTriggersTest : public test::MailboxBackendTest {
 protected:
  const TriggerScope board_ = TriggerScope::board("asm-1");

  BoardTriggers& watched(const TriggerScope& scope) { return listened(boardTriggersProvider(scope)); }
  // Runs the loop until the load completes, then returns the current value. A failed load throws
  // from the wait, so the dereference isn't reached without a value. The tests call it afresh
  // after a change instead of holding on to the reference.
  const BoardTriggersState& loaded(const TriggerScope& scope) {
    (void)runUntilComplete(container_.future(boardTriggersProvider(scope)));
    return *container_.read(boardTriggersProvider(scope)).value();
  }
  // Made from the id alone and always ACTIVE, not taken from the loaded list. A change therefore
  // has to find its entry by id, not by object identity.
  BoardTrigger listedTrigger(const std::string& id) { return BoardTrigger::fromJson(parseJson(triggerJson(id))); }
};

TEST_F(BoardTriggersTest, ABlankBoardScopeListsNothingAndSendsNothing) {
  // Two blanks make a scope that is not resolvable. The load completes with an empty list instead
  // of failing, and an explicit refresh sends nothing either.
  const TriggerScope blank = TriggerScope::board("  ");
  BoardTriggers& triggers = watched(blank);
  EXPECT_TRUE(loaded(blank).triggers.empty());
  runUntilComplete(triggers.refresh());
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(BoardTriggersTest, AFailedLoadIsLoggedAsAnErrorValueAndRefreshLoadsAgain) {
  // Set before watching, so the failure is in place whenever the first load is sent.
  answer("GET", "/go-api/triggers", "{}", 500);
  BoardTriggers& triggers = watched(board_);
  EXPECT_THROW(runUntilComplete(container_.future(boardTriggersProvider(board_)), std::chrono::seconds(120)), ApiError);
  EXPECT_TRUE(logged("Failed to load triggers for board: "));
  EXPECT_EQ(lastRecordedContext(), "boardTriggersProvider");
  EXPECT_TRUE(container_.read(boardTriggersProvider(board_)).hasError());
  // Takes the place of the 500 for the same method and path, so the refresh has to recover from
  // the error value on its own.
  answer("GET", "/go-api/triggers", pageJson({"t1"}));
  runUntilComplete(triggers.refresh());
  EXPECT_EQ(idsOf(*container_.read(boardTriggersProvider(board_)).value()), "t1");
}

TEST_F(BoardTriggersTest, CreateOnTheOwnerScopeFailsWithoutARequest) {
  answer("GET", "/go-api/triggers", pageJson({}));
  BoardTriggers& owner = watched(TriggerScope::owner());
  (void)loaded(TriggerScope::owner());
  // Drops the GET of the first load; otherwise the emptiness check at the end would fail whatever
  // create did.
  backend_.clearRequests();
  try {
    (void)runUntilComplete(owner.create(TriggerCadence::daily, "Hi"));
    ADD_FAILURE() << "created";
  } catch (const platform::StateError& error) {
    EXPECT_STREQ(error.what(),
                 "Triggers can only be created on a board scope; owner triggers are installed automatically.");
  }
  EXPECT_TRUE(backend_.requests().empty());
}

TEST_F(BoardTriggersTest, ChangesApplyToTheListInPlace) {
  // t1 is listed twice so that the delete below can show that both entries go. The cursor shows
  // that a change doesn't disturb paging.
  answer("GET", "/go-api/triggers", pageJson({"t1", "t2", "t1", "t3"}, "c2", true));
  BoardTriggers& triggers = watched(board_);
  EXPECT_EQ(idsOf(loaded(board_)), "t1 t2 t1 t3");

  answer("POST", "/go-api/triggers", R"({"trigger":)" + triggerJson("t9") + "}");
  EXPECT_EQ(runUntilComplete(triggers.create(TriggerCadence::daily, "")).id, "t9");
  EXPECT_EQ(idsOf(loaded(board_)), "t9 t1 t2 t1 t3") << "a created trigger comes first, even with pages to come";
  EXPECT_EQ(loaded(board_).nextCursor, "c2");

  answer("PATCH", "/go-api/triggers/t2", R"({"trigger":)" + triggerJson("t2", "CHAT_TRIGGER", "PAUSED") + "}");
  (void)runUntilComplete(triggers.pause(listedTrigger("t2")));
  EXPECT_EQ(idsOf(loaded(board_)), "t9 t1 t2 t1 t3");
  // Index 2 because the create put t9 in front: t9, t1, t2, so t2 moved from 1 to 2.
  EXPECT_EQ(loaded(board_).triggers[2].status, AgentTriggerState::paused) << "a changed one keeps its place";

  answer("DELETE", "/go-api/triggers/t1", "");
  runUntilComplete(triggers.delete_(listedTrigger("t1")));
  EXPECT_EQ(idsOf(loaded(board_)), "t9 t2 t3") << "every entry of the id goes";

  answer("DELETE", "/go-api/triggers/t3", "{}", 404);
  EXPECT_THROW(runUntilComplete(triggers.delete_(listedTrigger("t3"))), ApiError);
  EXPECT_EQ(idsOf(loaded(board_)), "t9 t2 t3") << "a failure leaves the list";
}

TEST_F(BoardTriggersTest, AChangeInOneListIsReadAgainByTheOtherListsAndNotByItself) {
  // Same board with a category added, which makes a separate scope with its own list, though a
  // trigger can appear in both.
  const TriggerScope category = TriggerScope::board("asm-1", "roofing");
  answer("GET", "/go-api/triggers", pageJson({"t1"}));
  BoardTriggers& triggers = watched(board_);
  // Called for the listening alone; the result isn't needed.
  watched(category);
  (void)loaded(board_);
  (void)loaded(category);
  // Both first loads sent a GET, and the count below must start from zero.
  backend_.clearRequests();
  answer("PATCH", "/go-api/triggers/t1", R"({"trigger":)" + triggerJson("t1", "CHAT_TRIGGER", "PAUSED") + "}");
  answer("GET", "/go-api/triggers", pageJson({"t1"}));
  (void)runUntilComplete(triggers.pause(listedTrigger("t1")));
  // The pause can complete before the other list has sent its request, so wait for that first.
  // Running until idle afterwards gives a wrong second GET time to appear before the count is
  // taken.
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requestCount("GET", "/go-api/triggers") > 0; }));
  test::runUntilIdle();
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/triggers"), 1u) << "the other list only";
  // at throws if there is no category, so a re-read by the board list itself would fail here.
  EXPECT_EQ(backend_.requests().back().queryParams.at("category"), "roofing");
}

TEST_F(BoardTriggersTest, ACreateWhoseAnswerWasLostIsReadBackBeforeItIsAnswered) {
  answer("GET", "/go-api/triggers", pageJson({"t1"}));
  BoardTriggers& triggers = watched(board_);
  (void)loaded(board_);
  // The connection closes before any response head, so the client can't tell from the exchange
  // whether the trigger was created.
  backend_.on("POST", "/go-api/triggers",
              [](const FakeRequest&) { return FakeResponse{.fault = test::FakeFault::closeBeforeHead}; });
  try {
    (void)runUntilComplete(triggers.create(TriggerCadence::daily, "Check the roof"));
    ADD_FAILURE() << "created";
  } catch (const ApiError& error) {
    // The list read back still holds just t1, so the create is reported as not confirmed instead
    // of being sent again.
    EXPECT_EQ(error.code(), "NOT_CONFIRMED");
    EXPECT_NE(error.message().find("did not reach the server"), std::string::npos) << error.message();
  }
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/triggers"), 1u);
  EXPECT_EQ(idsOf(loaded(board_)), "t1");
}

TEST_F(BoardTriggersTest, LoadMoreAppendsTheNextPageOnceAndNothingWithoutACursor) {
  answer("GET", "/go-api/triggers", pageJson({"t1"}, "c2", true));
  BoardTriggers& triggers = watched(board_);
  (void)loaded(board_);
  FakeHold hold;
  // The hold is captured by copy, yet releasing the local one lets the reply go. Until then the
  // page stays in flight, so the two loadMore calls below overlap.
  backend_.on("GET", "/go-api/triggers", [hold](const FakeRequest&) {
    return FakeResponse{.status = 200, .body = pageJson({"t2"}, "", true), .hold = hold};
  });
  backend_.clearRequests();
  platform::Future<void> first = triggers.loadMore();
  // Started while the first is still waiting. It must send nothing of its own, or t2 would be
  // appended twice, but its future still has to complete.
  platform::Future<void> second = triggers.loadMore();
  hold.release();
  runUntilComplete(first);
  runUntilComplete(second);
  ASSERT_EQ(requestLines(),
            (std::vector<std::string>{"GET /go-api/triggers?scope=board&assessment_uid=asm-1&after=c2"}));
  EXPECT_EQ(idsOf(loaded(board_)), "t1 t2");
  EXPECT_EQ(loaded(board_).nextCursor, "");
  // The flag comes from the newest page and stays true with no cursor left, so it can't be used to
  // decide whether more can be loaded.
  EXPECT_TRUE(loaded(board_).truncated);
  runUntilComplete(triggers.loadMore());
  EXPECT_EQ(backend_.requests().size(), 1U) << "an empty cursor loads nothing, truncated or not";
}

TEST_F(BoardTriggersTest, AFailedLoadMorePassesItsErrorOnKeepsTheListAndTheNextOneSendsAgain) {
  answer("GET", "/go-api/triggers", pageJson({"t1"}, "c2", true));
  BoardTriggers& triggers = watched(board_);
  (void)loaded(board_);
  answer("GET", "/go-api/triggers", "{}", 400);
  backend_.clearRequests();
  EXPECT_THROW(runUntilComplete(triggers.loadMore()), ApiError);
  EXPECT_EQ(idsOf(loaded(board_)), "t1");
  answer("GET", "/go-api/triggers", pageJson({"t2"}, "", true));
  runUntilComplete(triggers.loadMore());
  // Two requests are the 400 and the one after it. If the loading mark outlived the failure, the
  // second call would send nothing and the count would stay at 1.
  EXPECT_EQ(backend_.requests().size(), 2U) << "the failed page no longer counts as loading";
  EXPECT_EQ(idsOf(loaded(board_)), "t1 t2");
}

TEST_F(BoardTriggersTest, APauseConfirmedDuringARefreshShowsThePreviousListWithTheChange) {
  answer("GET", "/go-api/triggers", pageJson({"t1", "t2"}));
  BoardTriggers& triggers = watched(board_);
  (void)loaded(board_);
  FakeHold hold;
  backend_.on("GET", "/go-api/triggers", [hold](const FakeRequest&) {
    // A different id from the listed ones, so it is plain which list is showing before and after
    // the release.
    return FakeResponse{.status = 200, .body = pageJson({"t5"}), .hold = hold};
  });
  platform::Future<void> refreshing = triggers.refresh();
  EXPECT_TRUE(container_.read(boardTriggersProvider(board_)).isLoading());
  answer("PATCH", "/go-api/triggers/t2", R"({"trigger":)" + triggerJson("t2", "CHAT_TRIGGER", "PAUSED") + "}");
  (void)runUntilComplete(triggers.pause(listedTrigger("t2")));
  // The confirmed pause ends the loading state at once and shows t1 and t2 with t2 paused,
  // although the refresh is still open.
  const auto& during = container_.read(boardTriggersProvider(board_));
  EXPECT_FALSE(during.isLoading());
  EXPECT_EQ(idsOf(*during.value()), "t1 t2");
  EXPECT_EQ(during.value()->triggers[1].status, AgentTriggerState::paused);
  // The late reply then replaces the whole list, so t1 and the paused t2 give way to t5.
  hold.release();
  runUntilComplete(refreshing);
  EXPECT_EQ(idsOf(*container_.read(boardTriggersProvider(board_)).value()), "t5");
}

TEST_F(BoardTriggersTest, GroupsFollowTheDeclaredOriginOrder) {
  // Order of appearance would put PM_CADIX first, because "a" leads the list. The expected groups
  // are chat with b, then PM_CADIX with a and c, so list order holds inside a group, and an origin
  // without triggers gets no group.
  const BoardTriggersState state{.triggers = {BoardTrigger::fromJson(parseJson(triggerJson("a", "PM_CADIX"))),
                                              BoardTrigger::fromJson(parseJson(triggerJson("b", "CHAT_TRIGGER"))),
                                              BoardTrigger::fromJson(parseJson(triggerJson("c", "PM_CADIX")))}};
  const auto groups = state.byOrigin();
  ASSERT_EQ(groups.size(), 2U);
  EXPECT_EQ(groups[0].first, TriggerOrigin::chat);
  EXPECT_EQ(groups[1].first, TriggerOrigin::pmCadix);
  ASSERT_EQ(groups[1].second.size(), 2U);
  EXPECT_EQ(groups[1].second[1].id, "c");
}

}  // namespace
}  // namespace tessarel::board_triggers_test
