/*
 * Builds the accounting ledger card: the project's connections, each with a disconnect action, and
 * a form that records a new one. The constructor makes the form once and binds four providers;
 * their changes go through rebuild_ to build(), which throws the old card away and draws a new one
 * from what the container holds then. Only the form widgets are carried from one build to the
 * next, so build() has to set again whatever in them depends on rights or on a running write.
 * connect() starts the write in scope_, and its outcome decides whether the typed tenant is
 * emptied.
 */
#include "hub/features/project_hub/invoices/ledger_connect_card.h"

#include <memory>
#include <utility>
#include <vector>

#include "hub/features/project_hub/invoices/money_view_parts.h"
#include "hub/features/project_hub/invoices/project_money_rules.h"
#include "hub/providers/cadix_company_notifier.h"
#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_project_money_providers.h"
#include "hub/shared/cadix/cadix_confirm_action.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/cancellation.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;

// One text for three places: the line under the form, the form's tooltip and the reason on a
// disabled disconnect action.
constexpr const char* kDenied = "Only the company owner or an admin can connect a ledger.";
// These are both the row ids of the combo box and the provider values that connect() sends. "xero"
// must stay among them, since the constructor selects it and connect() falls back on it.
constexpr const char* kLedgerIds[] = {"xero", "qbo", "myob"};

// The tenant field is emptied only when the card is still there to show it.
Future<void> connecting(platform::CancellationToken alive, platform::ProviderContainer* container,
                        std::string projectId, std::string provider, std::string tenant,
                        std::function<void()> onConnected) {
  // The strings are parameters by value because the coroutine can go on after connect() has
  // returned. The container is only pointed to and has to outlive the write.
  Future<bool> sending = connectProjectLedger(*container, std::move(projectId), std::move(provider), std::move(tenant));
  const bool connected = co_await sending;
  // onConnected captures the card, so the token is tested after the await, right before the call.
  // A write that reports false leaves the typed tenant in place for another try.
  if (connected && !alive.isCancelled()) onConnected();
}

}  // namespace

// Makes the form and the bindings but packs nothing into the card itself; that is left to build(),
// which is reached only through rebuild_.
LedgerConnectCard::LedgerConnectCard(platform::ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), projectId_(std::move(projectId)) {
  set_name("ledger_connect_card");
  set_margin_bottom(16);
  provider_.set_name("ledger_provider");
  provider_.set_size_request(190, -1);
  // The rows come before the selection, as set_active_id() can only pick an id that is already in
  // the list.
  for (const char* id : kLedgerIds) provider_.append(id, ledgerProviderLabel(id));
  provider_.set_active_id("xero");
  tenant_.set_name("ledger_tenant");
  tenant_.set_placeholder_text("The organisation in the ledger (optional)");
  tenant_.set_tooltip_text("Tenant reference");
  connectButton_ = Gtk::make_managed<CadixButton>(
      "Connect", [this] { connect(); }, CadixButtonOptions{.kind = CadixButtonKind::primary});
  connectButton_->set_name("ledger_connect");
  auto* ledgerColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  ledgerColumn->pack_start(*moneyText("Ledger", {.points = 10, .tone = MoneyTone::muted}), Gtk::PACK_SHRINK);
  ledgerColumn->pack_start(provider_, Gtk::PACK_SHRINK);
  auto* tenantColumn = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  tenantColumn->pack_start(*moneyText("Tenant reference", {.points = 10, .tone = MoneyTone::muted}), Gtk::PACK_SHRINK);
  tenantColumn->pack_start(tenant_, Gtk::PACK_SHRINK);
  connectButton_->set_valign(Gtk::ALIGN_END);
  formRow_.pack_start(*ledgerColumn, Gtk::PACK_SHRINK);
  formRow_.pack_start(*tenantColumn, true, true);
  formRow_.pack_start(*connectButton_, Gtk::PACK_SHRINK);
  form_.pack_start(formRow_, Gtk::PACK_SHRINK);
  // A managed child of form_, which no build discards, so the pointer stays valid across rebuilds.
  denied_ = moneyText(kDenied, {.points = 10, .mono = true, .tone = MoneyTone::muted}, "ledger_connect_denied");
  form_.pack_start(*denied_, Gtk::PACK_SHRINK);
  form_.set_margin_top(12);

  // Company and role decide the rights, the writes decide the button's busy state and the
  // connections fill the list, so a change in any of the four has to redraw.
  const auto again = [this](const auto&) { rebuild_.request(); };
  platform::bindProvider(*this, container_, cadixFinanceLedgerConnectionsProvider(projectId_), again);
  platform::bindProvider(*this, container_, companyProvider, again);
  platform::bindProvider(*this, container_, companyRoleProvider, again);
  platform::bindProvider(*this, container_, cadixMoneyWritesProvider, again);
}

