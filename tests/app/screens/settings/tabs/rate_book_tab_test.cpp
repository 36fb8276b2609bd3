// The rate book as scripts/run shows it: the development backend with its seed in this process, the demo account
// signed in, "/settings?tab=Calibration&sub=rates" in a real window at the three widths the layout switches at.

#include "app/screens/settings/tabs/rate_book_tab.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/settings.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/providers/user_products_version_provider.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/screens/settings/tabs/save_dialogs_stand_in.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/rebuild_during_write.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"
#include "tests/support/screen_pointer.h"

namespace tessarel {
namespace {

using test::kBound;
using test::runLoopUntil;

using RateBookSaveDialogs = test::SaveDialogsStandIn;

// Drives the rate book tab in a real window, finding widgets by name and comparing what they show
// with the tab's listing and with the requests the backend recorded. Tests usually begin with
// open(), which returns once a full first page and the supplier summary are in; those that fake
// the replies call show() themselves. Page loads, toasts and dialogs arrive through the run loop,
// so an action is followed by a wait for its result. The tab can be rebuilt at any such wait,
// which is why widgets are looked up again by name.
class RateBookTabTest : public test::SignedInWindowTest {
 protected:
  void TearDown() override {
    // The installed selector is a pointer to an object some test supplied, so it is cleared before
    // the fixture takes the window down and cannot carry over into the next test.
    InstalledFileSelector::install(nullptr);
    test::SignedInWindowTest::TearDown();
  }

  // The application's routes at the rate book, `width` wide, with the first page and the summary in.
  void open(int width) {
    // Drops the window of an earlier open() first, so that the waits below cannot be met by the
    // old window's widgets when a test opens several widths in turn.
    window_.reset();
    show("/settings?tab=Calibration&sub=rates", false, width);
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("RateBookTab"); }, kBound));
    // The wait asks for exactly 50 products, a full page. A test whose backend replies with fewer
    // or more would time out here and has to use show() with a wait of its own.
    ASSERT_TRUE(runLoopUntil(
        [this] {
          RateBookListing* listing = tab()->listing();
          return listing && !listing->loading() && listing->products().size() == 50 &&
                 listing->supplierSummary().has_value() && laidOut("rate_book_page");
        },
        kBound));
  }

  // Looked up on each call and null while no tab is shown. Keeping the pointer across a run of the
  // loop would risk one to a tab that has been rebuilt.
  RateBookTab* tab() { return findAs<RateBookTab>("RateBookTab"); }
  // From here on the backend keeps what it is sent.
  void record() {
    backend_.rest().setRecording(true);
    backend_.rest().clearRequests();
  }
  // The tab's page requests of the book since record(), by their query (others count the book with limit=1).
  std::vector<std::string> pageQueries() {
    std::vector<std::string> queries;
    for (const test::RecordedRequest& request : backend_.rest().requests()) {
      if (request.method == "GET" && request.path == "/go-api/user-products" &&
          request.query.find("limit=50") != std::string::npos) {
        queries.push_back(request.query);
      }
    }
    return queries;
  }
  // Tells that no load is running now, not that a new one has ended. Where a test expects a reload
  // it first waits for the request or for another sign of it, as this would hold before the load
  // began.
  bool settled() {
    return runLoopUntil([this] { return tab()->listing() && !tab()->listing()->loading(); }, kBound);
  }
  // A missing widget or one that is no label gives empty text, so this can be polled inside a wait
  // while the tab is being rebuilt.
  std::string text(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? label->get_text().raw() : "";
  }
  // Waits for the named widget to be gone (an overlay dialog leaves a turn after it closed).
  void gone(const std::string& name) {
    ASSERT_TRUE(runLoopUntil([&] { return find(name) == nullptr; }, kBound)) << name;
  }
  // The item of the Actions menu, once pressing the button opened it.
  Gtk::MenuItem* menuItem(const std::string& value) {
    press("rate_book_actions_menu");
    // Null covers both a menu that did not open in time and a value without an entry, so callers
    // check the result before activating it.
    if (!runLoopUntil([this] { return tab()->actionsMenu() && tab()->actionsMenu()->get_visible(); }, kBound)) {
      return nullptr;
    }
    for (Gtk::Widget* item : tab()->actionsMenu()->get_children()) {
      if (item->get_name() == "rate_book_action_" + value) return dynamic_cast<Gtk::MenuItem*>(item);
    }
    return nullptr;
  }
  // The table's rows are named by their place on the page; the place of the rate, checked against its row's name cell.
  std::string slotOf(const std::string& id) {
    // The slot is the zero-based index on the current page: the third rate has slot "2". It
    // changes with paging, sorting and reloads, so work it out again after any of them; the id is
    // what stays.
    const std::vector<Product>& rates = tab()->listing()->products();
    for (std::size_t i = 0; i < rates.size(); ++i) {
      if (rates[i].id != id) continue;
      const std::string slot = std::to_string(i);
      // A rate without a name shows a dash in its cell. Comparing the cell with the listing
      // catches a table that still shows an earlier page.
      EXPECT_EQ(text("rate_book_cell_name_" + slot), rates[i].name.value_or("\u2014"));
      return slot;
    }
    // ASSERT macros cannot be used in a method that returns a value, so the failure is recorded
    // and an empty slot returned; the caller carries on.
    ADD_FAILURE() << "no rate " << id << " on the page";
    return {};
  }
  // The first rate of the page that names a supplier.
  std::string attributedRate() {
    // Gives an empty string when no rate on the page has both a supplier and an id, which callers
    // check before going on.
    for (const Product& rate : tab()->listing()->products()) {
      if (rate.supplierId && rate.id) return *rate.id;
    }
    return {};
  }
  void shoot(const std::string& name) {
    // A screenshot taken before the frame is painted could show the state before the last change.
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
  // 768 and 767 sit on either side of the cards' breakpoint. The header changes elsewhere, between
  // 1024 and 768, so 768 has the stacked header above a table.
  for (const Case& c : {Case{1280, false, "rate_book_header_wide"}, Case{1024, false, "rate_book_header_wide"},
                        Case{768, false, "rate_book_header_stacked"}, Case{767, true, "rate_book_header_stacked"}}) {
    open(c.width);
    SCOPED_TRACE(c.width);
    // The page is the controller's and may be in already; the layout follows the window's width.
    ASSERT_TRUE(runLoopUntil(
        [&] { return laidOut(c.header) && (find(c.cards ? "rate_book_cards" : "rate_book_table") != nullptr); },
        kBound));
    // The seed has 70 rates at 50 to a page, which makes two pages: 1 to 50 here and 51 to 70 on
    // the next. That is also why only the next button is sensitive.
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
    int minimum = 0;
    int natural = 0;
    // GTK does not let a window shrink below its content's minimum width. A minimum of 768 or more
    // would keep the window from ever reaching the cards.
    tab()->get_preferred_width(minimum, natural);
    EXPECT_LT(minimum, 768) << "no layout holds the window wider than the cards' breakpoint";
    if (c.width == 1280 || c.width == 1024 || c.width == 767) shoot("rate_book_" + std::to_string(c.width));
  }
}

