// The workspace as scripts/run shows it: the development backend with its seed in this process, the demo account
// signed in through the application's own cloud clients and object storage, and the application's route table in a real
// window.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>
#include <gtkmm/togglebutton.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/core/auth_controller_provider_seam.h"
#include "app/core/cloud_clients.h"
#include "app/core/cloud_object_storage.h"
#include "app/routes/route_table.h"
#include "app/screens/assessments/assessment_detail_screen.h"
#include "app/screens/assessments/assessment_route_resolver.h"
#include "app/screens/assessments/main_content.h"
#include "app/screens/assessments/tender/views/document_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/audio_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/cad_drawing_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/html_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/image_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/markdown_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/markdown_image.h"
#include "app/screens/assessments/tender/widgets/viewers/msg_file_viewer.h"
#include "app/screens/assessments/tender/widgets/viewers/spreadsheet_viewer.h"
#include "app/screens/assessments/widgets/card/assessment_card.h"
#include "app/screens/assessments/widgets/chat/assessment_chat_adapter.h"
#include "app/screens/assessments/widgets/image_views/damage_item_input_dialog.h"
#include "app/screens/assessments/widgets/image_views/image_action_menu_button.h"
#include "app/screens/assessments/widgets/image_views/image_viewer.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_table.h"
#include "app/screens/assessments/widgets/measurement_views/annotation_list_item.h"
#include "app/screens/assessments/widgets/measurement_views/image_measurement_view.h"
#include "app/screens/assessments/widgets/measurement_views/measurement_drawing_toolbar.h"
#include "app/screens/assessments/widgets/snapshots/snapshots_dialog.h"
#include "app/services/api/assessment_files_api.h"
#include "app/services/line_items/line_items_components.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/widgets/audio_player_bar.h"
#include "app/widgets/html_summary_view.h"
#include "app/widgets/interactive_html/interactive_html_view.h"
#include "canvas/src/controllers/drawables/line_drawable.h"
#include "canvas/src/controllers/painter_controller.h"
#include "platform/async/clock.h"
#include "platform/identity/credential_store.h"
#include "platform/media/audio_playback_backend.h"
#include "platform/router/router.h"
#include "platform/router/router_view.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "platform/webview/web_view.h"
#include "shared/src/api/auth_controller_seam.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/config/deployment_settings.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/models/user.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/storage/object_storage.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/widgets/chat/chat_message_bubble.h"
#include "shared/src/widgets/chat/chat_panel_transcript.h"
#include "shared/src/widgets/chat/chat_streaming_message.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/global_chat_overlay.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "shared/src/widgets/files/docx_document_view.h"
#include "shared/src/widgets/files/shared_s3_image_cache.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/tab_controller.h"
#include "tests/app/screens/assessments/damage_chip_finder.h"
#include "tests/app/screens/assessments/snapshot_actions_menu.h"
#include "tests/app/screens/assessments/widgets/image_views/image_views_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/accessible_names.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/window_clicks.h"
#include "tools/dev_backend/dev_backend.h"

namespace tessarel::demo_workspace_test {
namespace {

using test::chooseSnapshotAction;
using test::runLoopUntil;
using test::runUntilComplete;

// Under the sanitizers a seeded turn of the agent takes tens of seconds to play and store.
constexpr auto kBound = std::chrono::seconds(60);

// True while a page of the router still slides in.
bool sliding(Gtk::Widget& widget) {
  // Any stack in the tree counts, nested ones included. While one runs, two pages may be on screen
  // and positions still change, so tests wait for this to turn false before they click by
  // coordinates or save a screenshot.
  if (auto* stack = dynamic_cast<Gtk::Stack*>(&widget); stack && stack->get_transition_running()) return true;
  auto* container = dynamic_cast<Gtk::Container*>(&widget);
  if (!container) return false;
  for (Gtk::Widget* child : container->get_children()) {
    if (sliding(*child)) return true;
  }
  return false;
}

class DemoWorkspaceTest : public testing::Test {
 protected:
  // The order matters. The deployment is set before the cloud clients are created and configured,
  // signing in needs those clients, and initializeFromSession() then picks up the session that
  // signing in left behind. The container is made global before the auth controller is started
  // from it.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    useDeploymentSettings(backend_.deployment());
    auto store = std::make_shared<platform::MemoryCredentialStore>();
    // The factory returns the same store on each call, so what one user of it writes the next one
    // reads.
    CloudClients::install(
        CloudClients::create({.storeFactory = [store] { return store; }, .launcher = {}, .configText = {}}));
    runUntilComplete(CloudClients::instance().configureForCurrentEnvironment(), kBound);
    runUntilComplete(CloudClients::instance().identity()->signIn(backend_.demoEmail(), backend_.demoPassword()),
                     kBound);
    AuthControllerProviderSeam::install();
    ObjectStorage::install(std::make_shared<CloudObjectStorage>());
    platform::setGlobalProviderContainer(container_);
    runUntilComplete(container_.notifier(authControllerProvider).initializeFromSession(), kBound);
    // A fatal failure here keeps the test body from running, while TearDown still does.
    ASSERT_TRUE(container_.notifier(authControllerProvider).currentUser());
  }
  // Taken down from the outside in: the window, then the work its widgets left on the main loop,
  // then the container they read from, and last the process-wide installations. Those outlive the
  // test object, so anything left installed would reach the next test of this process.
  void TearDown() override {
    window_.reset();
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
    container_.dispose();
    platform::clearGlobalProviderContainer();
    installAuthControllerSeam(nullptr);
    ObjectStorage::install(nullptr);
    CloudClients::install(nullptr);
    // The next test starts a backend of its own; settings kept from here would point at one that
    // is gone.
    useBuiltInDeploymentSettings();
  }

  void show(const std::string& location, int width = 1280, int height = 800) {
    // The start location is set before the router is read from the container and unset once the
    // window is up, so that it serves this start only. A router that already exists is moved with
    // go() instead.
    g_setenv("TESSAREL_START_LOCATION", location.c_str(), TRUE);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    auto* root = Gtk::make_managed<Gtk::Overlay>();
    root->add(*Gtk::make_managed<platform::RouterView>(container_.read(authRouterProvider)));
    window_->add(*root);
    window_->show_all();
    g_unsetenv("TESSAREL_START_LOCATION");
  }
  // The pages under the one chat panel, as the application puts them.
  GlobalChatOverlay& showWithChat(const std::string& location, int width) {
    g_setenv("TESSAREL_START_LOCATION", location.c_str(), TRUE);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    // Managed by the window, like the view inside it: the returned reference is good until window_
    // is reset or replaced.
    auto* chat = Gtk::make_managed<GlobalChatOverlay>(container_, TESSAREL_SOURCE_DIR);
    chat->setContent(*Gtk::make_managed<platform::RouterView>(container_.read(authRouterProvider)));
    window_->add(*chat);
    window_->show_all();
    g_unsetenv("TESSAREL_START_LOCATION");
    return *chat;
  }
  // Needs a window, so it may be called only after show(), showWithChat() or openInFileViewer().
  // It gives null while the widget is absent, which is what the waiting loops poll.
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  std::string labelText(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    // A missing label reads as "", so a loop can poll a text before its widget exists. An empty
    // result therefore does not tell an empty label from an absent one.
    return label ? std::string(label->get_text()) : "";
  }
  ImageMeasurementView* measurementView() {
    return test::findWidgetAs<ImageMeasurementView>(*window_, "image_measurement_view");
  }
  // The workspace once its assessment is loaded.
  AssessmentDetailScreen* loadedWorkspace() {
    auto* screen = test::findWidgetAs<AssessmentDetailScreen>(*window_, "assessment_detail_screen");
    // The frame has no assessmentId until the record has arrived, so this stays null while the
    // page is still loading. A tender's workspace goes by another widget name, and tests of
    // tenders wait for their own widgets.
    return screen && screen->frame().assessmentId ? screen : nullptr;
  }

  // The tender's files as the application lists them.
  std::vector<std::shared_ptr<AssessmentFile>> tenderFiles() {
    const auto client = runUntilComplete(container_.future(httpClientProvider), kBound);
    // Keeps the order of the listing, which the test of all file kinds relies on when it pairs
    // files with its cases.
    return runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles(kTender), kBound).files;
  }
  // `file` in the file viewer as the tender's Measure tab opens it, filling a window `width` wide.
  FileViewer& openInFileViewer(std::shared_ptr<AssessmentFile> file, int width, int page = 0) {
    // Replacing window_ destroys the viewer of an earlier call, so a reference from that call must
    // not be used any more.
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    auto* root = Gtk::make_managed<Gtk::Overlay>();
    // page counts from 0, so 3 opens a workbook at its fourth sheet. The names callback stores
    // into sheetNames_, which keeps the last list it was given: for a file that reports no sheets
    // it still holds those of the file before.
    auto* viewer = Gtk::make_managed<FileViewer>(FileViewer::assessmentFile(
        kTender, page, std::move(file), [] {}, [](int) {},
        [this](const std::vector<std::string>& names) { sheetNames_ = names; }, [](int) {}));
    root->add(*viewer);
    window_->add(*root);
    window_->show_all();
    return *viewer;
  }

  static constexpr const char* kTender = "asm-1007";
  // Declared first and so destroyed last: the container and the window go while the backend is
  // still there.
  devbackend::DevBackend backend_{{.seedDir = TESSAREL_DEV_BACKEND_SEED}};
  std::vector<std::string> sheetNames_;
  platform::ProviderContainer container_;
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(DemoWorkspaceTest, TheDashboardListsTheRecentAssessmentsAndACardOpensItsWorkspace) {
  show("/dashboard");
  for (const char* id : {"asm-1001", "asm-1002", "asm-1003", "asm-1004", "asm-1005"}) {
    ASSERT_TRUE(runLoopUntil([&] { return find(std::string("assessment_grid_") + id) != nullptr; }, kBound)) << id;
  }
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_dashboard"));
  test::findWidgetAs<AssessmentCard>(*window_, "assessment_grid_asm-1004")->open();
  // The card hands the workspace the record it shows.
  ASSERT_TRUE(
      runLoopUntil([&] { return container_.read(authRouterProvider)->location() == "/assessments/asm-1004"; }, kBound));
  // Waits for the images as well as for the record. A workspace without images shows the upload
  // body and no header tabs, and the desktop checks below would fail on that passing state.
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() && loadedWorkspace()->frame().imageCount == 5; }, kBound));
  const WorkspaceFrame& rapid = loadedWorkspace()->frame();
  EXPECT_TRUE(rapid.isBasic);
  EXPECT_TRUE(rapid.canEdit) << "the demo user owns it";
  // The demo user may edit, so it is the basic category that takes the run command away.
  EXPECT_FALSE(rapid.run);
  EXPECT_EQ(rapid.body, WorkspaceBody::desktop);
  ASSERT_NE(find("assessment_header_tab_bar"), nullptr) << "the desktop tabs of a workspace with images";
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_workspace"));
}

TEST_F(DemoWorkspaceTest, TheTendersOpenAtTheStageTheirFilesAndSummaryGiveThem) {
  show("/assessments/tender-2002");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("export_button") != nullptr; }, kBound)) << "loaded";
  // The Overview takes its face once the workspace around it is laid out.
  EXPECT_TRUE(test::runLoopUntil([this] { return find("guided_create_card") != nullptr; }, kBound)) << "no files yet";

  container_.read(authRouterProvider)->go("/assessments/tender-2001");
  // Waits for the last of the five chips, so that the loop below can read all of them without
  // waiting again.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("guided_file_chip_label_4") != nullptr; }, kBound));
  const char* chips[] = {"Ready", "Ready", "Indexing", "Queued", "Failed"};
  for (int i = 0; i < 5; ++i) {
    const auto* chip = test::findWidgetAs<Gtk::Label>(*window_, "guided_file_chip_label_" + std::to_string(i));
    ASSERT_NE(chip, nullptr);
    EXPECT_EQ(chip->get_text(), chips[i]) << i;
  }
  // The fifth file is the failed one, and its retry is there only because this user may change the
  // tender.
  EXPECT_TRUE(find("guided_file_retry_4")) << "the demo owns the tender";

  container_.read(authRouterProvider)->go("/assessments/tender-2003");
  ASSERT_TRUE(test::runLoopUntil([this] { return find("overview_summary_view") != nullptr; }, kBound));
  EXPECT_TRUE(find("overview_desktop"));
}

