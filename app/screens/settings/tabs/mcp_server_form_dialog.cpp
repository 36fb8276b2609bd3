/*
 * Builds the form for adding or editing an MCP server inside an overlay dialog and joins its
 * widgets to a controller that holds the draft. Edits run from a widget's signal through
 * McpFormState::edited() to the controller's setDraft. Changes of the controller come back through
 * the binding to showController, which refreshes the busy state, error, test result and toasts,
 * and completes the dialog after a save. The handlers share one McpFormState, whose raw pointers
 * refer to widgets the form owns, so the widgets must be made before the binding is. Once the
 * dialog has closed, the scope's server list is refreshed if it exists.
 */
#include "app/screens/settings/tabs/mcp_server_form_dialog.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/switch.h>

#include <exception>
#include <memory>
#include <utility>
#include <vector>

#include "app/services/providers/mcp_server_controllers.h"
#include "app/services/providers/mcp_server_form.h"
#include "app/services/providers/mcp_servers_provider.h"
#include "platform/state/widget_binding.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/security_tab_parts.h"
#include "shared/src/widgets/settings_tab_labels.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

namespace {

Gtk::Entry* mcpFormEntry(const std::string& name, const std::string& hint, bool monospace = false) {
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name(name);
  entry->set_placeholder_text(hint);
  if (monospace) entry->get_style_context()->add_class("monospace");
  return entry;
}

// A list of texts with an input for the next: Enter or the add button appends the trimmed input when not empty.
class EntryListEditor : public Gtk::Box {
 public:
  // `edited` runs after each change of the list.
  EntryListEditor(const std::string& label, const std::string& hint, std::vector<std::string> entries,
                  const std::string& name, std::function<void()> edited)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), entries_(std::move(entries)), name_(name), edited_(std::move(edited)) {
    set_name(name);
    pack_start(*settingsTabLabel(label, {.weight = 600}), false, false);
    list_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    pack_start(*list_, false, false);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    input_ = mcpFormEntry(name + "_input", hint, true);
    input_->signal_activate().connect([this] { add(); });
    row->pack_start(*input_, true, true);
    add_ = Gtk::make_managed<Gtk::Button>();
    add_->set_name(name + "_add");
    add_->set_image_from_icon_name("list-add-symbolic");
    add_->set_relief(Gtk::RELIEF_NONE);
    add_->signal_clicked().connect([this] { add(); });
    row->pack_start(*add_, false, false);
    pack_start(*row, false, false);
    // Fills the list with the starting entries without running edited_, so building the editor
    // does not count as an edit.
    rebuild();
  }

  // Holds only what has been added: text still waiting in the input is not among the entries.
  [[nodiscard]] const std::vector<std::string>& entries() const { return entries_; }
  void setEnabled(bool enabled) {
    // Stored before rebuild(), which makes the remove buttons anew and gives them this flag. The
    // input and the add button last as long as the editor and are switched directly.
    enabled_ = enabled;
    input_->set_sensitive(enabled);
    add_->set_sensitive(enabled);
    rebuild();
  }

 private:
  void add() {
    // Kept as a named string because text is only a view and needs its characters to stay alive
    // until they are copied into entries_.
    const std::string typed = input_->get_text();
    const std::string_view text = trimText(typed);
    // Blank input changes nothing and does not run edited_. Otherwise " A=1 " is stored as "A=1",
    // and a text already in the list is added a second time.
    if (text.empty()) return;
    entries_.emplace_back(text);
    input_->set_text("");
    rebuild();
    // Runs last because the callback reads entries() back to form the draft, so the list must
    // already be changed.
    edited_();
  }
  void rebuild() {
    // All rows are made again because each remove handler keeps the index it was made with. With
    // entries 0, 1 and 2, removing 1 moves the last entry to 1, and a handler still holding 2
    // would point past the end.
    discardChildren(*list_);
    for (std::size_t index = 0; index < entries_.size(); ++index) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
      row->pack_start(*monospaceLabel(entries_[index], name_ + "_entry_" + std::to_string(index)), true, true);
      auto* remove = Gtk::make_managed<Gtk::Button>();
      remove->set_name(name_ + "_remove_" + std::to_string(index));
      remove->set_relief(Gtk::RELIEF_NONE);
      remove->set_image(*tintedIcon("window-close-symbolic", 14, Tint::error));
      remove->set_sensitive(enabled_);
      remove->signal_clicked().connect([this, index] {
        entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
        rebuild();
        edited_();
      });
      row->pack_start(*remove, false, false);
      list_->pack_start(*row, false, false);
    }
    list_->show_all();
  }

  std::vector<std::string> entries_;
  std::string name_;
  std::function<void()> edited_;
  Gtk::Box* list_ = nullptr;
  Gtk::Entry* input_ = nullptr;
  Gtk::Button* add_ = nullptr;
  bool enabled_ = true;
};

