/*
 * Checks how enumerations are read from wire text and written back. Seven of them share the
 * template expectWireRules, which walks the members and then feeds in absent, empty and foreign
 * text to reach the fallback. The user role status is tested apart because it has no fallback and
 * gives an empty optional instead. The remaining tests pin single spellings, labels and
 * descriptions that the shared rules do not cover.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "shared/src/models/assessment_type.h"
#include "shared/src/models/claim_step.h"
#include "shared/src/models/content_format.h"
#include "shared/src/models/property_type.h"
#include "shared/src/models/role.h"
#include "shared/src/models/user_role_status.h"
#include "shared/src/models/user_role_type.h"
#include "shared/src/models/user_type.h"

namespace tessarel::account_enumerations_test {
namespace {

// Works on a copy. The cast to unsigned char is needed because std::tolower has undefined
// behaviour for negative char values other than EOF.
std::string lower(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return result;
}

// One body for the enumerations with a fallback member: every member reads back from its wire value in any
// letter case; none, "" and a stranger give the fallback, which is written as its own wire value.
template <class Enum, class Parse>
void expectWireRules(Parse parse, Enum fallback) {
  for (const Enum member : Enum::values()) {
    EXPECT_EQ(parse(member.toJson()), member) << member.toJson();
    // The wire value itself was read above; its lower-case form must lead to the same member, so
    // "DECLINED"-style and camel-case values are both matched without regard to case.
    EXPECT_EQ(parse(lower(member.toJson())), member) << member.toJson();
  }
  for (const std::optional<std::string_view> text :
       {std::optional<std::string_view>(), std::optional<std::string_view>(""),
        std::optional<std::string_view>("NOT_A_MEMBER")}) {
    EXPECT_EQ(parse(text), fallback) << text.value_or("(none)");
  }
  // dump() puts quotes around a JSON string, so the expected text needs them too. It shows that
  // unknown text is not kept: after a read and a write, the fallback's wire value stands in its
  // place.
  EXPECT_EQ(Json(parse("not a member")).dump(), "\"" + std::string(fallback.toJson()) + "\"");
}

TEST(AccountEnumerationsTest, EachEnumerationReadsCaseBlindAndFallsBackToItsDefault) {
  // The generic lambda passes on strings, views and empty optionals as they come, so one template
  // body can drive differently named readers such as ClaimStep::fromJsonString below.
  expectWireRules<Role>([](auto text) { return Role::fromString(text); }, Role::guest);
  expectWireRules<UserRoleType>([](auto text) { return UserRoleType::fromString(text); }, UserRoleType::property);
  expectWireRules<UserType>([](auto text) { return UserType::fromString(text); }, UserType::contractor);
  expectWireRules<PropertyType>([](auto text) { return PropertyType::fromString(text); }, PropertyType::residential);
  expectWireRules<ClaimStep>([](auto text) { return ClaimStep::fromJsonString(text); }, ClaimStep::describe);
  expectWireRules<ContentFormat>([](auto text) { return ContentFormat::fromString(text); }, ContentFormat::markdown);
  expectWireRules<AssessmentType>([](auto text) { return AssessmentType::fromString(text); },
                                  AssessmentType::damageAssessment);
}

TEST(AccountEnumerationsTest, AMissingOrUnknownRoleIsGuest) {
  EXPECT_EQ(Role::fromString(std::nullopt), Role::guest);
  EXPECT_EQ(Role::fromString("SUPERUSER"), Role::guest);
  EXPECT_EQ(Role::fromString("Owner"), Role::owner);
  EXPECT_EQ(Role(Role::owner).toString(), "Role.owner");
}

TEST(AccountEnumerationsTest, SeparatorsInsideWireValuesAreNotForgiven) {
  // Folding the case is the only leniency. The underscore makes this text a stranger, so it falls
  // back to property, whereas "assessmentFile" matches.
  EXPECT_EQ(UserRoleType::fromString("ASSESSMENT_FILE"), UserRoleType::property);
  EXPECT_EQ(UserRoleType::fromString("assessmentFile"), UserRoleType::assessmentFile);
  EXPECT_EQ(AssessmentType::fromString("BASIC_ASSESSMENT"), AssessmentType::damageAssessment);
  EXPECT_EQ(UserType::fromString("insurance-agent"), UserType::contractor);
}

TEST(AccountEnumerationsTest, AnUnknownUserRoleStatusIsNoStatusAtAll) {
  for (const std::optional<std::string_view> text :
       {std::optional<std::string_view>(), std::optional<std::string_view>(""),
        std::optional<std::string_view>("waiting")}) {
    // With no fallback member, unknown text must stay distinguishable from a real status, so
    // callers have to handle nullopt.
    EXPECT_EQ(UserRoleStatus::fromString(text), std::nullopt) << text.value_or("(none)");
  }
  EXPECT_EQ(UserRoleStatus::fromString("pending"), UserRoleStatus::pending);
  EXPECT_EQ(UserRoleStatus(UserRoleStatus::declined).toJson(), "DECLINED");
}

TEST(AccountEnumerationsTest, AssessmentTypesShowTheirLabels) {
  // toString gives the display label here, unlike Role, whose toString gives "Role.owner". It is
  // therefore no substitute for the wire value.
  EXPECT_EQ(AssessmentType::fromString("BASICASSESSMENT").toString(), "Rapid Assessment");
  EXPECT_EQ(AssessmentType::fromString("basicassessment"), AssessmentType::basicAssessment);
  EXPECT_EQ(AssessmentType(AssessmentType::projectManagement).label(), "Project Management");
}

TEST(AccountEnumerationsTest, AnUnknownClaimStepStandsAtDescribeWithItsDescription) {
  const ClaimStep step = ClaimStep::fromJsonString("LOST");
  EXPECT_EQ(step, ClaimStep::describe);
  // The description belongs to the step that was fallen back to; nothing of the unknown "LOST" is
  // left in the result.
  EXPECT_EQ(step.description(),
            "Tell us what happened in your own words. Our AI assistant will guide you through the process.");
  EXPECT_EQ(ClaimStep(ClaimStep::submitted).description(),
            "Your claim has been successfully submitted and is being processed.");
  EXPECT_EQ(ClaimStep(ClaimStep::review).toString(), "ClaimStep.review");
}

}  // namespace
}  // namespace tessarel::account_enumerations_test
