/*
 * Opens a bottom sheet over a 600 by 800 window and checks its size, its drag limits and the ways
 * it closes. The fixture's open call shows a sheet with one button and hands back a future, which
 * becomes ready when the button completes it or a tap on the barrier dismisses it. Sizes are
 * fractions of the window's height, so the pixel values expected here follow from 800. Each change
 * is followed by a settle before allocations are read, as GTK lays widgets out later, in the loop.
 */
#include "shared/src/widgets/modal_bottom_sheet.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>
#include <string>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/run_loop.h"

namespace tessarel::modal_bottom_sheet_test {
namespace {

class ModalBottomSheetTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    overlay_.add(page_);
    window_.add(overlay_);
    window_.set_default_size(600, 800);
    window_.show_all();
    settle();
  }

  // The loop is run on both sides of the painted frame: first for the work already queued, then
  // for what drawing the frame has queued in turn.
  void settle() {
    test::pumpEvents();
    (void)test::waitForPaintedFrame(window_);
    test::pumpEvents();
  }

  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(window_, name); }

  // A sheet whose content is one button that completes with "picked".
  platform::Future<std::optional<std::string>> open(ModalBottomSheetOptions options = {}) {
    platform::Future<std::optional<std::string>> shown = showModalBottomSheet<std::string>(
        page_,
        [](OverlayDialogComplete<std::string> complete) {
          auto button = std::make_unique<Gtk::Button>("Pick");
          button->set_name("sheet_pick");
          // The callback is copied into the handler, because the click comes long after this
          // builder has returned and its parameter is gone.
          button->signal_clicked().connect([complete] { complete(std::string("picked")); });
          return button;
        },
        std::move(options));
    settle();
    return shown;
  }

  // A press on the grip, a move by `dy` with the button held and the release, as GTK delivers them.
  static void dragGrip(Gtk::Widget& grip, double dy) {
    GdkWindow* window = grip.get_window()->gobj();
    GdkDevice* pointer = gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default()));
    // The allocation's origin is added because the event coordinates are taken relative to the
    // window get_window returns, in which the grip is only a part.
    const Gtk::Allocation at = grip.get_allocation();
    const double x = at.get_x() + at.get_width() / 2.0;
    const double y = at.get_y() + at.get_height() / 2.0;
    const auto send = [&](GdkEventType type, double atY) {
      // GdkEvent is a union, so motion events must be filled through their motion member and the
      // others through button; the layouts differ.
      GdkEvent* event = gdk_event_new(type);
      if (type == GDK_MOTION_NOTIFY) {
        event->motion.window = GDK_WINDOW(g_object_ref(window));
        event->motion.x = x;
        event->motion.y = atY;
        // The mask tells that the first button is still down, which makes the motion part of a
        // drag and not a hover.
        event->motion.state = GDK_BUTTON1_MASK;
        event->motion.time = GDK_CURRENT_TIME;
      } else {
        // The event gets its own reference to the window, as gdk_event_free gives one back.
        event->button.window = GDK_WINDOW(g_object_ref(window));
        event->button.button = 1;
        event->button.x = x;
        event->button.y = atY;
        event->button.time = GDK_CURRENT_TIME;
      }
      gdk_event_set_device(event, pointer);
      gtk_widget_event(grip.gobj(), event);
      gdk_event_free(event);
    };
    send(GDK_BUTTON_PRESS, y);
    // The move comes in two parts, both measured from the press, so adding up each offset as if it
    // were a step would go too far: half and whole make one and a half.
    send(GDK_MOTION_NOTIFY, y + dy / 2);
    send(GDK_MOTION_NOTIFY, y + dy);
    send(GDK_BUTTON_RELEASE, y + dy);
    test::pumpEvents();
  }

  ModalBottomSheetFrame* sheet(const std::string& name = "modal_bottom_sheet") {
    // The cast gives null for a missing widget as well as for one of another type, so this also
    // serves to ask whether a sheet is open.
    return dynamic_cast<ModalBottomSheetFrame*>(find(name));
  }

  // Declared from the outside in, so they are destroyed from the inside out: the page, then the
  // overlay, then the window.
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Label page_{"page"};
};

