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

#include "app/core/route_paths.h"
#include "app/screens/memory/memory_tab.h"
#include "app/screens/settings/tabs/calibration_guide_tab.h"
#include "app/screens/settings/tabs/calibration_report_view.h"
#include "app/screens/settings/tabs/calibration_step_files.h"
#include "app/screens/settings/tabs/calibration_step_pager.h"
#include "app/services/providers/calibration_guide.h"
#include "app/services/providers/calibration_providers.h"
#include "app/services/providers/calibration_stage_provider.h"
#include "app/services/providers/company_provider.h"
#include "app/services/providers/files_folder_providers.h"
#include "app/widgets/report_renderer/embedded_report_renderer_view.h"
#include "app/widgets/report_renderer/report_renderer_view.h"
#include "platform/channels/file_selector_client.h"
#include "platform/webview/web_view.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "shared/src/widgets/files/file_upload_surface.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/app/screens/settings/tabs/save_dialogs_stand_in.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/web_page_inset.h"

namespace tessarel {
namespace {

using test::kBound;
using test::runLoopUntil;

// The development backend's published calibration report.
constexpr const char* kSeededReport = "0x5eedca1b";

// Each test prepares the backend, calls open(), then works the tab through its widgets. Results
// are read from three places: the widgets by name, the providers in container_, and the records in
// the backend's store. What a test changes on the backend has to be in place before open(), or be
// followed by invalidating the provider that reads it.
class CalibrationTabTest : public test::SignedInWindowTest {
 protected:
  void SetUp() override {
    test::SignedInWindowTest::SetUp();
    // The set-up test reads the buffered log messages to find a warning that a later toast
    // replaced.
    test::useTelemetryInThisTest();
  }
  // The theme belongs to the screen and the file selector to the process, so both are put back for
  // the next test. The temporary folder goes last, after the base has torn down its own part.
  void TearDown() override {
    (void)ThemeStyleProvider::applyToScreen({});
    // The selector a test installs is a local of its body, already gone by now, so the installed
    // pointer is cleared before the base's teardown runs.
    InstalledFileSelector::install(nullptr);
    test::SignedInWindowTest::TearDown();
    if (!folder_.empty()) std::filesystem::remove_all(folder_);
  }

