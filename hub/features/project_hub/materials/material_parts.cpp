/*
 * Makes the small labels, the loading ring and the ruled row that material views are put together
 * from. Each label captures its text by value and builds its markup from the theme it is handed,
 * so it can be restyled without its maker. The widgets made directly here are managed and need a
 * parent to own them.
 */
#include "hub/features/project_hub/materials/material_parts.h"

#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "hub/shared/cadix/finance_markup.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::ThemeData;

// Opacity of the onSurface colour for text that is neither strong nor muted.
constexpr double kSoftOnSurface = 0.7;

}  // namespace

// `muted` picks the variant colour at full opacity; otherwise the text is onSurface at 0.7.
Gtk::Label* materialMonoLabel(const std::string& name, const std::string& text, bool muted) {
  return tessarel::makeThemedMarkupLabel(name, [text, muted](const ThemeData& theme) {
    const tessarel::Color color =
        muted ? theme.colorScheme.onSurfaceVariant : theme.colorScheme.onSurface.withOpacity(kSoftOnSurface);
    return financeMonoMarkup(text, color, 10.5, 400, 0.21);
  });
}

// `strong` affects only the colour and `weight` only the font: strong false with weight 600 gives
// heavier text that is still at 0.7 opacity.
Gtk::Label* materialBodyLabel(const std::string& name, const std::string& text, bool strong, int weight) {
  return tessarel::makeThemedMarkupLabel(name, [text, strong, weight](const ThemeData& theme) {
    const tessarel::Color color =
        strong ? theme.colorScheme.onSurface : theme.colorScheme.onSurface.withOpacity(kSoftOnSurface);
    return financeTextMarkup(text, color, theme.textTheme.bodyMedium.fontSize, weight);
  });
}

Gtk::Label* materialMutedText(const std::string& name, const std::string& text) {
  Gtk::Label* label = tessarel::makeThemedMarkupLabel(name, [text](const ThemeData& theme) {
    return financeTextMarkup(text, theme.colorScheme.onSurfaceVariant, theme.textTheme.bodyMedium.fontSize);
  });
  label->set_line_wrap(true);
  // Breaks inside a word when it does not fit on a line, so a long unbroken name cannot force the
  // label wider.
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_margin_top(16);
  label->set_margin_bottom(16);
  label->set_margin_start(16);
  label->set_margin_end(16);
  return label;
}

Gtk::Label* materialCaption(const std::string& name, const std::string& text) {
  return tessarel::makeThemedMarkupLabel(name, [text](const ThemeData& theme) {
    return financeEyebrowMarkup(theme, text, theme.colorScheme.onSurfaceVariant);
  });
}

Gtk::Widget* materialLoadingRing(const std::string& name) {
  auto* spinner = Gtk::make_managed<Gtk::Spinner>();
  spinner->set_name(name);
  spinner->set_size_request(18, 18);
  spinner->set_halign(Gtk::ALIGN_CENTER);
  spinner->set_margin_top(16);
  spinner->set_margin_bottom(16);
  spinner->start();
  return spinner;
}

// Puts `content` above a one-pixel line in a new column. `name` goes to the column, not to
// `content`, which must not have a parent yet, since a GTK widget can have only one.
Gtk::Box* materialRuledBelow(Gtk::Widget& content, const std::string& name) {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
  column->set_name(name);
  column->pack_start(content, false, false);
  auto* rule = Gtk::make_managed<tessarel::DecoratedBox>(tessarel::BoxDecoration{});
  // Width -1 sets no minimum, so the line takes the column's width; the height of 1 is what makes
  // the otherwise empty box visible.
  rule->set_size_request(-1, 1);
  tessarel::followScreenTheme(
      *rule, [rule](const ThemeData& theme) { rule->setDecoration({.color = theme.colorScheme.outlineVariant}); });
  column->pack_start(*rule, false, false);
  return column;
}

}  // namespace cadix
