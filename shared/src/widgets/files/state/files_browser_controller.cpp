/*
 * Holds what the host supplies beside the browser's own state_, and the setters store a value
 * before they call changed(), so listeners read the new one. Typed text goes through a timer to
 * settleQuery(), which hands it to state_. Host reads run as coroutines that share ownership of
 * the controller until they end, and leave failures in notices_ for takeNotices().
 */
#include "shared/src/widgets/files/state/files_browser_controller.h"

#include <exception>
#include <utility>

#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

FilesBrowserController::FilesBrowserController(const std::string& /*key*/) {}

void FilesBrowserController::open(FilesViewMode initialMode) {
  // The flag is read and set in one step, so a second view's initial mode can't replace the user's
  // choice.
  if (std::exchange(opened_, true)) return;
  state_.setViewMode(initialMode);
}

void FilesBrowserController::update(const std::function<void(FilesBrowserState&)>& change) {
  change(state_);
  changed();
}

void FilesBrowserController::setData(FilesData data) {
  data_ = std::move(data);
  // Runs after data_ is replaced and before changed(), so a focus on a vanished entry is gone by
  // the time listeners look.
  state_.dataChanged(data_);
  changed();
}

void FilesBrowserController::setBusy(bool busy) {
  if (busy_ == busy) return;
  busy_ = busy;
  changed();
}

void FilesBrowserController::setLoading(bool loading) {
  if (loading_ == loading) return;
  loading_ = loading;
  changed();
}

void FilesBrowserController::setError(std::optional<std::string> error) {
  error_ = std::move(error);
  changed();
}

const FilesListing& FilesBrowserController::relist(const FilesCapabilities& capabilities, double width) {
  // Overwrites listing_, so a reference from an earlier call shows the new listing. It doesn't
  // call changed().
  listing_ = state_.listing(data_, capabilities, width);
  return listing_;
}

void FilesBrowserController::typeSearch(std::string text) {
  if (text == typed_) return;
  typed_ = std::move(text);
  // Cancelled before the empty check too, or an older text could settle after the field was
  // cleared.
  searchPause_.cancel();
  // Clearing settles at once; typing waits for the pause after the last key.
  if (typed_.empty()) {
    settleQuery(typed_);
    return;
  }
  searchPause_ = platform::Clock::current().timer(kFilesSearchPause, [this, text = typed_] { settleQuery(text); });
}

void FilesBrowserController::settleQuery(const std::string& text) {
  // Going from "cat" to "cat " changes nothing here, so page, selection and focus survive;
  // applyQuery() would reset them.
  if (trimText(text) == state_.query()) return;
  state_.applyQuery(text);
  changed();
}

void FilesBrowserController::refresh(const std::function<platform::Future<void>()>& read) {
  // A second read would race the first, and the later answer would win.
  if (refreshing_ || !read) return;
  refreshing_ = true;
  changed();
  spawnHeld(reading(self<FilesBrowserController>(), read()));
}

platform::Future<void> FilesBrowserController::reading(std::shared_ptr<FilesBrowserController> self,
                                                       platform::Future<void> read) {
  // The failure comes back as a value, so refreshing_ is cleared on either outcome and the next
  // refresh can start.
  const std::exception_ptr failure = co_await platform::failureOf(std::move(read));
  self->refreshing_ = false;
  if (failure) self->notices_.post(filesRefreshFailedNotice(describeException(failure).text));
  self->changed();
}

void FilesBrowserController::reindex(platform::Future<void> work) {
  spawnHeld(reindexing(self<FilesBrowserController>(), std::move(work)));
}

platform::Future<void> FilesBrowserController::reindexing(std::shared_ptr<FilesBrowserController> self,
                                                          platform::Future<void> work) {
  if (const std::exception_ptr failure = co_await platform::failureOf(std::move(work))) {
    self->notices_.post(UserNotificationSeverity::error, describeException(failure).text);
    self->changed();
  }
}

std::vector<ScreenNotice> FilesBrowserController::takeNotices() { return notices_.take(); }

const platform::NotifierProviderFamily<FilesBrowserController, std::string> filesBrowserControllerProvider(
    "filesBrowserControllerProvider");

}  // namespace tessarel
