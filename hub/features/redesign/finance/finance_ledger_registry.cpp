/*
 * Draws the list of a company's ledger connections, one card per connection, and the dialog that
 * edits a connection's field mapping. The registry section follows the connections provider and
 * rebuilds its body from what that reports: progress, an error with a retry, an empty note or the
 * cards. Each card, and the mapping dialog opened from it, binds to the controller kept under the
 * connection's id, so they share one busy flag and one record of outcomes. Clicks only start work
 * on that controller; results come back through the bound show() methods, which set the buttons
 * and raise toasts.
 */
#include "hub/features/redesign/finance/finance_ledger_registry.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_project_money_providers.h"
#include "hub/providers/ledger_registry_controller.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/async/owned_work.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/models/cost_type.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/clamped_label.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {

namespace {

namespace platform = tessarel::platform;
using Connections = std::vector<CadixFinanceCompanyLedgerConnection>;

constexpr int kRegistryLoadingBand = 160;
// A minimum, not a fixed width: a size request lets the dialog grow wider than this but not shrink
// below it.
constexpr int kMappingDialogWidth = 460;

// Looked up at each call, so a text takes the colours of the theme in force when it is built.
const tessarel::ColorScheme& ledgerColours() { return tessarel::ThemeStyleProvider::currentTheme().colorScheme; }

// The headings, notes and values here are made through this helper, so they share one clamp
// setting. The name is passed only for labels that need to be found as widgets; the rest leave it
// empty.
Gtk::Label* ledgerText(const std::string& text, const tessarel::SpanStyle& style, const std::string& name = {}) {
  return tessarel::makeClampedLabel(text, style, name, 4);
}

tessarel::SpanStyle mutedSmall() { return {.color = ledgerColours().onSurfaceVariant, .namedSize = "small"}; }

tessarel::SpanStyle smallHeading() { return {.namedSize = "small", .weight = 600}; }

// A sync health or mapping block under its heading.
void addMappingSummary(Gtk::Box& card, const CadixFinanceLedgerFieldMapping& mapping, const std::string& id) {
  // An unconfigured mapping shows the warning in place of the summary, so a card carries one block
  // or the other and never both.
  if (!mapping.isConfigured()) {
    card.pack_start(*ledgerText("No field mapping yet \u2014 pushes fail until a default account reference is set.",
                                {.color = ledgerColours().error, .namedSize = "small"}, "ledger_mapping_missing_" + id),
                    false, false);
    return;
  }
  auto* block = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  block->set_name("ledger_mapping_summary_" + id);
  block->pack_start(*ledgerText("Field mapping", smallHeading()), false, false);
  for (const std::string& line : ledgerMappingLines(mapping)) {
    block->pack_start(*ledgerText(line, {.namedSize = "small"}), false, false);
  }
  // Only the number of cost type values is given here; the values themselves are shown, one entry
  // each, in the mapping dialog.
  block->pack_start(*ledgerText(ledgerCostTypesMappedText(mapping.costTypeTrackingValues.size()), mutedSmall()), false,
                    false);
  card.pack_start(*block, false, false);
}

}  // namespace

