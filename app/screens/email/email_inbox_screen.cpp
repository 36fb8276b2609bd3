/*
 * Puts the alpha banner above a mailbox view and supplies the callbacks that tie its messages to
 * assessments. The constructor completes the shared mailbox configuration with builders for chips,
 * actions and the empty state, then moves it into the view, which calls them later. Navigation
 * from a message goes through a weak handle to the screen, which the destructor clears, so a late
 * click finds nothing instead of a destroyed widget.
 */
#include "app/screens/email/email_inbox_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <utility>

#include "app/core/route_paths.h"
#include "app/screens/assessments/tender/widgets/documents/file_picker_dialog.h"
#include "app/screens/email/email_settings_screen.h"
#include "app/widgets/email/mailbox_compose_dialog.h"
#include "platform/router/navigator.h"
#include "shared/src/mailbox/widgets/email_settings_cards.h"
#include "shared/src/mailbox/widgets/mailbox_view.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
namespace {

// The band starts with an empty decoration; its colour and the text's are set only in the theme
// callback at the end, so that they follow a change of theme.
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
  // An empty id means that the message is not linked to an assessment; the actions builder makes
  // the same test, so chip and button appear together.
  if (message.assessmentId.empty()) return {};
  // The colours are read once, while the chip is built, unlike the banner's, which are followed.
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
  // GTK 3 widgets start hidden, and a chip built after the constructor's own show_all() is not
  // covered by that call.
  chip->show_all();
  return {chip};
}

}  // namespace

// self_ holds a pointer to the screen in a shared cell. Callbacks keep only a weak reference to
// the cell, so they neither prolong its life nor need to be disconnected when the screen goes.
EmailInboxScreen::EmailInboxScreen(platform::ProviderContainer& container, std::optional<std::string> alias)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), self_(std::make_shared<EmailInboxScreen*>(this)) {
  set_name("email_inbox_screen");
  std::weak_ptr<EmailInboxScreen*> self = self_;
  // Gives the living screen or null. Callers ask at the moment of use and do not store the answer,
  // since the screen may go between two events.
  const auto screen = [self]() -> EmailInboxScreen* {
    const std::shared_ptr<EmailInboxScreen*> held = self.lock();
    return held ? *held : nullptr;
  };
  MailboxConfig config = buildTessarelMailboxConfig(*this, container, &FilePickerDialog::show);
  config.messageChipsBuilder = [](Gtk::Widget&, const MailboxMessage& message) { return assessmentChips(message); };
  config.messageActionsBuilder = [screen](Gtk::Widget&, const MailboxMessage& message) -> std::vector<Gtk::Widget*> {
    if (message.assessmentId.empty()) return {};
    auto* open = Gtk::make_managed<Gtk::Button>("Open assessment");
    open->set_name("mailbox_open_assessment");
    open->get_style_context()->add_class("suggested-action");
    // The id is copied because the message is only a reference lent for this call, while the click
    // comes later. The navigator is looked up from the screen, not from the button.
    open->signal_clicked().connect([screen, id = message.assessmentId] {
      if (EmailInboxScreen* shown = screen()) platform::Navigator::of(*shown).go(assessmentLocation(id));
    });
    open->show_all();
    return {open};
  };
  // The container is captured by reference and used whenever the empty state is built, so it has
  // to outlive the view. The alias callbacks are bound to the widget passed as `context`, not to
  // this screen.
  config.emptyStateBuilder = [&container](Gtk::Widget& context) -> Gtk::Widget* {
    // The framed card, centred, at most 720 wide, in a scrollable area.
    auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroller->set_name("mailbox_claim_state");
    scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* card = Gtk::make_managed<EmailAliasesCard>(container, buildTessarelEmailAliasesConfig(context), false);
    card->set_halign(Gtk::ALIGN_CENTER);
    card->set_valign(Gtk::ALIGN_CENTER);
    card->set_size_request(720, -1);
    card->property_margin() = 16;
    scroller->add(*card);
    scroller->show_all();
    return scroller;
  };
  pack_start(*alphaBanner(), Gtk::PACK_SHRINK);
  // The configuration is moved away here, so every builder has to be set before this line.
  pack_start(*Gtk::make_managed<MailboxView>(container, std::move(alias), std::move(config)), Gtk::PACK_EXPAND_WIDGET);
  show_all();
}

// This runs before the base class is torn down along with the child widgets, so a callback fired
// during that teardown already reads null. Expiry of the weak reference alone would not cover a
// callback that has locked the cell.
EmailInboxScreen::~EmailInboxScreen() { *self_ = nullptr; }

}  // namespace tessarel
