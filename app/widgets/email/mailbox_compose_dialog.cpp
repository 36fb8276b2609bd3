/*
 * Connects the shared mailbox widgets to this application: it fills a MailboxConfig with callbacks
 * and opens the composer with it. The callbacks that act on the host widget reach it through one
 * guarded pointer, which turns null once the host's scope is cancelled, so a delivery that ends
 * late finds nothing to touch. Toasts and the delivery alert also check that the widget is mapped
 * in a window. Library files come from a picker the caller supplies and are translated into the
 * mailbox's own file type on the way back.
 */
#include "app/widgets/email/mailbox_compose_dialog.h"

#include <glibmm/markup.h>
#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <memory>
#include <utility>

#include "app/core/route_paths.h"
#include "app/widgets/email/mailbox_attachment_open.h"
#include "app/widgets/email/mailbox_html_preview.h"
#include "platform/router/navigator.h"
#include "platform/state/widget_binding.h"
#include "shared/src/mailbox/widgets/mailbox_compose_dialog.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"

namespace tessarel {
namespace {

// Waits for the pick and copies id, name, content type and size of each file into the mailbox's
// type, in the order picked. No file content is read here, as the mailbox refers to library files
// by id.
platform::Future<std::optional<std::vector<MailboxLibraryFile>>> libraryFilesOf(
    platform::Future<std::optional<std::vector<PickedFile>>> picking) {
  const std::optional<std::vector<PickedFile>> picked = co_await picking;
  // A cancelled pick stays none, which the mailbox can tell from a pick that returned an empty
  // list.
  if (!picked) co_return std::nullopt;
  std::vector<MailboxLibraryFile> files;
  files.reserve(picked->size());
  for (const PickedFile& file : *picked) {
    files.push_back(MailboxLibraryFile{
        .fileId = file.id, .name = file.name, .contentType = file.contentType, .sizeBytes = file.size});
  }
  co_return files;
}

// GTK returns the topmost ancestor from get_toplevel() even when that is no window, for instance
// the widget itself when it has no parent. Hence the extra get_is_toplevel() test; get_mapped()
// then rules out a widget that is in a window but hidden.
bool isShown(Gtk::Widget& context) {
  const Gtk::Widget* top = context.get_toplevel();
  return top && top->get_is_toplevel() && context.get_mapped();
}

}  // namespace

void showTessarelMailboxToast(Gtk::Widget& context, MailboxToastLevel level, const std::string& message) {
  if (!isShown(context)) return;
  switch (level) {
    case MailboxToastLevel::success:
      showSuccessToast(context, message);
      break;
    case MailboxToastLevel::error:
      showErrorToast(context, message);
      break;
    case MailboxToastLevel::warning:
      showWarningToast(context, message);
      break;
    case MailboxToastLevel::info:
      showInfoToast(context, message);
      break;
  }
}

// The message is taken by value because this is a coroutine: a reference could dangle while the
// alert is open and the function is suspended.
platform::Future<void> showTessarelMailboxDeliveryAlert(Gtk::Widget& context, MailboxToastLevel level,
                                                        std::string message) {
  if (!isShown(context)) co_return;
  const bool failed = level == MailboxToastLevel::error;
  // A warning is a send whose outcome could not be found out.
  const bool unknown = level == MailboxToastLevel::warning;
  // Captures its values instead of referring to this function's locals, since the builder is
  // handed over to the overlay code.
  OverlayDialogBuilder<bool> builder = [failed, unknown,
                                        message = std::move(message)](OverlayDialogComplete<bool> complete) {
    const ThemeData& theme = ThemeStyleProvider::currentTheme();
    auto card = std::make_unique<DecoratedBox>(
        BoxDecoration{.color = theme.colorScheme.surface, .radius = BorderRadius::circular(16)});
    card->set_name("mailbox_delivery_alert");
    card->set_halign(Gtk::ALIGN_CENTER);
    card->set_valign(Gtk::ALIGN_CENTER);
    card->set_orientation(Gtk::ORIENTATION_VERTICAL);
    auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    column->property_margin() = 24;
    column->set_size_request(320, -1);
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(failed    ? "dialog-error-symbolic"
                             : unknown ? "dialog-warning-symbolic"
                                       : "mail-read-symbolic",
                             Gtk::ICON_SIZE_DIALOG);
    icon->set_pixel_size(36);
    // An unconfirmed send shares the error colour with a failed one; the icon and the title tell
    // the two apart.
    icon->override_color(Gdk::RGBA((failed || unknown ? theme.colorScheme.error : theme.colorScheme.primary).css()));
    column->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("mailbox_delivery_alert_title");
    // The title goes in as Pango markup for the bold tag, so the words themselves are escaped
    // first.
    title->set_markup("<b>" +
                      Glib::Markup::escape_text(failed    ? "Message not sent"
                                                : unknown ? "Message not confirmed"
                                                          : "Message sent") +
                      "</b>");
    column->pack_start(*title, Gtk::PACK_SHRINK);
    // Set as plain text, unlike the title, so an ampersand or angle bracket in the message shows
    // as it is and needs no escaping.
    auto* text = Gtk::make_managed<Gtk::Label>(message);
    text->set_name("mailbox_delivery_alert_text");
    text->set_line_wrap(true);
    text->set_max_width_chars(48);
    column->pack_start(*text, Gtk::PACK_SHRINK);
    auto* ok = Gtk::make_managed<Gtk::Button>("OK");
    ok->set_name("mailbox_delivery_alert_ok");
    ok->get_style_context()->add_class("suggested-action");
    ok->set_halign(Gtk::ALIGN_END);
    // With barrierDismissible off below, a click outside does not close the alert, so this button
    // is what completes it.
    ok->signal_clicked().connect([complete] { complete(true); });
    column->pack_start(*ok, Gtk::PACK_SHRINK);
    card->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    card->show_all();
    return card;
  };
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, std::move(builder), {.barrierDismissible = false});
  // The value from the button is dropped: callers learn that the alert has closed, not how.
  static_cast<void>(co_await shown);
}

