/*
 * Runs the loads and writes of a property's detail screen as coroutines and tells the views
 * through changed() when something they show moves on. Each coroutine holds a shared pointer to
 * the controller, which keeps it alive until the work ends. Every write passes through finish,
 * which reads the links again where needed, clears the busy flag and leaves the outcome as a
 * notice. The flags are plain members without a lock and rely on all of this running on the main
 * loop.
 */
#include "app/services/providers/property_detail_controller.h"

#include <utility>

#include "app/services/providers/property_contacts.h"
#include "app/services/providers/property_detail_header.h"
#include "app/services/providers/property_documents.h"
#include "app/services/providers/property_edit_changes.h"
#include "app/services/providers/property_photos.h"
#include "app/services/providers/property_team.h"
#include "shared/src/models/property.h"
#include "shared/src/models/s3_object.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

PropertyDetailController::PropertyDetailController(std::string propertyId) : propertyId_(std::move(propertyId)) {}

void PropertyDetailController::start() {
  // The exchange sets the flag and returns its old value, so a second call stops here.
  if (std::exchange(started_, true)) return;
  // Cost and links load independently; neither waits for the other.
  spawnHeld(loadCost(self<PropertyDetailController>()));
  reloadLinks();
}

platform::Future<void> PropertyDetailController::loadCost(std::shared_ptr<PropertyDetailController> self) {
  platform::Future<double> loading = loadPropertyCost(self->container(), self->propertyId_);
  // loadPropertyCost turns a failed read into 0.0, so the loading flag is cleared after a failure
  // too.
  const double cost = co_await loading;
  self->cost_ = cost;
  self->costLoading_ = false;
  self->changed();
}

void PropertyDetailController::reloadLinks() {
  // Set before the load is spawned, because loadLinks clears it when it ends.
  linksLoading_ = true;
  changed();
  spawnHeld(loadLinks(self<PropertyDetailController>()));
}

platform::Future<void> PropertyDetailController::loadLinks(std::shared_ptr<PropertyDetailController> self) {
  platform::Future<RoleLinksLoad> loading = loadPropertyTeam(self->container(), self->propertyId_);
  RoleLinksLoad load = co_await loading;
  self->linksLoading_ = false;
  // Overwritten on every load, so an empty message from a good one clears the earlier error.
  self->linksError_ = load.message;
  // A failed load keeps the links read before, so the list stays while the error is shown.
  if (load.links) self->links_ = std::move(*load.links);
  self->changed();
}

void PropertyDetailController::setTeamSearch(std::string text) {
  // Unchanged text does not make the views draw again.
  if (text == teamSearch_) return;
  teamSearch_ = std::move(text);
  changed();
}

void PropertyDetailController::toggleLink(std::optional<std::string> linkId) {
  // With "a" picked, toggling "a" leaves nobody picked and toggling "b" picks "b".
  selectedLink_ = selectedLink_ == linkId ? std::nullopt : std::move(linkId);
  changed();
}

void PropertyDetailController::write(std::shared_ptr<Property> property,
                                     platform::Future<PropertyWriteOutcome> writing) {
  // No busy flag guards this path, so several such writes may run side by side.
  spawnHeld(finish(self<PropertyDetailController>(), std::move(property), std::move(writing), false, false));
}

void PropertyDetailController::writeLinks(std::shared_ptr<Property> property,
                                          std::function<platform::Future<PropertyWriteOutcome>()> start) {
  // The write comes as a function, not as a running future, so a refused call sends nothing.
  if (std::exchange(linksBusy_, true)) return;
  changed();
  spawnHeld(finish(self<PropertyDetailController>(), std::move(property), start(), true, false));
}

void PropertyDetailController::uploadPhotos(platform::FileSelectorClient& selector,
                                            std::shared_ptr<Property> property) {
  // The count picked is told at once, while the upload runs.
  std::weak_ptr<PropertyDetailController> weak = self<PropertyDetailController>();
  // The record is passed on here before the move into write() below empties the pointer.
  platform::Future<PropertyWriteOutcome> uploading =
      pickAndUploadPropertyPhotos(selector, property, [weak](const std::string& message) {
        auto held = weak.lock();
        if (!held || message.empty()) return;
        held->notices_.post(UserNotificationSeverity::info, message);
        held->changed();
      });
  write(std::move(property), std::move(uploading));
}

void PropertyDetailController::uploadDocument(platform::FileSelectorClient& selector,
                                              std::shared_ptr<Property> property) {
  // Uploads and deletions share this flag, so either one refuses the other while it runs.
  if (std::exchange(documentsBusy_, true)) return;
  changed();
  platform::Future<PropertyWriteOutcome> uploading = pickAndUploadPropertyDocument(container(), selector, property);
  spawnHeld(finish(self<PropertyDetailController>(), std::move(property), std::move(uploading), false, true));
}

void PropertyDetailController::deleteDocument(std::shared_ptr<Property> property, std::shared_ptr<S3Object> document) {
  if (std::exchange(documentsBusy_, true)) return;
  changed();
  platform::Future<PropertyWriteOutcome> deleting = deletePropertyDocument(container(), property, std::move(document));
  spawnHeld(finish(self<PropertyDetailController>(), std::move(property), std::move(deleting), false, true));
}

void PropertyDetailController::downloadDocument(platform::FileSelectorClient& selector,
                                                std::shared_ptr<S3Object> document) {
  // Posted first, while `document` is still held; the call below moves it away.
  notices_.post(UserNotificationSeverity::info, documentDownloadingMessage(*document));
  changed();
  // No record is passed, as a download writes nothing to the property, and no flag is set, so
  // downloads may overlap. The token ties the transfer to the controller's scope.
  spawnHeld(finish(self<PropertyDetailController>(), nullptr,
                   downloadPropertyDocument(selector, std::move(document), scope().token()), false, false));
}

platform::Future<void> PropertyDetailController::finish(std::shared_ptr<PropertyDetailController> self,
                                                        std::shared_ptr<Property> property,
                                                        platform::Future<PropertyWriteOutcome> writing, bool reload,
                                                        bool document) {
  // The write works on the record: it is held until the write ended.
  (void)property;
  const PropertyWriteOutcome outcome = co_await writing;
  // A write that was not saved skips the reload, keeps the links as they are and goes straight to
  // its notice.
  if (reload && outcome.saved) {
    // loadLinks only clears this flag, so it is raised here as in reloadLinks.
    self->linksLoading_ = true;
    self->changed();
    platform::Future<void> reloading = loadLinks(self);
    co_await reloading;
  }
  // Cleared only after the reload, so the next write on the links starts from the new list. tell()
  // below then announces the flags and the notice together.
  if (reload) self->linksBusy_ = false;
  if (document) self->documentsBusy_ = false;
  self->tell(outcome);
}

void PropertyDetailController::tell(const PropertyWriteOutcome& outcome) {
  // An outcome without a message, such as a role that did not change, posts nothing, but the views
  // are still told because a busy flag may have been cleared.
  if (!outcome.message.empty()) {
    notices_.post(outcome.saved ? UserNotificationSeverity::info : UserNotificationSeverity::error, outcome.message);
  }
  changed();
}

// Controllers are keyed by property id, so views that ask with the same id share one.
const platform::NotifierProviderFamily<PropertyDetailController, std::string> propertyDetailControllerProvider(
    "propertyDetailControllerProvider");

}  // namespace tessarel