TEST_F(RateBookTabTest, TicksSelectAndAnOpenEditorSurvivesPaging) {
  open(1280);
  const std::string first = tab()->listing()->products()[0].id.value_or("");
  const std::string second = tab()->listing()->products()[1].id.value_or("");
  findAs<Gtk::CheckButton>("rate_book_select_" + slotOf(first))->set_active(true);
  ASSERT_TRUE(runLoopUntil(
      [this] {
        // One ticked row out of 50 leaves the select-all box in its in-between state, neither
        // ticked nor clear.
        return find("rate_book_select_all") && findAs<Gtk::CheckButton>("rate_book_select_all")->get_inconsistent();
      },
      kBound));
  // The selected count belongs to the write controls, so it is expected only when the account may
  // write.
  if (tab()->rights().canWrite()) {
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_selected_count"); }, kBound));
    EXPECT_EQ(text("rate_book_selected_count"), "1 selected");
  }
  // Clicking the box while it is in between selects the whole page. That is 50 ids, not the 70 of
  // the book.
  findAs<Gtk::CheckButton>("rate_book_select_all")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return tab()->listing()->selectedIds().size() == 50; }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return findAs<Gtk::CheckButton>("rate_book_select_all")->get_active(); }, kBound));

  // Inserting the id straight into the listing opens the editor without a click. The second rate
  // is not on the next page, so its id has to outlast that load for the editor to appear on the
  // way back.
  tab()->listing()->expandedIds().insert(second);
  tab()->listing()->goToPage(1);
  ASSERT_TRUE(
      runLoopUntil([this] { return !tab()->listing()->loading() && text("rate_book_page") == "Page 2 of 2"; }, kBound));
  EXPECT_EQ(text("rate_book_showing"), "Showing 51\u201370 of 70");
  EXPECT_TRUE(tab()->listing()->expandedIds().count(second));
  tab()->listing()->goToPage(0);
  ASSERT_TRUE(runLoopUntil([this, second] { return laidOut("rate_book_editor_" + second); }, kBound));
  // The editor is named by the rate's id and not by its slot, so the same name finds it after
  // paging.
  auto* name = findAs<Gtk::Entry>("rate_book_field_" + second + "_name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->get_text(), tab()->listing()->products()[1].name.value_or(""));
  shoot("rate_book_editor_open_1280");
}

