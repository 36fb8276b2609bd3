// The Security tab as scripts/run shows it: the demo account changes its password against the development backend's
// identity service, revokes and generates API keys, and deletes its account.

#include "app/screens/settings/tabs/security_settings.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/calendar.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <functional>
#include <string>

#include "app/services/providers/api_keys_provider.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "shared/src/widgets/app_card.h"
#include "tests/app/screens/settings/tabs/settings_tab_window_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::security_settings_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Widgets are found by name and read as the user would see them, so the tests need no access to
// the screen's own classes. The window, the backend and the click helpers come from the base
// class; this class adds reading labels, filling the password form and waiting for a change to
// end. Each test drives the page, then checks it or the backend's store.
class SecuritySettingsTest : public test::SettingsTabWindowTest {
 protected:
  // Gives the empty string for a name that is not found, for a widget that is not a label and for
  // a label that is not mapped. Comparing with "" therefore means "no text on view", and waiting
  // for a text also waits until its label is mapped.
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label && label->get_mapped() ? label->get_text().raw() : "";
  }
  void type(const std::string& name, const std::string& text) { findAs<Gtk::Entry>(name)->set_text(text); }
  // Replaces all three texts, so nothing is left over from an earlier attempt. The tests read the
  // strength and match labels straight after this call, without running the loop, so those labels
  // have to follow the entries' change signals at once.
  void fillPasswords(const std::string& current, const std::string& next, const std::string& confirmation) {
    type("security_current_password", current);
    type("security_new_password", next);
    type("security_confirm_password", confirmation);
  }
  // A resize is only a request to the window system. The new width holds once the loop has handled
  // it, so later steps wait for the allocation. The failed assertion leaves this helper only, not
  // the test that called it.
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
  // Presses "Update Password" and waits until the change is over, with `message` in the error box (empty: none).
  void updateExpecting(const std::string& message) {
    // The box may already read the expected text from the attempt before, as in the lockout loop,
    // so the text alone cannot end the wait. The current password entry being sensitive again is
    // the sign that the form is free for the next attempt.
    press("security_update_password");
    ASSERT_TRUE(runLoopUntil(
        [&] {
          return findAs<Gtk::Widget>("security_current_password")->get_sensitive() &&
                 textOf("security_password_error_text") == message;
        },
        kBound))
        << "wanted \"" << message << "\", the box reads \"" << textOf("security_password_error_text") << "\" ("
        << (find("security_password_error_text") ? "found" : "none") << ")";
  }
  // Waits for a painted frame first, so that the picture shows the state just checked and not the
  // frame before it.
  void screenshot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
};

// The steps build on each other: refusals by the form, a refused current password, a refused new
// one, a change that succeeds, then the lockout. Each step fills in values that pass the earlier
// checks, so that only the refusal it is after can appear.
TEST_F(SecuritySettingsTest, ThePasswordChangeChecksTheFormAndReadsTheIdentityServicesRefusals) {
  show("/settings?tab=Security", false, 1280);
  shown("security_password_card");
  EXPECT_FALSE(laidOut("security_password_strength"));
  EXPECT_FALSE(laidOut("security_password_match"));

  // All three entries are still empty here, and the missing current password is the one reported.
  updateExpecting("Please enter your current password");
  // The confirmation lacks the last letter of the new password. The strength is rated from the new
  // password alone, so it shows although the two differ.
  fillPasswords("whatever", "abcdefgh", "abcdefg");
  EXPECT_EQ(textOf("security_password_strength_percent"), "35%");
  EXPECT_EQ(textOf("security_password_strength_word"), "Fair");
  EXPECT_EQ(textOf("security_password_match_text"), "Passwords do not match");
  updateExpecting("Passwords do not match");
  fillPasswords("Wrong-pass-1", "Better-Pass-42!", "Better-Pass-42!");
  EXPECT_EQ(textOf("security_password_match_text"), "Passwords match");
  EXPECT_EQ(textOf("security_password_strength_word"), "Strong");
  updateExpecting("Current password is incorrect");
  EXPECT_EQ(findAs<Gtk::Entry>("security_new_password")->get_text(), "Better-Pass-42!") << "the fields keep their text";
  screenshot("settings_security_password_error_1280");

  // The current password is right and both new ones agree, which leaves only the requirements to
  // fail: "abcdefgh" has lowercase letters and nothing else.
  fillPasswords(backend_.demoPassword(), "abcdefgh", "abcdefgh");
  updateExpecting(
      "Password does not meet requirements: must include uppercase, lowercase, number, and special character");
  fillPasswords(backend_.demoPassword(), "Better-Pass-42!", "Better-Pass-42!");
  updateExpecting("");
  // An empty error box also fits a form that was never sent, so the toast, the emptied entry and
  // the hidden strength meter are what show that the change went through.
  EXPECT_TRUE(runLoopUntil([this] { return toasted("Password changed successfully"); }, kBound));
  EXPECT_EQ(findAs<Gtk::Entry>("security_current_password")->get_text(), "");
  EXPECT_FALSE(laidOut("security_password_strength"));

  // Five wrong current passwords in a row lock further changes out.
  for (int attempt = 0; attempt < 5; ++attempt) {
    // The wrong attempt before the successful change must not count towards these five. If it did,
    // the limit would be reached after four rounds and the fifth would already read "Too many
    // attempts".
    fillPasswords("Wrong-pass-1", "Other-Pass-43!", "Other-Pass-43!");
    updateExpecting("Current password is incorrect");
  }
  // No refill is needed: a refusal keeps the texts, so this press sends the same wrong password a
  // sixth time.
  updateExpecting("Too many attempts. Please try again later.");
}

