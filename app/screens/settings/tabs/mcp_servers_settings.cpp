/*
 * Builds a settings page on which a segmented choice puts one card at a time into a holder, each
 * card tied to one scope string. That string selects both the provider of the server list and the
 * controller of deletions, so everything a card shows or starts concerns its own scope. Data flows
 * one way: a change of list, controller or theme makes the card throw away its body and paint it
 * again from the provider's current state. Clicks start dialogs as work on the card's own
 * cancellation scope, and their effects come back through those bindings instead of being written
 * into the rows.
 */
#include "app/screens/settings/tabs/mcp_servers_settings.h"

#include <gtkmm/button.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <exception>
#include <memory>
#include <utility>

#include "app/screens/settings/tabs/mcp_server_form_dialog.h"
#include "app/services/providers/mcp_server_controllers.h"
#include "app/services/providers/mcp_server_form.h"
#include "app/services/providers/mcp_servers_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/confirmed_write.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/security_tab_parts.h"
#include "shared/src/widgets/segmented_choice.h"
#include "shared/src/widgets/settings_tab_labels.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// The widget name goes to the text label, not to the row that is returned. The icon colour is read
// from the theme at this moment and does not follow later changes, so a caller has to build the
// line again when the theme changes.
Gtk::Widget* mcpIconLine(const std::string& icon, const std::string& text, const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  row->pack_start(*makeSymbolicIcon(icon, 14, ThemeStyleProvider::currentTheme().colorScheme.onSurfaceVariant), false,
                  false);
  row->pack_start(*monospaceLabel(text, name), true, true);
  return row;
}

// The button carries an icon and no text, so the tooltip text is handed to nameIconControl as its
// description. It is aligned to the top because the column of lines beside it is usually taller
// than the button.
Gtk::Button* mcpIconButton(const std::string& icon, Color color, const std::string& tooltip, const std::string& name) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_name(name);
  nameIconControl(*button, tooltip);
  button->set_relief(Gtk::RELIEF_NONE);
  button->set_valign(Gtk::ALIGN_START);
  button->set_image(*makeSymbolicIcon(icon, 16, color));
  return button;
}

