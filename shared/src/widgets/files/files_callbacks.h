#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/widgets/files/state/files_entry.h"
#include "shared/src/widgets/files/state/folder_item.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

class AssessmentFile;

// A files browser's host actions. Every one is optional: the browser offers an action only when its callback is
// given (and its switch is on). "Context" is the calling view, through which a host opens its dialogs.
struct FilesCallbacks {
  std::function<platform::Future<void>(Gtk::Widget& context)> onUpload;
  std::function<void(std::vector<std::string> paths)> onFilesDropped;
  std::function<void(Gtk::Widget& context, const FilesEntry& entry)> onDeleteEntry;
  std::function<void(Gtk::Widget& context, const FilesEntry& entry)> onDownloadEntry;
  std::function<void(const FolderItem& folder)> onDeleteFolder;
  // Shared, so that the host edits the very record the browser shows.
  std::function<void(Gtk::Widget& context, std::shared_ptr<AssessmentFile> file)> onShareFile;
  std::function<platform::Future<void>(Gtk::Widget& context, const AssessmentFile& file)> onReindexFile;
  std::function<void(Gtk::Widget& context, const FilesEntry& entry)> onOpenEntry;
  std::function<void(const FolderItem& folder)> onOpenFolder;
  std::function<void()> onBack;
  std::function<void(int index)> onBreadcrumb;
  std::function<void(const std::vector<FilesEntry>& entries, const std::vector<FolderItem>& folders)> onShareSelection;
  std::function<platform::Future<void>()> onRefresh;
  std::function<void(const std::string& text, bool isError)> onMessage;
};

}  // namespace tessarel