TEST_F(DemoWorkspaceTest, TheTendersNarrowMenuListsItsCommands) {
  // 767 is the widest window that still counts as narrow; one pixel more would give the desktop
  // header without this menu.
  show("/assessments/tender-2001", 767);
  ASSERT_TRUE(test::runLoopUntil([this] { return find("guided_pipeline_card") != nullptr; }, kBound));
  // The menu of the header as the loaded tender gives it, once its work has settled.
  for (int round = 0; round < 3; ++round) test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  // Looked up only after the loop has run dry: the header can be rebuilt while the tender's data
  // arrives, and an older pointer would then be dead.
  auto* menu = test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_menu");
  ASSERT_NE(menu, nullptr) << "the narrow header";
  menu->clicked();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("assessment_header_menu_entries") != nullptr; }, kBound));
  for (const char* entry : {"run", "snapshots", "refresh", "report", "edit"}) {
    EXPECT_TRUE(find(std::string("assessment_header_menu_") + entry)) << entry;
  }
  EXPECT_TRUE(test::saveScreenshot(*window_, "tender_menu_767"));
}

TEST_F(DemoWorkspaceTest, TheDetailsTabListsTheLineItems) {
  show("/assessments/asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return find("line_item_row_li-1001-01") != nullptr; }, kBound));
  auto* list = dynamic_cast<HierarchicalLineItemsList*>(find("hierarchical_line_items_list"));
  ASSERT_TRUE(list);
  const std::vector<std::string>& nodes = list->state().outlineNodeIds();
  EXPECT_NE(std::find(nodes.begin(), nodes.end(), "li-1001-27"), nodes.end()) << "groups three deep reach the outline";
  EXPECT_TRUE(find("line_item_outline_node_sheet_button")) << "embedded in the page, the list opens it in a sheet";
  auto* viewer = dynamic_cast<ImageViewer*>(find("image_viewer"));
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->boxState().items().size(), 2u) << "the first image's two damage boxes";
  // Searched below the viewer and not in the whole window, since the page has other photos too.
  // The widget is there at once; its picture arrives later, hence the wait that follows.
  auto* picture = test::findWidgetAs<CachedS3Image>(*viewer, "cached_s3_image");
  ASSERT_TRUE(picture);
  EXPECT_TRUE(runLoopUntil([&] { return static_cast<bool>(picture->picture()); }, kBound))
      << "the stored photo from the development backend";
  EXPECT_TRUE(find("line_item_warnings_filter"));
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  // The page scrolls the list into view below the viewer.
  Gtk::Widget* page = find("hierarchical_line_items_list");
  while (page && !dynamic_cast<Gtk::ScrolledWindow*>(page)) page = page->get_parent();
  ASSERT_TRUE(page);
  const Glib::RefPtr<Gtk::Adjustment> scrolled = static_cast<Gtk::ScrolledWindow*>(page)->get_vadjustment();
  // The largest value an adjustment takes is its upper end less one page, so this is the very
  // bottom. Were the content no taller than the view, the value would stay 0, which the check
  // after the painted frame rules out.
  scrolled->set_value(scrolled->get_upper() - scrolled->get_page_size());
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_GT(scrolled->get_value(), 0) << "the page scrolls";
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_line_items"));
}

TEST_F(DemoWorkspaceTest, TheLineItemsAreReviewedStepByStepAndTheApprovalsComeBackFromTheBackend) {
  show("/assessments/asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return find("line_item_row_li-1001-01") != nullptr; }, kBound));
  auto* list = dynamic_cast<HierarchicalLineItemsList*>(find("hierarchical_line_items_list"));
  ASSERT_TRUE(list);
  ASSERT_TRUE(list->reviewToggle().get_visible()) << "the demo user may edit asm-1001";
  list->reviewToggle().clicked();
  ASSERT_TRUE(runLoopUntil([&] { return list->reviewHeader().get_mapped(); }, kBound));
  // Keeps whatever follows "Step 1", so the test does not depend on the number of steps: a text of
  // "Step 1 of 4" would leave " of 4", and the later checks expect "Step 2 of 4" and "Step 1 of
  // 4".
  const std::string steps = list->reviewHeader().stepText().substr(std::string("Step 1").size());
  EXPECT_EQ(list->reviewHeader().stepText(), "Step 1" + steps);
  // "0/3 reviewed " is 13 characters long; the rest of the line is left open.
  EXPECT_EQ(list->reviewHeader().infoText().substr(0, 13), "0/3 reviewed ");
  test::findWidgetAs<Gtk::Button>(*window_, "review_mark_next")->clicked();
  EXPECT_EQ(list->reviewHeader().stepText(), "Step 2" + steps) << "the next step shows before the edit is answered";
  // Searches the list's current tree on each call. A reload replaces the items, so a pointer taken
  // before the edit would go on showing the old approval.
  const auto approved = [&](const char* id) {
    const std::shared_ptr<LineItem> item = LineItemsComponents::findLineItemByUid(list->state().lineItems(), id);
    return item && !item->approvedBy.empty();
  };
  ASSERT_TRUE(runLoopUntil([&] { return approved("li-1001-02") && approved("li-1001-04"); }, kBound))
      << "the reloaded tree carries the approvals";
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  // The page scrolls the list's top, its review header, into view.
  Gtk::Widget* page = list;
  while (page && !dynamic_cast<Gtk::ScrolledWindow*>(page)) page = page->get_parent();
  ASSERT_TRUE(page);
  auto* scroller = static_cast<Gtk::ScrolledWindow*>(page);
  int x = 0;
  int y = 0;
  // Gives the list's top in the coordinates of the scrolled content, which is the value the
  // adjustment needs to bring it to the upper edge.
  ASSERT_TRUE(list->translate_coordinates(*scroller->get_child(), 0, 0, x, y));
  const Glib::RefPtr<Gtk::Adjustment> scrolled = scroller->get_vadjustment();
  EXPECT_TRUE(runLoopUntil(
      [&] {
        // Set again on each round, because the adjustment cuts a value down to its present range.
        // Until the page has been laid out at its full height that range may still be too small.
        scrolled->set_value(y);
        return scrolled->get_value() > 0;
      },
      kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_line_items_review"));
  test::findWidgetAs<Gtk::Button>(*window_, "review_prev")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return list->reviewHeader().stepText() == "Step 1" + steps; }, kBound));
  // Going back does not undo anything: the first step that read 0/3 now reads 3/3.
  EXPECT_EQ(list->reviewHeader().infoText().substr(0, 13), "3/3 reviewed ");
}

TEST_F(DemoWorkspaceTest, TheTableViewShowsTheLineItemsAsAGridWhoseEditGoesToTheBackend) {
  // Tall enough for the grid's rows under the todo banner.
  show("/assessments/asm-1001", 1280, 1000);
  ASSERT_TRUE(runLoopUntil([&] { return find("line_item_row_li-1001-01") != nullptr; }, kBound));
  auto* list = dynamic_cast<HierarchicalLineItemsList*>(find("hierarchical_line_items_list"));
  auto* toggle = dynamic_cast<Gtk::ToggleButton*>(find("line_item_display_mode"));
  ASSERT_TRUE(list && toggle);
  EXPECT_EQ(std::string(toggle->get_label()), "Table view");
  toggle->set_active(true);
  ASSERT_TRUE(runLoopUntil([&] { return find("line_item_table_li-1001-01_name") != nullptr; }, kBound));
  auto* table = dynamic_cast<LineItemTable*>(find("line_item_table"));
  ASSERT_TRUE(table);
  // Gives nothing both for an item that is not in the tree and for one without a quantity. It
  // reads the list's tree and not the grid, so it shows what the list has been given.
  const auto quantityOf = [&](const char* id) {
    const std::shared_ptr<LineItem> item = LineItemsComponents::findLineItemByUid(list->state().lineItems(), id);
    return item ? item->quantity : std::nullopt;
  };
  // Fixes the starting value, so that the 3 awaited later can only come from the edit.
  ASSERT_EQ(quantityOf("li-1001-03"), 2);
  // The cell exists only while its group is open. The group is expanded only when needed, as a
  // second click on an open one would close it.
  if (!find("line_item_table_li-1001-03_quantity")) {
    dynamic_cast<Gtk::Button*>(find("line_item_table_li-1001-01_expand"))->clicked();
    ASSERT_TRUE(runLoopUntil([&] { return find("line_item_table_li-1001-03_quantity") != nullptr; }, kBound));
  }
  const std::shared_ptr<LineItem> scaffold =
      LineItemsComponents::findLineItemByUid(list->state().lineItems(), "li-1001-03");
  (void)table->state().activateCell(scaffold, LineItemTableField::quantity);
  // Activating the cell swaps in an entry on a later turn of the loop, so the editor has to be
  // awaited before text can be set.
  ASSERT_TRUE(runLoopUntil([&] { return find("line_item_table_editor_li-1001-03_quantity") != nullptr; }, kBound));
  dynamic_cast<Gtk::Entry*>(find("line_item_table_editor_li-1001-03_quantity"))->set_text("3");
  // Commits through the table's state, which stands in for leaving the cell by keyboard or
  // pointer. The wait that follows needs the new quantity in the list's tree.
  ASSERT_TRUE(table->state().commitActive());
  EXPECT_TRUE(runLoopUntil([&] { return quantityOf("li-1001-03") == 3; }, kBound)) << "the reloaded tree has it";
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_line_item_table"));
  toggle->set_active(false);
  EXPECT_TRUE(runLoopUntil([&] { return find("line_item_row_li-1001-01") != nullptr; }, kBound)) << "the cards again";
}

TEST_F(DemoWorkspaceTest, TheDetailsTabOpensTheDamageDetailsTheCodeComplianceAndTheAuthenticityOfAPhoto) {
  show("/assessments/asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr && find("image_viewer") != nullptr; }, kBound));
  AssessmentDetailController& controller = container_.notifier(assessmentDetailControllerProvider("asm-1001"));
  // The photo is found by id and selected through the controller, so the test does not depend on
  // the order of the thumbnails. dmg-3 appears among the chips only once this photo is selected.
  std::shared_ptr<AssessmentImage> ceiling;
  for (const auto& image : controller.current().images) {
    if (image->id == "im1001-2") ceiling = image;
  }
  ASSERT_TRUE(ceiling);
  runUntilComplete(controller.selectImage(ceiling), kBound);
  ASSERT_TRUE(runLoopUntil([&] { return !test::damageChipName(*window_, "dmg-3").empty(); }, kBound));
  // A chip is named by its place, for instance "damage_tag_0", and that can change with the photo.
  // The name is therefore looked up by the item's id, and the names of the chip's own buttons are
  // built from it.
  const std::string chip = test::damageChipName(*window_, "dmg-3");
  ASSERT_TRUE(test::tapDamageChip(*window_, "dmg-3"));
  // The stained ceiling's own line items are edged in its colour in the list below.
  auto* list = test::findWidgetAs<HierarchicalLineItemsList>(*window_, "hierarchical_line_items_list");
  ASSERT_TRUE(list);
  EXPECT_TRUE(runLoopUntil(
      [&] {
        // Compared as a whole set: a highlight too many fails as well as one too few.
        return list->highlights() == std::set<std::string>{"li-1001-12", "li-1001-13", "li-1001-14", "li-1001-15"};
      },
      kBound));
  const auto text = [&](const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : std::string();
  };

  ASSERT_TRUE(runLoopUntil([&] { return find(chip + "_details") != nullptr; }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, chip + "_details")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("damage_details_dialog") != nullptr; }, kBound));
  EXPECT_EQ(text("damage_details_title"), "Water-stained plasterboard ceiling");
  EXPECT_EQ(text("damage_details_row_0_description"),
            "Replace the water-stained plasterboard ceiling and the sagging ceiling sheet near cornice");
  test::findWidgetAs<Gtk::Button>(*window_, "damage_details_close")->clicked();
  // The dialog must be gone before the next one is opened; otherwise later lookups by name could
  // meet two dialogs at once.
  ASSERT_TRUE(runLoopUntil([&] { return find("damage_details_dialog") == nullptr; }, kBound));

  // This button belongs to the details panel that the tap on the chip opened, not to the dialog
  // just closed.
  ASSERT_TRUE(runLoopUntil([&] { return find("damage_item_details_compliance") != nullptr; }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "damage_item_details_compliance")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("code_compliance_dialog") != nullptr; }, kBound));
  EXPECT_EQ(text("code_compliance_tab_0"), "General (3)");
  EXPECT_EQ(text("code_compliance_tab_1"), "Damage Items (2)");
  EXPECT_EQ(text("code_compliance_tab_2"), "Scope Items (2)");
  EXPECT_EQ(text("code_compliance_card_1_1_count"), "2 instances");
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_code_compliance"));
  test::findWidgetAs<Gtk::Button>(*window_, "code_compliance_close")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("code_compliance_dialog") == nullptr; }, kBound));

  // Unlike the two dialogs before, this one is opened from the viewer and speaks of the selected
  // photo, not of the damage item.
  auto* verify = test::findWidgetAs<Gtk::Button>(*window_, "image_viewer_authenticity");
  ASSERT_TRUE(verify);
  verify->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("image_authenticity_dialog") != nullptr; }, kBound));
  EXPECT_EQ(text("image_authenticity_score"), "82%");
  EXPECT_EQ(text("image_authenticity_verdict"), "Possibly Altered");
  test::findWidgetAs<Gtk::Button>(*window_, "image_authenticity_close")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("image_authenticity_dialog") == nullptr; }, kBound));
}

