/*
 * Tests the mind map widget in a real window: how it fits a map to the space it gets, shows the
 * source as text when there is no map to draw, and answers panning, zooming and the wheel. The
 * fixture builds a new window around one map and waits for a painted frame before a test reads
 * anything, because the viewport and the fitted transform depend on the allocated size.
 */
#include "app/widgets/mindmap/mermaid_mindmap.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <limits>

#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// Indentation sets the nesting, so "Overflowing at the downpipe" sits under Gutters, which sits
// under Roof. The branches are uneven: Photos has no children, and Access carries an icon suffix.
constexpr const char* kSiteVisit =
    "mindmap\n"
    "  root((Site visit 12 Harbour St))\n"
    "    Roof\n"
    "      Flashing lifted on the north side\n"
    "      Ridge capping\n"
    "      Gutters\n"
    "        Overflowing at the downpipe\n"
    "    Walls\n"
    "      Cracking by the laundry window\n"
    "      Render\n"
    "    Interior\n"
    "      Ceiling stain in bedroom 2\n"
    "      Lounge\n"
    "    Scope\n"
    "      Replace flashing\n"
    "      Clean and refix gutters\n"
    "    Client\n"
    "      Wants a quote by Friday\n"
    "    Access ::icon(fa fa-ladder)\n"
    "      Scaffold needed\n"
    "    Photos\n"
    "    Next steps\n"
    "      Book the roofer\n";

class MermaidMindmapTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // The map is destroyed with its window, so map_ must not be used after this. The events this
    // leaves behind are run here rather than in the next test.
    window_.reset();
    test::pumpEvents();
  }

  MermaidMindmap& show(const std::string& source, int width, std::optional<double> height = std::nullopt) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    map_ = Gtk::make_managed<MermaidMindmap>(source, height);
    // Only an infinite height lets the box stretch the map over the spare room. Otherwise the map
    // gets just the height it asks for, which lets a test compare that height with the canvas.
    column->pack_start(*map_, height && std::isinf(*height), true);
    window_->add(*column);
    window_->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*map_));
    return *map_;
  }

  std::unique_ptr<Gtk::Window> window_;
  MermaidMindmap* map_ = nullptr;
};

TEST_F(MermaidMindmapTest, AMapStartsFittedToItsWidth) {
  MermaidMindmap& map = show(kSiteVisit, 1280);
  ASSERT_TRUE(map.showsMap());
  const MindmapSize canvas = map.mapLayout()->canvas();
  const MindmapSize viewport = map.viewport();
  EXPECT_EQ(viewport.width, 1280);
  EXPECT_EQ(map.transform(), fitMindmapToViewport(canvas, viewport));
  EXPECT_TRUE(test::saveScreenshot(*window_, "mermaid_mindmap_1280"));
}

TEST_F(MermaidMindmapTest, TextThatIsNoMapShowsAsSelectableMonospaceText) {
  for (const char* source : {"flowchart TD\n  A --> B", "mindmap"}) {
    MermaidMindmap& map = show(source, 600);
    EXPECT_FALSE(map.showsMap());
    auto* text = test::findWidgetAs<Gtk::Label>(map, "mermaid_mindmap_source");
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->get_mapped());
    EXPECT_EQ(text->get_text(), source);
    EXPECT_TRUE(text->get_selectable());
    const Pango::FontDescription font = text->get_pango_context()->get_font_description();
    EXPECT_EQ(font.get_family(), "monospace");
    // 12 logical pixels, which the toolkit's style keeps as 9 points at 96 dpi.
    const double size = font.get_size() / double(PANGO_SCALE);
    // Pango holds the size either in device units or in points; 9 points become 9 * 96 / 72 = 12
    // pixels.
    EXPECT_DOUBLE_EQ(font.get_size_is_absolute() ? size : size * 96 / 72, 12);
    EXPECT_FALSE(test::findWidgetByName(map, "mermaid_mindmap_canvas")->get_mapped());
  }
}

TEST_F(MermaidMindmapTest, AParserFailureIsLoggedAndShowsTheText) {
  test::useTelemetryInThisTest();
  std::string deep = "mindmap\n";
  // Each line is indented one space more than the last, and the loop includes kMaxMindmapDepth
  // itself, so the chain has one level more than that constant.
  for (int level = 0; level <= kMaxMindmapDepth; ++level) deep += std::string(level, ' ') + "n\n";
  MermaidMindmap& map = show(deep, 600);
  EXPECT_FALSE(map.showsMap());
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(map, "mermaid_mindmap_source")->get_text(), deep);
  const Json* trace = test::lastTelemetryRecord("trace");
  ASSERT_NE(trace, nullptr);
  EXPECT_TRUE((*trace)["message"].get<std::string>().starts_with("MermaidMindmap: parse failed: "));
}

