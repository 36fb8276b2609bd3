/*
 * Runs the whole templates screen in a GTK window against a fake backend, at widths that give the
 * desktop, compact and phone layouts and under different company roles. Replies are set before the
 * view is built; show() adds the one for the role and waits until both the templates and the role
 * have loaded. Tests then press named buttons or call the view directly, and compare labels,
 * requests and provider values. Raising the count in reportTemplatesVersionProvider makes the list
 * load again, which is how the later tests play a change made by the agent.
 */
#include "app/screens/reports/report_templates_view.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <memory>
#include <string>

#include "app/services/providers/company_provider.h"
#include "app/services/providers/report_library_providers.h"
#include "app/widgets/chat/screen_chat_adapters.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::report_templates_view_test {
namespace {

// One template for each scope: system, company and user. The company one has an empty title, so
// the screen has to fall back to its name.
const std::string kTemplates = R"({"templates":[
  {"id":"tpl-system","name":"insurance","title":"Insurance assessment","description":"The insurer's layout.",
   "scope":"system","contentFormat":"HTML"},
  {"id":"0x2a","name":"roof_report","title":"","description":"","scope":"company","contentFormat":"HTML",
   "sections":[{"key":"findings","title":"Findings","order":0}]},
  {"id":"0x2b","name":"notes","title":"Site visit notes","description":"Short notes in visit order.",
   "scope":"user","contentFormat":"HTML"}]})";

// An empty role gives an empty list, which is a personal account; any other role gives one
// membership in a company. The role goes into the JSON unescaped, so it must be a plain word.
std::string companies(const std::string& role) {
  if (role.empty()) return R"({"userRoles":[]})";
  return R"({"userRoles":[{"id":"r1","role":")" + role +
         R"(","entity":{"id":"c1","userType":"COMPANY","companyName":"Harbourline"}}]})";
}

class ReportTemplatesViewTest : public test::ProvidersTest {
 protected:
  // These are defaults, and a test may register another reply for the same path before it builds
  // the view. The companies reply is missing on purpose, since it depends on the role given to
  // show().
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    backend_.respond("GET", "/go-api/report-templates", 200, kTemplates);
    backend_.respond("GET", "/go-api/report-snippets", 200, R"({"snippets":[]})");
    backend_.respond("GET", "/go-api/user/brand-logos", 200, "[]");
    backend_.respond("GET", "/go-api/reports/render-templates", 200,
                     R"({"renderTemplates":[{"id":"standard","label":"Standard","description":""}]})");
  }
  // Pumping after the window is gone lets its leftover events run while container_ still exists.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // Registers the role's reply before the view exists, because building the view starts the loads.
  ReportTemplatesView& show(int width, const std::string& role) {
    backend_.respond("GET", "/go-api/companies", 200, companies(role));
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    view_ = Gtk::make_managed<ReportTemplatesView>(container_);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*view_);
    window_->add(*overlay);
    window_->show_all();
    // value() points at the loaded value, so a personal account counts as loaded even though the
    // role it points at is null.
    EXPECT_TRUE(test::runLoopUntil([this] {
      return container_.read(reportTemplatesProvider).value() != nullptr &&
             container_.read(companyRoleProvider).value() != nullptr;
    }));
    settle();
    return *view_;
  }
  void settle() {
    for (int turn = 0; turn < 5; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*view_);
    }
  }
  [[nodiscard]] bool has(const std::string& name) const { return test::findWidgetByName(*window_, name) != nullptr; }
  [[nodiscard]] std::string text(const std::string& name) const {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "<none>";
  }
  // Needs the whole message, so texts that end in an error detail are compared by prefix in the
  // tests themselves.
  bool toastShows(const std::string& message) {
    return test::runLoopUntil([&] { return text("toast_text") == message; });
  }
  // Waits for the button to turn up first, because dialogs, notices and reloaded rows appear only
  // after the main loop has run.
  Gtk::Button* button(const std::string& name) {
    EXPECT_TRUE(test::runLoopUntil([&] { return has(name); })) << name;
    return test::findWidgetAs<Gtk::Button>(*window_, name);
  }

  std::unique_ptr<Gtk::Window> window_;
  // Borrowed from the widget tree, so it is valid only until window_ is reset.
  ReportTemplatesView* view_ = nullptr;
};

