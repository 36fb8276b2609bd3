// The Fergus card's form rules without a window: what a save sends and says, which token is kept, what the mapping
// fields read and write.

#include "shared/src/providers/integrations/fergus_settings_form.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/integration_settings.h"

namespace tessarel {
namespace {

// Runs the form's rules as plain function calls with no window, backend or shared state. A table
// of inputs goes through planFergusSave, and each row checks which plan comes back, the text the
// user would see, and which parts would be sent. The remaining tests cover the refusal of a
// connection test, the mapping texts on their way out to JSON and back in from stored settings,
// and the label of the save button. Each test builds its own input, so their order does not
// matter.
struct SaveCase {
  const char* label;
  bool addingNew;
  bool configured;
  bool enabled;
  const char* token;
  const char* name;
  FergusSavePlan::Kind kind;
  const char* toast;  // the refusal, else the success toast
  bool sendsToken;
  bool sendsCustomSettings;
};

// Most rows change one condition from a neighbour, so the order of the checks shows in which
// message wins: with a blank token and an empty name together, the token message is the one
// expected.
TEST(FergusSettingsFormTest, ASaveFollowsTheFirstMatchingRule) {
  using Kind = FergusSavePlan::Kind;
  const std::vector<SaveCase> cases{
      {"adding: the token is checked before the name", true, false, false, "  ", "", Kind::refuse,
       "Please enter a valid API token", false, false},
      {"adding: asterisks are no token", true, false, false, "***", "Main", Kind::refuse,
       "Please enter a valid API token", false, false},
      {"adding: then the name", true, false, false, "tok", "  ", Kind::refuse,
       "Please enter a display name for this account", false, false},
      {"adding", true, false, false, " tok ", "Main", Kind::create, "New Fergus account added successfully!", true,
       true},
      {"disabled and kept: enable with the stored token", false, true, false, "**********", "Main", Kind::update,
       "Integration enabled successfully using saved credentials!", false, false},
      {"enabled and kept", false, true, true, "", "Main", Kind::update, "Settings saved successfully!", false, true},
      {"a typed token", false, true, true, "new", "Main", Kind::update,
       "Settings saved successfully! Your API token is stored securely.", true, true},
      {"kept but never configured", false, false, false, "", "Main", Kind::refuse, "Please enter a valid API token",
       false, false},
  };
  for (const SaveCase& c : cases) {
    const FergusSavePlan plan = planFergusSave(c.addingNew, c.configured, c.enabled, c.token, c.name);
    EXPECT_EQ(plan.kind, c.kind) << c.label;
    EXPECT_EQ(plan.kind == Kind::refuse ? plan.refusal : plan.successToast, c.toast) << c.label;
    // Only the presence of a token is compared here; its trimmed value is checked once after the
    // loop.
    EXPECT_EQ(plan.token.has_value(), c.sendsToken) << c.label;
    EXPECT_EQ(plan.sendCustomSettings, c.sendsCustomSettings) << c.label;
  }
  EXPECT_EQ(planFergusSave(true, false, false, " tok ", "Main").token, "tok");
}

TEST(FergusSettingsFormTest, ATestOfAnAccountThatIsNotEnabledNeedsATypedToken) {
  const char* const refused[] = {"", "  ", "**********"};
  for (const char* token : refused) {
    EXPECT_EQ(fergusTestRefusal(false, token), "Please enter a valid API token before testing") << token;
  }
  // Five asterisks pass as typed text here, while ten are refused. The save table is stricter when
  // adding, where three asterisks are already refused.
  EXPECT_EQ(fergusTestRefusal(false, "*****"), std::nullopt) << "only the exact mask counts as none";
  EXPECT_EQ(fergusTestRefusal(false, "abc"), std::nullopt);
  EXPECT_EQ(fergusTestRefusal(true, ""), std::nullopt);
  // An empty text counts as an asterisk value too, so a caller cannot take true to mean that
  // something was typed.
  EXPECT_TRUE(isAsteriskValue(""));
  EXPECT_TRUE(isAsteriskValue("*"));
  EXPECT_FALSE(isAsteriskValue("*a*"));
}

TEST(FergusSettingsFormTest, TheFilledMappingsAreSentInFieldOrderAndNoneWhenAllAreEmpty) {
  // SITESERVICE is given first but MATERIAL is expected first, so the order comes from the field
  // list and not from the caller. The code " 850 " is sent as "850", and the blank LABOUR text is
  // left out.
  FergusMappingTexts texts{{"SITESERVICE", " 850 "}, {"MATERIAL", "800"}, {"LABOUR", "   "}};
  const std::optional<Json> settings = fergusCustomSettings(texts);
  ASSERT_TRUE(settings);
  // Comparing the dumped text pins the order of the keys as well, and that codes travel as strings
  // and not numbers.
  EXPECT_EQ(settings->dump(),
            R"({"lineItemTypeMappings":[{"lineItemType":"MATERIAL","targetCostCode":"800","isDefault":false},)"
            R"({"lineItemType":"SITESERVICE","targetCostCode":"850","isDefault":false}]})");
  // A blank text yields no settings object at all, not one with an empty mapping list.
  EXPECT_EQ(fergusCustomSettings({{"MATERIAL", " "}}), std::nullopt);
  EXPECT_EQ(fergusCustomSettings({}), std::nullopt);
}

TEST(FergusSettingsFormTest, OfTwoStoredMappingsForOneTypeTheFirstFillsTheField) {
  const FergusSettings settings = FergusSettings::fromJson(
      Json{{"integrationId", "fergus"},
           {"customSettings",
            {{"lineItemTypeMappings", Json::array({Json{{"lineItemType", "LABOUR"}, {"targetCostCode", "810"}},
                                                   Json{{"lineItemType", "LABOUR"}, {"targetCostCode", "811"}},
                                                   Json{{"lineItemType", "OTHER"}, {"targetCostCode", "9"}}})}}}});
  const FergusMappingTexts texts = fergusMappingTexts(&settings);
  EXPECT_EQ(texts.at("LABOUR"), "810");
  EXPECT_EQ(texts.at("MATERIAL"), "");
  // The stored OTHER mapping adds no entry, and fields without a stored mapping are still present
  // as empty texts, so the size equals the number of form fields.
  EXPECT_EQ(texts.size(), kFergusMappingFields.size());
  EXPECT_EQ(fergusSaveLabel(true, false, false), "Add Account");
  EXPECT_EQ(fergusSaveLabel(false, true, false), "Enable Account");
  EXPECT_EQ(fergusSaveLabel(false, true, true), "Save Settings");
}

}  // namespace
}  // namespace tessarel
