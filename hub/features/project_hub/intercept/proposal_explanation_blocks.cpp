/*
 * Builds the read-only blocks that explain a proposal: what it asks for, why, and what would
 * follow from it. The call and the reasoning are drawn once from the Proposal, whose texts are
 * copied into the label callbacks. The cascade is live: its holder stays in place while a provider
 * binding swaps the contents between error, loading, empty and a list of effects. The loading row
 * is also open to other callers, who choose its name and text.
 */
#include "hub/features/project_hub/intercept/proposal_explanation_blocks.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <optional>
#include <utility>
#include <vector>

#include "hub/features/project_hub/intercept/intercept_list_parts.h"
#include "hub/models/proposal.h"
#include "hub/models/proposal_money.h"
#include "hub/models/proposals/cadix_intercept_format.h"
#include "hub/models/proposals/proposal_review_rules.h"
#include "hub/providers/cadix_cascade_providers.h"
#include "hub/shared/cadix/cadix_cascade_preview.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// get_children() returns its own vector of pointers, so removing children inside the loop does not
// disturb the iteration.
void clear(Gtk::Box& box) {
  for (Gtk::Widget* child : box.get_children()) box.remove(*child);
}

}  // namespace

// `name` goes to the row, and the label gets it with "_text" added: "intercept_cascade_loading"
// gives "intercept_cascade_loading_text". Callers need a name that is not in use with either
// ending.
Gtk::Widget* makeProposalLoadingRow(const std::string& name, const std::string& text) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 10);
  row->set_name(name);
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_size_request(18, 18);
  // A GTK spinner stands still until it is started.
  spinner->start();
  row->pack_start(*spinner, false, false);
  row->pack_start(*interceptLabel(name + "_text",
                                  [text](const ThemeData& theme) {
                                    return tessarel::textSpan(text, {.color = theme.colorScheme.onSurfaceVariant});
                                  }),
                  false, false);
  return row;
}

// Sets out sentence, value and caption from top to bottom. The proposal is only read during the
// build, so it need not outlive the widget.
Gtk::Widget* makeProposalCall(const Proposal& proposal, const std::string& currencySymbol) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  const std::string sentence = proposalCallSentence(proposal);
  column->pack_start(*interceptLabel("intercept_call_sentence",
                                     [sentence](const ThemeData& theme) {
                                       return tessarel::textSpan(sentence, {.color = theme.colorScheme.onSurface});
                                     }),
                     false, false);
  // Whether this optional holds a number decides both how the value is written and how large it
  // is. The test is for presence, so an amount of 0 cents is still shown as money.
  const std::optional<std::int64_t> cents = proposedMoneyCents(proposal.field, proposal.proposedValue);
  // currencySymbol matters only for money. Other values are shown through proposalDisplayValue in
  // curly quotes, which marks them as quoted text.
  const std::string value =
      cents ? formatCadixMoney(*cents, currencySymbol) : "“" + proposalDisplayValue(proposal.proposedValue) + "”";
  // Money is set at 20 points and quoted text, which can run longer, at 17.
  const double points = cents ? 20 : 17;
  column->pack_start(
      *interceptLabel("intercept_call_value",
                      [value, points](const ThemeData& theme) {
                        return tessarel::textSpan(
                            value, {.color = tessarel::semanticColors(theme).blue, .points = points, .weight = 700});
                      }),
      false, false);
  const std::string caption = proposalCallCaption(proposal);
  column->pack_start(
      *interceptLabel("intercept_call_caption",
                      [caption](const ThemeData& theme) { return interceptMono(caption, theme, 10, 0.6); }),
      false, false);
  return column;
}

