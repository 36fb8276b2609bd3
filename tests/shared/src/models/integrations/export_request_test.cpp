// The export request bodies and the settings records as the integrations client reads and writes them.

#include "shared/src/models/integrations/export_request.h"

#include <gtest/gtest.h>

#include "shared/src/models/integrations/fergus_auth.h"
#include "shared/src/models/integrations/generic_integration_settings.h"

namespace tessarel {
namespace {

// Each row compares compact JSON text, so key order counts as well as values. A part with no value
// is left out, and the overrides object goes too when nothing is chosen. For fergus, a given text
// that is no usable integer is still written, as 0: the first row drops siteId, which is none, but
// turns the job id x into 0.
TEST(ExportRequestTest, EachBodyKeepsItsKeyOrderAndLeavesOutWhatIsNotChosen) {
  // Means a choice that was not made, unlike an empty string, which fergus writes as 0 and
  // quickbooks sends as it is.
  const std::optional<std::string> none;
  const struct {
    const char* label;
    std::shared_ptr<const ExportRequest> request;
    std::string body;
  } cases[] = {
      {"fergus ids as integers, junk as 0", std::make_shared<FergusExportRequest>("A", "12", none, "x"),
       R"({"assessmentId":"A","overrides":{"customerId":12,"jobId":0}})"},
      {"fergus in canonical order, negative and out of range",
       std::make_shared<FergusExportRequest>("A", "99999999999999999999", "-4", ""),
       R"({"assessmentId":"A","overrides":{"customerId":0,"siteId":-4,"jobId":0}})"},
      {"fergus with nothing chosen", std::make_shared<FergusExportRequest>("A", none, none, none),
       R"({"assessmentId":"A"})"},
      {"xero is flat", std::make_shared<XeroExportRequest>("A", "c", "200", "OUTPUT"),
       R"({"assessmentId":"A","contactId":"c","accountCode":"200","taxType":"OUTPUT"})"},
      {"xero with nothing chosen", std::make_shared<XeroExportRequest>("A", none, none, none),
       R"({"assessmentId":"A"})"},
      {"quickbooks keeps an empty group-by", std::make_shared<QuickBooksExportRequest>("A", "c", none, "t", ""),
       R"({"assessmentId":"A","overrides":{"customerId":"c","taxCodeRef":"t","groupBy":""}})"},
      {"quickbooks with nothing chosen", std::make_shared<QuickBooksExportRequest>("A", none, none, none, none),
       R"({"assessmentId":"A"})"},
      {"myob", std::make_shared<MyobExportRequest>("A", "c", "a", "t", "section"),
       R"({"assessmentId":"A","overrides":{"customerUid":"c","accountUid":"a","taxCodeUid":"t","groupBy":"section"}})"},
      {"myob with nothing chosen", std::make_shared<MyobExportRequest>("A", none, none, none, none),
       R"({"assessmentId":"A"})"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.label);
    EXPECT_EQ(row.request->toJson().dump(), row.body);
  }
}

// Unlike the export bodies, which drop a missing value, the credential keeps its apiToken key and
// writes null.
TEST(ExportRequestTest, TheFergusCredentialSendsNullWithoutAToken) {
  EXPECT_EQ(FergusAuth{}.toJson().dump(), R"({"integrationId":"fergus","apiToken":null})");
  EXPECT_EQ(FergusAuth{"t"}.toJson().dump(), R"({"integrationId":"fergus","apiToken":"t"})");
}

// The id argument, when given, picks the settings type ahead of the record's own integrationId.
// Trimming and lower-casing serve that choice only: integrationId() still returns the record's
// text as it came, so it can even name another kind than the type, as with xero below.
TEST(IntegrationSettingsParseTest, TheKindFollowsTheTrimmedLowerCasedIdAndAGivenIdWins) {
  const auto fergus = integrationSettingsFromJson(Json::parse(R"({"integrationId":" Fergus","displayName":"B"})"));
  ASSERT_NE(dynamic_cast<const FergusSettings*>(fergus.get()), nullptr);
  EXPECT_EQ(fergus->integrationId(), " Fergus");
  const auto xero = integrationSettingsFromJson(Json::parse(R"({"integrationId":"fergus"})"), "xero");
  ASSERT_NE(dynamic_cast<const XeroSettings*>(xero.get()), nullptr);
  EXPECT_EQ(xero->integrationId(), "fergus");
  const auto quickBooks = integrationSettingsFromJson(Json::object(), "QUICKBOOKS");
  ASSERT_NE(dynamic_cast<const QuickBooksSettings*>(quickBooks.get()), nullptr);
  EXPECT_EQ(quickBooks->displayName(), "QuickBooks");
  // A number as the id throws, and so does an unreadable date in a typed record, whereas the
  // generic record in the next test reads the same date text as unset.
  EXPECT_THROW((void)integrationSettingsFromJson(Json::parse(R"({"integrationId":3})")), JsonTypeError);
  EXPECT_THROW((void)integrationSettingsFromJson(Json::parse(R"({"updatedAt":"soon"})"), "quickbooks"),
               DateFormatError);
}

// An id with no settings type of its own gives the generic record, which trims the id it stores,
// reads customSettings of the wrong type as empty and an unreadable date as unset.
TEST(IntegrationSettingsParseTest, AGenericRecordIsLenientAndWritesItsOtherKeysBackFirst) {
  const auto generic = integrationSettingsFromJson(Json::parse(
      R"({"region":"nz","integrationId":" acme ","customSettings":[1],"updatedAt":"soon","isEnabled":true,"n":2})"));
  const auto* record = dynamic_cast<const GenericIntegrationSettings*>(generic.get());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->integrationId(), "acme");
  EXPECT_TRUE(record->customSettings().empty());
  EXPECT_EQ(record->updatedAt(), std::nullopt);
  // region and n come first, in their incoming order, although integrationId stood between them.
  // The known keys follow with defaults filled in, and the unreadable date is not written back.
  EXPECT_EQ(record->toJson().dump(),
            R"({"region":"nz","n":2,"integrationId":"acme","instanceId":"","displayName":"","isEnabled":true,)"
            R"("isConfigured":false,"isDefault":false,"customSettings":{}})");
  const auto fallback = integrationSettingsFromJson(Json::object(), " Other ");
  EXPECT_EQ(fallback->integrationId(), "Other");
}

// The date is parsed and written anew, so it gains milliseconds: 10:00:00Z comes back as
// 10:00:00.000Z.
TEST(IntegrationSettingsParseTest, ATypedRecordWritesTheEightKeysWithTheDateOnlyWhenSet) {
  const auto myob = integrationSettingsFromJson(
      Json::parse(R"({"integrationId":"myob","isDefault":true,"updatedAt":"2026-05-01T10:00:00Z"})"));
  EXPECT_EQ(myob->toJson().dump(),
            R"({"integrationId":"myob","instanceId":"","displayName":"MYOB","isEnabled":false,"isConfigured":false,)"
            R"("isDefault":true,"customSettings":{},"updatedAt":"2026-05-01T10:00:00.000Z"})");
  EXPECT_FALSE(integrationSettingsFromJson(Json::object(), "xero")->toJson().contains("updatedAt"));
}

}  // namespace
}  // namespace tessarel
