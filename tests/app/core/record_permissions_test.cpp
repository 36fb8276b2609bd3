/*
 * Checks the rules that decide, for one record and one user, whether the record may be edited or
 * its files managed, along with the owner name shown for an assessment and the image limit of a
 * rapid one. Each test builds its records in memory and calls free functions on them, so no
 * container or backend takes part. The rules differ in how they treat a role's status, and the
 * cases are chosen to show that difference.
 */
#include "app/core/record_permissions.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/property.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/widgets/files/state/files_entry.h"
#include "tests/app/core/access_test_records.h"

namespace tessarel::record_permissions_test {
namespace {

using test::roleOf;
using test::userWith;

// The role must belong to the given user and be owner or admin, and its status is ignored: a
// declined owner may edit while an active manager may not. Without a user the answer is false.
TEST(RecordPermissionsTest, EditingARecordNeedsAnOwnerOrAdminRoleOfAnyStatus) {
  const User me = userWith(UserType::contractor, {});
  // Each assessment carries exactly one role, so every expectation depends on that role alone.
  const auto assessmentWith = [](std::shared_ptr<UserRole> role) {
    Assessment assessment("a1");
    assessment.userRoles = {std::move(role)};
    return assessment;
  };
  EXPECT_TRUE(canEditAssessment(assessmentWith(roleOf("me", Role::owner, UserRoleStatus::declined)), &me));
  EXPECT_TRUE(canEditAssessment(assessmentWith(roleOf("me", Role::admin, UserRoleStatus::pending)), &me));
  EXPECT_FALSE(canEditAssessment(assessmentWith(roleOf("me", Role::manager, UserRoleStatus::active)), &me));
  EXPECT_FALSE(canEditAssessment(assessmentWith(roleOf("other", Role::owner)), &me));
  EXPECT_FALSE(canEditAssessment(assessmentWith(roleOf("me", Role::owner)), nullptr));

  Property property("p1");
  property.userRoles = {roleOf("me", Role::admin, UserRoleStatus::declined, UserRoleType::property)};
  EXPECT_TRUE(canEditProperty(property, &me));
  EXPECT_FALSE(canEditProperty(property, nullptr));

  AssessmentFile file(nullptr, "f1", "plan.pdf");
  file.userRoles = {roleOf("me", Role::owner, UserRoleStatus::pending, UserRoleType::assessmentFile)};
  EXPECT_TRUE(canManageAssessmentFile(file, &me));
  EXPECT_FALSE(canManageAssessmentFile(file, nullptr));
  const User noId(std::string(""));
  EXPECT_FALSE(canManageAssessmentFile(file, &noId));
}

TEST(RecordPermissionsTest, AFilesEntryIsManagedByItsFileRolesAndAnImageEntryAlways) {
  const User me = userWith(UserType::contractor, {});
  // The entry shares this object with the test, so the roles assigned further down are seen
  // through fileEntry without building it again. That is what turns the first answer, false, into
  // true.
  auto file = std::make_shared<AssessmentFile>(nullptr, "f1", "plan.pdf");
  const FilesEntry fileEntry{.item = file};
  EXPECT_FALSE(canManageFilesEntry(fileEntry, &me));
  file->userRoles = {roleOf("me", Role::admin, UserRoleStatus::active, UserRoleType::assessmentFile)};
  EXPECT_TRUE(canManageFilesEntry(fileEntry, &me));
  // For an image neither roles nor a user are consulted, so even a null user may manage it.
  const FilesEntry imageEntry{.item = std::make_shared<AssessmentImage>()};
  EXPECT_TRUE(canManageFilesEntry(imageEntry, &me));
  EXPECT_TRUE(canManageFilesEntry(imageEntry, nullptr));
}

// Unlike the edit rule, this one looks at the status: a declined owner is refused, while a role
// with no status counts. Manager is enough here, editor is not.
TEST(RecordPermissionsTest, ManagingReportFilesNeedsAStandingOwnerAdminOrManagerRoleOnTheReportOrItsAssessment) {
  const User me = userWith(UserType::contractor, {});
  const auto reportWith = [](std::vector<std::shared_ptr<UserRole>> reportRoles,
                             std::vector<std::shared_ptr<UserRole>> assessmentRoles) {
    Report report;
    report.userRoles = std::move(reportRoles);
    // With no assessment roles the report keeps a null assessment, so those cases also cover a
    // report that belongs to none.
    if (!assessmentRoles.empty()) {
      report.assessment = std::make_shared<Assessment>("a1");
      report.assessment->userRoles = std::move(assessmentRoles);
    }
    return report;
  };
  EXPECT_FALSE(canManageReportFiles(reportWith({roleOf("me", Role::owner, UserRoleStatus::declined)}, {}), &me));
  EXPECT_TRUE(canManageReportFiles(reportWith({roleOf("me", Role::manager, UserRoleStatus::active)}, {}), &me));
  // The report has no roles of its own here, so the admin role on its assessment is enough by
  // itself.
  EXPECT_TRUE(canManageReportFiles(reportWith({}, {roleOf("me", Role::admin)}), &me));
  EXPECT_FALSE(canManageReportFiles(reportWith({roleOf("me", Role::editor)}, {}), &me));
  EXPECT_FALSE(canManageReportFiles(reportWith({}, {}), &me));
  EXPECT_FALSE(canManageReportFiles(reportWith({roleOf("me", Role::owner)}, {}), nullptr));
}

TEST(RecordPermissionsTest, TheOwnerNameFallsBackToTheAdminThenTheEmailThenUnknown) {
  const auto ownedBy = [](std::shared_ptr<User> owner, Role role) {
    Assessment assessment("a1");
    // The name is taken from the user object held by the role, so the role needs a full user here
    // and not just an id.
    auto held = std::make_shared<UserRole>();
    held->role = role;
    held->user = std::move(owner);
    assessment.userRoles = {held};
    return assessment;
  };
  EXPECT_EQ(getOwnerDisplayName(ownedBy(std::make_shared<User>("u", "o@x.nz", "Ann", "Lee"), Role::owner)), "Ann Lee");
  EXPECT_EQ(getOwnerDisplayName(ownedBy(std::make_shared<User>("u", "o@x.nz"), Role::admin)), "o@x.nz");
  EXPECT_EQ(getOwnerDisplayName(ownedBy(std::make_shared<User>("u", "o@x.nz", "", ""), Role::owner)), "");
  EXPECT_EQ(getOwnerDisplayName(ownedBy(std::make_shared<User>("u"), Role::owner)), "Unknown");
  // A manager is not looked at as an owner, so the result is Unknown although this user has an
  // e-mail address.
  EXPECT_EQ(getOwnerDisplayName(ownedBy(std::make_shared<User>("u", "o@x.nz"), Role::manager)), "Unknown");
}

// The second argument is the number of images already there, with pending uploads counted in, and
// the third is the number to add. The limit is passed only above five: 3 + 2 + 1 = 6 and 4 + 2 = 6
// exceed it, while 4 + 1 = 5 still fits. The category decides whether the limit applies, so the
// full assessment may go from 40 to 60.
TEST(RecordPermissionsTest, ARapidAssessmentTakesAtMostFiveImagesCountingPendingUploads) {
  Assessment basic("b1");
  basic.category = "BASICASSESSMENT";
  Assessment full("f1");
  full.category = "FULLASSESSMENT";
  EXPECT_TRUE(exceedsBasicAssessmentImageLimit(basic, 3 + 2, 1));
  EXPECT_TRUE(exceedsBasicAssessmentImageLimit(basic, 4, 2));
  EXPECT_FALSE(exceedsBasicAssessmentImageLimit(basic, 4, 1));
  EXPECT_FALSE(exceedsBasicAssessmentImageLimit(full, 40, 20));
  // EXPECT_STREQ compares the characters, whereas EXPECT_EQ on C strings would compare addresses.
  EXPECT_STREQ(kBasicAssessmentImageLimitMessage, "Only 5 images are allowed for rapid assessment.");
}

}  // namespace
}  // namespace tessarel::record_permissions_test
