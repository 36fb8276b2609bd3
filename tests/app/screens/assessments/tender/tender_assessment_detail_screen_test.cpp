// The tender route's host in a real window over the fake backend: the header and the Overview tab of the tender the
// controller loads, what an owner may do, the commands and their toasts, a new theme, and a host that goes while its
// work is still on its way.

#include "app/screens/assessments/tender/tender_assessment_detail_screen.h"

#include "app/screens/assessments/reports_tab.h"
#include "app/screens/assessments/tender/tender_tab_rules.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/services/providers/assessment_summary_edit_scope.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "app/services/providers/focused_clarification.h"
#include "app/services/providers/line_item_display_preferences.h"
#include "app/services/report_renderer/authored_document_anchored_edit.h"
#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/files/file_upload_surface.h"
#include "shared/src/widgets/tab_controller.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/shared/src/providers/chat/go_agent_session_test_fixture.h"
#include "tests/support/fake_agent_service.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/sandbox.h"

namespace tessarel::tender_assessment_detail_screen_test {
namespace {

// "a1" as a tender owned by `owner`; the signed-in user is "user-a", who may only read someone else's.
std::string tenderOwnedBy(const std::string& owner) {
  return Json{{"id", "a1"},
              {"name", "Depot"},
              {"category", "TENDERASSESSMENT"},
              {"userRoles", Json::array({{{"id", "r1"}, {"role", "OWNER"}, {"user", {{"id", owner}}}}})}}
      .dump();
}
std::string ownedTender() { return tenderOwnedBy("user-a"); }
std::string othersTender() { return tenderOwnedBy("user-b"); }

// A file of another assessment, as the pickers of existing files give it.
std::shared_ptr<AssessmentFile> existingFile(const std::string& id) {
  return std::make_shared<AssessmentFile>(AssessmentFile::fromJson(Json{{"id", id}, {"name", id + ".pdf"}}));
}

// Shared by the fake endpoint and by createdNames, so the requests that are counted are the ones
// the fake answers.
constexpr const char* kCreatePath = "/go-api/assessments/a1/files";

// A file of `bytes` in the test's sandbox.
std::string sandboxFile(const std::string& relative, const std::string& bytes = "%PDF-1.4") {
  const std::filesystem::path path = test::sandboxDir() / "tender_host" / relative;
  // The relative path may contain folders, as "drop/tool.exe" does, and an output stream does not
  // create them.
  std::filesystem::create_directories(path.parent_path());
  std::ofstream(path, std::ios::binary) << bytes;
  return path.string();
}

// Every text the toasts under `root` show, oldest first.
void collectToastTexts(Gtk::Widget& widget, std::vector<std::string>& texts) {
  // Only labels with the toast's text name are taken, so other labels in the window cannot pass
  // for a toast. Children are visited in container order, and that order is what lets the tests
  // treat the first entry as the oldest.
  if (widget.get_name() == "toast_text") {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) texts.push_back(label->get_text());
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) collectToastTexts(*child, texts);
  }
}

// The texts of every label under `widget`, one a line.
std::string labelTexts(Gtk::Widget& widget) {
  std::string text;
  if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) text += label->get_text() + "\n";
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) text += labelTexts(*child);
  }
  return text;
}

// The names of the mapped widgets under `widget` that end in one of `endings`.
std::vector<std::string> mappedNamesEndingIn(Gtk::Widget& widget, const std::vector<std::string>& endings) {
  std::vector<std::string> names;
  const std::string name = widget.get_name();
  // The widget itself is tested before its children, and the search goes on below a match, so
  // nested matches are listed as well.
  if (widget.get_mapped() &&
      std::any_of(endings.begin(), endings.end(), [&](const std::string& e) { return name.ends_with(e); })) {
    names.push_back(name);
  }
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      const std::vector<std::string> below = mappedNamesEndingIn(*child, endings);
      names.insert(names.end(), below.begin(), below.end());
    }
  }
  return names;
}

// The first mapped widget named `name` under `widget`.
Gtk::Widget* findMapped(Gtk::Widget& widget, const std::string& name) {
  // An unmapped widget ends the search of its whole branch. When two layouts hold children of the
  // same name, this returns the one on display, where a plain search by name could return the
  // hidden one.
  if (!widget.get_mapped()) return nullptr;
  if (widget.get_name() == name) return &widget;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (Gtk::Widget* found = findMapped(*child, name)) return found;
    }
  }
  return nullptr;
}

// A click released on `widget`, as a tap on a surface that is no button.
void tap(Gtk::Widget& widget) {
  GdkEvent* event = gdk_event_new(GDK_BUTTON_RELEASE);
  event->button.button = 1;
  // Freeing the event also drops a reference to its window, so the event needs a reference of its
  // own. The widget must be realised already, because before that it has no window to refer to.
  event->button.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
  gtk_widget_event(widget.gobj(), event);
  gdk_event_free(event);
}

