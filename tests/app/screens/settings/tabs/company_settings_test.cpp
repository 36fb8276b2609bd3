// The Company tab as scripts/run shows it: the demo account owns the development backend's company, so it edits,
// deletes and creates one again; made an admin, it only views.

#include "app/screens/settings/tabs/company_settings.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <atomic>
#include <string>

#include "app/services/providers/company_provider.h"
#include "platform/async/owned_work.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::company_settings_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Tests run against one fixture window that is resized rather than reopened. The helpers that use
// ASSERT return void, as GoogleTest requires, and a failed ASSERT leaves just the helper, not the
// test that called it.
class CompanySettingsTest : public test::SignedInWindowTest {
 protected:
  // A widget that is not a label reads as "", so comparing with a non-empty text also checks the
  // widget's kind.
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(&shown(name));
    return label ? label->get_text().raw() : "";
  }
  // Hands out a reference, so it has no null to return: a widget of another kind throws with its
  // name, which GoogleTest reports as a failure of the running test.
  Gtk::Entry& entry(const std::string& name) {
    auto* found = dynamic_cast<Gtk::Entry*>(&shown(name));
    if (!found) throw std::runtime_error(name);
    return *found;
  }
  // The new size takes effect later, in the main loop, so this waits until the window is allocated
  // exactly `width`. Checks of the layout right after it then see the new width.
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
  void screenshot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
  // Dereferences what the store finds, so it may be called only while the seeded company exists.
  // After the delete the tests ask the store directly and compare with null.
  const Json& company() { return *backend_.store().find("companies", "company-harbourline"); }

  // Owns the refresh that the reload test spawns. As a member of this class it outlives the test
  // body and is destroyed before the members of the base fixture, container_ among them.
  platform::CancellationScope scope_;
};

// One long story in a fixed order: the rejected rate needs the seeded 10 percent, the delete needs
// the saved company, and the create button is reached from the empty state that the delete leaves
// behind.
TEST_F(CompanySettingsTest, TheOwnerSavesOnlyAValidRateDeletesTheCompanyAndCreatesOneAgain) {
  show("/settings?tab=Company", false, 1280);
  shown("company_settings_profile");
  EXPECT_EQ(textOf("company_settings_lead"), "Update your company information and details.");
  EXPECT_EQ(find("company_settings_read_only"), nullptr);
  EXPECT_EQ(entry("company_field_name").get_text(), "Harbourline Building Repairs");
  EXPECT_EQ(entry("company_field_legalName").get_text(), "Harbourline Building Repairs Pty Ltd");
  EXPECT_EQ(entry("tax_rate_field").get_text(), "10");
  EXPECT_EQ(textOf("company_logo_hint"), "Recommended: 170x160px. Max 2MB.");
  EXPECT_EQ(shown("company_logo_tile").get_allocated_width(), 120);
  // Receives where the legal name's top left corner lies in the coordinates of the name field. The
  // same pair is filled again after the window is narrowed.
  int x = 0;
  int y = 0;
  ASSERT_TRUE(shown("company_field_legalName").translate_coordinates(shown("company_field_name"), 0, 0, x, y));
  EXPECT_GT(x, 0) << "the legal name stands right of the name from 768";
  screenshot("settings_company_1280");

  // 100 is the first value outside the range, since the rate must stay below it.
  entry("tax_rate_field").set_text("100");
  scrollTo("company_settings_save");
  ASSERT_TRUE(clickOnScreenUntil("company_settings_save",
                                 [this] { return toasted("Tax rate must be at least 0 and less than 100.0"); }));
  // The field shows percent while the store keeps a fraction: "10" on the page is 0.1 here. The
  // value still being 0.1 after the message shows that the rejected 100 did not reach the store as
  // 1.
  EXPECT_EQ(company().at("taxRate"), 0.1) << "nothing is sent";
  // A valid rate with a decimal part, 12.5 / 100 = 0.125, is saved together with a second field,
  // so the check covers the conversion and that one save carries both changes.
  entry("tax_rate_field").set_text("12.5");
  entry("company_field_industry").set_text("Roofing");
  scrollTo("company_settings_save");
  ASSERT_TRUE(clickOnScreenUntil("company_settings_save",
                                 [this] { return toasted("Company information updated successfully!"); }));
  EXPECT_EQ(company().at("taxRate"), 0.125);
  EXPECT_EQ(company().at("industry"), "Roofing");

  // One pixel below the 768 breakpoint. The logo hint goes, the tile shrinks from 120 to 80, and
  // the fields fall into one column.
  resizeTo(767);
  ASSERT_TRUE(runLoopUntil([this] { return find("company_logo_hint") == nullptr; }, kBound));
  EXPECT_EQ(shown("company_logo_tile").get_allocated_width(), 80);
  // An x of 0 means both fields share a left edge, and a y above 0 puts the legal name under the
  // name.
  ASSERT_TRUE(shown("company_field_legalName").translate_coordinates(shown("company_field_name"), 0, 0, x, y));
  EXPECT_EQ(x, 0) << "one column below 768";
  EXPECT_GT(y, 0);
  // The new layout must carry the saved value over and not fall back to the seeded one.
  EXPECT_EQ(entry("company_field_industry").get_text(), "Roofing");
  screenshot("settings_company_767");

  scrollTo("company_settings_delete");
  ASSERT_TRUE(clickOnScreenUntil("company_settings_delete", [this] { return laidOut("delete_company_card"); }));
  EXPECT_EQ(textOf("delete_company_message"),
            "Are you sure you want to delete this company profile? This action cannot be undone.");
  screenshot("settings_company_delete_767");
  ASSERT_TRUE(clickOnScreenUntil("delete_company_cancel", [this] { return find("delete_company_card") == nullptr; }));
  // An ASSERT, because the second round below needs a company that is still there to delete.
  ASSERT_NE(backend_.store().find("companies", "company-harbourline"), nullptr) << "a no deletes nothing";
  scrollTo("company_settings_delete");
  ASSERT_TRUE(clickOnScreenUntil("company_settings_delete", [this] { return laidOut("delete_company_card"); }));
  ASSERT_TRUE(clickOnScreenUntil("delete_company_confirm", [this] { return toasted("Company deleted successfully"); }));
  EXPECT_EQ(textOf("company_settings_none"), "No Company Profile");
  // The message and the empty state are what the page says; this checks that the record itself has
  // gone from the store.
  EXPECT_EQ(backend_.store().find("companies", "company-harbourline"), nullptr);
  screenshot("settings_company_none_767");

  resizeTo(1280);
  ASSERT_TRUE(clickOnScreenUntil("company_settings_create", [this] { return laidOut("create_company_card"); }));
  EXPECT_EQ(shown("create_company_dialog").get_allocated_width(), 500);
  // Spaces alone count as no name. The dialog stays open after the message, so the next lines type
  // into the same entry.
  entry("create_company_name").set_text("   ");
  ASSERT_TRUE(clickOnScreenUntil("create_company_confirm", [this] { return toasted("Company name is required"); }));
  // The spaces around the name are trimmed: the profile below shows "Coastal Roofing". The legal
  // name is left untyped to see what fills it.
  entry("create_company_name").set_text(" Coastal Roofing ");
  entry("create_company_website").set_text("coastal.example");
  screenshot("settings_company_create_1280");
  ASSERT_TRUE(
      clickOnScreenUntil("create_company_confirm", [this] { return toasted("Company profile created successfully"); }));
  // The success message does not prove that the dialog has closed, so its card is waited for
  // before the profile is read.
  ASSERT_TRUE(runLoopUntil([this] { return find("create_company_card") == nullptr; }, kBound));
  shown("company_settings_profile");
  EXPECT_EQ(entry("company_field_name").get_text(), "Coastal Roofing");
  EXPECT_EQ(entry("company_field_legalName").get_text(), "Coastal Roofing") << "the name stands for the legal name";
  EXPECT_EQ(entry("company_field_website").get_text(), "coastal.example");
}

