/*
 * Picks the wording by the alternative the selection holds; kinds other than file index and delay
 * share the last return, so a newly added kind would get that text too.
 */
#include "app/screens/assessments/widgets/run_menu/deferred_run_description.h"

namespace tessarel {

std::string describeDeferredRun(const ChatDeliverySelection& selection) {
  if (std::holds_alternative<ChatDeliveryFileIndex>(selection)) return "once every file has finished indexing";
  if (const auto* delay = std::get_if<ChatDeliveryDelay>(&selection)) {
    return "in " + std::to_string(delay->delay.value) + " " + std::string(delay->delay.unit.unit());
  }
  return "when the current run finishes";
}

}  // namespace tessarel
