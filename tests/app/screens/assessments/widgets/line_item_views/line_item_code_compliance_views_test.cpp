// The code compliance section's body, its cards and its two dialogs in a real window.

#include "app/screens/assessments/widgets/line_item_views/line_item_code_compliance_views.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <string>
#include <vector>

#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

namespace tessarel::line_item_code_compliance_views_test {
namespace {

// The result keeps the order of the JSON array, so a test can pick an entry by its place in the
// text: four[0] is the entry with id 1. The parsed array is a temporary, which lives until the
// loop ends because the range-for binds to it directly.
std::vector<CodeCompliance> entries(const char* json) {
  std::vector<CodeCompliance> list;
  for (const Json& element : Json::parse(json)) list.push_back(CodeCompliance::fromJson(element));
  return list;
}

// The entries differ in what they leave out. The first has every field, the second lacks category
// and description, the third lacks a category, and the fourth has neither category nor status.
// There is one more of them than the three cards a body shows.
constexpr const char* kFour = R"([
  {"id":"1","code":"E2/AS1 External moisture","category":"SPECIFIC","status":"COMPLIANT",
   "description":"Cladding over a drained cavity with flashings at every penetration and junction."},
  {"id":"2","code":"B1 Structure","status":"NON_COMPLIANT"},
  {"id":"3","code":"H1 Energy efficiency","status":"REQUIRED","description":"R2.6 wall insulation"},
  {"id":"4","code":"G12 Water supplies"}])";

// The two counters are members so that a callback can outlive the bind that took it. They are
// reached through the captured fixture, which outlives each body a test declares.
class LineItemCodeComplianceViewsTest : public test::LineItemViewWindowTest {
 protected:
  const ThemeData& theme() { return ThemeStyleProvider::currentTheme(); }
  // A missing button ends only this helper, not the test that called it, so the failure carries
  // the name that was looked up. The click is emitted on the button itself, and settling
  // afterwards lets the views react before the next check.
  void press(const std::string& name) {
    auto* button = findAs<Gtk::Button>(name);
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settle();
  }
  // Counts across the whole window, so it serves the body and the details dialog alike.
  std::size_t cardCount() { return test::shownOfType<LineItemComplianceCard>(window_).size(); }

  int details = 0;
  int adds = 0;
};

TEST_F(LineItemCodeComplianceViewsTest, ThreeEntriesShowThreeCardsAndDetailsAndFourAddAMoreLink) {
  LineItemComplianceBody body;
  const auto four = entries(kFour);
  body.bind({four.begin(), four.begin() + 3}, false, {.onDetails = [&] { ++details; }}, theme());
  show(body, 600, 500);
  EXPECT_EQ(cardCount(), 3u);
  EXPECT_EQ(findAs<Gtk::Label>("line_item_compliance_link_text")->get_text(), "Details");
  // Rebinding the body on screen must renew the link as well: four entries less three cards leaves
  // "+1 more".
  body.bind(four, false, {.onDetails = [&] { ++details; }}, theme());
  settle();
  EXPECT_EQ(cardCount(), 3u);
  EXPECT_EQ(findAs<Gtk::Label>("line_item_compliance_link_text")->get_text(), "+1 more");
  ASSERT_TRUE(test::saveScreenshot(body, "line_item_compliance_body"));
  press("line_item_compliance_link");
  // Both binds handed over a callback that raises the same counter, so a handler left connected
  // from the first one would make this 2.
  EXPECT_EQ(details, 1);
}

TEST_F(LineItemCodeComplianceViewsTest, ACardShowsGeneralWithoutCategoryAndNoStatusBadgeWithoutStatus) {
  const auto four = entries(kFour);
  LineItemComplianceCard card(four[3], theme());
  show(card, 400, 200);
  EXPECT_EQ(findAs<Gtk::Label>("line_item_compliance_category")->get_text(), "GENERAL");
  EXPECT_EQ(find("line_item_compliance_status_badge"), nullptr);
  LineItemComplianceCard described(four[0], theme());
  show(described, 400, 200);
  EXPECT_EQ(findAs<Gtk::Label>("line_item_compliance_category")->get_text(), "SPECIFIC");
  EXPECT_NE(find("line_item_compliance_status_COMPLIANT"), nullptr);
  // The text is cut after 50 characters, here in the middle of "every", and three dots follow.
  EXPECT_EQ(findAs<Gtk::Label>("line_item_compliance_description")->get_text(),
            std::string("Cladding over a drained cavity with flashings at e..."));
}

