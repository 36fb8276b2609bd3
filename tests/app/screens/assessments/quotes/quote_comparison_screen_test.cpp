// The side-by-side comparison of a request's contractor quotes in a real window over the fake backend on loopback:
// the full page with its loads, the grid's cells, marks, subtotals and footer, the sideways scroll every row
// shares, the apply flow, and the grid inside the request's page.

#include "app/screens/assessments/quotes/quote_comparison_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/viewport.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/screens/assessments/quotes/quote_comparison_view.h"
#include "app/screens/assessments/quotes/quote_request_detail_screen.h"
#include "app/services/providers/quote_requests_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/widgets/busy_button.h"
#include "tests/app/screens/assessments/quotes/quote_screens_test.h"
#include "tests/support/accessible_names.h"

namespace tessarel::quote_comparison_screen_test {
namespace {

constexpr const char* kQuoteComparisonScreenDetailPath = "/go-api/quote-requests/qr-1";
// Read by the screen when it is opened without an assessment.
constexpr const char* kAssessmentPath = "/go-api/assessments/asm-1";
constexpr const char* kContractorQuotesPath = "/go-api/assessments/asm-1/contractor-quotes";

// Counts the comparison grids put in place while it lives: every build of a grid places a new one.
class GridBuildCounter {
 public:
  // Hooks the signal for the whole process, so it sees a grid wherever it is placed. GTK registers
  // "parent-set" when the widget class is first set up, so make the counter once a window is open.
  GridBuildCounter()
      : signal_(g_signal_lookup("parent-set", GTK_TYPE_WIDGET)),
        hook_(g_signal_add_emission_hook(signal_, 0, &GridBuildCounter::placed, this, nullptr)) {}
  // The hook carries a pointer to this object and has to go before it does.
  ~GridBuildCounter() { g_signal_remove_emission_hook(signal_, hook_); }
  // A copy would remove the same hook a second time, and the hook would still point at the first
  // object.
  GridBuildCounter(const GridBuildCounter&) = delete;
  GridBuildCounter& operator=(const GridBuildCounter&) = delete;

  [[nodiscard]] int builds() const { return builds_; }

 private:
  // The signal fires when a widget gains a parent and also when it loses one. Checking for a
  // current parent keeps the old grid's removal out of the count, so a rebuild adds one and not
  // two.
  static gboolean placed(GSignalInvocationHint*, guint, const GValue* values, gpointer counter) {
    auto* widget = GTK_WIDGET(g_value_get_object(&values[0]));
    if (gtk_widget_get_parent(widget) && std::string_view(gtk_widget_get_name(widget)) == "QuoteComparisonView") {
      ++static_cast<GridBuildCounter*>(counter)->builds_;
    }
    // Returning FALSE would uninstall the hook after its first call.
    return TRUE;
  }

