#pragma once

#include <gtkmm/box.h>

#include <string>

#include "hub/models/panel_request.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

struct ProjectVariation;

// The variation inspector: one variation of the project's variation list, followed through every reload of that
// list (an approval in the register updates it), with its status chip, head deltas in its own currency, coded lines
// and audit trail ("variation_audit"). A request without a project shows the link notice and loads nothing; the
// list's loading, failure (logged) and a variation no longer on it show in place of the detail, as do the audit
// trail's. Named "VariationInspectorBody". Main loop only; `container` outlives the body.
class VariationInspectorBody : public Gtk::Box {
 public:
  VariationInspectorBody(tessarel::platform::ProviderContainer& container, VariationInspector request);

 private:
  void rebuild();
  void rebuildAudit();
  [[nodiscard]] Gtk::Widget* detail(const ProjectVariation& variation);

  tessarel::platform::ProviderContainer& container_;
  VariationInspector request_;
  Gtk::Box* audit_ = nullptr;
  bool auditBound_ = false;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuild(); }};
};

}  // namespace cadix