TEST_F(LineItemCodeComplianceViewsTest, NoDataOpensTheAddRowUnlessReadOnly) {
  LineItemComplianceBody body;
  // The second argument is the read-only flag. A callback is given all the same, so it is the flag
  // alone that keeps the press from adding.
  body.bind({}, true, {.onAdd = [&] { ++adds; }}, theme());
  show(body, 600, 200);
  press("line_item_compliance_no_data");
  EXPECT_EQ(adds, 0);
  body.bind({}, false, {.onAdd = [&] { ++adds; }}, theme());
  settle();
  press("line_item_compliance_no_data");
  EXPECT_EQ(adds, 1);
}

TEST_F(LineItemCodeComplianceViewsTest, TheAddDialogAsksForACodeOnlyAfterAddAndHandsOnATrimmedEntry) {
  clock_.advance(std::chrono::milliseconds(0));
  std::vector<CodeCompliance> added;
  show(content_, 1280, 800);
  showLineItemComplianceAddDialog(content_, [&](CodeCompliance entry) { added.push_back(std::move(entry)); });
  settle();
  ASSERT_NE(find("line_item_compliance_add_dialog"), nullptr);
  EXPECT_EQ(findAs<Gtk::Label>("line_item_compliance_code_label")->get_text(), "Code *");
  EXPECT_FALSE(shown("line_item_compliance_code_error"));
  EXPECT_EQ(findAs<Gtk::ComboBoxText>("line_item_compliance_category_field")->get_active_text(), "Not specified");
  ASSERT_TRUE(test::saveScreenshot(window_, "line_item_compliance_add_dialog"));
  // Blanks alone count as no code. The dialog has to stay open after this refusal, because the
  // second attempt types into the same field.
  findAs<Gtk::Entry>("line_item_compliance_code_field")->set_text("   ");
  press("line_item_compliance_add_submit");
  EXPECT_TRUE(shown("line_item_compliance_code_error"));
  EXPECT_TRUE(added.empty());
  findAs<Gtk::Entry>("line_item_compliance_code_field")->set_text("  E2/AS1 ");
  // Row 3 of the status box stands for REQUIRED, as the JSON below shows; reordering the rows
  // breaks this.
  findAs<Gtk::ComboBoxText>("line_item_compliance_status_field")->set_active(3);
  press("line_item_compliance_add_submit");
  ASSERT_EQ(added.size(), 1u);
  // The id is the test clock's wall time in milliseconds, so the clock must not move between the
  // press and this line. Comparing the whole object also proves that the untouched category and
  // description are left out instead of being written as empty values.
  EXPECT_EQ(added[0].toJson(), Json::parse(R"({"id":")" + std::to_string(clock_.wallMillis()) +
                                           R"(","code":"E2/AS1","status":"REQUIRED"})"));
  EXPECT_EQ(find("line_item_compliance_add_dialog"), nullptr);
}

TEST_F(LineItemCodeComplianceViewsTest, TheDetailsDialogListsEveryEntryInFiveHundredByFourHundred) {
  show(content_, 1280, 800);
  showLineItemComplianceDetailsDialog(content_, entries(kFour));
  settle();
  EXPECT_EQ(findAs<Gtk::Label>("line_item_compliance_details_title")->get_text(), "Code Compliance Details");
  // The limit of three belongs to the body, not to this dialog.
  EXPECT_EQ(cardCount(), 4u);
  auto* list = findAs<Gtk::ScrolledWindow>("line_item_compliance_details_list");
  ASSERT_NE(list, nullptr);
  // The size is that of the scrolling list; the title and the close button come on top of it.
  EXPECT_EQ(list->get_allocated_width(), 500);
  EXPECT_EQ(list->get_allocated_height(), 400);
  ASSERT_TRUE(test::saveScreenshot(window_, "line_item_compliance_details_dialog"));
  press("line_item_compliance_details_close");
  EXPECT_EQ(find("line_item_compliance_details_dialog"), nullptr);
}

TEST_F(LineItemCodeComplianceViewsTest, TheDetailsDialogFollowsTheDarkTheme) {
  test::ScopedScreenTheme dark(Brightness::dark);
  show(content_, 1280, 800);
  showLineItemComplianceDetailsDialog(content_, entries(kFour));
  settle();
  EXPECT_EQ(cardCount(), 4u);
  ASSERT_TRUE(test::saveScreenshot(window_, "line_item_compliance_details_dialog_dark"));
}

}  // namespace
}  // namespace tessarel::line_item_code_compliance_views_test
