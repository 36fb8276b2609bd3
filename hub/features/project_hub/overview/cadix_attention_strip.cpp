/*
 * Shows up to three waiting items as cards, each with its action and first source, or else a
 * single sheet for loading, failure or an empty feed. The constructor picks the state from
 * options_.attention and builds the widgets once; nothing here listens to the feed, so the strip
 * does not redraw itself when the feed changes. Clicks are passed on to the shared action
 * functions, and a retry invalidates the feed's provider. cards_ is set only when there are cards,
 * and on_size_allocate() uses it to lay them out as a row or a column.
 */
#include "hub/features/project_hub/overview/cadix_attention_strip.h"

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <algorithm>
#include <functional>
#include <string>
#include <utility>

#include "hub/features/project_hub/overview/attention_strip_texts.h"
#include "hub/features/project_hub/overview/overview_sheet.h"
#include "hub/shared/cadix/cadix_attention_actions.h"
#include "hub/shared/cadix/cadix_primitives.h"
#include "platform/state/provider_container.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

Gtk::Label* titleLabel() {
  return tessarel::makeThemedMarkupLabel("attention_title", [](const ThemeData& theme) {
    return overviewTextMarkup("Needs you", theme.colorScheme.onSurface, theme.textTheme.titleSmall.fontSize, 700);
  });
}

}  // namespace

CadixAttentionStrip::CadixAttentionStrip(tessarel::platform::ProviderContainer& container,
                                         CadixAttentionStripOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), container_(container), options_(std::move(options)) {
  set_name("cadix_attention_strip");
  const auto& attention = options_.attention;
  // Loading is tested first, so the spinner shows even if an error or a value is held as well.
  // Like the other early returns, this one leaves cards_ unset, which on_size_allocate() allows
  // for.
  if (attention.isLoading()) {
    Gtk::Widget* spinner = makeOverviewSpinner("attention_loading");
    pack_start(*Gtk::make_managed<OverviewSheet>(*spinner, OverviewSheetOptions{.title = "Needs you"}), false, false);
    return;
  }
  // Also takes in a state with neither error nor value, which is why error() is read only after
  // hasError(). Past this block the value is known to be there.
  if (attention.hasError() || !attention.hasValue()) {
    auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    const std::string text =
        "Attention state unavailable: " +
        (attention.hasError() ? tessarel::describeException(attention.error()->exception).text : std::string());
    // The label's callback holds its own copy of the text, because it can run again on a theme
    // change after the constructor has returned.
    auto* error = tessarel::makeThemedMarkupLabel("attention_error", [text](const ThemeData& theme) {
      return overviewTextMarkup(text, theme.colorScheme.error, theme.textTheme.bodySmall.fontSize);
    });
    error->set_line_wrap(true);
    body->pack_start(*error, false, false);
    // Only marks the feed as out of date; this strip keeps showing the error. The key is read from
    // options_ at the click, so options_ must stay as it was given.
    auto* retry = Gtk::make_managed<CadixButton>(
        "Retry", [this] { container_.invalidate(cadixAttentionProvider(options_.feedKey)); });
    retry->set_name("attention_retry");
    retry->set_halign(Gtk::ALIGN_START);
    body->pack_start(*retry, false, false);
    auto* chip = Gtk::make_managed<CadixChip>("UNAVAILABLE", CadixChipVariant::bad);
    pack_start(*Gtk::make_managed<OverviewSheet>(*body, OverviewSheetOptions{.title = "Needs you", .chips = {chip}}),
               false, false);
    return;
  }

  const CadixAttentionResponse& response = *attention.value();
  set_margin_bottom(18);
  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 9);
  header->pack_start(*titleLabel(), true, true);
  // Uses the response's total and not the number of cards: with 7 waiting and 3 cards below, the
  // chip says 7.
  const AttentionChipLook look = attentionAwaitingChip(response.total);
  auto* total = Gtk::make_managed<CadixChip>(look.label, look.variant);
  total->set_name("attention_total");
  total->set_valign(Gtk::ALIGN_CENTER);
  header->pack_start(*total, false, false);
  pack_start(*header, false, false);

  // Caps the cards at three: 7 items give 3 cards, 2 give 2. The items are taken in the order of
  // the response, without sorting by rank here.
  const std::size_t shown = std::min<std::size_t>(response.items.size(), 3);
  if (shown == 0) {
    auto* empty = tessarel::makeThemedMarkupLabel("attention_empty", [](const ThemeData& theme) {
      return overviewTextMarkup("Nothing is waiting for you.", theme.colorScheme.onSurfaceVariant,
                                theme.textTheme.bodyMedium.fontSize);
    });
    auto* sheet = Gtk::make_managed<OverviewSheet>(*empty, OverviewSheetOptions{.bottomMargin = 0});
    sheet->set_margin_top(10);
    pack_start(*sheet, false, false);
    return;
  }
  // Starts as a column; the width is not known until the first allocation, where
  // on_size_allocate() may turn it into a row.
  cards_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
  cards_->set_name("attention_cards");
  cards_->set_margin_top(10);
  for (std::size_t i = 0; i < shown; ++i) cards_->pack_start(*card(response.items[i]), false, true);
  pack_start(*cards_, false, false);
}