  // Declared before the hook because members are initialised in this order and the hook needs the
  // signal's id.
  guint signal_;
  gulong hook_;
  int builds_ = 0;
};

// Builds one contractor quote as JSON. `lines` holds objects joined by commas without the
// brackets, and `extra` must end in a comma if it is given, since "quoteLines" follows directly.
std::string submitted(const std::string& id, const std::string& name, const std::string& lines,
                      const std::string& status = "SUBMITTED", const std::string& extra = "") {
  return R"({"uid":")" + id + R"(","contractorName":")" + name + R"(","status":")" + status + R"(",)" + extra +
         R"("quoteLines":[)" + lines + "]}";
}

// A group with a priced and an unpriced leaf, a group nobody priced, and leaves priced in every way a line can be.
std::string requestJson(const std::string& quotes) {
  // `quotes` must be a whole JSON array, brackets included. Item l-4 has a description but no
  // name, and the quantities 12, 2.5 and 3.0 cover whole and fractional scope texts.
  return R"({"uid":"qr-1","title":"Painting","status":"OPEN","createdAt":"2025-03-07T23:30:00Z",)"
         R"("scopeLineItems":[)"
         R"({"id":"g-1","name":"Hallway","childLineItems":[{"id":"l-1","name":"Walls"},{"id":"l-2","name":"Trim"}]},)"
         R"({"id":"g-2","name":"Doors","childLineItems":[{"id":"l-3","name":"Front door"}]},)"
         R"({"id":"l-4","description":"Two coats","quantity":12,"unit":"m2"},)"
         R"({"id":"l-5","name":"Ceiling","quantity":2.5},)"
         R"({"id":"l-6","name":"Skirting","quantity":3.0}],)"
         R"("contractorQuotes":)" +
         quotes + "}";
}

// Ten quotes that make nine columns, since the open one is left out. Items l-2 and l-3 are priced
// by nobody, l-5 is tied at 100 through a unit price and a total price, and on l-4 the total of
// 500 disagrees with 20 x 10. The tests below count on these numbers.
std::string wideQuotes() {
  std::string quotes =
      "[" +
      submitted("cq-a", "Ace Painters",
                R"({"sourceLineItemUID":"l-1","unitPrice":50,"isAdHoc":false},)"
                R"({"sourceLineItemUID":"l-4","unitPrice":20,"quantity":10,"totalPrice":500,)"
                R"("isAdHoc":false},{"sourceLineItemUID":"l-5","unitPrice":100,"isAdHoc":false},)"
                R"({"sourceLineItemUID":"l-6","unitPrice":99.5,"isAdHoc":false},)"
                R"({"name":"  ","isAdHoc":true},{"name":"Skip bin","totalPrice":1234567.5,"isAdHoc":true})",
                "SUBMITTED", R"("totalAmount":2500,"inclusions":" Masking ","exclusions":"Permits",)") +
      "," +
      submitted("cq-b", "Best Brush",
                R"({"sourceLineItemUID":"l-4","unitPrice":35,"isAdHoc":false},)"
                R"({"sourceLineItemUID":"l-5","totalPrice":100.00,"isAdHoc":false})",
                "APPLIED", R"("totalAmount":135,"inclusions":"   ",)") +
      "," + submitted("cq-c", "Cole Coatings", R"({"sourceLineItemUID":"l-5","unitPrice":120,"isAdHoc":false})") + "," +
      submitted("cq-open", "Open Only", "", "OPEN");
  // Six more bids make the grid too wide for the window: nine columns of 180 take 1620 pixels,
  // while 1280 less the 300 of the scope column leaves 980 at most.
  for (int i = 0; i < 6; ++i) {
    const std::string id = "cq-w" + std::to_string(i);
    quotes += "," + submitted(id, "Wide " + std::to_string(i),
                              R"({"sourceLineItemUID":"l-6","unitPrice":150,"isAdHoc":false})");
  }
  return quotes + "]";
}

class QuoteComparisonScreenTest : public test::QuoteScreensTest {
 protected:
  // Pass `wait` as false when the grid's header is not expected, as with a failed load or no
  // columns, because the wait would then fail the test. A null assessment makes the screen fetch
  // it.
  void open(std::shared_ptr<Assessment> assessment, bool wait = true) {
    openWindow(1280, 900);
    screen_ = Gtk::make_managed<QuoteComparisonScreen>(container_, "asm-1", "qr-1", std::move(assessment));
    static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*screen_, true, true);
    screen_->show_all();
    if (wait) loaded("quote_comparison_header");
  }
  // The request's page, with its contractors side by side.
  void openRequestPageSideBySide() {
    // Two waits are needed: the toggle exists once the request has loaded, and the grid's header
    // once the toggle has been pressed.
    openWindow(1280, 1400);
    auto* page = Gtk::make_managed<QuoteRequestDetailScreen>(container_, "asm-1", "qr-1",
                                                             std::make_shared<Assessment>("asm-1"), nullptr);
    static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*page, true, true);
    page->show_all();
    loaded("quote_request_header_card");
    press("quote_request_view_side_by_side");
    loaded("quote_comparison_header");
  }
  // Waits for the named widget, then for the layout and a painted frame, so that sizes and offsets
  // can be read afterwards. A failed ASSERT leaves just this helper, not the test that called it.
  void loaded(const std::string& name) {
    ASSERT_TRUE(test::runLoopUntil([&] { return find(name) != nullptr; })) << name;
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  bool toastIs(const std::string& expected) {
    // The label is looked up before its text is read, since there is no toast at first. A wait
    // that runs out gives false, for the caller's EXPECT to report.
    return test::runLoopUntil([&] { return find("toast_text") && text("toast_text") == expected; });
  }
  // The sideways viewport of the row named `row`.
  Gtk::Viewport* region(const std::string& row) {
    auto* box = test::findWidgetAs<Gtk::Box>(*window_, row);
    if (!box) return nullptr;
    // Looks at the row's direct children alone and takes the first viewport; the scope column
    // beside it does not scroll sideways.
    for (Gtk::Widget* child : box->get_children()) {
      if (auto* viewport = dynamic_cast<Gtk::Viewport*>(child)) return viewport;
    }
    return nullptr;
  }
  double offsetOf(const std::string& row) {
    Gtk::Viewport* viewport = region(row);
    // A missing row gives -1, which no real offset can be because the adjustment starts at 0. The
    // comparison then fails instead of crashing.
    return viewport ? viewport->get_hadjustment()->get_value() : -1;
  }
  // Looks the button up anew at each call, because a rebuilt grid has new buttons and a kept
  // pointer could outlive its widget.
  BusyButton* applyButton(const std::string& quoteId) {
    return test::findWidgetAs<BusyButton>(*window_, "quote_comparison_header_" + quoteId + "_apply");
  }

  // The text on the apply button of `quoteId`.
  std::string faceOf(const std::string& quoteId) {
    BusyButton* button = applyButton(quoteId);
    if (!button) return "";
    std::string found;
    // A std::function because the lambda calls itself. It walks depth first and keeps the first
    // label text that is not empty, whatever containers the button wraps around its label.
    const std::function<void(Gtk::Widget&)> walk = [&](Gtk::Widget& widget) {
      if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && found.empty()) found = label->get_text();
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : container->get_children()) walk(*child);
      }
    };
    walk(*button);
    return found;
  }

  // Owned by the window's box once packed. It stays null in tests that show the grid through
  // another page.
  QuoteComparisonScreen* screen_ = nullptr;
};