// Builds the fixed parts once, the header and an empty body, then binds to the provider. The bound
// callback refills body_ and leaves the header in place, apart from the count, so count_ and body_
// must both exist before the binding is made.
CadixFinanceLedgerRegistrySection::CadixFinanceLedgerRegistrySection(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 12), container_(container) {
  set_name("ledger_registry");
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  titles->pack_start(*ledgerText("Accounting integrations", {.namedSize = "large", .weight = 600}), false, false);
  count_ = ledgerText("", mutedSmall(), "ledger_registry_count");
  titles->pack_start(*count_, false, false);
  header->pack_start(*titles, true, true);
  auto* refresh = Gtk::make_managed<Gtk::Button>();
  refresh->set_name("refresh_ledger_registry");
  refresh->set_image_from_icon_name("view-refresh-symbolic");
  refresh->set_relief(Gtk::RELIEF_NONE);
  refresh->set_tooltip_text("Refresh ledger connections");
  refresh->set_valign(Gtk::ALIGN_CENTER);
  // Nothing is redrawn here. Invalidating the provider makes the bound callback below run with the
  // new states, and the Retry button works the same way.
  refresh->signal_clicked().connect([this] { container_.invalidate(cadixFinanceCompanyLedgerConnectionsProvider); });
  header->pack_end(*refresh, false, false);
  pack_start(*header, false, false);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  body_->set_name("ledger_registry_body");
  pack_start(*body_, false, false);
  platform::bindProvider(
      *this, container_, cadixFinanceCompanyLedgerConnectionsProvider,
      [this](const platform::AsyncValue<Connections>& state) {
        // Null until a list has come. It can also be set together with an error, when a reload
        // fails after an earlier success: the error branch is tested first, so the message
        // replaces the cards while the count still tells the size of the last list held.
        const Connections* held = state.value();
        // A reload keeps the cards on show until its list comes, so that the card whose pull or
        // disconnect dropped the list can still tell its outcome.
        if (state.isLoading() && held && !state.hasError()) return;
        count_->set_visible(held != nullptr);
        if (held) count_->set_text(ledgerConnectionCountText(held->size()));
        // The body is emptied before each rebuild, whichever branch follows. Without this the new
        // cards would be added below the old ones, and two cards would carry the same widget name
        // for one connection.
        tessarel::discardChildren(*body_);
        if (state.hasError()) {
          body_->pack_start(
              *ledgerText("Failed to load ledger connections: " + tessarel::apiErrorMessageOr(state.error()->exception),
                          {.color = ledgerColours().error}, "ledger_registry_error"),
              false, false);
          auto* retry = Gtk::make_managed<Gtk::Button>("Retry");
          retry->set_name("ledger_registry_retry");
          retry->set_halign(Gtk::ALIGN_START);
          retry->signal_clicked().connect(
              [this] { container_.invalidate(cadixFinanceCompanyLedgerConnectionsProvider); });
          body_->pack_start(*retry, false, false);
        } else if (!held) {
          auto* band = tessarel::makeCentredProgress("ledger_registry_loading");
          // The width of -1 leaves the horizontal size to the layout; only the height is asked
          // for, so the section does not collapse to the size of the progress view while it waits.
          band->set_size_request(-1, kRegistryLoadingBand);
          body_->pack_start(*band, false, false);
        } else if (held->empty()) {
          body_->pack_start(*ledgerText("No accounting ledger is connected yet. Connect one from "
                                        "a project\u2019s Invoices section.",
                                        {.color = ledgerColours().onSurfaceVariant}, "ledger_registry_empty"),
                            false, false);
        } else {
          // Each card is given its own copy of the row, so it does not depend on the provider's
          // list, which a later state may replace while the card is still alive.
          for (const CadixFinanceCompanyLedgerConnection& row : *held) {
            body_->pack_start(*Gtk::make_managed<LedgerConnectionCard>(container_, row), false, false);
          }
        }
        // Widgets made in the callback start hidden in GTK 3, so they need showing after each
        // rebuild.
        show_all();
        // Repeated because show_all() has just shown count_ as well. With no list held, the
        // earlier call hides the label, show_all() brings it back, and this hides it again.
        count_->set_visible(held != nullptr);
      });
}

