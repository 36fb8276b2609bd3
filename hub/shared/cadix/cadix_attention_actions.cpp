/*
 * Turns a press on an attention item or on one of its sources into navigation. Each entry point
 * first asks whether the target is supported, then derives a location from the nearest config
 * scope and the current location, and a refusal at either step ends in the same toast. Sources
 * other than daily logs are handed to the item's own action.
 */
#include "hub/shared/cadix/cadix_attention_actions.h"

#include <chrono>
#include <optional>
#include <string>

#include "hub/models/cadix_attention.h"
#include "hub/shared/cadix/cadix_config_scope.h"
#include "platform/router/navigator.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

void showAttentionUnavailable(Gtk::Widget& view) {
  tessarel::showToast(view, "This action is not available in this build.",
                      tessarel::ToastOptions{.duration = std::chrono::seconds(4), .joinToastHost = false});
}

// No location means that none could be built for an otherwise supported target, so it is reported
// like an unsupported one.
void goToAttentionSurface(Gtk::Widget& view, const std::optional<std::string>& location) {
  if (!location) {
    showAttentionUnavailable(view);
    return;
  }
  tessarel::platform::Navigator::of(view).go(*location);
}

}  // namespace

void executeCadixAttentionAction(Gtk::Widget& view, const CadixAttentionItem& item) {
  if (!cadixAttentionActionSupported(item)) {
    tessarel::logWarning("Unsupported Cadix attention action: " + item.primaryAction.key);
    showAttentionUnavailable(view);
    return;
  }
  const std::string current = tessarel::platform::Navigator::of(view).location();
  goToAttentionSurface(view, cadixAttentionActionLocation(CadixConfigScope::of(view), current, item));
}

void executeCadixAttentionSource(Gtk::Widget& view, const CadixAttentionItem& item,
                                 const CadixAttentionSource& source) {
  if (!cadixAttentionSourceSupported(item, source)) {
    showAttentionUnavailable(view);
    return;
  }
  // The item's action makes its own support check, so a supported source can still end in the
  // toast.
  if (source.type != "DAILY_LOG") {
    executeCadixAttentionAction(view, item);
    return;
  }
  const std::string current = tessarel::platform::Navigator::of(view).location();
  goToAttentionSurface(view, cadixAttentionSourceLocation(CadixConfigScope::of(view), current, item, source));
}

}  // namespace cadix
