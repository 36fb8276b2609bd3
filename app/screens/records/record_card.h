#pragma once

#include <functional>

#include "app/services/records/record_item.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

// One record of the records list ("record_card_<id>"), tappable as a whole: the microphone tile, the title on one
// line, the subtitle lines (date; size and duration when known), the status (a spinner while processing
// "record_card_processing", an error icon "record_card_failed" whose tooltip is the error, or "Processing failed"),
// a "Summary" badge when there is a summary, and a chevron. A managed widget in the theme applied now. Main loop only.
[[nodiscard]] Gtk::Widget* makeRecordCard(const RecordItem& record, std::function<void()> onTap);

}  // namespace tessarel
