/*
 * Recognises the error for a missing sending address and answers it with a dialog that can lead to
 * the email settings. The handleSendFromSetupError overloads filter by error code, then show the
 * dialog and give true once it has finished; other errors give false without a dialog. The
 * dialog's own result goes to openEmailSettingsWhenChosen, which does the navigation.
 */
#include "app/widgets/layouts/send_from_setup.h"

#include <glibmm/ustring.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/frame.h>
#include <gtkmm/label.h>

#include <memory>

#include "app/core/route_paths.h"
#include "platform/router/navigator.h"
#include "platform/state/widget_binding.h"
#include "shared/src/errors/api_error.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// An exception pointer can be inspected only by rethrowing it. A null pointer and exceptions other
// than ApiError both give nullopt, and nothing escapes.
std::optional<std::string> apiErrorMessage(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const ApiError& api) {
    return api.message();
  } catch (...) {
  }
  return std::nullopt;
}

platform::Future<void> openEmailSettingsWhenChosen(platform::Future<std::optional<bool>> closed, Gtk::Widget* caller,
                                                   platform::CancellationToken callerGone) {
  const std::optional<bool> result = co_await closed;
  // The token is tested before `caller` is dereferenced, because the plain pointer may dangle once
  // that widget has gone. An empty result does not equal true, so closing without a choice
  // navigates nowhere, as false does.
  if (!callerGone.isCancelled() && result == true) platform::Navigator::of(*caller).push(kEmailSettingsLocation);
}

// The true means that the error was dealt with by a dialog, not that the user chose the settings.
platform::Future<bool> showThenTrue(platform::Future<void> dialog) {
  co_await dialog;
  co_return true;
}

}  // namespace

bool isNoSendFromAddressError(const std::exception_ptr& error) {
  try {
    if (error) std::rethrow_exception(error);
  } catch (const ApiError& api) {
    return api.code() == kNoSendFromAddress;
  } catch (...) {
  }
  return false;
}

bool isNoSendFromAddressError(const std::string& error) { return error == kNoSendFromAddress; }

platform::Future<bool> handleSendFromSetupError(Gtk::Widget& context, std::exception_ptr error,
                                                std::optional<std::string> message) {
  if (!isNoSendFromAddressError(error)) return platform::Future<bool>::ready(false);
  // The caller's message wins over the one in the error. A blank one still counts as given here: "
  // " is trimmed away later and gives the default text, not the error's message.
  return showThenTrue(showSendFromSetupDialog(context, message ? message : apiErrorMessage(error)));
}

// Here the string is compared with the error code as a whole, so it holds no readable text to
// show; without `message` the dialog uses its default.
platform::Future<bool> handleSendFromSetupError(Gtk::Widget& context, std::string error,
                                                std::optional<std::string> message) {
  if (!isNoSendFromAddressError(error)) return platform::Future<bool>::ready(false);
  return showThenTrue(showSendFromSetupDialog(context, std::move(message)));
}

platform::Future<void> showSendFromSetupDialog(Gtk::Widget& context, std::optional<std::string> message) {
  const std::string given = message ? std::string(trimText(*message)) : "";
  const std::string text = given.empty() ? kSendFromSetupDefaultText : given;
  // A late "Email settings", after the calling view has gone, navigates nowhere.
  const platform::CancellationToken callerGone = platform::widgetScope(context).token();
  // `text` is captured by copy, so the builder does not depend on this function's locals.
  auto dialog = showOverlayDialog<bool>(context, [text](OverlayDialogComplete<bool> complete) {
    auto card = std::make_unique<Gtk::Frame>();
    card->set_name("send_from_setup_dialog");
    card->get_style_context()->add_class("card");
    card->get_style_context()->add_class("background");
    auto* content = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
    content->property_margin() = 24;
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("send_from_setup_title");
    title->set_markup(textSpan("No mailbox to send from", {.weight = 700}));
    title->set_xalign(0);
    // Set as plain text, unlike the title's markup, so characters such as & or < in a message
    // appear as they are.
    auto* body = Gtk::make_managed<Gtk::Label>(text);
    body->set_name("send_from_setup_text");
    body->set_xalign(0);
    body->set_line_wrap(true);
    body->set_max_width_chars(48);
    auto* buttons = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    buttons->set_halign(Gtk::ALIGN_END);
    auto* later = Gtk::make_managed<Gtk::Button>("Not now");
    later->set_name("send_from_setup_not_now");
    later->set_relief(Gtk::RELIEF_NONE);
    later->signal_clicked().connect([complete] { complete(false); });
    auto* settings = Gtk::make_managed<Gtk::Button>("Email settings");
    settings->set_name("send_from_setup_email_settings");
    settings->get_style_context()->add_class("suggested-action");
    settings->signal_clicked().connect([complete] { complete(true); });
    buttons->pack_start(*later, false, false);
    buttons->pack_start(*settings, false, false);
    content->pack_start(*title, false, false);
    content->pack_start(*body, false, false);
    content->pack_start(*buttons, false, false);
    card->add(*content);
    card->show_all();
    return std::unique_ptr<Gtk::Widget>(std::move(card));
  });
  return openEmailSettingsWhenChosen(std::move(dialog), &context, callerGone);
}

}  // namespace tessarel