  // Without `withReport` the seeded calibration report is gone first, so the tab opens on its steps.
  void open(const std::string& location, int width, bool withReport = false) {
    // The record has to go before the window is shown; otherwise the tab's first read could still
    // find it and open on the report.
    if (!withReport) backend_.store().remove("memories", kSeededReport);
    show(location, false, width);
    ASSERT_TRUE(runLoopUntil([this] { return laidOut("CalibrationTab"); }, kBound));
  }
  // Looked up at each call and null while no tab is there, which is why the conditions below ask
  // for `tab() &&` first.
  CalibrationTab* tab() { return findAs<CalibrationTab>("CalibrationTab"); }
  // A missing label reads as "", so a wait may start before the label has been built.
  std::string text(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? label->get_text().raw() : "";
  }
  std::string buttonLabel(const std::string& name) {
    auto* button = findAs<Gtk::Button>(name);
    return button ? button->get_label().raw() : "";
  }
  // False for a missing widget as well as for a disabled one. It is the widget's own flag that is
  // read: a disabled parent does not show here.
  bool sensitive(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_sensitive();
  }
  // Reads the provider and not the rows, so a test can tell the staged set apart from what the
  // page has drawn of it so far.
  const std::vector<std::string>& staged() { return container_.read(calibrationStagedFilesProvider); }
  // All four have to hold: a chat context exists, it is active, it is calibration's, and the shell
  // hosts it. A chat shown inside the tab itself therefore does not count.
  bool chatAnnounced() {
    const std::optional<GlobalChatContextState>& chat = container_.read(globalChatContextProvider);
    return chat && chat->active && chat->sessionKey == "calibration" && chat->shellHosted;
  }
  // A folder of three spreadsheets and two photos, as a user drops it from the desktop.
  std::string droppedFolder() {
    char* made = g_dir_make_tmp("calibration-drop-XXXXXX", nullptr);
    // folder_ takes its own copy of the path, so GLib's string can be freed at once, and
    // TearDown() finds the folder to delete.
    folder_ = made;
    g_free(made);
    // Three names are of a supported type and two are not. The upper-case ".CSV" has to be taken
    // like a lower-case one.
    for (const char* name : {"rates.xlsx", "suppliers.CSV", "labour.xls", "site.png", "roof.jpg"}) {
      // All five files hold the same text, so nothing but the name tells a spreadsheet from a
      // photo.
      std::ofstream(folder_ / name) << "price,unit\n12.50,m\n";
    }
    return folder_.string();
  }
  // The first of `names` in the listing of `folder`.
  static std::string firstListed(const std::filesystem::path& folder, const std::vector<std::string>& names) {
    // Iteration order is unspecified, so the expected name is taken from the folder itself and not
    // from a sorted list.
    for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder)) {
      const std::string name = entry.path().filename().string();
      if (std::find(names.begin(), names.end(), name) != names.end()) return name;
    }
    return "";
  }
  // The demo account as a company member who is neither owner nor admin.
  void asMember() {
    // The role is read as the tab opens, so this comes before open(). The entity is still a
    // company: the user belongs to it, but with the role "USER".
    backend_.rest().respond("GET", "/go-api/companies", 200,
                            R"({"userRoles":[{"id":"r1","role":"USER","entity":{"id":"c1","userType":"COMPANY",)"
                            R"("companyName":"Harbourline"}}]})");
  }
  // Scrolls the page holding the named widget to its end, where the earlier uploads are listed.
  void scrollToEnd(const std::string& name) {
    Gtk::Widget& widget = shown(name);
    // Finds the nearest scrolled window above the widget, whatever containers lie between them.
    // gtkmm has no typed lookup by ancestor, hence the way through the C call and back.
    auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(
        Glib::wrap(gtk_widget_get_ancestor(widget.gobj(), GTK_TYPE_SCROLLED_WINDOW)));
    ASSERT_NE(scroll, nullptr);
    const Glib::RefPtr<Gtk::Adjustment> bar = scroll->get_vadjustment();
    // An adjustment's value is the top of the visible part, so its largest value is the upper
    // bound less one page: 1500 of content in a page of 900 ends at 600.
    bar->set_value(bar->get_upper() - bar->get_page_size());
    // The rows are on their new places only after a frame, and the clicks that follow aim at
    // places on screen.
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  void shoot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
  // Steps count from 0 and the button carries the number of the step it leaves: advance(0, ...)
  // presses "calibration_nav_continue_0" and waits for step 1. The step has to allow going on
  // already, since a disabled button moves nothing.
  void advance(int from, const std::string& page) {
    ASSERT_TRUE(clickOnScreenUntil("calibration_nav_continue_" + std::to_string(from),
                                   [&] { return tab()->pager()->steps().current() == from + 1; }));
    shown(page);
  }

  // Null as long as the tab is missing, and report() passes that on, so both can be asked inside a
  // wait.
  CalibrationGuideTab* guide() { return tab() ? tab()->guide() : nullptr; }
  CalibrationReportView* report() { return guide() ? guide()->reportView() : nullptr; }
  // Once the report's renderer has drawn its page, the window with that page laid in.
  void shootReport(const std::string& name) {
    EmbeddedReportRendererView* renderer = report()->renderer();
    ASSERT_NE(renderer, nullptr);
    // Two waits in turn: first the web view has to exist and finish loading, as the function
    // called next lives in its page; then the page has to say that it has drawn.
    ASSERT_TRUE(
        runLoopUntil([&] { return renderer->rendererView() && !renderer->rendererView()->isLoading(); }, kBound));
    // The page tells when it has drawn the first payload.
    platform::Future<std::string> drawn = renderer->rendererView()->webView().callFunction(
        "if (typeof window.__tessarelWhenDrawn !== 'function') return 0; return await window.__tessarelWhenDrawn(1);",
        {});
    ASSERT_TRUE(runLoopUntil([&drawn] { return drawn.isReady(); }, kBound));
    // A page without the hook returns 0 at once, so a missing hook fails here and does not use up
    // the whole wait.
    EXPECT_EQ(drawn.get(), "1");
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name, test::webPageInset(renderer->rendererView()->webView())));
  }
  // The seeded report's record changed on the backend, and the board read again.
  void changeReport(const Json& changes) {
    // The record changes first and the provider is invalidated after it; the other way round, the
    // new read could still get the old record.
    ASSERT_NE(backend_.store().update("memories", kSeededReport, changes), nullptr);
    container_.invalidate(calibrationBoardMemoriesProvider);
  }

  // Onboarding opens on its welcome; then the first calibration report, in markdown, is published.
  void publishAfterOnboarding() {
    open("/settings?tab=Calibration&onboarding=1", 1280);
    // The welcome has to be on show before the record is created, so that the tab has lived
    // through a state without a report. That is what makes the report a first one and earns it the
    // banner.
    shown("calibration_page_welcome");
    (void)backend_.store().create("memories", Json{{"id", "0xf1257"},
                                                   {"scope", "board"},
                                                   {"category", "rate-extraction"},
                                                   {"name", "CALIBRATION_REPORT"},
                                                   {"content", "# Rates\n\nRoofing: 17 rates"}});
    // The record went straight into the store, behind the app's back, so the board has to be told
    // to read again.
    container_.invalidate(calibrationBoardMemoriesProvider);
  }

  // Empty unless a test makes a folder, and TearDown() deletes nothing then. It has room for one
  // folder a test.
  std::filesystem::path folder_;
};

