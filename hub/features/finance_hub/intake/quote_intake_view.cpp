/*
 * Lists quote proposals as cards that can be approved, adjusted, rejected or opened in a panel,
 * with recently decided ones above them offering undo. Both the queue provider and the controller
 * request a rebuild when they change, and rebuild() then recreates every card from their current
 * state. Clicks go to the controller and do not edit cards directly. What must outlive a rebuild,
 * the adjust field and whether it is open, is kept per proposal id in cards_, outside the widgets
 * that are thrown away.
 */
#include "hub/features/finance_hub/intake/quote_intake_view.h"

#include <gtkmm/label.h>

#include <set>
#include <utility>
#include <vector>

#include "hub/models/panel_request.h"
#include "hub/models/proposals/proposal_review_rules.h"
#include "hub/models/proposals/quote_intake_rules.h"
#include "hub/providers/panel_controller.h"
#include "hub/providers/quote_intake_queue_provider.h"
#include "hub/providers/receivables_controller.h"
#include "hub/shared/cadix/cadix_gesture_group.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "hub/shared/cadix/cadix_proposal_card.h"
#include "hub/shared/cadix/cadix_view_frame.h"
#include "hub/shared/cadix/finance_holder_placeholder.h"
#include "hub/shared/cadix/finance_markup.h"
#include "platform/async/clock.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/model_text.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

namespace platform = tessarel::platform;
using tessarel::ThemeData;

constexpr const char* kLede =
    "Proposals the model has written against estimating and quote lines across every project. Approve to set the "
    "value, adjust to set your own, intercept for the full picture before you decide.";

// Shared base for the text on the cards: left-aligned and wrapping. The text is produced by a
// callback that receives the theme, so colours and sizes are never fixed at the call site.
Gtk::Label* intakeLabel(const std::string& name, std::function<std::string(const ThemeData&)> markup) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, std::move(markup));
  label->set_xalign(0);
  label->set_line_wrap(true);
  return label;
}

Gtk::Label* intakeTitle(const QuoteIntakeItem& item) {
  // The lambda captures the finished string by value, since it can run after the item it came from
  // is gone.
  const std::string title = intakeCardTitle(item.projectName, item.proposal.field);
  return intakeLabel("intake_card_title", [title](const ThemeData& theme) {
    return financeTextMarkup(title, theme.colorScheme.onSurface, theme.textTheme.titleSmall.fontSize, 600);
  });
}

tessarel::DateTime intakeNowUtc() {
  // The clock counts milliseconds and the date type takes microseconds, hence the factor: 1,500 ms
  // becomes 1,500,000.
  return tessarel::DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true);
}

}  // namespace

QuoteIntakeView::QuoteIntakeView(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("QuoteIntakeView");
  // The controller has to be bound before the first rebuild(), which dereferences controller_ for
  // the pending and decided lists. The callback only requests a rebuild, so a button handler is
  // not asked to tear down its own card in the middle of a click.
  controller_ = &platform::bindController(*this, container_, quoteIntakeControllerProvider,
                                          [this](QuoteIntakeController&) { rebuildLater_.request(); });
  holder_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  auto* frame = Gtk::make_managed<CadixViewFrame>(CadixViewFrameOptions{.eyebrow = "Section 03 \u2014 Quote intake",
                                                                        .title = "Drafts waiting on your decision",
                                                                        .lede = kLede,
                                                                        .child = holder_});
  pack_start(*frame, true, true);
  // Bound to the holder, so it must come after holder_ is created. Queue changes and controller
  // changes share one rebuild request.
  platform::bindProvider(*holder_, container_, quoteIntakeQueueProvider,
                         [this](const auto&) { rebuildLater_.request(); });
  // Fills the holder directly the first time, without waiting for a change to be announced.
  rebuild();
  frame->show_all();
}

// The entries belong to cards_ and not to the rows that display them, so they are destroyed here
// while the surrounding widgets still exist.
QuoteIntakeView::~QuoteIntakeView() { cards_.clear(); }

