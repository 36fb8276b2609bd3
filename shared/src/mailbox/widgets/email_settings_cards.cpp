/*
 * Builds the GTK settings panels for forwarding addresses, blocked senders and sending mailboxes,
 * plus the dialog that adds or edits an SMTP mailbox. A panel reads shared provider state and its
 * bound controller, clears its box and builds the rows again; user actions go to the controller,
 * and the resulting changes return through the bindings. Because a rebuild deletes managed
 * widgets, handlers capture copies of the data they need, and stored widget pointers are dropped
 * before the box is cleared. The address panel also patches its claim form in place, so typing
 * does not cost a rebuild. Destructors unbind the providers first.
 */
#include "shared/src/mailbox/widgets/email_settings_cards.h"

#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/radiobutton.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <optional>
#include <utility>

#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/config/config.h"
#include "shared/src/mailbox/models/email_blocklist.h"
#include "shared/src/mailbox/providers/email_aliases_notifier.h"
#include "shared/src/mailbox/providers/sending_identities_notifier.h"
#include "shared/src/mailbox/state/email_settings_controllers.h"
#include "shared/src/mailbox/state/email_settings_rules.h"
#include "shared/src/mailbox/state/sending_identities_controllers.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {
namespace email_cards {

// Sets `content` as plain text, so names and addresses from the data need no escaping here. An
// empty `name` leaves the widget's default name in place, and `muted` dims the label without
// changing its colour.
Gtk::Label* text(const std::string& content, const std::string& name = {}, bool muted = false) {
  auto* label = Gtk::make_managed<Gtk::Label>(content);
  label->set_xalign(0);
  label->set_line_wrap(true);
  // A wrapping label asks for its whole line otherwise, which would widen a card past its column.
  label->set_max_width_chars(80);
  if (!name.empty()) label->set_name(name);
  if (muted) label->set_opacity(0.7);
  return label;
}

// Starts from an empty text() label to inherit its wrapping and alignment, then sets bold markup.
// The content is escaped because it may be a display name: an unescaped ampersand would make the
// markup invalid and the label would not show it.
Gtk::Label* heading(const std::string& content, const std::string& name = {}) {
  Gtk::Label* label = text({}, name);
  label->set_markup("<b>" + Glib::Markup::escape_text(content) + "</b>");
  return label;
}

// Fixes the colour at the moment of the call. A widget coloured this way does not follow a later
// theme change by itself, so the panels rebuild when the theme changes.
void colour(Gtk::Widget& widget, const Color& color) { widget.override_color(Gdk::RGBA(color.css())); }

// A small label on a 15 % tint of its colour.
Gtk::Widget* chip(const std::string& content, const Color& color, const std::string& name = {}) {
  auto* box = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = color.withOpacity(0.15), .radius = BorderRadius::circular(8)});
  if (!name.empty()) box->set_name(name);
  auto* label = Gtk::make_managed<Gtk::Label>();
  label->set_markup("<small><b>" + Glib::Markup::escape_text(content) + "</b></small>");
  label->set_margin_start(8);
  label->set_margin_end(8);
  label->set_margin_top(2);
  label->set_margin_bottom(2);
  colour(*label, color);
  box->pack_start(*label, Gtk::PACK_SHRINK);
  // Centred so that the tint hugs the text; a horizontal row would otherwise stretch the chip to
  // the height of its tallest neighbour.
  box->set_valign(Gtk::ALIGN_CENTER);
  return box;
}

Gtk::Button* iconButton(const std::string& icon, const std::string& tooltip, const std::string& name) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_image_from_icon_name(icon, Gtk::ICON_SIZE_BUTTON);
  button->set_relief(Gtk::RELIEF_NONE);
  nameIconControl(*button, tooltip);
  button->set_name(name);
  return button;
}

// Loops over the vector that get_children() returns, so removing children does not disturb the
// iteration. Removing a managed child deletes it, which leaves raw pointers to it dangling:
// callers reset theirs first.
void clear(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) box.remove(*child);
}

// A notice with an information icon on a faint framed surface.
Gtk::Widget* readOnlyNotice(const ThemeData& theme, const std::string& message, const std::string& name) {
  auto* box = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surfaceContainerLow,
                                                            .border = BoxBorder{.color = theme.dividerColor},
                                                            .radius = BorderRadius::circular(4)});
  box->set_name(name);
  box->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->property_margin() = 12;
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-information-symbolic", Gtk::ICON_SIZE_BUTTON);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  row->pack_start(*text(message, {}, true), Gtk::PACK_EXPAND_WIDGET);
  box->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  return box;
}

// Shared by the address and blocked sender panels, so the label has the same name in both. `retry`
// runs on each press of the button; the row itself stays until the panel's next rebuild.
Gtk::Widget* errorRow(const ThemeData& theme, const std::string& message, std::function<void()> retry) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_BUTTON);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  Gtk::Label* label = text(message, "email_settings_load_error");
  colour(*label, theme.colorScheme.error);
  row->pack_start(*label, Gtk::PACK_SHRINK);
  auto* again = Gtk::make_managed<Gtk::Button>("Retry");
  again->set_relief(Gtk::RELIEF_NONE);
  again->signal_clicked().connect(std::move(retry));
  row->pack_start(*again, Gtk::PACK_SHRINK);
  return row;
}

// Shows a dialog that asks for another local part and resolves to the trimmed text on Save or to
// nullopt on Cancel. Nothing is renamed here: editAddress() acts on the answer. The strings are
// taken by value because the dialog's handlers go on using them after this call has returned.
platform::Future<std::optional<std::string>> askNewLocalPart(Gtk::Widget& context, std::string current,
                                                             std::string suffix) {
  return showOverlayDialog<std::string>(context, [current, suffix](OverlayDialogComplete<std::string> complete) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto card = std::make_unique<DecoratedBox>(
        BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
    card->set_name("change_address_dialog");
    card->set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    column->property_margin() = 24;
    column->set_size_request(360, -1);
    column->pack_start(*heading("Change address"), Gtk::PACK_SHRINK);
    column->pack_start(*text("Choose a new name for this forwarding address. Email sent to the old address will stop "
                             "being delivered."),
                       Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    auto* field = Gtk::make_managed<Gtk::Entry>();
    field->set_name("change_address_input");
    field->set_placeholder_text("yourname");
    field->set_text(current);
    row->pack_start(*field, Gtk::PACK_EXPAND_WIDGET);
    // The suffix is empty when there is nothing to show after the name; the entry then fills the
    // row alone.
    if (!suffix.empty()) row->pack_start(*text(suffix, {}, true), Gtk::PACK_SHRINK);
    column->pack_start(*row, Gtk::PACK_SHRINK);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    auto* cancel = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel->set_name("change_address_cancel");
    auto* save = Gtk::make_managed<Gtk::Button>("Save");
    save->set_name("change_address_save");
    save->get_style_context()->add_class("suggested-action");
    // The field opens with the current name, which is no change yet, so Save starts disabled until
    // the handler below sees a different one.
    save->set_sensitive(false);
    actions->pack_start(*cancel, Gtk::PACK_SHRINK);
    actions->pack_start(*save, Gtk::PACK_SHRINK);
    column->pack_start(*actions, Gtk::PACK_SHRINK);
    // Lowers the text as it is typed and enables Save for a real change only. With "plans" as the
    // current name, typing "Plans " is rewritten to "plans ", trims to "plans" and keeps Save
    // disabled; "plans2" enables it. Spaces stay visible in the field and are trimmed for the
    // comparison.
    field->signal_changed().connect([field, save, current] {
      const std::string typed = field->get_text();
      const std::string lower = lowerCaseAscii(typed);
      if (lower != typed) {
        // The caret is read before set_text(), which resets it, and put back after; otherwise a
        // capital typed in mid-word would throw the caret to the start. set_text() emits the
        // signal again, and that nested pass finds lower-case text and stops here.
        const int caret = field->get_position();
        field->set_text(lower);
        field->set_position(caret);
      }
      const std::string trimmed(trimText(lower));
      save->set_sensitive(!trimmed.empty() && trimmed != current);
    });
    cancel->signal_clicked().connect([complete] { complete(std::nullopt); });
    // The changed handler has already lowered the text, so trimming is all that is left to do.
    // Save is enabled only while the trimmed text is not empty, so an empty name is not passed on.
    save->signal_clicked().connect([complete, field] {
      const std::string typed = field->get_text();
      complete(std::string(trimText(typed)));
    });
    card->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    card->show_all();
    field->grab_focus();
    return card;
  });
}

}  // namespace email_cards
}  // namespace

