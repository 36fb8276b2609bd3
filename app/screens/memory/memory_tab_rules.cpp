/*
 * Pure decisions for the memory screens, computed from a role, a scope and flags without touching
 * widgets or providers.
 */
#include "app/screens/memory/memory_tab_rules.h"

#include "shared/src/models/user_role.h"

namespace tessarel {

const std::set<std::string>& hiddenMemoryNames() {
  static const std::set<std::string> names{"memory-fingerprints", "rate-calibration", "CALIBRATION_REPORT"};
  return names;
}

MemoryTabRights memoryTabRights(const UserRole* role, MemoryScope activeScope) {
  MemoryTabRights rights;
  // The role record may be null and its inner role empty; both checks come before the comparison.
  rights.isAdmin = role && role->role && (*role->role == Role::owner || *role->role == Role::admin);
  // A non-admin gets false for company but true for user or assessment.
  rights.canEdit = activeScope != MemoryScope::company || rights.isAdmin;
  return rights;
}

std::string memoryEditorTitle(bool existing, bool readOnly) {
  // Read-only wins, whatever `existing` says.
  if (readOnly) return "View memory";
  return existing ? "Edit memory" : "Add memory";
}

bool showsMemoryScopeSelector(bool isAdmin, bool existing, MemoryScope initialScope) {
  return isAdmin && !existing && initialScope != MemoryScope::assessment;
}

MemoryScope memoryScopeForCompanyRole(const platform::AsyncValue<std::shared_ptr<UserRole>>& role) {
  const std::shared_ptr<UserRole>* value = role.value();
  return value && *value ? MemoryScope::company : MemoryScope::user;
}

}  // namespace tessarel