// Runs the screen against the base fixture's fake backend. A test first sets the answers
// (assessmentAnswer, summaryAnswer, files, tree), then shows the host and drives it through its
// widgets or its own methods. Results are read from three places: the widget tree, the requests
// the backend recorded, and the controller's state.
class TenderAssessmentDetailScreenTest : public test::TenderAssessmentTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The default tender belongs to the signed-in user and has no summary. Tests that need another
    // owner or a written summary replace these answers before they show the host.
    assessmentAnswer.body = ownedTender();
    summaryAnswer = test::FakeResponse{.body = R"({"summary":""})"};
    // The selector is installed globally as a plain pointer to a member of this fixture, so
    // TearDown has to take it out again before the member is destroyed.
    InstalledFileSelector::install(&selector_);
    // Answers a create request with the posted file plus an id and a storage location, and also
    // adds it to the tender's files as QUEUED. The number follows the list: with no files the
    // first becomes nf-1, with one file already there the next is nf-2.
    backend_.on("POST", kCreatePath, [this](const test::FakeRequest& request) {
      Json file = Json::parse(request.body);
      file["id"] = "nf-" + std::to_string(files.size() + 1);
      file["file"] = {{"id", file["file"]["id"]}, {"key", "content/drawing"}, {"bucket", "drawings"}};
      files.push_back({{"id", file["id"]}, {"name", file["name"]}, {"status", "QUEUED"}});
      return test::FakeResponse{.body = file.dump()};
    });
    // The chat panel registers the tender's conversation; the tender screen brings it.
    container_.read(chatAdapterRegistryProvider)->registerAdapter("a1", std::make_shared<test::TestChatAdapter>());
    // A catch-all for posts about a single file, such as retrying its index, so that tests do not
    // have to answer each file id separately.
    backend_.onPrefix("POST", "/go-api/assessment/a1/file/",
                      [](const test::FakeRequest&) { return test::FakeResponse{.body = "{}"}; });
  }
  void TearDown() override {
    // The host goes first, while the file selector it may call is still installed.
    window_.reset();
    InstalledFileSelector::install(nullptr);
  }

  // Shows the host and waits for the loaded tender.
  void showLoaded() {
    // Two separate waits are needed: the export button shows that the tender has loaded, while the
    // Overview picks one of its three faces only after layout. Looking for Overview widgets after
    // the first wait alone could come too early.
    show();
    ASSERT_TRUE(test::runLoopUntil([this] { return find("export_button") != nullptr; }));
    // The Overview takes its face once the workspace is laid out.
    ASSERT_TRUE(test::runLoopUntil(
        [this] { return find("overview_guided") || find("overview_desktop") || find("overview_mobile"); }));
    settle();
  }
  // Writes the instruction in the dialog the host opened and sends it.
  void instruct(const std::string& text) {
    // The call opens the dialog and the test carries on, so the field is awaited before it is
    // filled. Sending is the dialog's own button, as a user would do it.
    host_->instructAgent();
    ASSERT_TRUE(test::runLoopUntil([this] { return find("agent_instruction_field") != nullptr; }));
    test::findWidgetAs<Gtk::TextView>(*window_, "agent_instruction_field")->get_buffer()->set_text(text);
    test::pumpEvents();
    test::findWidgetAs<Gtk::Button>(*window_, "agent_instruction_submit")->clicked();
  }
  [[nodiscard]] std::size_t messagesPosted() const {
    std::size_t posted = 0;
    for (const auto& request : backend_.requests()) {
      // The comparison yields a bool, which adds one for a matching request and nothing for the
      // others.
      posted += request.method == "POST" && request.path.ends_with("/messages");
    }
    return posted;
  }
  // Requests about files; the hosted chat opens its session beside them.
  [[nodiscard]] std::size_t fileRequests() const {
    // Matches any path that contains "/file", so create, attach, delete and index requests are all
    // counted. Tests compare the number before and after an action instead of expecting a fixed
    // total.
    return std::count_if(backend_.requests().begin(), backend_.requests().end(),
                         [](const auto& request) { return request.path.find("/file") != std::string::npos; });
  }
  // Without a window the list is empty, so the helper can also be called after a test has
  // destroyed the host.
  [[nodiscard]] std::vector<std::string> toasts() {
    std::vector<std::string> texts;
    if (window_) collectToastTexts(*window_, texts);
    return texts;
  }
  // Runs the loop until a toast has exactly this text or the wait gives up. It returns the result
  // instead of asserting, so the caller chooses between EXPECT and ASSERT. For texts that end in
  // an error detail the tests search toasts() by prefix.
  [[nodiscard]] bool toasted(const std::string& text) {
    return test::runLoopUntil([&] {
      const std::vector<std::string> shown = toasts();
      return std::find(shown.begin(), shown.end(), text) != shown.end();
    });
  }
  [[nodiscard]] std::vector<std::string> createdNames() const {
    std::vector<std::string> names;
    for (const auto& request : backend_.requests()) {
      // The names are read from the posted bodies, in the order the requests arrived, so they show
      // what the host really sent and not what it displays.
      if (request.method == "POST" && request.path == kCreatePath) names.push_back(Json::parse(request.body)["name"]);
    }
    return names;
  }

  // Only waits for a painted frame, not for the tender, which lets tests look at the loading state
  // or at a load that is being held. Calling it again replaces the window and with it the earlier
  // host, so host_ then points to the new one.
  void show(int width = 1280, std::optional<AssessmentChatIntent> intent = std::nullopt, bool snapshot = false) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    // Toasts are placed on this overlay, around the host and inside the test's window. That is why
    // toasts() finds them by walking the window.
    installToastHost(*overlay);
    host_ = Gtk::make_managed<TenderAssessmentDetailScreen>(container_, std::make_shared<Assessment>("a1"), snapshot,
                                                            std::move(intent));
    overlay->add(*host_);
    window_->add(*overlay);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  // The Files tab has an upload surface of its own: this is the create card's.
  FileUploadSurface* createCardSurface() {
    // The search is limited to the card, and a missing card gives null, so the function can be
    // polled while the page is still being built.
    Gtk::Widget* card = find("guided_create_card");
    return card ? test::findWidgetAs<FileUploadSurface>(*card, "file_upload_surface") : nullptr;
  }

  // The order of these members matters. GTK is initialised first, and the transport exists before
  // the selector that takes it. The window stands after both, so it is destroyed before them. The
  // host pointer owns nothing; the window's widget tree does.
  bool gtk_ = test::ensureGtk();
  test::FakeUploadStorage storage_{backend_};
  test::FakeAgentService agent_{backend_};
  test::ChosenFilesTransport transport_;
  platform::FileSelectorClient selector_{transport_};
  std::unique_ptr<Gtk::Window> window_;
  TenderAssessmentDetailScreen* host_ = nullptr;
};

TEST_F(TenderAssessmentDetailScreenTest, ALoadedTenderWithoutFilesShowsTheHeaderOverTheCreateCard) {
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("export_button") != nullptr; })) << "export once loaded";
  // The workspace comes with the loaded tender, and its Overview takes its face once laid out.
  EXPECT_TRUE(test::runLoopUntil([this] { return find("guided_create_card") != nullptr; }));
  EXPECT_TRUE(find("assessment_header_refresh"));
  EXPECT_TRUE(find("assessment_header_run")) << "the owner may run";
  // The tender's answer carries no status, so there is nothing for a chip to show.
  EXPECT_FALSE(find("tender_status_chip"));
}

TEST_F(TenderAssessmentDetailScreenTest, AHostGoneWhileItsLoadIsOnItsWayShowsAndSendsNothingMore) {
  test::FakeHold hold;
  assessmentAnswer.hold = hold;
  show();
  // Waits until the request has reached the backend, because only then is the load under way and
  // held. The counts taken next are the baseline for everything that happens after the host is
  // gone.
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", "/go-api/assessments/a1") == 1; }));
  const std::size_t before = backend_.requests().size();
  const std::size_t logged = loggedMessages().size();
  // The host is destroyed before the answer is let go, so the answer arrives with nobody to
  // receive it. It must neither start follow-up requests nor add a log message.
  window_.reset();
  hold.release();
  settle();
  EXPECT_EQ(backend_.requests().size(), before);
  EXPECT_EQ(loggedMessages().size(), logged);
}

