#include "app/screens/reports/report_detail_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/services/chat/widgets/screen_chat_adapters.h"
#include "app/services/providers/report_controller.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

std::string draftReport(const std::string& updatedAt) {
  return R"({"id":"r1","name":"Roof report","contentFormat":"HTML","status":"SUBMITTED","updatedAt":")" + updatedAt +
         R"(","assessment":{"id":"a1","name":"12 Harbour St"}})";
}

class ReportDetailScreenTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    backend_.respond("GET", "/go-api/reports", 200, R"({"userRoles":[]})");
  }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  [[nodiscard]] std::string threeMinutesAgo() const {
    return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000 - 180'000'000, true)
        .toIso8601Utc();
  }

  ReportDetailScreen& show(int width, std::shared_ptr<Report> initial = nullptr) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 720);
    screen_ = Gtk::make_managed<ReportDetailScreen>(container_, "r1", std::move(initial));
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*screen_);
    window_->add(*overlay);
    window_->show_all();
    EXPECT_TRUE(test::runLoopUntil([this] { return !screen_->controller().state().isLoading; }));
    settle();
    return *screen_;
  }
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*screen_);
    }
  }
  [[nodiscard]] bool shown(const std::string& name) const {
    Gtk::Widget* widget = test::findWidgetByName(*window_, name);
    return widget && widget->is_visible() && widget->get_mapped();
  }
  [[nodiscard]] std::string labelText(const std::string& name) const {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : std::string("<none>");
  }

  std::unique_ptr<Gtk::Window> window_;
  ReportDetailScreen* screen_ = nullptr;
  test::FakeHold hold_;
  platform::ProviderSubscription watchingList_ = watch(reportControllerProvider);
};

TEST_F(ReportDetailScreenTest, WithoutAReportTheStatusPageSaysWhyAndOffersBack) {
  struct Case {
    unsigned status;
    std::string body;
    std::string text;
  };
  for (const Case& row : {Case{200, "", "Report not found"}, Case{500, "{}", "Could not load this report."}}) {
    SCOPED_TRACE(row.text);
    backend_.respond("GET", "/go-api/reports/r1", row.status, row.body);
    show(1280);
    EXPECT_TRUE(shown("report_detail_status"));
    EXPECT_TRUE(shown("report_detail_back"));
    EXPECT_EQ(labelText("report_detail_status_title"), "Report");
    EXPECT_NE(labelText("report_detail_status_text").find(row.text), std::string::npos)
        << labelText("report_detail_status_text");
  }
}

TEST_F(ReportDetailScreenTest, TheHeaderDropsTheSavedChipTheStatusChipAndTheTabsAsTheWindowNarrows) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  struct Case {
    int width;
    bool tabs, status, saved;
  };
  for (const Case& row : std::vector<Case>{{1280, true, true, true},
                                           {1049, true, true, false},
                                           {929, true, false, false},
                                           {809, false, false, false}}) {
    SCOPED_TRACE(row.width);
    show(row.width);
    EXPECT_EQ(shown("report_header_tabs"), row.tabs);
    EXPECT_EQ(shown("report_navigation_menu"), !row.tabs);
    EXPECT_EQ(shown("report_status_chip"), row.status);
    EXPECT_EQ(shown("report_saved_chip"), row.saved);
    EXPECT_EQ(labelText("report_title_text"), "Roof report");
    EXPECT_EQ(labelText("report_breadcrumb"), "Assessments / 12 Harbour St / Reports");
    EXPECT_EQ(labelText("report_status_chip_text"), "Draft");
    EXPECT_EQ(labelText("report_saved_chip_text"), "Saved 3m ago");
    EXPECT_TRUE(shown("report_empty_start_view"));
    ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_" + std::to_string(row.width)));
  }
}

