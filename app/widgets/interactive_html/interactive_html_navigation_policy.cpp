#include "app/widgets/interactive_html/interactive_html_navigation_policy.h"

#include <glib.h>

#include <utility>

namespace tessarel {
namespace {

std::string schemeOf(const std::string& url) {
  gchar* scheme = g_uri_parse_scheme(url.c_str());
  std::string lowered;
  if (scheme) {
    gchar* down = g_ascii_strdown(scheme, -1);
    lowered = down;
    g_free(down);
    g_free(scheme);
  }
  return lowered;
}

bool hasHost(const std::string& url) {
  GUri* uri = g_uri_parse(url.c_str(), G_URI_FLAGS_NONE, nullptr);
  if (!uri) return false;
  const char* host = g_uri_get_host(uri);
  const bool present = host && *host;
  g_uri_unref(uri);
  return present;
}

}  // namespace

InteractiveHtmlNavigationPolicy::InteractiveHtmlNavigationPolicy(std::optional<std::string> expectedChildDataUrl)
    : expectedChildDataUrl_(std::move(expectedChildDataUrl)), expectedChildDataUrlAllowed_(expectedChildDataUrl_) {}

bool InteractiveHtmlNavigationPolicy::isExpectedChildFragment(const std::string& url) const {
  return expectedChildDataUrl_ && url.size() > expectedChildDataUrl_->size() &&
         url.starts_with(*expectedChildDataUrl_) && url[expectedChildDataUrl_->size()] == '#';
}

InteractiveHtmlNavigationDecision InteractiveHtmlNavigationPolicy::handle(const InteractiveHtmlNavigation& navigation) {
  if (!navigation.url) return InteractiveHtmlNavigationDecision::Cancel;
  const std::string& url = *navigation.url;
  if (expectedChildDataUrlAllowed_ && url == *expectedChildDataUrl_) {
    expectedChildDataUrlAllowed_ = false;
    if (navigation.mainFrame) initialDocument_ = false;
    return InteractiveHtmlNavigationDecision::Allow;
  }
  if (!expectedChildDataUrlAllowed_ && isExpectedChildFragment(url)) return InteractiveHtmlNavigationDecision::Allow;
  const std::string scheme = schemeOf(url);
  if ((scheme == "http" || scheme == "https") && hasHost(url) && navigation.userGesture) {
    return InteractiveHtmlNavigationDecision::OpenExternally;
  }
  if (navigation.mainFrame && (scheme == "about" || scheme == "data") && initialDocument_) {
    initialDocument_ = false;
    return InteractiveHtmlNavigationDecision::Allow;
  }
  return InteractiveHtmlNavigationDecision::Cancel;
}

std::string linkUrlForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace tessarel