// The servers of one scope, reloaded after every dialog it opens. Its deletions are the scope's McpServersController's,
// which tells their outcome to the card shown then. Main loop only.
class McpServersCard : public Gtk::Box {
 public:
  // Builds the fixed frame once and leaves body_ as the one part that rebuild() replaces. The
  // bindings come last because their callbacks paint into body_, which has to exist by then.
  McpServersCard(platform::ProviderContainer& container, std::string scope)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), scope_(std::move(scope)) {
    // Reads the member, since the parameter was moved from in the initialiser list. Any scope
    // other than "user" gets the company wording.
    const bool personal = scope_ == "user";
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    column->property_margin() = 16;
    auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    titles->pack_start(*settingsTabLabel(personal ? "Personal Servers" : "Company Servers",
                                         {.namedSize = "large", .weight = 700}, "mcp_servers_title"),
                       false, false);
    Gtk::Label* lead =
        settingsTabLabel(personal ? "MCP servers available only to you." : "MCP servers shared across your company.",
                         {}, "mcp_servers_lead");
    lead->set_opacity(0.7);
    titles->pack_start(*lead, false, false);
    header->pack_start(*titles, true, true);
    auto* add = Gtk::make_managed<Gtk::Button>("Add Server");
    add->set_name("mcp_servers_add");
    add->set_image_from_icon_name("list-add-symbolic");
    add->set_always_show_image(true);
    add->get_style_context()->add_class("suggested-action");
    add->set_valign(Gtk::ALIGN_START);
    add->signal_clicked().connect([this] { openDialog(std::nullopt); });
    header->pack_start(*add, false, false);
    column->pack_start(*header, false, false);
    body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    column->pack_start(*body_, false, false);
    pack_start(*themedCard(*column, "mcp_servers_card"), false, false);
    platform::bindController(*this, container_, mcpServersControllerProvider(scope_),
                             [this](McpServersController& deletions) {
                               // Stored before rebuild() runs, because each row asks the
                               // controller whether its server is being deleted. The rebuild then
                               // turns the delete buttons off or on to match.
                               controller_ = &deletions;
                               for (const ScreenNotice& notice : deletions.takeNotices())
                                 showNoticeToast(*this, notice);
                               rebuild();
                             });
    platform::bindProvider(*body_, container_, mcpServersProvider(scope_),
                           [this](const platform::AsyncValue<McpServersState>&) { rebuild(); });
    // The rows paint palette colours outside the sheet.
    followScreenTheme(*body_, [this](const ThemeData&) { rebuild(); });
  }

 private:
  // Paints the body from the provider's current state, whichever binding called it. The loading
  // test comes first, so a state that is loading shows the progress view even if it also holds an
  // error or an earlier list.
  void rebuild() {
    const auto& state = container_.read(mcpServersProvider(scope_));
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    // Every row and button from the previous pass goes here, so no pointer to a widget inside
    // body_ may be kept from one rebuild to the next.
    discardChildren(*body_);
    if (state.isLoading()) {
      body_->pack_start(*makeCentredProgress("mcp_servers_loading"), false, false);
    } else if (state.hasError() || !state.value()) {
      // This branch also takes a state that has neither an error nor a value, which is what lets
      // the two branches below dereference value() without a check.
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_name("mcp_servers_error");
      row->pack_start(*makeSymbolicIcon("dialog-error-symbolic", 16, theme.colorScheme.error), false, false);
      row->pack_start(*settingsTabLabel("Failed to load MCP servers.", {.color = theme.colorScheme.error},
                                        "mcp_servers_error_text"),
                      true, true);
      auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
      retry->set_name("mcp_servers_retry");
      retry->set_relief(Gtk::RELIEF_NONE);
      // The handler does not touch the body itself: the refresh changes the provider's state, and
      // the binding made in the constructor repaints from it.
      retry->signal_clicked().connect(
          [this] { platform::spawn(scope_work_, container_.notifier(mcpServersProvider(scope_)).refresh()); });
      row->pack_start(*retry, false, false);
      body_->pack_start(*row, false, false);
    } else if (state.value()->servers.empty()) {
      body_->pack_start(*makeCentredText("mcp_servers_empty", "No MCP servers configured. Add one to get started."),
                        false, false);
    } else {
      for (const std::shared_ptr<McpServer>& server : state.value()->servers) {
        body_->pack_start(*makeRow(*server), false, false);
      }
    }
    // GTK 3 widgets start hidden, and these were made after the page was first shown, so without
    // this call a rebuilt body would stay blank.
    body_->show_all();
  }

  // Builds one row as a snapshot of the server; nothing in it updates later. The id ends the
  // widget names, so that an id of "7" gives "mcp_server_row_7" and "mcp_server_edit_7", and rows
  // can be told apart by name.
  Gtk::Widget* makeRow(const McpServer& server) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    const std::string& id = server.id;
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    content->property_margin() = 12;
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    Gtk::Label* name = settingsTabLabel(server.name, {.weight = 600}, "mcp_server_name_" + id);
    // A single line with an ellipsis lets a long name shrink when space is short, which leaves the
    // two chips their room on the same line.
    name->set_line_wrap(false);
    name->set_ellipsize(Pango::ELLIPSIZE_END);
    top->pack_start(*name, false, true);
    top->pack_start(*tintedChip(server.enabled ? "Enabled" : "Disabled", server.enabled ? Tint::success : Tint::outline,
                                "mcp_server_status_" + id),
                    false, false);
    top->pack_start(*tintedChip(McpTransport::label(server.transport), Tint::secondary, "mcp_server_transport_" + id),
                    false, false);
    lines->pack_start(*top, false, false);
    // The URL line before the command line.
    if (server.url && !server.url->empty()) {
      lines->pack_start(*mcpIconLine("insert-link-symbolic", *server.url, "mcp_server_url_" + id), false, false);
    }
    if (server.command && !server.command->empty()) {
      lines->pack_start(
          *mcpIconLine("utilities-terminal-symbolic", mcpCommandPreview(server), "mcp_server_command_" + id), false,
          false);
    }
    // A missing list counts as an empty one, so the test below needs no separate case for it, and
    // no empty chip box is added to the row.
    const std::vector<std::string> envKeys = server.secretEnvKeys.value_or(std::vector<std::string>{});
    const std::vector<std::string> headerKeys = server.secretHeaderKeys.value_or(std::vector<std::string>{});
    if (!envKeys.empty() || !headerKeys.empty()) {
      auto* chips = Gtk::make_managed<Gtk::FlowBox>();
      chips->set_name("mcp_server_secrets_" + id);
      chips->set_selection_mode(Gtk::SELECTION_NONE);
      chips->set_column_spacing(4);
      chips->set_row_spacing(4);
      // Eight is an upper limit, and a narrow card wraps sooner. Nine keys therefore take at least
      // two lines.
      chips->set_max_children_per_line(8);
      // One counter runs through both loops so that chip names stay unique within a row. For id
      // "7" with two environment keys and one header key, the names end in "7_0", "7_1" and "7_2";
      // starting again at 0 for the headers would give two chips the same name.
      int index = 0;
      for (const std::string& key : envKeys) {
        // The prefix tells the two kinds apart when the same key is in both lists: TOKEN would
        // appear once as "env:TOKEN" and once as "hdr:TOKEN".
        chips->add(*tintedChip("env:" + key, Tint::secret, "mcp_server_secret_" + id + "_" + std::to_string(index++),
                               "lock", true));
      }
      for (const std::string& key : headerKeys) {
        chips->add(*tintedChip("hdr:" + key, Tint::secret, "mcp_server_secret_" + id + "_" + std::to_string(index++),
                               "lock", true));
      }
      lines->pack_start(*chips, false, false);
    }
    Gtk::Label* updated = settingsTabLabel("Updated " + formatDatePattern(server.updatedAt, "yyyy-MM-dd", "en_US"),
                                           {.namedSize = "small"}, "mcp_server_updated_" + id);
    updated->set_opacity(0.7);
    lines->pack_start(*updated, false, false);
    content->pack_start(*lines, true, true);
    Gtk::Button* edit =
        mcpIconButton("document-edit-symbolic", theme.colorScheme.primary, "Edit server", "mcp_server_edit_" + id);
    // The server is captured by copy because the click comes long after the reference passed to
    // makeRow may have gone. The dialog thus opens with the values the row was built from.
    edit->signal_clicked().connect([this, server] { openDialog(server); });
    content->pack_start(*edit, false, false);
    Gtk::Button* remove =
        mcpIconButton("user-trash-symbolic", theme.colorScheme.error, "Delete server", "mcp_server_delete_" + id);
    // Evaluated once for this build of the row. It stays current because the controller's binding
    // rebuilds the rows when it reports a change.
    remove->set_sensitive(!controller_->deleting(id));
    remove->signal_clicked().connect([this, server] { confirmDelete(server); });
    content->pack_start(*remove, false, false);
    auto* row = Gtk::make_managed<DecoratedBox>(BoxDecoration{
        .border = BoxBorder{.color = theme.colorScheme.outlineVariant}, .radius = BorderRadius::circular(8)});
    row->set_name("mcp_server_row_" + id);
    row->pack_start(*content, true, true);
    return row;
  }

  // The form reloads the scope when it closes.
  void openDialog(std::optional<McpServer> server) {
    // An empty `server` opens the form for adding, a filled one for editing. The work is spawned
    // on the card's scope, so it is tied to this card and not to the button that was clicked,
    // which a rebuild may replace while the dialog is open.
    platform::spawn(scope_work_, showMcpServerFormDialog(*this, container_, scope_, std::move(server)));
  }

  // The deletion, once confirmed, is the scope's controller's.
  void confirmDelete(McpServer server) {
    // Takes the server by value, so that the name in the question and the record that is deleted
    // are the same even if the list is reloaded while the question is open.
    ConfirmOptions question{
        .title = "Delete MCP server?",
        .message = "\"" + server.name + "\" will be permanently removed and can no longer be used by the AI agent.",
        .icon = "user-trash-symbolic",
        .confirmLabel = "Delete",
        .filledConfirm = true,
        .name = "delete_mcp_server"};
    // The write captures copies of the scope and the server, not `this`, and reaches the
    // controller through the container it is handed. It therefore does not depend on the card,
    // which goes away when another scope is chosen. Capturing `this` here would bring that
    // dependency back.
    platform::spawn(scope_work_,
                    confirmThenWrite(*this, container_, std::move(question),
                                     [scope = scope_, server](platform::ProviderContainer& container) {
                                       container.notifier(mcpServersControllerProvider(scope)).remove(server);
                                     }));
  }

  platform::ProviderContainer& container_;
  std::string scope_;
  // Not owned. It is null until the controller binding's callback first runs, and makeRow
  // dereferences it, so it has to be set before any row is built.
  McpServersController* controller_ = nullptr;
  Gtk::Box* body_ = nullptr;
  // Declared last and therefore destroyed first, while the scope string and the pointers that its
  // work may use are still in place.
  platform::CancellationScope scope_work_;
};

}  // namespace