// Secret pairs: a key input and a masked value input each. The values go nowhere but the form's controller and the
// requests it sends.
class SecretPairsEditor : public Gtk::Box {
 public:
  // `edited` runs after each change of a pair or of the list.
  SecretPairsEditor(const std::string& title, const std::string& keyHint,
                    const std::vector<std::pair<std::string, std::string>>& pairs, const std::string& name,
                    std::function<void()> edited)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 6), keyHint_(keyHint), name_(name), edited_(std::move(edited)) {
    set_name(name);
    auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    heading->pack_start(*tintedIcon("changes-prevent-symbolic", 14, Tint::onSurface), false, false);
    heading->pack_start(*settingsTabLabel(title, {.weight = 600}), false, false);
    pack_start(*heading, false, false);
    Gtk::Label* line =
        settingsTabLabel("Values are encrypted server-side and never returned in responses.", {.namedSize = "small"});
    line->set_opacity(0.7);
    pack_start(*line, false, false);
    rows_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    pack_start(*rows_, false, false);
    add_ = Gtk::make_managed<Gtk::Button>("Add secret");
    add_->set_name(name + "_add");
    add_->set_image_from_icon_name("list-add-symbolic");
    add_->set_always_show_image(true);
    add_->set_halign(Gtk::ALIGN_START);
    add_->signal_clicked().connect([this] {
      // The new empty row counts as an edit, so the draft holds a pair of two empty texts before
      // anything is typed.
      addPair("", "");
      edited_();
    });
    pack_start(*add_, false, false);
    // Comes after add_ is made, because addPair ends in setEnabled, which uses it. edited_ does
    // not run for these pairs.
    for (const auto& [key, value] : pairs) addPair(key, value);
  }

  // Reads the inputs as they stand, in row order. Pairs with an empty key, repeated keys and
  // surrounding spaces are passed on unchanged.
  [[nodiscard]] std::vector<std::pair<std::string, std::string>> pairs() const {
    std::vector<std::pair<std::string, std::string>> texts;
    for (const Pair& pair : pairs_) texts.emplace_back(pair.key->get_text(), pair.value->get_text());
    return texts;
  }
  void setEnabled(bool enabled) {
    // Remembered for rows added later. The present rows are switched in place and not rebuilt,
    // since the typed texts live only in their entries.
    enabled_ = enabled;
    add_->set_sensitive(enabled);
    for (const Pair& pair : pairs_) {
      // The casts give the braced list a single element type, without which the loop could not
      // deduce one.
      for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(pair.key), static_cast<Gtk::Widget*>(pair.value),
                                static_cast<Gtk::Widget*>(pair.remove)}) {
        part->set_sensitive(enabled);
      }
    }
  }

 private:
  // Pointers into one row, whose widgets belong to rows_. A Pair must leave pairs_ before its row
  // is released.
  struct Pair {
    Gtk::Box* row = nullptr;
    Gtk::Entry* key = nullptr;
    Gtk::Entry* value = nullptr;
    Gtk::Button* remove = nullptr;
  };

  void addPair(const std::string& key, const std::string& value) {
    // Counts the rows ever made, not those present, so widget names stay unique: with rows 0, 1
    // and 2, removing 1 and adding another gives 3, not a second 2.
    const std::string index = std::to_string(made_++);
    Pair pair;
    pair.row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    pair.key = mcpFormEntry(name_ + "_key_" + index, keyHint_, true);
    pair.key->set_text(key);
    pair.key->set_width_chars(12);
    pair.row->pack_start(*pair.key, false, true);
    pair.value = mcpFormEntry(name_ + "_value_" + index, "value (write-only)");
    pair.value->set_visibility(false);
    pair.value->set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
    pair.value->set_icon_from_icon_name("changes-prevent-symbolic", Gtk::ENTRY_ICON_PRIMARY);
    pair.value->set_text(value);
    pair.row->pack_start(*pair.value, true, true);
    // Connected after both texts are set, so filling a row with its starting values does not run
    // edited_.
    pair.key->signal_changed().connect([this] { edited_(); });
    pair.value->signal_changed().connect([this] { edited_(); });
    pair.remove = Gtk::make_managed<Gtk::Button>();
    pair.remove->set_name(name_ + "_remove_" + index);
    pair.remove->set_relief(Gtk::RELIEF_NONE);
    pair.remove->set_image(*tintedIcon("window-close-symbolic", 14, Tint::error));
    // The handler finds its pair by the row's address and not by position, so it stays right when
    // other rows are removed and no rebuild is needed.
    Gtk::Box* row = pair.row;
    pair.remove->signal_clicked().connect([this, row] {
      // Dropped from the list first, so that pairs() and setEnabled() cannot reach inputs that are
      // gone.
      std::erase_if(pairs_, [row](const Pair& held) { return held.row == row; });
      // Taking the row out releases both of its inputs.
      discardChild(*rows_, *row);
      edited_();
    });
    rows_->pack_start(*pair.row, false, false);
    pair.row->show_all();
    pairs_.push_back(pair);
    // Must follow the push_back, as it walks pairs_: this is how a row added while the editor is
    // disabled becomes insensitive too.
    setEnabled(enabled_);
  }

  std::string keyHint_;
  std::string name_;
  std::function<void()> edited_;
  Gtk::Box* rows_ = nullptr;
  Gtk::Button* add_ = nullptr;
  std::vector<Pair> pairs_;
  int made_ = 0;
  bool enabled_ = true;
};

