/*
 * Drives the sign-in screen through its widgets and checks what the user sees, which route is
 * current and which requests reached the identity service. A test mounts either the whole
 * application at a route or a single screen, waits until the form is shown, and then finds widgets
 * by name. Time comes from a shared test clock: tests about timers, layout or environment
 * switching stop it from advancing by itself and move it by exact amounts. Later tests build on a
 * fixture that opens the hidden backend selector, and they register a static switcher callback
 * that stands for the work of changing environments.
 */
#include <gtest/gtest.h>

#include <gtkmm/scrolledwindow.h>

#include <string>
#include <vector>

#include "app/core/backend_environment_runtime_switcher.h"
#include "app/core/cloud_clients.h"
#include "app/screens/auth/brand_panel.h"
#include "app/screens/auth/login_screen.h"
#include "app/screens/auth/shared_login_screen.h"
#include "shared/src/config/config.h"
#include "tests/app/screens/auth/auth_screen_test_env.h"
#include "tests/support/accessible_names.h"
#include "tests/support/window_clicks.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// Adds the two steps that these tests share to the common authentication fixture, which supplies
// the window, clock, container and identity service used below.
class SignInScreenTest : public test::AuthScreenTest {
 protected:
  // Returns right after the click without waiting for an answer. The sign-in form must already be
  // shown, and the caller waits for the outcome it expects, be it a new location or an error text.
  void signInAs(const std::string& email, const std::string& password) {
    type("sign_in_username", email);
    type("sign_in_password", password);
    click("sign_in_button");
  }
  // Looks the screen up by name on each call instead of keeping a pointer, so a call made after
  // the tree was rebuilt finds the screen that is mounted then.
  SharedLoginScreen* screen() { return findAs<SharedLoginScreen>("shared_login_screen"); }
};

TEST_F(SignInScreenTest, TheDemoAccountSignsInWithItsPasswordAndPassesTheLandingOntoTheDashboard) {
  showApp("/dashboard");
  // The dashboard was requested without a session, so the form appearing at /login shows the
  // redirect has happened. It must be complete before the fields can be typed into.
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  EXPECT_EQ(location(), "/login");
  EXPECT_EQ(text("login_title"), "Welcome back");

  signInAs(test::kUserEmail, test::kUserPassword);

  ASSERT_TRUE(waitFor([&] { return location() == "/dashboard" && find("DashboardScreen"); }));
  // One answered challenge means the password was proved in a single round, with no second attempt
  // hidden behind the successful landing.
  EXPECT_EQ(identity_.callCount("RespondToAuthChallenge"), 1u);
  EXPECT_EQ(find("profile_dialog"), nullptr);
  // The password is added to the secrets issued during sign-in, so the loops below compare both
  // kinds with each buffered log record. The search runs over the dumped record, which also
  // catches a secret nested in a field and not just one in the message.
  std::vector<std::string> secrets = identity_.issuedSecrets();
  secrets.emplace_back(test::kUserPassword);
  for (const std::string& secret : secrets) {
    for (const auto& record : AppLoggingService::instance().bufferedRecords()) {
      EXPECT_EQ(record.dump().find(secret), std::string::npos);
    }
  }
}

TEST_F(SignInScreenTest, AWrongPasswordShowsTheServicesMessageAndStaysOnTheSignInStep) {
  showApp("/login");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  signInAs(test::kUserEmail, "Wrong-Horse-8");
  ASSERT_TRUE(waitFor([&] { return !text("sign_in_error_text").empty(); }));
  EXPECT_EQ(text("sign_in_error_text"), "Incorrect username or password.");
  EXPECT_EQ(location(), "/login");
  // The button has to become usable again after the refusal, or the user could not correct the
  // password and retry.
  EXPECT_TRUE(findAs<Gtk::Button>("sign_in_button")->is_sensitive());
}

