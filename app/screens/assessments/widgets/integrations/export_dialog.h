#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/provider_container.h"
#include "shared/src/providers/integrations/export_flow.h"

namespace Gtk {
class Button;
class ComboBoxText;
class Overlay;
class Spinner;
}  // namespace Gtk

namespace tessarel {

class Assessment;
class ExportDialogController;
class ExportResponse;
struct ExportDialogEnd;

// An integration export's answer, shown in the success dialog once the export dialog has gone.
struct ExportDialogOutcome {
  std::string integrationId;
  std::shared_ptr<const ExportResponse> response;
};

// "Export Assessment": while the integrations first load a progress view with "Cancel"; then "Select Integration"
// ("export_target") over the offered targets, the chosen target's "Export Options" and "Cancel"
// ("export_dialog_cancel") and "Export" ("export_dialog_export"). An integration export closes it with its answer; a
// download closes it once saved; a failure toasts "Export failed: " and keeps it. Named "export_dialog". The picked
// target, its options and the export are the assessment's ExportDialogController's, which a dialog made again finds.
// Main loop only.
class ExportDialog : public Gtk::Box {
 public:
  using Close = std::function<void(std::optional<ExportDialogOutcome>)>;

  ExportDialog(platform::ProviderContainer& container, std::string assessmentId, std::shared_ptr<Assessment> assessment,
               Close close);

  // The dialog over `context`'s overlay, then the success dialog for an integration's answer; completes when the
  // last closes, at once without an overlay.
  [[nodiscard]] static platform::Future<void> show(Gtk::Widget& context, platform::ProviderContainer& container,
                                                   std::string assessmentId, std::shared_ptr<Assessment> assessment);

  [[nodiscard]] const Json& exportOptions() const;

 private:
  void showController(ExportDialogController& controller);
  // Shows how an export ended; true once the dialog closed.
  bool finish(const ExportDialogEnd& end);
  void rebuild();
  void rebuildTargets();
  void choose(const std::string& value);
  void showOptions();
  void startExport();
  [[nodiscard]] bool hasMaterialList() const;
  [[nodiscard]] ExportTaxDefaults taxDefaults() const;
  // The line-item panel is made again when the tax rate or name it shows changed (a company or an assessment that
  // arrived after the dialog opened).
  void followTaxDefaults();

  platform::ProviderContainer& container_;
  std::string assessmentId_;
  std::shared_ptr<Assessment> assessment_;
  Close close_;
  ExportDialogController* controller_ = nullptr;
  std::vector<ExportTarget> targets_;
  Gtk::Box* loadingView_ = nullptr;
  Gtk::Box* contentView_ = nullptr;
  Gtk::ComboBoxText* targetsCombo_ = nullptr;
  Gtk::Box* optionsHost_ = nullptr;
  Gtk::Widget* optionsPanel_ = nullptr;
  // The target the options panel was made for.
  std::string panelKey_;
  std::optional<std::string> panelInstance_;
  // What the line-item panel was made with.
  std::optional<ExportTaxDefaults> panelTax_;
  Gtk::Button* cancel_ = nullptr;
  Gtk::Button* export_ = nullptr;
  Gtk::Spinner* exportSpinner_ = nullptr;
  bool fillingTargets_ = false;
  bool awaitingFirstLoad_ = false;
  platform::ProviderSubscription integrations_;
  platform::ProviderSubscription materials_;
  platform::ProviderSubscription company_;
  platform::ProviderSubscription user_;
  platform::ProviderSubscription assessmentLoad_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
