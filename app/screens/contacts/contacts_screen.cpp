/*
 * Feeds a CrmView from the contact providers and hosts it as the page at kContactsLocation. In
 * ContactsScreen a provider change or a new project list only requests assembleLater_; assemble()
 * then reads the three providers afresh and hands the view one AsyncValue. GlobalContactsScreen
 * wraps that screen, receives the view's create action through a shared sink, and publishes it as
 * a page action when the action, the active route or the mobile layout changes. Callbacks that may
 * run late are tied to scope_.
 */
#include "app/screens/contacts/contacts_screen.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/core/route_paths.h"
#include "app/router/page_actions_provider.h"
#include "app/screens/contacts/crm_view.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/crm/contacts_provider.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/assessment_view_parts.h"
#include "shared/src/widgets/content_layout.h"
#include "shared/src/widgets/context_extensions.h"
#include "shared/src/widgets/icon_button.h"
#include "shared/src/widgets/material_icon.h"
#include "shared/src/widgets/styled_markup.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {
// The parameter is moved into options_, so the body must read options_ and not `options`.
ContactsScreen::ContactsScreen(platform::ProviderContainer& container, ContactsScreenOptions options)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8), container_(container), options_(std::move(options)) {
  set_name("contacts_screen");
  CrmCallbacks callbacks{.onOpenQuoteHistory = options_.onOpenQuoteHistory,
                         .onOpenRates = options_.onOpenRates,
                         .onMessage = options_.onMessage};
  if (options_.showAppBar) {
    auto* bar = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 8);
    bar->set_name("contacts_app_bar");
    auto* title = Gtk::make_managed<Gtk::Label>();
    title->set_name("contacts_title");
    followScreenTheme(*title, [title](const ThemeData& theme) {
      title->set_markup(styledText("Contacts", theme.textTheme.titleLarge, theme.colorScheme.onSurface));
    });
    bar->pack_start(*title, false, false);
    auto* reload = makeIconButton("refresh_crm", "refresh", "Refresh");
    reload->signal_clicked().connect([this] { refresh(); });
    bar->pack_end(*reload, false, false);
    pack_start(*bar, false, false);
  }
  view_ = Gtk::make_managed<CrmView>(container_, std::move(callbacks), options_.onCreateActionChanged);
  pack_start(*view_, true, true);

  // The three providers deliver different types, so the callback is generic. It ignores the value
  // because assemble() reads all three again.
  const auto due = [this](const auto&) { assembleLater_.request(); };
  platform::bindProvider(*view_, container_, contactsProvider(ContactsFilters{}), due);
  platform::bindProvider(*view_, container_, contactFunnelProvider, due);
  platform::bindProvider(*view_, container_, ownerContactTagsProvider, due);
  show_all();
  // The first request gives the view its loading state or data without waiting for a provider to
  // change.
  assembleLater_.request();
}

ContactsScreen::~ContactsScreen() = default;

// The contact page alone decides between loading, error and data. A funnel or tag list without a
// value just leaves its field unset, so contacts still show when, say, the funnel failed.
void ContactsScreen::assemble() {
  const auto& page = container_.read(contactsProvider(ContactsFilters{}));
  const auto& funnel = container_.read(contactFunnelProvider);
  const auto& tags = container_.read(ownerContactTagsProvider);
  if (page.isLoading()) {
    view_->setData(platform::AsyncValue<CrmData>::loading());
  } else if (page.hasError()) {
    view_->setData(platform::AsyncValue<CrmData>::error(*page.error()));
  } else {
    // projects_ is copied, not moved, because the next assembly needs it again; the copy shares
    // the Assessment objects.
    CrmData data{.contacts = page.value()->items, .projects = projects_};
    if (funnel.value()) data.funnel = *funnel.value();
    if (tags.value()) data.ownerTags = tags.value()->tags;
    view_->setData(platform::AsyncValue<CrmData>::data(std::move(data)));
  }
}

// The held list comes from the AsyncValue itself: when value() is null, projects_ is emptied even
// if it had projects before.
void ContactsScreen::setProjects(const platform::AsyncValue<Projects>& projects) {
  // A reload or a failure keeps the list last held.
  projects_ = projects.value() ? *projects.value() : Projects{};
  assembleLater_.request();
}

