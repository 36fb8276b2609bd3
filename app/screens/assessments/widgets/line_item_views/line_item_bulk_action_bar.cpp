/*
 * Draws the strip shown over ticked rows and opens its menu of bulk actions. Binding stores the
 * count, the entries and the callbacks, and one restyling step then applies the count, the theme
 * colours and the sticky look; the environment triggers the same step through its own callback.
 * The entries are read when the Actions button is pressed, so each opening builds a new menu from
 * the latest binding. In sticky mode each mapping restarts an animation whose progress feeds the
 * elevation, and the shadow band is painted from that value.
 */
#include "app/screens/assessments/widgets/line_item_views/line_item_bulk_action_bar.h"

#include <gtkmm/separatormenuitem.h>

#include "app/screens/assessments/widgets/line_item_views/line_item_row_controls.h"
#include "app/screens/assessments/widgets/line_item_views/line_item_view_style.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// Height in pixels kept for the shadow under a sticky strip. The gradient's reach is capped to it,
// since drawing further down would fall outside the drawing area.
constexpr int kShadowBand = 8;

double stickyElevation(const ThemeData& theme) { return theme.elevations.value_or(AppElevations::defaults()).level3; }

}  // namespace

LineItemBulkActionBar::LineItemBulkActionBar()
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 0),
      environment_(*this, [this] { rebind(); }),
      lift_(*this, std::chrono::milliseconds(200),
            [this](double progress) {
              // The lift passes its progress, so at 0.5 the strip stands at half the theme's
              // level. The rebind that follows queues the redraw of the shadow.
              elevation_ = progress * stickyElevation(environment_.theme());
              rebind();
            }),
      surface_(Gtk::make_managed<DecoratedBox>(BoxDecoration{})),
      row_(Gtk::ORIENTATION_HORIZONTAL, 8) {
  set_name("line_item_bulk_bar");
  count_.set_name("line_item_bulk_count");
  clear_.set_name("line_item_bulk_clear");
  clear_.set_label("Clear");
  clear_.set_relief(Gtk::RELIEF_NONE);
  actions_.set_name("line_item_bulk_actions");
  auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  face->pack_start(*makeMaterialIcon("checklist", 18), Gtk::PACK_SHRINK);
  face->pack_start(*Gtk::make_managed<Gtk::Label>("Actions"), Gtk::PACK_SHRINK);
  actions_.add(*face);
  actions_.set_tooltip_text(kActionsTooltip);
  nameControl(actions_, "Actions");
  actions_.set_size_request(-1, 36);
  actions_.get_style_context()->add_class("suggested-action");
  clear_.signal_clicked().connect([this] {
    if (onClear_) {
      // Called through a copy because clearing the selection can lead the owner to bind this bar
      // again, which would replace onClear_ while it is still running.
      std::function<void()> onClear = onClear_;
      onClear();
    }
  });
  actions_.signal_clicked().connect([this] { openMenu(); });
  row_.set_margin_start(16);
  row_.set_margin_end(16);
  row_.set_margin_top(6);
  row_.set_margin_bottom(6);
  row_.pack_start(count_, Gtk::PACK_SHRINK);
  row_.pack_start(clear_, Gtk::PACK_SHRINK);
  row_.pack_end(actions_, Gtk::PACK_SHRINK);
  surface_->pack_start(row_, Gtk::PACK_EXPAND_WIDGET);
  pack_start(*surface_, Gtk::PACK_SHRINK);
  pack_start(bottom_, Gtk::PACK_SHRINK);
  // The strip's own box stays exactly as wide as the page: its shadow is a band below it, not a border around it.
  shadow_.set_name("line_item_bulk_bar_shadow");
  shadow_.set_size_request(-1, kShadowBand);
  shadow_.signal_draw().connect([this](const Cairo::RefPtr<Cairo::Context>& cr) {
    const Color shadow = environment_.theme().colorScheme.shadow;
    // With a theme level of 6 and an elevation of 3, the strength is 0.5, the top alpha 0.11 and
    // the reach 7.5 px; at the full 6 the reach would be 15 and is cut to 8. The floor of 1.0
    // prevents a division by zero for a theme whose level is 0.
    const double strength = elevation_ / std::max(1.0, stickyElevation(environment_.theme()));
    const double reach = std::min<double>(kShadowBand, elevation_ * 2.5);
    if (reach <= 0) return true;
    auto fade = Cairo::LinearGradient::create(0, 0, 0, reach);
    fade->add_color_stop_rgba(0, shadow.red() / 255.0, shadow.green() / 255.0, shadow.blue() / 255.0, 0.22 * strength);
    fade->add_color_stop_rgba(1, shadow.red() / 255.0, shadow.green() / 255.0, shadow.blue() / 255.0, 0);
    cr->set_source(fade);
    cr->rectangle(0, 0, shadow_.get_allocated_width(), reach);
    cr->fill();
    return true;
  });
  pack_start(shadow_, Gtk::PACK_SHRINK);
  show_all();
  // Set after show_all so that a later show_all from an ancestor leaves the shadow alone; from
  // here its visibility follows sticky_ in rebind.
  shadow_.set_no_show_all(true);
  shadow_.hide();
}