// Builds one card from top to bottom: caption, headline, project name, mechanism, action, source.
// The label callbacks and click handlers hold copies of what they need, because `item` refers into
// the response and they run after this call.
Gtk::Widget* CadixAttentionStrip::card(const CadixAttentionItem& item) {
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  const std::string caption = attentionCaption(item);
  body->pack_start(*tessarel::makeThemedMarkupLabel("attention_caption",
                                                    [caption](const ThemeData& theme) {
                                                      return overviewMonoMarkup(caption,
                                                                                theme.colorScheme.onSurfaceVariant, 10);
                                                    }),
                   false, false);
  auto* headline =
      tessarel::makeThemedMarkupLabel("attention_headline", [text = item.headline](const ThemeData& theme) {
        return overviewTextMarkup(text, theme.colorScheme.onSurface, theme.textTheme.titleMedium.fontSize, 600);
      });
  headline->set_margin_top(7);
  headline->set_line_wrap(true);
  // Wrapping, the limit of two lines and the ellipsis work together: a long headline fills two
  // lines and is then cut, which limits the height of the card.
  headline->set_lines(2);
  headline->set_ellipsize(Pango::ELLIPSIZE_END);
  body->pack_start(*headline, false, false);
  if (options_.showProjectNames && !item.projectName.empty()) {
    auto* project =
        tessarel::makeThemedMarkupLabel("attention_project", [text = item.projectName](const ThemeData& theme) {
          return overviewTextMarkup(text, theme.colorScheme.onSurfaceVariant, theme.textTheme.labelMedium.fontSize);
        });
    project->set_margin_top(3);
    project->set_ellipsize(Pango::ELLIPSIZE_END);
    body->pack_start(*project, false, false);
  }
  auto* mechanism =
      tessarel::makeThemedMarkupLabel("attention_mechanism", [text = item.mechanism](const ThemeData& theme) {
        return overviewTextMarkup(text, theme.colorScheme.onSurface, theme.textTheme.bodySmall.fontSize);
      });
  mechanism->set_margin_top(6);
  mechanism->set_line_wrap(true);
  body->pack_start(*mechanism, false, false);
  // An unsupported action still gets its button, but disabled, so the card shows what is asked for
  // even where it cannot be done from here.
  auto* action = Gtk::make_managed<CadixButton>(
      cadixAttentionActionLabel(item), [this, item] { executeCadixAttentionAction(*this, item); },
      CadixButtonOptions{.kind = CadixButtonKind::primary, .enabled = cadixAttentionActionSupported(item)});
  action->set_name("attention_action");
  action->set_halign(Gtk::ALIGN_START);
  action->set_margin_top(12);
  body->pack_start(*action, false, false);
  if (!item.sources.empty()) {
    // Only the first source is shown, however many the item has; the test above makes front()
    // valid.
    const CadixAttentionSource& source = item.sources.front();
    const bool opens = cadixAttentionSourceSupported(item, source);
    const std::string text = attentionSourceLabel(source);
    // The colour follows the same `opens` flag that decides below whether a click is handled, so
    // only a source that can be opened is drawn in blue.
    auto* label = tessarel::makeThemedMarkupLabel("attention_source_label", [text, opens](const ThemeData& theme) {
      return overviewMonoMarkup(text, opens ? tessarel::semanticColors(theme).blue : theme.colorScheme.onSurfaceVariant,
                                10);
    });
    label->set_line_wrap(true);
    label->set_lines(2);
    label->set_ellipsize(Pango::ELLIPSIZE_END);
    // A GTK 3 label has no window of its own to receive button events, so the event box around it
    // takes the clicks.
    auto* tap = Gtk::make_managed<Gtk::EventBox>();
    tap->set_name("attention_source");
    tap->set_margin_top(8);
    tap->add(*label);
    if (opens) {
      tap->add_events(Gdk::BUTTON_RELEASE_MASK);
      tap->signal_button_release_event().connect([this, item, source](GdkEventButton* event) {
        // Only the primary button opens the source. Returning false passes other buttons on to
        // further handlers, while true ends the handling of this click.
        if (event->button != 1) return false;
        executeCadixAttentionSource(*this, item, source);
        return true;
      });
    }
    body->pack_start(*tap, false, false);
  }
  auto* sheet = Gtk::make_managed<OverviewSheet>(*body, OverviewSheetOptions{.bottomMargin = 0});
  sheet->set_name("attention_card");
  return sheet;
}

// Picks the layout from the width just given and must do so before the base class call, which
// places the children within that allocation.
void CadixAttentionStrip::on_size_allocate(Gtk::Allocation& allocation) {
  if (cards_) {
    const bool row = allocation.get_width() >= kSideBySideWidth;
    const Gtk::Orientation wanted = row ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL;
    // Touches the box only when the orientation really changes, since these setters ask for a new
    // layout and this code already runs inside one.
    if (cards_->get_orientation() != wanted) {
      cards_->set_orientation(wanted);
      // A homogeneous row gives the cards equal widths although they are not packed to expand: at
      // 924 px, three cards with two 12 px gaps get 300 px each. In a column it is switched off,
      // so each card keeps its own height.
      cards_->set_homogeneous(row);
      // In a row, each card keeps its natural height at the top and is not stretched to the
      // tallest one; going back to a column restores the default fill.
      for (Gtk::Widget* card : cards_->get_children()) card->set_valign(row ? Gtk::ALIGN_START : Gtk::ALIGN_FILL);
    }
  }
  Gtk::Box::on_size_allocate(allocation);
}

}  // namespace cadix