// Takes the row by value and keeps it in row_, which later feeds the dialog and the disconnect
// question. The buttons are made before the controller is bound, since show() uses edit_ without a
// null test.
LedgerConnectionCard::LedgerConnectionCard(platform::ProviderContainer& container,
                                           CadixFinanceCompanyLedgerConnection row)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), row_(std::move(row)) {
  // Refers to row_ and not to the parameter, which has been moved from by now. Both this reference
  // and the id below point into the card's own member, so they hold for the whole constructor.
  const CadixFinanceLedgerConnection& connection = row_.connection;
  const std::string& id = connection.id;
  set_name("ledger_card_" + id);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  auto* ledger = ledgerText(labelFor(connection.provider), {.weight = 600}, "ledger_title_" + id);
  ledger->set_valign(Gtk::ALIGN_CENTER);
  title->pack_start(*ledger, true, true);
  // The status as received, whole: a pill keeps its natural width.
  auto* chip = Gtk::make_managed<Gtk::Label>();
  chip->set_name("ledger_status_" + id);
  chip->set_markup(tessarel::textSpan(connection.status, {.namedSize = "small"}));
  chip->set_valign(Gtk::ALIGN_CENTER);
  chip->get_style_context()->add_class("cadix-pill");
  title->pack_end(*chip, false, false);
  column->pack_start(*title, false, false);
  column->pack_start(*ledgerText(ledgerProjectLabel(row_), mutedSmall(), "ledger_project_" + id), false, false);
  // The tenant and the owner are optional; one that is absent leaves out its line rather than
  // showing an empty one.
  if (connection.tenantRef)
    column->pack_start(*ledgerText("Tenant " + *connection.tenantRef, mutedSmall()), false, false);
  if (connection.ownerEmail)
    column->pack_start(*ledgerText("Owner " + *connection.ownerEmail, mutedSmall()), false, false);
  auto* health = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  health->pack_start(*ledgerText("Sync health", smallHeading()), false, false);
  health->pack_start(*ledgerText(ledgerLastSyncText(row_.syncHealth), {.namedSize = "small"}, "ledger_sync_" + id),
                     false, false);
  health->pack_start(*ledgerText(ledgerSyncCountsText(row_.syncHealth), mutedSmall()), false, false);
  column->pack_start(*health, false, false);
  addMappingSummary(*column, connection.settings, id);
  auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  edit_ = Gtk::make_managed<Gtk::Button>("Edit mapping");
  edit_->set_name("ledger_edit_mapping_" + id);
  // The coroutine is spawned in the card's scope. The same scope supplies the token, by which a
  // coroutine can tell after a wait that the card has gone.
  edit_->signal_clicked().connect([this] { platform::spawn(scope_, editMapping(this, scope_.token())); });
  actions->pack_start(*edit_, false, false);
  // Pulling and disconnecting are offered only for a live connection, while the mapping can be
  // edited in either case. On an unconnected card the two buttons are not made, which is why
  // show() tests their pointers.
  if (connection.isConnected()) {
    pull_ = Gtk::make_managed<tessarel::BusyButton>("Pull payments", "ledger_pull_" + id);
    pull_->get_style_context()->add_class("suggested-action");
    // The returned value is dropped on purpose: the outcome arrives through the controller's
    // notification and is told by show().
    pull_->signal_clicked().connect([this] { (void)controller_->pullPayments(); });
    actions->pack_start(*pull_, false, false);
    disconnect_ = Gtk::make_managed<Gtk::Button>("Disconnect");
    disconnect_->set_name("ledger_disconnect_" + id);
    disconnect_->set_relief(Gtk::RELIEF_NONE);
    disconnect_->signal_clicked().connect([this] { platform::spawn(scope_, disconnect(this, scope_.token())); });
    actions->pack_start(*disconnect_, false, false);
  }
  column->pack_start(*actions, false, false);
  pack_start(
      *Gtk::make_managed<tessarel::ContentCard>(*column, tessarel::ThemeStyleProvider::currentTheme(),
                                                tessarel::ContentCardOptions{.padding = tessarel::EdgeInsets::all(16)}),
      false, false);
  // The callback is handed the controller as an argument, so show() does not rely on controller_
  // having been assigned yet.
  controller_ = &platform::bindController(*this, container_, ledgerConnectionControllerProvider(id),
                                          [this](LedgerConnectionController& shown) { show(shown); });
  // An outcome that came while no card of the connection was on screen is shown by the next one that is.
  signal_map().connect([this] { show(*controller_); });
}