TEST_F(QuoteComparisonScreenTest, BidsThatReadTheSameAreBothMarkedLowest) {
  // The middle bid is 4.35 x 100, which falls a hair below 435 as a double. Comparing raw doubles
  // would mark it alone; comparing cents marks both bids of 435.00 and leaves out 435.01.
  const std::string quotes =
      "[" + submitted("cq-a", "Ace Painters", R"({"sourceLineItemUID":"l-5","totalPrice":435.00,"isAdHoc":false})") +
      "," +
      submitted("cq-b", "Best Brush",
                R"({"sourceLineItemUID":"l-5","unitPrice":4.35,"quantity":100,"isAdHoc":false})") +
      "," + submitted("cq-c", "Cole Coatings", R"({"sourceLineItemUID":"l-5","totalPrice":435.01,"isAdHoc":false})") +
      "]";
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200, requestJson(quotes));
  open(std::make_shared<Assessment>("asm-1"));
  EXPECT_EQ(text("quote_comparison_cell_l-5_cq-a"), "NZ$435.00");
  // The second line shows the unit price and quantity, so it is absent from the bids that give
  // just a total.
  EXPECT_EQ(text("quote_comparison_cell_l-5_cq-b"), "NZ$435.00\n@NZ$4.35 × 100");
  EXPECT_NE(find("quote_comparison_cell_l-5_cq-a_lowest"), nullptr);
  EXPECT_NE(find("quote_comparison_cell_l-5_cq-b_lowest"), nullptr) << "the same amount on screen is the same bid";
  EXPECT_EQ(find("quote_comparison_cell_l-5_cq-c_lowest"), nullptr) << "a cent more is not";
}

TEST_F(QuoteComparisonScreenTest, TheGridShowsTheScopeTreeEachBidAndMarksEveryLowestTie) {
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200, requestJson(wideQuotes()));
  open(std::make_shared<Assessment>("asm-1"));
  EXPECT_EQ(backend_.requestCount("GET", kAssessmentPath), 0U) << "a preloaded assessment is not fetched";
  EXPECT_EQ(text("quote_comparison_title"), "Painting");
  EXPECT_EQ(text("quote_comparison_scope_heading"), "Scope item");
  EXPECT_EQ(text("quote_comparison_header_cq-a_name"), "Ace Painters");
  // The total is the request's own "totalAmount", not a sum: the scope lines alone would come to
  // 50 + 500 + 100 + 99.50 = 749.50.
  EXPECT_EQ(text("quote_comparison_header_cq-a_total"), "NZ$2500.00") << "the server's total";
  // With no "totalAmount" the header leaves the total out rather than adding up the lines, here a
  // single one of 120.
  EXPECT_EQ(find("quote_comparison_header_cq-c_total"), nullptr);
  EXPECT_EQ(find("quote_comparison_header_cq-open_name"), nullptr) << "open quotes are no column";
  EXPECT_EQ(text("quote_comparison_header_cq-b_applied_text"), "Applied");
  EXPECT_EQ(find("quote_comparison_header_cq-a_applied"), nullptr);
  EXPECT_EQ(faceOf("cq-a"), "Apply Quote");
  // The text follows the status: a quote already applied can be applied again.
  EXPECT_EQ(faceOf("cq-b"), "Reapply");

  EXPECT_EQ(text("quote_comparison_row_g-1_group_badge_text"), "GROUP");
  // The description does not take the place of a missing name; it has a line of its own.
  EXPECT_EQ(text("quote_comparison_row_l-4_name"), "Unnamed");
  EXPECT_EQ(text("quote_comparison_row_l-4_description"), "Two coats");
  EXPECT_EQ(text("quote_comparison_row_l-4_scope"), "Scope: 12 m2");
  EXPECT_EQ(text("quote_comparison_row_l-5_scope"), "Scope: 2.50");
  EXPECT_EQ(text("quote_comparison_row_l-6_scope"), "Scope: 3");
  // The margin is 16 plus 22 for each level, so a top row starts at 16 and l-1, inside a group, at
  // 38.
  for (const auto& [row, depth] : std::vector<std::pair<std::string, int>>{{"g-1", 0}, {"l-1", 1}, {"l-4", 0}}) {
    EXPECT_EQ(find("quote_comparison_row_" + row + "_scope_column")->get_margin_start(), 16 + 22 * depth) << row;
  }

  // The header, groups, leaves and footer are laid out separately, so equal widths and an equal
  // left edge are what keep their columns in line. The content is 9 x 180 = 1620 wide and starts
  // after the 300 of the scope column.
  for (const char* row : {"quote_comparison_header", "quote_comparison_row_g-1", "quote_comparison_row_l-4",
                          "quote_comparison_row_l-5", "quote_comparison_footer"}) {
    EXPECT_EQ(region(row)->get_child()->get_allocated_width(), 9 * 180) << row << ": 180 per column, aligned";
    EXPECT_EQ(region(row)->get_allocation().get_x(), 300) << row;
  }
  EXPECT_EQ(text("quote_comparison_cell_l-4_cq-a"), "NZ$500.00\n@NZ$20.00 × 10") << "the total price wins";
  EXPECT_EQ(text("quote_comparison_cell_l-4_cq-b"), "NZ$35.00\n@NZ$35.00");
  // Totals are compared as they stand, without evening out quantities, so 35 for an unstated
  // quantity beats 500 for ten.
  EXPECT_NE(find("quote_comparison_cell_l-4_cq-b_lowest"), nullptr) << "35 alone is under 500";
  EXPECT_EQ(find("quote_comparison_cell_l-4_cq-a_lowest"), nullptr);
  EXPECT_EQ(text("quote_comparison_cell_l-4_cq-c"), "—");
  EXPECT_NE(find("quote_comparison_cell_l-5_cq-a_lowest"), nullptr);
  EXPECT_NE(find("quote_comparison_cell_l-5_cq-b_lowest"), nullptr) << "a tie at 100 marks both";
  EXPECT_EQ(find("quote_comparison_cell_l-5_cq-c_lowest"), nullptr);
  EXPECT_NE(find("quote_comparison_cell_l-1_cq-a_lowest"), nullptr) << "a single bid is marked";
  EXPECT_EQ(text("quote_comparison_cell_l-6_cq-a"), "NZ$99.50\n@NZ$99.50");
  // Hallway has Walls at 50 and Trim unpriced, so the subtotal is 50. Doors has no priced leaf at
  // all and shows a dash, not zero.
  EXPECT_EQ(text("quote_comparison_cell_g-1_cq-a"), "NZ$50.00") << "a missing leaf is skipped";
  EXPECT_EQ(text("quote_comparison_cell_g-2_cq-a"), "—");
  EXPECT_EQ(find("quote_comparison_cell_g-1_cq-a_lowest"), nullptr) << "groups are never marked";

  EXPECT_EQ(text("quote_comparison_footer_heading"), "Additional items · inclusions / exclusions");
  // The name in the data is two spaces, which counts as no name.
  EXPECT_EQ(text("quote_comparison_footer_cq-a_line_0_name"), "Additional item");
  EXPECT_EQ(text("quote_comparison_footer_cq-a_line_0_amount"), "—");
  EXPECT_EQ(text("quote_comparison_footer_cq-a_line_1_name"), "Skip bin");
  EXPECT_EQ(text("quote_comparison_footer_cq-a_line_1_amount"), "NZ$1234567.50");
  EXPECT_EQ(text("quote_comparison_footer_cq-a_inclusions"), "Incl: Masking");
  EXPECT_EQ(text("quote_comparison_footer_cq-a_exclusions"), "Excl: Permits");
  EXPECT_EQ(text("quote_comparison_footer_cq-b_none"), "—") << "blank inclusions count as none";
}