TEST_F(CalibrationTabTest, ARunIsSetUpStepByStepAndItsTurnEndingWellEmptiesTheStagedDocuments) {
  open("/settings?tab=Calibration", 1280);
  shown("calibration_page_documents");
  CalibrationStepPager* pager = tab()->pager();
  ASSERT_NE(pager, nullptr);
  EXPECT_FALSE(pager->steps().onboarding());
  EXPECT_EQ(text("calibration_pager_title"), "Calibrate your pricing");
  // With nothing staged the first step is closed both ways: neither its button nor the indicator
  // of the next step leads on.
  EXPECT_FALSE(sensitive("calibration_nav_continue_0"));
  EXPECT_FALSE(sensitive("calibration_step_indicator_1"));
  // Wide, the conversation is the shell's one panel.
  ASSERT_TRUE(runLoopUntil([this] { return chatAnnounced(); }, kBound));

  auto* zone = findAs<FileUploadSurface>("calibration_files_drop_zone");
  ASSERT_NE(zone, nullptr);
  // One path goes in, the folder's. The zone has to look inside it and sort out the five files
  // itself.
  zone->handleDroppedFiles({droppedFolder()});
  // The staged set and the toast are separate effects of the upload, so the wait asks for both and
  // assumes no order between them.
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
  // Rows count from 0: staged row 2 is the third upload, and history row 5 the sixth document, the
  // three seeded ones and these three.
  ASSERT_TRUE(
      runLoopUntil([this] { return laidOut("calibration_staged_2") && laidOut("calibration_history_5"); }, kBound));
  EXPECT_EQ(text("calibration_staged_title"), "Staged for calibration (3)");
  // A dropped folder lists in its file system's order, which is no order of the names.
  EXPECT_EQ(text("calibration_staged_0_name"), firstListed(folder_, {"rates.xlsx", "suppliers.CSV", "labour.xls"}));
  EXPECT_TRUE(sensitive("calibration_nav_continue_0"));
  shoot("calibration_documents_1280.png");

  advance(0, "calibration_page_defaults");
  // Unlike the first step, this one opens once the defaults are either added or skipped.
  EXPECT_FALSE(sensitive("calibration_nav_continue_1"));
  // A margin that is no number is refused at its field, which keeps what was typed.
  auto* margin = findAs<Gtk::Entry>("calibration_defaults_margin");
  margin->set_text("abc");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("calibration_defaults_margin_error"); }, kBound));
  EXPECT_EQ(text("calibration_defaults_margin_error"), "Enter the margin as a number, such as 30.");
  // clicked() runs the handler directly, whatever state the button is in, so it is the handler
  // that has to refuse the margin.
  findAs<Gtk::Button>("calibration_defaults_add")->clicked();
  // The next check is for something that must not happen, so pending work is run first to give it
  // its chance.
  test::runUntilIdle();
  EXPECT_FALSE(pager->draft().defaults.has_value()) << "no \"default margin abc%\" for the agent";
  EXPECT_EQ(margin->get_text(), "abc");
  margin->set_text("30");
  ASSERT_TRUE(runLoopUntil([this] { return !laidOut("calibration_defaults_margin_error"); }, kBound));
  // The label turns to "Update prompt" once the sentence is in the draft; pressing again would
  // replace it and not add a second one.
  ASSERT_TRUE(clickOnScreenUntil("calibration_defaults_add",
                                 [&] { return buttonLabel("calibration_defaults_add") == "Update prompt"; }));
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("calibration_defaults_added"); }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return sensitive("calibration_nav_continue_1"); }, kBound));
  ASSERT_TRUE(pager->draft().defaults.has_value());
  // Only the beginning is compared; which currency follows is left open.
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
  // The preview is a label drawn from the draft, so it may lag behind the clicks. Once both agree,
  // the exact text is checked on the draft.
  ASSERT_TRUE(runLoopUntil([&] { return text("calibration_prompt_preview") == pager->draft().prompt(); }, kBound));
  // Parts are joined by a blank line: the fixed opening, then the two ticked instructions. The
  // defaults are absent, as the step before was skipped after all.
  EXPECT_EQ(
      pager->draft().prompt(),
      "Extract rates from the staged files.\n\nSkip anything without a written price.\n\nOnly extract labour rates.");
  // The additional instructions: a field of two lines at least, with its hint, whose text goes to the draft.
  auto* custom = dynamic_cast<Gtk::TextView*>(find("calibration_instructions_custom"));
  ASSERT_NE(custom, nullptr);
  EXPECT_EQ(text("calibration_instructions_custom_hint"), "Add any rate categories, exclusions, or rules.");
  // Pango measures in its own units, and dividing by its scale gives pixels. Measuring a line in
  // the field's own font keeps the check true for whatever font is installed.
  const int line = custom->create_pango_layout("Ag")->get_logical_extents().get_height() / Pango::SCALE;
  EXPECT_GE(custom->get_parent()->get_allocated_height(), 2 * line);
  custom->get_buffer()->set_text("Ignore GST.");
  EXPECT_EQ(pager->draft().customInstructions, "Ignore GST.");
  // Emptied again so that the run below goes out without this text.
  custom->get_buffer()->set_text("");
  shoot("calibration_instructions_1280.png");

  advance(2, "calibration_page_run");
  // The run step is the last, so it has no button to go on.
  EXPECT_EQ(find("calibration_nav_continue_3"), nullptr);
  EXPECT_EQ(buttonLabel("calibration_run_button"), "Run calibration on 3 files");
  EXPECT_EQ(text("calibration_run_status"), "Ready to run");
  shoot("calibration_run_1280.png");
  // Taken before the run, as the checks afterwards are for what the turn added and not for a fixed
  // total.
  const std::size_t rates = backend_.store().select("userProducts", {}).size();
  ASSERT_TRUE(clickOnScreenUntil("calibration_run_button", [&] { return tab()->extractionTurn().inFlight(); }));
  // Either sign will do: a quick turn may have emptied the staged set by the time the status is
  // read.
  ASSERT_TRUE(
      runLoopUntil([&] { return text("calibration_run_status") != "Ready to run" || staged().empty(); }, kBound));
  shoot("calibration_run_turn_1280.png");
  // The scripted turn ends without an error: the documents it read leave the staged set.
  ASSERT_TRUE(runLoopUntil([&] { return staged().empty() && !tab()->extractionTurn().inFlight(); }, kBound));
  // The turn published a report: the guide shows it, without the banner that welcomes a first calibration.
  ASSERT_TRUE(runLoopUntil([&] { return guide()->mode() == CalibrationGuideMode::report; }, kBound));
  shown("calibration_setup_bar");
  EXPECT_EQ(find("calibration_whats_next"), nullptr);
  // The turn added its five rates and a rule; the rate count followed the rates' version.
  EXPECT_EQ(backend_.store().select("userProducts", {}).size(), rates + 5);
  // The count is fetched anew and may have no value for a moment, so it is tested before it is
  // read, inside the wait.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        const auto& count = container_.read(calibrationRateCountProvider);
        return count.value() && *count.value() == static_cast<std::int64_t>(rates + 5);
      },
      kBound));
  EXPECT_EQ(backend_.store().select("memories", {{"name", "supplier-invoice-first"}}).size(), 1U);
}