TEST_F(ReportTemplatesViewTest, AnOwnerOnTheDesktopSeesThreeLibrariesAndMayChangeOnlyTheirOwnTemplates) {
  show(1280, "OWNER");
  EXPECT_TRUE(has("report_templates_desktop"));
  EXPECT_EQ(text("report_libraries_title"), "Report libraries");
  EXPECT_EQ(text("report_library_label_templates"), "Templates");
  EXPECT_EQ(text("report_library_label_logos"), "Brand logos");
  EXPECT_EQ(text("report_library_label_snippets"), "Terms & disclosures");
  EXPECT_TRUE(has("report_template_new"));
  EXPECT_EQ(text("report_template_name_0x2a"), "roof_report") << "an empty title shows the name";
  // A system template shows a lock where the others have edit and delete, even for an owner.
  auto* lock = test::findWidgetByName(*window_, "report_template_lock_tpl-system");
  ASSERT_NE(lock, nullptr);
  EXPECT_EQ(std::string(lock->get_tooltip_text()), "System template (read only)");
  EXPECT_FALSE(has("report_template_edit_tpl-system"));
  EXPECT_FALSE(has("report_template_delete_tpl-system"));
  // The owner may change both the company template and their own user template.
  EXPECT_TRUE(has("report_template_edit_0x2a"));
  EXPECT_TRUE(has("report_template_delete_0x2b"));
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_templates_1280"));

  test::findWidgetAs<Gtk::Button>(*window_, "report_library_logos")->clicked();
  settle();
  EXPECT_EQ(view_->selectedLibrary(), ReportLibraryView::logos);
  EXPECT_TRUE(has("company_brand_logos_section"));
}

// At 850 the labels are the short ones, and without a company the logo library is missing
// altogether. Having no company still allows writing.
TEST_F(ReportTemplatesViewTest, APersonalAccountInTheCompactLayoutHasTwoLibrariesAndWrites) {
  show(850, "");
  EXPECT_TRUE(has("report_templates_compact"));
  EXPECT_EQ(text("report_library_label_templates"), "Templates");
  EXPECT_EQ(text("report_library_label_snippets"), "Terms");
  EXPECT_FALSE(has("report_library_logos"));
  EXPECT_TRUE(has("report_template_new"));
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_templates_850"));
}

// At 700 the screen falls back to tabs. A member gets no new, edit or delete buttons, and the chat
// tab explains why instead of offering a chat.
TEST_F(ReportTemplatesViewTest, AMemberReadsOnlyAndTheirChatTabSaysWhy) {
  show(700, "USER");
  EXPECT_TRUE(has("report_templates_mobile_tabs"));
  EXPECT_FALSE(has("report_template_new"));
  EXPECT_FALSE(has("report_template_edit_0x2a"));
  EXPECT_FALSE(has("report_template_delete_0x2a"));
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_templates_700"));
  test::findWidgetAs<Gtk::Button>(*window_, "report_templates_tab_chat")->clicked();
  settle();
  EXPECT_EQ(text("report_templates_read_only_title"), "Company templates are read only");
  EXPECT_EQ(text("report_templates_read_only_line"),
            "Only company owners and admins can extract or edit company templates.");
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_templates_700_chat_read_only"));
}

// Runs the screen twice on one container, first as an owner and then as a member.
TEST_F(ReportTemplatesViewTest, TheExtractionGuideWaitsForFilesAndIsReadOnlyForMembers) {
  show(1280, "OWNER");
  EXPECT_EQ(std::string(test::findWidgetAs<Gtk::Button>(*window_, "report_template_extraction_pick")->get_label()),
            "Choose files");
  EXPECT_EQ(text("report_template_extraction_step_2_line"), "Complete step 1 to start the extraction.");
  auto* start = test::findWidgetAs<Gtk::Button>(*window_, "report_template_extraction_start");
  EXPECT_EQ(std::string(start->get_label()), "Extract template");
  // Step 2 stays locked until a source file has been chosen, and the hint names what is missing.
  EXPECT_FALSE(start->get_sensitive());
  EXPECT_EQ(text("report_template_extraction_hint"), "Choose at least one source file to continue.");
  EXPECT_FALSE(has("report_template_extraction_read_only"));

  window_.reset();
  // The container outlives the window and still holds the owner's role. Without this, show() would
  // find a role already loaded and go on with the wrong one.
  container_.invalidate(companyRoleProvider);
  show(1280, "USER");
  EXPECT_FALSE(test::findWidgetAs<Gtk::Button>(*window_, "report_template_extraction_pick")->get_sensitive());
  EXPECT_EQ(text("report_template_extraction_read_only"),
            "Company templates are read only. Only company owners and admins can extract or create templates.");
}

