// The supplier coverage card alone in a real window, fed summaries as the rate book hands them in: its lines, the
// suppliers' order and the "Show all" toggle, the sources' chips, and where "Attribute them" sits at each width.

#include "app/screens/settings/tabs/calibration_supplier_coverage.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::runLoopUntil;

// An upper limit for the waits below, which end as soon as their condition holds.
constexpr auto kCoverageBound = std::chrono::seconds(30);

// Preferred and ranked are set apart, so a supplier can be preferred without a rank, as "B" is in
// sixSuppliers().
SupplierRateCoverage coverageOf(const std::string& id, std::int64_t count, bool preferred = false,
                                std::optional<std::int64_t> rank = std::nullopt) {
  SupplierRateCoverage made;
  made.supplierId = id;
  made.supplierName = "Supplier " + id;
  made.count = count;
  made.preferred = preferred;
  made.preferenceRank = rank;
  return made;
}

// Six suppliers in the order the backend lists them, three preferred, one without rates.
RateBookSupplierSummary sixSuppliers() {
  // Listed from A to F so that the card's own order shows: D and A by rank 1 and 2, B preferred
  // without a rank, then C, F and E by their counts 12, 7 and 0. The source with an empty name
  // stands for rates whose origin was not recorded.
  return {.total = 40,
          .unattributed = 3,
          .suppliers = {coverageOf("A", 9, true, 2), coverageOf("B", 4, true), coverageOf("C", 12),
                        coverageOf("D", 2, true, 1), coverageOf("E", 0), coverageOf("F", 7)},
          .sources = {{"manual", 3}, {"rate_book_upload", 12}, {"", 1}}};
}

// Holds one card in a bare window, without the app's providers. A test calls showAt() to give the
// card a real width, then show() with a summary, and reads the result back by widget name.
class CalibrationSupplierCoverageTest : public testing::Test {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    // The card is managed, so the window owns it and coverage_ just borrows it. The callback
    // answers with a future that is already complete, which leaves nothing to wait for.
    coverage_ = Gtk::make_managed<CalibrationSupplierCoverage>([] { return platform::Future<void>::ready(); });
    window_->add(*coverage_);
  }
  void TearDown() override {
    // Destroying the window destroys the card too. What GTK still has queued is then run here, so
    // it does not spill into the next test.
    window_.reset();
    runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
  void showAt(int width) {
    window_->set_default_size(width, 900);
    // The default size counts for a window not yet shown; resize() reaches one already on screen,
    // which the width cases need as they reuse one window.
    window_->resize(width, 900);
    window_->show_all();
    ASSERT_TRUE(runLoopUntil([&] { return coverage_->get_allocated_width() == width; }, kCoverageBound))
        << width << " got " << coverage_->get_allocated_width();
  }
  // A missing label and an empty one both read as "", which lets the empty book be checked like
  // the other cases.
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? label->get_text().raw() : "";
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // The supplier rows from the top.
  std::vector<std::string> rowIds() {
    std::vector<std::string> ids;
    collectRows(*window_, ids);
    return ids;
  }
  // Depth first, children in their container's order, so the ids come out as the rows are packed.
  // "supplier-coverage-row-D" gives "D".
  static void collectRows(Gtk::Widget& root, std::vector<std::string>& ids) {
    const std::string name = root.get_name();
    const std::string prefix = "supplier-coverage-row-";
    if (name.rfind(prefix, 0) == 0) ids.push_back(name.substr(prefix.size()));
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      for (Gtk::Widget* child : container->get_children()) collectRows(*child, ids);
    }
  }

  std::unique_ptr<Gtk::Window> window_;
  CalibrationSupplierCoverage* coverage_ = nullptr;
};

