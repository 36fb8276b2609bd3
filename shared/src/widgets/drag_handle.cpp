/*
 * Makes a small icon the place from which list items are dragged. bind() takes in the inputs and
 * derives the look, the accessible name and the drag source from them. A drag starts either
 * through GTK's drag source or through the long-press gesture, and both then run the same drag
 * callbacks, which hide the icon, paint the feedback and supply the item's id. The handle also
 * times and places its own tooltip, which leaving, pressing or dragging takes away.
 */
#include "shared/src/widgets/drag_handle.h"

#include <gtk/gtk.h>
#include <gtkmm/offscreenwindow.h>
#include <gtkmm/settings.h>

#include <algorithm>

#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {

namespace {

// The drag stays within the application, which draggedOf() needs, as it reads the item from the
// source widget itself.
std::vector<Gtk::TargetEntry> dragHandleTargets(const std::string& target) {
  return {Gtk::TargetEntry(target, Gtk::TARGET_SAME_APP, 0)};
}

}  // namespace

// The target is read anew at each step, so a change during the fade is followed. From 0.2 towards
// 0.6, a t of 0.5 gives 0.4.
DragHandle::DragHandle()
    : icon_(makeMaterialIcon("drag_indicator", 18)), fade_(*this, kFade, [this](double t) {
        const double to = targetOpacity();
        set_opacity(fadeFrom_ + (to - fadeFrom_) * t);
      }) {
  set_name("drag_handle");
  set_visible_window(true);
  set_app_paintable(true);
  // Pointer events go to the handle rather than to the icon inside it.
  set_above_child(true);
  add_events(Gdk::ENTER_NOTIFY_MASK | Gdk::LEAVE_NOTIFY_MASK | Gdk::BUTTON_PRESS_MASK | Gdk::BUTTON_RELEASE_MASK);
  add(*icon_);
  icon_->show();
  show();
  set_no_show_all(true);
  // Holds until the first bind(), which sets the target opacity without a fade.
  set_opacity(0.18);
  longPress_ = Gtk::GestureLongPress::create(*this);
  // GTK times long presses by its own setting; the factor brings it to 500 ms.
  const int longPressTime =
      Gtk::Settings::get_default() ? Gtk::Settings::get_default()->property_gtk_long_press_time() : 500;
  // A system setting of 400 ms gives a factor of 1.25. The lower limit of 1 keeps a setting of 0
  // from dividing by zero.
  longPress_->property_delay_factor() = static_cast<double>(kLongPress.count()) / std::max(1, longPressTime);
  longPress_->signal_pressed().connect([this](double x, double y) {
    // The gesture is attached for the handle's whole life, so the mode and the items are checked
    // at each press.
    if (!inputs_.longPress || inputs_.items.empty()) return;
    const Glib::RefPtr<Gtk::TargetList> targets = Gtk::TargetList::create(dragHandleTargets(inputs_.target));
    gtk_drag_begin_with_coordinates(GTK_WIDGET(gobj()), targets->gobj(), GDK_ACTION_MOVE, 1, nullptr,
                                    static_cast<int>(x), static_cast<int>(y));
  });
}

DragHandle::~DragHandle() { hideTooltip(); }

// The old active state has to be read before the inputs are replaced. Only a change of that state
// after the first bind starts a fade, and it starts from the opacity now on screen, so turning
// back halfway causes no jump. Any other bind sets the opacity directly, unless a fade is running
// and will arrive there itself.
void DragHandle::bind(DragHandleInputs inputs) {
  const bool wasActive = bound_ && inputs_.active;
  const bool fade = bound_ && wasActive != inputs.active;
  inputs_ = std::move(inputs);
  applyLook();
  applyDragSource();
  if (fade) {
    fadeFrom_ = get_opacity();
    fade_.start();
  } else if (!fade_.running()) {
    set_opacity(targetOpacity());
  }
  bound_ = true;
}