// contactsProvider is keyed by filters, so the whole family is invalidated, not just the
// ContactsFilters{} entry shown here. New data returns through the bindings made in the
// constructor.
void ContactsScreen::refresh() {
  container_.invalidateFamily(contactsProvider);
  container_.invalidate(contactFunnelProvider);
  if (options_.onRefresh) options_.onRefresh();
}

GlobalContactsScreen::GlobalContactsScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), container_(container) {
  set_name("global_contacts_screen");
  const platform::CancellationToken token = scope_.token();
  // The sink is shared with the view and could be called after this screen is gone, so it checks
  // the token before it touches a member.
  auto sink = std::make_shared<const std::function<void(std::optional<CrmCreateContactAction>)>>(
      [this, token](std::optional<CrmCreateContactAction> action) {
        if (token.isCancelled()) return;
        createAction_ = std::move(action);
        syncPageActions();
      });
  // Builds one callback per route from a function that turns a uid into a location. The pushed
  // route gets its own copy of the contact, independent of the view's list.
  const auto open = [this](std::string (*location)(std::string_view)) {
    return [this, location](const Contact& contact) {
      platform::Navigator::of(*this).push(location(contact.uid), std::make_shared<Contact>(contact));
    };
  };
  ContactsScreenOptions options{.onMessage =
                                    [this](const std::string& text, bool isError) {
                                      if (isError) {
                                        showErrorToast(*this, text);
                                      } else {
                                        showSuccessToast(*this, text);
                                      }
                                    },
                                .onCreateActionChanged = std::move(sink),
                                .onOpenQuoteHistory = open(contactQuoteHistoryLocation),
                                .onOpenRates = open(contactRatesLocation)};
  auto* screen = Gtk::make_managed<ContactsScreen>(container_, std::move(options));
  pack_start(*Gtk::make_managed<ContentLayout>(*screen), true, true);
  // syncPageActions() publishes nothing while another route is active, so a route change has to
  // run it again.
  platform::bindProvider(*screen, container_, activeRouteLocationProvider,
                         [this](const std::string&) { syncPageActions(); });
  // The flag flips only when the layout crosses the mobile limit, so other size changes publish
  // nothing. It starts false, so a narrow first allocation flips it to true.
  signal_size_allocate().connect([this](Gtk::Allocation&) {
    if (isMobile(*this) != mobile_) {
      mobile_ = !mobile_;
      syncPageActions();
    }
  });
  show_all();
}

GlobalContactsScreen::~GlobalContactsScreen() {
  // The shell's header outlives the screen: its control must not reach a view that is gone.
  container_.notifier(pageActionsProvider(kContactsLocation)).setState({});
}

void GlobalContactsScreen::syncPageActions() {
  // Never during a build: the shell lays out its header from this list.
  platform::runLater(scope_, [this] {
    // The route is read when the delayed call runs, not when it was requested.
    if (container_.read(activeRouteLocationProvider) != kContactsLocation) return;
    std::vector<PageAction> actions;
    // Without a create action the empty list is still published, which removes an earlier button.
    if (createAction_) {
      // The builder holds copies instead of `this`, so it can run at a later time; a change of
      // busy or layout needs a new publish.
      const CrmCreateContactAction action = *createAction_;
      const bool mobile = mobile_;
      actions.push_back([action, mobile]() -> Gtk::Widget* {
        auto* button = Gtk::make_managed<Gtk::Button>();
        button->set_name("contacts_menubar_create_contact_button");
        auto* face = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 6);
        if (action.busy) {
          auto* spinner = Gtk::make_managed<Gtk::Spinner>();
          spinner->set_name("contacts_menubar_create_contact_progress");
          spinner->start();
          face->pack_start(*spinner, false, false);
        } else {
          Gtk::Label* icon = makeMaterialIcon("add", 16);
          hideIconGlyph(*icon);
          face->pack_start(*icon, false, false);
        }
        if (mobile) {
          nameIconControl(*button, "New contact");
          button->set_relief(Gtk::RELIEF_NONE);
        } else {
          nameControl(*button, "New contact");
          face->pack_start(*Gtk::make_managed<Gtk::Label>("New contact"), false, false);
          button->get_style_context()->add_class("suggested-action");
          button->set_size_request(-1, 36);
        }
        button->add(*face);
        button->set_sensitive(!action.busy);
        button->signal_clicked().connect(action.onPressed);
        button->show_all();
        return button;
      });
    }
    container_.notifier(pageActionsProvider(kContactsLocation)).setState(std::move(actions));
  });
}

}  // namespace tessarel
