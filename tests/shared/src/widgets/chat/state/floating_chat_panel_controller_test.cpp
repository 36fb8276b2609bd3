#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/state/provider_container.h"

namespace tessarel {
namespace {

using Uids = std::vector<std::string>;

class FloatingChatPanelControllerTest : public testing::Test {
 protected:
  void SetUp() override {
    listening_ =
        container_.listen(floatingChatPanelControllerProvider,
                          [this](const FloatingChatPanelState*, const FloatingChatPanelState&) { ++published_; });
  }
  FloatingChatPanelController& panel() { return container_.notifier(floatingChatPanelControllerProvider); }
  const FloatingChatPanelState& state() { return container_.read(floatingChatPanelControllerProvider); }

  platform::ProviderContainer container_;
  platform::ProviderSubscription listening_;
  int published_ = 0;
};

TEST_F(FloatingChatPanelControllerTest, ASessionWithoutEntriesHasNoSelectionAndNothingDismissed) {
  EXPECT_EQ(state().selectedLineItemUidsFor("a1"), Uids{});
  EXPECT_FALSE(state().isContextDismissed("a1", "image:i1"));
}

TEST_F(FloatingChatPanelControllerTest, SelectionsAreStoredPerSessionKeyAndAnEmptyOneReplacesTheOldOne) {
  panel().setSelectedLineItemUidsForChat("a1", {"l1", "", "l1", "l2"});
  panel().setSelectedLineItemUidsForChat("a2", {"m1"});
  EXPECT_EQ(state().selectedLineItemUidsFor("a1"), (Uids{"l1", "", "l1", "l2"})) << "kept as selected";
  EXPECT_EQ(state().selectedLineItemUidsFor("a2"), Uids{"m1"});
  panel().setSelectedLineItemUidsForChat("a1", {});
  EXPECT_EQ(state().selectedLineItemUidsFor("a1"), Uids{});
  EXPECT_TRUE(state().selectedLineItemUidsBySessionKey.contains("a1")) << "the key stays";
  EXPECT_EQ(published_, 3);
}

TEST_F(FloatingChatPanelControllerTest, DismissingAContextKeyTwiceStoresItOnceAndPublishesOnce) {
  panel().dismissChatContext("a1", "file:f1:3");
  panel().dismissChatContext("a1", "file:f1:3");
  panel().dismissChatContext("a1", "image:i1");
  EXPECT_EQ(published_, 2);
  EXPECT_EQ(state().dismissedContextKeysBySessionKey.at("a1"), (Uids{"file:f1:3", "image:i1"}));
  EXPECT_TRUE(state().isContextDismissed("a1", "file:f1:3"));
  EXPECT_FALSE(state().isContextDismissed("a1", "file:f1:4")) << "another page is another key";
  EXPECT_FALSE(state().isContextDismissed("a2", "file:f1:3")) << "another session";
}

TEST_F(FloatingChatPanelControllerTest, MinimisingKeepsThePerSessionChoices) {
  panel().dismissChatContext("a1", "image:i1");
  panel().setMinimized(true);
  EXPECT_TRUE(state().isMinimized);
  EXPECT_TRUE(state().isContextDismissed("a1", "image:i1"));
}

}  // namespace
}  // namespace tessarel
