#pragma once

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>

namespace tessarel {

namespace platform {
class ProviderContainer;
}
class Assessment;

// The Files page of an assessment ("files_tab_view"): the assessment's files (AssessmentFilesContent), or without an
// assessment the empty state "No files or images" ("files_tab_empty"). Kept across builds of its owner and rebound;
// it rebuilds only when the assessment (by id) comes, goes or changes, or its read-only flag (a snapshot's) does.
// Main loop only; `container` outlives it.
class FilesTabView : public Gtk::Box {
 public:
  explicit FilesTabView(platform::ProviderContainer& container);

  void bind(std::shared_ptr<Assessment> assessment, bool readOnly = false);
  [[nodiscard]] const std::shared_ptr<Assessment>& assessment() const { return assessment_; }

 private:
  platform::ProviderContainer& container_;
  std::shared_ptr<Assessment> assessment_;
  bool bound_ = false;
  bool readOnly_ = false;
  std::optional<std::string> shownId_;
};

}  // namespace tessarel
