#pragma once

// The question asked before a write that cannot be taken back (a deletion, a revocation, a removal), beside the one
// yes/no question of overlay_dialog.h.

#include <functional>

#include "platform/async/future.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}  // namespace platform

// Asks `options` over `context` and, on the confirming button only, runs `write` with `container`, unless the
// container went while the question was open. The question is the asking view's (spawn it in the view's own scope:
// a view rebuilt or gone takes its question with it); the write is a controller's, which `write` reaches through the
// container at the answer, never through the view that asked.
[[nodiscard]] platform::Future<void> confirmThenWrite(Gtk::Widget& context, platform::ProviderContainer& container,
                                                      ConfirmOptions options,
                                                      std::function<void(platform::ProviderContainer&)> write);

}  // namespace tessarel