TEST_F(DemoWorkspaceTest, ADrawnBoxBecomesADamageItemWhoseDetailsEditAndDeleteGoThroughTheirOwnDialogs) {
  show("/assessments/asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr && find("image_viewer") != nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  const auto text = [&](const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : std::string();
  };
  // Waits for the button first, since the page is rebuilt after many of these steps. The ASSERT
  // inside returns from the lambda only; the test itself goes on to its next line.
  const auto press = [&](const std::string& name) {
    ASSERT_TRUE(runLoopUntil([&] { return find(name) != nullptr; }, kBound)) << name;
    test::findWidgetAs<Gtk::Button>(*window_, name)->clicked();
  };
  // Looks through all toasts on screen at each poll, because a toast is gone again after a while
  // and another may be shown beside it.
  const auto toasted = [&](const std::string& wanted) {
    return runLoopUntil(
        [&] {
          const std::vector<std::string> shown = test::toastTexts(*window_);
          return std::find(shown.begin(), shown.end(), wanted) != shown.end();
        },
        kBound);
  };
  // Points into the backend's own store. What is needed later is copied out before the record is
  // edited or deleted, as done with the id below.
  const auto storedByName = [&](const std::string& name) -> const Json* {
    const std::vector<const Json*> found = backend_.store().select("damageItems", {{"name", Json(name)}});
    return found.empty() ? nullptr : found.front();
  };

  // Box mode, then a box from (10, 20) to (35.5, 30) in percent of the photo.
  press("main_content_box_toggle");
  // The toggle rebuilds the page: its new viewer is in box mode.
  ImageViewer* viewer = nullptr;
  // Assigned inside the loop, so that viewer ends up as the rebuilt widget and not as the one that
  // was destroyed with the old page.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        viewer = dynamic_cast<ImageViewer*>(find("image_viewer"));
        return viewer && viewer->boxState().boxCreationMode();
      },
      kBound));
  // The drag is given in pixels of a picture drawn 1000 by 1000, which makes ten pixels one
  // percent: 100 and 355 become 10 and 35.5, and 200 and 300 become 20 and 30. The size shown is
  // the difference, 35.5 - 10 = 25.5 by 30 - 20 = 10.
  viewer->boxState().dragStart({100, 200}, 1000, 1000);
  viewer->boxState().dragUpdate({355, 300}, 1000, 1000);
  viewer->boxState().dragEnd(1000, 1000);
  ASSERT_TRUE(runLoopUntil([&] { return find("damage_item_input_dialog") != nullptr; }, kBound));
  EXPECT_EQ(text("damage_item_input_dialog_area"), "Area: 25.5% \u00d7 10.0%");
  test::findWidgetAs<Gtk::Entry>(*window_, "damage_item_input_dialog_name")->set_text("Chipped gutter bracket");
  (void)test::findWidgetAs<DamageItemInputDialog>(*window_, "damage_item_input_dialog")
      ->descriptionController()
      .setMarkdown("The bracket lost a corner");
  press("damage_item_input_dialog_confirm");
  ASSERT_TRUE(toasted("Damage item \"Chipped gutter bracket\" created successfully"));
  // The toast reports that the item was created, so by now the record can be expected in the store
  // without another wait.
  const Json* stored = storedByName("Chipped gutter bracket");
  ASSERT_TRUE(stored);
  // Stored as two corners, left, top, right, bottom, and not as a corner with a size: the last two
  // numbers are 35.5 and 30, not 25.5 and 10.
  EXPECT_EQ((*stored)["boundingBox"], Json::parse("[10, 20, 35.5, 30]"));
  EXPECT_EQ((*stored)["isChecked"], Json(true));
  const std::string id = (*stored)["id"].get<std::string>();

  // Its chip shows its id, payout and type, and opens its details in the panel.
  ASSERT_TRUE(runLoopUntil([&] { return !test::damageChipName(*window_, id).empty(); }, kBound));
  const std::string chip = test::damageChipName(*window_, id);
  EXPECT_EQ(text(chip + "_pill"), "UNKNOWN");
  EXPECT_EQ(text(chip + "_type"), "Type: impact");
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  // The row's own picture is an extra: the test does not fail when that container is absent.
  if (Gtk::Widget* row = find("damage_tag_row")) {
    EXPECT_TRUE(test::saveScreenshot(*row, "demo_damage_chip_row"));
  }
  ASSERT_TRUE(test::tapDamageChip(*window_, id));
  ASSERT_TRUE(runLoopUntil([&] { return find("damage_item_details") != nullptr; }, kBound));
  EXPECT_EQ(text("damage_item_details_id"), "ID: " + id);
  EXPECT_EQ(text("damage_item_details_heading"), "Impact") << "no type chosen opens as Impact";
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_damage_item_details"));

  // The chip's edit opens the input dialog on the item.
  press(chip + "_edit");
  ASSERT_TRUE(runLoopUntil([&] { return find("damage_item_input_dialog") != nullptr; }, kBound));
  // The name in the field shows that the dialog was opened for this item, since the same dialog is
  // used empty for a new one. Cancelling leaves the record as it was, and the delete below still
  // finds it by name.
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "damage_item_input_dialog_name")->get_text(),
            "Chipped gutter bracket");
  press("damage_item_input_dialog_cancel");
  ASSERT_TRUE(runLoopUntil([&] { return find("damage_item_input_dialog") == nullptr; }, kBound));

  // The chip's delete asks with the damage item's own question.
  press(chip + "_delete");
  ASSERT_TRUE(runLoopUntil([&] { return find("delete_damage_item_dialog") != nullptr; }, kBound));
  EXPECT_EQ(text("delete_damage_item_dialog_title"), "Delete Damage Item");
  EXPECT_EQ(text("delete_damage_item_dialog_name"), "Chipped gutter bracket");
  press("delete_damage_item_dialog_delete");
  ASSERT_TRUE(toasted("Issue deleted successfully"));
  EXPECT_FALSE(storedByName("Chipped gutter bracket"));

  // The seeded ridge capping keeps its raw "Plumbing" compliance category.
  ASSERT_TRUE(test::tapDamageChip(*window_, "dmg-1"));
  ASSERT_TRUE(runLoopUntil([&] { return find("damage_item_details_compliance_2_category") != nullptr; }, kBound));
  // The category is shown in capitals but not translated: "Plumbing" in the seed becomes
  // "PLUMBING".
  EXPECT_EQ(text("damage_item_details_compliance_2_category"), "PLUMBING");

  // "Edit Metadata" on the photo's tile.
  auto* tile = find("image_tile_im1001-1");
  ASSERT_TRUE(tile);
  // The tiles' short ids tell the photos apart.
  std::set<std::string> uids;
  int tiles = 0;
  // Tries the six photos of the assessment and passes over those that have no tile at the moment.
  // At least two tiles are needed, or the comparison of their ids would prove nothing.
  for (int n = 1; n <= 6; ++n) {
    Gtk::Widget* each = find("image_tile_im1001-" + std::to_string(n));
    auto* uid = each ? test::findWidgetAs<Gtk::Label>(*each, "image_tile_uid_text") : nullptr;
    if (!uid) continue;
    ++tiles;
    uids.insert(uid->get_text());
  }
  EXPECT_GE(tiles, 2);
  EXPECT_EQ(static_cast<int>(uids.size()), tiles) << "two photos show the same id";
  auto* menu = test::findWidgetAs<ImageActionMenuButton>(*tile, "image_tile_menu");
  ASSERT_TRUE(menu);
  menu->clicked();
  // The entry is activated directly and not through the pointer. That does not take the open menu
  // down, so popdown() follows; otherwise the popup would stay over the dialog.
  for (Gtk::Widget* item : menu->menu()->get_children()) {
    if (item->get_name() == "image_tile_menu_edit") dynamic_cast<Gtk::MenuItem*>(item)->activate();
  }
  menu->menu()->popdown();
  ASSERT_TRUE(runLoopUntil([&] { return find("edit_image_metadata_dialog") != nullptr; }, kBound));
  EXPECT_EQ(text("edit_image_metadata_dialog_title"), "Edit Image Metadata");
  press("edit_image_metadata_dialog_cancel");
  ASSERT_TRUE(runLoopUntil([&] { return find("edit_image_metadata_dialog") == nullptr; }, kBound));
}

TEST_F(DemoWorkspaceTest, TheSeedHasAnAssessmentWithoutImagesAndTheTodosOfTheFirst) {
  show("/assessments/asm-1005");
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr; }, kBound));
  EXPECT_EQ(loadedWorkspace()->frame().body, WorkspaceBody::emptyUpload);
  ASSERT_TRUE(runLoopUntil([&] { return find("image_upload_drop_zone") != nullptr; }, kBound));
  EXPECT_TRUE(find("empty_state_upload_widget"));
  container_.read(authRouterProvider)->go("/assessments/asm-1001");
  // Checks the id as well, because the page of asm-1005 can still be in the window while the new
  // one slides in.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        return loadedWorkspace() && loadedWorkspace()->assessmentId() == "asm-1001" &&
               loadedWorkspace()->showsTodosTab();
      },
      kBound));
  EXPECT_EQ(loadedWorkspace()->tabController()->length(), 10);
  EXPECT_EQ(loadedWorkspace()->frame().imageCount, 6u);

  // The banner counts the open todos and opens the Todos tab; a card opens its todo.
  ASSERT_TRUE(runLoopUntil([&] { return find("assessment_todo_banner_text") != nullptr; }, kBound));
  EXPECT_EQ(std::string(dynamic_cast<Gtk::Label*>(find("assessment_todo_banner_text"))->get_text()),
            "5 assessment todos need attention");
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  ASSERT_TRUE(test::clickInWindow(*find("AssessmentTodoBanner")));
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace()->tabController()->index() == 1; }, kBound));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        Gtk::Widget* card = find("todo_card_todo-1001-1");
        return card && card->get_mapped();
      },
      kBound));
  // The tab slides in, and its cards are built again on each change of the todos: the card is looked up afresh and
  // clicked once it stays where it is between two frames.
  int lastX = -1;
  ASSERT_TRUE(runLoopUntil(
      [&] {
        if (!test::waitForPaintedFrame(*window_)) return false;
        Gtk::Widget* card = find("todo_card_todo-1001-2");
        int x = 0;
        int y = 0;
        if (!card || !card->translate_coordinates(*window_, 0, 0, x, y)) return false;
        // Stores the new position and compares the one before with it. Positions of 300, 120, 0, 0
        // give false three times and true at the fourth frame: the card has stood still for two
        // frames running.
        return std::exchange(lastX, x) == x;
      },
      kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_assessment_todos"));
  // A click that lands while the cards are built again once more is lost with its card: the card is looked up and
  // clicked again until its dialog opens.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        Gtk::Widget* card = find("todo_card_todo-1001-2");
        // Clicks only while the dialog is absent, so an open dialog is never clicked again. The
        // inner wait gives one click three seconds to take effect before the card is looked up
        // anew.
        if (card && find("assessment_todo_dialog_title") == nullptr) test::clickInWindow(*card);
        return runLoopUntil([&] { return find("assessment_todo_dialog_title") != nullptr; }, std::chrono::seconds(3));
      },
      kBound));
  // Waits on the dialog and not on the window, so that the screenshot has the dialog's own content
  // painted.
  ASSERT_TRUE(test::waitForPaintedFrame(*find("assessment_todo_dialog")));
  EXPECT_NE(find("assessment_todo_dependency_0"), nullptr) << "its prerequisite";
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_assessment_todo_dialog"));
}

