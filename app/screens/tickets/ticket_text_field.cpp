/*
 * Wraps a caller's text view in a scroller, an overlay that holds the hint label, and a frame if
 * wanted, and reads the view's text back. The label takes its look from the theme and its
 * visibility from the buffer's change signal, so callers have nothing to update.
 */
#include "app/screens/tickets/ticket_text_field.h"

#include <gtkmm/frame.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>

#include "shared/src/theme/theme_data.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

Gtk::Widget* hintedTextField(Gtk::TextView& view, const std::string& name, const std::string& hint, int minLines,
                             int maxLines, bool borderless) {
  view.set_name(name);
  view.set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  view.set_left_margin(8);
  view.set_right_margin(8);
  view.set_top_margin(6);
  view.set_bottom_margin(6);
  view.set_tooltip_text(hint);
  auto* overlay = Gtk::make_managed<Gtk::Overlay>();
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_policy(Gtk::POLICY_NEVER, maxLines > 0 ? Gtk::POLICY_AUTOMATIC : Gtk::POLICY_NEVER);
  constexpr int kLine = 20;
  // A line counts as 20 pixels, and 12 more cover the view's top and bottom margins of 6: three
  // lines give 3 * 20 + 12 = 72.
  if (minLines > 0) scroller->set_min_content_height(minLines * kLine + 12);
  if (maxLines > 0) scroller->set_max_content_height(maxLines * kLine + 12);
  scroller->set_propagate_natural_height(true);
  scroller->add(view);
  overlay->add(*scroller);
  auto* placeholder = Gtk::make_managed<Gtk::Label>();
  placeholder->set_name(name + "_hint");
  placeholder->set_halign(Gtk::ALIGN_START);
  placeholder->set_valign(Gtk::ALIGN_START);
  placeholder->set_margin_start(10);
  placeholder->set_margin_top(6);
  followScreenTheme(*placeholder, [placeholder, hint](const ThemeData& theme) {
    placeholder->set_markup(
        styledText(hint, theme.textTheme.bodyMedium, theme.colorScheme.onSurface.withOpacity(0.45)));
  });
  overlay->add_overlay(*placeholder);
  // Clicks on the hint go through to the view below, which would otherwise not take the focus
  // there.
  overlay->set_overlay_pass_through(*placeholder, true);
  // A later show_all on a parent would otherwise bring the hint back over typed text.
  placeholder->set_no_show_all(true);
  placeholder->set_visible(view.get_buffer()->get_text().empty());
  view.get_buffer()->signal_changed().connect(
      [placeholder, &view] { placeholder->set_visible(view.get_buffer()->get_text().empty()); });
  if (borderless) return overlay;
  auto* frame = Gtk::make_managed<Gtk::Frame>();
  frame->add(*overlay);
  return frame;
}

std::string textOf(const Gtk::TextView& view) { return view.get_buffer()->get_text(); }

}  // namespace tessarel