// The widgets of the open dialog, which its handlers hold; its work is the controller's.
struct McpFormState {
  // Borrowed from the container: set by makeMcpForm and null again once the dialog has closed.
  McpServerFormController* controller = nullptr;
  MessageBanner* error = nullptr;
  Gtk::Entry* name = nullptr;
  Gtk::ComboBoxText* transport = nullptr;
  Gtk::Box* stdioPart = nullptr;
  Gtk::Entry* command = nullptr;
  Gtk::Entry* arguments = nullptr;
  Gtk::Box* remotePart = nullptr;
  Gtk::Entry* url = nullptr;
  EntryListEditor* env = nullptr;
  EntryListEditor* headers = nullptr;
  EntryListEditor* tools = nullptr;
  SecretPairsEditor* secretEnv = nullptr;
  SecretPairsEditor* secretHeaders = nullptr;
  Gtk::Switch* enabled = nullptr;
  // Made only when editing an existing server. It stays null when adding, so each use tests it
  // first.
  Gtk::Switch* replaceSecrets = nullptr;
  Gtk::Box* testPart = nullptr;
  BusyButton* test = nullptr;
  Gtk::Box* testResult = nullptr;
  Gtk::Button* cancel = nullptr;
  BusyButton* save = nullptr;
  // Set when the form is built and emptied after the dialog has closed. A save completes with
  // true, Cancel with no value.
  OverlayDialogComplete<bool> complete;
  // The window's toast host, where the save's toast outlives the dialog.
  ToastPlace toasts;

  [[nodiscard]] bool editing() const { return controller->editing(); }
  [[nodiscard]] std::string transportValue() const { return transport->get_active_id(); }

  // Collects the whole form, including the parts hidden for the chosen transport, so switching the
  // transport back and forth loses nothing that was typed. Apart from replaceSecrets, which reads
  // as false when absent, the widgets are used unchecked and must exist.
  [[nodiscard]] McpServerFormInput input() const {
    McpServerFormInput form;
    form.name = name->get_text();
    form.transport = transportValue();
    form.enabled = enabled->get_active();
    form.command = command->get_text();
    form.arguments = arguments->get_text();
    form.url = url->get_text();
    form.env = env->entries();
    form.headers = headers->entries();
    form.toolAllowlist = tools->entries();
    form.secretEnv = secretEnv->pairs();
    form.secretHeaders = secretHeaders->pairs();
    form.replaceSecrets = replaceSecrets && replaceSecrets->get_active();
    return form;
  }
  // Each edit goes to the controller, so that what was typed is its.
  void edited() const {
    // input() reads widgets that are made one after another, so an edit reported before the form
    // is complete is ignored. command, arguments and url need no test here, because makeMcpForm
    // makes them before env.
    if (name && transport && enabled && env && headers && tools && secretEnv && secretHeaders) {
      controller->setDraft(input());
    }
  }
};

