#include "app/screens/assessments/handlers/dialog_handler.h"

#include <gtkmm/widget.h>

namespace tessarel {

DialogHandler::DialogHandler(WorkspaceScreenContext context, platform::ProviderContainer& container,
                             std::string assessmentId)
    : context_(std::move(context)), container_(container), assessmentId_(std::move(assessmentId)) {}

ProgressDialog DialogHandler::showLoadingDialog(const WorkspaceScreenContext& context, std::string message,
                                                std::string title) {
  if (!context.mounted()) return ProgressDialog();
  return showProgressDialog(*context.screen, {.title = std::move(title), .message = std::move(message)});
}

platform::Future<bool> DialogHandler::showConfirmationDialog(WorkspaceScreenContext context, std::string message) {
  if (!context.mounted()) co_return false;
  platform::Future<bool> asking = confirm(*context.screen, {.title = "Delete Scope of Work",
                                                            .message = std::move(message),
                                                            .confirmLabel = "Delete",
                                                            .destructive = true,
                                                            .name = "delete_scope_of_work"});
  const bool answer = co_await asking;
  co_return answer&& context.mounted();
}

}  // namespace tessarel