TEST_F(ReportTemplatesViewTest, AWritersPhoneChatTabEmbedsThePanelOfTheTemplateSession) {
  show(700, "");
  test::findWidgetAs<Gtk::Button>(*window_, "report_templates_tab_chat")->clicked();
  settle();
  EXPECT_TRUE(has("report_templates_chat_panel"));
  // Tab 1 is the chat.
  EXPECT_EQ(view_->mobileTab(), 1);
}

// Builds the view by hand, because show() would wait for the very role that is held back here.
TEST_F(ReportTemplatesViewTest, WhileTheRoleLoadsNothingIsWritableAndTheChatTabWaits) {
  test::FakeHold held;
  // The reply stays pending until held.release(). The handler captures a copy, but copies share
  // one hold, so releasing the test's own object is enough.
  backend_.on("GET", "/go-api/companies", [held](const test::FakeRequest&) {
    test::FakeResponse response;
    response.body = companies("OWNER");
    response.hold = held;
    return response;
  });
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(700, 800);
  view_ = Gtk::make_managed<ReportTemplatesView>(container_);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(*view_);
  window_->add(*overlay);
  window_->show_all();
  // Waits for the templates only; the role must still be loading when the checks below run.
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(reportTemplatesProvider).value() != nullptr; }));
  settle();
  // Although the pending reply says OWNER, nothing may be offered before it arrives.
  EXPECT_FALSE(has("report_template_new"));
  test::findWidgetAs<Gtk::Button>(*window_, "report_templates_tab_chat")->clicked();
  settle();
  EXPECT_TRUE(has("report_templates_chat_loading"));
  // Lets the pending reply go before the fixture tears the window down.
  held.release();
}

// Cannot use show() either, since its wait needs a loaded list and this one fails.
TEST_F(ReportTemplatesViewTest, AFailedListSaysSoAndKeepsTheHeader) {
  backend_.respond("GET", "/go-api/report-templates", 500, R"({"error":"down"})");
  backend_.respond("GET", "/go-api/companies", 200, companies("OWNER"));
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 800);
  view_ = Gtk::make_managed<ReportTemplatesView>(container_);
  window_->add(*view_);
  window_->show_all();
  ASSERT_TRUE(test::runLoopUntil([&] { return has("report_templates_error_title"); }));
  // Only the start is compared, as the error's detail follows it.
  EXPECT_EQ(text("report_templates_error_title").rfind("Failed to load templates: ", 0), 0U);
  EXPECT_TRUE(has("report_templates_title"));
}

TEST_F(ReportTemplatesViewTest, AnEmptyListPointsAtExtractionAndManualCreation) {
  backend_.respond("GET", "/go-api/report-templates", 200, R"({"templates":[]})");
  show(1280, "OWNER");
  EXPECT_EQ(text("report_templates_empty_title"), "No saved templates");
  EXPECT_EQ(text("report_templates_empty_line"), "Extract one from a source file above or create one manually.");
}

// Takes three passes through the question: dismissed, confirmed, and confirmed but refused by the
// backend.
TEST_F(ReportTemplatesViewTest, DeletingAsksFirstAndADismissedQuestionDoesNothing) {
  show(1280, "OWNER");
  backend_.respond("DELETE", "/go-api/report-templates/0x2a", 204, "");
  // The count goes up once for each successful deletion, so comparing against this starting value
  // shows whether one was announced.
  const int before = container_.read(reportTemplatesVersionProvider);

  button("report_template_delete_0x2a")->clicked();
  EXPECT_EQ(text("delete_report_template_title"), "Delete template?");
  // This template has no title, so the question shows its name, just as the list does.
  EXPECT_EQ(text("delete_report_template_message"), "Delete \"roof_report\"?");
  button("delete_report_template_cancel")->clicked();
  settle();
  // Cancelling must neither send the request nor raise the count.
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/report-templates/0x2a"), 0U);
  EXPECT_EQ(container_.read(reportTemplatesVersionProvider), before);

  button("report_template_delete_0x2a")->clicked();
  button("delete_report_template_confirm")->clicked();
  EXPECT_TRUE(toastShows("Template deleted"));
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/report-templates/0x2a"), 1U);
  EXPECT_EQ(container_.read(reportTemplatesVersionProvider), before + 1);

  // A 403 has to surface as a toast and a log line while the count stays put, so that nothing
  // reloads for a deletion that never happened.
  backend_.respond("DELETE", "/go-api/report-templates/0x2b", 403, R"({"error":"not yours"})");
  button("report_template_delete_0x2b")->clicked();
  button("delete_report_template_confirm")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return text("toast_text").rfind("Could not delete template: ", 0) == 0; }));
  EXPECT_EQ(container_.read(reportTemplatesVersionProvider), before + 1) << "a failure leaves the count";
  const auto logged = loggedMessages();
  EXPECT_TRUE(std::any_of(logged.begin(), logged.end(),
                          [](const std::string& line) { return line.rfind("Delete template failed: ", 0) == 0; }));
}

