/*
 * Shows one progress claim or one retention in full, picked by id from its project's list. Both
 * bodies work alike: the constructor binds the list and the project's money state, a change in
 * either asks rebuild_ for a build(), and build() clears the body and draws it again from the
 * container. recordOrNotice() either finds the record or leaves a ring or a notice in its place,
 * so the layout code runs only for a record that exists. The money state supplies nothing but the
 * currency, and its loading or failure does not hold the record back.
 */
#include "hub/features/project_hub/invoices/money_record_panels.h"

#include <gtkmm/label.h>
#include <gtkmm/separator.h>

#include <algorithm>
#include <optional>
#include <utility>

#include "hub/features/project_hub/invoices/money_view_parts.h"
#include "hub/features/project_hub/invoices/project_money_rules.h"
#include "hub/models/panel_request.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/providers/cadix_project_money_providers.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/model_text.h"
#include "shared/src/models/money.h"
#include "shared/src/widgets/box_children.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using platform::ProviderContainer;

// The wording that differs between the two inspectors, so that recordOrNotice() can serve both.
// logLine and unavailable are prefixes: the id or the error text is joined straight on, so they
// must keep their closing "=" and ": ".
struct InspectorTexts {
  const char* noProject;
  const char* logLine;
  const char* unavailable;
  const char* gone;
  const char* noticeName;
};

// Filled by position. All five members have the same type, so a swapped pair would still compile;
// keep to the order of the struct.
constexpr InspectorTexts kClaimTexts{
    "This claim link carries no project, so the record cannot be loaded. Open it from the project’s Invoices section.",
    "Claim inspector load failed claim=", "Claim unavailable: ", "This claim is no longer on the project.",
    "claim_inspector_notice"};
constexpr InspectorTexts kRetentionTexts{
    "This retention link carries no project, so the record cannot be loaded. Open it from the project’s Invoices "
    "section.",
    "Retention inspector load failed retention=", "Retention unavailable: ",
    "This retention is no longer on the project.", "retention_inspector_notice"};

// None while the money state is loading or has failed. The amounts are then formatted without a
// code, and the binding on the money state has them drawn again when it changes.
std::optional<std::string> inspectorCurrency(ProviderContainer& container, const std::string& projectId) {
  const auto& money = container.read(cadixFinanceMoneyStateProvider(projectId));
  // A failed state gives no currency, whatever value() may hold beside the error.
  if (money.hasError() || !money.value()) return std::nullopt;
  return money.value()->currency;
}

// The record of `id` in the list's data, after the ring, the failure or the "no longer" notice have had their turn;
// null when one of them was shown.
template <class Record>
const Record* recordOrNotice(Gtk::Box& body, const platform::AsyncValue<std::vector<Record>>& list,
                             const std::string& id, const InspectorTexts& texts) {
  // The ring and the notices go straight into `body`, which the caller has just cleared.
  switch (moneyListPhase(list)) {
    case MoneyListPhase::loading:
      body.pack_start(*moneyRing(22, 20), Gtk::PACK_SHRINK);
      return nullptr;
    case MoneyListPhase::error: {
      const std::string error = tessarel::describeException(list.error()->exception).text;
      // The id goes to the log only, the error text to both. For a claim "c7" the line starts
      // "Claim inspector load failed claim=c7: ".
      tessarel::logError(texts.logLine + id + ": " + error);
      body.pack_start(*moneyNotice(texts.unavailable + error, texts.noticeName), Gtk::PACK_SHRINK);
      return nullptr;
    }
    case MoneyListPhase::data:
      break;
  }
  // Only the data phase gets this far, so the list has a value. The first record with the id is
  // taken.
  const auto found = std::ranges::find(*list.value(), id, &Record::id);
  // Points into the list's own vector, so it is for use within the same build and not to be
  // stored.
  if (found != list.value()->end()) return &*found;
  body.pack_start(*moneyNotice(texts.gone, texts.noticeName), Gtk::PACK_SHRINK);
  return nullptr;
}

// Starts a detail view: the caption, then the title with `trailing` at its end. The column comes
// back without a parent; the caller adds its sections and packs it.
Gtk::Box* detailColumn(const char* caption, const std::string& title, Gtk::Widget& trailing) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_margin_top(16);
  column->set_margin_bottom(16);
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->pack_start(*moneyCaption(caption), Gtk::PACK_SHRINK);
  auto* head = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  head->set_margin_top(4);
  head->pack_start(*moneyText(title, {.points = 16, .weight = 500}, "money_inspector_title"), true, true);
  // Keeps the chip level with the first line when a long title wraps.
  trailing.set_valign(Gtk::ALIGN_START);
  head->pack_start(trailing, Gtk::PACK_SHRINK);
  column->pack_start(*head, Gtk::PACK_SHRINK);
  return column;
}

