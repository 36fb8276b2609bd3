/*
 * Turns one text drawable into a live field and writes the result back through the controller. A
 * lost focus takes this path: the window's focus signal updates the node, its listener waits a
 * turn, and onEditingComplete replaces or removes the drawable, dispatches the notification and
 * calls close_. Separately, size changes and the bottom inset pass through didChangeMetrics to
 * relayout, which keeps the field above a keyboard.
 */
#include "canvas/src/views/edit_text_widget.h"

#include <gtkmm/cssprovider.h>
#include <gtkmm/window.h>
#include <pangomm/fontdescription.h>

#include <algorithm>

#include "canvas/src/controllers/notifications/painter_canvas_notification.h"
#include "canvas/src/controllers/painter_controller.h"
#include "platform/async/owned_work.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/text_length_cap.h"

namespace tessarel {

EditTextWidget::EditTextWidget(PainterController& controller, std::shared_ptr<const TextDrawable> drawable,
                               std::function<void(const PainterCanvasNotification&)> dispatch,
                               std::function<void(EditTextWidget&)> close)
    : controller_(controller),
      drawable_(std::move(drawable)),
      dispatch_(std::move(dispatch)),
      close_(std::move(close)) {
  set_name("edit_text_widget");
  set_app_paintable(true);
  add_events(Gdk::BUTTON_PRESS_MASK);

  node_ = controller_.settings().textSettings.focusNode;
  if (!node_) {
    node_ = std::make_shared<FocusNode>();
    ownNode_ = true;
  }
  focusListener_ = node_->addListener([this] { focusListener(); });
  // These let the node move the real GTK focus; the window's focus signal, connected in
  // on_hierarchy_changed, tells the node the outcome.
  node_->bind({.focus = [this] { field_.grab_focus(); },
               .unfocus =
                   [this] {
                     if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) window->unset_focus();
                   }});

  field_.set_name("edit_text_field");
  field_.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  field_.set_justification(Gtk::JUSTIFY_CENTER);
  field_.get_buffer()->set_text(drawable_->text());
  capTextLength(field_.get_buffer(), kMaxLength);
  applyStyle();

  scroller_.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  scroller_.set_propagate_natural_height(true);
  scroller_.set_shadow_type(Gtk::SHADOW_NONE);
  scroller_.set_halign(Gtk::ALIGN_FILL);
  scroller_.set_valign(Gtk::ALIGN_CENTER);
  scroller_.add(field_);
  add(scroller_);

  // While being built the editor is in no window yet, so the field could not take the focus.
  platform::runAfterFrame(scope_, [this] { node_->requestFocus(); });
}

EditTextWidget::~EditTextWidget() {
  scope_.cancel();
  toplevelFocus_.disconnect();
  // The listener goes before the node is unbound, so the teardown cannot end the edit.
  focusListener_.cancel();
  // A node from the settings belongs to its owner and outlives the editor; it only loses its field.
  node_->unbind();
}

void EditTextWidget::applyStyle() {
  const TextStyle& style = controller_.settings().textSettings.textStyle;
  Pango::FontDescription font;
  font.set_family(style.fontFamily.value_or("Sans"));
  // Pango counts 1024 units to a pixel, so a size of 16 is passed as 16384.
  font.set_absolute_size(style.fontSize * PANGO_SCALE);
  font.set_weight(static_cast<Pango::Weight>(style.fontWeight));
  field_.override_font(font);

  auto css = Gtk::CssProvider::create();
  css->load_from_data(
      "textview, textview text { background-color: transparent; }\n"
      "textview text { color: " +
      style.color.value_or(kBlack).css() + "; caret-color: #FFFFFF; }");
  // One above the application priority, so these colours win over a style sheet the application
  // adds at that priority.
  field_.get_style_context()->add_provider(css, GTK_STYLE_PROVIDER_PRIORITY_APPLICATION + 1);

  // One to ten visible lines, then the field scrolls.
  const Pango::FontMetrics metrics = field_.get_pango_context()->get_metrics(font);
  // Metrics come in Pango units: an ascent of 15000 and a descent of 4000 give a line of 18 pixels
  // and a limit of 180. The minimum of 1 keeps both heights positive.
  const int line = std::max(1, (metrics.get_ascent() + metrics.get_descent()) / PANGO_SCALE);
  scroller_.set_min_content_height(line);
  scroller_.set_max_content_height(line * kMaxLines);
}

