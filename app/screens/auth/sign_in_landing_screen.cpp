#include "app/screens/auth/sign_in_landing_screen.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <string>

#include "app/core/auth_controller.h"
#include "app/core/route_paths.h"
#include "app/router/auth_router.h"
#include "app/router/pending_deep_link_notifier.h"
#include "app/screens/auth/profile_dialog.h"
#include "app/services/providers/sign_out_everywhere.h"
#include "app/widgets/context_extensions.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/user.h"
#include "shared/src/widgets/box_children.h"

namespace tessarel {

bool SignInLandingScreen::needsProfile(const User* user) {
  return !user || user->country.value_or("").empty() || user->postCode.value_or("").empty();
}

SignInLandingScreen::SignInLandingScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), container_(container) {
  set_name("SignInLandingScreen");
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
  platform::bindProvider(*this, container_, authControllerProvider,
                         [this](const platform::AsyncValue<std::shared_ptr<User>>& state) {
                           discardChildren(*this);
                           if (state.hasError() && !state.isLoading()) {
                             auto* icon = Gtk::make_managed<Gtk::Image>();
                             icon->set_from_icon_name("dialog-error-symbolic", Gtk::ICON_SIZE_DIALOG);
                             auto* text = Gtk::make_managed<Gtk::Label>(state.error()->message());
                             text->set_name("landing_error");
                             pack_start(*icon, false, false);
                             pack_start(*text, false, false);
                           } else {
                             auto* spinner = Gtk::make_managed<Gtk::Spinner>();
                             spinner->set_name("landing_progress");
                             spinner->start();
                             pack_start(*spinner, false, false);
                           }
                           show_all();
                           const std::shared_ptr<User>* user = state.value();
                           if (user && *user && !started_) {
                             platform::runAfterFrame(scope_, [this] {
                               if (!started_) platform::spawn(scope_, runLandingRule(scope_.token(), this));
                             });
                           }
                         });
}

platform::Future<void> SignInLandingScreen::signOut(platform::ProviderContainer* container) {
  try {
    platform::Future<void> signingOut = signOutEverywhere(*container);
    co_await signingOut;
  } catch (const std::exception& error) {
    logError(std::string("[SignInLanding] Sign-out after a declined profile failed: ") + error.what());
  }
}

platform::Future<void> SignInLandingScreen::runLandingRule(platform::CancellationToken owner,
                                                           SignInLandingScreen* self) {
  self->started_ = true;
  platform::ProviderContainer* container = &self->container_;
  std::shared_ptr<User> user = container->notifier(authControllerProvider).currentUser();
  if (!user && container->read(authControllerProvider).isLoading()) {
    platform::Future<std::shared_ptr<User>> pending = container->future(authControllerProvider);
    try {
      user = co_await pending;
    } catch (const std::exception&) {
      user = nullptr;
    }
    if (owner.isCancelled()) co_return;
  }
  if (needsProfile(user.get())) {
    logInfo("[SignInLanding] The account has no country or postcode; asking for them");
    platform::Future<void> dialog = ProfileDialog::show(*self, *container);
    co_await dialog;
    if (container->isDisposed() || owner.isCancelled()) co_return;
    const std::shared_ptr<User> after = container->notifier(authControllerProvider).currentUser();
    if (needsProfile(after.get())) {
      logWarning("[SignInLanding] The profile is still without country or postcode; signing out");
      showErrorToast(*self,
                     "A country and postcode are required to continue. Please log in and complete your profile.");
      platform::Navigator navigator = platform::Navigator::of(*self);
      platform::Future<void> signingOut = signOut(container);
      co_await signingOut;
      // The sign-out rebuilds the router, which may already have taken this page off its stack.
      if (navigator.isActive()) {
        navigator.go(kLoginLocation);
      } else if (std::optional<platform::Navigator> root = rootNavigatorContext()) {
        root->go(kLoginLocation);
      }
      co_return;
    }
  }
  if (owner.isCancelled()) co_return;
  const std::optional<std::string> link = container->notifier(pendingDeepLinkProvider).consume();
  platform::Navigator::of(*self).go(link.value_or(kDashboardLocation));
}

}  // namespace tessarel