TEST_F(RateBookTabTest, TheCellsShareTheRowEvenlyWhateverTheirTextsAndCutALongOne) {
  open(1280);
  tab()->listing()->goToPage(1);
  ASSERT_TRUE(
      runLoopUntil([this] { return !tab()->listing()->loading() && text("rate_book_page") == "Page 2 of 2"; }, kBound));
  EXPECT_TRUE(findAs<Gtk::Button>("rate_book_previous_page")->get_sensitive());
  EXPECT_FALSE(findAs<Gtk::Button>("rate_book_next_page")->get_sensitive());
  // Back to the full page, since the measurements below need all 50 rows. The last slot, 49, being
  // laid out shows that the rows before it have been made.
  tab()->listing()->goToPage(0);
  ASSERT_TRUE(
      runLoopUntil([this] { return !tab()->listing()->loading() && laidOut("rate_book_cell_name_49"); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  // The first row's cell is the yardstick: each other name cell must match its width and height
  // whatever its text.
  const int width = findAs<Gtk::Label>("rate_book_cell_name_0")->get_allocated_width();
  const int height = findAs<Gtk::Label>("rate_book_cell_name_0")->get_allocated_height();
  // The page line's text is a plain label of the same font.
  int lineHeight = 0;
  int natural = 0;
  findAs<Gtk::Label>("rate_book_showing")->get_preferred_height(lineHeight, natural);
  // The two pixels either way allow for small differences between a cell and the plain label. A
  // name wrapped onto a second line would go well past them.
  EXPECT_GE(height, lineHeight - 2) << "a cell is one line of text tall";
  EXPECT_LE(height, lineHeight + 2);
  int cut = 0;
  for (std::size_t i = 0; i < tab()->listing()->products().size(); ++i) {
    auto* name = findAs<Gtk::Label>("rate_book_cell_name_" + std::to_string(i));
    SCOPED_TRACE(name->get_text());
    EXPECT_EQ(name->get_allocated_width(), width);
    EXPECT_EQ(name->get_allocated_height(), height);
    cut += name->get_layout()->is_ellipsized() ? 1 : 0;
  }
  // Guards the test itself: if no name were cut, equal widths would prove nothing about long
  // texts.
  EXPECT_GT(cut, 0) << "the page has a name longer than its cell";
}

TEST_F(RateBookTabTest, ANameOfTenMegabytesShowsCutAndTheWindowStillTakesAResize) {
  // Seven characters of prefix and ten mebibytes of one letter without a space, so there is no
  // word boundary to break the text at.
  const std::string name = "Copper " + std::string(10 * 1024 * 1024, 'p');
  backend_.rest().on("GET", "/go-api/user-products", [name](const test::FakeRequest&) {
    const Json products = Json::array({Json{{"id", "p-long"}, {"name", name}, {"unit", "m"}, {"price", 12.5}},
                                       Json{{"id", "p-2"}, {"name", "Copper pipe"}, {"unit", "m"}, {"price", 3}}});
    test::FakeResponse response;
    response.body = Json{{"products", products}, {"total", 2}}.dump();
    return response;
  });
  // Uses show() and not open(), because the reply has two products and open() waits for 50.
  show("/settings?tab=Calibration&sub=rates", false, 1280);
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_cell_name_1"); }, kBound));
  const std::string shown = text("rate_book_cell_name_0");
  // The bound is on the label's own text, not on what is drawn. Ellipsizing alone would leave all
  // ten megabytes in the label to be laid out again at each resize.
  EXPECT_LE(shown.size(), 1'100u) << "the cell lays out a cut name";
  EXPECT_EQ(shown.substr(0, 8), "Copper p");
  // The ellipsis takes three bytes in UTF-8 and the string is counted in bytes, so the last three
  // bytes are that one character.
  EXPECT_EQ(shown.substr(shown.size() - 3), "\u2026");
  window_->resize(900, 1000);
  EXPECT_TRUE(runLoopUntil([this] { return window_->get_allocated_width() == 900; }, kBound));
}

TEST_F(RateBookTabTest, APageOfThousandsOfRatesMakesRowsOrCardsAheadOfTheViewAsItScrolls) {
  backend_.rest().on("GET", "/go-api/user-products", [](const test::FakeRequest&) {
    Json products = Json::array();
    // The handler ignores the query and returns all 3000 at once, far more than the 50 a page asks
    // for, so the listing holds a page too long to build in one go.
    for (int i = 0; i < 3000; ++i) {
      products.push_back(Json{{"id", "p-" + std::to_string(i)}, {"name", "Rate " + std::to_string(i)}, {"unit", "m"}});
    }
    test::FakeResponse response;
    response.body = Json{{"products", products}, {"total", 3000}}.dump();
    return response;
  });
  struct Case {
    int width;
    std::string row;  // the name of the n-th rate's row, before n
  };
  // Table rows are named by slot and cards by id. The ids run p-0, p-1 and so on in the same
  // order, so adding n to either prefix names the n-th rate.
  for (const Case& c : {Case{1280, "rate_book_cell_name_"}, Case{700, "rate_book_card_p-"}}) {
    SCOPED_TRACE(c.width);
    show("/settings?tab=Calibration&sub=rates", false, c.width);
    ASSERT_TRUE(runLoopUntil([&] { return laidOut(c.row + "99"); }, kBound));
    // Rows 0 to 99 exist at first, so 100 is the first one that must not have been made yet.
    EXPECT_EQ(find(c.row + "100"), nullptr) << "no row far below the view";
    auto* scroller = dynamic_cast<Gtk::ScrolledWindow*>(find(c.row + "0")->get_ancestor(GTK_TYPE_SCROLLED_WINDOW));
    ASSERT_NE(scroller, nullptr);
    const Glib::RefPtr<Gtk::Adjustment> adjustment = scroller->get_vadjustment();
    // Each jump to the end of what exists brings another hundred: the end after 99 leads to 199,
    // and the end after that to 299. The upper bound is read anew in each round because it grows
    // with the rows.
    for (const char* last : {"199", "299"}) {
      adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
      EXPECT_TRUE(runLoopUntil([&] { return laidOut(c.row + last); }, kBound))
          << "rows come as the view nears them: " << last;
    }
    // Guards against a scroll that builds the rest at once, which the waits above would not
    // notice.
    EXPECT_EQ(find(c.row + "2999"), nullptr);
    // A hundred pixels less, 1180 and 600, stays on the same side of the cards' breakpoint, so
    // this resizes the rows that were made and does not switch the layout.
    window_->resize(c.width - 100, 1000);
    EXPECT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == c.width - 100; }, kBound));
  }
}

TEST_F(RateBookTabTest, TheCoverageCardCountsTheBookAndAttributeThemFiltersToTheUnattributed) {
  open(1280);
  // 50 rates with a supplier and 20 without add up to the seed's 70. The same 20 comes back below
  // as the filtered total.
  EXPECT_EQ(text("supplier-coverage-headline"), "50 of 70 rates name a supplier.");
  EXPECT_EQ(text("supplier-coverage-line"), "20 rates cannot be found by supplier.");
  ASSERT_TRUE(tab()->rights().canWrite()) << "the demo account owns its book";
  press("supplier-coverage-open-rates");
  ASSERT_TRUE(runLoopUntil([this] { return text("rate_book_showing") == "Showing 1\u201320 of 20"; }, kBound))
      << text("rate_book_showing");
  // "none" is the filter for rates without a supplier. No filter at all is an empty optional, so
  // the two must not be mixed up.
  EXPECT_EQ(tab()->listing()->supplierFilter(), "none");
  EXPECT_EQ(findAs<Gtk::ComboBoxText>("rate-book-supplier-filter")->get_active_text(), "Unattributed (20)");
  shoot("rate_book_unattributed_1280");
}

TEST_F(RateBookTabTest, RatesTheAgentWroteReloadTheBook) {
  open(1280);
  // Raising the version is the signal the tab reloads on. The listing itself is not touched here,
  // so a load that starts comes from the tab watching that version.
  container_.notifier(userProductsVersionProvider).update([](int& version) { ++version; });
  // The reply needs the loop, so the reload is seen running before it can end.
  ASSERT_TRUE(runLoopUntil([this] { return tab()->listing()->loading(); }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return !tab()->listing()->loading() && laidOut("rate_book_page"); }, kBound));
  EXPECT_EQ(text("rate_book_showing"), "Showing 1\u201350 of 70");
}