TEST_F(SignInScreenTest, AnEmptySubmitIsRefusedAtTheFieldsWithoutAskingTheService) {
  showApp("/login");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  // Tells a label that is not on screen from one that is shown with empty text. A missing or
  // unmapped label gives "(hidden)", so text left over in a hidden label does not count as a
  // visible error.
  const auto shownError = [this](const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label && label->get_mapped() ? std::string(label->get_text()) : std::string("(hidden)");
  };
  ASSERT_TRUE(test::clickInWindow(*findAs<Gtk::Button>("sign_in_button")));
  pumpUi();
  EXPECT_EQ(shownError("sign_in_username_error"), "Email is required");
  EXPECT_EQ(shownError("sign_in_password_error"), "Password is required");
  EXPECT_EQ(text("sign_in_error_text"), "") << "no service message such as \"User does not exist.\"";
  EXPECT_TRUE(test::saveScreenshot(*window_, "sign_in_empty_submit"));
  // The second submit comes from the Return key in the password field, with just the email filled
  // in. The email error must then vanish while the password error stays, which shows that the
  // fields are judged separately.
  findAs<Gtk::Entry>("sign_in_username")->grab_focus();
  test::typeText(*window_, test::kUserEmail);
  findAs<Gtk::Entry>("sign_in_password")->grab_focus();
  test::pressKeyInWindow(*window_, GDK_KEY_Return);
  pumpUi();
  EXPECT_EQ(shownError("sign_in_username_error"), "(hidden)");
  EXPECT_EQ(shownError("sign_in_password_error"), "Password is required");
  // Counts both submits, the click and the Return key: neither may start a sign-in at the service.
  EXPECT_EQ(identity_.callCount("InitiateAuth"), 0u);
  EXPECT_EQ(location(), "/login");
}

TEST_F(SignInScreenTest, AForgottenPasswordIsResetWithTheMailedCodeAndTheNewOneSignsIn) {
  showApp("/login");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  type("sign_in_username", test::kUserEmail);
  click("forgot_password_link");
  pumpUi();
  EXPECT_EQ(text("login_title"), "Reset password");
  // The address typed on the sign-in step must be carried over, so that the user need not enter it
  // again.
  EXPECT_EQ(text("reset_password_username"), test::kUserEmail);
  click("reset_password_button");
  ASSERT_TRUE(waitFor([&] { return shown("confirm_reset_form"); }));
  EXPECT_EQ(text("login_title"), "Set a new password");

  // The code is read straight from the service's user record, in place of the mail. It exists only
  // after the reset request, hence the wait for the confirmation form first.
  type("confirm_reset_code", identity_.user(test::kUserEmail)->resetCode);
  type("confirm_reset_password", "Brand-New-Horse-9");
  // The two entries differ in their last character, 9 against 8, so the form must refuse them
  // itself. The empty call list below shows that the code was not spent on this attempt, and the
  // corrected entry can still use it.
  type("confirm_reset_confirmation", "Brand-New-Horse-8");
  click("confirm_reset_button");
  EXPECT_EQ(text("confirm_reset_confirmation_error"), "Passwords do not match");
  EXPECT_TRUE(identityCalls("ConfirmForgotPassword").empty());
  type("confirm_reset_confirmation", "Brand-New-Horse-9");
  click("confirm_reset_button");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  signInAs(test::kUserEmail, "Brand-New-Horse-9");
  ASSERT_TRUE(waitFor([&] { return location() == "/dashboard"; }));
}

// Pins the breakpoint from both sides: at 900 the brand panel is shown and the column is 400 wide,
// at 899 the panel is gone and the column is 380 wide. Going on to 1280 checks that the panel
// comes back after having been hidden.
TEST_F(SignInScreenTest, NineHundredPixelsIsTheDesktopLayoutWithTheBrandPanelAndOneLessIsMobile) {
  clock_.setAutoAdvance(false);
  showApp("/login", 900);
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  pumpUi();
  EXPECT_TRUE(shown("brand_panel"));
  EXPECT_EQ(findAs<Gtk::Widget>("login_column")->get_width(), 400);
  resize(899);
  EXPECT_FALSE(shown("brand_panel"));
  EXPECT_EQ(findAs<Gtk::Widget>("login_column")->get_width(), 380);
  resize(800);
  EXPECT_TRUE(test::saveScreenshot(*window_, "sign_in_800"));
  resize(1280);
  EXPECT_TRUE(shown("brand_panel"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "sign_in_1280"));
  // Comparing with an empty list instead of testing for emptiness makes a failure print the
  // controls that lack a name.
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "sign_in_1280";
}

