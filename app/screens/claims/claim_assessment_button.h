#pragma once

#include <functional>
#include <memory>

namespace Gtk {
class Button;
class Widget;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Event;

// "Create Assessment" for a claim: the damage assessment linked to the claim, made at once and opened; a failure
// toasts "Failed to create assessment: <message>" over `view` and leaves the list as it was. `onSuccess` runs while
// the button is still shown. Main loop only; `container` outlives the button.
[[nodiscard]] Gtk::Button* makeClaimAssessmentButton(Gtk::Widget& view, platform::ProviderContainer& container,
                                                     const std::shared_ptr<Event>& event,
                                                     std::function<void()> onSuccess = {});

}  // namespace tessarel