// Rebuilds the whole list in a fixed order: detach the kept entries, destroy the old cards, read
// the queue, drop stale card state, then build new cards. The entries come back in intakeCard()
// with their text intact.
void QuoteIntakeView::rebuild() {
  for (auto& [id, state] : cards_) {
    // An entry still inside its row would be destroyed along with that row by the next step,
    // leaving cards_ owning a dead widget and losing what the user typed. A card that was never
    // opened for adjustment has no entry, and a detached entry has no parent; both are skipped.
    if (Gtk::Container* parent = state.entry ? state.entry->get_parent() : nullptr) parent->remove(*state.entry);
  }
  tessarel::discardChildren(*holder_);
  const auto& queue = container_.read(quoteIntakeQueueProvider);
  Gtk::Widget* placeholder =
      financeHolderPlaceholder(queue, "The intake queue could not be loaded: ", "Loading the queue",
                               [this] { container_.invalidate(quoteIntakeQueueProvider); });
  // A placeholder stands for a queue with nothing to list yet, and the dereference of
  // queue.value() below relies on this return. Because it comes before the pruning of cards_,
  // typed figures survive a reload or a failed load and reappear once the queue is back.
  if (placeholder) {
    holder_->pack_start(*placeholder, false, false);
    placeholder->show_all();
    return;
  }
  const std::vector<QuoteIntakeItem> pending = controller_->pending(*queue.value());
  const std::vector<QuoteIntakeDecision> decided = controller_->decided();
  // A card's field and open state go with its proposal once that is no longer pending.
  std::set<std::string> pendingIds;
  for (const QuoteIntakeItem& item : pending) pendingIds.insert(item.proposal.id);
  // With A and B pending and state held for A and C, C's state is erased and A's is kept. This has
  // to follow the destruction of the old cards, whose "Set this value" handlers hold raw pointers
  // to these entries.
  std::erase_if(cards_, [&pendingIds](const auto& entry) { return !pendingIds.contains(entry.first); });
  // Both lists must be empty. With nothing pending but one decision still listed, its card has to
  // stay so that it can be undone or dismissed.
  if (pending.empty() && decided.empty()) {
    auto* empty = Gtk::make_managed<CadixHubEmpty>(
        "No drafts waiting \u2014 the model has nothing for you.",
        "When a quote or estimating line is drafted a proposal lands here for your decision.");
    holder_->pack_start(*empty, false, false);
    empty->show_all();
    return;
  }
  // Decisions are packed first, so they sit above the proposals that still wait.
  for (const QuoteIntakeDecision& decision : decided) holder_->pack_start(*decidedCard(decision), false, false);
  for (const QuoteIntakeItem& item : pending) holder_->pack_start(*intakeCard(item), false, false);
  holder_->show_all();
}