// Moves the keyboard focus to `control` as Tab would, and tells whether the control then lies inside the window.
bool focusedIntoTheWindow(Gtk::Window& window, Gtk::Widget& control) {
  // Focus is what makes the scroller move, and it does so while events are processed. The position
  // is therefore read after the pump; read earlier, it would be the place before scrolling.
  control.grab_focus();
  test::pumpEvents();
  int x = 0;
  int y = 0;
  // A control that refuses the focus counts as unreachable, and so does one whose position cannot
  // be expressed in window coordinates, since x and y would then mean nothing.
  if (!control.is_focus() || !control.translate_coordinates(window, 0, 0, x, y)) return false;
  // Checks the vertical extent alone, and the whole height must fit. In a window 600 high, a
  // control 40 high passes at y = 560 and fails at y = 561.
  return y >= 0 && y + control.get_allocated_height() <= window.get_allocated_height();
}

// The parameter is the window width; the height is fixed at 600, which is too short for the
// column.
class ShortWindow : public SignInScreenTest, public testing::WithParamInterface<int> {};

TEST_P(ShortWindow, TheFormColumnScrollsSoThatEveryControlBelowTheErrorCanBeReached) {
  clock_.setAutoAdvance(false);
  showApp("/login", GetParam(), 600);
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form") && shown("version_label"); }));
  type("sign_in_username", test::kUserEmail);
  type("sign_in_password", "Wrong-Horse-8");
  click("sign_in_button");
  // The clock runs by itself just long enough for the refused sign-in to finish, then stops again
  // so that the measurements below are taken on a still screen.
  clock_.setAutoAdvance(true);
  ASSERT_TRUE(waitFor([&] { return !text("sign_in_error_text").empty(); }));
  clock_.setAutoAdvance(false);
  pumpUi();
  int width = 0;
  int height = 0;
  window_->get_size(width, height);
  // A window that grew to fit its content would make the remaining checks pass without any
  // scrolling, so the height is confirmed first.
  EXPECT_EQ(height, 600) << "the window grew to hold the column";
  auto* scroller = findAs<Gtk::ScrolledWindow>("responsive_auth_scroller");
  ASSERT_NE(scroller, nullptr);
  Gtk::Widget* bar = scroller->get_vscrollbar();
  ASSERT_TRUE(bar && bar->get_mapped()) << "no scrollbar shows that the column goes on below the edge";
  // The widths add up exactly only if the scrollbar has space of its own beside the column. A bar
  // drawn over the content would leave the child as wide as the scroller, and the sum would be too
  // large by the bar's width.
  EXPECT_EQ(scroller->get_child()->get_allocated_width() + bar->get_allocated_width(), scroller->get_allocated_width())
      << "the scrollbar is an indicator over the column that shows only while the pointer moves";
  // The version label is in the list as well, so it must accept keyboard focus like the links do.
  for (const char* name : {"sign_up_link", "privacy_policy_link", "version_label", "sign_in_username"}) {
    Gtk::Widget* control = find(name);
    ASSERT_NE(control, nullptr) << name;
    EXPECT_TRUE(focusedIntoTheWindow(*window_, *control)) << name << " cannot be reached";
    pumpUi();
  }
  EXPECT_TRUE(test::saveScreenshot(*window_, "sign_in_" + std::to_string(GetParam()) + "x600_scrolled"));
}