TEST_F(ModalBottomSheetTest, TheSheetOpensAcrossTheBottomAtItsFractionOfTheWindow) {
  platform::Future<std::optional<std::string>> shown =
      open({.initialFraction = 0.6, .minFraction = 0.3, .maxFraction = 0.9, .name = "outline_sheet"});
  ModalBottomSheetFrame* frame = sheet("outline_sheet");
  ASSERT_NE(frame, nullptr);
  // 0.6 of 800 is 480, which puts the sheet's top at 800 - 480 = 320.
  EXPECT_EQ(frame->get_allocated_height(), 480);
  EXPECT_EQ(frame->get_allocated_width(), 600);
  int x = 0;
  int y = 0;
  ASSERT_TRUE(frame->translate_coordinates(window_, 0, 0, x, y));
  EXPECT_EQ(y, 320);
  ASSERT_NE(find("outline_sheet_grip"), nullptr);
  static_cast<void>(test::saveScreenshot(window_, "modal_bottom_sheet"));
  static_cast<Gtk::Button*>(find("sheet_pick"))->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return shown.isReady(); }));
  EXPECT_EQ(shown.get(), "picked");
}

TEST_F(ModalBottomSheetTest, DraggingTheGripMovesTheHeightBetweenItsLimits) {
  platform::Future<std::optional<std::string>> shown =
      open({.initialFraction = 0.6, .minFraction = 0.3, .maxFraction = 0.9});
  ModalBottomSheetFrame* frame = sheet();
  ASSERT_NE(frame, nullptr);
  // Up is negative and makes the sheet taller: 160 of 800 is 0.2, so 0.6 becomes 0.8 and the
  // height 640.
  dragGrip(*find("modal_bottom_sheet_grip"), -160);
  settle();
  EXPECT_DOUBLE_EQ(frame->fraction(), 0.8);
  EXPECT_EQ(frame->get_allocated_height(), 640);
  // The first argument is the fraction the drag began at. 1000 pixels up would give 0.8 + 1.25,
  // which is held at the maximum of 0.9; the drag down below ends at the minimum of 0.3 in the
  // same way.
  frame->dragFrom(0.8, -1000);
  EXPECT_DOUBLE_EQ(frame->fraction(), 0.9);
  frame->dragFrom(0.9, 5000);
  settle();
  EXPECT_DOUBLE_EQ(frame->fraction(), 0.3);
  EXPECT_EQ(frame->get_allocated_height(), 240);
  window_.resize(600, 400);
  // A window's new size arrives some time after the request, so the height is polled with a settle
  // each time. The fraction is kept, not the pixels: 0.3 of 400 is 120.
  const bool followed = test::runLoopUntil(
      [&] {
        settle();
        return frame->get_allocated_height() == 120;
      },
      std::chrono::seconds(2));
  EXPECT_TRUE(followed) << window_.get_allocated_height() << " " << overlay_.get_allocated_height() << " "
                        << frame->get_allocated_height();
}

TEST_F(ModalBottomSheetTest, ABarrierTapClosesADismissibleSheetWithoutAResult) {
  platform::Future<std::optional<std::string>> shown = open();
  test::clickAt(*find("overlay_dialog_barrier"));
  ASSERT_TRUE(test::runLoopUntil([&] { return shown.isReady(); }));
  // A dismissed sheet still completes its future, with an empty optional, so that whoever waits on
  // it can tell closing from picking.
  EXPECT_EQ(shown.get(), std::nullopt);
  settle();
  EXPECT_EQ(sheet(), nullptr);
  // With dismissible off, the same tap must leave the future pending and the sheet in place.
  platform::Future<std::optional<std::string>> fixed = open({.dismissible = false});
  test::clickAt(*find("overlay_dialog_barrier"));
  EXPECT_FALSE(fixed.isReady());
  EXPECT_NE(sheet(), nullptr);
}

}  // namespace
}  // namespace tessarel::modal_bottom_sheet_test
