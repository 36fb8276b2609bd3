/*
 * Checks when and with what text an edited bug description is written, using a clock that stands
 * still unless a test advances it. An edit starts a 600 ms wait; when that ends, or on a flush, a
 * drain or the destruction of the object, the latest text goes out as one PUT with the stored
 * metadata block behind it. The fake backend keeps what it receives, and can hold answers back to
 * show what happens to edits made during a write.
 */
#include "hub/providers/issue_description_autosave.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/providers/issue_detail_notifier.h"
#include "platform/async/save_scope.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix::issue_description_autosave_test {
namespace {

using namespace std::chrono_literals;
using tessarel::Json;
using tessarel::test::FakeHold;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runLoopUntil;
using tessarel::test::runUntilComplete;

constexpr const char* kDetailPath = "/go-api/pm/issues/b";
// The whole stored description at the start: the user sees no text, yet the severity in the block
// has to survive every edit.
constexpr const char* kBlock = "<!-- cadix-meta\n{\"severity\":\"HIGH\"}\ncadix-meta -->";

// Bug "b" whose description is only a block with a severity; time moves only when a test says. A PUT stores the
// description it was sent; while `hold` is set the answers wait for its release.
class IssueDescriptionAutosaveTest : public tessarel::test::SignedInBackendTest {
 protected:
  IssueDescriptionAutosaveTest() {
    stored = {{"id", "b"}, {"lineItemType", "BUG"}, {"description", kBlock}};
    backend_.on("GET", kDetailPath,
                [this](const FakeRequest&) { return FakeResponse{.status = 200, .body = stored.dump()}; });
    backend_.on("PUT", kDetailPath, [this](const FakeRequest& request) {
      Json body = Json::parse(request.body);
      // The body is not const because looking up a missing member adds it as null. Null contains
      // nothing, so a body with only set or only remove passes both checks.
      if (body["remove"].contains("description")) stored.erase("description");
      if (body["set"].contains("description")) stored["description"] = body["set"]["description"];
      FakeResponse response{.status = failing ? 400u : 200u, .body = failing ? R"({"message":"down"})" : stored.dump()};
      // A request takes the hold that is set when it arrives; resetting it later frees only the
      // requests that follow.
      if (hold) response.hold = *hold;
      return response;
    });
    (void)runUntilComplete(container_.future(issueDetailProvider("b")));
    // Stopped only once the bug has loaded. From here on the 600 ms pass through advance alone.
    clock_.setAutoAdvance(false);
    backend_.clearRequests();
  }
  ~IssueDescriptionAutosaveTest() override {
    // Time runs again before the drain, so that work waiting on a timer can finish. The members
    // still exist at this point, as they are destroyed after this body.
    clock_.setAutoAdvance(true);
    (void)runUntilComplete(tessarel::platform::SaveScope::application().drain(5s));
  }

  std::vector<std::string> puts() const {
    std::vector<std::string> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == "PUT") bodies.push_back(request.body);
    }
    return bodies;
  }
  static std::string described(const std::string& text) { return Json{{"set", {{"description", text}}}}.dump(); }
  // Lets the loop run with the clock stopped.
  void settle() { tessarel::test::runPendingEvents(); }
  void waitForPuts(std::size_t count) {
    // Waits for at least this many, for up to five seconds; a test that needs an exact number
    // compares puts() itself.
    EXPECT_TRUE(runLoopUntil([this, count] { return puts().size() >= count; }, 5000ms)) << count;
  }

  Json stored;
  bool failing = false;
  std::optional<FakeHold> hold;
  IssueDescriptionAutosave autosave{container_, "b"};
};

TEST_F(IssueDescriptionAutosaveTest, ThreeLettersAndAPauseWriteOnceWithTheStoredBlockBehind) {
  autosave.edited("a");
  autosave.edited("ab");
  clock_.advance(599ms);
  autosave.edited("abc");
  // By now 1198 ms have passed since the first wait began, but only 599 since the last key, so
  // nothing is due until one more millisecond has gone by.
  clock_.advance(599ms);
  settle();
  EXPECT_TRUE(puts().empty()) << "every key starts the 600 ms again";
  clock_.advance(1ms);
  waitForPuts(1);
  EXPECT_EQ(puts(), std::vector<std::string>{described(std::string("abc\n") + kBlock)});
}

