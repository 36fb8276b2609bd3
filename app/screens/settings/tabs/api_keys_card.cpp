/*
 * Lists the user's API keys as rows and runs two flows on them, generating a key and revoking one.
 * The form's values, the busy state, the created key and the notices live in the controller:
 * handlers write to it, and the widgets are brought up to date when it reports a change. The
 * generate dialog keeps pointers to its widgets in a shared GenerateState; makeGenerateDialog
 * fills it, showGenerate refreshes the form, and showRevealArea swaps the form for the new key.
 * openGenerate has to run before the dialog is built, and closeGenerate follows once it has ended.
 */
#include "app/screens/settings/tabs/api_keys_card.h"

#include <gtkmm/button.h>
#include <gtkmm/checkbutton.h>
#include <gtkmm/entry.h>
#include <gtkmm/flowbox.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <algorithm>
#include <exception>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/services/providers/api_keys_controller.h"
#include "app/services/providers/api_keys_provider.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/date_skeleton_format.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/confirmed_write.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/date_picker.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/security_tab_parts.h"
#include "shared/src/widgets/settings_tab_labels.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// The pattern and the locale are both fixed, so a day reads the same whatever the user's language:
// year, two-digit month, two-digit day.
std::string dayText(const DateTime& value) { return formatDatePattern(value, "yyyy-MM-dd", "en_US"); }

std::pair<std::string, Tint> statusLook(ApiKeyStatus status) {
  switch (status) {
    case ApiKeyStatus::active:
      return {"Active", Tint::success};
    case ApiKeyStatus::revoked:
      return {"Revoked", Tint::error};
    case ApiKeyStatus::expired:
      return {"Expired", Tint::warning};
    // Leaves the switch for the last return, which also covers a value outside the enumerators.
    case ApiKeyStatus::unknown:
      break;
  }
  return {"Unknown", Tint::outline};
}

// The widgets of the open generate dialog, which its handlers hold; its form and its create are the controller's.
struct GenerateState {
  platform::ProviderContainer* container = nullptr;
  // The widgets belong to the dialog's tree, so these pointers hold no longer than it does. Once
  // showRevealArea has emptied the body and the actions, the form's fields, from error to submit,
  // must not be used; showGenerate keeps to this by returning early when a key exists.
  Gtk::Label* title = nullptr;
  Gtk::Box* body = nullptr;
  Gtk::Box* actions = nullptr;
  MessageBanner* error = nullptr;
  Gtk::Entry* name = nullptr;
  std::vector<Gtk::CheckButton*> scopeBoxes;
  Gtk::Button* expiry = nullptr;
  Gtk::Label* expiryDate = nullptr;
  Gtk::Button* cancel = nullptr;
  BusyButton* submit = nullptr;
  // The reveal area is up, and with the copied look.
  bool revealed = false;
  bool revealedCopied = false;
  // Ends the dialog: Done passes true and Cancel passes no value. openGenerateDialog sets it when
  // the dialog is built and clears it after the dialog has ended.
  OverlayDialogComplete<bool> complete;

  // Looked up at each use, so container must be set before the first call.
  [[nodiscard]] ApiKeysController& controller() const { return container->notifier(apiKeysControllerProvider); }
};

// Does nothing without a created key. The work is tied to `context`, the dialog's column, and not
// to the pressed button, because the reveal area is rebuilt with the copied look and that discards
// the button. The key travels by value, since the controller's own may be cleared while the
// clipboard write is under way.
void copyKey(const std::shared_ptr<GenerateState>& state, Gtk::Widget& context) {
  const std::optional<std::string>& key = state->controller().createdKey();
  if (!key) return;
  platform::spawn(platform::widgetScope(context),
                  [](platform::ProviderContainer& container, std::string key) -> platform::Future<void> {
                    platform::Future<void> copying = copyToClipboard(key);
                    co_await copying;
                    // The container or the controller may have gone during the wait, so both are
                    // checked before the controller is fetched. The button's look is not changed
                    // here: it follows from copied() when showGenerate next runs.
                    if (!container.isDisposed() && container.exists(apiKeysControllerProvider)) {
                      container.notifier(apiKeysControllerProvider).markCopied();
                    }
                  }(*state->container, *key));
}