// The widths lie on both sides of the 900 breakpoint and well away from it. The width becomes the
// test's name suffix, which must be unique and may not hold characters such as spaces or dashes.
INSTANTIATE_TEST_SUITE_P(Breakpoints, ShortWindow, testing::Values(1280, 900, 899, 600),
                         [](const testing::TestParamInfo<int>& info) { return std::to_string(info.param); });

TEST_F(SignInScreenTest, TaglinesChangeEveryFiveSecondsWithAHalfSecondCrossFade) {
  clock_.setAutoAdvance(false);
  showApp("/login");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  auto* panel = findAs<BrandPanel>("brand_panel");
  ASSERT_NE(panel, nullptr);
  EXPECT_EQ(panel->text(), LoginScreen::taglines()[0]);
  // Stops one millisecond short of the change, so the next 1 ms step proves that the interval is
  // exactly 5000 ms.
  clock_.advance(4999ms);
  EXPECT_EQ(screen()->taglineIndex(), 0u);
  clock_.advance(1ms);
  EXPECT_EQ(screen()->taglineIndex(), 1u);
  // The index changes at once, but the text follows during the fade. At 100 ms the old line is
  // still fading out, at 400 ms the new one is fading in, and at 500 ms it is fully opaque.
  clock_.advance(100ms);
  EXPECT_EQ(panel->text(), LoginScreen::taglines()[0]);
  EXPECT_LT(panel->textOpacity(), 1.0);
  clock_.advance(300ms);
  EXPECT_EQ(panel->text(), LoginScreen::taglines()[1]);
  EXPECT_LT(panel->textOpacity(), 1.0);
  clock_.advance(100ms);
  EXPECT_EQ(panel->text(), LoginScreen::taglines()[1]);
  EXPECT_DOUBLE_EQ(panel->textOpacity(), 1.0);
  // Nineteen more intervals after the first make twenty changes. The index is back at 0, so the
  // rotation wraps and the number of taglines divides twenty.
  clock_.advance(5000ms * 19);
  EXPECT_EQ(screen()->taglineIndex(), 0u);
}

TEST_F(SignInScreenTest, TheTestEnvironmentOffersNoSignUpAndAMoveThereReturnsToSignIn) {
  // The override must be in place before the application is shown, because the screen decides from
  // the environment whether to offer sign-up.
  test::runUntilComplete(Config::setBackendOverride(ConfigEnvironment::test));
  ASSERT_TRUE(Config::isTest());
  clock_.setAutoAdvance(false);
  showApp("/login");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  EXPECT_EQ(find("sign_up_link"), nullptr);

  // Forces the step that has no link here. The placeholder appears immediately under the sign-in
  // title, and the return to sign-in happens once pending events have run, which is why the step
  // is checked after the pump.
  screen()->authenticator()->changeStep(AuthenticatorStep::signUp);
  EXPECT_NE(find("sign_up_unavailable"), nullptr);
  EXPECT_EQ(text("login_title"), "Welcome back");
  pumpUi();
  EXPECT_EQ(screen()->authenticator()->step(), AuthenticatorStep::signIn);
  EXPECT_TRUE(shown("sign_in_form"));
}

TEST_F(SignInScreenTest, TheSignInStepOffersOneHostedButtonPerProviderTheEnvironmentLists) {
  showApp("/login");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  EXPECT_TRUE(shown("sign_in_google"));
  EXPECT_TRUE(shown("sign_in_apple"));
  // Drops the first window before the environment changes, so the lookups below cannot find a
  // provider button from the earlier tree.
  window_.reset();

  test::runUntilComplete(Config::setBackendOverride(ConfigEnvironment::test));
  test::runUntilComplete(CloudClients::instance().reconfigureForCurrentEnvironment());
  showApp("/login");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  EXPECT_EQ(find("sign_in_google"), nullptr);
  EXPECT_EQ(find("sign_in_apple"), nullptr);
}