TEST_F(CalibrationTabTest, OneFailedRegistrationOfTwoUploadsTheOther) {
  // The library refuses to register the first document and takes the second.
  backend_.rest().script(
      "POST", "/go-api/user/files",
      {test::FakeResponse{.status = 400, .body = R"({"error":"Quota exceeded"})"},
       test::FakeResponse{.body =
                              R"({"id":"uf-new","assessment_file_uid":"uf-new","name":"b.csv","path":"rate-book"})"}});
  open("/settings?tab=Calibration", 1280);
  shown("calibration_files_drop_zone");
  auto* zone = findAs<FileUploadSurface>("calibration_files_drop_zone");
  ASSERT_NE(zone, nullptr);
  char* made = g_dir_make_tmp("calibration-two-XXXXXX", nullptr);
  folder_ = made;
  g_free(made);
  for (const char* name : {"a.csv", "b.csv"}) std::ofstream(folder_ / name) << "price,unit\n12.50,m\n";
  zone->handleDroppedFiles({(folder_ / "a.csv").string(), (folder_ / "b.csv").string()});
  // The toast counts the uploads that succeeded, 1 of the 2, and one refused document does not
  // stop the next.
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Uploaded 1 file successfully"); }, kBound));
  // What is staged is the id the library answered with, not the file's name "b.csv".
  EXPECT_EQ(staged(), std::vector<std::string>{"uf-new"});
}

TEST_F(CalibrationTabTest, SubTabsKeepTheirPagesAcrossSwitches) {
  // The location's words and the buttons' names differ: index 0 is "guide" in the location and
  // "calibration_subtab_calibration" on screen. A missing word also gives 0.
  EXPECT_EQ(CalibrationTab::subTabIndex("rates"), 1);
  EXPECT_EQ(CalibrationTab::subTabIndex("memories"), 2);
  EXPECT_EQ(CalibrationTab::subTabIndex("guide"), 0);
  EXPECT_EQ(CalibrationTab::subTabIndex(std::nullopt), 0);
  open("/settings?tab=Calibration", 1280);
  shown("calibration_page_documents");
  // Kept to compare after the switches: the same pointer means the tab was not built again.
  CalibrationTab* opened = tab();
  ASSERT_TRUE(clickOnScreenUntil("calibration_subtab_memories", [&] { return tab() && tab()->subTab() == 2; }));
  shown("memory_tab");
  shoot("calibration_memories_1280.png");
  ASSERT_TRUE(clickOnScreenUntil("calibration_subtab_calibration", [&] { return tab() && tab()->subTab() == 0; }));
  ASSERT_EQ(tab(), opened);
  shown("calibration_page_documents");
  CalibrationStepPager* pager = tab()->pager();
  // Put into the provider directly, which stages a document without an upload and opens the way
  // past the first step.
  container_.notifier(calibrationStagedFilesProvider).addAll({"elsewhere-1"});
  // A document of another folder has no row in this one to name it.
  ASSERT_TRUE(runLoopUntil([this] { return text("calibration_staged_0_name") == "File elsewhere-1"; }, kBound));
  advance(0, "calibration_page_defaults");
  ASSERT_TRUE(clickOnScreenUntil("calibration_subtab_rates", [&] { return tab() && tab()->subTab() == 1; }));
  shown("RateBookTab");
  ASSERT_TRUE(clickOnScreenUntil("calibration_subtab_calibration", [&] { return tab() && tab()->subTab() == 0; }));
  shown("calibration_page_defaults");
  // The step is kept because the pager itself is kept; the Rates page was shown over it, not in
  // its place.
  EXPECT_EQ(tab()->pager(), pager);
  EXPECT_EQ(pager->steps().current(), 1);
  EXPECT_EQ(staged(), std::vector<std::string>{"elsewhere-1"});
}

