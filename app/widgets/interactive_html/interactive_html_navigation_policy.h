#pragma once

// Decides every navigation of an interactive HTML view: the outer page loads once, the child frame once, fragment
// jumps inside the child work, links the user clicks leave for the browser, and nothing else ever loads. Pure; one
// policy per shown document, its flags only ever go from true to false.

#include <optional>
#include <string>

namespace tessarel {

struct InteractiveHtmlNavigation {
  std::optional<std::string> url;
  bool mainFrame = true;
  bool userGesture = false;
};

enum class InteractiveHtmlNavigationDecision {
  Allow,
  Cancel,
  // Cancel inside the view and open the URL in the default browser.
  OpenExternally,
};

class InteractiveHtmlNavigationPolicy {
 public:
  // `expectedChildDataUrl` is none for a summary snapshot, which is shown without a child frame.
  explicit InteractiveHtmlNavigationPolicy(std::optional<std::string> expectedChildDataUrl);

  // A page load started: the initial document is no longer to come.
  void documentLoadStarted() { initialDocument_ = false; }
  [[nodiscard]] InteractiveHtmlNavigationDecision handle(const InteractiveHtmlNavigation& navigation);

  [[nodiscard]] bool initialDocument() const { return initialDocument_; }

 private:
  [[nodiscard]] bool isExpectedChildFragment(const std::string& url) const;

  std::optional<std::string> expectedChildDataUrl_;
  bool initialDocument_ = true;
  bool expectedChildDataUrlAllowed_;
};

// A link's URL as it may be logged: without its query and fragment, which may carry a signature or a token.
[[nodiscard]] std::string linkUrlForLog(const std::string& url);

}  // namespace tessarel
