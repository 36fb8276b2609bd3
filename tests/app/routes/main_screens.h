#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "app/core/route_paths.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::test {

// A screen at its address, and how a test knows it has loaded.
struct MainScreen {
  const char* location;
  std::vector<std::string> marks;  // one of them shows once the page has loaded
  int width = 1450;
  bool underChat = true;
  const char* tap = nullptr;  // pressed first, to reach a page no address opens
};

// Every main screen of the application and the module, as a user reaches it.
inline const MainScreen kEveryMainScreen[] = {
    {kDashboardLocation, {"assessment_date_asm-1001"}},
    {"/reports", {"report_card_0x5eed0001", "report_grid_0x5eed0001"}},
    {test::kWorkspace, {"assessment_header_tab_customer_quotes"}},
    {kContactsLocation, {"contacts_menubar_create_contact_button"}},
    {kPropertiesLocation, {"property_card_prop-kurrajong"}, 767, false},
    {kClaimsLocation, {"claim_card_event-hb-204871"}, 767, false},
    {kFilesLocation, {"global_files_screen"}},
    {"/settings/email?alias=accounts", {"mailbox_row_msg-054"}, 1280, false},
    {kSettingsLocation, {"settings_tab_selector"}},
    {kHubProjectsLocation, {"cadix_rail"}},
    {kHubTodayLocation, {"cadix_rail"}},
    {kScheduleLocation, {"schedule_calendar_grid"}},
    {kAnalyticsLocation, {"analytics_trend_chart"}},
    {"/reports/0x5eed0001", {"report_back_button"}},
    {kTicketsLocation, {"ticket_card_tk-1001"}, 1280, false},
    {kRecordsLocation, {"records_list"}},
    {kVoiceRecordingLocation, {"voice_recording_title"}},
    {kCustomPromptsLocation, {"custom_prompts_content"}},
    {kProfileLocation, {"profile_screen_user_id"}},
    {"/settings?tab=Calibration", {"CalibrationTab"}},
    {kSettingsLocation, {"UserSettings"}, 1450, true, "settings_tab_Users"},
    {"/settings?tab=Invites", {"PendingInvites"}},
    {kCompanySettingsLocation, {"CompanySettings"}},
    {"/settings?tab=Integrations", {"integrations_settings"}},
    {"/settings?tab=Security", {"SecuritySettings"}},
    {"/settings?tab=MCP%20Servers", {"McpServersSettings"}},
    {kNotificationSettingsLocation, {"NotificationSettings"}},
    {"/settings?tab=UI", {"UICustomization"}},
    {"/settings?tab=About", {"AboutTab"}},
    {"/settings/email/preferences?tab=general", {"mailbox_local_part"}},
    {"/tickets/tk-1002", {"ticket_detail_body"}, 1280, false},
    {"/cadix/projects/prj-3001/schedule", {"GanttTab"}},
    {"/cadix/projects/prj-3001/invoices", {"invoice_row_inv-3001-s9"}},
    {"/cadix/projects/prj-3001/issues/task-3001-roof", {"custom_field_section"}},
    {"/cadix/finance/invoices", {"ap_match_chips_inv-mail-1"}},
    {"/cadix/finance/cash", {"ar_row_inv-3003-c3"}},
    {"/cadix/files", {"user_files_screen"}},
};

// A test name for a screen: its address and the tab pressed, as letters and digits.
inline std::string mainScreenName(const testing::TestParamInfo<MainScreen>& info) {
  std::string name = std::string(info.param.location) + (info.param.tap ? info.param.tap : "");
  std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
  return name;
}

}  // namespace tessarel::test
