/*
 * Defines two independent families of integer counters, so the same key in both names two
 * unrelated values.
 */
#include "app/services/providers/report_canvas_refresh_provider.h"

namespace tessarel {

// autoDispose(false) keeps a counter that nobody watches, so its next watcher finds the raised
// value instead of a fresh 0.
const platform::StateProviderFamily<int, std::string> reportCanvasRefreshProvider =
    platform::StateProviderFamily<int, std::string>("reportCanvasRefreshProvider", [](platform::Ref&,
                                                                                      const std::string&) {
      return 0;
    }).autoDispose(false);

const platform::StateProviderFamily<int, std::string> reportTemplateCanvasRefreshProvider =
    platform::StateProviderFamily<int, std::string>("reportTemplateCanvasRefreshProvider", [](platform::Ref&,
                                                                                              const std::string&) {
      return 0;
    }).autoDispose(false);

}  // namespace tessarel
