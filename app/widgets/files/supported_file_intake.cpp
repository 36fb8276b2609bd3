/*
 * Two coroutines bring in files, one from the installed selector and one from dropped paths, and
 * both end in the same helper, which shows one warning for the refused files and hands back the
 * accepted ones. Each suspends once, and the view behind `context` may be destroyed during that
 * wait. So the token is read straight after the await, before `context` is touched.
 */
#include "app/widgets/files/supported_file_intake.h"

#include <gtkmm/widget.h>

#include <utility>

#include "shared/src/files/dropped_items.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/files/supported_file_picker.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {
namespace {

std::vector<PlatformFile> warnAboutRejected(Gtk::Widget& context, UploadFileFilterResult<PlatformFile> filtered) {
  if (!filtered.rejected.empty()) {
    (void)showToast(context, filtered.rejectionMessage(), {.severity = UserNotificationSeverity::warning});
  }
  // A member of a parameter isn't moved implicitly on return; without std::move the vector would
  // be copied.
  return std::move(filtered.accepted);
}

}  // namespace

platform::Future<std::vector<PlatformFile>> pickSupportedFiles(Gtk::Widget& context,
                                                               platform::CancellationToken alive) {
  platform::FileSelectorClient* selector = InstalledFileSelector::get();
  if (!selector) co_return {};
  platform::Future<UploadFileFilterResult<PlatformFile>> picking = SupportedFilePicker::pickFiles(*selector);
  UploadFileFilterResult<PlatformFile> picked = co_await picking;
  if (alive.isCancelled()) co_return {};
  co_return warnAboutRejected(context, std::move(picked));
}

platform::Future<std::vector<PlatformFile>> acceptDroppedFiles(Gtk::Widget& context, platform::CancellationToken alive,
                                                               std::vector<std::string> paths) {
  std::vector<DroppedItem> dropped;
  for (std::string& path : paths) dropped.push_back(DroppedItem::file(std::move(path)));
  platform::Future<std::vector<DroppedItem>> expanding = expandDroppedItems(std::move(dropped));
  std::vector<DroppedItem> expanded = co_await expanding;
  if (alive.isCancelled()) co_return {};
  std::vector<PlatformFile> files;
  for (DroppedItem& item : expanded) files.emplace_back(std::move(item.path));
  // Filtering comes after the expansion, so files found inside a dropped folder are held to the
  // same types as those dropped directly.
  co_return warnAboutRejected(context, SupportedFilePicker::filterPlatformFiles(std::move(files)));
}

}  // namespace tessarel
