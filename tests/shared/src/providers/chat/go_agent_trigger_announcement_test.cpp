/*
 * Checks the per-session announcement of trigger changes, which holds the latest value and tells
 * its listeners about each set. The tests subscribe to one key, set values through announce() or
 * setState(), and compare what the listener collected. The subscription also keeps the
 * announcement alive, so it has to stay in scope while values are being set and read.
 */
#include "shared/src/providers/chat/go_agent_trigger_announcement.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/state/provider_container.h"
#include "tests/support/run_loop.h"

namespace tessarel::go_agent_trigger_announcement_test {
namespace {

using Announcement = std::optional<TriggerAnnouncement>;

class GoAgentTriggerAnnouncementTest : public testing::Test {
 protected:
  // Records every value the key's announcement is set to.
  platform::ProviderSubscription record(const std::string& key) {
    // The listener is called for later sets only, not for the value present when it subscribes;
    // the tests count on seen_ starting empty. The caller must keep the returned subscription.
    return container_.listen(goAgentTriggerAnnouncementProvider(key),
                             [this](const Announcement*, const Announcement& next) { seen_.push_back(next); });
  }
  GoAgentTriggerAnnouncement& announcement(const std::string& key) {
    return container_.notifier(goAgentTriggerAnnouncementProvider(key));
  }

  platform::ProviderContainer container_;
  std::vector<Announcement> seen_;
};

TEST_F(GoAgentTriggerAnnouncementTest, AStateAnnouncementHasTheTrimmedIdAndRevisionZero) {
  const auto listening = record("a1");
  EXPECT_EQ(container_.read(goAgentTriggerAnnouncementProvider("a1")), std::nullopt) << "none at build";
  // The id comes out as "t7", with the spaces and the line break around it removed.
  announcement("a1").announce("  t7 \n", AgentTriggerState::firing);
  ASSERT_EQ(seen_.size(), 1U);
  EXPECT_EQ(seen_[0], (TriggerAnnouncement{.id = "t7", .revision = 0, .state = AgentTriggerState::firing}));
  EXPECT_EQ(goAgentTriggerAnnouncementProvider("a1").name(), "goAgentTriggerAnnouncementProvider(a1)");
}

TEST_F(GoAgentTriggerAnnouncementTest, ABlankIdChangesNothing) {
  const auto listening = record("a1");
  // Trimming leaves nothing of these ids, and announce() then returns without setting or
  // notifying.
  for (const char* id : {"", "   ", "\t\n"}) announcement("a1").announce(id, AgentTriggerState::paused);
  EXPECT_TRUE(seen_.empty());
  EXPECT_EQ(container_.read(goAgentTriggerAnnouncementProvider("a1")), std::nullopt);
}

TEST_F(GoAgentTriggerAnnouncementTest, ARevisionAnnouncementIsSetDirectlyAndEverySetNotifiesEvenWhenEqual) {
  const auto listening = record("a1");
  const TriggerAnnouncement revision{.id = "", .revision = 3, .state = std::nullopt};
  announcement("a1").setState(revision);
  // Repeats an equal value on purpose: a second identical announcement is still an event that
  // listeners must see.
  announcement("a1").setState(revision);
  announcement("a1").announce("t1", AgentTriggerState::complete);
  announcement("a1").announce("t1", AgentTriggerState::complete);
  const TriggerAnnouncement done{.id = "t1", .revision = 0, .state = AgentTriggerState::complete};
  EXPECT_EQ(seen_, (std::vector<Announcement>{revision, revision, done, done}));
}

TEST_F(GoAgentTriggerAnnouncementTest, EachSessionKeyHasItsOwnAnnouncementAndItGoesWhenUnwatched) {
  {
    // Lives only in this block, and its end is what lets the announcement go.
    const auto listening = record("a1");
    announcement("a1").announce("t1", AgentTriggerState::active);
    EXPECT_EQ(container_.read(goAgentTriggerAnnouncementProvider("a2")), std::nullopt);
  }
  // Disposal does not happen at the moment of closing, so the loop has to run before the entry is
  // gone.
  ASSERT_TRUE(test::runLoopUntil([this] { return !container_.exists(goAgentTriggerAnnouncementProvider("a1")); }));
  // Reading builds a new announcement, which knows nothing of the earlier "t1".
  EXPECT_EQ(container_.read(goAgentTriggerAnnouncementProvider("a1")), std::nullopt) << "built anew";
}

}  // namespace
}  // namespace tessarel::go_agent_trigger_announcement_test
