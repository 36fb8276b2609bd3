// Each sign-in view's calls belong to it: a view destroyed while its call is on its way sends nothing more, shows
// nothing and logs nothing once the answer comes. Real parts throughout: the identity client against the fake
// identity service (real SRP), the REST client against the fake backend, a real window.

#include <gtest/gtest.h>
#include <gtkmm/box.h>

#include <functional>
#include <string>
#include <vector>

#include "app/screens/auth/authenticator.h"
#include "app/screens/auth/custom_confirm_sign_up_form.h"
#include "app/screens/auth/custom_sign_up_form.h"
#include "app/screens/auth/login_screen.h"
#include "app/screens/auth/profile_dialog.h"
#include "app/screens/auth/sign_in_landing_screen.h"
#include "app/screens/auth/verification_form.h"
#include "tests/app/screens/auth/auth_screen_test_env.h"

namespace tessarel {
namespace {

// The account behind the confirm and verification cases, and the default user of
// showAuthenticator().
constexpr const char* kPending = "pending@example.com";

// Shows one view, starts its call, destroys it and compares what happened with counts taken at
// that moment. The order matters: showAlone() sets `view_` and `holder_`, destroyView() takes the
// counts, and only then does expectNothingMoreSentShownOrLogged() have something to compare with.
class AuthScreenCancellationTest : public test::AuthScreenTest {
 protected:
  void SetUp() override {
    AuthScreenTest::SetUp();
    // A skip in the base SetUp() returns from that function only. Without this check the set-up
    // would go on for a test that is not going to run.
    if (IsSkipped()) return;
    identity_.addUser(kPending, "Pending-123", {{"email", kPending}}, false);
  }

  // `view` alone in the window, in a holder that stays when the view goes.
  void showAlone(Gtk::Widget* view) {
    // The window owns the holder, and the holder outlives the view, so `holder_` can still be
    // asked for its children afterwards. Each call makes a new holder, because show() replaces the
    // window and everything in it.
    holder_ = Gtk::make_managed<Gtk::Box>();
    holder_->pack_start(*view, true, true);
    view_ = view;
    show(holder_);
  }

  // The component at its sign-in step, optionally moved on to `step` for `username`.
  void showAuthenticator(std::optional<AuthenticatorStep> step = std::nullopt, const std::string& username = kPending) {
    auto* authenticator = Gtk::make_managed<Authenticator>(nullptr, nullptr);
    showAlone(authenticator);
    // The step is changed only once the component has drawn its first form, so each case starts
    // from the same state.
    EXPECT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
    if (step) authenticator->changeStep(*step, username);
    pumpUi();
  }

  // Destroys the view while the reply held by `hold_` is on its way, then lets the reply (and, the hold being
  // released, every later one) come.
  void destroyMidCallAndAnswer() {
    // Exactly one held reply proves that the call was sent and is unanswered. Destroying the view
    // earlier would test nothing. A failed assertion leaves only this helper, but the view then
    // stays in its holder and the later check for an empty holder fails too.
    ASSERT_TRUE(waitFor([&] { return hold_.held() == 1; }));
    destroyView();
    hold_.release();
    settle();
    pumpUi();
  }

  // Destroys the view (which takes it out of its holder), counting what was sent and logged until then.
  void destroyView() {
    // The counts are taken before the delete, so whatever the destructor itself sends or logs is
    // already counted as too much.
    identityRequests_ = identityBackend_.requests().size();
    backendRequests_ = backend_.requests().size();
    firstRecord_ = AppLoggingService::instance().bufferedRecords().size();
    delete view_;
    view_ = nullptr;
  }

  // A signed-in user known to the backend by `record`.
  void signInWith(const std::string& record) {
    // The record is set before the session starts, so that the user loaded by
    // initializeFromSession() is this one.
    userRecord_ = record;
    signInToIdentity();
    test::runUntilComplete(controller().initializeFromSession());
    ASSERT_TRUE(currentUser());
  }

