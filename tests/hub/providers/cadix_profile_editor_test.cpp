/*
 * Checks the profile editor from opening a stored user to building the update a save sends. Most
 * tests work on the editor alone: they set its texts, calling code and country, then read
 * refusal(), update() or taxLabel(). The last one adds a fake backend, because choosing a country
 * fetches that country's default settings. Those defaults stay in the editor and flow into later
 * updates and tax labels.
 */
#include "hub/providers/cadix_profile_editor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/profile/profile_country_defaults.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix::cadix_profile_editor_test {
namespace {

using tessarel::Country;
using tessarel::CountryCallingCode;
using tessarel::CountryDefaultsLoad;
using tessarel::Json;
using tessarel::test::runUntilComplete;

// Builds the user from JSON as a stored record would be, so a key left out of the literal is a
// field the user never filled in.
std::shared_ptr<CadixProfileEditor> editorOf(const Json& user) {
  return std::make_shared<CadixProfileEditor>(std::make_shared<tessarel::User>(tessarel::User::fromJson(user)));
}

TEST(CadixProfileEditorTest, TheStoredTelephoneOpensOnItsCodeUnlessTheStoredCountrySetsAnother) {
  struct Case {
    const char* what;
    Json user;
    CountryCallingCode code;
    std::string phone;
  };
  // The number is split by its own prefix, and a stored country changes only the code shown. In
  // the last row +6421555123 still loses +64 and leaves 21555123, though the code becomes us. With
  // neither a + nor a country, the code is au and the digits are not taken over.
  const std::vector<Case> cases{
      {"+64 opens nz with the rest", {{"id", "u"}, {"telephone", "+6421555123"}}, CountryCallingCode::nz, "21555123"},
      {"+61 opens au", {{"id", "u"}, {"telephone", "+61412000111"}}, CountryCallingCode::au, "412000111"},
      {"+1 opens us", {{"id", "u"}, {"telephone", "+15550100"}}, CountryCallingCode::us, "5550100"},
      {"another known code opens on that code",
       {{"id", "u"}, {"telephone", "+442071234567"}},
       CountryCallingCode::uk,
       "2071234567"},
      {"no + leaves the field empty", {{"id", "u"}, {"telephone", "0412000111"}}, CountryCallingCode::au, ""},
      {"a stored country overrides the code",
       {{"id", "u"}, {"telephone", "+6421555123"}, {"country", "US"}},
       CountryCallingCode::us,
       "21555123"},
  };
  for (const Case& row : cases) {
    const auto editor = editorOf(row.user);
    // The row's description is printed on failure, as all rows share these two checks.
    EXPECT_EQ(editor->callingCode, row.code) << row.what;
    EXPECT_EQ(editor->texts.phone, row.phone) << row.what;
  }
}

TEST(CadixProfileEditorTest, ASaveIsRefusedByTheFirstMissingFieldInOrder) {
  const auto editor = editorOf({{"id", "u"}});
  // Asks the editor afresh on each call, so every check below sees the fields as they stand then;
  // "none" means the save may go ahead.
  const auto refusal = [&] { return editor->refusal().value_or("none"); };
  EXPECT_EQ(refusal(), "First name and last name are required");
  editor->texts.firstName = "Sam";
  // Spaces alone count as missing, so the message stays the same.
  editor->texts.lastName = "  ";
  EXPECT_EQ(refusal(), "First name and last name are required");
  editor->texts.lastName = "Whitfield";
  EXPECT_EQ(refusal(), "Phone number is required");
  // Three digits with spaces around them are enough to move on to the postcode: the check is for
  // presence, not length.
  editor->texts.phone = " 412 ";
  EXPECT_EQ(refusal(), "Postcode is required");
  editor->texts.postcode = "2150";
  EXPECT_EQ(refusal(), "Country is required");
  editor->country = Country::fromString("AU");
  EXPECT_EQ(refusal(), "none");
}

TEST(CadixProfileEditorTest, TheUpdateSendsTheShownCodeWithTheNumberAndLeavesBlankOptionalsOut) {
  const auto editor = editorOf({{"id", "u"},
                                {"firstName", " Sam "},
                                {"lastName", "Whitfield"},
                                {"telephone", "+6421555123"},
                                {"address", "1 Quay St"},
                                {"postCode", "1010"},
                                {"country", "NZ"},
                                {"taxName", "VAT"}});
  editor->texts.address = " ";
  // Only the outer spaces go: " 21 555 " becomes "21 555", and with the au code set below the
  // number is sent as "+6121 555".
  editor->texts.phone = " 21 555 ";
  // The code does not follow a later country choice: the one shown is sent.
  editor->callingCode = CountryCallingCode::au;
  const tessarel::ProfileUpdate sent = editor->update();
  EXPECT_EQ(sent.firstName, "Sam");
  EXPECT_EQ(sent.telephone, "+6121 555");
  EXPECT_EQ(sent.address, std::nullopt) << "blank optional fields are left out, not cleared";
  EXPECT_EQ(sent.postCode, "1010");
  EXPECT_EQ(sent.country, "NZ");
  EXPECT_EQ(sent.labourRate, std::nullopt) << "no defaults loaded";
  // The label takes the user's own tax name when there is one. With no user and no defaults loaded
  // it falls back to the general wording.
  EXPECT_EQ(editor->taxLabel(editor->user().get()), "VAT Number");
  EXPECT_EQ(editor->taxLabel(nullptr), "Tax Number");
}

class CadixProfileEditorBackendTest : public tessarel::test::SignedInBackendTest {};

TEST_F(CadixProfileEditorBackendTest, ACountryWithoutDefaultsKeepsTheEarlierOnesAndTheSameCountryFetchesNothing) {
  backend_.respond("GET", "/go-api/default-configs/NZ", 200,
                   R"({"id":"d1","country":"NZ","labourRate":80,"taxRate":0.15,"taxName":"GST","currency":"NZD",)"
                   R"("currencySymbol":"$"})");
  backend_.respond("GET", "/go-api/default-configs/US", 404, "");
  // The user starts on AU, for which no answer is registered, as choosing it again must not reach
  // the backend.
  const auto editor = editorOf({{"id", "u"}, {"country", "AU"}});
  tessarel::platform::CancellationScope owner;
  EXPECT_EQ(runUntilComplete(editor->chooseCountry(Country::fromString("AU"), owner.token())), std::nullopt);
  EXPECT_EQ(backend_.requests().size(), 0U) << "the selected country again fetches nothing";

  // The future is kept instead of being run at once, so that the loading flag can be seen while
  // the fetch is still pending.
  tessarel::platform::Future<std::optional<CountryDefaultsLoad>> choosing =
      editor->chooseCountry(Country::fromString("NZ"), owner.token());
  EXPECT_TRUE(editor->loadingDefaults) << "the save waits for the defaults";
  const std::optional<CountryDefaultsLoad> loaded = runUntilComplete(choosing);
  EXPECT_FALSE(editor->loadingDefaults);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->message, "Loaded default settings for New Zealand. Click Save to apply.");
  // No user is passed, so GST can only come from the defaults just loaded.
  EXPECT_EQ(editor->taxLabel(nullptr), "GST Number");

  // A 404 is an ordinary result here, not an exception: the optional is filled but its message is
  // empty. Choosing the same country again differs, as it returns no result at all.
  const std::optional<CountryDefaultsLoad> none =
      runUntilComplete(editor->chooseCountry(Country::fromString("US"), owner.token()));
  ASSERT_TRUE(none);
  EXPECT_EQ(none->message, std::nullopt) << "no toast without defaults";
  // The update now mixes two sources: the country is the new US, while rate, tax name and currency
  // are still those loaded for NZ.
  const tessarel::ProfileUpdate sent = editor->update();
  EXPECT_EQ(sent.country, "US");
  EXPECT_EQ(sent.labourRate, 80) << "the earlier country's rates stay";
  EXPECT_EQ(sent.taxName, "GST");
  EXPECT_EQ(sent.currency, "NZD");
}

}  // namespace
}  // namespace cadix::cadix_profile_editor_test
