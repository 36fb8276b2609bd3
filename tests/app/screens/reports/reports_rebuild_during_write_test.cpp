// Every write of the reports' screens, driven while its view is rebuilt the way the screen really is rebuilt: the
// write goes once, its outcome is shown once by the view there now, and what was typed stays.

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/screens/reports/global_reports_screen.h"
#include "app/screens/reports/report_card.h"
#include "app/screens/reports/report_detail_screen.h"
#include "app/screens/reports/report_snippet_editor_dialog.h"
#include "app/screens/reports/report_snippet_library_section.h"
#include "app/screens/reports/report_template_editor.h"
#include "app/screens/reports/report_templates_view.h"
#include "app/services/providers/report_controller.h"
#include "app/services/providers/report_library_providers.h"
#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/report_template.h"
#include "shared/src/models/user.h"
#include "shared/src/services/brand_logos/rest_brand_logo_service.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "shared/src/widgets/toast.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/rebuild_during_write.h"

namespace tessarel::reports_rebuild_during_write_test {
namespace {

// A report without content: the workspace shows its start.
constexpr const char* kReport =
    R"({"id":"r1","name":"Roof","contentFormat":"HTML","brandLogo":{"id":"logo-1","name":"Main"}})";
// The archive case works on 0xa1 and the delete case on 0xa2, whose name holds the word leak that
// the delete case types into the search.
constexpr const char* kHubReports =
    R"({"userRoles":[{"id":"role-0xa1","report":{"id":"0xa1","name":"Storm damage report","status":"DRAFT",)"
    R"("updatedAt":"2025-02-21T01:00:00.000Z"}},{"id":"role-0xa2","report":{"id":"0xa2","name":"Bathroom leak",)"
    R"("status":"SUCCEEDED","updatedAt":"2025-02-13T01:00:00.000Z"}}]})";
// The workspace offers t-1 as a starting card; the template cases write to 0x2a.
constexpr const char* kTemplates = R"({"templates":[{"id":"t-1","name":"roof","title":"Roof survey"},)"
                                   R"({"id":"0x2a","name":"walls","title":"Wall survey","contentFormat":"HTML"}]})";
constexpr const char* kStyles = R"({"styles":[{"name":"s-1","title":"Insurance","source":"system"}]})";
constexpr const char* kSnippets =
    R"({"snippets":[{"id":"w1","name":"Workmanship","kind":"WARRANTY","body":"Ten years."}]})";

// The test parameter is the name of a write, which caseNamed turns into the steps that
// test::runRebuildDuringWrite takes. The fixture holds the window those steps act on and finds
// widgets by name at each step, because a rebuild may have destroyed the ones found earlier.
class ReportsRebuildDuringWriteTest : public test::ProvidersTest, public testing::WithParamInterface<std::string> {
 protected:
  // Sets replies for reads only, enough for all the views the cases open; each case brings the
  // method, path and reply of its own write. The container is made global before any widget is
  // built.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    platform::setGlobalProviderContainer(container_);
    container_.notifier(brandLogoServiceProvider).setState(std::make_shared<RestBrandLogoService>());
    backend_.respond("GET", "/go-api/user/brand-logos", 200, R"([{"id":"logo-1","name":"Main"},{"id":"logo-2"}])");
    backend_.respond("GET", "/go-api/reports", 200, kHubReports);
    backend_.respond("GET", "/go-api/reports/team", 200, R"({"userRoles":[]})");
    backend_.respond("GET", "/go-api/reports/r1", 200, kReport);
    backend_.respond("GET", "/go-api/report-templates", 200, kTemplates);
    backend_.respond("GET", "/go-api/reports/report-styles", 200, kStyles);
    backend_.respond("GET", "/go-api/report-snippets", 200, kSnippets);
    backend_.respond("GET", "/go-api/reports/render-templates", 200,
                     R"({"renderTemplates":[{"id":"standard","label":"Standard","description":""}]})");
    backend_.respond("GET", "/go-api/companies", 200,
                     R"({"userRoles":[{"id":"r1","role":"OWNER",)"
                     R"("entity":{"id":"c1","userType":"COMPANY","companyName":"Harbourline"}}]})");
  }
  void TearDown() override {
    // The window and its widgets go first, while the container they use is still the global one.
    // The theme is applied to the screen, not to the window, so it is put back to light or a case
    // that turned it dark would change the next test.
    window_.reset();
    test::pumpEvents();
    (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::light});
    platform::clearGlobalProviderContainer();
  }

