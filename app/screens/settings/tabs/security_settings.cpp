/*
 * Builds a scrolling column of settings cards and keeps the password form in step with a
 * controller obtained through the container. Data runs both ways: typing hands the three texts to
 * the controller, and the controller's state comes back through showController, which refills the
 * entries, locks them while a change runs and sets the buttons. The match line and the strength
 * meter are worked out from the entries themselves and rebuilt from nothing on a key, a controller
 * update or a theme change. The cards have to exist before the theme and the controller are bound,
 * because those callbacks use the widgets the cards create. Deleting the account takes a separate
 * path that asks for confirmation first.
 */
#include "app/screens/settings/tabs/security_settings.h"

#include <gtkmm/button.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/entry.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>

#include <exception>
#include <utility>

#include "app/core/auth_controller.h"
#include "app/screens/settings/tabs/api_keys_card.h"
#include "app/services/providers/security_password_rules.h"
#include "app/services/providers/security_settings_controller.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/app_card.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/busy_button.h"
#include "shared/src/widgets/confirmed_write.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/gradient_painting.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/security_tab_parts.h"
#include "shared/src/widgets/settings_tab_labels.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

namespace {

// Looks the colour up in the theme current at the time of the call. The result is a plain value
// that does not follow a later theme change, so callers have to ask again and rebuild what they
// painted with it.
Color toneColor(PasswordStrengthTone tone) {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const AppSemanticColors semantic = AppSemanticColors::forBrightness(theme.brightness);
  switch (tone) {
    case PasswordStrengthTone::red:
      return semantic.red;
    case PasswordStrengthTone::amber:
      return semantic.amber;
    case PasswordStrengthTone::green:
      // Green leaves the switch and shares the return below it, which also gives the function a
      // result for a value no case names.
      break;
  }
  return semantic.success;
}

// The strength bar: the track in the outline colour, filled to the strength in the band's colour.
class StrengthBar : public Gtk::DrawingArea {
 public:
  // The strength is a fraction of the width, with 1 filling the bar. It and the colour are fixed
  // here, so showPasswordFeedback makes a new bar for a new strength instead of updating this one.
  // The size request leaves the width to the parent and asks for a height of 6.
  StrengthBar(double strength, Color color) : strength_(strength), color_(color) {
    set_size_request(-1, 6);
    set_name("security_password_strength_bar");
  }

 protected:
  // The track is painted over the full width first and the fill on top of it, so the order
  // matters. The track colour is read at each draw, unlike the fill colour.
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const double width = get_allocated_width();
    const double height = get_allocated_height();
    const Color track = ThemeStyleProvider::currentTheme().colorScheme.outlineVariant;
    setColorSource(cr, track);
    cr->rectangle(0, 0, width, height);
    cr->fill();
    setColorSource(cr, color_);
    // The fill grows from the left: in a bar 200 wide, a strength of 0.25 covers 50 and leaves 150
    // of the track showing.
    cr->rectangle(0, 0, width * strength_, height);
    cr->fill();
    // True ends the handling of the draw signal here.
    return true;
  }

 private:
  double strength_;
  Color color_;
};

// The returned box is managed, so it belongs to whichever container the caller packs it into. The
// same holds for the other builders below.
Gtk::Widget* titled(const std::string& title, const std::string& line) {
  auto* titles = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  titles->pack_start(*settingsTabLabel(title, {.namedSize = "large", .weight = 700}), false, false);
  Gtk::Label* lead = settingsTabLabel(line, {});
  lead->set_opacity(0.7);
  titles->pack_start(*lead, false, false);
  return titles;
}

// The card has no button and connects no handler; it only announces. `name` goes to the card and,
// with "_tile" added, to its icon, so "security_sessions" also gives "security_sessions_tile".
Gtk::Widget* comingSoonCard(const std::string& title, const std::string& description, const std::string& icon,
                            const std::string& name) {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->property_margin() = 16;
  row->pack_start(*tintedIconTile(icon, Tint::primary, name + "_tile"), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  auto* top = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  top->pack_start(*settingsTabLabel(title, {.weight = 700}), false, false);
  top->pack_start(*tintedChip("Coming Soon", Tint::primary), false, false);
  texts->pack_start(*top, false, false);
  Gtk::Label* line = settingsTabLabel(description, {});
  line->set_opacity(0.7);
  texts->pack_start(*line, false, false);
  row->pack_start(*texts, true, true);
  return themedCard(*row, name);
}

}  // namespace

