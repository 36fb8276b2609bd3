/*
 * Draws a project's retentions and claims in one card and starts the four money writes that belong
 * to them. Changes in the lists, the money state or the running writes all lead to one coalesced
 * build(), which remakes the whole card. The two list parts are built independently, so one can
 * show an error while the other shows rows. A button spawns askThenRun on the card's scope, which
 * waits for an amount and then for the write, while the writes provider drives the buttons'
 * enabled state through further rebuilds.
 */
#include "hub/features/project_hub/invoices/retentions_claims_card.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "hub/features/project_hub/invoices/money_amount_dialog.h"
#include "hub/features/project_hub/invoices/money_view_parts.h"
#include "hub/features/project_hub/invoices/project_money_rules.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_project_money_providers.h"
#include "hub/providers/panel_controller.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/async/cancellation.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/icon_button.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::Future;
using platform::ProviderContainer;

// Asks for the amount, then hands it to the flow; nothing is sent for a cancelled or refused amount.
Future<void> askThenRun(Gtk::Widget* context, ProviderContainer* container, MoneyAmountDialogOptions options,
                        std::function<Future<void>(std::int64_t)> write) {
  // `options` and `write` are taken by value so that they live in the coroutine frame. `write` in
  // particular must last until its future is done, because its captures are used by the running
  // flow. `context` and `container` are plain pointers, so the caller keeps them alive.
  Future<std::optional<std::int64_t>> asking = promptAmountCents(*context, *container, std::move(options));
  const std::optional<std::int64_t> cents = co_await asking;
  // This tests whether there is an amount, not its size. An empty optional ends the flow here,
  // while an entered 0 would go on to `write` as 0 cents.
  if (!cents) co_return;
  Future<void> writing = write(*cents);
  co_await writing;
}

// Returns a managed button, owned by the box it is packed into. `enabled` is applied once, so a
// later change of state reaches the button only through a rebuild that makes a new one.
Gtk::Button* iconAction(const char* icon, const char* tooltip, const std::string& name, bool enabled,
                        std::function<void()> pressed) {
  auto* button = Gtk::make_managed<Gtk::Button>();
  button->set_image_from_icon_name(icon, Gtk::ICON_SIZE_SMALL_TOOLBAR);
  button->set_relief(Gtk::RELIEF_NONE);
  tessarel::nameIconControl(*button, tooltip);
  button->set_name(name);
  // Keeps the button at its own height instead of filling a row that may hold two lines of text.
  button->set_valign(Gtk::ALIGN_CENTER);
  button->set_sensitive(enabled);
  button->signal_clicked().connect(std::move(pressed));
  return button;
}

// Gives the currency as a copy, or nothing while the money state is absent or failed. The error is
// tested as well as the value, so a value kept beside an error does not count. Rows are drawn
// either way, with amounts formatted without a currency until a rebuild finds one.
std::optional<std::string> cardCurrency(ProviderContainer& container, const std::string& projectId) {
  const auto& money = container.read(cadixFinanceMoneyStateProvider(projectId));
  if (money.hasError() || !money.value()) return std::nullopt;
  return money.value()->currency;
}

}  // namespace

// `projectId` has been moved from by the time the body runs, so the provider keys use
// `projectId_`.
RetentionsClaimsCard::RetentionsClaimsCard(ProviderContainer& container, std::string projectId)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), projectId_(std::move(projectId)) {
  set_name("retentions_claims_card");
  set_margin_bottom(16);
  const auto again = [this](const auto&) { rebuild_.request(); };
  platform::bindProvider(*this, container_, cadixProjectRetentionsProvider(projectId_), again);
  platform::bindProvider(*this, container_, cadixProjectClaimsProvider(projectId_), again);
  platform::bindProvider(*this, container_, cadixFinanceMoneyStateProvider(projectId_), again);
  // This binding is what turns buttons off and on again: build() asks running() for each of them,
  // and without it a button would keep the state it was made with. The provider takes no project
  // id, unlike the three above.
  platform::bindProvider(*this, container_, cadixMoneyWritesProvider, again);
}

// The key joins the kind of write with an id. Holding a retention and creating a claim use the
// project id, so each has one switch for the card. Releasing and certifying use the row's own id,
// so a release running on one retention leaves the buttons of the others enabled.
bool RetentionsClaimsCard::running(MoneyWrite write, const std::string& id) {
  return container_.notifier(cadixMoneyWritesProvider).running(moneyWriteKey(write, id));
}

