// The MCP Servers tab as scripts/run shows it: the demo account's own servers and its company's, added, tested,
// edited and deleted against the development backend, which keeps secret values to itself.

#include "app/screens/settings/tabs/mcp_servers_settings.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/switch.h>
#include <gtkmm/window.h>

#include <string>

#include "shared/src/widgets/app_card.h"
#include "tests/app/screens/settings/tabs/settings_tab_window_test.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::mcp_servers_settings_test {
namespace {

using test::kBound;
using test::runLoopUntil;

// Widgets are found by name in the live window, while the outcome is checked on the other side
// too, in the backend's store and its recorded requests. The helpers read the state of the moment
// and don't wait for it, except resizeTo() and screenshot(), so a test wraps them in
// runLoopUntil() wherever a reply or a rebuild has to come first.
class McpServersSettingsTest : public test::SettingsTabWindowTest {
 protected:
  // Gives an empty string when the widget is absent, is no label or isn't mapped. A match with a
  // non-empty text therefore also proves that the label is mapped, and the call can be polled
  // before the widget exists.
  std::string textOf(const std::string& name) {
    auto* label = dynamic_cast<Gtk::Label*>(find(name));
    return label && label->get_mapped() ? label->get_text().raw() : "";
  }
  // Replaces the whole text of the entry instead of adding to it. The entry is dereferenced at
  // once, so the form has to be open, and the field built, before this is called.
  void type(const std::string& name, const std::string& text) { findAs<Gtk::Entry>(name)->set_text(text); }
  // Types an entry into a list editor and adds it with Enter.
  void addEntry(const std::string& editor, const std::string& text) {
    // The entry is named after its editor: "mcp_form_env" is typed into through
    // "mcp_form_env_input".
    type(editor + "_input", text);
    findAs<Gtk::Entry>(editor + "_input")->activate();
  }
  // A resize is only a request to the window system, so the loop runs until the allocation has the
  // new width. On a timeout ASSERT_TRUE leaves this helper alone; the calling test goes on with
  // the failure recorded.
  void resizeTo(int width) {
    window_->resize(width, 1000);
    ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == width; }, kBound)) << width;
  }
  // Waits for a painted frame first, or the picture could still show the state before the last
  // change.
  void screenshot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
  // Joined for failure messages: toasts "A" and "B" read "A; B; ", and no toast gives an empty
  // string.
  std::string toasts() {
    std::string all;
    for (const std::string& toast : test::toastTexts(*window_)) all += toast + "; ";
    return all;
  }
  // Returns null when no server has the name and also when several do, so a non-null result proves
  // that exactly one was stored.
  const Json* serverNamed(const std::string& name) {
    const auto found = backend_.store().select("mcpServers", {{"name", name}});
    return found.size() == 1 ? found[0] : nullptr;
  }
  // Searches from the newest request back and matches the path by its beginning, so a longer path
  // under the same start counts as well. The pointer refers to an entry of the request list, which
  // is why callers parse the body before they trigger further requests.
  const test::FakeRequest* lastRequest(const std::string& method, const std::string& pathStart) {
    const auto& requests = backend_.rest().requests();
    for (auto request = requests.rbegin(); request != requests.rend(); ++request) {
      if (request->method == method && request->path.starts_with(pathStart)) return &*request;
    }
    return nullptr;
  }
};

