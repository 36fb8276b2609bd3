#pragma once

#include "shared/src/models/processing_status.h"

namespace cadix {

// A task that is done, approved, cancelled, errored, rejected or archived: no longer late and no longer claiming
// anyone's days. "EXPIRED" and "PUBLISHED" tasks are not finished.
[[nodiscard]] bool isFinishedTaskStatus(tessarel::ProcessingStatus status);

}  // namespace cadix