// The config keeps references to the container in its callbacks, so the container must outlive the
// config and its copies. The host may go earlier, which the token covers.
MailboxConfig buildTessarelMailboxConfig(Gtk::Widget& host, platform::ProviderContainer& container,
                                         MailboxLibraryFilePicker pickLibraryFiles) {
  // The host's scope ends when it is destroyed; every callback checks it before touching the host.
  const platform::CancellationToken alive = platform::widgetScope(host).token();
  Gtk::Widget* widget = &host;
  // Gives the host while its scope lives and null afterwards. It holds the token and the raw
  // pointer by value, so each callback can carry its own copy and must ask again whenever it runs.
  const auto shown = [alive, widget]() -> Gtk::Widget* { return alive.isCancelled() ? nullptr : widget; };
  MailboxConfig config;
  config.onToast = [shown](MailboxToastLevel level, const std::string& message) {
    if (Gtk::Widget* context = shown()) showTessarelMailboxToast(*context, level, message);
  };
  // When the host has gone, the mailbox still gets a future that is already complete, so code
  // awaiting the alert goes on at once.
  config.onDeliveryAlert = [shown](MailboxToastLevel level, std::string message) -> platform::Future<void> {
    if (Gtk::Widget* context = shown()) return showTessarelMailboxDeliveryAlert(*context, level, std::move(message));
    return platform::Future<void>::ready();
  };
  config.onOpenSettings = [shown] {
    if (Gtk::Widget* context = shown()) platform::Navigator::of(*context).push(kEmailPreferencesLocation);
  };
  // Works on the widget the mailbox passes in, not on the host, so it does not go through the
  // guard above. The preview takes a token of that widget's scope itself before it waits.
  config.onPreviewHtml = [](Gtk::Widget& context, MailboxMessage message) {
    return previewMailboxHtml(context, std::move(message));
  };
  // On the host: an expired link reads the message again, which rebuilds the thread and the card that was tapped.
  config.onOpenAttachment = [shown, &container](Gtk::Widget&, MailboxMessage message, MailboxAttachment attachment) {
    if (Gtk::Widget* context = shown())
      return openMailboxAttachment(*context, container, std::move(message), std::move(attachment));
    return platform::Future<void>::ready();
  };
  // An empty std::function tests false, and the callback is then left unset, so the mailbox has no
  // library picker to call.
  if (pickLibraryFiles) {
    config.onPickLibraryFiles = [&container, pick = std::move(pickLibraryFiles)](Gtk::Widget& context) {
      return libraryFilesOf(pick(context, container));
    };
  }
  return config;
}

// The widget the composer opens over is also the host of the callbacks. If it is destroyed while a
// delivery runs on, the closing toast and alert are skipped.
platform::Future<std::optional<MailboxComposeResult>> showTessarelMailboxCompose(
    Gtk::Widget& context, platform::ProviderContainer& container, MailboxComposePrefill prefill,
    MailboxLibraryFilePicker pickLibraryFiles) {
  return showMailboxComposeDialog(context, container,
                                  buildTessarelMailboxConfig(context, container, std::move(pickLibraryFiles)),
                                  MailboxComposeSource{.prefill = std::move(prefill)});
}

}  // namespace tessarel
