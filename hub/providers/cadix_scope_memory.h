#pragma once

#include <optional>

#include "hub/models/cadix_scope.h"
#include "platform/state/notifier_provider.h"

namespace cadix {

// The project scope the module switch returns to. Main loop only.
class CadixScopeMemory : public tessarel::platform::Notifier<std::optional<CadixScope>> {
 public:
  [[nodiscard]] std::optional<CadixScope> build() override { return std::nullopt; }

  // Keeps a project scope whose project differs from the remembered one (the portfolio's "no project" included);
  // a change of section alone, and any finance scope, leave the memory as it is.
  void remember(const CadixScope& scope);
};

extern const tessarel::platform::NotifierProvider<CadixScopeMemory> cadixScopeMemoryProvider;

}  // namespace cadix