// In the loading and error phases form_ is left without a parent and keeps its text and choice
// until a later build reaches the data phase.
void LedgerConnectCard::build() {
  // On the first build, and after a loading or error build, form_ has no parent and there is
  // nothing to take out.
  if (Gtk::Container* parent = form_.get_parent()) parent->remove(form_);
  tessarel::discardChildren(*this);
  const bool canManage = ledgerCanManage(container_.read(companyProvider), container_.read(companyRoleProvider));
  const bool busy =
      container_.notifier(cadixMoneyWritesProvider).running(moneyWriteKey(MoneyWrite::connectLedger, projectId_));
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->pack_start(
      *moneyText("This records which ledger and tenant this project pushes bills to. It does not authorise the "
                 "ledger — that is done once for the company in Settings → Integrations, and must already be in "
                 "place or pushes fail.",
                 {.points = 12, .tone = MoneyTone::muted}),
      Gtk::PACK_SHRINK);
  const auto& list = container_.read(cadixFinanceLedgerConnectionsProvider(projectId_));
  switch (moneyListPhase(list)) {
    case MoneyListPhase::loading:
      column->pack_start(*moneyText("Reading connections…", {.tone = MoneyTone::muted}), Gtk::PACK_SHRINK);
      break;
    case MoneyListPhase::error: {
      const std::string error = tessarel::describeException(list.error()->exception).text;
      tessarel::logError("Ledger connections failed project=" + projectId_ + ": " + error);
      column->pack_start(*moneyText("Connections unavailable: " + error, {.tone = MoneyTone::muted}, "ledger_error"),
                         Gtk::PACK_SHRINK);
      break;
    }
    case MoneyListPhase::data: {
      // An empty list is still data: the sentence stands in for the rows and the form follows as
      // usual.
      if (list.value()->empty()) {
        column->pack_start(*moneyText("No ledger connected to this project.", {.tone = MoneyTone::muted}),
                           Gtk::PACK_SHRINK);
      }
      for (const CadixFinanceLedgerConnection& connection : *list.value()) {
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
        row->set_name("ledger_row_" + connection.id);
        row->pack_start(*moneyText(ledgerConnectionTitle(connection.provider, connection.tenantRef), {.points = 13}),
                        true, true);
        row->pack_start(*moneyChip({tessarel::upperText(tessarel::wireValueWords(connection.status)),
                                    connection.isConnected() ? CadixChipVariant::ok : CadixChipVariant::warn}),
                        Gtk::PACK_SHRINK);
        // The callback copies the ids instead of holding `connection`, which belongs to the
        // provider's list and may be gone by the time the user confirms. `enabled` is fixed here,
        // so a change of rights shows only with the next build.
        auto* disconnect = Gtk::make_managed<CadixConfirmAction>(
            container_,
            CadixConfirmActionOptions{
                .label = "Disconnect",
                .title = "Disconnect " + ledgerProviderLabel(connection.provider) + "?",
                .message = "Invoices stop being pushed to this ledger. Bills already in the ledger stay there — this "
                           "only removes the route.",
                .onConfirm = [&container = container_, projectId = projectId_,
                              id = connection.id] { return disconnectProjectLedger(container, projectId, id); },
                .cancelLabel = "Stay connected",
                .successToast = "Ledger disconnected",
                .enabled = canManage,
                .disabledReason = kDenied});
        disconnect->set_name("ledger_disconnect_" + connection.id);
        row->pack_start(*disconnect, Gtk::PACK_SHRINK);
        column->pack_start(*row, Gtk::PACK_SHRINK);
      }
      // Rights gate all three controls, but only the button waits for a running write: an owner
      // who has just pressed it can still edit both fields while it reads "Connecting…".
      provider_.set_sensitive(canManage);
      tenant_.set_sensitive(canManage);
      connectButton_->setText(busy ? "Connecting…" : "Connect");
      connectButton_->setEnabled(canManage && !busy);
      denied_->set_visible(!canManage);
      // Makes the show_all() at the end skip this label, which would otherwise appear for those
      // who may connect too.
      denied_->set_no_show_all(true);
      // form_ outlives the build, so a tooltip set while the right was lacking has to be taken off
      // again.
      if (canManage) {
        form_.set_has_tooltip(false);
      } else {
        form_.set_tooltip_text(kDenied);
      }
      column->pack_start(form_, Gtk::PACK_SHRINK);
      break;
    }
  }
  auto* card = Gtk::make_managed<CadixCard>(
      *column,
      CadixCardOptions{.title = "Accounting ledger", .trailing = {moneyChip({"PUSH TARGET", CadixChipVariant::mute})}});
  pack_start(*card, true, true);
  show_all();
}

// Sends the form's present values. It relies on build() to keep the button off without the right
// or during a running write.
void LedgerConnectCard::connect() {
  // The id is empty when no row is selected, and "xero" is then sent; an empty tenant is passed on
  // as it is.
  const std::string provider = provider_.get_active_id();
  platform::spawn(scope_, connecting(scope_.token(), &container_, projectId_, provider.empty() ? "xero" : provider,
                                     tenant_.get_text(), [this] { tenant_.set_text(""); }));
}

}  // namespace cadix
