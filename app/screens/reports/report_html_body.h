#pragma once

#include <string>

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

// The report's body, fetched as its render payload and shown in the authored document view ("report_html_body_"
// + the id around "report_html_loading", "report_html_error", "report_html_canvas_" + the id, and
// "report_html_empty" for a blank report). A managed widget; `container` outlives it. Main loop only.
[[nodiscard]] Gtk::Widget* makeReportHtmlBody(platform::ProviderContainer& container, const std::string& reportId);

}  // namespace tessarel
