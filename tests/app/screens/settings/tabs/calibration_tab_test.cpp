// The Calibration tab as scripts/run shows it: the development backend with its seed in this process, the demo
// account (a company owner with rates, so the set-up opens without its welcome) signed in, "/settings?tab=Calibration"
// in a real window at 1280 and, below the mobile breakpoint, at 767.

#include "app/screens/settings/tabs/calibration_tab.h"

#include <glib.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/screens/settings/tabs/calibration_step_pager.h"
#include "app/services/providers/calibration_providers.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "shared/src/widgets/files/file_upload_surface.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::kBound;
using test::runLoopUntil;

class CalibrationTabTest : public test::SignedInWindowTest {
 protected:
  void SetUp() override {
    test::SignedInWindowTest::SetUp();
    test::useTelemetryInThisTest();
  }
  void TearDown() override {
    test::SignedInWindowTest::TearDown();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  void open(const std::string& location, int width) {
    show(location, false, width);
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("CalibrationTab"); }, kBound));
  }
  CalibrationTab* tab() { return findAs<CalibrationTab>("CalibrationTab"); }
  std::string text(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? label->get_text().raw() : "";
  }
  std::string buttonLabel(const std::string& name) {
    auto* button = findAs<Gtk::Button>(name);
    return button ? button->get_label().raw() : "";
  }
  bool sensitive(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_sensitive();
  }
  const std::vector<std::string>& staged() { return container_.read(calibrationStagedFilesProvider); }
  bool chatAnnounced() {
    const std::optional<GlobalChatContextState>& chat = container_.read(globalChatContextProvider);
    return chat && chat->active && chat->sessionKey == "calibration" && chat->shellHosted;
  }
  // A folder of three spreadsheets and two photos, as a user drops it from the desktop.
  std::string droppedFolder() {
    char* made = g_dir_make_tmp("calibration-drop-XXXXXX", nullptr);
    folder_ = made;
    g_free(made);
    for (const char* name : {"rates.xlsx", "suppliers.CSV", "labour.xls", "site.png", "roof.jpg"}) {
      std::ofstream(folder_ / name) << "price,unit\n12.50,m\n";
    }
    return folder_.string();
  }
  // The demo account as a company member who is neither owner nor admin.
  void asMember() {
    backend_.rest().respond("GET", "/go-api/companies", 200,
                            R"({"userRoles":[{"id":"r1","role":"USER","entity":{"id":"c1","userType":"COMPANY",)"
                            R"("companyName":"Harbourline"}}]})");
  }
  // Scrolls the page holding the named widget to its end, where the earlier uploads are listed.
  void scrollToEnd(const std::string& name) {
    Gtk::Widget& widget = shown(name);
    auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(
        Glib::wrap(gtk_widget_get_ancestor(widget.gobj(), GTK_TYPE_SCROLLED_WINDOW)));
    ASSERT_NE(scroll, nullptr);
    const Glib::RefPtr<Gtk::Adjustment> bar = scroll->get_vadjustment();
    bar->set_value(bar->get_upper() - bar->get_page_size());
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  void shoot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
  void advance(int from, const std::string& page) {
    ASSERT_TRUE(clickOnScreenUntil("calibration_nav_continue_" + std::to_string(from),
                                   [&] { return tab()->pager()->steps().current() == from + 1; }));
    shown(page);
  }

  std::filesystem::path folder_;
};

