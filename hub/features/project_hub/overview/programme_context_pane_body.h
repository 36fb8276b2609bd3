#pragma once

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <memory>
#include <string>

#include "hub/providers/programme_baseline_controller.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;
struct ProgrammeContextPane;

// The programme baseline pane: a spinner while the project list loads, "Project unavailable…" without the project,
// else its name, the two read-only date fields with their pickers and "Cancel" / "Set programme dates". The state
// and the save are the controller of its request's, which a body made again for the same pane binds too.
// Named "ProgrammeContextPaneBody"; its parts "programme_loading", "programme_unavailable", "programme_title", the
// fields "programme_commencement_date" and "programme_contract_completion_date" with "<field>_pick" and
// "<field>_error", "programme_cancel" and "programme_save". Main loop only; the container outlives it.
class ProgrammeContextPaneBody : public Gtk::Box {
 public:
  ProgrammeContextPaneBody(tessarel::platform::ProviderContainer& container,
                           std::shared_ptr<const ProgrammeContextPane> request);
  ~ProgrammeContextPaneBody() override;

  [[nodiscard]] ProgrammeBaselineController& controller() { return *controller_; }

 private:
  struct Field {
    Gtk::Entry entry;
    Gtk::Button pick;
    Gtk::Label error;
  };

  void showMessage();
  void rebuild();
  void buildForm();
  void showState();
  void pickDate(ProgrammeField which);
  [[nodiscard]] Field& field(ProgrammeField which) {
    return which == ProgrammeField::commencement ? commencement_ : completion_;
  }
  Gtk::Widget* fieldBlock(ProgrammeField which, const std::string& key);

  tessarel::platform::ProviderContainer& container_;
  std::shared_ptr<const ProgrammeContextPane> request_;
  ProgrammeBaselineController* controller_ = nullptr;
  Gtk::Box status_{Gtk::ORIENTATION_VERTICAL, 0};
  Gtk::Widget* form_ = nullptr;
  Gtk::Label title_;
  Field commencement_;
  Field completion_;
  CadixButton* cancel_ = nullptr;
  CadixButton* save_ = nullptr;
  tessarel::platform::CancellationScope lifetime_;
  // The list and the controller change apart, and a list change may come in the controller's own callback.
  tessarel::platform::CoalescedLater rebuildLater_{lifetime_, [this] { rebuild(); }};
};

}  // namespace cadix