TEST_F(TenderAssessmentDetailScreenTest, APickerUploadWarnsOfWhatItSkipsUploadsTheRestAndIgnoresASecondPickMeanwhile) {
  // One supported and one unsupported file in the same pick: the first must be uploaded although
  // the second is refused.
  transport_.chosen = {sandboxFile("Roof plan.pdf"), sandboxFile("notes.xyz", "notes")};
  showLoaded();
  // The card holds a narrow and a wide layout, each with its surface: the tap goes to the one shown.
  Gtk::Widget* surface = nullptr;
  ASSERT_TRUE(test::runLoopUntil([&] {
    Gtk::Widget* card = find("guided_create_card");
    return card && (surface = findMapped(*card, "file_upload_surface")) != nullptr;
  }));
  // The tap and the direct call follow each other without running the event loop in between, so
  // the second pick begins while the first is still busy. Exactly one create request shows that it
  // was dropped and not queued.
  tap(*surface);
  host_->uploadFromPicker();
  ASSERT_TRUE(toasted("1 file(s) uploaded successfully"));
  EXPECT_EQ(createdNames(), (std::vector<std::string>{"Roof plan.pdf"})) << "the second pick was ignored";
  const std::vector<std::string> shown = toasts();
  ASSERT_FALSE(shown.empty());
  // The first toast is the oldest, so this also checks that the warning about the skipped file
  // came before the success message.
  EXPECT_TRUE(shown.front().starts_with("notes.xyz is not a supported file type. Supported: ")) << shown.front();
  EXPECT_EQ(find("upload_progress_card"), nullptr) << "closed before the toast";

  // The guard must end with the upload. If it stayed set, this third pick would be ignored as well
  // and the count would never reach two.
  host_->uploadFromPicker();
  ASSERT_TRUE(test::runLoopUntil([this] { return createdNames().size() == 2; })) << "free again once it ended";
}

TEST_F(TenderAssessmentDetailScreenTest, ADroppedFolderUploadsTheSupportedFilesInsideIt) {
  showLoaded();
  // The folder holds one supported image and one refused program. The next lines hand over only
  // the folder's path, so the host has to look inside it to find either of them.
  sandboxFile("drop/Site photo.jpg", "\xFF\xD8\xFF");
  sandboxFile("drop/tool.exe", "MZ");
  settle();
  ASSERT_TRUE(test::runLoopUntil([&] { return createCardSurface() != nullptr; }));
  FileUploadSurface* surface = createCardSurface();
  surface->handleDroppedFiles({(test::sandboxDir() / "tender_host" / "drop").string()});
  ASSERT_TRUE(toasted("1 file(s) uploaded successfully")) << testing::PrintToString(toasts());
  EXPECT_EQ(createdNames(), (std::vector<std::string>{"Site photo.jpg"}));
  const std::vector<std::string> shown = toasts();
  EXPECT_TRUE(shown.front().starts_with("tool.exe is not a supported file type.")) << shown.front();
}

TEST_F(TenderAssessmentDetailScreenTest, FileCommandsByIdToastTheirOutcome) {
  files = Json::array({test::fileJson("f1", "ERRORED"), test::fileJson("f2")});
  // The two files get different answers, a deletion and a refusal, so both outcomes of the same
  // command are seen in one run.
  backend_.respond("DELETE", "/go-api/assessment/a1/file/f1", 204, "");
  backend_.respond("DELETE", "/go-api/assessment/a1/file/f2", 403, R"({"message":"Not yours"})");
  showLoaded();
  host_->retryIndex("f1");
  EXPECT_TRUE(toasted("Retrying index for f1.pdf..."));
  host_->deleteFile("f1");
  EXPECT_TRUE(toasted("f1.pdf deleted"));
  host_->deleteFile("f2");
  ASSERT_TRUE(test::runLoopUntil([this] {
    const std::vector<std::string> shown = toasts();
    return std::any_of(shown.begin(), shown.end(),
                       [](const std::string& t) { return t.starts_with("Delete failed: "); });
  }));
  // Taken after the earlier commands have been answered. An id that is not among the tender's
  // files must stop before any request, so this number may not change.
  const std::size_t sent = fileRequests();
  host_->deleteFile("gone");
  host_->downloadFile("gone");
  settle();
  EXPECT_EQ(fileRequests(), sent) << "a file the tender does not hold does nothing";
}

TEST_F(TenderAssessmentDetailScreenTest, RefreshSaysSoAtOnceAndWhenTheDataIsIn) {
  showLoaded();
  // Showing the host has already loaded the tender, so the refresh is measured against this number
  // and not against zero.
  const std::size_t loads = backend_.requestCount("GET", "/go-api/assessments/a1");
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_refresh")->clicked();
  EXPECT_TRUE(toasted("Refreshing..."));
  EXPECT_TRUE(toasted("Data refreshed"));
  EXPECT_GT(backend_.requestCount("GET", "/go-api/assessments/a1"), loads);
}

TEST_F(TenderAssessmentDetailScreenTest, ANewThemeBuildsTheCardsInIt) {
  showLoaded();
  // The theme applies to the whole screen, not just to this window. The test therefore puts the
  // default back at its end, or later tests would run in the dark.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  settle();
  // The title carries its colour inside its markup. Finding the new theme's colour there shows
  // that the card was built again with it, and not only restyled from outside.
  const std::string onSurface = dark.colorScheme.onSurface.withOpacity(1).css();
  auto* title = test::findWidgetAs<Gtk::Label>(*window_, "guided_card_title");
  ASSERT_NE(title, nullptr);
  EXPECT_NE(title->get_label().find(onSurface), std::string::npos) << title->get_label();
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_theme_live"));
  (void)ThemeStyleProvider::applyToScreen({});
  settle();
}

TEST_F(TenderAssessmentDetailScreenTest, AHostGoneWhileItsRefreshIsOnItsWayShowsAndSendsNothingMore) {
  showLoaded();
  test::FakeHold hold;
  // Set only after the first load, so that load passes freely and only the refresh is held.
  assessmentAnswer.hold = hold;
  const std::size_t loads = backend_.requestCount("GET", "/go-api/assessments/a1");
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_refresh")->clicked();
  ASSERT_TRUE(test::runLoopUntil(
      [this, loads] { return backend_.requestCount("GET", "/go-api/assessments/a1") == loads + 1; }));
  const std::size_t todos = backend_.requestCount("GET", test::kTodosPath);
  const std::size_t logged = loggedMessages().size();
  window_.reset();
  hold.release();
  settle();
  EXPECT_EQ(backend_.requestCount("GET", test::kTodosPath), todos) << "the todos are not refreshed for nobody";
  EXPECT_EQ(loggedMessages().size(), logged) << loggedMessages().back();
}