// Needs a created key, which it dereferences without a check, so showGenerate calls it after
// testing for one. It replaces the title, the whole body and the actions, and runs again when the
// copied look changes.
void showRevealArea(const std::shared_ptr<GenerateState>& state, Gtk::Widget& context) {
  const ApiKeysController& controller = state->controller();
  // Both flags record what is drawn now; showGenerate compares them with the controller to decide
  // whether to draw again.
  state->revealed = true;
  state->revealedCopied = controller.copied();
  state->title->set_markup(textSpan("API Key Created", {.namedSize = "large", .weight = 700}));
  // Discards the form along with its widgets, so the form pointers in the state are of no use from
  // here on.
  discardChildren(*state->body);
  auto* warning = Gtk::make_managed<MessageBanner>(Tint::warning, "api_key_reveal_warning");
  warning->setText("Copy this key now. It will never be shown again once you close this dialog.");
  state->body->pack_start(*warning, false, false);
  auto* keyBox = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  followScreenTheme(*keyBox, [keyBox](const ThemeData& theme) {
    keyBox->setDecoration(
        BoxDecoration{.color = theme.colorScheme.surfaceVariant, .radius = BorderRadius::circular(8)});
  });
  keyBox->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  keyBox->set_spacing(8);
  auto* key = Gtk::make_managed<Gtk::Label>();
  key->set_markup("<tt>" + textSpan(*controller.createdKey(), {}) + "</tt>");
  // Lets the user select the key and copy it by hand, besides the two copy controls.
  key->set_selectable(true);
  key->set_line_wrap(true);
  // A key offers no spaces to break at, so the line may break after any character. The scroller
  // around it does not scroll sideways.
  key->set_line_wrap_mode(Pango::WRAP_CHAR);
  key->set_xalign(0);
  key->property_margin() = 12;
  key->set_name("api_key_full_key");
  keyBox->pack_start(*key, true, true);
  auto* copyIcon = Gtk::make_managed<Gtk::Button>();
  copyIcon->set_name("api_key_copy_icon");
  copyIcon->set_tooltip_text("Copy to clipboard");
  copyIcon->set_relief(Gtk::RELIEF_NONE);
  copyIcon->set_valign(Gtk::ALIGN_CENTER);
  copyIcon->set_image(*(state->revealedCopied ? tintedIcon("object-select-symbolic", 16, Tint::success)
                                              : tintedIcon("edit-copy-symbolic", 16, Tint::onSurface)));
  copyIcon->signal_clicked().connect([state, &context] { copyKey(state, context); });
  keyBox->pack_start(*copyIcon, false, false);
  state->body->pack_start(*keyBox, false, false);
  auto* copy = Gtk::make_managed<Gtk::Button>();
  copy->set_name("api_key_copy");
  auto* copyRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  copyRow->set_halign(Gtk::ALIGN_CENTER);
  // One flag drives both copy controls. Before copying they show the copy icon, and the button
  // reads "Copy API Key" in the primary tint; afterwards they show the check icon, and the button
  // reads "Copied!" in the success tint.
  const Tint copyTint = state->revealedCopied ? Tint::success : Tint::primary;
  copyRow->pack_start(
      *tintedIcon(state->revealedCopied ? "object-select-symbolic" : "edit-copy-symbolic", 16, copyTint), false, false);
  copyRow->pack_start(
      *tintedLabel(state->revealedCopied ? "Copied!" : "Copy API Key", copyTint, {.weight = 600}, "api_key_copy_label"),
      false, false);
  copy->add(*copyRow);
  copy->signal_clicked().connect([state, &context] { copyKey(state, context); });
  state->body->pack_start(*copy, false, false);
  state->body->show_all();
  // Cancel and Generate go together with the form, which leaves Done as the one action.
  discardChildren(*state->actions);
  auto* done = Gtk::make_managed<Gtk::Button>("Done");
  done->set_name("api_key_done");
  done->signal_clicked().connect([state] { state->complete(true); });
  state->actions->pack_start(*done, false, false);
  state->actions->show_all();
  // The reveal area has a height of its own.
  state->body->queue_resize();
}

