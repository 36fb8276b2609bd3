#include "app/screens/assessments/assessment_detail_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/assessment_header.h"
#include "app/screens/assessments/flexible_details_panel.h"
#include "app/screens/assessments/widgets/chat/assessment_chat_adapter.h"
#include "app/screens/assessments/widgets/image_views/grouped_image_panel.h"
#include "app/screens/assessments/widgets/image_views/image_action_menu_button.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "app/services/providers/assessment_detail_controller.h"
#include "app/services/providers/assessment_todos_notifier.h"
#include "app/services/providers/focused_clarification.h"
#include "app/widgets/layouts/split_view.h"
#include "shared/src/models/damage_item.h"
#include "shared/src/models/line_item.h"
#include "shared/src/providers/chat/chat_adapter_registry.h"
#include "shared/src/providers/chat/go_agent_session_controller.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/chat/chat_panel_transcript.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "shared/src/widgets/tab_bar.h"
#include "shared/src/widgets/tab_controller.h"
#include "tests/app/screens/assessments/damage_chip_finder.h"
#include "tests/app/screens/assessments/workspace_test_fixture.h"

namespace tessarel::assessment_detail_screen_test {
namespace {

using test::FakeHold;
using test::FakeResponse;
using test::runLoopUntil;
using test::runUntilComplete;

// The helpers that change state act on the providers of the id "a1", which has to be the
// assessment the base fixture opens.
class AssessmentDetailScreenTest : public test::WorkspaceTest {
 protected:
  // The label of the page the tab pages show.
  // Whether a label at or under `widget` reads `text`.
  static bool holdsText(Gtk::Widget& widget, const std::string& text) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&widget); label && label->get_text() == text) return true;
    auto* container = dynamic_cast<Gtk::Container*>(&widget);
    if (!container) return false;
    // Children are searched depth first, and the search stops at the first exact match.
    for (Gtk::Widget* child : container->get_children()) {
      if (holdsText(*child, text)) return true;
    }
    return false;
  }
  // Gives an empty string when the body holds no page view or the view shows no page. The
  // workspace body itself must exist, as it is dereferenced unchecked.
  std::string shownPage() {
    auto* pages = test::findWidgetAs<TabPageView>(*find("assessment_workspace_body"), "tab_page_view");
    return pages && pages->shownPage() ? std::string(pages->shownPage()->get_name()) : "";
  }
  // The assessment's agent session is running, as its controller would publish it.
  void setAgentRunning() {
    // A fresh state replaces the whole session state, so everything but the runtime status goes
    // back to its default.
    GoAgentSessionState running;
    running.runtimeStatus = SessionRuntimeStatus::running;
    container_.notifier(goAgentSessionControllerProvider("a1")).setState(running);
  }
  // Changing the answer alone alters nothing on screen: the refresh fetches it, and settling lets
  // the tabs be rebuilt from the new count.
  void setTodos(int count) {
    todos = test::todosAnswer(count);
    static_cast<void>(runUntilComplete(container_.notifier(assessmentTodosProvider("a1")).refresh()));
    settle();
  }
};

TEST_F(AssessmentDetailScreenTest, TheFirstFrameComesBeforeTheLoadThenTheLoadingPageThenTheWorkspace) {
  FakeHold answer;
  // Holding the answer freezes the load, so each stage before the workspace can be looked at for
  // as long as needed.
  assessmentAnswer.hold = answer;
  open(1280);
  // The window is not shown yet, so this is the screen as its constructor and first build left it.
  EXPECT_TRUE(find("empty_state_upload_widget")) << "the first build, before the load started";
  EXPECT_EQ(screen_->frame().emptyStateName, "Loading...");
  EXPECT_EQ(requestsTo("GET", test::kAssessmentPath), 0u);
  window_->show_all();
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  ASSERT_TRUE(runLoopUntil([this] { return shown("assessment_loading_page"); }));
  EXPECT_EQ(text("assessment_loading_text"), "Loading assessment...");
  EXPECT_TRUE(find("assessment_header_back")) << "the minimal header";
  EXPECT_FALSE(find("assessment_header_tab_bar"));
  ASSERT_TRUE(runLoopUntil([this] { return requestsTo("GET", test::kAssessmentPath) == 1; }));
  answer.release();
  ASSERT_TRUE(runLoopUntil([this] { return loaded(); }));
  // loaded() speaks for the controller only; the screen still needs turns of the loop to rebuild
  // itself from the new state.
  settle();
  EXPECT_TRUE(shown("split_view"));
  EXPECT_TRUE(shown("assessment_header_tab_details"));
  EXPECT_FALSE(find("assessment_loading_page"));
}