TEST_F(TenderAssessmentDetailScreenTest, AnInstructionSentAtOnceSaysItWentToTheChatPanel) {
  showLoaded();
  instruct("price only the concrete package for now");
  ASSERT_TRUE(toasted("Sent to the chat panel"))
      << testing::PrintToString(toasts()) << testing::PrintToString(loggedMessages());
  // The toast alone would not prove a delivery; exactly one message must also have reached the
  // agent.
  EXPECT_EQ(messagesPosted(), 1U);
}

TEST_F(TenderAssessmentDetailScreenTest, AHostGoneWhileItsInstructionIsOnItsWayShowsAndLogsNothingMore) {
  test::FakeHold hold;
  // Holding the creation of the chat session keeps the instruction waiting before any message can
  // be posted, which is the moment at which the host is taken away.
  agent_.holdCreations(hold);
  showLoaded();
  instruct("price only the concrete package for now");
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("POST", "/go-api/agent/sessions") == 1; }));
  window_.reset();
  const std::size_t logged = loggedMessages().size();
  hold.release();
  settle();
  // The user sent it: the message still goes, once, and nothing speaks for the host.
  EXPECT_LE(messagesPosted(), 1U);
  for (std::size_t i = logged; i < loggedMessages().size(); ++i) {
    EXPECT_EQ(loggedMessages()[i].find("agent instruction"), std::string::npos) << loggedMessages()[i];
  }
}

// The screen's tabs, start-up, navigation, measurement view and chat.

TEST_F(TenderAssessmentDetailScreenTest, TheTodosTabComesAndGoesKeepingThePageShownAndItsRecordedNumber) {
  files = Json::array({test::fileJson("f1")});
  showLoaded();
  ASSERT_EQ(host_->tabController()->length(), 10);
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_tab_files")->clicked();
  ASSERT_TRUE(waitWithTimePassing([this] { return state().currentTabIndex == 4; }));

  backend_.respond("GET", test::kTodosPath, 200, R"({"todos":[],"allTotal":2})");
  test::runUntilComplete(container_.notifier(assessmentTodosProvider("a1")).refresh());
  ASSERT_TRUE(test::runLoopUntil([this] { return host_->showsTodosTab(); }));
  EXPECT_EQ(host_->tabController()->length(), 11);
  EXPECT_EQ(host_->tabController()->index(), 5) << "Files stays shown";
  EXPECT_EQ(host_->mobileTabController()->length(), 12);
  EXPECT_EQ(state().currentTabIndex, 4);
  ASSERT_TRUE(find("assessment_header_tab_todos"));

  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_tab_todos")->clicked();
  ASSERT_TRUE(waitWithTimePassing([this] { return !host_->tabController()->isAnimating(); }));
  EXPECT_EQ(state().currentTabIndex, 4) << "Todos is not recorded";
  backend_.respond("GET", test::kTodosPath, 200, R"({"todos":[],"allTotal":0})");
  test::runUntilComplete(container_.notifier(assessmentTodosProvider("a1")).refresh());
  ASSERT_TRUE(test::runLoopUntil([this] { return !host_->showsTodosTab(); }));
  EXPECT_EQ(host_->tabController()->index(), 0) << "back to Overview";
}

TEST_F(TenderAssessmentDetailScreenTest, ANavigationRequestMovesThePagesOncePerSequence) {
  files = Json::array({test::fileJson("f1")});
  showLoaded();
  LineItemCitation cited;
  cited.fileId = "f1";
  cited.pageNumber = 2;
  EXPECT_EQ(tender().jumpToCitation(cited), CitationJumpResult::documentPage);
  ASSERT_TRUE(test::runLoopUntil([this] { return host_->tabController()->index() == 1; })) << "Measure";
  // The user moves away by hand, and then a state change makes the host rebuild while the old
  // request is still in the state. Acting on it again would pull the user back to Measure.
  host_->tabController()->setIndex(0);
  tender().setCurrentTab(0);  // a rebuild with the same request
  settle();
  EXPECT_EQ(host_->tabController()->index(), 0);
  (void)tender().jumpToCitation(cited);
  // The second jump uses the same citation, so only its new sequence can tell it from the handled
  // one. Comparing targets alone would ignore a user who asks for the same page twice.
  EXPECT_TRUE(test::runLoopUntil([this] { return host_->tabController()->index() == 1; })) << "a new request";
}

TEST_F(TenderAssessmentDetailScreenTest, ATenderWithoutFilesWhoseTreeHasItemsOpensOnItsLineItems) {
  // The tree has one item and the tender has no files. Nobody presses a tab here; the host chooses
  // the start page by itself once the tree is known.
  tree = Json{{"allItems", Json::array({Json{{"id", "li1"}, {"name", "Roofing"}}})}, {"totalCount", 1}};
  show();
  EXPECT_TRUE(test::runLoopUntil([this] { return host_->tabController()->index() == 2; })) << "Line Items";
}

TEST_F(TenderAssessmentDetailScreenTest, TheLineItemsTabAddsWithEditRightsAndItsRulerJumpsToTheMeasureTab) {
  // The item has one reference to a measurement, which is what the ruler button stands for. The
  // links dialog then lists that reference as row 0.
  tree = Json::parse(R"({"allItems":[{"id":"li1","name":"Roofing",
                          "measurementRefs":[{"annotationId":"an-1","fileId":"f1","pageNumber":1}]}],
                          "totalCount":1})");
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_item_ruler_li1") != nullptr; }));
  test::findWidgetAs<Gtk::Button>(*window_, "line_items_tab_add")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("add_line_item_dialog") != nullptr; }));
  test::findWidgetAs<Gtk::Button>(*window_, "line_item_ruler_li1")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("line_item_measurement_links_dialog_row_0_show") != nullptr; }));
  test::findWidgetAs<Gtk::Button>(*window_, "line_item_measurement_links_dialog_row_0_show")->clicked();
  const int measure = *TenderTabLayout{.narrow = false, .todosVisible = false}.indexOf(TenderPage::estimation);
  EXPECT_TRUE(test::runLoopUntil([this, measure] { return host_->tabController()->index() == measure; }));
}