using namespace email_cards;

// ---- Mailboxes ----

EmailAliasesCard::EmailAliasesCard(platform::ProviderContainer& container, EmailAliasesConfig config, bool embedded)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), config_(std::move(config)) {
  set_name("email_aliases_card");
  // The entry is owned by the card rather than managed, so it outlives rebuild(): the text typed
  // so far stays in it while the widgets around it are replaced.
  field_ = std::make_unique<Gtk::Entry>();
  field_->set_name("mailbox_local_part");
  field_->set_placeholder_text("yourname");
  field_->signal_changed().connect([this] { onTyped(); });
  // Enter in the field does the same as pressing the Claim button.
  field_->signal_activate().connect([this] { claim(); });
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  // An embedded panel puts its content straight into the box and leaves frame and margin to its
  // surroundings; a standalone one gets a 24 pixel margin and a card of its own.
  if (embedded) {
    pack_start(*content_, Gtk::PACK_EXPAND_WIDGET);
  } else {
    content_->property_margin() = 24;
    pack_start(*Gtk::make_managed<ContentCard>(*content_, ThemeStyleProvider::currentTheme()), Gtk::PACK_EXPAND_WIDGET);
  }
  // Bound before the theme and the addresses because rebuild() uses controller_ without a null
  // check. The controller's own changes go to refreshForm(), which updates the form in place and
  // keeps the entry in the tree, and with it the focus.
  controller_ = &platform::bindController(*this, container_, emailAliasesCardControllerProvider,
                                          [this](EmailAliasesCardController&) { refreshForm(); });
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
  // A change of the address list can alter the purposes on offer, the rights and the rows, so it
  // takes a full rebuild rather than refreshForm().
  platform::bindProvider(*this, container_, emailAliasesProvider,
                         [this](const platform::AsyncValue<EmailAliasesState>&) { rebuild(); });
}

// Hands over the address state as it is at the moment of the press. The pointer is null until the
// addresses have loaded, which can happen here because rebuild() already shows the form while they
// load.
void EmailAliasesCard::claim() {
  controller_->claim(container_.read(emailAliasesProvider).value(), config_.onToast, config_.onCopy);
}

// Unbinds first so that no notification reaches a half-destroyed card. The entry then leaves its
// parent because field_ owns it: the container must not take it down along with the managed
// widgets.
EmailAliasesCard::~EmailAliasesCard() {
  platform::unbindProviders(*this);
  if (Gtk::Container* parent = field_->get_parent()) parent->remove(*field_);
}

// Passes each edit to the controller and shows what it makes of the text. When the two differ, the
// field is rewritten with the caret kept where it was. typing_ is set around set_text() because
// that emits the changed signal again, which would otherwise send the rewritten text to the
// controller a second time.
void EmailAliasesCard::onTyped() {
  if (typing_) return;
  const std::string typed = field_->get_text();
  const std::string shown = controller_->type(typed);
  if (shown == typed) return;
  typing_ = true;
  const int caret = field_->get_position();
  field_->set_text(shown);
  field_->set_position(caret);
  typing_ = false;
}

// Brings the claim form in line with the controller without rebuilding it. claim_ and hint_ are
// null when the panel shows a notice in place of the form, and controller_ is null until the
// constructor has stored it; in these cases there is nothing to update.
void EmailAliasesCard::refreshForm() {
  if (!controller_ || !claim_ || !hint_) return;
  // Covers a local part that the controller changed by itself. typing_ keeps onTyped() from
  // reporting the new text back as if the user had typed it, and an equal text is left alone so
  // the caret does not move.
  if (field_->get_text() != controller_->localPart()) {
    typing_ = true;
    field_->set_text(controller_->localPart());
    typing_ = false;
  }
  claim_->set_sensitive(controller_->canClaim());
  claim_->set_label(controller_->claiming() ? "Claiming…" : "Claim");
  // The name cannot be edited while it is being claimed, so the field keeps showing the name that
  // was sent.
  field_->set_sensitive(!controller_->claiming());
  clear(*hint_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // A running check takes precedence over an earlier answer, so the spinner and a stale verdict
  // never stand side by side.
  if (controller_->checking()) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(12, 12);
    spinner->start();
    hint_->pack_start(*spinner, Gtk::PACK_SHRINK);
    hint_->pack_start(*text("Checking availability...", "mailbox_availability_text", true), Gtk::PACK_SHRINK);
  } else if (const auto& answer = controller_->availability()) {
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(answer->available ? "emblem-ok-symbolic" : "window-close-symbolic", Gtk::ICON_SIZE_MENU);
    Gtk::Label* label =
        text(emailAliasAvailabilityText(answer->available, answer->reason), "mailbox_availability_text");
    const Color tint = answer->available ? semanticColors(theme).success : theme.colorScheme.error;
    colour(*icon, tint);
    colour(*label, tint);
    hint_->pack_start(*icon, Gtk::PACK_SHRINK);
    hint_->pack_start(*label, Gtk::PACK_SHRINK);
  }
  hint_->show_all();
  // Comes after show_all(), which also shows the box itself. With no check running and no answer,
  // the box is hidden again, so it does not leave an extra gap in the form.
  hint_->set_visible(controller_->checking() || controller_->availability().has_value());
}

