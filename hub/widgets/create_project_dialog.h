#pragma once

#include <memory>

#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {
class Assessment;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

namespace cadix {

// "New Project", 480 px wide and scrolling: "Project name" ("project_name_field", focused, Enter submits), the
// markdown "Description", "Status" ("create_project_status", the status picker), "Attach files"
// ("create_project_attach") with one removable chip per file ("create_project_attachment_<n>", its cross
// "create_project_attachment_remove_<n>"), "Cancel" ("create_project_cancel") and "Create"
// ("create_project_confirm", a spinner while submitting, when every control is disabled). Submitting goes through
// CreateProjectController; a failure shows "Failed to create project: …" and keeps the dialog and its inputs.
// Completes with the created project, or null when cancelled or dismissed. The card is "create_project_dialog".
// Fails as showOverlayDialog without an overlay above `context`. Main loop only; `container` outlives the dialog.
[[nodiscard]] tessarel::platform::Future<std::shared_ptr<tessarel::Assessment>> showCreateProjectDialog(
    Gtk::Widget& context, tessarel::platform::ProviderContainer& container);

}  // namespace cadix
