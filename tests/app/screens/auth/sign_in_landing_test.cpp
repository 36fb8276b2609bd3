/*
 * Takes a user from sign-in to the first page, through the profile dialog that opens when the
 * postcode is missing, and then tests that dialog alone. The first group runs the routed
 * application and follows its location, while the second shows the dialog without a router and
 * counts how often it closes. Both work on one user record, which has to be set before the user
 * signs in and which the fake PATCH handler changes. What was saved is read from the bodies sent
 * to the backend.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/screens/auth/profile_dialog.h"
#include "app/screens/auth/sign_in_landing_screen.h"
#include "tests/app/screens/auth/auth_screen_test_env.h"
#include "tests/support/accessible_names.h"
#include "tests/support/window_clicks.h"

namespace tessarel {
namespace {

using namespace std::chrono_literals;

class SignInLandingTest : public test::AuthScreenTest {
 protected:
  // Merges the sent fields into the record and keeps the result, so a second PATCH builds on the
  // first: fields that are not sent stay as they were. A test that saves has to call this first.
  void servePatches() {
    backend_.on("PATCH", "/go-api/users/user-1", [this](const test::FakeRequest& request) {
      Json user = Json::parse(userRecord_);
      user.update(Json::parse(request.body));
      userRecord_ = user.dump();
      return test::FakeResponse{.body = userRecord_};
    });
  }
  // To be called before sign-in. The telephone has no "+" prefix on purpose, for the test that
  // checks it is saved unchanged.
  void withoutPostcode() {
    userRecord_ = R"({"id":"user-1","email":"ada@example.com","firstName":"Ada","lastName":"Lovelace",)"
                  R"("userType":"CONTRACTOR","country":"AU","telephone":"0412 345 678"})";
  }
  // Needs the sign-in form on screen, because type() and click() fail when a widget is missing.
  void signInAndWaitForTheDialog() {
    type("sign_in_username", test::kUserEmail);
    type("sign_in_password", test::kUserPassword);
    click("sign_in_button");
    ASSERT_TRUE(waitFor([&] { return find("profile_dialog") != nullptr; }));
    pumpUi();
  }
};

// The base record has both a country and a postcode, so nothing stands between the sign-in and the
// link.
TEST_F(SignInLandingTest, AShareLinkOpenedSignedOutIsOpenedAfterSignInWithoutAnyDialog) {
  showApp("/s/record_rec-42");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  EXPECT_EQ(location(), "/login");
  type("sign_in_username", test::kUserEmail);
  type("sign_in_password", test::kUserPassword);
  click("sign_in_button");
  // The link's page resolves the reference in its own place.
  ASSERT_TRUE(waitFor([&] { return location() == "/records/rec-42"; })) << location();
  EXPECT_EQ(find("profile_dialog"), nullptr);
}

TEST_F(SignInLandingTest, AUserWithoutAPostcodeWhoCancelsTheDialogIsSignedOutWithNoTokensLeft) {
  withoutPostcode();
  showApp("/login");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  signInAndWaitForTheDialog();
  // The dialog lies over the landing, which keeps its location until the dialog is answered.
  EXPECT_EQ(location(), kSignInLandingLocation);
  EXPECT_TRUE(test::saveScreenshot(*window_, "sign_in_landing_profile_dialog"));
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << "sign_in_landing_profile_dialog";

  click("profile_cancel");
  // Both are awaited, as the location can change before the form is drawn.
  ASSERT_TRUE(waitFor([&] { return location() == "/login" && shown("sign_in_form"); }));
  EXPECT_EQ(toastText(), "A country and postcode are required to continue. Please log in and complete your profile.");
  EXPECT_FALSE(clients_->identity()->isSignedIn());
  // Passes when the store is empty or when no value left in it contains "refresh", so unrelated
  // entries may remain.
  EXPECT_TRUE(store_->entries().empty() ||
              std::none_of(store_->entries().begin(), store_->entries().end(),
                           [](const auto& entry) { return entry.second.find("refresh") != std::string::npos; }));
  EXPECT_FALSE(currentUser());
}

TEST_F(SignInLandingTest, SavingTheMissingPostcodeCarriesTheUserOnToTheDashboard) {
  withoutPostcode();
  servePatches();
  showApp("/login");
  ASSERT_TRUE(waitFor([&] { return shown("sign_in_form"); }));
  signInAndWaitForTheDialog();
  // The spaces are there to be trimmed: " 2000 " has to arrive as "2000".
  type("profile_postcode", " 2000 ");
  click("profile_save");
  ASSERT_TRUE(waitFor([&] { return location() == "/dashboard"; }));
  const std::vector<Json> patches = bodiesOf("PATCH", "/go-api/users/user-1");
  ASSERT_EQ(patches.size(), 1u);
  EXPECT_EQ(patches.front()["postCode"], "2000");
  EXPECT_EQ(patches.front()["country"], "AU");
  // Stored without a prefix and left alone: saved as it was.
  EXPECT_EQ(patches.front()["telephone"], "0412 345 678");
  EXPECT_FALSE(patches.front().contains("labourRate"));
}

// Shows the dialog without the landing or the router, so closing it only raises `closed_` and
// leaves it on screen.
class ProfileDialogTest : public SignInLandingTest {
 protected:
  // The dialog is built for the current user, so the session is complete before it is made. It can
  // be called again after a sign-out, since show() replaces the window.
  void showDialog(const std::string& record) {
    userRecord_ = record;
    signInToIdentity();
    test::runUntilComplete(controller().initializeFromSession());
    ASSERT_TRUE(currentUser());
    show(Gtk::make_managed<ProfileDialog>(container_, container_.read(authControllerProvider), [this] { ++closed_; }));
  }
  // Gives "" when there is no list or nothing is chosen in it.
  [[nodiscard]] std::string callingCode() {
    auto* code = findAs<Gtk::ComboBoxText>("profile_phone_code");
    return code ? std::string(code->get_active_id()) : "";
  }
  int closed_ = 0;
};

// Both fields are missing at first, and only the postcode is named. Once it is filled in, the same
// click names the country.
TEST_F(ProfileDialogTest, AnEmptyPostcodeIsReportedBeforeAMissingCountryAndNothingIsSent) {
  showDialog(R"({"id":"user-1","email":"ada@example.com","userType":"CONTRACTOR"})");
  click("profile_save");
  EXPECT_EQ(toastText(), "Postcode is required");
  type("profile_postcode", "2000");
  click("profile_save");
  EXPECT_EQ(toastText(), "Country is required");
  EXPECT_TRUE(bodiesOf("PATCH", "/go-api/users/user-1").empty());
  EXPECT_EQ(closed_, 0);
}

// The number has New Zealand's prefix and the country is Australia. The prefix is still cut off,
// leaving "21555010", but the code follows the country. The stored "au" is in lower case and must
// match all the same.
TEST_F(ProfileDialogTest, TheStoredCountryDecidesTheCallingCodeOverTheTelephonesPrefix) {
  showDialog(R"({"id":"user-1","email":"ada@example.com","userType":"CONTRACTOR","telephone":"+6421555010",)"
             R"("country":"au","postCode":"2000"})");
  EXPECT_EQ(text("profile_phone"), "21555010");
  EXPECT_EQ(callingCode(), "CountryCallingCode.au");
  EXPECT_EQ(findAs<Gtk::ComboBoxText>("profile_country")->get_active_text(), "AU");
}

// A stored telephone, then the number and the calling code that the dialog should show for it.
struct PrefixCase {
  std::string telephone;
  std::string number;
  std::string code;
};

// A known prefix is cut off and chosen: "+6421555010" gives "21555010" and New Zealand. The
// unlisted +44 stays in the number, and a number without a prefix is not shown at all; both fall
// back to Australia.
TEST_F(ProfileDialogTest, ATelephonesPrefixPicksItsCallingCodeWhenNoCountryIsStored) {
  const std::vector<PrefixCase> cases = {{"+61412345678", "412345678", "CountryCallingCode.au"},
                                         {"+6421555010", "21555010", "CountryCallingCode.nz"},
                                         {"+12025550100", "2025550100", "CountryCallingCode.us"},
                                         {"+442071234567", "+442071234567", "CountryCallingCode.au"},
                                         {"0412 345 678", "", "CountryCallingCode.au"}};
  for (const PrefixCase& c : cases) {
    showDialog(R"({"id":"user-1","email":"ada@example.com","userType":"CONTRACTOR","telephone":")" + c.telephone +
               R"("})");
    EXPECT_EQ(text("profile_phone"), c.number) << c.telephone;
    EXPECT_EQ(callingCode(), c.code) << c.telephone;
    // Each round signs in anew with its own record, so the session of the last one has to end
    // first.
    test::runUntilComplete(clients_->identity()->signOut());
  }
}

TEST_F(ProfileDialogTest, LettersNeverLandInThePhoneAndTooFewDigitsAreRefusedWithNothingSent) {
  servePatches();
  showDialog(R"({"id":"user-1","email":"ada@example.com","userType":"CONTRACTOR","country":"AU","postCode":"2000"})");
  auto* phone = findAs<Gtk::Entry>("profile_phone");
  ASSERT_NE(phone, nullptr);
  // Tells a hidden error from one that is shown with no text, which text() would both give as "".
  const auto error = [this] {
    auto* label = findAs<Gtk::Label>("profile_phone_error");
    return label && label->get_mapped() ? std::string(label->get_text()) : std::string("(hidden)");
  };
  EXPECT_EQ(error(), "(hidden)");
  // typeText() is given the window and not the entry, so the focus decides where the letters go.
  phone->grab_focus();
  test::typeText(*window_, "abcdef");
  EXPECT_EQ(text("profile_phone"), "") << "letters never land in the number";
  EXPECT_EQ(error(), "(hidden)") << "the field drops them without a word";
  // Four digits are too few. With the four typed later the number has eight and is accepted.
  test::typeText(*window_, "1234");
  ASSERT_TRUE(test::clickInWindow(*findAs<Gtk::Button>("profile_save")));
  pumpUi();
  EXPECT_EQ(error(), "Enter a valid phone number");
  EXPECT_EQ(closed_, 0);
  EXPECT_NE(toastText(), "Profile updated successfully!");
  EXPECT_TRUE(bodiesOf("PATCH", "/go-api/users/user-1").empty());
  phone->grab_focus();
  // Taking the focus selects an entry's text, and typing would then replace it. Moving to the end
  // drops the selection, so "5678" follows "1234".
  phone->set_position(-1);
  test::typeText(*window_, "5678");
  EXPECT_EQ(text("profile_phone"), "12345678");
  ASSERT_TRUE(test::clickInWindow(*findAs<Gtk::Button>("profile_save")));
  ASSERT_TRUE(waitFor([&] { return closed_ == 1; }));
  const std::vector<Json> patches = bodiesOf("PATCH", "/go-api/users/user-1");
  // One PATCH in all, so the refused attempt sent none.
  ASSERT_EQ(patches.size(), 1u);
  // The prefix comes from the stored country AU: "+61" and then "12345678".
  EXPECT_EQ(patches[0]["telephone"], "+6112345678");
}

TEST_F(ProfileDialogTest, AnEditedNumberIsSavedWithItsPrefixAndAClearedOneAsEmptyText) {
  servePatches();
  showDialog(R"({"id":"user-1","email":"ada@example.com","userType":"CONTRACTOR","telephone":"+61412345678",)"
             R"("country":"AU","postCode":"2000"})");
  // Inner and outer spaces both go, so " 499 000 111 " is saved as "+61499000111".
  type("profile_phone", " 499 000 111 ");
  click("profile_save");
  ASSERT_TRUE(waitFor([&] { return closed_ == 1; }));
  EXPECT_EQ(toastText(), "Profile updated successfully!");
  // The dialog is still there after the first save, so the same one is edited again.
  type("profile_phone", "");
  click("profile_save");
  ASSERT_TRUE(waitFor([&] { return closed_ == 2; }));
  const std::vector<Json> patches = bodiesOf("PATCH", "/go-api/users/user-1");
  ASSERT_EQ(patches.size(), 2u);
  EXPECT_EQ(patches[0]["telephone"], "+61499000111");
  // A cleared number is sent as "", neither left out nor sent as a bare "+61".
  EXPECT_EQ(patches[1]["telephone"], "");
}

}  // namespace
}  // namespace tessarel