TEST_F(QuoteComparisonScreenTest, ScrollingTheFooterSidewaysMovesTheHeaderAndEveryRowAndRebuiltRowsStartThere) {
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200, requestJson(wideQuotes()));
  open(std::make_shared<Assessment>("asm-1"));
  Gtk::Viewport* footer = region("quote_comparison_footer");
  ASSERT_NE(footer, nullptr);
  // The reference keeps the adjustment usable here even after the footer it came from has been
  // replaced.
  Glib::RefPtr<Gtk::Adjustment> shared = footer->get_hadjustment();
  // If the range were shorter, setting 300 below would be clamped and the later comparisons would
  // fail for the wrong reason.
  ASSERT_GT(shared->get_upper() - shared->get_page_size(), 300) << "nine columns overflow 1280";
  // Moves the footer alone; the other rows have to follow through the shared adjustment.
  shared->set_value(300);
  settle();
  for (const char* row : {"quote_comparison_header", "quote_comparison_row_g-1", "quote_comparison_row_l-6"}) {
    EXPECT_EQ(offsetOf(row), 300) << row;
  }
  auto* view = test::findWidgetAs<QuoteComparisonView>(*window_, "QuoteComparisonView");
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->state()->scroll().offset(), 300);
  // Eight scope rows, groups included, plus the header and the footer make ten. A row left
  // attached after its removal, or one not attached, would change the count.
  EXPECT_EQ(view->state()->scroll().size(), 10u) << "one per row, the header and the footer";
  (void)test::waitForPaintedFrame(*overlay_);
  ASSERT_TRUE(test::saveScreenshot(*window_, "comparison_1280"));
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "comparison_1280";

  // The screen keeps one state across the grid's rebuild.
  const std::shared_ptr<QuoteComparisonState> state = view->state();
  // From here on `view` serves as an address to compare with and is not read through, as the
  // rebuild may destroy it.
  container_.invalidate(quoteRequestDetailProvider("qr-1"));
  ASSERT_TRUE(test::runLoopUntil(
      [&] { return test::findWidgetAs<QuoteComparisonView>(*window_, "QuoteComparisonView") != view; }));
  // The first wait can end while no grid is in place. This one wants the new grid, the same state
  // object as before, and no row still waiting for its layout; until then an offset may not be in
  // force yet.
  ASSERT_TRUE(test::runLoopUntil([&] {
    auto* rebuilt = test::findWidgetAs<QuoteComparisonView>(*window_, "QuoteComparisonView");
    return rebuilt != nullptr && rebuilt->state() == state && !state->scroll().syncing();
  }));
  settle();
  EXPECT_EQ(offsetOf("quote_comparison_row_l-4"), 300) << "a rebuilt row comes back at the shared offset";
  EXPECT_EQ(offsetOf("quote_comparison_footer"), 300);
}