TEST_F(TenderAssessmentDetailScreenTest, OnlyATenderTheUserMayEditOffersAddingAndEditingItsLineItems) {
  tree = Json{{"allItems", Json::array({Json{{"id", "li1"}, {"name", "Roofing"}}})}, {"totalCount", 1}};
  // The table is chosen explicitly because its edit and delete buttons are what tells an editor
  // from a reader below.
  container_.notifier(lineItemDisplayModeProvider).set(LineItemDisplayMode::table);
  struct Case {
    const char* label;
    std::string tender;
    bool snapshot;
    bool editable;
  };
  // The third case is the telling one: the user owns that tender, yet the snapshot flag alone
  // takes every editing action away.
  for (const Case& c : {Case{"owned", ownedTender(), false, true}, Case{"someone else's", othersTender(), false, false},
                        Case{"a snapshot of an owned one", ownedTender(), true, false}}) {
    SCOPED_TRACE(c.label);
    assessmentAnswer.body = c.tender;
    show(1280, std::nullopt, c.snapshot);
    const auto shown = [this](const std::string& name) {
      Gtk::Widget* widget = find(name);
      return widget != nullptr && widget->get_mapped();
    };
    // A read-only list has no table; its cards stand in.
    ASSERT_TRUE(test::runLoopUntil([&] { return shown("line_item_table_li1_edit") || shown("line_item_row_li1"); }));
    settle();
    EXPECT_EQ(shown("line_item_table_li1_edit"), c.editable);
    EXPECT_EQ(shown("line_item_table_li1_delete"), c.editable);
    EXPECT_EQ(shown("line_items_tab_add"), c.editable);
    if (!c.editable) {
      // The cards of a read-only list have names of their own, so the table's names being absent
      // is not enough. This looks through the whole tab for any visible action by the ending of
      // its name.
      const std::vector<std::string> actions =
          mappedNamesEndingIn(*find("line_items_tab"), {"_edit", "_create_child", "_delete"});
      EXPECT_TRUE(actions.empty()) << testing::PrintToString(actions);
    }
    if (c.editable) {
      EXPECT_TRUE(test::saveScreenshot(*window_, "tender_line_items_table_1280"));
    }
  }
}

TEST_F(TenderAssessmentDetailScreenTest, TheWideRunIsTheRunMenuAndTheFailedChipsRetryAsksForScopeInstructions) {
  files = Json::array({test::fileJson("f1")});
  Json tender = Json::parse(ownedTender());
  // A failed run is what brings up the chip with its retry button. The owner's ordinary run button
  // stays available beside it, so both ways of starting can be compared.
  tender["status"] = "ERRORED";
  assessmentAnswer.body = tender.dump();
  const std::string runPath = "/go-api/assessment/a1/run";
  backend_.respond("POST", runPath, 200, R"({"success":true})");
  showLoaded();
  // Without custom prompts the menu runs the agent at once, asking nothing.
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_run")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requestCount("POST", runPath) == 1; }));
  settle();
  // The request above went out without a dialog, and none may open afterwards either. The chip's
  // retry takes the other way and asks first.
  EXPECT_EQ(find("run_prompt_run"), nullptr);

  test::findWidgetAs<Gtk::Button>(*window_, "tender_status_chip_retry")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("run_prompt_run") != nullptr; }));
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_scope_generation_1280"));
  test::findWidgetAs<Gtk::TextView>(*window_, "run_prompt_field")->get_buffer()->set_text("roof only");
  test::findWidgetAs<Gtk::Button>(*window_, "run_prompt_run")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requestCount("POST", runPath) == 2; }));
  const std::vector<test::FakeRequest> requests = backend_.requests();
  // Both runs went to the same path, so the search goes backwards to find the later one. The
  // requests are copied first so that both iterators belong to one list.
  const auto run = std::find_if(requests.rbegin(), requests.rend(), [&](const auto& r) { return r.path == runPath; });
  EXPECT_EQ(Json::parse(run->body).value("customPrompt", std::string()), "roof only");
}

TEST_F(TenderAssessmentDetailScreenTest, AnEditorAttachesFilesPickedFromAssessmentsAndRecordsAReaderMayNot) {
  files = Json::array({test::fileJson("f1"), test::fileJson("f2", "QUEUED")});
  // A written summary and files on the tender bring up the wide Overview with its file panel,
  // where the source buttons stand.
  summaryAnswer = test::FakeResponse{.body = R"({"summary":"The depot needs a new roof."})"};
  showLoaded();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("overview_file_panel_source_1") != nullptr; }));
  const auto labelOf = [this](const std::string& name) { return labelTexts(*find(name)); };
  EXPECT_NE(labelOf("overview_file_panel_source_0").find("From Assessments"), std::string::npos);
  EXPECT_NE(labelOf("overview_file_panel_source_1").find("From Records"), std::string::npos);
  // Each source offers one file the tender already holds and one it does not: f1 and o1 here, f2
  // and r1 among the records. Only the new ones may appear in the pickers.
  backend_.respond("GET", "/go-api/user/assessment-files", 200,
                   R"({"files":[{"id":"f1","name":"Held.pdf","assessmentId":"a9","assessmentName":"Other job"},)"
                   R"({"id":"o1","name":"Other plan.pdf","assessmentId":"a9","assessmentName":"Other job"}]})");
  backend_.respond("GET", "/go-api/user/records", 200,
                   R"({"records":[{"id":"f2","name":"Held call","transcriptJson":"{}"},)"
                   R"({"id":"r1","name":"Site walk","transcriptJson":"{}"}]})");
  backend_.respond("POST", "/go-api/assessments/a1/files/attach", 200, "{}");
  struct Case {
    const char* button;
    const char* held;
    const char* pick;
    // Null for the records, where pressing the row attaches it at once. The assessment picker has
    // check boxes and needs a separate confirmation.
    const char* confirm;
    const char* attached;
  };
  std::size_t attaches = 0;
  for (const Case& c :
       {Case{"overview_file_panel_source_0", "assessment_file_picker_file_f1", "assessment_file_picker_file_o1",
             "assessment_file_picker_confirm", R"({"assessmentFileIds":["o1"]})"},
        Case{"overview_file_panel_source_1", "record_file_picker_record_f2", "record_file_picker_record_r1", nullptr,
             R"({"assessmentFileIds":["r1"]})"}}) {
    SCOPED_TRACE(c.pick);
    ASSERT_TRUE(test::runLoopUntil([&] { return find(c.button) != nullptr; }));
    test::findWidgetAs<Gtk::Button>(*window_, c.button)->clicked();
    ASSERT_TRUE(test::runLoopUntil([&] { return find(c.pick) != nullptr; }));
    EXPECT_EQ(find(c.held), nullptr) << "the tender's own files are left out";
    if (c.confirm) {
      test::findWidgetAs<Gtk::CheckButton>(*window_, c.pick)->set_active(true);
      test::findWidgetAs<Gtk::Button>(*window_, c.confirm)->clicked();
    } else {
      test::findWidgetAs<Gtk::Button>(*window_, c.pick)->clicked();
    }
    // Counts up across the two cases, because the backend keeps the requests of the first while
    // the second runs.
    ++attaches;
    ASSERT_TRUE(test::runLoopUntil(
        [&] { return backend_.requestCount("POST", "/go-api/assessments/a1/files/attach") == attaches; }));
    const std::vector<test::FakeRequest> requests = backend_.requests();
    const auto attach = std::find_if(requests.rbegin(), requests.rend(),
                                     [](const auto& r) { return r.path == "/go-api/assessments/a1/files/attach"; });
    EXPECT_EQ(Json::parse(attach->body), Json::parse(c.attached));
    // The picker has to be gone before the next round starts, or its rows could be taken for those
    // of the next one.
    ASSERT_TRUE(test::runLoopUntil([&] { return find(c.pick) == nullptr; }));
  }

  // The host is shown again with the same files and summary but another owner, so the missing
  // source button comes from the right to edit alone.
  assessmentAnswer.body = othersTender();
  showLoaded();
  EXPECT_EQ(find("overview_file_panel_source_0"), nullptr);
}