TEST_F(AssessmentDetailScreenTest, TheSplitFollowsTheWindowWidthAtTheFirstFrame) {
  // The two widths sit on either side of the threshold: from 1200 px the images take 12.5%, which
  // is 150 px there, and one pixel below they take 15%, about 180 px.
  for (const auto& [width, imagePanel] : std::vector<std::pair<int, double>>{{1200, 0.125}, {1199, 0.15}}) {
    show(width);
    const std::vector<SplitArea>& areas = screen_->splitController()->areas();
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_NEAR(areas[0].flex, imagePanel, 1e-6) << width;
    EXPECT_NEAR(areas[1].flex, 1 - imagePanel, 1e-6) << width;
    // The minimums are shares of the whole width too: neither width may push the images under 8%
    // or the details under 50%.
    EXPECT_EQ(areas[0].minimum, 0.08);
    EXPECT_EQ(areas[1].minimum, 0.5);
    EXPECT_EQ(screen_->detailsTabSplitController()->areas(), (std::vector<SplitArea>{{0.65, 0.3}, {0.35, 0.2}}));
    // Each width gets a new screen, because the split is chosen at the first frame and not by a
    // later resize.
    close();
  }
}

TEST_F(AssessmentDetailScreenTest, AFailedLoadShowsTheErrorPageAndRetryLoadsAgain) {
  assessmentAnswer = FakeResponse{.status = 400, .body = R"({"error":"bad id"})"};
  open(1280);
  window_->show_all();
  ASSERT_TRUE(runLoopUntil([this] { return shown("assessment_error_page"); }));
  EXPECT_EQ(text("assessment_error_title"), "Error loading assessment");
  EXPECT_FALSE(text("assessment_error_text").empty());
  // The page shows the controller's own error text rather than one made up by the screen.
  EXPECT_EQ(text("assessment_error_text"), *controllerState().error);
  // The good answer has to be in place before the click, or the retry would meet the same 400
  // again.
  assessmentAnswer = FakeResponse{.body = test::ownedAssessment()};
  button("assessment_error_retry")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return loaded(); }));
  settle();
  EXPECT_TRUE(shown("split_view"));
  EXPECT_FALSE(find("assessment_error_page"));
}

TEST_F(AssessmentDetailScreenTest, ARefreshKeepsTheWorkspaceAndAFailedOneShowsTheErrorPage) {
  show(1280);
  FakeHold answer;
  assessmentAnswer.hold = answer;
  button("assessment_header_refresh")->clicked();
  // Waiting for the loading state first makes sure the checks below run during the reload and not
  // before it starts.
  ASSERT_TRUE(runLoopUntil([this] { return controllerState().isLoading; }));
  settle();
  EXPECT_TRUE(shown("split_view")) << "the workspace stays while it reloads";
  EXPECT_FALSE(find("assessment_loading_page"));
  answer.release();
  ASSERT_TRUE(runLoopUntil([this] { return loaded(); }));

  // The whole answer is replaced, hold included, so this refresh fails at once. Data loaded
  // earlier does not keep the workspace up after a failure.
  assessmentAnswer = FakeResponse{.status = 400, .body = R"({"error":"gone"})"};
  button("assessment_header_refresh")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return shown("assessment_error_page"); }));
  EXPECT_FALSE(find("split_view"));
}

TEST_F(AssessmentDetailScreenTest, The768BreakpointSwitchesBetweenTheDesktopAndTheMobileLayouts) {
  // 768 is the narrowest desktop width and 767 the widest mobile one. The header row is 48 px high
  // on desktop and 44 px on mobile, which shows that it follows the same switch.
  show(768);
  EXPECT_EQ(screen_->frame().body, WorkspaceBody::desktop);
  EXPECT_TRUE(shown("split_view"));
  EXPECT_FALSE(find("mobile_bottom_tab_bar"));
  ASSERT_TRUE(find("assessment_header_row"));
  EXPECT_EQ(find("assessment_header_row")->get_allocated_height(), 48);
  resize(767);
  EXPECT_EQ(screen_->frame().body, WorkspaceBody::mobile);
  EXPECT_TRUE(shown("mobile_bottom_tab_bar"));
  EXPECT_FALSE(find("split_view"));
  EXPECT_FALSE(find("assessment_header_tab_bar")) << "no tabs in the mobile header";
  EXPECT_TRUE(shown("assessment_header_menu"));
  EXPECT_FALSE(find("assessment_header_refresh")) << "no actions in the mobile header";
  ASSERT_TRUE(find("assessment_header_row"));
  EXPECT_EQ(find("assessment_header_row")->get_allocated_height(), 44);
  close();
  show(767);
  EXPECT_EQ(screen_->frame().body, WorkspaceBody::mobile) << "a narrow window from the start";
  EXPECT_EQ(shownPage(), "grouped_image_panel");
}