TEST_F(RateBookTabTest, TheTabFollowsTheThemeLive) {
  open(1280);
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  // The title carries its colour in its markup, so the test looks for the colour's text there.
  // That needs get_label(), since get_text() leaves the markup out.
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

TEST_F(RateBookTabTest, AddProductCreatesARateAndABlankNameIsRefused) {
  open(1280);
  press("rate_book_add_product");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_create_dialog"); }, kBound));
  EXPECT_EQ(text("rate_book_create_dialog_title"), "Create New Product");
  EXPECT_EQ(findAs<Gtk::Entry>("rate_book_create_country")->get_text(), "NZ");
  shoot("rate_book_create_dialog_1280");
  // The spaces around the name and the price show that padded input is still accepted, where an
  // untouched name is refused further down.
  findAs<Gtk::Entry>("rate_book_create_name")->set_text("  Window test batten ");
  findAs<Gtk::Entry>("rate_book_create_price")->set_text(" 12 ");
  press("rate_book_create_submit");
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Product created successfully"); }, kBound));
  // The toast alone does not mean the list is current. The reload has to end with 71, the seed's
  // 70 and the new rate.
  ASSERT_TRUE(
      runLoopUntil([this] { return !tab()->listing()->loading() && tab()->listing()->totalCount() == 71; }, kBound));
  EXPECT_EQ(tab()->listing()->currentPage(), 0);

  gone("rate_book_create_dialog");
  press("rate_book_add_product");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_create_dialog"); }, kBound));
  // Submits the fresh dialog with its name still blank. The dialog closes here too, without a
  // press on cancel, and the total has to stay at 71.
  press("rate_book_create_submit");
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Product name is required"); }, kBound));
  gone("rate_book_create_dialog");
  EXPECT_EQ(tab()->listing()->totalCount(), 71);
}

TEST_F(RateBookTabTest, TheActionsMenuExportsTheBookAndAsksBeforeEmptyingIt) {
  // The selector is built on these dialogs and installed by pointer, so both are declared before
  // the window opens and live to the end of the test.
  RateBookSaveDialogs dialogs;
  platform::FileSelectorClient selector(dialogs);
  InstalledFileSelector::install(&selector);
  open(1280);
  EXPECT_EQ(text("rate_book_actions_menu_text"), "Actions");
  Gtk::MenuItem* exportItem = menuItem("export_csv");
  ASSERT_NE(exportItem, nullptr);
  std::vector<std::string> names;
  for (Gtk::Widget* item : tab()->actionsMenu()->get_children()) names.push_back(item->get_name());
  // Both dividers carry the same name, so this list checks their places as well as the order of
  // the entries.
  EXPECT_EQ(names, (std::vector<std::string>{"rate_book_action_upload_excel", "rate_book_action_divider",
                                             "rate_book_action_download_template", "rate_book_action_export_csv",
                                             "rate_book_action_divider", "rate_book_action_delete_all"}));
  exportItem->activate();
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Exported 70 rates to CSV"); }, kBound));
  EXPECT_EQ(dialogs.suggested, std::vector<std::string>{"rate_book_export.csv"});
  // The toast can come while the actions are still locked. The menu is not opened again until the
  // export has let go of them.
  ASSERT_TRUE(runLoopUntil([this] { return !tab()->actions()->locked(); }, kBound));

  Gtk::MenuItem* deleteItem = menuItem("delete_all");
  ASSERT_NE(deleteItem, nullptr);
  deleteItem->activate();
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_delete_all_confirmation_message"); }, kBound));
  // Searching backwards from position 0 can match only at the start, so this checks how the
  // message begins and leaves the rest of its wording open.
  EXPECT_EQ(text("rate_book_delete_all_confirmation_message").rfind("Are you sure you want to delete all 70 ", 0), 0u)
      << text("rate_book_delete_all_confirmation_message");
  shoot("rate_book_delete_all_1280");
  press("rate_book_delete_all_confirmation_cancel");
  gone("rate_book_delete_all_confirmation_message");
  EXPECT_EQ(tab()->listing()->totalCount(), 70);
}

TEST_F(RateBookTabTest, AnOpenEditorSavesChangesRemovesTheSupplierAndDeletesTheRate) {
  open(1280);
  const std::string id = attributedRate();
  ASSERT_FALSE(id.empty());
  // Copied now, because the picker's title is compared with it after the save, when the listing
  // may hold other product objects.
  const std::string name = tab()->listing()->product(id)->name.value_or("");
  click("rate_book_row_" + slotOf(id));
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("rate_book_field_" + id + "_price"); }, kBound));
  findAs<Gtk::Entry>("rate_book_field_" + id + "_price")->set_text("99.5");
  press("rate_book_save_" + id);
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Product updated successfully"); }, kBound));
  EXPECT_EQ(tab()->listing()->product(id)->price, 99.5);

  press("rate-supplier-change-" + id);
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("supplier-picker-none"); }, kBound));
  EXPECT_EQ(text("supplier_picker_title"), "Supplier for \"" + name + "\"");
  shoot("rate_book_supplier_picker_1280");
  press("supplier-picker-none");
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Supplier removed"); }, kBound));
  // The rate can be missing from the listing while it reloads, so the wait asks for the product
  // itself as well as for the end of the load.
  ASSERT_TRUE(runLoopUntil([&] { return tab()->listing()->product(id) && !tab()->listing()->loading(); }, kBound));
  EXPECT_EQ(tab()->listing()->product(id)->supplierId, std::nullopt);

  press("rate_book_delete_" + id);
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_delete_confirmation_confirm"); }, kBound));
  press("rate_book_delete_confirmation_confirm");
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Product deleted successfully"); }, kBound));
  // One rate fewer than the seed's 70. The wait for the reload comes first because the lookup by
  // id below reads the listing it brings.
  ASSERT_TRUE(
      runLoopUntil([this] { return !tab()->listing()->loading() && tab()->listing()->totalCount() == 69; }, kBound));
  EXPECT_EQ(tab()->listing()->product(id), nullptr);
}

