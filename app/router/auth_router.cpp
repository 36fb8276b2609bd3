#include "app/router/auth_router.h"

#include "app/router/pending_deep_link_notifier.h"
#include "shared/src/models/user.h"

namespace tessarel {

using platform::RouteState;

const platform::NavigatorKey rootNavigatorKey("root");

std::optional<platform::Navigator> rootNavigatorContext() { return rootNavigatorKey.navigator(); }

bool isPublicShareLocation(std::string_view location) {
  if (!location.starts_with(kShareLocationPrefix)) return false;
  const std::string_view ref = location.substr(std::string_view(kShareLocationPrefix).size());
  return ref.starts_with("recordpub_") || ref.starts_with("reportpub_");
}

std::optional<std::string> reportTemplatesLegacyRedirect(const RouteState& state) {
  if ((state.path == kSettingsLocation && state.queryParameter("tab") == "Templates") ||
      state.path == kLegacyReportTemplatesLocation) {
    return kReportTemplatesLocation;
  }
  return std::nullopt;
}

std::optional<std::string> authRedirect(const RouteState& state, bool signedIn, bool testEnvironment,
                                        PendingDeepLinkNotifier& pending) {
  const std::string& matched = state.matchedLocation;
  if (matched == kHubLocation) return kHubTodayLocation;
  if (signedIn && (matched == kLoginLocation || matched == kSignupLocation)) return kSignInLandingLocation;
  if (matched == kSignupLocation) return testEnvironment ? std::optional<std::string>(kLoginLocation) : std::nullopt;
  if (matched.starts_with(kSignInCallbackLocation) || isPublicShareLocation(matched)) return std::nullopt;
  if (!signedIn && matched != kLoginLocation) {
    if (state.location.starts_with(kShareLocationPrefix)) pending.store(state.location);
    return kLoginLocation;
  }
  return std::nullopt;
}

void keepStartLocationForSignIn(const std::string& start, bool signedIn, PendingDeepLinkNotifier& pending) {
  if (signedIn || start == "/" || isPublicShareLocation(start) || start.starts_with(kSignInCallbackLocation)) return;
  const std::string path = start.substr(0, start.find_first_of("?#"));
  if (path == kLoginLocation || path == kSignupLocation || path == kSignInLandingLocation) return;
  pending.storeStartLocation(start);
}

bool isSignedIn(const platform::AsyncValue<std::shared_ptr<User>>& state) {
  const std::shared_ptr<User>* user = state.value();
  return user && *user && !state.isLoading();
}

}  // namespace tessarel