TEST_F(DemoWorkspaceTest, TheKitchenPhotoListsTheItemsOfAllThreeKitchenPhotosButNotTheOneOnAFile) {
  show("/assessments/asm-1003");
  // The rows below the viewport are not bound (the photo above them fills it once an earlier test cached it): what
  // is listed is the column's visible items.
  MainContent* column = nullptr;
  // Reads column at the time of the call. It is captured by reference and set in the loop below,
  // so listed() must not be called before column has been checked for null.
  const auto listed = [&](const std::string& id) {
    const auto& items = column->visibleItems();
    return std::any_of(items.begin(), items.end(), [&](const auto& item) { return item->id == id; });
  };
  ASSERT_TRUE(runLoopUntil(
      [&] {
        column = test::findWidgetAs<MainContent>(*window_, "main_content");
        return column && listed("li-1003-04");
      },
      kBound));
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  // Fetched again after the slide, since the page may have been rebuilt and the earlier pointer
  // would be stale.
  column = test::findWidgetAs<MainContent>(*window_, "main_content");
  ASSERT_TRUE(column);
  auto* title = test::findWidgetAs<Gtk::Label>(*window_, "main_content_title");
  ASSERT_TRUE(title);
  EXPECT_EQ(title->get_text(), " Kitchen  (All items in this location)");
  for (const char* id : {"li-1003-01", "li-1003-04", "li-1003-08"}) EXPECT_TRUE(listed(id)) << id;
  // This must come after the wait for li-1003-04: on a list not yet loaded it would hold for the
  // wrong reason.
  EXPECT_FALSE(listed("li-1003-09")) << "the item on a file";
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_details_asm-1003"));
}

TEST_F(DemoWorkspaceTest, TheNavigationOpensTheReportsHubWithTheDemosSeededReports) {
  show("/dashboard", 1440);
  ASSERT_TRUE(runLoopUntil([&] { return find("navigation_sidebar_item_/reports") != nullptr; }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "navigation_sidebar_item_/reports")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("report_grid_0x5eed0001") != nullptr; }, kBound));
  // Checked without waiting, as these cards belong to the same list as the first one.
  for (const char* id : {"0x5eed0003", "0x5eed0004", "0x5eed0006", "0x5eed0007"}) {
    EXPECT_NE(find(std::string("report_grid_") + id), nullptr) << id;
  }
  EXPECT_EQ(find("report_grid_0x5eed0005"), nullptr) << "the archived one is hidden";
  ASSERT_TRUE(runLoopUntil([&] { return find("reports_hub_scope_selector") != nullptr; }, kBound))
      << "the colleague's reports make a team list";
  ASSERT_TRUE(runLoopUntil([&] { return find("reports_hub_create_button") != nullptr; }, kBound))
      << "the demo user may create reports";
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_reports_hub"));

  test::findWidgetAs<Gtk::Button>(*window_, "reports_hub_create_button")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("new_report_dialog_name") != nullptr; }, kBound));
  test::findWidgetAs<Gtk::Entry>(*window_, "new_report_dialog_name")->set_text("Gutter survey");
  test::findWidgetAs<Gtk::Button>(*window_, "new_report_dialog_create")->clicked();
  // The backend chooses the new report's id, so only the beginning of the location can be checked.
  ASSERT_TRUE(
      runLoopUntil([&] { return container_.read(authRouterProvider)->location().starts_with("/reports/0x"); }, kBound))
      << "the new report opens, not " << container_.read(authRouterProvider)->location();
}

TEST_F(DemoWorkspaceTest, TheMeasurePageShowsTheSelectedPhotoWithItsToolbarAndTheChatReadsItsMeasurements) {
  show("/assessments/asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return find("assessment_header_tab_measure") != nullptr; }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_tab_measure")->clicked();
  // Drawable means visible and mapped: the view can exist earlier, while its tab is not the one
  // shown.
  ASSERT_TRUE(runLoopUntil([&] { return measurementView() && measurementView()->get_is_drawable(); }, kBound));
  ImageMeasurementView& view = *measurementView();
  // The photo's size is known only when this future completes; the measurements below need it.
  runUntilComplete(view.sizeResolution(), kBound);
  ASSERT_TRUE(view.state().imageSize()) << "the seed's stored photo gives the size";
  EXPECT_EQ(view.state().imageSize()->width, 480);
  ASSERT_NE(view.toolbar(), nullptr);
  EXPECT_EQ(view.toolbar()->get_name(), "measurement_toolbar");
  EXPECT_FALSE(find("measurements_tab_loading"));
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  test::pumpEvents();
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_measure_asm-1001"));

  ASSERT_TRUE(runLoopUntil([&] { return view.state().viewSize().has_value(); }, kBound));
  // The chat reaches the measurements through this adapter and not through the view. The test
  // keeps the pointer on purpose, to ask it again after the page is gone.
  auto adapter = std::dynamic_pointer_cast<const AssessmentChatAdapter>(
      container_.read(chatAdapterRegistryProvider)->maybeAdapterFor("asm-1001"));
  ASSERT_TRUE(adapter && adapter->context().annotationsGetter);
  // The saved annotations are put back asynchronously; before this, the getter could answer with
  // fewer than the two expected.
  ASSERT_TRUE(runLoopUntil([&] { return view.state().historyLoaded(); }, kBound));
  const auto restored = adapter->context().annotationsGetter();
  ASSERT_TRUE(restored) << "the photo's saved line and rectangle are back";
  EXPECT_EQ(restored->size(), 2u);
  EXPECT_EQ(view.state().agentAnnotations().size(), 2u) << "the agent's line and rectangle are its own layer";
  // The line is put on the painter directly and not drawn with the pointer, so the state has to be
  // told by drawableCreated() that something new is there.
  view.state().painter().painterController()->addDrawables({std::make_shared<const LineDrawable>(
      Point2D{40, 40}, 120, Paint{.color = Color{0xFFEF4444}, .strokeWidth = 3, .style = PaintStyle::stroke}, 0)});
  view.state().drawableCreated();
  // Asked again after the drawing, since the first answer describes the moment it was given: two
  // restored annotations and the new one make three.
  const auto annotations = adapter->context().annotationsGetter();
  ASSERT_TRUE(annotations);
  EXPECT_EQ(annotations->size(), 3u) << "the new line goes with a chat message";

  container_.read(authRouterProvider)->go("/dashboard");
  ASSERT_TRUE(runLoopUntil([&] { return !loadedWorkspace() && !sliding(*window_); }, kBound));
  test::pumpEvents();
  // The adapter outlives the view, because the test still holds it. Its getter must notice that
  // the view is gone and return nothing instead of reaching into it.
  EXPECT_FALSE(adapter->context().annotationsGetter()) << "the kept adapter reads nothing of the gone view";

  // The line drawn just before the page closed is saved on close, and the photo opens with it again.
  const auto storedAnnotations = [this] {
    const Json* result = backend_.store().find("measurementResults", "0xmr1001");
    return result ? result->value("annotations", Json::array()).size() : 0;
  };
  // The save must have arrived before the page is opened again; otherwise the new page could load
  // the earlier two annotations and never show the third.
  ASSERT_TRUE(runLoopUntil([&] { return storedAnnotations() == 3; }, kBound));
  container_.read(authRouterProvider)->go("/assessments/asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return find("assessment_header_tab_measure") != nullptr; }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_tab_measure")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return measurementView() && measurementView()->state().historyLoaded(); }, kBound));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // The getter of the new view is polled, because the restored drawing may reach it after
        // historyLoaded() turns true.
        const auto reopened = measurementView()->state().getAnnotationsForChat();
        return reopened && reopened->size() == 3;
      },
      kBound));
}

TEST_F(DemoWorkspaceTest, AWorkspaceGoneWhileTheMeasurePagesPhotoIsReadShowsAndLogsNothingMore) {
  test::useTelemetryInThisTest();
  show("/assessments/asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return measurementView() != nullptr; }, kBound));
  // Kept apart from the view, so that it can still be waited for once the view is destroyed.
  platform::Future<void> resolution = measurementView()->sizeResolution();
  // The test is about a read that outlasts its page. Had it finished already, everything below
  // would pass without testing that.
  ASSERT_FALSE(resolution.isReady()) << "the photo is still being read";
  bool viewGone = false;
  // Called when the view is destroyed. It receives the address of viewGone, which therefore has to
  // live longer than the view; the returned pointer is not used.
  measurementView()->add_destroy_notify_callback(&viewGone, [](void* gone) -> void* {
    *static_cast<bool*>(gone) = true;
    return nullptr;
  });
  // Marks the end of the log so far: only messages added after the window is closed are examined.
  const std::size_t logged = test::bufferedLogMessages().size();
  window_.reset();
  ASSERT_TRUE(runLoopUntil([&] { return viewGone; }, kBound)) << "the window takes the workspace and its view with it";
  // Lets the read run to its end without a view, which is the moment at which a late toast or log
  // line would appear.
  runUntilComplete(resolution, kBound);
  test::pumpEvents();
  // The test's own window is gone, so a toast could only turn up in some other top-level window.
  for (Gtk::Window* shown : Gtk::Window::list_toplevels()) {
    EXPECT_EQ(test::findWidgetByName(*shown, "toast_text"), nullptr) << "nothing is shown";
  }
  // The workspace's other connections (the chat stream) may still log as they close; the photo must not.
  const std::vector<std::string> messages = test::bufferedLogMessages();
  for (std::size_t at = logged; at < messages.size(); ++at) {
    EXPECT_EQ(messages[at].find("image"), std::string::npos) << "nothing more is logged of the photo: " << messages[at];
  }
}

// The document viewer is not on a route of the workspace yet: it is shown here as the workspace will show it.
TEST_F(DemoWorkspaceTest, TheRoofPlansSecondPageShowsItsMeasurementsAndListsThemUnderItsButton) {
  const auto client = runUntilComplete(container_.future(httpClientProvider), kBound);
  const AssessmentFilesData files =
      runUntilComplete(AssessmentFilesApi(client).listAssessmentFiles("asm-1001"), kBound);
  // Picked by id, so the order of the files in the seed does not matter.
  std::shared_ptr<AssessmentFile> plan;
  for (const auto& file : files.files) {
    if (file->id == "file-1001-2") plan = file;
  }
  ASSERT_TRUE(plan);
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 800);
  auto* root = Gtk::make_managed<Gtk::Overlay>();
  window_->add(*root);
  // currentPage counts from 0, so 1 is the second page. pageOverlay() below counts from 1 and is
  // asked for page 2, which is the same page.
  DocumentViewerInputs inputs{.assessmentId = "asm-1001", .file = plan, .currentPage = 1};
  inputs.onPageChanged = [](int) {};
  inputs.services = DocumentViewerServices::from(container_, "asm-1001");
  inputs.container = &container_;
  // Owned here and not by its parent, so it must be taken out of root before it is deleted, as the
  // last two lines of the test do.
  auto viewer = std::make_unique<DocumentViewer>(inputs);
  root->add(*viewer);
  window_->show_all();
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // Ready means more than loaded here: the page count is known, the overlay of page 2 has
        // been fetched and no rendering is running that would change the picture later.
        return viewer->pageView() && viewer->pageView()->isReady() && viewer->pageCount() == 3 &&
               viewer->pageOverlay(2) && viewer->pageView()->rendersInFlight() == 0;
      },
      kBound));
  const std::shared_ptr<const PdfPageOverlayData> overlay = viewer->pageOverlay(2);
  // Three separate layers for one page: the user's annotations, the agent's and those from the
  // index.
  EXPECT_EQ(overlay->annotations.size(), 3u);
  EXPECT_EQ(overlay->agentAnnotations.size(), 2u);
  EXPECT_EQ(overlay->indexAnnotations.size(), 4u);
  EXPECT_TRUE(overlay->cadAnnotationIds.contains("0xan2301"));
  EXPECT_EQ(overlay->scaleDenominator, 100);
  EXPECT_FALSE(viewer->pageOverlay(1)) << "page 1 has no record";

  test::findWidgetAs<Gtk::Button>(*window_, "document_viewer_annotations")->clicked();
  // Collects the rows anew on each call, because highlighting a row can rebuild the list and leave
  // older row pointers dead.
  const auto rows = [this] {
    std::vector<AnnotationListItem*> found;
    if (auto* list = test::findWidgetAs<Gtk::Box>(*window_, "pdf_annotations_popover_list")) {
      for (Gtk::Widget* child : list->get_children()) {
        if (auto* row = dynamic_cast<AnnotationListItem*>(child)) found.push_back(row);
      }
    }
    return found;
  };
  // The five rows match the three annotations and the agent's two; the four of the index layer are
  // not among them.
  ASSERT_TRUE(runLoopUntil([&] { return rows().size() == 5; }, kBound));
  test::clickAt(*rows()[2]);
  ASSERT_TRUE(
      runLoopUntil([&] { return viewer->highlightedAnnotationIds() == std::set<std::string>{"0xan2101"}; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return rows().size() == 5; }, kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_pdf_page_2_measurements"));
  // The barrier lies behind the popover, and a click on it at a point outside the popover closes
  // it. The highlight chosen before is meant to remain for the second screenshot.
  test::clickAt(*find("overlay_dialog_barrier"), 20, 700);
  ASSERT_TRUE(runLoopUntil([&] { return !viewer->annotationsPopoverOpen(); }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return viewer->pageView()->rendersInFlight() == 0; }, kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_pdf_page_2_highlighted"));
  root->remove();
  viewer.reset();
}

// The widgets named `name` below `root`, in tree order (the images anchored in a text view too).
void collectNamed(Gtk::Widget& root, const std::string& name, std::vector<Gtk::Widget*>& found) {
  // Goes on below a match too, so a named widget inside another of the same name is found as well.
  if (root.get_name() == name) found.push_back(&root);
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) collectNamed(*child, name, found);
  }
}

