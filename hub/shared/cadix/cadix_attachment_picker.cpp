/*
 * Opens the installed file selector through the supported-files picker and hands back what it
 * accepted, as a list or as one optional file. Both entry points build a toast place from the view
 * and pass that to one shared coroutine, so the view itself is never carried across the wait.
 */
#include "hub/shared/cadix/cadix_attachment_picker.h"

#include <utility>

#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/supported_file_picker.h"
#include "shared/src/widgets/toast.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::PlatformFile;

platform::Future<std::vector<PlatformFile>> picking(tessarel::ToastPlace place, bool allowMultiple) {
  platform::FileSelectorClient* selector = tessarel::InstalledFileSelector::get();
  if (!selector) co_return std::vector<PlatformFile>{};
  // A selection can be partly refused: the toast below reports the rejected files, and the
  // accepted ones are still returned.
  platform::Future<tessarel::UploadFileFilterResult<PlatformFile>> choosing = tessarel::SupportedFilePicker::pickFiles(
      *selector, tessarel::SupportedPickOptions{.allowMultiple = allowMultiple});
  tessarel::UploadFileFilterResult<PlatformFile> picked = co_await choosing;
  if (!picked.rejected.empty()) {
    (void)place.show(picked.rejectionMessage(),
                     tessarel::ToastOptions{.severity = tessarel::UserNotificationSeverity::warning});
  }
  co_return std::move(picked.accepted);
}

// Narrows the list to its first element; an empty list, whatever the cause, becomes nullopt.
platform::Future<std::optional<PlatformFile>> first(platform::Future<std::vector<PlatformFile>> choosing) {
  std::vector<PlatformFile> accepted = co_await choosing;
  if (accepted.empty()) co_return std::nullopt;
  co_return std::move(accepted.front());
}

}  // namespace

platform::Future<std::vector<PlatformFile>> pickAttachmentFiles(Gtk::Widget& view) {
  return picking(tessarel::ToastPlace(view), true);
}

platform::Future<std::optional<PlatformFile>> pickAttachmentFile(Gtk::Widget& view) {
  return first(picking(tessarel::ToastPlace(view), false));
}

}  // namespace cadix