// Replaces the whole panel from the current provider value: header, then a notice or the claim
// form, then the address rows. It ends in refreshForm(), which fills in the parts that depend on
// the controller.
void EmailAliasesCard::rebuild() {
  // Must come before clear(): the entry sits inside a managed row, and destroying that row with
  // the entry still in it would destroy the entry too, although field_ goes on pointing to it.
  if (Gtk::Container* parent = field_->get_parent()) parent->remove(*field_);
  // Both point at managed widgets that clear() deletes. They stay null unless the form branch
  // below creates new ones, and refreshForm() takes null to mean that there is no form.
  claim_ = nullptr;
  hint_ = nullptr;
  clear(*content_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const platform::AsyncValue<EmailAliasesState>& value = container_.read(emailAliasesProvider);
  const EmailAliasesState* state = value.value();
  // Until the state has loaded, the panel assumes the user may manage and offers every purpose, so
  // the form is there at once. A loaded state without the right swaps the form for the notice on
  // the next rebuild.
  const bool canManage = state ? state->canManage : true;
  const bool isCompany = state && state->isCompany();
  const std::vector<EmailAliasTarget> targets =
      state ? state->availableTargets()
            : std::vector<EmailAliasTarget>(EmailAliasTarget::values().begin(), EmailAliasTarget::values().end());

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 16);
  auto* at = Gtk::make_managed<Gtk::Label>("@");
  colour(*at, theme.colorScheme.primary);
  header->pack_start(*at, Gtk::PACK_SHRINK);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  titles->pack_start(*heading("Mailboxes", "email_aliases_title"), Gtk::PACK_SHRINK);
  titles->pack_start(*text("One mailbox per purpose. What happens to arriving mail — a new assessment, a draft "
                           "supplier invoice, or nothing at all — depends on the address it was sent to.",
                           {}, true),
                     Gtk::PACK_SHRINK);
  header->pack_start(*titles, Gtk::PACK_EXPAND_WIDGET);
  content_->pack_start(*header, Gtk::PACK_SHRINK);
  Gtk::Label* large = text("For very large drawing sets, upload in-app instead.", {}, true);
  large->set_margin_top(10);
  content_->pack_start(*large, Gtk::PACK_SHRINK);

  auto* form = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  form->set_margin_top(20);
  if (!canManage) {
    form->pack_start(*readOnlyNotice(theme,
                                     "These mailboxes are managed by your company. Only company owners and admins can "
                                     "change them.",
                                     "email_aliases_read_only"),
                     Gtk::PACK_SHRINK);
  } else if (targets.empty()) {
    form->pack_start(*text(emailAliasAllTakenText(isCompany), "email_aliases_all_taken", true), Gtk::PACK_SHRINK);
  } else {
    // The controller settles which purpose is selected for this state, so the buttons and the
    // description below agree on the same target.
    const EmailAliasTarget selected = controller_->selectedTarget(state);
    form->pack_start(*text(isCompany ? "Add a company mailbox" : "Add a mailbox"), Gtk::PACK_SHRINK);
    auto* selector = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    selector->set_name("mailbox_purpose_selector");
    selector->get_style_context()->add_class("linked");
    selector->set_halign(Gtk::ALIGN_START);
    // The buttons share this group, so switching one on switches the others off.
    Gtk::RadioButton::Group group;
    for (const EmailAliasTarget target : targets) {
      auto* segment = Gtk::make_managed<Gtk::RadioButton>(group, std::string(target.label()));
      // Drops the round indicator, so each radio button is drawn as a plain button; together with
      // the "linked" class they form one segmented bar.
      segment->set_mode(false);
      segment->set_name("mailbox_purpose_" + lowerCaseAscii(target.label()));
      // Set before the handler is connected, so showing the stored choice does not report it back
      // to the controller as a new one.
      segment->set_active(target == selected);
      segment->set_sensitive(!controller_->claiming());
      // One change of purpose toggles two buttons, and only the one switched on counts. The same
      // test covers building: if the second target is selected, switching its button on turns off
      // the first one, whose handler is already connected, and that call returns at once.
      segment->signal_toggled().connect([this, segment, target] {
        if (!segment->get_active()) return;
        controller_->selectTarget(target);
        // The description has to change with the purpose. The request goes through later_ because
        // rebuild() deletes the very button whose signal is still being emitted.
        later_.request();
      });
      selector->pack_start(*segment, Gtk::PACK_SHRINK);
    }
    form->pack_start(*selector, Gtk::PACK_SHRINK);
    form->pack_start(*text(std::string(selected.description()), "mailbox_purpose_description", true), Gtk::PACK_SHRINK);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
    auto* fieldRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    // Puts the surviving entry into the new row. It has no parent at this point because the start
    // of rebuild() took it out of the old one.
    fieldRow->pack_start(*field_, Gtk::PACK_EXPAND_WIDGET);
    const std::string suffix = EmailAliasesCardController::suffix(state);
    if (!suffix.empty()) fieldRow->pack_start(*text(suffix, "mailbox_local_part_suffix", true), Gtk::PACK_SHRINK);
    row->pack_start(*fieldRow, Gtk::PACK_EXPAND_WIDGET);
    claim_ = Gtk::make_managed<Gtk::Button>("Claim");
    claim_->set_name("mailbox_claim");
    claim_->get_style_context()->add_class("suggested-action");
    claim_->signal_clicked().connect([this] { claim(); });
    row->pack_start(*claim_, Gtk::PACK_SHRINK);
    form->pack_start(*row, Gtk::PACK_SHRINK);
    hint_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    hint_->set_name("mailbox_availability");
    form->pack_start(*hint_, Gtk::PACK_SHRINK);
  }
  content_->pack_start(*form, Gtk::PACK_SHRINK);

  auto* list = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  list->set_margin_top(20);
  // The error row shows only when there is no data at all. If a refresh fails while earlier
  // addresses are still held, those stay on screen.
  if (value.hasError() && !state) {
    list->pack_start(*errorRow(theme, "Failed to load email addresses.",
                               [this] {
                                 platform::spawn(platform::widgetScope(*this),
                                                 container_.notifier(emailAliasesProvider).refresh());
                               }),
                     Gtk::PACK_SHRINK);
  } else if (!state) {
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->start();
    list->pack_start(*spinner, Gtk::PACK_SHRINK);
  } else if (state->aliases.empty()) {
    Gtk::Label* empty = text("Choose a purpose and a name to create your first mailbox.", "email_aliases_empty");
    empty->set_xalign(0.5);
    empty->set_opacity(0.6);
    list->pack_start(*empty, Gtk::PACK_SHRINK);
  }
  // The conditional yields a copy of the list, empty before loading, that lives only for this
  // loop. The handlers below therefore capture the address or local part by value.
  for (const EmailAliasView& alias : state ? state->aliases : std::vector<EmailAliasView>{}) {
    const bool active = alias.status == EmailAliasStatus::active;
    // Every status other than active is shown as revoked: a fainter background of 0.4 opacity
    // instead of 0.7 and a chip in the error colour.
    auto* rowBox = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.color = theme.colorScheme.surfaceContainerHighest.withOpacity(active ? 0.7 : 0.4),
                      .border = BoxBorder{.color = theme.dividerColor},
                      .radius = BorderRadius::circular(4)});
    rowBox->set_name("email_alias_row_" + alias.localPart);
    rowBox->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
    lines->property_margin() = 12;
    auto* first = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* address = Gtk::make_managed<Gtk::Label>();
    address->set_markup("<tt><b>" + Glib::Markup::escape_text(alias.address) + "</b></tt>");
    address->set_ellipsize(Pango::ELLIPSIZE_END);
    address->set_xalign(0);
    first->pack_start(*address, Gtk::PACK_SHRINK);
    first->pack_start(
        *chip(active ? "Active" : "Revoked", active ? semanticColors(theme).success : theme.colorScheme.error,
              "email_alias_status_" + alias.localPart),
        Gtk::PACK_SHRINK);
    lines->pack_start(*first, Gtk::PACK_SHRINK);
    // A flow box puts the four facts on one line where there is room and wraps them in a narrow
    // panel.
    auto* meta = Gtk::make_managed<Gtk::FlowBox>();
    meta->set_selection_mode(Gtk::SELECTION_NONE);
    meta->set_column_spacing(12);
    meta->set_row_spacing(4);
    meta->set_max_children_per_line(4);
    // A label of nothing but spaces counts as none and gets the fallback text.
    meta->add(*text(trimText(alias.label).empty() ? "Personal inbox" : alias.label));
    Gtk::Label* purpose = text(std::string(alias.target.label()));
    colour(*purpose, theme.colorScheme.primary);
    meta->add(*purpose);
    meta->add(*text(alias.ownerType == "COMPANY" ? "Company" : "Personal", {}, true));
    meta->add(*text(emailAliasLastUsedText(alias.lastUsedAt), "email_alias_last_used_" + alias.localPart, true));
    lines->pack_start(*meta, Gtk::PACK_SHRINK);
    rowBox->pack_start(*lines, Gtk::PACK_EXPAND_WIDGET);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    buttons->set_valign(Gtk::ALIGN_CENTER);
    buttons->set_margin_end(8);
    // The button exists only if the host gave a callback for it, so the handler can call it
    // without another check.
    if (config_.onOpenMailbox) {
      Gtk::Button* open = iconButton("mail-unread-symbolic", "View mailbox", "email_alias_open_" + alias.localPart);
      open->signal_clicked().connect([this, localPart = alias.localPart] { config_.onOpenMailbox(localPart); });
      buttons->pack_start(*open, Gtk::PACK_SHRINK);
    }
    Gtk::Button* copy = iconButton("edit-copy-symbolic", "Copy address", "email_alias_copy_" + alias.localPart);
    copy->signal_clicked().connect([this, address = alias.address] {
      if (config_.onCopy) config_.onCopy(address);
      say(config_.onToast, MailboxToastLevel::success, "Email address copied");
    });
    buttons->pack_start(*copy, Gtk::PACK_SHRINK);
    // A revoked address can still be opened and copied, but its name can be changed only while it
    // is active and the user may manage it.
    if (canManage && active) {
      Gtk::Button* edit = iconButton("document-edit-symbolic", "Change address", "email_alias_edit_" + alias.localPart);
      edit->signal_clicked().connect([this, localPart = alias.localPart] { editAddress(localPart); });
      buttons->pack_start(*edit, Gtk::PACK_SHRINK);
    }
    rowBox->pack_start(*buttons, Gtk::PACK_SHRINK);
    list->pack_start(*rowBox, Gtk::PACK_SHRINK);
  }
  content_->pack_start(*list, Gtk::PACK_SHRINK);
  content_->show_all();
  // Has to follow show_all(), which would otherwise bring back the empty hint box that
  // refreshForm() hides. It also sets the new Claim button's label and sensitivity from the
  // controller.
  refreshForm();
}