TEST_F(CalibrationTabTest, ARunIsSetUpStepByStepAndItsTurnEndingWellEmptiesTheStagedDocuments) {
  open("/settings?tab=Calibration", 1280);
  shown("calibration_page_documents");
  CalibrationStepPager* pager = tab()->pager();
  ASSERT_NE(pager, nullptr);
  EXPECT_FALSE(pager->steps().onboarding());
  EXPECT_EQ(text("calibration_pager_title"), "Calibrate your pricing");
  EXPECT_FALSE(sensitive("calibration_nav_continue_0"));
  EXPECT_FALSE(sensitive("calibration_step_indicator_1"));
  // Wide, the conversation is the shell's one panel.
  ASSERT_TRUE(runLoopUntil([this] { return chatAnnounced(); }, kBound));

  auto* zone = findAs<FileUploadSurface>("calibration_files_drop_zone");
  ASSERT_NE(zone, nullptr);
  zone->handleDroppedFiles({droppedFolder()});
  ASSERT_TRUE(
      runLoopUntil([this] { return staged().size() == 3 && toasted("Uploaded 3 files successfully"); }, kBound));
  // The warning came first; the success toast took its place, and the record of what the user was shown keeps it.
  const std::vector<std::string> logged = test::bufferedLogMessages();
  EXPECT_NE(std::find_if(logged.begin(), logged.end(),
                         [](const std::string& line) {
                           return line.find(
                                      "Skipped 2 unsupported files \u2014 supported: PDF, DOCX, XLSX, XLS, "
                                      "CSV") != std::string::npos;
                         }),
            logged.end());
  ASSERT_TRUE(
      runLoopUntil([this] { return laidOut("calibration_staged_2") && laidOut("calibration_history_2"); }, kBound));
  EXPECT_EQ(text("calibration_staged_title"), "Staged for calibration (3)");
  EXPECT_EQ(text("calibration_staged_0_name"), "rates.xlsx");
  EXPECT_TRUE(sensitive("calibration_nav_continue_0"));
  shoot("calibration_documents_1280.png");

  advance(0, "calibration_page_defaults");
  EXPECT_FALSE(sensitive("calibration_nav_continue_1"));
  ASSERT_TRUE(clickOnScreenUntil("calibration_defaults_add",
                                 [&] { return buttonLabel("calibration_defaults_add") == "Update prompt"; }));
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("calibration_defaults_added"); }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return sensitive("calibration_nav_continue_1"); }, kBound));
  ASSERT_TRUE(pager->draft().defaults.has_value());
  EXPECT_TRUE(pager->draft().defaults->starts_with("My pricing defaults: default margin 30%, currency "));
  shoot("calibration_defaults_1280.png");
  // Skipped after all: the sentence leaves the prompt, and the step stays reviewed.
  ASSERT_TRUE(clickOnScreenUntil("calibration_defaults_skip", [&] { return laidOut("calibration_defaults_skipped"); }));
  EXPECT_FALSE(pager->draft().defaults.has_value());
  EXPECT_TRUE(sensitive("calibration_nav_continue_1"));

  advance(1, "calibration_page_instructions");
  ASSERT_TRUE(
      clickOnScreenUntil("calibration_instruction_2", [&] { return pager->draft().selectedInstructions.size() == 1; }));
  ASSERT_TRUE(
      clickOnScreenUntil("calibration_instruction_0", [&] { return pager->draft().selectedInstructions.size() == 2; }));
  ASSERT_TRUE(runLoopUntil([&] { return text("calibration_prompt_preview") == pager->draft().prompt(); }, kBound));
  EXPECT_EQ(
      pager->draft().prompt(),
      "Extract rates from the staged files.\n\nSkip anything without a written price.\n\nOnly extract labour rates.");
  shoot("calibration_instructions_1280.png");

  advance(2, "calibration_page_run");
  EXPECT_EQ(find("calibration_nav_continue_3"), nullptr);
  EXPECT_EQ(buttonLabel("calibration_run_button"), "Run calibration on 3 files");
  EXPECT_EQ(text("calibration_run_status"), "Ready to run");
  shoot("calibration_run_1280.png");
  ASSERT_TRUE(clickOnScreenUntil("calibration_run_button", [&] { return tab()->extractionTurn().inFlight(); }));
  ASSERT_TRUE(
      runLoopUntil([&] { return text("calibration_run_status") != "Ready to run" || staged().empty(); }, kBound));
  shoot("calibration_run_turn_1280.png");
  // The scripted turn ends without an error: the documents it read leave the staged set.
  ASSERT_TRUE(runLoopUntil([&] { return staged().empty() && !tab()->extractionTurn().inFlight(); }, kBound));
  ASSERT_TRUE(
      runLoopUntil([&] { return buttonLabel("calibration_run_button") == "Run calibration on 0 files"; }, kBound));
  EXPECT_EQ(text("calibration_run_caption"), "Add at least one document in step 1 to run calibration.");
  EXPECT_EQ(text("calibration_run_status"), "Ready to run");
}

