/*
 * Checks how an assessment form becomes a create or edit request body, how stored metadata text
 * becomes editable rows, and how a submission carries an assessment, its property and its user
 * grants through failures. The body tests call plain functions and compare the dumped JSON as
 * text, so key order counts as well as content. The submission tests run each operation to
 * completion against a fake backend, then read back the requests it recorded. One submission
 * object serves a whole test, because it remembers what already succeeded and a later call
 * continues from there.
 */
#include "app/services/handlers/assessment_creation_submission.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel {
namespace {

// The date is a local midnight, which is why day 7 appears in the expected bodies as
// 2025-03-07T00:00:00.000 with no zone suffix.
AssessmentCreationForm formOn(int day) {
  AssessmentCreationForm form;
  form.dateInspected = DateTime::local(2025, 3, day);
  return form;
}

std::shared_ptr<User> member(const std::string& id) { return std::make_shared<User>(id, id + "@b.nz", "M", id); }

TEST(AssessmentCreationBodyTest, TheCreateBodyNamesAnUnnamedAssessmentByItsCategory) {
  AssessmentCreationForm unnamed = formOn(7);
  unnamed.category = AssessmentType::basicAssessment;
  // A tax name made of spaces counts as missing and its key is left out, like the unset weather
  // and tax rate. The description is different: its key is sent even when the text is empty.
  unnamed.taxName = "  ";
  // The category is left alone here, so DAMAGEASSESSMENT in the expected body is the form's
  // default.
  AssessmentCreationForm full = formOn(7);
  full.name = "Hall";
  full.description = "Leak";
  full.weather = "Fine";
  full.taxName = " VAT ";
  full.taxRate = 0.125;
  EXPECT_EQ(assessmentCreateBody(unnamed).dump(),
            R"({"name":"Rapid Assessment","category":"BASICASSESSMENT","dateInspected":"2025-03-07T00:00:00.000",)"
            R"("description":"","status":"DRAFT"})");
  EXPECT_EQ(assessmentCreateBody(full).dump(),
            R"({"name":"Hall","category":"DAMAGEASSESSMENT","dateInspected":"2025-03-07T00:00:00.000",)"
            R"("description":"Leak","weather":"Fine","taxName":"VAT","taxRate":0.125,"status":"DRAFT"})");
}

TEST(AssessmentCreationBodyTest, ATypedPropertyIsMadeOnlyFromShownDetailsWithANameOrAddress) {
  AssessmentCreationForm form = formOn(7);
  form.addressText = "1 Bay";
  // An address alone makes no property while the details are hidden.
  EXPECT_FALSE(typedPropertyOf(form));
  form.detailsShown = true;
  // The picked address takes precedence over the typed "1 Bay".
  form.pickedAddress = "1 Bay Rd, Auckland";
  form.yearBuilt = "1975";
  // Text that is not a number leaves this one field without a value; the property is still made
  // from the rest.
  form.bedrooms = "three";
  form.squareMeter = "120.5";
  const std::optional<NewProperty> typed = typedPropertyOf(form);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->address, "1 Bay Rd, Auckland");
  EXPECT_EQ(typed->yearBuilt, 1975);
  EXPECT_EQ(typed->bedrooms, std::nullopt);
  EXPECT_EQ(typed->squareMeter, 120.5);
  // No line above sets a room height, so 2.4 is a default.
  EXPECT_EQ(typed->roomHeight, 2.4);
  EXPECT_EQ(typed->name, std::nullopt);
  // Choosing an existing property rules out a typed one, even though all the details are still
  // filled in.
  form.selectedProperty = std::make_shared<Property>("p1");
  EXPECT_FALSE(typedPropertyOf(form));
}