void showTransportParts(McpFormState& state) {
  // Only visibility changes; the texts in the hidden parts stay. Environment variables, secret
  // environment variables and the tool allowlist are shown for both kinds of transport and so are
  // not touched.
  const bool remote = McpTransport::isRemote(state.transportValue());
  state.stdioPart->set_visible(!remote);
  for (Gtk::Widget* part :
       {static_cast<Gtk::Widget*>(state.remotePart), static_cast<Gtk::Widget*>(state.headers),
        static_cast<Gtk::Widget*>(state.secretHeaders), static_cast<Gtk::Widget*>(state.testPart)}) {
    part->set_visible(remote);
  }
}

void showTestResult(McpFormState& state, const std::optional<TestMcpServerResult>& result) {
  // Emptied on each call, since showController calls this for every controller change and would
  // otherwise stack up results. With no result the area stays empty.
  discardChildren(*state.testResult);
  if (!result) return;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  if (result->success) {
    auto* banner = Gtk::make_managed<MessageBanner>(Tint::success, "mcp_form_test_banner");
    banner->setText("Connection successful");
    column->pack_start(*banner, false, false);
    if (result->tools.empty()) {
      column->pack_start(*settingsTabLabel("No tools discovered.", {.namedSize = "small"}, "mcp_form_test_tools_none"),
                         false, false);
    } else {
      column->pack_start(*settingsTabLabel("Discovered tools:", {.namedSize = "small"}, "mcp_form_test_tools_title"),
                         false, false);
      auto* chips = Gtk::make_managed<Gtk::FlowBox>();
      chips->set_selection_mode(Gtk::SELECTION_NONE);
      chips->set_max_children_per_line(8);
      int index = 0;
      for (const std::string& tool : result->tools) {
        chips->add(*tintedChip(tool, Tint::primary, "mcp_form_test_tool_" + std::to_string(index++), {}, true));
      }
      column->pack_start(*chips, false, false);
    }
  } else {
    auto* banner = Gtk::make_managed<MessageBanner>(Tint::error, "mcp_form_test_banner");
    // A failure that brings no text of its own still gets a message.
    banner->setText(result->error.value_or("Connection failed."));
    column->pack_start(*banner, false, false);
  }
  state.testResult->pack_start(*column, false, false);
  // The column is made after the form's own show_all() has run, so it has to be shown here.
  column->show_all();
}

// Sets sensitivity from the controller's two flags. While saving, the inputs and all three buttons
// are off. While only a test runs, submitting is false and testing true, so inputs is true and
// idle false: the fields can still be edited, but Cancel, Save and Test wait for the answer.
void setBusy(McpFormState& state) {
  const bool submitting = state.controller->submitting();
  const bool testing = state.controller->testing();
  const bool inputs = !submitting;
  for (Gtk::Widget* input : {static_cast<Gtk::Widget*>(state.name), static_cast<Gtk::Widget*>(state.transport),
                             static_cast<Gtk::Widget*>(state.command), static_cast<Gtk::Widget*>(state.arguments),
                             static_cast<Gtk::Widget*>(state.url), static_cast<Gtk::Widget*>(state.enabled)}) {
    input->set_sensitive(inputs);
  }
  if (state.replaceSecrets) state.replaceSecrets->set_sensitive(inputs);
  state.env->setEnabled(inputs);
  state.headers->setEnabled(inputs);
  state.tools->setEnabled(inputs);
  state.secretEnv->setEnabled(inputs);
  state.secretHeaders->setEnabled(inputs);
  const bool idle = !submitting && !testing;
  state.cancel->set_sensitive(idle);
  state.save->setBusy(submitting);
  // Follows setBusy so that idle has the last word, which also turns Save off while only a test is
  // running.
  state.save->set_sensitive(idle);
  state.test->setLabel(testing ? "Testing\u2026" : "Test Connection");
  state.test->setBusy(testing);
  state.test->set_sensitive(idle);
}