// The steps build on one another and can't be reordered freely: the company scope chosen early is
// the one the new server is stored under, and the id read after the create names the row that is
// deleted near the end.
TEST_F(McpServersSettingsTest, EachScopeListsItsServersAndTheFormAddsTestsEditsAndDeletes) {
  // lastRequest() and the request counts rely on recorded requests, so recording starts before the
  // tab sends its first one.
  backend_.rest().setRecording(true);
  show("/settings?tab=MCP%20Servers", false, 1280);
  shown("mcp_server_row_mcp-files");
  EXPECT_EQ(textOf("mcp_servers_title"), "Personal Servers");
  EXPECT_EQ(textOf("mcp_servers_lead"), "MCP servers available only to you.");
  EXPECT_EQ(textOf("mcp_server_status_mcp-files_text"), "Enabled");
  EXPECT_EQ(textOf("mcp_server_transport_mcp-files_text"), "stdio");
  EXPECT_EQ(textOf("mcp_server_command_mcp-files"), "/usr/local/bin/mcp-files --root /srv/jobs --read-only");
  // A secret is shown by its name with its kind in front: "env:" on this stdio server, "hdr:" on
  // the HTTP one below. The 0 in the widget name is the secret's position in the list.
  EXPECT_EQ(textOf("mcp_server_secret_mcp-files_0_text"), "env:FILES_TOKEN");
  EXPECT_EQ(textOf("mcp_server_updated_mcp-files"), "Updated 2024-03-07");
  EXPECT_EQ(textOf("mcp_server_transport_mcp-docs_text"), "HTTP");
  EXPECT_EQ(textOf("mcp_server_url_mcp-docs"), "https://docs.example.com/mcp");
  EXPECT_EQ(textOf("mcp_server_secret_mcp-docs_0_text"), "hdr:Authorization");
  screenshot("settings_mcp_personal_1280");

  // The wait is for a row of the company list, so it ends when that list is there and not merely
  // when the button has been pressed.
  ASSERT_TRUE(clickOnScreenUntil("mcp_scope_company", [this] { return laidOut("mcp_server_row_mcp-legacy"); }));
  EXPECT_EQ(textOf("mcp_servers_title"), "Company Servers");
  EXPECT_EQ(textOf("mcp_servers_lead"), "MCP servers shared across your company.");
  EXPECT_EQ(textOf("mcp_server_transport_mcp-suppliers_text"), "Streamable HTTP");
  EXPECT_EQ(textOf("mcp_server_transport_mcp-legacy_text"), "SSE");
  EXPECT_EQ(textOf("mcp_server_status_mcp-legacy_text"), "Disabled");
  // The personal rows are gone from the window, not just hidden, since find() has nothing to
  // return.
  EXPECT_EQ(find("mcp_server_row_mcp-files"), nullptr);
  screenshot("settings_mcp_company_1280");

  // Adding: the checks in order, then a remote server with a secret header, tested first.
  ASSERT_TRUE(clickOnScreenUntil("mcp_servers_add", [this] { return laidOut("mcp_form_name"); }));
  EXPECT_EQ(textOf("mcp_form_title"), "Add MCP Server");
  // A new form starts on the stdio transport, which has a command but neither a URL nor a Test
  // button.
  EXPECT_TRUE(laidOut("mcp_form_command"));
  EXPECT_FALSE(laidOut("mcp_form_url"));
  EXPECT_FALSE(laidOut("mcp_form_test"));
  // Everything is still empty here, yet one error shows: the name is checked before the command.
  // Filling in the name alone then moves the error on to the command.
  press("mcp_form_save");
  ASSERT_TRUE(
      runLoopUntil([this] { return textOf("mcp_form_error_text") == "Please enter a name for this server."; }, kBound));
  // The spaces around the name are deliberate. The toast and the store are later expected to have
  // "Pricing Tools" without them.
  type("mcp_form_name", " Pricing Tools ");
  press("mcp_form_save");
  ASSERT_TRUE(runLoopUntil(
      [this] { return textOf("mcp_form_error_text") == "Please enter the command to launch this server."; }, kBound));
  // With a remote transport the command is no longer asked for, so the next Save reports the
  // missing URL instead.
  findAs<Gtk::ComboBoxText>("mcp_form_transport")->set_active_id("http");
  EXPECT_FALSE(laidOut("mcp_form_command"));
  shown("mcp_form_test");
  press("mcp_form_save");
  ASSERT_TRUE(
      runLoopUntil([this] { return textOf("mcp_form_error_text") == "Please enter a URL for this server."; }, kBound));
  // Test words the missing URL differently from Save, so the new text proves that this press was
  // handled and isn't the error left by the Save before it.
  press("mcp_form_test");
  ASSERT_TRUE(
      runLoopUntil([this] { return textOf("mcp_form_error_text") == "Please enter a URL before testing."; }, kBound));
  // The development backend answers a test of this address with "Connection refused", and a test
  // of the https address used further down with success.
  type("mcp_form_url", "http://pricing.internal.example/mcp");
  // The list editor takes an entry without "=", and it is Save that rejects it, quoting the entry.
  addEntry("mcp_form_env", "TIMEOUT");
  press("mcp_form_save");
  ASSERT_TRUE(runLoopUntil(
      [this] {
        return textOf("mcp_form_error_text") == "Entries must be in KEY=VALUE format: \"TIMEOUT\" is invalid.";
      },
      kBound));
  // The invalid entry has to go before the form can be saved, and the test request below is
  // expected to carry no environment at all.
  press("mcp_form_env_remove_0");
  // Unlike "TIMEOUT", "=x" has its "=", but the key before it is empty. It raises no error and is
  // left out: of the two headers added here, the request holds just X-Team.
  addEntry("mcp_form_headers", "=x");
  addEntry("mcp_form_headers", "X-Team=pricing");
  press("mcp_form_secret_headers_add");
  // The key is typed with spaces around it and sent as "Authorization".
  type("mcp_form_secret_headers_key_0", " Authorization ");
  type("mcp_form_secret_headers_value_0", "tok-XYZ");
  EXPECT_FALSE(findAs<Gtk::Entry>("mcp_form_secret_headers_value_0")->get_visibility()) << "masked";
  press("mcp_form_test");
  ASSERT_TRUE(runLoopUntil([this] { return textOf("mcp_form_test_banner_text") == "Connection refused"; }, kBound));
  const test::FakeRequest* tested = lastRequest("POST", "/go-api/account/mcp-servers/test");
  ASSERT_NE(tested, nullptr);
  // Comparing parsed JSON ignores the order of keys but not their number, so this also proves that
  // the test sends neither the name nor an empty environment.
  EXPECT_EQ(Json::parse(tested->body), Json::parse(R"({"transport":"http","url":"http://pricing.internal.example/mcp",
                "headers":{"X-Team":"pricing"},"secretHeaders":{"Authorization":"tok-XYZ"}})"));
  type("mcp_form_url", "https://pricing.example.com/mcp");
  press("mcp_form_test");
  ASSERT_TRUE(runLoopUntil([this] { return textOf("mcp_form_test_banner_text") == "Connection successful"; }, kBound));
  EXPECT_EQ(textOf("mcp_form_test_tools_title"), "Discovered tools:");
  EXPECT_EQ(textOf("mcp_form_test_tool_0_text"), "read_file");
  screenshot("settings_mcp_add_tested_1280");
  // SSE uses the URL and headers as HTTP does, so the form can still be saved. The banner told of
  // a test made over HTTP, which says nothing about the new transport.
  findAs<Gtk::ComboBoxText>("mcp_form_transport")->set_active_id("sse");
  EXPECT_EQ(find("mcp_form_test_banner"), nullptr) << "a transport change clears the result";
  ASSERT_TRUE(clickOnScreenUntil("mcp_form_save", [this] { return find("mcp_form_card") == nullptr; }))
      << textOf("mcp_form_error_text");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("MCP server \"Pricing Tools\" added"); }, kBound)) << toasts();
  ASSERT_TRUE(runLoopUntil([this] { return find("mcp_form_card") == nullptr; }, kBound));
  const Json* added = serverNamed("Pricing Tools");
  ASSERT_NE(added, nullptr);
  // The server lands in the scope whose list was open when Add was pressed.
  EXPECT_EQ(added->at("scope"), "company");
  EXPECT_EQ(added->at("secretHeaderKeys"), Json::parse(R"(["Authorization"])"));
  EXPECT_EQ(added->dump().find("tok-XYZ"), std::string::npos) << "the backend keeps the secret's name only";
  // The path also begins that of the two test requests. The search still finds the create, because
  // it was sent after them and the newest match wins.
  const test::FakeRequest* created = lastRequest("POST", "/go-api/account/mcp-servers");
  ASSERT_NE(created, nullptr);
  const Json createdBody = Json::parse(created->body);
  EXPECT_FALSE(createdBody.contains("command"));
  EXPECT_FALSE(createdBody.contains("args")) << "empty lists are left out of a create";
  EXPECT_FALSE(createdBody.contains("secretEnv"));
  // The backend gives the new server its id, so it is read from the store; the row and its buttons
  // have that id at the end of their names.
  const std::string addedId = added->at("id").get<std::string>();
  expectStoredNowhere({"tok-XYZ"});
  shown("mcp_server_row_" + addedId);

  // Editing with "Replace secrets" off keeps the stored secrets; the arguments go as three words.
  ASSERT_TRUE(clickInViewUntil("mcp_server_edit_mcp-legacy", [this] { return laidOut("mcp_form_name"); }));
  EXPECT_EQ(textOf("mcp_form_title"), "Edit MCP Server");
  // This server used SSE until now. Moving it to stdio must send a command and drop the URL, which
  // the checks on the request body confirm.
  findAs<Gtk::ComboBoxText>("mcp_form_transport")->set_active_id("stdio");
  type("mcp_form_command", " /opt/pricing/bin/serve ");
  // The text is split at runs of spaces: the leading, double and trailing ones yield no empty
  // arguments, so the body has "--port", "8080" and "--verbose".
  type("mcp_form_args", " --port  8080 --verbose ");
  ASSERT_TRUE(clickOnScreenUntil("mcp_form_save", [this] { return find("mcp_form_card") == nullptr; }))
      << textOf("mcp_form_error_text");
  EXPECT_TRUE(runLoopUntil([this] { return toasted("MCP server \"Legacy Pricing\" updated"); }, kBound)) << toasts();
  const test::FakeRequest* updated = lastRequest("PUT", "/go-api/account/mcp-servers/mcp-legacy");
  ASSERT_NE(updated, nullptr);
  const Json updatedBody = Json::parse(updated->body);
  EXPECT_EQ(updatedBody.at("args"), Json::parse(R"(["--port","8080","--verbose"])"));
  EXPECT_EQ(updatedBody.at("command"), "/opt/pricing/bin/serve");
  EXPECT_FALSE(updatedBody.contains("url"));
  // The flag is sent even when it is false, and no secretEnv goes with it.
  EXPECT_EQ(updatedBody.at("updateSecrets"), false);
  EXPECT_FALSE(updatedBody.contains("secretEnv"));
  // The row joins the command and its arguments with single spaces, so the double space typed
  // before 8080 doesn't come back.
  ASSERT_TRUE(runLoopUntil(
      [this] { return textOf("mcp_server_command_mcp-legacy") == "/opt/pricing/bin/serve --port 8080 --verbose"; },
      kBound));

  // Cancelling a dialog reloads the scope too.
  const std::size_t listings = backend_.rest().requestCount("GET", "/go-api/account/mcp-servers");
  ASSERT_TRUE(clickOnScreenUntil("mcp_servers_add", [this] { return laidOut("mcp_form_name"); }));
  ASSERT_TRUE(clickOnScreenUntil("mcp_form_cancel", [this] { return find("mcp_form_card") == nullptr; }));
  // The count was taken before the dialog opened, so a higher one means that the list was fetched
  // again. The closed card alone wouldn't show that.
  ASSERT_TRUE(runLoopUntil(
      [&] { return backend_.rest().requestCount("GET", "/go-api/account/mcp-servers") > listings; }, kBound));

  ASSERT_TRUE(clickInViewUntil("mcp_server_delete_" + addedId, [this] { return laidOut("delete_mcp_server_card"); }));
  EXPECT_EQ(textOf("delete_mcp_server_message"),
            "\"Pricing Tools\" will be permanently removed and can no longer be used by the AI agent.");
  ASSERT_TRUE(clickOnScreenUntil("delete_mcp_server_confirm",
                                 [this] { return toasted("MCP server \"Pricing Tools\" deleted"); }));
  // The toast can come before the refreshed list, so the row's removal gets a wait of its own.
  ASSERT_TRUE(runLoopUntil([&] { return find("mcp_server_row_" + addedId) == nullptr; }, kBound));
  EXPECT_EQ(serverNamed("Pricing Tools"), nullptr);

  // The company scope stays selected through the resize, so its rows are the ones to look for at
  // the narrow width.
  resizeTo(767);
  shown("mcp_server_row_mcp-legacy");
  screenshot("settings_mcp_company_767");
  ASSERT_TRUE(clickInViewUntil("mcp_server_edit_mcp-suppliers", [this] { return laidOut("mcp_form_name"); }));
  screenshot("settings_mcp_edit_767");
  ASSERT_TRUE(clickOnScreenUntil("mcp_form_cancel", [this] { return find("mcp_form_card") == nullptr; }));
}