// The dialog as the controller is now: the form, busy, its error; the reveal area once the key was made.
void showGenerate(const std::shared_ptr<GenerateState>& state, Gtk::Widget& context) {
  const ApiKeysController& controller = state->controller();
  // Taken before the test for a created key, so notices show over the form and over the reveal
  // area alike.
  for (const ScreenNotice& notice : state->controller().takeNotices()) showNoticeToast(context, notice);
  if (controller.createdKey()) {
    // The first pass with a key draws the reveal area, and a change of copied() draws it once
    // more. Other changes of the controller leave it alone, so a selection in the key's label is
    // not lost.
    if (!state->revealed || state->revealedCopied != controller.copied()) showRevealArea(state, context);
    return;
  }
  // While the key is being made, the inputs and Cancel are locked, so the form can't drift from
  // the request under way. A click outside the dialog is refused by the same condition in
  // openGenerateDialog.
  const bool submitting = controller.generating();
  state->name->set_sensitive(!submitting);
  for (Gtk::CheckButton* box : state->scopeBoxes) box->set_sensitive(!submitting);
  state->expiry->set_sensitive(!submitting);
  state->cancel->set_sensitive(!submitting);
  state->submit->setBusy(submitting);
  state->error->setText(controller.generateError());
  // Of the inputs, the expiry date alone is written back, because it is chosen in another dialog.
  // The name and the scopes come from the widgets themselves; setting the entry's text again would
  // move the cursor while the user types.
  state->expiryDate->set_text(dayText(controller.expiresAt()));
}

// The allowed days are worked out from the local time at the click, not when the dialog opened, so
// a form left open past midnight still offers the right range.
void pickExpiry(const std::shared_ptr<GenerateState>& state, Gtk::Widget& context) {
  const ApiKeyExpiryChoice choice = apiKeyExpiryChoice(localNow());
  platform::spawn(platform::widgetScope(context),
                  [](platform::ProviderContainer& container, Gtk::Widget& context,
                     DatePickerOptions options) -> platform::Future<void> {
                    platform::Future<std::optional<DateTime>> picking = showDatePicker(context, std::move(options));
                    const std::optional<DateTime> day = co_await picking;
                    // Closing the picker without a choice gives no value and keeps the earlier
                    // date. The container and the controller are checked again because the picker
                    // may have been open for a long time.
                    if (!day || container.isDisposed() || !container.exists(apiKeysControllerProvider)) co_return;
                    // The date label is not touched here; it changes when the controller's change
                    // reaches showGenerate.
                    container.notifier(apiKeysControllerProvider).setExpiresAt(*day);
                  }(*state->container, context,
                                                DatePickerOptions{.shown = state->controller().expiresAt(),
                                                                  .first = choice.firstDay,
                                                                  .last = choice.lastDay,
                                                                  .name = "api_key_expiry",
                                                                  .helpText = "Select expiry date (max 1 year)"}));
}

