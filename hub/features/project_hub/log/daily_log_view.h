#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <string>

#include "hub/models/daily_log_view_state.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;
class LogEntryForm;

// Section 05 of a project: its site diary, newest entry first, with the form for a new entry or a correction, the
// site location banner, one unfolded site thread and the way into the inspector. The view keeps only which form and
// thread show (they start closed each time the section is built); the list, writes and searches live below it.
// Named "DailyLogView". Main loop only; `container` outlives the view.
class DailyLogView : public Gtk::Box {
 public:
  DailyLogView(tessarel::platform::ProviderContainer& container, std::string projectId);

  [[nodiscard]] const DailyLogViewState& state() const { return state_; }
  // The form shown, if any.
  [[nodiscard]] LogEntryForm* form() const { return form_; }

 private:
  void showForm();
  void showList();
  [[nodiscard]] Gtk::Widget* makeCard(const CadixDailyLog& entry);
  // Transitions run after the press that asked for them, as they replace the widget pressed.
  void later(std::function<void()> transition);

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  DailyLogViewState state_;
  CadixButton* action_ = nullptr;
  Gtk::Box banner_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box formSlot_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box list_{Gtk::ORIENTATION_VERTICAL};
  LogEntryForm* form_ = nullptr;
  std::string formKey_;
  tessarel::platform::CancellationScope scope_;
};

}  // namespace cadix
