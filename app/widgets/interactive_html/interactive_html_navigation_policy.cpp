/*
 * Judges a navigation by two one-shot flags and a fixed order of checks: the expected child URL,
 * fragment jumps within it, clicked web links, then the initial document. What no check accepts is
 * cancelled. Links are cut before their query or fragment for logging.
 */
#include "app/widgets/interactive_html/interactive_html_navigation_policy.h"

#include <utility>

#include "shared/src/utils/external_url_rule.h"

namespace tessarel {

// The flag reads the member because the parameter is already moved from, so
// `expectedChildDataUrl_` must stay declared before it.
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
  // Fragments pass only once the child's one load is spent: for a child "data:x", "data:x#a"
  // passes and "data:xa" does not.
  if (!expectedChildDataUrlAllowed_ && isExpectedChildFragment(url)) return InteractiveHtmlNavigationDecision::Allow;
  // Only clicked web links leave an interactive document, no mail addresses.
  if (opensOutsideAsWebPage(url) && navigation.userGesture) {
    return InteractiveHtmlNavigationDecision::OpenExternally;
  }
  const std::string scheme = uriSchemeOf(url);
  if (navigation.mainFrame && (scheme == "about" || scheme == "data") && initialDocument_) {
    initialDocument_ = false;
    return InteractiveHtmlNavigationDecision::Allow;
  }
  return InteractiveHtmlNavigationDecision::Cancel;
}

std::string linkUrlForLog(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

}  // namespace tessarel