// Builds the form from the controller's values, then binds it to the controller. The handlers
// share ownership of the state while the state holds the widgets by plain pointers, so the state
// does not keep the widgets alive. The returned card owns the whole tree.
std::unique_ptr<Gtk::Widget> makeGenerateDialog(const std::shared_ptr<GenerateState>& state,
                                                platform::ProviderContainer& container, bool narrow) {
  // Comes first because controller() on the next line reads it.
  state->container = &container;
  const ApiKeysController& controller = state->controller();
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->set_name("api_key_dialog");
  column->property_margin() = 24;
  // A wide window gives the form a minimum width of 460 pixels; a narrow one lets the card fill
  // the window further down.
  if (!narrow) column->set_size_request(460, -1);
  state->title = settingsTabLabel("Generate API Key", {.namedSize = "large", .weight = 700}, "api_key_dialog_title");
  column->pack_start(*state->title, false, false);
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // The scroller grows with its content up to the maximum and scrolls beyond it: a form 300 pixels
  // high gets 300, one of 700 gets 520 and a scrollbar.
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(520);
  state->body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  scroller->add(*state->body);
  column->pack_start(*scroller, true, true);
  Gtk::Box& body = *state->body;
  state->error = Gtk::make_managed<MessageBanner>(Tint::error, "api_key_dialog_error");
  body.pack_start(*state->error, false, false);
  body.pack_start(*settingsTabLabel("Name", {.weight = 600}), false, false);
  state->name = Gtk::make_managed<Gtk::Entry>();
  state->name->set_name("api_key_name");
  state->name->set_placeholder_text("e.g. CI/CD pipeline, Worker node A");
  // Set before the change handler is connected, so filling in the stored name isn't sent back to
  // the controller as typing.
  state->name->set_text(controller.name());
  // An entry can take the focus only when it is on screen, so the request waits for the map
  // signal.
  state->name->signal_map().connect([entry = state->name] { entry->grab_focus(); });
  state->name->signal_changed().connect([state] { state->controller().setName(state->name->get_text()); });
  body.pack_start(*state->name, false, false);
  body.pack_start(*settingsTabLabel("Scopes", {.weight = 600}), false, false);
  Gtk::Label* scopesLine = settingsTabLabel("Select the permissions this key should have.", {.namedSize = "small"});
  scopesLine->set_opacity(0.7);
  body.pack_start(*scopesLine, false, false);
  for (const ApiKeyScopeOption& option : kApiKeyScopes) {
    auto* box = Gtk::make_managed<Gtk::CheckButton>();
    box->set_name("api_key_scope_" + std::string(option.value));
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->pack_start(*settingsTabLabel(std::string(option.label), {.weight = 600}), false, false);
    Gtk::Label* description = settingsTabLabel(std::string(option.description), {.namedSize = "small"});
    description->set_opacity(0.7);
    texts->pack_start(*description, false, false);
    box->add(*texts);
    // As with the name, the box is set before its handler is connected, so showing the stored
    // scopes does not count as a change.
    box->set_active(std::ranges::find(controller.scopes(), option.value) != controller.scopes().end());
    // The option's value is copied into a string of the handler's own. The plain pointer to the
    // box is enough, as the handler goes with the box that it is connected to.
    box->signal_toggled().connect(
        [state, box, value = std::string(option.value)] { state->controller().setScope(value, box->get_active()); });
    state->scopeBoxes.push_back(box);
    body.pack_start(*box, false, false);
  }
  body.pack_start(*settingsTabLabel("Expires", {.weight = 600}), false, false);
  state->expiry = Gtk::make_managed<Gtk::Button>();
  state->expiry->set_name("api_key_expiry");
  auto* expiryRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* calendarIcon = Gtk::make_managed<Gtk::Image>();
  calendarIcon->set_from_icon_name("x-office-calendar-symbolic", Gtk::ICON_SIZE_BUTTON);
  expiryRow->pack_start(*calendarIcon, false, false);
  state->expiryDate = Gtk::make_managed<Gtk::Label>(dayText(controller.expiresAt()));
  state->expiryDate->set_name("api_key_expiry_date");
  state->expiryDate->set_xalign(0);
  expiryRow->pack_start(*state->expiryDate, true, true);
  auto* arrow = Gtk::make_managed<Gtk::Image>();
  arrow->set_from_icon_name("pan-down-symbolic", Gtk::ICON_SIZE_BUTTON);
  expiryRow->pack_start(*arrow, false, false);
  state->expiry->add(*expiryRow);
  // Passes the column as context, which stays in place when the form's widgets are discarded, so
  // the picker's work is not tied to this button.
  state->expiry->signal_clicked().connect([state, column] { pickExpiry(state, *column); });
  body.pack_start(*state->expiry, false, false);
  Gtk::Label* expiryLine = settingsTabLabel("Default: 90 days. Maximum: 1 year.", {.namedSize = "small"});
  expiryLine->set_opacity(0.7);
  body.pack_start(*expiryLine, false, false);
  state->actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  state->actions->set_halign(Gtk::ALIGN_END);
  state->cancel = Gtk::make_managed<Gtk::Button>("Cancel");
  state->cancel->set_name("api_key_cancel");
  state->cancel->signal_clicked().connect([state] { state->complete(std::nullopt); });
  state->actions->pack_start(*state->cancel, false, false);
  state->submit = Gtk::make_managed<BusyButton>("Generate", "api_key_submit");
  state->submit->get_style_context()->add_class("suggested-action");
  // Only starts the work. Busy, failed and created all come back through the binding below, which
  // runs showGenerate.
  state->submit->signal_clicked().connect([state] { state->controller().generate(); });
  state->actions->pack_start(*state->submit, false, false);
  column->pack_start(*state->actions, false, false);
  column->show_all();
  auto card = std::make_unique<ContentCard>(*column, ThemeStyleProvider::currentTheme());
  card->set_name("api_key_dialog_card");
  followCardTheme(*card);
  if (narrow) fillWindow(*card);
  // Bound last, when all the form's widgets exist, because showGenerate touches nearly every field
  // of the state.
  platform::bindController(*card, container, apiKeysControllerProvider,
                           [state, column](ApiKeysController&) { showGenerate(state, *column); });
  return card;
}

}  // namespace