SecuritySettings::SecuritySettings(platform::ProviderContainer& container, bool accountCards)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("SecuritySettings");
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no horizontal scrolling the column has to fit the width of the tab, and only its height
  // can overflow into a scrollbar.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  column->property_margin() = 16;
  // This call sets the entries, the banner, the feedback boxes and the update button, all of which
  // showController uses without a null check.
  column->pack_start(*makePasswordCard(), false, false);
  column->pack_start(
      *comingSoonCard("Two-Factor Authentication", "Add an extra layer of security to your account with 2FA.",
                      "phone-symbolic", "security_two_factor"),
      false, false);
  column->pack_start(*comingSoonCard("Session Management", "View and manage your active sessions across devices.",
                                     "computer-symbolic", "security_sessions"),
                     false, false);
  column->pack_start(*comingSoonCard("Login History", "Review your recent login activity and security events.",
                                     "document-open-recent-symbolic", "security_login_history"),
                     false, false);
  // Without the account cards delete_ stays null, which showController allows for.
  if (accountCards) {
    column->pack_start(*Gtk::make_managed<ApiKeysCard>(container_), false, false);
    column->pack_start(*makeDeleteCard(), false, false);
  }
  scroller->add(*column);
  pack_start(*scroller, true, true);
  // The meter and the match line paint palette colours outside the sheet.
  followScreenTheme(*this, [this](const ThemeData&) { showPasswordFeedback(); });
  // The match and strength boxes opt out of show_all, so they stay hidden here until
  // showPasswordFeedback finds text to report on.
  show_all();
  platform::bindController(*this, container_, securitySettingsControllerProvider,
                           [this](SecuritySettingsController& controller) { showController(controller); });
  // Connected after the binding because typed() goes through controller_, which is null until
  // showController has run. Texts that showController sets before this point are not sent back to
  // the controller.
  for (Gtk::Entry* entry : {current_, next_, confirmation_}) entry->signal_changed().connect([this] { typed(); });
}

// Each entry carries its own eye icon, so one password can be revealed while the others stay
// masked. The handler may hold the bare entry pointer because the signal belongs to that same
// entry.
Gtk::Entry* SecuritySettings::makePasswordEntry(const std::string& name, const std::string& label,
                                                const std::string& hint) {
  auto* entry = Gtk::make_managed<Gtk::Entry>();
  entry->set_name(name);
  nameControl(*entry, label);
  entry->set_placeholder_text(hint);
  entry->set_visibility(false);
  entry->set_input_purpose(Gtk::INPUT_PURPOSE_PASSWORD);
  entry->set_icon_from_icon_name("view-conceal-symbolic", Gtk::ENTRY_ICON_SECONDARY);
  entry->set_icon_tooltip_text("Show password", Gtk::ENTRY_ICON_SECONDARY);
  entry->signal_icon_press().connect([entry](Gtk::EntryIconPosition, const GdkEventButton*) {
    // The state to switch to, not the present one: a masked entry gives true here. The icon then
    // pictures the new state, while the tooltip names what the next press will do.
    const bool show = !entry->get_visibility();
    entry->set_visibility(show);
    entry->set_icon_from_icon_name(show ? "view-reveal-symbolic" : "view-conceal-symbolic", Gtk::ENTRY_ICON_SECONDARY);
    entry->set_icon_tooltip_text(show ? "Hide password" : "Show password", Gtk::ENTRY_ICON_SECONDARY);
  });
  return entry;
}

