#include "shared/src/widgets/chat/state/global_chat_context.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "platform/state/provider_container.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/widgets/chat/state/global_chat_host.h"
#include "tests/support/run_loop.h"

namespace tessarel::global_chat_context_test {
namespace {

class SignedAdapter : public ChatDomainAdapter {
 public:
  SignedAdapter(std::string key, std::optional<std::string> signature)
      : key_(std::move(key)), signature_(std::move(signature)) {}
  [[nodiscard]] std::string sessionKey() const override { return key_; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {}; }
  [[nodiscard]] std::optional<std::string> contextSignature() const override { return signature_; }

 private:
  std::string key_;
  std::optional<std::string> signature_;
};

std::shared_ptr<const ChatDomainAdapter> adapter(const std::string& key, std::optional<std::string> signature = {}) {
  return std::make_shared<SignedAdapter>(key, std::move(signature));
}

class GlobalChatContextTest : public testing::Test {
 protected:
  void SetUp() override {
    listening_ = container_.listen(globalChatContextProvider,
                                   [this](const std::optional<GlobalChatContextState>*,
                                          const std::optional<GlobalChatContextState>&) { ++published_; });
  }
  GlobalChatContext& context() { return container_.notifier(globalChatContextProvider); }
  const std::optional<GlobalChatContextState>& state() { return container_.read(globalChatContextProvider); }

  platform::ProviderContainer container_;
  platform::ProviderSubscription listening_;
  int published_ = 0;
};

TEST_F(GlobalChatContextTest, NoConversationIsOfferedAtStart) { EXPECT_FALSE(state()); }

TEST_F(GlobalChatContextTest, ShowingRegistersTheAdapterAndAnnouncesTheConversationWithARisingToken) {
  const std::shared_ptr<const ChatDomainAdapter> first = adapter("a1");
  EXPECT_EQ(context().show(first, ChatPanelMode::primary, "a1", false), 1);
  EXPECT_EQ(container_.read(chatAdapterRegistryProvider)->maybeAdapterFor("a1"), first);
  ASSERT_TRUE(state());
  EXPECT_EQ(state()->sessionKey, "a1");
  EXPECT_TRUE(state()->active);
  EXPECT_FALSE(state()->shellHosted);
  EXPECT_EQ(context().show(adapter("user-files"), ChatPanelMode::primary, "user-files", true), 2);
  EXPECT_TRUE(state()->shellHosted);
}

TEST_F(GlobalChatContextTest, ALateReleaseOfAnOlderTokenLeavesTheNewerConversationActive) {
  for (int i = 0; i < 4; ++i) (void)context().show(adapter("x"), ChatPanelMode::primary, "x", false);
  const std::int64_t five = context().show(adapter("a1"), ChatPanelMode::primary, "a1", false);
  const std::int64_t six = context().show(adapter("a2"), ChatPanelMode::document, "a2", false);
  ASSERT_EQ(five, 5);
  ASSERT_EQ(six, 6);
  context().release(five);
  EXPECT_TRUE(state()->active);
  EXPECT_EQ(state()->sessionKey, "a2");
  context().release(six);
  EXPECT_FALSE(state()->active) << "the holder's release hides it";
  EXPECT_EQ(state()->sessionKey, "a2") << "kept, only inactive";
}

TEST_F(GlobalChatContextTest, AnIdenticalReAnnouncementIsKeptWithoutNotifyingAndAChangedSignatureNotifies) {
  (void)context().show(adapter("a1", "img:1"), ChatPanelMode::primary, "a1", false);
  const std::shared_ptr<const ChatDomainAdapter> again = adapter("a1", "img:1");
  (void)context().show(again, ChatPanelMode::primary, "a1", false);
  EXPECT_EQ(published_, 1);
  EXPECT_EQ(state()->adapter, again) << "the newer adapter is stored";
  (void)context().show(adapter("a1", "img:2"), ChatPanelMode::primary, "a1", false);
  (void)context().show(adapter("a1", "img:2"), ChatPanelMode::document, "a1", false);
  (void)context().show(adapter("a1", "img:2"), ChatPanelMode::document, "a1", true);
  EXPECT_EQ(published_, 4);
  const std::int64_t token = context().show(adapter("a1", "img:2"), ChatPanelMode::document, "a1", true);
  context().release(token);
  context().release(token);
  EXPECT_EQ(published_, 5) << "releasing twice hides once";
}

TEST_F(GlobalChatContextTest, ReleasingBeforeAnyAnnouncementDoesNothing) {
  context().release(0);
  EXPECT_FALSE(state());
  EXPECT_EQ(published_, 0);
}

class GlobalChatHostTest : public GlobalChatContextTest {
 protected:
  GlobalChatAnnouncement primary{.sessionKey = "a1"};
  GlobalChatAnnouncement files{.sessionKey = "user-files", .shellHosted = true};
};

TEST_F(GlobalChatHostTest, AVisibleDesktopScreenWithAnAdapterAnnouncesAndEachOtherCaseGivesItBack) {
  struct Case {
    const char* label;
    bool routeVisible;
    bool mobile;
    bool withAdapter;
    bool active;
  };
  const Case cases[] = {
      {"visible desktop screen", true, false, true, true},
      {"covered by another route", false, false, true, false},
      {"narrow window", true, true, true, false},
      {"no chat available", true, false, false, false},
  };
  for (const Case& c : cases) {
    GlobalChatHost host(container_);
    host.syncGlobalChat(adapter("a1"), false, primary);
    host.setRouteVisible(c.routeVisible);
    host.syncGlobalChat(c.withAdapter ? adapter("a1") : nullptr, c.mobile, primary);
    EXPECT_EQ(state()->active, c.active) << c.label;
    EXPECT_EQ(host.heldToken().has_value(), c.active) << c.label;
    host.releaseNow();
  }
}

TEST_F(GlobalChatHostTest, AHandOverInOneFrameKeepsTheNewScreensConversationAfterTheOldOnesLateRelease) {
  auto leaving = std::make_unique<GlobalChatHost>(container_);
  leaving->syncGlobalChat(adapter("a1"), false, primary);
  leaving->deactivate();
  GlobalChatHost arriving(container_);
  arriving.syncGlobalChat(adapter("user-files"), false, files);
  leaving.reset();
  test::runPendingEvents();
  ASSERT_TRUE(state());
  EXPECT_TRUE(state()->active);
  EXPECT_EQ(state()->sessionKey, "user-files");
}

TEST_F(GlobalChatHostTest, ADeactivatedScreenGivesItsConversationBackAtALaterTurn) {
  GlobalChatHost host(container_);
  host.syncGlobalChat(adapter("a1"), false, primary);
  host.deactivate();
  EXPECT_TRUE(state()->active) << "not within the frame";
  EXPECT_FALSE(host.heldToken());
  test::runPendingEvents();
  EXPECT_FALSE(state()->active);
}

TEST_F(GlobalChatHostTest, ASyncScheduledBeforeADeactivationDoesNothing) {
  GlobalChatHost host(container_);
  const std::int64_t seen = host.generation();
  host.deactivate();
  host.activate();
  host.syncGlobalChat(adapter("a1"), false, primary, seen);
  EXPECT_FALSE(state());
  host.syncGlobalChat(adapter("a1"), false, primary, host.generation());
  EXPECT_TRUE(state());
}

}  // namespace
}  // namespace tessarel::global_chat_context_test