// The controller as it is now: busy, its error, the test's result; closed once the save went through.
void showController(McpFormState& state) {
  McpServerFormController& controller = *state.controller;
  setBusy(state);
  state.error->setText(controller.error());
  showTestResult(state, controller.testResult());
  // Toasts are shown before the dialog is completed below, while the form is still up.
  for (const ScreenNotice& notice : controller.takeNotices()) showNoticeToast(state.toasts, notice);
  // complete is tested because it is emptied once the dialog has closed.
  if (controller.saved() && state.complete) state.complete(true);
}

// Returns the row for packing and hands the switch back through toggle, so that the caller can
// read it and connect to it later. The switch gets its starting value here, before any handler is
// connected.
Gtk::Widget* switchRow(Gtk::Switch*& toggle, const std::string& title, const std::string& line, bool on,
                       const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  texts->pack_start(*settingsTabLabel(title, {.weight = 600}), false, false);
  Gtk::Label* lead = settingsTabLabel(line, {.namedSize = "small"});
  lead->set_opacity(0.7);
  texts->pack_start(*lead, false, false);
  row->pack_start(*texts, true, true);
  toggle = Gtk::make_managed<Gtk::Switch>();
  toggle->set_name(name);
  toggle->set_active(on);
  toggle->set_valign(Gtk::ALIGN_CENTER);
  row->pack_start(*toggle, false, false);
  return row;
}

