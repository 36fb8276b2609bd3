/*
 * Checks the rules that turn a stored user into editable profile texts and back into the update
 * that is sent. The first tests build an editor from JSON, change its public fields directly and
 * read the outcome through its telephone, refusal, label and update methods. The last one goes
 * through the fake backend, where choosing a country loads defaults that fill the tax texts and
 * stay in the editor until the next update.
 */
#include "shared/src/providers/profile/profile_editor.h"

#include <gtest/gtest.h>

#include <string>

#include "shared/src/models/user.h"
#include "shared/src/providers/profile/profile_country_defaults.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel::profile_editor_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::runUntilComplete;

std::shared_ptr<ProfileEditor> editorOf(Json user) {
  return std::make_shared<ProfileEditor>(std::make_shared<User>(User::fromJson(user)));
}

TEST(ProfileEditorRulesTest, TheStoredTelephoneSplitsAtItsDialCodeAndGoesBackUnchangedUntilTouched) {
  const struct {
    const char* stored;
    const char* country;
    CountryCallingCode code;
    // The dial code found in the stored text wins over the country: +44 with country NZ still
    // gives uk. An unknown code such as +999 falls back to au and leaves the whole text in the
    // number, while a number without a plus shows as empty.
    const char* number;
  } cases[] = {{"+64211234", "NZ", CountryCallingCode::nz, "211234"},
               {"+61400111222", "", CountryCallingCode::au, "400111222"},
               {"+15551234", "US", CountryCallingCode::us, "5551234"},
               {"+44 20 7946 0000", "", CountryCallingCode::uk, "20 7946 0000"},
               {"+44 20 7946 0000", "NZ", CountryCallingCode::uk, "20 7946 0000"},
               {"+353 1 555 0100", "IE", CountryCallingCode::ie, "1 555 0100"},
               {"+999 555 0100", "", CountryCallingCode::au, "+999 555 0100"},
               {"0400 111 222", "", CountryCallingCode::au, ""}};
  for (const auto& c : cases) {
    auto editor = editorOf({{"id", "u"}, {"telephone", c.stored}, {"country", c.country}});
    EXPECT_EQ(editor->callingCode, c.code) << c.stored;
    EXPECT_EQ(editor->texts.number, c.number) << c.stored;
    // Without phoneTouched the stored text is sent as it was, spaces included. This matters for
    // "0400 111 222", whose number field is empty and would otherwise wipe the telephone.
    EXPECT_EQ(editor->update().telephone, c.stored) << "untouched: " << c.stored;
  }
  auto editor = editorOf({{"id", "u"}, {"telephone", "+64211234"}});
  editor->phoneTouched = true;
  editor->texts.number = "  ";
  EXPECT_EQ(editor->telephone(), "") << "no digits, no telephone";
  editor->texts.number = "219876";
  // The prefix follows the code chosen now, not the stored +64, so 219876 becomes +61219876.
  editor->callingCode = CountryCallingCode::au;
  EXPECT_EQ(editor->telephone(), "+61219876");
}

TEST(ProfileEditorRulesTest, AnEditedTelephoneOfAnotherDialCodeIsSavedWithThatCodeOnce) {
  const struct {
    const char* stored;
    const char* country;
    const char* typed;
    // The code is put straight before the typed text, whose inner spaces stay: +44 and "20 7946
    // 0001" give "+4420 7946 0001". Text typed with its own plus is saved as typed, so the au
    // fallback does not add +61 before +999.
    const char* saved;
  } cases[] = {{"+44 20 7946 0000", "UK", "20 7946 0001", "+4420 7946 0001"},
               {"+44 20 7946 0000", "NZ", "20 7946 0001", "+4420 7946 0001"},
               {"+999 555 0100", "", "+999 555 0101", "+999 555 0101"}};
  for (const auto& c : cases) {
    auto editor = editorOf({{"id", "u"}, {"telephone", c.stored}, {"country", c.country}});
    editor->phoneTouched = true;
    editor->texts.number = c.typed;
    EXPECT_EQ(editor->update().telephone, c.saved) << c.stored;
  }
}

