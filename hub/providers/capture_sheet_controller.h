#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "hub/models/panel_request.h"
#include "hub/utils/capture_parser.h"
#include "platform/async/future.h"
#include "shared/src/utils/civil_date.h"

namespace tessarel {
class Assessment;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The state and the one request of the capture sheet: the sentence and the manual fields, the chosen project, the
// mode, the busy flag and the error, and the commit that creates the task. The commit runs in the application's
// saves scope, so a sheet closed meanwhile neither cancels it nor is shown anything (the sheet calls detach()).
// Holds no view. Main loop only; the container outlives it.
class CaptureSheetController : public std::enable_shared_from_this<CaptureSheetController> {
 public:
  static std::shared_ptr<CaptureSheetController> create(tessarel::platform::ProviderContainer& container,
                                                        CaptureSheet request);

  [[nodiscard]] const CaptureSheet& request() const { return request_; }
  // Runs after every change of the state the sheet shows (busy, error, mode, manual day, project).
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  // The sheet went: the commit under way finishes without showing anything.
  void detach();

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

  // Refuses with an error and sends nothing, or creates the task, closes the sheet and shows the toast. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> commit();

 private:
  CaptureSheetController(tessarel::platform::ProviderContainer& container, CaptureSheet request);
  static tessarel::platform::Future<void> creating(std::shared_ptr<CaptureSheetController> self,
                                                   std::shared_ptr<tessarel::Assessment> project, std::string title,
                                                   std::optional<tessarel::CivilDate> day, int durationDays);
  void refuse(std::string error);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  CaptureSheet request_;
  std::optional<std::string> chosenProject_;
  std::optional<tessarel::CivilDate> manualDay_;
  bool manual_ = false;
  bool busy_ = false;
  bool shown_ = true;
  std::optional<std::string> error_;
  std::function<void()> changed_;
};

}  // namespace cadix