void RetentionsClaimsCard::build() {
  // Destroys the old buttons along with their click handlers, possibly while a flow they started
  // is still waiting. That flow must therefore own its data and not lean on the button.
  tessarel::discardChildren(*this);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  column->pack_start(*moneyCaption("RETENTIONS HELD"), Gtk::PACK_SHRINK);
  column->pack_start(*retentionsPart(), Gtk::PACK_SHRINK);
  Gtk::Label* claims = moneyCaption("CLAIMS");
  claims->set_margin_top(12);
  column->pack_start(*claims, Gtk::PACK_SHRINK);
  column->pack_start(*claimsPart(), Gtk::PACK_SHRINK);

  // The dialog gets the card as its context and not the button, because the card survives a
  // rebuild and the button does not. The write closure takes the project id by value and the
  // container by reference, so it needs neither the button nor the card's members when it runs.
  auto* hold = Gtk::make_managed<CadixButton>(
      "Hold retention",
      [this] {
        platform::spawn(scope_, askThenRun(this, &container_, {.title = "Hold retention", .confirmLabel = "Hold"},
                                           [&container = container_, projectId = projectId_](std::int64_t cents) {
                                             return holdProjectRetention(container, projectId, cents);
                                           }));
      },
      CadixButtonOptions{.enabled = !running(MoneyWrite::holdRetention, projectId_)});
  hold->set_name("retention_hold");
  // As with holding a retention, no initial amount is given, since a new claim has no earlier
  // figure to start from. Releasing and certifying do pass one.
  auto* claim = Gtk::make_managed<CadixButton>(
      "New claim",
      [this] {
        platform::spawn(scope_, askThenRun(this, &container_, {.title = "New progress claim", .confirmLabel = "Create"},
                                           [&container = container_, projectId = projectId_](std::int64_t cents) {
                                             return createProjectClaim(container, projectId, cents);
                                           }));
      },
      CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = !running(MoneyWrite::createClaim, projectId_)});
  claim->set_name("claim_new");
  auto* card = Gtk::make_managed<CadixCard>(
      *column, CadixCardOptions{.title = "Retentions & claims",
                                .trailing = {moneyChip({"SLOW MONEY", CadixChipVariant::mute}), hold, claim}});
  pack_start(*card, true, true);
  show_all();
}

// Returns one managed widget for the caller to pack, never null: a ring, an error text, an empty
// text or the rows. The list's value is touched only once its phase is data.
Gtk::Widget* RetentionsClaimsCard::retentionsPart() {
  const auto& list = container_.read(cadixProjectRetentionsProvider(projectId_));
  switch (moneyListPhase(list)) {
    case MoneyListPhase::loading:
      return moneyRing(18, 8);
    case MoneyListPhase::error: {
      const std::string error = tessarel::describeException(list.error()->exception).text;
      tessarel::logError("Retention load failed project=" + projectId_ + ": " + error);
      return moneyText("Retentions unavailable: " + error, {.tone = MoneyTone::muted}, "retentions_error");
    }
    case MoneyListPhase::data:
      break;
  }
  const std::optional<std::string> code = cardCurrency(container_, projectId_);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  for (const CadixFinanceRetention& retention : *list.value()) {
    // Settled retentions get no row: an outstanding amount of 0 or less is skipped, while 1 cent
    // is enough to be listed.
    if (retention.outstanding <= 0) continue;
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->set_margin_top(5);
    row->set_margin_bottom(5);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    // The optional is tested before its text, so it is never dereferenced while absent. A missing
    // number and an empty one both fall back to the plain label.
    const bool fromInvoice = retention.sourceInvoiceNumber && !retention.sourceInvoiceNumber->empty();
    names->pack_start(*moneyText(fromInvoice ? "From " + *retention.sourceInvoiceNumber : "Retention held", {}),
                      Gtk::PACK_SHRINK);
    if (retention.releaseTrigger && !retention.releaseTrigger->empty()) {
      names->pack_start(*moneyText(*retention.releaseTrigger, {.points = 10, .mono = true, .tone = MoneyTone::muted}),
                        Gtk::PACK_SHRINK);
    }
    row->pack_start(*names, true, true);
    Gtk::Label* amount =
        moneyText(tessarel::Money::format(retention.outstanding, code), {.points = 13, .weight = 600, .mono = true},
                  "retention_outstanding_" + retention.id);
    amount->set_margin_end(10);
    row->pack_start(*amount, Gtk::PACK_SHRINK);
    row->pack_start(*moneyChip(agingChip(retention.agingDays)), Gtk::PACK_SHRINK);
    // The handler holds a copy of the whole retention, as the loop variable refers into a list
    // that may be replaced before the click. The dialog starts at the outstanding amount, so
    // 125000 outstanding is offered as 125000 cents, but what is sent is the amount the dialog
    // returns.
    row->pack_start(
        *iconAction(
            "changes-allow-symbolic", "Release retention", "retention_release_" + retention.id,
            !running(MoneyWrite::releaseRetention, retention.id),
            [this, retention] {
              platform::spawn(
                  scope_,
                  askThenRun(
                      this, &container_,
                      {.title = "Release retention", .confirmLabel = "Release", .initialCents = retention.outstanding},
                      [&container = container_, projectId = projectId_, id = retention.id](std::int64_t cents) {
                        return releaseProjectRetention(container, projectId, id, cents);
                      }));
            }),
        Gtk::PACK_SHRINK);
    // The row's handler carries only the id, and the inspector is opened with that and the project
    // id.
    rows->pack_start(
        *moneyTapRow(
            *row,
            [this, id = retention.id] {
              container_.notifier(panelControllerProvider).open(std::make_shared<RetentionInspector>(id, projectId_));
            },
            "retention_row_" + retention.id),
        Gtk::PACK_SHRINK);
  }
  // The check is on the rows and not on the list, because the loop skips settled retentions. A
  // list of three retentions with 0 outstanding each is not empty, yet it must show this text. The
  // unused `rows` box is never packed.
  if (rows->get_children().empty()) {
    return moneyText("No outstanding retentions.", {.tone = MoneyTone::muted}, "retentions_empty");
  }
  return rows;
}

