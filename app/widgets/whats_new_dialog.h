#pragma once

#include "app/core/changelog.h"
#include "platform/async/future.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The release notes of the versions given, in their order, as a modal card ("whats_new_dialog") on the nearest
// overlay above `context`: "What's New", per version "Version <v>" and its entries with their category's icon and
// colour, each entry's markdown drawn as styled text, and "Got it" ("whats_new_got_it"), which closes it. Completes
// when it closes; fails as showOverlayDialog without an overlay. Main loop only.
class WhatsNewDialog {
 public:
  static constexpr int kMaxWidth = 480;
  static constexpr int kMaxListHeight = 360;

  [[nodiscard]] static platform::Future<void> show(Gtk::Widget& context, Changelog changes);
};

}  // namespace tessarel
