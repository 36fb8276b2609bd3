#pragma once

#include <memory>
#include <string>

#include "hub/providers/panel_key.h"
#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/files/platform_file.h"

namespace tessarel {
class AssessmentFile;
}

namespace cadix {

// The file actions of a diary entry's attachments row: adding a picked file and removing one, through the entry's
// attachment store, with their toasts. Keyed by the entry's inspector request, so the inspector's body made again
// binds the same one, still attaching. Both run in the application's saves scope and hold the controller, so an
// inspector that closes meanwhile cancels neither. Holds no view. Main loop only.
class DailyLogAttachmentActions final : public tessarel::platform::ControllerNotifier {
 public:
  explicit DailyLogAttachmentActions(const PanelKey& key);

  [[nodiscard]] bool attaching() const { return attaching_; }
  // "Attaching…" while a file goes up, else "+ Attach".
  [[nodiscard]] std::string attachLabel() const { return attaching_ ? "Attaching\u2026" : "+ Attach"; }

  // Uploads and registers the file, then the toast "Attachment added" with its name; a failure is logged and shown
  // as "Attach failed". Ignored while one is under way. Never fails.
  [[nodiscard]] tessarel::platform::Future<void> attachFile(tessarel::PlatformFile file);
  // No confirmation and no toast on success; a failure is logged and shown as "Remove failed". Never fails.
  [[nodiscard]] tessarel::platform::Future<void> remove(std::shared_ptr<tessarel::AssessmentFile> file);

 private:
  static tessarel::platform::Future<void> attaching(std::shared_ptr<DailyLogAttachmentActions> self,
                                                    tessarel::PlatformFile file);
  static tessarel::platform::Future<void> removing(std::shared_ptr<DailyLogAttachmentActions> self,
                                                   std::shared_ptr<tessarel::AssessmentFile> file);

  std::string projectId_;
  std::string dailyLogId_;
  bool attaching_ = false;
};

extern const tessarel::platform::NotifierProviderFamily<DailyLogAttachmentActions, PanelKey>
    dailyLogAttachmentActionsProvider;

}  // namespace cadix