// The grid's sideways adjustment outlives its views in the screen's state, and is set on their rows' viewports: a grid
// shown, taken out of its window (unrealized), scrolled there, shown again and then destroyed leaves nothing on the
// adjustment that a later scroll would wake.
TEST_F(QuoteComparisonScreenTest, AGridUnrealizedScrolledShownAgainAndDestroyedLeavesItsAdjustmentNothing) {
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200, requestJson(wideQuotes()));
  open(std::make_shared<Assessment>("asm-1"));
  Gtk::Viewport* footer = region("quote_comparison_footer");
  ASSERT_NE(footer, nullptr);
  // Held by the test so that it can still scroll after the grid has gone.
  const Glib::RefPtr<Gtk::Adjustment> sideways = footer->get_hadjustment();
  sideways->set_value(200);
  (void)test::waitForPaintedFrame(*overlay_);

  auto* column = static_cast<Gtk::Box*>(overlay_->get_child());
  // An extra reference holds the screen while it is in no container, and is given back once the
  // box has it again.
  screen_->reference();
  column->remove(*screen_);
  ASSERT_FALSE(screen_->get_realized());
  // Scrolls while the rows have no windows of their own; the header must show this offset when it
  // comes back.
  sideways->set_value(100);
  column->pack_start(*screen_, true, true);
  screen_->unreference();
  screen_->show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(*overlay_));
  EXPECT_EQ(offsetOf("quote_comparison_header"), 100);
  // Scrolls once more after the return, to exercise whatever the second showing has connected.
  sideways->set_value(150);
  (void)test::waitForPaintedFrame(*overlay_);

  // The count is taken before the teardown, so that a warning logged by a late handler shows as a
  // difference at the end.
  const std::size_t logged = loggedMessages().size();
  const test::GoneWatch gone(*screen_);
  column->remove(*screen_);
  // Scrolls between removal and destruction, and again at 50 after destruction: the two moments at
  // which a leftover handler could reach a widget that is on its way out or gone.
  sideways->set_value(120);
  // The screen is out of its box by now, so the test deletes it. The exchange clears the fixture's
  // pointer at the same time.
  delete std::exchange(screen_, nullptr);
  ASSERT_TRUE(gone.gone());
  sideways->set_value(50);
  (void)test::waitForPaintedFrame(*overlay_);
  settle();
  EXPECT_EQ(loggedMessages().size(), logged);
}

TEST_F(QuoteComparisonScreenTest, ASidewaysWheelTurnOverAnyRowScrollsTheGridAndAPlainTurnIsLeftToTheList) {
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200, requestJson(wideQuotes()));
  open(std::make_shared<Assessment>("asm-1"));
  Gtk::Viewport* row = region("quote_comparison_row_l-5");
  ASSERT_NE(row, nullptr);
  const auto turn = [row](double dx, double dy, guint state) {
    GdkEvent* event = gdk_event_new(GDK_SCROLL);
    // The event owns a reference to its window and gdk_event_free drops it, so one is added here.
    // Without it the row's window would lose a reference it still needs.
    event->scroll.window = GDK_WINDOW(g_object_ref(row->get_window()->gobj()));
    // The deltas carry the movement for a smooth scroll; the other directions stand for one step
    // each.
    event->scroll.direction = GDK_SCROLL_SMOOTH;
    event->scroll.delta_x = dx;
    event->scroll.delta_y = dy;
    event->scroll.state = state;
    // Sends the event straight to the row and returns whether something handled it. An unhandled
    // scroll is free to go on to the list around the rows.
    const bool handled = gtk_widget_event(GTK_WIDGET(row->gobj()), event);
    gdk_event_free(event);
    return handled;
  };
  // One unit of turn moves the grid 60 pixels, so 2 units give 120.
  EXPECT_TRUE(turn(2, 0, 0));
  EXPECT_EQ(offsetOf("quote_comparison_header"), 120);
  // With Shift held, the vertical delta counts as sideways: one unit back takes 120 to 60.
  EXPECT_TRUE(turn(0, -1, GDK_SHIFT_MASK));
  EXPECT_EQ(offsetOf("quote_comparison_footer"), 60);
  EXPECT_FALSE(turn(0, 1, 0)) << "a plain turn scrolls the rows up and down";
  // Still 60, so the plain turn did not move the grid sideways either.
  EXPECT_EQ(offsetOf("quote_comparison_row_g-1"), 60);
}

TEST_F(QuoteComparisonScreenTest, ARowBuiltWhileTheOffsetIsSetDoesNotTakeItsOwnClampForTheUsersScroll) {
  LinkedScrollGroup group;
  // The arguments are value, lower, upper, step, page step and page size. The highest value is
  // upper less page size, 2000 - 500 = 1500, so 400 is in range and is not clamped.
  group.adjustment()->configure(0, 0, 2000, 10, 100, 500);
  group.adjustment()->set_value(400);
  EXPECT_EQ(group.offset(), 400);
  openWindow(400, 200);
  auto* narrow = Gtk::make_managed<Gtk::Viewport>(Glib::RefPtr<Gtk::Adjustment>(), Glib::RefPtr<Gtk::Adjustment>());
  // A short label leaves nothing to scroll, so laying this row out shrinks the shared adjustment's
  // range and forces its value down.
  narrow->add(*Gtk::make_managed<Gtk::Label>("narrow"));
  static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*narrow, true, true);
  group.attach(*narrow);
  // From attaching until the row is laid out, the group treats changes of the adjustment as its
  // own doing. Without this state the clamp would replace the kept 400.
  EXPECT_TRUE(group.syncing());
  narrow->show_all();
  ASSERT_TRUE(test::runLoopUntil([&group] { return !group.syncing(); }));
  EXPECT_EQ(group.offset(), 400) << "the narrow row clamped the adjustment, not the offset";
  EXPECT_FALSE(group.syncing());
  // The group is a local and ends before the window does, so the row is detached while both still
  // exist.
  group.detach(*narrow);
  EXPECT_EQ(group.size(), 0u);
}