// Both halves use the personal scope: first the listing is refused, then the same listing succeeds
// with no servers in it.
TEST_F(McpServersSettingsTest, AnEmptyScopeInvitesAnAddAndARefusedOneOffersARetry) {
  // Personal servers are stored with the scope "user". The company's servers stay in the store.
  for (const Json* server : backend_.store().select("mcpServers", {{"scope", "user"}})) {
    ASSERT_TRUE(backend_.store().remove("mcpServers", server->at("id").get<std::string>()));
  }
  // Set before the tab opens, so that the very first listing is refused.
  backend_.rest().respond("GET", "/go-api/account/mcp-servers", 403, R"({"error":"Forbidden"})");
  show("/settings?tab=MCP%20Servers", false, 767);
  // A first load is retried by the state container before the error shows.
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("mcp_servers_retry"); }, std::chrono::minutes(2)));
  EXPECT_EQ(textOf("mcp_servers_error_text"), "Failed to load MCP servers.");
  screenshot("settings_mcp_error_767");
  // Replaces the 403 for the same method and path. It has to be in place before the click, or the
  // retry would be refused again.
  backend_.rest().respond("GET", "/go-api/account/mcp-servers", 200, R"({"mcpServers":[]})");
  ASSERT_TRUE(clickOnScreenUntil("mcp_servers_retry", [this] { return laidOut("mcp_servers_empty"); }));
  EXPECT_TRUE(laidOut("mcp_servers_add"));
}