TEST_F(RateBookTabTest, APriceThatIsNoneOrHasAThirdDecimalIsRefusedAndACreditReadsWithItsSignFirst) {
  open(1280);
  const std::string id = attributedRate();
  ASSERT_FALSE(id.empty());
  const std::optional<double> before = tab()->listing()->product(id)->price;
  const std::string slot = slotOf(id);
  click("rate_book_row_" + slot);
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("rate_book_field_" + id + "_price"); }, kBound));
  // Counts the saves of this one rate that reached the backend. A match adds one and any other
  // request adds nothing.
  const auto puts = [this, &id] {
    int count = 0;
    for (const test::RecordedRequest& request : backend_.rest().requests()) {
      count += request.method == "PUT" && request.path == "/go-api/user-products/" + id;
    }
    return count;
  };
  record();
  // "abc" is no number at all. "1,234.565" is refused for its three decimals and not for its
  // comma, so it gets the other message.
  for (const auto& [typed, toast] :
       {std::pair{"abc", "Enter a valid price"}, std::pair{"1,234.565", "Enter a price with at most two decimals"}}) {
    findAs<Gtk::Entry>("rate_book_field_" + id + "_price")->set_text(typed);
    press("rate_book_save_" + id);
    ASSERT_TRUE(runLoopUntil([&] { return toasted(toast); }, kBound)) << typed;
    // A save sent by mistake would go out through the loop, so the loop is drained before checking
    // that there was none.
    test::runUntilIdle();
    EXPECT_FALSE(toasted("Product updated successfully")) << typed;
    EXPECT_EQ(puts(), 0) << typed;
    EXPECT_EQ(tab()->listing()->product(id)->price, before) << typed;
    EXPECT_EQ(findAs<Gtk::Entry>("rate_book_field_" + id + "_price")->get_text(), typed) << "the box keeps it";
  }
  findAs<Gtk::Entry>("rate_book_field_" + id + "_price")->set_text("-5");
  press("rate_book_save_" + id);
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Product updated successfully"); }, kBound));
  // The count runs from record() on, so 1 also confirms that neither refused price sent anything.
  EXPECT_EQ(puts(), 1);
  EXPECT_EQ(tab()->listing()->product(id)->price, -5);
  // The sign goes before the currency symbol: -5 reads "-$5.00" and not "$-5.00". The cell is
  // polled because the row may be redrawn after the toast.
  EXPECT_TRUE(runLoopUntil([&] { return text("rate_book_cell_price_" + slot) == "-$5.00"; }, kBound))
      << text("rate_book_cell_price_" + slot);
}

TEST_F(RateBookTabTest, TheWheelOverTheSupplierFilterLeavesItsChoice) {
  open(1280);
  auto* filter = findAs<Gtk::ComboBoxText>("rate-book-supplier-filter");
  ASSERT_NE(filter, nullptr);
  ASSERT_EQ(filter->get_active_text(), "All suppliers");
  record();
  // Both directions are tried, as a combo box that took the wheel would step one way or the other
  // through its entries.
  for (const int notches : {3, -1}) {
    filter = findAs<Gtk::ComboBoxText>("rate-book-supplier-filter");
    ASSERT_TRUE(
        test::scrollOnScreen(*filter, filter->get_allocated_width() / 2, filter->get_allocated_height() / 2, notches));
    test::runUntilIdle();
    // Draining the loop first gives a wrongly started reload the chance to begin, and this then
    // waits for it to end, so the checks below see its effect.
    ASSERT_TRUE(settled());
    filter = findAs<Gtk::ComboBoxText>("rate-book-supplier-filter");
    EXPECT_EQ(filter->get_active_text(), "All suppliers") << notches;
    EXPECT_EQ(tab()->listing()->supplierFilter(), std::nullopt) << notches;
  }
  EXPECT_TRUE(pageQueries().empty()) << "no page was read for another supplier";
}

TEST_F(RateBookTabTest, TheBooksOwnExportImportsBack) {
  const std::filesystem::path path = test::sandboxDir() / "rate book" / "rate_book_export.csv";
  std::filesystem::create_directories(path.parent_path());
  test::ChosenFilesTransport files;
  // The same path serves as the save target and as the chosen file, so the import reads exactly
  // what the export wrote. The folder's name has a space in it.
  files.savePath = path.string();
  files.chosen = {path.string()};
  platform::FileSelectorClient selector(files);
  InstalledFileSelector::install(&selector);
  open(1280);
  Gtk::MenuItem* exportItem = menuItem("export_csv");
  ASSERT_NE(exportItem, nullptr);
  exportItem->activate();
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Exported 70 rates to CSV"); }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return !tab()->actions()->locked(); }, kBound));
  ASSERT_TRUE(std::filesystem::file_size(path) > 0);

  Gtk::MenuItem* importItem = menuItem("upload_excel");
  ASSERT_NE(importItem, nullptr);
  importItem->activate();
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Successfully uploaded 70 products"); }, kBound))
      << testing::PrintToString(test::toastTexts(*window_));
  // Importing adds and does not merge: the 70 exported rates join the 70 already there and make
  // 140.
  ASSERT_TRUE(
      runLoopUntil([this] { return !tab()->listing()->loading() && tab()->listing()->totalCount() == 140; }, kBound));
}

