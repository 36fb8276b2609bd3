#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/services/providers/report_starter_option.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace Gtk {
class Entry;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;

// "New report" ("new_report_dialog_title"), at most 520 wide: the name ("new_report_dialog_name", focused), the
// optional assessment ("new_report_dialog_pick_assessment", or its chip "new_report_dialog_assessment_chip" with a
// delete button), "Cancel" and "Create report" ("new_report_dialog_create"), which ends with the choice of
// `startFrom` (the blank option without one), the trimmed name and the assessment. It sends nothing itself. Main
// loop only; `container` outlives it.
class NewReportDialog : public Gtk::Box {
 public:
  NewReportDialog(platform::ProviderContainer& container, std::optional<ReportStarterOption> startFrom,
                  std::function<void(std::optional<ReportCreationChoice>)> close);

  [[nodiscard]] const std::shared_ptr<Assessment>& assessment() const { return assessment_; }

 private:
  void showLink();
  [[nodiscard]] static platform::Future<void> runPick(NewReportDialog* self, platform::CancellationToken token);

  platform::ProviderContainer& container_;
  ReportStarterOption option_;
  std::function<void(std::optional<ReportCreationChoice>)> close_;
  Gtk::Entry* name_ = nullptr;
  Gtk::Box* link_ = nullptr;
  std::shared_ptr<Assessment> assessment_;
  platform::CancellationScope scope_;
};

// The choice, or none when the dialog was closed or cancelled.
[[nodiscard]] platform::Future<std::optional<ReportCreationChoice>> showNewReportDialog(
    Gtk::Widget& context, platform::ProviderContainer& container, std::optional<ReportStarterOption> startFrom);

}  // namespace tessarel