void DragHandle::applyLook() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const Color base = inputs_.touch ? theme.colorScheme.onSurfaceVariant : theme.colorScheme.onSurface;
  iconColor_ = base.withOpacity((inputs_.active ? 170 : 120) / 255.0);
  // The icon is rebuilt only for a new size. The old one must go first, because an event box holds
  // a single child.
  if (inputs_.iconSize != shownIconSize_) {
    delete icon_;  // leaves the handle as it goes
    icon_ = makeMaterialIcon("drag_indicator", inputs_.iconSize);
    shownIconSize_ = inputs_.iconSize;
    add(*icon_);
    icon_->show();
  }
  icon_->override_color(Gdk::RGBA(iconColor_.css()));
  icon_->set_halign(Gtk::ALIGN_CENTER);
  // False only when iconTop has a value, which makes the dereference below valid.
  const bool centred = inputs_.touch || !inputs_.iconTop;
  icon_->set_valign(centred ? Gtk::ALIGN_CENTER : Gtk::ALIGN_START);
  icon_->set_margin_top(centred ? 0 : *inputs_.iconTop);
  // A bind during a drag may have made a new icon, which has to stay hidden too.
  icon_->set_opacity(dragging_ ? 0 : 1);
  set_size_request(inputs_.size, inputs_.size);
  const Glib::RefPtr<Atk::Object> accessible = get_accessible();
  if (inputs_.longPress) {
    set_has_tooltip(false);
    accessible->set_name(inputs_.longPressLabel);
    accessible->set_role(Atk::ROLE_PUSH_BUTTON);
  } else {
    accessible->set_name(inputs_.tooltip);
    accessible->set_role(Atk::ROLE_UNKNOWN);
  }
}

void DragHandle::applyDragSource() {
  // A long press starts the drag itself; otherwise GTK starts it as the pointer moves with the button down.
  const std::string wanted = !inputs_.longPress && !inputs_.items.empty() ? inputs_.target : std::string();
  // sourceTarget_ records what is registered with GTK, empty for nothing, so repeated binds with
  // the same target leave the drag source alone.
  if (wanted == sourceTarget_) return;
  if (!sourceTarget_.empty()) drag_source_unset();
  if (!wanted.empty()) drag_source_set(dragHandleTargets(wanted), Gdk::BUTTON1_MASK, Gdk::ACTION_MOVE);
  sourceTarget_ = wanted;
}

void DragHandle::on_realize() {
  // The window that takes the cursor exists only after the base class has realized the widget.
  Gtk::EventBox::on_realize();
  if (const Glib::RefPtr<Gdk::Window> window = get_window()) {
    window->set_cursor(Gdk::Cursor::create(window->get_display(), kCursor));
  }
}

bool DragHandle::on_enter_notify_event(GdkEventCrossing* event) {
  if (!inputs_.longPress && !dragging_) {
    tooltipTimer_ = platform::Clock::current().timer(kTooltipDelay, [this] { showTooltip(); });
  }
  return Gtk::EventBox::on_enter_notify_event(event);
}

bool DragHandle::on_leave_notify_event(GdkEventCrossing* event) {
  tooltipTimer_.cancel();
  hideTooltip();
  return Gtk::EventBox::on_leave_notify_event(event);
}

bool DragHandle::on_button_press_event(GdkEventButton* event) {
  tooltipTimer_.cancel();
  hideTooltip();
  return Gtk::EventBox::on_button_press_event(event);
}

bool DragHandle::on_button_release_event(GdkEventButton* event) {
  Gtk::EventBox::on_button_release_event(event);
  // Stops the release of the main button here, so that no parent takes it as a click on itself.
  // Other buttons pass on.
  return event->button == 1;
}

// GTK times its own tooltips (500 ms) and cannot be told otherwise: the handle shows its own, in the theme's tooltip
// tokens, under the pointer.
void DragHandle::showTooltip() {
  // The timer may fire after the handle was hidden. A mapped handle also has the window that the
  // placement below needs.
  if (!get_mapped()) return;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  tooltip_ = std::make_unique<Gtk::Window>(Gtk::WINDOW_POPUP);
  tooltip_->set_name("drag_handle_tooltip");
  tooltip_->set_type_hint(Gdk::WINDOW_TYPE_HINT_TOOLTIP);
  auto* surface = Gtk::make_managed<DecoratedBox>(theme.tooltipTheme.decoration);
  auto* label = Gtk::make_managed<Gtk::Label>();
  const TextStyle& style = theme.tooltipTheme.textStyle;
  label->set_markup(styledText(inputs_.tooltip, style, style.color.value_or(theme.colorScheme.onInverseSurface)));
  const EdgeInsets& padding = theme.tooltipTheme.padding;
  label->set_margin_start(static_cast<int>(padding.left));
  label->set_margin_end(static_cast<int>(padding.right));
  label->set_margin_top(static_cast<int>(padding.top));
  label->set_margin_bottom(static_cast<int>(padding.bottom));
  surface->pack_start(*label, Gtk::PACK_SHRINK);
  tooltip_->add(*surface);
  int originX = 0;
  int originY = 0;
  // The handle has a window of its own, so this origin is already its top left corner on the
  // screen. A 24 px handle at (100, 200) puts the tooltip's top left corner at (112, 228).
  get_window()->get_origin(originX, originY);
  const Gtk::Allocation allocation = get_allocation();
  tooltip_->move(originX + allocation.get_width() / 2, originY + allocation.get_height() + 4);
  tooltip_->show_all();
}