TEST_F(RateBookTabTest, AHoveredRowFadesItsWashInUnlessAnimationsAreOff) {
  open(1280);
  const std::string id = tab()->listing()->products()[0].id.value_or("");
  // Sends a made-up crossing event to the row, so the test does not depend on where the real
  // pointer is.
  const auto hover = [&](GdkEventType type) {
    Gtk::Widget& row = shown("rate_book_row_" + slotOf(id));
    GdkEvent* event = gdk_event_new(type);
    // Freeing the event drops a reference on its window, so one is taken here. Without it the
    // row's own window would lose a reference it still needs.
    event->crossing.window = GDK_WINDOW(g_object_ref(row.get_window()->gobj()));
    event->crossing.detail = GDK_NOTIFY_ANCESTOR;
    gtk_widget_event(row.gobj(), event);
    gdk_event_free(event);
  };
  // Looked up on each call, because the row and its slot can change while the loop runs.
  const auto band = [&] { return findAs<DecoratedBox>("rate_book_row_band_" + slotOf(id)); };
  const Color washed = ThemeStyleProvider::currentTheme().colorScheme.primary.withOpacity(0.06);
  Glib::RefPtr<Gtk::Settings> settings = Gtk::Settings::get_default();
  settings->property_gtk_enable_animations() = true;
  hover(GDK_ENTER_NOTIFY);
  // Checked before the loop runs again, when no frame of the fade can have passed.
  EXPECT_EQ(band()->wash(), kTransparent) << "the fade starts from no wash";
  ASSERT_TRUE(runLoopUntil([&] { return band()->wash() == washed; }, kBound));
  hover(GDK_LEAVE_NOTIFY);
  ASSERT_TRUE(runLoopUntil([&] { return band()->wash() == kTransparent; }, kBound));

  settings->property_gtk_enable_animations() = false;
  hover(GDK_ENTER_NOTIFY);
  // No wait on purpose: with animations off the colour has to be there when the event returns, and
  // a fade of even one frame would fail.
  EXPECT_EQ(band()->wash(), washed) << "without animations the wash is there at once";
  hover(GDK_LEAVE_NOTIFY);
  EXPECT_EQ(band()->wash(), kTransparent);
  // The setting belongs to the whole process, so it is switched back on for the tests that follow.
  settings->property_gtk_enable_animations() = true;
}

TEST_F(RateBookTabTest, TheCoverageCardTakesTheDarkSurfaceLive) {
  open(1280);
  // Finds the card as the first child of the coverage box, or null while that is missing or empty,
  // so it can be polled during a rebuild.
  const auto coverageCard = [this]() -> ContentCard* {
    auto* coverage = dynamic_cast<Gtk::Box*>(find("supplier_coverage"));
    if (!coverage || coverage->get_children().empty()) return nullptr;
    return dynamic_cast<ContentCard*>(coverage->get_children().front());
  };
  ASSERT_NE(coverageCard(), nullptr);
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  // The expected colour is worked out from the dark theme by the card's own rule, so the test
  // keeps up when that rule changes.
  const Color darkSurface = ContentCard::decorationFor(dark).color;
  ASSERT_TRUE(runLoopUntil([&] { return coverageCard() && coverageCard()->decoration().color == darkSurface; }, kBound))
      << "the coverage card keeps " << (coverageCard() ? coverageCard()->decoration().color.css() : "nothing");
  shoot("rate_book_coverage_dark_1280");
  (void)ThemeStyleProvider::applyToScreen({});
}

TEST_F(RateBookTabTest, TheDirectionButtonFlipsBetweenAToZAndZToA) {
  open(1280);
  record();
  struct Step {
    std::string text;
    bool ascending;
    std::string sent;
  };
  // The book opens from A to Z, so the first press gives the descending order and the second the
  // ascending one. The button's text names the order now in use, not the one a press would bring.
  for (const Step& step : {Step{"Z\u2013A", false, "offset=0&limit=50&sort_by=name&sort_dir=desc"},
                           Step{"A\u2013Z", true, "offset=0&limit=50&sort_by=name&sort_dir=asc"}}) {
    backend_.rest().clearRequests();
    press("rate-book-sort-direction");
    ASSERT_TRUE(runLoopUntil([&] { return text("rate-book-sort-direction-text") == step.text; }, kBound)) << step.text;
    ASSERT_TRUE(settled());
    EXPECT_EQ(tab()->listing()->sortAscending(), step.ascending);
    // The whole list is compared and the record is cleared before each press, so a press that
    // loaded the page twice would fail.
    EXPECT_EQ(pageQueries(), std::vector<std::string>{step.sent});
  }
}

TEST_F(RateBookTabTest, ASearchWithoutMatchesShowsNoProductsFound) {
  open(1280);
  findAs<Gtk::Entry>("rate-book-search")->set_text("no such rate anywhere");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_empty"); }, kBound));
  EXPECT_TRUE(tab()->listing()->products().empty());
  EXPECT_EQ(find("rate_book_table"), nullptr);
  EXPECT_EQ(find("rate_book_page"), nullptr) << "no page line for an empty page";
  std::vector<std::string> texts;
  for (Gtk::Widget* child : dynamic_cast<Gtk::Box*>(find("rate_book_empty"))->get_children()) {
    if (auto* label = dynamic_cast<Gtk::Label*>(child)) texts.push_back(label->get_text());
  }
  // After the icon's glyph.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_EQ(
      std::vector<std::string>(texts.end() - 2, texts.end()),
      (std::vector<std::string>{"No products found", "Create a new product or upload from Excel to get started."}));
  shoot("rate_book_no_products_1280");
}

