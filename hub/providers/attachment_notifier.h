#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {
class AssessmentFile;
class HttpClientWrapper;
}  // namespace tessarel

namespace cadix {

// The attachments of one issue (AttachmentNotifier) and of one daily log (DailyLogAttachmentNotifier). Writes change
// the list only after the server answered (no loading state), applied to the list held then (publishAccepted: a
// store in error reloads instead). Failures reach the caller with the list as it was. Main loop only; each call
// takes the current HTTP client; after disposal an answer changes nothing.
using AttachmentList = std::vector<std::shared_ptr<tessarel::AssessmentFile>>;

class AttachmentNotifier : public tessarel::platform::AsyncNotifier<AttachmentList>,
                           public std::enable_shared_from_this<AttachmentNotifier> {
 public:
  using File = std::shared_ptr<tessarel::AssessmentFile>;

  explicit AttachmentNotifier(std::string issueId) : issueId_(std::move(issueId)) {}

  [[nodiscard]] tessarel::platform::Future<AttachmentList> build() override;
  // Stores the file by its content hash, registers it on the issue, appends it here and to the attachments of the
  // issue's held detail (in place, without notifying it; a detail in error reloads), then has it indexed. A
  // registration without id only logs "AttachmentNotifier: upload failed for " and the name; otherwise the user's
  // file list reloads.
  [[nodiscard]] tessarel::platform::Future<void> addAttachment(tessarel::PlatformFile file);
  // Sends every id in order; appends those given files whose id the held list lacks (a file given twice comes
  // twice). Nothing is sent for an empty list.
  [[nodiscard]] tessarel::platform::Future<void> attachExistingFiles(AttachmentList files);
  // Every entry with the file's id goes; a file not listed still sends the request.
  [[nodiscard]] tessarel::platform::Future<void> removeAttachment(File file);

 private:
  using Self = std::weak_ptr<AttachmentNotifier>;

  [[nodiscard]] static tessarel::platform::Future<AttachmentList> load(tessarel::platform::Ref ref,
                                                                       std::string issueId);
  [[nodiscard]] static tessarel::platform::Future<void> adding(Self self, tessarel::platform::Ref ref,
                                                               std::string issueId, tessarel::PlatformFile file);
  [[nodiscard]] static tessarel::platform::Future<std::optional<std::string>> registering(
      Self self, tessarel::platform::Ref ref, std::shared_ptr<tessarel::HttpClientWrapper> client, std::string issueId,
      tessarel::Json body);
  [[nodiscard]] static tessarel::platform::Future<void> attaching(Self self, tessarel::platform::Ref ref,
                                                                  std::string issueId, AttachmentList files);
  [[nodiscard]] static tessarel::platform::Future<void> removing(Self self, tessarel::platform::Ref ref,
                                                                 std::string issueId, std::string fileId);

  std::string issueId_;
};

class DailyLogAttachmentNotifier : public tessarel::platform::AsyncNotifier<AttachmentList>,
                                   public std::enable_shared_from_this<DailyLogAttachmentNotifier> {
 public:
  using File = std::shared_ptr<tessarel::AssessmentFile>;

  explicit DailyLogAttachmentNotifier(std::string dailyLogId) : dailyLogId_(std::move(dailyLogId)) {}

  [[nodiscard]] tessarel::platform::Future<AttachmentList> build() override;
  // As AttachmentNotifier::addAttachment without an issue detail ("DailyLogAttachmentNotifier: upload failed for ");
  // afterwards the user's file list, the project's daily logs and its files reload, in that order.
  [[nodiscard]] tessarel::platform::Future<void> addAttachment(tessarel::PlatformFile file, std::string projectId);
  // Every entry with the file's id goes; the project's daily logs and files reload.
  [[nodiscard]] tessarel::platform::Future<void> removeAttachment(File file, std::string projectId);

 private:
  using Self = std::weak_ptr<DailyLogAttachmentNotifier>;

  [[nodiscard]] static tessarel::platform::Future<AttachmentList> load(tessarel::platform::Ref ref,
                                                                       std::string dailyLogId);
  [[nodiscard]] static tessarel::platform::Future<void> adding(Self self, tessarel::platform::Ref ref,
                                                               std::string dailyLogId, tessarel::PlatformFile file,
                                                               std::string projectId);
  [[nodiscard]] static tessarel::platform::Future<std::optional<std::string>> registering(
      Self self, tessarel::platform::Ref ref, std::shared_ptr<tessarel::HttpClientWrapper> client,
      std::string dailyLogId, tessarel::Json body);
  [[nodiscard]] static tessarel::platform::Future<void> removing(Self self, tessarel::platform::Ref ref,
                                                                 std::string dailyLogId, std::string fileId,
                                                                 std::string projectId);

  std::string dailyLogId_;
};

// One member per issue id and per daily-log id, kept for the life of the program.
extern const tessarel::platform::AsyncNotifierProviderFamily<AttachmentNotifier, std::string> attachmentProvider;
extern const tessarel::platform::AsyncNotifierProviderFamily<DailyLogAttachmentNotifier, std::string>
    dailyLogAttachmentProvider;

}  // namespace cadix
