/*
 * Draws the state of the auth controller as either a spinner or an error note, and starts the
 * landing work the first time that state carries a user. The widget holds no landing rule itself:
 * land() packs what the rule needs from the screen into callbacks and hands them to the landing
 * notifier. started_ links the two halves, so later auth changes still redraw the page but do not
 * start the rule again.
 */
#include "app/screens/auth/sign_in_landing_screen.h"

#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <string>

#include "app/core/auth_controller.h"
#include "app/router/auth_router.h"
#include "app/screens/auth/profile_dialog.h"
#include "app/services/providers/sign_in_landing_notifier.h"
#include "platform/async/owned_work.h"
#include "platform/router/navigator.h"
#include "platform/state/provider_container.h"
#include "platform/state/widget_binding.h"
#include "shared/src/models/user.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/context_extensions.h"

namespace tessarel {

SignInLandingScreen::SignInLandingScreen(platform::ProviderContainer& container)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 16), container_(container) {
  set_name("SignInLandingScreen");
  set_valign(Gtk::ALIGN_CENTER);
  set_halign(Gtk::ALIGN_CENTER);
  platform::bindProvider(*this, container_, authControllerProvider,
                         [this](const platform::AsyncValue<std::shared_ptr<User>>& state) {
                           discardChildren(*this);
                           // An error whose retry is already running counts as loading, so the
                           // spinner replaces the message until the retry settles.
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
                           // Two levels can be empty: the pointer when the state has no value, and
                           // the shared_ptr inside it when there is a value but no user. Both are
                           // tested before the rule may start.
                           const std::shared_ptr<User>* user = state.value();
                           if (user && *user && !started_) {
                             // started_ is still false until the frame ends, so two state changes
                             // within one frame queue two callbacks. The first sets the flag in
                             // land() and the second finds it set and does nothing.
                             platform::runAfterFrame(scope_, [this] {
                               if (!started_) land();
                             });
                           }
                         });
}

void SignInLandingScreen::land() {
  started_ = true;
  SignInLandingView view;
  view.askForProfile = [this] { return ProfileDialog::show(*this, container_); };
  view.showError = [this](const std::string& message) { showErrorToast(*this, message); };
  // Works in two steps. The outer call looks up the navigator while this widget is still in place;
  // the function it returns holds that navigator and not `this`, so it does not touch the view.
  view.leaveAfterSignOut = [this] {
    return [navigator = platform::Navigator::of(*this)](const std::string& location) {
      // The sign-out rebuilds the router, which may already have taken this page off its stack.
      if (navigator.isActive()) {
        navigator.go(location);
      } else if (std::optional<platform::Navigator> root = rootNavigatorContext()) {
        root->go(location);
      }
    };
  };
  view.go = [this](const std::string& location) { platform::Navigator::of(*this).go(location); };
  // The callbacks above hold a bare `this`, so the work is tied to scope_ and also gets its token.
  platform::spawn(scope_, container_.notifier(signInLandingNotifierProvider).land(std::move(view), scope_.token()));
}

}  // namespace tessarel