std::unique_ptr<Gtk::Widget> makeMcpForm(const std::shared_ptr<McpFormState>& state,
                                         platform::ProviderContainer& container, const std::string& scope,
                                         std::optional<McpServer> server, bool narrow) {
  // Made before server is moved away below. The same key is used again for the binding at the end,
  // so that the handlers and the binding work with one controller.
  const std::string key = mcpServerFormKey(scope, server);
  // Bound below, within this turn, so the controller found is the one the form keeps.
  state->controller = &container.notifier(mcpServerFormControllerProvider(key));
  // Must run before draft() and editing() are read. server is moved from here and must not be used
  // further down.
  state->controller->open(scope, std::move(server));
  // A form built again shows what was typed into it.
  const McpServerFormInput initial = state->controller->draft();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name("mcp_form");
  column->property_margin() = 24;
  // Sets a least width of 560 and leaves the height to the content. A narrow window gets no least
  // width, so the form can shrink to fit it.
  if (!narrow) column->set_size_request(560, -1);
  column->pack_start(*settingsTabLabel(state->editing() ? "Edit MCP Server" : "Add MCP Server",
                                       {.namedSize = "large", .weight = 700}, "mcp_form_title"),
                     false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The scroller asks for its content's height up to the limit below: a form 400 pixels high is
  // shown whole, while one of 900 asks for 560 and scrolls.
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(560);
  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 10);
  form->set_margin_end(8);
  scroller->add(*form);
  column->pack_start(*scroller, true, true);

  state->error = Gtk::make_managed<MessageBanner>(Tint::error, "mcp_form_error");
  form->pack_start(*state->error, false, false);
  form->pack_start(*settingsTabLabel("Name", {.weight = 600}), false, false);
  state->name = mcpFormEntry("mcp_form_name", "e.g. Filesystem Tools");
  state->name->set_text(initial.name);
  // While the form is being built it is in no window yet, so focus is taken when the entry is
  // mapped. The raw pointer is held by the entry's own signal and so does not outlive the entry.
  state->name->signal_map().connect([entry = state->name] { entry->grab_focus(); });
  form->pack_start(*state->name, false, false);
  form->pack_start(*settingsTabLabel("Transport", {.weight = 600}), false, false);
  state->transport = Gtk::make_managed<Gtk::ComboBoxText>();
  state->transport->set_name("mcp_form_transport");
  for (const std::string_view value : McpTransport::values) {
    state->transport->append(std::string(value), McpTransport::label(value));
  }
  // set_active_id returns false when no row has that id. A server whose transport is not among
  // McpTransport::values then gets a row with the raw value as id and label; otherwise nothing
  // would be selected and the draft's transport would turn empty at the next edit.
  if (!state->transport->set_active_id(initial.transport)) {
    state->transport->append(initial.transport, initial.transport);
    state->transport->set_active_id(initial.transport);
  }
  form->pack_start(*state->transport, false, false);

  state->stdioPart = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  state->stdioPart->pack_start(*settingsTabLabel("Command", {.weight = 600}), false, false);
  state->command = mcpFormEntry("mcp_form_command", "e.g. /usr/local/bin/mcp-server", true);
  state->command->set_text(initial.command);
  state->stdioPart->pack_start(*state->command, false, false);
  state->stdioPart->pack_start(*settingsTabLabel("Arguments (space-separated)", {.weight = 600}), false, false);
  state->arguments = mcpFormEntry("mcp_form_args", "e.g. --port 8080 --verbose", true);
  state->arguments->set_text(initial.arguments);
  state->stdioPart->pack_start(*state->arguments, false, false);
  form->pack_start(*state->stdioPart, false, false);
  state->remotePart = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  state->remotePart->pack_start(*settingsTabLabel("URL", {.weight = 600}), false, false);
  state->url = mcpFormEntry("mcp_form_url", "e.g. https://tools.example.com/mcp", true);
  state->url->set_text(initial.url);
  state->remotePart->pack_start(*state->url, false, false);
  form->pack_start(*state->remotePart, false, false);

  // Handlers hold state through a shared_ptr, while state points at the widgets without owning
  // them, so the two do not keep each other alive. Each editor below stores its own copy of this
  // callback.
  const auto edited = [state] { state->edited(); };
  state->env = Gtk::make_managed<EntryListEditor>("Environment Variables (KEY=VALUE)", "e.g. TIMEOUT=30", initial.env,
                                                  "mcp_form_env", edited);
  form->pack_start(*state->env, false, false);
  state->headers = Gtk::make_managed<EntryListEditor>("HTTP Headers (KEY=VALUE)", "e.g. X-Custom-Header=value",
                                                      initial.headers, "mcp_form_headers", edited);
  form->pack_start(*state->headers, false, false);
  state->secretEnv = Gtk::make_managed<SecretPairsEditor>("Secret Environment Variables", "KEY", initial.secretEnv,
                                                          "mcp_form_secret_env", edited);
  form->pack_start(*state->secretEnv, false, false);
  state->secretHeaders = Gtk::make_managed<SecretPairsEditor>("Secret HTTP Headers", "Header-Name",
                                                              initial.secretHeaders, "mcp_form_secret_headers", edited);
  form->pack_start(*state->secretHeaders, false, false);
  state->tools = Gtk::make_managed<EntryListEditor>("Tool Allowlist (leave empty to allow all)", "e.g. read_file",
                                                    initial.toolAllowlist, "mcp_form_tools", edited);
  form->pack_start(*state->tools, false, false);
  form->pack_start(*switchRow(state->enabled, "Enabled", "Disabled servers are not passed to the AI agent.",
                              initial.enabled, "mcp_form_enabled"),
                   false, false);
  if (state->editing()) {
    form->pack_start(*switchRow(state->replaceSecrets, "Replace secrets",
                                "When off, existing secrets are preserved unchanged. Turn on to overwrite with the "
                                "values entered above.",
                                initial.replaceSecrets, "mcp_form_replace_secrets"),
                     false, false);
  }
  state->testPart = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  state->testPart->pack_start(*Gtk::make_managed<Gtk::Separator>(), false, false);
  state->testPart->pack_start(*settingsTabLabel("Test Connection", {.weight = 600}), false, false);
  Gtk::Label* testLine = settingsTabLabel(
      "Verify connectivity and discover available tools. Secret headers entered above will be included in the test.",
      {.namedSize = "small"});
  testLine->set_opacity(0.7);
  state->testPart->pack_start(*testLine, false, false);
  state->test = Gtk::make_managed<BusyButton>("Test Connection", "mcp_form_test");
  state->test->keepFaceWhileBusy();
  state->test->set_halign(Gtk::ALIGN_START);
  // test(), like submit() below, is passed nothing from the form, so both depend on edited()
  // having handed over each change beforehand.
  state->test->signal_clicked().connect([state] { state->controller->test(); });
  state->testPart->pack_start(*state->test, false, false);
  state->testResult = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  state->testResult->set_name("mcp_form_test_result");
  state->testPart->pack_start(*state->testResult, false, false);
  form->pack_start(*state->testPart, false, false);

  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  actions->set_halign(Gtk::ALIGN_END);
  state->cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  state->cancel->set_name("mcp_form_cancel");
  state->cancel->signal_clicked().connect([state] { state->complete(std::nullopt); });
  actions->pack_start(*state->cancel, false, false);
  state->save = Gtk::make_managed<BusyButton>(state->editing() ? "Save" : "Add", "mcp_form_save");
  state->save->get_style_context()->add_class("suggested-action");
  state->save->signal_clicked().connect([state] { state->controller->submit(); });
  actions->pack_start(*state->save, false, false);
  column->pack_start(*actions, false, false);
  // Connected only after the inputs have their starting values, so filling the form neither counts
  // as an edit nor clears a test result. On a change the draft is handed over first, then the
  // result obtained with the former transport is dropped, then the matching parts are shown.
  state->transport->signal_changed().connect([state] {
    state->edited();
    state->controller->clearTestResult();
    showTransportParts(*state);
  });
  for (Gtk::Entry* entry : {state->name, state->command, state->arguments, state->url}) {
    entry->signal_changed().connect(edited);
  }
  // Watching the active property catches a change made by click, by keyboard or by set_active
  // alike.
  state->enabled->property_active().signal_changed().connect(edited);
  if (state->replaceSecrets) state->replaceSecrets->property_active().signal_changed().connect(edited);
  // Has to come before no_show_all is set: show_all() skips a widget with that flag, and the
  // children inside the parts would never be shown.
  column->show_all();
  for (Gtk::Widget* part : {static_cast<Gtk::Widget*>(state->stdioPart), static_cast<Gtk::Widget*>(state->remotePart),
                            static_cast<Gtk::Widget*>(state->headers), static_cast<Gtk::Widget*>(state->secretHeaders),
                            static_cast<Gtk::Widget*>(state->testPart)}) {
    // Keeps a later show_all() on an outer widget from revealing the parts that the chosen
    // transport hides.
    part->set_no_show_all(true);
  }
  // Hides again those parts that show_all() has just revealed but the starting transport does not
  // use.
  showTransportParts(*state);
  auto card = std::make_unique<ContentCard>(*column, ThemeStyleProvider::currentTheme());
  card->set_name("mcp_form_card");
  followCardTheme(*card);
  if (narrow) fillWindow(*card);
  // Comes last because showController uses nearly all the widget pointers without testing them, so
  // none may still be null when it first runs.
  platform::bindController(*card, container, mcpServerFormControllerProvider(key),
                           [state](McpServerFormController&) { showController(*state); });
  return card;
}

}  // namespace

