#pragma once

#include <gtkmm/box.h>
#include <gtkmm/scrolledwindow.h>

#include <memory>

#include "hub/models/panel_request.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class ProposalReviewController;

// The proposal review sheet: the frame, the call, the model's reasoning and the cascade, then the options (approve,
// adjust, intercept, reject) or the committed decision with its undo. It binds and dispatches: the state, the
// requests and the timers are the controller of its request's, which a body made again for the same sheet binds
// too. Rebuilt once per turn in which the controller changed. Named "InterceptSheetBody". Main loop only; the
// container outlives it.
class InterceptSheetBody : public Gtk::Box {
 public:
  InterceptSheetBody(tessarel::platform::ProviderContainer& container, std::shared_ptr<const InterceptSheet> request);
  ~InterceptSheetBody() override;

  [[nodiscard]] ProposalReviewController& controller() const { return *controller_; }

 private:
  void rebuild();
  [[nodiscard]] Gtk::Widget* review();
  [[nodiscard]] Gtk::Widget* options();
  [[nodiscard]] Gtk::Widget* committed();
  [[nodiscard]] Gtk::Widget* notice(const std::string& name, const std::string& text, bool error);

  tessarel::platform::ProviderContainer& container_;
  ProposalReviewController* controller_ = nullptr;
  Gtk::ScrolledWindow scroller_;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  bool interceptShown_ = false;
  tessarel::platform::CancellationScope lifetime_;
  tessarel::platform::CoalescedLater rebuildLater_{lifetime_, [this] { rebuild(); }};
};

}  // namespace cadix
