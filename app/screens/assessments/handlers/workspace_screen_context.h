#pragma once

#include "platform/async/cancellation.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// The workspace screen as its handlers hold it: weakly, through the token of the screen's scope, which is cancelled
// when the screen stops. The widget is touched (dialogs, toasts) only while mounted; the work goes on after the
// screen went, and shows nothing then. Main loop only.
struct WorkspaceScreenContext {
  Gtk::Widget* screen = nullptr;
  platform::CancellationToken token;

  [[nodiscard]] bool mounted() const { return screen && !token.isCancelled(); }
};

}  // namespace tessarel