TEST_F(QuoteComparisonScreenTest, AGroupGoneBeforeItsRowsFirstFrameLeavesTheirTicksNothingToDo) {
  openWindow(400, 200);
  auto group = std::make_unique<LinkedScrollGroup>();
  // Keeps the adjustment alive beyond its group, so that the test can see whether something still
  // writes to it.
  const Glib::RefPtr<Gtk::Adjustment> kept = group->adjustment();
  kept->configure(0, 0, 2000, 10, 100, 500);
  kept->set_value(400);
  auto* row = Gtk::make_managed<Gtk::Viewport>(Glib::RefPtr<Gtk::Adjustment>(), Glib::RefPtr<Gtk::Adjustment>());
  row->add(*Gtk::make_managed<Gtk::Label>("row"));
  static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*row, true, true);
  group->attach(*row);
  ASSERT_TRUE(group->syncing()) << "the row waits for its layout";
  row->show_all();
  // Taken before the group goes, as destroying it with a row still waiting is the moment under
  // test.
  const std::size_t logged = loggedMessages().size();
  // The row is shown but has had no frame yet, so its wait for layout is still pending when the
  // group ends.
  group.reset();
  EXPECT_NE(row->get_hadjustment(), kept) << "the row let go of the gone group's adjustment";
  // 7 is neither the start value 0 nor the group's 400, so a late write of the old offset would be
  // visible. The frames that follow give a leftover tick callback the chance to run.
  kept->configure(7, 0, 2000, 10, 100, 500);
  (void)test::waitForPaintedFrame(*overlay_);
  (void)test::waitForPaintedFrame(*overlay_);
  settle();
  EXPECT_EQ(kept->get_value(), 7) << "no tick brought the gone group's offset back";
  EXPECT_EQ(loggedMessages().size(), logged);
}

TEST_F(QuoteComparisonScreenTest, ARowBuiltAfterTheOthersWentStartsAtTheKeptOffsetAndOneGoneUnlaidHoldsNothingBack) {
  openWindow(400, 200);
  auto* column = static_cast<Gtk::Box*>(overlay_->get_child());
  // Laid out at the window's width over cells as wide as their text.
  const auto wideRow = [column] {
    auto row = std::make_unique<Gtk::Viewport>(Glib::RefPtr<Gtk::Adjustment>(), Glib::RefPtr<Gtk::Adjustment>());
    // With the natural policy the content gets its natural width, that of 300 letters, while the
    // ellipsized label keeps the minimum small. The row can scroll without forcing the window
    // wider.
    row->set_hscroll_policy(Gtk::SCROLL_NATURAL);
    auto* cells = Gtk::make_managed<Gtk::Label>(std::string(300, 'w'));
    cells->set_ellipsize(Pango::ELLIPSIZE_END);
    row->add(*cells);
    column->pack_start(*row, false, false);
    return row;
  };
  std::unique_ptr<Gtk::Viewport> first = wideRow();
  std::unique_ptr<Gtk::Viewport> later;
  // Not added to the window, so it gets no layout and would keep the group waiting for as long as
  // it is attached.
  Gtk::Viewport unlaid{Glib::RefPtr<Gtk::Adjustment>(), Glib::RefPtr<Gtk::Adjustment>()};
  // Declared after its rows, so that it goes before them.
  LinkedScrollGroup group;
  group.attach(*first);
  first->show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(*overlay_));
  // Makes sure that 300 is within reach; a clamped value would spoil the checks that follow.
  ASSERT_GT(group.adjustment()->get_upper() - group.adjustment()->get_page_size(), 300);
  group.adjustment()->set_value(300);
  ASSERT_EQ(group.offset(), 300);

  group.attach(unlaid);
  EXPECT_TRUE(group.syncing());
  // Detaching must also take the row off the list of those waited for, or syncing() would stay
  // true and later scrolls by the user would not be recorded.
  group.detach(unlaid);
  EXPECT_FALSE(group.syncing()) << "a row gone before its layout holds the offset back no longer";

  // As when a grid is built anew: the old rows go, then new ones come while the offset is kept.
  group.detach(*first);
  // With no row left, the offset lives in the group alone until the next row is attached.
  first.reset();
  later = wideRow();
  group.attach(*later);
  EXPECT_TRUE(group.syncing());
  later->show_all();
  ASSERT_TRUE(test::runLoopUntil([&group] { return !group.syncing(); }));
  // Checks the row and the group separately: the new row has to be moved to 300, and its first
  // layout must not have changed the kept value.
  EXPECT_EQ(later->get_hadjustment()->get_value(), 300);
  EXPECT_EQ(group.offset(), 300);
}