// Asks for the new name first and renames when the answer arrives, which may be long after this
// call has returned. The alias is therefore remembered by its local part, not by a pointer into
// the state.
void EmailAliasesCard::editAddress(const std::string& localPart) {
  const EmailAliasesState* state = container_.read(emailAliasesProvider).value();
  platform::Future<std::optional<std::string>> asking =
      askNewLocalPart(*this, localPart, EmailAliasesCardController::suffix(state));
  // Taken before waiting, so that the callback can tell whether the card still exists. It is
  // tested first there, since anything reached through `this` is gone once the card is.
  const platform::CancellationToken alive = platform::widgetScope(*this).token();
  asking.onComplete([this, alive, localPart](const platform::Future<std::optional<std::string>>& done) {
    if (alive.isCancelled() || done.error() || !done.get()) return;
    // The list may have been reloaded while the dialog was open, so the state is read again and
    // the alias looked up by name. An address that has disappeared in the meantime matches nothing
    // and nothing is renamed.
    const EmailAliasesState* now = container_.read(emailAliasesProvider).value();
    if (!now) return;
    for (const EmailAliasView& alias : now->aliases) {
      if (alias.localPart == localPart) controller_->rename(alias, *done.get(), config_.onToast);
    }
  });
}

// ---- Blocked senders ----

BlockedSendersTab::BlockedSendersTab(platform::ProviderContainer& container, EmailAliasesConfig config)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), container_(container), toast_(std::move(config.onToast)) {
  set_name("blocked_senders_tab");
  // Typing, ticking and unblocking reach the controller from signal handlers of widgets that a
  // rebuild deletes. Its changes are therefore requested through later_ and not passed straight to
  // rebuild().
  controller_ = &platform::bindController(*this, container_, blockedSendersControllerProvider,
                                          [this](BlockedSendersController&) { later_.request(); });
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
  platform::bindProvider(*this, container_, emailAliasesProvider,
                         [this](const platform::AsyncValue<EmailAliasesState>&) { rebuild(); });
}

BlockedSendersTab::~BlockedSendersTab() { platform::unbindProviders(*this); }

// Rebuilds the tab and carries the focus across: it notes which address's field row had it,
// replaces all widgets, then gives it to the new field of the same address. The address is the key
// because the old widgets no longer exist by then.
void BlockedSendersTab::rebuild() {
  // Clearing drops the window's focus: the field of the address that had it (or whose Block was pressed) takes it
  // back, so that typing goes on into it and a message under it is read there.
  std::optional<std::string> focusedAddress;
  int cursor = -1;
  // The toplevel is not a window while the tab is outside one; `focused` is then null and no focus
  // is carried over.
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  Gtk::Widget* focused = window ? window->get_focus() : nullptr;
  for (const auto& [localPart, row] : entries_) {
    // The parent is the row that holds the entry and its Block button, so focus on either one
    // counts. The caret is recorded for the entry alone; for the button `cursor` stays -1, which
    // set_position() later takes as the end of the text.
    if (focused && (focused == row || focused->is_ancestor(*row->get_parent()))) {
      focusedAddress = localPart;
      if (focused == row) cursor = row->get_position();
    }
  }
  // The map holds raw pointers to the entries that clear() is about to delete. It is used up to
  // this point and filled again by addBlock().
  entries_.clear();
  clear(*this);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const platform::AsyncValue<EmailAliasesState>& value = container_.read(emailAliasesProvider);
  const EmailAliasesState* state = value.value();
  // Without data the tab shows an error with a retry button or a spinner, and nothing else. An
  // error that comes with earlier data falls through to the list.
  if (!state) {
    if (value.hasError()) {
      pack_start(*errorRow(theme, "Failed to load blocked senders.",
                           [this] {
                             platform::spawn(platform::widgetScope(*this),
                                             container_.notifier(emailAliasesProvider).refresh());
                           }),
                 Gtk::PACK_SHRINK);
    } else {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      pack_start(*spinner, Gtk::PACK_SHRINK);
    }
    show_all();
    return;
  }
  pack_start(*heading("Blocked senders", "blocked_senders_title"), Gtk::PACK_SHRINK);
  const std::string domain(EmailBlocklist::kExampleDomain);
  pack_start(*text("Email from these addresses or domains is silently rejected — it never reaches your inbox and "
                   "creates no assessment. Use * as a wildcard: ad*@" +
                       domain + " blocks every address of " + domain + " that starts with ad, and *." + domain +
                       " blocks its subdomains. An empty list accepts everyone.",
                   {}, true),
             Gtk::PACK_SHRINK);
  const std::vector<EmailAliasView> active = BlockedSendersController::activeAliases(*state);
  if (active.empty()) {
    pack_start(*text("Claim a forwarding address first — blocking applies to the mail sent to it.",
                     "blocked_senders_no_address", true),
               Gtk::PACK_SHRINK);
  }
  // With a single active address its heading would add nothing, so it is left out; from two on,
  // each block carries its address to tell them apart.
  for (const EmailAliasView& alias : active) addBlock(*this, alias, active.size() > 1, state->canManage);
  show_all();
  if (!focusedAddress) return;
  const auto field = entries_.find(*focusedAddress);
  // The address may have been revoked or renamed, and its field is insensitive while a request
  // runs; in these cases the focus is not set.
  if (field == entries_.end() || !field->second->is_sensitive()) return;
  // A plain grab_focus() would select the whole text, and the next key typed would replace it.
  // This leaves the text unselected and then puts the caret back where it was.
  field->second->grab_focus_without_selecting();
  field->second->set_position(cursor);
}

