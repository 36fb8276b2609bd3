/*
 * Draws one accounting system's settings card from an AccountingConnectionController, which holds
 * the connection state and runs the requests. The constructor wires the controller's hooks, makes
 * the three field columns once and loads the settings after a frame. From then on a change in the
 * controller, in the integrations state or in the layout leads to rebuild(), which deletes the
 * content box and puts the same columns into a new one. Edits go to the controller's defaults;
 * filling_ keeps the card's own writes from being taken for edits.
 */
#include "app/screens/settings/widgets/integration_cards/accounting_integration_settings.h"

#include <gtkmm/button.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/grid.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <string>
#include <utility>

#include "app/screens/assessments/widgets/integrations/accounting_choice_views.h"
#include "app/screens/assessments/widgets/integrations/export_text.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/providers/integrations/integrations_controller.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/api_error_snack_bar.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/external_url.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {

namespace {

// The column is handed back unmanaged, so the caller owns it and it lives on when taken out of a
// container. It must leave its parent before that parent is deleted.
std::unique_ptr<Gtk::Box> labelledColumn(const std::string& label, Gtk::Widget& field) {
  auto column = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->pack_start(*makeExportText(label, ExportTextRole::label), false, false);
  column->pack_start(field, false, false);
  return column;
}

// While busy, the button is insensitive as well as showing a spinner, so a second click can't
// start the same request again.
Gtk::Button* busyButton(const std::string& name, const std::string& label, bool busy) {
  Gtk::Button* button = makeRaisedButton(name, label);
  if (busy) {
    // A Gtk::Button has room for one child, so the label must go before the spinner is added.
    button->remove();
    auto* spinner = Gtk::make_managed<Gtk::Spinner>();
    spinner->set_size_request(16, 16);
    spinner->start();
    button->add(*spinner);
    button->set_sensitive(false);
  }
  return button;
}

}  // namespace

AccountingIntegrationSettings::AccountingIntegrationSettings(platform::ProviderContainer& container,
                                                             AccountingExportKind kind)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), container_(container) {
  // The hooks hold a bare `this`, while the controller is shared and could outlive the card; that
  // is why the destructor detaches it first.
  AccountingConnectionController::Hooks hooks;
  hooks.launch = [this](std::string url) { return launchExternalUrl(*this, std::move(url)); };
  hooks.onFailure = [this](const std::exception_ptr& failure, std::string_view context) {
    CentralizedErrorHandlingContextExtension::handleError(*this, failure, context);
  };
  hooks.onSuccess = [this](std::string text) { showSuccessToast(*this, text); };
  hooks.onInfo = [this](std::string text) { showInfoToast(*this, text); };
  // Put off to a later turn of the main loop, because a change may be told while a click is still
  // running on a button that rebuild() deletes.
  hooks.onChanged = [this] { platform::runLater(scope_, [this] { rebuild(); }); };
  controller_ = AccountingConnectionController::create(container_, kind, std::move(hooks));
  const AccountingConnectionTexts& texts = controller_->texts();
  set_name(std::string(texts.integrationId) + "_integration_settings");

  // The fields live across rebuilds, so a search typed stays while the card redraws around it.
  search_ = Gtk::make_managed<Gtk::Entry>();
  search_->set_name("accounting_settings_search");
  search_->set_placeholder_text(std::string(texts.customerHint));
  search_->signal_changed().connect([this] {
    // Text written by the card itself is no search; without this check, picking a result would
    // search for the picked name.
    if (filling_) return;
    const std::string text = search_->get_text();
    // Emptied text starts no search, but the rows are still redrawn below, which clears them.
    if (!text.empty()) controller_->defaults().searchChanged(text);
    offerSearchResults();
  });
  offered_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  offered_->set_name("accounting_settings_search_results");
  auto* searchField = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  searchField->pack_start(*search_, false, false);
  searchField->pack_start(*offered_, false, false);
  searchColumn_ = labelledColumn(std::string(texts.customerLabel), *searchField);
  first_ = Gtk::make_managed<Gtk::ComboBoxText>();
  first_->set_name("accounting_settings_first");
  first_->signal_changed().connect([this] {
    // Filling the list can change the active row, which emits the same signal as a choice made by
    // the user.
    if (filling_) return;
    const std::string id = first_->get_active_id();
    // The id is empty when no row is active, and that is not passed on as a choice.
    if (!id.empty()) controller_->defaults().chooseFirst(id);
  });
  firstColumn_ = labelledColumn(std::string(texts.firstLabel), *first_);
  second_ = Gtk::make_managed<Gtk::ComboBoxText>();
  second_->set_name("accounting_settings_second");
  second_->signal_changed().connect([this] {
    if (filling_) return;
    const std::string id = second_->get_active_id();
    if (!id.empty()) controller_->defaults().chooseSecond(id);
  });
  secondColumn_ = labelledColumn(std::string(texts.secondLabel), *second_);
  for (Gtk::Box* column : {searchColumn_.get(), firstColumn_.get(), secondColumn_.get()}) column->show_all();

  integrations_ = container_.listen(integrationsControllerProvider,
                                    [this](const IntegrationsState*, const IntegrationsState&) { rebuild(); });
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    // Rebuilding right here would change the children while GTK is laying them out. rebuild()
    // updates narrow_, so this stops asking once the form matches the width.
    if (isMobile(*this) != narrow_) platform::runLater(scope_, [this] { rebuild(); });
  });
  rebuild();
  AccountingConnectionController* connection = controller_.get();
  // Loading starts a frame later, so the card can be drawn in its present state before any answer
  // comes. The bare pointer is good for as long as the card, which holds the shared one.
  platform::runAfterFrame(scope_, [this, connection] { platform::spawn(scope_, connection->loadSettings()); });
}

