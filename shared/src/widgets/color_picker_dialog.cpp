/*
 * Shows a modal colour chooser and turns its outcome into a future. A heap-allocated PickerDialog
 * ties together the dialog, the last colour seen and the completer; the chooser's notifications
 * update that colour, and the dialog's response completes the future and schedules the deletion.
 * The helpers convert between 0-255 channels and GTK's 0.0-1.0 ones.
 */
#include "shared/src/widgets/color_picker_dialog.h"

#include <gtk/gtk.h>
#include <gtkmm/dialog.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "platform/async/owned_work.h"

namespace tessarel {
namespace {

// Rounds to the nearest step, so 0.5 gives 127.5 and then 128, and a channel divided by toRgba()
// comes back unchanged despite floating-point error. The result is opaque.
Color fromRgba(const Gdk::RGBA& rgba) {
  const auto channel = [](double value) { return static_cast<int>(std::lround(value * 255)); };
  return Color::fromArgb(255, channel(rgba.get_red()), channel(rgba.get_green()), channel(rgba.get_blue()));
}

Gdk::RGBA toRgba(Color color) {
  Gdk::RGBA rgba;
  rgba.set_rgba(color.red() / 255.0, color.green() / 255.0, color.blue() / 255.0, 1.0);
  return rgba;
}

// The dialog and what it has picked; it deletes itself once it has answered.
struct PickerDialog {
  Gtk::Dialog dialog;
  Gtk::ScrolledWindow scroller;
  // gtkmm 3 has no wrapper of the chooser widget itself.
  GtkWidget* chooser = gtk_color_chooser_widget_new();
  Color remembered;
  platform::Completer<std::optional<Color>> answer;
};

}  // namespace

platform::Future<std::optional<Color>> showColorPickerDialog(Gtk::Widget& anchor, ColorPickerDialogOptions options) {
  auto* picker = new PickerDialog{};
  picker->remembered = options.initialColor;
  Gtk::Dialog& dialog = picker->dialog;
  dialog.set_name("color_picker_dialog");
  dialog.set_title(options.title);
  dialog.set_modal(true);
  // get_toplevel() returns the topmost ancestor even when the anchor is not inside a window, hence
  // both checks before it is used as the parent.
  if (auto* window = dynamic_cast<Gtk::Window*>(anchor.get_toplevel()); window && window->get_is_toplevel()) {
    dialog.set_transient_for(*window);
  }
  dialog.add_button("Cancel", Gtk::RESPONSE_CANCEL);
  dialog.add_button(options.confirmLabel, Gtk::RESPONSE_OK);

  GtkColorChooser* chooser = GTK_COLOR_CHOOSER(picker->chooser);
  gtk_color_chooser_set_use_alpha(chooser, FALSE);
  g_object_set(picker->chooser, "show-editor", TRUE, nullptr);
  const Gdk::RGBA initial = toRgba(options.initialColor);
  gtk_color_chooser_set_rgba(chooser, initial.gobj());
  gtk_widget_set_size_request(picker->chooser, 300, -1);
  // Connected after the initial colour is set, so setting it does not pass through fromRgba() and
  // `remembered` keeps the caller's exact colour until the chooser reports a change.
  g_signal_connect(picker->chooser, "notify::rgba", G_CALLBACK(+[](GObject* object, GParamSpec*, gpointer data) {
                     GdkRGBA rgba;
                     gtk_color_chooser_get_rgba(GTK_COLOR_CHOOSER(object), &rgba);
                     // The `true` asks for a copy; without it the wrapper would take ownership of
                     // a variable on the stack.
                     static_cast<PickerDialog*>(data)->remembered = fromRgba(Glib::wrap(&rgba, true));
                   }),
                   picker);
  picker->scroller.set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  picker->scroller.set_propagate_natural_height(true);
  picker->scroller.add(*Glib::wrap(picker->chooser));
  dialog.get_content_area()->pack_start(picker->scroller, Gtk::PACK_EXPAND_WIDGET);

  platform::Future<std::optional<Color>> result = picker->answer.future();
  dialog.signal_response().connect([picker](int response) {
    // Closing the window arrives here as a response other than OK, and so gives no colour, as
    // Cancel does.
    picker->answer.complete(response == Gtk::RESPONSE_OK ? std::optional(picker->remembered) : std::nullopt);
    picker->dialog.hide();
    // The dialog is still emitting its response signal here, so deleting it at once would destroy
    // the emitter under its own handler.
    platform::destroyLater(std::unique_ptr<PickerDialog>(picker));
  });
  dialog.show_all();
  return result;
}

std::string formatColorToHex(Color color) {
  // Exactly "#", six digits and the terminating null. Red 255, green 128 and blue 0 give
  // "#FF8000".
  char text[8];
  std::snprintf(text, sizeof text, "#%02X%02X%02X", color.red(), color.green(), color.blue());
  return text;
}

}  // namespace tessarel
