/*
 * Turns bursts of branch changes into one idle callback that records the path on show.
 */
#include "app/core/router/shell_placeholder.h"

#include <glibmm/main.h>

#include "app/core/router/page_actions_provider.h"
#include "platform/router/location.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/provider_container.h"

namespace tessarel {

ShellPlaceholder::ShellPlaceholder(platform::BranchContainer& branches, platform::Ref ref)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), branches_(branches), ref_(std::move(ref)) {
  set_name("shell_layout");
  pack_start(branches.widget(), true, true);
  show_all();
  changed_ = branches.signalChanged().connect([this] {
    // While a callback is waiting, further changes need none: it reads the location when it runs.
    if (pending_.connected()) return;
    pending_ = Glib::signal_idle().connect([this] {
      recordLocation();
      return false;
    });
  });
}

ShellPlaceholder::~ShellPlaceholder() {
  // Both handlers capture this, so neither may outlive the widget.
  changed_.disconnect();
  pending_.disconnect();
}

void ShellPlaceholder::recordLocation() {
  const platform::Navigator navigator = branches_.navigator();
  if (!ref_.mounted() || !navigator.isActive()) return;
  if (branches_.rootPageCount() != 1) return;
  // Only the path is kept: "/reports?view=templates" is recorded as "/reports".
  const std::string path = platform::Location::parse(navigator.location()).path;
  auto& active = ref_.container().notifier(activeRouteLocationProvider);
  if (active.state() != path) active.set(path);
}

}  // namespace tessarel