TEST_F(CalibrationTabTest, BelowTheBreakpointTheChatIsThePageBehindTheBottomBar) {
  open("/settings?tab=Calibration", 767);
  shown("calibration_mobile_bar");
  shown("calibration_page_documents");
  // The position counts from 1 for the reader, while steps().current() counts from 0.
  EXPECT_EQ(text("calibration_pager_position"), "Step 1 of 4");
  // The narrow layout leaves the drop zone out altogether; it is not merely hidden.
  EXPECT_EQ(find("calibration_files_drop_zone"), nullptr);
  shoot("calibration_documents_767.png");
  ASSERT_TRUE(clickOnScreenUntil("calibration_mobile_tab_chat", [&] { return tab() && tab()->mobileTab() == 1; }));
  shown("calibration_chat_panel");
  // Here the tab shows the conversation on its own page, so the shell is not asked to host it as
  // well.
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
  // A member has no way to upload, so the document is staged through the provider; without one the
  // first step would not let the test go on.
  container_.notifier(calibrationStagedFilesProvider).addAll({"f1"});
  advance(0, "calibration_page_defaults");
  shown("calibration_defaults_read_only");
  // No defaults were added or skipped, yet the step is open: a member cannot set any, and so is
  // not held up by them.
  EXPECT_TRUE(sensitive("calibration_nav_continue_1"));
  advance(1, "calibration_page_instructions");
  advance(2, "calibration_page_run");
  // The way through the steps stays open to a member to the very end, and it is the run itself
  // that is closed.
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
  // The folder's seeded documents, none staged yet.
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("calibration_history_2"); }, kBound));
  EXPECT_EQ(text("calibration_history_title"), "Previously uploaded (3)");
  EXPECT_TRUE(staged().empty());
  // The clicks below land on real places in the window, so the rows have to be scrolled into view
  // first.
  scrollToEnd("calibration_history_2");
  // One row ticked: mixed; the box then unstages every listed document, and stages them all again.
  ASSERT_TRUE(clickOnScreenUntil("calibration_history_1_check", [&] { return staged().size() == 1; }));
  // One of the three is staged, so the box is neither ticked nor clear. GTK keeps that as a flag
  // of its own beside the active one, which is why the full state below checks both.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        auto* box = findAs<Gtk::CheckButton>("calibration_history_select_all");
        return box && box->get_inconsistent();
      },
      kBound));
  ASSERT_TRUE(clickOnScreenUntil("calibration_history_select_all", [&] { return staged().empty(); }));
  ASSERT_TRUE(clickOnScreenUntil("calibration_history_select_all", [&] { return staged().size() == 3; }));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        auto* box = findAs<Gtk::CheckButton>("calibration_history_select_all");
        return box && box->get_active() && !box->get_inconsistent();
      },
      kBound));

  scrollToEnd("calibration_history_0_delete");
  ASSERT_TRUE(
      clickOnScreenUntil("calibration_history_0_delete", [&] { return laidOut("calibration_delete_file_confirm"); }));
  EXPECT_EQ(text("calibration_delete_file_title"), "Delete File");
  // Read from the row while it still exists, as deleting takes it away and row 0 then names
  // another document.
  const std::string name = text("calibration_history_0_name");
  EXPECT_EQ(text("calibration_delete_file_message"), "Are you sure you want to delete \"" + name + "\"?");
  ASSERT_TRUE(clickOnScreenUntil("calibration_delete_file_confirm", [&] { return toasted("File deleted"); }));
  // Deleting also takes the document out of the staged set, 3 down to 2. The remaining rows are 0
  // and 1, so row 2 has to be gone.
  ASSERT_TRUE(runLoopUntil([&] { return staged().size() == 2 && !laidOut("calibration_history_2"); }, kBound));
  EXPECT_EQ(text("calibration_history_title"), "Previously uploaded (2)");
}

TEST_F(CalibrationTabTest, AnEarlierUploadDroppedOnTheZoneIsAddedForExtraction) {
  open("/settings?tab=Calibration", 1280);
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("calibration_history_1_drag"); }, kBound));
  // The zone takes the rows' drags beside the desktop's files.
  GtkTargetList* targets = gtk_drag_dest_get_target_list(shown("calibration_files_drop_zone").gobj());
  ASSERT_NE(targets, nullptr);
  EXPECT_TRUE(
      gtk_target_list_find(targets, gdk_atom_intern_static_string("application/x-tessarel-rate-document"), nullptr));
  // The row waited for above is drawn from this list, so the list has arrived by now. Its entry 1
  // and row 1 are the same document, which pairs the id with the name.
  const AssessmentFileList* files = container_.read(folderFilesProvider(std::string("rate-book"))).value();
  ASSERT_TRUE(files && files->size() == 3);
  const std::string id = (*files)[1]->id.value_or("");
  const std::string name = text("calibration_history_1_name");
  // GTK's own drag grabs the display's pointer, which other tests share: the drop is driven through what it calls.
  auto* step = findAs<CalibrationStepFiles>("calibration_step_files");
  ASSERT_NE(step, nullptr);
  step->restage(id);
  ASSERT_TRUE(runLoopUntil([&] { return toasted("Added \"" + name + "\" for extraction"); }, kBound));
  EXPECT_EQ(staged(), std::vector<std::string>{id});
  // A document no longer listed adds nothing.
  step->restage("gone");
  EXPECT_EQ(staged(), std::vector<std::string>{id});
}

