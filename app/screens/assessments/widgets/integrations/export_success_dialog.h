#pragma once

#include <memory>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

class ExportResponse;

// "Export Successful" over the nearest overlay ("export_success_dialog"): the answer's message, "View in <name>"
// with its link, the Fergus or Xero ids and "Additional Details" with the metadata, each id and detail with a
// "Copy" button ("export_success_copy") that toasts "Copied to clipboard"; "Open" ("export_success_open", only
// with an http or https address) and "Close" ("export_success_close"). Completes when it closes. Main loop only.
[[nodiscard]] platform::Future<void> showExportSuccessDialog(Gtk::Widget& context, std::string integrationId,
                                                             std::shared_ptr<const ExportResponse> response);

// "Fergus" for "fergus", "Xero" for "xero", any other id as it is.
[[nodiscard]] std::string exportIntegrationName(const std::string& integrationId);
// The text of a metadata value: a text as it is, other values as JSON.
[[nodiscard]] std::string exportMetadataText(const Json& value);

}  // namespace tessarel
