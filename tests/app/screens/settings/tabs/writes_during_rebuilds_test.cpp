// The writes of the settings tabs, the claims list and a ticket, each held at the development backend while its
// view is rebuilt the way a user rebuilds it (a resize across the breakpoint, a theme change), pressed again on the
// view shown then and typed on: one request reaches the backend, the outcome is shown once, what was typed is kept.

#include <gtest/gtest.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/textview.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/screens/settings/tabs/custom_prompts_tab.h"
#include "app/services/providers/custom_prompts_provider.h"
#include "shared/src/models/custom_prompt.h"
#include "shared/src/theme/theme_sheet_cache.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/app/screens/settings/tabs/settings_tab_window_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/rebuild_during_write.h"
#include "tests/support/run_loop.h"

namespace tessarel::writes_during_rebuilds_test {
namespace {

using test::kBound;
using test::RebuildDuringWriteCase;
using test::runLoopUntil;

// The widgets named `name` under `root` whose label (or text view) reads `text`.
int countShowing(Gtk::Widget& root, const std::string& name, const std::string& text) {
  // Counts rather than finds, so a result shown twice gives 2. Name and whole text must both
  // match: "Checked the roof" does not match a view reading "Checked the roof and the gutters".
  int count = 0;
  if (root.get_name() == name) {
    if (auto* label = dynamic_cast<Gtk::Label*>(&root); label && label->get_text() == text) ++count;
    if (auto* view = dynamic_cast<Gtk::TextView*>(&root); view && view->get_buffer()->get_text() == text) ++count;
  }
  // The search goes on below a match as well. get_children leaves out a container's internal
  // children, so those are not counted.
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) count += countShowing(*child, name, text);
  }
  return count;
}

