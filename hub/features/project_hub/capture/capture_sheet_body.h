#pragma once

#include <gtkmm/box.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/textview.h>

#include <memory>
#include <optional>

#include "hub/models/panel_request.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

class CadixButton;
class CaptureSheetController;

// The body of the "Add a task" sheet: the project it lands in, the sentence read into a draft as it is typed or
// the manual fields, and the commit. The texts, the state and the request are the controller of its request's, so a
// body made again for the same sheet shows them as they were. Named "CaptureSheetBody". Main loop only; the container
// outlives it.
class CaptureSheetBody : public Gtk::Box {
 public:
  CaptureSheetBody(tessarel::platform::ProviderContainer& container, std::shared_ptr<const CaptureSheet> request);
  ~CaptureSheetBody() override;

 private:
  void showProjects();
  void showMode();
  void showDraft();
  void showState();
  void pickDay();

  tessarel::platform::ProviderContainer& container_;
  CaptureSheetController* controller_ = nullptr;
  Gtk::ComboBoxText project_;
  Gtk::Box captureMode_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::TextView sentence_;
  Gtk::Box draft_{Gtk::ORIENTATION_VERTICAL};
  Gtk::Box manualMode_{Gtk::ORIENTATION_VERTICAL, 8};
  Gtk::Entry title_;
  Gtk::Button day_;
  Gtk::Entry days_;
  Gtk::Label error_;
  CadixButton* flip_ = nullptr;
  CadixButton* commit_ = nullptr;
  bool fillingProjects_ = false;
  std::optional<bool> shownManual_;
  tessarel::platform::CancellationScope lifetime_;
};

}  // namespace cadix
