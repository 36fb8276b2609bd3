/*
 * Keeps the property of one detail screen current by reading it again when a change to it is
 * published. show() takes the first record and subscribes; a matching change then starts reread(),
 * which writes into the held object. Two flags keep reads from overlapping.
 */
#include "app/services/providers/property_record_controller.h"

#include <utility>

#include "app/services/providers/property_detail_header.h"
#include "platform/state/change_hub.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_kinds.h"

namespace tessarel {

PropertyRecordController::PropertyRecordController(std::string propertyId) : propertyId_(std::move(propertyId)) {}

void PropertyRecordController::show(std::shared_ptr<Property> handedOver) {
  if (!property_) property_ = std::move(handedOver);
  // Later calls stop here, so the changes are not followed twice.
  if (std::exchange(following_, true)) return;
  platform::followChanges(ref(), record_kinds::property, [this](const platform::RecordChange& change) {
    // A change to the whole kind names no single record and passes too.
    if (!change.wholeKind() && change.id != propertyId_) return;
    if (change.removed) {
      removed_ = true;
      changed();
      return;
    }
    // Changes during a read collapse: three of them cause one further read, not three.
    if (std::exchange(reading_, true)) {
      readAgain_ = true;
      return;
    }
    spawnHeld(reread(self<PropertyRecordController>()));
  });
}

platform::Future<void> PropertyRecordController::reread(std::shared_ptr<PropertyRecordController> self) {
  do {
    // Cleared before the read, so that a change arriving during it survives until the loop
    // condition.
    self->readAgain_ = false;
    platform::Future<std::shared_ptr<Property>> reading = refreshPropertyRecord(self->container(), self->propertyId_);
    const std::shared_ptr<Property> fresh = co_await reading;
    // The shared pointer keeps the controller's memory alive, but an unmounted one must not be
    // updated.
    if (!self->mounted()) co_return;
    // In place: whoever holds the record sees it as stored now.
    if (fresh && self->property_) *self->property_ = std::move(*fresh);
    if (fresh && !self->property_) self->property_ = fresh;
    if (!fresh) self->notices_.post(UserNotificationSeverity::error, kPropertyRefreshFailedMessage);
  } while (self->readAgain_);
  self->reading_ = false;
  self->changed();
}

const platform::NotifierProviderFamily<PropertyRecordController, std::string> propertyRecordProvider(
    "propertyRecordProvider");

}  // namespace tessarel