// Whether a mapped label below `root` reads `text`.
bool showsLabel(Gtk::Widget& root, const std::string& text) {
  // A label that is not mapped does not count, for instance one on a hidden page. A label has no
  // children to search, so the answer is given at once.
  if (auto* label = dynamic_cast<Gtk::Label*>(&root)) return label->get_mapped() && label->get_text() == text;
  auto* container = dynamic_cast<Gtk::Container*>(&root);
  if (!container) return false;
  for (Gtk::Widget* child : container->get_children()) {
    if (showsLabel(*child, text)) return true;
  }
  return false;
}

// One seeded file of the tender: the kind it opens as, the width of its window and screenshot, when its content is
// in, and the labels it then shows.
struct TenderFileCase {
  const char* name;
  SupportedFileType kind;
  int width;
  const char* screenshot;
  std::function<bool(Gtk::Window&)> shown;
  std::vector<std::string> labels;
};

// The cases stand in the order in which the backend lists the tender's files, and the test checks
// the names one by one. A file added to the seed needs a case at the same place.
std::vector<TenderFileCase> tenderFileCases() {
  return {
      {"Existing reception.jpg",
       SupportedFileType::image,
       1280,
       "demo_tender_image",
       [](Gtk::Window& w) {
         auto* view = test::findWidgetAs<ImageFileViewer>(w, "image_file_viewer");
         // The loading check comes before the canvas lookup, whose result is used without a null
         // check.
         return view && !view->loading() && test::findWidgetByName(w, "image_file_viewer_canvas")->get_mapped();
       },
       {}},
      {"Finishes schedule.xlsx",
       SupportedFileType::xlsx,
       800,
       "demo_tender_spreadsheet_800",
       [](Gtk::Window& w) {
         auto* view = test::findWidgetAs<SpreadsheetViewer>(w, "spreadsheet_viewer");
         return view && !view->loader().loading() && view->grid().get_mapped();
       },
       {"FINISHES"}},
      {"Door hardware.csv",
       SupportedFileType::csv,
       800,
       "demo_tender_csv_800",
       [](Gtk::Window& w) {
         auto* view = test::findWidgetAs<SpreadsheetViewer>(w, "spreadsheet_viewer");
         return view && !view->loader().loading() && view->grid().get_mapped();
       },
       {"CSV"}},
      {"Scope notes.md",
       SupportedFileType::markdown,
       1280,
       "demo_tender_markdown",
       [](Gtk::Window& w) {
         auto* view = test::findWidgetAs<MarkdownFileViewer>(w, "markdown_file_viewer");
         // Both images have to be settled, which a picture that failed is as well as one that
         // loaded. One of the two ends as "Unable to display image", so waiting for two loaded
         // pictures would never end.
         std::vector<Gtk::Widget*> images;
         if (view) collectNamed(*view, "markdown_image", images);
         return view && !view->loading() && images.size() == 2 && static_cast<MarkdownImage*>(images[0])->settled() &&
                static_cast<MarkdownImage*>(images[1])->settled();
       },
       {"MD", "Unable to display image"}},
      {"RE: Site access.msg",
       SupportedFileType::msg,
       800,
       "demo_tender_email_800",
       [](Gtk::Window& w) {
         auto* view = test::findWidgetAs<MsgFileViewer>(w, "msg_file_viewer");
         return view && !view->loading() && test::findWidgetByName(w, "msg_file_viewer_subject");
       },
       {"RE: Site access", "From:", "To:", "CC:", "Date:", "Attachments (2)", "Induction checklist.txt", "1.5 KB",
        "Loading dock plan.pdf", "2.3 MB"}},
      {"Client brief.html",
       SupportedFileType::html,
       1280,
       "demo_tender_html",
       [](Gtk::Window& w) {
         auto* view = test::findWidgetAs<HtmlFileViewer>(w, "html_file_viewer");
         // The document and its interactive form come into being one after the other, so each step
         // is checked for null until the web view is there.
         InteractiveHtmlView* document = view && view->document() ? view->document()->interactive() : nullptr;
         return document && document->webView();
       },
       {"HTML"}},
      {"Walkthrough.wav",
       SupportedFileType::audio,
       1280,
       "demo_tender_audio",
       [](Gtk::Window& w) {
         auto* view = test::findWidgetAs<AudioFileViewer>(w, "audio_file_viewer");
         auto* duration = test::findWidgetAs<Gtk::Label>(w, "audio_player_bar_duration");
         // The length is known only once the recording has been read, so the text "00:05" doubles
         // as the sign that the player is ready.
         return view && !view->loading() && duration && duration->get_text() == "00:05";
       },
       {"WAV", "00:00", "00:05"}},
      {"Scope of works.docx",
       SupportedFileType::docx,
       1280,
       "demo_tender_word",
       [](Gtk::Window& w) {
         auto* document = test::findWidgetAs<DocxDocumentView>(w, "docx_document_view");
         Gtk::Widget* page = test::findWidgetByName(w, "docx_document_view_page_1");
         // More than one page and a mapped first page: the document has been laid out, not merely
         // parsed.
         return document && document->settled() && document->pageCount() > 1 && page && page->get_mapped();
       },
       {"DOCX"}},
      {"Ground floor plan.dxf",
       SupportedFileType::cad,
       1280,
       "demo_tender_cad",
       [](Gtk::Window& w) {
         auto* view = test::findWidgetAs<CadDrawingViewer>(w, "cad_drawing_viewer");
         platform::WebView* page = view && view->drawingView() ? view->drawingView()->webView() : nullptr;
         // Without a page there is nothing to ask yet; the caller polls again.
         if (page == nullptr) return false;
         // Drawn: the status line gone and the canvas holding more than its background.
         platform::Future<std::string> asking = page->callFunction(
             "const c = document.getElementById('drawing');"
             "if (!c || document.getElementById('status').textContent !== '' || c.width === 0) return 0;"
             "const data = c.getContext('2d').getImageData(0, 0, c.width, c.height).data;"
             "const seen = new Set();"
             "for (let i = 0; i < data.length; i += 4 * 89) seen.add(data[i] * 65536 + data[i + 1] * 256 + data[i + "
             "2]);"
             "return seen.size;",
             {});
         // The script samples one pixel in 89, four bytes each, packs red, green and blue into one
         // number and returns how many different ones it saw. "0" means the drawing is not ready
         // and "1" that only the background is there. The answer comes asynchronously, so this
         // check runs the main loop itself while the outer wait polls it.
         return runLoopUntil([&] { return asking.isReady(); }, kBound) && !asking.hasError() && asking.get() != "0" &&
                asking.get() != "1";
       },
       {"DXF"}},
  };
}

TEST_F(DemoWorkspaceTest, EveryFileOfTheTenderOpensInTheFileViewerAsItsKind) {
  // As the application starts: libmpv opens when the voice note first plays.
  platform::AudioPlaybackBackend::openOnFirstUse(&platform::AudioPlaybackBackend::dlopenNow);
  const std::vector<std::shared_ptr<AssessmentFile>> files = tenderFiles();
  const std::vector<TenderFileCase> cases = tenderFileCases();
  // The loop below uses one index for both lists, so their lengths must agree first.
  ASSERT_EQ(files.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const TenderFileCase& each = cases[i];
    ASSERT_EQ(files[i]->name.value_or(""), each.name);
    // Pictures cached for an earlier file, or by an earlier test, would hide a failure to load
    // from storage.
    SharedS3ImageCache::clear();
    FileViewer& viewer = openInFileViewer(files[i], each.width);
    EXPECT_EQ(viewer.fileType(), each.kind) << each.name;
    ASSERT_TRUE(runLoopUntil([&] { return each.shown(*window_); }, kBound)) << each.name << " did not open";
    test::pumpEvents();
    EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "file_viewer_toolbar_title")->get_text(), each.name);
    for (const std::string& label : each.labels) EXPECT_TRUE(showsLabel(*window_, label)) << each.name << ": " << label;
    switch (each.kind) {
      case SupportedFileType::xlsx: {
        const SpreadsheetLoader& sheets =
            test::findWidgetAs<SpreadsheetViewer>(*window_, "spreadsheet_viewer")->loader();
        EXPECT_EQ(sheetNames_, (std::vector<std::string>{"Finishes", "Rates", "Programme", "Summary"}));
        // Rows and columns count from 0 and row 0 is the header, so [1][0] is the first cell of
        // the first data row.
        EXPECT_EQ(sheets.currentSheetData(0)[1][0], "Reception");
        EXPECT_EQ(sheets.currentSheetData(0)[0][4], "Area (m\u00b2)");
        // Numbers 5 and 14 also name built-in formats. The workbook declares both anew, and these
        // two cells show that its own declaration is the one used.
        EXPECT_EQ(sheets.currentSheetData(1)[1][2], "$118.50") << "the currency under the redeclared format 5";
        EXPECT_EQ(sheets.currentSheetData(1)[1][3], "2025-03-28") << "the date under the redeclared format 14";
        break;
      }
      case SupportedFileType::cad:
        // The viewer reports the sheets of a drawing through the same callback as those of a
        // workbook, and the new list replaces the one left in sheetNames_.
        EXPECT_EQ(sheetNames_, (std::vector<std::string>{"Ground floor \u2014 A3", "Kitchen \u2014 A4"}));
        break;
      case SupportedFileType::csv:
        // The accented letter checks that the text file is decoded as the seed has it and not byte
        // by byte.
        EXPECT_EQ(
            test::findWidgetAs<SpreadsheetViewer>(*window_, "spreadsheet_viewer")->loader().currentSheetData(0)[1][4],
            "Caf\u00e9 series lever");
        break;
      case SupportedFileType::markdown: {
        std::vector<Gtk::Widget*> pictures;
        collectNamed(*window_, "markdown_image_picture", pictures);
        ASSERT_EQ(pictures.size(), 2u);
        // Exactly one of the two is visible; which one is left open, so the order of the images in
        // the notes may change.
        EXPECT_NE(pictures[0]->get_visible(), pictures[1]->get_visible())
            << "the seeded photo shows through its image record; the file: link never loads";
        break;
      }
      case SupportedFileType::html: {
        HtmlSummaryView* document = test::findWidgetAs<HtmlFileViewer>(*window_, "html_file_viewer")->document();
        EXPECT_EQ(document->form(), HtmlSummaryForm::Interactive) << "a stand-alone document";
        platform::WebView* page = document->interactive()->webView();
        // The result comes back as JSON, so an empty title is the two quote characters and not an
        // empty string. A title that is filled shows that the document has been loaded into the
        // page.
        EXPECT_TRUE(runLoopUntil(
            [&] { return runUntilComplete(page->callFunction("return document.title;", {}), kBound) != "\"\""; },
            kBound))
            << "the page is in";
        // The web process paints a moment after the load: until then the page is blank.
        EXPECT_TRUE(runLoopUntil(
            [&] {
              const Cairo::RefPtr<Cairo::ImageSurface> image = test::renderWidget(*window_);
              // Samples a grid in the upper part of the page and stops at the first pixel that is
              // not opaque white. The window is rendered anew at each poll, since an earlier image
              // would stay blank.
              for (int y = 60; y < 160; y += 4) {
                for (int x = 32; x < 640; x += 3) {
                  if (test::pixelAt(image, x, y) != 0xFFFFFFFF) return true;
                }
              }
              return false;
            },
            kBound))
            << "the brief is drawn";
        break;
      }
      // For the other kinds the wait and the labels above are the whole check.
      default:
        break;
    }
    test::pumpEvents();
    EXPECT_TRUE(test::saveScreenshot(*window_, each.screenshot)) << each.name;
  }
}