  // Shows `view` at `width` in a window whose toast host lists every toast, above a top bar for page actions.
  void open(int width, Gtk::Widget* view) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    // The toast host sits on the overlay, outside the view, so a toast stays countable after
    // replaceView has deleted the view that began the write.
    installToastHost(*overlay_);
    column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    topBar_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL);
    column_->pack_start(*topBar_, false, false);
    column_->pack_start(*view, true, true);
    view_ = view;
    overlay_->add(*column_);
    window_->add(*overlay_);
    window_->show_all();
    settle();
  }
  // The page builds its view again, in the same turn, as a route built again does.
  void replaceView(Gtk::Widget* next) {
    // The caller builds the next view before this runs, so the old and the new one exist together
    // for a moment, as arguments are evaluated first. Removing takes the old view off the page and
    // delete destroys it, even while its write is under way. The new view needs its own show_all
    // because the window's ran earlier.
    column_->remove(*view_);
    delete view_;
    view_ = next;
    column_->pack_start(*next, true, true);
    next->show_all();
  }
  void resize(int width) {
    window_->resize(width, 800);
    settle();
  }
  void darkTheme() {
    (void)ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark});
    settle();
  }
  void settle() {
    // One round isn't enough, as handling events or painting a frame can queue more work, such as
    // a layout that builds widgets again. The result of the frame wait is dropped, so a frame that
    // doesn't come is no failure here.
    for (int turn = 0; turn < 5; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*window_);
    }
  }
  [[nodiscard]] bool waitFor(const std::string& name) {
    // Finds the widget whether or not it is mapped, so this tells that it was built, not that it
    // can be pressed.
    return test::runLoopUntil([&] { return test::findWidgetByName(*window_, name) != nullptr; });
  }
  // A user presses what is on show and offered; a control that is greyed out or gone takes no press.
  void pressIfOffered(const std::string& name) {
    // A missing, unmapped or insensitive button is passed over without a failure, so a case's
    // press step can be run again at any moment of the write.
    auto* button = dynamic_cast<Gtk::Button*>(test::findMappedWidgetByName(*window_, name));
    if (button && button->is_sensitive()) button->clicked();
    settle();
  }
  // The item of the menu that the menu button `menuName` opens.
  void activateIfOffered(Gtk::MenuButton* menuButton, const std::string& itemName) {
    // The item is activated straight from the button's menu, without popping it up, so the
    // sensitivity check below keeps a greyed out item from acting.
    Gtk::Menu* menu = menuButton ? menuButton->get_popup() : nullptr;
    if (!menu) return;
    for (Gtk::Widget* child : menu->get_children()) {
      if (child->get_name() == itemName && child->is_sensitive()) static_cast<Gtk::MenuItem*>(child)->activate();
    }
    settle();
  }
  void activateCardItem(const std::string& reportId, const std::string& itemName) {
    // The hub shows a report as a grid card or as a row, under different names. Trying both lets
    // the same step work before and after the window narrows.
    auto* card = dynamic_cast<ReportCard*>(test::findMappedWidgetByName(*window_, "report_grid_" + reportId));
    if (!card) card = dynamic_cast<ReportCard*>(test::findMappedWidgetByName(*window_, "report_card_" + reportId));
    if (!card) return;
    for (Gtk::Widget* child : card->menu().get_children()) {
      if (child->get_name() == itemName && child->is_sensitive()) static_cast<Gtk::MenuItem*>(child)->activate();
    }
    settle();
  }
  // Counts by prefix because some failure messages go on with a reason after the fixed part. It
  // counts over the whole window, so two views each reporting the same outcome give 2 and not 1.
  [[nodiscard]] int toasts(const std::string& prefix) const {
    int shown = 0;
    for (const std::string& text : test::toastTexts(*window_)) shown += text.starts_with(prefix) ? 1 : 0;
    return shown;
  }
  [[nodiscard]] std::string entryText(const std::string& name) const {
    auto* entry = test::findWidgetAs<Gtk::Entry>(*window_, name);
    // A field that is gone reads differently from one that was emptied, so a failure tells the two
    // apart.
    return entry ? std::string(entry->get_text()) : "<none>";
  }
  [[nodiscard]] std::string textViewText(const std::string& name) const {
    auto* text = test::findWidgetAs<Gtk::TextView>(*window_, name);
    return text ? std::string(text->get_buffer()->get_text()) : "<none>";
  }

  // Each call makes a new screen over the same container, so what the providers hold outlives the
  // swap while the state kept in the widgets doesn't. The page box takes ownership when the view
  // is packed.
  ReportDetailScreen* workspace() { return Gtk::make_managed<ReportDetailScreen>(container_, "r1"); }
  GlobalReportsScreen* hub() { return Gtk::make_managed<GlobalReportsScreen>(container_, ReportsHubView::reports); }
  void openWorkspace() {
    open(1280, workspace());
    // The card comes from kTemplates, so waiting for it means that the templates have arrived. A
    // failed ASSERT leaves only this function, and the caller goes on.
    ASSERT_TRUE(waitFor("report_starter_option_t-1"));
    settle();
  }
  void openHub() {
    open(1280, hub());
    ASSERT_TRUE(waitFor("report_grid_0xa1"));
    settle();
  }
  // The template is handed in ready-made: its id matches the path of the save case, and its
  // renderTemplate names the one entry in the list passed along.
  ReportTemplateEditor* templateEditor() {
    return Gtk::make_managed<ReportTemplateEditor>(
        container_,
        ReportTemplate::fromJson(Json::parse(R"({"id":"0x2a","name":"roof","title":"Roof survey",)"
                                             R"("contentFormat":"HTML","renderTemplate":"standard",)"
                                             R"("sections":[{"key":"a","title":"A","order":0}]})")),
        std::vector<std::shared_ptr<RenderTemplateInfo>>{
            std::make_shared<RenderTemplateInfo>(RenderTemplateInfo{"standard", "Standard", ""})},
        tab_, ReportTemplateEditorCallbacks{});
  }

  // The top bar shows the hub's page actions as they are now.
  void pressCreateInTopBar() {
    // Buttons made before the hub was rebuilt would still call the actions of the old hub, so the
    // bar is emptied and filled again from the provider before the press.
    for (Gtk::Widget* shown : topBar_->get_children()) {
      topBar_->remove(*shown);
      delete shown;
    }
    for (const PageAction& action : container_.read(pageActionsProvider(kReportsLocation))) {
      // An action may give no widget, and is then left out.
      if (Gtk::Widget* made = action()) topBar_->pack_start(*made, false, false);
    }
    topBar_->show_all();
    settle();
    pressIfOffered("reports_hub_create_button");
    // The name field exists only if the press above opened the dialog. With the create button
    // missing or greyed out nothing is typed and no second write is asked for.
    auto* name = test::findWidgetAs<Gtk::Entry>(*window_, "new_report_dialog_name");
    if (name) {
      name->set_text("Roof");
      pressIfOffered("new_report_dialog_create");
    }
  }

  test::RebuildDuringWriteCase caseNamed(const std::string& name);

  // The window owns the widget tree, so the raw pointers below are valid only until TearDown
  // resets it. view_ must point at the view in the column, as replaceView deletes what it points
  // at.
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  Gtk::Box* column_ = nullptr;
  Gtk::Box* topBar_ = nullptr;
  Gtk::Widget* view_ = nullptr;
  int tab_ = 0;
  // Set by the hub create case alone and kept as members so that the subscriptions outlast its
  // open step.
  platform::ProviderSubscription routeWatch_;
  platform::ProviderSubscription actionsWatch_;
};

