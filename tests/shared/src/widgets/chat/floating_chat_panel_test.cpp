/*
 * Shows the floating chat panel in an overlay window and checks the shape it takes (bubble,
 * floating, docked, embedded or nothing) together with the position kept in its provider. Window
 * size, options and button clicks go in; the tests then compare the panel's own shape with the
 * provider's record. Placement is written only after a painted frame, so show() waits for one, and
 * two tests look at what holds before that frame or when the panel is gone by then. A user must be
 * signed in first, since a signed-out panel shows nothing.
 */
#include "shared/src/widgets/chat/floating_chat_panel.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "platform/state/provider_container.h"
#include "tests/shared/src/api/fake_auth_controller.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::floating_chat_panel_test {
namespace {

class FloatingChatPanelTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
    container_.notifier(test::fakeAuthControllerProvider).signIn("u1");
    test::runPendingEvents();
  }

  void TearDown() override { close(); }

  void close() {
    // The second call is a no-op: a test may close the window itself and TearDown() calls this
    // again, which would otherwise delete the overlay twice. It also covers a skipped test that
    // never opened one.
    if (!window_) return;
    window_->remove();
    // Deleted after it has left the window and before the window goes, and the panel inside goes
    // with it. The container is still alive at this point, as the panel was given a reference to
    // it.
    delete overlay_;
    window_.reset();
  }

  // `opened`: the user has opened the chat before, so the panel is placed open; otherwise it starts as the bubble.
  FloatingChatPanel& show(Size2D size, bool embedded = false, bool opened = true) {
    // Must come before the panel is built, as the first placement depends on it.
    if (opened) container_.notifier(floatingChatPanelControllerProvider).setMinimized(false, {});
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(static_cast<int>(size.width), static_cast<int>(size.height));
    auto* overlay = overlay_ = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*Gtk::make_managed<Gtk::Box>());
    panel_ = Gtk::make_managed<FloatingChatPanel>(container_, FloatingChatPanelOptions{embedded, TESSAREL_SOURCE_DIR});
    overlay->add_overlay(*panel_);
    window_->add(*overlay);
    window_->show_all();
    // Only asks for a placement; the position is written after the next frame, hence the wait and
    // the pending events before returning.
    panel_->setAvailableSize(size);
    (void)test::waitForPaintedFrame(*overlay);
    test::runPendingEvents();
    return *panel_;
  }

  [[nodiscard]] bool visible(const char* name) const {
    Gtk::Widget* widget = test::findWidgetByName(*panel_, name);
    // A widget that doesn't exist counts as not visible, so an EXPECT_FALSE also passes for a name
    // that is missing.
    return widget && widget->is_visible();
  }

  [[nodiscard]] const FloatingChatPanelState& record() { return container_.read(floatingChatPanelControllerProvider); }

  // Declared ahead of the container so that it is in place before any provider is read and is
  // removed last.
  test::ScopedFakeAuthSeam seam_;
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  FloatingChatPanel* panel_ = nullptr;
};

TEST_F(FloatingChatPanelTest, FloatsWithDockAndMinimizeAndDocksWithUndockAndItsStrip) {
  FloatingChatPanel& panel = show({1440, 900});
  // This leaves 524 pixels to the right edge and 674 to the bottom, the distances the resize test
  // expects to keep.
  EXPECT_EQ(record().position, (Point2D{916, 226})) << "placed after the first frame";
  ASSERT_EQ(panel.shape(), ChatPanelShape::floating);
  auto* title = test::findWidgetAs<Gtk::Label>(panel, "chat_panel_title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Tuvo");
  EXPECT_TRUE(visible("chat_panel_dock_button") && visible("chat_panel_minimize_button"));
  EXPECT_TRUE(visible("chat_panel_clear_button"));
  EXPECT_EQ(test::findWidgetByName(panel, "chat_panel_clear_button")->get_tooltip_text(), "Clear chat");
  EXPECT_FALSE(visible("chat_panel_undock_button") || visible("chat_panel_dock_strip"));
  EXPECT_EQ(test::findWidgetByName(panel, "chat_panel_dock_button")->get_tooltip_text(), "Dock to side");

  test::findWidgetAs<Gtk::Button>(panel, "chat_panel_dock_button")->clicked();
  EXPECT_EQ(panel.shape(), ChatPanelShape::docked);
  EXPECT_TRUE(visible("chat_panel_undock_button") && visible("chat_panel_dock_strip"));
  EXPECT_FALSE(visible("chat_panel_dock_button") || visible("chat_panel_minimize_button"));
  EXPECT_EQ(test::findWidgetByName(panel, "chat_panel_undock_button")->get_tooltip_text(), "Undock");
  int stripWidth = 0;
  int stripHeight = 0;
  // The requested size is read, not the allocated one, so no new frame is needed after docking.
  test::findWidgetByName(panel, "chat_panel_dock_strip")->get_size_request(stripWidth, stripHeight);
  EXPECT_EQ(stripWidth, 6);
}

