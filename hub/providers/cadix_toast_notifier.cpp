#include "hub/providers/cadix_toast_notifier.h"

#include <chrono>
#include <utility>

#include "platform/state/provider_container.h"

namespace cadix {
namespace {

constexpr std::chrono::seconds kCadixToastShownFor{4};

}  // namespace

void CadixToastNotifier::show(CadixToastEvent event) {
  setState(std::move(event));
  // The timer belongs to this notifier and is cancelled with it, so `this` outlives every firing.
  hideTimer_ = tessarel::platform::Clock::current().timer(kCadixToastShownFor, [this] { setState(std::nullopt); });
}

void showCadixToast(tessarel::platform::ProviderContainer& container, std::string title, std::string subtitle) {
  container.notifier(cadixToastProvider)
      .show(CadixToastEvent{.title = std::move(title), .subtitle = std::move(subtitle)});
}

const tessarel::platform::NotifierProvider<CadixToastNotifier> cadixToastProvider =
    tessarel::platform::NotifierProvider<CadixToastNotifier>("cadixToastProvider");

}  // namespace cadix