LineItemBulkActionBar::~LineItemBulkActionBar() {
  // The menu is attached to the actions button, and this body runs while both members still exist,
  // so the link is cut before either is destroyed.
  if (menu_ && menu_->get_attach_widget()) menu_->detach();
}

void LineItemBulkActionBar::bind(std::size_t count, std::vector<LineItemBulkMenuEntry> entries,
                                 std::function<void()> onClear, std::function<void(std::string)> onChoose) {
  // A menu that is already open keeps the entries it was built from, yet its items call the
  // onChoose_ stored here last.
  countValue_ = count;
  entries_ = std::move(entries);
  onClear_ = std::move(onClear);
  onChoose_ = std::move(onChoose);
  rebind();
}

void LineItemBulkActionBar::on_map() {
  Gtk::Box::on_map();
  if (!sticky_) return;
  // Reset before the start so that a strip shown again does not flash the full shadow left from
  // its last showing. The lift begins only here, so a bar made sticky while mapped rises at its
  // next mapping.
  elevation_ = 0;
  lift_.start();
}

void LineItemBulkActionBar::setSticky(bool sticky) {
  if (sticky_ == sticky) return;
  sticky_ = sticky;
  rebind();
}

void LineItemBulkActionBar::rebind() {
  const ThemeData& theme = environment_.theme();
  const ColorScheme& scheme = theme.colorScheme;
  const Color strip = scheme.primaryContainer.withOpacity(0.9);
  // Blending the 90 % container colour over the surface colour in advance keeps the look of the
  // plain strip without letting the page underneath shine through.
  surface_->setDecoration(BoxDecoration{.color = sticky_ ? strip.over(scheme.surface) : strip});
  shadow_.set_visible(sticky_);
  shadow_.queue_draw();
  TextStyle bold = theme.textTheme.titleSmall;
  bold.fontWeight = 700;
  count_.set_markup(styledText(lineItemSelectedCountText(countValue_), bold, scheme.onPrimaryContainer));
}

void LineItemBulkActionBar::openMenu() {
  if (menu_ && menu_->get_attach_widget()) menu_->detach();
  menu_ = std::make_unique<Gtk::Menu>();
  menu_->set_name("line_item_bulk_menu");
  const Color error = environment_.theme().colorScheme.error;
  for (const LineItemBulkMenuEntry& entry : entries_) {
    if (entry.divider) {
      menu_->append(*Gtk::make_managed<Gtk::SeparatorMenuItem>());
      continue;
    }
    appendLineItemMenuEntry(*menu_,
                            {.name = "line_item_bulk_menu_" + entry.value,
                             .markup = entry.destructive ? lineItemErrorMenuMarkup(entry.label, error)
                                                         : std::string(Glib::Markup::escape_text(entry.label)),
                             .enabled = entry.enabled,
                             .ellipsize = true,
                             .height = 48},
                            [this, value = entry.value] {
                              // The value is captured by copy, since a bind during the open menu
                              // replaces the entries this loop refers to. The callback is copied
                              // for the same reason as in the Clear handler.
                              if (!onChoose_) return;
                              std::function<void(std::string)> onChoose = onChoose_;
                              onChoose(value);
                            });
  }
  popupLineItemMenu(*menu_, actions_);
}

}  // namespace tessarel
