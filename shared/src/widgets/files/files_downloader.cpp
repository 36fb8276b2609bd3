/*
 * Runs downloads as static coroutines that turn a stored object, or several packed into an
 * archive, into a save through the file selector. downloadSelection() refuses to start while an
 * archive is being built, then zipping() sorts out empty, single and larger plans;
 * downloadObject() goes straight to saving(). The coroutines get the selector, the cancellation
 * token and the shared state as arguments and never touch the downloader, so they can outlast it.
 * The selector is passed as a plain pointer and has to outlive them.
 */
#include "shared/src/widgets/files/files_downloader.h"

#include <utility>
#include <vector>

#include "shared/src/files/archive_download_service.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/files/error_text.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"

namespace tessarel {
namespace {

// The stored object's bytes; a browser that went offers no save dialog.
platform::Future<std::vector<std::uint8_t>> browserObjectBytes(std::shared_ptr<S3Object> object,
                                                               platform::CancellationToken owner) {
  platform::Future<std::shared_ptr<const S3Object::Bytes>> loading = S3ObjectLoader::getBinary(std::move(object));
  std::shared_ptr<const S3Object::Bytes> bytes = co_await loading;
  // Tested after the load, because the view may have gone while the bytes were on their way. The
  // exception stops the caller from going on to save them.
  owner.throwIfCancelled();
  // Copies the bytes, since the loaded buffer is shared and const.
  co_return *bytes;
}

}  // namespace

// The object must not be null, as its key is read at once. The bytes are fetched only when
// getBinary is called; the lambda holds its own pointer and token, so the call may come after the
// caller's references are gone.
DownloadSource browserDownloadSource(const std::shared_ptr<S3Object>& object,
                                     const platform::CancellationToken& owner) {
  return {.key = object->key, .contentType = object->contentType.value_or(""), .getBinary = [object, owner] {
            return browserObjectBytes(object, owner);
          }};
}

FilesDownloader::FilesDownloader(platform::FileSelectorClient& selector, platform::CancellationToken owner,
                                 Notify notify)
    : selector_(selector), owner_(std::move(owner)), state_(std::make_shared<State>()) {
  state_->notify = std::move(notify);
}

platform::Future<void> FilesDownloader::downloadSelection(FilesDownloadPlan plan) {
  if (state_->downloading) return platform::Future<void>::ready();
  return zipping(&selector_, owner_, state_, std::move(plan));
}

platform::Future<void> FilesDownloader::downloadObject(std::shared_ptr<S3Object> object) {
  return saving(&selector_, owner_, state_, std::move(object));
}

platform::Future<void> FilesDownloader::zipping(platform::FileSelectorClient* selector,
                                                platform::CancellationToken owner, std::shared_ptr<State> state,
                                                FilesDownloadPlan plan) {
  if (plan.items.empty()) {
    if (state->notify) state->notify(filesNothingToDownloadNotice());
    co_return;
  }
  // One file is saved as it is. This path never sets the downloading flag, so it does not block a
  // later selection.
  if (plan.items.size() == 1) {
    platform::Future<void> single = saving(selector, owner, state, plan.items.front().object);
    co_await single;
    co_return;
  }
  const auto setDownloading = [&state](bool on) {
    state->downloading = on;
    if (state->changed) state->changed();
  };
  // Set before the first wait on the archive, so a second selection made meanwhile is turned away.
  setDownloading(true);
  if (state->notify) state->notify(filesPreparingArchiveNotice(plan.items.size()));
  std::vector<ArchiveDownloadItem> items;
  items.reserve(plan.items.size());
  for (FilesDownloadItem& item : plan.items) {
    items.push_back({std::move(item.name), browserDownloadSource(item.object, owner)});
  }
  ArchiveDownloadService service(*selector);
  std::optional<ScreenNotice> notice;
  try {
    platform::Future<ArchiveDownloadResult> downloading = service.downloadAsZip(plan.archiveName, std::move(items));
    const ArchiveDownloadResult result = co_await downloading;
    // Partial success still counts as done: with four files zipped and one failed, the notice
    // receives 4 and 1.
    if (result.saved) notice = filesArchiveDoneNotice(result.zippedCount, result.failedCount);
  } catch (const platform::CancelledError&) {
    // The browser went, or the work was stopped: nothing to tell.
  } catch (...) {
    notice = filesDownloadFailedNotice(errorText(std::current_exception()));
  }
  // Neither callback may run for a view that has gone, so the flag is left set and no change is
  // announced.
  if (owner.isCancelled()) co_return;
  if (notice && state->notify) state->notify(*notice);
  setDownloading(false);
}

platform::Future<void> FilesDownloader::saving(platform::FileSelectorClient* selector,
                                               platform::CancellationToken owner, std::shared_ptr<State> state,
                                               std::shared_ptr<S3Object> object) {
  if (!object) co_return;
  if (state->notify) state->notify(filesPreparingDownloadNotice());
  DocumentDownloadService service(*selector);
  std::optional<ScreenNotice> notice;
  try {
    // The result is dropped, so only an exception other than a cancellation leads to a closing
    // notice.
    platform::Future<bool> downloading = service.downloadDocument(browserDownloadSource(object, owner));
    (void)co_await downloading;
  } catch (const platform::CancelledError&) {
  } catch (...) {
    notice = filesDownloadFailedNotice(errorText(std::current_exception()));
  }
  if (owner.isCancelled()) co_return;
  if (notice && state->notify) state->notify(*notice);
}

}  // namespace tessarel
