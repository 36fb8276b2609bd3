#pragma once

#include <optional>
#include <string>

#include "hub/models/cadix_toast_event.h"
#include "platform/async/clock.h"
#include "platform/state/notifier_provider.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The module's one toast: the newest event until 4 s after it was shown, then none. The hide timer runs on the
// installed Clock and dies with the notifier. Main loop only.
class CadixToastNotifier : public tessarel::platform::Notifier<std::optional<CadixToastEvent>> {
 public:
  [[nodiscard]] std::optional<CadixToastEvent> build() override { return std::nullopt; }

  // Replaces any toast on screen and starts the 4 s over.
  void show(CadixToastEvent event);

 private:
  tessarel::platform::Timer hideTimer_;
};

extern const tessarel::platform::NotifierProvider<CadixToastNotifier> cadixToastProvider;

// Builds the event and shows it.
void showCadixToast(tessarel::platform::ProviderContainer& container, std::string title, std::string subtitle = {});

}  // namespace cadix