// One line of a figures box. `emphasised` marks the leading figure, 14 points at weight 700
// against 12.5 at 500. The row and its amount get separate names, such as "claim_claimed" and
// "claim_claimed_amount".
Gtk::Widget* amountRow(const std::string& label, const std::string& amount, MoneyTone tone, bool emphasised,
                       const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_name(name);
  row->set_margin_top(2);
  row->set_margin_bottom(2);
  row->pack_start(*moneyText(label, {.points = 10, .mono = true, .tone = MoneyTone::muted}), true, true);
  Gtk::Label* value = moneyText(
      amount, {.points = emphasised ? 14.0 : 12.5, .weight = emphasised ? 700 : 500, .mono = true, .tone = tone},
      name + "_amount");
  // Overrides the left alignment that moneyText() sets, so that the amounts end at the same edge.
  value->set_xalign(1);
  row->pack_start(*value, Gtk::PACK_SHRINK);
  return row;
}

Gtk::Widget* amountDivider() {
  auto* divider = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  divider->set_margin_top(6);
  divider->set_margin_bottom(6);
  return divider;
}

// A label and value pair for facts that are not amounts; the value takes the spare width and wraps
// within it.
Gtk::Widget* factRow(const std::string& label, const std::string& value, const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  row->set_name(name);
  row->set_margin_top(3);
  row->set_margin_bottom(3);
  Gtk::Label* key = moneyText(label, {.points = 10, .mono = true, .tone = MoneyTone::muted});
  // A shared minimum width lets the values of successive rows start at the same place.
  key->set_size_request(120, -1);
  key->set_valign(Gtk::ALIGN_START);
  row->pack_start(*key, Gtk::PACK_SHRINK);
  row->pack_start(*moneyText(value, {.points = 13}, name + "_value"), true, true);
  return row;
}

}  // namespace

