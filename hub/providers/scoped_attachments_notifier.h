#pragma once

#include <memory>
#include <string>
#include <vector>

#include "hub/models/project_file_entry.h"
#include "hub/models/scoped_attachments_key.h"
#include "platform/async/future.h"
#include "platform/state/async_notifier.h"
#include "platform/state/provider_family.h"

namespace tessarel {
class LineItem;
}

namespace cadix {

// The `task` rows of the attachments of the scope issue and of every issue under it, found through the parent links
// of `issues` depth first, sorted by display name. The scope issue comes first when the list holds it; its children
// are collected even when it does not. Each issue is collected once, so a cycle of parent links ends.
[[nodiscard]] std::vector<ProjectFileEntry> scopedAttachmentRows(
    const std::vector<std::shared_ptr<tessarel::LineItem>>& issues, const std::string& scopeIssueId);

// The attachments of an issue subtree: scopedAttachmentRows of the project's issue list, collected again whenever
// that list changes; its failure is this store's. Main loop only.
class ScopedAttachmentsNotifier : public tessarel::platform::AsyncNotifier<std::vector<ProjectFileEntry>> {
 public:
  explicit ScopedAttachmentsNotifier(ScopedAttachmentsKey key) : key_(std::move(key)) {}

  [[nodiscard]] tessarel::platform::Future<std::vector<ProjectFileEntry>> build() override;

 private:
  [[nodiscard]] static tessarel::platform::Future<std::vector<ProjectFileEntry>> collect(tessarel::platform::Ref ref,
                                                                                         ScopedAttachmentsKey key);

  ScopedAttachmentsKey key_;
};

// One member per key, kept for the life of the program.
extern const tessarel::platform::AsyncNotifierProviderFamily<ScopedAttachmentsNotifier, ScopedAttachmentsKey>
    scopedAttachmentsProvider;

}  // namespace cadix