TEST_F(CalibrationSupplierCoverageTest, TheLinesFollowTheBookAndAnEmptyBookShowsNothing) {
  struct Case {
    const char* label;
    RateBookSupplierSummary summary;
    std::string headline;
    std::string line;
  };
  // The headline subtracts: 40 less 3 gives 37. Its noun follows the total while the second line's
  // follows the unattributed count, so 2 and 1 give "rates" above and "rate" below.
  const std::vector<Case> cases{
      {"some unattributed",
       {.total = 40, .unattributed = 3},
       "37 of 40 rates name a supplier.",
       "3 rates cannot be found by supplier."},
      {"one rate, attributed",
       {.total = 1, .unattributed = 0},
       "1 of 1 rate name a supplier.",
       "Every rate is attributed \u2014 supplier-specific searches see the whole book."},
      {"one unattributed",
       {.total = 2, .unattributed = 1},
       "1 of 2 rates name a supplier.",
       "1 rate cannot be found by supplier."},
      {"an empty book", {.total = 0}, "", ""},
  };
  showAt(800);
  for (const Case& each : cases) {
    // The same card takes the cases one after another, so the empty book at the end also has to
    // clear what the case before it drew.
    coverage_->show(each.summary, [] {});
    EXPECT_EQ(text("supplier-coverage-headline"), each.headline) << each.label;
    EXPECT_EQ(text("supplier-coverage-line"), each.line) << each.label;
    EXPECT_EQ(coverage_->get_children().empty(), each.headline.empty()) << each.label;
  }
  coverage_->show(std::nullopt, {});
  EXPECT_TRUE(coverage_->get_children().empty()) << "no summary";
}

TEST_F(CalibrationSupplierCoverageTest, PreferredSuppliersComeFirstFiveUntilShowAllAndSourcesAsChips) {
  showAt(800);
  coverage_->show(sixSuppliers(), [] {});
  EXPECT_EQ(rowIds(), (std::vector<std::string>{"D", "A", "B", "C", "F"}));
  auto* toggle = test::findWidgetAs<Gtk::Button>(*window_, "supplier-coverage-toggle");
  ASSERT_NE(toggle, nullptr);
  EXPECT_EQ(toggle->get_label(), "Show all 6 suppliers");
  toggle->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return rowIds().size() == 6; }, kCoverageBound));
  EXPECT_EQ(rowIds(), (std::vector<std::string>{"D", "A", "B", "C", "F", "E"}));
  EXPECT_EQ(text("supplier-coverage-count-E"), "no rates yet");
  EXPECT_EQ(text("supplier-coverage-count-C"), "12 rates");
  // Looked up again, since the button found before the click may have been replaced when the rows
  // changed.
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(*window_, "supplier-coverage-toggle")->get_label(), "Show fewer");

  // Only the unattributed count differs, 4 for 3. A card that forgot the toggle would be back at
  // five rows.
  coverage_->show(RateBookSupplierSummary{sixSuppliers().total, 4, sixSuppliers().suppliers, sixSuppliers().sources},
                  [] {});
  EXPECT_EQ(rowIds().size(), 6u) << "the choice outlives a new summary";

  EXPECT_EQ(text("supplier-coverage-source-rate_book_upload"), "Rate book upload \u00b7 12");
  EXPECT_EQ(text("supplier-coverage-source-manual"), "Added manually \u00b7 3");
  EXPECT_EQ(text("supplier-coverage-source-"), "Not recorded \u00b7 1");
}

TEST_F(CalibrationSupplierCoverageTest, AttributeThemSitsBesideItsLineFrom480AndOnlyForWriters) {
  struct Case {
    int width;
    bool writer;
    bool shown;
    bool besideTheLine;
  };
  // 480 and 479 are the two sides of the switch. An empty function marks someone who cannot
  // attribute rates; the last flag of that case is not read.
  for (const Case& each : {Case{1024, true, true, true}, Case{480, true, true, true}, Case{479, true, true, false},
                           Case{360, true, true, false}, Case{800, false, false, false}}) {
    SCOPED_TRACE(std::to_string(each.width) + (each.writer ? " writer" : " member"));
    showAt(each.width);
    coverage_->show(RateBookSupplierSummary{.total = 5, .unattributed = 1},
                    each.writer ? std::function<void()>([] {}) : std::function<void()>());
    // "Beside" means sharing a parent. Comparing with the flag makes one check serve both ways: at
    // 479 the parents have to differ.
    const auto placed = [&] {
      Gtk::Widget* open = find("supplier-coverage-open-rates");
      Gtk::Widget* line = find("supplier-coverage-line");
      if (!open || !line) return false;
      return (open->get_parent() == line->get_parent()) == each.besideTheLine;
    };
    if (!each.shown) {
      EXPECT_EQ(find("supplier-coverage-open-rates"), nullptr);
      continue;
    }
    EXPECT_TRUE(runLoopUntil(placed, kCoverageBound));
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    // A minimum width above the window's would push the allocation past it, so 360 is the hardest
    // case.
    EXPECT_EQ(coverage_->get_allocated_width(), each.width) << "the card never holds the window wider";
  }
}

}  // namespace
}  // namespace tessarel