TEST_F(DemoWorkspaceTest, TheTendersWorkbookShowsItsNumbersAsTheirFormatsHaveThemShown) {
  const std::vector<std::shared_ptr<AssessmentFile>> files = tenderFiles();
  const auto workbook =
      std::ranges::find_if(files, [](const auto& file) { return file->name.value_or("") == "Finishes schedule.xlsx"; });
  ASSERT_NE(workbook, files.end());
  // Opens the workbook directly at its fourth sheet, where the formats are gathered.
  openInFileViewer(*workbook, 800, 3);
  SpreadsheetViewer* view = nullptr;
  ASSERT_TRUE(runLoopUntil(
      [&] {
        view = test::findWidgetAs<SpreadsheetViewer>(*window_, "spreadsheet_viewer");
        return view && !view->loader().loading() && view->grid().get_mapped();
      },
      kBound));
  ASSERT_EQ(sheetNames_.size(), 4u);
  EXPECT_EQ(sheetNames_[3], "Summary");
  // Each row pins one format: a large number without grouping or exponent, a currency with
  // grouping, a fraction as a percentage, a date, a time of day without a date, and a duration.
  // The last must not wrap at a day: 36:15 would otherwise read 12:15.
  const SpreadsheetLoader::Rows expected = {{"Item", "Value"},
                                            {"Contract sum", "10000000"},
                                            {"Provisional sums", "$185,000.00"},
                                            {"Margin", "12.50%"},
                                            {"Tender closes", "2025-04-11"},
                                            {"Site opens", "7:00 AM"},
                                            {"Crew hours, strip-out", "36:15"}};
  EXPECT_EQ(view->loader().currentSheetData(3), expected);
  test::pumpEvents();
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_tender_spreadsheet_summary"));
}

TEST_F(DemoWorkspaceTest,
       TheWorkspacesChatOpensFromItsBubbleBottomRightStreamsTheSeededTurnAndItsCitationOpensTheFile) {
#if defined(__SANITIZE_ADDRESS__)
  // The virtual clock advances whenever the loop is idle, and the sanitized development backend answers so slowly
  // that the turn's virtual deadlines pass before its replies come. The plain build runs it.
  GTEST_SKIP() << "virtual time outruns the sanitized backend's replies";
#endif
  // The clock is installed before the window is built, so that the chat's timers are set on it
  // from the start. scoped is declared after clock and so goes first, which keeps the clock alive
  // for as long as it is installed.
  platform::VirtualClock clock(1767225600000);
  const platform::ScopedClock scoped(clock);
  GlobalChatOverlay& chat = showWithChat("/assessments/asm-1001", 1280);
  FloatingChatPanel& panel = chat.panel();
  // At this width the chat starts as a bubble and has to be opened by a click; on a wide window it
  // docks by itself.
  ASSERT_TRUE(runLoopUntil([&] { return panel.get_visible() && panel.shape() == ChatPanelShape::bubble; }, kBound));
  test::findWidgetAs<Gtk::Button>(panel, "chat_panel_bubble")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return panel.get_visible() && panel.shape() == ChatPanelShape::floating; }, kBound));
  const FloatingChatPanelState& record = container_.read(floatingChatPanelControllerProvider);
  // The expected place is computed from the overlay's real size and the panel's own size, so the
  // check does not depend on the size the window system gave the window.
  EXPECT_EQ(record.position,
            FloatingChatPanelState::bottomRightPosition(
                {static_cast<double>(chat.get_allocated_width()), static_cast<double>(chat.get_allocated_height())},
                record.size));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // The transcript, the streaming message and its text appear one after the other, so the
        // reply counts as streaming only when all three are there.
        const ChatPanelTranscript* transcript = panel.conversation();
        return transcript && transcript->streaming() && !transcript->streaming()->text().empty();
      },
      kBound))
      << "the reply streams";
  EXPECT_NE(panel.conversation()->entry("folded_tool_timeline"), nullptr) << "the turn's finished tools";
  ASSERT_TRUE(runLoopUntil([&] { return panel.conversation()->bubbleCount() == 4; }, kBound))
      << "then it is saved after the earlier turn";
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(runLoopUntil(
      [&] { return panel.conversation()->entry("pending_trigger_agent-session-1001-trigger-1") != nullptr; }, kBound))
      << "the follow-up the agent scheduled";
  // Compares the keys and not the widgets, since entries out of view may have no widget at the
  // time.
  const std::vector<std::string> listed = panel.conversation()->keys();
  std::size_t at = 0;
  for (const char* key :
       {"chat_message_msg-1001-0a", "process_fold_1", "ask_user_exchange_msg-1001-0b_call-0b-5",
        "tool_timeline_msg-1001-0b_call-0b-6", "chat_message_msg-1001-0b", "chat_message_msg-1001-1"}) {
    // The search starts at the place of the key found last. The keys must therefore come in this
    // order, while others may stand between them.
    const auto found = std::find(listed.begin() + static_cast<std::ptrdiff_t>(at), listed.end(), key);
    ASSERT_NE(found, listed.end()) << key << " in order";
    at = static_cast<std::size_t>(found - listed.begin());
  }
  // Made for a panel already on screen, its input is there to type into.
  auto* field = test::findWidgetAs<Gtk::TextView>(panel, "chat_input_field");
  ASSERT_TRUE(field);
  EXPECT_TRUE(field->get_mapped());
  // Typed text goes to the window's focus widget, so the field needs the focus first.
  field->grab_focus();
  test::typeText(*window_, "Add the gutters");
  EXPECT_EQ(field->get_buffer()->get_text(), "Add the gutters");
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_chat_panel_floating_1280"));
  // Empties the draft again, so the typed words take no part in the rest of the test.
  field->get_buffer()->set_text("");
  // The earlier turn has widgets once the user scrolls up to it.
  panel.conversation()->scroller().get_vadjustment()->set_value(0);
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // Scrolling creates the entries on a later turn of the loop, so both are awaited before
        // their gestures are asked for.
        return panel.conversation()->entry("chat_message_msg-1001-0b") != nullptr &&
               panel.conversation()->entry("process_fold_1") != nullptr;
      },
      kBound));
  EXPECT_EQ(panel.conversation()->longPressGesture("chat_message_msg-1001-0b"), nullptr) << "the assistant's";
  // Only the user's message carries the gesture, as a rewind goes back to something the user sent;
  // the reply has none.
  Gtk::GestureLongPress* press = panel.conversation()->longPressGesture("chat_message_msg-1001-0a");
  ASSERT_NE(press, nullptr);
  // Emits the gesture's signal directly, with a point inside the message, so the test need not
  // hold a pointer down for the length of a long press.
  g_signal_emit_by_name(press->gobj(), "pressed", 4.0, 4.0);
  ASSERT_TRUE(runLoopUntil(
      [&] { return test::findWidgetByName(*window_, "chat_transcript_confirmation_card") != nullptr; }, kBound));
  auto* title = test::findWidgetAs<Gtk::Label>(*window_, "chat_transcript_confirmation_title");
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->get_text(), "Rewind to here?");
  // Cancelled on purpose: a confirmed rewind would take away the reply whose citation is followed
  // next.
  test::findWidgetAs<Gtk::Button>(*window_, "chat_transcript_confirmation_cancel")->clicked();
  ASSERT_TRUE(runLoopUntil(
      [&] { return test::findWidgetByName(*window_, "chat_transcript_confirmation_card") == nullptr; }, kBound));

  auto* reply = test::findWidgetAs<ChatMessageBubble>(panel, "chat_message_bubble_agent-session-1001-turn-1-reply");
  ASSERT_NE(reply, nullptr);
  ASSERT_NE(reply->body(), nullptr);
  bool followed = false;
  // The reply is split into blocks and the test does not know which of them holds the citation. It
  // tries one after the other until followLink() reports that the link was there.
  for (std::size_t block = 0; block < reply->body()->blockLabels().size() && !followed; ++block) {
    followed = reply->body()->followLink(block, "citation:?type=assessment_file&file=file-1001-1&page=1");
  }
  ASSERT_TRUE(followed) << "the reply cites the insurer's instructions";
  ASSERT_TRUE(runLoopUntil([&] { return container_.read(authRouterProvider)->location().starts_with("/file-preview"); },
                           kBound))
      << "the cited file opens";
  // The preview was pushed over the workspace, so one pop brings the workspace back, with the chat
  // panel still above the pages.
  container_.read(authRouterProvider)->pop();
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr && !sliding(*window_); }, kBound));

  test::findWidgetAs<Gtk::Button>(panel, "chat_panel_minimize_button")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return panel.shape() == ChatPanelShape::bubble; }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_chat_panel_bubble_1280"));
}

TEST_F(DemoWorkspaceTest, TheNarrowWorkspacesChatPageHoldsTheConversationWithAFieldToTypeIn) {
  // As in the test before, the clock is in place before any widget of the chat is made, and it
  // outlives the ScopedClock declared after it.
  platform::VirtualClock clock(1767225600000);
  const platform::ScopedClock scoped(clock);
  showWithChat("/assessments/asm-1001", 760);
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr && !sliding(*window_); }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return find("mobile_tab_chat") != nullptr; }, kBound));
  // On a narrow window the conversation is a page of the workspace behind a bottom tab and not a
  // panel floating over it.
  test::findWidgetAs<Gtk::Button>(*window_, "mobile_tab_chat")->clicked();
  auto* panel = test::findWidgetAs<FloatingChatPanel>(*window_, "floating_chat_panel");
  ASSERT_TRUE(panel);
  // The conversation is made and filled after the tab is opened, so both its existence and its
  // first message are awaited.
  ASSERT_TRUE(runLoopUntil([&] { return panel->conversation() && panel->conversation()->bubbleCount() >= 1; }, kBound))
      << "the seeded conversation";
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  auto* field = test::findWidgetAs<Gtk::TextView>(*panel, "chat_input_field");
  ASSERT_TRUE(field);
  // The field can exist before its page is on screen, and an unmapped widget would not receive the
  // typed text.
  ASSERT_TRUE(runLoopUntil([&] { return field->get_mapped(); }, kBound));
  field->grab_focus();
  test::typeText(*window_, "Price the gutters");
  EXPECT_EQ(field->get_buffer()->get_text(), "Price the gutters");
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_chat_embedded_760"));
}

TEST_F(DemoWorkspaceTest, TheNarrowItemsPageListsTheDamageTagsAndTheLineItemsAndMaterialsListsTheProducts) {
  show("/assessments/asm-1001", 760);
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr && !sliding(*window_); }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "mobile_tab_items")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("line_item_row_li-1001-01") != nullptr; }, kBound)) << "the list's rows";
  // The tags and the rows of the list come from different parts of the page, so they are awaited
  // separately.
  ASSERT_TRUE(runLoopUntil([&] { return find("mobile_damage_group_0") && find("damage_tag_0"); }, kBound))
      << "the damage tags by group";
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_items_tab_760"));
  // Further down, the line items under the pinned totals.
  auto* scroll = dynamic_cast<Gtk::ScrolledWindow*>(find("mobile_items_pinned_slot")->get_parent()->get_children()[0]);
  ASSERT_TRUE(scroll);
  // One pixel past the top of the header's own place, the first position at which the header has
  // begun to leave the view.
  scroll->get_vadjustment()->set_value(find("mobile_items_header_slot")->get_allocation().get_y() + 1);
  ASSERT_TRUE(runLoopUntil(
      [&] { return find("mobile_items_total_header")->get_parent() == find("mobile_items_pinned_slot"); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_items_tab_760_list"));

  test::findWidgetAs<Gtk::Button>(*window_, "mobile_tab_materials")->clicked();
  // The label is polled by its text: it reads as "" until the tab exists, and other texts may
  // precede the final count.
  ASSERT_TRUE(runLoopUntil([&] { return labelText("material_list_tab_count") == "1 product"; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_materials_760"));
}

TEST_F(DemoWorkspaceTest, TheMaterialListPageListsTheAssessmentsProducts) {
  show("/assessments/asm-1001", 1280);
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr && !sliding(*window_); }, kBound));
  // The desktop layout reaches the list through a header tab where the narrow one uses a bottom
  // tab. The seed is the same, and so is the count awaited below.
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_tab_material_list")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return labelText("material_list_tab_count") == "1 product"; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_material_list_1280"));
}

