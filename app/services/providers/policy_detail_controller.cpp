/*
 * Runs the changes of one policy's page and keeps what its views need to draw them. Each public
 * action updates its state, announces it and starts a coroutine that holds the controller by
 * shared pointer. The coroutine awaits a helper that reports success or failure as an outcome,
 * clears its own mark and hands the outcome to tell, which posts the message and announces the
 * change. Saving and uploading have one flag each, while deletions are tracked by document, so
 * different documents can be deleted at the same time.
 */
#include "app/services/providers/policy_detail_controller.h"

#include <utility>

#include "app/services/providers/policy_details.h"
#include "app/services/providers/property_detail_header.h"
#include "app/services/providers/property_documents.h"
#include "app/services/providers/property_edit_changes.h"
#include "shared/src/files/platform_file.h"
#include "shared/src/models/policy.h"
#include "shared/src/models/s3_object.h"

namespace tessarel {

const platform::NotifierProviderFamily<PolicyDetailController, std::string> policyDetailControllerProvider(
    "policyDetailControllerProvider");

PolicyDetailController::PolicyDetailController(std::string policyId) : policyId_(std::move(policyId)) {}

void PolicyDetailController::beginEdit(const Policy& policy) {
  // A save under way keeps what it sends on show.
  if (saving_) return;
  editName_ = policy.name.value_or("");
  editDescription_ = policy.description.value_or("");
}

void PolicyDetailController::save(std::shared_ptr<Policy> policy) {
  // Sets the flag and tests its former value in one step, so a second press during a save starts
  // nothing.
  if (std::exchange(saving_, true)) return;
  changed();
  spawnHeld(runSave(self<PolicyDetailController>(), std::move(policy)));
}

platform::Future<void> PolicyDetailController::runSave(std::shared_ptr<PolicyDetailController> self,
                                                       std::shared_ptr<Policy> policy) {
  // The texts go by value, so typing during the save does not change what is sent.
  platform::Future<PropertyWriteOutcome> saving =
      savePolicyEdit(self->container(), std::move(policy), self->editName_, self->editDescription_);
  const PropertyWriteOutcome outcome = co_await saving;
  self->saving_ = false;
  // Counted on success only: a dialog opened at 2 closes on seeing 3, while a failed save leaves
  // it at 2 and open.
  if (outcome.saved) ++self->editsSaved_;
  self->tell(outcome);
}

void PolicyDetailController::upload(platform::FileSelectorClient& selector, std::shared_ptr<Policy> policy) {
  // Taken before the picker opens, so a press while the user is still choosing is refused too.
  if (std::exchange(uploading_, true)) return;
  changed();
  // The selector is held by plain pointer across the picker's wait, so it must outlive the upload.
  spawnHeld(runUpload(self<PolicyDetailController>(), &selector, std::move(policy)));
}

platform::Future<void> PolicyDetailController::runUpload(std::shared_ptr<PolicyDetailController> self,
                                                         platform::FileSelectorClient* selector,
                                                         std::shared_ptr<Policy> policy) {
  platform::Future<std::vector<PlatformFile>> picking = pickPolicyDocuments(*selector);
  std::vector<PlatformFile> files = co_await picking;
  // Nothing picked is not an error: no message is posted, but the flag's fall must still be
  // announced, as tell is not reached.
  if (files.empty()) {
    self->uploading_ = false;
    self->changed();
    co_return;
  }
  platform::Future<PropertyWriteOutcome> attaching =
      attachPolicyDocuments(self->container(), std::move(policy), std::move(files));
  const PropertyWriteOutcome outcome = co_await attaching;
  self->uploading_ = false;
  self->tell(outcome);
}

void PolicyDetailController::remove(std::shared_ptr<Policy> policy, std::shared_ptr<S3Object> document) {
  // Falls back to the key for a document without an id; a view asking deleting() must use the same
  // choice. Worked out before `document` is moved away below.
  std::string documentId = document->id.value_or(document->key);
  // Inserts a copy, because the coroutine needs the same id later to erase it.
  if (!deleting_.insert(documentId).second) return;
  changed();
  spawnHeld(runRemove(self<PolicyDetailController>(), std::move(policy), std::move(document), std::move(documentId)));
}

platform::Future<void> PolicyDetailController::runRemove(std::shared_ptr<PolicyDetailController> self,
                                                         std::shared_ptr<Policy> policy,
                                                         std::shared_ptr<S3Object> document, std::string documentId) {
  platform::Future<PropertyWriteOutcome> deleting =
      deletePolicyDocument(self->container(), std::move(policy), std::move(document));
  const PropertyWriteOutcome outcome = co_await deleting;
  self->deleting_.erase(documentId);
  self->tell(outcome);
}

void PolicyDetailController::download(platform::FileSelectorClient& selector, std::shared_ptr<S3Object> document) {
  // Posted before the work starts, so this notice comes ahead of the one about the outcome.
  notices_.post(UserNotificationSeverity::info, documentDownloadingMessage(*document));
  changed();
  spawnHeld(runDownload(self<PolicyDetailController>(), &selector, std::move(document)));
}

platform::Future<void> PolicyDetailController::runDownload(std::shared_ptr<PolicyDetailController> self,
                                                           platform::FileSelectorClient* selector,
                                                           std::shared_ptr<S3Object> document) {
  platform::Future<PropertyWriteOutcome> downloading =
      downloadPropertyDocument(*selector, std::move(document), self->scope().token());
  const PropertyWriteOutcome outcome = co_await downloading;
  self->tell(outcome);
}

// An empty message posts nothing, yet the change is still announced: callers clear their marks
// just before and rely on this call to show it.
void PolicyDetailController::tell(const PropertyWriteOutcome& outcome) {
  if (!outcome.message.empty()) {
    notices_.post(outcome.saved ? UserNotificationSeverity::success : UserNotificationSeverity::error, outcome.message);
  }
  changed();
}

}  // namespace tessarel
