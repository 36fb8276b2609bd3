/*
 * Remembers the latest project scope outside finance.
 */
#include "hub/providers/cadix_scope_memory.h"

namespace cadix {

void CadixScopeMemory::remember(const CadixScope& scope) {
  if (scope.module == CadixModule::finance) return;
  // No memory and a remembered scope without a project both read as none here, so neither is
  // replaced by a project-less scope.
  const std::optional<std::string> remembered = state() ? state()->projectId : std::nullopt;
  if (remembered == scope.projectId) return;
  setState(scope);
}

const tessarel::platform::NotifierProvider<CadixScopeMemory> cadixScopeMemoryProvider =
    tessarel::platform::NotifierProvider<CadixScopeMemory>("cadixScopeMemoryProvider");

}  // namespace cadix