// Runs on each controller notification and again when the card is mapped. The buttons are set
// first, even on an unmapped card, so they are right by the time it is seen; only the toast waits
// for mapping.
void LedgerConnectionCard::show(LedgerConnectionController& controller) {
  // One flag covers all work on this connection, including a mapping save started from the dialog,
  // so a second action cannot be pressed on the card while another is running.
  const bool busy = controller.busy();
  edit_->set_sensitive(!busy);
  if (pull_) {
    pull_->set_sensitive(!busy);
    pull_->setBusy(busy);
  }
  if (disconnect_) disconnect_->set_sensitive(!busy);
  // A card on its way out (taken off the registry, not destroyed yet) leaves the outcome to the one shown now.
  if (!get_mapped()) return;
  // Asked for only after the mapped test above. Taking it earlier would let a card that is not on
  // screen use up an outcome that the visible one should tell.
  if (const std::optional<LedgerConnectionController::Outcome> outcome = controller.takeOutcome()) {
    if (outcome->failed) {
      showErrorToast(*this, outcome->text);
    } else {
      showSuccessToast(*this, outcome->text);
    }
  }
}

// The token is left unnamed because nothing of the card is touched after the wait. The dialog
// receives a copy of the connection as it stood at the click, and its answer, saved or cancelled,
// is not needed here.
platform::Future<void> LedgerConnectionCard::editMapping(LedgerConnectionCard* self, platform::CancellationToken) {
  platform::Future<std::optional<bool>> editing =
      CadixFinanceLedgerMappingDialog::show(*self, self->container_, self->row_.connection);
  // A mapping saved publishes its connection's change, which the registry follows.
  (void)co_await editing;
}

// Asks first, then hands the work to the controller. The busy test at the start keeps the question
// from opening over work already running, for example a pull started from another card of the same
// connection.
platform::Future<void> LedgerConnectionCard::disconnect(LedgerConnectionCard* self, platform::CancellationToken alive) {
  if (self->controller_->busy()) co_return;
  platform::Future<bool> asking = tessarel::confirm(*self, {.title = "Disconnect ledger?",
                                                            .message = ledgerDisconnectQuestion(self->row_),
                                                            .confirmLabel = "Disconnect",
                                                            .destructive = false,
                                                            .name = "ledger_disconnect_question"});
  const bool confirmed = co_await asking;
  // The card may have been rebuilt away while the question was open, so this test must stay ahead
  // of any further use of self. A refused question ends here too.
  if (alive.isCancelled() || !confirmed) co_return;
  (void)self->controller_->disconnect(self->row_.projectId);
}