TEST_F(AssessmentDetailScreenTest, TheSelectedPageStaysWhenTodosComeAndATodosPageThatGoesFallsBackToTheFirst) {
  show(1280);
  EXPECT_EQ(screen_->tabController()->length(), 9);
  button("assessment_header_tab_reports")->clicked();
  EXPECT_EQ(screen_->tabController()->index(), 6);
  EXPECT_EQ(shownPage(), "reports_tab");
  setTodos(2);
  EXPECT_EQ(screen_->tabController()->length(), 10);
  EXPECT_EQ(screen_->tabController()->index(), 7);
  EXPECT_EQ(shownPage(), "reports_tab");
  ASSERT_TRUE(find("assessment_header_tab_todos"));
  button("assessment_header_tab_todos")->clicked();
  EXPECT_EQ(shownPage(), "assessment_todos_tab");
  // Now the selected page itself disappears, so there is nothing to follow and the selection
  // returns to index 0.
  setTodos(0);
  EXPECT_EQ(screen_->tabController()->index(), 0);
  EXPECT_EQ(shownPage(), "responsive_assessment_layout");
  EXPECT_FALSE(find("assessment_header_tab_todos"));

  resize(767);
  setTodos(2);
  // The mobile layout has a tab controller of its own, with a different set of tabs, so the same
  // fallback is checked there separately.
  EXPECT_EQ(screen_->mobileTabController()->length(), 11);
  button("mobile_tab_todos")->clicked();
  EXPECT_EQ(shownPage(), "assessment_todos_tab");
  setTodos(0);
  EXPECT_EQ(screen_->mobileTabController()->index(), 0);
  EXPECT_EQ(shownPage(), "grouped_image_panel") << "Images";
}

TEST_F(AssessmentDetailScreenTest, AChatIntentOnMobileMovesToTheChatTabWhichTheTodosThenShift) {
  FakeHold todosHeld;
  todos = test::todosAnswer(2);
  todos.hold = todosHeld;
  show(767, false, AssessmentChatIntent{.openChat = true});
  EXPECT_EQ(screen_->mobileTabController()->index(), 2);
  // The page already counts as shown while the move to it is still animated.
  EXPECT_TRUE(screen_->mobileTabController()->isAnimating());
  EXPECT_EQ(shownPage(), "floating_chat_panel");
  todosHeld.release();
  ASSERT_TRUE(runLoopUntil([this] { return screen_->showsTodosTab(); }));
  settle();
  EXPECT_EQ(screen_->mobileTabController()->index(), 3);
  EXPECT_EQ(shownPage(), "floating_chat_panel") << "still Chat";
  auto* panel = test::findWidgetAs<FloatingChatPanel>(*window_, "floating_chat_panel");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->shape(), ChatPanelShape::embedded);
  ASSERT_TRUE(panel->conversation()) << "the assessment's conversation";
  EXPECT_EQ(panel->conversation()->sessionKey(), "a1");
  painted();
  EXPECT_TRUE(shown("chat_input_field")) << "a field the user can type into";
  // The registry hands out a general adapter type; the cast succeeds only if the one registered
  // under this session key is the assessment's own.
  const auto adapter = std::dynamic_pointer_cast<const AssessmentChatAdapter>(
      container_.read(chatAdapterRegistryProvider)->maybeAdapterFor("a1"));
  ASSERT_NE(adapter, nullptr) << "with the assessment's adapter";
  EXPECT_FALSE(chatActive()) << "the global chat is released on mobile";
  (void)test::saveScreenshot(*window_, "chat_767.png");
}

TEST_F(AssessmentDetailScreenTest, TheMaterialListIsOnePageKeptForBothLayouts) {
  show(1280);
  button("assessment_header_tab_material_list")->clicked();
  painted();
  EXPECT_EQ(shownPage(), "material_list_tab");
  EXPECT_TRUE(shown("material_list_tab_count")) << "the tab itself, with its product count";
  // The address is kept to compare identity across the layouts. As a new widget could land on the
  // same address, the count of lists made is checked at the end as well.
  Gtk::Widget* kept = find("material_list_tab");
  resize(767);
  button("mobile_tab_materials")->clicked();
  painted();
  EXPECT_EQ(shownPage(), "material_list_tab");
  EXPECT_EQ(find("material_list_tab"), kept) << "the same page, not a new one";
  resize(1280);
  EXPECT_EQ(find("material_list_tab"), kept);
  EXPECT_EQ(materialListsMade, 1);
}