ApiKeysCard::ApiKeysCard(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  column->property_margin() = 16;
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->pack_start(*tintedIconTile("dialog-password-symbolic", Tint::primary, "api_keys_tile"), false, false);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  titles->pack_start(*settingsTabLabel("API Keys", {.namedSize = "large", .weight = 700}), false, false);
  Gtk::Label* lead =
      settingsTabLabel("Personal API keys for authenticating programmatic access to the Tessarel API.", {});
  lead->set_opacity(0.7);
  titles->pack_start(*lead, false, false);
  header->pack_start(*titles, true, true);
  auto* generate = Gtk::make_managed<Gtk::Button>("Generate");
  generate->set_name("api_keys_generate");
  generate->set_image_from_icon_name("list-add-symbolic");
  generate->set_always_show_image(true);
  generate->set_valign(Gtk::ALIGN_START);
  generate->signal_clicked().connect([this] { openGenerateDialog(); });
  header->pack_start(*generate, false, false);
  column->pack_start(*header, false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->pack_start(*body_, false, false);
  pack_start(*themedCard(*column, "api_keys_card"), false, false);
  // This binding comes before the two that follow because its handler sets controller_, which
  // makeRow needs for an active key. It also rebuilds the rows, so a revoke button follows the
  // start and the end of its own work.
  platform::bindController(*this, container_, apiKeysControllerProvider, [this](ApiKeysController& controller) {
    controller_ = &controller;
    for (const ScreenNotice& notice : controller.takeNotices()) showNoticeToast(*this, notice);
    rebuild();
  });
  platform::bindProvider(*body_, container_, apiKeysProvider,
                         [this](const platform::AsyncValue<ApiKeysState>&) { rebuild(); });
  // The rows paint palette colours outside the sheet.
  followScreenTheme(*body_, [this](const ThemeData&) { rebuild(); });
}

// Throws away the rows and makes them again from the provider's state, in one of four forms:
// loading, failed, empty or a list. Nothing in a row survives this, so what must last belongs in
// the controller or the provider.
void ApiKeysCard::rebuild() {
  const auto& state = container_.read(apiKeysProvider);
  discardChildren(*body_);
  // Asked first, so a state that is loading shows the spinner even if it carries an older value or
  // error.
  if (state.isLoading()) {
    body_->pack_start(*makeCentredProgress("api_keys_loading"), false, false);
  } else if (state.hasError() || !state.value()) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    row->set_name("api_keys_error");
    row->pack_start(*makeSymbolicIcon("dialog-error-symbolic", 16, theme.colorScheme.error), false, false);
    row->pack_start(
        *settingsTabLabel("Failed to load API keys.", {.color = theme.colorScheme.error}, "api_keys_error_text"), true,
        true);
    auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
    retry->set_name("api_keys_retry");
    retry->set_relief(Gtk::RELIEF_NONE);
    // Runs in the card's scope and not the button's, because the refresh can cause a rebuild that
    // discards this button.
    retry->signal_clicked().connect(
        [this] { platform::spawn(scope_, container_.notifier(apiKeysProvider).refresh()); });
    row->pack_start(*retry, false, false);
    body_->pack_start(*row, false, false);
  } else if (state.value()->keys.empty()) {
    body_->pack_start(*makeCentredText("api_keys_empty", "No API keys yet. Generate one to get started."), false,
                      false);
  } else {
    for (const std::shared_ptr<ApiKeyView>& key : state.value()->keys) body_->pack_start(*makeRow(*key), false, false);
  }
  body_->show_all();
}