// Adds one address's block to `column`. Someone who may not manage gets the bare list, without
// field, ticks or buttons. `alias` refers to an element of a vector local to rebuild(), so every
// handler captures its own copy.
void BlockedSendersTab::addBlock(Gtk::Box& column, const EmailAliasView& alias, bool showAddress, bool canManage) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // While a request for this address runs, its controls are insensitive; the blocks of other
  // addresses ask for themselves and stay usable.
  const bool busy = controller_->busy(alias);
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  block->set_name("blocked_senders_" + alias.localPart);
  if (showAddress) {
    auto* address = Gtk::make_managed<Gtk::Label>();
    address->set_markup("<tt><b>" + Glib::Markup::escape_text(alias.address) + "</b></tt>");
    address->set_xalign(0);
    address->set_name("blocked_senders_address_" + alias.localPart);
    block->pack_start(*address, Gtk::PACK_SHRINK);
  }
  if (canManage) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    auto* field = Gtk::make_managed<Gtk::Entry>();
    field->set_name("blocked_sender_input");
    field->set_placeholder_text(std::string(EmailBlocklist::kExampleAddress) + ", " +
                                std::string(EmailBlocklist::kExampleDomain) + ", ad*@" +
                                std::string(EmailBlocklist::kExampleDomain));
    // The controller keeps the text typed for each address, so it survives the rebuild that
    // replaces the entry. It is set before the changed handler is connected and so is not reported
    // back.
    field->set_text(controller_->entry(alias));
    field->set_sensitive(!busy);
    // Recorded so that rebuild() can find the field that has the focus and, afterwards, its
    // replacement.
    entries_[alias.localPart] = field;
    field->signal_changed().connect([this, field, alias] {
      // May rebuild (a shown message goes): nothing of this block is touched after.
      controller_->setEntry(alias, field->get_text());
    });
    field->signal_activate().connect([this, alias] { controller_->block(alias, toast_); });
    row->pack_start(*field, Gtk::PACK_EXPAND_WIDGET);
    auto* blockButton = Gtk::make_managed<Gtk::Button>(busy ? "Blocking…" : "Block");
    blockButton->set_name("blocked_sender_block");
    blockButton->get_style_context()->add_class("suggested-action");
    blockButton->set_sensitive(!busy);
    blockButton->signal_clicked().connect([this, alias] { controller_->block(alias, toast_); });
    row->pack_start(*blockButton, Gtk::PACK_SHRINK);
    block->pack_start(*row, Gtk::PACK_SHRINK);
    // The problem belongs to this address's field and is shown right beneath it; with no problem
    // there is no label at all.
    if (const std::optional<std::string> problem = controller_->entryError(alias)) {
      Gtk::Label* error = text(*problem, "blocked_sender_error");
      colour(*error, theme.colorScheme.error);
      block->pack_start(*error, Gtk::PACK_SHRINK);
    }
  }
  if (alias.blockedSenders.empty()) {
    block->pack_start(*text("No blocked senders — all senders are accepted.", "blocked_senders_empty", true),
                      Gtk::PACK_SHRINK);
  } else {
    auto* frame = Gtk::make_managed<DecoratedBox>(
        BoxDecoration{.border = BoxBorder{.color = theme.dividerColor}, .radius = BorderRadius::circular(4)});
    frame->set_orientation(Gtk::ORIENTATION_VERTICAL);
    for (const std::string& entry : alias.blockedSenders) {
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      row->set_name("blocked_sender_row_" + alias.localPart + "/" + entry);
      row->set_margin_start(8);
      row->set_margin_end(8);
      row->set_margin_top(4);
      row->set_margin_bottom(4);
      if (canManage) {
        auto* tick = Gtk::make_managed<Gtk::CheckButton>();
        tick->set_name("blocked_sender_tick_" + entry);
        // Ticks live in the controller and not in the check boxes, so a rebuild does not lose
        // them. Setting the box before connecting keeps this from counting as a toggle.
        tick->set_active(controller_->isSelected(alias, entry));
        tick->set_sensitive(!busy);
        tick->signal_toggled().connect(
            [this, tick, alias, entry] { controller_->toggle(alias, entry, tick->get_active()); });
        row->pack_start(*tick, Gtk::PACK_SHRINK);
      }
      auto* label = Gtk::make_managed<Gtk::Label>();
      label->set_markup("<tt>" + Glib::Markup::escape_text(entry) + "</tt>");
      label->set_xalign(0);
      row->pack_start(*label, Gtk::PACK_EXPAND_WIDGET);
      if (canManage) {
        auto* unblock = Gtk::make_managed<Gtk::Button>("Unblock");
        unblock->set_name("blocked_sender_unblock_" + entry);
        unblock->set_relief(Gtk::RELIEF_NONE);
        unblock->set_sensitive(!busy);
        // Unblocking takes a list, so a single entry goes in as a list of one and shares its path
        // with "Unblock selected".
        unblock->signal_clicked().connect(
            [this, alias, entry] { controller_->unblock(alias, std::vector<std::string>{entry}, toast_); });
        row->pack_start(*unblock, Gtk::PACK_SHRINK);
      }
      frame->pack_start(*row, Gtk::PACK_SHRINK);
    }
    block->pack_start(*frame, Gtk::PACK_SHRINK);
    if (canManage) {
      const std::vector<std::string> ticked = controller_->selectedEntries(alias);
      // Compares counts, which relies on selectedEntries() returning only entries that are still
      // in the list. With three blocked senders, two ticks give "Select all" and "Unblock selected
      // (2)"; three ticks give "Select none".
      const bool all = ticked.size() == alias.blockedSenders.size();
      auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
      auto* toggleAll = Gtk::make_managed<Gtk::Button>(all ? "Select none" : "Select all");
      toggleAll->set_name("blocked_senders_toggle_all");
      toggleAll->set_relief(Gtk::RELIEF_NONE);
      toggleAll->set_sensitive(!busy);
      // Passes the state wanted after the press: with everything ticked `all` is true, so the
      // press clears the ticks, otherwise it sets them all.
      toggleAll->signal_clicked().connect([this, alias, all] { controller_->toggleAll(alias, !all); });
      row->pack_start(*toggleAll, Gtk::PACK_SHRINK);
      if (!ticked.empty()) {
        auto* unblockTicked =
            Gtk::make_managed<Gtk::Button>("Unblock selected (" + std::to_string(ticked.size()) + ")");
        unblockTicked->set_name("blocked_senders_unblock_selected");
        unblockTicked->set_sensitive(!busy);
        // Captures the ticked entries as they were when the button was built, so what is unblocked
        // matches the number in its label.
        unblockTicked->signal_clicked().connect([this, alias, ticked] { controller_->unblock(alias, ticked, toast_); });
        row->pack_end(*unblockTicked, Gtk::PACK_SHRINK);
      }
      block->pack_start(*row, Gtk::PACK_SHRINK);
    }
  }
  column.pack_start(*block, Gtk::PACK_SHRINK);
}

}  // namespace tessarel