bool EditTextWidget::on_draw(const Cairo::RefPtr<Cairo::Context>& cr) {
  cr->set_source_rgba(0, 0, 0, kBackdropOpacity);
  cr->paint();
  return Gtk::EventBox::on_draw(cr);
}

bool EditTextWidget::on_button_press_event(GdkEventButton*) {
  // A tap beside the field; through the focus listener that ends the edit.
  node_->unfocus();
  return true;
}

void EditTextWidget::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::EventBox::on_hierarchy_changed(previousToplevel);
  toplevelFocus_.disconnect();
  // The field's focus is whether it is its window's focus widget, which holds whether or not the window is active.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    // gtkmm connects after the default handler unless told otherwise, so is_focus already gives
    // the new state.
    toplevelFocus_ =
        window->signal_set_focus().connect([this](Gtk::Widget*) { node_->setHasFocus(field_.is_focus()); });
  }
}

void EditTextWidget::on_size_allocate(Gtk::Allocation& allocation) {
  Gtk::EventBox::on_size_allocate(allocation);
  didChangeMetrics(0);
}

void EditTextWidget::focusListener() {
  if (node_->hasFocus()) return;
  // A turn later: a focus that goes while the page itself goes (the canvas destroyed) ends nothing.
  platform::runLater(scope_, [this] {
    // Asked again, as a focus that came back within the turn lets the edit go on.
    if (!node_->hasFocus()) onEditingComplete();
  });
}

void EditTextWidget::didChangeMetrics(double bottomInset) {
  // Compared before the last inset is overwritten; going from 300 to 0 with the focus held ends
  // the edit.
  if (bottomInset < lastBottomInset_ && node_->hasFocus()) node_->unfocus();
  lastBottomInset_ = bottomInset;
  relayout();
}

void EditTextWidget::relayout() {
  const Gtk::Widget* toplevel = get_toplevel();
  if (!toplevel || !toplevel->get_is_toplevel()) return;
  const CanvasSurface* surface = controller_.canvasSurfaceKey().currentSurface();
  const double margin = bottomMargin(toplevel->get_allocated_height(), lastBottomInset_,
                                     surface ? std::optional<double>(surface->surfaceOrigin().y) : std::nullopt,
                                     surface ? std::optional<double>(surface->surfaceSize().height) : std::nullopt);
  // Setting a margin queues a new layout, which leads back here through on_size_allocate, so an
  // unchanged value is left alone.
  if (scroller_.get_margin_bottom() != static_cast<int>(margin)) scroller_.set_margin_bottom(static_cast<int>(margin));
}

double EditTextWidget::bottomMargin(double windowHeight, double bottomInset, std::optional<double> canvasTop,
                                    std::optional<double> canvasHeight) {
  const double top = canvasTop.value_or(0);
  const double height = canvasHeight.value_or(windowHeight);
  // With a window of 800, a canvas at 100 of height 600 and an inset of 300, 100 lies below the
  // canvas, so the margin is 200. The upper bound is kept from going negative because std::clamp
  // needs it at or above the lower one.
  return std::clamp(bottomInset - (windowHeight - height - top), 0.0, std::max(windowHeight, 0.0));
}

void EditTextWidget::onEditingComplete() {
  // An edit ends once: a second end (the focus lost again while the page fades) would remove nothing and still
  // record a step.
  if (editingDone_) return;
  // Set before the controller and the callbacks run, so that a second end they might cause returns
  // at once.
  editingDone_ = true;
  const Glib::ustring all = field_.get_buffer()->get_text();
  const std::string full = all.raw();
  const std::string text(trimUnicodeSpace(full));
  // Once trimmed, "  hi " is stored as "hi", and a field of spaces alone removes the drawable.
  if (!text.empty()) {
    auto edited = drawable_->copyWith({.style = controller_.settings().textSettings.textStyle, .text = text});
    updateDrawable(drawable_, edited);
  } else if (controller_.removeDrawable(drawable_)) {
    dispatch_(DrawableDeletedNotification(drawable_));
  }
  // Last, because the callback closes this page; nothing here touches the editor afterwards.
  if (close_) close_(*this);
}

void EditTextWidget::updateDrawable(const std::shared_ptr<const TextDrawable>& oldDrawable,
                                    const std::shared_ptr<const TextDrawable>& newDrawable) {
  // The notification goes out only if the controller reports a replacement.
  if (controller_.replaceDrawable(oldDrawable, newDrawable, true)) dispatch_(DrawableEditedNotification(newDrawable));
}

}  // namespace tessarel