TEST_F(TenderAssessmentDetailScreenTest, AChatIntentKeepsTheTenderOnItsChatAndFocusesTheQuestion) {
  // Items without files would normally open the line items page. The chat intent must win over
  // that, which the second index check confirms after everything has settled.
  tree = Json{{"allItems", Json::array({Json{{"id", "li1"}, {"name", "Roofing"}}})}, {"totalCount", 1}};
  const auto intent = AssessmentChatIntent::fromQueryParameters({{"question", " q7 "}});
  show(767, intent);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("tender_mobile_tab_bar") != nullptr; }));
  ASSERT_TRUE(waitWithTimePassing([this] { return host_->mobileTabController()->index() == 3; })) << "Chat";
  settle();
  EXPECT_EQ(host_->mobileTabController()->index(), 3) << "the line items do not take over";
  // The question came in as " q7 ", so the intent trims the spaces before the id is used to find
  // the clarification.
  EXPECT_EQ(container_.read(focusedClarificationProvider("a1")), "q7");
  EXPECT_TRUE(find("tender_chat_unavailable")) << "Upload files to start chatting";
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_767"));
}

TEST_F(TenderAssessmentDetailScreenTest, LoadingThenAFailedFirstLoadShowTheirPages) {
  test::FakeHold hold;
  // The held answer keeps the loading page up long enough to be seen. Releasing it delivers the
  // 404, and the same host then changes to its error page.
  assessmentAnswer = test::FakeResponse{.status = 404, .body = R"({"message":"No such tender"})", .hold = hold};
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("tender_loading_page") != nullptr; }));
  EXPECT_TRUE(find("assessment_header_refresh"));
  hold.release();
  ASSERT_TRUE(waitWithTimePassing([this] { return find("tender_error_page") != nullptr; }));
  auto* title = test::findWidgetAs<Gtk::Label>(*window_, "tender_error_title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Error loading assessment");
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(*window_, "tender_error_back")->get_label(), "Back to Assessments");
}

TEST_F(TenderAssessmentDetailScreenTest, TheHeavyTabsStayTheSameThroughRebuildsAndPolls) {
  files = Json::array({test::fileJson("f1", "INDEXING")});
  showLoaded();
  // Counts how often the expensive tabs were built. The widget's address taken next is only
  // compared later, which shows that the tab itself was kept and not replaced by an equal one.
  EXPECT_EQ(host_->heavyTabsMade(), 1);
  Gtk::Widget* lineItems = find("line_items_tab");
  for (int poll = 0; poll < 3; ++poll) {
    // A file that is still indexing gives the host something to poll for. Moving the fake clock by
    // one full interval makes a poll due without waiting in real time.
    clock_.advance(TenderAssessmentController::kPollInterval);
    settle();
  }
  test::runUntilComplete(tender().refresh());
  settle();
  EXPECT_EQ(host_->heavyTabsMade(), 1);
  EXPECT_EQ(find("line_items_tab"), lineItems);
  EXPECT_EQ(host_->materialListsMade(), 1);
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_1280"));
}

TEST_F(TenderAssessmentDetailScreenTest, TheCustomerQuotesTabListsTheTendersQuotes) {
  backend_.on("GET", "/go-api/assessments/a1/customer-quotes",
              [](const test::FakeRequest&) { return test::FakeResponse{.body = R"({"customerQuotes": []})"}; });
  files = Json::array({test::fileJson("f1")});
  showLoaded();
  const std::optional<int> index = TenderTabLayout{}.indexOf(TenderPage::customerQuotes);
  ASSERT_TRUE(index);
  host_->tabController()->setIndex(*index);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("customer_quotes_tab") != nullptr; }));
  EXPECT_EQ(find("tender_page_customer_quotes"), nullptr) << "no stand-in";
}

TEST_F(TenderAssessmentDetailScreenTest, TheMaterialListTabIsTheTendersMaterialList) {
  files = Json::array({test::fileJson("f1")});
  showLoaded();
  const std::optional<int> index = TenderTabLayout{}.indexOf(TenderPage::materialList);
  ASSERT_TRUE(index);
  host_->tabController()->setIndex(*index);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("material_list_tab") != nullptr; }));
  EXPECT_EQ(find("tender_page_material_list"), nullptr) << "no stand-in";
  // Opening the tab must show the list that was already built, not make a second one.
  EXPECT_EQ(host_->materialListsMade(), 1);
}