// Maps a name to its write, the steps around it and the count of outcomes shown. The lambdas
// capture the fixture and not the name, so they can run after this returns. Designated
// initializers must keep the order of the struct's fields: typeOn comes after rebuild, and
// outcomesShown after typedAfter.
test::RebuildDuringWriteCase ReportsRebuildDuringWriteTest::caseNamed(const std::string& name) {
  if (name == "workspace rename") {
    return {.name = name,
            .method = "PATCH",
            .path = "/go-api/reports/r1",
            .reply = {.body = R"({"id":"r1","name":"Gutters","contentFormat":"HTML"})"},
            .open = [this] { openWorkspace(); },
            .press =
                [this] {
                  // The title is a button until pressed, and then a field. If the field isn't on
                  // show the step ends here and sends nothing.
                  pressIfOffered("report_title_button");
                  auto* field = dynamic_cast<Gtk::Entry*>(test::findMappedWidgetByName(*window_, "report_title_field"));
                  if (!field) return;
                  field->set_text("Gutters");
                  // Activating the entry does what Enter does, which commits the name.
                  field->activate();
                  settle();
                },
            // The route builds the page again, and the window narrows past the workspace's breakpoint.
            .rebuild =
                [this] {
                  replaceView(workspace());
                  // 700 is below 768, where the workspace turns to its mobile layout, so the new
                  // page is also laid out anew. The resize settles the loop after the swap.
                  resize(700);
                },
            .outcomesShown = [this] { return toasts("Report name saved."); }};
  }
  // The reply refuses the delete, so the report still exists for the rebuilt workspace, and the
  // outcome to count is the failure message.
  if (name == "workspace delete") {
    return {.name = name,
            .method = "DELETE",
            .path = "/go-api/reports/r1",
            .reply = {.status = 403, .body = R"({"message":"not yours"})"},
            .open = [this] { openWorkspace(); },
            .press =
                [this] {
                  activateIfOffered(
                      dynamic_cast<Gtk::MenuButton*>(test::findMappedWidgetByName(*window_, "report_more_actions")),
                      "report_action_delete");
                  // The confirmation is there only if the menu item was offered, so a greyed out
                  // delete ends without a write.
                  pressIfOffered("delete_report_confirmation_confirm");
                },
            .rebuild =
                [this] {
                  // Two rebuilds in a row: the theme change reaches the first workspace, and then
                  // a second one takes its place.
                  darkTheme();
                  replaceView(workspace());
                  settle();
                },
            .outcomesShown = [this] { return toasts("Could not delete the report."); }};
  }
  if (name == "workspace start") {
    return {.name = name,
            .method = "POST",
            .path = "/go-api/reports/r1/starting-point",
            .reply = {.status = 422, .body = R"({"message":"No such template"})"},
            .open = [this] { openWorkspace(); },
            .press =
                [this] {
                  if (Gtk::Widget* card = test::findMappedWidgetByName(*window_, "report_starter_option_t-1")) {
                    // The starter is a card and not a button, so it gets a pointer click at a
                    // point inside it.
                    test::clickAt(*card, 20, 20);
                    settle();
                  }
                  auto* prompt =
                      dynamic_cast<Gtk::TextView*>(test::findMappedWidgetByName(*window_, "report_empty_start_prompt"));
                  // Fills the prompt only while it is empty and editable. Writing it on each press
                  // would put back text that a rebuild had lost, and the typed check below would
                  // then pass wrongly.
                  if (prompt && prompt->is_sensitive() && prompt->get_buffer()->get_text().empty()) {
                    prompt->get_buffer()->set_text("Cover the roof");
                    settle();
                  }
                  pressIfOffered("report_empty_start_create");
                },
            // Across 768 the workspace puts its files lane beside the report or not, and builds the lane again.
            .rebuild = [this] { resize(700); },
            .typed = [this] { return textViewText("report_empty_start_prompt"); },
            .typedAfter = "Cover the roof",
            .outcomesShown = [this] { return toasts("Could not start this report: "); }};
  }
  if (name == "workspace settings apply") {
    return {.name = name,
            .method = "PATCH",
            .path = "/go-api/reports/r1",
            .reply = {.body = R"({"id":"r1","name":"Roof","contentFormat":"HTML"})"},
            .open =
                [this] {
                  openWorkspace();
                  // The tab is opened here too, so that the logos have loaded before the first
                  // press.
                  pressIfOffered("report_header_tab_settings");
                  ASSERT_TRUE(waitFor("report_settings_logo_logo-2"));
                  settle();
                },
            .press =
                [this] {
                  // A workspace built anew may not be on the settings tab, so the press goes there
                  // itself. The report starts with logo-1, which makes logo-2 a real change to
                  // apply.
                  pressIfOffered("report_header_tab_settings");
                  pressIfOffered("report_settings_logo_logo-2");
                  pressIfOffered("report_settings_apply");
                },
            .rebuild =
                [this] {
                  replaceView(workspace());
                  settle();
                },
            .outcomesShown = [this] { return toasts("Report appearance updated."); }};
  }
  if (name == "hub create") {
    return {.name = name,
            .method = "POST",
            .path = "/go-api/reports",
            .reply = {.status = 500, .body = R"({"message":"down"})"},
            .open =
                [this] {
                  // An inspector may create reports; the top bar shows the hub's actions on its route.
                  auto user = std::make_shared<User>("user-a", "a@b.nz", "Ann", "Lee");
                  user->userType = UserType::inspector;
                  // The user is signed in before the hub is built, so the hub's first actions
                  // already include creation.
                  setSignedInUser(std::move(user));
                  // The listeners ignore the values; they are there to keep both providers
                  // watched, as a real top bar would. The route is set after them and before the
                  // hub opens, and it is the same location that pressCreateInTopBar reads.
                  routeWatch_ =
                      container_.listen(activeRouteLocationProvider, [](const std::string*, const std::string&) {});
                  actionsWatch_ =
                      container_.listen(pageActionsProvider(kReportsLocation),
                                        [](const std::vector<PageAction>*, const std::vector<PageAction>&) {});
                  container_.notifier(activeRouteLocationProvider).setState(kReportsLocation);
                  openHub();
                },
            .press = [this] { pressCreateInTopBar(); },
            // The route builds the hub again, and the top bar its actions.
            .rebuild =
                [this] {
                  // Only the view is swapped here; the press step refills the top bar from the
                  // provider when it runs.
                  replaceView(hub());
                  settle();
                },
            .outcomesShown = [this] { return toasts("Could not create report"); }};
  }
  if (name == "hub card archive") {
    return {.name = name,
            .method = "PATCH",
            .path = "/go-api/reports/0xa1",
            .reply = {.body = R"({"id":"0xa1","name":"Storm damage report","status":"ARCHIVED"})"},
            .open = [this] { openHub(); },
            .press =
                [this] {
                  // The menu item asks first, and the confirm button sends the PATCH.
                  activateCardItem("0xa1", "report_menu_archive_0xa1");
                  pressIfOffered("archive_report_confirmation_confirm");
                },
            // A theme change builds every card again.
            .rebuild = [this] { darkTheme(); },
            .outcomesShown = [this] { return toasts("Report archived"); }};
  }
  if (name == "hub card delete") {
    return {.name = name,
            .method = "DELETE",
            .path = "/go-api/reports/0xa2",
            .reply = {.status = 204},
            .open = [this] { openHub(); },
            .press =
                [this] {
                  // At 1280 this finds the grid card, and after the resize to 560 the row of the
                  // same report.
                  activateCardItem("0xa2", "report_menu_delete_0xa2");
                  pressIfOffered("delete_report_confirmation_confirm");
                },
            // Narrower than the hub's compact width: the list is built again as rows.
            .rebuild = [this] { resize(560); },
            .typeOn =
                [this] {
                  // The text matches Bathroom leak, the report being deleted, so the search
                  // doesn't hide its row. It must still be in the field once the delete has
                  // finished.
                  if (auto* search = test::findWidgetAs<Gtk::Entry>(*window_, "reports_hub_search_field")) {
                    search->set_text("leak");
                    settle();
                  }
                },
            .typed = [this] { return entryText("reports_hub_search_field"); },
            .typedAfter = "leak",
            .outcomesShown = [this] { return toasts("Report deleted"); }};
  }
  // The row's button sends the write at once, with no dialog between.
  if (name == "snippet default") {
    return {.name = name,
            .method = "PATCH",
            .path = "/go-api/report-snippets/w1",
            .reply = {.body = R"({"id":"w1","name":"Workmanship","kind":"WARRANTY","isDefault":true})"},
            .open =
                [this] {
                  open(1280, Gtk::make_managed<ReportSnippetLibrarySection>(container_, true));
                  ASSERT_TRUE(waitFor("report_snippet_default_w1"));
                  settle();
                },
            .press = [this] { pressIfOffered("report_snippet_default_w1"); },
            // The library loads again (another change of it): its rows are built anew.
            .rebuild =
                [this] {
                  // The new load gets kSnippets again, where w1 isn't marked as the default, so
                  // the row returns with its button. Waiting for it makes sure that the rows are
                  // there before the case goes on.
                  container_.invalidate(reportSnippetsProvider);
                  ASSERT_TRUE(waitFor("report_snippet_default_w1"));
                  settle();
                },
            .outcomesShown = [this] { return toasts("Workmanship is now the default"); }};
  }
  if (name == "snippet create") {
    return {.name = name,
            .method = "POST",
            .path = "/go-api/report-snippets",
            .reply = {.status = 500, .body = R"({"message":"down"})"},
            .open =
                [this] {
                  // The dialog is filled while opening, so the press step is nothing but the
                  // create button and can't restore lost text. The waits matter, since the fields
                  // after them are used without a null check.
                  open(1280, Gtk::make_managed<ReportSnippetLibrarySection>(container_, true));
                  ASSERT_TRUE(waitFor("report_snippet_new"));
                  pressIfOffered("report_snippet_new");
                  ASSERT_TRUE(waitFor("report_snippet_name"));
                  test::findWidgetAs<Gtk::Entry>(*window_, "report_snippet_kind")->set_text("Terms");
                  test::findWidgetAs<Gtk::Entry>(*window_, "report_snippet_name")->set_text("Standard");
                  // The body is a rich text editor, so its text goes in through the controller as
                  // markdown and not as an entry's text.
                  test::findWidgetAs<ReportSnippetEditorDialog>(*window_, "report_snippet_editor")
                      ->body()
                      .setMarkdown("Pay in 30 days.");
                  settle();
                },
            .press = [this] { pressIfOffered("report_snippet_create"); },
            .rebuild =
                [this] {
                  // The library behind the open dialog loads again, and the dialog has to keep
                  // what was typed.
                  container_.invalidate(reportSnippetsProvider);
                  settle();
                },
            .typeOn =
                [this] {
                  // Typed into a field that was left empty, so v3 can only be there if this same
                  // dialog survived both the reload and the failed save.
                  if (auto* version = test::findWidgetAs<Gtk::Entry>(*window_, "report_snippet_version")) {
                    version->set_text("v3");
                  }
                },
            .typed = [this] { return entryText("report_snippet_version"); },
            .typedAfter = "v3",
            .outcomesShown = [this] { return toasts("Could not save: "); }};
  }
  if (name == "template delete") {
    return {.name = name,
            .method = "DELETE",
            .path = "/go-api/report-templates/0x2a",
            .reply = {.status = 204},
            .open =
                [this] {
                  open(1280, Gtk::make_managed<ReportTemplatesView>(container_));
                  ASSERT_TRUE(waitFor("report_template_delete_0x2a"));
                  settle();
                },
            .press =
                [this] {
                  // The first press opens the confirmation and the second one sends the DELETE.
                  pressIfOffered("report_template_delete_0x2a");
                  pressIfOffered("delete_report_template_confirm");
                },
            // Under 900 the library's navigation moves above it: the library is built again.
            .rebuild = [this] { resize(820); },
            .outcomesShown = [this] { return toasts("Template deleted"); }};
  }
  if (name == "template save") {
    return {.name = name,
            .method = "PATCH",
            .path = "/go-api/report-templates/0x2a",
            .reply = {.status = 500, .body = R"({"message":"down"})"},
            .open =
                [this] {
                  open(1280, templateEditor());
                  ASSERT_TRUE(waitFor("report_template_title"));
                  // Changes the title before saving, so the editor holds an edit that differs from
                  // the Roof survey it was given.
                  test::findWidgetAs<Gtk::Entry>(*window_, "report_template_title")->set_text("Roof, typed");
                  settle();
                },
            .press = [this] { pressIfOffered("report_template_editor_save"); },
            // Across 900 the editor lays its details out again, keeping what was typed.
            .rebuild = [this] { resize(820); },
            .typeOn =
                [this] {
                  // Typing goes on past the title that was sent. Neither the new layout at 820 nor
                  // the failed save may bring back Roof survey or Roof, typed.
                  if (auto* title = test::findWidgetAs<Gtk::Entry>(*window_, "report_template_title")) {
                    title->set_text("Roof, typed on");
                  }
                },
            .typed = [this] { return entryText("report_template_title"); },
            .typedAfter = "Roof, typed on",
            .outcomesShown = [this] { return toasts("Could not save template: "); }};
  }
  // A name without a branch fails the test here. ADD_FAILURE doesn't stop it, so an empty case is
  // still returned.
  ADD_FAILURE() << "no case " << name;
  return {};
}

TEST_P(ReportsRebuildDuringWriteTest, AWriteGoesOnceAndItsOutcomeShowsOnceInTheViewShownNow) {
  // The order of press, rebuild, typing and reply, and the checks on them, live in the shared
  // helper; this file supplies only the steps.
  test::runRebuildDuringWrite(backend_, caseNamed(GetParam()));
}

// Each value must equal a name that caseNamed compares with, and a branch there runs only if its
// name is listed here.
INSTANTIATE_TEST_SUITE_P(EveryWrite, ReportsRebuildDuringWriteTest,
                         testing::Values("workspace rename", "workspace delete", "workspace start",
                                         "workspace settings apply", "hub create", "hub card archive",
                                         "hub card delete", "snippet default", "snippet create", "template delete",
                                         "template save"),
                         [](const testing::TestParamInfo<std::string>& info) {
                           // GoogleTest takes only letters, digits and underscores in a test name,
                           // so hub card archive becomes hub_card_archive.
                           std::string name;
                           for (const char letter : info.param) name += letter == ' ' ? '_' : letter;
                           return name;
                         });

}  // namespace
}  // namespace tessarel::reports_rebuild_during_write_test
