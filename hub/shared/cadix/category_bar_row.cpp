/*
 * Draws one line of a budget comparison, with names on the left, two bars in the middle and a
 * caller's widget on the right, and provides the frame and chip for contingency amounts. Amounts
 * are turned into texts and fractions once, in the constructors, so new figures need new widgets.
 * After that only the theme callbacks act: they rewrite label markup and decorations, or ask the
 * bars to redraw with the current theme's colours.
 */
#include "hub/shared/cadix/category_bar_row.h"

#include <gtkmm/label.h>

#include <utility>

#include "hub/shared/cadix/finance_markup.h"
#include "hub/utils/finance_money.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/app_theme.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::Color;
using tessarel::ThemeData;

// An xalign of 0 puts the text at the left, 1 at the right and 0.5 in the middle of the label's
// space.
Gtk::Label* alignedLabel(const std::string& name, float xalign) {
  auto* made = Gtk::make_managed<Gtk::Label>();
  made->set_name(name);
  made->set_xalign(xalign);
  return made;
}

}  // namespace

CategoryVarianceTrailing::CategoryVarianceTrailing(std::int64_t actual, std::int64_t quote, std::string symbol,
                                                   std::int64_t displayScale)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 2) {
  set_name("category_variance");
  // A minimum width, so short amounts still take up the same column from row to row; the height is
  // left to the labels.
  set_size_request(132, -1);
  auto* amount = alignedLabel("category_variance_amount", 1);
  auto* text = alignedLabel("category_variance_text", 1);
  pack_start(*amount, false, false);
  pack_start(*text, false, false);
  const std::string money = cadixMoneyExact(actual, displayScale, symbol);
  const std::string variance = categoryVarianceText(actual, quote);
  // Empty when there is no variance to judge, which is a different case from a variance of 0.
  const std::optional<double> over = categoryVariance(actual, quote);
  tessarel::followScreenTheme(*this, [amount, text, money, variance, over](const ThemeData& theme) {
    // The test for a missing value must come first, as the next one dereferences it. A variance of
    // exactly 0 is not above 0 and so counts as on budget, in emerald.
    const Color color = !over       ? theme.colorScheme.onSurfaceVariant
                        : *over > 0 ? theme.colorScheme.error
                                    : tessarel::semanticColors(theme).emerald;
    amount->set_markup(financeMonoMarkup(money, color, 12, 600));
    text->set_markup(financeMonoMarkup(variance, color, 10, 400));
  });
}

// The fractions depend on the scale, but the over flag compares the two amounts themselves, so
// rescaling the list cannot change a bar's colour.
CategoryBars::CategoryBars(std::int64_t baseline, std::int64_t actual, std::int64_t scale)
    : baselineFraction_(categoryBarFraction(baseline, scale)),
      actualFraction_(categoryBarFraction(actual, scale)),
      actualOver_(categoryActualOverQuote(baseline, actual)) {
  set_name("category_bars");
  set_size_request(-1, 26);
  set_hexpand(true);
  // No colour is stored here: on_draw reads the current theme each time, so a redraw is all that a
  // theme change needs.
  tessarel::followScreenTheme(*this, [this](const ThemeData&) { queue_draw(); });
}

bool CategoryBars::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  const ThemeData& theme = tessarel::ThemeStyleProvider::currentTheme();
  const double width = get_allocated_width();
  const auto bar = [&cr](double top, double w, Color color) {
    // An empty bar has to be skipped, because the corner arcs alone would still leave small marks
    // at the left edge.
    if (w <= 0) return;
    constexpr double kRadius = 1;
    constexpr double kHeight = 9;
    cr->begin_new_path();
    // Four quarter circles, clockwise from the top right; Cairo joins each to the next with a
    // straight line, which forms the sides.
    cr->arc(w - kRadius, top + kRadius, kRadius, -G_PI / 2, 0);
    cr->arc(w - kRadius, top + kHeight - kRadius, kRadius, 0, G_PI / 2);
    cr->arc(kRadius, top + kHeight - kRadius, kRadius, G_PI / 2, G_PI);
    cr->arc(kRadius, top + kRadius, kRadius, G_PI, 3 * G_PI / 2);
    cr->close_path();
    // Cairo expects channels from 0 to 1, so the colour's 0 to 255 values are divided; the opacity
    // is passed on as it is.
    cr->set_source_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, color.opacity());
    cr->fill();
  };
  // With a height of 9 the bars cover 2 to 11 and 14 to 23, leaving a gap of 3 between them inside
  // the requested height of 26. At a width of 200, a fraction of 0.5 gives a bar 100 long.
  bar(2, width * baselineFraction_, theme.colorScheme.outline);
  bar(14, width * actualFraction_, actualOver_ ? theme.colorScheme.error : theme.colorScheme.onSurface);
  return true;
}

