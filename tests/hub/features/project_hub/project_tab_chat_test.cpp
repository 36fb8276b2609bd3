/*
 * Checks how a project tab hands its chat to the app-wide chat panel. adapterFor() gives the
 * adapter for a project, sync() announces or releases it depending on the window and the route,
 * and the outcome is read from globalChatContextProvider. A sync carries the host's generation
 * from when it was scheduled, and one with an outdated generation is ignored.
 */
#include "hub/features/project_hub/project_tab_chat.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "hub/shared/cadix/project_chat_adapter.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "tests/support/run_loop.h"

namespace cadix::project_tab_chat_test {
namespace {

namespace test = tessarel::test;
using tessarel::globalChatContextProvider;

class ProjectTabChatTest : public testing::Test {
 protected:
  const std::optional<tessarel::GlobalChatContextState>& state() { return container_.read(globalChatContextProvider); }
  // No context and an inactive context both count as hidden.
  bool shown() { return state() && state()->active; }

  tessarel::platform::ProviderContainer container_;
};

TEST_F(ProjectTabChatTest, OneProjectKeepsItsAdapterAndAnotherProjectReplacesIt) {
  ProjectTabChat chat(container_);
  EXPECT_EQ(chat.adapterFor(std::nullopt), nullptr) << "the portfolio has no chat";
  const auto first = chat.adapterFor(std::string("prj-1"));
  ASSERT_NE(first, nullptr);
  // Compares identity, not content: a rebuild must get the same adapter object back.
  EXPECT_EQ(chat.adapterFor(std::string("prj-1")), first) << "every rebuild of one project";
  EXPECT_EQ(first->sessionKey(), "prj-1");
  const auto second = chat.adapterFor(std::string("prj-2"));
  EXPECT_NE(second, first);
  EXPECT_EQ(second->sessionKey(), "prj-2");
  EXPECT_EQ(chat.adapterFor(std::string("prj-2")), second);
}

TEST_F(ProjectTabChatTest, AWideVisibleProjectShowsThePanelAndEveryOtherCaseReleasesIt) {
  const struct {
    const char* label;
    bool visible;
    bool narrow;
    bool project;
    bool shown;
  } cases[] = {
      {"a project in a wide window", true, false, true, true},
      {"a narrow window", true, true, true, false},
      {"the portfolio", true, false, false, false},
      {"a branch not on show", false, false, true, false},
  };
  for (const auto& c : cases) {
    ProjectTabChat chat(container_);
    // Each round first brings the panel up, so the cases that expect it hidden prove a release and
    // not just a panel that never appeared.
    chat.sync(chat.adapterFor(std::string("prj-1")), false, chat.host().generation());
    ASSERT_TRUE(shown()) << c.label;
    chat.host().setRouteVisible(c.visible);
    // Reads the generation again at the call, so the sync counts as current and only the case's
    // own conditions decide.
    chat.sync(chat.adapterFor(c.project ? std::optional<std::string>("prj-1") : std::nullopt), c.narrow,
              chat.host().generation());
    EXPECT_EQ(shown(), c.shown) << c.label;
    if (c.shown) {
      EXPECT_EQ(state()->sessionKey, "prj-1") << c.label;
      EXPECT_EQ(state()->mode, tessarel::ChatPanelMode::primary) << c.label;
      EXPECT_TRUE(state()->shellHosted) << c.label;
      EXPECT_EQ(state()->adapter->sessionParams().assessmentUid, "prj-1") << c.label;
    }
    // The rounds share container_, so the panel is released at once here rather than in a later
    // turn, where it could disturb the next round.
    chat.host().releaseNow();
  }
}

TEST_F(ProjectTabChatTest, ASyncScheduledBeforeADeactivationDoesNothingEvenAfterTheTabIsBack) {
  ProjectTabChat chat(container_);
  const auto adapter = chat.adapterFor(std::string("prj-1"));
  // Taken before the tab goes away and comes back. Being active again does not make this number
  // valid, so the late sync must leave the context unset.
  const std::int64_t before = chat.host().generation();
  chat.host().deactivate();
  chat.host().activate();
  chat.sync(adapter, false, before);
  EXPECT_FALSE(state()) << "nothing was announced";
  chat.sync(adapter, false, chat.host().generation());
  EXPECT_TRUE(shown());
}

TEST_F(ProjectTabChatTest, ADeactivationReleasesThePanelOnlyAfterTheCurrentTurn) {
  ProjectTabChat chat(container_);
  chat.sync(chat.adapterFor(std::string("prj-1")), false, chat.host().generation());
  ASSERT_TRUE(shown());
  chat.host().deactivate();
  EXPECT_TRUE(shown()) << "a tab taking over in this turn keeps it";
  // The release was queued by deactivate() and happens when the loop runs.
  test::runPendingEvents();
  EXPECT_FALSE(shown());
}

}  // namespace
}  // namespace cadix::project_tab_chat_test