TEST_F(RateBookTabTest, CompanyMembersReadTheBookWithoutItsWriteControls) {
  // The role is changed in the store before the window opens, so the tab starts out as a plain
  // member's.
  ASSERT_NE(backend_.store().update("userRoles", "role-company-owner", Json{{"role", "USER"}}), nullptr);
  open(1280);
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("rate_book_read_only"); }, kBound));
  EXPECT_EQ(text("rate_book_read_only_text"), "Only company owners and admins can modify company rates.");
  EXPECT_FALSE(tab()->rights().canWrite());
  for (const char* control : {"rate_book_add_product", "rate_book_actions_menu", "supplier-coverage-open-rates",
                              "rate_book_selected_count"}) {
    EXPECT_EQ(find(control), nullptr) << control;
  }
  // The card still reports the 20 rates to a member. What it leaves out is the button to attribute
  // them.
  EXPECT_EQ(text("supplier-coverage-line"), "20 rates cannot be found by supplier.");
  shoot("rate_book_member_1280");
}

TEST_F(RateBookTabTest, ARoleArrivingAfterTheFirstLoadStartsTheBookOverOnce) {
  // The role listing as the development backend answers it, held until the first page is in.
  const devbackend::SeedStore& store = backend_.store();
  // Built before the handler replaces the route, from the store's own records, so the held reply
  // is a real role listing that merely comes late.
  Json roles = Json::array();
  for (const Json* role :
       store.select("userRoles", {{"userRoleType", "ENTITY"}, {"user.id", "user-demo"}, {"status", "ACTIVE"}})) {
    roles.push_back(store.expanded("userRoles", *role));
  }
  test::FakeHold hold;
  backend_.rest().on("GET", "/go-api/companies", [hold, roles](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = Json{{"userRoles", roles}}.dump();
    response.hold = hold;
    return response;
  });
  record();
  show("/settings?tab=Calibration&sub=rates", false, 1280);
  // Without the roles the book loads all the same, and that is the first of the three page
  // requests counted in this test.
  ASSERT_TRUE(runLoopUntil([this] { return tab() && tab()->listing() && pageQueries().size() == 1; }, kBound));
  ASSERT_TRUE(settled());
  // Moves to the second page and opens a rate, so that starting over has something to undo: the
  // page number and the open editor.
  tab()->listing()->goToPage(1);
  ASSERT_TRUE(runLoopUntil([this] { return pageQueries().size() == 2; }, kBound));
  ASSERT_TRUE(settled());
  tab()->listing()->expandedIds().insert(tab()->listing()->products().front().id.value_or(""));
  // Makes sure the role request is really waiting. Otherwise the release below could come before
  // it, and the role would not arrive after the first load.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() >= 1; }, kBound));
  EXPECT_FALSE(tab()->rights().hasCompanyRole);

  hold.release();
  ASSERT_TRUE(runLoopUntil([this] { return tab()->rights().hasCompanyRole; }, kBound));
  // Two requests came from the first load and the move to page two, so the third is the reload set
  // off by the role.
  ASSERT_TRUE(runLoopUntil([this] { return pageQueries().size() == 3; }, kBound));
  ASSERT_TRUE(settled());
  EXPECT_EQ(pageQueries().back(), "offset=0&limit=50&sort_by=name&sort_dir=asc");
  EXPECT_EQ(tab()->listing()->currentPage(), 0);
  EXPECT_TRUE(tab()->listing()->expandedIds().empty());
  ASSERT_TRUE(
      runLoopUntil([this] { return laidOut("rate_book_page") && text("rate_book_page") == "Page 1 of 2"; }, kBound));
  EXPECT_EQ(pageQueries().size(), 3u) << "one reload, not one per role notice: "
                                      << testing::PrintToString(pageQueries());
}

