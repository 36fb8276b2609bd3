#pragma once

#include <memory>
#include <set>
#include <string>

#include "platform/async/future.h"
#include "platform/async/save_queue.h"
#include "platform/async/stream.h"
#include "platform/json/json_reader.h"
#include "platform/state/notifier.h"
#include "platform/state/provider_family.h"
#include "shared/src/models/line_item_field_rules.h"

namespace tessarel {

// The items of an assessment whose edits are on their way: a save waits or runs, or the last one failed.
struct LineItemSaves {
  std::set<std::string> saving;
  std::set<std::string> failed;
};

// The one way the line items of an assessment are edited in place, by the grid, the details panels and the edit
// dialogs alike; what a user may type is LineItemFieldRules' to say. A patch (line-item JSON keys) goes into the
// assessment's save queue, one batch edit per item at a time, what comes meanwhile merged into the next. When its save
// starts, the patch is applied to the line-item tree at once, which every view of the items reads (the tender
// workspace's too); the backend's answer then takes its place where it differs, and a refusal puts back what the edit
// still owns, is logged and is kept for the next edit of the item or a retry. Each of these is one publication of the
// tree. The saves belong to the application's SaveScope, so they go on, and are flushed at
// quit, whatever becomes of the views; they hold a container Ref, never a view.
//
// One per assessment, kept for the life of the container. Main loop only.
class LineItemEditor : public platform::Notifier<LineItemSaves> {
 public:
  using Queue = platform::SaveQueue<std::string, Json>;

  explicit LineItemEditor(std::string assessmentId) : assessmentId_(std::move(assessmentId)) {}
  ~LineItemEditor() override;

  [[nodiscard]] LineItemSaves build() override;

  // Queues `patch` for the item; completes once the save that carried it ended, failing as it failed.
  [[nodiscard]] platform::Future<void> update(std::string itemId, Json patch);
  // The queue itself, for the grid that shows each row's save and offers a failed one again.
  [[nodiscard]] const std::shared_ptr<Queue>& queue();

 private:
  [[nodiscard]] static platform::Future<void> send(platform::Ref ref, std::string assessmentId, std::string itemId,
                                                   Json fields);
  void publish();

  std::string assessmentId_;
  std::shared_ptr<Queue> queue_;
  platform::Subscription changes_;
};

extern const platform::NotifierProviderFamily<LineItemEditor, std::string> lineItemEditorProvider;

}  // namespace tessarel
