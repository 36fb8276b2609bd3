/*
 * Builds the widgets of the Company tab, from the load error and the create card to the profile's
 * header, fields and action row, and runs the create dialog and the delete question. The builders
 * keep no company data: texts and rights come in as arguments, and edits go out through callbacks
 * with the full new text. The widgets they return are managed, so the container they are packed
 * into owns them. In the create dialog, "Create" checks the name and passes the texts to the
 * caller's options; a callback bound to the controller then switches the button or closes the
 * dialog.
 */
#include "app/screens/settings/tabs/company_form_parts.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include <map>
#include <optional>
#include <string_view>
#include <utility>

#include "app/services/providers/company_settings_controller.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/confirmed_write.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/overlay_pass_through.h"
#include "shared/src/widgets/settings_tab_labels.h"

namespace tessarel {

namespace {

// The create dialog's fields: label and key, in its order.
constexpr std::pair<const char*, std::string_view> kCreateCompanyFields[] = {
    {"Company Name *", "name"},      {"Legal Name", "legalName"},   {"Industry", "industry"},
    {"Company Size", "companySize"}, {"Website", "website"},        {"Phone Number", "telephone"},
    {"Address", "address"},          {"Description", "description"}};

// What the dialog holds while it is open; cleared when it leaves the screen, so its widgets are not touched then.
// The widgets of the open create dialog, which its handlers hold.
struct CreateCompanyState {
  // The keys are views of the literals in kCreateCompanyFields, which live as long as the program.
  // The entries belong to the dialog's boxes, so the pointers hold while the dialog stands. The
  // description has no entry here; its text is in the buffer below.
  std::map<std::string_view, Gtk::Entry*> entries;
  Glib::RefPtr<Gtk::TextBuffer> description = Gtk::TextBuffer::create();
  // Null until the dialog is built. The callback given to bind uses it without a check, so the
  // button has to be made before bind is called.
  Gtk::Button* create = nullptr;
};

}  // namespace

// Without a hint the result is the scroller itself, with one it is an overlay around the scroller,
// so a caller can count on no more than a Gtk::Widget. The text is read and set through the
// buffer, which the view shares. A read-only area loses its cursor, but its text can still be
// selected and copied.
Gtk::Widget* companyTextArea(const Glib::RefPtr<Gtk::TextBuffer>& buffer, const std::string& name, int lines,
                             const std::string& hint, bool editable) {
  auto* view = Gtk::make_managed<Gtk::TextView>(buffer);
  view->set_name(name);
  view->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view->set_editable(editable);
  view->set_cursor_visible(editable);
  view->property_margin() = 6;
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // The view wraps its lines, so no horizontal bar is needed; text longer than the box scrolls
  // vertically instead of stretching the form.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller->set_shadow_type(Gtk::SHADOW_IN);
  // The height is 22 pixels for each line, whatever the font: the profile's 4 lines ask for 88 and
  // the create dialog's 3 lines for 66. The -1 leaves the width to the layout.
  scroller->set_size_request(-1, 22 * lines);
  scroller->add(*view);
  if (hint.empty()) return scroller;
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  overlay->add(*scroller);
  auto* shown = settingsTabLabel(hint, {}, name + "_hint");
  shown->set_opacity(0.5);
  shown->set_valign(Gtk::ALIGN_START);
  shown->set_margin_top(8);
  shown->set_margin_start(10);
  // The hint lies on top of the text view, so it has to let events through; otherwise a click on
  // it would not put the cursor into the text.
  addPassThroughOverlay(*overlay, *shown);
  const auto follow = [buffer, shown] { shown->set_visible(buffer->size() == 0); };
  buffer->signal_changed().connect(follow);
  // Text that was in the buffer before this call gives no changed signal, and a parent's
  // show_all() shows the hint whatever the buffer holds. The check on map hides it again over a
  // filled buffer, as with a description that is already saved.
  shown->signal_map().connect(follow);
  return overlay;
}

// The message is shown as it comes, so the caller has to turn an exception into readable text
// first. onRetry is called unchecked on each press and must hold a function.
Gtk::Widget* makeCompanyLoadError(const std::string& message, std::function<void()> onRetry) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name("company_settings_error");
  column->set_valign(Gtk::ALIGN_CENTER);
  column->set_halign(Gtk::ALIGN_CENTER);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_DIALOG);
  column->pack_start(*icon, false, false);
  Gtk::Label* title = settingsTabLabel("Error loading company data", {.namedSize = "large", .weight = 700},
                                       "company_settings_error_title");
  // Both settings are needed: justify centres the lines of a wrapped text against each other,
  // while xalign centres the text as a block and is what moves a single line.
  title->set_justify(Gtk::JUSTIFY_CENTER);
  title->set_xalign(0.5);
  column->pack_start(*title, false, false);
  Gtk::Label* text =
      settingsTabLabel(message, {.color = theme.colorScheme.onSurfaceVariant}, "company_settings_error_text");
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_xalign(0.5);
  text->set_max_width_chars(60);
  column->pack_start(*text, false, false);
  auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
  retry->set_name("company_settings_retry");
  retry->set_halign(Gtk::ALIGN_CENTER);
  retry->signal_clicked().connect(std::move(onRetry));
  column->pack_start(*retry, false, false);
  return column;
}

