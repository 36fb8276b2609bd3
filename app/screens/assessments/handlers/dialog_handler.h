#pragma once

#include <string>

#include "app/screens/assessments/handlers/workspace_screen_context.h"
#include "platform/async/future.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The dialogs the assessment workspace opens over its panes: the blocking progress dialog and the delete question
// of the line-item and damage-item handlers. Holds the screen weakly; each call shows nothing once the screen went.
// Main loop only.
class DialogHandler {
 public:
  DialogHandler(WorkspaceScreenContext context, platform::ProviderContainer& container, std::string assessmentId);

  // The progress dialog over the screen, held by the caller across its work (it closes when the handle goes); an
  // empty handle once the screen went.
  [[nodiscard]] static ProgressDialog showLoadingDialog(const WorkspaceScreenContext& context, std::string message,
                                                        std::string title);
  // "Delete Scope of Work" with `message`, "Cancel" and "Delete" in the error colour: true only on "Delete", false
  // on "Cancel", a dismissal or once the screen went.
  [[nodiscard]] static platform::Future<bool> showConfirmationDialog(WorkspaceScreenContext context,
                                                                     std::string message);

  [[nodiscard]] const WorkspaceScreenContext& context() const { return context_; }

 private:
  WorkspaceScreenContext context_;
  platform::ProviderContainer& container_;
  std::string assessmentId_;
};

}  // namespace tessarel