// Builds one pending card from top to bottom: heading, value, optional notes, adjust row,
// gestures. It runs again on every rebuild, so anything set on these widgets alone is lost;
// lasting state belongs in CardState or the controller.
Gtk::Widget* QuoteIntakeView::intakeCard(const QuoteIntakeItem& item) {
  const Proposal& proposal = item.proposal;
  // Creates the state on first sight of a proposal; later rebuilds find the same one under its id.
  CardState& state = cards_[proposal.id];
  const bool busy = controller_->busy(proposal.id);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->set_margin_top(14);
  column->set_margin_bottom(14);

  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  heading->pack_start(*intakeTitle(item), true, true);
  // Line items are the ordinary subject and go unmarked; a chip appears only for some other,
  // non-empty type.
  if (!proposal.subjectType.empty() && proposal.subjectType != "LINE_ITEM") {
    auto* subject = Gtk::make_managed<CadixChip>(proposal.subjectType, CadixChipVariant::mute);
    subject->set_valign(Gtk::ALIGN_CENTER);
    heading->pack_start(*subject, false, false);
  }
  auto* proposed = Gtk::make_managed<CadixChip>("PROPOSED", CadixChipVariant::ai);
  proposed->set_valign(Gtk::ALIGN_CENTER);
  heading->pack_start(*proposed, false, false);
  if (proposal.confidence) {
    auto* confidence = Gtk::make_managed<CadixConfidenceLabel>(*proposal.confidence);
    confidence->set_valign(Gtk::ALIGN_CENTER);
    heading->pack_start(*confidence, false, false);
  }
  column->pack_start(*heading, false, false);

  auto* valueLine = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  const std::string value = intakeValueDisplay(proposal, item.currency);
  Gtk::Label* valueLabel = intakeLabel("intake_card_value", [value](const ThemeData& theme) {
    return financeMonoMarkup(value, theme.colorScheme.onSurface, 22, 600);
  });
  // Undoes the wrapping set by intakeLabel(), so that a figure is never broken across two lines.
  valueLabel->set_line_wrap(false);
  valueLine->pack_start(*valueLabel, false, false);
  const std::string caption = tessarel::lowerText("proposed " + intakeFieldLabel(proposal.field));
  Gtk::Label* captionLabel = intakeLabel("intake_card_caption", [caption](const ThemeData& theme) {
    return financeTextMarkup(caption, theme.colorScheme.onSurfaceVariant, theme.textTheme.bodySmall.fontSize);
  });
  captionLabel->set_valign(Gtk::ALIGN_END);
  valueLine->pack_start(*captionLabel, false, false);
  column->pack_start(*valueLine, false, false);

  if (intakeNeedsCentsNote(proposal)) {
    column->pack_start(*intakeLabel("intake_card_cents_note",
                                    [](const ThemeData& theme) {
                                      return financeTextMarkup(
                                          "this amount is not in whole cents \u2014 adjust it to set a figure",
                                          tessarel::semanticColors(theme).amber, theme.textTheme.bodySmall.fontSize);
                                    }),
                       false, false);
  }
  // Trimmed before the test, so reasoning made up only of spaces adds no blank label and no extra
  // gap in the column.
  const std::string reasoning(tessarel::trimUnicodeSpace(proposal.reasoning));
  if (!reasoning.empty()) {
    column->pack_start(*intakeLabel("intake_card_reasoning",
                                    [reasoning](const ThemeData& theme) {
                                      return financeTextMarkup(reasoning, theme.colorScheme.onSurfaceVariant,
                                                               theme.textTheme.bodyMedium.fontSize);
                                    }),
                       false, false);
  }
  if (std::vector<std::string> sources = proposalSourceLines(proposal); !sources.empty()) {
    auto* trail = Gtk::make_managed<CadixSourceTrail>(std::move(sources));
    trail->set_xalign(0);
    column->pack_start(*trail, false, false);
  }
  if (state.adjustOpen) {
    if (!state.entry) {
      state.entry = std::make_unique<Gtk::Entry>();
      state.entry->set_name("intake_adjust_entry");
      state.entry->set_size_request(220, -1);
    }
    // Whether a cents amount can be read from the proposal decides between a money field and a
    // free text field. The input purpose is only a hint to input methods and filters nothing, so a
    // figure with separators such as 486,000 can still be typed.
    const bool money = intakeProposedCents(proposal).has_value();
    state.entry->set_placeholder_text(money ? "Your figure, e.g. 486,000" : "Your value");
    state.entry->set_input_purpose(money ? Gtk::INPUT_PURPOSE_NUMBER : Gtk::INPUT_PURPOSE_FREE_FORM);
    auto* adjustRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
    adjustRow->set_name("intake_adjust_row");
    adjustRow->pack_start(*state.entry, false, false);
    // The handler keeps the pointer and reads the text when clicked, so it submits what is in the
    // field at that moment and not what was there when the card was built. The entry outlives the
    // button's use of it because rebuild() destroys the cards before it prunes their state.
    Gtk::Entry* entry = state.entry.get();
    auto* set = Gtk::make_managed<CadixButton>(
        "Set this value", [this, item, entry] { (void)controller_->adjust(item, entry->get_text()); },
        CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = !busy});
    set->set_name("intake_adjust_set");
    adjustRow->pack_start(*set, false, false);
    column->pack_start(*adjustRow, false, false);
  }
  // One instant serves both the commit check and its blocked reason, so the two cannot disagree.
  // The answer stands until the next rebuild.
  const tessarel::DateTime now = intakeNowUtc();
  // The handlers copy the item because the vector it comes from is local to rebuild() and is gone
  // by the time of a click. Results of approve and reject are discarded; the outcome reaches the
  // screen through busy(), pending() and decided() on a later rebuild. Intercept decides nothing
  // itself and only opens a panel with the proposal and project ids. While a decision is being
  // recorded the group is disabled, as is the button that sets a value.
  auto* gestures = Gtk::make_managed<CadixGestureGroup>(
      CadixGesture{.onApprove = [this, item] { (void)controller_->approve(item); },
                   .onAdjust = [this, item] { toggleAdjust(item); },
                   .onIntercept =
                       [this, item] {
                         container_.notifier(panelControllerProvider)
                             .open(std::make_shared<InterceptSheet>(item.proposal.id, item.projectId));
                       },
                   .onReject = [this, item] { (void)controller_->reject(item); },
                   .enabled = !busy,
                   .committable = proposal.canCommit(now),
                   .blockedReason = proposal.commitBlockedReason(now)});
  column->pack_start(*gestures, false, false);
  if (busy) {
    column->pack_start(*intakeLabel("intake_card_busy",
                                    [](const ThemeData& theme) {
                                      return financeTextMarkup("Recording decision\u2026",
                                                               theme.colorScheme.onSurfaceVariant,
                                                               theme.textTheme.bodySmall.fontSize);
                                    }),
                       false, false);
  }
  auto* card = Gtk::make_managed<CadixProposalCard>(CadixProposalVisualState::proposed, *column);
  card->set_name("intake_card_" + proposal.id);
  return card;
}

