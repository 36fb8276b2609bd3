#pragma once

#include <string>
#include <string_view>

namespace tessarel {

// The fixed locations that screens, the shell and the redirects go to or test for, written once; the route table
// declares its pages under the same constants.
inline constexpr const char* kRootLocation = "/";
inline constexpr const char* kDashboardLocation = "/dashboard";
inline constexpr const char* kLoginLocation = "/login";
inline constexpr const char* kSignupLocation = "/signup";
// Where the system browser hands the hosted sign-in back.
inline constexpr const char* kSignInCallbackLocation = "/auth/callback";
// The route a signed-in user passes through after signing in.
inline constexpr const char* kSignInLandingLocation = "/sign-in-landing";
// The voice recorder, which the recorder bar and a resume with a running recording lead to.
inline constexpr const char* kVoiceRecordingLocation = "/voice-recording";
inline constexpr const char* kAssessmentsLocation = "/assessments";
inline constexpr const char* kCustomPromptsLocation = "/custom-prompts";
inline constexpr const char* kContactsLocation = "/contacts";
inline constexpr const char* kPropertiesLocation = "/properties";
inline constexpr const char* kFilesLocation = "/files";
inline constexpr const char* kRecordsLocation = "/records";
inline constexpr const char* kClaimsLocation = "/claims";
inline constexpr const char* kFilePreviewLocation = "/file-preview";
inline constexpr const char* kScheduleLocation = "/schedule";
inline constexpr const char* kAnalyticsLocation = "/analytics";
inline constexpr const char* kTicketsLocation = "/tickets";
inline constexpr const char* kSettingsLocation = "/settings";
inline constexpr const char* kCompanySettingsLocation = "/settings?tab=Company";
inline constexpr const char* kNotificationSettingsLocation = "/settings?tab=Notifications";
// The calibration guide opened from the dashboard's set-up card.
inline constexpr const char* kCalibrationSetupLocation = "/settings?tab=Calibration&sub=guide&onboarding=1";
inline constexpr const char* kProfileLocation = "/settings/profile";
inline constexpr const char* kEmailSettingsLocation = "/settings/email";
inline constexpr const char* kEmailPreferencesLocation = "/settings/email/preferences";
inline constexpr const char* kReportsLocation = "/reports";
inline constexpr const char* kReportTemplatesLocation = "/reports?view=templates";
// Where the report templates once lived; it only redirects to kReportTemplatesLocation now.
inline constexpr const char* kLegacyReportTemplatesLocation = "/settings/templates";
// The hub, mounted in the shell: its root leads to its "Today" page.
inline constexpr const char* kHubLocation = "/cadix";
inline constexpr const char* kHubTodayLocation = "/cadix/today";
inline constexpr const char* kHubProjectsLocation = "/cadix/projects";
// A shared link's page is this prefix followed by the share's reference.
inline constexpr const char* kShareLocationPrefix = "/s/";

// The page of one record; each id is one encoded path segment, so no id can reach another page.
[[nodiscard]] std::string assessmentLocation(std::string_view assessmentId);
[[nodiscard]] std::string tenderAssessmentLocation(std::string_view assessmentId);
[[nodiscard]] std::string quoteRequestLocation(std::string_view assessmentId, std::string_view quoteRequestId);
[[nodiscard]] std::string quoteComparisonLocation(std::string_view assessmentId, std::string_view quoteRequestId);
[[nodiscard]] std::string customerQuoteLocation(std::string_view assessmentId, std::string_view customerQuoteId);
[[nodiscard]] std::string assessmentReportLocation(std::string_view assessmentId, std::string_view reportId);
[[nodiscard]] std::string reportLocation(std::string_view reportId);
[[nodiscard]] std::string recordLocation(std::string_view recordId);
[[nodiscard]] std::string claimLocation(std::string_view eventId);
[[nodiscard]] std::string contactLocation(std::string_view contactUid);
[[nodiscard]] std::string contactQuoteHistoryLocation(std::string_view contactUid);
[[nodiscard]] std::string contactRatesLocation(std::string_view contactUid);
[[nodiscard]] std::string propertyLocation(std::string_view propertyId);
[[nodiscard]] std::string ticketLocation(std::string_view ticketId);
[[nodiscard]] std::string policyLocation(std::string_view policyId);
[[nodiscard]] std::string hubProjectLocation(std::string_view projectId);

}  // namespace tessarel
