#include "app/screens/email/email_inbox_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>

#include <utility>

#include "app/widgets/context_extensions.h"
#include "platform/router/navigator.h"
#include "shared/src/mailbox/widgets/mailbox_view.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

bool isShown(Gtk::Widget& context) {
  const Gtk::Widget* top = context.get_toplevel();
  return top && top->get_is_toplevel() && context.get_mapped();
}

Gtk::Widget* alphaBanner() {
  auto* band = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
  band->set_name("email_alpha_banner");
  band->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  row->set_margin_start(16);
  row->set_margin_end(16);
  row->set_margin_top(8);
  row->set_margin_bottom(8);
  auto* icon = Gtk::make_managed<Gtk::Image>();
  icon->set_from_icon_name("dialog-information-symbolic", Gtk::ICON_SIZE_BUTTON);
  icon->set_pixel_size(16);
  row->pack_start(*icon, Gtk::PACK_SHRINK);
  auto* text = Gtk::make_managed<Gtk::Label>("Email is in alpha. We welcome bug reports.");
  text->set_name("email_alpha_banner_text");
  text->set_xalign(0);
  text->set_line_wrap(true);
  row->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
  band->pack_start(*row, Gtk::PACK_EXPAND_WIDGET);
  followScreenTheme(*band, [band, text](const ThemeData& theme) {
    band->setDecoration(BoxDecoration{.color = theme.colorScheme.tertiaryContainer});
    text->override_color(Gdk::RGBA((theme.colorScheme.onTertiaryContainer).css()));
  });
  return band;
}

// The chip and the action of a message filed under an assessment.
std::vector<Gtk::Widget*> assessmentChips(const MailboxMessage& message) {
  if (message.assessmentId.empty()) return {};
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* chip = Gtk::make_managed<DecoratedBox>(
      BoxDecoration{.color = theme.colorScheme.secondaryContainer, .radius = BorderRadius::circular(8)});
  chip->set_name("mailbox_assessment_chip");
  auto* text = Gtk::make_managed<Gtk::Label>("Assessment");
  text->property_margin() = 4;
  text->set_margin_start(8);
  text->set_margin_end(8);
  text->override_color(Gdk::RGBA((theme.colorScheme.onSecondaryContainer).css()));
  chip->pack_start(*text, Gtk::PACK_SHRINK);
  chip->show_all();
  return {chip};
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

platform::Future<void> showTessarelMailboxDeliveryAlert(Gtk::Widget& context, MailboxToastLevel level,
                                                        std::string message) {
  if (!isShown(context)) co_return;
  const bool failed = level == MailboxToastLevel::error;
  OverlayDialogBuilder<bool> builder = [failed, message = std::move(message)](OverlayDialogComplete<bool> complete) {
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
    icon->set_from_icon_name(failed ? "dialog-error-symbolic" : "mail-read-symbolic", Gtk::ICON_SIZE_DIALOG);
    icon->set_pixel_size(36);
    icon->override_color(Gdk::RGBA((failed ? theme.colorScheme.error : theme.colorScheme.primary).css()));
    column->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("mailbox_delivery_alert_title");
    title->set_markup("<b>" + Glib::Markup::escape_text(failed ? "Message not sent" : "Message sent") + "</b>");
    column->pack_start(*title, Gtk::PACK_SHRINK);
    auto* text = Gtk::make_managed<Gtk::Label>(message);
    text->set_name("mailbox_delivery_alert_text");
    text->set_line_wrap(true);
    text->set_max_width_chars(48);
    column->pack_start(*text, Gtk::PACK_SHRINK);
    auto* ok = Gtk::make_managed<Gtk::Button>("OK");
    ok->set_name("mailbox_delivery_alert_ok");
    ok->get_style_context()->add_class("suggested-action");
    ok->set_halign(Gtk::ALIGN_END);
    ok->signal_clicked().connect([complete] { complete(true); });
    column->pack_start(*ok, Gtk::PACK_SHRINK);
    card->pack_start(*column, Gtk::PACK_EXPAND_WIDGET);
    card->show_all();
    return card;
  };
  platform::Future<std::optional<bool>> shown =
      showOverlayDialog<bool>(context, std::move(builder), {.barrierDismissible = false});
  static_cast<void>(co_await shown);
}

EmailInboxScreen::EmailInboxScreen(platform::ProviderContainer& container, std::optional<std::string> alias)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), self_(std::make_shared<EmailInboxScreen*>(this)) {
  set_name("email_inbox_screen");
  std::weak_ptr<EmailInboxScreen*> self = self_;
  const auto screen = [self]() -> EmailInboxScreen* {
    const std::shared_ptr<EmailInboxScreen*> held = self.lock();
    return held ? *held : nullptr;
  };
  MailboxConfig config;
  config.onToast = [screen](MailboxToastLevel level, const std::string& message) {
    if (EmailInboxScreen* shown = screen()) showTessarelMailboxToast(*shown, level, message);
  };
  config.onDeliveryAlert = [screen](MailboxToastLevel level, std::string message) -> platform::Future<void> {
    if (EmailInboxScreen* shown = screen()) return showTessarelMailboxDeliveryAlert(*shown, level, std::move(message));
    return platform::Future<void>::ready();
  };
  config.onOpenSettings = [screen] {
    if (EmailInboxScreen* shown = screen()) platform::Navigator::of(*shown).push("/settings/email/preferences");
  };
  config.messageChipsBuilder = [](Gtk::Widget&, const MailboxMessage& message) { return assessmentChips(message); };
  config.messageActionsBuilder = [screen](Gtk::Widget&, const MailboxMessage& message) -> std::vector<Gtk::Widget*> {
    if (message.assessmentId.empty()) return {};
    auto* open = Gtk::make_managed<Gtk::Button>("Open assessment");
    open->set_name("mailbox_open_assessment");
    open->get_style_context()->add_class("suggested-action");
    open->signal_clicked().connect([screen, id = message.assessmentId] {
      if (EmailInboxScreen* shown = screen()) platform::Navigator::of(*shown).go("/assessments/" + id);
    });
    open->show_all();
    return {open};
  };
  pack_start(*alphaBanner(), Gtk::PACK_SHRINK);
  pack_start(*Gtk::make_managed<MailboxView>(container, std::move(alias), std::move(config)), Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

EmailInboxScreen::~EmailInboxScreen() { *self_ = nullptr; }

}  // namespace tessarel
