/*
 * Builds the share dialog's widgets once, in the constructor, and afterwards only updates them;
 * the state they show belongs to the controller that the container gives for the config's key.
 * Clicks and typed text go to that controller, and its changes come back through a bound callback
 * that shows notices, closes the dialog when the controller is done and otherwise calls sync. A
 * theme change runs restyle, which ends in sync as well. Which widgets exist depends on the
 * config's sections, so code outside the constructor checks for a section or a null pointer before
 * it touches them. The static show measures the window, opens the dialog as an overlay and resumes
 * when it closes.
 */
#include "app/widgets/share/share_dialog.h"

#include <cstdint>
#include "platform/state/widget_binding.h"

#include "platform/state/global_provider_container.h"

#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menubutton.h>
#include <gtkmm/popover.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/separator.h>
#include <gtkmm/spinner.h>
#include <gtkmm/textview.h>

#include <algorithm>
#include <exception>
#include <utility>

#include "app/widgets/share/share_commit_scope.h"
#include "platform/async/cancellation.h"
#include "platform/async/owned_work.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/overlay_dialog.h"
#include "shared/src/widgets/styled_markup.h"

namespace tessarel {
namespace {

// How a link mode presents itself in the section, the menu, the copy button and the copy toast.
struct ModeStyle {
  const char* icon;
  const char* label;
  const char* subtitle;
  Color color;
  const char* copyLabel;
  const char* copiedMessage;