namespace tessarel {

// ---- Send from ----

namespace {
namespace email_cards {

// Any status that is neither active nor an error gets the neutral colour.
Color statusColour(const ThemeData& theme, SendingIdentityStatus status) {
  if (status == SendingIdentityStatus::active) return semanticColors(theme).success;
  if (status == SendingIdentityStatus::error) return semanticColors(theme).amber;
  return theme.colorScheme.onSurfaceVariant;
}

// Adds a caption and then its entry to `column`, and writes every edit straight into `bound`. The
// string is held by reference and has to outlive the entry. The order of the two matters to a
// caller that finds the caption as the child just before the entry.
Gtk::Entry* smtpField(Gtk::Box& column, const std::string& caption, const std::string& name, std::string& bound,
                      const std::string& hint, bool secret = false) {
  auto* label = text(caption, name + "_label");
  column.pack_start(*label, Gtk::PACK_SHRINK);
  auto* field = Gtk::make_managed<Gtk::Entry>();
  field->set_name(name);
  field->set_text(bound);
  field->set_placeholder_text(hint);
  // A secret field shows placeholder characters instead of the text typed.
  field->set_visibility(!secret);
  field->signal_changed().connect([field, &bound] { bound = field->get_text(); });
  column.pack_start(*field, Gtk::PACK_SHRINK);
  return field;
}

// The dialog's parts that its state changes.
struct SmtpDialogParts {
  // Disabled as a group while the controller is busy. The From entry is kept out of it because it
  // has a second reason to be locked.
  std::vector<Gtk::Widget*> controls;
  Gtk::Entry* from = nullptr;
  Gtk::Entry* host = nullptr;
  Gtk::Entry* port = nullptr;
  Gtk::Entry* username = nullptr;
  Gtk::Entry* password = nullptr;
  Gtk::Label* passwordLabel = nullptr;
  // Stays null when an existing mailbox is edited, since presets are offered only for a new one;
  // users of it check for that.
  Gtk::ComboBoxText* presets = nullptr;
  Gtk::ComboBoxText* security = nullptr;
  Gtk::Box* progress = nullptr;
  Gtk::Label* progressText = nullptr;
  Gtk::Label* failure = nullptr;
  Gtk::Button* cancel = nullptr;
  Gtk::Button* save = nullptr;
  // How many presets the combo box holds now, compared with the controller's list to decide
  // whether it must be filled again.
  std::size_t presetCount = 0;
  // True while showSmtpState() writes to the widgets, so that their handlers can tell its changes
  // from the user's.
  bool applying = false;
};

// Copies the controller's state into the dialog's widgets. Setting a combo box or the host emits
// the same signals as a user's edit, so `applying` is raised for the whole run; without it the
// handlers would call back into this function or apply a preset again.
void showSmtpState(SmtpDialogController& state, SmtpDialogParts& parts) {
  parts.applying = true;
  for (Gtk::Widget* control : parts.controls) control->set_sensitive(!state.busy());
  // The From address is fixed once the mailbox has an identity, so it stays locked even when
  // nothing is running.
  parts.from->set_sensitive(!state.busy() && !state.identityId());
  // Differs only when something other than typing changed the fields, such as a preset; what the
  // user types is already in `fields` through smtpField(). The entry is then rewritten and its
  // handler stores the same text back, which changes nothing.
  if (parts.host->get_text() != state.fields.host) parts.host->set_text(state.fields.host);
  if (parts.port->get_text() != state.fields.port) parts.port->set_text(state.fields.port);
  parts.security->set_active_id(state.fields.security);
  // Presets can turn up after the dialog was built. Refilling only when their number changes keeps
  // an open combo box from being emptied on every update.
  if (parts.presets && parts.presetCount != state.presets().size()) {
    parts.presets->remove_all();
    for (const SmtpPreset& preset : state.presets()) parts.presets->append(preset.provider);
    parts.presetCount = state.presets().size();
  }
  const std::optional<std::size_t> shown = state.shownPreset();
  if (parts.presets) {
    parts.presets->set_visible(!state.presets().empty());
    // An index of -1 clears the choice, which is what is wanted when the controller reports no
    // preset for the current fields.
    parts.presets->set_active(shown ? static_cast<int>(*shown) : -1);
  }
  const SmtpPreset* preset = shown ? &state.presets()[*shown] : nullptr;
  // Hints come from the shown preset where it has one; the username falls back to a generic
  // address, the password to no hint.
  parts.username->set_placeholder_text(preset && !preset->usernameHint.empty() ? preset->usernameHint
                                                                               : "you@yourcompany.com");
  parts.password->set_placeholder_text(preset ? preset->passwordHint : "");
  parts.passwordLabel->set_text(state.passwordLabel());
  parts.progress->set_visible(state.progress().has_value());
  parts.progressText->set_text(state.progress().value_or(""));
  parts.failure->set_visible(state.failure().has_value());
  parts.failure->set_text(state.failure().value_or(""));
  parts.cancel->set_label(state.cancelLabel());
  parts.cancel->set_sensitive(!state.busy());
  parts.save->set_label(state.busy() ? "…" : state.submitLabel());
  parts.save->set_sensitive(!state.busy());
  parts.applying = false;
}

}  // namespace email_cards
}  // namespace

// Opens the dialog and finishes when it closes. Filling in, testing and saving all go through the
// dialog's controller; with `editing` empty it adds a mailbox, otherwise it changes that one.
// `container` is captured by reference and has to outlive the dialog.
platform::Future<void> showSmtpMailboxDialog(Gtk::Widget& context, platform::ProviderContainer& container,
                                             MailboxConfig::Notice toast, std::optional<SendingIdentityView> editing) {
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, [&container, toast, editing](OverlayDialogComplete<bool> complete) {
        const ThemeData& theme = ThemeStyleProvider::currentTheme();
        auto card = std::make_unique<DecoratedBox>(
            BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
        card->set_name("smtp_dialog");
        card->set_orientation(Gtk::ORIENTATION_VERTICAL);
        // Shared because the signal handlers and the controller callback go on using the parts
        // after this builder function has returned.
        auto parts = std::make_shared<SmtpDialogParts>();
        // The dialog's work is its controller's, which the card binds: a test that runs keeps it after the card went.
        auto built = std::make_shared<bool>(false);
        // A plain pointer for the callback below, as ownership of the card passes to the caller
        // when the builder returns.
        Gtk::Widget* shown = card.get();
        // The controller is looked up by identity id, and a new mailbox uses the empty id.
        SmtpDialogController* state = &platform::bindController(
            *card, container, smtpDialogControllerProvider(editing ? editing->id : std::string()),
            [parts, built, shown, complete](SmtpDialogController& controller) {
              // A notification that arrives while the form is still being put together, for
              // instance out of open(), would find null pointers in `parts`. The flag is set once
              // everything exists.
              if (!*built) return;
              showSmtpState(controller, *parts);
              // Closed outside the notification, which the card's binding is part of.
              if (controller.done()) platform::runLater(platform::widgetScope(*shown), [complete] { complete(true); });
            });
        // Has to run before the form is built: the title, the edit mode, the password caption and
        // the initial field texts are read from the controller below.
        state->open(editing);
        auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
        column->property_margin() = 24;
        column->set_size_request(480, -1);
        column->pack_start(*heading(state->title(), "smtp_title"), Gtk::PACK_SHRINK);
        if (!state->editMode()) {
          parts->presets = Gtk::make_managed<Gtk::ComboBoxText>();
          parts->presets->set_name("smtp_preset");
          // Keeps the card's show_all() from revealing the combo box while it has no entries;
          // showSmtpState() decides on its visibility.
          parts->presets->set_no_show_all(true);
          parts->presets->signal_changed().connect([parts, state] {
            const int picked = parts->presets->get_active_row_number();
            // Ignores changes made by showSmtpState() itself, and the -1 that means no row is
            // chosen, which would turn into a huge index when cast.
            if (parts->applying || picked < 0) return;
            state->applyPreset(static_cast<std::size_t>(picked));
          });
          column->pack_start(*parts->presets, Gtk::PACK_SHRINK);
          parts->controls.push_back(parts->presets);
        }
        // The entries write into this object through references, so it must remain the
        // controller's own `fields` and not a copy.
        SmtpFormFields& fields = state->fields;
        parts->from = smtpField(*column, "From address", "smtp_from", fields.fromAddress, "you@yourcompany.com");
        parts->controls.push_back(
            smtpField(*column, "Display name (optional)", "smtp_display_name", fields.displayName, ""));
        parts->host = smtpField(*column, "SMTP host", "smtp_host", fields.host, "smtp.gmail.com");
        parts->controls.push_back(parts->host);
        auto* pair = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
        auto* portColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
        parts->port = smtpField(*portColumn, "Port", "smtp_port", fields.port, "465");
        parts->controls.push_back(parts->port);
        pair->pack_start(*portColumn, Gtk::PACK_EXPAND_WIDGET);
        auto* securityColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
        securityColumn->pack_start(*text("Security"), Gtk::PACK_SHRINK);
        parts->security = Gtk::make_managed<Gtk::ComboBoxText>();
        parts->security->set_name("smtp_security");
        parts->security->append("ssl_tls", "SSL/TLS");
        parts->security->append("starttls", "STARTTLS");
        // A combo box can only select an id it contains. A mailbox stored with some other security
        // value gets that value as an extra choice, so that opening the dialog shows it instead of
        // an empty box.
        if (fields.security != "ssl_tls" && fields.security != "starttls") {
          parts->security->append(fields.security, fields.security);
        }
        parts->security->signal_changed().connect([parts, state] {
          if (parts->applying) return;
          // The id is stored first because showSmtpState() sets the combo box from `fields`; in
          // the other order it would switch the choice back.
          state->fields.security = parts->security->get_active_id();
          showSmtpState(*state, *parts);
        });
        parts->controls.push_back(parts->security);
        securityColumn->pack_start(*parts->security, Gtk::PACK_SHRINK);
        pair->pack_start(*securityColumn, Gtk::PACK_EXPAND_WIDGET);
        column->pack_start(*pair, Gtk::PACK_SHRINK);
        parts->username = smtpField(*column, "Username", "smtp_username", fields.username, "you@yourcompany.com");
        parts->controls.push_back(parts->username);
        parts->password = smtpField(*column, state->passwordLabel(), "smtp_password", fields.password, "", true);
        // smtpField() returns the entry only, so its caption is fetched as the last child but one:
        // with twelve children the entry is at index 11 and the caption at 10. This works only
        // directly after that call, before anything else is packed into the column.
        parts->passwordLabel = dynamic_cast<Gtk::Label*>(column->get_children()[column->get_children().size() - 2]);
        parts->controls.push_back(parts->password);
        // smtpField() connected its own handler to this signal earlier, so it runs first and
        // `fields.host` already holds the new text. showSmtpState() then finds entry and field
        // equal and updates the preset choice and the hints.
        parts->host->signal_changed().connect([parts, state] {
          if (!parts->applying) showSmtpState(*state, *parts);
        });
        column->pack_start(*text("An app password grants access to this mailbox. We send a test message to your own "
                                 "address to confirm it works.",
                                 {}, true),
                           Gtk::PACK_SHRINK);
        parts->progress = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        parts->progress->set_name("smtp_progress");
        // This stops show_all() at the box, so it does not reach the children either. The spinner
        // and the text are therefore shown by hand, and showing the box later is enough to reveal
        // them.
        parts->progress->set_no_show_all(true);
        auto* spinner = Gtk::make_managed<Gtk::Spinner>();
        spinner->start();
        spinner->show();
        parts->progress->pack_start(*spinner, Gtk::PACK_SHRINK);
        parts->progressText = text({});
        parts->progressText->show();
        parts->progress->pack_start(*parts->progressText, Gtk::PACK_SHRINK);
        column->pack_start(*parts->progress, Gtk::PACK_SHRINK);
        parts->failure = text({}, "smtp_failure");
        parts->failure->set_no_show_all(true);
        colour(*parts->failure, theme.colorScheme.error);
        column->pack_start(*parts->failure, Gtk::PACK_SHRINK);
        auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        actions->set_halign(Gtk::ALIGN_END);
        parts->cancel = Gtk::make_managed<Gtk::Button>("Cancel");
        parts->cancel->set_name("smtp_cancel");
        // Ends the dialog with false; the other way out here is the controller reporting that it
        // is done, which completes it with true.
        parts->cancel->signal_clicked().connect([complete] { complete(false); });
        parts->save = Gtk::make_managed<Gtk::Button>("Test connection");
        parts->save->set_name("smtp_save");
        parts->save->get_style_context()->add_class("suggested-action");
        // Starts the submission and leaves the dialog open, so that progress and failure can be
        // shown in it. It closes through the controller callback once done() is true.
        parts->save->signal_clicked().connect([state, toast] { state->submit(toast); });
        actions->pack_start(*parts->cancel, Gtk::PACK_SHRINK);
        actions->pack_start(*parts->save, Gtk::PACK_SHRINK);
        column->pack_start(*actions, Gtk::PACK_SHRINK);
        card->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
        card->show_all();
        *built = true;
        // The first fill of the form, after show_all() so that the visibility set here is the last
        // word. Later ones come from the controller callback and the handlers.
        showSmtpState(*state, *parts);
        return card;
      });
  // Waits for the dialog to close. How it ended makes no difference to the caller, so the answer
  // is dropped.
  static_cast<void>(co_await shown);
}

SendingIdentitiesCard::SendingIdentitiesCard(platform::ProviderContainer& container, EmailAliasesConfig config,
                                             Opener opener)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12),
      container_(container),
      config_(std::move(config)),
      opener_(std::move(opener)) {
  set_name("sending_identities_card");
  controller_ = &platform::bindController(*this, container_, sendingIdentitiesControllerProvider,
                                          [this](SendingIdentitiesController&) { later_.request(); });
  followScreenTheme(*this, [this](const ThemeData&) { rebuild(); });
  // The addresses are bound as well because their domain appears in the introduction and in the
  // alias row.
  platform::bindProvider(*this, container_, emailAliasesProvider,
                         [this](const platform::AsyncValue<EmailAliasesState>&) { later_.request(); });
  platform::bindProvider(*this, container_, sendingIdentitiesProvider,
                         [this](const platform::AsyncValue<SendingIdentitiesState>&) { later_.request(); });
}