// Members are destroyed before the Gtk::Box base, so the columns would be deleted while still
// sitting in the grid. Taking them out first lets the unique_ptrs delete them without a parent.
AccountingIntegrationSettings::~AccountingIntegrationSettings() {
  controller_->detach();
  for (Gtk::Box* column : {searchColumn_.get(), firstColumn_.get(), secondColumn_.get()}) {
    if (Gtk::Container* parent = column->get_parent()) parent->remove(*column);
  }
}

void AccountingIntegrationSettings::rebuild() {
  if (container_.isDisposed()) return;
  // The columns must leave the old grid before content_ is deleted, or GTK would destroy them with
  // it and the typed text would be lost. While not connected they have no parent and nothing
  // happens here.
  for (Gtk::Box* column : {searchColumn_.get(), firstColumn_.get(), secondColumn_.get()}) {
    if (Gtk::Container* parent = column->get_parent()) parent->remove(*column);
  }
  // Deleting a child also takes it out of this box, so the new content_ is again the only one.
  if (content_) delete content_;
  narrow_ = isMobile(*this);
  const AccountingConnectionTexts& texts = controller_->texts();
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool connected = controller_->isConnected();
  content_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  pack_start(*content_, false, false);

  const Color primary = theme.colorScheme.primary;
  auto* status = Gtk::make_managed<DecoratedBox>(
      connected ? BoxDecoration{.color = primary.withOpacity(0.06),
                                .border = BoxBorder{.color = primary.withOpacity(0.3), .width = 1},
                                .radius = BorderRadius::circular(8)}
                : BoxDecoration{.color = theme.colorScheme.surfaceContainerHigh, .radius = BorderRadius::circular(8)});
  status->set_name("accounting_settings_status");
  auto* statusRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  statusRow->property_margin() = 16;
  statusRow->pack_start(*makeColoredIcon(connected ? "check_circle" : "info_outline", 24,
                                         connected ? primary : theme.colorScheme.onSurfaceVariant),
                        false, false);
  auto* statusTexts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  statusTexts->pack_start(
      *makeExportText(connected ? "Connected" : "Not Connected", ExportTextRole::heading, "accounting_settings_state"),
      false, false);
  if (connected) {
    if (const std::optional<std::string> account = controller_->accountName()) {
      statusTexts->pack_start(*makeExportText(std::string(texts.accountPrefix) + *account, ExportTextRole::muted,
                                              "accounting_settings_account"),
                              false, false);
    }
  } else {
    statusTexts->pack_start(
        *makeExportText("Connect your " + std::string(texts.name) + " account to export assessments",
                        ExportTextRole::muted),
        false, false);
  }
  statusRow->pack_start(*statusTexts, true, true);
  status->pack_start(*statusRow, true, true);
  content_->pack_start(*status, false, false);

  const Gtk::PackOptions stretch = narrow_ ? Gtk::PACK_EXPAND_WIDGET : Gtk::PACK_SHRINK;
  // Without a connection the card ends at the connect button. The columns stay outside any
  // container, owned by the card, and come back with their text once connected.
  if (!connected) {
    Gtk::Button* connect =
        busyButton("accounting_settings_connect", "Connect to " + std::string(texts.name), controller_->connecting());
    connect->set_halign(narrow_ ? Gtk::ALIGN_FILL : Gtk::ALIGN_START);
    connect->signal_clicked().connect([this] { platform::spawn(scope_, controller_->connect()); });
    content_->pack_start(*connect, false, false);
    content_->show_all();
    return;
  }
  content_->pack_start(*makeExportText("Default Export Settings", ExportTextRole::heading), false, false);
  auto* grid = Gtk::make_managed<Gtk::Grid>();
  grid->set_name("accounting_settings_fields");
  grid->set_row_spacing(16);
  grid->set_column_spacing(16);
  // Equal widths are for the two-column form: search at (0,0), first lookup beside it at (1,0),
  // second lookup below the search at (0,1). The narrow form has a single column, with the same
  // fields in rows 0, 1 and 2.
  grid->set_column_homogeneous(!narrow_);
  for (Gtk::Box* column : {searchColumn_.get(), firstColumn_.get(), secondColumn_.get()}) column->set_hexpand(true);
  if (narrow_) {
    grid->attach(*searchColumn_, 0, 0);
    grid->attach(*firstColumn_, 0, 1);
    grid->attach(*secondColumn_, 0, 2);
  } else {
    grid->attach(*searchColumn_, 0, 0);
    grid->attach(*firstColumn_, 1, 0);
    grid->attach(*secondColumn_, 0, 1);
  }
  content_->pack_start(*grid, false, false);
  // The lists or the chosen values may have changed since the last draw, so the lookups are filled
  // again whenever the connected form is made.
  fillLookups();

  auto* actions = Gtk::make_managed<Gtk::Box>(narrow_ ? Gtk::ORIENTATION_VERTICAL : Gtk::ORIENTATION_HORIZONTAL, 8);
  Gtk::Button* save = busyButton("accounting_settings_save", "Save Settings", controller_->saving());
  save->signal_clicked().connect([this] { platform::spawn(scope_, controller_->save()); });
  if (narrow_) save->set_halign(Gtk::ALIGN_FILL);
  actions->pack_start(*save, stretch);
  auto* disconnect = Gtk::make_managed<Gtk::Button>();
  disconnect->set_name("accounting_settings_disconnect");
  disconnect->set_relief(Gtk::RELIEF_NONE);
  disconnect->add(*makeStyledLabel("Disconnect Integration", theme.textTheme.labelLarge, theme.colorScheme.error));
  // `this->` is needed: the local button named `disconnect` hides the method.
  disconnect->signal_clicked().connect([this] { platform::spawn(scope_, this->disconnect()); });
  actions->pack_start(*disconnect, stretch);
  content_->pack_start(*actions, false, false);
  content_->show_all();
}

