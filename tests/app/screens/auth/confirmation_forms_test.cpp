/*
 * Drives the confirm form and the verification form, each alone in a window, by typing and
 * clicking on widgets found by name. What a form refuses itself is told from what the service
 * refuses by the calls the fake identity service recorded. Success and the way back are seen
 * through two counters that the forms' callbacks raise. One code is already requested during
 * set-up, so the recorded resend calls start at one and not at zero.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/screens/auth/custom_confirm_sign_up_form.h"
#include "app/screens/auth/verification_form.h"
#include "tests/app/screens/auth/auth_screen_test_env.h"

namespace tessarel {
namespace {

constexpr const char* kConfirmationFormsPending = "pending@example.com";

class ConfirmationFormsTest : public test::AuthScreenTest {
 protected:
  void SetUp() override {
    AuthScreenTest::SetUp();
    if (IsSkipped()) return;
    identity_.addUser(kConfirmationFormsPending, "Pending-123", {{"email", kConfirmationFormsPending}}, false);
    // Gives the pending user the code that code() reads. This call is recorded like any other, and
    // the resend test counts it.
    test::runUntilComplete(clients_->identity()->resendConfirmationCode(kConfirmationFormsPending));
  }
  void showConfirm(const std::string& email, int width = 1280) {
    // show() replaces the window, so a test can call this again for a fresh form, while the
    // counters and the recorded calls carry on.
    show(Gtk::make_managed<CustomConfirmSignUpForm>(
             email, [this] { ++confirmed_; }, [this] { ++back_; }),
         width);
  }
  void showVerification(const std::string& email) {
    show(Gtk::make_managed<VerificationForm>(
        email, [this] { ++confirmed_; }, [this] { ++back_; }));
  }
  [[nodiscard]] std::string code() const { return identity_.user(kConfirmationFormsPending)->confirmationCode; }
  // In the order sent, across all the forms a test has shown.
  [[nodiscard]] std::vector<std::string> confirmedUsernames() const {
    std::vector<std::string> names;
    for (const Json& call : identityCalls("ConfirmSignUp")) names.push_back(call["Username"].get<std::string>());
    return names;
  }

  int confirmed_ = 0;
  int back_ = 0;
};

TEST_F(ConfirmationFormsTest, AFiveCharacterCodeIsRefusedBeforeAnyCallAndSixCharactersReachTheService) {
  showConfirm(kConfirmationFormsPending);
  type("confirm_sign_up_code", "12345");
  click("confirm_sign_up_button");
  EXPECT_EQ(text("confirm_sign_up_code_error"), "Code must be 6 digits");
  EXPECT_TRUE(identityCalls("ConfirmSignUp").empty());

  // Six letters pass the form's own check, which goes by length here, so the refusal that follows
  // is the service's.
  type("confirm_sign_up_code", "abcdef");
  click("confirm_sign_up_button");
  EXPECT_EQ(text("confirm_sign_up_code_error"), "");
  ASSERT_TRUE(waitFor([&] { return !text("confirm_sign_up_error_text").empty(); }));
  EXPECT_EQ(text("confirm_sign_up_error_text"), "Invalid verification code provided, please try again.");
  // The button must work again after a refusal, or the user could not try another code.
  EXPECT_TRUE(findAs<Gtk::Button>("confirm_sign_up_button")->is_sensitive());
  EXPECT_EQ(confirmed_, 0);
}

TEST_F(ConfirmationFormsTest, TheConfirmStepLowerCasesTheEmailAndTheVerificationFormKeepsItsCase) {
  // No dot follows the "@", so the form refuses the address and sends nothing.
  showConfirm("Pending@Example");
  type("confirm_sign_up_code", code());
  click("confirm_sign_up_button");
  EXPECT_EQ(text("confirm_sign_up_email_error"), "Enter a valid email address");
  EXPECT_TRUE(identityCalls("ConfirmSignUp").empty());

  showConfirm("Pending@Example.com ");
  type("confirm_sign_up_code", code());
  click("confirm_sign_up_button");
  ASSERT_TRUE(waitFor([&] { return confirmed_ == 1; }));
  EXPECT_EQ(confirmedUsernames(), std::vector<std::string>{kConfirmationFormsPending});

  // The spaces around the email and the code are dropped but the capitals stay. The wait is for
  // the error text, which marks the answer to this attempt.
  showVerification(" Pending@Example.com ");
  type("verification_code", " 123456 ");
  click("verification_button");
  ASSERT_TRUE(waitFor([&] { return !text("verification_error_text").empty(); }));
  // Two calls from three attempts: the refused address sent none.
  EXPECT_EQ(confirmedUsernames(), (std::vector<std::string>{kConfirmationFormsPending, "Pending@Example.com"}));
  EXPECT_EQ(identityCalls("ConfirmSignUp").back()["ConfirmationCode"], "123456");
}

TEST_F(ConfirmationFormsTest, ResendingWithoutAnEmailAsksForItAndWithOneShowsTheToast) {
  showConfirm("");
  click("confirm_sign_up_resend");
  EXPECT_EQ(text("confirm_sign_up_error_text"), "Please enter your email address first");
  // The one call is the one from SetUp(), so the click sent nothing.
  EXPECT_TRUE(identityCalls("ResendConfirmationCode").size() == 1u);

  showConfirm(kConfirmationFormsPending);
  click("confirm_sign_up_resend");
  ASSERT_TRUE(waitFor([&] { return !toastText().empty(); }));
  EXPECT_EQ(toastText(), "Verification code resent successfully");

  // Spaces alone count as no email. The code is empty too, but the email is reported first.
  showVerification("  ");
  click("verification_button");
  EXPECT_EQ(text("verification_error_text"), "Email is required");
  showVerification(kConfirmationFormsPending);
  click("verification_button");
  EXPECT_EQ(text("verification_error_text"), "Verification code is required");
  click("verification_sign_in");
  EXPECT_EQ(back_, 1);
}

TEST_F(ConfirmationFormsTest, ExactlyNineHundredPixelsShowsTheTwoColumnLayout) {
  showConfirm(kConfirmationFormsPending, 900);
  pumpUi();
  EXPECT_TRUE(shown("brand_panel"));
  // The limit is inclusive: 900 still has the panel and 899 does not.
  resize(899);
  EXPECT_FALSE(shown("brand_panel"));
  click("confirm_sign_up_back");
  EXPECT_EQ(back_, 1);
}

}  // namespace
}  // namespace tessarel