TEST_F(SecuritySettingsTest, KeysAreListedRevokedAndGeneratedWithTheirFullTextShownOnce) {
  // Recording has to be on before the page shows, because the search for the full key at the end
  // reads the requests recorded up to then.
  backend_.rest().setRecording(true);
  show("/settings?tab=Security", false, 1280);
  shown("api_key_row_key-ci");
  EXPECT_EQ(textOf("api_key_status_key-ci_text"), "Active");
  EXPECT_EQ(textOf("api_key_status_key-worker_text"), "Revoked");
  EXPECT_EQ(textOf("api_key_status_key-old_text"), "Expired");
  EXPECT_EQ(textOf("api_key_prefix_key-ci"), "Key prefix: tsk_1a2b\u2026");
  EXPECT_EQ(textOf("api_key_scope_key-ci_text"), "API: Full Access");
  // Only an active key offers the button; for the revoked and the expired one it must not exist at
  // all, rather than be hidden.
  EXPECT_NE(find("api_key_revoke_key-ci"), nullptr);
  EXPECT_EQ(find("api_key_revoke_key-worker"), nullptr);
  EXPECT_EQ(find("api_key_revoke_key-old"), nullptr);
  EXPECT_EQ(textOf("api_key_created_key-ci"), "Created 2025-03-05");
  EXPECT_EQ(textOf("api_key_last_used_key-ci"), "Never used");
  EXPECT_EQ(textOf("api_key_last_used_key-old"), "Last used 2024-03-30");
  scrollTo("api_keys_card");
  screenshot("settings_security_keys_1280");

  ASSERT_TRUE(clickInViewUntil("api_key_revoke_key-ci", [this] { return laidOut("revoke_api_key_card"); }));
  EXPECT_EQ(textOf("revoke_api_key_message"),
            "Key \"CI\" (tsk_1a2b\u2026) will be permanently revoked and can no longer be used.");
  ASSERT_TRUE(clickOnScreenUntil("revoke_api_key_confirm", [this] { return toasted("API key \"CI\" revoked"); }));
  // The toast does not prove that the row has been redrawn, so the status gets a wait of its own
  // before the button is looked for.
  ASSERT_TRUE(runLoopUntil([this] { return textOf("api_key_status_key-ci_text") == "Revoked"; }, kBound));
  EXPECT_EQ(find("api_key_revoke_key-ci"), nullptr);

  ASSERT_TRUE(clickInViewUntil("api_keys_generate", [this] { return laidOut("api_key_name"); }));
  // Taken once, so that the default day, the first allowed day and the stored expiry are all
  // worked out from the same moment.
  const DateTime opened = localNow();
  const std::string defaultDay = formatDatePattern(apiKeyExpiryChoice(opened).initial, "yyyy-MM-dd", "en_US");
  EXPECT_EQ(textOf("api_key_expiry_date"), defaultDay);
  // Name and scopes are both missing, and the name is reported first. The next attempt supplies a
  // name and so reaches the scope check.
  press("api_key_submit");
  ASSERT_TRUE(runLoopUntil(
      [this] { return textOf("api_key_dialog_error_text") == "Please enter a name for this key."; }, kBound));
  type("api_key_name", "  Deploy  ");
  press("api_key_submit");
  ASSERT_TRUE(runLoopUntil(
      [this] { return textOf("api_key_dialog_error_text") == "Please select at least one scope."; }, kBound));

  // The picker takes tomorrow to the day 365 days on; a picked day is its local midnight.
  ASSERT_TRUE(clickOnScreenUntil("api_key_expiry", [this] { return laidOut("api_key_expiry_calendar"); }));
  EXPECT_EQ(textOf("api_key_expiry_date_help"), "Select expiry date (max 1 year)");
  auto* calendar = findAs<Gtk::Calendar>("api_key_expiry_calendar");
  auto* ok = findAs<Gtk::Button>("api_key_expiry_date_ok");
  const LocalDateTimeFields today = *localDateTimeFields(opened);
  // The calendar counts months from 0 and the date fields from 1, so March goes in as 2. The month
  // is set before the day, since a day is selected within the month on show.
  calendar->select_month(today.month - 1, today.year);
  calendar->select_day(today.day);
  EXPECT_FALSE(ok->get_sensitive()) << "today";
  // Read from the first allowed day and not counted up from today's number: after 31 December
  // comes 1 January, with another month and another year.
  const LocalDateTimeFields picked = *localDateTimeFields(apiKeyExpiryChoice(opened).firstDay);
  calendar->select_month(picked.month - 1, picked.year);
  calendar->select_day(picked.day);
  EXPECT_TRUE(ok->get_sensitive()) << "tomorrow";
  press("api_key_expiry_date_ok");
  const std::string pickedDay = formatDatePattern(apiKeyExpiryChoice(opened).firstDay, "yyyy-MM-dd", "en_US");
  ASSERT_TRUE(runLoopUntil([&] { return textOf("api_key_expiry_date") == pickedDay; }, kBound))
      << textOf("api_key_expiry_date");

  findAs<Gtk::CheckButton>("api_key_scope_worker:enroll")->set_active(true);
  findAs<Gtk::CheckButton>("api_key_scope_api:full")->set_active(true);
  press("api_key_submit");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("api_key_full_key"); }, kBound));
  EXPECT_EQ(textOf("api_key_dialog_title"), "API Key Created");
  EXPECT_EQ(textOf("api_key_reveal_warning_text"),
            "Copy this key now. It will never be shown again once you close this dialog.");
  // Read while the dialog is open, because the label is gone once it closes and the checks below
  // need the text.
  const std::string fullKey = textOf("api_key_full_key");
  ASSERT_TRUE(fullKey.starts_with("tsk_")) << fullKey;
  const auto stored = backend_.store().select("apiKeys", {{"name", "Deploy"}});
  ASSERT_EQ(stored.size(), 1U) << "the name is sent trimmed";
  // Arrays compare in order, so this also fixes the order in which the two scopes are stored.
  EXPECT_EQ(stored[0]->at("scopes"), Json::parse(R"(["worker:enroll","api:full"])"));
  // The prefix is "tsk_" and the four characters after it, eight in all, as in the "tsk_1a2b" of
  // the listed key.
  EXPECT_EQ(stored[0]->at("prefix"), fullKey.substr(0, 8));
  // The picked local midnight is stored as a UTC instant. In a zone two hours ahead, 10 June is
  // stored as 22:00 on 9 June.
  EXPECT_EQ(stored[0]->at("expiresAt"), apiKeyExpiryChoice(opened).firstDay.toIso8601Utc());
  EXPECT_EQ(stored[0]->dump().find(fullKey), std::string::npos) << "the backend keeps the prefix only";
  screenshot("settings_security_key_created_1280");
  ASSERT_TRUE(clickOnScreenUntil("api_key_copy", [this] { return toasted("API key copied to clipboard"); }));
  EXPECT_EQ(textOf("api_key_copy_label"), "Copied!");
  const std::string id = stored[0]->at("id").get<std::string>();
  ASSERT_TRUE(clickOnScreenUntil("api_key_done", [this] { return find("api_key_dialog") == nullptr; }));
  shown("api_key_row_" + id);
  EXPECT_EQ(find("api_key_full_key"), nullptr);
  // Runs after the copy, the close and the reload of the list, so whatever those steps wrote is
  // searched too. Only the full key is looked for; its prefix may appear.
  expectStoredNowhere({fullKey});

  resizeTo(767);
  scrollTo("api_keys_card");
  screenshot("settings_security_keys_767");
  // Laying out the name entry shows that the dialog starts again with the form and not with the
  // key created before.
  ASSERT_TRUE(clickInViewUntil("api_keys_generate", [this] { return laidOut("api_key_name"); }));
  screenshot("settings_security_generate_767");
  ASSERT_TRUE(clickOnScreenUntil("api_key_cancel", [this] { return find("api_key_dialog") == nullptr; }));
}

