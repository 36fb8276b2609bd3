#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/assessments/handlers/workspace_screen_context.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class AssessmentImage;
class DamageItem;
struct DamageItemData;
struct DamageTag;
struct ImageData;

// The dialogs the assessment workspace opens over its panes: the blocking progress dialog and the delete question
// of the line-item handler; the damage item input dialog for a new or edited item, the question for
// a deleted one and the image authenticity decisions, each followed by its request, a refresh of the workspace and a
// toast; and the code compliance and damage details views of the selected image. Holds the screen weakly: a flow
// goes on after the screen went and shows nothing more. Every call returns once its dialog is shown; the flow goes on
// as the screen's work. Main loop only; `container` outlives every flow.
class DialogHandler {
 public:
  DialogHandler(WorkspaceScreenContext context, platform::ProviderContainer& container, std::string assessmentId);

  // The progress dialog over the screen, held by the caller across its work (it closes when the handle goes); an
  // empty handle once the screen went.
  [[nodiscard]] static ProgressDialog showLoadingDialog(const WorkspaceScreenContext& context, std::string message,
                                                        std::string title);
  // "Delete Scope of Work" with `message`, "Cancel" and "Delete" in the error colour: true only on "Delete", false
  // on "Cancel", a dismissal or once the screen went.
  [[nodiscard]] static platform::Future<bool> showConfirmationDialog(WorkspaceScreenContext context,
                                                                     std::string message);

  // The selected image's compliances; nothing without a selected image.
  void showCodeComplianceDialog();
  // A new damage item with the box (x1, y1, x2, y2 in percent) on `image`; the dialog stays open until it is stored.
  // `onCreated` runs after a success, also once the screen went. "Damage item "<name>" created successfully" /
  // "Error creating issue: ...".
  void showDamageItemInputDialog(std::vector<double> boundingBox, std::function<void()> onCreated,
                                 std::shared_ptr<AssessmentImage> image);
  // The tag's item of `items`; a tag whose item is gone does nothing. "Damage item "<name>" updated successfully" /
  // "Error updating issue: ...".
  void showEditDamageItemDialog(std::vector<std::shared_ptr<DamageItem>> items, std::function<void()> onDone,
                                const DamageTag& tag);
  // Asks with the damage item delete question, then deletes the tag's item of `items`. "Issue deleted
  // successfully" / "Error deleting issue: ...".
  void showDeleteDamageItemDialog(std::vector<std::shared_ptr<DamageItem>> items, std::function<void()> onDeleted,
                                  const DamageTag& tag);
  // Verify: PATCH {"authenticity": 100.0, "isChecked": true}, "Image verified as authentic"; flag: {"authenticity":
  // 0.0, "isChecked": false}, "Image flagged as suspicious". The image reload is started, not waited for.
  void showImageAuthenticityDialog(const ImageData& data, std::shared_ptr<AssessmentImage> image);
  // The tag with the detail state's line items whose description contains its name, in any case, and their costs,
  // in the screen's currency.
  void showDamageDetailsDialog(const DamageTag& tag);

  [[nodiscard]] const WorkspaceScreenContext& context() const { return context_; }

 private:
  // The input dialog, which waits for the request with what it confirmed; nothing after a cancel.
  [[nodiscard]] static platform::Future<void> askThenCreate(WorkspaceScreenContext context,
                                                            platform::ProviderContainer& container,
                                                            std::string assessmentId, std::vector<double> boundingBox,
                                                            std::shared_ptr<AssessmentImage> image,
                                                            std::function<void()> onCreated);
  [[nodiscard]] static platform::Future<void> askThenUpdate(WorkspaceScreenContext context,
                                                            platform::ProviderContainer& container,
                                                            std::string assessmentId, std::shared_ptr<DamageItem> item,
                                                            std::function<void()> onDone);
  // The request, the refresh and the toast, in the application's SaveScope: they end, and the toast shows in the
  // screen's window, also once the screen went. A failure is shown and logged and fails the future, so that the
  // dialog takes the entry back.
  [[nodiscard]] static platform::Future<void> createDamageItem(WorkspaceScreenContext context,
                                                               platform::ProviderContainer& container,
                                                               std::string assessmentId, DamageItemData data,
                                                               std::vector<double> boundingBox,
                                                               std::shared_ptr<AssessmentImage> image,
                                                               std::function<void()> onCreated);
  [[nodiscard]] static platform::Future<void> updateDamageItem(WorkspaceScreenContext context,
                                                               platform::ProviderContainer& container,
                                                               std::string assessmentId, DamageItemData data,
                                                               std::shared_ptr<DamageItem> item,
                                                               std::function<void()> onDone);
  [[nodiscard]] static platform::Future<void> deleteDamageItem(WorkspaceScreenContext context,
                                                               platform::ProviderContainer& container,
                                                               std::string assessmentId,
                                                               std::vector<std::shared_ptr<DamageItem>> items,
                                                               DamageTag tag, std::function<void()> onDeleted);
  [[nodiscard]] static platform::Future<void> decideAuthenticity(
      WorkspaceScreenContext context, platform::ProviderContainer& container, std::string assessmentId,
      std::shared_ptr<AssessmentImage> image, bool authentic, std::shared_ptr<const platform::CancellationScope> work);

  WorkspaceScreenContext context_;
  platform::ProviderContainer& container_;
  std::string assessmentId_;
  // The flows' own, linked to the screen's token; the authenticity decisions hold it past the handler, as they run
  // on after their dialog closed.
  std::shared_ptr<platform::CancellationScope> work_;
};

}  // namespace tessarel