TEST_F(CalibrationTabTest, OnboardingOpensOnTheWelcomeAndSkipForNowLeavesIt) {
  open("/settings?tab=Calibration&sub=guide&onboarding=1", 1280);
  shown("calibration_page_welcome");
  CalibrationStepPager* pager = tab()->pager();
  EXPECT_TRUE(pager->steps().onboarding());
  EXPECT_EQ(text("calibration_pager_title"), "Let\u2019s teach Tessarel your pricing");
  // The welcome asks for nothing, so it can be left at once, though the indicator of the next step
  // stays closed.
  EXPECT_TRUE(sensitive("calibration_nav_continue_0"));
  EXPECT_FALSE(sensitive("calibration_step_indicator_1"));
  shoot("calibration_welcome_1280.png");
  ASSERT_TRUE(clickOnScreenUntil("calibration_nav_skip_0", [&] { return !pager->steps().onboarding(); }));
  shown("calibration_page_documents");
  EXPECT_EQ(find("calibration_page_welcome"), nullptr);
  // The welcome was step 0 before; without it the steps are counted anew and the documents take
  // its number. The pager is the same object throughout.
  EXPECT_EQ(pager->steps().current(), 0);
  EXPECT_EQ(text("calibration_pager_title"), "Calibrate your pricing");
}

TEST_F(CalibrationTabTest, AFirstReportAfterOnboardingIsWelcomedUntilDismissed) {
  publishAfterOnboarding();
  shown("calibration_whats_next");
  EXPECT_EQ(text("calibration_whats_next_text"), "Your rates are ready \u2014 put them to work on an assessment.");
  shown("calibration_report_markdown");
  shoot("calibration_report_whats_next_1280.png");
  // The guide's state changes first and the banner leaves the window after it, hence a second wait
  // for the widget.
  ASSERT_TRUE(clickOnScreenUntil("calibration_whats_next_dismiss", [&] { return !guide()->guide().showsWhatsNext(); }));
  ASSERT_TRUE(runLoopUntil([&] { return find("calibration_whats_next") == nullptr; }, kBound));
}

TEST_F(CalibrationTabTest, CreateAnAssessmentLeavesTheSettingsForTheAssessments) {
  publishAfterOnboarding();
  shown("calibration_whats_next_create");
  // "/assessments" is the dashboard's list of them.
  ASSERT_TRUE(clickOnScreenUntil("calibration_whats_next_create", [&] { return !location().starts_with("/settings"); }))
      << location();
  EXPECT_EQ(location(), kDashboardLocation);
}

TEST_F(CalibrationTabTest, APublishedReportOpensInReportModeAndReRunsFromItsOwnPager) {
  open("/settings?tab=Calibration&onboarding=1", 1280, true);
  shown("calibration_setup_bar");
  ASSERT_NE(guide(), nullptr);
  EXPECT_EQ(guide()->mode(), CalibrationGuideMode::report);
  // Asked for onboarding, but a report exists: no welcome for it.
  EXPECT_EQ(find("calibration_whats_next"), nullptr);
  // The expected text goes through calibrationReportTime(), so the test fixes the moment shown and
  // leaves its format to that function.
  const std::string when = calibrationReportTime(DateTime::parse("2026-05-18T02:35:00.000Z"));
  EXPECT_EQ(text("calibration_setup_bar_updated"), "Last updated " + when);
  shown("calibration_report_header_horizontal");
  EXPECT_EQ(find("calibration_report_header_stacked"), nullptr);
  EXPECT_EQ(text("calibration_report_updated"), "Updated " + when);
  shown("calibration_report_0x5eedca1b");
  // Kept for the comparison after the update: a new renderer would load its page again, and the
  // same pointer shows that this one stayed.
  EmbeddedReportRendererView* renderer = report()->renderer();
  ASSERT_NE(renderer, nullptr);
  shootReport("calibration_report_1280.png");

  // A newer date on the same report keeps its renderer.
  changeReport(Json{{"description", "touched"}});
  // The change names no date, but the store dates the record anew, and the header's line is the
  // sign that the board was read again.
  ASSERT_TRUE(runLoopUntil([&] { return text("calibration_report_updated") != "Updated " + when; }, kBound));
  EXPECT_EQ(report()->renderer(), renderer);

  ASSERT_TRUE(clickOnScreenUntil("calibration_report_source_toggle", [&] { return report()->showingSource(); }));
  shown("calibration_report_source");
  EXPECT_EQ(buttonLabel("calibration_report_source_toggle"), "Preview");

  ASSERT_TRUE(clickOnScreenUntil("calibration_report_rerun", [&] { return guide()->guide().showingSetup(); }));
  shown("calibration_guide_rerun");
  EXPECT_EQ(text("calibration_pager_title"), "Add more documents & re-run");
  EXPECT_FALSE(laidOut("calibration_setup_bar"));
  EXPECT_EQ(tab()->pager()->steps().current(), 0);
  EXPECT_FALSE(tab()->pager()->steps().onboarding());
  shoot("calibration_rerun_1280.png");
  // One of two ways into the set-up was taken above, and this is the way back. The report view
  // keeps its state meanwhile, so the source is still on show afterwards.
  ASSERT_TRUE(clickOnScreenUntil("calibration_pager_back_to_report", [&] { return !guide()->guide().showingSetup(); }));
  shown("calibration_setup_bar");
  shown("calibration_report_source");
  // The second way in: the bar above the report opens the same set-up.
  ASSERT_TRUE(clickOnScreenUntil("calibration_setup_bar", [&] { return guide()->guide().showingSetup(); }));
  shown("calibration_guide_rerun");
}

