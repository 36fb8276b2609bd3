#pragma once

#include <gtkmm/button.h>

#include <memory>
#include <string>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

class Assessment;

// The button that opens the assessment export dialog of the accounting integrations: with `iconOnly` an icon button
// with a thin rounded outline and the tooltip "Export", otherwise an outlined button with an icon and "Export", at
// least 36 high. Named "export_button". Main loop only.
class ExportButton : public Gtk::Button {
 public:
  ExportButton(std::string assessmentId, std::shared_ptr<Assessment> assessment, bool iconOnly);

  // Shows the export dialog for the assessment over `context`'s overlay and completes when it (and the success
  // dialog after it) closes; at once when `context` is under no overlay.
  [[nodiscard]] static platform::Future<void> showExportDialog(Gtk::Widget& context, std::string assessmentId,
                                                               std::shared_ptr<Assessment> assessment);

 private:
  std::string assessmentId_;
  std::shared_ptr<Assessment> assessment_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
