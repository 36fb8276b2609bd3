// The profile page as scripts/run shows it for the demo account: filled from the signed-in user, a new country's
// defaults loaded into the tax fields, and the save that sends them with the stored telephone untouched.

#include "app/screens/settings/profile_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <string>

#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::profile_screen_test {
namespace {

using test::kBound;
using test::runLoopUntil;

class ProfileScreenTest : public test::SignedInWindowTest {
 protected:
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(&shown(name));
    return label ? label->get_text().raw() : "";
  }
  Gtk::Entry& entry(const std::string& name) {
    auto* found = dynamic_cast<Gtk::Entry*>(&shown(name));
    if (!found) throw std::runtime_error(name);
    return *found;
  }
  void screenshot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
  const Json& demo() { return *backend_.store().find("users", "user-demo"); }
};

TEST_F(ProfileScreenTest, APostcodeIsRequiredAndANewCountrysDefaultsGoWithTheSaveBesideTheStoredTelephone) {
  // Opened narrow, as the account menu opens it below 768, and widened later: crossing 768 downwards on a pushed
  // page can leave the window held at the wide minimum of the shell's bar while it is being rebuilt.
  show("/settings/profile", false, 767);
  shown("ProfileScreen");
  EXPECT_EQ(textOf("profile_screen_title"), "Profile Settings");
  EXPECT_EQ(textOf("profile_screen_initials"), "SW");
  EXPECT_EQ(textOf("profile_screen_user_id"), "user-demo");
  EXPECT_EQ(entry("profile_screen_first_name").get_text(), "Sam");
  EXPECT_EQ(entry("profile_screen_postcode").get_text(), "2150");
  EXPECT_EQ(entry("tax_rate_field").get_text(), "10");
  EXPECT_EQ(findAs<Gtk::ComboBoxText>("profile_screen_country")->get_active_id(), "Country.au");
  screenshot("settings_profile_767");
  EXPECT_EQ(window_->get_allocated_width(), 767) << "the narrow page fits";
  window_->resize(1280, 1000);
  ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == 1280; }, kBound));
  screenshot("settings_profile_1280");

  entry("profile_screen_postcode").set_text("  ");
  scrollTo("profile_screen_save");
  ASSERT_TRUE(clickOnScreenUntil("profile_screen_save", [this] { return toasted("Postcode is required"); }));
  entry("profile_screen_postcode").set_text("6011");
  findAs<Gtk::ComboBoxText>("profile_screen_country")->set_active_id("Country.nz");
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Loaded default settings for New Zealand. Click Save to apply."); },
                           kBound));
  ASSERT_TRUE(runLoopUntil([this] { return entry("tax_rate_field").get_text() == "15"; }, kBound));
  entry("tax_rate_field").set_text("12.5");
  scrollTo("profile_screen_save");
  ASSERT_TRUE(clickOnScreenUntil("profile_screen_save", [this] { return toasted("Profile updated successfully!"); }));
  EXPECT_EQ(demo().at("country"), "NZ");
  EXPECT_EQ(demo().at("postCode"), "6011");
  EXPECT_EQ(demo().at("taxRate"), 0.125);
  EXPECT_EQ(demo().at("currency"), "NZD");
  EXPECT_EQ(demo().at("labourRate"), 90.0);
  EXPECT_EQ(demo().at("telephone"), "+61 412 555 018") << "the untouched telephone goes back as stored";
  ASSERT_TRUE(runLoopUntil([this] { return location() != "/settings/profile"; }, kBound)) << location();
}

}  // namespace
}  // namespace tessarel::profile_screen_test