// Reasoning, sources and confidence can each be missing, and each gap gets its own visible
// wording. A reader can then tell "not recorded" from a block that failed to appear.
Gtk::Widget* makeProposalReasoning(const Proposal& proposal) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  const std::string reasoning = proposal.reasoning;
  column->pack_start(*interceptLabel("intercept_reasoning_text",
                                     [reasoning](const ThemeData& theme) {
                                       // Tested inside the callback on the copied string, so one
                                       // label serves both cases. The fallback is italic and
                                       // muted, which sets it apart from words the model wrote.
                                       if (!reasoning.empty()) {
                                         return tessarel::textSpan(reasoning, {.color = theme.colorScheme.onSurface});
                                       }
                                       return "<i>" +
                                              tessarel::textSpan("The model recorded no reasoning for this one.",
                                                                 {.color = theme.colorScheme.onSurfaceVariant}) +
                                              "</i>";
                                     }),
                     false, false);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  std::vector<std::string> sources = proposalSourceLines(proposal);
  // The test has to come before the move, as the vector's contents are handed to the trail inside
  // the branch.
  if (!sources.empty()) {
    auto* trail = Gtk::make_managed<CadixSourceTrail>(std::move(sources));
    trail->set_halign(Gtk::ALIGN_START);
    row->pack_start(*trail, false, false);
  } else {
    row->pack_start(*interceptLabel("intercept_no_sources",
                                    [](const ThemeData& theme) {
                                      return "<span font_family=\"monospace\">" +
                                             tessarel::textSpan(
                                                 "no source trail recorded",
                                                 {.color = tessarel::semanticColors(theme).amber, .points = 10}) +
                                             "</span>";
                                    }),
                    false, false);
  }
  // Tests whether a confidence is there, not how high it is, so a recorded 0 still gets its label
  // and only an absent one shows the dash.
  if (proposal.confidence) {
    // Both branches pack from the end, so the confidence keeps the right edge whichever source
    // widget stands on the left.
    row->pack_end(*Gtk::make_managed<CadixConfidenceLabel>(*proposal.confidence), false, false);
  } else {
    row->pack_end(*interceptLabel("intercept_no_confidence",
                                  [](const ThemeData& theme) { return interceptMono("confidence —", theme, 10, 0.6); }),
                  false, false);
  }
  column->pack_start(*row, false, false);
  return column;
}

// Returns the holder itself, whose contents come from the binding. The caller can place it
// straight away, whatever state the preview is in.
Gtk::Widget* makeProposalCascade(tessarel::platform::ProviderContainer& container, const std::string& proposalId) {
  auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 6);
  holder->set_name("intercept_cascade");
  tessarel::platform::bindProvider(
      *holder, container, cadixCascadePreviewProvider(proposalId),
      [holder](const tessarel::platform::AsyncValue<std::vector<CadixCascadeEffectDto>>& preview) {
        // Each update starts from an empty holder; without this, the loading row would remain
        // above the effects that replace it.
        clear(*holder);
        // The order of the branches matters. An error is shown first even if a value is also held,
        // and the test for a missing value has to come before empty(), which dereferences it.
        if (preview.hasError()) {
          const std::string error = tessarel::describeException(preview.error()->exception).text;
          // The chip and the text only inform. Nothing in this block stops the user from deciding
          // without the preview.
          auto* chip = Gtk::make_managed<CadixChip>("CASCADE UNAVAILABLE — decide blind", CadixChipVariant::warn);
          chip->set_halign(Gtk::ALIGN_START);
          holder->pack_start(*chip, false, false);
          const std::string text = "The downstream effects could not be computed (" + error +
                                   "). Your call still stands if you make it — but you will not see what moves.";
          holder->pack_start(*interceptLabel("intercept_cascade_error",
                                             [text](const ThemeData& theme) {
                                               return tessarel::textSpan(
                                                   text, {.color = theme.colorScheme.onSurfaceVariant, .points = 12});
                                             }),
                             false, false);
        } else if (!preview.value()) {
          holder->pack_start(*makeProposalLoadingRow("intercept_cascade_loading", "computing downstream effects…"),
                             false, false);
        } else if (preview.value()->empty()) {
          // An empty list is a finished answer and not a wait, so it gets its own sentence instead
          // of the spinner.
          holder->pack_start(
              *interceptListEmpty("intercept_cascade_empty", "No downstream effects computed for this call."), false,
              false);
        } else {
          // The records are converted into a local vector, which is then moved into the preview
          // widget, so the provider's own list is left unchanged.
          std::vector<CadixCascadeEffect> effects;
          for (const CadixCascadeEffectDto& effect : *preview.value())
            effects.push_back(CadixCascadeEffect::fromDto(effect));
          holder->pack_start(*Gtk::make_managed<CadixCascadePreview>(std::move(effects)), false, false);
        }
        // The children are made anew on each update and start hidden, so they would stay invisible
        // in a holder that is already on screen.
        holder->show_all();
      });
  return holder;
}

}  // namespace cadix