TEST_F(McpServersSettingsTest, ATestWithoutToolsSaysSoAndAFailedTestSaveOrDeletionKeepsWhatWasTyped) {
  // The replies are used in order: the first press of Test gets a success without tools, the
  // second gets the 422.
  backend_.rest().script(
      "POST", "/go-api/account/mcp-servers/test",
      {{.body = R"({"success":true,"tools":[]})"}, {.status = 422, .body = R"({"error":"Upstream unreachable"})"}});
  // These three refuse the writes only. The listing isn't overridden, so the seeded rows needed
  // below still appear.
  backend_.rest().respond("POST", "/go-api/account/mcp-servers", 422, R"({"error":"Name taken"})");
  backend_.rest().respond("PUT", "/go-api/account/mcp-servers/mcp-files", 422, R"({"error":"Name taken"})");
  backend_.rest().respond("DELETE", "/go-api/account/mcp-servers/mcp-docs", 422, R"({"error":"In use"})");
  show("/settings?tab=MCP%20Servers", false, 1280);
  shown("mcp_server_row_mcp-docs");

  ASSERT_TRUE(clickOnScreenUntil("mcp_servers_add", [this] { return laidOut("mcp_form_name"); }));
  type("mcp_form_name", "Pricing Tools");
  findAs<Gtk::ComboBoxText>("mcp_form_transport")->set_active_id("http");
  type("mcp_form_url", "https://pricing.example.com/mcp");
  press("mcp_form_test");
  ASSERT_TRUE(runLoopUntil([this] { return textOf("mcp_form_test_banner_text") == "Connection successful"; }, kBound));
  EXPECT_EQ(textOf("mcp_form_test_tools_none"), "No tools discovered.");
  // Test can't be pressed while a test is running, and the banner may show before the button is
  // enabled again. Without this wait the second press could be lost and the 422 never be fetched.
  ASSERT_TRUE(runLoopUntil([this] { return findAs<Gtk::Widget>("mcp_form_test")->get_sensitive(); }, kBound));
  press("mcp_form_test");
  ASSERT_TRUE(runLoopUntil(
      [this] { return textOf("mcp_form_test_banner_text").starts_with("Connection test failed: "); }, kBound));
  EXPECT_NE(textOf("mcp_form_test_banner_text").find("Upstream unreachable"), std::string::npos)
      << textOf("mcp_form_test_banner_text");
  press("mcp_form_save");
  ASSERT_TRUE(runLoopUntil(
      [this] {
        // A failed save shows a fixed sentence without the backend's "Name taken", whereas a
        // failed test adds the reason it was given. Waiting for Save to be enabled as well proves
        // that the attempt is over and can be repeated.
        return textOf("mcp_form_error_text") == "Failed to add MCP server. Please try again." &&
               findAs<Gtk::Widget>("mcp_form_save")->get_sensitive();
      },
      kBound))
      << textOf("mcp_form_error_text");
  EXPECT_EQ(findAs<Gtk::Entry>("mcp_form_name")->get_text(), "Pricing Tools");
  EXPECT_EQ(findAs<Gtk::Entry>("mcp_form_url")->get_text(), "https://pricing.example.com/mcp");
  screenshot("settings_mcp_add_failed_1280");
  test::pressKeyInWindow(*window_, GDK_KEY_Escape);
  ASSERT_TRUE(runLoopUntil([this] { return find("mcp_form_card") == nullptr; }, kBound)) << "Escape closes the form";
  EXPECT_EQ(serverNamed("Pricing Tools"), nullptr);

  ASSERT_TRUE(clickInViewUntil("mcp_server_edit_mcp-files", [this] { return laidOut("mcp_form_name"); }));
  // Nothing is changed first: the form opens with the server's stored values, which pass the
  // checks, so the request is sent and meets the 422.
  press("mcp_form_save");
  ASSERT_TRUE(runLoopUntil(
      [this] { return textOf("mcp_form_error_text") == "Failed to update MCP server. Please try again."; }, kBound))
      << textOf("mcp_form_error_text");
  ASSERT_TRUE(clickOnScreenUntil("mcp_form_cancel", [this] { return find("mcp_form_card") == nullptr; }));

  ASSERT_TRUE(clickInViewUntil("mcp_server_delete_mcp-docs", [this] { return laidOut("delete_mcp_server_card"); }));
  ASSERT_TRUE(clickOnScreenUntil("delete_mcp_server_confirm", [this] {
    return toasted("Failed to delete MCP server. Please try again.");
  })) << toasts();
  shown("mcp_server_row_mcp-docs");
  EXPECT_NE(serverNamed("Docs Search"), nullptr);
}

