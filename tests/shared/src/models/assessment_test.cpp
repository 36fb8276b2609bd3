/*
 * Covers the assessment record: decoding, defaults, derived damage value, writing back, and the
 * questions asked of its access list. A record built in code starts with rates and a currency,
 * while a decoded one holds only what the wire gave, so the tests keep the two paths apart. Errors
 * surface as a JSON type error or, for dates, a date format error. The access-list tests need no
 * JSON and build their entries with a small helper.
 */
#include "shared/src/models/assessment.h"

#include <gtest/gtest.h>

#include <any>

#include "shared/src/models/assessment_image.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace tessarel::assessment_test {
namespace {

Assessment assessmentDecode(const std::string& wire) { return Assessment::fromJson(Json::parse(wire)); }

// Without a user id the entry keeps a null user, which the owner and admin lookups below have to
// cope with.
std::shared_ptr<UserRole> role(Role::Value value, std::optional<std::string> userId) {
  auto userRole = std::make_shared<UserRole>("r");
  userRole->role = value;
  if (userId) userRole->user = std::make_shared<User>(*userId);
  return userRole;
}

TEST(AssessmentTest, AnIdAloneDecodesWithoutDefaultsWhileCodeGetsThem) {
  // Defaults must stay out of decoding: a rate filled in here would be written back as if the wire
  // had sent it.
  const Assessment decoded = assessmentDecode(R"({"id":"a"})");
  EXPECT_TRUE(decoded.images.empty());
  EXPECT_TRUE(decoded.lineItems.empty());
  EXPECT_EQ(decoded.labourRate, std::nullopt);
  EXPECT_EQ(decoded.marginRate, std::nullopt);
  EXPECT_EQ(decoded.currency, std::nullopt);
  EXPECT_EQ(decoded.status, std::nullopt);

  const Assessment built("a");
  EXPECT_EQ(built.currency, "NZD");
  EXPECT_EQ(built.labourRate, 50.0);
  EXPECT_EQ(built.materialRate, 100.0);
  EXPECT_EQ(built.marginRate, 1.3);
  Assessment named("a");
  named.name = "Job";
  EXPECT_EQ(named.toJson().dump(),
            R"({"id":"a","name":"Job","labourRate":50.0,"materialRate":100.0,"marginRate":1.3,"currency":"NZD"})");
}

TEST(AssessmentTest, RatesReadNumbersOrNumericTextAndNeverFail) {
  // Numeric text is trimmed and parsed, so " 65.5 " gives 65.5. Other kinds, such as true or an
  // object, leave the rate unset without failing the decode.
  const struct {
    const char* rate;
    std::optional<double> value;
  } cases[] = {
      {R"(" 65.5 ")", 65.5}, {"65", 65.0}, {R"("abc")", std::nullopt}, {"true", std::nullopt}, {"{}", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rate);
    EXPECT_EQ(assessmentDecode(std::string(R"({"id":"a","labourRate":)") + c.rate + "}").labourRate, c.value);
  }
  // Cents are whole numbers, so the fraction is cut off and 12.7 becomes 12.
  EXPECT_EQ(assessmentDecode(R"({"id":"a","contractSumCents":12.7})").contractSumCents, 12);
}

TEST(AssessmentTest, TheDamageValueSumsTheImagesPricedLineItems) {
  // The first image adds its cost of 100. The second prices 10 x 3 = 30, divides by 1 - 0.25 to
  // reach 40, and takes off the 10 percent discount to leave 36. The unpriced item adds nothing,
  // so the total is 136.
  const std::string images =
      R"("images":[{"id":"i1","lineItems":[{"cost":100}]},)"
      R"({"id":"i2","lineItems":[{"unitPrice":10,"quantity":3,"margin":0.25,"discount":0.1},{"name":"unpriced"}]}])";
  EXPECT_NEAR(*assessmentDecode(R"({"id":"a",)" + images + "}").damageValue, 136.0, 1e-9);
  // The line items price to zero here, and the record's own 7 is expected.
  EXPECT_EQ(
      assessmentDecode(R"({"id":"a","damageValue":7,"images":[{"id":"i","lineItems":[{"cost":0}]}]})").damageValue,
      7.0);
  // A margin of 1 would make the divisor 1 - 1 = 0, so this case expects the record's own value,
  // which may also arrive as the text "7".
  EXPECT_EQ(
      assessmentDecode(
          R"({"id":"a","damageValue":"7","images":[{"id":"i","lineItems":[{"unitPrice":5,"quantity":1,"margin":1}]}]})")
          .damageValue,
      7.0);
  const Assessment assessment = assessmentDecode(R"({"id":"a",)" + images + "}");
  // The derived total is neither written to JSON nor reachable by field name, so it never comes
  // back as if it were stored data.
  EXPECT_FALSE(assessment.toJson().contains("damageValue"));
  EXPECT_FALSE(assessment["damageValue"].has_value());
}

TEST(AssessmentTest, ADecodedRecordWritesBackOnlyWhatItRead) {
  EXPECT_EQ(assessmentDecode(R"({"id":"a","name":"n"})").toJson().dump(), R"({"id":"a","name":"n"})");
  const char* full =
      R"({"id":"a","status":"IN_PROGRESS","name":"n","description":"d","summary":"s","category":"c",)"
      R"("dateInspected":"2024-05-01T10:00:00.000Z","weather":"w","tags":"t","labourRate":60.0,"materialRate":1.0,)"
      R"("marginRate":1.2,"taxRate":0.15,"taxName":"GST","currency":"AUD","currencySymbol":"$","country":"AU",)"
      R"("unitSystem":"metric","contractSumCents":100,"projectCode":"P","operatingType":"o",)"
      R"("images":[{"id":"i","isChecked":null}],"metadata":"{}","reports":[{"id":"r"}],)"
      R"("snapshots":[{"id":"s","name":"old"}],"quoteRequests":[{"id":"q","title":"","status":"OPEN",)"
      R"("createdAt":"2024-05-01T10:00:00.000Z","contractorCount":0,"submittedCount":0}],)"
      R"("submittedAt":"2024-05-02T10:00:00.000Z","warningMessage":"x","batchJobId":"b","starred":true})";
  const Assessment assessment = assessmentDecode(full);
  const Json json = assessment.toJson();
  EXPECT_EQ(json["reports"][0]["id"], "r");
  EXPECT_EQ(json["snapshots"][0].dump(), R"({"id":"s","name":"old"})");
  // Reading the written form again and writing it once more must change nothing. The comparison is
  // between JSON values, not with the literal above.
  EXPECT_EQ(assessmentDecode(json.dump()).toJson(), json);
  EXPECT_EQ(std::any_cast<std::string>(assessment["currency"]), "AUD");
}

TEST(AssessmentTest, ASingleReportWinsOverTheList) {
  const Assessment assessment =
      assessmentDecode(R"({"id":"a","report":{"id":"one"},"reports":[{"id":"x"},{"id":"y"}]})");
  // The size has to be asserted first, since the next line indexes the list.
  ASSERT_EQ(assessment.reports.size(), 1u);
  EXPECT_EQ(assessment.reports[0]->id, "one");
}

TEST(AssessmentTest, MalformedInputFailsTheDecode) {
  // The id is required and must be text. Unlike the rates, the cents field refuses numeric text,
  // and a line item list nested in an image fails the whole assessment when it is an object.
  const char* const wires[] = {R"({})",
                               R"({"id":1})",
                               R"({"id":"a","name":1})",
                               R"({"id":"a","starred":"yes"})",
                               R"({"id":"a","images":{}})",
                               R"({"id":"a","images":[{"id":"i","lineItems":{}}]})",
                               R"({"id":"a","contractSumCents":"12"})",
                               R"({"id":"a","event":"e"})"};
  for (const char* wire : wires) {
    SCOPED_TRACE(wire);
    EXPECT_THROW((void)assessmentDecode(wire), JsonTypeError);
  }
  // Dates fail with their own error type, so a handler for type errors alone would not catch this.
  EXPECT_THROW((void)assessmentDecode(R"({"id":"a","dateInspected":"yesterday"})"), DateFormatError);
}

TEST(AssessmentTest, AnImageThatHoldsItsAssessmentIsWrittenBackById) {
  auto assessment = std::make_shared<Assessment>(assessmentDecode(R"({"id":"a"})"));
  auto image = std::make_shared<AssessmentImage>();
  image->id = "i";
  // Image and assessment now own each other. Writing must stop at the assessment's id, or it would
  // recurse without end.
  image->assessment = assessment;
  assessment->images = {image};
  EXPECT_EQ(assessment->toJson().dump(),
            R"({"id":"a","images":[{"id":"i","isChecked":null,"assessment":{"id":"a"}}]})");
  // Breaks the ownership cycle; the shared pointers would otherwise keep both records alive after
  // the test.
  assessment->images.clear();
}

TEST(AssessmentTest, OwnersAndAdminsAreFoundInTheAccessList) {
  Assessment assessment("a");
  // With no owner in the list, the first admin, u1, stands in for one.
  assessment.userRoles = {role(Role::user, "u0"), role(Role::admin, "u1"), role(Role::admin, "u2")};
  EXPECT_EQ(assessment.ownerUser()->id, "u1");
  EXPECT_EQ(assessment.adminUsers().size(), 2u);
  EXPECT_TRUE(assessment.isAdmin(User("u2")));
  EXPECT_FALSE(assessment.isAdmin(User("u0")));

  // An owner entry without a user is passed over for u3 by the owner lookup, yet it still takes a
  // place in the admin list as a null pointer. Callers that walk that list have to check its
  // elements.
  assessment.userRoles = {role(Role::owner, std::nullopt), role(Role::admin, "u3")};
  EXPECT_EQ(assessment.ownerUser()->id, "u3");
  EXPECT_EQ(assessment.adminUsers()[0], nullptr);

  assessment.userRoles = {role(Role::guest, "g"), role(Role::editor, "e"), role(Role::manager, "m"),
                          role(Role::viewer, "v")};
  EXPECT_EQ(assessment.ownerUser(), nullptr);
  EXPECT_FALSE(assessment.isAdmin(User("g")));
  assessment.getAssessmentUsers().clear();
  EXPECT_TRUE(assessment.userRoles.empty());
}

}  // namespace
}  // namespace tessarel::assessment_test