Gtk::Widget* SecuritySettings::makePasswordCard() {
  auto* column = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  column->property_margin() = 16;
  column->pack_start(*titled("Password Settings", "Change your password to keep your account secure."), false, false);
  error_ = Gtk::make_managed<MessageBanner>(Tint::error, "security_password_error");
  column->pack_start(*error_, false, false);
  current_ = makePasswordEntry("security_current_password", "Current Password", "Enter your current password");
  next_ = makePasswordEntry("security_new_password", "New Password", "Enter your new password");
  confirmation_ = makePasswordEntry("security_confirm_password", "Confirm New Password", "Confirm your new password");
  column->pack_start(*settingsTabLabel("Current Password", {.weight = 600}), false, false);
  column->pack_start(*current_, false, false);
  column->pack_start(*settingsTabLabel("New Password", {.weight = 600}), false, false);
  column->pack_start(*next_, false, false);
  Gtk::Label* rule = settingsTabLabel(
      "Must be at least 8 characters with uppercase, lowercase, number, and special character", {.namedSize = "small"});
  rule->set_opacity(0.7);
  column->pack_start(*rule, false, false);
  column->pack_start(*settingsTabLabel("Confirm New Password", {.weight = 600}), false, false);
  column->pack_start(*confirmation_, false, false);
  match_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
  match_->set_name("security_password_match");
  // Keeps the constructor's show_all from revealing an empty box. The price is that show_all on
  // this box does nothing, so its children have to be shown one by one. The strength box below
  // works the same way.
  match_->set_no_show_all(true);
  column->pack_start(*match_, false, false);
  strength_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
  strength_->set_name("security_password_strength");
  strength_->set_no_show_all(true);
  column->pack_start(*strength_, false, false);
  update_ = Gtk::make_managed<BusyButton>("Update Password", "security_update_password");
  update_->get_style_context()->add_class("suggested-action");
  update_->set_halign(Gtk::ALIGN_START);
  // No texts are passed along: the controller already holds them, since typed() hands them over on
  // every edit.
  update_->signal_clicked().connect([this] { controller_->changePassword(); });
  column->pack_start(*update_, false, false);
  return themedCard(*column, "security_password_card");
}

// Called only when the account cards are wanted, and the one place where delete_ is set.
Gtk::Widget* SecuritySettings::makeDeleteCard() {
  auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  row->property_margin() = 16;
  row->pack_start(*tintedIconTile("user-trash-symbolic", Tint::error, "security_delete_tile"), false, false);
  auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  texts->pack_start(*tintedLabel("Delete Account", Tint::error, {.weight = 700}), false, false);
  Gtk::Label* line = settingsTabLabel("Permanently delete your account and personal account data.", {});
  line->set_opacity(0.7);
  texts->pack_start(*line, false, false);
  delete_ = Gtk::make_managed<BusyButton>("Delete Account", "security_delete_account");
  delete_->setLeadingIcon("user-trash-symbolic");
  delete_->get_style_context()->add_class("destructive-action");
  delete_->set_halign(Gtk::ALIGN_START);
  delete_->signal_clicked().connect([this] { confirmDeleteAccount(); });
  texts->pack_start(*delete_, false, false);
  row->pack_start(*texts, true, true);
  return themedCard(*row, "security_delete_card");
}

