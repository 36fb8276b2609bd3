#pragma once

#include <cairomm/context.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>

#include <optional>

#include "shared/src/theme/color.h"
#include "shared/src/theme/theme_data.h"

namespace tessarel {

// The tree connector: in `color`, 1.5 px wide, a vertical line through the middle of the area from top to bottom and
// a horizontal one from the centre to the right edge; the same for every row, last or not.
void paintTreeConnector(const Cairo::RefPtr<Cairo::Context>& cr, double width, double height, Color color);

// A 24 px wide area painted with the connector in the theme's divider colour.
class LineItemTreeConnector : public Gtk::DrawingArea {
 public:
  LineItemTreeConnector();

  void bind(const ThemeData& theme);

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;

 private:
  Color color_;
};

// An 18 px icon in the primary colour carrying a badge with the number of children on the primary colour.
class LineItemParentIndicator : public Gtk::Overlay {
 public:
  LineItemParentIndicator();

  void bind(int childCount, const ThemeData& theme);
  [[nodiscard]] std::string countText() const { return count_.get_text(); }

 private:
  Gtk::Label* icon_;
  Gtk::Label count_;
  std::optional<Color> tint_;  // as last bound: restyling costs more than comparing
};

namespace LineItemsComponents {

// Indents `view` by 16 px per depth level on its start side (none at depth 0, so a recycled row loses an earlier
// indent); returns it.
Gtk::Widget& buildHierarchyIndent(Gtk::Widget& view, int depth);

}  // namespace LineItemsComponents

}  // namespace tessarel
