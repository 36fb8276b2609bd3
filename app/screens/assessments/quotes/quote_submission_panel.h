#pragma once

#include <string>

namespace Gtk {
class Widget;
}

namespace tessarel {

struct QuoteSubmission;
struct ThemeData;

// The expanded part of a submitted contractor's card ("<name>"): the scope rows, the additional items, inclusions,
// exclusions, notes and the total, as quoteSubmission worked them out. Managed.
[[nodiscard]] Gtk::Widget* makeQuoteSubmissionPanel(const QuoteSubmission& submission, const ThemeData& theme,
                                                    const std::string& name);

}  // namespace tessarel