  // The colour comes from the theme passed in, so a style is fetched anew for each repaint rather
  // than kept; one kept across a theme change would hold the old colour.
  static ModeStyle of(const ThemeData& theme, ShareLinkMode mode) {
    if (mode == ShareLinkMode::public_) {
      return {"public",
              "Anyone with the link",
              "No sign-in needed",
              semanticColors(theme).amber,
              "Copy public link",
              "Public link copied — anyone who gets it can open this"};
    }
    return {"lock",
            "Restricted",
            "Only people you invite",
            theme.colorScheme.primary,
            "Copy restricted link",
            "Restricted link copied — only invited people can open it"};
  }
};

// The order of the menu's rows. The same index picks the row's widgets in entryIcon_, entryLabel_,
// entrySubtitle_ and entryCheck_, so those arrays and the loops over two entries must change
// together with this one.
constexpr ShareLinkMode kMenuModes[2] = {ShareLinkMode::restricted, ShareLinkMode::public_};

// The label is managed, so the container it is packed into owns it. Its colour and font are part
// of the markup, which is why a theme change has to set the markup again instead of relying on the
// widget to follow.
Gtk::Label* shareLabel(const std::string& text, const TextStyle& style, Color color, const std::string& name) {
  auto* made = Gtk::make_managed<Gtk::Label>();
  made->set_markup(styledText(text, style, color));
  made->set_halign(Gtk::ALIGN_START);
  made->set_xalign(0);
  made->set_line_wrap(true);
  made->set_name(name);
  return made;
}

// Takes the style by value, so the theme's own text style keeps its weight.
TextStyle weighted(TextStyle style, int weight) {
  style.fontWeight = weight;
  return style;
}

Gtk::Separator* divider(const std::string& name) {
  auto* line = Gtk::make_managed<Gtk::Separator>(Gtk::ORIENTATION_HORIZONTAL);
  line->set_name(name);
  return line;
}

// Used both to store the message and to compare it with the controller's. With "Hello " in the
// view both sides read "Hello", so a space just typed at the end doesn't count as a difference and
// the view isn't rewritten under the cursor.
std::string messageText(Gtk::TextView& view) {
  const std::string typed = view.get_buffer()->get_text();
  return std::string(trimText(typed));
}

}  // namespace

// A card that fills the window has square corners; a floating one is rounded by 16 px.
BorderRadius ShareDialog::cardRadius() const { return fullWindow_ ? BorderRadius() : BorderRadius::circular(16); }

// The access list gets 38 % of the dialog's height, kept between 140 and 360 px: 600 gives 228,
// 300 would give 114 and is raised to 140, 1000 would give 380 and is cut to 360.
int ShareDialog::accessHeightFor(int height) { return std::clamp(static_cast<int>(0.38 * height), 140, 360); }

// The order in here matters: the controller is opened before widgets read from it, the widgets are
// shown before sync hides some of them, and the binding is in place before the first read starts.
// The window's size is taken once, so the choice between page and card isn't made again when the
// window is resized.
ShareDialog::ShareDialog(platform::ProviderContainer& container, ShareConfig config, int windowWidth, int height,
                         std::function<void()> close)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
      fullWindow_(isMobileWidth(windowWidth)),
      config_(std::move(config)),
      close_(std::move(close)) {
  set_name("share_dialog");
  // The dialog's work is its controller's; a dialog of its own when nothing names what is shared.
  static std::uint64_t shownDialogs = 0;
  // Dialogs with the same key get the same controller entry in the container. Without a key the
  // counter makes one up, "dialog-1", then "dialog-2", so two unnamed dialogs don't share an
  // address or a message.
  const std::string key = config_.key.empty() ? "dialog-" + std::to_string(++shownDialogs) : config_.key;
  // Only a pointer to the container's notifier is kept, so the container has to outlive the
  // dialog.
  controller_ = &container.notifier(shareDialogControllerProvider(key));
  // Hands over the link and e-mail sections first, because the fields further down are filled from
  // the controller's address and message.
  controller_->open(config_.link, config_.email);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  // Refers to the member, not to the parameter, which was moved from in the initialiser list and
  // must not be read any more.
  const ShareConfig& shown = config_;
  // Below the tablet width the dialog is a page over the whole window.
  const int dialogHeight = fullWindow_ ? height : std::min(height - 2 * kWindowMargin, kMaxHeight);
  auto* card =
      Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.surface, .radius = cardRadius()});
  card_ = card;
  card->set_orientation(Gtk::ORIENTATION_VERTICAL);
  card->set_spacing(16);
  if (fullWindow_) {
    // Filling rather than asking for the window's size, which would hold the window at it.
    set_halign(Gtk::ALIGN_FILL);
    set_valign(Gtk::ALIGN_FILL);
  } else {
    // Only the width is requested; -1 leaves the height to the content, which the scroller below
    // limits.
    set_size_request(kMaxWidth, -1);
    set_margin_top(kWindowMargin);
    set_margin_bottom(kWindowMargin);
  }
  pack_start(*card, true, true);

  auto* header = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  header->set_margin_start(24);
  header->set_margin_end(16);
  header->set_margin_top(20);
  auto* title = shareLabel("Share \"" + shown.title + "\"", theme.textTheme.titleLarge, theme.colorScheme.onSurface,
                           "share_dialog_title");
  title_ = title;
  // shareLabel turns wrapping on, but the header is a single row: a long title is cut with an
  // ellipsis instead of growing downwards.
  title->set_line_wrap(false);
  title->set_ellipsize(Pango::ELLIPSIZE_END);
  header->pack_start(*title, true, true);
  auto* closeButton = Gtk::make_managed<Gtk::Button>();
  closeButton->set_name("share_dialog_close");
  nameIconControl(*closeButton, "Close");
  closeButton->set_relief(Gtk::RELIEF_NONE);
  closeButton->add(*makeMaterialIcon("close", 20));
  closeButton->signal_clicked().connect([this] { close_(); });
  header->pack_start(*closeButton, false, false);
  card->pack_start(*header, false, false);

  // The panels of the access section find the dialog's commit controller through this scope.
  auto* scope = Gtk::make_managed<ShareCommitScope>(controller_->commits());
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  scroller->set_name("share_dialog_body");
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  // Lets the body be as tall as its content and scroll only beyond the maximum. That maximum
  // leaves 160 px of the dialog for header, footer and spacing, but is at least 200: a dialog of
  // 700 allows 540, one of 300 allows 200 rather than 140.
  scroller->set_propagate_natural_height(true);
  scroller->set_max_content_height(std::max(dialogHeight - 160, 200));
  auto* body = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 16);
  body->set_margin_start(24);
  body->set_margin_end(24);
  scroller->add(*body);
  scope->pack_start(*scroller, true, true);
  card->pack_start(*scope, true, true);
  // Tells whether a section has been packed already, so that dividers stand between sections and
  // not above the first: a config with only an e-mail section gets none, one with all three gets
  // two.
  bool above = false;

  if (shown.access && shown.access->builder) {
    auto* access = Gtk::make_managed<Gtk::ScrolledWindow>();
    access->set_name("share_dialog_access");
    access->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    access->set_propagate_natural_height(true);
    // This scroller sits inside the body's own, so it has a smaller limit; a long list of people
    // scrolls by itself and leaves room for the sections below.
    access->set_max_content_height(accessHeightFor(dialogHeight));
    // The builder may return null, and then nothing is added to the scroller.
    if (Gtk::Widget* panel = shown.access->builder()) access->add(*panel);
    body->pack_start(*access, false, false);
    above = true;
  }

  if (shown.link) {
    if (above) body->pack_start(*divider("share_dialog_link_divider"), false, false);
    above = true;
    auto* section = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    section->set_name("share_dialog_link_section");
    auto* loading = Gtk::make_managed<Gtk::Spinner>();
    loading->set_name("share_dialog_link_loading");
    loading->set_margin_top(16);
    loading->set_margin_bottom(16);
    loading->start();
    // Visibility is sync's decision. Without this flag the show_all at the end of the constructor,
    // or a later one, would show the spinner whatever the controller's state. The other widgets
    // marked this way follow the same rule.
    loading->set_no_show_all(true);
    linkLoading_ = loading;
    section->pack_start(*loading, false, false);
    // Starts without decoration, and the labels inside without text; sync gives them the colour,
    // icon and wording of the current mode.
    modeBox_ = Gtk::make_managed<DecoratedBox>(BoxDecoration{});
    modeBox_->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    modeBox_->set_spacing(12);
    modeBox_->set_name("share_dialog_mode_box");
    auto* circle = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = theme.colorScheme.primary, .circle = true});
    circle->set_size_request(40, 40);
    circle->set_margin_start(12);
    circle->set_margin_top(12);
    circle->set_margin_bottom(12);
    circle->set_valign(Gtk::ALIGN_CENTER);
    modeIcon_ = Gtk::make_managed<Gtk::Label>();
    modeIcon_->set_hexpand(true);
    // sync finds the circle again as this icon's parent in order to recolour it, so the icon has
    // to stay a direct child of it.
    circle->pack_start(*modeIcon_, true, true);
    modeBox_->pack_start(*circle, false, false);
    auto* texts = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
    texts->set_valign(Gtk::ALIGN_CENTER);
    modeLabel_ = shareLabel("", theme.textTheme.titleSmall, theme.colorScheme.primary, "share_dialog_mode_label");
    texts->pack_start(*modeLabel_, false, false);
    description_ =
        shareLabel("", theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, "share_dialog_link_description");
    texts->pack_start(*description_, false, false);
    link_ = shareLabel("", theme.textTheme.bodySmall, theme.colorScheme.primary, "share_dialog_link");
    link_->set_selectable(true);
    link_->set_no_show_all(true);
    texts->pack_start(*link_, false, false);
    modeBox_->pack_start(*texts, true, true);
    // When the mode can't be changed, none of the menu's widgets are made. sync then tests mode_
    // and restyle tests the entry icons before using them.
    if (shown.link->canChangeMode) {
      mode_ = Gtk::make_managed<Gtk::MenuButton>();
      mode_->set_name("share_dialog_mode");
      mode_->set_tooltip_text("Change who can open this");
      mode_->set_valign(Gtk::ALIGN_CENTER);
      mode_->set_margin_end(12);
      mode_->get_style_context()->add_class("share-mode-pill");
      modePill_ = Gtk::make_managed<Gtk::Label>();
      mode_->add(*modePill_);
      auto* popover = Gtk::make_managed<Gtk::Popover>(*mode_);
      popover->set_name("share_dialog_mode_menu");
      auto* entries = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
      entries->set_margin_top(4);
      entries->set_margin_bottom(4);
      for (int index = 0; index < 2; ++index) {
        const ShareLinkMode each = kMenuModes[index];
        const ModeStyle style = ModeStyle::of(theme, each);
        auto* entry = Gtk::make_managed<Gtk::Button>();
        entry->set_name(each == ShareLinkMode::public_ ? "share_dialog_mode_public" : "share_dialog_mode_restricted");
        entry->set_relief(Gtk::RELIEF_NONE);
        entry->set_size_request(280, 48);
        auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
        entryIcon_[index] = Gtk::make_managed<Gtk::Label>();
        entryIcon_[index]->set_markup(materialIconMarkup(style.icon, 20, style.color));
        row->pack_start(*entryIcon_[index], false, false);
        auto* lines = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 0);
        // The label's name is derived from the button's, for example
        // "share_dialog_mode_public_label"; subtitle and check mark follow the same pattern.
        entryLabel_[index] = shareLabel(style.label, theme.textTheme.bodyMedium, theme.colorScheme.onSurface,
                                        std::string(entry->get_name()) + "_label");
        lines->pack_start(*entryLabel_[index], false, false);
        entrySubtitle_[index] =
            shareLabel(style.subtitle, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant,
                       std::string(entry->get_name()) + "_subtitle");
        lines->pack_start(*entrySubtitle_[index], false, false);
        row->pack_start(*lines, true, true);
        entryCheck_[index] = Gtk::make_managed<Gtk::Label>();
        entryCheck_[index]->set_name(std::string(entry->get_name()) + "_check");
        entryCheck_[index]->set_markup(materialIconMarkup("check", 20, style.color));
        entryCheck_[index]->set_no_show_all(true);
        row->pack_start(*entryCheck_[index], false, false);
        entry->add(*row);
        // `each` is captured by value, so every row keeps its own mode after the loop has moved
        // on. The menu closes before the switch begins, as the switch may put a confirmation on
        // screen.
        entry->signal_clicked().connect([this, popover, each] {
          popover->popdown();
          chooseMode(each);
        });
        entries->pack_start(*entry, false, false);
      }
      // A popover isn't among the children that the dialog's show_all reaches, so its content is
      // shown here. The check marks are excluded by their no-show-all flag and wait for sync.
      entries->show_all();
      popover->add(*entries);
      mode_->set_popover(*popover);
      modeBox_->pack_start(*mode_, false, false);
    }
    section->pack_start(*modeBox_, false, false);
    linkBody_ = modeBox_;
    body->pack_start(*section, false, false);
  }

  // The section needs a send callback; a config with e-mail data but no callback shows no e-mail
  // section, and send_ stays null.
  if (shown.email && shown.email->send) {
    if (above) body->pack_start(*divider("share_dialog_email_divider"), false, false);
    auto* mail = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
    mail->set_name("share_dialog_email_section");
    auto* heading = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    emailIcon_ = Gtk::make_managed<Gtk::Label>();
    heading->pack_start(*emailIcon_, false, false);
    emailTitle_ = shareLabel("", weighted(theme.textTheme.bodyMedium, 600), theme.colorScheme.onSurface,
                             "share_dialog_email_title");
    heading->pack_start(*emailTitle_, true, true);
    emailNote_ =
        shareLabel("", theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant, "share_dialog_email_note");
    heading->pack_start(*emailNote_, false, false);
    mail->pack_start(*heading, false, false);
    auto* row = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    email_ = Gtk::make_managed<Gtk::Entry>();
    email_->set_name("share_dialog_email");
    email_->set_placeholder_text("Recipient email");
    email_->set_icon_from_icon_name("mail-unread-symbolic");
    email_->set_input_purpose(Gtk::INPUT_PURPOSE_EMAIL);
    // The keyboard's action goes on to the message; only the button sends.
    email_->set_text(controller_->address());
    // Connected after the stored address was put in, so filling the field doesn't write the same
    // text back to the controller. The message's buffer below is handled in the same order.
    email_->signal_changed().connect([this] { controller_->setAddress(email_->get_text()); });
    email_->signal_activate().connect([this] {
      // The message view becomes visible only through "Add a message"; until then its box keeps
      // show_all out, and Enter in the address field does nothing here.
      if (message_ != nullptr && message_->get_visible()) message_->grab_focus();
    });
    row->pack_start(*email_, true, true);
    send_ = Gtk::make_managed<Gtk::Button>();
    send_->set_name("share_dialog_send");
    send_->set_size_request(-1, 48);
    send_->get_style_context()->add_class("suggested-action");
    auto* sendRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    sendRow->pack_start(*makeMaterialIcon("send", 18), false, false);
    sendSpinner_ = Gtk::make_managed<Gtk::Spinner>();
    sendSpinner_->set_no_show_all(true);
    sendRow->pack_start(*sendSpinner_, false, false);
    sendLabel_ = Gtk::make_managed<Gtk::Label>();
    sendRow->pack_start(*sendLabel_, false, false);
    send_->add(*sendRow);
    send_->signal_clicked().connect([this] { sendEmail(); });
    row->pack_start(*send_, false, false);
    mail->pack_start(*row, false, false);
    auto* messageBox = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 4);
    messageLabel_ = shareLabel("Message", theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant,
                               "share_dialog_message_label");
    messageBox->pack_start(*messageLabel_, false, false);
    message_ = Gtk::make_managed<Gtk::TextView>();
    message_->set_name("share_dialog_message");
    message_->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
    message_->set_size_request(-1, 56);
    message_->get_buffer()->set_text(controller_->message());
    message_->get_buffer()->signal_changed().connect([this] { controller_->setMessage(messageText(*message_)); });
    messageBox->pack_start(*message_, false, false);
    // Keeps the box and everything in it hidden until the button below is clicked.
    messageBox->set_no_show_all(true);
    messageBox_ = messageBox;
    mail->pack_start(*messageBox, false, false);
    addMessage_ = Gtk::make_managed<Gtk::Button>();
    addMessage_->set_name("share_dialog_add_message");
    addMessage_->set_relief(Gtk::RELIEF_NONE);
    addMessage_->set_halign(Gtk::ALIGN_START);
    auto* addRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 4);
    addRow->pack_start(*makeMaterialIcon("add", 16), false, false);
    addRow->pack_start(*Gtk::make_managed<Gtk::Label>("Add a message"), false, false);
    addMessage_->add(*addRow);
    addMessage_->signal_clicked().connect([this] {
      // Once shown, the message stays for the life of the section.
      addMessage_->hide();
      // The flag must be cleared first, since show_all returns at once on a widget that has it
      // set. Focus comes last, when the view is visible and can take it.
      messageBox_->set_no_show_all(false);
      messageBox_->show_all();
      message_->grab_focus();
    });
    mail->pack_start(*addMessage_, false, false);
    body->pack_start(*mail, false, false);
  }

  auto* footer = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  footer->set_margin_start(24);
  footer->set_margin_end(24);
  footer->set_margin_bottom(20);
  // The copy button exists exactly when the link section does, which is why sync may use it under
  // the same condition without a null check.
  if (shown.link) {
    copy_ = Gtk::make_managed<Gtk::Button>();
    copy_->set_name("share_dialog_copy");
    copy_->get_style_context()->add_class("share-copy-button");
    auto* copyRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
    copyIcon_ = Gtk::make_managed<Gtk::Label>();
    copyRow->pack_start(*copyIcon_, false, false);
    copySpinner_ = Gtk::make_managed<Gtk::Spinner>();
    copySpinner_->set_no_show_all(true);
    copyRow->pack_start(*copySpinner_, false, false);
    copyLabel_ = Gtk::make_managed<Gtk::Label>();
    copyLabel_->set_name("share_dialog_copy_label");
    copyRow->pack_start(*copyLabel_, false, false);
    copy_->add(*copyRow);
    copy_->signal_clicked().connect([this] { copyLink(); });
    footer->pack_start(*copy_, false, false);
  }
  done_ = Gtk::make_managed<Gtk::Button>();
  done_->set_name("share_dialog_done");
  done_->get_style_context()->add_class("suggested-action");
  auto* doneRow = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 0);
  doneLabel_ = Gtk::make_managed<Gtk::Label>("Done");
  doneRow->pack_start(*doneLabel_, false, false);
  doneSpinner_ = Gtk::make_managed<Gtk::Spinner>();
  doneSpinner_->set_name("share_dialog_done_spinner");
  doneSpinner_->set_no_show_all(true);
  doneRow->pack_start(*doneSpinner_, false, false);
  done_->add(*doneRow);
  done_->signal_clicked().connect([this] { done(); });
  footer->pack_end(*done_, false, false);
  card->pack_start(*footer, false, false);

  // Must come before sync: the mode box has no no-show-all flag, so a show_all afterwards would
  // bring it back beside the loading spinner.
  show_all();
  platform::bindController(*this, container, shareDialogControllerProvider(key),
                           [this](ShareDialogController& controller) {
                             // Notices are shown before the test for done, so one that arrives
                             // together with the final change still appears although the dialog
                             // closes.
                             for (const ScreenNotice& notice : controller.takeNotices()) showNoticeToast(*this, notice);
                             // Returns straight after closing, so nothing more is done to widgets
                             // of a dialog that is on its way out.
                             if (controller.done()) {
                               close_();
                               return;
                             }
                             // What the controller cleared (a sent e-mail) clears here too.
                             if (email_ && email_->get_text() != controller.address())
                               email_->set_text(controller.address());
                             // Sets the text only when it differs. Typing changes the controller,
                             // which may call back here, and an unconditional set_text would move
                             // the cursor and raise another change signal.
                             if (message_ && messageText(*message_) != controller.message()) {
                               message_->get_buffer()->set_text(controller.message());
                             }
                             sync();
                           });
  // Started after the binding, so the changes the read makes to the controller reach the callback
  // above.
  platform::spawn(scope_, controller_->loadInitialLinkState());
  // The read shows as loading from its start.
  sync();
  theme_ = ThemeStyleProvider::signalScreenThemeChanged().connect([this](const ThemeData&) { restyle(); });
}