TEST_F(DemoWorkspaceTest, TheMemoryTabsOfAnAssessmentAndATenderListTheirMemories) {
  show("/assessments/asm-1001", 1280);
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr && !sliding(*window_); }, kBound));
  // Checked before the tab is opened: the memories are loaded on the first visit and not together
  // with the workspace.
  EXPECT_EQ(find("memory-card-mem-asm-1001-access"), nullptr) << "nothing is read before the tab shows";
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_tab_memory")->clicked();
  ASSERT_TRUE(runLoopUntil(
      [&] { return find("memory-card-mem-asm-1001-access") && find("memory-card-mem-asm-1001-insurer"); }, kBound));
  EXPECT_EQ(labelText("memory_tab_title"), "Assessment Memory");
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_memory_tab_1280"));

  container_.read(authRouterProvider)->go("/assessments/tender-2003");
  // loadedWorkspace() does not find a tender's screen, which has a name of its own, so that name
  // is awaited here.
  ASSERT_TRUE(runLoopUntil([&] { return find("tender_assessment_detail_screen") && !sliding(*window_); }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return find("assessment_header_tab_memory") != nullptr; }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_tab_memory")->clicked();
  // The tender has no memories of its own: it gets the context memory.
  ASSERT_TRUE(runLoopUntil(
      [&] { return labelText("memory_tab_title") == "Assessment Memory" && find("memory_tab_grid"); }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_tender_memory_tab_1280"));
}

TEST_F(DemoWorkspaceTest, TheTeamPageShowsTheSeededTeamWithItsPendingInvitation) {
  show("/assessments/asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return find("assessment_header_tab_team") != nullptr; }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_tab_team")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("user_role_team_panel_role_role-asm-1001-priya") != nullptr; }, kBound));
  EXPECT_NE(find("user_role_team_panel_role_role-asm-1001-tom"), nullptr);
  // The invitations are awaited first. Only when the pending one is listed does the absence of the
  // expired one in the next check mean anything.
  EXPECT_TRUE(runLoopUntil([&] { return find("user_role_team_panel_invite_invite-asm-1001-pending"); }, kBound));
  EXPECT_FALSE(find("user_role_team_panel_invite_invite-asm-1001-expired"));
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_team_tab_1280"));
}

// The tender's roster is the demo account alone, as its owner: its own row, marked "You", in a table.
TEST_F(DemoWorkspaceTest, TheTendersTeamPageListsTheAccountAsItsOwner) {
  show("/assessments/tender-2003");
  ASSERT_TRUE(runLoopUntil([&] { return find("tender_assessment_detail_screen") && !sliding(*window_); }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return find("assessment_header_tab_team") != nullptr; }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_tab_team")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("user_role_team_panel_row_role-tender-2003") != nullptr; }, kBound));
  EXPECT_NE(find("user_role_team_panel_you"), nullptr) << "the account's own row";
  // The owner has a row but no role control in it, so the name with "_row_" exists and the one
  // with "_role_" does not.
  EXPECT_EQ(find("user_role_team_panel_role_role-tender-2003"), nullptr) << "an owner's role is not offered";
  EXPECT_TRUE(runLoopUntil([&] { return find("user_role_team_panel_table_header") != nullptr; }, kBound))
      << "a table in a wide window";
  EXPECT_NE(find("add_people_field_input"), nullptr);
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_tender_team_tab_1280"));
}

// A colleague's assessment the demo account only views: the roster is listed, read-only, with nothing to change.
TEST_F(DemoWorkspaceTest, AColleaguesTeamPageListsTheRosterReadOnly) {
  show("/assessments/asm-1008");
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() && !sliding(*window_); }, kBound));
  // The right to edit comes from the role on the assessment: the same account owns other
  // assessments of the seed and only views this one.
  EXPECT_FALSE(loadedWorkspace()->frame().canEdit) << "the demo account is a viewer";
  ASSERT_TRUE(runLoopUntil([&] { return find("assessment_header_tab_team") != nullptr; }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_tab_team")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("user_role_team_panel_row_role-asm-1008-demo") != nullptr; }, kBound));
  EXPECT_NE(find("user_role_team_panel_row_role-asm-1008"), nullptr) << "the colleague who owns it";
  EXPECT_NE(find("user_role_team_panel_you"), nullptr);
  EXPECT_EQ(labelText("user_role_team_panel_read_only"), "Read Only");
  // Neither row, the owner's or the account's own, may offer a way to change a role or remove a
  // person.
  for (const char* role : {"role-asm-1008", "role-asm-1008-demo"}) {
    EXPECT_EQ(find(std::string("user_role_team_panel_role_") + role), nullptr) << role;
    EXPECT_EQ(find(std::string("user_role_team_panel_remove_") + role), nullptr) << role;
  }
  EXPECT_EQ(find("add_people_field_input"), nullptr);
  EXPECT_NE(find("assessment_team_copy_link"), nullptr) << "the restricted link is for everyone";
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_team_tab_read_only_1280"));
}

TEST_F(DemoWorkspaceTest, TheWorkspacesChatDocksOnAWideWindow) {
  GlobalChatOverlay& chat = showWithChat("/assessments/asm-1001", 1920);
  // No click is needed: at this width the panel comes up docked.
  ASSERT_TRUE(runLoopUntil([&] { return chat.panel().get_visible() && chat.panel().shape() == ChatPanelShape::docked; },
                           kBound));
  ASSERT_TRUE(runLoopUntil(
      [&] { return chat.panel().conversation() && chat.panel().conversation()->bubbleCount() >= 1; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr && !sliding(*window_); }, kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "demo_chat_panel_docked_1920"));
}

// What a screen reader reads of each screen: every control a person operates has a name, none an icon's ligature.
TEST_F(DemoWorkspaceTest, EveryControlOfTheDashboardTheWorkspacesAndTheReportsHubHasAName) {
  // Shown with the chat, so that the panel's controls are part of each check too.
  showWithChat("/dashboard", 1920);
  // Waits for the slide to end and then lets the loop run dry three times, because work done in
  // one round can queue more for the next.
  const auto settle = [&] {
    ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
    for (int round = 0; round < 3; ++round) runLoopUntil([] { return !g_main_context_pending(nullptr); });
  };
  const auto expectNamed = [&](const std::string& screen) {
    const std::vector<std::string> unnamed = test::unnamedControls(*window_);
    // Compared with an empty list and not by its size, so a failure prints the names of the
    // controls concerned.
    EXPECT_EQ(unnamed, std::vector<std::string>{}) << screen;
  };
  // Each tab of a workspace's header in turn.
  const auto expectTabsNamed = [&](const std::string& workspace) {
    auto* bar = dynamic_cast<Gtk::Container*>(find("assessment_header_tab_bar"));
    ASSERT_NE(bar, nullptr) << workspace;
    std::vector<std::string> tabs;
    // A std::function, since the lambda has to call itself. It gathers names and not pointers:
    // clicking a tab can rebuild the bar, and each button is looked up by name right before its
    // click.
    const std::function<void(Gtk::Widget&)> collect = [&](Gtk::Widget& widget) {
      if (dynamic_cast<Gtk::Button*>(&widget)) tabs.push_back(widget.get_name());
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : container->get_children()) collect(*child);
      }
    };
    collect(*bar);
    // An empty list would let the loop pass without having checked a single tab.
    ASSERT_FALSE(tabs.empty()) << workspace;
    for (const std::string& tab : tabs) {
      test::findWidgetAs<Gtk::Button>(*window_, tab)->clicked();
      settle();
      expectNamed(workspace + " " + tab);
    }
  };

  ASSERT_TRUE(runLoopUntil([&] { return find("assessment_grid_asm-1001") != nullptr; }, kBound));
  settle();
  expectNamed("dashboard");

  container_.read(authRouterProvider)->go("/assessments/asm-1001");
  // The header tabs exist only for a workspace with images, so the count is part of the wait.
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() && loadedWorkspace()->frame().imageCount > 0; }, kBound));
  settle();
  expectTabsNamed("asm-1001");

  container_.read(authRouterProvider)->go("/assessments/" + std::string(kTender));
  ASSERT_TRUE(runLoopUntil([&] { return find("export_button") != nullptr; }, kBound));
  settle();
  expectTabsNamed(kTender);

  container_.read(authRouterProvider)->go("/reports");
  ASSERT_TRUE(runLoopUntil([&] { return find("report_grid_0x5eed0001") != nullptr; }, kBound));
  settle();
  expectNamed("reports hub");

  container_.read(authRouterProvider)->go("/reports/0x5eed0001");
  ASSERT_TRUE(runLoopUntil([&] { return find("report_workspace_report_page") != nullptr; }, kBound));
  settle();
  expectNamed("report workspace");

  // The narrow workspace, its pages behind the bottom tabs.
  window_.reset();
  showWithChat("/assessments/asm-1001", 760);
  // The router lives in the container and outlives the window. It still stands at the report, so
  // the start location alone may not move it back to the assessment.
  container_.read(authRouterProvider)->go("/assessments/asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr; }, kBound));
  settle();
  expectNamed("asm-1001 narrow");
  test::findWidgetAs<Gtk::Button>(*window_, "mobile_tab_items")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("line_item_row_li-1001-01") != nullptr; }, kBound));
  settle();
  expectNamed("asm-1001 narrow items");
}

// The snapshots dialog over the workspace, once its page is loaded.
SnapshotsDialog* loadedSnapshotsDialog(Gtk::Window& window) {
  auto* dialog = test::findWidgetAs<SnapshotsDialog>(window, "snapshots_dialog");
  // Null while the dialog is absent and also while a page is loading, so a caller that waits for
  // it finds the rows in place.
  return dialog && !dialog->isLoading() ? dialog : nullptr;
}

// The workspace of a snapshot opened read-only, once the route shows it.
AssessmentDetailScreen* snapshotWorkspace(Gtk::Widget& widget) {
  // Both workspaces carry the same widget name, and the one underneath can still be in the tree
  // while the snapshot slides in. They are told apart by isSnapshot(), so the whole tree is
  // searched and not just the first match taken.
  if (auto* screen = dynamic_cast<AssessmentDetailScreen*>(&widget); screen && screen->isSnapshot()) return screen;
  if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
    for (Gtk::Widget* child : container->get_children()) {
      if (AssessmentDetailScreen* found = snapshotWorkspace(*child)) return found;
    }
  }
  return nullptr;
}

