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
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Report;

// What the workspace hands the start view; absent file callbacks mean the user may not manage the report's files.
struct ReportEmptyStartInputs {
  std::shared_ptr<const Report> report;
  std::function<void(std::shared_ptr<Report>)> onStarted;
  std::function<void()> onOpenMobileChat;
  std::function<void()> onPickFiles;
  std::function<void(std::vector<std::string> paths)> onDropFiles;
  std::vector<FilesSourceAction> sourceActions;
  bool isUploading = false;
};

// The first page of a report without content ("report_empty_start_view"): a starting point, material and an
// optional description ("report_empty_start_prompt"), then "report_empty_start_create", which applies the starting
// point, hands the description to the assistant and gives the started report to `onStarted`. The description field
// and the choices survive update() and a failed create. Main loop only; `container` outlives the view, and nothing
// it started touches it once it is gone.
class ReportEmptyStartView : public Gtk::Box {
 public:
  ReportEmptyStartView(platform::ProviderContainer& container, ReportEmptyStartInputs inputs);

  // The workspace's newer report (files) or upload state.
  void update(ReportEmptyStartInputs inputs);

 private:
  [[nodiscard]] bool busy() const { return creating_ || inputs_.isUploading; }
  [[nodiscard]] std::string description() const;
  void rebuild();
  // What follows the description: the third step's mark and hint, the button and the note.
  void refreshTyped();
  void create();
  [[nodiscard]] static platform::Future<void> runCreate(ReportEmptyStartView* self, ReportStarterOption option,
                                                        std::string description, platform::CancellationToken token);

  platform::ProviderContainer& container_;
  ReportEmptyStartInputs inputs_;
  std::optional<ReportStarterOption> selected_;
  bool showAllStarters_ = false;
  bool creating_ = false;
  Gtk::Box column_{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::TextView prompt_;
  Gtk::Box badge3_;
  Gtk::Box hint3_;
  Gtk::Box typedSlot_{Gtk::ORIENTATION_VERTICAL, 16};
  platform::CancellationScope scope_;
};

}  // namespace tessarel