TEST_F(TenderAssessmentDetailScreenTest, MeasuringAnImageHidesHeaderAndTabsUntilItIsClosed) {
  files = Json::array({test::fileJson("f1")});
  // Changes only the name, giving the file an image extension.
  files[0]["name"] = "Roof.png";
  showLoaded();
  // Moves to the fifth tab first, so that coming back to it can be told apart from falling back to
  // the Overview at 0.
  host_->tabController()->setIndex(4);
  tender().openMeasurement(tender().current().files.front());
  ASSERT_TRUE(test::runLoopUntil([this] { return find("tender_measurement_bar") != nullptr; }));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "tender_measurement_title")->get_text(), "Measure — Roof.png");
  // The measurement view replaces the header and the pages instead of covering them, so neither
  // can be found while it is open. Closing it builds them again with the tab index kept.
  EXPECT_EQ(find("tender_pages"), nullptr);
  EXPECT_EQ(find("assessment_header_refresh"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "measurement_view"));
  test::findWidgetAs<Gtk::Button>(*window_, "tender_close_measurement")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("tender_pages") != nullptr; }));
  EXPECT_EQ(host_->tabController()->index(), 4) << "the tab shown before";
}

TEST_F(TenderAssessmentDetailScreenTest, ASnapshotIsReadOnlyWithoutChat) {
  // The tender does hold a file, so the missing chat is due to the snapshot and not to an empty
  // tender.
  files = Json::array({test::fileJson("f1")});
  show(767, std::nullopt, true);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("assessment_snapshot_strip") != nullptr; }));
  EXPECT_TRUE(find("tender_chat_unavailable"));
}

TEST_F(TenderAssessmentDetailScreenTest, ADeleteAsksByNameAndTellsOnlyADeleteThatWorked) {
  tree = Json{{"allItems", Json::array({Json{{"id", "li1"}, {"name", "Roofing"}}})}, {"totalCount", 1}};
  files = Json::array({test::fileJson("f1")});
  backend_.respond("DELETE", "/go-api/line-items/li1", 204, "");
  showLoaded();
  auto item = std::make_shared<LineItem>("li1");
  // The host puts this name into its question, while the id alone decides which item the request
  // deletes.
  item->name = "Roofing";
  host_->deleteLineItem(item);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("delete_line_item_card") != nullptr; }));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "delete_line_item_message")->get_text(),
            "Are you sure you want to delete \"Roofing\"?");
  test::findWidgetAs<Gtk::Button>(*window_, "delete_line_item_confirm")->clicked();
  ASSERT_TRUE(toasted("Line item deleted"));
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/line-items/li1"), 1u);

  // The answer is replaced between the two rounds, so the same item goes through the same dialog
  // and only the backend's decision differs.
  backend_.respond("DELETE", "/go-api/line-items/li1", 403, R"({"message":"Not yours"})");
  host_->deleteLineItem(item);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("delete_line_item_card") != nullptr; }));
  test::findWidgetAs<Gtk::Button>(*window_, "delete_line_item_confirm")->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] {
    const std::vector<std::string> shown = toasts();
    return std::any_of(shown.begin(), shown.end(),
                       [](const std::string& t) { return t.starts_with("Failed to delete line item: "); });
  }));
  const std::vector<std::string> shown = toasts();
  // The toast from the first round is still on display, so the count must stay at one; a second
  // would mean that the refusal was reported as a success.
  EXPECT_EQ(std::count(shown.begin(), shown.end(), "Line item deleted"), 1) << "not for the refusal";
}

TEST_F(TenderAssessmentDetailScreenTest, ACitationMovesToItsPageOrTellsWhyItCannot) {
  files = Json::array({test::fileJson("f1")});
  backend_.respond("GET", "/go-api/assessment-files/gone", 200, R"({"id":"gone","name":"old.pdf"})");
  showLoaded();
  LineItemCitation page;
  page.fileId = "f1";
  page.pageNumber = 3;
  host_->jumpToCitation(page);
  EXPECT_TRUE(test::runLoopUntil([this] { return host_->tabController()->index() == 1; })) << "Measure";
  // Citations count pages from 1 and the state counts from 0, so page 3 becomes 2.
  EXPECT_EQ(state().selectedPage, 2);

  LineItemCitation web;
  web.sourceUrl = "smb://h/x";
  host_->jumpToCitation(web);
  EXPECT_TRUE(toasted("Could not open citation link")) << "only http and https leave the app";

  LineItemCitation elsewhere;
  // The id is not among the tender's files, so the host asks the backend for it. The answer has an
  // id and a name but nothing to open, and exactly one request is expected for it.
  elsewhere.fileId = "gone";
  host_->jumpToCitation(elsewhere);
  EXPECT_TRUE(toasted("Citation file is unavailable")) << "fetched, but it has no stored object";
  EXPECT_EQ(backend_.requestCount("GET", "/go-api/assessment-files/gone"), 1u);

  // Has neither a file nor an address, so no request is needed to know that it leads nowhere.
  LineItemCitation nothing;
  host_->jumpToCitation(nothing);
  EXPECT_TRUE(toasted("Citation target is unavailable"));
}

TEST_F(TenderAssessmentDetailScreenTest, ScopeGenerationAsksForInstructionsAndRunsWithoutAnEmptyPrompt) {
  files = Json::array({test::fileJson("f1")});
  const std::string runPath = "/go-api/assessment/a1/run";
  backend_.respond("POST", runPath, 200, R"({"success":true})");
  showLoaded();
  host_->runScopeGeneration();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("run_prompt_cancel") != nullptr; }));
  test::findWidgetAs<Gtk::Button>(*window_, "run_prompt_cancel")->clicked();
  settle();
  EXPECT_EQ(backend_.requestCount("POST", runPath), 0u) << "cancelled: no run";

  host_->runScopeGeneration();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("run_prompt_run") != nullptr; }));
  test::findWidgetAs<Gtk::Button>(*window_, "run_prompt_run")->clicked();
  ASSERT_TRUE(toasted("Analysis started in chat")) << testing::PrintToString(toasts());
  ASSERT_EQ(backend_.requestCount("POST", runPath), 1u);
  const std::vector<test::FakeRequest> requests = backend_.requests();
  const auto run = std::find_if(requests.begin(), requests.end(), [&](const auto& r) { return r.path == runPath; });
  const Json body = Json::parse(run->body);
  // An instruction left empty is omitted from the body altogether, not sent as an empty string. A
  // prompt that was filled in does arrive under this key.
  EXPECT_FALSE(body.contains("customPrompt")) << body.dump();
  EXPECT_EQ(body["category"], "TENDERASSESSMENT");

  // Now the run itself is refused. The error has to come back to the user as a toast, and its text
  // after the prefix is left open.
  backend_.respond("POST", runPath, 500, R"({"message":"agent down"})");
  host_->runScopeGeneration();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("run_prompt_run") != nullptr; }));
  test::findWidgetAs<Gtk::TextView>(*window_, "run_prompt_field")->get_buffer()->set_text("roof only");
  test::findWidgetAs<Gtk::Button>(*window_, "run_prompt_run")->clicked();
  EXPECT_TRUE(test::runLoopUntil([this] {
    const std::vector<std::string> shown = toasts();
    return std::any_of(shown.begin(), shown.end(),
                       [](const std::string& t) { return t.starts_with("Scope generation failed: "); });
  })) << testing::PrintToString(toasts());
}