TEST_F(ReportDetailScreenTest, UnderSevenHundredSixtyEightATabBarChoosesAmongReportFilesSettingsAndChat) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  show(767);
  EXPECT_TRUE(shown("report_mobile_tabs"));
  EXPECT_FALSE(shown("report_header_tabs"));
  EXPECT_FALSE(shown("report_navigation_menu"));
  EXPECT_FALSE(shown("report_refresh_button"));
  EXPECT_TRUE(shown("report_more_actions"));
  auto* menu = test::findWidgetAs<Gtk::MenuButton>(*window_, "report_more_actions");
  ASSERT_NE(menu, nullptr);
  ASSERT_NE(menu->get_popup(), nullptr);
  auto* refresh = test::findWidgetByName(*menu->get_popup(), "report_action_refresh");
  ASSERT_NE(refresh, nullptr);
  EXPECT_TRUE(refresh->get_visible()) << "the menu offers the refresh";
  auto* switcher = test::findWidgetAs<Gtk::Container>(*window_, "report_mobile_tabs");
  ASSERT_NE(switcher, nullptr);
  std::vector<std::string> labels;
  for (Gtk::Widget* child : switcher->get_children()) {
    auto* button = dynamic_cast<Gtk::Button*>(child);
    if (!button || !button->get_visible()) continue;
    if (auto* label = dynamic_cast<Gtk::Label*>(button->get_child())) labels.emplace_back(label->get_text());
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"Report", "Files", "Settings", "Chat"}));
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_767"));
}

TEST_F(ReportDetailScreenTest, AFailedConversionShowsTryAgainWhichSendsItOnceMore) {
  backend_.respond("GET", "/go-api/reports/r1", 200,
                   R"({"id":"r1","name":"Old","contentFormat":"MARKDOWN","overview":"Leak"})");
  backend_.respond("POST", "/go-api/reports/r1/convert-format", 500, "{}");
  show(1280);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("report_conversion_failed"); }));
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_conversion_failed"));
  auto* retry = test::findWidgetAs<Gtk::Button>(*window_, "report_conversion_retry");
  ASSERT_NE(retry, nullptr);
  retry->clicked();
  settle();
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("report_conversion_failed"); }));
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/reports/r1/convert-format"), 2U);
}

TEST_F(ReportDetailScreenTest, WhileConvertingThePendingViewShows) {
  backend_.respond("GET", "/go-api/reports/r1", 200,
                   R"({"id":"r1","name":"Old","contentFormat":"MARKDOWN","overview":"Leak"})");
  backend_.on("POST", "/go-api/reports/r1/convert-format", [hold = hold_](const test::FakeRequest&) {
    return test::FakeResponse{.status = 200, .body = "{}", .hold = hold};
  });
  show(1280);
  ASSERT_TRUE(test::runLoopUntil([this] { return shown("report_conversion_pending"); }));
  settle();
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_conversion"));
  window_.reset();
  hold_.release();
  test::runLoopUntil([this] { return hold_.held() == 0; });
}

TEST_F(ReportDetailScreenTest, TheTitleRenamesOnDoneOnceAndFocusLossAfterwardsSendsNothing) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  backend_.respond("PATCH", "/go-api/reports/r1", 200,
                   R"({"id":"r1","name":"Gutters","contentFormat":"HTML","status":"SUBMITTED"})");
  show(1280);
  auto* title = test::findWidgetAs<Gtk::Button>(*window_, "report_title_button");
  ASSERT_NE(title, nullptr);
  title->clicked();
  settle();
  auto* field = test::findWidgetAs<Gtk::Entry>(*window_, "report_title_field");
  ASSERT_NE(field, nullptr);
  EXPECT_TRUE(test::runLoopUntil([this] { return shown("report_title_field"); }));
  EXPECT_EQ(field->get_text(), "Roof report");
  field->set_text("  Gutters ");
  field->activate();
  ASSERT_TRUE(test::runLoopUntil([this] { return labelText("report_title_text") == "Gutters"; }));
  settle();
  EXPECT_FALSE(shown("report_title_field"));
  EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/reports/r1"), 1U);
  EXPECT_EQ(backend_.requests().back().body, R"({"name":"Gutters"})");
  EXPECT_TRUE(test::findWidgetByName(*window_, "toast_text") != nullptr);
}

TEST_F(ReportDetailScreenTest, OnDesktopTheReportsConversationGoesToTheGlobalPanelInDocumentModeUntilTheScreenGoes) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  show(1280);
  const std::optional<GlobalChatContextState>& announced = container_.read(globalChatContextProvider);
  ASSERT_TRUE(announced.has_value());
  EXPECT_EQ(announced->sessionKey, "report:r1");
  EXPECT_EQ(announced->mode, ChatPanelMode::document);
  EXPECT_TRUE(announced->active);
  EXPECT_EQ(announced->adapter, screen_->chatAdapter());
  const auto adapter = screen_->chatAdapter();
  test::runUntilComplete(screen_->controller().loadReport());
  settle();
  EXPECT_EQ(screen_->chatAdapter(), adapter) << "a reloaded record of the same report keeps its adapter";
  window_.reset();
  test::pumpEvents();
  test::runLoopUntil([this] { return !container_.read(globalChatContextProvider)->active; });
  EXPECT_FALSE(container_.read(globalChatContextProvider)->active);
}