TEST(ProfileEditorRulesTest, TheChecksRunPostcodeThenCountryThenRateAndOnlyFilledTextsAreSent) {
  auto editor = editorOf({{"id", "u"}, {"firstName", " Sam "}, {"lastName", "Wu"}, {"address", "1 Main St"}});
  // Postcode and country are both missing here, so the message shows which check comes first.
  EXPECT_EQ(editor->refusal(), "Postcode is required") << "even without a country";
  editor->texts.postcode = "2150";
  EXPECT_EQ(editor->refusal(), "Country is required");
  editor->country = Country::fromString("NZ");
  // The upper bound is exclusive, so exactly 100 is refused. The accepted 12.5 is a percentage and
  // is sent as the fraction 0.125.
  editor->texts.taxRatePercent = "100";
  EXPECT_EQ(editor->refusal(), "Tax rate must be at least 0 and less than 100.0");
  editor->texts.taxRatePercent = "12.5";
  EXPECT_EQ(editor->refusal(), std::nullopt);
  editor->texts.address = " ";
  const ProfileUpdate sent = editor->update();
  EXPECT_EQ(sent.firstName, "Sam");
  EXPECT_EQ(sent.taxRate, 0.125);
  EXPECT_EQ(sent.address, std::nullopt) << "a cleared address is not sent";
  EXPECT_EQ(sent.country, "NZ");
  EXPECT_EQ(sent.labourRate, std::nullopt) << "no defaults loaded";
  editor->texts.taxRatePercent = "";
  EXPECT_EQ(editor->update().taxRate, std::nullopt);
  // An unknown country text reads as AU, unlike an absent country, which stays unset and is
  // refused above.
  EXPECT_EQ(editorOf({{"id", "u"}, {"country", "ZZ"}})->country, Country::fromString("AU")) << "unknown reads au";

  EXPECT_EQ(editor->taxNumberLabel(), "Tax Number");
  editor->texts.taxName = " GST ";
  EXPECT_EQ(editor->taxNumberLabel(), "GST Number");
}

class ProfileEditorTest : public test::SignedInBackendTest {};

TEST_F(ProfileEditorTest, ANewCountryFillsTheTaxTextsAndItsRatesGoWithTheNextSave) {
  backend_.respond("GET", "/go-api/default-configs/NZ", 200,
                   R"({"id":"d1","country":"NZ","labourRate":80,"taxRate":0.15,"taxName":"GST","currency":"NZD",)"
                   R"("currencySymbol":"$"})");
  backend_.respond("GET", "/go-api/default-configs/US", 404, "");
  auto editor = editorOf({{"id", "u"}, {"country", "AU"}});
  platform::CancellationScope owner;
  // An empty outer optional means that no load took place; a load that finds nothing returns a
  // result without a message, as for US below.
  EXPECT_EQ(runUntilComplete(editor->chooseCountry(Country::fromString("AU"), owner.token())), std::nullopt)
      << "the selected country again does nothing";
  const std::optional<CountryDefaultsLoad> loaded =
      runUntilComplete(editor->chooseCountry(Country::fromString("NZ"), owner.token()));
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->message, "Loaded default settings for New Zealand. Click Save to apply.");
  EXPECT_EQ(editor->texts.taxName, "GST");
  EXPECT_EQ(editor->texts.taxRatePercent, "15");
  EXPECT_EQ(editor->taxNumberLabel(), "GST Number");

  const std::optional<CountryDefaultsLoad> none =
      runUntilComplete(editor->chooseCountry(Country::fromString("US"), owner.token()));
  ASSERT_TRUE(none);
  EXPECT_FALSE(none->message) << "no defaults, no toast";
  EXPECT_EQ(editor->texts.taxName, "GST") << "the earlier defaults stay";
  // The 404 for US changes the country but not the loaded values, so the update pairs US with the
  // rate of 80 and the currency from the NZ reply.
  const ProfileUpdate sent = editor->update();
  EXPECT_EQ(sent.country, "US");
  EXPECT_EQ(sent.labourRate, 80);
  EXPECT_EQ(sent.currency, "NZD");
  EXPECT_EQ(sent.taxRate, 0.15);
}

}  // namespace
}  // namespace tessarel::profile_editor_test