TEST_F(SecuritySettingsTest, DeletingTheAccountAsksFirstReportsAFailureAndThenSignsOutToLogin) {
  show("/settings?tab=Security", false, 767);
  shown("api_key_row_key-ci");
  scrollTo("security_delete_account");
  screenshot("settings_security_767");
  ASSERT_TRUE(clickInViewUntil("security_delete_account", [this] { return laidOut("delete_account_card"); }));
  EXPECT_EQ(textOf("delete_account_title"), "Delete account?");
  ASSERT_TRUE(clickOnScreenUntil("delete_account_cancel", [this] { return find("delete_account_card") == nullptr; }));
  // Compares the start of the location only, so a query after the path does not matter.
  EXPECT_EQ(location().rfind("/settings", 0), 0U);

  backend_.rest().respond("DELETE", "/go-api/account", 403, R"({"error":"Forbidden"})");
  ASSERT_TRUE(clickInViewUntil("security_delete_account", [this] { return laidOut("delete_account_card"); }));
  ASSERT_TRUE(clickOnScreenUntil("delete_account_confirm",
                                 [this] { return toasted("Failed to delete account. Please try again."); }));
  // The button is pressed again below, so the failed request must first have given it back.
  ASSERT_TRUE(runLoopUntil([this] { return findAs<Gtk::Widget>("security_delete_account")->get_sensitive(); }, kBound));

  // The failure's toast may still lie over the button at this width: pressed without the pointer.
  backend_.rest().respond("DELETE", "/go-api/account", 200, "{}");
  press("security_delete_account");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("delete_account_card"); }, kBound));
  press("delete_account_confirm");
  ASSERT_TRUE(runLoopUntil([this] { return location().rfind("/login", 0) == 0; }, kBound)) << location();
}