// `request` is read here and again in each build, so it must not be null.
ClaimInspectorBody::ClaimInspectorBody(ProviderContainer& container, std::shared_ptr<const ClaimInspector> request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), request_(std::move(request)) {
  set_name("ClaimInspectorBody");
  // Without a project there is no list to bind. Returning before the bindings also means that
  // nothing asks for a rebuild, so the notice stays.
  if (request_->projectId.empty()) {
    pack_start(*moneyNotice(kClaimTexts.noProject, kClaimTexts.noticeName), Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  const auto again = [this](const auto&) { rebuild_.request(); };
  platform::bindProvider(*this, container_, cadixProjectClaimsProvider(request_->projectId), again);
  // Bound for the currency alone: the amounts have to be formatted again when it arrives or
  // changes.
  platform::bindProvider(*this, container_, cadixFinanceMoneyStateProvider(request_->projectId), again);
}

void ClaimInspectorBody::build() {
  tessarel::discardChildren(*this);
  const CadixFinanceClaim* claim = recordOrNotice(
      *this, container_.read(cadixProjectClaimsProvider(request_->projectId)), request_->claimId, kClaimTexts);
  if (claim) {
    const std::optional<std::string> code = inspectorCurrency(container_, request_->projectId);
    // One flag drives both the chip and the tone of the certified amount, so the two agree. Any
    // other status is shown in its own words with the warning look.
    const bool certified = claim->isCertified();
    // Present but empty counts as missing, here and for the invoice number below; it would
    // otherwise leave a blank title or a bare "INVOICE " chip.
    const bool named = claim->subcontractorName && !claim->subcontractorName->empty();
    Gtk::Box* column =
        detailColumn("PROGRESS CLAIM", named ? *claim->subcontractorName : "Progress claim",
                     *moneyChip(certified ? CadixChipLook{"CERTIFIED", CadixChipVariant::ok}
                                          : CadixChipLook{tessarel::upperText(tessarel::wireValueWords(claim->status)),
                                                          CadixChipVariant::warn}));
    auto* chips = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    chips->set_margin_top(8);
    if (claim->invoiceNumber && !claim->invoiceNumber->empty()) {
      chips->pack_start(*moneyChip({"INVOICE " + *claim->invoiceNumber, CadixChipVariant::mute}), false, false);
    }
    if (claim->paymentScheduleDueAt) {
      chips->pack_start(*moneyChip({"DUE " + tessarel::upperText(projectMoneyDate(*claim->paymentScheduleDueAt)),
                                    CadixChipVariant::mute}),
                        false, false);
    }
    // Packed even when neither chip applies; the row is then simply empty.
    column->pack_start(*chips, Gtk::PACK_SHRINK);
    auto* amounts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    // `code` is captured by reference, so the lambda must not outlive this build.
    const auto money = [&code](std::int64_t cents) { return tessarel::Money::format(cents, code); };
    amounts->pack_start(*amountRow("CLAIMED", money(claim->claimedAmount), MoneyTone::onSurface, true, "claim_claimed"),
                        Gtk::PACK_SHRINK);
    // Shown whatever the status is; only the green tone waits for the certification.
    amounts->pack_start(*amountRow("CERTIFIED", money(claim->certifiedAmount),
                                   certified ? MoneyTone::green : MoneyTone::onSurface, false, "claim_certified"),
                        Gtk::PACK_SHRINK);
    amounts->pack_start(*amountDivider(), Gtk::PACK_SHRINK);
    amounts->pack_start(
        *amountRow("RETENTION HELD", money(claim->retentionHeld), MoneyTone::onSurface, false, "claim_retention"),
        Gtk::PACK_SHRINK);
    amounts->pack_start(*amountRow("VARIATION ADJUSTMENT", signedMoneyText(claim->variationAdjustment, code),
                                   MoneyTone::onSurface, false, "claim_variation"),
                        Gtk::PACK_SHRINK);
    // moneyFilledBox() sets the margins of `amounts` itself, so the gap to the chips goes on the
    // box it returns.
    Gtk::Widget* box = moneyFilledBox(*amounts, 10);
    box->set_margin_top(12);
    column->pack_start(*box, Gtk::PACK_SHRINK);
    pack_start(*column, Gtk::PACK_SHRINK);
  }
  // Needed without a record too, since recordOrNotice() packs its ring or notice without showing
  // it.
  show_all();
}

// Takes the same steps as the claim's constructor, over the retentions; `request` must not be null
// here either.
RetentionInspectorBody::RetentionInspectorBody(ProviderContainer& container,
                                               std::shared_ptr<const RetentionInspector> request)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container), request_(std::move(request)) {
  set_name("RetentionInspectorBody");
  if (request_->projectId.empty()) {
    pack_start(*moneyNotice(kRetentionTexts.noProject, kRetentionTexts.noticeName), Gtk::PACK_SHRINK);
    show_all();
    return;
  }
  const auto again = [this](const auto&) { rebuild_.request(); };
  platform::bindProvider(*this, container_, cadixProjectRetentionsProvider(request_->projectId), again);
  platform::bindProvider(*this, container_, cadixFinanceMoneyStateProvider(request_->projectId), again);
}

// Follows the claim's build(), with a list of facts below the figures in place of the chips above
// them.
void RetentionInspectorBody::build() {
  tessarel::discardChildren(*this);
  const CadixFinanceRetention* retention =
      recordOrNotice(*this, container_.read(cadixProjectRetentionsProvider(request_->projectId)), request_->retentionId,
                     kRetentionTexts);
  if (retention) {
    const std::optional<std::string> code = inspectorCurrency(container_, request_->projectId);
    // A source invoice "INV-7" gives the title "From INV-7"; a missing or empty number gives
    // "Retention held".
    const bool fromInvoice = retention->sourceInvoiceNumber && !retention->sourceInvoiceNumber->empty();
    Gtk::Box* column =
        detailColumn("RETENTION", fromInvoice ? "From " + *retention->sourceInvoiceNumber : "Retention held",
                     *moneyChip(agingChip(retention->agingDays)));
    auto* amounts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    const auto money = [&code](std::int64_t cents) { return tessarel::Money::format(cents, code); };
    amounts->pack_start(*amountRow("HELD", money(retention->heldAmount), MoneyTone::onSurface, false, "retention_held"),
                        Gtk::PACK_SHRINK);
    amounts->pack_start(
        *amountRow("RELEASED", money(retention->releasedAmount), MoneyTone::onSurface, false, "retention_released"),
        Gtk::PACK_SHRINK);
    amounts->pack_start(*amountDivider(), Gtk::PACK_SHRINK);
    // The record's own figure, not worked out here from the two above. At zero or below it turns
    // green: 0 is green, 12500 cents are amber.
    amounts->pack_start(
        *amountRow("OUTSTANDING", money(retention->outstanding),
                   retention->outstanding <= 0 ? MoneyTone::green : MoneyTone::amber, true, "retention_outstanding"),
        Gtk::PACK_SHRINK);
    Gtk::Widget* box = moneyFilledBox(*amounts, 10);
    box->set_margin_top(12);
    column->pack_start(*box, Gtk::PACK_SHRINK);
    auto* facts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
    facts->set_margin_top(12);
    // A fact without a value gets no row, and an empty trigger counts as having none.
    if (retention->releaseTrigger && !retention->releaseTrigger->empty()) {
      facts->pack_start(*factRow("RELEASE TRIGGER", *retention->releaseTrigger, "retention_fact_trigger"),
                        Gtk::PACK_SHRINK);
    }
    if (retention->dueAt) {
      facts->pack_start(*factRow("DUE", projectMoneyDate(*retention->dueAt), "retention_fact_due"), Gtk::PACK_SHRINK);
    }
    if (retention->releasedAt) {
      facts->pack_start(*factRow("RELEASED", projectMoneyDate(*retention->releasedAt), "retention_fact_released"),
                        Gtk::PACK_SHRINK);
    }
    // Has no condition, so the facts box holds at least this row. The chip beside the title is
    // made from the same number of days.
    facts->pack_start(*factRow("AGING", std::to_string(retention->agingDays) + " days", "retention_fact_aging"),
                      Gtk::PACK_SHRINK);
    column->pack_start(*facts, Gtk::PACK_SHRINK);
    pack_start(*column, Gtk::PACK_SHRINK);
  }
  show_all();
}

}  // namespace cadix