// Works like retentionsPart() and also never returns null, but every claim gets a row, whatever
// its status.
Gtk::Widget* RetentionsClaimsCard::claimsPart() {
  const auto& list = container_.read(cadixProjectClaimsProvider(projectId_));
  switch (moneyListPhase(list)) {
    case MoneyListPhase::loading:
      return moneyRing(18, 8);
    case MoneyListPhase::error: {
      const std::string error = tessarel::describeException(list.error()->exception).text;
      tessarel::logError("Claim load failed project=" + projectId_ + ": " + error);
      return moneyText("Claims unavailable: " + error, {.tone = MoneyTone::muted}, "claims_error");
    }
    case MoneyListPhase::data:
      break;
  }
  // Nothing is filtered out below, so an empty list is the only way to have no rows, and it can be
  // settled before any box is made.
  if (list.value()->empty()) return moneyText("No claims on this project.", {.tone = MoneyTone::muted}, "claims_empty");
  const std::optional<std::string> code = cardCurrency(container_, projectId_);
  auto* rows = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  for (const CadixFinanceClaim& claim : *list.value()) {
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
    row->set_margin_top(5);
    row->set_margin_bottom(5);
    auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    // An absent name and an empty one are treated alike, and the row is then titled "Claim".
    const bool named = claim.subcontractorName && !claim.subcontractorName->empty();
    names->pack_start(*moneyText(named ? *claim.subcontractorName : "Claim", {}), Gtk::PACK_SHRINK);
    if (claim.paymentScheduleDueAt) {
      names->pack_start(*moneyText("due " + projectMoneyDate(*claim.paymentScheduleDueAt),
                                   {.points = 10, .mono = true, .tone = MoneyTone::muted}),
                        Gtk::PACK_SHRINK);
    }
    row->pack_start(*names, true, true);
    Gtk::Label* amount = moneyText(tessarel::Money::format(claim.claimedAmount, code),
                                   {.points = 13, .weight = 600, .mono = true}, "claim_amount_" + claim.id);
    amount->set_margin_end(10);
    row->pack_start(*amount, Gtk::PACK_SHRINK);
    // Read once and used for both the chip and the button, so a row cannot say it is certified and
    // still offer to certify.
    const bool certified = claim.isCertified();
    row->pack_start(*moneyChip(certified ? CadixChipLook{"CERTIFIED", CadixChipVariant::ok}
                                         : CadixChipLook{tessarel::upperText(tessarel::wireValueWords(claim.status)),
                                                         CadixChipVariant::warn}),
                    Gtk::PACK_SHRINK);
    // A certified claim has no button at all, whereas a claim whose certification is running keeps
    // a disabled one. The claim is captured by copy for use after the list has changed, and its
    // claimed amount is the dialog's starting figure.
    if (!certified) {
      row->pack_start(*iconAction("emblem-ok-symbolic", "Certify claim", "claim_certify_" + claim.id,
                                  !running(MoneyWrite::certifyClaim, claim.id),
                                  [this, claim] {
                                    platform::spawn(scope_, askThenRun(this, &container_,
                                                                       {.title = "Certify progress claim",
                                                                        .confirmLabel = "Certify",
                                                                        .initialCents = claim.claimedAmount},
                                                                       [&container = container_, projectId = projectId_,
                                                                        id = claim.id](std::int64_t cents) {
                                                                         return certifyProjectClaim(
                                                                             container, projectId, id, cents);
                                                                       }));
                                  }),
                      Gtk::PACK_SHRINK);
    }
    rows->pack_start(
        *moneyTapRow(
            *row,
            [this, id = claim.id] {
              container_.notifier(panelControllerProvider).open(std::make_shared<ClaimInspector>(id, projectId_));
            },
            "claim_row_" + claim.id),
        Gtk::PACK_SHRINK);
  }
  return rows;
}

}  // namespace cadix