TEST_F(ReportDetailScreenTest, ShareOpensTheShareDialogForTheAssessmentAskingOnceForThePublicLink) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  backend_.respond("GET", "/go-api/reports/r1/public-share-link", 200, R"({"active":false})");
  backend_.respond("GET", "/go-api/reports/r1/user-roles", 200,
                   R"({"userRoles":[{"id":"role-1","role":"OWNER","user":{"id":"user-a","firstName":"Ann",)"
                   R"("lastName":"Lee","email":"a@b.nz"}}]})");
  show(1280);
  auto* menu = test::findWidgetAs<Gtk::MenuButton>(*window_, "report_more_actions");
  ASSERT_NE(menu, nullptr);
  auto* share = dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*menu->get_popup(), "report_action_share"));
  ASSERT_NE(share, nullptr);
  EXPECT_EQ(share->get_label(), "Share");
  share->activate();
  ASSERT_TRUE(
      test::runLoopUntil([this] { return test::findWidgetByName(*window_, "user_role_team_panel") != nullptr; }));
  settle();
  EXPECT_EQ(labelText("share_dialog_title"), "Share \"12 Harbour St\"");
  EXPECT_EQ(labelText("share_dialog_link_description"), "Only people with access can open the link.");
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/r1/public-share-link"), 1U);
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/reports/r1/user-roles"), 1U);
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_workspace_share"));
  test::findWidgetAs<Gtk::Button>(*window_, "share_dialog_close")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return test::findWidgetByName(*window_, "share_dialog") == nullptr; }));
}

TEST_F(ReportDetailScreenTest, RemovingAFileAsksFirstAndCancellingSendsNothing) {
  backend_.respond("GET", "/go-api/reports/r1", 200, draftReport(threeMinutesAgo()));
  backend_.respond("DELETE", "/go-api/reports/r1/files/f1", 200, draftReport(threeMinutesAgo()));
  show(1280);
  auto file = std::make_shared<AssessmentFile>(AssessmentFile::fromJson(Json{{"id", "f1"}, {"name", "roof.pdf"}}));
  for (const char* answer : {"remove_report_file_confirmation_cancel", "remove_report_file_confirmation_confirm"}) {
    SCOPED_TRACE(answer);
    screen_->detachReportFile(file);
    ASSERT_TRUE(test::runLoopUntil([this, answer] { return test::findWidgetByName(*window_, answer) != nullptr; }));
    EXPECT_EQ(labelText("remove_report_file_confirmation_title"), "Remove file");
    EXPECT_EQ(labelText("remove_report_file_confirmation_message"), "Remove \"roof.pdf\" from the report?");
    test::findWidgetAs<Gtk::Button>(*window_, answer)->clicked();
    ASSERT_TRUE(test::runLoopUntil([this] {
      return test::findWidgetByName(*window_, "remove_report_file_confirmation_card") == nullptr &&
             !screen_->controller().state().fileActionBusy;
    }));
  }
  test::runLoopUntil([this] { return backend_.requestCount("DELETE", "/go-api/reports/r1/files/f1") == 1U; });
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/reports/r1/files/f1"), 1U) << "only the confirmed one";
}

TEST_F(ReportDetailScreenTest, AScreenDestroyedMidLoadSendsShowsAndLogsNothingMore) {
  backend_.on("GET", "/go-api/reports/r1", [hold = hold_](const test::FakeRequest&) {
    return test::FakeResponse{.status = 500, .body = "{}", .hold = hold};
  });
  window_ = std::make_unique<Gtk::Window>();
  screen_ = Gtk::make_managed<ReportDetailScreen>(container_, "r1");
  window_->add(*screen_);
  window_->show_all();
  ASSERT_TRUE(test::runLoopUntil([this] { return hold_.held() == 1; }));
  const std::size_t logLines = loggedMessages().size();
  const std::size_t requests = backend_.requests().size();
  window_.reset();
  hold_.release();
  test::runLoopUntil([this] { return hold_.held() == 0; });
  test::pumpEvents();
  EXPECT_EQ(backend_.requests().size(), requests);
  for (std::size_t at = logLines; at < loggedMessages().size(); ++at) {
    EXPECT_FALSE(loggedMessages()[at].starts_with(kReportLoadFailedLog)) << loggedMessages()[at];
  }
}

}  // namespace
}  // namespace tessarel
