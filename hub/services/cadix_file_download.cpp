/*
 * Loads a stored object's bytes, hands them to the save dialog and turns the answer into a plain
 * path where it can. The public function only forwards to a coroutine, which owns its object
 * pointer and name while it waits but holds the selector as a bare pointer.
 */
#include "hub/services/cadix_file_download.h"

#include <glib.h>

#include <utility>
#include <vector>

#include "platform/channels/file_selector_client.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/storage/s3_object_loader.h"
#include "shared/src/utils/safe_file_name.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;

// Decodes a file URI, so one for /tmp/a%20b.pdf becomes /tmp/a b.pdf. Other answers, and URIs that
// GLib cannot convert, come back unchanged. GLib allocates the path, hence the copy before
// g_free().
std::string placeOf(std::string answered) {
  if (!g_str_has_prefix(answered.c_str(), "file:")) return answered;
  gchar* path = g_filename_from_uri(answered.c_str(), nullptr, nullptr);
  if (!path) return answered;
  std::string local(path);
  g_free(path);
  return local;
}

platform::Future<std::optional<std::string>> saving(platform::FileSelectorClient* selector,
                                                    std::shared_ptr<tessarel::S3Object> object,
                                                    std::string suggestedName) {
  platform::Future<std::shared_ptr<const tessarel::S3Object::Bytes>> loading =
      tessarel::S3ObjectLoader::getBinary(std::move(object));
  const std::shared_ptr<const tessarel::S3Object::Bytes> bytes = co_await loading;
  platform::SaveFileOptions options;
  options.dialog.title = kSaveFileTitle;
  options.suggestedName = tessarel::safeFileName(suggestedName, "");
  // With a null result the data stays empty and the dialog still opens.
  if (bytes) options.data.assign(bytes->begin(), bytes->end());
  platform::Future<std::optional<std::string>> choosing = selector->saveFile(std::move(options));
  std::optional<std::string> place = co_await choosing;
  if (!place) co_return std::nullopt;
  co_return placeOf(std::move(*place));
}

}  // namespace

platform::Future<std::optional<std::string>> saveS3ObjectWithDialog(platform::FileSelectorClient& selector,
                                                                    std::shared_ptr<tessarel::S3Object> object,
                                                                    std::string suggestedName) {
  return saving(&selector, std::move(object), std::move(suggestedName));
}

}  // namespace cadix