TEST_F(AssessmentDetailScreenTest, ARequestedQuoteMovesTheTabsToQuoteRequests) {
  // The bulk actions need a ticked row, so the tree holds one item, and its id is the one ticked
  // below.
  tree = {{"allItems", Json::array({{{"id", "li-1"}, {"name", "Ridge capping"}, {"cost", 120}}})}};
  backend_.respond("POST", "/go-api/assessments/a1/quote-requests", 200, R"({"uid":"qr-9"})");
  show(1280);
  auto* list = test::findWidgetAs<HierarchicalLineItemsList>(*window_, "hierarchical_line_items_list");
  ASSERT_TRUE(list);
  ASSERT_TRUE(waitWithTimePassing([list] { return !list->rows().empty(); }));
  // Ticked through the list's state rather than by a click on the row; the bulk bar reads its
  // selection from there.
  list->state().onCheckboxChanged("li-1", true);
  painted();
  list->bulkBar().actionsButton().clicked();
  settle();
  ASSERT_TRUE(list->bulkBar().menu());
  for (Gtk::Widget* entry : list->bulkBar().menu()->get_children()) {
    if (entry->get_name() == "line_item_bulk_menu_request_quote") dynamic_cast<Gtk::MenuItem*>(entry)->activate();
  }
  // Activating an entry runs its action but does not close the menu, so it is closed by hand.
  list->bulkBar().menu()->popdown();
  ASSERT_TRUE(runLoopUntil([this] { return find("create_quote_request_dialog") != nullptr; }));
  test::findWidgetAs<Gtk::Entry>(*window_, "create_quote_request_title")->set_text("Roof");
  button("create_quote_request_submit")->clicked();
  ASSERT_TRUE(waitWithTimePassing([this] { return find("create_quote_request_dialog") == nullptr; }));
  painted();
  EXPECT_EQ(screen_->tabController()->index(), 7);
  EXPECT_EQ(shownPage(), "quote_requests_tab");
}

TEST_F(AssessmentDetailScreenTest, DeletingADamageTagEndsTheSelectionOnlyWhenItWasTheSelectedItem) {
  // Both tags belong to image i1, so deleting either one changes the same list. The line item tree
  // gives a third thing to select that is no tag at all.
  damage["i1"] = Json::array({{{"id", "dmg-1"}, {"name", "Water stain"}, {"assessmentImage", {{"id", "i1"}}}},
                              {{"id", "dmg-2"}, {"name", "Cracked tile"}, {"assessmentImage", {{"id", "i1"}}}}});
  tree = {{"allItems", Json::array({{{"id", "g"},
                                     {"name", "Roof"},
                                     {"lineItemType", "GROUP"},
                                     {"childLineItems", Json::array({{{"id", "c1"}, {"name", "Tiles"}}})}}})}};
  for (const char* id : {"dmg-1", "dmg-2"}) {
    backend_.on("DELETE", std::string("/go-api/damage-items/") + id, [this, id](const test::FakeRequest&) {
      // The tag is taken out of the list the backend serves, not just acknowledged; otherwise a
      // reload after the deletion would bring its chip back.
      Json& listed = damage["i1"];
      for (std::size_t i = 0; i < listed.size(); ++i) {
        if (listed[i]["id"] == id) listed.erase(i);
      }
      return FakeResponse{.status = 204};
    });
  }
  show(1280);
  // The tags and the line items load separately, so both are waited for before anything is
  // selected.
  ASSERT_TRUE(waitWithTimePassing([this] { return !test::damageChipName(*window_, "dmg-2").empty(); }));
  ASSERT_TRUE(waitWithTimePassing([this] { return find("line_item_row_g") != nullptr; }));
  Gtk::Widget* row = find("line_item_row_g");
  auto* details = test::findWidgetAs<Gtk::Button>(*row, "line_item_group_action_details");
  ASSERT_TRUE(details);
  details->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return screen_->selectionType() == SelectionType::lineItem; }));
  painted();
  // Deletes a tag as a user would: the chip's delete button, then the confirmation in the dialog.
  // It returns once the chip is gone and the screen repainted, so the selection can be checked
  // straight away. A failed assertion leaves the lambda only, not the test.
  const auto remove = [this](const std::string& id) {
    button(test::damageChipName(*window_, id) + "_delete")->clicked();
    ASSERT_TRUE(runLoopUntil([this] { return find("delete_damage_item_dialog_delete") != nullptr; }));
    button("delete_damage_item_dialog_delete")->clicked();
    ASSERT_TRUE(waitWithTimePassing([this, id] { return test::damageChipName(*window_, id).empty(); }));
    painted();
  };
  // The unselected tag goes first, while the line item is selected; only after that is a tag
  // itself selected and deleted.
  remove("dmg-2");
  EXPECT_EQ(screen_->selectionType(), SelectionType::lineItem) << "another item's tag went: the selection stays";
  ASSERT_TRUE(screen_->selectedLineItem());
  EXPECT_EQ(screen_->selectedLineItem()->id, "g");
  EXPECT_TRUE(shown("flexible_details_panel")) << "and its details with it";

  // Choosing a tag replaces the selected line item: the screen has one selection with a type, not
  // one for each kind.
  ASSERT_TRUE(test::tapDamageChip(*window_, "dmg-1"));
  ASSERT_TRUE(runLoopUntil([this] { return screen_->selectionType() == SelectionType::damageItem; }));
  painted();
  remove("dmg-1");
  EXPECT_EQ(screen_->selectionType(), SelectionType::none) << "the selected one went";
}