namespace {

// The dialog's content: the fields, "Cancel" and "Save"; saving disables them all.
class LedgerMappingContent : public Gtk::Box {
 public:
  // Fills the entries from the connection's present settings, then binds to the controller last,
  // because show() uses the entries and both buttons without null tests. The completion callback
  // is what closes the dialog: false from Cancel, true after a save.
  LedgerMappingContent(platform::ProviderContainer& container, CadixFinanceLedgerConnection connection,
                       tessarel::OverlayDialogComplete<bool> complete)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
        container_(container),
        connection_(std::move(connection)),
        complete_(std::move(complete)) {
    set_name("ledger_mapping_dialog");
    set_size_request(kMappingDialogWidth, -1);
    property_margin() = 20;
    const LedgerMappingTexts texts = ledgerMappingTextsOf(connection_.settings);
    pack_start(*ledgerText(labelFor(connection_.provider) + " field mapping", {.namedSize = "large", .weight = 600},
                           "ledger_mapping_title"),
               false, false);
    auto* fields = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    fields->pack_start(*ledgerText("These references are applied to every line Cadix pushes to the ledger.",
                                   {.color = ledgerColours().onSurfaceVariant}),
                       false, false);
    account_ = addField(*fields, "Default account reference", "ledger_mapping_account_ref", texts.defaultAccountRef);
    tax_ = addField(*fields, "Default tax reference", "ledger_mapping_tax_ref", texts.defaultTaxRef);
    fields->pack_start(*ledgerText("Project tracking", {.weight = 600}), false, false);
    projectName_ =
        addField(*fields, "Tracking category name", "ledger_mapping_project_name", texts.projectTrackingName);
    projectValue_ = addField(*fields, "Tracking value for this project", "ledger_mapping_project_value",
                             texts.projectTrackingValue);
    fields->pack_start(*ledgerText("Cost type tracking", {.weight = 600}), false, false);
    costTypeName_ =
        addField(*fields, "Tracking category name", "ledger_mapping_cost_type_name", texts.costTypeTrackingName);
    // The wire value is kept beside its entry so that typed() can return it unchanged. A value
    // that CostType does not know is still editable and is labelled by the wire text itself: an
    // unknown "abc" would give the label "abc tracking value" and the widget name
    // "ledger_mapping_cost_type_abc".
    for (const auto& [wire, value] : texts.costTypeValues) {
      const std::optional<tessarel::CostType> type = tessarel::CostType::maybeFromJson(tessarel::Json(wire));
      const std::string label = type ? std::string(type->label()) : wire;
      costTypes_.emplace_back(wire,
                              addField(*fields, label + " tracking value", "ledger_mapping_cost_type_" + wire, value));
    }
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    // With no horizontal scrolling the fields' width passes through to the dialog. Vertically the
    // scroller takes the natural height of the fields up to the maximum below: fields 400 high get
    // 400, while fields 700 high get 520 and a scrollbar.
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    scroller->set_propagate_natural_height(true);
    scroller->set_max_content_height(520);
    scroller->add(*fields);
    pack_start(*scroller, true, true);
    auto* actions = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    actions->set_halign(Gtk::ALIGN_END);
    cancel_ = Gtk::make_managed<Gtk::Button>("Cancel");
    cancel_->set_name("ledger_mapping_cancel");
    cancel_->signal_clicked().connect([this] { complete_(false); });
    actions->pack_start(*cancel_, false, false);
    save_ = Gtk::make_managed<tessarel::BusyButton>("Save", "ledger_mapping_save");
    save_->get_style_context()->add_class("suggested-action");
    // The settings the dialog opened with go in along with the typed texts, so the new mapping is
    // built on the old one rather than from the entries alone.
    save_->signal_clicked().connect(
        [this] { (void)controller_->saveMapping(ledgerMappingFromTexts(connection_.settings, typed())); });
    actions->pack_start(*save_, false, false);
    pack_start(*actions, false, false);
    // The save is the connection's controller's, which outlives the dialog: it ends on the server however the
    // dialog goes, and the card shows the connection it changed.
    const auto provider = ledgerConnectionControllerProvider(connection_.id);
    // Read before binding, because the controller may have counted saves from earlier dialogs. If
    // it stands at 2, show() leaves the dialog open until the count reaches 3; starting from 0
    // would close it at the first notification.
    savesBefore_ = container_.notifier(provider).mappingSaves();
    controller_ = &platform::bindController(*this, container_, provider,
                                            [this](LedgerConnectionController& shown) { show(shown); });
  }

  // False until the controller is bound. The dialog's barrier asks this to decide whether a click
  // outside may close it.
  [[nodiscard]] bool saving() const { return controller_ && controller_->busy(); }

 private:
  // Adds a label and its entry, and records the entry in entries_ so that show() can disable it
  // during a save. Two fields share the label "Tracking category name"; the key, used as widget
  // name, tells them apart.
  Gtk::Entry* addField(Gtk::Box& fields, const std::string& label, const std::string& key, const std::string& text) {
    fields.pack_start(*ledgerText(label, {.namedSize = "small", .weight = 500}), false, false);
    auto* entry = Gtk::make_managed<Gtk::Entry>();
    entry->set_name(key);
    entry->set_text(text);
    entry->set_placeholder_text(label);
    fields.pack_start(*entry, false, false);
    entries_.push_back(entry);
    return entry;
  }

