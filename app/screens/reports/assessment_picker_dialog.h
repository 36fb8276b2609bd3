#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"

namespace Gtk {
class ListBox;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class Assessment;

// The assessments whose name holds the trimmed search in any ASCII case, in their order; all for a blank search (an
// assessment without a name is found by no other).
[[nodiscard]] std::vector<std::shared_ptr<Assessment>> assessmentsMatching(
    const std::vector<std::shared_ptr<Assessment>>& assessments, const std::string& search);

// "Link an assessment" ("assessment_picker_dialog", at most 520 by 560): the focused search "Search assessments…"
// over the user's assessments (allAssessmentsProvider), one row each ("assessment_picker_row_<id>": the name, else
// the id); "No assessments found." and "Could not load assessments: <error>". Main loop only.
class AssessmentPickerDialog : public Gtk::Box {
 public:
  AssessmentPickerDialog(platform::ProviderContainer& container,
                         std::function<void(std::shared_ptr<Assessment>)> close);

 private:
  void showList();

  platform::ProviderContainer& container_;
  std::function<void(std::shared_ptr<Assessment>)> close_;
  std::string search_;
  Gtk::Box* list_ = nullptr;
};

// The picked assessment, or null when the picker was closed.
[[nodiscard]] platform::Future<std::shared_ptr<Assessment>> showAssessmentPickerDialog(
    Gtk::Widget& context, platform::ProviderContainer& container);

}  // namespace tessarel
