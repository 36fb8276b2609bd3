#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/services/api/share_links_api.h"
#include "platform/async/cancellation.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/models/report_style.h"
#include "shared/src/models/role.h"
#include "shared/src/models/share_link_mode.h"

namespace tessarel {

class HttpClientWrapper;
class Report;
class ReportRenderPayload;
class UserRole;

// The answer to creating a share link; "link" defaults to "".
struct ReportShareLink {
  // "shareRef", "type" and "authMode" must be texts when present and are not kept.
  [[nodiscard]] static ReportShareLink fromJson(const Json& object);

  std::string link;

  bool operator==(const ReportShareLink&) const = default;
};

// A downloaded report PDF: the response body unchanged and a safe file name.
struct ReportPdfDownload {
  static constexpr const char* kDefaultFileName = "report.pdf";

  std::string bytes;
  std::string fileName = kDefaultFileName;
};

// The file name the backend offers in "x-report-file-name": trimmed, reduced to its last path segment without
// control characters, so that it can name a file nowhere but where the caller puts it; "report.pdf" for none.
[[nodiscard]] std::string reportPdfFileName(const std::optional<std::string>& header);

// The backend's reports: listing, reading and changing reports, conversion to HTML, the PDF, attachments, starting
// points, access, sharing and render payloads. Holds only the HTTP client; callers build one per action. Errors of
// the HTTP client pass unchanged; a reply of the wrong shape is a JsonTypeError. Main loop only.
class ReportsApi {
 public:
  static constexpr std::chrono::seconds kConvertTimeout{120};
  static constexpr std::chrono::seconds kPdfTimeout{240};

  explicit ReportsApi(std::shared_ptr<HttpClientWrapper> client);

  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<Report>>> listAssessmentReports(std::string assessmentId);
  // The first 20 of the signed-in user's report roles.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> listCurrentUserReportRoles();
  // The first 100 report roles of the user's team.
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> listTeamReportRoles();
  // None for a 2xx with an empty body.
  // A cancelled `cancellation` stops the request and its retries with CancelledError.
  [[nodiscard]] platform::Future<std::optional<Report>> getReport(std::string reportId,
                                                                  platform::CancellationToken cancellation = {});
  // Under the assessment when one is given.
  [[nodiscard]] platform::Future<Report> createReport(Json body, std::optional<std::string> assessmentId = {});
  // Sends `fields` plus "brandLogoId" when given; the caller's object is never changed.
  [[nodiscard]] platform::Future<Report> updateReport(std::string reportId, Json fields,
                                                      std::optional<std::string> brandLogoId = {});
  [[nodiscard]] platform::Future<void> deleteReport(std::string reportId);
  // Converts, reads the report again and gives it once it is HTML. FormatError "Convert response must be an object"
  // for a reply that is no object; StateError "Report <id> disappeared during conversion" or "Report <id> was not
  // converted" after the re-read.
  [[nodiscard]] platform::Future<Report> convertToNewFormat(std::string reportId);
  [[nodiscard]] platform::Future<ReportPdfDownload> downloadReportPdf(std::string reportId);
  // Both lists are always sent, also when empty.
  [[nodiscard]] platform::Future<Report> attachUploadedFiles(std::string reportId, std::vector<std::string> fileIds,
                                                             std::vector<std::string> imageIds);
  // Files that already belong to the report's assessment.
  [[nodiscard]] platform::Future<void> attachExistingFiles(std::string reportId,
                                                           std::vector<std::string> assessmentFileIds);
  [[nodiscard]] platform::Future<Report> detachFile(std::string reportId, std::string fileId);
  [[nodiscard]] platform::Future<Report> attachReportAssessment(std::string reportId, std::string assessmentId);
  [[nodiscard]] platform::Future<Report> detachReportAssessment(std::string reportId);
  // With neither a style nor a template the report starts blank.
  [[nodiscard]] platform::Future<Report> applyStartingPoint(std::string reportId,
                                                            std::optional<std::string> styleName = {},
                                                            std::optional<std::string> templateId = {});
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<ReportStyle>>> listReportStyles();
  [[nodiscard]] platform::Future<std::vector<std::shared_ptr<UserRole>>> listReportUserRoles(std::string reportId);
  [[nodiscard]] platform::Future<UserRole> addReportUserRole(std::string reportId, std::string userId, Role role);
  [[nodiscard]] platform::Future<UserRole> updateReportUserRole(std::string reportId, std::string userRoleId,
                                                                Role role);
  [[nodiscard]] platform::Future<void> deleteReportUserRole(std::string reportId, std::string userRoleId);
  // The recipient always gets the viewer role.
  [[nodiscard]] platform::Future<void> shareByEmail(std::string reportId, std::string toEmail, std::string message,
                                                    ShareLinkMode mode);
  [[nodiscard]] platform::Future<ReportShareLink> createShareLink(std::string reportId);
  [[nodiscard]] platform::Future<ReportShareLink> createPublicShareLink(std::string reportId);
  [[nodiscard]] platform::Future<PublicShareLinkState> getPublicShareLink(std::string reportId);
  [[nodiscard]] platform::Future<void> revokePublicShareLink(std::string reportId);
  // FormatError "HTML render payload must be an object" for a reply that is no object, else the validator's errors.
  [[nodiscard]] platform::Future<ReportRenderPayload> getHtmlRenderPayload(std::string reportId);
  // The token is trimmed; a blank one fails with ArgumentError("token", "must not be empty") and sends nothing. A
  // visitor's call, signed in or not: it goes out without a bearer token (sendPublicGet).
  [[nodiscard]] static platform::Future<ReportRenderPayload> getPublicRenderPayload(std::string token);

 private:
  // The sharing, as ShareLinksApi shares under "/go-api/reports/".
  [[nodiscard]] ShareLinksApi shares() const;

  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