TEST_F(AssessmentDetailScreenTest, TheNarrowDamageDetailsSaveTheirEditsAndOpenTheCodeCompliance) {
  damage["i1"] = Json::array({{{"id", "dmg-1"}, {"name", "Water stain"}, {"assessmentImage", {{"id", "i1"}}}}});
  std::vector<Json> saved;
  // Keeps each body for the checks below and answers with the same fields plus the id, in the
  // shape of a stored item.
  backend_.on("PATCH", "/go-api/damage-items/dmg-1", [&saved](const test::FakeRequest& request) {
    saved.push_back(Json::parse(request.body));
    Json stored = saved.back();
    stored["id"] = "dmg-1";
    return FakeResponse{.body = stored.dump()};
  });
  show(767);
  button("mobile_tab_items")->clicked();
  ASSERT_TRUE(waitWithTimePassing([this] { return !test::damageChipName(*window_, "dmg-1").empty(); }));
  painted();
  ASSERT_TRUE(test::tapDamageChip(*window_, "dmg-1"));
  // On a narrow window the details open in a dialog instead of beside the list, so both the dialog
  // and its content are waited for.
  ASSERT_TRUE(runLoopUntil([this] { return shown("item_details_dialog") && find("damage_item_details"); }));
  auto* panel = test::findWidgetAs<FlexibleDetailsPanel>(*window_, "flexible_details_panel");
  ASSERT_TRUE(panel);
  // The dialog passes its own inputs to the panel, so the callbacks are checked for being set
  // before one of them is called.
  ASSERT_TRUE(panel->inputs().onDamageItemUpdate) << "the dialog's edits are saved";
  ASSERT_TRUE(panel->inputs().onViewCodeCompliance);
  // Calls the panel's callback directly with one changed field, then follows it to the request
  // that reaches the backend.
  panel->inputs().onDamageItemUpdate(Json{{"severity", "high"}});
  ASSERT_TRUE(waitWithTimePassing([&saved] { return !saved.empty(); }));
  EXPECT_EQ(saved.front().value("severity", ""), "high");
}

TEST_F(AssessmentDetailScreenTest, AQuestionOnDesktopFocusesItAndRestoresOnlyAMinimisedPanel) {
  // Docked but not minimised: the intent finds the panel open already and has nothing to restore.
  container_.notifier(floatingChatPanelControllerProvider).setState({.isDocked = true, .dockedWidth = 420});
  show(1280, false, AssessmentChatIntent{.openChat = true, .questionId = "q7"});
  EXPECT_EQ(container_.read(focusedClarificationProvider("a1")), "q7");
  const FloatingChatPanelState docked = container_.read(floatingChatPanelControllerProvider);
  EXPECT_TRUE(docked.isDocked && !docked.isMinimized) << "a docked panel is not touched";
  // On desktop the chat is a panel and not a tab, so the intent leaves the tabs on the first page.
  EXPECT_EQ(screen_->tabController()->index(), 0);
  close();
  // The panel's state lives in the container and not in the screen, so what is set between the two
  // screens is what the second one finds. This intent has no question, which shows that opening
  // the chat is enough to restore the panel.
  container_.notifier(floatingChatPanelControllerProvider).setMinimized(true, {1280, 800});
  show(1280, false, AssessmentChatIntent{.openChat = true});
  EXPECT_FALSE(container_.read(floatingChatPanelControllerProvider).isMinimized);
}

TEST_F(AssessmentDetailScreenTest, TheDesktopOffersTheAssessmentsChatToTheOnePanelAndReleasesIt) {
  show(1280);
  // On desktop the screen embeds no chat of its own. It publishes a context and registers an
  // adapter under the same key, and the active flag tells whether the chat is on offer.
  const std::optional<GlobalChatContextState>& chat = container_.read(globalChatContextProvider);
  ASSERT_TRUE(chat);
  EXPECT_EQ(chat->sessionKey, "a1");
  const auto adapter = std::dynamic_pointer_cast<const AssessmentChatAdapter>(
      container_.read(chatAdapterRegistryProvider)->maybeAdapterFor("a1"));
  ASSERT_NE(adapter, nullptr) << "the panel finds the assessment's adapter";
  EXPECT_EQ(adapter->context().mode, ChatPanelMode::primary);
  // The caller owns the widget returned here; it is never put into a container, so the unique_ptr
  // has to free it.
  const std::unique_ptr<Gtk::Widget> above(adapter->buildAboveInput());
  EXPECT_NE(above, nullptr);
  EXPECT_TRUE(chat->active);
  resize(767);
  EXPECT_FALSE(chatActive()) << "the mobile layout embeds its own";
  resize(1280);
  EXPECT_TRUE(chatActive());
  close();
  EXPECT_FALSE(chatActive());
  // Read again instead of through the reference above, since the screen has closed in between.
  EXPECT_EQ(container_.read(globalChatContextProvider)->sessionKey, "a1") << "hidden, not dropped";
}