TEST_F(QuoteComparisonScreenTest, ApplyAsksNamingTheAppliedQuoteSpinsEveryColumnThenToasts) {
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200, requestJson(wideQuotes()));
  // Holds the reply to the apply request, so that the buttons can be looked at while it is in
  // flight.
  test::FakeHold hold;
  backend_.on("POST", "/go-api/contractor-quotes/cq-a/apply",
              [hold](const test::FakeRequest&) { return test::FakeResponse{.status = 200, .body = "", .hold = hold}; });
  open(std::make_shared<Assessment>("asm-1"));
  // Best Brush is the applied quote, so the dialog speaks of reapplying. Cancelling has to leave
  // the backend without a request.
  press("quote_comparison_header_cq-b_apply");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_comparison_apply_confirmation_message") != nullptr; }));
  EXPECT_EQ(text("quote_comparison_apply_confirmation_title"), "Reapply quote?");
  press("quote_comparison_apply_confirmation_cancel");
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/contractor-quotes/cq-b/apply"), 0U);

  press("quote_comparison_header_cq-a_apply");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_comparison_apply_confirmation_message") != nullptr; }));
  EXPECT_EQ(text("quote_comparison_apply_confirmation_title"), "Apply quote?");
  // The last sentence names Best Brush because it is the quote that loses its applied mark to Ace
  // Painters.
  EXPECT_EQ(text("quote_comparison_apply_confirmation_message"),
            "This will update the parent assessment's line item prices with Ace Painters's submitted prices. Best "
            "Brush will no longer be marked as applied.");
  press("quote_comparison_apply_confirmation_confirm");
  // The buttons are checked only after the request has reached the backend; before that they might
  // not be busy yet.
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  // One apply at a time holds for the whole grid, so columns other than the pressed one are busy
  // and insensitive too, out to the last one.
  for (const char* id : {"cq-a", "cq-b", "cq-c", "cq-w5"}) {
    ASSERT_NE(applyButton(id), nullptr) << id;
    EXPECT_TRUE(applyButton(id)->busy()) << id;
    EXPECT_FALSE(applyButton(id)->get_sensitive()) << id;
  }
  hold.release();
  EXPECT_TRUE(toastIs("Quote from Ace Painters applied"));
  // The grid may be rebuilt after the apply, so the button is looked up in each pass and may be
  // missing for a while.
  ASSERT_TRUE(test::runLoopUntil([this] { return applyButton("cq-a") && !applyButton("cq-a")->busy(); }));
  EXPECT_TRUE(applyButton("cq-c")->get_sensitive());
}

TEST_F(QuoteComparisonScreenTest, AFailedApplyToastsItsTextWithoutTheExceptionWordAndALeavingGridShowsNothing) {
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200, requestJson(wideQuotes()));
  // The reply's message starts with "Exception: ", which must not reach the toast, while the
  // error's kind and code around it stay.
  backend_.respond("POST", "/go-api/contractor-quotes/cq-c/apply", 400,
                   R"({"message":"Exception: The request is closed"})");
  open(std::make_shared<Assessment>("asm-1"));
  press("quote_comparison_header_cq-c_apply");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_comparison_apply_confirmation_confirm") != nullptr; }));
  press("quote_comparison_apply_confirmation_confirm");
  EXPECT_TRUE(toastIs("ValidationError: The request is closed (code: VALIDATION_ERROR)"))
      << "the server's text without its first \"Exception: \"";
  // A failure has to release the buttons, or the user could not try again without leaving the
  // page.
  EXPECT_FALSE(applyButton("cq-c")->busy());

  test::FakeHold hold;
  backend_.on("POST", "/go-api/contractor-quotes/cq-a/apply",
              [hold](const test::FakeRequest&) { return test::FakeResponse{.status = 200, .body = "", .hold = hold}; });
  press("quote_comparison_header_cq-a_apply");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("quote_comparison_apply_confirmation_confirm") != nullptr; }));
  press("quote_comparison_apply_confirmation_confirm");
  ASSERT_TRUE(test::runLoopUntil([&hold] { return hold.held() == 1; }));
  // Counted before the window goes, so that a complaint about a destroyed widget shows up as a new
  // message.
  const std::size_t logged = loggedMessages().size();
  // Destroys the grid while its request is still held. The reply then arrives with nobody left to
  // show it.
  window_.reset();
  test::pumpEvents();
  hold.release();
  // Waits until the reply has left the backend, then until the main loop has nothing pending, so
  // that the late completion has run before the messages are counted.
  test::runLoopUntil([&hold] { return hold.held() == 0; });
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(loggedMessages().size(), logged);
}

TEST_F(QuoteComparisonScreenTest, FailedLoadsOfferRetryAndAMissingAssessmentIsSaid) {
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 404, R"({"message":"gone"})");
  backend_.respond("GET", kAssessmentPath, 404, R"({"message":"no such assessment"})");
  // Without a preloaded assessment the screen needs two reads. Both fail here, and the request's
  // error is the one shown first.
  open(nullptr, false);
  loaded("quote_comparison_error");
  EXPECT_EQ(text("quote_comparison_error_title"), "Failed to load quote request");
  // A general title stands in until the request has loaded and can give its own.
  EXPECT_EQ(text("quote_comparison_title"), "Quote comparison");
  // Just the request's read is repaired, so the retry gets past the first error and uncovers the
  // assessment's.
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200,
                   requestJson("[" + submitted("cq-open", "Open Only", "", "OPEN") + "]"));
  press("quote_comparison_retry");
  loaded("quote_comparison_assessment_error");
  EXPECT_EQ(text("quote_comparison_assessment_error_title"), "Failed to load assessment");
  EXPECT_EQ(text("quote_comparison_title"), "Painting");
  // A read that succeeds but brings no assessment is told apart from one that failed: it gets a
  // plain message instead of the error title.
  backend_.respond("GET", kAssessmentPath, 200, "");
  press("quote_comparison_assessment_retry");
  loaded("quote_comparison_assessment_missing");
  EXPECT_EQ(text("quote_comparison_assessment_missing"), "Assessment not found.");
}