TEST(AssessmentCreationBodyTest, TheEditBodyCarriesTheMetadataAsTextAndTheTaxNameEvenEmpty) {
  Assessment editing("a1");
  editing.property = std::make_shared<Property>("p1");
  AssessmentCreationForm form = formOn(7);
  form.propertyName = "Bay";
  // Keys are trimmed, a row with a blank key is dropped, and a later duplicate replaces an earlier
  // one. Here " scope " and "scope" become the same key, so "Walls" is what remains.
  form.metadataRows = {{" scope ", "Roof"}, {"", "dropped"}, {"scope", "Walls"}};
  // The metadata travels as a string holding serialised JSON, not as a nested object, hence the
  // escaped quotes. The tax name is sent even when empty, which the create body does not do.
  EXPECT_EQ(assessmentEditBody(form, editing).dump(),
            R"({"name":"","description":"","dateInspected":"2025-03-07T00:00:00.000","category":"DAMAGEASSESSMENT",)"
            R"("taxName":"","property":{"id":"p1","name":"Bay","address":"","propertyOwner":"","country":null,)"
            R"("propertyType":"RESIDENTIAL"},"metadata":"{\"scope\":\"Walls\"}"})");
  form.metadataRows.clear();
  EXPECT_EQ(assessmentEditBody(form, Assessment("a2"))["metadata"], "{}");
}

class AssessmentMetadataRowsTest : public test::ProvidersTest {};

TEST_F(AssessmentMetadataRowsTest, RowsFollowTheObjectAndUnreadableTextGivesOneEmptyRow) {
  Assessment assessment("a1");
  // The values cover three JSON kinds: text is taken as it is, the number 2 becomes "2", and null
  // becomes empty text. The keys are not in alphabetical order, so the check also shows that the
  // rows keep the order of the text.
  assessment.metadata = R"({"scope":"Roof","version":2,"date":null})";
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(metadataRowsOf(assessment), (Rows{{"scope", "Roof"}, {"version", "2"}, {"date", ""}}));
  // Unreadable text is logged with the assessment's id and gives one blank row instead of an empty
  // list.
  assessment.metadata = "{broken";
  EXPECT_EQ(metadataRowsOf(assessment), (Rows{{"", ""}}));
  EXPECT_TRUE(lastRecordMatching(
      test::LogLine{.level = "error", .startsWith = "Failed to parse assessment metadata for a1: "}));
}

TEST_F(AssessmentMetadataRowsTest, MetadataNestedPastTheJsonBoundGivesOneEmptyRowAndALogThatQuotesNothing) {
  Assessment assessment("a1");
  const std::size_t depth = 100'000;
  // The brackets balance, so the text is well-formed JSON and its depth is the sole reason to
  // refuse it.
  assessment.metadata = R"({"scope":)" + std::string(depth, '[') + std::string(depth, ']') + "}";
  using Rows = std::vector<std::pair<std::string, std::string>>;
  EXPECT_EQ(metadataRowsOf(assessment), (Rows{{"", ""}}));
  EXPECT_TRUE(lastRecordMatching(
      test::LogLine{.level = "error", .startsWith = "Failed to parse assessment metadata for a1: "}));
  // A log line that echoed the metadata would contain a run of opening brackets. The failure
  // output is cut to 200 characters because such a line could be huge.
  for (const std::string& line : loggedMessages())
    EXPECT_EQ(line.find("[[["), std::string::npos) << line.substr(0, 200);
}

class AssessmentCreationSubmissionTest : public test::ProvidersTest {
 protected:
  AssessmentCreationSubmissionTest() {
    backend_.respond("POST", "/go-api/assessments", 200, "[]");
    // A created property comes back wrapped in a role record, so the id to attach is the nested p3
    // and not the role's r3.
    backend_.respond("POST", "/go-api/properties", 200, R"({"id":"r3","role":"OWNER","property":{"id":"p3"}})");
  }
  AssessmentCreationOutcome create(const AssessmentCreationForm& form, std::vector<std::shared_ptr<User>> users = {}) {
    return test::runUntilComplete(submission_.create(form, std::move(users)));
  }
  // Returns the bodies in the order the requests were made, so an index or back() picks out a
  // particular attempt.
  std::vector<std::string> bodies(const std::string& method, const std::string& path) const {
    std::vector<std::string> found;
    for (const auto& request : backend_.requests()) {
      if (request.method == method && request.path == path) found.push_back(request.body);
    }
    return found;
  }

  AssessmentCreationSubmission submission_{providerRef()};
};

