/*
 * Runs a link's action behind a confirmation dialog. A press spawns one coroutine in the link's
 * scope; it waits for the answer, marks the link busy, awaits the action, and then restores the
 * link and shows a toast for the outcome. A cancellation token, tested after the waits, tells the
 * coroutine that the link has gone.
 */
#include "hub/shared/cadix/cadix_confirm_action.h"

#include <algorithm>
#include <cctype>
#include <exception>
#include <string>
#include <utility>

#include "hub/providers/cadix_toast_notifier.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace cadix {
namespace {

// Works byte by byte; the unsigned char parameter matters because std::tolower is undefined for
// negative values other than EOF. "Retry sync" becomes "retry sync".
std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

// The base is initialised first and reads `options` while it is still whole; only then is it moved
// into `options_`.
CadixConfirmAction::CadixConfirmAction(tessarel::platform::ProviderContainer& container,
                                       CadixConfirmActionOptions options)
    : CadixRowLink(
          options.label, [this] { start(); }, options.enabled, options.disabledReason.value_or("")),
      container_(container),
      options_(std::move(options)) {
  set_name("cadix_confirm_action");
}

void CadixConfirmAction::start() {
  if (busy_ || !options_.enabled) return;
  tessarel::platform::spawn(scope_, confirmAndRun(this, scope_.token()));
}

tessarel::platform::Future<void> CadixConfirmAction::confirmAndRun(CadixConfirmAction* self,
                                                                   tessarel::platform::CancellationToken alive) {
  tessarel::platform::Future<bool> asking =
      tessarel::confirm(*self, tessarel::ConfirmOptions{.title = self->options_.title,
                                                        .message = self->options_.message,
                                                        .icon = "dialog-question-symbolic",
                                                        .confirmLabel = self->options_.label,
                                                        .cancelLabel = self->options_.cancelLabel,
                                                        .destructive = false,
                                                        .name = "cadix_confirm_action"});
  const bool yes = co_await asking;
  // The token is tested first, so a link that has gone is not read. Busy is tested again because
  // it is not set while the dialog is open: another confirmed run may have started meanwhile.
  if (alive.isCancelled() || !yes || self->busy_) co_return;
  self->setBusy(true);
  const std::string label = self->options_.label;
  // Wrapping the call in a coroutine turns an exception thrown by onConfirm itself, before it
  // returns a future, into a failure of `attempt`. The link is a parameter, not a capture, because
  // the coroutine keeps its parameters while the lambda object is a temporary.
  tessarel::platform::Future<void> attempt = [](CadixConfirmAction* self) -> tessarel::platform::Future<void> {
    tessarel::platform::Future<void> running = self->options_.onConfirm();
    co_await running;
  }(self);
  const std::exception_ptr failure = co_await platform::failureOf(attempt);
  if (failure) {
    const std::string& logged = self->options_.failureLog;
    tessarel::logError((logged.empty() ? label + " failed" : logged) + ": " +
                       tessarel::describeException(failure).text);
  }
  if (alive.isCancelled()) co_return;
  self->setBusy(false);
  if (failure) {
    const std::string& title = self->options_.failureTitle;
    showCadixToast(self->container_, title.empty() ? "Could not " + lowerCased(label) : title,
                   tessarel::userErrorText(failure));
  } else if (self->options_.successToastAfter) {
    // When this callback is set it decides alone: if it returns nothing, no toast appears, even
    // with `successToast` given.
    if (std::optional<CadixToastEvent> toast = self->options_.successToastAfter()) {
      showCadixToast(self->container_, std::move(toast->title), std::move(toast->subtitle));
    }
  } else if (self->options_.successToast) {
    showCadixToast(self->container_, *self->options_.successToast);
  }
}

void CadixConfirmAction::setBusy(bool busy) {
  busy_ = busy;
  const std::string busyLabel = options_.busyLabel.empty() ? options_.label + "…" : options_.busyLabel;
  setLabel(busy ? busyLabel : options_.label);
  // A link disabled by its options stays disabled after a run.
  setEnabled(options_.enabled && !busy);
}

}  // namespace cadix
