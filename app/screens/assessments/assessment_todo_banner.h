#pragma once

#include <functional>

namespace Gtk {
class Widget;
}

namespace tessarel {

// The todo banner of an assessment ("AssessmentTodoBanner"), until the collaboration screens bring it: an empty strip
// in its place, whose tap runs `open` as the banner's "Open" will. Managed; main loop only.
[[nodiscard]] Gtk::Widget* makeAssessmentTodoBanner(std::function<void()> open);

}  // namespace tessarel
