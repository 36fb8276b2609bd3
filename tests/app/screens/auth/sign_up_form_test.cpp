/*
 * Checks the email pattern and the sign-up form, from field rules through the request sent to the
 * confirmation of the new account. Most of the form tests mount the form alone, with callbacks
 * that write into the fixture; the last one goes through the /signup route to cover the toast and
 * the timed return. Tests usually fill in a valid form and then overwrite the fields they are
 * about, because typing replaces a field's content. What was sent is read back from the calls
 * recorded by the identity service.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/screens/auth/custom_sign_up_form.h"
#include "app/screens/auth/email_pattern.h"
#include "tests/app/screens/auth/auth_screen_test_env.h"
#include "tests/support/accessible_names.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

// Already trimmed and in lower case, so it serves both as valid input and as the expected form of
// addresses typed differently.
constexpr const char* kNewEmail = "new.user@example.com";

struct EmailCase {
  std::string text;
  bool valid;
};

TEST(EmailPatternTest, AddressesAreCheckedAsTypedWithTheFormsPattern) {
  // The pattern neither trims nor accepts a plus sign. After the last dot, two and three letters
  // pass while one and five fail; four is not covered here.
  const std::vector<EmailCase> cases = {
      {"ann@example.com", true},
      {"Ann.Lee@Example.COM", true},
      {"a-b_c.d@sub.example.org", true},
      {"x@y.io", true},
      {" ann@example.com", false},
      {"ann@example.com ", false},
      {"ann@example", false},
      {"ann@example.c", false},
      {"ann@example.abcde", false},
      {"ann lee@example.com", false},
      {"ann+tag@example.com", false},
      {"@example.com", false},
      {"ann@@example.com", false},
      {"", false},
  };
  for (const EmailCase& c : cases) EXPECT_EQ(isValidEmail(c.text), c.valid) << "\"" << c.text << "\"";
}

class SignUpFormTest : public test::AuthScreenTest {
 protected:
  // Builds a new form each time, so a test can call it repeatedly to start without old input or
  // errors. The window holds the form, and the reference is good until the next one is shown.
  CustomSignUpForm& showForm(int width = 1280) {
    auto* form = Gtk::make_managed<CustomSignUpForm>([this](const std::string& email) { succeeded_ = email; },
                                                     [this] { ++backToSignIn_; });
    show(form, width);
    return *form;
  }
  void fillValid() {
    type("sign_up_email", kNewEmail);
    type("sign_up_postcode", "2000");
    choose("sign_up_country", "Country.au");
    type("sign_up_password", "Secret-123");
    type("sign_up_confirm_password", "Secret-123");
  }
  // Collects the messages in the fixed order of this list, whatever order they appeared in.
  // Expected lists must follow it, with the password message before the confirmation message.
  std::vector<std::string> errors() {
    std::vector<std::string> shownErrors;
    for (const std::string name : {"sign_up_email_error", "sign_up_postcode_error", "sign_up_country_error",
                                   "sign_up_password_error", "sign_up_confirm_password_error"}) {
      if (!text(name).empty()) shownErrors.push_back(text(name));
    }
    return shownErrors;
  }
  // The attributes of the one sign-up sent, by name.
  std::map<std::string, std::string> sentAttributes() {
    std::map<std::string, std::string> attributes;
    const std::vector<Json> calls = identityCalls("SignUp");
    // A fatal assertion cannot be used in a function that returns a value, so the count is checked
    // without stopping, and the next line keeps front() from being called on an empty list.
    EXPECT_EQ(calls.size(), 1u);
    if (calls.empty()) return attributes;
    for (const Json& attribute : calls.front()["UserAttributes"]) {
      attributes[attribute["Name"].get<std::string>()] = attribute["Value"].get<std::string>();
    }
    return attributes;
  }

  std::optional<std::string> succeeded_;
  int backToSignIn_ = 0;
};

struct InvalidCase {
  std::string field;
  std::string value;
  std::vector<std::string> messages;
};

TEST_F(SignUpFormTest, EachRuleFailsOnSubmitOnlyWithItsMessageAndNothingIsSent) {
  const std::vector<InvalidCase> cases = {
      {"sign_up_email", "", {"Email is required"}},
      {"sign_up_email", " new.user@example.com", {"Enter a valid email"}},
      {"sign_up_email", "new.user@example", {"Enter a valid email"}},
      {"sign_up_postcode", "", {"Postcode is required"}},
      {"sign_up_password", "", {"Password is required", "Please confirm your password"}},
      {"sign_up_password", "Secret1", {"Password must be at least 8 characters"}},
      {"sign_up_confirm_password", "", {"Please confirm your password"}},
      {"sign_up_confirm_password", "Secret-123 ", {"Passwords do not match"}},
  };
  for (const InvalidCase& c : cases) {
    showForm();
    fillValid();
    // Gives the confirmation the same value, so the mismatch rule stays out of the way: "Secret1"
    // then fails on its length alone, seven characters against eight. An empty password leaves
    // both fields empty and yields two messages.
    if (c.field == "sign_up_password") type("sign_up_confirm_password", c.value);
    type(c.field, c.value);
    // Invalid content must stay without a message until the form is submitted.
    EXPECT_EQ(errors(), std::vector<std::string>{}) << "before submit: " << c.field;
    click("sign_up_button");
    EXPECT_EQ(errors(), c.messages) << c.field << " = \"" << c.value << "\"";
  }
  // Covers the whole loop: none of the cases may have reached the service.
  EXPECT_TRUE(identityCalls("SignUp").empty());
}

TEST_F(SignUpFormTest, TheClosedCountryChooserSaysSelectCountryUntilACountryIsChosen) {
  showForm();
  pumpUi();
  // The hint is checked by visibility as well as text, since it must disappear once a country is
  // chosen.
  EXPECT_TRUE(shown("sign_up_country_hint"));
  EXPECT_EQ(text("sign_up_country_hint"), "Select country");
  EXPECT_TRUE(test::saveScreenshot(*window_, "sign_up_country_hint"));
  choose("sign_up_country", "Country.au");
  pumpUi();
  EXPECT_FALSE(shown("sign_up_country_hint"));
}

TEST_F(SignUpFormTest, WithoutACountryOnlyTheCountryRuleFails) {
  showForm();
  type("sign_up_email", kNewEmail);
  // A single space satisfies the postcode rule, and eight digits are just long enough for the
  // password, so the country is the one rule left to fail.
  type("sign_up_postcode", " ");
  type("sign_up_password", "12345678");
  type("sign_up_confirm_password", "12345678");
  click("sign_up_button");
  EXPECT_EQ(errors(), std::vector<std::string>{"Country is required"});
  EXPECT_TRUE(identityCalls("SignUp").empty());
}

TEST_F(SignUpFormTest, TheAccountIsCreatedWithTrimmedLowerCaseEmailTheExactPasswordAndCaseKeptCustomAttributes) {
  showForm();
  fillValid();
  type("sign_up_email", "New.User@Example.com");
  type("sign_up_first_name", "  Ann ");
  type("sign_up_phone", " 412 345 678 ");
  // Blank input is trimmed to an empty string, yet address and postcode are still sent with that
  // empty value, as the expected map below shows.
  type("sign_up_address", "   ");
  type("sign_up_postcode", "   ");
  type("sign_up_password", " Secret-123 ");
  type("sign_up_confirm_password", " Secret-123 ");
  click("sign_up_button");
  ASSERT_TRUE(waitFor([&] { return shown("verification_form"); }));

  // The phone loses its spaces and gains the +61 prefix although no calling code was picked: " 412
  // 345 678 " becomes "+61412345678". Comparing whole maps also catches an unexpected extra
  // attribute, such as a family name that was not entered.
  EXPECT_EQ(sentAttributes(), (std::map<std::string, std::string>{{"address", ""},
                                                                  {"custom:country", "AU"},
                                                                  {"custom:postCode", ""},
                                                                  {"email", kNewEmail},
                                                                  {"given_name", "Ann"},
                                                                  {"phone_number", "+61412345678"}}));
  EXPECT_EQ(identityCalls("SignUp").front()["Username"], kNewEmail);
  // Unlike the other fields, the password keeps its outer spaces; trimming it would store a
  // password the user did not type.
  EXPECT_EQ(identityCalls("SignUp").front()["Password"], " Secret-123 ");
  EXPECT_EQ(text("verification_sent_to"), std::string("Enter the verification code sent to ") + kNewEmail);

  type("verification_code", identity_.user(kNewEmail)->confirmationCode);
  click("verification_button");
  ASSERT_TRUE(waitFor([&] { return succeeded_.has_value(); }));
  EXPECT_EQ(*succeeded_, kNewEmail);
  EXPECT_TRUE(identity_.user(kNewEmail)->confirmed);
  // Signs in with the same spaces to confirm that the account really carries the exact password.
  test::runUntilComplete(clients_->identity()->signIn(kNewEmail, " Secret-123 "));
}

TEST_F(SignUpFormTest, APickedCallingCodePrefixesThePhoneAndEmptyNamesAreLeftOut) {
  showForm();
  fillValid();
  // The picked code wins over the Australian country from fillValid(), so "21 555 0100" is sent as
  // "+64215550100".
  choose("sign_up_phone_code", "CountryCallingCode.nz");
  type("sign_up_phone", "21 555 0100");
  type("sign_up_tax_number", " 12 ");
  click("sign_up_button");
  ASSERT_TRUE(waitFor([&] { return shown("verification_form"); }));
  const auto attributes = sentAttributes();
  EXPECT_EQ(attributes.at("phone_number"), "+64215550100");
  EXPECT_EQ(attributes.at("custom:taxNumber"), "12");
  // Names left empty are omitted altogether, in contrast to the address and postcode, which are
  // sent empty.
  EXPECT_FALSE(attributes.contains("given_name"));
  EXPECT_FALSE(attributes.contains("family_name"));
}

TEST_F(SignUpFormTest, AnEmailAlreadyRegisteredShowsTheServicesTextAndTheFormStaysUsable) {
  showForm();
  fillValid();
  type("sign_up_email", test::kUserEmail);
  click("sign_up_button");
  ASSERT_TRUE(waitFor([&] { return !text("sign_up_error_text").empty(); }));
  EXPECT_EQ(text("sign_up_error_text"), "User already exists");
  // The form must accept another attempt after the refusal, so the user can change the address and
  // submit again.
  EXPECT_TRUE(findAs<Gtk::Button>("sign_up_button")->is_sensitive());
  EXPECT_FALSE(shown("verification_form"));
}

TEST_F(SignUpFormTest, TheSignUpRouteConfirmsTheNewAccountAndReturnsToSignInTwoSecondsLater) {
  // No clock time passes between the success toast and the advances below, so the two seconds can
  // be measured to the millisecond.
  clock_.setAutoAdvance(false);
  showApp("/signup");
  ASSERT_TRUE(waitFor([&] { return shown("custom_sign_up_form"); }));
  pumpUi();
  EXPECT_TRUE(shown("brand_panel"));
  EXPECT_TRUE(test::saveScreenshot(*window_, "sign_up"));
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "sign_up";
  fillValid();
  click("sign_up_button");
  ASSERT_TRUE(test::pollUntil([&] { return shown("verification_form"); }, 3s));
  type("verification_code", identity_.user(kNewEmail)->confirmationCode);
  click("verification_button");
  ASSERT_TRUE(test::pollUntil([&] { return !toastText().empty(); }, 3s));
  EXPECT_EQ(toastText(), "Account created successfully! Please check your email to verify your account.");
  // At 1999 ms the route must still be /signup; the last millisecond completes the two seconds and
  // leads to /login. Settling after each advance lets a due navigation finish before the location
  // is read.
  clock_.advance(1999ms);
  settle();
  EXPECT_EQ(location(), "/signup");
  clock_.advance(1ms);
  settle();
  EXPECT_EQ(location(), "/login");
}

}  // namespace
}  // namespace tessarel
