#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/widgets/files/existing_file_picker_parts.h"
#include "app/widgets/files/existing_file_picker_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace Gtk {
class Button;
class Entry;
}  // namespace Gtk

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// "From Assessments": the files of every assessment the user can see (userAssessmentFilesProvider), one expandable
// section per assessment, searched by assessment and file name; the user ticks several and attaches them. At most
// 620 wide and 78 % of the window high. Watches the list while open, so a refresh shows at once. Main loop only;
// closing it, or destroying what holds it, drops its binding and its retry.
//
// Widget names: "assessment_file_picker" with "..._header" ("..._title", "..._close"), "..._search", "..._list",
// "..._loading", "..._error" ("..._error_text", "..._retry"), "..._empty" ("..._empty_text"), per assessment id
// "..._group_<id>" (an expander; "..._group_<id>_title", "..._group_<id>_count"), per file id "..._file_<id>" (a
// check button; "..._file_<id>_name", "..._file_<id>_subtitle"), "..._cancel" and "..._confirm".
class AssessmentFilePickerDialog : public Gtk::Box {
 public:
  using Result = std::optional<PickableFiles>;

  // Opens the dialog over `context` (in its nearest overlay); completes with the picked files on confirmation, none
  // when it is closed, cancelled or dismissed. `container` must outlive the dialog.
  [[nodiscard]] static platform::Future<Result> show(Gtk::Widget& context, platform::ProviderContainer& container,
                                                     std::set<std::string> excludedFileIds);

  AssessmentFilePickerDialog(platform::ProviderContainer& container, std::set<std::string> excludedFileIds,
                             std::function<void(Result)> complete, const ExistingFilePickerSize& size);
  ~AssessmentFilePickerDialog() override;

 private:
  enum class Load { loading, error, data };

  void rebuildList();
  [[nodiscard]] Gtk::Widget* makeGroup(const AssessmentFileGroup& group, bool expanded);
  void toggle(const std::string& fileId, bool selected);
  void refreshConfirm();
  void retry();

  platform::ProviderContainer& container_;
  std::set<std::string> excludedFileIds_;
  std::function<void(Result)> complete_;
  platform::CancellationScope scope_;
  Load load_ = Load::loading;
  // The last loaded list, kept while a reload runs: what a confirmation picks from.
  PickableFiles loaded_;
  std::string query_;
  std::set<std::string> selected_;
  // Sections the user opened or closed, by assessment id, for as long as the dialog lives.
  std::map<std::string, bool> expanded_;
  Gtk::Entry* search_ = nullptr;
  ExistingFilePickerList* list_ = nullptr;
  Gtk::Button* confirm_ = nullptr;
};

}  // namespace tessarel