TEST_F(CalibrationTabTest, SubTabsKeepTheirPagesAcrossSwitches) {
  EXPECT_EQ(CalibrationTab::subTabIndex("rates"), 1);
  EXPECT_EQ(CalibrationTab::subTabIndex("memories"), 2);
  EXPECT_EQ(CalibrationTab::subTabIndex("guide"), 0);
  EXPECT_EQ(CalibrationTab::subTabIndex(std::nullopt), 0);
  open("/settings?tab=Calibration", 1280);
  shown("calibration_page_documents");
  CalibrationTab* opened = tab();
  ASSERT_TRUE(clickOnScreenUntil("calibration_subtab_memories", [&] { return tab() && tab()->subTab() == 2; }));
  shown("memory_tab");
  shoot("calibration_memories_1280.png");
  ASSERT_TRUE(clickOnScreenUntil("calibration_subtab_calibration", [&] { return tab() && tab()->subTab() == 0; }));
  ASSERT_EQ(tab(), opened);
  shown("calibration_page_documents");
  CalibrationStepPager* pager = tab()->pager();
  container_.notifier(calibrationStagedFilesProvider).addAll({"elsewhere-1"});
  advance(0, "calibration_page_defaults");
  ASSERT_TRUE(clickOnScreenUntil("calibration_subtab_rates", [&] { return tab() && tab()->subTab() == 1; }));
  shown("RateBookTab");
  ASSERT_TRUE(clickOnScreenUntil("calibration_subtab_calibration", [&] { return tab() && tab()->subTab() == 0; }));
  shown("calibration_page_defaults");
  EXPECT_EQ(tab()->pager(), pager);
  EXPECT_EQ(pager->steps().current(), 1);
  EXPECT_EQ(staged(), std::vector<std::string>{"elsewhere-1"});
}

TEST_F(CalibrationTabTest, BelowTheBreakpointTheChatIsThePageBehindTheBottomBar) {
  open("/settings?tab=Calibration", 767);
  shown("calibration_mobile_bar");
  shown("calibration_page_documents");
  EXPECT_EQ(text("calibration_pager_position"), "Step 1 of 4");
  EXPECT_EQ(find("calibration_files_drop_zone"), nullptr);
  shoot("calibration_documents_767.png");
  ASSERT_TRUE(clickOnScreenUntil("calibration_mobile_tab_chat", [&] { return tab() && tab()->mobileTab() == 1; }));
  shown("calibration_chat_panel");
  EXPECT_FALSE(chatAnnounced());
  shoot("calibration_chat_767.png");
}

TEST_F(CalibrationTabTest, ACompanyMemberReadsTheNoticesGoesOnPastDefaultsAndMayNotRun) {
  asMember();
  open("/settings?tab=Calibration", 1280);
  shown("calibration_files_read_only");
  EXPECT_EQ(text("calibration_files_read_only_text"),
            "Company rate book is read only. Only company owners and admins can add documents or run calibration.");
  EXPECT_EQ(find("calibration_files_drop_zone"), nullptr);
  container_.notifier(calibrationStagedFilesProvider).addAll({"f1"});
  advance(0, "calibration_page_defaults");
  shown("calibration_defaults_read_only");
  EXPECT_TRUE(sensitive("calibration_nav_continue_1"));
  advance(1, "calibration_page_instructions");
  advance(2, "calibration_page_run");
  EXPECT_FALSE(sensitive("calibration_run_button"));
  EXPECT_EQ(text("calibration_run_caption"), "Only company owners and admins can run calibration.");
  // A member's tab never offers the conversation to the shell.
  EXPECT_FALSE(chatAnnounced());
}