TEST_F(TenderAssessmentDetailScreenTest, ClearingTheChatAsksFirstAndClearsTheSession) {
  files = Json::array({test::fileJson("f1")});
  show(767);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("tender_chat_panel") != nullptr; })) << "the embedded chat";
  // Clearing acts on a live session, and the state saved below has to contain it, so the session
  // must be there first.
  ASSERT_TRUE(waitWithTimePassing(
      [this] { return static_cast<bool>(container_.read(goAgentSessionControllerProvider("a1")).session); }));
  host_->mobileTabController()->setIndex(3);
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_chat_767"));
  auto& chat = container_.notifier(goAgentSessionControllerProvider("a1"));
  const GoAgentSessionState idle = chat.state();
  // Only the runtime status is changed, on a copy, and the saved state is put back afterwards. The
  // session stays the same, so the status alone explains why no question appears.
  chat.setState(idle.copyWith({.runtimeStatus = SessionRuntimeStatus::running}));
  host_->clearChat();
  settle();
  EXPECT_EQ(find("clear_chat_confirmation_card"), nullptr) << "not even the question while the agent runs";
  chat.setState(idle);
  host_->clearChat();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("clear_chat_confirmation_card") != nullptr; }));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "clear_chat_confirmation_title")->get_text(), "Clear chat?");
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "clear_chat_confirmation_message")->get_text(),
            "This will remove the current chat history. This action cannot be undone.");
  // The button's text is a label placed inside it, so it is read from the child and not from the
  // button's own label property.
  auto* clear = dynamic_cast<Gtk::Label*>(
      test::findWidgetAs<Gtk::Button>(*window_, "clear_chat_confirmation_confirm")->get_child());
  ASSERT_NE(clear, nullptr);
  EXPECT_EQ(clear->get_text(), "Clear");
  test::findWidgetAs<Gtk::Button>(*window_, "clear_chat_confirmation_confirm")->clicked();
  const auto cleared = [this] {
    // The agent receives other commands on the same endpoint, so only those named "clear" are
    // counted. Exactly one is expected for one confirmation.
    const std::vector<Json> commands = agent_.bodies("POST", "s1", "/command");
    return std::count_if(commands.begin(), commands.end(),
                         [](const Json& body) { return body.value("command", std::string()) == "clear"; });
  };
  EXPECT_TRUE(test::runLoopUntil([&] { return cleared() == 1; }));
}

TEST_F(TenderAssessmentDetailScreenTest, AnAnchoredSummaryEditPinsItsBlockAndSendsItsSubtype) {
  files = Json::array({test::fileJson("f1")});
  showLoaded();
  const AssessmentSummaryAnchoredEdit edit("Say it in one line", "The roof is tiled.",
                                           AssessmentSummaryEditConstraint("a1", "block-3"));
  host_->editSummary(edit);
  ASSERT_TRUE(test::runLoopUntil([this] { return !agent_.bodies("POST", "s1", "/messages").empty(); }));
  const Json sent = agent_.bodies("POST", "s1", "/messages").front();
  EXPECT_EQ(sent["metadata"]["message_subtype"], "assessment_summary_anchored_edit") << sent.dump();
  EXPECT_EQ(sent["metadata"]["assessment_id"], "a1");
  // The constraints are compared with what the edit itself produces, so the test follows the block
  // it was given without repeating their format.
  EXPECT_EQ(sent["metadata"]["tool_constraints"], edit.toolConstraints());
  EXPECT_NE(sent["content"].get<std::string>().find("the assessment summary (a1)"), std::string::npos);
  // The scope is set by sending the edit and is still there after the message has gone out, since
  // the agent has not written anything yet.
  EXPECT_TRUE(container_.read(assessmentSummaryEditScopeProvider("a1"))) << "pinned until the agent writes it";
}

TEST_F(TenderAssessmentDetailScreenTest, AttachingExistingFilesCountsThemAndAFailureIsOnlyLogged) {
  files = Json::array({test::fileJson("f1")});
  const std::string attachPath = "/go-api/assessments/a1/files/attach";
  backend_.respond("POST", attachPath, 200, "{}");
  showLoaded();
  host_->attachExistingFiles({existingFile("x1"), existingFile("x2")});
  ASSERT_TRUE(toasted("2 files added")) << testing::PrintToString(toasts());
  backend_.respond("POST", attachPath, 500, R"({"message":"no"})");
  // The success toast may still be on display, so the number is remembered and compared instead of
  // expecting an empty list. Waiting for the second request makes sure that the failure has really
  // been asked for.
  const std::size_t shown = toasts().size();
  host_->attachExistingFiles({existingFile("x3")});
  ASSERT_TRUE(test::runLoopUntil([&] { return backend_.requestCount("POST", attachPath) == 2; }));
  settle();
  EXPECT_EQ(toasts().size(), shown) << "nothing shown for a failed attach";
}

TEST_F(TenderAssessmentDetailScreenTest, ThePagesAreTheWorkspacesOwnAndTheTodoBannerOpensTheTodos) {
  files = Json::array({test::fileJson("f1")});
  backend_.respond("GET", test::kTodosPath, 200, R"({"todos":[],"allTotal":1,"remainingTotal":1})");
  showLoaded();
  ASSERT_TRUE(test::runLoopUntil([this] { return host_->showsTodosTab(); }));
  for (const char* name : {"files_tab_view", "assessment_team_tab", "memory_tab", "reports_tab", "quote_requests_tab",
                           "assessment_todos_tab"}) {
    EXPECT_NE(find(name), nullptr) << name;
  }
  EXPECT_EQ(find("tender_page_files"), nullptr) << "no stand-in of its own";
  EXPECT_NE(dynamic_cast<ReportsTab*>(find("reports_tab")), nullptr) << "the workspace's Reports tab itself";
  Gtk::Widget* banner = find("AssessmentTodoBanner");
  ASSERT_NE(banner, nullptr);
  tap(*banner);
  EXPECT_TRUE(waitWithTimePassing([this] { return host_->tabController()->index() == 1; })) << "Todos";
}

}  // namespace
}  // namespace tessarel::tender_assessment_detail_screen_test