// The rate book's writes, each held at the backend while the tab is rebuilt as a user rebuilds it (across the cards'
// breakpoint, a new theme), pressed again on the tab shown then and typed on: one request, one toast, the text kept.
class RateBookRebuildDuringWriteTest : public RateBookTabTest, public testing::WithParamInterface<std::string> {
 protected:
  // The theme applies to the screen and would outlast the window, so the default is put back for
  // the next test.
  void TearDown() override {
    (void)ThemeStyleProvider::applyToScreen({});
    files_.reset();
    RateBookTabTest::TearDown();
  }
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    // The new width can rebuild the layout a little later, so the loop is drained before the
    // caller looks for widgets.
    test::runUntilIdle();
  }
  void flipTheme() {
    // Starts from light, so the first flip in a test is to dark and each further one goes back.
    dark_ = !dark_;
    (void)ThemeStyleProvider::applyToScreen({.brightness = dark_ ? Brightness::dark : Brightness::light});
    test::runUntilIdle();
  }
  // A press as a pointer makes it: nothing on a control that is not shown or not sensitive.
  void pressIfOffered(const std::string& name) {
    auto* button = findAs<Gtk::Button>(name);
    if (button && button->get_mapped() && button->is_sensitive()) button->clicked();
    test::runUntilIdle();
  }
  // Does nothing when the entry is not there. The loss shows up later, as entryText() then reports
  // the missing name and not the typed text.
  void typeInto(const std::string& name, const std::string& text) {
    if (auto* entry = findAs<Gtk::Entry>(name)) entry->set_text(text);
    test::runUntilIdle();
  }
  std::string entryText(const std::string& name) {
    auto* entry = findAs<Gtk::Entry>(name);
    return entry ? entry->get_text().raw() : "<no " + name + ">";
  }
  int toastsSaying(const std::string& text) {
    int count = 0;
    // Counts the toasts whose whole text matches, so an outcome shown twice gives 2 and is told
    // apart from one shown once.
    for (const std::string& toast : test::toastTexts(*window_)) count += toast == text ? 1 : 0;
    return count;
  }
  // The rate whose editor is open, once opened.
  std::string openEditor() {
    const std::string id = attributedRate();
    // The id is returned, so a failure here is recorded without ending the test.
    EXPECT_FALSE(id.empty());
    click("rate_book_row_" + slotOf(id));
    EXPECT_TRUE(runLoopUntil([&] { return laidOut("rate_book_field_" + id + "_price"); }, kBound));
    return id;
  }

  test::RebuildDuringWriteCase edit() {
    // The id is known only after the open step has run, while the other steps are made now. They
    // share this one string, so what opening stores is what they read later.
    auto id = std::make_shared<std::string>();
    return {.name = "an editor's save, across the cards' breakpoint",
            .method = "PUT",
            .path = "",
            .reply = {.body = R"({"ok":true})"},
            .open =
                [this, id] {
                  open(1280);
                  *id = openEditor();
                  typeInto("rate_book_field_" + *id + "_price", "41.5");
                },
            .press = [this, id] { pressIfOffered("rate_book_save_" + *id); },
            .rebuild = [this] { resizeTo(767); },
            .typeOn = [this, id] { typeInto("rate_book_field_" + *id + "_unit", "per metre"); },
            .typed = [this, id] { return entryText("rate_book_field_" + *id + "_unit"); },
            .typedAfter = "per metre",
            .outcomesShown = [this] { return toastsSaying("Product updated successfully"); }};
  }

  test::RebuildDuringWriteCase import() {
    const std::filesystem::path path = test::sandboxDir() / "rate book" / "filled.xlsx";
    std::filesystem::create_directories(path.parent_path());
    // Not a readable workbook: the reply below stands in for the parser's, so the file only has to
    // exist under the right ending.
    std::ofstream(path, std::ios::binary) << "PK filled workbook";
    // Kept in the fixture because the import runs long after this method has returned, and the
    // installed selector has to live as long.
    files_ = std::make_unique<Files>();
    files_->transport.chosen = {path.string()};
    InstalledFileSelector::install(&files_->selector);
    return {.name = "an import, in a new theme",
            .method = "POST",
            .path = "/go-api/file/rate-book-parser",
            .reply = {.body = R"({"success":true,"num_products":3})"},
            .open = [this] { open(1280); },
            .press =
                [this] {
                  // The menu does not open while an import runs: a pointer reaches no entry then.
                  press("rate_book_actions_menu");
                  test::runUntilIdle();
                  Gtk::Menu* menu = tab()->actionsMenu();
                  // A press that finds no open menu ends here without failing. That is the
                  // expected course when the import is pressed again while the first is still
                  // held.
                  if (!menu || !menu->get_visible()) return;
                  for (Gtk::Widget* item : menu->get_children()) {
                    if (item->get_name() == "rate_book_action_upload_excel") {
                      dynamic_cast<Gtk::MenuItem*>(item)->activate();
                    }
                  }
                  test::runUntilIdle();
                },
            .rebuild = [this] { flipTheme(); },
            .typeOn = [this] { typeInto("rate-book-search", "pine"); },
            .typed = [this] { return entryText("rate-book-search"); },
            .typedAfter = "pine",
            .outcomesShown = [this] { return toastsSaying("Successfully uploaded 3 products"); }};
  }

  test::RebuildDuringWriteCase remove() {
    auto id = std::make_shared<std::string>();
    return {.name = "a rate deleted, across the cards' breakpoint",
            .method = "DELETE",
            .path = "",
            .reply = {.body = R"({"ok":true})"},
            .open =
                [this, id] {
                  open(1280);
                  *id = openEditor();
                },
            .press =
                [this, id] {
                  pressIfOffered("rate_book_delete_" + *id);
                  // The second press, with the delete still held, may bring no confirmation. The
                  // short wait then runs out quietly, where a required wait would fail the test.
                  if (runLoopUntil([this] { return laidOut("rate_book_delete_confirmation_confirm"); },
                                   std::chrono::seconds(2))) {
                    pressIfOffered("rate_book_delete_confirmation_confirm");
                  }
                },
            .rebuild = [this] { resizeTo(767); },
            .typeOn = [this, id] { typeInto("rate_book_field_" + *id + "_unit", "per sheet"); },
            .typed = [this, id] { return entryText("rate_book_field_" + *id + "_unit"); },
            .typedAfter = "per sheet",
            .outcomesShown = [this] { return toastsSaying("Product deleted successfully"); }};
  }

  // The transport comes first because the selector is built on it. Members are made in this order
  // and destroyed in reverse, so the selector does not outlive its transport.
  struct Files {
    test::ChosenFilesTransport transport;
    platform::FileSelectorClient selector{transport};
  };
  std::unique_ptr<Files> files_;
  bool dark_ = false;
};

TEST_P(RateBookRebuildDuringWriteTest, AWriteReachesTheBackendOnceAndItsOutcomeShowsOnceWithWhatWasTypedKept) {
  backend_.rest().setRecording(true);
  // Any parameter other than "Edit" and "Import" runs the delete, so a new name in the list below
  // needs a branch here too.
  test::RebuildDuringWriteCase write = GetParam() == "Edit" ? edit() : GetParam() == "Import" ? import() : remove();
  if (write.path.empty()) {
    // The rate is the seed's first attributed one on the first page: its path is known once the book is in.
    const auto opening = write.open;
    // The real opening was copied out just before and runs here, ahead of the shared run. An empty
    // step takes its place, so the book is not opened twice.
    write.open = [] {};
    opening();
    // Gives the same rate as the editor that was opened, since both take the first attributed one
    // on the unchanged page.
    const std::string id = attributedRate();
    ASSERT_FALSE(id.empty());
    write.path = "/go-api/user-products/" + id;
  }
  test::runRebuildDuringWrite(backend_.rest(), write);
}

// Names each case by its parameter, so a failing run reads as Edit, Import or Delete and not as a
// number.
INSTANTIATE_TEST_SUITE_P(Writes, RateBookRebuildDuringWriteTest, testing::Values("Edit", "Import", "Delete"),
                         [](const testing::TestParamInfo<std::string>& info) { return info.param; });

}  // namespace
}  // namespace tessarel