TEST_F(DemoWorkspaceTest, TheSnapshotsDialogCreatesRenamesAndRestoresAndARowOpensTheSnapshotReadOnly) {
  // The rows show local time. The zone is set before the first window is built, so that the
  // expected time does not depend on the machine.
  setenv("TZ", "UTC", 1);
  show("/assessments/asm-1001");
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() && find("assessment_header_snapshots"); }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_snapshots")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return loadedSnapshotsDialog(*window_) != nullptr; }, kBound));
  SnapshotsDialog* dialog = loadedSnapshotsDialog(*window_);
  // The count is the last thing awaited before the rows are read; until the list is in,
  // labelText() would give empty names.
  ASSERT_TRUE(runLoopUntil([&] { return labelText("snapshots_dialog_count") == "3 snapshots"; }, kBound));
  EXPECT_EQ(labelText("snapshots_dialog_title"), "Snapshots");
  EXPECT_EQ(labelText("snapshots_dialog_row_0_name"), "Before roof reprice") << "newest first";
  EXPECT_EQ(labelText("snapshots_dialog_row_1_name"), "Snapshot") << "a snapshot without a name";
  EXPECT_EQ(labelText("snapshots_dialog_row_2_name"), "After site inspection");
  const std::string time = labelText("snapshots_dialog_row_0_time");
  // Checked in two pieces, which leaves open what kind of space stands between the minutes and
  // "PM".
  EXPECT_TRUE(time.starts_with("Mar 3, 2025 10:40") && time.ends_with("PM")) << time;
  EXPECT_FALSE(find("snapshots_dialog_paging")) << "one page";
  EXPECT_TRUE(find("snapshots_dialog_footer_close")) << "the dialog's footer on a wide window";
  EXPECT_LE(dialog->get_allocated_width(), 500);
  EXPECT_LE(dialog->get_allocated_height(), 600);
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "snapshots_dialog_1280"));

  // A new snapshot copies the assessment and its line items, and is not listed among the assessments.
  const std::size_t lineItemsBefore = backend_.store().size("lineItems");
  test::findWidgetAs<Gtk::Button>(*window_, "snapshots_dialog_create")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return labelText("snapshots_dialog_count") == "4 snapshots"; }, kBound));
  ASSERT_EQ(dialog->snapshots().size(), 4u);
  // The newest comes first, so the snapshot just made is at the front.
  const std::string created = dialog->snapshots().front()->id.value_or("");
  EXPECT_EQ(labelText("snapshots_dialog_row_0_name"), "Snapshot");
  EXPECT_GT(backend_.store().size("lineItems"), lineItemsBefore);
  const Json* stored = backend_.store().find("assessments", created);
  ASSERT_NE(stored, nullptr);
  EXPECT_EQ(stored->value("category", ""), "DAMAGEASSESSMENT");

  // Blank and unchanged names send nothing; Enter saves like "Save".
  chooseSnapshotAction(*window_, 1, "rename");
  // The new snapshot took row 0, so "Before roof reprice" has moved to row 1.
  ASSERT_TRUE(runLoopUntil([&] { return find("rename_snapshot_field") != nullptr; }, kBound));
  EXPECT_EQ(std::string(test::findWidgetAs<Gtk::Entry>(*window_, "rename_snapshot_field")->get_text()),
            "Before roof reprice");
  // Only the spaces around the name differ. They are trimmed before the comparison, so this counts
  // as unchanged.
  test::findWidgetAs<Gtk::Entry>(*window_, "rename_snapshot_field")->set_text("  Before roof reprice ");
  test::findWidgetAs<Gtk::Button>(*window_, "rename_snapshot_save")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("rename_snapshot_field") == nullptr; }, kBound));
  // Gives a request time to show its spinner, so that the check after it is not passed merely by
  // looking too early.
  for (int round = 0; round < 3; ++round) test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_FALSE(find("snapshots_dialog_row_1_spinner")) << "an unchanged name sends nothing";
  chooseSnapshotAction(*window_, 1, "rename");
  ASSERT_TRUE(runLoopUntil([&] { return find("rename_snapshot_field") != nullptr; }, kBound));
  auto* field = test::findWidgetAs<Gtk::Entry>(*window_, "rename_snapshot_field");
  field->set_text("  Before the roof was repriced ");
  // Activating an entry is what Enter does.
  field->activate();
  ASSERT_TRUE(
      runLoopUntil([&] { return labelText("snapshots_dialog_row_1_name") == "Before the roof was repriced"; }, kBound));
  const std::string renamed = dialog->snapshots()[1]->id.value_or("");
  // The row and the store are awaited separately, since the row alone would not prove that the
  // name reached the backend.
  ASSERT_TRUE(runLoopUntil(
      [&] {
        return backend_.store().find("assessments", renamed)->value("name", "") == "Before the roof was repriced";
      },
      kBound));

  // Restoring copies the snapshot back after a backup, and reloads the workspace.
  (void)backend_.store().update("assessments", "asm-1001", Json{{"weather", "Changed after the snapshots"}});
  // Row 3 is the oldest, "After site inspection", which stood at row 2 before the new snapshot was
  // added.
  chooseSnapshotAction(*window_, 3, "restore");
  ASSERT_TRUE(runLoopUntil([&] { return find("snapshots_dialog_restore_question_confirm") != nullptr; }, kBound));
  EXPECT_EQ(labelText("snapshots_dialog_restore_question_title"), "Restore from Snapshot");
  test::findWidgetAs<Gtk::Button>(*window_, "snapshots_dialog_restore_question_confirm")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return find("snapshots_dialog") == nullptr; }, kBound)) << "closed on success";
  EXPECT_EQ(backend_.store().find("assessments", "asm-1001")->value("weather", ""),
            "Overcast, 22 \u00b0C, light showers");
  // Three from the seed, the one made above and the backup taken before restoring.
  EXPECT_EQ(backend_.store().select("assessments", {{"snapshotOf.id", "asm-1001"}}).size(), 5u) << "with the backup";

  // A row opens its snapshot read-only.
  test::findWidgetAs<Gtk::Button>(*window_, "assessment_header_snapshots")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return labelText("snapshots_dialog_count") == "5 snapshots"; }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  ASSERT_TRUE(runLoopUntil(
      [&] { return find("snapshots_dialog_row_1") && find("snapshots_dialog_row_1")->get_mapped(); }, kBound));
  // Copied before the click, as the dialog closes when the row opens its snapshot. Row 1 is read
  // from a freshly found dialog, because the first one was closed by the restore.
  const std::string opened = loadedSnapshotsDialog(*window_)->snapshots()[1]->id.value_or("");
  ASSERT_TRUE(test::clickInWindow(*find("snapshots_dialog_row_1")));
  ASSERT_TRUE(runLoopUntil([&] { return find("assessment_snapshot_strip") != nullptr; }, kBound));
  EXPECT_FALSE(find("snapshots_dialog"));
  EXPECT_EQ(container_.read(authRouterProvider)->location(), "/assessments/" + opened);
  ASSERT_TRUE(runLoopUntil([&] { return snapshotWorkspace(*window_) != nullptr; }, kBound));
  AssessmentDetailScreen& workspace = *snapshotWorkspace(*window_);
  // Copied line items have ids of their own, made of the snapshot's id and the original one. The
  // search stays inside the snapshot's workspace, so rows of the page below cannot satisfy it.
  ASSERT_TRUE(runLoopUntil(
      [&] { return test::findWidgetByName(workspace, "line_item_row_" + opened + "-li-1001-01") != nullptr; }, kBound))
      << "the snapshot's own copies of the line items";
  auto* list = test::findWidgetAs<HierarchicalLineItemsList>(workspace, "hierarchical_line_items_list");
  ASSERT_TRUE(list);
  EXPECT_FALSE(list->reviewToggle().get_visible()) << "no review mode on a snapshot";
  EXPECT_FALSE(test::findWidgetByName(workspace, "assessment_header_snapshots")) << "no snapshots of a snapshot";
  ASSERT_TRUE(runLoopUntil([&] { return !sliding(*window_); }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "snapshot_read_only"));
  // The snapshot was pushed over its assessment, so one step back returns to it.
  container_.read(authRouterProvider)->pop();
  ASSERT_TRUE(
      runLoopUntil([&] { return container_.read(authRouterProvider)->location() == "/assessments/asm-1001"; }, kBound));
}

TEST_F(DemoWorkspaceTest, TheSnapshotsOfTheEstatePageByTenAndTheNarrowWindowGivesThePageWithoutFooter) {
  show("/assessments/asm-1006", 700);
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr; }, kBound));
  // Opened directly and not through the header, since this test is about the dialog's pages and
  // not about the way to it.
  platform::Future<void> shown =
      SnapshotsDialog::show(*loadedWorkspace(), container_,
                            container_.read(assessmentDetailControllerProvider("asm-1006")).assessment, {}, {});
  ASSERT_TRUE(runLoopUntil([&] { return loadedSnapshotsDialog(*window_) != nullptr; }, kBound));
  SnapshotsDialog* dialog = loadedSnapshotsDialog(*window_);
  // Ten to a page: twelve snapshots make rows 1 to 10 here and 11 and 12 on the second page.
  ASSERT_TRUE(runLoopUntil([&] { return labelText("snapshots_dialog_count") == "1\u201310 of 12 snapshots"; }, kBound));
  EXPECT_EQ(labelText("snapshots_dialog_page_text"), "Page 1 of 2");
  EXPECT_EQ(labelText("snapshots_dialog_row_0_name"), "Final for approval");
  EXPECT_FALSE(find("snapshots_dialog_footer_close")) << "the full page has no footer";
  EXPECT_TRUE(find("snapshots_dialog_app_bar"));
  EXPECT_FALSE(test::findWidgetAs<Gtk::Button>(*window_, "snapshots_dialog_previous")->get_sensitive());
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_GE(dialog->get_allocated_width(), 700) << "the whole window";
  EXPECT_TRUE(test::saveScreenshot(*window_, "snapshots_dialog_700"));

  test::findWidgetAs<Gtk::Button>(*window_, "snapshots_dialog_next")->clicked();
  ASSERT_TRUE(
      runLoopUntil([&] { return labelText("snapshots_dialog_count") == "11\u201312 of 12 snapshots"; }, kBound));
  EXPECT_EQ(labelText("snapshots_dialog_page_text"), "Page 2 of 2");
  EXPECT_FALSE(test::findWidgetAs<Gtk::Button>(*window_, "snapshots_dialog_next")->get_sensitive());

  // The last row of the second page gone, the first page is shown.
  const std::string first = dialog->snapshots()[0]->id.value_or("");
  (void)backend_.store().remove("assessments", first);
  test::findWidgetAs<Gtk::Button>(*window_, "snapshots_dialog_previous")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return labelText("snapshots_dialog_page_text") == "Page 1 of 2"; }, kBound));
  test::findWidgetAs<Gtk::Button>(*window_, "snapshots_dialog_next")->clicked();
  ASSERT_TRUE(
      runLoopUntil([&] { return labelText("snapshots_dialog_count") == "11\u201311 of 11 snapshots"; }, kBound));
  // The only row left on the second page, so deleting it leaves that page empty and the dialog has
  // to fall back to the first one.
  chooseSnapshotAction(*window_, 0, "delete");
  ASSERT_TRUE(runLoopUntil([&] { return find("snapshots_dialog_delete_question_confirm") != nullptr; }, kBound));
  EXPECT_EQ(labelText("snapshots_dialog_delete_question_message"),
            "Delete \"Scope draft\"? The assessment itself is not affected, but this snapshot can no longer be "
            "restored from.");
  test::findWidgetAs<Gtk::Button>(*window_, "snapshots_dialog_delete_question_confirm")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return labelText("snapshots_dialog_count") == "10 snapshots"; }, kBound));
  // currentPage() counts from 0 although the text counts from 1. With ten snapshots left there is
  // a single page, and the paging row disappears.
  EXPECT_EQ(dialog->currentPage(), 0);
  EXPECT_FALSE(find("snapshots_dialog_paging")) << "one page left";
  EXPECT_EQ(backend_.store().select("assessments", {{"snapshotOf.id", "asm-1006"}}).size(), 10u);
}

TEST_F(DemoWorkspaceTest, TheSnapshotsCountReadsAsTheServerCountsThemPageByPage) {
  show("/assessments/asm-1002");
  ASSERT_TRUE(runLoopUntil([&] { return loadedWorkspace() != nullptr; }, kBound));
  platform::Future<void> shown =
      SnapshotsDialog::show(*loadedWorkspace(), container_,
                            container_.read(assessmentDetailControllerProvider("asm-1002")).assessment, {}, {});
  ASSERT_TRUE(runLoopUntil([&] { return loadedSnapshotsDialog(*window_) != nullptr; }, kBound));
  SnapshotsDialog* dialog = loadedSnapshotsDialog(*window_);
  ASSERT_TRUE(runLoopUntil([&] { return labelText("snapshots_dialog_count") == "0 snapshots"; }, kBound));
  EXPECT_EQ(labelText("snapshots_dialog_empty_title"), "No snapshots yet");
  EXPECT_FALSE(find("snapshots_dialog_paging"));
  int stored = 0;
  // The number runs on over all calls, so ids stay unique from step to step. snapshotOf is what
  // makes a stored assessment a snapshot of asm-1002.
  const auto storeSnapshots = [&](int count) {
    for (int i = 0; i < count; ++i) {
      ++stored;
      (void)backend_.store().create("assessments", Json{{"id", "snap-count-" + std::to_string(stored)},
                                                        {"name", "Count " + std::to_string(stored)},
                                                        {"snapshotOf", {{"id", "asm-1002"}}}});
    }
  };
  // added is stored before the load and comes on top of the earlier steps; page counts from 0, as
  // loadPage() expects.
  struct Step {
    int added;
    int page;
    std::string count;
    std::string pageText;
  };
  // The totals add up to 1, 7, 27 and 27. Up to ten there is a plain count and no page text; 27
  // makes three pages, and page 2, the last, holds rows 21 to 27.
  const std::vector<Step> steps = {
      {1, 0, "1 snapshot", ""},
      {6, 0, "7 snapshots", ""},
      {20, 0, "1\u201310 of 27 snapshots", "Page 1 of 3"},
      {0, 2, "21\u201327 of 27 snapshots", "Page 3 of 3"},
  };
  for (const Step& step : steps) {
    storeSnapshots(step.added);
    // The records went straight into the store, so the dialog must be told to load again.
    dialog->loadPage(step.page);
    ASSERT_TRUE(runLoopUntil([&] { return labelText("snapshots_dialog_count") == step.count; }, kBound)) << step.count;
    EXPECT_EQ(labelText("snapshots_dialog_page_text"), step.pageText) << step.count;
  }
  // The last page holds what is left after two full ones, 27 - 20 = 7.
  EXPECT_EQ(dialog->snapshots().size(), 7u);
}

}  // namespace
}  // namespace tessarel::demo_workspace_test
