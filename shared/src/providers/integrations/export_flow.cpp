/*
 * Builds the list of export targets and turns a chosen one into an integration request or a saved
 * file. exportTargetsFor puts integration accounts and file formats in one vector, and a lookup in
 * kExportFormats tells whether a target's value names a file format. The options of an integration
 * go through exportRequestFor, while downloadLineItemExport builds a URL, awaits the response and
 * passes its bytes on to be saved. The option keys written by lineItemExportReport are the ones
 * lineItemDownloadUrl reads, so both must change together. Nothing here keeps state between calls.
 */
#include "shared/src/providers/integrations/export_flow.h"

#include <algorithm>
#include <array>
#include <vector>

#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/files/document_download_service.h"
#include "shared/src/utils/safe_file_name.h"

namespace tessarel {

namespace {

constexpr const char* kSpreadsheetMime = "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
constexpr char32_t kCsvIcon = U'\uE0A3';
constexpr char32_t kXlsxIcon = U'\uE0A5';
constexpr char32_t kMaterialListIcon = U'\uE0F1';

// The ids must match those given to fileExportTarget in exportTargetsFor, since a chosen target is
// looked up here by its value. The last field decides both the fallback file name and whether the
// URL carries a query. The table has static lifetime, so pointers into it stay valid while a
// download is suspended.
constexpr std::array<LineItemExportFormat, 4> kExportFormats = {{
    {"csv", "CSV", "csv", "text/csv", "line-items-csv", false},
    {"xlsx", "XLSX", "xlsx", kSpreadsheetMime, "line-items-xlsx", false},
    {"material-list-csv", "Material List CSV", "csv", "text/csv", "material-list-csv", true},
    {"material-list-xlsx", "Material List XLSX", "xlsx", kSpreadsheetMime, "material-list-xlsx", true},
}};

std::string exportTargetLabel(const Integration& integration) {
  const std::string displayName = integration.displayName();
  // Avoids a doubled label such as "Xero - Xero" when the account has no name of its own.
  if (displayName.empty() || displayName == integration.name()) return std::string(integration.name());
  return std::string(integration.name()) + " - " + displayName;
}

ExportTarget fileExportTarget(std::string_view id, std::string label, char32_t icon) {
  return ExportTarget{std::string(id), std::move(label), std::string(id), std::nullopt, false, icon};
}

// The reported flag under `key`; false when absent.
bool exportFlag(const Json& options, std::string_view key) { return readBool(options, key).value_or(false); }

// The coroutine shares ownership of the client but holds only the address of the selector, so the
// caller must keep the selector alive until the returned future has completed.
platform::Future<bool> lineItemExporting(std::shared_ptr<HttpClientWrapper> client,
                                         platform::FileSelectorClient* selector, std::string url,
                                         const LineItemExportFormat* format) {
  platform::Future<HttpResponse> fetching = client->get(url, std::string(format->label) + " export");
  const HttpResponse response = co_await fetching;
  const std::string fileName = exportFileName(response.header("content-disposition"), *format);
  const std::string& body = response.bodyBytes();
  // The body is copied as raw bytes, with no text conversion, because an XLSX file is binary.
  std::vector<std::uint8_t> bytes(body.begin(), body.end());
  platform::Future<bool> saving =
      triggerBrowserDownload(*selector, std::move(bytes), fileName, std::string(format->mimeType));
  co_return co_await saving;
}

}  // namespace

// No id in the table contains a colon, while every integration value built by exportTargetsFor
// does, so "fergus:7" gives null here and "csv" gives a format.
const LineItemExportFormat* lineItemExportFormatFor(std::string_view targetId) {
  for (const LineItemExportFormat& format : kExportFormats) {
    if (format.id == targetId) return &format;
  }
  return nullptr;
}

std::vector<ExportTarget> exportTargetsFor(const IntegrationsState& state, bool hasMaterialList) {
  std::vector<ExportTarget> targets;
  for (const auto& [id, list] : state.integrations()) {
    IntegrationList enabled;
    // Copies the enabled entries, so the sort below leaves the order in the state alone.
    std::copy_if(list.begin(), list.end(), std::back_inserter(enabled),
                 [](const auto& item) { return item->isEnabled(); });
    // Accounts with the same rank and name keep their incoming order. The name comparison is
    // case-sensitive: "Zed" comes before "alpha".
    std::stable_sort(enabled.begin(), enabled.end(), [](const auto& left, const auto& right) {
      if (left->isDefault() != right->isDefault()) return left->isDefault();
      return left->displayName() < right->displayName();
    });
    for (const auto& integration : enabled) {
      const std::string instanceId = integration->instanceId();
      // The colon stays in the value even when the instance id is empty, as in "fergus:", while
      // the instanceId field then becomes nullopt.
      targets.push_back(ExportTarget{std::string(integration->id()) + ":" + instanceId, exportTargetLabel(*integration),
                                     std::string(integration->id()),
                                     instanceId.empty() ? std::nullopt : std::optional<std::string>(instanceId),
                                     integration->isDefault(), integration->icon()});
    }
  }
  // The file targets are added whatever the state holds, so the result has at least two entries.
  targets.push_back(fileExportTarget("csv", "CSV Export", kCsvIcon));
  targets.push_back(fileExportTarget("xlsx", "XLSX Export", kXlsxIcon));
  if (hasMaterialList) {
    targets.push_back(fileExportTarget("material-list-csv", "Material List (CSV)", kMaterialListIcon));
    targets.push_back(fileExportTarget("material-list-xlsx", "Material List (XLSX)", kMaterialListIcon));
  }
  return targets;
}

std::shared_ptr<const ExportRequest> exportRequestFor(std::string_view integrationId, std::string assessmentId,
                                                      const Json& options) {
  // Holds the options by reference, which is enough because each request is built before the
  // function returns.
  const auto text = [&options](std::string_view key) { return readString(options, key); };
  if (integrationId == "xero") {
    return std::make_shared<XeroExportRequest>(std::move(assessmentId), text("contactId"), text("accountCode"),
                                               text("taxType"));
  }
  if (integrationId == "quickbooks") {
    return std::make_shared<QuickBooksExportRequest>(std::move(assessmentId), text("customerId"), text("itemId"),
                                                     text("taxCodeRef"), text("groupBy"));
  }
  if (integrationId == "myob") {
    return std::make_shared<MyobExportRequest>(std::move(assessmentId), text("customerUid"), text("accountUid"),
                                               text("taxCodeUid"), text("groupBy"));
  }
  return std::make_shared<FergusExportRequest>(std::move(assessmentId), text("customerId"), text("siteId"),
                                               text("jobId"));
}

std::string lineItemDownloadUrl(const std::string& assessmentId, const LineItemExportFormat& format,
                                const Json& options) {
  std::string url = goApiUrl("/go-api/assessments/" + platform::encodePathSegment(assessmentId) + "/" +
                             std::string(format.pathSegment));
  // The material lists ignore the options completely, so their URL ends at the path segment.
  if (format.materialList) return url;
  std::string columns;
  // An absent list counts as an empty one, and "columns=" is then still sent with no value. With
  // "Name" and "Unit Price" the text is "Name,Unit Price", encoded as a whole afterwards.
  for (const std::string& column : readStringList(options, "columns").value_or(std::vector<std::string>{})) {
    columns += (columns.empty() ? "" : ",") + column;
  }
  url += "?columns=" + platform::encodeQueryValue(columns);
  url += std::string("&hideLeafItems=") + (exportFlag(options, "hideLeafItems") ? "true" : "false");
  url += std::string("&includeTotalWithTax=") + (exportFlag(options, "includeTotalWithTax") ? "true" : "false");
  return url;
}

std::string exportFileName(const std::optional<std::string>& contentDisposition, const LineItemExportFormat& format) {
  const std::string fallback =
      std::string(format.materialList ? "material_list_export." : "lineitems_export.") + std::string(format.extension);
  if (!contentDisposition) return fallback;
  const std::size_t at = contentDisposition->find("filename=");
  if (at == std::string::npos) return fallback;
  std::size_t start = at + std::string_view("filename=").size();
  if (start < contentDisposition->size() && (*contentDisposition)[start] == '"') ++start;
  // For the header value attachment; filename="a.csv" the key is found at 12, start moves to 21
  // and past the quote to 22, end is 27, and the five characters "a.csv" remain. With no further
  // quote, the name runs to the end of the header.
  const std::size_t end = contentDisposition->find('"', start);
  return safeFileName(std::string_view(*contentDisposition).substr(start, end == std::string::npos ? end : end - start),
                      fallback);
}

platform::Future<bool> downloadLineItemExport(std::shared_ptr<HttpClientWrapper> client,
                                              platform::FileSelectorClient& selector, std::string assessmentId,
                                              std::string formatId, Json options) {
  const LineItemExportFormat* format = lineItemExportFormatFor(formatId);
  // An unknown id comes back as a failed future instead of a throw, so the caller meets it where
  // it awaits the download.
  if (format == nullptr) {
    return platform::Future<bool>::failed(std::make_exception_ptr(std::invalid_argument("No file export " + formatId)));
  }
  return lineItemExporting(std::move(client), &selector, lineItemDownloadUrl(assessmentId, *format, options), format);
}

// The set sorts its names alphabetically, so it only records which columns are selected;
// lineItemExportReport restores the display order.
std::set<std::string> defaultLineItemExportColumns() {
  std::set<std::string> columns;
  for (std::string_view column : kLineItemExportColumns) {
    if (column != "Margin" && column != "Discount") columns.emplace(column);
  }
  return columns;
}

Json lineItemExportReport(const std::set<std::string>& selected, bool hideLeafItems, bool includeTotalWithTax,
                          bool taxAvailable) {
  Json columns = Json::array();
  // Walks the fixed column list rather than the selection. That gives the order, drops names the
  // list does not know and adds "Name" even if it was not selected: {"Unit", "Level"} becomes
  // ["Level", "Name", "Unit"].
  for (std::string_view column : kLineItemExportColumns) {
    if (column == "Name" || selected.contains(std::string(column))) columns.push_back(std::string(column));
  }
  return Json{{"columns", std::move(columns)},
              {"hideLeafItems", hideLeafItems},
              {"includeTotalWithTax", taxAvailable && includeTotalWithTax}};
}

ExportTaxDefaults exportTaxDefaults(std::optional<double> assessmentRate, std::optional<std::string> assessmentName,
                                    std::optional<double> companyRate, std::optional<std::string> companyName,
                                    std::optional<double> userRate, std::optional<std::string> userName) {
  ExportTaxDefaults defaults;
  // Tests for presence, not value, so an assessment rate of 0 wins over a company rate of 15. With
  // no rate at all the result stays empty.
  defaults.rate = assessmentRate ? assessmentRate : companyRate ? companyRate : userRate;
  // Chosen independently of the rate: a company rate can end up beside the assessment's name.
  defaults.name = assessmentName ? *assessmentName
                  : companyName  ? *companyName
                  : userName     ? *userName
                                 : std::string("GST");
  return defaults;
}

}  // namespace tessarel
