#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/router/navigator.h"
#include "platform/router/route.h"
#include "platform/router/router.h"
#include "platform/state/async_value.h"
#include "platform/state/notifier.h"
#include "platform/state/notifier_provider.h"

namespace Gtk {
class Widget;
}

namespace tessarel {

class PendingDeepLinkNotifier;
class User;

// The route a signed-in user passes through after signing in.
inline constexpr const char* kSignInLandingLocation = "/sign-in-landing";

// The root navigator: its pages go above the shell and hide its chrome.
extern const platform::NavigatorKey rootNavigatorKey;
// The navigator of the root view, for code outside the view tree; none before the root view is built.
[[nodiscard]] std::optional<platform::Navigator> rootNavigatorContext();

// "/s/" followed by a reference of a public viewer ("recordpub_...", "reportpub_...").
[[nodiscard]] bool isPublicShareLocation(std::string_view location);
// "/reports?view=templates" for the old places of the template library: "/settings" with "tab" exactly
// "Templates", and "/settings/templates".
[[nodiscard]] std::optional<std::string> reportTemplatesLegacyRedirect(const platform::RouteState& state);
// The top-level redirect of a router built with the sign-in flag `signedIn`: a signed-out user stays on the sign-in
// pages, the hosted sign-in callback and public share links; a share link opened signed out is stored whole in
// `pending` for after sign-in.
[[nodiscard]] std::optional<std::string> authRedirect(const platform::RouteState& state, bool signedIn,
                                                      bool testEnvironment, PendingDeepLinkNotifier& pending);
// The page of "/assessments/:id" (or, for `tenderRoute`, "/assessments/tender/:id"): the payload's assessment (a
// map's "assessment", else the payload itself) picks the workspace; without one the id loads it, and without an id
// the page says "Assessment not found".
[[nodiscard]] Gtk::Widget* makeAssessmentWorkspacePage(const platform::RouteState& state, bool tenderRoute);
// Signed in exactly when the state holds a user and is not loading.
[[nodiscard]] bool isSignedIn(const platform::AsyncValue<std::shared_ptr<User>>& state);

// The application's router for the auth state as it is now, not yet started. Its pages read the container
// through `ref`.
[[nodiscard]] std::shared_ptr<platform::Router> authRouter(platform::Ref& ref);

// Rebuilt on every change of the auth state: the new router takes over the pages of the one before and runs the
// redirects again where the user is, so a sign-in keeps the page, its branch stacks and a pending share link. The
// first router starts at the launch location.
class AuthRouterNotifier : public platform::Notifier<std::shared_ptr<platform::Router>> {
 public:
  [[nodiscard]] std::shared_ptr<platform::Router> build() override;

 private:
  std::shared_ptr<platform::Router> previous_;
};

inline const auto authRouterProvider = platform::NotifierProvider<AuthRouterNotifier>("authRouterProvider");

}  // namespace tessarel
