/*
 * Checks the rules for editing a stored assessment: a form is prefilled from the record, changed,
 * and compared with the record again so that just the differences are sent. The rule tests need no
 * backend and compare the changes as dumped JSON, which also fixes the key order. The request
 * tests run the save, the inherited tax lookup and the text rewrite against a fake backend. An
 * empty set of changes links the two halves, since saving it sends no request.
 */
#include "app/services/handlers/assessment_edit_rules.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/api/http_test_support.h"

namespace tessarel {
namespace {

// Fills each field the edit table below touches, so a row can show a change, a clearing or no
// change against a known value.
Assessment storedDamage() {
  Assessment stored("a1");
  stored.name = "Hall";
  stored.description = "Leak";
  stored.category = "DAMAGEASSESSMENT";
  stored.weather = "Sunny";
  stored.dateInspected = DateTime::utc(2024, 5, 1, 10);
  stored.taxName = "GST";
  stored.taxRate = 0.15;
  return stored;
}

TEST(AssessmentEditRulesTest, OnlyChangedKeysAreSentInTheirOrder) {
  const Assessment stored = storedDamage();
  // Each row edits a freshly prefilled form and gives the exact changes expected. Emptied fields
  // differ by key: a description of spaces, a missing rate and a missing date are sent as null,
  // while an emptied tax name is sent as empty text. Padding around a name is trimmed before the
  // comparison, so " Hall " equals the stored "Hall".
  const struct {
    const char* label;
    std::function<void(AssessmentEditForm&)> edit;
    const char* changes;
  } rows[] = {
      {"nothing changed", [](AssessmentEditForm&) {}, "{}"},
      {"15 on a stored 0.15", [](AssessmentEditForm& form) { form.taxRate = 0.15; }, "{}"},
      {"15.5 percent", [](AssessmentEditForm& form) { form.taxRate = 0.155; }, R"({"taxRate":0.155})"},
      {"rate emptied", [](AssessmentEditForm& form) { form.taxRate.reset(); }, R"({"taxRate":null})"},
      {"description emptied", [](AssessmentEditForm& form) { form.description = "  "; }, R"({"description":null})"},
      {"tax name emptied", [](AssessmentEditForm& form) { form.taxName = ""; }, R"({"taxName":""})"},
      {"tender chosen", [](AssessmentEditForm& form) { form.category = "TENDERASSESSMENT"; },
       R"({"category":"TENDERASSESSMENT"})"},
      {"stored type again", [](AssessmentEditForm& form) { form.category = "DAMAGEASSESSMENT"; }, "{}"},
      {"name padded", [](AssessmentEditForm& form) { form.name = " Hall "; }, "{}"},
      {"date cleared", [](AssessmentEditForm& form) { form.dateInspected.reset(); }, R"({"dateInspected":null})"},
      {"several",
       [](AssessmentEditForm& form) {
         // The fields are set in another order than the one expected, which shows that the key
         // order comes from the rules and not from the order of editing.
         form.taxRate = 0.2;
         form.weather = "Windy";
         form.name = " Flat ";
         form.dateInspected = DateTime::utc(2024, 6, 2);
       },
       R"({"name":"Flat","weather":"Windy","dateInspected":"2024-06-02T00:00:00.000Z","taxRate":0.2})"},
  };
  for (const auto& row : rows) {
    // The form is prefilled again for each row, so edits cannot carry over from one row to the
    // next.
    AssessmentEditForm form = assessmentEditFormOf(stored);
    row.edit(form);
    EXPECT_EQ(assessmentEditChanges(form, stored).dump(), row.changes) << row.label;
  }
  // A missing stored tax name counts as empty.
  Assessment untaxed("a2");
  untaxed.name = "Hall";
  EXPECT_EQ(assessmentEditChanges(assessmentEditFormOf(untaxed), untaxed).dump(), "{}");
}

TEST(AssessmentEditRulesTest, UnknownStoredChoicesAreKeptAsAnExtraChoice) {
  Assessment stored = storedDamage();
  // "Sunny" is one of the ten standard choices, so the stored value adds nothing to the list.
  EXPECT_EQ(assessmentWeatherChoices(stored).size(), 10U);
  EXPECT_EQ(assessmentCategoryChoices(stored),
            (std::vector<AssessmentEditChoice>{{"Rapid Assessment", "BASICASSESSMENT"},
                                               {"Damage Assessment", "DAMAGEASSESSMENT"},
                                               {"General Work Assessment", "GENERALWORKASSESSMENT"},
                                               {"Tender Assessment", "TENDERASSESSMENT"},
                                               {"Project Management", "PROJECTMANAGEMENT"}}));
  // Neither value is a standard choice. Each is appended at the end, taking the weather list from
  // 10 to 11, and the unknown category serves as its own label.
  stored.weather = "Hail";
  stored.category = "ROOFING";
  const std::vector<std::string> weathers = assessmentWeatherChoices(stored);
  ASSERT_EQ(weathers.size(), 11U);
  EXPECT_EQ(weathers.back(), "Hail");
  EXPECT_EQ(assessmentCategoryChoices(stored).back(), (AssessmentEditChoice{"ROOFING", "ROOFING"}));
  // Prefilling with unknown values and saving untouched must change nothing, or opening the editor
  // would quietly replace them.
  EXPECT_EQ(assessmentEditChanges(assessmentEditFormOf(stored), stored).dump(), "{}");
}

TEST(AssessmentEditRulesTest, ABlankNameIsRefused) {
  EXPECT_EQ(assessmentNameError(""), kAssessmentNameRequired);
  // Spaces and tabs count as blank, while padding around real text, as in the next check, is
  // accepted.
  EXPECT_EQ(assessmentNameError(" \t"), kAssessmentNameRequired);
  EXPECT_EQ(assessmentNameError(" Hall"), std::nullopt);
}

class AssessmentEditRequestsTest : public test::ProvidersTest {};

TEST_F(AssessmentEditRequestsTest, SavingPatchesTheChangesAndSendsNothingWithoutAny) {
  // An empty object of changes completes without any request.
  test::runUntilComplete(saveAssessmentEdits(providerRef(), "a1", Json::object()));
  EXPECT_TRUE(backend_.requests().empty());
  backend_.respond("PATCH", "/go-api/assessments/a1", 200, R"({"id":"a1"})");
  test::runUntilComplete(saveAssessmentEdits(providerRef(), "a1", Json{{"taxRate", 0.155}}));
  expectOnlySignedRequest("PATCH", "/go-api/assessments/a1", "the save");
  EXPECT_EQ(onlyRequest().body, R"({"taxRate":0.155})");
  // The same path now answers 400, and the save must pass that on as an API failure instead of
  // swallowing it.
  backend_.respond("PATCH", "/go-api/assessments/a1", 400, R"({"message":"bad"})");
  EXPECT_TRUE(test::apiFailureOf(saveAssessmentEdits(providerRef(), "a1", Json{{"name", "x"}})));
}

TEST_F(AssessmentEditRequestsTest, WithoutCompanyOrUserTaxTheCountryDefaultsAreInheritedAndNoCountryAsksNothing) {
  // The company reply has no user roles, so no company tax is found and the lookup falls through
  // to the country's defaults.
  backend_.respond("GET", "/go-api/companies", 200, R"({"userRoles":[]})");
  backend_.on("GET", "/go-api/default-configs/AU", [](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"id":"d","country":"AU","taxName":"GST","taxRate":0.1})"};
  });
  // The country is trimmed before it goes into the path: " AU " reaches the reply registered for
  // AU.
  const InheritedTax inherited = test::runUntilComplete(loadInheritedTax(providerRef(), " AU "));
  EXPECT_EQ(inherited.name, "GST");
  EXPECT_EQ(inherited.rate, 0.1);
  // Without a country there are no defaults to look up, so both the name and the rate stay unset.
  const InheritedTax none = test::runUntilComplete(loadInheritedTax(providerRef(), std::nullopt));
  EXPECT_EQ(none.name, std::nullopt);
  EXPECT_EQ(none.rate, std::nullopt);
}

TEST_F(AssessmentEditRequestsTest, AFailedRewriteIsLoggedAndPassedOn) {
  // The rewritten text is trimmed before it is returned.
  backend_.respond("POST", "/go-api/ai/rewrite", 200, R"({"rewrittenText":"  Tidy hall  "})");
  EXPECT_EQ(test::runUntilComplete(rewriteAssessmentText(providerRef(), "hall", kRewriteNameFailedLog)), "Tidy hall");
  // A successful reply with no text is still treated as a failure. The exception reaches the
  // caller, and the log line joins the caller's own prefix with the exception's message.
  backend_.respond("POST", "/go-api/ai/rewrite", 200, R"({"rewrittenText":""})");
  EXPECT_TRUE(
      test::failureOf<std::exception>(rewriteAssessmentText(providerRef(), "hall", kRewriteDescriptionFailedLog))
          .what());
  EXPECT_TRUE(lastRecordWith(std::string(kRewriteDescriptionFailedLog) + "Rewrite returned empty result"));
}

}  // namespace
}  // namespace tessarel
