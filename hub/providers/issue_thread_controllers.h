#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hub/providers/controller_notices.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {
class AssessmentFile;
class Message;
}  // namespace tessarel

// The writes of the issue page's comment thread and attachment section, through the issue's comment and attachment
// stores, one controller of each per issue. Each write runs in the application's saves scope, so a view that closes
// meanwhile cancels nothing. Failures are logged and left for the view shown when they end; a success shows nothing.
// Held while a write runs. Main loop only.
namespace cadix {

class CommentThreadController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit CommentThreadController(std::string issueId);

  [[nodiscard]] bool sending() const { return sending_; }
  // What is typed into the composer; the view is not shown again for it.
  [[nodiscard]] const std::string& draft() const { return draft_; }
  void type(std::string text) { draft_ = std::move(text); }
  // The failures to show, once.
  [[nodiscard]] std::vector<ControllerNotice> takeNotices() { return notices_.take(); }

  // Posts the trimmed draft under the signed-in user's name (commentSenderNameFor). A blank draft, or a send already
  // under way (Enter pressed again), sends nothing and gives false. True once the comment is stored: the composer
  // empties unless more was typed meanwhile; a failure gives false, keeps the draft and says "Failed to send: " and
  // the error. Never fails.
  [[nodiscard]] tessarel::platform::Future<bool> send();
  // The list changes once the backend answered; a failure keeps it and says "Failed to delete comment: " and the
  // error. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> remove(std::shared_ptr<tessarel::Message> comment);

 private:
  static tessarel::platform::Future<bool> sendingFlow(std::shared_ptr<CommentThreadController> self, std::string typed,
                                                      std::string content, std::string sender);
  static tessarel::platform::Future<void> removingFlow(std::shared_ptr<CommentThreadController> self,
                                                       std::shared_ptr<tessarel::Message> comment);

  std::string issueId_;
  std::string draft_;
  bool sending_ = false;
  ControllerNotices<> notices_;
};

class AttachmentSectionController final : public tessarel::platform::ControllerNotifier {
 public:
  explicit AttachmentSectionController(std::string issueId);

  [[nodiscard]] bool uploading() const { return uploading_; }
  // The failures to show, once.
  [[nodiscard]] std::vector<ControllerNotice> takeNotices() { return notices_.take(); }

  // Stores, registers and indexes the picked file (AttachmentNotifier::addAttachment); ignored while one goes up. A
  // failure leaves the list as it was and says "Upload failed: " and the error. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> upload(tessarel::PlatformFile file);
  // As CommentThreadController::remove, with "Failed to delete attachment: ".
  [[nodiscard]] tessarel::platform::Future<void> remove(std::shared_ptr<tessarel::AssessmentFile> file);

 private:
  static tessarel::platform::Future<void> uploadingFlow(std::shared_ptr<AttachmentSectionController> self,
                                                        tessarel::PlatformFile file);
  static tessarel::platform::Future<void> removingFlow(std::shared_ptr<AttachmentSectionController> self,
                                                       std::shared_ptr<tessarel::AssessmentFile> file);

  std::string issueId_;
  bool uploading_ = false;
  ControllerNotices<> notices_;
};

// The comment thread's and the attachment section's controllers of one issue; each auto-disposed once no view binds it
// and no write of it runs.
extern const tessarel::platform::NotifierProviderFamily<CommentThreadController, std::string>
    commentThreadControllerProvider;
extern const tessarel::platform::NotifierProviderFamily<AttachmentSectionController, std::string>
    attachmentSectionControllerProvider;

}  // namespace cadix
