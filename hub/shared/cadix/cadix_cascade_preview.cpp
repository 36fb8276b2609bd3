/*
 * Draws the list of effects an action would have, each with a severity badge, a wrapped
 * description and an optional tag. The preview builds one row per effect and keeps the rows for
 * its lifetime. Badges, tags and labels take their colours from one severity lookup, repeated when
 * the theme changes: the badge looks them up while drawing, the rows and the panel in theme
 * callbacks that also write the label texts.
 */
#include "hub/shared/cadix/cadix_cascade_preview.h"

#include <cmath>
#include <utility>

#include "hub/shared/cadix/cadix_theme.h"
#include "shared/src/theme/app_shape.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace cadix {
namespace {

using tessarel::BoxDecoration;
using tessarel::Color;
using tessarel::ThemeData;

// The severity's icon in a 20 × 20 tinted circle, drawn at 13: a check mark, a warning triangle, an exclamation in
// a circle, an "i" in a circle, all with round ends.
class SeverityBadge : public Gtk::DrawingArea {
 public:
  // The colours are looked up in on_draw, so a theme change needs no more than a redraw.
  explicit SeverityBadge(CadixCascadeSeverity severity) : severity_(severity) {
    set_name("cadix_cascade_badge");
    set_size_request(20, 20);
    set_valign(Gtk::ALIGN_START);
    tessarel::followScreenTheme(*this, [this](const ThemeData&) { queue_draw(); });
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const CadixCascadeSeverityColors colors =
        cadixCascadeSeverityColors(tessarel::ThemeStyleProvider::currentTheme(), severity_);
    cr->arc(10, 10, 10, 0, 2 * M_PI);
    tessarel::setColorSource(cr, colors.tint);
    cr->fill();
    tessarel::setColorSource(cr, colors.color);
    cr->set_line_width(1.6);
    cr->set_line_cap(Cairo::LINE_CAP_ROUND);
    cr->set_line_join(Cairo::LINE_JOIN_ROUND);
    // The icon's 13 × 13 square, centred.
    cr->translate(3.5, 3.5);
    // The offset is (20 - 13) / 2 = 3.5, and the cases below draw in coordinates from 0 to 13: the
    // check mark's start at 2.5, 6.8 lands at 6, 10.3 in the badge.
    switch (severity_) {
      case CadixCascadeSeverity::ok:
        cr->move_to(2.5, 6.8);
        cr->line_to(5.3, 9.5);
        cr->line_to(10.5, 3.8);
        cr->stroke();
        break;
      case CadixCascadeSeverity::warn:
        cr->move_to(6.5, 1.5);
        cr->line_to(12, 11.5);
        cr->line_to(1, 11.5);
        cr->close_path();
        cr->stroke();
        exclamation(cr, 5, 8);
        break;
      case CadixCascadeSeverity::bad:
        cr->arc(6.5, 6.5, 5.5, 0, 2 * M_PI);
        cr->stroke();
        exclamation(cr, 3.8, 7.4);
        break;
      case CadixCascadeSeverity::info:
        cr->arc(6.5, 6.5, 5.5, 0, 2 * M_PI);
        cr->stroke();
        cr->move_to(6.5, 6);
        cr->line_to(6.5, 9.4);
        cr->stroke();
        cr->arc(6.5, 4, 0.6, 0, 2 * M_PI);
        cr->fill();
        break;
    }
    return true;
  }

 private:
  // A stem from `top` and a dot centred at `bottom`, both on the icon's middle line. The 1.8 keeps
  // them apart: the round cap adds 0.8 (half the line width) below the stem and the dot reaches
  // 0.6 above its centre, leaving a gap of 0.4. With 5 and 8 the stem ends at 6.2, its cap at 7,
  // and the dot starts at 7.4.
  static void exclamation(const Cairo::RefPtr<Cairo::Context>& cr, double top, double bottom) {
    cr->move_to(6.5, top);
    cr->line_to(6.5, bottom - 1.8);
    cr->stroke();
    cr->arc(6.5, bottom, 0.6, 0, 2 * M_PI);
    cr->fill();
  }

  CadixCascadeSeverity severity_;
};

}  // namespace

// The tint is the colour itself at low opacity, so a theme change moves both together. The badge
// fills its circle with the tint and draws the icon in the colour; a row's tag uses the same pair
// for its box and text.
CadixCascadeSeverityColors cadixCascadeSeverityColors(const ThemeData& theme, CadixCascadeSeverity severity) {
  switch (severity) {
    case CadixCascadeSeverity::ok: {
      const Color color = cadixChipColors(theme, CadixChipVariant::ok).text;
      return {color, color.withOpacity(0.12)};
    }
    case CadixCascadeSeverity::warn: {
      const Color color = cadixChipColors(theme, CadixChipVariant::warn).text;
      return {color, color.withOpacity(0.12)};
    }
    case CadixCascadeSeverity::bad:
      return {theme.colorScheme.error, theme.colorScheme.error.withOpacity(0.10)};
    case CadixCascadeSeverity::info: {
      const Color color = cadixChipColors(theme, CadixChipVariant::ai).text;
      return {color, color.withOpacity(0.08)};
    }
  }
  // Reached only by a value that no case handles, which gets default-constructed colours.
  return {};
}