CategoryBarRow::CategoryBarRow(std::string title, std::string subtitle, std::int64_t baseline, std::int64_t actual,
                               std::int64_t scale, Gtk::Widget& trailing)
    : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 14) {
  set_name("category_bar_row");
  auto* names = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  names->set_size_request(150, -1);
  auto* heading = alignedLabel("category_title", 0);
  auto* sub = alignedLabel("category_subtitle", 0);
  // Ellipsizing lets a long title or subtitle shrink to the space there is, rather than forcing
  // the whole row wider.
  heading->set_ellipsize(Pango::ELLIPSIZE_END);
  sub->set_ellipsize(Pango::ELLIPSIZE_END);
  names->pack_start(*heading, false, false);
  names->pack_start(*sub, false, false);
  tessarel::followScreenTheme(
      *this, [heading, sub, title = std::move(title), subtitle = std::move(subtitle)](const ThemeData& theme) {
        heading->set_markup(tessarel::styledText(title, theme.textTheme.titleSmall, theme.colorScheme.onSurface));
        sub->set_markup(financeMonoMarkup(subtitle, theme.colorScheme.onSurfaceVariant, 10, 400));
      });
  pack_start(*names, false, false);
  auto* bars = Gtk::make_managed<CategoryBars>(baseline, actual, scale);
  bars->set_valign(Gtk::ALIGN_CENTER);
  // The bars are the one part that expands, so they take up the width the names and the trailing
  // widget leave.
  pack_start(*bars, true, true);
  trailing.set_valign(Gtk::ALIGN_CENTER);
  pack_start(trailing, false, false);
}

// The margins go on the content, not on the box, so the tint and border still surround the
// padding.
CadixContingencyBox::CadixContingencyBox(Gtk::Widget& content) : DecoratedBox(tessarel::BoxDecoration{}) {
  set_name("cadix_contingency_box");
  content.set_margin_start(12);
  content.set_margin_end(12);
  content.set_margin_top(10);
  content.set_margin_bottom(10);
  pack_start(content, true, true);
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    const Color tint = theme.colorScheme.tertiary;
    setDecoration({.color = tint.withOpacity(0.10),
                   .border = tessarel::BoxBorder{.color = tint, .width = 1.3},
                   .radius = tessarel::AppShape::mdBorder});
  });
}

CadixContingencyChip::CadixContingencyChip() : DecoratedBox(tessarel::BoxDecoration{}) {
  set_name("cadix_contingency_chip");
  // Keeps the chip at the width of its text when the parent offers more.
  set_halign(Gtk::ALIGN_START);
  auto* text = alignedLabel("cadix_contingency_chip_label", 0.5);
  text->set_margin_start(8);
  text->set_margin_end(8);
  text->set_margin_top(2);
  text->set_margin_bottom(2);
  pack_start(*text, true, true);
  tessarel::followScreenTheme(*this, [this, text](const ThemeData& theme) {
    // Text, border and fill share one colour, and only the fill is made translucent, so the label
    // stays readable on its own tint.
    const Color tint = theme.colorScheme.tertiary;
    text->set_markup(financeTextMarkup(kText, tint, theme.textTheme.labelSmall.fontSize, 600));
    setDecoration({.color = tint.withOpacity(0.12),
                   .border = tessarel::BoxBorder{.color = tint, .width = 1.1},
                   .radius = tessarel::AppShape::xsBorder});
  });
}

}  // namespace cadix