// Supplies the table of writes and the user's moves they are made of. Each case opens its view,
// presses, rebuilds, perhaps types, and counts what the window shows; test::runRebuildDuringWrite
// brings these steps together with the reply. Widgets are looked up by name at each step, since a
// rebuild may replace the one a pointer was taken from.
class WritesDuringRebuildsTest : public test::SettingsTabWindowTest {
 protected:
  void SetUp() override {
    SettingsTabWindowTest::SetUp();
    // Switched on before the first case opens its window, so the REST requests of all the cases
    // fall under it.
    backend_.rest().setRecording(true);
  }
  // A window at `location`: the router keeps where it was, so it goes there too.
  void open(const std::string& location, int width = 1280, bool underChat = false) {
    show(location, underChat, width);
    container_.read(authRouterProvider)->go(location);
    // Lets the navigation settle, so a case looks for its widgets on the new screen and not on the
    // one being left.
    test::runUntilIdle();
  }
  void resizeTo(int width) {
    window_->resize(width, 1000);
    // The width is allocated in a later turn of the loop. An ASSERT ends just the function or
    // lambda it stands in: after a timeout the idle run below is skipped, but the caller goes on
    // with the failure recorded.
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
    test::runUntilIdle();
  }
  // The screen's theme turns to the other brightness, as the appearance settings turn it.
  void flipTheme() {
    // With no sheet on the screen, default ThemeInputs take the place of the current ones.
    const ThemeSheet* now = ThemeStyleProvider::screenSheet();
    // Kept at the first flip alone. After light to dark in one case and dark to light in the next,
    // TearDown still goes back to the light theme the test began with.
    if (!themeBefore_) themeBefore_ = now ? now->inputs : ThemeInputs{};
    // Starts from a copy of the current inputs, so the brightness is the one thing that differs
    // and the rebuild comes from that change.
    ThemeInputs next = now ? now->inputs : ThemeInputs{};
    next.brightness = next.brightness == Brightness::dark ? Brightness::light : Brightness::dark;
    (void)ThemeStyleProvider::applyToScreen(next);
    test::runUntilIdle();
  }
  void TearDown() override {
    // The theme belongs to the screen and not to window_, so it outlives the window. Without this,
    // a later test in the same process would start with the brightness of the last flip. An empty
    // value means nothing was flipped.
    if (themeBefore_) (void)ThemeStyleProvider::applyToScreen(*themeBefore_);
    SettingsTabWindowTest::TearDown();
  }
  // A press of the control shown now, when it takes one: a control the view turned off or hid while its write runs
  // takes none, as for a user.
  void pressShown(const std::string& name) {
    // clicked() emits its signal even on an insensitive button, so the checks have to be made
    // here. is_sensitive takes the parents into account, which get_sensitive does not. A missing
    // button is passed over without a failure, since the second press may meet a view that no
    // longer has it.
    auto* button = findAs<Gtk::Button>(name);
    if (button != nullptr && button->get_mapped() && button->is_sensitive()) button->clicked();
  }
  // The name of the first widget whose name starts with `prefix`, or "".
  static std::string firstNamed(Gtk::Widget& root, const std::string& prefix) {
    const std::string name = root.get_name();
    // rfind from position 0 tests for the prefix alone, without searching the rest of the name.
    if (name.rfind(prefix, 0) == 0) return name;
    if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
      // Goes depth first in the order of the children. An empty result from one branch lets the
      // next be tried; the first match ends the search.
      for (Gtk::Widget* child : container->get_children()) {
        if (std::string found = firstNamed(*child, prefix); !found.empty()) return found;
      }
    }
    return {};
  }
  int toastsSaying(const std::string& text) {
    int count = 0;
    // Part of the text is enough, so a case can look for a closing quote and the word "revoked"
    // without knowing the name before them. A toast counts once, however often it holds the text.
    for (const std::string& toast : test::toastTexts(*window_)) count += toast.find(text) != std::string::npos ? 1 : 0;
    return count;
  }
  std::string entryText(const std::string& name) {
    auto* entry = findAs<Gtk::Entry>(name);
    // Tells a missing field from an emptied one, which reads as an empty string.
    return entry ? entry->get_text().raw() : "<none>";
  }
  std::string textViewText(const std::string& name) {
    auto* view = findAs<Gtk::TextView>(name);
    return view ? view->get_buffer()->get_text().raw() : "<none>";
  }
  // A press of the control shown now that asks first (`question` names the confirmation), answered yes. A control
  // turned off takes no press, and a question not asked is not answered.
  void confirmed(const std::string& name, const std::string& question) {
    auto* button = findAs<Gtk::Button>(name);
    if (button == nullptr || !button->get_mapped() || !button->is_sensitive()) return;
    button->clicked();
    // The answer's button is named after the question: "delete_account" waits for
    // "delete_account_confirm". The policy document's question already ends in "_confirm", so its
    // button ends in "_confirm_confirm". If no question comes within kBound, the press ends here
    // without a failure.
    if (runLoopUntil([&] { return laidOut(question + "_confirm"); }, kBound)) pressShown(question + "_confirm");
  }
  // The users' tab with its members listed: it is offered once the company is known.
  void openUsers() {
    // Starts on another tab, so the Users tab is reached by a click once it is on offer. The wait
    // ends at a member's row, which the cases then press.
    open("/settings?tab=Invites");
    ASSERT_TRUE(clickOnScreenUntil("settings_tab_Users", [this] { return laidOut("user_row_role-company-nadia"); }));
  }
  void typeInto(const std::string& name, const std::string& text) {
    // One helper for both kinds of field: the name finds an entry or a text view, and its whole
    // text is replaced, not added to. A name that finds neither changes nothing, so the field has
    // to be there first.
    if (auto* entry = findAs<Gtk::Entry>(name)) entry->set_text(text);
    if (auto* view = findAs<Gtk::TextView>(name)) view->get_buffer()->set_text(text);
  }

  std::vector<RebuildDuringWriteCase> cases() {
    // The table is built whole before the first case runs. Replies dumped from the store are
    // therefore snapshots taken before the cases change it, while the lambdas look at the store
    // and the window when they are called. The order of the entries is the order of the runs.
    // Within an entry, the designated initializers have to follow the order of the struct's
    // fields.
    std::vector<RebuildDuringWriteCase> all;
    // Where typeOn, typed and typedAfter are empty, the case has no text to keep and is judged by
    // its request and its outcome.
    all.push_back({
        // First: a case below leaves the library's files forbidden to the account.
        .name = "deleting an earlier calibration document, the theme changed",
        .method = "DELETE",
        .path = "/go-api/user/files/ufile-rate-001",
        .reply = {.status = 204, .body = ""},
        .open =
            [this] {
              // Without its published report the tab opens on its steps.
              backend_.store().remove("memories", "0x5eedca1b");
              open("/settings?tab=Calibration");
              ASSERT_TRUE(runLoopUntil([this] { return laidOut("calibration_history_0_delete"); }, kBound));
              scrollTo("calibration_history_0_delete");
            },
        .press = [this] { confirmed("calibration_history_0_delete", "calibration_delete_file"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("File deleted"); },
    });
    // The window opens at 1280 and shrinks to 767, one below the breakpoint, so the layout changes
    // while the reply is held.
    all.push_back({
        .name = "accepting an invitation, resized across 768",
        .method = "POST",
        .path = "/go-api/user-roles/role-invite-ridgeline/accept",
        .reply = {.status = 200, .body = "{}"},
        .open =
            [this] {
              open("/settings?tab=Invites");
              // Waits for the button before the press, because pressShown would pass over a
              // missing one in silence.
              shown("pending_invite_accept_role-invite-ridgeline");
            },
        .press = [this] { pressShown("pending_invite_accept_role-invite-ridgeline"); },
        .rebuild = [this] { resizeTo(767); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("Invite accepted successfully."); },
    });
    // Works on the same invitation as the case before, so it relies on that accept having left the
    // invitation pending at the backend.
    all.push_back({
        .name = "declining an invitation, the theme changed",
        .method = "POST",
        .path = "/go-api/user-roles/role-invite-ridgeline/decline",
        .reply = {.status = 200, .body = "{}"},
        .open =
            [this] {
              open("/settings?tab=Invites");
              shown("pending_invite_decline_role-invite-ridgeline");
            },
        .press = [this] { pressShown("pending_invite_decline_role-invite-ridgeline"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("Invite declined."); },
    });
    // The search by e-mail belongs to open and is finished before the press, so the write under
    // test is the invite alone. The reply is a PENDING membership of the person found,
    // user-outside.
    all.push_back({
        .name = "adding a user found by e-mail, the theme changed",
        .method = "POST",
        .path = "/go-api/user-roles/invite",
        .reply = {.status = 201,
                  .body = R"({"id":"role-company-alex","role":"USER","status":"PENDING",)"
                          R"("user":{"id":"user-outside","firstName":"Alex","lastName":"Chen"}})"},
        .open =
            [this] {
              openUsers();
              ASSERT_TRUE(clickOnScreenUntil("user_settings_add", [this] { return laidOut("add_user_email"); }));
              typeInto("add_user_email", "alex.chen@coastal-roofing.example.com");
              ASSERT_TRUE(clickOnScreenUntil("add_user_search", [this] { return laidOut("add_user_confirm"); }));
            },
        .press = [this] { pressShown("add_user_confirm"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("User added successfully"); },
    });
    all.push_back({
        .name = "changing a member's role, resized across 768",
        .method = "PATCH",
        .path = "/go-api/user-roles/role-company-nadia/role",
        .reply = {.status = 200, .body = "{}"},
        .open =
            [this] {
              openUsers();
              ASSERT_TRUE(
                  clickOnScreenUntil("user_row_role-company-nadia", [this] { return laidOut("user_role_card"); }));
              scrollTo("user_role_box_MANAGER");
            },
        .press =
            [this] {
              auto* box = findAs<Gtk::CheckButton>("user_role_box_MANAGER");
              // Turned over rather than set to true: set_active emits toggled when the state
              // changes, and a rebuilt view may already show the box ticked while the write runs.
              // Setting true would then be no press at all.
              if (box != nullptr && box->get_mapped() && box->is_sensitive()) box->set_active(!box->get_active());
            },
        .rebuild = [this] { resizeTo(767); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("User role updated successfully"); },
    });
    all.push_back({
        .name = "removing a member, the theme changed",
        .method = "DELETE",
        .path = "/go-api/user-roles/role-company-omar",
        .reply = {.status = 204, .body = ""},
        .open = [this] { openUsers(); },
        .press =
            [this] {
              // A press takes a user's whole way: menu, item, question. When the menu is turned
              // off during the write, it stops here instead of waiting for an item that cannot
              // come.
              auto* menu = findAs<Gtk::MenuButton>("user_menu_role-company-omar");
              if (menu == nullptr || !menu->get_mapped() || !menu->is_sensitive()) return;
              // The menu's item is laid out some turns after the menu opens. The result of the
              // wait can be dropped because confirmed checks the item again.
              menu->set_active(true);
              (void)runLoopUntil([this] { return laidOut("user_remove_role-company-omar"); }, kBound);
              confirmed("user_remove_role-company-omar", "remove_user");
            },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("User removed successfully"); },
    });
    // The password goes to the identity service and not over REST, so this case brings its own
    // holdReply and requests, and its path names the operation instead of a URL. The other cases
    // leave both fields unset.
    all.push_back({
        .name = "changing the password, the theme changed",
        .method = "POST",
        .path = "identity ChangePassword",
        .reply = {},
        .open =
            [this] {
              open("/settings?tab=Security");
              shown("security_password_card");
              // Taken from the backend, so the case does not depend on what the demo account's
              // password is.
              typeInto("security_current_password", backend_.demoPassword());
              typeInto("security_new_password", "Better-Pass-42!");
              typeInto("security_confirm_password", "Better-Pass-42!");
            },
        .press = [this] { pressShown("security_update_password"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("Password changed successfully"); },
        .holdReply = [this](test::FakeHold hold) { backend_.identity().holdReplies("ChangePassword", hold); },
        .requests = [this] { return backend_.identity().callCount("ChangePassword"); },
    });
    // A refusal is an outcome too: the 403 has to end in one failure toast. As the account stays,
    // the cases after this one still have a signed-in user.
    all.push_back({
        .name = "deleting the account, refused, resized across 768",
        .method = "DELETE",
        .path = "/go-api/account",
        .reply = {.status = 403, .body = R"({"error":"Forbidden"})"},
        .open =
            [this] {
              open("/settings?tab=Security");
              scrollTo("security_delete_account");
            },
        .press = [this] { confirmed("security_delete_account", "delete_account"); },
        .rebuild = [this] { resizeTo(767); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("Failed to delete account. Please try again."); },
    });
    // A 204 brings no body, so the name quoted in the toast cannot come from the reply. It has to
    // be known from before, across the rebuild.
    all.push_back({
        .name = "revoking an API key, the theme changed",
        .method = "DELETE",
        .path = "/go-api/api-keys/key-ci",
        .reply = {.status = 204, .body = ""},
        .open =
            [this] {
              open("/settings?tab=Security");
              scrollTo("api_key_revoke_key-ci");
            },
        .press = [this] { confirmed("api_key_revoke_key-ci", "revoke_api_key"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("\" revoked"); },
    });
    // The created server is a copy of a seeded one, so it has the same fields, with an id of its
    // own beside mcp-docs. Its name is the one typed into the form, so form and reply agree in the
    // toast. The store has to hold mcp-docs at this point, as the result is dereferenced.
    Json added = *backend_.store().find("mcpServers", "mcp-docs");
    added["id"] = "mcp-rebuilt";
    added["name"] = "Pricing Tools";
    all.push_back({
        .name = "adding a tool server, the theme changed",
        .method = "POST",
        .path = "/go-api/account/mcp-servers",
        .reply = {.status = 201, .body = Json{{"mcpServer", added}}.dump()},
        .open =
            [this] {
              open("/settings?tab=MCP%20Servers");
              shown("mcp_server_row_mcp-docs");
              ASSERT_TRUE(clickOnScreenUntil("mcp_servers_add", [this] { return laidOut("mcp_form_name"); }));
              typeInto("mcp_form_name", "Pricing Tools");
              findAs<Gtk::ComboBoxText>("mcp_form_transport")->set_active_id("http");
              typeInto("mcp_form_url", "https://pricing.example.com/mcp");
            },
        .press = [this] { pressShown("mcp_form_save"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("MCP server \"Pricing Tools\" added"); },
    });
    // The reply is the server as stored when the table was built, without the /v2 address typed
    // into the form. That does for this case, which counts the toast and does not read the address
    // back.
    all.push_back({
        .name = "editing a tool server, resized across 768",
        .method = "PUT",
        .path = "/go-api/account/mcp-servers/mcp-docs",
        .reply = {.status = 200, .body = Json{{"mcpServer", *backend_.store().find("mcpServers", "mcp-docs")}}.dump()},
        .open =
            [this] {
              open("/settings?tab=MCP%20Servers");
              ASSERT_TRUE(clickInViewUntil("mcp_server_edit_mcp-docs", [this] { return laidOut("mcp_form_name"); }));
              typeInto("mcp_form_url", "https://docs.example.com/mcp/v2");
            },
        .press = [this] { pressShown("mcp_form_save"); },
        .rebuild = [this] { resizeTo(767); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("\" updated"); },
    });
    // The next case waits for the row of mcp-docs again, so this deletion has to be answered
    // without the server leaving the backend's store.
    all.push_back({
        .name = "deleting a tool server, the theme changed",
        .method = "DELETE",
        .path = "/go-api/account/mcp-servers/mcp-docs",
        .reply = {.status = 204, .body = ""},
        .open =
            [this] {
              open("/settings?tab=MCP%20Servers");
              scrollTo("mcp_server_delete_mcp-docs");
            },
        .press = [this] { confirmed("mcp_server_delete_mcp-docs", "delete_mcp_server"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("\" deleted"); },
    });
    // The outcome is a banner inside the form, not a toast, so the form itself has to come through
    // the theme change. The name is typed on after the press and therefore differs from the one
    // that was sent.
    all.push_back({
        .name = "testing a tool server's connection, the theme changed",
        .method = "POST",
        .path = "/go-api/account/mcp-servers/test",
        .reply = {.status = 200, .body = R"({"success":true,"tools":["read_file"]})"},
        .open =
            [this] {
              open("/settings?tab=MCP%20Servers");
              shown("mcp_server_row_mcp-docs");
              ASSERT_TRUE(clickOnScreenUntil("mcp_servers_add", [this] { return laidOut("mcp_form_name"); }));
              typeInto("mcp_form_name", "Pricing Tools");
              findAs<Gtk::ComboBoxText>("mcp_form_transport")->set_active_id("http");
              typeInto("mcp_form_url", "https://pricing.example.com/mcp");
            },
        .press = [this] { pressShown("mcp_form_test"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = [this] { typeInto("mcp_form_name", "Pricing Tools Online"); },
        .typed = [this] { return entryText("mcp_form_name"); },
        .typedAfter = "Pricing Tools Online",
        .outcomesShown =
            [this] {
              auto* banner = findAs<Gtk::Label>("mcp_form_test_banner_text");
              // Gives 1 or 0. The label can exist while it is hidden, so it has to be mapped as
              // well as carry the text.
              return banner && banner->get_mapped() && banner->get_text() == "Connection successful" ? 1 : 0;
            },
    });
    // The reply is the company as stored when the table was built, and the industry is typed after
    // the press. A view that filled its fields from the reply again would lose "Roofing".
    all.push_back({
        .name = "saving the company, resized across 768",
        .method = "PATCH",
        .path = "/go-api/companies/company-harbourline",
        .reply = {.status = 200, .body = backend_.store().find("companies", "company-harbourline")->dump()},
        .open =
            [this] {
              open("/settings?tab=Company");
              shown("company_settings_profile");
              scrollTo("company_settings_save");
            },
        .press = [this] { pressShown("company_settings_save"); },
        .rebuild = [this] { resizeTo(767); },
        .typeOn = [this] { typeInto("company_field_industry", "Roofing"); },
        .typed = [this] { return entryText("company_field_industry"); },
        .typedAfter = "Roofing",
        .outcomesShown = [this] { return toastsSaying("Company information updated successfully!"); },
    });
    // The field holds "Checked the roof" when it is sent and "Checked the roof and the gutters"
    // when the reply comes. The sent part is taken off and the rest kept, so "and the gutters" is
    // expected, without the space before it. The new comment is counted by its own label's name,
    // which the field does not share.
    all.push_back({
        .name = "commenting on a ticket, resized across the sidebar's width",
        .method = "POST",
        .path = "/go-api/pm/issues/tk-1001/comments",
        .reply = {.status = 201,
                  .body = R"({"id":"cm-rebuilt","content":"Checked the roof","sender":"Demo User",)"
                          R"("createdAt":"2026-03-02T10:00:00Z"})"},
        .open =
            [this] {
              open("/tickets/tk-1001");
              shown("ticket_comment_field");
              typeInto("ticket_comment_field", "Checked the roof");
            },
        .press = [this] { pressShown("ticket_comment_send"); },
        .rebuild = [this] { resizeTo(850); },
        .typeOn = [this] { typeInto("ticket_comment_field", "Checked the roof and the gutters"); },
        .typed = [this] { return textViewText("ticket_comment_field"); },
        .typedAfter = "and the gutters",
        .outcomesShown = [this] { return countShowing(*window_, "ticket_comment_content", "Checked the roof"); },
    });
    // The toast counts once the editor is gone: with an editor still open after the rebuild the
    // outcome is 0, even if the toast is up.
    all.push_back({
        .name = "saving a custom prompt, the theme changed",
        .method = "PUT",
        .path = "/go-api/custom-prompts/prompt-roof",
        .reply = {.status = 200, .body = backend_.store().find("customPrompts", "prompt-roof")->dump()},
        .open =
            [this] {
              open("/custom-prompts", 1280, true);
              shown("custom_prompts_tab");
              // The editor is opened by a call on the tab with the provider's own prompt object,
              // so the list has to be loaded by now. A null value ends this step.
              const auto* prompts = container_.read(customPromptsProvider).value();
              ASSERT_NE(prompts, nullptr);
              for (const std::shared_ptr<CustomPrompt>& prompt : *prompts) {
                // If no prompt has this id, nothing is opened, and the wait for the editor below
                // reports it.
                if (prompt->id == "prompt-roof")
                  findAs<CustomPromptsTab>("custom_prompts_tab")->openEditor(prompt, false);
              }
              shown("custom_prompt_editor");
              typeInto("custom_prompt_editor_name", "Roof and gutters, as agreed");
            },
        .press = [this] { pressShown("custom_prompt_editor_save"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        // Once saved, the editor closes with its toast.
        .outcomesShown =
            [this] { return find("custom_prompt_editor") == nullptr ? toastsSaying("Prompt updated") : 0; },
    });
    // The new key's record is a copy of the seeded key-ci with its own id and name. An earlier
    // case revokes key-ci, but the copy is made while the table is built, before any case runs.
    Json key = *backend_.store().find("apiKeys", "key-ci");
    key["id"] = "key-rebuilt";
    key["name"] = "Rebuilt";
    // The reply holds the full key and, beside it, the key's record. The outcome is the label with
    // the full key: 0 if the rebuild lost it, 2 if two labels show it.
    all.push_back({
        .name = "generating an API key, the theme changed",
        .method = "POST",
        .path = "/go-api/api-keys",
        .reply = {.status = 201, .body = Json{{"key", "tk_live_rebuilt_0123456789"}, {"apiKey", key}}.dump()},
        .open =
            [this] {
              open("/settings?tab=Security");
              ASSERT_TRUE(clickInViewUntil("api_keys_generate", [this] { return laidOut("api_key_name"); }));
              typeInto("api_key_name", "Rebuilt");
              findAs<Gtk::CheckButton>("api_key_scope_api:full")->set_active(true);
            },
        .press = [this] { pressShown("api_key_submit"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return countShowing(*window_, "api_key_full_key", "tk_live_rebuilt_0123456789"); },
    });
    // No toast is looked for here: the outcome is where the router ends up. The id asm-rebuilt
    // comes from the reply, so arriving there shows that the reply was used. Matching the start
    // alone lets a further path or query follow.
    all.push_back({
        .name = "creating an assessment from a claim's row, the theme changed",
        .method = "POST",
        .path = "/go-api/assessments/create",
        .reply = {.status = 200,
                  .body = R"({"id":"r-rebuilt","role":"OWNER","assessment":{"id":"asm-rebuilt",)"
                          R"("name":"Storm claim assessment","category":"DAMAGEASSESSMENT","status":"DRAFT"}})"},
        .open =
            [this] {
              open("/claims");
              ASSERT_TRUE(
                  runLoopUntil([this] { return !firstNamed(*window_, "claim_create_assessment_").empty(); }, kBound));
              // The whole name is kept, so the presses before and after the rebuild aim at the
              // same claim. Another search by prefix could find a different row's button.
              claimButton_ = firstNamed(*window_, "claim_create_assessment_");
            },
        .press = [this] { pressShown(claimButton_); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        // What it made opens through the list shown then.
        .outcomesShown = [this] { return location().rfind("/assessments/asm-rebuilt", 0) == 0 ? 1 : 0; },
    });
    // The reply is an empty object, so the success toast has to come without any of the policy's
    // fields being sent back.
    all.push_back({
        .name = "saving a policy's edit, the theme changed",
        .method = "PATCH",
        .path = "/go-api/policies/policy-home",
        .reply = {.status = 200, .body = "{}"},
        .open =
            [this] {
              open("/settings/policies/policy-home");
              ASSERT_TRUE(clickOnScreenUntil("policy_edit_action", [this] { return laidOut("policy_edit_dialog"); }));
              typeInto("policy_edit_name", "Home cover");
            },
        .press = [this] { pressShown("policy_edit_save"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("Policy updated successfully"); },
    });
    // The widget goes by the file's name and the request by the document's id: the button for
    // wording.docx deletes doc-wording.
    all.push_back({
        .name = "deleting a policy's document, the theme changed",
        .method = "DELETE",
        .path = "/go-api/policies/policy-home/documents/doc-wording",
        .reply = {.status = 200, .body = "{}"},
        .open =
            [this] {
              open("/settings/policies/policy-home");
              scrollTo("policy_document_delete_wording.docx");
            },
        .press = [this] { confirmed("policy_document_delete_wording.docx", "policy_document_delete_confirm"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("Document deleted successfully"); },
    });
    all.push_back({
        // Last: the company it deletes is gone for the application from then on.
        .name = "deleting the company, the theme changed",
        .method = "DELETE",
        .path = "/go-api/companies/company-harbourline",
        .reply = {.status = 200, .body = "{}"},
        .open =
            [this] {
              open("/settings?tab=Company");
              shown("company_settings_profile");
              scrollTo("company_settings_delete");
            },
        .press = [this] { confirmed("company_settings_delete", "delete_company"); },
        .rebuild = [this] { flipTheme(); },
        .typeOn = {},
        .typed = {},
        .typedAfter = {},
        .outcomesShown = [this] { return toastsSaying("Company deleted successfully"); },
    });
    return all;
  }

 private:
  // Set by open in the claim's case and read by its press, so open has to run first. The steps are
  // separate lambdas and share no local variable.
  std::string claimButton_;
  // Empty until the first flip, which is how TearDown knows whether there is a theme to put back.
  std::optional<ThemeInputs> themeBefore_;
};

TEST_F(WritesDuringRebuildsTest, EachWriteIsSentOnceAndShownOnceByTheViewShownThenWithWhatWasTypedKept) {
  for (const RebuildDuringWriteCase& write : cases()) {
    test::runRebuildDuringWrite(backend_.rest(), write);
    // The window goes after each case, so the next one opens at its own width and without old
    // toasts to be counted. The backend and container_ are not reset here, so later cases meet
    // what earlier ones changed. The idle run then lets the closed window's queued work finish.
    window_.reset();
    test::runUntilIdle();
  }
}

}  // namespace
}  // namespace tessarel::writes_during_rebuilds_test