TEST_F(MermaidMindmapTest, WithoutAHeightHalfTheWidthGivesHalfTheHeight) {
  const std::string source = "mindmap\n  root((R))\n    A\n    B\n    C\n      D long label here\n";
  MermaidMindmap& wide = show(source, 2000);
  const MindmapSize canvas = wide.mapLayout()->canvas();
  EXPECT_EQ(wide.get_allocated_height(), static_cast<int>(std::ceil(canvas.height)));
  // This replaces the window, so wide must not be used from here on; canvas is a copy and stays
  // valid. Cutting the width to a whole pixel shifts the height a little, which the tolerance of
  // 1.5 below allows for.
  MermaidMindmap& half = show(source, static_cast<int>(canvas.width / 2));
  EXPECT_NEAR(half.get_allocated_height(), canvas.height / 2, 1.5);
  EXPECT_DOUBLE_EQ(half.transform().scale, std::max(0.3, half.viewport().width / canvas.width));
}

TEST_F(MermaidMindmapTest, AnInfiniteHeightFillsTheSpaceGiven) {
  MermaidMindmap& map = show(kSiteVisit, 800, std::numeric_limits<double>::infinity());
  EXPECT_EQ(map.viewport().height, map.get_allocated_height());
  EXPECT_GT(map.viewport().height, 340);
}

TEST_F(MermaidMindmapTest, PanningAndZoomingSurviveRebuildsWhileTheSizesStay) {
  MermaidMindmap& map = show(kSiteVisit, 1000, 400.0);
  map.pan(-120, 35);
  map.zoom(300, 200, 1.5);
  const MindmapTransform moved = map.transform();
  // Equal text in a new string, followed by a forced layout, has to leave the transform alone;
  // otherwise a rebuild would throw away the user's place on the map.
  map.setSource(std::string(kSiteVisit));
  map.queue_resize();
  ASSERT_TRUE(test::waitForPaintedFrame(map));
  EXPECT_EQ(map.transform(), moved);

  window_->resize(700, 900);
  ASSERT_TRUE(test::runLoopUntil([&] { return map.viewport().width == 700; }));
  EXPECT_EQ(map.transform(), fitMindmapToViewport(map.mapLayout()->canvas(), map.viewport()))
      << "a new size fits the map again";
}

TEST_F(MermaidMindmapTest, TheWheelZoomsAboutThePointerWithinItsLimits) {
  MermaidMindmap& map = show(kSiteVisit, 1000, 400.0);
  Gtk::Widget* canvas = test::findWidgetByName(map, "mermaid_mindmap_canvas");
  ASSERT_NE(canvas, nullptr);
  auto scroll = [&](GdkScrollDirection direction, double dx = 0, double dy = 0, guint state = 0) {
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    // gdk_event_free releases the event's window, so the event needs a reference of its own;
    // without it the canvas would lose one it still relies on.
    event->scroll.window = GDK_WINDOW(g_object_ref(canvas->get_window()->gobj()));
    event->scroll.direction = direction;
    event->scroll.x = 200;
    event->scroll.y = 100;
    event->scroll.delta_x = dx;
    event->scroll.delta_y = dy;
    event->scroll.state = state;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    // The event goes straight to the widget and not through the main loop, so the transform can be
    // read right after the call.
    canvas->event(event);
    gdk_event_free(event);
  };
  for (int i = 0; i < 40; ++i) scroll(GDK_SCROLL_UP);
  EXPECT_DOUBLE_EQ(map.transform().scale, 3);
  // Going from 3 down to 0.3 is a factor of ten, and the steps left over once the limit is reached
  // must change nothing.
  for (int i = 0; i < 80; ++i) scroll(GDK_SCROLL_DOWN);
  EXPECT_DOUBLE_EQ(map.transform().scale, 0.3);
  const MindmapTransform before = map.transform();
  // Without Control a smooth scroll pans against its deltas by 40 pixels a unit, so 1 and 2 move
  // the map by -40 and -80. With Control it zooms instead, and a delta of -1 multiplies the scale
  // by 1.1, from 0.3 to 0.33.
  scroll(GDK_SCROLL_SMOOTH, 1, 2);
  EXPECT_DOUBLE_EQ(map.transform().dx, before.dx - 40);
  EXPECT_DOUBLE_EQ(map.transform().dy, before.dy - 80);
  scroll(GDK_SCROLL_SMOOTH, 0, -1, GDK_CONTROL_MASK);
  EXPECT_NEAR(map.transform().scale, 0.33, 1e-9);
}

}  // namespace
}  // namespace tessarel
