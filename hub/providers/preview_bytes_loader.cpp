/*
 * Turns a preview item into bytes, decoded text or an error, and tells its listener as that state
 * changes. load() clears the old result, takes a new generation number and spawns run(), which
 * fetches, decodes on a worker for text panes and writes back. After each await, run() compares
 * its token and number with the loader's before it touches any state.
 */
#include "hub/providers/preview_bytes_loader.h"

#include <glib.h>

#include <utility>

#include "hub/models/file_preview_item.h"
#include "platform/async/owned_work.h"
#include "platform/async/worker.h"
#include "shared/src/files/error_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"

namespace cadix {

namespace platform = tessarel::platform;

PreviewBytesLoader::PreviewBytesLoader(PreviewPane pane, std::function<void()> onChanged)
    : pane_(pane), onChanged_(std::move(onChanged)) {}

PreviewBytesLoader::~PreviewBytesLoader() = default;

std::string PreviewBytesLoader::decodeLenient(std::shared_ptr<const Bytes> bytes) {
  // An empty vector's data() may be null, for which GLib returns null, and no std::string can be
  // built from that.
  if (!bytes || bytes->empty()) return {};
  gchar* valid = g_utf8_make_valid(reinterpret_cast<const gchar*>(bytes->data()), static_cast<gssize>(bytes->size()));
  std::string text(valid);
  g_free(valid);
  return text;
}

void PreviewBytesLoader::load(const FilePreviewItem& item) {
  // Raised before the missing-object check, so an older run still in flight turns stale even when
  // this item fails at once.
  const std::uint64_t generation = ++generation_;
  bytes_.reset();
  text_.reset();
  error_.reset();
  if (!item.s3Object) {
    loading_ = false;
    error_ = missingFileText(pane_);
    changed();
    return;
  }
  loading_ = true;
  changed();
  // The item is passed by value because the run goes on after the caller's reference may have
  // ended.
  platform::spawn(scope_, run(this, scope_.token(), item, generation));
}

platform::Future<void> PreviewBytesLoader::run(PreviewBytesLoader* self, platform::CancellationToken token,
                                               FilePreviewItem item, std::uint64_t generation) {
  // Copied before the first await: the failure path below logs by pane before it knows whether the
  // loader still exists.
  const PreviewPane pane = self->pane_;
  const bool isText = self->isText();
  std::shared_ptr<const Bytes> bytes;
  std::optional<std::string> text;
  try {
    platform::Future<std::shared_ptr<const Bytes>> fetching = tessarel::S3ObjectLoader::getBinary(item.s3Object);
    bytes = co_await fetching;
    // The token is tested first, so that generation_ is not read through a loader that is gone.
    if (token.isCancelled() || self->generation_ != generation) co_return;
    if (isText) {
      platform::Future<std::string> decoding = platform::runOnWorker(&PreviewBytesLoader::decodeLenient, bytes);
      text = co_await decoding;
    }
  } catch (const platform::CancelledError&) {
    co_return;
  } catch (...) {
    const std::string error = tessarel::errorText(std::current_exception());
    if (const std::optional<std::string> log = loadFailedLog(pane)) {
      tessarel::logError(*log + error, {{"fileId", item.fileId}, {"stackTrace", ""}});
    }
    if (token.isCancelled() || self->generation_ != generation) co_return;
    self->loading_ = false;
    self->error_ = loadFailedText(pane, error);
    self->changed();
    co_return;
  }
  // Decoding was a second suspension, so the earlier check no longer holds here.
  if (token.isCancelled() || self->generation_ != generation) co_return;
  self->loading_ = false;
  self->bytes_ = std::move(bytes);
  self->text_ = std::move(text);
  self->changed();
}

void PreviewBytesLoader::changed() {
  if (onChanged_) onChanged_();
}

}  // namespace cadix