TEST_F(ReportTemplatesViewTest, FailedLayoutsKeepTheEditorClosedAndASecondPressWhileLoadingDoesNothing) {
  show(1280, "OWNER");
  // Holding the layouts reply keeps the editor in its opening state long enough for a second
  // press.
  test::FakeHold held;
  backend_.on("GET", "/go-api/reports/render-templates", [held](const test::FakeRequest&) {
    test::FakeResponse response;
    response.status = 500;
    response.body = R"({"error":"down"})";
    response.hold = held;
    return response;
  });
  // Drops layouts that may already be loaded; otherwise the editor could open from them and never
  // meet the failing reply.
  container_.invalidate(renderTemplatesProvider);
  view_->openTemplateEditor(std::nullopt);
  // This call arrives while the first is still waiting for the layouts.
  view_->openTemplateEditor(std::nullopt);
  settle();
  EXPECT_TRUE(view_->openingEditor());
  EXPECT_FALSE(test::findWidgetAs<Gtk::Button>(*window_, "report_template_new")->get_sensitive());
  held.release();
  EXPECT_TRUE(toastShows("Could not load report layouts"));
  EXPECT_FALSE(view_->editorOpen());
  // The opening state must end on failure too, or further presses would go on being ignored.
  EXPECT_FALSE(view_->openingEditor());
}

// Follows one editor through a save, an unchanged reload, a changed reload and a reload without
// its record. The generation shows whether the editor was started again.
TEST_F(ReportTemplatesViewTest, TheEditorStartsAgainForASavedRecordAndForAnAgentChangeOnly) {
  show(1280, "OWNER");
  view_->openTemplateEditor(std::nullopt);
  ASSERT_TRUE(test::runLoopUntil([&] { return view_->editorOpen(); }));
  settle();
  EXPECT_EQ(text("report_template_editor_heading"), "New template");
  // An unsaved template shares the plain "template" session; once it has an id, the key becomes
  // "template:" plus that id.
  EXPECT_EQ(view_->activeAdapter()->sessionKey(), "template");

  // Matches the 0x2b entry in kTemplates except for the scope, which the comparison ignores, so
  // the next reload finds nothing changed.
  ReportTemplate saved;
  saved.id = "0x2b";
  saved.name = "notes";
  saved.title = "Site visit notes";
  saved.description = "Short notes in visit order.";
  saved.contentFormat = ContentFormat::html;
  view_->handleTemplateSaved(saved);
  settle();
  EXPECT_EQ(text("report_template_editor_heading"), "Edit template");
  EXPECT_EQ(view_->activeAdapter()->sessionKey(), "template:0x2b");
  // Reading the generation before the reload has finished could miss a restart that it causes.
  ASSERT_TRUE(test::runLoopUntil([&] { return !container_.read(reportTemplatesProvider).isLoading(); }));
  settle();
  const int generation = view_->editorGeneration();
  EXPECT_EQ(view_->editingTemplate()->title, "Site visit notes") << "an identical listing leaves the editor";

  // The same record with another title. The reply is set before the count goes up, so that the
  // reload it triggers picks up the new text.
  backend_.respond("GET", "/go-api/report-templates", 200,
                   R"({"templates":[{"id":"0x2b","name":"notes","title":"Agent's notes","scope":"user",
                      "description":"Short notes in visit order.","contentFormat":"HTML"}]})");
  container_.notifier(reportTemplatesVersionProvider).update([](int& count) { ++count; });
  ASSERT_TRUE(test::runLoopUntil([&] { return view_->editorGeneration() == generation + 1; }));
  EXPECT_EQ(view_->editingTemplate()->title, "Agent's notes");

  backend_.respond("GET", "/go-api/report-templates", 200, R"({"templates":[]})");
  container_.notifier(reportTemplatesVersionProvider).update([](int& count) { ++count; });
  // First waits for the empty list to arrive, then settles, so a wrong restart would have had time
  // to happen before the check.
  ASSERT_TRUE(test::runLoopUntil([&] {
    const auto* list = container_.read(reportTemplatesProvider).value();
    return list && list->empty();
  }));
  settle();
  EXPECT_EQ(view_->editorGeneration(), generation + 1) << "a missing record leaves the editor";

  button("report_template_editor_back")->clicked();
  settle();
  EXPECT_FALSE(view_->editorOpen());
  // Closing the editor hands the chat back to the plain session.
  EXPECT_EQ(view_->activeAdapter()->sessionKey(), "template");
}

