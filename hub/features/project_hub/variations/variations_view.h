#pragma once

#include <gtkmm/box.h>

#include <map>
#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;

// Section 06 of a project, its variation register: "+ Variation" / "Close form" ("variations_toggle_form") opens
// and closes the raise form (closed at first; a reopened form starts empty), and the register card
// ("variation_register") shows the project's variations with their count and open revenue in the project's
// currency, or the list's loading, failure (logged) or emptiness. Rebuilds the register once per turn however many
// of the list and money state changed. Named "VariationsView". Main loop only; `container` outlives the view.
class VariationsView : public Gtk::Box {
 public:
  VariationsView(tessarel::platform::ProviderContainer& container, std::string projectId);

  [[nodiscard]] bool formOpen() const { return formOpen_; }

 private:
  void toggleForm();
  void closeForm();
  void showForm();
  void rebuildRegister();

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  bool formOpen_ = false;
  Gtk::Box* formHolder_ = nullptr;
  Gtk::Box* registerHolder_ = nullptr;
  CadixButton* toggle_ = nullptr;
  tessarel::platform::CancellationScope scope_;
  tessarel::platform::CoalescedLater rebuildLater_{scope_, [this] { rebuildRegister(); }};
};

}  // namespace cadix