// Lays out the page from the outside in, then fills the card holder through showScope(), the same
// path that a later click on the choice takes.
McpServersSettings::McpServersSettings(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("McpServersSettings");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // There is no horizontal scrolling, so the content has to fit the width it is given and only its
  // height can overflow.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* page = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  page->property_margin() = 16;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->property_margin() = 16;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->pack_start(*tintedIconTile("network-workgroup-symbolic", Tint::primary, "mcp_servers_tile"), false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  titles->pack_start(*settingsTabLabel("MCP Servers", {.namedSize = "large", .weight = 700}), false, false);
  Gtk::Label* lead =
      settingsTabLabel("Connect Model Context Protocol (MCP) servers to extend the AI agent with external tools.", {});
  lead->set_opacity(0.7);
  titles->pack_start(*lead, false, false);
  header->pack_start(*titles, true, true);
  column->pack_start(*header, false, false);
  column->pack_start(*settingsTabLabel("Scope", {.weight = 600}), false, false);
  // The order of the segments matters, since the handler receives only an index: 0 is "Personal"
  // and 1 is "Company". The handler reads scopeChoice_ when it is clicked, by which time the
  // assignment is complete.
  scopeChoice_ = Gtk::make_managed<SegmentedChoice>(
      std::vector<SegmentedChoice::Segment>{{"mcp_scope_user", "", "Personal", ""},
                                            {"mcp_scope_company", "", "Company", ""}},
      false, [this](int index) {
        scopeChoice_->setSelected(index);
        // Index 0 becomes "user" and any other index "company", so a third segment would need its
        // own case here.
        showScope(index == 0 ? "user" : "company");
      });
  scopeChoice_->set_name("mcp_scope");
  scopeChoice_->set_halign(Gtk::ALIGN_START);
  // Has to agree with the showScope("user") call at the end of this constructor; otherwise the
  // marked segment and the card would name different scopes.
  scopeChoice_->setSelected(0);
  column->pack_start(*scopeChoice_, false, false);
  page->pack_start(*themedCard(*column), false, false);
  cardHolder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  page->pack_start(*cardHolder_, false, false);
  scroller->add(*page);
  pack_start(*scroller, true, true);
  showScope("user");
  show_all();
}

// Replaces the card even if `scope` is the one already on show. The scope is fixed for a card's
// lifetime, so switching means a new card and not a change to the old one.
void McpServersSettings::showScope(const std::string& scope) {
  // The scope left behind loses its last watcher, so its member and list go.
  discardChildren(*cardHolder_);
  cardHolder_->pack_start(*Gtk::make_managed<McpServersCard>(container_, scope), false, false);
  // Needed for calls made after construction, when the constructor's show_all() has already run
  // and would not reach the new card.
  cardHolder_->show_all();
}

}  // namespace tessarel
