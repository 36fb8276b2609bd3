/*
 * Groups the many processing states of a task into the five chip colours used for them.
 */
#include "hub/features/project_hub/flow/flow_functions.h"

namespace cadix {

using tessarel::ProcessingStatus;

CadixChipVariant statusChipVariant(ProcessingStatus status) {
  switch (status) {
    case ProcessingStatus::inProgress:
    case ProcessingStatus::todayActive:
      return CadixChipVariant::set;
    case ProcessingStatus::queued:
    case ProcessingStatus::underReview:
    case ProcessingStatus::submitted:
      return CadixChipVariant::ai;
    case ProcessingStatus::succeeded:
    case ProcessingStatus::approved:
      return CadixChipVariant::ok;
    case ProcessingStatus::rejected:
    case ProcessingStatus::cancelled:
    case ProcessingStatus::errored:
      return CadixChipVariant::bad;
    // Catches a task status not named above, including one added to the enum later, which then
    // shows a muted chip without the compiler pointing here.
    default:
      return CadixChipVariant::mute;
  }
}

}  // namespace cadix