// One effect: the badge, the description taking the width, the tag box when there is a tag.
class CadixCascadePreview::Row : public Gtk::Box {
 public:
  // Takes its own copy of the effect. The badge and the tag test read it before it is moved into
  // the theme callback, which owns it from then on; code added after that move must not use
  // `effect`.
  explicit Row(CadixCascadeEffect effect) : Gtk::Box(Gtk::ORIENTATION_HORIZONTAL, 10), badge_(effect.severity) {
    set_name("cadix_cascade_row");
    pack_start(badge_, Gtk::PACK_SHRINK);
    description_.set_name("cadix_cascade_description");
    description_.set_halign(Gtk::ALIGN_START);
    description_.set_valign(Gtk::ALIGN_START);
    description_.set_xalign(0);
    description_.set_line_wrap(true);
    pack_start(description_, Gtk::PACK_EXPAND_WIDGET);
    if (!effect.tag.empty()) {
      tag_ = std::make_unique<tessarel::DecoratedBox>(BoxDecoration{});
      tag_->set_name("cadix_cascade_tag");
      tag_->set_valign(Gtk::ALIGN_START);
      // Margins on the label inside the box act as the tag's padding.
      tagLabel_.set_margin_start(6);
      tagLabel_.set_margin_end(6);
      tagLabel_.set_margin_top(1);
      tagLabel_.set_margin_bottom(1);
      tag_->add(tagLabel_);
      pack_start(*tag_, Gtk::PACK_SHRINK);
    }
    // The colours are part of the markup, so both texts are written again for each theme.
    tessarel::followScreenTheme(*this, [this, effect = std::move(effect)](const ThemeData& theme) {
      const CadixCascadeSeverityColors colors = cadixCascadeSeverityColors(theme, effect.severity);
      description_.set_markup(tessarel::textSpan(effect.description, {.color = theme.colorScheme.onSurface}));
      if (tag_) {
        tagLabel_.set_markup(tessarel::textSpan(effect.tag, {.color = colors.color, .points = 10, .weight = 600}));
        tag_->setDecoration(
            BoxDecoration{.color = colors.tint, .border = cadixChipBorder(theme), .radius = cadixChromeRadius(theme)});
      }
    });
  }

 private:
  SeverityBadge badge_;
  Gtk::Label description_;
  // Null when the effect has no tag; the label below then stays outside any container, and the
  // theme callback skips both.
  std::unique_ptr<tessarel::DecoratedBox> tag_;
  Gtk::Label tagLabel_;
};

CadixCascadePreview::CadixCascadePreview(std::vector<CadixCascadeEffect> effects)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0), effects_(std::move(effects)) {
  set_name("cadix_cascade_preview");
  // The early return leaves `panel_` null and registers no theme callback, since that callback
  // uses the panel unchecked.
  if (effects_.empty()) {
    // Not even an allocation of one pixel: show_all leaves it hidden.
    set_no_show_all(true);
    hide();
    return;
  }
  panel_ = std::make_unique<tessarel::DecoratedBox>(BoxDecoration{});
  column_.set_margin_start(14);
  column_.set_margin_end(14);
  column_.set_margin_top(12);
  column_.set_margin_bottom(12);
  heading_.set_name("cadix_cascade_heading");
  heading_.set_halign(Gtk::ALIGN_START);
  column_.pack_start(heading_, Gtk::PACK_SHRINK);
  for (const CadixCascadeEffect& effect : effects_) {
    // The row copies the effect, so `effects_` stays whole for effects().
    rows_.push_back(std::make_unique<Row>(effect));
    column_.pack_start(*rows_.back(), Gtk::PACK_SHRINK);
  }
  panel_->add(column_);
  pack_start(*panel_, Gtk::PACK_SHRINK);
  tessarel::followScreenTheme(*this, [this](const ThemeData& theme) {
    heading_.set_markup(tessarel::textSpan("What changes if you do this",
                                           {.color = theme.colorScheme.onSurfaceVariant, .points = 11, .weight = 500}));
    panel_->setDecoration(
        BoxDecoration{.color = theme.colorScheme.surfaceContainerLow, .radius = tessarel::AppShape::mdBorder});
  });
}

// Defined here, where Row is complete: the header only declares it, and destroying the list of
// unique_ptr<Row> needs the full type.
CadixCascadePreview::~CadixCascadePreview() = default;

}  // namespace cadix