// Lays out one key; the key's id ends the names of its widgets, so the same part can be told apart
// between rows. A key that is not active gets a grey fill, dimmed content and no revoke button.
Gtk::Widget* ApiKeysCard::makeRow(const ApiKeyView& key) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool active = key.status == ApiKeyStatus::active;
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  content->property_margin() = 12;
  auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Label* name = settingsTabLabel(key.name, {.weight = 600}, "api_key_name_" + key.keyId);
  // The name stays on one line and is cut with an ellipsis when space runs out, so a long one
  // gives way to the status chip beside it instead of pushing it out.
  name->set_line_wrap(false);
  name->set_ellipsize(Pango::ELLIPSIZE_END);
  top->pack_start(*name, false, true);
  const auto [statusText, statusTint] = statusLook(key.status);
  top->pack_start(*tintedChip(statusText, statusTint, "api_key_status_" + key.keyId), false, false);
  lines->pack_start(*top, false, false);
  // The ellipsis shows that this is just the beginning of the key.
  lines->pack_start(*monospaceLabel("Key prefix: " + key.prefix + "\u2026", "api_key_prefix_" + key.keyId), false,
                    false);
  auto* scopes = Gtk::make_managed<Gtk::FlowBox>();
  scopes->set_selection_mode(Gtk::SELECTION_NONE);
  scopes->set_column_spacing(4);
  scopes->set_row_spacing(4);
  // Lets a chip keep its own width; with equal widths the longest scope would set the size for
  // them all.
  scopes->set_homogeneous(false);
  scopes->set_max_children_per_line(8);
  for (const std::string& scope : key.scopes) {
    scopes->add(*tintedChip(apiKeyScopeLabel(scope), Tint::primary, "api_key_scope_" + key.keyId));
  }
  lines->pack_start(*scopes, false, false);
  auto* dates = Gtk::make_managed<Gtk::FlowBox>();
  dates->set_selection_mode(Gtk::SELECTION_NONE);
  dates->set_column_spacing(12);
  dates->set_max_children_per_line(3);
  dates->set_name("api_key_dates_" + key.keyId);
  // The first part goes into the label's name and the second is the text shown, so the middle
  // entry becomes "api_key_last_used_" and the key's id. A key without a last use reads "Never
  // used" instead of a date.
  const std::pair<std::string, std::string> texts[] = {
      {"created", "Created " + dayText(key.createdAt)},
      {"last_used", key.lastUsedAt ? "Last used " + dayText(*key.lastUsedAt) : "Never used"},
      {"expires", "Expires " + dayText(key.expiresAt)}};
  for (const auto& [part, text] : texts) {
    Gtk::Label* date = settingsTabLabel(text, {.namedSize = "small"}, "api_key_" + part + "_" + key.keyId);
    date->set_opacity(0.7);
    dates->add(*date);
  }
  lines->pack_start(*dates, false, false);
  content->pack_start(*lines, true, true);
  // Expired, revoked and unknown keys get no button, so the revoke flow starts from active keys
  // alone.
  if (active) {
    auto* revoke = Gtk::make_managed<Gtk::Button>();
    revoke->set_name("api_key_revoke_" + key.keyId);
    nameIconControl(*revoke, "Revoke key");
    revoke->set_relief(Gtk::RELIEF_NONE);
    revoke->set_valign(Gtk::ALIGN_START);
    revoke->set_image(*makeSymbolicIcon("action-unavailable-symbolic", 16, theme.colorScheme.error));
    // Locked while this key's revocation is running, which prevents a second request for the same
    // key; other rows stay usable.
    revoke->set_sensitive(!controller_->revoking(key.keyId));
    // Captures a copy of the key, not the reference: the list that holds it may be replaced while
    // this row still shows.
    revoke->signal_clicked().connect([this, key] { confirmRevoke(key); });
    content->pack_start(*revoke, false, false);
  }
  // The active row is transparent and keeps just the outline; the others get the surface variant
  // at half opacity.
  auto* row = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = active ? kTransparent : theme.colorScheme.surfaceVariant.withOpacity(0.5),
                    .border = BoxBorder{.color = theme.colorScheme.outlineVariant},
                    .radius = BorderRadius::circular(8)});
  row->set_name("api_key_row_" + key.keyId);
  row->pack_start(*content, true, true);
  // Dimmed throughout: the box and everything in it.
  if (!active) content->set_opacity(0.55);
  return row;
}