// Reads the entries directly and can run at any time once the password card exists. The two halves
// are independent: with "abc" as the confirmation and no new password, the line says the passwords
// do not match and the meter stays hidden.
void SecuritySettings::showPasswordFeedback() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // The old line goes first; otherwise every key typed would add another icon and text beside the
  // last.
  discardChildren(*match_);
  const std::string confirmation = confirmation_->get_text();
  if (!confirmation.empty()) {
    const bool same = confirmation == next_->get_text();
    const Color color = same ? toneColor(PasswordStrengthTone::green) : theme.colorScheme.error;
    auto* icon = Gtk::make_managed<Gtk::Image>();
    icon->set_from_icon_name(same ? "object-select-symbolic" : "window-close-symbolic", Gtk::ICON_SIZE_MENU);
    match_->pack_start(*icon, false, false);
    match_->pack_start(*settingsTabLabel(same ? "Passwords match" : "Passwords do not match",
                                         {.color = color, .namedSize = "small"}, "security_password_match_text"),
                       false, false);
    // Shown child by child, since show_all on the box itself is ignored.
    for (Gtk::Widget* child : match_->get_children()) child->show_all();
  }
  match_->set_visible(!confirmation.empty());
  discardChildren(*strength_);
  const std::string password = next_->get_text();
  if (!password.empty()) {
    const double strength = passwordStrength(password);
    const PasswordStrengthBand band = passwordStrengthBand(strength);
    // One colour serves both the bar and the word below it, so the two agree on the band.
    const Color color = toneColor(band.tone);
    auto* line = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    line->pack_start(*settingsTabLabel("Password Strength", {.namedSize = "small", .weight = 600}), true, true);
    line->pack_end(*settingsTabLabel(passwordStrengthPercent(strength), {.namedSize = "small"},
                                     "security_password_strength_percent"),
                   false, false);
    strength_->pack_start(*line, false, false);
    strength_->pack_start(*Gtk::make_managed<StrengthBar>(strength, color), false, false);
    strength_->pack_start(*settingsTabLabel(band.word, {.color = color, .namedSize = "small", .weight = 600},
                                            "security_password_strength_word"),
                          false, false);
    for (Gtk::Widget* child : strength_->get_children()) child->show_all();
  }
  strength_->set_visible(!password.empty());
}

// Runs again for controller updates, so everything it does must be repeatable on a tab that is
// already filled.
void SecuritySettings::showController(SecuritySettingsController& controller) {
  controller_ = &controller;
  // A copy: each text set here is typed back into the controller.
  const SecuritySettingsController::Passwords passwords = controller.passwords();
  // A tab built again shows what was typed; a change that went through cleared it.
  for (const auto& [entry, text] : {std::pair{current_, &passwords.current}, std::pair{next_, &passwords.next},
                                    std::pair{confirmation_, &passwords.confirmation}}) {
    // Setting a text fires typed(), which sends all three entries to the controller, including
    // those not refilled yet. Clearing "a", "b", "b" after a successful change sends "", "b", "b"
    // first and ends with three empty texts. Skipping equal texts avoids needless rounds and
    // leaves the cursor alone while the user types.
    if (entry->get_text() != *text) entry->set_text(*text);
  }
  error_->setText(controller.error());
  const bool changing = controller.changing();
  // The entries are locked while the change runs, so the user cannot edit the texts underneath it.
  for (Gtk::Entry* entry : {current_, next_, confirmation_}) entry->set_sensitive(!changing);
  update_->setBusy(changing);
  if (delete_) {
    delete_->setLabel(controller.deleting() ? "Deleting..." : "Delete Account");
    delete_->setBusy(controller.deleting());
  }
  for (const ScreenNotice& notice : controller.takeNotices()) showNoticeToast(*this, notice);
  // Needed even when no text differed above, because typed() runs only on an edit.
  showPasswordFeedback();
}

// Sends the three texts together whichever entry changed, so the controller's set matches the form
// after each edit. The feedback is redrawn here directly and does not wait for the controller to
// report back.
void SecuritySettings::typed() {
  controller_->setPasswords(
      {.current = current_->get_text(), .next = next_->get_text(), .confirmation = confirmation_->get_text()});
  showPasswordFeedback();
}

// Starts the question as work held by scope_ and returns at once; the deletion itself sits in the
// callback.
void SecuritySettings::confirmDeleteAccount() {
  platform::spawn(scope_,
                  confirmThenWrite(*this, container_,
                                   ConfirmOptions{.title = "Delete account?",
                                                  .message = "This permanently deletes your account and personal "
                                                             "account data. This action cannot be undone.",
                                                  .icon = "user-trash-symbolic",
                                                  .confirmLabel = "Delete Account",
                                                  .filledConfirm = true,
                                                  .name = "delete_account"},
                                   [](platform::ProviderContainer& container) {
                                     // The callback captures nothing and finds the controller
                                     // through the container it is given, so it depends neither on
                                     // this tab nor on controller_.
                                     container.notifier(securitySettingsControllerProvider).deleteAccount();
                                   }));
}

}  // namespace tessarel