// Both refusals carry a reason from the server, "Key quota reached" and "Key is locked", yet the
// screen is expected to show its own general message for each.
TEST_F(SecuritySettingsTest, AFailedGenerationKeepsTheFormAndAFailedRevocationKeepsTheKeyActive) {
  backend_.rest().respond("POST", "/go-api/api-keys", 422, R"({"error":"Key quota reached"})");
  backend_.rest().respond("DELETE", "/go-api/api-keys/key-ci", 422, R"({"error":"Key is locked"})");
  show("/settings?tab=Security", false, 1280);
  shown("api_key_row_key-ci");

  ASSERT_TRUE(clickInViewUntil("api_key_revoke_key-ci", [this] { return laidOut("revoke_api_key_card"); }));
  ASSERT_TRUE(clickOnScreenUntil("revoke_api_key_confirm",
                                 [this] { return toasted("Failed to revoke API key. Please try again."); }));
  EXPECT_EQ(textOf("api_key_status_key-ci_text"), "Active");
  EXPECT_NE(find("api_key_revoke_key-ci"), nullptr);

  ASSERT_TRUE(clickInViewUntil("api_keys_generate", [this] { return laidOut("api_key_name"); }));
  type("api_key_name", "Deploy");
  findAs<Gtk::CheckButton>("api_key_scope_api:full")->set_active(true);
  press("api_key_submit");
  // Waits for the message and for a sensitive submit button together: the request is over and the
  // form can be sent again.
  ASSERT_TRUE(runLoopUntil(
      [this] {
        return textOf("api_key_dialog_error_text") == "Failed to generate API key. Please try again." &&
               findAs<Gtk::Widget>("api_key_submit")->get_sensitive();
      },
      kBound))
      << textOf("api_key_dialog_error_text");
  EXPECT_EQ(findAs<Gtk::Entry>("api_key_name")->get_text(), "Deploy");
  EXPECT_TRUE(findAs<Gtk::CheckButton>("api_key_scope_api:full")->get_active());
  EXPECT_EQ(textOf("api_key_dialog_title"), "Generate API Key");
  EXPECT_EQ(find("api_key_full_key"), nullptr);
  screenshot("settings_security_generate_failed_1280");
}