// Takes the key by value and copies it again into the write, because the list can be refreshed
// while the question is open. The write uses the container handed to it and not this card, and it
// only starts the revocation; its outcome arrives as notices and changed state.
void ApiKeysCard::confirmRevoke(ApiKeyView key) {
  platform::spawn(scope_, confirmThenWrite(*this, container_,
                                           ConfirmOptions{.title = "Revoke API key?",
                                                          .message = apiKeyRevokeQuestion(key),
                                                          .icon = "action-unavailable-symbolic",
                                                          .confirmLabel = "Revoke",
                                                          .filledConfirm = true,
                                                          .name = "revoke_api_key"},
                                           [key](platform::ProviderContainer& container) {
                                             container.notifier(apiKeysControllerProvider).revoke(key);
                                           }));
}

void ApiKeysCard::openGenerateDialog() {
  // Before the dialog is built, because makeGenerateDialog reads the name, the scopes and the
  // expiry date from the controller as it goes.
  controller_->openGenerate();
  // Card and container are passed as parameters so that they live in the coroutine's frame;
  // captures would be gone after the first wait.
  platform::spawn(scope_, [](Gtk::Widget& card, platform::ProviderContainer& container) -> platform::Future<void> {
    auto state = std::make_shared<GenerateState>();
    // Decided once when the dialog opens and used for both its size and its placement, so the two
    // agree. A later resize of the window does not change an open dialog's form.
    const bool narrow = isMobile(card);
    platform::Future<std::optional<bool>> showing = showOverlayDialog<bool>(
        card,
        [state, &container, narrow](OverlayDialogComplete<bool> complete) {
          // Stored before the dialog is made, so the handlers connected there find it set when
          // they are pressed.
          state->complete = std::move(complete);
          return makeGenerateDialog(state, container, narrow);
        },
        OverlayDialogOptions{.barrierMayDismiss = [state] { return !state->controller().generating(); },
                             .placement = dialogPlacement(narrow)});
    (void)co_await showing;
    // The dialog's handlers hold the state, and the state holds this callback; letting go of it
    // breaks any ring between them.
    state->complete = nullptr;
    // The full key goes with the dialog.
    if (!container.isDisposed() && container.exists(apiKeysControllerProvider)) {
      container.notifier(apiKeysControllerProvider).closeGenerate();
    }
  }(*this, container_));
}

}  // namespace tessarel
