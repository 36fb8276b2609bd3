#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/state/async_value.h"
#include "shared/src/memory/memory.h"

namespace tessarel {

class UserRole;

// The memories that stay the agent's own and are never listed.
[[nodiscard]] const std::set<std::string>& hiddenMemoryNames();

// Who may change what in a scope: an owner or admin of the company changes the company's memories; everyone their
// own and an assessment's. A role not yet loaded, or none, is no admin. The backend authorises each change itself.
struct MemoryTabRights {
  bool isAdmin = false;
  bool canEdit = false;

  friend bool operator==(const MemoryTabRights&, const MemoryTabRights&) = default;
};
[[nodiscard]] MemoryTabRights memoryTabRights(const UserRole* role, MemoryScope activeScope);

// "View memory" read-only, else "Edit memory" for an existing memory, else "Add memory".
[[nodiscard]] std::string memoryEditorTitle(bool existing, bool readOnly);
// The "My Memory" / "Company Memory" choice: for an owner or admin adding a memory outside an assessment.
[[nodiscard]] bool showsMemoryScopeSelector(bool isAdmin, bool existing, MemoryScope initialScope);
// The scope a calibration page shows: the company's once the user has a company role, else their own.
[[nodiscard]] MemoryScope memoryScopeForCompanyRole(const platform::AsyncValue<std::shared_ptr<UserRole>>& role);

}  // namespace tessarel