TEST_F(SignInScreenTest, OutsideTheTestEnvironmentSignUpLeadsToTheApplicationsForm) {
  showApp("/login");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  click("sign_up_link");
  pumpUi();
  EXPECT_TRUE(shown("custom_sign_up_form"));
  click("sign_up_sign_in");
  pumpUi();
  EXPECT_TRUE(shown("sign_in_form"));
}

TEST_F(SignInScreenTest, WhileTheAccountLoadsTheScreenSaysSoThenWelcomesTheUserWithOneFallbackTimer) {
  signInToIdentity();
  // Puts the controller back into loading although the identity is signed in, which holds the
  // screen in the state between sign-in and a known user.
  container_.notifier(authControllerProvider).setState(platform::AsyncValue<std::shared_ptr<User>>::loading());
  // With a clock that ran by itself, the two-second fallback could fire before fallbackPending()
  // is checked.
  clock_.setAutoAdvance(false);
  auto* login = Gtk::make_managed<LoginScreen>(container_);
  show(login);
  ASSERT_TRUE(waitFor([&] { return !text("progress_text").empty(); }));
  EXPECT_EQ(text("progress_text"), "Loading your account...");

  container_.notifier(authControllerProvider)
      .setState(platform::AsyncValue<std::shared_ptr<User>>::data(std::make_shared<User>("user-1", test::kUserEmail)));
  pumpUi();
  EXPECT_EQ(text("progress_text"), "Welcome! Taking you to dashboard...");
  EXPECT_TRUE(login->fallbackPending());
  clock_.advance(2s);
  EXPECT_FALSE(login->fallbackPending());
}

TEST_F(SignInScreenTest, ASessionThatCouldNotBeRestoredOffersARetryThatRestoresItAndHandsOnOnce) {
  signInToIdentity();
  // The cause given here is "offline", yet the screen is expected to show its own fixed sentence
  // and not the exception's text.
  container_.notifier(authControllerProvider)
      .setState(platform::AsyncValue<std::shared_ptr<User>>::error(
          {std::make_exception_ptr(std::runtime_error("offline")), ""}));
  int handedOn = 0;
  SharedLoginScreenConfig config;
  config.onAuthenticated = [&handedOn](Gtk::Widget&) { ++handedOn; };
  show(Gtk::make_managed<SharedLoginScreen>(container_, std::move(config)));
  ASSERT_TRUE(waitFor([&] { return !text("restore_failed_text").empty(); }));
  EXPECT_EQ(text("restore_failed_text"), "Could not restore your session.");

  click("restore_retry");
  ASSERT_TRUE(waitFor([&] { return handedOn > 0; }));
  // Delivers the signed-in user a second time. The count must stay at 1, or a later refresh of the
  // account state would navigate again.
  controller().setState(platform::AsyncValue<std::shared_ptr<User>>::data(currentUser()));
  pumpUi();
  EXPECT_EQ(handedOn, 1);
}

TEST_F(SignInScreenTest, AStoredSessionTheServiceStillAcceptsShowsTheAuthenticatedViewAndARevokedOneTheSignInStep) {
  signInToIdentity();
  restart();
  {
    // This local hides the fixture's screen() method inside the block; the pointer stays usable
    // while the window holds the widget.
    auto* screen = Gtk::make_managed<SharedLoginScreen>(container_, SharedLoginScreenConfig{});
    show(screen);
    ASSERT_TRUE(waitFor([&] { return screen->authenticator()->step() != AuthenticatorStep::loading; }));
    EXPECT_TRUE(screen->authenticator()->authenticated());
  }
  // The tokens are revoked and the clock moved two hours before the restart, so the second screen
  // starts from an old session that can no longer be refreshed. It must fall back to the sign-in
  // form quietly, without a toast.
  identity_.revokeAllRefreshTokens();
  clock_.advance(2h);
  restart();
  auto* screen = Gtk::make_managed<SharedLoginScreen>(container_, SharedLoginScreenConfig{});
  show(screen);
  ASSERT_TRUE(waitFor([&] { return screen->authenticator()->step() != AuthenticatorStep::loading; }));
  EXPECT_FALSE(screen->authenticator()->authenticated());
  EXPECT_TRUE(shown("sign_in_form"));
  EXPECT_EQ(toastText(), "");
}

