/*
 * Decides whether a user may edit or manage a record, and supplies a few display and limit helpers
 * for assessments. The overloads taking a ref only fetch the user from the auth state and pass it
 * on; the overloads taking a user hold the rule, so both forms give the same answer. A null user
 * fails the checks that look at roles.
 */
#include "app/core/record_permissions.h"

#include <memory>
#include <vector>

#include "app/core/auth_controller.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/property.h"
#include "shared/src/models/report.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/widgets/files/state/files_entry.h"

namespace tessarel {
namespace {

// Folds a state without a value and a state holding a null user into one null pointer. The pointer
// is borrowed from the state's shared_ptr: use it at once and do not store it.
const User* userOf(const platform::AsyncValue<std::shared_ptr<User>>& state) {
  const std::shared_ptr<User>* user = state.value();
  return user ? user->get() : nullptr;
}

const User* readUser(const platform::Ref& ref) { return userOf(ref.read(authControllerProvider)); }

bool belongsTo(const UserRole& role, const std::string& userId) { return role.user && role.user->id == userId; }

}  // namespace

bool canEditAssessment(const Assessment& assessment, const platform::Ref& ref) {
  return canEditAssessment(assessment, readUser(ref));
}

bool canEditAssessment(const Assessment& assessment, const User* user) { return user && assessment.isAdmin(*user); }

bool canEditProperty(const Property& property, const platform::Ref& ref) {
  return canEditProperty(property, readUser(ref));
}

bool canEditProperty(const Property& property, const User* user) { return user && property.isAdmin(*user); }

bool canManageAssessmentFile(const AssessmentFile& file, const platform::Ref& ref) {
  return canManageAssessmentFile(file, readUser(ref));
}

bool canManageAssessmentFile(const AssessmentFile& file, const User* user) {
  // An empty id is refused before the loop, since it would equal the empty id of a role's user.
  if (!user || !user->id || user->id->empty()) return false;
  for (const auto& role : file.userRoles) {
    if (role && belongsTo(*role, *user->id) && role->role &&
        (*role->role == Role::owner || *role->role == Role::admin)) {
      return true;
    }
  }
  return false;
}

bool canManageFilesEntry(const FilesEntry& entry, const platform::Ref& ref) {
  return canManageFilesEntry(entry, readUser(ref));
}

bool canManageFilesEntry(const FilesEntry& entry, const User* user) {
  const AssessmentFile* file = entry.file();
  // The file test comes first, so an entry without a file passes even with no user.
  return !file || canManageAssessmentFile(*file, user);
}

bool canManageReportFiles(const Report& report, platform::Ref& ref) {
  return canManageReportFiles(report, userOf(ref.watch(authControllerProvider)));
}

bool canManageReportFiles(const Report& report, const User* user) {
  // A copy, so that the assessment's roles can be appended without changing the report.
  std::vector<std::shared_ptr<UserRole>> roles = report.userRoles;
  if (report.assessment)
    roles.insert(roles.end(), report.assessment->userRoles.begin(), report.assessment->userRoles.end());
  if (roles.empty() || !user || !user->id) return false;
  for (const auto& role : roles) {
    // Skips instead of refusing, because a user can hold several roles: an inactive owner role
    // does not hide an active manager role further on.
    if (!role || !belongsTo(*role, *user->id) || !role->role) continue;
    const bool manages = *role->role == Role::owner || *role->role == Role::admin || *role->role == Role::manager;
    const bool standing = !role->status || *role->status == UserRoleStatus::active;
    if (manages && standing) return true;
  }
  return false;
}

std::string getOwnerDisplayName(const Assessment& assessment) {
  const std::shared_ptr<User> owner = assessment.ownerUser();
  if (!owner) return "Unknown";
  if (const std::optional<std::string> name = owner->name()) return *name;
  if (owner->email) return *owner->email;
  return "Unknown";
}

bool isBasicAssessment(const Assessment& assessment) { return assessment.category == "BASICASSESSMENT"; }

bool exceedsBasicAssessmentImageLimit(const Assessment& assessment, std::size_t existingCount, std::size_t newCount) {
  // Reaching the limit is allowed: 3 existing and 2 new make 5 and pass, 3 and 3 make 6 and exceed
  // it.
  return isBasicAssessment(assessment) && existingCount + newCount > kBasicAssessmentImageLimit;
}

}  // namespace tessarel