TEST_F(CalibrationTabTest, ACompanyMembersChatPageIsTheReadOnlyNotice) {
  asMember();
  open("/settings?tab=Calibration", 767);
  ASSERT_TRUE(clickOnScreenUntil("calibration_mobile_tab_chat", [&] { return tab() && tab()->mobileTab() == 1; }));
  shown("calibration_chat_read_only");
  EXPECT_EQ(text("calibration_chat_read_only_title"), "Company rate book is read only");
  EXPECT_EQ(text("calibration_chat_read_only_line"),
            "Only company owners and admins can extract or edit company rates.");
  EXPECT_EQ(find("calibration_chat_panel"), nullptr);
}

TEST_F(CalibrationTabTest, EarlierUploadsAreStagedInTurnOrAllAtOnceAndDeletedOnAnswer) {
  open("/settings?tab=Calibration", 1280);
  shown("calibration_files_drop_zone");
  auto* zone = findAs<FileUploadSurface>("calibration_files_drop_zone");
  ASSERT_NE(zone, nullptr);
  zone->handleDroppedFiles({droppedFolder()});
  ASSERT_TRUE(runLoopUntil([this] { return staged().size() == 3 && laidOut("calibration_history_2"); }, kBound));
  scrollToEnd("calibration_history_2");
  auto* all = findAs<Gtk::CheckButton>("calibration_history_select_all");
  ASSERT_NE(all, nullptr);
  EXPECT_TRUE(all->get_active());
  // One row untied: mixed; the box then unstages every listed document, and stages them all again.
  ASSERT_TRUE(clickOnScreenUntil("calibration_history_1_check", [&] { return staged().size() == 2; }));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        auto* box = findAs<Gtk::CheckButton>("calibration_history_select_all");
        return box && box->get_inconsistent();
      },
      kBound));
  ASSERT_TRUE(clickOnScreenUntil("calibration_history_select_all", [&] { return staged().empty(); }));
  ASSERT_TRUE(clickOnScreenUntil("calibration_history_select_all", [&] { return staged().size() == 3; }));

  scrollToEnd("calibration_history_0_delete");
  ASSERT_TRUE(
      clickOnScreenUntil("calibration_history_0_delete", [&] { return laidOut("calibration_delete_file_confirm"); }));
  EXPECT_EQ(text("calibration_delete_file_title"), "Delete File");
  const std::string name = text("calibration_history_0_name");
  EXPECT_EQ(text("calibration_delete_file_message"), "Are you sure you want to delete \"" + name + "\"?");
  ASSERT_TRUE(clickOnScreenUntil("calibration_delete_file_confirm", [&] { return toasted("File deleted"); }));
  ASSERT_TRUE(runLoopUntil([&] { return staged().size() == 2 && !laidOut("calibration_history_2"); }, kBound));
  EXPECT_EQ(text("calibration_history_title"), "Previously uploaded (2)");
}

TEST_F(CalibrationTabTest, OnboardingOpensOnTheWelcomeAndSkipForNowLeavesIt) {
  open("/settings?tab=Calibration&sub=guide&onboarding=1", 1280);
  shown("calibration_page_welcome");
  CalibrationStepPager* pager = tab()->pager();
  EXPECT_TRUE(pager->steps().onboarding());
  EXPECT_EQ(text("calibration_pager_title"), "Let\u2019s teach Tessarel your pricing");
  EXPECT_TRUE(sensitive("calibration_nav_continue_0"));
  EXPECT_FALSE(sensitive("calibration_step_indicator_1"));
  shoot("calibration_welcome_1280.png");
  ASSERT_TRUE(clickOnScreenUntil("calibration_nav_skip_0", [&] { return !pager->steps().onboarding(); }));
  shown("calibration_page_documents");
  EXPECT_EQ(find("calibration_page_welcome"), nullptr);
  EXPECT_EQ(pager->steps().current(), 0);
  EXPECT_EQ(text("calibration_pager_title"), "Calibrate your pricing");
}

}  // namespace
}  // namespace tessarel
