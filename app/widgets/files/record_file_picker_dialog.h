#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "app/widgets/files/existing_file_picker_parts.h"
#include "app/widgets/files/existing_file_picker_rules.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// "From Records": the user's recordings that have a transcript (userRecordsProvider), newest first; a tap on one
// picks it. At most 520 wide and 70 % of the window high. Watches the list while open. Main loop only; closing it,
// or destroying what holds it, drops its binding and its retry.
//
// Widget names: "record_file_picker" with "..._header" ("..._title", "..._close"), "..._list", "..._loading",
// "..._error" ("..._error_text", "..._retry"), "..._empty" ("..._empty_text"), per record id "..._record_<id>" (a
// button; "..._record_<id>_name", "..._record_<id>_subtitle") and "..._cancel".
class RecordFilePickerDialog : public Gtk::Box {
 public:
  using Result = std::optional<std::shared_ptr<AssessmentFile>>;

  // Opens the dialog over `context` (in its nearest overlay); completes with the tapped recording, none when it is
  // closed, cancelled or dismissed. `container` must outlive the dialog.
  [[nodiscard]] static platform::Future<Result> show(Gtk::Widget& context, platform::ProviderContainer& container,
                                                     std::set<std::string> excludedFileIds);

  RecordFilePickerDialog(platform::ProviderContainer& container, std::set<std::string> excludedFileIds,
                         std::function<void(Result)> complete, const ExistingFilePickerSize& size);
  ~RecordFilePickerDialog() override;

 private:
  [[nodiscard]] Gtk::Widget* makeRecordList(const PickableFiles& records);
  void retry();

  platform::ProviderContainer& container_;
  std::set<std::string> excludedFileIds_;
  std::function<void(Result)> complete_;
  platform::CancellationScope scope_;
  ExistingFilePickerList* list_ = nullptr;
};

}  // namespace tessarel
