/*
 * Carries source files from the user's disk to the agent that builds a template from them. Uploads
 * put files on the staged list, deletes take them off again, and the extraction sends the ids of
 * the staged files in one chat message and then empties the list. Each public call starts a static
 * coroutine with a token from the object's scope, and after an await the coroutine checks that
 * token before it touches the object again. The free functions at the end derive texts and an icon
 * name from the staged count or a file name alone.
 */
#include "app/services/report_controllers/report_template_extraction.h"

#include <glib.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "app/services/report_controllers/report_templates_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/state/change_hub.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/record_kinds.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/services/chat/chat_domain_adapter.h"
#include "shared/src/storage/file_upload_service.h"

namespace tessarel {

ReportTemplateExtraction::ReportTemplateExtraction(platform::ProviderContainer& container,
                                                   std::function<void()> onChanged)
    : container_(container), onChanged_(std::move(onChanged)) {}

void ReportTemplateExtraction::changed() const {
  // The callback may be empty, in which case changes are made without telling anyone.
  if (onChanged_) onChanged_();
}

void ReportTemplateExtraction::stage(std::string id, PlatformFile file) {
  // The id is the key of the list. A repeated id replaces the file in its old row, and its length
  // is reset because the old number belonged to the file before. A new id is added at the end, its
  // length unknown until it has been read.
  const auto found = std::find_if(pending_.begin(), pending_.end(),
                                  [&id](const StagedTemplateFile& staged) { return staged.id == id; });
  if (found != pending_.end()) {
    found->file = std::move(file);
    found->length.reset();
    return;
  }
  pending_.push_back({std::move(id), std::move(file), std::nullopt});
}

platform::Future<std::size_t> ReportTemplateExtraction::uploadFiles(std::vector<PlatformFile> files) {
  return runUpload(this, std::move(files), scope_.token());
}

platform::Future<std::size_t> ReportTemplateExtraction::runUpload(ReportTemplateExtraction* self,
                                                                  std::vector<PlatformFile> files,
                                                                  platform::CancellationToken token) {
  // The flag keeps batches from overlapping: a second call while one runs answers 0, as an empty
  // list does, without a notification.
  if (self->uploading_ || files.empty()) co_return 0;
  self->uploading_ = true;
  self->changed();
  std::vector<std::pair<std::string, PlatformFile>> batch;
  try {
    auto clientLoad = self->container_.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    for (PlatformFile& file : files) {
      if (token.isCancelled()) break;
      auto uploading = FileUploadService::uploadUserFile(client, file, std::string(kFolder), token);
      // The failure comes back as a value, not as a throw, so one bad file is logged and the loop
      // goes on to the next. Cancellation is returned the same way, which is why the token is
      // asked first and a cancelled upload is not logged as failed.
      const std::exception_ptr failure = co_await platform::failureOf(uploading, platform::Cancellation::returned);
      if (token.isCancelled()) break;
      if (failure) {
        logError("ReportTemplatesView: Failed to upload " + file.name() + ": " + describeException(failure).text);
        continue;
      }
      // An upload can end without an error and still give no id. Such a file is neither staged nor
      // counted: three files of which one fails and one gets no id answer 1.
      if (const std::optional<std::string>& id = uploading.get()) batch.emplace_back(*id, std::move(file));
    }
  } catch (...) {
    // No client: nothing was uploaded, and the batch ends below.
    if (!token.isCancelled())
      logError("ReportTemplatesView: Failed to upload: " + describeException(std::current_exception()).text);
  }
  // A cancelled batch leaves before any member is touched, since the object may already be gone.
  if (token.isCancelled()) co_return 0;
  if (!batch.empty()) {
    // One change is published for the whole batch, not one per file, and a batch in which nothing
    // was uploaded publishes none.
    platform::publishChange(self->container_, {record_kinds::userFile, ""});
    // The file is copied into the list, not moved, because the loop below still reads lengths from
    // the batch.
    for (auto& [id, file] : batch) self->stage(id, file);
  }
  // Uploading ends here, before the lengths are read, so a new batch, a delete or the extraction
  // may start while the sizes are still coming in.
  self->uploading_ = false;
  self->changed();
  // The sizes come in after the rows, read off the main loop.
  for (const auto& [id, file] : batch) {
    std::optional<std::int64_t> length;
    try {
      auto reading = file.length();
      length = co_await reading;
    } catch (...) {
    }
    if (token.isCancelled()) co_return batch.size();
    // The row is looked up by id after each read, since the list may have changed during the
    // await. If the file was deleted or sent meanwhile, nothing matches and the length is dropped.
    for (StagedTemplateFile& staged : self->pending_) {
      if (staged.id == id && length) staged.length = length;
    }
    self->changed();
  }
  co_return batch.size();
}

bool ReportTemplateExtraction::shouldRetryTemplateFileDelete(const ApiError& error) {
  // Both conditions must hold: an authentication error with another code, or another error type
  // with this code, is not tried again.
  return dynamic_cast<const AuthenticationError*>(&error) && error.code() == "TOKEN_EXPIRED";
}

platform::Future<std::optional<ReportActionOutcome>> ReportTemplateExtraction::deleteFile(std::string id) {
  return runDelete(this, std::move(id), scope_.token());
}

platform::Future<std::optional<ReportActionOutcome>> ReportTemplateExtraction::runDelete(
    ReportTemplateExtraction* self, std::string id, platform::CancellationToken token) {
  const auto staged = std::find_if(self->pending_.begin(), self->pending_.end(),
                                   [&id](const StagedTemplateFile& file) { return file.id == id; });
  // None is also the answer for an id that is not staged, so a row already removed cannot start a
  // second request.
  if (staged == self->pending_.end() || self->isDeleting(id)) co_return std::nullopt;
  // The name is copied now because the iterator may not survive the awaits below, where other work
  // can change the list. The toast needs the name after that.
  const std::string name = staged->file.name();
  self->deleting_.insert(id);
  self->changed();
  // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
  // the coroutine's frame, while captures would live in the temporary closure, which is gone once
  // this statement ends.
  platform::Future<void> attempt = [](ReportTemplateExtraction* self, std::string id,
                                      platform::CancellationToken token) -> platform::Future<void> {
    auto clientLoad = self->container_.future(httpClientControllerProvider);
    const std::shared_ptr<HttpClientWrapper> client = co_await clientLoad;
    token.throwIfCancelled();
    // Two attempts mean one retry at most, and the initial delay of zero lets it follow at once.
    const RetryConfig retry{.maxAttempts = 2,
                            .initialDelay = std::chrono::microseconds(0),
                            .backoffMultiplier = 2.0,
                            .maxDelay = std::chrono::seconds(30),
                            .shouldRetry = &ReportTemplateExtraction::shouldRetryTemplateFileDelete};
    auto deleting = client->delete_(goApiUrl("/go-api/user/files/" + platform::encodePathSegment(id)), std::nullopt,
                                    "delete-report-template-source-file", retry, token);
    // The client fails every status outside 2xx; any 2xx, 200 included, deleted the file.
    (void)co_await deleting;
  }(self, id, token);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  if (token.isCancelled() || (failure && platform::isCancellation(failure))) co_return std::nullopt;
  // The id is released on success and on failure alike, so after a failed delete the row stays and
  // can be deleted again.
  self->deleting_.erase(id);
  if (failure) {
    logError("ReportTemplatesView: Failed to delete file " + id + ": " + describeException(failure).text);
    self->changed();
    co_return ReportActionOutcome{false, "Could not delete \"" + name + "\""};
  }
  // The row is searched anew by id, as the position found before the awaits may no longer be
  // valid.
  self->pending_.erase(std::remove_if(self->pending_.begin(), self->pending_.end(),
                                      [&id](const StagedTemplateFile& file) { return file.id == id; }),
                       self->pending_.end());
  platform::publishChange(self->container_, {record_kinds::userFile, ""});
  self->changed();
  co_return ReportActionOutcome{true, "Deleted \"" + name + "\""};
}

platform::Future<ReportActionOutcome> ReportTemplateExtraction::extract(
    std::shared_ptr<const ChatDomainAdapter> adapter) {
  return runExtract(this, std::move(adapter), scope_.token());
}

platform::Future<ReportActionOutcome> ReportTemplateExtraction::runExtract(
    ReportTemplateExtraction* self, std::shared_ptr<const ChatDomainAdapter> adapter,
    platform::CancellationToken token) {
  // The ids are collected before the first await, so the message names the files that were staged
  // when the extraction began.
  Json ids = Json::array();
  for (const StagedTemplateFile& file : self->pending_) ids.push_back(file.id);
  platform::Future<void> attempt = [](ReportTemplateExtraction* self, std::shared_ptr<const ChatDomainAdapter> adapter,
                                      platform::CancellationToken token, Json ids) -> platform::Future<void> {
    const std::string key = adapter->sessionKey();
    // The adapter is registered under its session key before the session for that key is asked
    // for, and the session is initialised before the message goes out.
    self->container_.read(chatAdapterRegistryProvider)->registerAdapter(key, adapter);
    GoAgentSessionController& session = self->container_.notifier(goAgentSessionControllerProvider(key));
    auto starting = session.initSession();
    co_await starting;
    token.throwIfCancelled();
    OutgoingMessageOptions options;
    // With files "a" and "b" staged, the metadata is {"attachment_uids": ["a", "b"]}.
    options.metadata = Json{{"attachment_uids", ids}};
    // Sent once: a message that timed out is not sent again.
    auto sending = self->container_.notifier(goAgentSessionControllerProvider(key))
                       .sendMessage(std::string(kMessage), std::move(options));
    co_await sending;
  }(self, adapter, token, ids);
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // Unlike a delete, which answers none, a cancelled extraction ends by throwing the cancellation.
  // Past this line the object may be used again.
  rethrowIfCancelled(token, failure);
  if (failure) {
    const std::string text = describeException(failure).text;
    logError("Extract template send failed: " + text);
    co_return ReportActionOutcome{false, "Could not start extraction: " + text};
  }
  self->pending_.clear();
  self->changed();
  co_return ReportActionOutcome{true, ""};
}

std::string extractionStatusLine(std::size_t staged) {
  if (staged == 0) return "Complete step 1 to start the extraction.";
  // 1 gives "1 file ready.", 3 gives "3 files ready."; zero has been answered above with the hint
  // to step 1.
  return std::to_string(staged) + (staged == 1 ? " file" : " files") +
         " ready. The agent will open in chat and build the template.";
}

std::string extractionButtonLabel(std::size_t staged) {
  if (staged == 0) return "Extract template";
  return "Extract template from " + std::to_string(staged) + (staged == 1 ? " file" : " files");
}

std::string extractionHint(std::size_t staged) {
  return staged == 0 ? "Choose at least one source file to continue."
                     : "Follow progress and answer any questions in the chat.";
}

std::string stagedFileIcon(const std::string& fileName) {
  // Only the part after the last dot counts: "Plan.v2.PDF" gives "pdf" and the document icon. A
  // name without a dot has an empty extension and gets the plain icon.
  const auto dot = fileName.rfind('.');
  std::string extension = dot == std::string::npos ? "" : fileName.substr(dot + 1);
  // The ASCII conversion does not depend on the locale, so "I" becomes "i" under each language
  // setting. GLib returns a new string, which is copied and then freed.
  gchar* lower = g_ascii_strdown(extension.data(), static_cast<gssize>(extension.size()));
  extension = lower;
  g_free(lower);
  if (extension == "pdf" || extension == "doc" || extension == "docx") return "x-office-document-symbolic";
  if (extension == "xlsx" || extension == "xls" || extension == "csv") return "x-office-spreadsheet-symbolic";
  return "text-x-generic-symbolic";
}

}  // namespace tessarel
