// The rate book as scripts/run shows it: the development backend with its seed in this process, the demo account
// signed in, "/settings?tab=Calibration" in a real window at the three widths the layout switches at.

#include "app/screens/settings/tabs/rate_book_tab.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>

#include "app/services/providers/user_products_version_provider.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::kBound;
using test::runLoopUntil;

class RateBookTabTest : public test::SignedInWindowTest {
 protected:
  // The application's routes at the rate book, `width` wide, with the first page and the summary in.
  void open(int width) {
    window_.reset();
    show("/settings?tab=Calibration", false, width);
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("RateBookTab"); }, kBound));
    ASSERT_TRUE(runLoopUntil(
        [this] {
          RateBookListing* listing = tab()->listing();
          return listing && !listing->loading() && listing->products().size() == 50 &&
                 listing->supplierSummary().has_value() && laidOut("rate_book_page");
        },
        kBound));
  }

  RateBookTab* tab() { return findAs<RateBookTab>("RateBookTab"); }
  std::string text(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? label->get_text().raw() : "";
  }
  void shoot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
};

TEST_F(RateBookTabTest, TheFirstPageShowsAsATableFrom768AndAsCardsBelow) {
  struct Case {
    int width;
    bool cards;
    std::string header;
  };
  for (const Case& c : {Case{1280, false, "rate_book_header_wide"}, Case{1024, false, "rate_book_header_wide"},
                        Case{768, false, "rate_book_header_stacked"}, Case{767, true, "rate_book_header_stacked"}}) {
    open(c.width);
    SCOPED_TRACE(c.width);
    EXPECT_EQ(text("rate_book_showing"), "Showing 1\u201350 of 70");
    EXPECT_EQ(text("rate_book_page"), "Page 1 of 2");
    EXPECT_FALSE(findAs<Gtk::Button>("rate_book_previous_page")->get_sensitive());
    EXPECT_TRUE(findAs<Gtk::Button>("rate_book_next_page")->get_sensitive());
    EXPECT_EQ(find("rate_book_cards") != nullptr, c.cards);
    EXPECT_EQ(find("rate_book_table") != nullptr, !c.cards);
    EXPECT_NE(find(c.header), nullptr);
    auto* filter = findAs<Gtk::ComboBoxText>("rate-book-supplier-filter");
    ASSERT_NE(filter, nullptr);
    EXPECT_EQ(filter->get_active_text(), "All suppliers");
    if (c.width == 1280 || c.width == 1024 || c.width == 767) shoot("rate_book_" + std::to_string(c.width));
  }
}

TEST_F(RateBookTabTest, TicksSelectAndAnOpenEditorSurvivesPaging) {
  open(1280);
  const std::string first = tab()->listing()->products()[0].id.value_or("");
  const std::string second = tab()->listing()->products()[1].id.value_or("");
  findAs<Gtk::CheckButton>("rate_book_select_" + first)->set_active(true);
  ASSERT_TRUE(runLoopUntil(
      [this] {
        return find("rate_book_select_all") && findAs<Gtk::CheckButton>("rate_book_select_all")->get_inconsistent();
      },
      kBound));
  if (tab()->rights().canWrite()) {
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_selected_count"); }, kBound));
    EXPECT_EQ(text("rate_book_selected_count"), "1 selected");
  }
  findAs<Gtk::CheckButton>("rate_book_select_all")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return tab()->listing()->selectedIds().size() == 50; }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return findAs<Gtk::CheckButton>("rate_book_select_all")->get_active(); }, kBound));

  tab()->listing()->expandedIds().insert(second);
  tab()->listing()->goToPage(1);
  ASSERT_TRUE(
      runLoopUntil([this] { return !tab()->listing()->loading() && text("rate_book_page") == "Page 2 of 2"; }, kBound));
  EXPECT_EQ(text("rate_book_showing"), "Showing 51\u201370 of 70");
  EXPECT_TRUE(tab()->listing()->expandedIds().count(second));
  tab()->listing()->goToPage(0);
  ASSERT_TRUE(runLoopUntil([this, second] { return laidOut("rate_book_editor_" + second); }, kBound));
  auto* name = findAs<Gtk::Entry>("rate_book_field_" + second + "_name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->get_text(), tab()->listing()->products()[1].name.value_or(""));
  shoot("rate_book_editor_open_1280");
}

TEST_F(RateBookTabTest, TheCoverageCardCountsTheBookAndAttributeThemFiltersToTheUnattributed) {
  open(1280);
  EXPECT_EQ(text("supplier-coverage-headline"), "50 of 70 rates name a supplier.");
  EXPECT_EQ(text("supplier-coverage-line"), "20 rates cannot be found by supplier.");
  ASSERT_TRUE(tab()->rights().canWrite()) << "the demo account owns its book";
  press("supplier-coverage-open-rates");
  ASSERT_TRUE(runLoopUntil([this] { return text("rate_book_showing") == "Showing 1\u201320 of 20"; }, kBound))
      << text("rate_book_showing");
  EXPECT_EQ(tab()->listing()->supplierFilter(), "none");
  EXPECT_EQ(findAs<Gtk::ComboBoxText>("rate-book-supplier-filter")->get_active_text(), "Unattributed (20)");
  shoot("rate_book_unattributed_1280");
}

TEST_F(RateBookTabTest, RatesTheAgentWroteReloadTheBook) {
  open(1280);
  container_.notifier(userProductsVersionProvider).update([](int& version) { ++version; });
  // The reply needs the loop, so the reload is seen running before it can end.
  ASSERT_TRUE(runLoopUntil([this] { return tab()->listing()->loading(); }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return !tab()->listing()->loading() && laidOut("rate_book_page"); }, kBound));
  EXPECT_EQ(text("rate_book_showing"), "Showing 1\u201350 of 70");
}

TEST_F(RateBookTabTest, TheTabFollowsTheThemeLive) {
  open(1280);
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  const std::string ink = dark.colorScheme.onSurface.withOpacity(1).css();
  ASSERT_TRUE(runLoopUntil(
      [&] {
        auto* title = findAs<Gtk::Label>("rate_book_title");
        return title && title->get_label().find(ink) != std::string::npos;
      },
      kBound));
  shoot("rate_book_dark_1280");
  (void)ThemeStyleProvider::applyToScreen({});
}

}  // namespace
}  // namespace tessarel
