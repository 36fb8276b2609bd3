#pragma once

#include <gtkmm/box.h>
#include <gtkmm/cssprovider.h>
#include <gtkmm/label.h>
#include <gtkmm/scale.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/models/cadix_daily_log.h"

namespace tessarel {
class TextArea;
}  // namespace tessarel

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;
class DailyLogFormController;

// The inline card in which a diary entry is written or corrected: the day with its steps, the summary, the labour,
// the percentage and the save. Its state and the save are the form's controller's (by project and entry), which a
// form made again binds too; `done` runs once a save went through, or on "Cancel". Named "daily_log_form"; the save
// button "daily_log_form_save". Main loop only; the container outlives it.
class LogEntryForm : public Gtk::Box {
 public:
  LogEntryForm(tessarel::platform::ProviderContainer& container, std::string projectId, std::function<void()> done,
               std::optional<CadixDailyLog> entry);
  ~LogEntryForm() override;

  [[nodiscard]] DailyLogFormController& controller() { return *controller_; }

 private:
  void showState();

  DailyLogFormController* controller_ = nullptr;
  std::function<void()> done_;
  // The saves that had gone through when the form was made.
  int savesBefore_ = 0;
  Gtk::Label day_;
  CadixButton* today_ = nullptr;
  CadixButton* save_ = nullptr;
  tessarel::TextArea* summary_ = nullptr;
  Gtk::Scale percent_;
  // The slider's emerald fill and outline-variant track, reloaded when the theme changes.
  Glib::RefPtr<Gtk::CssProvider> percentColours_ = Gtk::CssProvider::create();
  Gtk::Label readout_;
  bool showing_ = false;
};

}  // namespace cadix