TEST_F(IssueDescriptionAutosaveTest, TextThatTrimsToTheStoredOneSendsNothing) {
  // The last text counts, and it is empty, like the visible part of the stored description. The
  // "x" does not stay long enough to be written.
  const char* texts[] = {"x", "", "\n\n  ", ""};
  for (const char* text : texts) autosave.edited(text);
  clock_.advance(600ms);
  settle();
  EXPECT_TRUE(puts().empty()) << "a letter typed and deleted, or blank lines";
}

TEST_F(IssueDescriptionAutosaveTest, TypingDuringAWriteGivesExactlyOneFollowUpWithTheLatestText) {
  hold.emplace();
  autosave.edited("first");
  clock_.advance(600ms);
  waitForPuts(1);
  // Each text gets its full 600 ms, so three saves fall due while the first is still held. Only
  // the last of them may follow it.
  for (const char* text : {"second", "third", "fourth"}) {
    autosave.edited(text);
    clock_.advance(600ms);
  }
  settle();
  EXPECT_EQ(puts().size(), 1u) << "one write in flight";
  hold->release();
  // Without the reset the follow-up write would still be tied to the old hold.
  hold.reset();
  waitForPuts(2);
  runUntilComplete(autosave.flush());
  EXPECT_EQ(puts(), (std::vector<std::string>{described(std::string("first\n") + kBlock),
                                              described(std::string("fourth\n") + kBlock)}));
}

TEST_F(IssueDescriptionAutosaveTest, ClearingKeepsABlockThatHoldsFieldsAndRemovesOneWithout) {
  autosave.edited("visible");
  runUntilComplete(autosave.flush());
  autosave.edited("");
  runUntilComplete(autosave.flush());
  EXPECT_EQ(puts().back(), described(kBlock)) << "the severity stays";

  // Changed behind the client's back, so the refresh is needed before the autosave can know that
  // there is no block any more.
  stored["description"] = "Only text";
  runUntilComplete(container_.notifier(issueDetailProvider("b")).refresh());
  backend_.clearRequests();
  autosave.edited(" ");
  runUntilComplete(autosave.flush());
  // With no visible text and no block nothing is left to store, so the description is removed and
  // not set to an empty string.
  EXPECT_EQ(puts(), std::vector<std::string>{R"({"set":{},"remove":{"description":true}})"});
}

TEST_F(IssueDescriptionAutosaveTest, GoingAwayOrQuitting200MsAfterTheLastKeyStillWrites) {
  {
    // A second object with a scope of its own, so that it is destroyed 200 ms after the key, well
    // before its wait ends.
    IssueDescriptionAutosave leaving(container_, "b");
    leaving.edited("left the page");
    clock_.advance(200ms);
  }
  waitForPuts(1);
  autosave.edited("quit");
  clock_.advance(200ms);
  (void)runUntilComplete(tessarel::platform::SaveScope::application().drain(5s));
  EXPECT_EQ(puts(), (std::vector<std::string>{described(std::string("left the page\n") + kBlock),
                                              described(std::string("quit\n") + kBlock)}));
}

TEST_F(IssueDescriptionAutosaveTest, DiscardDropsWhatWaitsAndAFailedSaveGoesOutAgainWithTheNextEdit) {
  autosave.edited("typed then cancelled");
  autosave.discard();
  // The full wait passes, which shows that the discarded text is gone and not just late.
  clock_.advance(600ms);
  settle();
  EXPECT_TRUE(puts().empty());

  failing = true;
  EXPECT_THROW(runUntilComplete(autosave.save("kept")), std::exception);
  failing = false;
  autosave.edited("kept and more");
  runUntilComplete(autosave.flush());
  // One is the failed save and one the edit after it; "kept" is not sent a second time on its own.
  EXPECT_EQ(puts().size(), 2u);
  EXPECT_EQ(puts().back(), described(std::string("kept and more\n") + kBlock));
}

}  // namespace
}  // namespace cadix::issue_description_autosave_test
