/*
 * Puts GlobalChatOverlay into a real GTK window and checks when its chat panel is drawn, in what
 * shape, and how much margin the page beneath gives up to it. show() builds the window around the
 * overlay, announce() publishes a conversation through globalChatContextProvider, and settle()
 * lets that change reach the widgets before a test reads them. The width passed to show() picks
 * the case: at 700 nothing is drawn, at 1280 the panel starts as a bubble, and at 1920 it docks.
 * Overlay and tests share one provider container, so a test steers the overlay through notifiers
 * and not through its widgets.
 */
#include "shared/src/widgets/chat/global_chat_overlay.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "platform/state/provider_container.h"
#include "shared/src/config/config.h"
#include "shared/src/widgets/chat/chat_panel_transcript.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/fake_backend.h"
#include "tests/support/run_loop.h"

namespace tessarel::global_chat_overlay_test {
namespace {

class KeyOnlyAdapter final : public ChatDomainAdapter {
 public:
  [[nodiscard]] std::string sessionKey() const override { return "asm-1"; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {}; }
};

class GlobalChatOverlayTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    // A skipped test still goes through TearDown, which therefore has to cope with a window that
    // was never made.
    if (!gtkReady) GTEST_SKIP() << "no display";
    // The panel's session connects to an agent service that knows nothing.
    Config::overrideRestBaseUrl(backend_.baseUrl());
    container_.notifier(test::fakeAuthControllerProvider).signIn("u1");
    test::runPendingEvents();
  }

  // The URL override is dropped before the early return because it is static state that would
  // outlast a skipped test. The overlay is taken out of its window and deleted here, while
  // container_, which it was built with, is still alive.
  void TearDown() override {
    Config::overrideRestBaseUrl(std::nullopt);
    if (!window_) return;
    window_->remove();
    delete overlay_;
  }

  // Has to run before settle(), which dereferences overlay_. The page is a plain named box, so its
  // margins show just what the overlay sets on it.
  GlobalChatOverlay& show(int width, int height) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    overlay_ = Gtk::make_managed<GlobalChatOverlay>(container_, TESSAREL_SOURCE_DIR);
    page_ = Gtk::make_managed<Gtk::Box>();
    page_->set_name("page");
    overlay_->setContent(*page_);
    window_->add(*overlay_);
    window_->show_all();
    settle();
    return *overlay_;
  }

  // Waits for a painted frame and then drains the loop, three times over, so that work queued by
  // one round is carried out in the next before a test looks at the widgets.
  void settle() {
    for (int frame = 0; frame < 3; ++frame) {
      (void)test::waitForPaintedFrame(*overlay_);
      test::runPendingEvents();
    }
  }

  // Returns the token that release() needs to withdraw this conversation. The key passed here is
  // the same "asm-1" that the adapter reports.
  std::int64_t announce(bool shellHosted = false) {
    return container_.notifier(globalChatContextProvider)
        .show(std::make_shared<KeyOnlyAdapter>(), ChatPanelMode::primary, "asm-1", shellHosted);
  }

  // Members are destroyed in reverse order, so the window and the container go before the auth
  // seam and the backend they may still use.
  test::FakeBackend backend_;
  test::ScopedFakeAuthSeam seam_;
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
  GlobalChatOverlay* overlay_ = nullptr;
  Gtk::Box* page_ = nullptr;
};

TEST_F(GlobalChatOverlayTest, DrawsAnAnnouncedConversationAndHidesItOnReleaseKeepingThePanel) {
  GlobalChatOverlay& overlay = show(1280, 800);
  EXPECT_FALSE(overlay.panel().get_visible()) << "nothing announced yet";
  const std::int64_t token = announce();
  settle();
  // The addresses of the panel and its conversation are kept so that the end of the test can tell
  // a panel that was hidden and shown again from one that was rebuilt.
  FloatingChatPanel* panel = &overlay.panel();
  EXPECT_TRUE(panel->get_visible());
  EXPECT_EQ(panel->shape(), ChatPanelShape::bubble) << "until the user opens it";
  EXPECT_EQ(page_->get_margin_bottom(), 80) << "the bubble's strip is kept clear below the pages";
  ChatPanelTranscript* conversation = panel->conversation();
  ASSERT_NE(conversation, nullptr);
  EXPECT_EQ(conversation->sessionKey(), "asm-1");
  static_cast<void>(test::saveScreenshot(*window_, "global_chat_overlay_bubble_1280"));
  container_.notifier(floatingChatPanelControllerProvider).expandFromMinimized({1280, 800});
  settle();
  EXPECT_EQ(panel->shape(), ChatPanelShape::floating);
  EXPECT_EQ(page_->get_margin_bottom(), 0) << "the open panel floats over the pages";
  static_cast<void>(test::saveScreenshot(*window_, "global_chat_overlay_floating_1280"));
  container_.notifier(globalChatContextProvider).release(token);
  settle();
  EXPECT_FALSE(overlay.panel().get_visible());
  announce();
  settle();
  EXPECT_EQ(&overlay.panel(), panel) << "the same panel returns";
  EXPECT_EQ(panel->conversation(), conversation) << "with its conversation";
  EXPECT_TRUE(panel->get_visible());
}

TEST_F(GlobalChatOverlayTest, ADockedPanelPadsThePagesAndAShellHostedOneIsNotDrawnHere) {
  show(1920, 1080);
  announce();
  settle();
  ASSERT_EQ(overlay_->panel().shape(), ChatPanelShape::docked);
  EXPECT_EQ(page_->get_margin_end(), 537);
  static_cast<void>(test::saveScreenshot(*window_, "global_chat_overlay_docked_1920"));
  // Announces again without releasing the first token. Unlike a release, which keeps the
  // conversation in the hidden panel, handing it to the shell empties this panel and gives the
  // page its margin back.
  announce(true);
  settle();
  EXPECT_FALSE(overlay_->panel().get_visible());
  EXPECT_EQ(overlay_->panel().conversation(), nullptr) << "the shell's panel holds it";
  EXPECT_EQ(page_->get_margin_end(), 0);
}

TEST_F(GlobalChatOverlayTest, UnderSevenHundredSixtyEightPixelsNothingIsDrawn) {
  show(700, 900);
  // The conversation is announced as in the other tests, so the 700 pixel width is what keeps the
  // panel hidden.
  announce();
  settle();
  EXPECT_FALSE(overlay_->panel().get_visible());
}

}  // namespace
}  // namespace tessarel::global_chat_overlay_test
