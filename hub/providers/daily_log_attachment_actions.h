#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/async/future.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {
class AssessmentFile;
}

namespace tessarel::platform {
class ProviderContainer;
}

namespace cadix {

// The file actions of a diary entry's attachments row: adding a picked file and removing one, through the entry's
// attachment store, with their toasts. Both run in the application's saves scope, so an inspector that closes
// meanwhile cancels neither; it calls detach() and is told nothing more. Holds no view. Main loop only; the container
// outlives it.
class DailyLogAttachmentActions : public std::enable_shared_from_this<DailyLogAttachmentActions> {
 public:
  static std::shared_ptr<DailyLogAttachmentActions> create(tessarel::platform::ProviderContainer& container,
                                                           std::string projectId, std::string dailyLogId);

  // Runs after each change of the attaching flag.
  void onChanged(std::function<void()> changed) { changed_ = std::move(changed); }
  void detach();

  [[nodiscard]] bool attaching() const { return attaching_; }
  // "Attaching…" while a file goes up, else "+ Attach".
  [[nodiscard]] std::string attachLabel() const { return attaching_ ? "Attaching\u2026" : "+ Attach"; }

  // Uploads and registers the file, then the toast "Attachment added" with its name; a failure is logged and shown
  // as "Attach failed". Ignored while one is under way. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> attach(tessarel::PlatformFile file);
  // No confirmation and no toast on success; a failure is logged and shown as "Remove failed". Never fails.
  [[nodiscard]] tessarel::platform::Future<void> remove(std::shared_ptr<tessarel::AssessmentFile> file);

 private:
  DailyLogAttachmentActions(tessarel::platform::ProviderContainer& container, std::string projectId,
                            std::string dailyLogId);
  static tessarel::platform::Future<void> attaching(std::shared_ptr<DailyLogAttachmentActions> self,
                                                    tessarel::PlatformFile file);
  static tessarel::platform::Future<void> removing(std::shared_ptr<DailyLogAttachmentActions> self,
                                                   std::shared_ptr<tessarel::AssessmentFile> file);
  void changed() const;

  tessarel::platform::ProviderContainer& container_;
  std::string projectId_;
  std::string dailyLogId_;
  bool attaching_ = false;
  bool shown_ = true;
  std::function<void()> changed_;
};

}  // namespace cadix
