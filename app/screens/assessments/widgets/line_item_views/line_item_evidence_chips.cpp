/*
 * Fills the chips that show a line item's grounding, tags and sources, with looks taken from
 * LineItemsComponents. The source row keeps a pool of chips with a "+N more" link after them; each
 * bind() grows the pool if needed, rebinds the chips in use and hides the rest. Left clicks go out
 * through the callbacks stored at the last bind().
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_evidence_chips.h"

#include "app/screens/assessments/widgets/line_item_views/line_item_chip_looks.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_citation_keys.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

void LineItemGroundingBadge::bind(const LineItemGroundingSummary& summary, bool compact, const ThemeData& theme) {
  LineItemChip::bind(LineItemsComponents::groundingBadgeLook(theme, summary, compact));
}

LineItemTagChips::LineItemTagChips() { set_name("line_item_tags_summary"); }

void LineItemTagChips::bind(const std::vector<LineItemTag>& tags, const ThemeData& theme) {
  // With no tags the chip is hidden and keeps its old look, as there is nothing to build a summary
  // from.
  set_visible(!tags.empty());
  if (!tags.empty()) LineItemChip::bind(LineItemsComponents::tagSummaryLook(theme, tags));
}

LineItemSourceChip::LineItemSourceChip() {
  set_visible_window(false);
  add(chip_);
  chip_.show();
  sealLineItemView(*this);
}

void LineItemSourceChip::bind(const LineItemCitation& citation, LineItemCitationTap onTap, const ThemeData& theme) {
  citation_ = citation;
  // A citation without a target drops the callback, and the release handler then leaves clicks
  // unhandled.
  onTap_ = lineItemCitationHasTarget(citation) ? std::move(onTap) : LineItemCitationTap();
  set_name(keyForLineItemCitation(citation));
  // The chip is bound first because the accessible name is read from its new look.
  chip_.bind(LineItemsComponents::sourceChipLook(theme, citation, tappable()));
  const Glib::RefPtr<Atk::Object> accessible = get_accessible();
  accessible->set_name(chip_.look().accessibleName);
  accessible->set_role(tappable() ? Atk::ROLE_PUSH_BUTTON : Atk::ROLE_LABEL);
  accessible->set_description(tappable() ? "Opens the cited source" : "");
}

bool LineItemSourceChip::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1 || !onTap_) return false;
  // Called through a copy, since the callback may rebind this chip and replace onTap_ while it
  // runs.
  const LineItemCitationTap onTap = onTap_;
  onTap(citation_);
  return true;
}

LineItemSourceChips::MoreLink::MoreLink(LineItemSourceChips& owner) : owner_(owner) {
  set_visible_window(false);
  set_name("line_item_citations_more");
  set_tooltip_text("Show all source citations");
  add(label);
  label.show();
}

bool LineItemSourceChips::MoreLink::on_button_release_event(GdkEventButton* event) {
  if (event->button != 1) return false;
  if (owner_.onShowAll_) {
    const std::function<void()> onShowAll = owner_.onShowAll_;
    onShowAll();
  }
  return true;
}

LineItemSourceChips::LineItemSourceChips() : LineItemWrapRow(12, 2), more_(Gtk::make_managed<MoreLink>(*this)) {
  append(*more_);
  sealLineItemView(*this);
}

void LineItemSourceChips::bind(const std::vector<LineItemCitation>& citations, LineItemCitationTap onCitationTap,
                               std::optional<int> maxVisible, std::function<void()> onShowAllCitations,
                               const ThemeData& theme) {
  // No limit shows all; a negative limit counts as 0. Five citations with a limit of 2 show two
  // chips and "+3 more".
  const std::size_t shown =
      maxVisible ? std::min(citations.size(), static_cast<std::size_t>(std::max(0, *maxVisible))) : citations.size();
  while (chips_.size() < shown) {
    auto* chip = Gtk::make_managed<LineItemSourceChip>();
    // The link is the last child, so its index equals the number of chips, and inserting there
    // moves it along.
    insert(*chip, chips_.size());  // before the link
    chips_.push_back(chip);
  }
  for (std::size_t i = 0; i < chips_.size(); ++i) {
    chips_[i]->set_visible(i < shown);
    if (i < shown) chips_[i]->bind(citations[i], onCitationTap, theme);
  }
  // Stored before the link's accessible role is set below, which depends on it.
  onShowAll_ = std::move(onShowAllCitations);
  const std::size_t hidden = citations.size() - shown;
  more_->set_visible(hidden > 0);
  if (hidden > 0) {
    setLineItemMarkup(more_->label,
                      "<span fgalpha=\"85%\">" +
                          styledText("+" + std::to_string(hidden) + " more",
                                     TextStyle{.fontSize = 11, .fontWeight = 500}, theme.colorScheme.primary) +
                          "</span>");
    const Glib::RefPtr<Atk::Object> accessible = more_->get_accessible();
    accessible->set_name(std::to_string(hidden) + " more line item citations");
    accessible->set_role(onShowAll_ ? Atk::ROLE_PUSH_BUTTON : Atk::ROLE_LABEL);
    accessible->set_description(onShowAll_ ? "Shows all cited sources" : "");
  }
  // Depends on the citations rather than the chips: with a limit of 0 the row still shows its
  // link.
  set_visible(!citations.empty());
}

std::vector<LineItemSourceChip*> LineItemSourceChips::chips() const {
  std::vector<LineItemSourceChip*> shown;
  for (LineItemSourceChip* chip : chips_) {
    // Hidden pool chips may still hold citations of an earlier bind, so they are left out.
    if (chip->get_visible()) shown.push_back(chip);
  }
  return shown;
}

std::string LineItemSourceChips::moreText() const { return more_->get_visible() ? more_->label.get_text() : ""; }

}  // namespace tessarel
