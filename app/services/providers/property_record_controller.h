#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/controller_notifier.h"
#include "platform/state/notifier_provider.h"
#include "platform/state/provider_family.h"
#include "shared/src/logging/screen_notice.h"

namespace tessarel {

class Property;

// The property one detail screen shows, by its id: the record the route handed over, then, after every change of it
// published to the change hub (record_kinds::property, its id), the record as stored now, taken into the same
// object in place (the dialogs and the creation button hold it); a change that removed it leaves the record
// removed. A failed read keeps the record as it was, is logged and leaves the notice "Failed to refresh property".
// Main loop only.
class PropertyRecordController final : public platform::ControllerNotifier {
 public:
  explicit PropertyRecordController(std::string propertyId);

  // The first call holds `handedOver` (the route's record) and starts following the record's changes; later calls,
  // by a screen built again, keep what is held.
  void show(std::shared_ptr<Property> handedOver);

  [[nodiscard]] const std::shared_ptr<Property>& property() const { return property_; }
  // The property was deleted.
  [[nodiscard]] bool removed() const { return removed_; }
  [[nodiscard]] std::vector<ScreenNotice> takeNotices() { return notices_.take(); }

 private:
  [[nodiscard]] static platform::Future<void> reread(std::shared_ptr<PropertyRecordController> self);

  std::string propertyId_;
  std::shared_ptr<Property> property_;
  bool removed_ = false;
  Notices<> notices_;
  bool following_ = false;
  // A read is running; a change during it reads once more after it.
  bool reading_ = false;
  bool readAgain_ = false;
};

extern const platform::NotifierProviderFamily<PropertyRecordController, std::string> propertyRecordProvider;

}  // namespace tessarel
