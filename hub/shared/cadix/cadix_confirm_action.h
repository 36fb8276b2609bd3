#pragma once

#include <functional>
#include <optional>
#include <string>

#include "hub/models/cadix_toast_event.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct CadixConfirmActionOptions {
  // The verb, on the link and on the dialog's confirming button.
  std::string label;
  std::string title;
  std::string message;
  std::function<tessarel::platform::Future<void>()> onConfirm;
  std::string cancelLabel = "Cancel";
  // A module toast after success; none shows nothing.
  std::optional<std::string> successToast;
  bool enabled = true;
  // The link's hover hint while disabled.
  std::optional<std::string> disabledReason;
  // What the link reads while the action runs; "" gives the label and "…".
  std::string busyLabel;
  // A failure's toast title and the start of its log line; "" gives "Could not <label in lower case>" and
  // "<label> failed".
  std::string failureTitle;
  std::string failureLog;
  // Read after a success while the link is there, in place of `successToast`: a toast that says what the action
  // found.
  std::function<std::optional<CadixToastEvent>()> successToastAfter;
};

// A row link that asks first ("cadix_confirm_action" dialog: `cancelLabel`, then `label`), then runs the action:
// "label…" and disabled while it runs, then the success toast, or the module toast "Could not <label in lower case>"
// with the error's text below. A failure is logged and never raised. What runs when the link goes is dropped unseen.
// Named "cadix_confirm_action". Main loop only.
class CadixConfirmAction : public CadixRowLink {
 public:
  CadixConfirmAction(tessarel::platform::ProviderContainer& container, CadixConfirmActionOptions options);

  [[nodiscard]] bool busy() const { return busy_; }

 private:
  void start();
  [[nodiscard]] static tessarel::platform::Future<void> confirmAndRun(CadixConfirmAction* self,
                                                                      tessarel::platform::CancellationToken alive);
  void setBusy(bool busy);

  tessarel::platform::ProviderContainer& container_;
  CadixConfirmActionOptions options_;
  bool busy_ = false;
  // The dialog and the action belong to the link.
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
