#pragma once

#include <gtkmm/box.h>

#include <functional>
#include <optional>

#include "shared/src/models/processing_status.h"

namespace tessarel {

// The tender's status beside the header's actions and atop its mobile menu ("tender_status_chip"): nothing for a
// status that needs no word, a 14 px spinner ("Processing") while running, the amber "Queued" or the error-coloured
// "Failed" chip, the latter with a retry mark ("tender_status_chip_retry") when `onRetry` is given. Main loop only.
class TenderStatusChip : public Gtk::Box {
 public:
  TenderStatusChip(std::optional<ProcessingStatus> status, std::function<void()> onRetry);
};

}  // namespace tessarel
