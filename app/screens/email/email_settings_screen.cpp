/*
 * Builds the e-mail settings page, a back bar and a tab bar over a stack of three cards, and the
 * alias callbacks that its cards share with the mailbox's empty state. A shared TabController
 * carries the selection: the tab bar works on it, and its change signal makes the stack show the
 * page whose name is the selected tab's slug. The callbacks that use a widget check that widget's
 * cancellation token first, so they do nothing once it is cancelled.
 */
#include "app/screens/email/email_settings_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>

#include <memory>
#include <utility>

#include "app/core/route_paths.h"
#include "app/widgets/email/mailbox_compose_dialog.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/router/navigator.h"
#include "platform/state/widget_binding.h"
#include "shared/src/mailbox/state/email_settings_rules.h"
#include "shared/src/mailbox/widgets/email_settings_cards.h"
#include "shared/src/mailbox/widgets/mailbox_url_launcher.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/capped_width_box.h"
#include "shared/src/widgets/clipboard.h"
#include "shared/src/widgets/tab_bar.h"
#include "shared/src/widgets/tab_controller.h"

namespace tessarel {
namespace {

constexpr int kTabBodyMaxWidth = 900;

// A scrolled body with 16 around its child, centred and at most kTabBodyMaxWidth wide.
Gtk::Widget* tabBody(Gtk::Widget& child) {
  auto* scroller = Gtk::make_managed<Gtk::ScrolledWindow>();
  // With no horizontal scrolling the scroller has to be at least as wide as its content needs, so
  // a wide card raises the page's narrowest width.
  scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
  auto* column = Gtk::make_managed<CappedWidthBox>(kTabBodyMaxWidth);
  column->property_margin() = 16;
  column->pack_start(child, Gtk::PACK_SHRINK);
  scroller->add(*column);
  return scroller;
}

}  // namespace

// `context` is the widget on which toasts appear and from which navigation starts. The callbacks
// keep it as a bare pointer, which is why the token of its scope is tested before each use; a new
// callback that touches the widget needs the same test.
EmailAliasesConfig buildTessarelEmailAliasesConfig(Gtk::Widget& context) {
  const platform::CancellationToken alive = platform::widgetScope(context).token();
  Gtk::Widget* widget = &context;
  EmailAliasesConfig config;
  config.onToast = [alive, widget](MailboxToastLevel level, const std::string& message) {
    if (!alive.isCancelled()) showTessarelMailboxToast(*widget, level, message);
  };
  config.onOpenMailbox = [alive, widget](const std::string& localPart) {
    if (!alive.isCancelled()) {
      // The local part is encoded because it goes into a query: "a&b" becomes "a%26b", where a
      // bare "&" would end the alias after "a".
      platform::Navigator::of(*widget).go(std::string(kEmailSettingsLocation) +
                                          "?alias=" + platform::encodeUriComponent(localPart));
    }
  };
  config.onCopy = [](const std::string& text) {
    // The copy is served by GTK at once: nothing of it waits on the view.
    const platform::CancellationScope scope;
    platform::spawn(scope, copyToClipboard(text));
  };
  return config;
}

EmailSettingsScreen::EmailSettingsScreen(platform::ProviderContainer& container, std::optional<std::string> tab)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL) {
  set_name("email_settings_screen");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
  bar->property_margin() = 8;
  auto* back = Gtk::make_managed<Gtk::Button>();
  back->set_name("email-settings-back");
  back->set_image_from_icon_name("go-previous-symbolic", Gtk::ICON_SIZE_BUTTON);
  back->set_relief(Gtk::RELIEF_NONE);
  back->set_tooltip_text("Back");
  // Goes to a fixed location instead of stepping back through history, so it does not depend on
  // how the page was reached.
  back->signal_clicked().connect([this] { platform::Navigator::of(*this).go(kEmailSettingsLocation); });
  bar->pack_start(*back, Gtk::PACK_SHRINK);
  auto* title = Gtk::make_managed<Gtk::Label>();
  title->set_name("email_settings_title");
  title->set_markup("<b>Email settings</b>");
  bar->pack_start(*title, Gtk::PACK_SHRINK);
  pack_start(*bar, Gtk::PACK_SHRINK);

  const EmailSettingsTab first = EmailSettingsTab::fromSlug(tab);
  // The controller starts on the requested tab. Its index is the tab's enum value here and a
  // position in values() in showTab below, so the two orders have to agree.
  auto controller =
      std::make_shared<TabController>(static_cast<int>(EmailSettingsTab::values().size()), static_cast<int>(first));
  std::vector<TabBarItem> items;
  for (const EmailSettingsTab each : EmailSettingsTab::values()) items.push_back({.label = std::string(each.label())});
  pack_start(*Gtk::make_managed<TabBar>(controller, std::move(items), TabBarForm::text, theme, "email_settings_tab_"),
             Gtk::PACK_SHRINK);

  // One configuration serves all three cards, with the screen itself as the context, so their
  // callbacks end with the screen's scope and not with a single card's.
  const EmailAliasesConfig config = buildTessarelEmailAliasesConfig(*this);
  auto* stack = Gtk::make_managed<Gtk::Stack>();
  stack->set_name("email_settings_tabs");
  // Only the shown tab's width counts toward the window's narrowest size.
  stack->set_hhomogeneous(false);
  // The page names "general", "send-from" and "blocked" have to equal the slugs of
  // EmailSettingsTab, because showTab picks the page by slug. A new tab needs a page here as well
  // as a value there.
  stack->add(*tabBody(*Gtk::make_managed<EmailAliasesCard>(container, config, true)), "general");
  stack->add(*tabBody(*Gtk::make_managed<SendingIdentitiesCard>(
                 container, config, [](std::string url) { return openMailboxUrlExternally(std::move(url)); })),
             "send-from");
  stack->add(*tabBody(*Gtk::make_managed<BlockedSendersTab>(container, config)), "blocked");
  pack_start(*stack, Gtk::PACK_EXPAND_WIDGET);
  show_all();
  // The controller is held weakly because this callback is connected to the controller's own
  // signal; a shared pointer in it would make the controller keep itself alive.
  const auto showTab = [stack, weak = std::weak_ptr<TabController>(controller)] {
    if (const std::shared_ptr<TabController> tabs = weak.lock()) {
      stack->set_visible_child(std::string(EmailSettingsTab::values()[tabs->index()].slug()));
    }
  };
  // Comes after show_all(), because a GTK stack can only switch to a child that is itself visible.
  // The direct call is needed for the first page, as the signal is connected only afterwards and
  // reports later changes.
  showTab();
  controller->signalChanged().connect(showTab);
}

}  // namespace tessarel