// scope and server are taken by value because the coroutine's frame must keep them across its
// waits. container is held by reference and used after the dialog has closed, so it must outlive
// this coroutine. context is used only before the first wait.
platform::Future<void> showMcpServerFormDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                               std::string scope, std::optional<McpServer> server) {
  // Shared by this coroutine, the form's builder, the widget handlers and the barrier check, which
  // asks the controller whether a save is under way and refuses dismissal until it is done.
  auto state = std::make_shared<McpFormState>();
  state->toasts = ToastPlace(context);
  // Measured once on opening and used for both the form's layout and the dialog's placement, so
  // the two agree; resizing the window later does not change it.
  const bool narrow = isMobile(context);
  // The builder passes on copies of scope and server and keeps its own, so it can run again and
  // still find them whole.
  platform::Future<std::optional<bool>> showing = showOverlayDialog<bool>(
      context,
      [state, &container, scope, server, narrow](OverlayDialogComplete<bool> complete) {
        state->complete = std::move(complete);
        return makeMcpForm(state, container, scope, server, narrow);
      },
      OverlayDialogOptions{.barrierMayDismiss = [state] { return !state->controller->submitting(); },
                           .placement = dialogPlacement(narrow)});
  (void)co_await showing;
  // Handlers may keep state alive beyond this point, so the callback and the borrowed controller
  // are let go here. After this, editing() and edited() must not be called, as they use the
  // controller without testing it.
  state->complete = nullptr;
  state->controller = nullptr;
  // Every closed form, cancelled too, reloads the scope while a list of it is shown.
  if (container.isDisposed() || !container.exists(mcpServersProvider(scope))) co_return;
  // Reached only when the scope's list provider already exists, so closing a form does not create
  // a list merely to load it. Waiting for the refresh means a caller that awaits this dialog goes
  // on after the reload has finished, not just after the form has closed.
  platform::Future<void> reloading = container.notifier(mcpServersProvider(scope)).refresh();
  co_await reloading;
}

}  // namespace tessarel
