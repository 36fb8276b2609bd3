/*
 * Tells the report controller and the views that reports changed elsewhere: the controller's
 * reload is started first, then the counter is raised, without waiting for the reload to end.
 */
#include "app/services/providers/reports_version_provider.h"

#include "app/services/providers/report_controller.h"
#include "platform/state/provider_container.h"

namespace tessarel {

void notifyReportsChanged(const platform::Ref& ref, const Assessment& assessment) {
  ref.container().notifier(reportControllerProvider).reloadAfterOutsideChange(assessment);
  ref.container().notifier(reportsVersionProvider).update([](int& version) { ++version; });
}

const platform::StateProvider<int> reportsVersionProvider =
    platform::StateProvider<int>("reportsVersionProvider", [](platform::Ref&) { return 0; });

}  // namespace tessarel