// Starts each test at the login page with the version label visible and the clock stopped, so a
// switch takes as long as the test lets it.
class BackendSelectorTest : public SignInScreenTest {
 protected:
  void SetUp() override {
    SignInScreenTest::SetUp();
    // A skip raised in the base SetUp() returns from that function alone. Without this check the
    // rest would run on a fixture that was not fully set up.
    if (IsSkipped()) return;
    clock_.setAutoAdvance(false);
    showApp("/login");
    ASSERT_TRUE(waitFor([&] { return shown("version_label"); }));
  }
  // Taps the version label; `reveals` waits for the selector, whose visibility is persisted first.
  void tapVersion(int times, bool reveals = false) {
    for (int tap = 0; tap < times; ++tap) click("version_label");
    // The result is dropped on purpose: if the selector does not appear, the caller's own lookup
    // fails with a clearer message.
    if (reveals) (void)test::pollUntil([&] { return find("backend_environment_selector") != nullptr; }, 3s);
    pumpUi();
  }
};

// Reads the entries from the underlying GTK model, in display order. Column 0 holds the visible
// text, and an empty model gives an empty list.
std::vector<std::string> entriesOf(Gtk::ComboBoxText& choice) {
  std::vector<std::string> entries;
  GtkTreeModel* model = gtk_combo_box_get_model(GTK_COMBO_BOX(choice.gobj()));
  GtkTreeIter row;
  for (bool more = gtk_tree_model_get_iter_first(model, &row); more; more = gtk_tree_model_iter_next(model, &row)) {
    gchar* text = nullptr;
    // The call hands back a newly allocated copy of the string, which has to be freed after it is
    // stored; -1 ends the list of columns.
    gtk_tree_model_get(model, &row, 0, &text, -1);
    entries.emplace_back(text ? text : "");
    g_free(text);
  }
  return entries;
}

TEST_F(BackendSelectorTest, TheTenthTapOnTheVersionRevealsTheSelectorForGood) {
  // Nine taps must change nothing, so the tenth is the one that reveals the selector.
  tapVersion(9);
  EXPECT_EQ(find("backend_environment_selector"), nullptr);
  tapVersion(1, true);
  auto* choice = findAs<Gtk::ComboBoxText>("backend_environment_selector");
  ASSERT_NE(choice, nullptr);
  EXPECT_TRUE(Config::backendSelectorVisible());
  EXPECT_EQ(choice->get_active_text(), "Default");
  EXPECT_EQ(entriesOf(*choice),
            (std::vector<std::string>{"Default", std::string(ConfigEnvironment(ConfigEnvironment::dev).label()),
                                      std::string(ConfigEnvironment(ConfigEnvironment::test).label()),
                                      std::string(ConfigEnvironment(ConfigEnvironment::prod).label())}));
  // Three further taps, thirteen in total, show that tapping does not toggle the selector off
  // again.
  tapVersion(3);
  EXPECT_NE(find("backend_environment_selector"), nullptr);
}

