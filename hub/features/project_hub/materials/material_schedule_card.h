#pragma once

#include <gtkmm/box.h>

#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The project's material schedule ("material_schedule_card"): its material and product issues in the columns
// MATERIAL, REQUIRED, QUANTITY and STATUS, each with the order state of its required-by date and the project's
// purchase orders, products under their materials; or the issue list's loading, failure (logged) or emptiness. It
// draws as soon as the issue list is there and again when the extras or the ordered set arrive, whose failures show
// nothing; today is taken once per build. Rebuilt once per turn however many of the three changed. Main loop only;
// `container` outlives the card.
class MaterialScheduleCard : public Gtk::Box {
 public:
  MaterialScheduleCard(tessarel::platform::ProviderContainer& container, std::string projectId);

 private:
  void rebuild();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
