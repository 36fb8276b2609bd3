#pragma once

#include <set>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/documents/overview_file_panel.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

// The tender's ways of attaching files the account already holds, in this order: "From Assessments" (files of the
// user's assessments) and "From Records" (a recording), both leaving out `excludedFileIds`. Their pickers come with
// the files part; until then each opens its stand-in over the view it was chosen on ("assessment_file_picker",
// "record_file_picker"), which picks nothing. The dialogs belong to `scope`. Main loop only.
[[nodiscard]] std::vector<FilesSourceAction> tenderExistingFileSources(const std::set<std::string>& excludedFileIds,
                                                                       const platform::CancellationScope& scope);

}  // namespace tessarel
