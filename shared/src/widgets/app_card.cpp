/*
 * Draws framed cards around a child widget and, when a card has a tap handler, turns pointer and
 * key events into taps. The child sits in a padding box inside the decorated frame, and the
 * padding is that box's margin, so the frame's fill shows through it. A press arms the card and
 * paints the wash; a release inside runs the handler, while leaving the card disarms it. The keys
 * run the handler directly.
 */
#include "shared/src/widgets/app_card.h"

#include <gdk/gdkkeysyms.h>

#include <cmath>
#include <utility>

namespace tessarel {
namespace {

BoxDecoration cardDecoration(const ThemeData& theme, const AppCardOptions& options) {
  const AppDecorations decorations = dec(theme);
  BoxDecoration decoration = options.isSelected   ? decorations.cardSelected()
                             : options.isElevated ? decorations.cardElevated()
                                                  : decorations.card();
  if (options.color) decoration.color = *options.color;
  return decoration;
}

void packPadded(Gtk::Box& padding, Gtk::Widget& child, const std::optional<EdgeInsets>& insets) {
  padding.set_orientation(Gtk::ORIENTATION_VERTICAL);
  if (insets) setWidgetMargin(padding, *insets);
  padding.pack_start(child, Gtk::PACK_EXPAND_WIDGET);
}

}  // namespace

// Rounds to the nearest pixel, halves away from zero: an inset of 7.5 gives a margin of 8. Left
// and right become start and end, so they swap sides in a right-to-left layout.
void setWidgetMargin(Gtk::Widget& widget, const EdgeInsets& insets) {
  widget.set_margin_start(static_cast<int>(std::lround(insets.left)));
  widget.set_margin_top(static_cast<int>(std::lround(insets.top)));
  widget.set_margin_end(static_cast<int>(std::lround(insets.right)));
  widget.set_margin_bottom(static_cast<int>(std::lround(insets.bottom)));
}

AppCard::AppCard(Gtk::Widget& child, const ThemeData& theme, AppCardOptions options)
    : options_(std::move(options)),
      splash_(theme.colorScheme.onSurface.withOpacity(0.12)),
      box_(cardDecoration(theme, options_)),
      child_(child),
      handsChildBack_(!child.is_managed_()) {
  set_name("app_card");
  // The event box still receives events but paints no background of its own behind the frame's
  // rounded corners.
  set_visible_window(false);
  packPadded(padding_, child_, options_.padding);
  box_.pack_start(padding_, Gtk::PACK_EXPAND_WIDGET);
  add(box_);
  if (options_.margin) setWidgetMargin(*this, *options_.margin);
  if (options_.onTap) {
    set_can_focus(true);
    add_events(Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::KEY_PRESS_MASK);
  }
  show_all_children();
}

AppCard::~AppCard() {
  // Runs before the member boxes are destroyed, so the child leaves a padding box that still
  // exists.
  if (handsChildBack_) padding_.remove(child_);
}

bool AppCard::on_button_press_event(GdkEventButton* event) {
  if (!options_.onTap || event->button != 1) return Gtk::EventBox::on_button_press_event(event);
  pressed_ = true;
  box_.setWash(splash_);
  return true;
}

bool AppCard::on_button_release_event(GdkEventButton* event) {
  if (!options_.onTap || event->button != 1 || !pressed_) return Gtk::EventBox::on_button_release_event(event);
  // The card is back at rest before the handler runs, and a release outside clears the wash too.
  pressed_ = false;
  box_.setWash(kTransparent);
  // The far edges are exclusive: on a card 200 pixels wide, x = 199 taps and x = 200 does not.
  const bool inside =
      event->x >= 0 && event->y >= 0 && event->x < get_allocated_width() && event->y < get_allocated_height();
  if (inside) options_.onTap();
  return true;
}

bool AppCard::on_key_press_event(GdkEventKey* event) {
  const bool activates =
      event->keyval == GDK_KEY_Return || event->keyval == GDK_KEY_KP_Enter || event->keyval == GDK_KEY_space;
  if (options_.onTap && activates) {
    options_.onTap();
    return true;
  }
  return Gtk::EventBox::on_key_press_event(event);
}

bool AppCard::on_leave_notify_event(GdkEventCrossing* event) {
  // Forgetting the press here means that coming back and releasing over the card does not tap.
  if (pressed_) box_.setWash(kTransparent);
  pressed_ = false;
  return Gtk::EventBox::on_leave_notify_event(event);
}

BoxDecoration ContentCard::decorationFor(const ThemeData& theme) {
  return BoxDecoration{
      .color = theme.cardTheme.color,
      .radius = AppShape::smBorder,
      .shadows = {BoxShadow{.color = theme.colorScheme.shadow.withOpacity(0.05), .offsetY = 1, .blurRadius = 3}},
  };
}

ContentCard::ContentCard(Gtk::Widget& child, const ThemeData& theme, ContentCardOptions options)
    : DecoratedBox(decorationFor(theme)), child_(child), handsChildBack_(!child.is_managed_()) {
  set_name("content_card");
  packPadded(padding_, child_, options.padding);
  pack_start(padding_, Gtk::PACK_EXPAND_WIDGET);
  if (options.margin) setWidgetMargin(*this, *options.margin);
  show_all_children();
}

ContentCard::~ContentCard() {
  if (handsChildBack_) padding_.remove(child_);
}

}  // namespace tessarel
