/*
 * Takes one pick of files from the picker to the form, as a chain of coroutines: the public one
 * awaits the pick and starts a batch, the batch gets the client and goes through the files one at
 * a time, and each file is stored, registered, published and then handed to the hooks. A cancelled
 * `open` token silences the hooks but does not interrupt the file being worked on, so the token is
 * looked at again after the waits and before the form is told anything.
 */
#include "shared/src/crm/contact_certification_upload.h"

#include <exception>
#include <memory>
#include <optional>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/storage/base_upload_service.h"
#include "shared/src/storage/user_files_api.h"

namespace tessarel {
namespace {

// Does not look at the token itself: callers check that the form is open first.
void report(const CertificationUploadHooks& hooks, const std::string& text) {
  logError(text);
  hooks.message(text);
}

// The new file's id; none when the backend refused or failed the registration (the client logged it).
platform::Future<std::optional<std::string>> registerCertification(std::shared_ptr<HttpClientWrapper> client,
                                                                   UserFileRegistration file) {
  // Only an ApiError becomes none, which costs this one file; any other exception passes through
  // the future and ends the whole batch.
  try {
    platform::Future<std::optional<std::string>> registering =
        UserFilesApi(std::move(client)).registerUserFile(std::move(file));
    co_return co_await registering;
  } catch (const ApiError&) {
  }
  co_return std::nullopt;
}

// Whether the batch ran to its end with the form still open.
platform::Future<bool> uploadEach(std::shared_ptr<HttpClientWrapper> client, platform::ProviderContainer* container,
                                  std::vector<PlatformFile> files, platform::CancellationToken open,
                                  const CertificationUploadHooks& hooks) {
  // `files` is the coroutine's own copy, so `file` stays valid across the waits; `hooks` is a
  // reference and relies on the caller's frame, which waits for this coroutine.
  for (PlatformFile& file : files) {
    const std::string contentType =
        BaseUploadService::getContentType(PlatformFileNameParts::extension(file.name()).value_or(""));
    // Not cancelled with the form: a file under way is stored and registered all the same.
    platform::Future<std::shared_ptr<S3Object>> storing = BaseUploadService::uploadToS3(file, contentType);
    std::shared_ptr<S3Object> stored = co_await storing;
    std::int64_t size = 0;
    // The file is asked for its length only when the stored object carries no size.
    if (stored->size) {
      size = *stored->size;
    } else {
      platform::Future<std::int64_t> measuring = file.length();
      size = co_await measuring;
    }
    // The type the storage gives wins over the one derived from the extension, and the same text
    // goes to the registration and to the form.
    const std::string storedType = stored->contentType.value_or(contentType);
    platform::Future<std::optional<std::string>> registering =
        registerCertification(client, UserFileRegistration{.name = file.name(),
                                                           .bucket = stored->bucket,
                                                           .key = stored->key,
                                                           .contentType = storedType,
                                                           .size = size,
                                                           .folder = std::string(kContactCertificationsFolder)});
    std::optional<std::string> id = co_await registering;
    // A new file of the user's library, whether or not the form is still open.
    if (id && !id->empty()) platform::publishChange(*container, {record_kinds::userFile, *id});
    // Stands after the publishing and before the hooks: a form closed during the waits still gets
    // its file into the library, but hears nothing and no further file is started.
    if (open.isCancelled()) co_return false;
    if (id && !id->empty()) {
      hooks.added(ContactCertification{.id = *id, .name = file.name(), .url = std::nullopt, .contentType = storedType});
    } else {
      report(hooks, "Could not register " + file.name());
    }
  }
  // True also when single files got no id: of three files with the second refused, two are added,
  // one is reported and the batch still counts as finished.
  co_return true;
}

}  // namespace

platform::Future<void> addContactCertifications(platform::Future<UploadFileFilterResult<PlatformFile>> picking,
                                                platform::ProviderContainer& container,
                                                platform::CancellationToken open, CertificationUploadHooks hooks) {
  UploadFileFilterResult<PlatformFile> picked = co_await picking;
  if (open.isCancelled()) co_return;
  if (!picked.rejected.empty()) report(hooks, picked.rejectionMessage());
  // Returning before uploading(true) means a pick with nothing accepted never switches the
  // section's state.
  if (picked.accepted.empty()) co_return;
  hooks.uploading(true);
  // Whether the uploads ran to their end. The container outlives the batch: the application's root one.
  platform::Future<bool> attempt = [](platform::ProviderContainer* container, std::vector<PlatformFile> accepted,
                                      platform::CancellationToken open,
                                      CertificationUploadHooks hooks) -> platform::Future<bool> {
    // The lambda captures nothing and takes all it needs as parameters: these are kept in the
    // coroutine's frame, while captures would die with the temporary closure at the end of the
    // statement.
    platform::Future<std::shared_ptr<HttpClientWrapper>> reading = container->future(httpClientControllerProvider);
    std::shared_ptr<HttpClientWrapper> client = co_await reading;
    platform::Future<bool> uploading = uploadEach(std::move(client), container, std::move(accepted), open, hooks);
    const bool finished = co_await uploading;
    co_return finished;
  }(&container, std::move(picked.accepted), open, hooks);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // The failure is tested first, since a failed attempt has no value to get. False means the form
  // closed, so the uploading state is left alone.
  if (!failure && !attempt.get()) co_return;
  if (failure) {
    const std::string text = "Certification upload failed: " + describeException(failure).text;
    // A failure skips the check inside the loop, so whether the form is still open has to be asked
    // here.
    if (open.isCancelled()) {
      logError(text);
      co_return;
    }
    report(hooks, text);
  }
  hooks.uploading(false);
}

}  // namespace tessarel