// Builds the card for a decision already made. The label picks the wording: "REJECTED" gets the
// closed-draft text, and any other label gets the text saying the decision now counts as fact.
Gtk::Widget* QuoteIntakeView::decidedCard(const QuoteIntakeDecision& decision) {
  const bool rejected = decision.label == "REJECTED";
  // Copied so that the Dismiss and Undo handlers own their id after the decision list is gone.
  const std::string id = decision.item.proposal.id;
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->set_margin_start(16);
  column->set_margin_end(16);
  column->set_margin_top(14);
  column->set_margin_bottom(14);
  auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  content->pack_start(*intakeTitle(decision.item), false, false);
  const std::string explanation =
      rejected ? "Rejected \u2014 the draft is closed and nothing was written to the project."
               : "Your decision is the fact now. Cost, forecast and the rollup downstream recalculate on it.";
  content->pack_start(*intakeLabel("intake_decided_text",
                                   [explanation](const ThemeData& theme) {
                                     return financeTextMarkup(explanation, theme.colorScheme.onSurfaceVariant,
                                                              theme.textTheme.bodyMedium.fontSize);
                                   }),
                      false, false);
  // Fades the title and explanation only. The footer is packed into the outer column, so Undo and
  // Dismiss keep full strength on a rejected card.
  if (rejected) content->set_opacity(0.55);
  column->pack_start(*content, false, false);
  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  footer->pack_start(*intakeLabel("intake_decided_window",
                                  [](const ThemeData& theme) {
                                    return financeTextMarkup("undo available for 5 minutes",
                                                             theme.colorScheme.onSurfaceVariant,
                                                             theme.textTheme.bodySmall.fontSize);
                                  }),
                     true, true);
  auto* dismiss = Gtk::make_managed<CadixButton>(
      "Dismiss", [this, id] { controller_->dismiss(id); }, CadixButtonOptions{.kind = CadixButtonKind::ghost});
  dismiss->set_name("intake_decided_dismiss");
  footer->pack_start(*dismiss, false, false);
  // While an undo is running the button is relabelled and disabled, which keeps a second click
  // from starting another one. Dismiss stays enabled.
  const bool undoing = controller_->undoing(id);
  auto* undo = Gtk::make_managed<CadixButton>(
      undoing ? "Undoing\u2026" : "Undo", [this, id] { (void)controller_->undo(id); },
      CadixButtonOptions{.kind = CadixButtonKind::intercept, .enabled = !undoing});
  undo->set_name("intake_decided_undo");
  footer->pack_start(*undo, false, false);
  column->pack_start(*footer, false, false);
  auto* card = Gtk::make_managed<CadixProposalCard>(CadixProposalVisualState::set, *column, decision.label);
  card->set_name("intake_decided_" + id);
  return card;
}

// Opens or closes the adjust field of one card. It changes only the stored state and requests a
// rebuild, in which intakeCard() adds or leaves out the row.
void QuoteIntakeView::toggleAdjust(const QuoteIntakeItem& item) {
  CardState& state = cards_[item.proposal.id];
  state.adjustOpen = !state.adjustOpen;
  if (state.adjustOpen) {
    if (!state.entry) {
      state.entry = std::make_unique<Gtk::Entry>();
      state.entry->set_name("intake_adjust_entry");
      state.entry->set_size_request(220, -1);
    }
    // Prefills an empty field only. A user who types 450,000, closes the row and opens it again
    // finds 450,000, while a field that was cleared gets the prefill back.
    if (state.entry->get_text().empty()) state.entry->set_text(intakeAdjustPrefill(item.proposal));
  }
  rebuildLater_.request();
}

}  // namespace cadix
