#pragma once

#include <gtkmm/box.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// Section 09 of the finance centre: for every project of the module's list, in its order, the unlocked automation
// dials (under the headline rules, the locked dials of all projects), the hold points, the approval routes and the
// override register, each card headed by the project's eyebrow. Holds no state of its own; each per-project list
// loads and edits itself. Named "FinanceInterceptView". Main loop only; `container` outlives the view.
class FinanceInterceptView : public Gtk::Box {
 public:
  explicit FinanceInterceptView(tessarel::platform::ProviderContainer& container);

 private:
  void build();
  void buildHeadline();

  tessarel::platform::ProviderContainer& container_;
  Gtk::Box body_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box* headline_ = nullptr;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuild_{scope_, [this] { build(); }};
  tessarel::platform::CoalescedLater reheadline_{scope_, [this] { buildHeadline(); }};
};

}  // namespace cadix
