#include "hub/models/cadix_project_membership.h"

#include <string_view>

#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"

namespace cadix {
namespace {

std::string trimmedUpper(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t\r\n");
  std::string result(text.substr(first, last - first + 1));
  for (char& c : result) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return result;
}

}  // namespace

const CadixProjectMembership& CadixProjectMembership::none() {
  static const CadixProjectMembership kNobody;
  return kNobody;
}

CadixProjectMembership CadixProjectMembership::of(const tessarel::Assessment& project, const tessarel::User* user) {
  if (user == nullptr) return none();
  std::set<std::string> ids;
  std::set<std::string> names;
  for (const auto& role : project.userRoles) {
    if (!role || !role->user || role->user->id != user->id) continue;
    if (role->status != tessarel::UserRoleStatus::active) continue;
    ids.insert(role->id.value_or(""));
    if (role->role) {
      std::string name = trimmedUpper(role->role->toJson());
      if (!name.empty()) names.insert(std::move(name));
    }
  }
  return CadixProjectMembership(std::move(ids), std::move(names));
}

bool CadixProjectMembership::canManage() const {
  return roleNames_.contains("OWNER") || roleNames_.contains("ADMIN") || roleNames_.contains("MANAGER");
}

}  // namespace cadix
