/*
 * Sorts statuses into finished and unfinished, for the overdue test and the search for clashing
 * tasks.
 */
#include "hub/utils/task_status_rules.h"

namespace cadix {

bool isFinishedTaskStatus(tessarel::ProcessingStatus status) {
  switch (status) {
    case tessarel::ProcessingStatus::succeeded:
    case tessarel::ProcessingStatus::approved:
    case tessarel::ProcessingStatus::cancelled:
    case tessarel::ProcessingStatus::errored:
    case tessarel::ProcessingStatus::rejected:
    case tessarel::ProcessingStatus::archived:
      return true;
    // Any status not listed above counts as unfinished, a newly added one too.
    default:
      return false;
  }
}

}  // namespace cadix
