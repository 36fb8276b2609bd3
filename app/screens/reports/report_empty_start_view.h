#pragma once

#include <gtkmm/box.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/tender/widgets/documents/overview_file_panel.h"
#include "app/services/providers/report_starter_option.h"
#include "platform/async/cancellation_scope.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Report;
class ReportDetailController;

// What the workspace hands the start view; absent file callbacks mean the user may not manage the report's files.
struct ReportEmptyStartInputs {
  std::shared_ptr<const Report> report;
  std::function<void()> onPickFiles;
  std::function<void(std::vector<std::string> paths)> onDropFiles;
  std::vector<FilesSourceAction> sourceActions;
  bool isUploading = false;
};

// The first page of a report without content ("report_empty_start_view"): a starting point, material and an
// optional description ("report_empty_start_prompt"), then "report_empty_start_create", which starts the report
// through its workspace's controller (reportDetailControllerProvider of the report's id): it applies the starting
// point, hands the description to the assistant and shows the started report. The point picked, the description and
// a start that runs are the controller's, so they survive update(), a view built again and a failed start. Main loop
// only; `container` outlives the view.
class ReportEmptyStartView : public Gtk::Box {
 public:
  ReportEmptyStartView(platform::ProviderContainer& container, ReportEmptyStartInputs inputs);

  // The workspace's newer report (files) or upload state.
  void update(ReportEmptyStartInputs inputs);

 private:
  [[nodiscard]] bool busy() const;
  [[nodiscard]] std::string description() const;
  void rebuild();
  // What follows the description: the third step's mark and hint, the button and the note.
  void refreshTyped();
  void create();

  platform::ProviderContainer& container_;
  ReportEmptyStartInputs inputs_;
  ReportDetailController* controller_ = nullptr;
  // What the cards were drawn for: the point picked and whether a start ran.
  std::optional<std::string> shownChoice_;
  bool shownStarting_ = false;
  bool showAllStarters_ = false;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::TextView prompt_;
  Gtk::Box badge3_;
  Gtk::Box hint3_;
  Gtk::Box typedSlot_{Gtk::ORIENTATION_VERTICAL, 16};
  platform::CancellationScope scope_;
};

}  // namespace tessarel
