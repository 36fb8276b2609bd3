#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/core/route_paths.h"
#include "platform/router/navigator.h"
#include "platform/router/route.h"
#include "platform/state/async_value.h"

namespace tessarel {

class PendingDeepLinkNotifier;
class User;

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
// Keeps the location the application was started at in `pending` for after sign-in when a signed-out user cannot
// open it yet; the sign-in pages, the callback, public share links and the root need no keeping.
void keepStartLocationForSignIn(const std::string& start, bool signedIn, PendingDeepLinkNotifier& pending);
// Signed in exactly when the state holds a user and is not loading.
[[nodiscard]] bool isSignedIn(const platform::AsyncValue<std::shared_ptr<User>>& state);

}  // namespace tessarel