TEST_F(AssessmentDetailScreenTest, ASnapshotReadsOnlyAndOffersNoCommandThatChangesAnything) {
  show(1280, true);
  EXPECT_TRUE(shown("assessment_snapshot_strip"));
  EXPECT_EQ(text("assessment_snapshot_text"), "Snapshot - Read Only");
  // These would start work on the assessment or change it. Refresh and export only read it, so
  // they stay.
  for (const char* command : {"assessment_header_run", "assessment_header_generate_report", "assessment_header_edit",
                              "assessment_header_snapshots"}) {
    EXPECT_FALSE(find(command)) << command;
  }
  EXPECT_TRUE(find("assessment_header_refresh"));
  EXPECT_TRUE(find("export_button"));
  EXPECT_FALSE(chatActive()) << "no chat";
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_snapshot"));
  resize(767);
  ASSERT_TRUE(button("assessment_header_menu"));
  button("assessment_header_menu")->clicked();
  settle();
  // The mobile menu is a second way to the same commands, so their absence is checked there too.
  EXPECT_FALSE(find("assessment_header_menu_clear_chat"));
  EXPECT_FALSE(find("assessment_header_menu_snapshots"));
  EXPECT_FALSE(find("assessment_header_menu_edit"));
  EXPECT_TRUE(find("assessment_header_menu_refresh"));
}

TEST_F(AssessmentDetailScreenTest, TheImageMenuEditsAStoredImagesMetadataAndDeletesIt) {
  // Answers with the sent fields plus the id, so the new location can come back into the
  // controller's state as a stored one would.
  backend_.on("PATCH", "/go-api/assessment-images/i1", [](const test::FakeRequest& request) {
    Json stored = Json::parse(request.body);
    stored["id"] = "i1";
    return FakeResponse{.body = stored.dump()};
  });
  show(1280);
  auto* panel = test::findWidgetAs<GroupedImagePanel>(*window_, "grouped_image_panel");
  ASSERT_NE(panel, nullptr);
  Gtk::Widget* tile = find("image_tile_i1");
  ASSERT_NE(tile, nullptr);
  auto* menu = test::findWidgetAs<ImageActionMenuButton>(*tile, "image_tile_menu");
  ASSERT_NE(menu, nullptr);
  menu->clicked();
  std::vector<std::string> entries;
  for (Gtk::Widget* item : menu->menu()->get_children()) entries.push_back(item->get_name());
  // The order of the entries is part of the check, not only their presence.
  EXPECT_EQ(entries,
            (std::vector<std::string>{"image_tile_menu_edit", "image_tile_menu_delete", "image_tile_menu_move"}));
  for (Gtk::Widget* item : menu->menu()->get_children()) {
    if (item->get_name() == "image_tile_menu_edit") dynamic_cast<Gtk::MenuItem*>(item)->activate();
  }
  menu->menu()->popdown();
  ASSERT_TRUE(runLoopUntil([this] { return find("edit_image_metadata_dialog") != nullptr; }));
  test::findWidgetAs<Gtk::Entry>(*window_, "edit_image_metadata_dialog_location")->set_text("Walk-in Pantry");
  button("edit_image_metadata_dialog_save")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return find("edit_image_metadata_dialog") == nullptr; }));
  settle();
  const AssessmentDetailState& state = container_.read(assessmentDetailControllerProvider("a1"));
  // front() on an empty list is undefined, so this has to stop the test first.
  ASSERT_FALSE(state.images.empty());
  EXPECT_EQ(state.images.front()->location, "Walk-in Pantry");

  backend_.respond("DELETE", "/go-api/assessment-images/i1", 204, "");
  // Starts from the panel's own method, which the menu's delete entry is not needed for; the
  // confirmation dialog still comes before any request.
  panel->deleteImage(state.images.front());
  ASSERT_TRUE(runLoopUntil([this] { return find("delete_image_dialog_confirm") != nullptr; }));
  button("delete_image_dialog_confirm")->clicked();
  // The request and the message are waited for one after the other, because the message can follow
  // only once the deletion has been answered.
  ASSERT_TRUE(runLoopUntil([this] { return backend_.requests().back().method == "DELETE"; }));
  ASSERT_TRUE(runLoopUntil([this] { return holdsText(*window_, "Image deleted successfully"); }));
}

TEST_F(AssessmentDetailScreenTest, ARapidAssessmentOffersEverythingButRun) {
  // The assessment's type alone takes the run command away; everything else in the header stays as
  // for other types.
  assessmentAnswer = FakeResponse{.body = test::ownedAssessment("BASICASSESSMENT")};
  show(1280);
  EXPECT_FALSE(find("assessment_header_run"));
  for (const char* command : {"assessment_header_generate_report", "assessment_header_edit",
                              "assessment_header_snapshots", "assessment_header_refresh", "export_button"}) {
    EXPECT_TRUE(shown(command)) << command;
  }
}

