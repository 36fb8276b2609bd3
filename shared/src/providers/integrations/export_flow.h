#pragma once

#include <array>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/integrations/export_request.h"
#include "shared/src/providers/integrations/integrations_state.h"

namespace tessarel {

class HttpClientWrapper;
namespace platform {
class FileSelectorClient;
}

// What the export dialog decides without a window: the targets it offers, the request an integration export sends
// and the line-item downloads. Main loop only.

// One of the four file exports.
struct LineItemExportFormat {
  std::string_view id;  // "csv", "xlsx", "material-list-csv", "material-list-xlsx"
  std::string_view label;
  std::string_view extension;
  std::string_view mimeType;
  std::string_view pathSegment;
  bool materialList = false;
};

// The format of a target id, or none.
[[nodiscard]] const LineItemExportFormat* lineItemExportFormatFor(std::string_view targetId);

// One offered target. An integration account's value is "<integration id>:<instance id>" (the instance id may be
// empty: the export then goes through the integration); a file export's value is its format id.
struct ExportTarget {
  std::string value;
  std::string label;
  std::string integrationId;
  std::optional<std::string> instanceId;
  bool isDefault = false;
  char32_t icon = 0;
};

// The enabled accounts of each listed integration, its default first and then by display name ("Fergus - B" for an
// account whose display name differs from the integration's name), then "CSV Export", "XLSX Export" and, with a
// material list, "Material List (CSV)" and "Material List (XLSX)".
[[nodiscard]] std::vector<ExportTarget> exportTargetsFor(const IntegrationsState& state, bool hasMaterialList);

// The request of an integration export from the options the panel reported (texts under the integration's keys; a
// value of another type throws JsonTypeError). Any id but "xero", "quickbooks" and "myob" gives a Fergus request.
[[nodiscard]] std::shared_ptr<const ExportRequest> exportRequestFor(std::string_view integrationId,
                                                                    std::string assessmentId, const Json& options);

// Config::goRestUrl + "/go-api/assessments/<id>/<path segment>", with "columns", "hideLeafItems" and
// "includeTotalWithTax" from the options for the line-item formats; none for the material lists.
[[nodiscard]] std::string lineItemDownloadUrl(const std::string& assessmentId, const LineItemExportFormat& format,
                                              const Json& options);

// The name after the first "filename=" of the header (one double quote skipped, up to the next), reduced to a safe
// single file name; without one, or when nothing of it is left, "lineitems_export.<ext>" or
// "material_list_export.<ext>".
[[nodiscard]] std::string exportFileName(const std::optional<std::string>& contentDisposition,
                                         const LineItemExportFormat& format);

// The line-item columns in their one order; all but "Margin" and "Discount" start selected, "Name" always is.
inline constexpr std::array<std::string_view, 10> kLineItemExportColumns{
    "Level", "Name", "Type", "Quantity", "Unit", "Unit Price", "Margin", "Discount", "Total Cost", "Source"};
[[nodiscard]] std::set<std::string> defaultLineItemExportColumns();
// {"columns" in the columns' order, "hideLeafItems", "includeTotalWithTax" (false without a tax rate)}.
[[nodiscard]] Json lineItemExportReport(const std::set<std::string>& selected, bool hideLeafItems,
                                        bool includeTotalWithTax, bool taxAvailable);

// The tax of the line-item export: the assessment's, else the company's, else the user's rate; the name in the same
// order, else "GST".
struct ExportTaxDefaults {
  std::optional<double> rate;
  std::string name;
};
[[nodiscard]] ExportTaxDefaults exportTaxDefaults(std::optional<double> assessmentRate,
                                                  std::optional<std::string> assessmentName,
                                                  std::optional<double> companyRate,
                                                  std::optional<std::string> companyName,
                                                  std::optional<double> userRate, std::optional<std::string> userName);

// Downloads the file export through `client` (operation "<label> export"; every 2xx is the answer) and offers it in
// the save-file dialog under exportFileName. True once saved, false when the user cancelled the dialog.
[[nodiscard]] platform::Future<bool> downloadLineItemExport(std::shared_ptr<HttpClientWrapper> client,
                                                            platform::FileSelectorClient& selector,
                                                            std::string assessmentId, std::string formatId,
                                                            Json options);

}  // namespace tessarel