  // Requests must equal the counts from destroyView() exactly, while log records are searched from
  // `firstRecord_` on: with 12 records buffered at the delete, the search starts at index 12. Only
  // the kinds "trace" and "exception" fail, so other records may still be written. `name` tells
  // which case failed.
  void expectNothingMoreSentShownOrLogged(const std::string& name) {
    EXPECT_EQ(identityBackend_.requests().size(), identityRequests_) << name;
    EXPECT_EQ(backend_.requests().size(), backendRequests_) << name;
    EXPECT_TRUE(holder_->get_children().empty()) << name;
    EXPECT_EQ(toastText(), "") << name;
    const auto& records = AppLoggingService::instance().bufferedRecords();
    for (std::size_t i = firstRecord_; i < records.size(); ++i) {
      EXPECT_NE(records[i]["kind"], "trace") << name << ": " << records[i]["message"];
      EXPECT_NE(records[i]["kind"], "exception") << name << ": " << records[i]["message"];
    }
  }

  // Copies are handed to the fakes while the test keeps this one. The tests rely on all copies
  // sharing one state: held() here counts the replies stopped there, and release() lets them go.
  test::FakeHold hold_;
  Gtk::Box* holder_ = nullptr;
  Gtk::Widget* view_ = nullptr;
  std::size_t identityRequests_ = 0;
  std::size_t backendRequests_ = 0;
};

// Runs each way of starting a call through the same steps: hold the reply, start, destroy, answer,
// compare. A new view that calls the identity service needs only another entry in the list.
TEST_F(AuthScreenCancellationTest, AViewDestroyedWhileItsCallIsOnItsWaySendsShowsAndLogsNothingMore) {
  // How the view is shown and its call started, and the identity operation whose reply is held meanwhile.
  struct Case {
    std::string name;
    std::string heldOperation;
    std::function<void()> showAndStart;
  };
  // The functions run later, inside the loop, so no view exists while the list is built. An
  // assertion that fails in one of them leaves only that function.
  const std::vector<Case> cases = {
      {"the sign-in form, between the challenge and the password proof", "InitiateAuth",
       [this] {
         // Sign-in takes a second call after this one. A destroyed form that still handled the
         // challenge would send the password proof and raise the request count.
         showAuthenticator();
         type("sign_in_username", test::kUserEmail);
         type("sign_in_password", test::kUserPassword);
         click("sign_in_button");
       }},
      {"the sign-in screen with its sign-in component", "InitiateAuth",
       [this] {
         showAlone(Gtk::make_managed<LoginScreen>(container_));
         ASSERT_TRUE(waitFor([this] { return shown("sign_in_form"); }));
         type("sign_in_username", test::kUserEmail);
         type("sign_in_password", test::kUserPassword);
         click("sign_in_button");
       }},
      {"the component's sign-up step", "SignUp",
       [this] {
         showAuthenticator(AuthenticatorStep::signUp);
         type("sign_up_step_username", "new.user@example.com");
         type("sign_up_step_password", "Secret-123");
         click("sign_up_step_button");
       }},
      {"the component's confirm step", "ConfirmSignUp",
       [this] {
         showAuthenticator(AuthenticatorStep::confirmSignUp);
         type("confirm_step_code", "123456");
         click("confirm_step_button");
       }},
      {"the component's reset step", "ForgotPassword",
       [this] {
         // The reset steps act for the account that the base SetUp() adds, not for the pending one
         // that showAuthenticator() takes by default.
         showAuthenticator(AuthenticatorStep::resetPassword, test::kUserEmail);
         click("reset_password_button");
       }},
      {"the component's new-password step", "ConfirmForgotPassword",
       [this] {
         showAuthenticator(AuthenticatorStep::confirmResetPassword, test::kUserEmail);
         type("confirm_reset_code", "123456");
         type("confirm_reset_password", "Brand-New-Horse-9");
         type("confirm_reset_confirmation", "Brand-New-Horse-9");
         click("confirm_reset_button");
       }},
      {"the sign-up form", "SignUp",
       [this] {
         showAlone(Gtk::make_managed<CustomSignUpForm>([](const std::string&) {}, [] {}));
         type("sign_up_email", "new.user@example.com");
         type("sign_up_postcode", "2000");
         choose("sign_up_country", "Country.au");
         type("sign_up_password", "Secret-123");
         type("sign_up_confirm_password", "Secret-123");
         click("sign_up_button");
       }},
      {"the confirm form's confirmation", "ConfirmSignUp",
       [this] {
         showAlone(Gtk::make_managed<CustomConfirmSignUpForm>(
             kPending, [] {}, [] {}));
         type("confirm_sign_up_code", "123456");
         click("confirm_sign_up_button");
       }},
      {"the confirm form's resend", "ResendConfirmationCode",
       [this] {
         showAlone(Gtk::make_managed<CustomConfirmSignUpForm>(
             kPending, [] {}, [] {}));
         click("confirm_sign_up_resend");
       }},
      {"the verification form's verification", "ConfirmSignUp",
       [this] {
         showAlone(Gtk::make_managed<VerificationForm>(
             kPending, [] {}, [] {}));
         type("verification_code", "123456");
         click("verification_button");
       }},
      {"the verification form's resend", "ResendConfirmationCode",
       [this] {
         showAlone(Gtk::make_managed<VerificationForm>(
             kPending, [] {}, [] {}));
         click("verification_resend");
       }},
  };
  for (const Case& c : cases) {
    // A released hold lets later replies through, so each case needs a new one. It has to be
    // replaced before holdReplies() is given it, or the wait for one held reply would look at a
    // different hold.
    hold_ = test::FakeHold();
    identity_.holdReplies(c.heldOperation, hold_);
    c.showAndStart();
    destroyMidCallAndAnswer();
    expectNothingMoreSentShownOrLogged(c.name);
  }
}

TEST_F(AuthScreenCancellationTest, AProfileDialogThatGoesWhileItsCountryDefaultsLoadShowsNothingOfThem) {
  // The stored country is AU, so choosing New Zealand below is a real change and starts the load
  // of its defaults.
  signInWith(R"({"id":"user-1","email":"ada@example.com","userType":"CONTRACTOR","country":"AU","postCode":"2000"})");
  // Here the backend's reply is held and not one of the identity service's, so the hold travels
  // inside the response. The lambda takes its own copy, which still reports to `hold_`.
  backend_.onPrefix("GET", "/go-api/default-configs/", [hold = hold_](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"id":"defaults-nz","country":"NZ","taxName":"GST"})", .hold = hold};
  });
  showAlone(Gtk::make_managed<ProfileDialog>(container_, container_.read(authControllerProvider), [] {}));
  // The choice sends the request that destroyMidCallAndAnswer() then waits for.
  choose("profile_country", "Country.nz");
  destroyMidCallAndAnswer();
  expectNothingMoreSentShownOrLogged("the profile dialog's country defaults");
}

// The record has no postcode, which makes the landing open its dialog. The dialog outlives the
// landing, so its Cancel can still be clicked, and the answer must find nobody left to act on it.
TEST_F(AuthScreenCancellationTest, ALandingThatWentWhileItsProfileDialogWasOpenNeitherSignsOutNorSaysSo) {
  signInWith(R"({"id":"user-1","email":"ada@example.com","userType":"CONTRACTOR","country":"AU"})");
  showAlone(Gtk::make_managed<SignInLandingScreen>(container_));
  ASSERT_TRUE(waitFor([this] { return find("profile_dialog") != nullptr; }));
  pumpUi();
  // No reply is held in this test, so the view is destroyed directly and the click takes the place
  // of the late answer.
  destroyView();
  click("profile_cancel");
  settle();
  pumpUi();
  expectNothingMoreSentShownOrLogged("the landing's profile rule");
  // A sign-out that only cleared local state would send no request and pass the counts above, so
  // the session and the user are checked as well.
  EXPECT_TRUE(clients_->identity()->isSignedIn());
  EXPECT_TRUE(currentUser());
}

}  // namespace
}  // namespace tessarel
