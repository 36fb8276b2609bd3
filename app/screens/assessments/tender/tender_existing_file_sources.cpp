/*
 * Builds the two actions through one shared helper. The excluded ids are joined into a single
 * string when the list is made, and each action keeps its own copy. Choosing an action spawns a
 * placeholder dialog that is given that text, so it shows the ids of the call that built the list,
 * even if the set has changed since.
 */
#include "app/screens/assessments/tender/tender_existing_file_sources.h"

#include <utility>

#include "app/screens/assessments/workspace_placeholder_dialog.h"
#include "platform/async/owned_work.h"

namespace tessarel {
namespace {

// The action owns its strings but holds `scope` by reference, so the scope must outlive every
// returned action.
FilesSourceAction pickerStandIn(std::string label, std::string icon, std::string name, std::string view,
                                std::string excluded, const platform::CancellationScope& scope) {
  return {.label = std::move(label),
          .icon = std::move(icon),
          .onSelected = [name = std::move(name), view = std::move(view), excluded = std::move(excluded),
                         &scope](Gtk::Widget& context) {
            platform::spawn(scope, showWorkspacePlaceholderDialog(context, {.name = name,
                                                                            .view = view,
                                                                            .given = {{"excludedFileIds", excluded}},
                                                                            .actions = {{"cancel", "Cancel"}}}));
          }};
}

}  // namespace

std::vector<FilesSourceAction> tenderExistingFileSources(const std::set<std::string>& excludedFileIds,
                                                         const platform::CancellationScope& scope) {
  std::string excluded;
  // The separator is added only once there is text before it: {"a", "b"} gives "a, b", and an
  // empty set gives an empty string.
  for (const std::string& id : excludedFileIds) excluded += (excluded.empty() ? "" : ", ") + id;
  return {pickerStandIn("From Assessments", "folder_open", "assessment_file_picker", "AssessmentFilePickerDialog",
                        excluded, scope),
          pickerStandIn("From Records", "mic", "record_file_picker", "RecordFilePickerDialog", excluded, scope)};
}

}  // namespace tessarel
