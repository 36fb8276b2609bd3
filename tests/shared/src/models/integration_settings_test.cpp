/*
 * Checks how the provider settings, the integration descriptors built on them and the export
 * responses read their JSON. Absent keys fall back to defaults, while present values of the wrong
 * type throw. Settings are parsed first and then shared with a descriptor, which reports their
 * values or, without settings, its own defaults.
 */
#include "shared/src/models/integration_settings.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>

#include "shared/src/models/export_response.h"
#include "shared/src/models/integration.h"

namespace tessarel::integration_settings_test {
namespace {

TEST(IntegrationSettingsTest, AnEmptyObjectTakesTheProviderDefaults) {
  const XeroSettings xero = XeroSettings::fromJson(Json::object());
  EXPECT_EQ(xero.integrationId(), "xero");
  EXPECT_EQ(xero.instanceId(), "");
  EXPECT_EQ(xero.displayName(), "Xero");
  EXPECT_FALSE(xero.isEnabled() || xero.isConfigured() || xero.isDefault());
  EXPECT_TRUE(xero.customSettings().empty());
  EXPECT_EQ(xero.updatedAt(), std::nullopt);
  EXPECT_EQ(xero.tenantName(), std::nullopt);
  // The company name is looked up inside customSettings, not at the top level of the object.
  EXPECT_EQ(MyobSettings::fromJson(Json::parse(R"({"customSettings":{"companyName":"Acme"}})")).companyName(), "Acme");
}

TEST(IntegrationSettingsTest, MistypedValuesAndBadDatesFail) {
  EXPECT_THROW((void)XeroSettings::fromJson(Json::parse(R"({"isEnabled":"yes"})")), JsonTypeError);
  EXPECT_THROW((void)XeroSettings::fromJson(Json::parse(R"({"customSettings":[]})")), JsonTypeError);
  // An empty date is not treated as an absent one: leaving the key out gives nullopt, but ""
  // throws.
  EXPECT_THROW((void)XeroSettings::fromJson(Json::parse(R"({"updatedAt":""})")), DateFormatError);
  // The expression covers both the parse and the accessor, so the test holds whichever of the two
  // notices the number.
  EXPECT_THROW((void)XeroSettings::fromJson(Json::parse(R"({"customSettings":{"tenantName":3}})")).tenantName(),
               JsonTypeError);
}

TEST(IntegrationSettingsTest, MappingsAreReadOnlyFromAList) {
  // Splices the given text in as the value of customSettings, so it has to be a complete JSON
  // object.
  const auto fromCustom = [](const char* custom) {
    return FergusSettings::fromJson(Json::parse(std::string(R"({"customSettings":)") + custom + "}"))
        .lineItemTypeMappings();
  };
  // A value that is no list counts as having no mappings, yet a list with an entry that is no
  // object throws, as the last check shows.
  EXPECT_TRUE(fromCustom(R"({"lineItemTypeMappings":"MATERIAL=C1"})").empty());
  const auto mappings = fromCustom(R"({"lineItemTypeMappings":[{"lineItemType":"MATERIAL","targetCostCode":"C1"}]})");
  ASSERT_EQ(mappings.size(), 1U);
  EXPECT_FALSE(mappings[0].isDefault());
  EXPECT_EQ(mappings[0].toString(),
            "LineItemTypeMapping(lineItemType: MATERIAL, targetCostCode: C1, isDefault: false)");
  const LineItemTypeMapping same("MATERIAL", "C1");
  EXPECT_EQ(mappings[0], same);
  // Equal mappings must hash alike, or hashed containers would miss them.
  EXPECT_EQ(mappings[0].hashCode(), same.hashCode());
  EXPECT_THROW((void)fromCustom(R"({"lineItemTypeMappings":[1]})"), JsonTypeError);
}

TEST(IntegrationSettingsTest, DescriptorsReportTheirSettingsOrTheirOwnDefaults) {
  const FergusIntegration bare = FergusIntegration::fromSettings(nullptr);
  EXPECT_EQ(bare.displayName(), "Fergus");
  EXPECT_EQ(bare.instanceId(), "");
  EXPECT_FALSE(bare.isEnabled() || bare.isConfigured() || bare.isDefault());
  EXPECT_EQ(bare.icon(), U'\uE062');
  const auto settings = std::make_shared<const MyobSettings>(
      MyobSettings::fromJson(Json::parse(R"({"displayName":"Books","instanceId":"i1","isEnabled":true})")));
  const MyobIntegration myob = MyobIntegration::fromSettings(settings);
  EXPECT_EQ(myob.displayName(), "Books");
  EXPECT_EQ(myob.instanceId(), "i1");
  EXPECT_TRUE(myob.isEnabled());
  // Compares pointers: the descriptor hands back the very settings object it was given, not an
  // equal copy.
  EXPECT_EQ(myob.settings(), settings);
  // MYOB settings are accepted by the compiler here, so the wrong provider is caught at run time.
  EXPECT_THROW((void)XeroIntegration::fromSettings(settings), std::invalid_argument);
}

// An answer without a success key must not pass for a finished export, so the flag defaults to
// false.
TEST(IntegrationSettingsTest, AnEmptyExportAnswerIsAnUnsuccessfulOne) {
  const FergusExportResponse fergus = FergusExportResponse::fromJson(Json::object());
  EXPECT_FALSE(fergus.success());
  EXPECT_EQ(fergus.message(), "");
  EXPECT_TRUE(fergus.metadata().empty());
  EXPECT_EQ(fergus.fergusJobId(), std::nullopt);
  EXPECT_EQ(MyobExportResponse::fromJson(Json::parse(R"({"success":true,"myobInvoiceUid":"u"})")).myobInvoiceUid(),
            "u");
  EXPECT_THROW((void)MyobExportResponse::fromJson(Json::parse(R"({"invoiceNumber":7})")), JsonTypeError);
}

}  // namespace
}  // namespace tessarel::integration_settings_test
