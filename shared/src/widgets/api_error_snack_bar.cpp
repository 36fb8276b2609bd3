/*
 * Routes API errors into a toast and back through the layers: a view hands its exception to
 * handleError, the central handler records it and calls the presenter that install set, and that
 * presenter shows the message around the same widget. The widget travels through the handler as an
 * opaque ViewContext reference, made and undone by the two casts here.
 */
#include "shared/src/widgets/api_error_snack_bar.h"

#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
bool ApiErrorSnackBar::show(Gtk::Widget& viewContext, const std::string& message) {
  return showToast(viewContext, message,
                   ToastOptions{.severity = UserNotificationSeverity::error,
                                .duration = kDisplayDuration,
                                .actionLabel = "Dismiss",
                                .name = "api_error_snack_bar"});
}

void ApiErrorSnackBar::install() {
  CentralizedErrorHandler::instance().setPresenter(
      [](ViewContext& where, const std::string& message) { return show(widgetOf(where), message); });
}

// A view context is the widget itself, seen through an opaque type by the layers below the views.
ViewContext& viewContextOf(Gtk::Widget& widget) { return *reinterpret_cast<ViewContext*>(&widget); }

// Good only for a reference that came from viewContextOf: the cast back then yields the original
// widget.
Gtk::Widget& widgetOf(ViewContext& context) { return *reinterpret_cast<Gtk::Widget*>(&context); }

void CentralizedErrorHandlingContextExtension::handleError(Gtk::Widget& viewContext, const std::exception_ptr& error,
                                                           std::string_view context) noexcept {
  CentralizedErrorHandler::instance().handleException(
      error, context,
      ErrorHandlingOptions{.showToUser = true, .viewContext = &viewContextOf(viewContext), .canRetry = false});
}

}  // namespace tessarel
