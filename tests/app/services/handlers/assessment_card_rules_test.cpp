/*
 * Checks the rules that decide what an assessment card says and offers: its name, description,
 * type and status pills, route, confirmation questions and menu. The assessments are built in
 * memory and passed straight to the rule functions, with no backend or provider involved. Where a
 * rule maps many inputs, a table lists input and expected result, including the unknown and
 * missing values that must land on a default. Permission and menu are tested as a chain, the
 * answer of the first being the input of the second.
 */
#include "app/services/handlers/assessment_card_rules.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/core/record_permissions.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/event.h"
#include "shared/src/models/role.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {
namespace {

// Puts the user and the role in one entry for an assessment's userRoles, which is where
// canEditAssessment finds out what the user may do.
std::shared_ptr<UserRole> roleOf(const std::shared_ptr<User>& user, Role role) {
  auto entry = std::make_shared<UserRole>("r-" + user->id.value_or(""));
  entry->user = user;
  entry->role = role;
  return entry;
}

TEST(AssessmentCardRulesTest, TheNameFallsBackToTheClaimThenToUnnamed) {
  Assessment named("a1");
  named.name = "Hall";
  // Has both a name and a claim, so the first expectation proves that the assessment's own name
  // wins.
  named.event = std::make_shared<Event>();
  named.event->name = "Claim 7";
  Assessment claimOnly("a2");
  claimOnly.event = std::make_shared<Event>();
  claimOnly.event->name = "Claim 7";
  const Assessment bare("a3");
  EXPECT_EQ(assessmentDisplayName(named), "Hall");
  EXPECT_EQ(assessmentDisplayName(claimOnly), "Claim 7");
  EXPECT_EQ(assessmentDisplayName(bare), "Unnamed Assessment");
  // The questions use the display name instead of the raw field, so an assessment without a name
  // still gets a readable property line.
  EXPECT_NE(archiveAssessmentQuestion(bare).find("Property: Unnamed Assessment"), std::string::npos);
  EXPECT_EQ(deleteAssessmentQuestion(bare),
            "Are you sure you want to delete this assessment?\n\nProperty: Unnamed Assessment\nAssessment ID: #a3\n\n"
            "This action cannot be undone.");
  // Unlike the delete question, this one leaves out the id and says where the assessment can be
  // found afterwards.
  EXPECT_EQ(archiveAssessmentQuestion(named),
            "Archive this assessment?\n\nProperty: Hall\n\nArchived assessments are hidden by default but can be found "
            "using the Archived filter.");
}

TEST(AssessmentCardRulesTest, TheDescriptionIsTrimmedAndEmptyWithoutOne) {
  Assessment described("a");
  // The trailing newline checks that trimming covers more than plain spaces.
  described.description = "  Leak in the hall \n";
  EXPECT_EQ(assessmentCardDescription(described), "Leak in the hall");
  EXPECT_EQ(assessmentCardDescription(Assessment("b")), "");
}

TEST(AssessmentCardRulesTest, TheTypePillAndTheRouteFollowTheCategoryWithDamageForUnknownOnes) {
  // The tender category is the one row with a route of its own. An unknown category such as
  // ROOFING and a missing one both end as Damage on the common route, so a new category shows as
  // Damage until the rules know it.
  const struct {
    std::optional<std::string> category;
    const char* pill;
    const char* location;
  } rows[] = {{"BASICASSESSMENT", "Rapid", "/assessments/a1"},
              {"DAMAGEASSESSMENT", "Damage", "/assessments/a1"},
              {"GENERALWORKASSESSMENT", "General", "/assessments/a1"},
              {"TENDERASSESSMENT", "Tender", "/assessments/tender/a1"},
              {"PROJECTMANAGEMENT", "Project", "/assessments/a1"},
              {"ROOFING", "Damage", "/assessments/a1"},
              {std::nullopt, "Damage", "/assessments/a1"}};
  for (const auto& row : rows) {
    Assessment assessment("a1");
    assessment.category = row.category;
    EXPECT_EQ(assessmentTypePillLabel(assessmentCardType(assessment)), row.pill) << row.category.value_or("none");
    EXPECT_EQ(assessmentDetailsLocation(assessment), row.location) << row.category.value_or("none");
  }
}

TEST(AssessmentCardRulesTest, EachStatusHasItsPill) {
  using S = ProcessingStatus;
  using T = AssessmentStatusTone;
  // Several statuses share a pill: itemExisted counts as completed, preprocessed still counts as
  // processing, and todayActive, backlog and a missing status all read as not started.
  const struct {
    std::optional<ProcessingStatus> status;
    const char* label;
    AssessmentStatusTone tone;
  } rows[] = {{S::succeeded, "Completed", T::emerald},
              {S::itemExisted, "Completed", T::emerald},
              {S::inProgress, "Processing", T::violet},
              {S::queued, "Processing", T::violet},
              {S::inPreProcessing, "Processing", T::violet},
              {S::indexing, "Processing", T::violet},
              {S::summarizing, "Processing", T::violet},
              {S::preprocessed, "Processing", T::violet},
              {S::errored, "Failed", T::error},
              {S::published, "Published", T::blue},
              {S::submitted, "Submitted", T::blue},
              {S::approved, "Approved", T::emerald},
              {S::underReview, "Under Review", T::amber},
              {S::rejected, "Rejected", T::error},
              {S::cancelled, "Cancelled", T::muted},
              {S::expired, "Expired", T::muted},
              {S::archived, "Archived", T::muted},
              {S::draft, "Draft", T::muted},
              {S::notStarted, "Not Started", T::muted},
              {S::todayActive, "Not Started", T::muted},
              {S::backlog, "Not Started", T::muted},
              {std::nullopt, "Not Started", T::muted}};
  for (const auto& row : rows) {
    const AssessmentStatusPillLook look = assessmentStatusPill(row.status);
    EXPECT_EQ(look.label, row.label) << (row.status ? row.status->toJson() : "none");
    EXPECT_EQ(look.tone, row.tone) << row.label;
  }
  // Icons are compared with one another, so the test does not depend on which icon is used.
  // Expired shares the processing icon although its tone is muted, while draft and archived share
  // a tone but differ in icon, so the icon cannot be derived from the tone.
  EXPECT_EQ(assessmentStatusPill(S::succeeded).icon, assessmentStatusPill(S::approved).icon);
  EXPECT_EQ(assessmentStatusPill(S::inProgress).icon, assessmentStatusPill(S::expired).icon);
  EXPECT_NE(assessmentStatusPill(S::draft).icon, assessmentStatusPill(S::archived).icon);
}

TEST(AssessmentCardRulesTest, OnlyOwnersAndAdminsAreOfferedMoreThanTheId) {
  const auto me = std::make_shared<User>("me", "me@b.nz", "Me", "Self");
  // The label of the copy entry is the assessment's id itself, so it has to match the id given in
  // the loop below.
  const std::vector<AssessmentMenuEntry> idOnly{{"copy_id", "a9"}};
  const std::vector<AssessmentMenuEntry> all{
      {"copy_id", "a9"}, {"edit", "Edit"}, {"duplicate", "Duplicate"}, {"archive", "Archive"}, {"delete", "Delete"}};
  // An editor role is not enough to edit here. The last row keeps the owner's entry on the
  // assessment but passes no user, which must give the short menu as well.
  const struct {
    std::optional<Role> role;
    bool signedIn;
    std::vector<AssessmentMenuEntry> entries;
  } rows[] = {{Role::owner, true, all},    {Role::admin, true, all},     {Role::user, true, idOnly},
              {Role::guest, true, idOnly}, {Role::editor, true, idOnly}, {std::nullopt, true, idOnly},
              {Role::owner, false, idOnly}};
  for (const auto& row : rows) {
    Assessment assessment("a9");
    if (row.role) assessment.userRoles.push_back(roleOf(me, *row.role));
    // The signed-out case is a null user. The result then decides between the short and the full
    // menu.
    const bool mayEdit = canEditAssessment(assessment, row.signedIn ? me.get() : nullptr);
    EXPECT_EQ(assessmentMenuEntries(assessment, mayEdit), row.entries)
        << (row.role ? row.role->toJson() : "none") << " signed in " << row.signedIn;
  }
}

}  // namespace
}  // namespace tessarel