TEST_F(AssessmentDetailScreenTest, WithoutImagesTheUploadEmptyStateStandsInForTheTabsOnEveryWidth) {
  // With no images neither layout builds its tabs, so the same page must appear above and below
  // the breakpoint.
  images = Json::array();
  for (const int width : {1280, 767}) {
    show(width);
    EXPECT_TRUE(shown("empty_state_upload_widget")) << width;
    EXPECT_FALSE(find("mobile_bottom_tab_bar")) << width;
    EXPECT_FALSE(find("assessment_header_tab_bar")) << width;
    EXPECT_FALSE(find("split_view")) << width;
    close();
  }
}

TEST_F(AssessmentDetailScreenTest, TheDesktopHeaderNamesItsCommandsAndTheMobileMenuItsEntries) {
  // One image still to be analysed brings the dot, and with none in progress the run button stays
  // enabled.
  images = Json::array({test::imageJson("i1"), test::imageJson("i2", "NOT_STARTED")});
  show(1280);
  EXPECT_EQ(find("assessment_header_row")->get_allocated_height(), 48);
  const std::vector<std::pair<std::string, std::string>> tooltips = {
      {"assessment_header_back", "Back to Assessments"},
      {"assessment_header_run", "Run"},
      {"assessment_header_generate_report", "Generate Report"},
      {"assessment_header_edit", "Edit Assessment"},
      {"assessment_header_snapshots", "Snapshots"},
      {"assessment_header_refresh", "Refresh"},
      {"export_button", "Export"}};
  for (const auto& [name, tooltip] : tooltips) {
    ASSERT_TRUE(find(name)) << name;
    EXPECT_EQ(find(name)->get_tooltip_text(), tooltip) << name;
  }
  EXPECT_TRUE(shown("assessment_header_unanalysed_dot")) << "an image not analysed yet";
  EXPECT_TRUE(find("assessment_header_run")->get_sensitive());
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_1280"));

  resize(767);
  EXPECT_EQ(find("assessment_header_row")->get_allocated_height(), 44);
  // At this width the sizes have lower bounds: at least 36 px for the back button's width and 48
  // px for a menu entry's height.
  EXPECT_GE(find("assessment_header_back")->get_allocated_width(), 36);
  // The agent's state is set, and the screen repainted, before the menu opens, so that the menu's
  // entries are made from it.
  setAgentRunning();
  painted();
  button("assessment_header_menu")->clicked();
  painted();
  for (const char* entry : {"refresh", "snapshots", "export", "edit", "clear_chat"}) {
    EXPECT_TRUE(find(std::string("assessment_header_menu_") + entry)) << entry;
  }
  EXPECT_FALSE(find("assessment_header_menu_clear_chat")->get_sensitive()) << "the agent is running";
  EXPECT_FALSE(find("assessment_header_menu_run"));
  EXPECT_GE(find("assessment_header_menu_refresh")->get_allocated_height(), 48);
  EXPECT_TRUE(test::saveScreenshot(*window_, "workspace_767"));
}

TEST_F(AssessmentDetailScreenTest, ExportOpensTheExportDialogFromTheButtonAndFromTheMobileMenu) {
  show(1280);
  button("export_button")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return shown("ExportDialog"); }));
  button("export_dialog_cancel")->clicked();
  // The first dialog has to be gone before the second is asked for, or the last check would pass
  // on the old one.
  ASSERT_TRUE(runLoopUntil([this] { return !shown("ExportDialog"); }));
  resize(767);
  button("assessment_header_menu")->clicked();
  painted();
  button("assessment_header_menu_export")->clicked();
  ASSERT_TRUE(runLoopUntil([this] { return shown("ExportDialog"); }));
}

TEST_F(AssessmentDetailScreenTest, WhileAnImageIsProcessedTheRunControlIsDisabledAndItsDotHidden) {
  // The second image alone would bring the dot and an enabled button, as in the header test above;
  // the queued one overrides both.
  images = Json::array({test::imageJson("i1", "QUEUED"), test::imageJson("i2", "NOT_STARTED")});
  show(1280);
  ASSERT_TRUE(find("assessment_header_run"));
  EXPECT_FALSE(find("assessment_header_run")->get_sensitive());
  EXPECT_FALSE(find("assessment_header_unanalysed_dot"));
}

// Builds the header straight from its options, without the fixture, to reach a state in which no
// assessment is set at all.
TEST(AssessmentHeaderTest, BeforeTheAssessmentIsLoadedRunIsThePlainButtonAndThereIsNoExport) {
  TESSAREL_REQUIRE_DISPLAY();
  AssessmentHeaderOptions options;
  int runs = 0;
  options.onRunDamageDetection = [&runs] { ++runs; };
  // The menu form is asked for, yet with no assessment the header falls back to a plain button
  // whose click calls the callback directly.
  options.useRunMenu = true;
  options.tabs = desktopWorkspaceTabs(false);
  Gtk::Window window;
  window.add(*Gtk::make_managed<AssessmentHeader>(options));
  window.show_all();
  EXPECT_TRUE(test::findWidgetByName(window, "assessment_header_run"));
  EXPECT_FALSE(test::findWidgetByName(window, "export_button"));
  EXPECT_FALSE(test::findWidgetByName(window, "assessment_header_tab_bar")) << "no tab controller, no tabs";
  test::findWidgetAs<Gtk::Button>(window, "assessment_header_run")->clicked();
  EXPECT_EQ(runs, 1);
  EXPECT_TRUE(headerMobileMenuEntries(options).size() == 1) << "no export entry either";
}