  // Follows the controller: locks the form while it is busy, then either closes the dialog on a
  // new save or reports a failure. After a failure the entries are enabled again and keep what was
  // typed, since nothing here writes to them.
  void show(LedgerConnectionController& shown) {
    const bool saving = shown.busy();
    for (Gtk::Entry* entry : entries_) entry->set_sensitive(!saving);
    cancel_->set_sensitive(!saving);
    save_->set_sensitive(!saving);
    save_->setBusy(saving);
    if (shown.mappingSaves() > savesBefore_) {
      // Moved up before the close is scheduled, so a further notification arriving before the
      // dialog has gone does not complete it a second time.
      savesBefore_ = shown.mappingSaves();
      // After the notification that told it: the dialog goes with its content.
      platform::runLater(platform::widgetScope(*this), [this] { complete_(true); });
      return;
    }
    if (const std::optional<std::string> failure = shown.takeMappingFailure()) showErrorToast(*this, *failure);
  }

  // Reads the entries as they stand, without trimming or checking. The cost type values come back
  // in the order they were given, each under its original wire value.
  [[nodiscard]] LedgerMappingTexts typed() const {
    LedgerMappingTexts texts{.defaultAccountRef = account_->get_text(),
                             .defaultTaxRef = tax_->get_text(),
                             .projectTrackingName = projectName_->get_text(),
                             .projectTrackingValue = projectValue_->get_text(),
                             .costTypeTrackingName = costTypeName_->get_text()};
    for (const auto& [wire, entry] : costTypes_) texts.costTypeValues.emplace_back(wire, entry->get_text());
    return texts;
  }

  platform::ProviderContainer& container_;
  // A copy taken when the dialog was made; its settings remain the base for a save even if the
  // registry's list changes meanwhile.
  CadixFinanceLedgerConnection connection_;
  tessarel::OverlayDialogComplete<bool> complete_;
  Gtk::Entry* account_ = nullptr;
  Gtk::Entry* tax_ = nullptr;
  Gtk::Entry* projectName_ = nullptr;
  Gtk::Entry* projectValue_ = nullptr;
  Gtk::Entry* costTypeName_ = nullptr;
  // Plain pointers to managed entries, which belong to the boxes that hold them; this list only
  // pairs each with its wire value. The same entries are also in entries_.
  std::vector<std::pair<std::string, Gtk::Entry*>> costTypes_;
  std::vector<Gtk::Entry*> entries_;
  Gtk::Button* cancel_ = nullptr;
  tessarel::BusyButton* save_ = nullptr;
  LedgerConnectionController* controller_ = nullptr;
  int savesBefore_ = 0;
};

}  // namespace

// Opens the dialog and returns the future of its answer. The content is built later, inside the
// callback, so the container is captured by reference and must outlive the dialog, while the
// connection is captured by value.
platform::Future<std::optional<bool>> CadixFinanceLedgerMappingDialog::show(Gtk::Widget& context,
                                                                            platform::ProviderContainer& container,
                                                                            CadixFinanceLedgerConnection connection) {
  // A shared slot for the content pointer, needed because the barrier's rule is set before the
  // content exists. While the slot is null, dismissal is allowed.
  auto content = std::make_shared<LedgerMappingContent*>(nullptr);
  tessarel::OverlayDialogOptions options;
  // A save under way keeps the dialog open.
  options.barrierMayDismiss = [content] { return !*content || !(*content)->saving(); };
  return tessarel::showOverlayDialog<bool>(
      context,
      [&container, connection = std::move(connection),
       content](tessarel::OverlayDialogComplete<bool> complete) -> std::unique_ptr<Gtk::Widget> {
        // The lambda is not mutable, so its captured connection is const and is copied here, not
        // moved.
        auto made = std::make_unique<LedgerMappingContent>(container, connection, std::move(complete));
        *content = made.get();
        // The pointer is stored in the slot before this line because release() empties the
        // unique_ptr. From here the content is a managed widget, owned by the card, and the card
        // is owned by whoever receives the returned pointer.
        auto card = std::make_unique<tessarel::ContentCard>(*Gtk::manage(made.release()),
                                                            tessarel::ThemeStyleProvider::currentTheme());
        return card;
      },
      std::move(options));
}

}  // namespace cadix
