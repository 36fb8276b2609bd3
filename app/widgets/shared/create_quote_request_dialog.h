#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "shared/src/models/quote_request.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class LineItem;

// "New Quote Request" over the window of `context` ("create_quote_request_dialog"): the title, optional notes, the
// shared files and images, and the line items (a fixed count when some are preselected, else tick rows over
// `lineItems`). "Create Quote Request" checks the form, creates the request once and closes with it; a failure shows
// its text in the dialog with the form kept. None when the dialog was closed or the calling view went first.
// Main loop only; `container` outlives it.
class CreateQuoteRequestDialog {
 public:
  [[nodiscard]] static platform::Future<std::optional<QuoteRequest>> show(
      Gtk::Widget& context, platform::ProviderContainer& container, std::vector<std::shared_ptr<LineItem>> lineItems,
      std::string assessmentId, std::vector<std::string> preselectedIds);
};

// Whether the dialog's answer is a created request: what the line-item list's "Request Quote" waits for.
[[nodiscard]] platform::Future<bool> quoteRequestMade(platform::Future<std::optional<QuoteRequest>> asking);

}  // namespace tessarel
