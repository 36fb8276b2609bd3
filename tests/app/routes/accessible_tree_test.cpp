// A screen reader reads a page's accessible tree as soon as the page is built and again while it loads and shows:
// every object it meets then is whole (a state set, a parent, children still there), so the read raises no
// complaint of the toolkit, which fails the test.

#include <cctype>
#include <string>
#include <vector>

#include "app/core/route_paths.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/accessible_names.h"

namespace tessarel::accessible_tree_test {
namespace {

using test::kBound;
using test::runLoopUntil;

struct MainScreen {
  const char* location;
  std::vector<std::string> marks;  // one of them shows once the page has loaded
  int width = 1450;
  bool underChat = true;
  const char* tap = nullptr;  // pressed first, to reach a page no address opens
};

class AccessibleTreeTest : public test::SignedInWindowTest, public testing::WithParamInterface<MainScreen> {};

const MainScreen kMainScreens[] = {
    {kDashboardLocation, {"assessment_date_asm-1001"}},
    {"/reports", {"report_card_0x5eed0001", "report_grid_0x5eed0001"}},
    {test::kWorkspace, {"assessment_header_tab_customer_quotes"}},
    {"/reports/0x5eed0001", {"report_back_button"}},
    {"/schedule", {"schedule_calendar_grid"}},
    {"/analytics", {"analytics_trend_chart"}},
};

TEST_P(AccessibleTreeTest, AMainScreensTreeReadsWholeAsItIsBuiltWhileItLoadsAndOnceShown) {
  const MainScreen& screen = GetParam();
  show(screen.location, true);
  EXPECT_GT(test::readAccessibleTree(*window_), 0);
  // Read again and again until the page has loaded, as a reader that follows the changes does; at every turn of
  // the loop, a read of the whole workspace would leave the page no time to load.
  int turn = 0;
  ASSERT_TRUE(runLoopUntil(
      [&] {
        if (turn++ % 40 == 0) (void)test::readAccessibleTree(*window_);
        for (const std::string& name : screen.marks) {
          Gtk::Widget* mark = find(name);
          if (mark && mark->get_is_drawable()) return true;
        }
        return false;
      },
      kBound));
  EXPECT_GT(test::readAccessibleTree(*window_), 20);
}

INSTANTIATE_TEST_SUITE_P(MainScreens, AccessibleTreeTest, testing::ValuesIn(kMainScreens));

class ControlNamesTest : public test::SignedInWindowTest, public testing::WithParamInterface<MainScreen> {};

const MainScreen kNamedScreens[] = {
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

// Every button, toggle, menu item, entry and link a screen shows has a name a screen reader says: not empty, and not
// the ligature of its icon.
TEST_P(ControlNamesTest, EveryControlOfAMainScreenSaysWhatItDoes) {
  const MainScreen& screen = GetParam();
  show(screen.location, screen.underChat, screen.width);
  if (screen.tap) {
    ASSERT_TRUE(clickOnScreenUntil(screen.tap, [&] { return find(screen.marks.front()) != nullptr; })) << screen.tap;
  }
  ASSERT_TRUE(runLoopUntil(
      [&] {
        for (const std::string& name : screen.marks) {
          Gtk::Widget* mark = find(name);
          if (mark && mark->get_is_drawable()) return true;
        }
        return false;
      },
      kBound))
      << screen.location;
  test::pumpEvents();
  EXPECT_EQ(test::unnamedControls(*window_), std::vector<std::string>{}) << screen.location;
}

INSTANTIATE_TEST_SUITE_P(MainScreens, ControlNamesTest, testing::ValuesIn(kNamedScreens),
                         [](const testing::TestParamInfo<MainScreen>& info) {
                           // The address and the tab pressed, as letters and digits.
                           std::string name = std::string(info.param.location) + (info.param.tap ? info.param.tap : "");
                           std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
                           return name;
                         });

}  // namespace
}  // namespace tessarel::accessible_tree_test