TEST_F(AssessmentCreationSubmissionTest, ATypedPropertyIsPostedOnceAndAttachedAgainAfterAFailedCreate) {
  // The replies are used in turn: the first create is refused and the second succeeds.
  backend_.script("POST", "/go-api/assessments/create",
                  {test::FakeResponse{.status = 400, .body = R"({"message":"bad"})"},
                   test::FakeResponse{.body = R"({"id":"role","assessment":{"id":"a1"}})"}});
  AssessmentCreationForm form = formOn(7);
  form.detailsShown = true;
  // With the details shown, a property name is enough to make a typed property; no address is
  // needed.
  form.propertyName = "Bay";
  const AssessmentCreationOutcome failed = create(form);
  EXPECT_FALSE(failed.assessment);
  ASSERT_TRUE(failed.error);
  EXPECT_TRUE(failed.error->starts_with("Failed to create assessment: ")) << *failed.error;
  const AssessmentCreationOutcome made = create(form);
  ASSERT_TRUE(made.assessment);
  EXPECT_EQ(made.assessment->id, "a1");
  EXPECT_FALSE(made.error);
  // The property was stored before the first create failed, so the retry must reuse it; posting it
  // again would leave a duplicate.
  EXPECT_EQ(bodies("POST", "/go-api/properties").size(), 1U);
  const auto creates = bodies("POST", "/go-api/assessments/create");
  ASSERT_EQ(creates.size(), 2U);
  EXPECT_EQ(Json::parse(creates.back())["property"], (Json{{"id", "p3"}}));
}

TEST_F(AssessmentCreationSubmissionTest, TickedUsersAreGrantedInTurnSkippingThoseOnItAndAFailureLeadsToFinish) {
  // The created assessment already lists u-on as its owner, so that user needs no grant.
  backend_.respond("POST", "/go-api/assessments/create", 200,
                   R"({"id":"role","assessment":{"id":"a1","userRoles":[{"id":"o","role":"OWNER",)"
                   R"("user":{"id":"u-on"}}]}})");
  // Three replies for three posts: u1 is granted, u2 is refused, and the later finish grants u2.
  backend_.script("POST", "/go-api/assessments/a1/user-roles",
                  {test::FakeResponse{.body = R"({"id":"g1","role":"ADMIN","user":{"id":"u1"}})"},
                   test::FakeResponse{.status = 400, .body = R"({"message":"refused"})"},
                   test::FakeResponse{.body = R"({"id":"g2","role":"ADMIN","user":{"id":"u2"}})"}});
  const AssessmentCreationOutcome first = create(formOn(7), {member("u1"), member("u-on"), member("u2")});
  ASSERT_TRUE(first.assessment);
  ASSERT_TRUE(first.error);
  EXPECT_TRUE(first.error->starts_with("Assessment created, but failed to share with selected users: "));
  // Finishing gets the same three users but posts a grant for u2 alone, since u1 was granted
  // earlier and u-on was on the assessment from the start.
  const AssessmentCreationOutcome finished =
      test::runUntilComplete(submission_.finish({member("u1"), member("u-on"), member("u2")}));
  EXPECT_FALSE(finished.error);
  EXPECT_EQ(finished.assessment, first.assessment);
  const auto grants = bodies("POST", "/go-api/assessments/a1/user-roles");
  ASSERT_EQ(grants.size(), 3U);
  EXPECT_EQ(Json::parse(grants[0])["user"]["id"], "u1");
  EXPECT_EQ(Json::parse(grants[0])["role"], "ADMIN");
  EXPECT_EQ(Json::parse(grants[2])["user"]["id"], "u2");
  EXPECT_EQ(bodies("POST", "/go-api/assessments/create").size(), 1U);
}

TEST_F(AssessmentCreationSubmissionTest, ASavedEditIsPatchedAndAFailedOneSaysSo) {
  auto editing = std::make_shared<Assessment>("a1");
  // The same edit is sent twice, first accepted and then refused, so the two outcomes differ by
  // the reply alone.
  backend_.script("PATCH", "/go-api/assessments/a1",
                  {test::FakeResponse{.body = R"({"id":"a1","name":"Hall"})"},
                   test::FakeResponse{.status = 400, .body = R"({"message":"bad"})"}});
  const AssessmentCreationOutcome saved = test::runUntilComplete(submission_.saveEdits(formOn(7), editing));
  ASSERT_TRUE(saved.assessment);
  EXPECT_EQ(saved.assessment->name, "Hall");
  const AssessmentCreationOutcome failed = test::runUntilComplete(submission_.saveEdits(formOn(7), editing));
  ASSERT_TRUE(failed.error);
  EXPECT_TRUE(failed.error->starts_with("Failed to update assessment: ")) << *failed.error;
}

}  // namespace
}  // namespace tessarel