SendingIdentitiesCard::~SendingIdentitiesCard() { platform::unbindProviders(*this); }

// Builds the connect buttons or a notice, then the fixed alias row, then one row per connected
// mailbox. The two providers load independently, so either state can be null here, and the alias
// row shows in any case.
void SendingIdentitiesCard::rebuild() {
  clear(*this);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const EmailAliasesState* aliases = container_.read(emailAliasesProvider).value();
  const platform::AsyncValue<SendingIdentitiesState>& value = container_.read(sendingIdentitiesProvider);
  const SendingIdentitiesState* identities = value.value();
  const std::string domain = aliases ? aliases->domain : "";
  pack_start(*heading("Send from", "send_from_title"), Gtk::PACK_SHRINK);
  // With the domain "example.com" the sentence ends in "your @example.com alias."; before the
  // domain is known it ends in "your alias." without a gap.
  pack_start(*text("Connect your own mailbox to send from your own address. Messages otherwise send from your " +
                       (domain.empty() ? std::string() : "@" + domain + " ") + "alias.",
                   {}, true),
             Gtk::PACK_SHRINK);
  // Until the identities have loaded the buttons are shown; a loaded state without the right
  // replaces them with the notice.
  const bool canManage = !identities || identities->canManage;
  if (canManage) {
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    const bool production = Config::isProduction();
    for (const auto& [key, provider, label] :
         {std::tuple<std::string, std::string, std::string>{"connect_google", "google", "Google"},
          {"connect_microsoft", "microsoft", "Microsoft"}}) {
      auto* connect = Gtk::make_managed<Gtk::Button>("Connect " + label);
      connect->set_name(key);
      // In production these connections are switched off and the tooltip says so; the SMTP button
      // below is not affected.
      connect->set_sensitive(!production);
      if (production) connect->set_tooltip_text("Coming soon");
      // The names are bound to a temporary list that ends with the loop, so the handler copies the
      // strings it needs.
      connect->signal_clicked().connect([this, provider = provider, label = label] {
        controller_->connect(provider, label, config_.onToast, opener_);
      });
      buttons->pack_start(*connect, Gtk::PACK_SHRINK);
    }
    auto* add = Gtk::make_managed<Gtk::Button>("Add SMTP mailbox");
    add->set_name("add_smtp_mailbox");
    add->signal_clicked().connect(
        [this] { platform::spawn(scope_, showSmtpMailboxDialog(*this, container_, config_.onToast, std::nullopt)); });
    buttons->pack_start(*add, Gtk::PACK_SHRINK);
    pack_start(*buttons, Gtk::PACK_SHRINK);
  } else {
    pack_start(*readOnlyNotice(theme,
                               "Connected mailboxes are managed by your company. Only company owners and admins can "
                               "change them.",
                               "send_from_read_only"),
               Gtk::PACK_SHRINK);
  }
  auto* aliasRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  aliasRow->set_name("send_from_alias_row");
  auto* aliasText = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  aliasText->pack_start(*heading("Tessarel alias"), Gtk::PACK_SHRINK);
  aliasText->pack_start(*text(domain.empty() ? "Default alias address" : "Default @" + domain + " address", {}, true),
                        Gtk::PACK_SHRINK);
  aliasRow->pack_start(*aliasText, Gtk::PACK_EXPAND_WIDGET);
  const bool anyDefault = identities && std::ranges::any_of(identities->identities, &SendingIdentityView::isDefault);
  // Mail goes out from the alias unless some mailbox is marked as default, so the chip appears
  // here exactly when no row below has it. Before loading that is unknown and no chip is shown.
  if (identities && !anyDefault) {
    aliasRow->pack_start(*chip("Default", theme.colorScheme.primary, "alias_default_chip"), Gtk::PACK_SHRINK);
  }
  aliasRow->pack_start(*chip("Active", semanticColors(theme).success), Gtk::PACK_SHRINK);
  pack_start(*aliasRow, Gtk::PACK_SHRINK);
  if (!identities) {
    if (value.hasError()) {
      Gtk::Label* failed = text("Could not load connected mailboxes.", "send_from_load_error");
      colour(*failed, theme.colorScheme.error);
      pack_start(*failed, Gtk::PACK_SHRINK);
    } else {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      pack_start(*spinner, Gtk::PACK_SHRINK);
    }
  }
  // As with the addresses, the loop runs over a temporary copy, so the menu actions below each
  // capture the whole identity by value.
  for (const SendingIdentityView& identity : identities ? identities->identities : std::vector<SendingIdentityView>{}) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name("identity_row_" + identity.id);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(
        identity.kind == SendingIdentityKind::smtp ? "network-server-symbolic" : "avatar-default-symbolic",
        Gtk::ICON_SIZE_BUTTON);
    row->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    // With a display name, that is the heading and the address stands below it in small type; a
    // blank one makes the address the heading and leaves out the second line.
    const bool named = !trimText(identity.displayName).empty();
    names->pack_start(*heading(named ? identity.displayName : identity.fromAddress), Gtk::PACK_SHRINK);
    if (named) {
      auto* address = Gtk::make_managed<Gtk::Label>();
      address->set_markup("<small><tt>" + Glib::Markup::escape_text(identity.fromAddress) + "</tt></small>");
      address->set_xalign(0);
      names->pack_start(*address, Gtk::PACK_SHRINK);
    }
    // The last error shows only while the status is still an error, so a message left over on a
    // mailbox that works again stays hidden.
    if (identity.status == SendingIdentityStatus::error && !trimText(identity.lastError).empty()) {
      Gtk::Label* lastError = text(identity.lastError, "identity_last_error_" + identity.id);
      colour(*lastError, theme.colorScheme.error);
      names->pack_start(*lastError, Gtk::PACK_SHRINK);
    }
    row->pack_start(*names, Gtk::PACK_EXPAND_WIDGET);
    // A running test takes the place of the default and status chips, and the row's menu is
    // disabled until it ends.
    const bool testing = controller_->testing(identity.id);
    if (testing) {
      auto* spinner = Gtk::make_managed<Gtk::Spinner>();
      spinner->start();
      row->pack_start(*spinner, Gtk::PACK_SHRINK);
      row->pack_start(*text("Testing…", {}, true), Gtk::PACK_SHRINK);
    } else {
      if (identity.isDefault) {
        row->pack_start(*chip("Default", theme.colorScheme.primary, "identity_default_chip_" + identity.id),
                        Gtk::PACK_SHRINK);
      }
      row->pack_start(*chip(std::string(sendingIdentityStatusLabel(identity.status)),
                            statusColour(theme, identity.status), "identity_status_" + identity.id),
                      Gtk::PACK_SHRINK);
    }
    if (canManage) {
      auto* menuButton = Gtk::make_managed<Gtk::MenuButton>();
      menuButton->set_name("identity_menu_" + identity.id);
      menuButton->set_sensitive(!testing);
      auto* menu = Gtk::make_managed<Gtk::Menu>();
      // Adds one action to this row's menu. `menu` is captured as a pointer, and the helper is
      // used only while the menu is being built.
      const auto item = [menu](const std::string& label, const std::string& name, std::function<void()> run) {
        auto* entry = Gtk::make_managed<Gtk::MenuItem>(label);
        entry->set_name(name);
        entry->signal_activate().connect(std::move(run));
        menu->append(*entry);
      };
      const bool smtp = identity.kind == SendingIdentityKind::smtp;
      if (smtp)
        item("Test connection", "identity_test", [this, identity] { controller_->test(identity, config_.onToast); });
      // Only an active mailbox can become the default, and one that already is gets "Remove
      // default" instead.
      if (!identity.isDefault && identity.status == SendingIdentityStatus::active) {
        item("Set as default", "identity_set_default",
             [this, identity] { controller_->setDefault(identity, config_.onToast); });
      }
      if (identity.isDefault)
        item("Remove default", "identity_clear_default", [this] { controller_->clearDefault(config_.onToast); });
      if (smtp) {
        item("Edit", "identity_edit", [this, identity] {
          platform::spawn(scope_, showSmtpMailboxDialog(*this, container_, config_.onToast, identity));
        });
      }
      // Asks before deleting. The confirmation may be answered after the panel has gone, so the
      // callback tests the token before it touches `this`, and a failed or declined question
      // deletes nothing.
      item("Delete", "identity_delete", [this, identity] {
        platform::Future<bool> asking = confirm(*this, {.title = "Delete this mailbox?",
                                                        .message = sendingIdentityDeleteText(identity),
                                                        .confirmLabel = "Delete",
                                                        .name = "confirm_delete_identity"});
        const platform::CancellationToken alive = scope_.token();
        asking.onComplete([this, alive, identity](const platform::Future<bool>& done) {
          if (!alive.isCancelled() && !done.error() && done.get()) controller_->remove(identity, config_.onToast);
        });
      });
      // The menu is a popup and not a child in this box, so the show_all() at the end does not
      // reach its items.
      menu->show_all();
      menuButton->set_popup(*menu);
      row->pack_start(*menuButton, Gtk::PACK_SHRINK);
    }
    pack_start(*row, Gtk::PACK_SHRINK);
  }
  show_all();
}

}  // namespace tessarel