TEST_F(QuoteComparisonScreenTest, OnlyOpenQuotesLeaveNothingToCompare) {
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200,
                   requestJson("[" + submitted("cq-open", "Open Only", "", "OPEN") + "]"));
  // Does not wait for the header, since with no column to show the grid is not built.
  open(std::make_shared<Assessment>("asm-1"), false);
  loaded("quote_comparison_empty");
  EXPECT_EQ(text("quote_comparison_empty"), "No submitted quotes to compare");
  EXPECT_EQ(find("quote_comparison_header"), nullptr);
}

TEST_F(QuoteComparisonScreenTest, TheRequestPageShowsTheGridSideBySideAtItsHeight) {
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200, requestJson(wideQuotes()));
  openRequestPageSideBySide();
  Gtk::Widget* grid = find("QuoteComparisonView");
  ASSERT_NE(dynamic_cast<QuoteComparisonView*>(grid), nullptr);
  // Inside the request's page the grid has a fixed height of 600, whatever the number of its rows.
  EXPECT_EQ(grid->get_allocated_height(), 600);
  EXPECT_EQ(text("quote_comparison_cell_l-4_cq-a"), "NZ$500.00\n@NZ$20.00 × 10");
  ASSERT_TRUE(test::saveScreenshot(*window_, "quote_request_comparison_grid"));
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "quote_request_comparison_grid";
}

// Where a grid is shown over the request: its own page, the request's page side by side, the all-quotes list inline.
enum class GridHost { comparisonPage, requestPage, allQuotes };

// Adds the host as a test parameter to the screen fixture, so that one test body runs against the
// three places that show the grid.
class QuoteGridRefreshTest : public QuoteComparisonScreenTest, public ::testing::WithParamInterface<GridHost> {
 protected:
  void showGrid() {
    switch (GetParam()) {
      case GridHost::comparisonPage:
        open(std::make_shared<Assessment>("asm-1"));
        return;
      case GridHost::requestPage:
        openRequestPageSideBySide();
        return;
      case GridHost::allQuotes:
        // The list is fed by a read of its own, and its quote names request qr-1. Opening the
        // comparison under that group then shows the grid from the same request detail as the
        // other hosts.
        backend_.respond("GET", kContractorQuotesPath, 200,
                         R"({"contractorQuotes":[{"id":"cq-a","contractorName":"Ace Painters","status":"SUBMITTED",)"
                         R"("quoteRequest":{"id":"qr-1","title":"Painting","status":"OPEN"}}]})");
        openAllQuotesTab();
        press("quote-group-compare-toggle-qr-1");
        loaded("quote_comparison_header");
        return;
    }
  }
};

TEST_P(QuoteGridRefreshTest, OneRefreshOfTheRequestBuildsTheGridOnceWithWhatItBrings) {
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200, requestJson(wideQuotes()));
  showGrid();
  ASSERT_EQ(text("quote_comparison_header_cq-c_name"), "Cole Coatings");
  std::string renamed = wideQuotes();
  // 13 is the length of "Cole Coatings", so exactly the name is replaced and the JSON around it
  // stays valid.
  renamed.replace(renamed.find("Cole Coatings"), 13, "Cole Finishes");
  backend_.respond("GET", kQuoteComparisonScreenDetailPath, 200, requestJson(renamed));
  // Made after the grid is on screen, so the first build is not counted, and after the new reply
  // is set, so the refresh brings the changed name.
  const GridBuildCounter counter;
  container_.invalidate(quoteRequestDetailProvider("qr-1"));
  ASSERT_TRUE(test::runLoopUntil([this] {
    // The request count shows that the second read was made and isLoading() that it has ended.
    // Either one alone could already be true before the refresh is over.
    return backend_.requestCount("GET", kQuoteComparisonScreenDetailPath) == 2 &&
           !container_.read(quoteRequestDetailProvider("qr-1")).isLoading();
  }));
  loaded("quote_comparison_header");
  // During the reload the provider still carries the old request. Rebuilding for that state as
  // well would give two builds, and the grid would be replaced once for nothing.
  EXPECT_EQ(counter.builds(), 1) << "not again for the reload that still carries the shown request";
  EXPECT_EQ(text("quote_comparison_header_cq-c_name"), "Cole Finishes");
}

INSTANTIATE_TEST_SUITE_P(Hosts, QuoteGridRefreshTest,
                         ::testing::Values(GridHost::comparisonPage, GridHost::requestPage, GridHost::allQuotes),
                         [](const ::testing::TestParamInfo<GridHost>& info) {
                           // These become part of the test names, which GoogleTest limits to
                           // letters, digits and underscores and wants unique within the suite.
                           switch (info.param) {
                             case GridHost::comparisonPage:
                               return "ComparisonPage";
                             case GridHost::requestPage:
                               return "RequestPage";
                             case GridHost::allQuotes:
                               return "AllQuotes";
                           }
                           // Reached by no listed host; it gives the function a return value on
                           // the path after the switch.
                           return "";
                         });

}  // namespace
}  // namespace tessarel::quote_comparison_screen_test
