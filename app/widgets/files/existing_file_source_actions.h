#pragma once

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/widgets/files/existing_file_picker_rules.h"
#include "platform/async/cancellation_scope.h"
#include "shared/src/widgets/files/state/files_source_action.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The ways of attaching files the account already holds, in this order: "From Assessments" (several files of the
// user's assessments, AssessmentFilePickerDialog) and "From Records" (one recording, RecordFilePickerDialog), both
// leaving out `excludedFileIds`. A non-empty pick goes to `onFilesPicked`, which attaches it; a dismissed dialog
// calls nothing. The dialogs belong to `scope`, the calling view's: a pick that ends after the view went is dropped.
// `container` must outlive the scope. Main loop only.
[[nodiscard]] std::vector<FilesSourceAction> existingFileSourceActions(std::set<std::string> excludedFileIds,
                                                                       std::function<void(PickableFiles)> onFilesPicked,
                                                                       platform::ProviderContainer& container,
                                                                       const platform::CancellationScope& scope);

}  // namespace tessarel
