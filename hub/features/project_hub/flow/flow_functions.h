#pragma once

#include "hub/shared/cadix/cadix_theme.h"
#include "hub/utils/task_texts.h"
#include "hub/utils/user_display_name.h"
#include "shared/src/models/processing_status.h"

// How the project views colour a task's status chip; its texts, its day and whether it is late are
// hub/utils/task_texts.h, a person's initials `userInitials` (hub/utils/user_display_name.h).
namespace cadix {

// Never `warn`.
[[nodiscard]] CadixChipVariant statusChipVariant(tessarel::ProcessingStatus status);

}  // namespace cadix
