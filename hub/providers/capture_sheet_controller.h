#pragma once

#include <memory>
#include <optional>
#include <string>

#include "hub/models/panel_request.h"
#include "hub/providers/panel_key.h"
#include "hub/utils/capture_parser.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/utils/civil_date.h"

namespace tessarel {
class Assessment;
}

namespace cadix {

// The state and the one request of the capture sheet: the sentence and the manual fields, the chosen project, the
// mode, the busy flag and the error, and the commit that creates the task. Keyed by the sheet's request, so a sheet
// body made again (a resize, a change of the panels) binds the same one, busy and with its texts. The commit runs in
// the application's saves scope and holds the controller; when it ends with the sheet still open, the sheet closes
// and the toast shows, and a sheet closed meanwhile is shown nothing. Holds no view. Main loop only.
class CaptureSheetController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit CaptureSheetController(const PanelKey& key);

  [[nodiscard]] const CaptureSheet& request() const { return request_; }

  // As typed; the sheet writes them on every key and shows them again when it is made anew.
  std::string captureText;
  std::string manualTitle;
  std::string manualDays;
  [[nodiscard]] CaptureParsed parsed() const { return CaptureParser::parse(captureText); }

  [[nodiscard]] const std::optional<std::string>& chosenProject() const { return chosenProject_; }
  void chooseProject(std::string projectId);
  [[nodiscard]] const std::optional<tessarel::CivilDate>& manualDay() const { return manualDay_; }
  void pickManualDay(tessarel::CivilDate day);
  [[nodiscard]] bool manual() const { return manual_; }
  void flipMode();
  [[nodiscard]] bool busy() const { return busy_; }
  [[nodiscard]] const std::optional<std::string>& error() const { return error_; }
  // "Add to the column" for a board column's request, else "Add to day rail"; "Adding…" while busy.
  [[nodiscard]] std::string commitLabel() const;

  // Refuses with an error and sends nothing, or creates the task, closes the sheet and shows the toast. Ignored while
  // busy. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> commit();

 private:
  static tessarel::platform::Future<void> creating(std::shared_ptr<CaptureSheetController> self,
                                                   std::shared_ptr<tessarel::Assessment> project, std::string title,
                                                   std::optional<tessarel::CivilDate> day, int durationDays);
  void refuse(std::string error);

  CaptureSheet request_;
  std::optional<std::string> chosenProject_;
  std::optional<tessarel::CivilDate> manualDay_;
  bool manual_ = false;
  bool busy_ = false;
  std::optional<std::string> error_;
};

extern const tessarel::platform::NotifierProviderFamily<CaptureSheetController, PanelKey>
    captureSheetControllerProvider;

}  // namespace cadix
