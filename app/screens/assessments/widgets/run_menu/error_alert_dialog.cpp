/*
 * Builds an alert card and shows it as an overlay dialog that a coroutine waits out.
 * showErrorAlertDialog first looks for an overlay, then gives showOverlayDialog a builder that
 * passes the completion callback on to buildAlert. The OK button invokes that callback, which ends
 * the dialog and lets the coroutine finish. The bool it carries is dropped, so a caller learns
 * just that the alert is gone.
 */
#include "app/screens/assessments/widgets/run_menu/error_alert_dialog.h"

#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "app/screens/assessments/widgets/run_menu/dialog_card.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

std::unique_ptr<Gtk::Widget> buildAlert(const ErrorAlertOptions& options, const OverlayDialogComplete<bool>& complete) {
  auto [card, body] = makeDialogCard(options.name);

  auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_DIALOG);
  icon->set_pixel_size(28);
  // Created without text: the theme follower below writes the markup of both labels, because the
  // colour is part of the markup and has to be rewritten when the theme changes.
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name(options.name + "_title");
  heading->pack_start(*icon, Gtk::PACK_SHRINK);
  heading->pack_start(*title, Gtk::PACK_SHRINK);

  auto* message = Gtk::make_managed<Gtk::Label>();
  message->set_name(options.name + "_message");
  message->set_line_wrap(true);
  // Breaks inside a word when it must, so a long path or identifier in an error text wraps instead
  // of stretching the card.
  message->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  message->set_max_width_chars(56);
  message->set_xalign(0);
  // The texts take the colours of the theme in force, also one applied while the alert shows.
  followScreenTheme(*card, [icon, title, message, options](const ThemeData& theme) {
    const ColorScheme& scheme = theme.colorScheme;
    icon->override_color(Gdk::RGBA(scheme.error.css()));
    title->set_markup(styledText(options.title, TextStyle{.fontSize = 20, .fontWeight = 700}, scheme.onSurface));
    message->set_markup(styledText(options.message, TextStyle{.fontSize = 16}, scheme.onSurfaceVariant));
  });

  auto* ok = Gtk::make_managed<Gtk::Button>("OK");
  ok->set_name(options.name + "_ok");
  ok->set_relief(Gtk::RELIEF_NONE);
  ok->set_halign(Gtk::ALIGN_END);
  ok->signal_clicked().connect([complete] { complete(true); });

  body->pack_start(*heading, Gtk::PACK_SHRINK);
  body->pack_start(*message, Gtk::PACK_SHRINK);
  body->pack_start(*ok, Gtk::PACK_SHRINK);
  card->show_all();
  // A structured binding is not moved implicitly on return, so std::move is needed to hand over
  // the card and convert the pointer to the base widget type.
  return std::move(card);
}

}  // namespace

platform::Future<void> showErrorAlertDialog(Gtk::Widget& context, ErrorAlertOptions options) {
  if (!detail::nearestOverlay(context)) co_return;
  OverlayDialogBuilder<bool> builder = [options](OverlayDialogComplete<bool> complete) {
    return buildAlert(options, complete);
  };
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(context, std::move(builder));
  co_await shown;
}

}  // namespace tessarel
