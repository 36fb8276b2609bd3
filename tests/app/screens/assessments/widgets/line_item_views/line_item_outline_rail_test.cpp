/*
 * Binds the rail to outlines built from JSON and checks what it lists, how it follows the theme,
 * which nodes stay open after a refresh, and how it brings the active node into view. specOf()
 * makes every spec and records taps in picked_. The tree makes rows only for the part in view, so
 * a case must scroll to a row before it can press that row's toggle. The open set lives in the
 * rail, and bind() updates it instead of starting afresh.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_outline_rail.h"

#include <array>

#include "app/services/line_items/line_item_outline.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel::line_item_outline_rail_test {
namespace {

using test::itemsFrom;

// Groups three deep; "roof" counts three items worth $1,250.00, "walls" one, "fix" none.
constexpr const char* kGroups = R"([
  {"id": "roof", "lineItemType": "GROUP", "name": "Roof", "cost": 1250, "orderKey": 1, "childLineItems": [
    {"id": "r1", "orderKey": 1, "warningMessage": "Check", "cost": 1000}, {"id": "r2", "orderKey": 2, "cost": 200},
    {"id": "r3", "orderKey": 3, "cost": 45},
    {"id": "gutters", "lineItemType": "GROUP", "name": "Gutters", "cost": 40, "orderKey": 4, "childLineItems": [
      {"id": "fix", "lineItemType": "GROUP", "name": "Fixings", "cost": 5}]}]},
  {"id": "walls", "lineItemType": "GROUP", "name": "Walls", "cost": 10, "orderKey": 2, "childLineItems": [
    {"id": "w1", "cost": 10}]}])";

class LineItemOutlineRailTest : public test::LineItemViewWindowTest {
 protected:
  // Replaces roots_ as well as building the spec, so the fixture keeps the items of the latest
  // outline alive. An empty active leaves the rail without a selected node.
  LineItemOutlineSpec specOf(const char* json, std::optional<std::string> active = std::nullopt) {
    roots_ = itemsFrom(json);
    LineItemOutlineSpec spec;
    spec.nodes = buildLineItemOutline(roots_);
    spec.selectedId = std::move(active);
    spec.onSelect = [this](const std::string& id) { picked_.push_back(id); };
    return spec;
  }

  std::vector<std::shared_ptr<LineItem>> roots_;
  std::vector<std::string> picked_;
  int closes_ = 0;
};

TEST_F(LineItemOutlineRailTest, TheRailShowsItsNodesWithCountsAndHandsTapsToTheOwner) {
  // The rail does not hide itself when its close button is pressed. It calls the owner, which here
  // only counts.
  LineItemOutlineRail rail([this] { ++closes_; });
  rail.set_size_request(-1, 360);
  // Without this the rail could be stretched across the 1280 px window, and the allocated width
  // would not show its own 260.
  rail.set_halign(Gtk::ALIGN_START);
  rail.bind(specOf(kGroups));
  show(rail, 1280, 400);
  EXPECT_EQ(rail.get_allocated_width(), 260);
  int minimum = 0;
  int natural = 0;
  rail.get_preferred_width(minimum, natural);
  EXPECT_EQ(minimum, 260);
  for (const char* key :
       {"line_item_outline_node_roof", "line_item_outline_node_gutters", "line_item_outline_node_fix",
        "line_item_outline_node_walls", "line_item_outline_node_close", "line_item_outline_node_expand_level"}) {
    EXPECT_TRUE(shown(key)) << key;
  }
  const auto texts = textsIn(rail);
  EXPECT_EQ(texts.front(), "Outline");
  // The count covers r1, r2 and r3 and leaves out the nested groups.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "3 items · $1,250.00"), texts.end());
  EXPECT_NE(std::find(texts.begin(), texts.end(), "1 item · $10.00"), texts.end());
  // Fixings has no line items of its own, so its text is the cost alone, with no count.
  EXPECT_NE(std::find(texts.begin(), texts.end(), "$5.00"), texts.end());
  EXPECT_EQ(find("line_item_outline_node_close")->get_tooltip_text(), "Hide outline");
  (void)test::saveScreenshot(rail, "line_item_outline_rail");

  findAs<Gtk::Button>("line_item_outline_node_close")->clicked();
  EXPECT_EQ(closes_, 1);
  // Shutting Gutters takes its child Fixings out of the tree, and the press on the chevron must
  // not count as picking a node.
  findAs<Gtk::Button>("line_item_outline_node_gutters_toggle")->clicked();
  settle();
  EXPECT_FALSE(find("line_item_outline_node_fix")) << "the chevron shuts the node in the rail alone";
  EXPECT_TRUE(picked_.empty());
}

TEST_F(LineItemOutlineRailTest, TheRailFollowsTheScreensTheme) {
  LineItemOutlineRail rail([] {});
  rail.set_size_request(-1, 360);
  rail.set_halign(Gtk::ALIGN_START);
  rail.bind(specOf(kGroups, "gutters"));
  show(rail, 1280, 400);
  // Renders the rail anew on each call, so that each reading shows the current theme. The surface
  // is flushed before its bytes are read. Rows are stride bytes apart and pixels four bytes, of
  // which the first three are compared.
  auto pixelAt = [&](int x, int y) {
    auto image = test::renderWidget(rail);
    image->flush();
    const unsigned char* data = image->get_data() + y * image->get_stride() + x * 4;
    return std::array<int, 3>{data[0], data[1], data[2]};
  };
  // The point lies inside the 260 by 360 rail.
  const auto light = pixelAt(250, 350);
  {
    // The theme is dark only within this block. Its end restores the former theme, and the pixel
    // must then return to its first colour.
    test::ScopedScreenTheme dark(Brightness::dark);
    settle();
    EXPECT_NE(pixelAt(250, 350), light);
    (void)test::saveScreenshot(rail, "line_item_outline_rail_dark");
  }
  settle();
  EXPECT_EQ(pixelAt(250, 350), light);
}

TEST_F(LineItemOutlineRailTest, ARefreshOpensNewGroupsButKeepsThoseTheUserShut) {
  LineItemOutlineRail rail([] {});
  rail.set_size_request(-1, 360);  // only the rows in view are made
  rail.bind(specOf(kGroups));
  show(rail, 1280, 600);
  findAs<Gtk::Button>("line_item_outline_node_roof_toggle")->clicked();
  settle();
  // The refresh below means nothing unless the press really shut the node.
  ASSERT_FALSE(rail.expanded().contains("roof"));
  // roof comes back with a different child and must stay shut, as its id was already known. doors
  // is new, so it opens and its child frames gets a row.
  rail.bind(specOf(R"([
    {"id": "roof", "lineItemType": "GROUP", "childLineItems": [{"id": "sub", "lineItemType": "GROUP"}]},
    {"id": "doors", "lineItemType": "GROUP", "childLineItems": [{"id": "frames", "lineItemType": "GROUP"}]}])"));
  settle();
  EXPECT_FALSE(rail.expanded().contains("roof"));
  EXPECT_TRUE(rail.expanded().contains("doors"));
  EXPECT_TRUE(shown("line_item_outline_node_frames"));
}

// Whether a bind brings the new active node or a scroll step selects it alone.
TEST_F(LineItemOutlineRailTest, ANewActiveNodeOpensItsPathAndComesToTheMiddleOver200Milliseconds) {
  std::string many = R"([)";
  for (int i = 0; i < 40; ++i) {
    many += R"({"id": "g)" + std::to_string(i) + R"(", "lineItemType": "GROUP", "orderKey": )" + std::to_string(i) +
            R"(, "childLineItems": [{"id": "c)" + std::to_string(i) + R"(", "lineItemType": "GROUP"}]},)";
  }
  // The loop leaves a comma after the last group. Overwriting it with the bracket makes the text
  // valid JSON.
  many.back() = ']';
  // Both ways of making c30 active must act alike: select() on the outline already bound, and a
  // bind() with a new spec.
  for (const bool selected : {false, true}) {
    SCOPED_TRACE(selected ? "selected" : "bound");
    LineItemOutlineRail rail([] {});
    rail.set_size_request(-1, 400);
    rail.bind(specOf(many.c_str()));
    show(rail, 1280, 400);
    // Only the rows in view are made: the user scrolls down to shut g30, then back to the top.
    auto adjustment = rail.scroller().get_vadjustment();
    LineItemOutlineTree& tree = rail.tree();
    // The row's top is looked up from its index in the tree, as the row has no widget yet to
    // measure.
    adjustment->set_value(static_cast<double>(tree.rowList().rowTop(tree.indexOf("g30").value()).value()));
    settle();
    ASSERT_NE(find("line_item_outline_node_g30_toggle"), nullptr);
    // Shutting g30 hides c30, so making c30 active later has to reopen its parent.
    findAs<Gtk::Button>("line_item_outline_node_g30_toggle")->clicked();
    settle();
    // Starting from the top gives the animation a real distance to cover.
    adjustment->set_value(0);
    settle();
    EXPECT_FALSE(find("line_item_outline_node_c30"));
    if (selected) {
      rail.select("c30");
    } else {
      rail.bind(specOf(many.c_str(), "c30"));
    }
    settle();
    // The path opens without waiting for the scroll, as no time has been advanced yet.
    EXPECT_TRUE(rail.expanded().contains("g30"));
    advance(std::chrono::milliseconds(100));
    const double halfway = adjustment->get_value();
    // Takes the total to 250 ms, past the end of the 200 ms scroll, so the next reading is the
    // resting place.
    advance(std::chrono::milliseconds(150));
    const double settled = adjustment->get_value();
    EXPECT_GT(settled, 0);
    // The position at 100 ms may not be past the resting place, which would mean the scroll had
    // overshot.
    EXPECT_LE(halfway, settled);
    int x = 0;
    int rowTop = 0;
    // Gives the row's position relative to the scroller, so it already takes the scrolling into
    // account.
    ASSERT_TRUE(find("line_item_outline_node_c30")->translate_coordinates(rail.scroller(), 0, 0, x, rowTop));
    // It is the row's top edge, not its centre, that lands halfway down the scroller, within 2 px.
    EXPECT_NEAR(rowTop, rail.scroller().get_allocated_height() / 2, 2);
    // The rail is local to this pass and must leave the shared content before it is destroyed.
    content_.remove(rail);
  }
}

}  // namespace
}  // namespace tessarel::line_item_outline_rail_test
