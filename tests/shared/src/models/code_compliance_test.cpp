/*
 * Checks how compliance and edit log records are read from JSON and written back. The main concern
 * is what survives the round trip: absent values stay absent, unknown enumeration text falls back
 * to a member, and dates keep their zone. Expected JSON is compared as dumped text, so key order
 * and omitted keys count too.
 */
#include "shared/src/models/code_compliance.h"

#include <gtest/gtest.h>

#include <any>

#include "shared/src/models/edit_log.h"
#include "shared/src/models/user.h"

namespace tessarel::code_compliance_test {
namespace {

TEST(CodeComplianceTest, MissingCategoryAndStatusStayNoneWhileUnknownTextFallsBack) {
  const auto bare = CodeCompliance::fromJson(Json::object());
  EXPECT_EQ(bare.toJson().dump(), R"({"id":"","code":""})");
  const auto lower = CodeCompliance::fromJson(Json::parse(R"({"id":"c","code":"E2","status":"non_compliant"})"));
  EXPECT_EQ(lower.status, ComplianceStatus::nonCompliant);
  EXPECT_EQ(lower.toJson().dump(), R"({"id":"c","code":"E2","status":"NON_COMPLIANT"})");
  // Present but unknown text picks a fallback member, whereas the empty object above leaves both
  // fields unset.
  const auto unknown = CodeCompliance::fromJson(Json::parse(R"({"status":"maybe","category":"odd"})"));
  EXPECT_EQ(unknown.status, ComplianceStatus::required);
  EXPECT_EQ(unknown.category, ComplianceCategory::general);
  // This text form shows unset fields as null and the status by its member name, not by the wire
  // text NON_COMPLIANT.
  EXPECT_EQ(lower.toString(),
            "CodeCompliance(code: E2, description: null, category: null, status: ComplianceStatus.nonCompliant)");
  // The subscript returns a std::any, and any_cast throws unless the type named here is exactly
  // the one held.
  EXPECT_EQ(std::any_cast<std::string>(lower["id"]), "c");
  EXPECT_THROW((void)CodeCompliance::fromJson(Json::parse(R"({"code":1})")), JsonTypeError);
}

TEST(CodeComplianceTest, AnUnknownCategoryKeepsItsTextBesideTheFallback) {
  // The raw text is what tells a fallback from a real match: "Plumbing" and "GENERAL" both give
  // general, but only "Plumbing" leaves a raw value. Empty text counts as unknown, so its raw
  // value is "" and not nullopt.
  struct Case {
    const char* json;
    std::optional<ComplianceCategory> category;
    std::optional<std::string> raw;
  };
  const Case cases[] = {
      {R"({"category":"Plumbing"})", ComplianceCategory::general, "Plumbing"},
      {R"({"category":""})", ComplianceCategory::general, ""},
      {R"({"category":"specific"})", ComplianceCategory::specific, std::nullopt},
      {R"({"category":"GENERAL"})", ComplianceCategory::general, std::nullopt},
      {R"({"category":null})", std::nullopt, std::nullopt},
      {R"({})", std::nullopt, std::nullopt},
  };
  for (const Case& c : cases) {
    const auto compliance = CodeCompliance::fromJson(Json::parse(c.json));
    EXPECT_EQ(compliance.category, c.category) << c.json;
    EXPECT_EQ(compliance.rawCategory, c.raw) << c.json;
  }
  // The raw text goes back as it came, in the one "category" key; a member's text is written as the member.
  const std::pair<const char*, const char*> written[] = {
      {R"({"category":"Plumbing","status":"COMPLIANT"})",
       R"({"id":"","code":"","category":"Plumbing","status":"COMPLIANT"})"},
      {R"({"category":""})", R"({"id":"","code":"","category":""})"},
      {R"({"category":"specific"})", R"({"id":"","code":"","category":"SPECIFIC"})"},
      {R"({"category":null})", R"({"id":"","code":""})"},
  };
  for (const auto& [in, out] : written) EXPECT_EQ(CodeCompliance::fromJson(Json::parse(in)).toJson().dump(), out) << in;
  // Leniency covers unknown text only; a category of another JSON type is refused.
  EXPECT_THROW((void)CodeCompliance::fromJson(Json::parse(R"({"category":3})")), JsonTypeError);
}

TEST(CodeComplianceTest, EditLogsKeepTheirDatesZone) {
  const auto log = EditLog::fromJson(Json::parse(
      R"({"id":"e","user":{"id":null},"createdAt":"2024-05-01T10:00:00Z","updatedAt":"2024-05-01T10:00:00.5"})"));
  // A user object whose id is null is read as no user at all, so toJson() leaves the key out.
  EXPECT_EQ(log.user, nullptr);
  // The Z is written back only for the date that came with one, and the fraction is padded to
  // three digits: ".5" becomes ".500".
  EXPECT_EQ(log.toJson().dump(),
            R"({"id":"e","createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-05-01T10:00:00.500"})");
  const auto withUser = EditLog::fromJson(Json::parse(R"({"user":{"id":"u"}})"));
  ASSERT_NE(withUser.user, nullptr);
  // The user type appears although the input had none, because the nested user writes its default.
  EXPECT_EQ(withUser.toJson().dump(), R"({"id":"","user":{"id":"u","userType":"CONTRACTOR"}})");
  EXPECT_THROW((void)EditLog::fromJson(Json::parse(R"({"user":"u"})")), JsonTypeError);
}

}  // namespace
}  // namespace tessarel::code_compliance_test