TEST_F(FloatingChatPanelTest, MinimizeShowsTheBubbleWhoseClickExpandsThePanelWhereItWas) {
  FloatingChatPanel& panel = show({1440, 900});
  test::findWidgetAs<Gtk::Button>(panel, "chat_panel_minimize_button")->clicked();
  EXPECT_EQ(panel.shape(), ChatPanelShape::bubble);
  // The bubble is 56 wide and high, so 1360 + 56 leaves 24 pixels to the right edge, and 820 + 56
  // leaves 24 at the bottom.
  EXPECT_EQ(record().position, (Point2D{1360, 820}));
  int width = 0;
  int height = 0;
  panel.get_size_request(width, height);
  EXPECT_EQ(width, 56);
  EXPECT_EQ(height, 56);
  test::findWidgetAs<Gtk::Button>(panel, "chat_panel_bubble")->clicked();
  EXPECT_EQ(panel.shape(), ChatPanelShape::floating);
  // The bubble has a position of its own, so expanding must bring back the former one and not open
  // at the bubble's corner.
  EXPECT_EQ(record().position, (Point2D{916, 226}));
}

TEST_F(FloatingChatPanelTest, AtFirstItIsTheBubbleInTheCornerAndItsClickOpensThePanelAboveIt) {
  FloatingChatPanel& panel = show({1440, 900}, false, false);
  EXPECT_EQ(panel.shape(), ChatPanelShape::bubble);
  EXPECT_EQ(record().position, (Point2D{1360, 820}));
  test::findWidgetAs<Gtk::Button>(panel, "chat_panel_bubble")->clicked();
  EXPECT_EQ(panel.shape(), ChatPanelShape::floating);
  // The same place as for a panel that starts open, although this one was never placed as a panel
  // before.
  EXPECT_EQ(record().position, (Point2D{916, 226}));
}

TEST_F(FloatingChatPanelTest, FirstPlacementOnAWideWindowDocks) {
  FloatingChatPanel& panel = show({1920, 1080});
  EXPECT_EQ(panel.shape(), ChatPanelShape::docked);
  // This is 28% of the 1920 wide window; at 1440 the other tests get a floating panel instead.
  EXPECT_DOUBLE_EQ(record().dockedWidth, 537.6);
}

TEST_F(FloatingChatPanelTest, EmbeddedShowsNoHeaderControlsAndSignedOutNothing) {
  FloatingChatPanel& panel = show({700, 900}, true);
  EXPECT_EQ(panel.shape(), ChatPanelShape::embedded);
  EXPECT_TRUE(visible("chat_panel_title")) << "the header keeps its title";
  for (const char* name : {"chat_panel_dock_button", "chat_panel_minimize_button", "chat_panel_undock_button",
                           "chat_panel_dock_strip", "chat_panel_clear_button"}) {
    // Embedding drops the clear button too, not only the controls that move the panel.
    EXPECT_FALSE(visible(name)) << name;
  }
  container_.notifier(test::fakeAuthControllerProvider).signOut();
  // Signing out reaches the panel through the loop, so the events must run before its shape is
  // read.
  test::runPendingEvents();
  EXPECT_EQ(panel.shape(), ChatPanelShape::nothing);
  EXPECT_FALSE(panel.is_visible());
}

TEST_F(FloatingChatPanelTest, ResizeCursorsFollowTheHandleUnderThePointer) {
  FloatingChatPanel& panel = show({1440, 900});
  EXPECT_EQ(panel.cursorAt({8, 8}), "nwse-resize");
  // Three pixels further in along the diagonal the corner handle no longer applies.
  EXPECT_EQ(panel.cursorAt({11, 11}), "default");
}

TEST_F(FloatingChatPanelTest, AWindowResizeReAnchorsAfterTheFrame) {
  show({1440, 900});
  panel_->setAvailableSize({1200, 800});
  // Checked before the loop runs, so a position written directly inside setAvailableSize() would
  // fail here.
  EXPECT_EQ(record().position, (Point2D{916, 226})) << "not inside the frame";
  (void)test::waitForPaintedFrame(*panel_);
  test::runPendingEvents();
  // 1200 - 524 = 676 and 800 - 674 = 126: the panel keeps its distance from the right and bottom
  // edges, not its coordinates.
  EXPECT_EQ(record().position, (Point2D{676, 126}));
}

TEST_F(FloatingChatPanelTest, APanelGoneBeforeItsFrameWritesNothing) {
  show({1440, 900});
  // A copy, since record() returns a reference and a late write could otherwise change both sides
  // of the comparison.
  const FloatingChatPanelState before = record();
  panel_->setAvailableSize({1200, 800});
  // Destroys the panel while its placement is still pending; the container lives on, so a stray
  // write would show in the record.
  close();
  test::runPendingEvents();
  EXPECT_EQ(record().position, before.position);
}

}  // namespace
}  // namespace tessarel::floating_chat_panel_test