// Guards the lifetime of the form: the reply arrives when the widgets it would have updated are
// gone, and it must neither touch them nor show up in the next form.
TEST_F(McpServersSettingsTest, AFormClosedWithEscapeWhileItsTestRunsTakesTheLateReplyWithoutItsWidgets) {
  // The handler captures a copy, yet the test controls the reply through this object, so copies
  // share one state.
  test::FakeHold hold;
  backend_.rest().on("POST", "/go-api/account/mcp-servers/test", [hold](const test::FakeRequest&) {
    return test::FakeResponse{.body = R"({"success":true,"tools":["read_file"]})", .hold = hold};
  });
  show("/settings?tab=MCP%20Servers", false, 1280);
  shown("mcp_server_row_mcp-docs");
  ASSERT_TRUE(clickOnScreenUntil("mcp_servers_add", [this] { return laidOut("mcp_form_name"); }));
  type("mcp_form_name", "Pricing Tools");
  findAs<Gtk::ComboBoxText>("mcp_form_transport")->set_active_id("http");
  type("mcp_form_url", "https://pricing.example.com/mcp");
  press("mcp_form_test");
  // Escape must not come before the request has reached the backend, or there would be no late
  // reply to test.
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() > 0; }, kBound));
  test::pressKeyInWindow(*window_, GDK_KEY_Escape);
  ASSERT_TRUE(runLoopUntil([this] { return find("mcp_form_card") == nullptr; }, kBound)) << "Escape closes the form";

  hold.release();
  ASSERT_TRUE(runLoopUntil([&] { return hold.held() == 0; }, kBound));
  // An empty hold means only that the reply was let go. Running until idle gives the app the
  // chance to handle it, which is the moment this test is about.
  test::runUntilIdle();
  ASSERT_TRUE(clickOnScreenUntil("mcp_servers_add", [this] { return laidOut("mcp_form_name"); }));
  EXPECT_EQ(find("mcp_form_test_banner"), nullptr) << "a form opened afresh shows no earlier test";
  EXPECT_EQ(findAs<Gtk::Entry>("mcp_form_name")->get_text(), "");
}