TEST_F(CompanySettingsTest, AnAdminSeesEveryFieldReadOnlyWithoutActionsAndATileThatIgnoresTaps) {
  // The role is changed in the store before the page opens, so the tab loads as an admin's from
  // the start.
  ASSERT_TRUE(backend_.store().update("userRoles", "role-company-owner", Json{{"role", "ADMIN"}}));
  show("/settings?tab=Company", false, 767);
  shown("company_settings_read_only");
  EXPECT_EQ(textOf("company_settings_lead"), "View company information. Only owners can edit.");
  // Read-only takes two forms here: the entries and the description refuse editing, while the tax
  // name field is made insensitive as a whole.
  EXPECT_FALSE(entry("company_field_name").get_editable());
  EXPECT_FALSE(entry("company_field_address").get_editable());
  EXPECT_FALSE(shown("tax_name_field").get_sensitive());
  EXPECT_FALSE(dynamic_cast<Gtk::TextView&>(shown("company_field_description")).get_editable());
  EXPECT_EQ(find("company_settings_save"), nullptr);
  EXPECT_EQ(find("company_settings_delete"), nullptr);
  // The condition is met at once, as the click is expected to change nothing that could be waited
  // for.
  clickOnScreenUntil("company_logo_tile", [] { return true; });
  // Works off what the main loop still has pending, so a message caused by the click would have
  // had its chance to appear before its absence is checked.
  runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_FALSE(toasted("Uploading logo...")) << "the tile does nothing for a non-owner";
  screenshot("settings_company_read_only_767");
}

TEST_F(CompanySettingsTest, AFailedReloadShowsTheErrorWithRetryWhichBringsTheCompanyBack) {
  // The handler below reads this by reference at every request, so flipping it changes the next
  // answer without registering another handler.
  std::atomic<bool> failing = false;
  backend_.rest().on("GET", "/go-api/companies", [this, &failing](const test::FakeRequest&) {
    if (failing) return test::FakeResponse{.status = 500, .body = R"({"error":"down"})"};
    // While not failing, the answer is built from the store's own role record, expanded, so the
    // page gets the seeded company.
    const Json* mine = backend_.store().find("userRoles", "role-company-owner");
    return test::FakeResponse{
        .status = 200,
        .body = Json{{"userRoles", Json::array({backend_.store().expanded("userRoles", *mine)})}}.dump()};
  });
  show("/settings?tab=Company", false, 1280);
  shown("company_settings_profile");
  // Flipped only once the profile is up: the case tested is a reload that fails after a good load,
  // with the error taking the profile's place.
  failing = true;
  platform::spawn(scope_, container_.notifier(companyProvider).refresh());
  shown("company_settings_error");
  EXPECT_EQ(textOf("company_settings_error_title"), "Error loading company data");
  screenshot("settings_company_error_1280");
  // Must come before the click, or the retry would meet the same 500 again.
  failing = false;
  ASSERT_TRUE(clickOnScreenUntil("company_settings_retry", [this] { return laidOut("company_settings_profile"); }));
  EXPECT_EQ(entry("company_field_name").get_text(), "Harbourline Building Repairs");
}

}  // namespace
}  // namespace tessarel::company_settings_test
