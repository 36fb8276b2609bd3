#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/handlers/workspace_screen_context.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class DamageItem;
struct DamageTag;

// The workspace's damage items: the selection, quiet saves of the viewer's box edits, and saves with a progress
// dialog and a toast. Keeps no state of its own; the selection is the assessment's detail controller's. A save
// started goes on after the screen went, closes its dialog and shows nothing more. Main loop only; `container`
// outlives every call.
class DamageItemHandler {
 public:
  DamageItemHandler(WorkspaceScreenContext context, platform::ProviderContainer& container, std::string assessmentId);

  void selectDamageItem(std::shared_ptr<DamageItem> item);
  void clearSelection();
  [[nodiscard]] std::shared_ptr<DamageItem> getSelectedDamageItem() const;
  // The item of `items` with the tag's id, or null.
  [[nodiscard]] static std::shared_ptr<DamageItem> findDamageItemByTag(
      const DamageTag& tag, const std::vector<std::shared_ptr<DamageItem>>& items);
  // Selects the tag's item; a tag whose item is gone does nothing.
  void handleDamageTagSelection(const DamageTag& tag, const std::vector<std::shared_ptr<DamageItem>>& items);

  // Through the detail controller, which reports its own failures in its state: never fails.
  [[nodiscard]] platform::Future<void> updateDamageItem(std::shared_ptr<DamageItem> item, Json patch);
  // After the viewer moved or resized the item's box: its box, saved quietly.
  [[nodiscard]] platform::Future<void> handleDamageItemChanged(std::shared_ptr<DamageItem> item);
  // "Updating Damage Item" / "Saving changes..." while it PATCHes and reloads the image; then the item of the
  // reloaded state is selected again (else the one given) and "Damage item updated successfully" or "Error updating
  // damage item: ..." is shown. Never fails.
  [[nodiscard]] platform::Future<void> updateDamageItemWithFeedback(std::shared_ptr<DamageItem> item, Json patch);

 private:
  [[nodiscard]] static platform::Future<void> saveWithFeedback(WorkspaceScreenContext context,
                                                               platform::ProviderContainer& container,
                                                               std::string assessmentId,
                                                               std::shared_ptr<DamageItem> item, Json patch);

  WorkspaceScreenContext context_;
  platform::ProviderContainer& container_;
  std::string assessmentId_;
};

}  // namespace tessarel