TEST_F(SecuritySettingsTest, AnOpenDialogAndTheHeaderTilesTakeALiveThemeChangeAndEscapeClosesTheDialogs) {
  show("/settings?tab=Security", false, 1280);
  shown("api_key_row_key-ci");
  ASSERT_TRUE(clickInViewUntil("api_key_revoke_key-ci", [this] { return laidOut("revoke_api_key_card"); }));
  test::pressKeyInWindow(*window_, GDK_KEY_Escape);
  ASSERT_TRUE(runLoopUntil([this] { return find("revoke_api_key_card") == nullptr; }, kBound));
  EXPECT_EQ(textOf("api_key_status_key-ci_text"), "Active") << "Escape answers no";

  ASSERT_TRUE(clickInViewUntil("api_keys_generate", [this] { return laidOut("api_key_name"); }));
  // Submitting the empty form brings up the error box, so that its fill can be checked after the
  // theme change as well.
  press("api_key_submit");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("api_key_dialog_error"); }, kBound));
  // Taken before the switch. The inequality below shows that the open dialog really changed
  // colour, and the equality that it took the dark card's fill.
  const Color lightCard = fillOf("api_key_dialog_card");
  const ThemeData dark = switchToDarkTheme();
  const ColorScheme& scheme = dark.colorScheme;
  EXPECT_NE(fillOf("api_key_dialog_card"), lightCard);
  EXPECT_EQ(fillOf("api_key_dialog_card"), ContentCard::decorationFor(dark).color);
  EXPECT_EQ(fillOf("api_key_dialog_error"), scheme.errorContainer);
  EXPECT_EQ(fillOf("api_keys_card"), ContentCard::decorationFor(dark).color);
  EXPECT_EQ(fillOf("security_password_card"), ContentCard::decorationFor(dark).color);
  EXPECT_EQ(fillOf("api_keys_tile"), scheme.primary.withOpacity(0.12));
  EXPECT_EQ(fillOf("security_two_factor_tile"), scheme.primary.withOpacity(0.12));
  EXPECT_EQ(fillOf("security_delete_tile"), scheme.error.withOpacity(0.12));
  screenshot("settings_security_generate_dark_1280");

  // Escape closes the dialog as its Cancel does, and the list is asked for again: here it fails, and Retry brings
  // the empty list.
  backend_.rest().respond("GET", "/go-api/api-keys", 403, R"({"error":"Forbidden"})");
  // The refusal is set just before this key press: the first load has already listed the keys, so
  // only the reload after closing meets the 403.
  test::pressKeyInWindow(*window_, GDK_KEY_Escape);
  ASSERT_TRUE(runLoopUntil([this] { return find("api_key_dialog") == nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("api_keys_retry"); }, kBound));
  EXPECT_EQ(textOf("api_keys_error_text"), "Failed to load API keys.");
  backend_.rest().respond("GET", "/go-api/api-keys", 200, R"({"apiKeys":[]})");
  ASSERT_TRUE(clickInViewUntil("api_keys_retry", [this] { return laidOut("api_keys_empty"); }));
  EXPECT_EQ(textOf("api_keys_empty"), "No API keys yet. Generate one to get started.");
}

}  // namespace
}  // namespace tessarel::security_settings_test
