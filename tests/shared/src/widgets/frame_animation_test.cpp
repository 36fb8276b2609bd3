// A frame animation whose widget goes away mid-run: unrealized, or destroyed with its window.

#include "shared/src/widgets/frame_animation.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/window.h>

#include <chrono>
#include <memory>
#include <utility>
#include <vector>

#include "tests/support/gtk_test_helpers.h"

namespace tessarel::frame_animation_test {
namespace {

// A widget that animates itself, as the application's animated widgets hold their animation.
class AnimatedArea : public Gtk::DrawingArea {
 public:
  // Ten seconds is far longer than a test needs, so the run is still going when the widget is
  // taken away. The callback uses the widget itself, so it must not be called once the widget is
  // gone.
  AnimatedArea() : animation(*this, std::chrono::seconds(10), [this](double) { queue_draw(); }) {}
  FrameAnimation animation;
};

// Counts GTK's and GObject's criticals and warnings while alive, passing them on to GLib's own handler.
class GtkComplaints {
 public:
  // Handlers are stored in the order of the domains, which lets the destructor pair them by index.
  // Each one holds the address of the counter, so this object must stay in place until they are
  // removed.
  GtkComplaints() {
    for (const char* domain : kDomains) {
      handlers_.push_back(g_log_set_handler(
          domain, static_cast<GLogLevelFlags>(G_LOG_LEVEL_CRITICAL | G_LOG_LEVEL_WARNING),
          +[](const gchar* domain, GLogLevelFlags level, const gchar* message, gpointer count) {
            ++*static_cast<int*>(count);
            g_log_default_handler(domain, level, message, nullptr);
          },
          &count_));
    }
  }
  // Without the removal, a later message would write to a counter that no longer exists.
  ~GtkComplaints() {
    for (std::size_t i = 0; i < handlers_.size(); ++i) g_log_remove_handler(kDomains[i], handlers_[i]);
  }
  [[nodiscard]] int count() const { return count_; }

 private:
  static constexpr const char* kDomains[] = {"Gtk", "GLib-GObject"};
  std::vector<guint> handlers_;
  int count_ = 0;
};

class FrameAnimationTest : public ::testing::Test {
 protected:
  // The window is shown and its events are handled before the start, so the area is realized by
  // then. The final assertion matters: had the animation never run, both tests would pass without
  // testing anything.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    // A managed widget belongs to its container, so this pointer dangles once the window is reset.
    area_ = Gtk::make_managed<AnimatedArea>();
    area_->set_size_request(40, 40);
    window_->add(*area_);
    window_->show_all();
    test::pumpEvents();
    area_->animation.start();
    ASSERT_TRUE(area_->animation.running());
  }

  std::unique_ptr<Gtk::Window> window_;
  AnimatedArea* area_ = nullptr;
};

TEST_F(FrameAnimationTest, AnUnrealizedWidgetStopsItsAnimation) {
  const GtkComplaints complaints;
  // Unrealizes the area while it stays alive inside its window, so its animation can still be
  // asked for its state.
  gtk_widget_unrealize(GTK_WIDGET(area_->gobj()));
  EXPECT_FALSE(area_->animation.running());
  // The window goes while the counter is still listening, so a second clean-up of an already
  // stopped animation would be heard.
  window_.reset();
  test::pumpEvents();
  EXPECT_EQ(complaints.count(), 0);
}

TEST_F(FrameAnimationTest, AWidgetDestroyedMidAnimationLeavesNoCallbackAndNoCritical) {
  const GtkComplaints complaints;
  window_.reset();
  // Running the loop after the destruction gives a callback left behind the chance to fire and be
  // counted. The area itself can no longer be asked.
  test::pumpEvents();
  EXPECT_EQ(complaints.count(), 0);
}

TEST(EaseOutCubicTest, StartsQuickAndSettlesOnTheEnd) {
  // 1 - (1 - t)^3, worked by hand.
  const std::pair<double, double> points[] = {{0, 0}, {0.25, 0.578125}, {0.5, 0.875}, {0.75, 0.984375}, {1, 1}};
  // At 0.25 the remainder is 0.75^3 = 0.421875, leaving 0.578125: over half the way in the first
  // quarter. The last quarter adds only 0.015625.
  for (const auto& [progress, eased] : points) EXPECT_DOUBLE_EQ(easeOutCubic(progress), eased) << progress;
}

}  // namespace
}  // namespace tessarel::frame_animation_test