// The theme signal's handler captures this, so it has to be disconnected before the dialog's
// memory goes.
ShareDialog::~ShareDialog() { theme_.disconnect(); }

// Colours are baked into markup and decorations, so a new theme needs them set again. Only what
// the constructor painted once is handled here, such as the card, the title and the menu's icons
// and subtitles; the final sync repaints the rest from the controller's state.
void ShareDialog::restyle() {
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  card_->setDecoration(BoxDecoration{.color = theme.colorScheme.surface, .radius = cardRadius()});
  title_->set_markup(
      styledText("Share \"" + config_.title + "\"", theme.textTheme.titleLarge, theme.colorScheme.onSurface));
  for (int index = 0; index < 2; ++index) {
    // Null when there is no link section or its mode can't be changed. The widgets of one row are
    // made together, so testing the icon covers its subtitle and check mark too.
    if (entryIcon_[index] == nullptr) continue;
    const ModeStyle style = ModeStyle::of(theme, kMenuModes[index]);
    entryIcon_[index]->set_markup(materialIconMarkup(style.icon, 20, style.color));
    entrySubtitle_[index]->set_markup(
        styledText(style.subtitle, theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
    entryCheck_[index]->set_markup(materialIconMarkup("check", 20, style.color));
  }
  if (messageLabel_ != nullptr) {
    messageLabel_->set_markup(styledText("Message", theme.textTheme.labelMedium, theme.colorScheme.onSurfaceVariant));
  }
  sync();
}

// Brings every widget that depends on state in line with the controller. It only reads that state
// and sets widgets from it, so it can run again at any time, and no caller has to say what
// changed.
void ShareDialog::sync() {
  const ShareConfig& shown = config_;
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool busy = controller_->busy();
  const ShareLinkMode mode = controller_->mode();
  const ModeStyle style = ModeStyle::of(theme, mode);
  if (shown.link) {
    const bool loading = controller_->loading();
    // Spinner and mode box take turns: while the link's state is being read, no mode is shown that
    // might turn out to be another.
    linkLoading_->set_visible(loading);
    modeBox_->set_visible(!loading);
    modeBox_->setDecoration(BoxDecoration{.color = style.color.withOpacity(0.12),
                                          .border = BoxBorder{.color = style.color.withOpacity(0.35)},
                                          .radius = BorderRadius::circular(12)});
    if (auto* circle = dynamic_cast<DecoratedBox*>(modeIcon_->get_parent())) {
      circle->setDecoration(BoxDecoration{.color = style.color, .circle = true});
    }
    // The icon is drawn in the surface colour because the circle behind it is filled with the
    // mode's colour.
    modeIcon_->set_markup(materialIconMarkup(style.icon, 20, theme.colorScheme.surface));
    modeLabel_->set_markup(styledText(style.label, weighted(theme.textTheme.titleSmall, 700), style.color));
    description_->set_markup(
        styledText(mode == ShareLinkMode::public_ ? shown.link->publicHelpText : shown.link->restrictedHelpText,
                   theme.textTheme.bodySmall, theme.colorScheme.onSurfaceVariant));
    const std::optional<std::string>& known = controller_->publicLink();
    // The address needs both public mode and a known link. In public mode without a link yet the
    // label is emptied and hidden, and the optional is read only when it holds a value.
    const bool showLink = mode == ShareLinkMode::public_ && known.has_value();
    link_->set_text(showLink ? *known : "");
    link_->set_visible(showLink);
    if (mode_ != nullptr) {
      modePill_->set_markup(styledText("Change", weighted(theme.textTheme.labelLarge, 600), style.color) + " " +
                            materialIconMarkup("expand_more", 16, style.color));
      // The mode can't be changed while the controller is busy.
      mode_->set_sensitive(!busy);
      for (int index = 0; index < 2; ++index) {
        // The current mode's row gets weight 700 and the check mark, the other one 500 and none.
        // As the labels are set here, restyle needn't touch them.
        const bool current = kMenuModes[index] == mode;
        entryLabel_[index]->set_markup(styledText(ModeStyle::of(theme, kMenuModes[index]).label,
                                                  weighted(theme.textTheme.bodyMedium, current ? 700 : 500),
                                                  theme.colorScheme.onSurface));
        entryCheck_[index]->set_visible(current);
      }
    }
    // Copying is offered in public mode, for a fixed mode that began as public, or when the config
    // has a restrictedUrl. A restricted link that can be changed and has no restrictedUrl
    // therefore hides the button until the mode becomes public.
    const bool showCopy = mode == ShareLinkMode::public_ ||
                          (!shown.link->canChangeMode && shown.link->initialMode == ShareLinkMode::public_) ||
                          static_cast<bool>(shown.link->restrictedUrl);
    copy_->set_visible(showCopy);
    copyIcon_->set_markup(materialIconMarkup("link", 18, style.color));
    copyIcon_->set_visible(!controller_->copying());
    copySpinner_->set_visible(controller_->copying());
    // The spinner is stopped as well as hidden, so its animation doesn't go on unseen; the send
    // and Done spinners are treated alike.
    if (controller_->copying()) {
      copySpinner_->start();
    } else {
      copySpinner_->stop();
    }
    copyLabel_->set_markup(styledText(style.copyLabel, theme.textTheme.labelLarge, style.color));
    copy_->set_sensitive(!controller_->copying());
  }
  // send_ stands for the whole e-mail section, whose widgets are all made together with it.
  if (send_ != nullptr) {
    // The link's mode also decides what an e-mail means: in restricted mode it is an invitation
    // that requires signing in, in public mode just a way to pass on the link. Icon, title, note,
    // tooltip and button text have to change together.
    const bool restricted = mode == ShareLinkMode::restricted;
    emailIcon_->set_markup(
        materialIconMarkup(restricted ? "mail_lock" : "forward_to_inbox", 18, theme.colorScheme.onSurfaceVariant));
    emailTitle_->set_markup(styledText(restricted ? "Invite by email" : "Send via email",
                                       weighted(theme.textTheme.bodyMedium, 600), theme.colorScheme.onSurface));
    emailNote_->set_markup(styledText(restricted ? "Sign-in required" : "No sign-in needed", theme.textTheme.bodySmall,
                                      theme.colorScheme.onSurfaceVariant));
    emailNote_->set_tooltip_text(restricted ? "Sends a personal invitation. The recipient signs in or registers with "
                                              "this address to open it."
                                            : "Sends a link that anyone who receives it can open.");
    sendLabel_->set_text(restricted ? "Send invitation" : "Send");
    sendSpinner_->set_visible(busy);
    if (busy) {
      sendSpinner_->start();
    } else {
      sendSpinner_->stop();
    }
    send_->set_sensitive(!busy);
  }
  const bool committing = controller_->committing();
  // The label gives way to the spinner, and the button is insensitive while the commit runs, so a
  // second click can't call finish again.
  doneLabel_->set_visible(!committing);
  doneSpinner_->set_visible(committing);
  if (committing) {
    doneSpinner_->start();
  } else {
    doneSpinner_->stop();
  }
  done_->set_sensitive(!committing);
}

// The question is passed as a function, so switchMode decides whether to ask it and can wait for
// the answer before going on. The work runs in the dialog's scope_, as the function uses this as
// the parent of the confirmation.
void ShareDialog::chooseMode(ShareLinkMode mode) {
  platform::spawn(scope_, controller_->switchMode(mode, [this] {
    return confirm(*this, {.title = "Remove public link?",
                           .message = "Anyone with the current public link will lose access. This cannot be undone.",
                           .confirmLabel = "Remove link",
                           .name = "share_dialog_remove_link"});
  }));
}

void ShareDialog::copyLink() {
  // The toast's text is chosen at the time of the click, from the mode then in force: in public
  // mode it warns that anyone who gets the link can open this, in restricted mode it says that
  // only invited people can.
  controller_->copyLink(ModeStyle::of(ThemeStyleProvider::currentTheme(), controller_->mode()).copiedMessage);
}

void ShareDialog::sendEmail() { controller_->send(); }

// Doesn't close the dialog itself. The bound callback does that once the controller reports done,
// so the dialog stays open with its spinner until then.
void ShareDialog::done() { controller_->finish(); }

platform::Future<void> ShareDialog::show(Gtk::Widget& context, ShareConfig config) {
  // The dialog's controller lives beside its caller's records: in the container the caller names, else the
  // application's.
  platform::ProviderContainer* found = config.container ? config.container : platform::globalProviderContainer();
  // With neither a container in the config nor a global one there is nowhere for the controller to
  // live, so the call completes without showing a dialog.
  if (found == nullptr) co_return;
  platform::ProviderContainer& container = *found;
  const Gtk::Widget* window = context.get_toplevel();
  // The fallback adds the margins that the constructor takes off again, so without a window the
  // card may be exactly kMaxHeight tall.
  const int height = window ? window->get_allocated_height() : kMaxHeight + 2 * kWindowMargin;
  const int width = window ? window->get_allocated_width() : kMaxWidth + 2 * kWindowMargin;
  platform::Future<std::optional<bool>> shown = showOverlayDialog<bool>(
      context,
      [&container, config = std::move(config), width, height](OverlayDialogComplete<bool> complete) mutable {
        // The config is moved out of the lambda, hence `mutable`, and the builder is good for a
        // single call. Closing completes with true whichever way it came about, whether by the
        // close button or after Done.
        return std::make_unique<ShareDialog>(container, std::move(config), width, height,
                                             [complete] { complete(true); });
      },
      {.placement = dialogPlacement(isMobileWidth(width))});
  // Keeps the caller waiting until the overlay is gone; the value it completes with is dropped, as
  // show returns nothing.
  co_await shown;
}

}  // namespace tessarel
