/*
 * Makes and updates the record of one image on its way up; an unreadable preview costs only the
 * thumbnail, not the record.
 */
#include "app/services/providers/pending_image_upload.h"

#include <exception>

#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {

std::string toString(ImageUploadPhase phase) {
  // Indexed by the enum's value, so the names must keep the enumerators' order: analyzing is 1 and
  // picks the second.
  constexpr const char* kNames[] = {"uploading", "analyzing", "completed", "error"};
  return std::string("ImageUploadPhase.") + kNames[static_cast<std::size_t>(phase)];
}

platform::Future<PendingImageUpload> PendingImageUpload::create(PlatformFile file, std::string id) {
  std::shared_ptr<const Bytes> preview;
  try {
    platform::Future<std::shared_ptr<const Bytes>> reading = file.sharedBytes();
    preview = co_await reading;
  } catch (...) {
    logWarning("Could not read preview bytes for " + file.name() + ": " +
               describeException(std::current_exception()).text);
  }
  // The file is moved only now, as both the read and the warning above still need it.
  co_return PendingImageUpload{std::move(id), std::move(file), std::move(preview)};
}

PendingImageUpload PendingImageUpload::copyWith(ImageUploadPhase nextPhase, std::optional<std::string> nextErrorMessage,
                                                std::shared_ptr<AssessmentImage> nextResult) const {
  PendingImageUpload copy = *this;
  copy.phase = nextPhase;
  // Nothing given keeps the old text, so going from error back to uploading still carries the last
  // message.
  if (nextErrorMessage) copy.errorMessage = std::move(nextErrorMessage);
  if (nextResult) copy.result = std::move(nextResult);
  return copy;
}

}  // namespace tessarel
