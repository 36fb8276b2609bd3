#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {
class AssessmentFile;
class Message;
namespace platform {
class ProviderContainer;
}
}  // namespace tessarel

// The writes of the issue page's comment thread and attachment section, through the issue's comment and attachment
// stores. Each runs in the application's saves scope, so a view that closes meanwhile cancels nothing; it calls
// detach() and is told nothing more. Failures are logged and handed to the error toast; a success shows nothing.
// They hold no view. Main loop only; the container outlives them.
namespace cadix {

class CommentThreadController : public std::enable_shared_from_this<CommentThreadController> {
 public:
  using ErrorToast = std::function<void(const std::string&)>;

  static std::shared_ptr<CommentThreadController> create(tessarel::platform::ProviderContainer& container,
                                                         std::string issueId);

  // Runs after each change of the sending flag.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  void setErrorToast(ErrorToast toast) { toast_ = std::move(toast); }
  void detach();

  [[nodiscard]] bool sending() const { return sending_; }

  // Posts the trimmed text under the signed-in user's name (commentSenderNameFor). Blank text, or a send already
  // under way (Enter pressed again), sends nothing and gives false. True once the comment is stored, so the composer
  // may clear; a failure gives false and "Failed to send: " and the error. Never fails.
  [[nodiscard]] tessarel::platform::Future<bool> send(std::string text);
  // The list changes once the backend answered; a failure keeps it and says "Failed to delete comment: " and the
  // error. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> remove(std::shared_ptr<tessarel::Message> comment);

 private:
  CommentThreadController(tessarel::platform::ProviderContainer& container, std::string issueId);
  static tessarel::platform::Future<bool> sendingFlow(std::shared_ptr<CommentThreadController> self,
                                                      std::string content, std::string sender);
  static tessarel::platform::Future<void> removingFlow(std::shared_ptr<CommentThreadController> self,
                                                       std::shared_ptr<tessarel::Message> comment);
  void changed() const;
  void toast(const std::string& message) const;

  tessarel::platform::ProviderContainer& container_;
  std::string issueId_;
  bool sending_ = false;
  bool shown_ = true;
  std::function<void()> changed_;
  ErrorToast toast_;
};

class AttachmentSectionController : public std::enable_shared_from_this<AttachmentSectionController> {
 public:
  using ErrorToast = std::function<void(const std::string&)>;

  static std::shared_ptr<AttachmentSectionController> create(tessarel::platform::ProviderContainer& container,
                                                             std::string issueId);

  // Runs after each change of the uploading flag.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  void setErrorToast(ErrorToast toast) { toast_ = std::move(toast); }
  void detach();

  [[nodiscard]] bool uploading() const { return uploading_; }

  // Stores, registers and indexes the picked file (AttachmentNotifier::addAttachment); ignored while one goes up. A
  // failure leaves the list as it was and says "Upload failed: " and the error. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> upload(tessarel::PlatformFile file);
  // As CommentThreadController::remove, with "Failed to delete attachment: ".
  [[nodiscard]] tessarel::platform::Future<void> remove(std::shared_ptr<tessarel::AssessmentFile> file);

 private:
  AttachmentSectionController(tessarel::platform::ProviderContainer& container, std::string issueId);
  static tessarel::platform::Future<void> uploadingFlow(std::shared_ptr<AttachmentSectionController> self,
                                                        tessarel::PlatformFile file);
  static tessarel::platform::Future<void> removingFlow(std::shared_ptr<AttachmentSectionController> self,
                                                       std::shared_ptr<tessarel::AssessmentFile> file);
  void changed() const;
  void toast(const std::string& message) const;

  tessarel::platform::ProviderContainer& container_;
  std::string issueId_;
  bool uploading_ = false;
  bool shown_ = true;
  std::function<void()> changed_;
  ErrorToast toast_;
};

}  // namespace cadix