Gtk::Widget* makeCompanyCreateCard(std::function<void()> onCreate) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->property_margin() = 32;
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("system-users-symbolic", Gtk::ICON_SIZE_DIALOG);
  // An explicit pixel size takes precedence over ICON_SIZE_DIALOG, so the icon is drawn at 64
  // pixels.
  icon->set_pixel_size(64);
  column->pack_start(*icon, false, false);
  Gtk::Label* title =
      settingsTabLabel("No Company Profile", {.namedSize = "x-large", .weight = 700}, "company_settings_none");
  title->set_xalign(0.5);
  column->pack_start(*title, false, false);
  Gtk::Label* text =
      settingsTabLabel("Create a company profile to manage your business information, branding, and team settings.",
                       {.color = theme.colorScheme.onSurfaceVariant});
  text->set_xalign(0.5);
  text->set_justify(Gtk::JUSTIFY_CENTER);
  text->set_max_width_chars(50);
  column->pack_start(*text, false, false);
  auto* create = Gtk::make_managed<Gtk::Button>("Create Company Profile");
  create->set_name("company_settings_create");
  create->set_image_from_icon_name("list-add-symbolic");
  // GTK 3 may leave out a button's image when the button has a label, depending on the desktop
  // settings; this shows the plus sign in either case.
  create->set_always_show_image(true);
  create->get_style_context()->add_class("suggested-action");
  create->set_halign(Gtk::ALIGN_CENTER);
  create->signal_clicked().connect(std::move(onCreate));
  column->pack_start(*create, false, false);
  auto* card = Gtk::make_managed<ContentCard>(*column, theme);
  card->set_name("company_settings_create_card");
  // Keeps the card at its own height at the top; with the default fill it would stretch over all
  // the space its parent gives it.
  card->set_valign(Gtk::ALIGN_START);
  return card;
}

Gtk::Widget* makeCompanyProfileHeader(bool owner) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  titles->pack_start(*settingsTabLabel("Company Profile", {.namedSize = "large", .weight = 700}), false, false);
  Gtk::Label* lead = settingsTabLabel(
      owner ? "Update your company information and details." : "View company information. Only owners can edit.",
      {.color = theme.colorScheme.onSurfaceVariant}, "company_settings_lead");
  titles->pack_start(*lead, false, false);
  // The titles take the spare width, which pushes the badge, when there is one, to the far end of
  // the row.
  header->pack_start(*titles, true, true);
  if (!owner) {
    auto* badge = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    badge->set_name("company_settings_read_only");
    badge->get_style_context()->add_class("chip");
    badge->set_valign(Gtk::ALIGN_START);
    auto* eye = Gtk::make_managed<Gtk::Image>();
    eye->set_from_icon_name("view-reveal-symbolic", Gtk::ICON_SIZE_MENU);
    badge->pack_start(*eye, false, false);
    badge->pack_start(*settingsTabLabel("Read Only", {.namedSize = "small", .weight = 600}), false, false);
    header->pack_end(*badge, false, false);
  }
  return header;
}

// The key becomes part of the widget's name, so "legalName" gives "company_field_legalName". Names
// built this way stay distinct as long as a key is used once in the form.
Gtk::Widget* makeCompanyField(const std::string& label, std::string_view key, const std::string& text, bool editable,
                              std::function<void(std::string)> onChanged) {
  auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  box->pack_start(*settingsTabLabel(label, {.namedSize = "small", .weight = 600}), false, false);
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name("company_field_" + std::string(key));
  entry->set_text(text);
  // Read-only is done through editable and not through sensitive, so a reader can still focus the
  // field and copy its text.
  entry->set_editable(editable);
  if (!editable) entry->get_style_context()->add_class("read_only_field");
  // Connected after set_text above, so filling in the stored text does not count as an edit. The
  // callback gets the whole text after each change, not the part that was typed.
  entry->signal_changed().connect([entry, onChanged = std::move(onChanged)] { onChanged(entry->get_text()); });
  box->pack_start(*entry, false, false);
  return box;
}

