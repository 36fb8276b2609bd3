#include "app/widgets/navigation/sign_out.h"

#include <gtkmm/widget.h>

#include <exception>

#include "app/core/route_paths.h"
#include "app/services/providers/sign_out_everywhere.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/files/error_text.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

// The sign-out itself is the application's: it rebuilds the router, which may take `context` away while it runs, and
// must still finish then. Only what follows it belongs to the context.
void signOutFrom(Gtk::Widget& context, platform::ProviderContainer& container, std::function<void()> beforeLeaving) {
  const platform::Future<void> running = signOutEverywhere(container);
  running.onComplete([&widget = context, owner = platform::widgetScope(context).token(),
                      beforeLeaving = std::move(beforeLeaving)](const platform::Future<void>& done) {
    if (owner.isCancelled()) return;
    if (beforeLeaving) beforeLeaving();
    if (done.hasError()) {
      showErrorToast(widget, kSignOutFailedPrefix + errorText(done.error()));
      return;
    }
    platform::Navigator::of(widget).go(kLoginLocation);
  });
}

}  // namespace tessarel