// The theme changes while the form is open and nothing is opened again, so every colour checked
// afterwards comes from widgets that were built in the light theme or rebuilt by the change.
TEST_F(McpServersSettingsTest, TheOpenFormAndTheHeaderTileTakeALiveThemeChange) {
  show("/settings?tab=MCP%20Servers", false, 767);
  shown("mcp_server_row_mcp-files");
  ASSERT_TRUE(clickOnScreenUntil("mcp_servers_add", [this] { return laidOut("mcp_form_name"); }));
  // Saving the empty form brings up the error box, so that its colour can be checked too.
  press("mcp_form_save");
  ASSERT_TRUE(runLoopUntil([this] { return laidOut("mcp_form_error"); }, kBound));
  const Color lightForm = fillOf("mcp_form_card");

  const ThemeData dark = switchToDarkTheme();
  // Compared with the light colour first, as the next check alone would also pass if both themes
  // had the same surface.
  EXPECT_NE(fillOf("mcp_form_card"), lightForm);
  EXPECT_EQ(fillOf("mcp_form_card"), dark.colorScheme.surface) << "a narrow form is a page in the surface colour";
  EXPECT_EQ(fillOf("mcp_form_error"), dark.colorScheme.errorContainer);
  EXPECT_EQ(fillOf("mcp_servers_tile"), dark.colorScheme.primary.withOpacity(0.12));
  // The expected colour comes from the card's own rule for the dark theme, so this check follows a
  // change to that rule.
  EXPECT_EQ(fillOf("mcp_servers_card"), ContentCard::decorationFor(dark).color);
  screenshot("settings_mcp_add_dark_767");
  ASSERT_TRUE(clickOnScreenUntil("mcp_form_cancel", [this] { return find("mcp_form_card") == nullptr; }));
}

}  // namespace
}  // namespace tessarel::mcp_servers_settings_test
