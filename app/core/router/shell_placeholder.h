#pragma once

#include <gtkmm/box.h>
#include <sigc++/connection.h>

#include "platform/state/ref.h"

namespace tessarel::platform {
class BranchContainer;
}

namespace tessarel {

// The shell's page until the shell layout lands: the current branch, and the path it shows recorded in
// activeRouteLocationProvider after the frame in which it changed, while the shell is on top. Main loop only; the
// branch container outlives it.
class ShellPlaceholder : public Gtk::Box {
 public:
  ShellPlaceholder(platform::BranchContainer& branches, platform::Ref ref);
  ~ShellPlaceholder() override;

 private:
  void recordLocation();

  platform::BranchContainer& branches_;
  platform::Ref ref_;
  sigc::connection changed_;
  sigc::connection pending_;
};

}  // namespace tessarel