TEST_F(CalibrationTabTest, BelowEightHundredFortyTheReportHeaderStacksAndItsActionsScrollSideways) {
  open("/settings?tab=Calibration", 800, true);
  // 800 lies below the switch at 840, and just one of the two header forms may exist at a time.
  shown("calibration_report_header_stacked");
  EXPECT_EQ(find("calibration_report_header_horizontal"), nullptr);
  // The fixed height shows that the actions stay in one row and scroll; wrapping onto a second row
  // would make it taller.
  EXPECT_EQ(shown("calibration_report_header_action_scroller").get_allocated_height(), 48);
  shown("calibration_report_rerun");
  shootReport("calibration_report_800.png");
}

TEST_F(CalibrationTabTest, TheReportIsDownloadedOnceOrTellsWhyItCouldNotOpen) {
  // Declared before the selector, which works through it, so it is also destroyed after it.
  test::SaveDialogsStandIn dialogs;
  platform::FileSelectorClient selector(dialogs);
  InstalledFileSelector::install(&selector);
  open("/settings?tab=Calibration", 1280, true);
  shown("calibration_report_download");
  dialogs.hold = true;
  ASSERT_TRUE(clickOnScreenUntil("calibration_report_download", [&] { return static_cast<bool>(dialogs.held); }));
  EXPECT_FALSE(sensitive("calibration_report_download"));
  // A second press while the dialog is open starts nothing.
  report()->download();
  dialogs.hold = false;
  // Runs the answer that was kept back, and the download goes on from there.
  dialogs.held();
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Report downloaded"); }, kBound));
  EXPECT_EQ(dialogs.suggested, std::vector<std::string>{"calibration-report.html"});
  ASSERT_EQ(dialogs.saved.size(), 1U);
  // The saved file has the report's text but no script in it.
  EXPECT_NE(dialogs.saved.front().find("Rates by trade"), std::string::npos);
  EXPECT_EQ(dialogs.saved.front().find("<script"), std::string::npos);
  // The toast may come before the download has been marked as ended, so the next action waits for
  // that mark.
  ASSERT_TRUE(runLoopUntil([this] { return !report()->actions().downloading(); }, kBound));

  std::string launched;
  // Stands in for the desktop's launcher: it notes the address it is given and answers that it
  // could not be opened.
  report()->setFileLauncher([&](const std::string& uri) {
    launched = uri;
    return false;
  });
  ASSERT_TRUE(clickOnScreenUntil("calibration_report_open_browser", [&] {
    return toasted(
        "Could not open the report in a browser: Exception: Could not open \"calibration-report.html\" in a "
        "browser.");
  }));
  // The third slash begins the absolute path, as a file address leaves its host empty.
  EXPECT_TRUE(launched.starts_with("file:///")) << launched;
  EXPECT_TRUE(launched.ends_with("/calibration-report.html")) << launched;
  // A failure has to give the button back, or the user could not try again.
  EXPECT_TRUE(sensitive("calibration_report_open_browser"));
}

TEST_F(CalibrationTabTest, AFailedSendIsToldAndOnlyThenOffersTryAgain) {
  // The agent refuses the first run message; its other commands answer as the agent does.
  int posts = 0;
  // Only paths ending in "/messages" are counted, so `posts` is the number of run messages and the
  // session's other commands do not disturb it.
  backend_.rest().onPrefix("POST", "/go-api/agent/sessions/", [&posts](const test::FakeRequest& request) {
    if (!request.path.ends_with("/messages")) return test::FakeResponse{.body = R"({"ok":true})"};
    if (++posts == 1) return test::FakeResponse{.status = 400, .body = R"({"error":"Agent unavailable"})"};
    return test::FakeResponse{.body = R"({"status":"accepted","request_id":"r1","event_cursor":"v2:0"})"};
  });
  open("/settings?tab=Calibration", 1280);
  shown("calibration_page_documents");
  // An id is enough here: the run needs a staged document to open the steps, and the agent's
  // answers are scripted.
  container_.notifier(calibrationStagedFilesProvider).addAll({"ufile-rate-001"});
  advance(0, "calibration_page_defaults");
  ASSERT_TRUE(clickOnScreenUntil("calibration_defaults_skip", [&] { return laidOut("calibration_defaults_skipped"); }));
  advance(1, "calibration_page_instructions");
  advance(2, "calibration_page_run");
  EXPECT_EQ(buttonLabel("calibration_run_button"), "Run calibration on 1 file");
  EXPECT_EQ(find("calibration_run_retry"), nullptr);
  ASSERT_TRUE(clickOnScreenUntil("calibration_run_button", [&] { return posts == 1; }));
  ASSERT_TRUE(runLoopUntil([this] { return toasted("Could not send message: "); }, kBound));
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("calibration_run_retry"); }, kBound));
  // The documents stay staged for the next try.
  EXPECT_EQ(staged(), std::vector<std::string>{"ufile-rate-001"});
  shoot("calibration_run_failed_1280.png");
  // The count reaching 2 shows that the button sends the message again and does not just clear the
  // error.
  ASSERT_TRUE(clickOnScreenUntil("calibration_run_retry", [&] { return posts == 2; }));
  ASSERT_TRUE(runLoopUntil([this] { return find("calibration_run_retry") == nullptr; }, kBound));
}