// makeField is called once for each of the six keys, and its result is dereferenced at once, so it
// must not return null. It also decides whether a field can be edited; this function deals with
// the layout alone.
void addCompanyProfileFields(Gtk::Box& column, bool narrow, const CompanyFieldMaker& makeField) {
  if (narrow) {
    // The order is that of the wide form read row by row: name, legal name, industry, company
    // size, website, phone. The first pair spells out its type because the list's element type is
    // deduced from it; the bare braces after it convert to that type.
    for (const auto& [label, key] : {std::pair<const char*, std::string_view>{"Company Name", "name"},
                                     {"Legal Name", "legalName"},
                                     {"Industry", "industry"},
                                     {"Company Size", "companySize"},
                                     {"Website", "website"},
                                     {"Phone Number", "telephone"}}) {
      column.pack_start(*makeField(label, key), false, false);
    }
  } else {
    auto* columns = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
    // Gives both columns the same width, so the fields of a row line up whatever their labels and
    // texts ask for.
    columns->set_homogeneous(true);
    auto* left = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    auto* right = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    // Fields added to the two columns in the same position form a row: "Company Name" stands
    // beside "Legal Name", "Industry" beside "Company Size". A field added to one side alone
    // shifts the pairs below it.
    left->pack_start(*makeField("Company Name", "name"), false, false);
    left->pack_start(*makeField("Industry", "industry"), false, false);
    left->pack_start(*makeField("Website", "website"), false, false);
    right->pack_start(*makeField("Legal Name", "legalName"), false, false);
    right->pack_start(*makeField("Company Size", "companySize"), false, false);
    right->pack_start(*makeField("Phone Number", "telephone"), false, false);
    columns->pack_start(*left, true, true);
    columns->pack_start(*right, true, true);
    column.pack_start(*columns, false, false);
  }
}

void addCompanyDescription(Gtk::Box& column, const std::string& text, bool editable,
                           std::function<void(std::string)> onChanged) {
  column.pack_start(*settingsTabLabel("Company Description", {.namedSize = "small", .weight = 600}), false, false);
  // This local reference ends with the call. The text view built below takes its own, and that
  // keeps the buffer alive with the form.
  Glib::RefPtr<Gtk::TextBuffer> description = Gtk::TextBuffer::create();
  // The text is set before the handler is connected, so loading the stored description does not
  // reach onChanged as an edit.
  description->set_text(text);
  // The buffer's own signal holds the slot, so a plain pointer to it stays valid as long as the slot.
  description->signal_changed().connect(
      [buffer = description.get(), onChanged = std::move(onChanged)] { onChanged(buffer->get_text()); });
  column.pack_start(*companyTextArea(description, "company_field_description", 4,
                                     "Describe your company and what services you provide...", editable),
                    false, false);
}

// The options come by value so that both callbacks can be moved into the click handlers. The
// sensitivity is applied once, here; to follow a running save or delete the caller has to build
// the row again.
Gtk::Widget* makeCompanyActions(CompanyActionsOptions options) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* actions =
      Gtk::make_managed<Gtk::Box>(options.narrow ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* saveButton = Gtk::make_managed<Gtk::Button>("Save Changes");
  saveButton->set_name("company_settings_save");
  saveButton->get_style_context()->add_class("suggested-action");
  saveButton->set_sensitive(options.saveSensitive);
  saveButton->signal_clicked().connect(std::move(options.onSave));
  auto* deleteButton = Gtk::make_managed<Gtk::Button>();
  // The label is added as a child instead of passed as the button's text, since that is how it
  // gets the theme's error colour.
  deleteButton->add(*settingsTabLabel("Delete Company", {.color = theme.colorScheme.error}));
  deleteButton->set_name("company_settings_delete");
  deleteButton->set_relief(Gtk::RELIEF_NONE);
  deleteButton->set_sensitive(options.deleteSensitive);
  deleteButton->signal_clicked().connect(std::move(options.onDelete));
  actions->pack_start(*saveButton, false, false);
  actions->pack_start(*deleteButton, false, false);
  return actions;
}

