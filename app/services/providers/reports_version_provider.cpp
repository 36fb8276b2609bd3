#include "app/services/providers/reports_version_provider.h"

#include "platform/state/provider_container.h"

namespace tessarel {

void notifyReportsChanged(const platform::Ref& ref, const Assessment&) {
  ref.container().notifier(reportsVersionProvider).update([](int& version) { ++version; });
}

}  // namespace tessarel