// The same change from outside as above, but with typed text at stake: the editor must ask instead
// of starting again.
TEST_F(ReportTemplatesViewTest, AnAgentChangeUnderUnsavedEditsKeepsThemUntilTheUserLoadsTheStoredTemplate) {
  show(1280, "OWNER");
  const auto* listed = container_.read(reportTemplatesProvider).value();
  ASSERT_TRUE(listed);
  const auto notes =
      std::find_if(listed->begin(), listed->end(), [](const auto& value) { return value->id == "0x2b"; });
  ASSERT_NE(notes, listed->end());
  // notes points into the list held by the provider, so it is used here, before any reload
  // replaces that list.
  view_->openTemplateEditor(**notes);
  ASSERT_TRUE(test::runLoopUntil([&] { return view_->editorOpen(); }));
  settle();
  auto* title = test::findWidgetAs<Gtk::Entry>(*window_, "report_template_title");
  ASSERT_NE(title, nullptr);
  title->set_text("My own title");
  const int generation = view_->editorGeneration();
  // Plays a change by the agent: sets the new listing, then raises the count to load it. The title
  // goes into the JSON unescaped, so it must hold no double quotes or backslashes.
  const auto agentRenames = [this](const std::string& newTitle) {
    backend_.respond("GET", "/go-api/report-templates", 200,
                     R"({"templates":[{"id":"0x2b","name":"notes","title":")" + newTitle +
                         R"(","scope":"user","description":"Short notes in visit order.","contentFormat":"HTML"}]})");
    container_.notifier(reportTemplatesVersionProvider).update([](int& count) { ++count; });
  };

  agentRenames("Agent's notes");
  ASSERT_TRUE(test::runLoopUntil([&] { return has("report_template_stored_changed"); }));
  settle();
  // An unchanged generation means that the editor with the typed title was not rebuilt.
  EXPECT_EQ(view_->editorGeneration(), generation) << "the draft stays";
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "report_template_title")->get_text(), "My own title");
  // Keeping the draft only closes the notice; the typed title remains.
  button("report_template_stored_changed_keep")->clicked();
  settle();
  EXPECT_FALSE(has("report_template_stored_changed"));
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "report_template_title")->get_text(), "My own title");

  // Keeping once does not silence later changes: another stored title brings the notice back.
  agentRenames("Agent's second notes");
  ASSERT_TRUE(test::runLoopUntil([&] { return has("report_template_stored_changed"); }));
  button("report_template_stored_changed_load")->clicked();
  // Exactly one restart in all, so neither of the two reloads rebuilt the editor by itself.
  ASSERT_TRUE(test::runLoopUntil([&] { return view_->editorGeneration() == generation + 1; }));
  settle();
  EXPECT_FALSE(has("report_template_stored_changed"));
  EXPECT_EQ(view_->editingTemplate()->title, "Agent's second notes");
  EXPECT_EQ(test::findWidgetAs<Gtk::Entry>(*window_, "report_template_title")->get_text(), "Agent's second notes");
}

TEST_F(ReportTemplatesViewTest, OnTheDesktopItHandsTheChatToTheShell) {
  show(1280, "OWNER");
  // The context is an optional that may still be empty at first, so the wait checks that it exists
  // before asking whether it is active.
  ASSERT_TRUE(test::runLoopUntil([&] {
    const std::optional<GlobalChatContextState>& chat = container_.read(globalChatContextProvider);
    return chat && chat->active;
  }));
  const std::optional<GlobalChatContextState>& chat = container_.read(globalChatContextProvider);
  EXPECT_TRUE(chat->shellHosted);
  // No template is open, so the shell gets the plain session key.
  EXPECT_EQ(chat->sessionKey, "template");
}

}  // namespace
}  // namespace tessarel::report_templates_view_test
