/*
 * Builds two menu entries whose handlers open a picker dialog and hand what was picked to one
 * shared callback. Each handler passes the dialog's future to a small coroutine, spawned on the
 * caller's scope, that waits for the dialog and filters out results with nothing to attach. Both
 * coroutines take their arguments by value, so those live in the coroutine frame while the dialog
 * is open.
 */
#include "app/widgets/files/existing_file_source_actions.h"

#include <gtkmm/widget.h>

#include <memory>
#include <optional>
#include <utility>

#include "app/widgets/files/assessment_file_picker_dialog.h"
#include "app/widgets/files/record_file_picker_dialog.h"
#include "platform/async/owned_work.h"
#include "shared/src/widgets/files/files_glyphs.h"

namespace tessarel {

namespace {

using OnPicked = std::function<void(PickableFiles)>;

platform::Future<void> pickFromAssessments(platform::Future<AssessmentFilePickerDialog::Result> shown,
                                           platform::CancellationToken owner, OnPicked onFilesPicked) {
  const AssessmentFilePickerDialog::Result picked = co_await shown;
  // Cancellation is tested first, after the wait, because the view behind the callback may have
  // gone meanwhile. An unset result and an empty list both stop here.
  if (owner.isCancelled() || !picked || picked->empty()) co_return;
  onFilesPicked(*picked);
}

platform::Future<void> pickFromRecords(platform::Future<RecordFilePickerDialog::Result> shown,
                                       platform::CancellationToken owner, OnPicked onFilesPicked) {
  const RecordFilePickerDialog::Result picked = co_await shown;
  if (owner.isCancelled() || !picked || !*picked) co_return;
  // The single record is wrapped in a one-entry list, so both sources can share one callback type.
  onFilesPicked({*picked});
}

}  // namespace

std::vector<FilesSourceAction> existingFileSourceActions(std::set<std::string> excludedFileIds,
                                                         std::function<void(PickableFiles)> onFilesPicked,
                                                         platform::ProviderContainer& container,
                                                         const platform::CancellationScope& scope) {
  return {{.label = "From Assessments",
           .glyph = kFilesFolderOpenGlyph,
           .onSelected =
               [excludedFileIds, onFilesPicked, &container, &scope](Gtk::Widget& context) {
                 // The excluded ids were copied when the actions were built, so files attached
                 // later are left out only once the list is built again.
                 platform::spawn(
                     scope, pickFromAssessments(AssessmentFilePickerDialog::show(context, container, excludedFileIds),
                                                scope.token(), onFilesPicked));
               }},
          {.label = "From Records",
           .glyph = kFilesRecordingGlyph,
           .onSelected = [excludedFileIds, onFilesPicked, &container, &scope](Gtk::Widget& context) {
             platform::spawn(scope, pickFromRecords(RecordFilePickerDialog::show(context, container, excludedFileIds),
                                                    scope.token(), onFilesPicked));
           }}};
}

}  // namespace tessarel
