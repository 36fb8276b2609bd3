/*
 * Checks which of several drop targets, side by side and nested, hears a drag at given
 * coordinates. RecordingTarget logs what it is told, and the tests compare those logs. One test
 * sends plugin calls through the transport and the client, which need the main loop to arrive; the
 * others call route() and read the logs straight away. The coordinates only make sense for the
 * layout that SetUp builds and waits to see painted.
 */
#include "app/screens/assessments/widgets/image_views/desktop_image_drop_router.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/eventbox.h>
#include <gtkmm/window.h>

#include "shared/src/widgets/desktop_image_drop_target.h"
#include "tests/platform/channels/plugin_side_transport.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::desktop_image_drop_router_test {
namespace {

using Kind = platform::DropEvent::Kind;

using test::PluginSideTransport;

// A drop target that writes down what it is told.
class RecordingTarget : public Gtk::EventBox, public DesktopImageDropTarget {
 public:
  explicit RecordingTarget(std::string name) { set_name(std::move(name)); }
  void setDragging(bool dragging) override { steps.push_back(dragging ? "over" : "left"); }
  // Logs one step per path, so a test sees both the number of files and their order.
  void handleDroppedFiles(std::vector<std::string> paths) override {
    for (const std::string& path : paths) steps.push_back("drop " + path);
  }
  std::vector<std::string> steps;
};

class DesktopImageDropRouterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    row_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    // Left 200 wide; right 200 wide, whose upper half is a target of its own.
    left_ = Gtk::make_managed<RecordingTarget>("left");
    left_->set_size_request(200, 200);
    right_ = Gtk::make_managed<RecordingTarget>("right");
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    inner_ = Gtk::make_managed<RecordingTarget>("inner");
    inner_->set_size_request(200, 100);
    column->pack_start(*inner_, false, false);
    // A plain event box, not a drop target, so a point over this lower half belongs to right_, its
    // nearest target ancestor.
    auto* rest = Gtk::make_managed<Gtk::EventBox>();
    rest->set_size_request(200, 100);
    column->pack_start(*rest, false, false);
    right_->add(*column);
    row_->pack_start(*left_, false, false);
    row_->pack_start(*right_, false, false);
    window_->add(*row_);
    window_->show_all();
    // Widgets have no usable position until they are laid out, and the tests' coordinates depend
    // on it.
    ASSERT_TRUE(test::waitForPaintedFrame(*row_));
  }

  std::unique_ptr<Gtk::Window> window_;
  // The widgets belong to their GTK parents; these pointers only borrow them.
  Gtk::Box* row_ = nullptr;
  RecordingTarget* left_ = nullptr;
  RecordingTarget* right_ = nullptr;
  RecordingTarget* inner_ = nullptr;
};

TEST_F(DesktopImageDropRouterTest, TheTargetUnderThePointerHearsTheDragAndTakesTheDrop) {
  // Each object is built on the one before, so reverse destruction takes the router first and the
  // transport last.
  PluginSideTransport transport;
  platform::DesktopDropClient client(transport);
  DesktopImageDropRouter router(client, GTK_WIDGET(row_->gobj()));
  transport.call("entered", {{"x", 20}, {"y", 20}});
  // x = 250 falls in the right column, 200 to 400. y = 150 is in its lower half, so right_ takes
  // it; y = 50 in the next call is over inner_.
  transport.call("updated", {{"x", 250}, {"y", 150}});
  transport.call("updated", {{"x", 250}, {"y", 50}});
  transport.call("dropped", {{"x", 250}, {"y", 50}, {"paths", {"/p/a.jpg", "/p/b.pdf"}}});
  // Four steps make the whole log of inner_: "over", then "left" as the drop ends the hover, then
  // one step for each of the two paths.
  ASSERT_TRUE(test::runLoopUntil([&] { return inner_->steps.size() == 4; }));
  EXPECT_EQ(left_->steps, (std::vector<std::string>{"over", "left"}));
  EXPECT_EQ(right_->steps, (std::vector<std::string>{"over", "left"})) << "the inner target wins over its parent";
  EXPECT_EQ(inner_->steps, (std::vector<std::string>{"over", "left", "drop /p/a.jpg", "drop /p/b.pdf"}));
}

TEST_F(DesktopImageDropRouterTest, ADragThatLeavesOrDropsOutsideEveryTargetTellsNoneToTakeIt) {
  PluginSideTransport transport;
  platform::DesktopDropClient client(transport);
  DesktopImageDropRouter router(client, GTK_WIDGET(row_->gobj()));
  router.route({.kind = Kind::entered, .x = 20, .y = 20});
  router.route({.kind = Kind::exited});
  // This point is outside both targets, so the path must reach neither. left_ has already heard
  // "left" from the exit and must not hear it twice.
  router.route({.kind = Kind::dropped, .x = 900, .y = 900, .paths = {"/p/a.jpg"}});
  EXPECT_EQ(left_->steps, (std::vector<std::string>{"over", "left"}));
  EXPECT_TRUE(right_->steps.empty());
}

TEST_F(DesktopImageDropRouterTest, ATargetThatGoesWhileFilesHoverItIsNotToldMore) {
  PluginSideTransport transport;
  platform::DesktopDropClient client(transport);
  DesktopImageDropRouter router(client, GTK_WIDGET(row_->gobj()));
  router.route({.kind = Kind::entered, .x = 20, .y = 20});
  // The router last saw the pointer over left_. Once that widget is deleted, moving on must not
  // send it setDragging(false), which would touch freed memory, yet right_ must still hear "over".
  row_->remove(*left_);
  delete left_;
  left_ = nullptr;
  router.route({.kind = Kind::updated, .x = 250, .y = 150});
  EXPECT_EQ(right_->steps, std::vector<std::string>{"over"});
}

}  // namespace
}  // namespace tessarel::desktop_image_drop_router_test