// Returns as soon as the dialog's work is started. The host is held by reference in that work and
// in the handlers, so it has to outlive the dialog; the options are moved in and copied into the
// handlers.
void openCreateCompanyDialog(Gtk::Widget& host, platform::CancellationScope& scope,
                             CreateCompanyDialogOptions options) {
  if (!options.showError) options.showError = showErrorToast;
  auto state = std::make_shared<CreateCompanyState>();
  // The coroutine is a lambda without captures that gets what it needs as parameters. Parameters
  // are kept in the coroutine's frame, whereas captures would end with the temporary lambda after
  // this statement, while the dialog is still open.
  platform::spawn(
      scope,
      [](Gtk::Widget& host, CreateCompanyDialogOptions options,
         std::shared_ptr<CreateCompanyState> state) -> platform::Future<void> {
        platform::Future<std::optional<bool>> showing =
            showOverlayDialog<bool>(host, [&host, options, state](OverlayDialogComplete<bool> complete) {
              auto column = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
              column->set_name("create_company_dialog");
              column->property_margin() = 24;
              column->pack_start(*settingsTabLabel("Create Company Profile", {.namedSize = "large", .weight = 700}),
                                 false, false);
              auto* fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
              for (const auto& [label, key] : kCreateCompanyFields) {
                auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
                box->pack_start(*settingsTabLabel(label, {.namedSize = "small", .weight = 600}), false, false);
                // The description is the one field of several lines. It goes into the state's
                // buffer instead of the entries, so reading it back needs the same case in textOf
                // below.
                if (key == "description") {
                  box->pack_start(*companyTextArea(state->description, "create_company_description", 3, "", true),
                                  false, false);
                } else {
                  auto* entry = Gtk::make_managed<Gtk::Entry>();
                  entry->set_name("create_company_" + std::string(key));
                  state->entries[key] = entry;
                  box->pack_start(*entry, false, false);
                }
                fields->pack_start(*box, false, false);
              }
              auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
              scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
              // Lets the scroller grow with the fields up to the 520 pixels set next; from there
              // on it scrolls. Without this it would ask for little more than its minimum height
              // and the fields would show through a narrow slit.
              scroller->set_propagate_natural_height(true);
              scroller->set_max_content_height(520);
              scroller->add(*fields);
              column->pack_start(*scroller, true, true);
              auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
              actions->set_halign(Gtk::ALIGN_END);
              auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
              cancel->set_name("create_company_cancel");
              // Closes the dialog without a value. The result is not evaluated after the wait, so
              // cancelling and a finished create differ for the dialog in no other way.
              cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
              actions->pack_start(*cancel, false, false);
              state->create = Gtk::make_managed<Gtk::Button>("Create");
              state->create->set_name("create_company_confirm");
              state->create->get_style_context()->add_class("suggested-action");
              // The handler does not switch the button off itself. That happens in the callback
              // given to bind, once the controller reports that the create runs.
              state->create->signal_clicked().connect([&host, options, state] {
                const auto textOf = [state](std::string_view key) -> std::string {
                  if (key == "description") return state->description->get_text();
                  // A key that has no entry reads as empty text, so fieldsOf can ask for any key
                  // without a check.
                  const auto found = state->entries.find(key);
                  return found == state->entries.end() ? std::string() : std::string(found->second->get_text());
                };
                const std::string name = textOf("name");
                // A refused name ends the press here: the toast tells the reason, nothing is
                // started, and the dialog keeps what was typed.
                if (const std::optional<std::string> refusal = CompanySettingsController::nameRefusal(name)) {
                  options.showError(host, *refusal);
                  return;
                }
                options.create(name, CompanySettingsController::fieldsOf(textOf));
              });
              actions->pack_start(*state->create, false, false);
              column->pack_start(*actions, false, false);
              column->set_size_request(500, -1);
              column->show_all();
              // Ownership changes hands: release() takes the column from its unique_ptr and
              // Gtk::manage leaves it to the card. The card itself goes back as a unique_ptr, for
              // showOverlayDialog to own.
              auto card =
                  std::make_unique<ContentCard>(*Gtk::manage(column.release()), ThemeStyleProvider::currentTheme());
              card->set_name("create_company_card");
              // Runs at once and after each change of the controller, so the button and the
              // entries must exist by now. While the create runs, creating() is true and the
              // button is off. After a failure both functions give false: the button is on again
              // and the input is still there. After a success created() is true and the dialog
              // closes.
              options.bind(*card, [options, state, complete] {
                state->create->set_sensitive(!options.creating());
                if (options.created()) complete(true);
              });
              return card;
            });
        (void)co_await showing;
      }(host, std::move(options), state));
}

// Deletes nothing itself: remove is handed on and runs after the user confirms. The caller has to
// keep the returned future running, for example by spawning it on its scope, and the host and
// container must last until it ends.
platform::Future<void> deleteCompanyAfterAsking(Gtk::Widget& host, platform::ProviderContainer& container,
                                                std::function<void(platform::ProviderContainer&)> remove) {
  return confirmThenWrite(
      host, container,
      ConfirmOptions{.title = "Delete Company",
                     .message = "Are you sure you want to delete this company profile? This action cannot be undone.",
                     .confirmLabel = "Delete",
                     .filledConfirm = true,
                     .name = "delete_company"},
      std::move(remove));
}

}  // namespace tessarel