TEST_F(AssessmentDetailScreenTest, ProvidersChangingInOneTurnRebuildOnce) {
  show(1280);
  // Counted once the screen has settled, so the difference below belongs to the three changes
  // alone.
  const std::size_t before = screen_->rebuildCount();
  // The agent session, the selection and the signed-in user change one after another. Handled one
  // by one they would cost three rebuilds; gathered they cost one.
  setAgentRunning();
  container_.notifier(assessmentDetailControllerProvider("a1")).selectDamageItem(nullptr);
  setSignedInUser(std::make_shared<User>("user-a", "a@b.nz", "Ann", "Lee"));
  EXPECT_EQ(screen_->rebuildCount(), before + 1);
  // The single rebuild has to have read the new agent state, not merely been counted.
  EXPECT_FALSE(screen_->frame().isAgentIdle);
}

TEST_F(AssessmentDetailScreenTest, ANewThemeRebuildsTheScreenInItsColours) {
  show(1280);
  const std::size_t before = screen_->rebuildCount();
  const ThemeSheet* light = ThemeStyleProvider::screenSheet();
  ASSERT_NE(light, nullptr);
  ThemeInputs dark = light->inputs;
  dark.brightness = Brightness::dark;
  // Both sets of inputs are copied before the switch, because the pointer refers to the sheet that
  // the switch replaces.
  const ThemeInputs lightInputs = light->inputs;
  static_cast<void>(ThemeStyleProvider::applyToScreen(dark));
  painted();
  EXPECT_GT(screen_->rebuildCount(), before);
  // The theme belongs to the whole display and would otherwise stay dark for the tests that
  // follow.
  static_cast<void>(ThemeStyleProvider::applyToScreen(lightInputs));
  painted();
}

TEST_F(AssessmentDetailScreenTest, AfterTheScreenClosesItsControllerGoesAndNothingMoreIsAsked) {
  show(1280);
  // The change stream has to be open before the screen closes, or its ending below would prove
  // nothing.
  waitForStream();
  // A weak pointer, since a shared one would itself keep the controller alive.
  const std::weak_ptr<AssessmentDetailController> held =
      container_.notifier(assessmentDetailControllerProvider("a1")).shared_from_this();
  close();
  // The controller is let go at a later turn of the loop, not inside close().
  ASSERT_TRUE(runLoopUntil([this] { return !container_.exists(assessmentDetailControllerProvider("a1")); }));
  // If something still holds the object, it must at least have been disposed; freed or disposed
  // both count.
  EXPECT_TRUE(held.expired() || held.lock()->isDisposed());
  EXPECT_TRUE(streamEnded());
  const std::size_t asked = backend_.requests().size();
  // Moving the fake clock on by a minute gives a leftover timer its chance to fire; the number of
  // requests must not move with it.
  clock_.advance(std::chrono::seconds(60));
  settle();
  EXPECT_EQ(backend_.requests().size(), asked);
}

TEST_F(AssessmentDetailScreenTest, AScreenDestroyedDuringItsLoadSendsAndShowsNothingMore) {
  FakeHold answer;
  // Held so that the load is certain to be unfinished when the screen closes.
  assessmentAnswer.hold = answer;
  open(1280);
  window_->show_all();
  ASSERT_TRUE(runLoopUntil([this] { return requestsTo("GET", test::kAssessmentPath) == 1; }));
  // The integrations picture belongs to the application, not the screen: its load is let finish first.
  ASSERT_TRUE(runLoopUntil([this] {
    return requestsTo("GET", "/go-api/integrations") == 1 &&
           !container_.read(integrationsControllerProvider).isLoading();
  }));
  // Taken after the integrations have loaded, so that only messages from the closing onwards can
  // make a difference.
  const std::size_t logged = loggedMessages().size();
  close();
  // Released only after the screen has gone, so the answer arrives with nobody left to show it. A
  // screen still listening would go on to open the stream and ask for the damage items.
  answer.release();
  settle();
  clock_.advance(std::chrono::seconds(60));
  settle();
  // The request under way when the screen went may finish; nothing is started after it.
  EXPECT_EQ(requestsTo("GET", test::kDetailStreamPath), 0u) << "no change stream for a closed screen";
  EXPECT_EQ(requestsTo("GET", test::kDamageItemsPath), 0u) << "no image selected";
  EXPECT_EQ(requestsTo("GET", test::kTodosPath), 1u) << "the todos were asked once, while it was open";
  EXPECT_EQ(loggedMessages().size(), logged) << "nothing logged either";
}

}  // namespace
}  // namespace tessarel::assessment_detail_screen_test
