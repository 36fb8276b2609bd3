#pragma once

#include <gtkmm/eventbox.h>
#include <gtkmm/label.h>

#include <functional>
#include <optional>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/line_item_chip.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_wrap_row.h"
#include "app/services/line_items/line_item_grounding.h"
#include "app/services/line_items/line_item_tag.h"
#include "shared/src/models/line_item_citation.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// The chips that show where an item's figures come from: its evidence band, its tags and its source citations.

// The evidence badge of a summary (LineItemsComponents::groundingBadgeLook); the owner names it.
class LineItemGroundingBadge : public LineItemChip {
 public:
  void bind(const LineItemGroundingSummary& summary, bool compact, const ThemeData& theme);
};

// One chip named "line_item_tags_summary" with a tag icon and the number of tags, its tooltip one label per line;
// hidden for no tags.
class LineItemTagChips : public LineItemChip {
 public:
  LineItemTagChips();

  void bind(const std::vector<LineItemTag>& tags, const ThemeData& theme);
};

using LineItemCitationTap = std::function<void(const LineItemCitation&)>;

// One citation, named keyForLineItemCitation. With `onTap` a press raises it with the citation, and the chip is drawn
// as a link; without, the chip is plain and takes no press.
class LineItemSourceChip : public Gtk::EventBox {
 public:
  LineItemSourceChip();

  void bind(const LineItemCitation& citation, LineItemCitationTap onTap, const ThemeData& theme);
  [[nodiscard]] bool tappable() const { return static_cast<bool>(onTap_); }
  [[nodiscard]] const LineItemChip& chip() const { return chip_; }

 protected:
  bool on_button_release_event(GdkEventButton* event) override;

 private:
  LineItemChip chip_;
  LineItemCitation citation_;
  LineItemCitationTap onTap_;
};

// A wrapping row (12 px apart, 2 px between lines) of the first `maxVisible` citations (all when none) as chips;
// a chip taps only when `onCitationTap` is given and its citation has a target. When some are hidden, a link "+N
// more" (named "line_item_citations_more") follows, raising `onShowAllCitations`. Hidden without citations.
class LineItemSourceChips : public LineItemWrapRow {
 public:
  LineItemSourceChips();

  void bind(const std::vector<LineItemCitation>& citations, LineItemCitationTap onCitationTap,
            std::optional<int> maxVisible, std::function<void()> onShowAllCitations, const ThemeData& theme);
  // The shown chips, in order.
  [[nodiscard]] std::vector<LineItemSourceChip*> chips() const;
  // "+2 more" while shown, else "".
  [[nodiscard]] std::string moreText() const;

 private:
  class MoreLink : public Gtk::EventBox {
   public:
    explicit MoreLink(LineItemSourceChips& owner);
    Gtk::Label label;

   protected:
    bool on_button_release_event(GdkEventButton* event) override;

   private:
    LineItemSourceChips& owner_;
  };

  std::vector<LineItemSourceChip*> chips_;
  MoreLink* more_;
  std::function<void()> onShowAll_;
};

}  // namespace tessarel
