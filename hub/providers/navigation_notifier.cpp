/*
 * Defines the one provider through which the module's empty navigation state is watched.
 */
#include "hub/providers/navigation_notifier.h"

namespace cadix {

const tessarel::platform::NotifierProvider<NavigationNotifier> navigationProvider =
    tessarel::platform::NotifierProvider<NavigationNotifier>("navigationProvider");

}  // namespace cadix
