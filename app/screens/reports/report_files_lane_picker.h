#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentFile;

// "From Assessments" ("report_assessment_files_picker", at most 520 by 560): the files of the user's assessments
// (allAssessmentsProvider) that are not attached yet, under their assessment's name, each a check row
// ("report_assessment_files_picker_file_<id>"); "Add" ("report_assessment_files_picker_add") takes the ticked ones
// and is disabled until one is; "No files to add." and "Could not load assessments: <error>". Main loop only.
class ReportAssessmentFilesPicker : public Gtk::Box {
 public:
  using Files = std::vector<std::shared_ptr<AssessmentFile>>;

  ReportAssessmentFilesPicker(platform::ProviderContainer& container, std::set<std::string> attachedIds,
                              std::function<void(Files)> close);

 private:
  void showList();

  platform::ProviderContainer& container_;
  std::set<std::string> attachedIds_;
  std::function<void(Files)> close_;
  Files ticked_;
  Gtk::Box* list_ = nullptr;
  Gtk::Button* add_ = nullptr;
};

// The ticked files, none when the picker was closed.
[[nodiscard]] platform::Future<ReportAssessmentFilesPicker::Files> pickReportAssessmentFiles(
    Gtk::Widget& context, platform::ProviderContainer& container, std::set<std::string> attachedIds);

}  // namespace tessarel