void DragHandle::hideTooltip() { tooltip_.reset(); }

// The pointer stays owned by the handle and is good only until the tooltip is next hidden or
// replaced.
Gtk::Window* DragHandle::shownTooltip() { return tooltip_ && tooltip_->get_visible() ? tooltip_.get() : nullptr; }

void DragHandle::showDragging(bool dragging) {
  dragging_ = dragging;
  if (dragging) {
    // A pending timer would otherwise open the tooltip in the middle of the drag.
    tooltipTimer_.cancel();
    hideTooltip();
  }
  // The handle's place stays, empty.
  icon_->set_opacity(dragging ? 0 : 1);
}

// Drawn once, off screen: GTK's icon window would first lay a widget out at its own small size.
Cairo::RefPtr<Cairo::ImageSurface> DragHandle::paintedIcon(Gtk::Widget& widget) {
  Gtk::OffscreenWindow offscreen;
  offscreen.add(widget);
  offscreen.show_all();
  // Does the layout now instead of in a later turn of the main loop, so the sizes read next are
  // real.
  offscreen.check_resize();
  const int width = std::max(1, offscreen.get_allocated_width());
  const int height = std::max(1, offscreen.get_allocated_height());
  const Cairo::RefPtr<Cairo::ImageSurface> icon = Cairo::ImageSurface::create(Cairo::FORMAT_ARGB32, width, height);
  gtk_widget_draw(GTK_WIDGET(offscreen.gobj()), Cairo::Context::create(icon)->cobj());
  // The widget belongs to the caller, so it leaves the window before the window is destroyed.
  offscreen.remove();
  return icon;
}

std::string DragHandle::draggedId() const {
  if (inputs_.items.empty() || !inputs_.items.front()) return {};
  return inputs_.items.front()->id.value_or("");
}

// Gives the item object itself, not just its id. The result is null when the drag comes from
// another application, from a widget that isn't a handle, or from a handle with another target or
// no items. It reads the handle's current inputs, so a bind during the drag shows here.
std::shared_ptr<LineItem> DragHandle::draggedOf(const Glib::RefPtr<Gdk::DragContext>& context,
                                                const std::string& target) {
  GtkWidget* source = gtk_drag_get_source_widget(context->gobj());
  auto* handle = source ? dynamic_cast<DragHandle*>(Glib::wrap(source)) : nullptr;
  if (!handle || handle->inputs().target != target || handle->inputs().items.empty()) return nullptr;
  return handle->inputs().items.front();
}

void DragHandle::on_drag_begin(const Glib::RefPtr<Gdk::DragContext>& context) {
  showDragging(true);
  if (!inputs_.feedback) return;
  // Needed only until it has been painted; GTK keeps the image, and the widget goes at the end of
  // this function.
  const std::unique_ptr<Gtk::Widget> feedback = inputs_.feedback();
  if (feedback) gtk_drag_set_icon_surface(context->gobj(), paintedIcon(*feedback)->cobj());
}

void DragHandle::on_drag_end(const Glib::RefPtr<Gdk::DragContext>&) { showDragging(false); }

void DragHandle::on_drag_data_get(const Glib::RefPtr<Gdk::DragContext>&, Gtk::SelectionData& selection, guint, guint) {
  // Without an item nothing is sent, whereas an item without an id sends an empty string. Only the
  // first item's id travels, as bytes with an explicit length.
  if (inputs_.items.empty() || !inputs_.items.front()) return;
  const std::string id = draggedId();
  selection.set(inputs_.target, 8, reinterpret_cast<const guint8*>(id.data()), static_cast<int>(id.size()));
}

}  // namespace tessarel