void AccountingIntegrationSettings::fillLookups() {
  const AccountingConnectionTexts& texts = controller_->texts();
  AccountingExportOptionsController& defaults = controller_->defaults();
  // Held up across both fills so that the combo handlers don't send the filled-in values back as
  // choices.
  filling_ = true;
  fillAccountingLookup(*first_, defaults.firstList(), defaults.first(), std::string(texts.firstHint));
  fillAccountingLookup(*second_, defaults.secondList(), defaults.second(), std::string(texts.secondHint));
  filling_ = false;
  offerSearchResults();
}

// Replaces the result rows with what the controller holds now. It runs on each edit and at the end
// of each connected rebuild, so results that come in later appear with the next redraw.
void AccountingIntegrationSettings::offerSearchResults() {
  discardChildren(*offered_);
  // An empty field offers nothing, even if results of an earlier search are still held.
  if (search_->get_text().empty()) return;
  offerAccountingChoices(*offered_, controller_->defaults().searchResults(), "accounting_settings_search_result",
                         [this](const AccountingChoice& choice) {
                           // The row goes after its own click has run.
                           platform::runLater(scope_, [this, value = choice.value, text = choice.text] {
                             // `value` and `text` are copies made at the click, since the row and
                             // its choice may be gone by now.
                             controller_->defaults().pickCustomer(value);
                             // Without the flag, writing the picked text would start a search for
                             // it and offer the rows again.
                             filling_ = true;
                             search_->set_text(text);
                             filling_ = false;
                             discardChildren(*offered_);
                           });
                         });
}

platform::Future<void> AccountingIntegrationSettings::disconnect() {
  // Taken before the first wait: the card may go while the question is open, and the token can
  // still be asked then without touching `this`.
  const platform::CancellationToken open = scope_.token();
  const std::string name(controller_->texts().name);
  platform::Future<bool> asking =
      confirm(*this, ConfirmOptions{.title = "Disconnect " + name + " Integration",
                                    .message = "Are you sure you want to disconnect the " + name +
                                               " integration? You can reconnect anytime.",
                                    .confirmLabel = "Disconnect",
                                    .filledConfirm = true,
                                    .name = "accounting_disconnect_confirmation"});
  const bool yes = co_await asking;
  if (open.isCancelled() || !yes) co_return;
  // No toast is shown here; what the controller has to tell comes through the hooks set in the
  // constructor.
  platform::Future<void> disconnecting = controller_->disconnect();
  co_await disconnecting;
}

}  // namespace tessarel