TEST_F(BackendSelectorTest, ChoosingAnEnvironmentShowsTheSwitchingPageThenASwitchedToastAndAFreshComponent) {
  int switches = 0;
  // The returned future stays open for one second of clock time, which keeps the switching page up
  // long enough to be examined.
  BackendEnvironmentRuntimeSwitcher::registerSwitcher([&switches]() -> platform::Future<void> {
    ++switches;
    return platform::Clock::current().delay(1s);
  });
  tapVersion(10, true);
  const std::string label(ConfigEnvironment(ConfigEnvironment::dev).label());
  // Entries are chosen by their identifier, "dev", while the toast and the log use the label.
  choose("backend_environment_selector", "dev");
  ASSERT_TRUE(test::pollUntil([&] { return !text("progress_text").empty(); }, 3s));
  EXPECT_EQ(text("progress_text"), "Switching backend environment...");
  EXPECT_EQ(Config::backendOverride(), ConfigEnvironment(ConfigEnvironment::dev));
  // Lets the switcher's delay begin before the clock moves. A delay begun after the advance would
  // still have its full second to wait.
  pumpUi();
  clock_.advance(1s);
  (void)test::pollUntil([&] { return screen()->restartCounter() > 0; }, 3s);
  pumpUi();
  EXPECT_EQ(switches, 1);
  EXPECT_EQ(screen()->restartCounter(), 1);
  EXPECT_TRUE(shown("sign_in_form"));
  EXPECT_EQ(toastText(), "Backend environment set to " + label + ". Cognito and API endpoints switched.");
  EXPECT_EQ(test::matchingLogRecords({.level = "info", .holds = {"override", label}}, firstRecord_).size(), 1u);
  const auto records = test::logRecords(kRuntimeSwitchedLog);
  ASSERT_EQ(records.size(), 1u);
  // The quotes are part of the search, so it matches a whole JSON string and not a longer text
  // that happens to contain the word.
  EXPECT_EQ(records.front().dump().find("\"default\""), std::string::npos);
  EXPECT_NE(records.front().dump().find("\"dev\""), std::string::npos);
  // The registration is static and its callback refers to the local counter, so it is cleared at
  // the end of the body.
  BackendEnvironmentRuntimeSwitcher::registerSwitcher({});
}

TEST_F(BackendSelectorTest, TheSwitchedToastIsShownOnTheNewViewTreeWhenTheSwitchReplacedTheScreen) {
  // The window outlives the swap, since just the content inside its overlay is replaced; the
  // callback can therefore keep this pointer.
  Gtk::Window* window = window_.get();
  BackendEnvironmentRuntimeSwitcher::registerSwitcher([window]() -> platform::Future<void> {
    // As start-up does: the new tree takes the old one's place in the window.
    auto* overlay = dynamic_cast<Gtk::Overlay*>(window->get_child());
    overlay->remove();
    auto* mounted = Gtk::make_managed<Gtk::Label>("new tree");
    mounted->set_name("new_tree");
    overlay->add(*mounted);
    mounted->show();
    // The future is already complete, so the old screen has left the window before the switch is
    // reported as done. The toast must then be shown without relying on that screen.
    return platform::Future<void>::ready();
  });
  tapVersion(10, true);
  choose("backend_environment_selector", "test");
  (void)test::pollUntil([&] { return !toastText().empty(); }, 3s);
  EXPECT_NE(find("new_tree"), nullptr);
  EXPECT_EQ(find("shared_login_screen"), nullptr);
  EXPECT_EQ(toastText(), "Backend environment set to " +
                             std::string(ConfigEnvironment(ConfigEnvironment::test).label()) +
                             ". Cognito and API endpoints switched.");
  BackendEnvironmentRuntimeSwitcher::registerSwitcher({});
}

TEST_F(BackendSelectorTest, WithoutARegisteredSwitcherTheChoiceEndsInTheErrorToastAndTheOldComponent) {
  // Clears the static registration explicitly, so the result does not depend on which test ran
  // before.
  BackendEnvironmentRuntimeSwitcher::registerSwitcher({});
  tapVersion(10, true);
  choose("backend_environment_selector", "prod");
  (void)test::pollUntil([&] { return !toastText().empty(); }, 3s);
  EXPECT_EQ(toastText(),
            "Failed to switch backend environment: Backend environment runtime switcher is not registered");
  // A counter of 0 means the failed switch did not rebuild the component, and switching() must be
  // false again so that the page does not stay on the progress text.
  EXPECT_EQ(screen()->restartCounter(), 0);
  EXPECT_FALSE(screen()->switching());
  EXPECT_EQ(test::matchingLogRecords(
                {.level = "error", .holds = {"override", "Backend environment runtime switcher is not registered"}},
                firstRecord_)
                .size(),
            1u);
}

}  // namespace
}  // namespace tessarel
