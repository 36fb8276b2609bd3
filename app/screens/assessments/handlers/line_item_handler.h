#pragma once

#include <memory>
#include <string>

#include "app/screens/assessments/handlers/workspace_screen_context.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class LineItem;
class User;

// The body of a new line item, keys in this order: "name", "lineItemType", "description", "quantity" (0 when none),
// "unit" (its own, else the default of its type), "unitPrice", "margin", "discount" (null when unset), "isChecked"
// true and, only with a user, "modifiedBy": one entry of the user's id and the current UTC instant as "createdAt"
// and "updatedAt". Shared by every screen that creates line items.
[[nodiscard]] Json buildLineItemCreateData(const LineItem& item, const User* user);

// The workspace's line-item changes ("Scope of Work"): add, add under a parent, update and delete, each through the
// REST API, keeping the assessment's line-item tree and the views that watch the line-items counter current, with a
// blocking progress dialog around the slow steps and a toast for the outcome. Keeps no state between calls; a call
// started goes on as its own work after the screen went, closes its progress dialog and shows nothing more.
// Main loop only; `container` outlives every call.
class LineItemHandler {
 public:
  LineItemHandler(WorkspaceScreenContext context, platform::ProviderContainer& container, std::string assessmentId);

  // On the selected image; failures end in the toast "Error creating line item: ..." and are not passed on.
  [[nodiscard]] platform::Future<void> addLineItem(LineItem item);
  [[nodiscard]] platform::Future<void> addChildLineItem(LineItem item, std::shared_ptr<LineItem> parent);
  // Through the assessment's LineItemEditor: "Line item updated successfully", or on a failure "Error updating line
  // item: ..." and the failed future.
  [[nodiscard]] platform::Future<void> updateLineItem(std::shared_ptr<LineItem> item, Json patch);
  // Asks first; deletes only on a confirming answer. Failures end in a toast.
  [[nodiscard]] platform::Future<void> deleteLineItem(std::shared_ptr<LineItem> item);

 private:
  [[nodiscard]] static platform::Future<void> create(WorkspaceScreenContext context,
                                                     platform::ProviderContainer& container, std::string assessmentId,
                                                     LineItem item, std::shared_ptr<LineItem> parent);
  [[nodiscard]] static platform::Future<void> update(WorkspaceScreenContext context,
                                                     platform::ProviderContainer& container, std::string assessmentId,
                                                     std::shared_ptr<LineItem> item, Json patch);
  [[nodiscard]] static platform::Future<void> remove(WorkspaceScreenContext context,
                                                     platform::ProviderContainer& container, std::string assessmentId,
                                                     std::shared_ptr<LineItem> item);

  WorkspaceScreenContext context_;
  platform::ProviderContainer& container_;
  std::string assessmentId_;
};

}  // namespace tessarel