TEST_F(CalibrationTabTest, TheChatPageSpinsWhileTheRoleLoads) {
  // Keeps the role's answer back until release(), so the state between asking and knowing lasts as
  // long as the test needs it.
  test::FakeHold hold;
  backend_.rest().on("GET", "/go-api/companies", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"userRoles":[{"id":"r1","role":"USER","entity":{"id":"c1",)"
                                      R"("userType":"COMPANY","companyName":"Harbourline"}}]})",
                              .hold = hold};
  });
  open("/settings?tab=Calibration", 767);
  ASSERT_TRUE(clickOnScreenUntil("calibration_mobile_tab_chat", [&] { return tab() && tab()->mobileTab() == 1; }));
  shown("calibration_chat_loading");
  EXPECT_EQ(find("calibration_chat_panel"), nullptr);
  // Until the role is known the page shows neither the chat nor the notice, so a member does not
  // see a chat that is then taken away.
  hold.release();
  shown("calibration_chat_read_only");
}

TEST_F(CalibrationTabTest, AWideWindowOpensWideAndMemoriesFollowTheRole) {
  open("/settings?tab=Calibration&sub=memories", 1280);
  // Built before its window had a width, the tab still came up in the wide layout.
  EXPECT_EQ(find("calibration_mobile_bar"), nullptr);
  EXPECT_EQ(tab()->subTab(), 2);
  shown("memory_tab");
  auto* memories = findAs<MemoryTab>("memory_tab");
  ASSERT_NE(memories, nullptr);
  // The scope follows the role, which arrives on its own time, so it is waited for and not read at
  // once.
  ASSERT_TRUE(runLoopUntil([&] { return memories->activeScope() == MemoryScope::company; }, kBound));
  EXPECT_FALSE(laidOut("calibration_mobile_bar"));
  // The demo user leaves the company: the page shows their own memories.
  backend_.rest().respond("GET", "/go-api/companies", 200, R"({"userRoles":[]})");
  // The new answer is registered first; invalidating makes the app ask again and find no role.
  container_.invalidate(companyRoleProvider);
  ASSERT_TRUE(runLoopUntil([&] { return memories->activeScope() == MemoryScope::user; }, kBound));
  shoot("calibration_memories_personal_1280.png");
}

TEST_F(CalibrationTabTest, TheStepsAndTheReportFollowTheThemeLive) {
  open("/settings?tab=Calibration", 1280);
  Gtk::Widget& title = shown("calibration_pager_title");
  // Reads the label's colour at each call. The reference to the title stays good through the
  // change, as the label is restyled in place.
  const auto ink = [&title] { return title.get_style_context()->get_color(Gtk::STATE_FLAG_NORMAL); };
  const double light = ink().get_red();
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  // Text is dark on the light theme and light on the dark one, so its red rises: from 0.1 it has
  // to pass 0.4. The way back allows 0.05 for small differences.
  ASSERT_TRUE(runLoopUntil([&] { return ink().get_red() > light + 0.3; }, kBound));
  // The drop zone paints its own words: it is built again in the new theme.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        auto* zone = findAs<Gtk::Label>("file_upload_surface_title");
        // The colour is written into the label's markup, so a style change alone would not reach
        // it. get_label() gives that markup, where get_text() would give just the words.
        return zone && zone->get_label().find(dark.colorScheme.onSurface.withOpacity(1).css()) != std::string::npos;
      },
      kBound));
  shoot("calibration_documents_dark_1280.png");
  (void)ThemeStyleProvider::applyToScreen({});
  ASSERT_TRUE(runLoopUntil([&] { return ink().get_red() < light + 0.05; }, kBound));
}

TEST_F(CalibrationTabTest, TheReportInTheDarkTheme) {
  (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
  open("/settings?tab=Calibration", 1280, true);
  shown("calibration_setup_bar");
  shootReport("calibration_report_dark_1280.png");
}

TEST_F(CalibrationTabTest, AReportThatCannotBePreviewedKeepsAWorkingHeader) {
  // A uid the render payload refuses.
  backend_.store().remove("memories", kSeededReport);
  (void)backend_.store().create("memories", Json{{"id", "report-plain"},
                                                 {"scope", "board"},
                                                 {"category", "rate-extraction"},
                                                 {"name", "CALIBRATION_REPORT"},
                                                 {"content", "\n\n  <h1>Rates</h1>"}});
  // The flag just leaves the memories as they are: the seeded report is already gone, and
  // "report-plain" is the one to be opened.
  open("/settings?tab=Calibration", 1280, true);
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("calibration_report_preview_error"); }, kBound));
  EXPECT_EQ(text("calibration_report_preview_error"), "Could not start calibration report preview.");
  // Downloading and reading the source need the report's text and not its preview, so they go on
  // working without one.
  EXPECT_TRUE(sensitive("calibration_report_download"));
  ASSERT_TRUE(clickOnScreenUntil("calibration_report_source_toggle", [&] { return report()->showingSource(); }));
  // Markdown goes to the markdown view, and the source stays on show.
  ASSERT_NE(backend_.store().update("memories", "report-plain", Json{{"content", "# Rates\n\nRoofing 17"}}), nullptr);
  // Invalidated by hand, as changeReport() changes the seeded record and this one has another id.
  container_.invalidate(calibrationBoardMemoriesProvider);
  ASSERT_TRUE(runLoopUntil([this] { return find("calibration_report_markdown") != nullptr; }, kBound));
  // Markdown needs no web page, so the view has no renderer now, while the choice to show the
  // source lasts through the change of content.
  EXPECT_EQ(report()->renderer(), nullptr);
  EXPECT_TRUE(report()->showingSource());
}

}  // namespace
}  // namespace tessarel
