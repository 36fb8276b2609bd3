#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tessarel {

// The shape of a document the interactive HTML view shows, and the two pages it is shown in. Pure.

// True when the text, after a leading U+FEFF, Unicode white space, processing instructions ("<?" … "?>") and
// comments ("<!--" … "-->") with the white space after them, starts with "<!doctype" or "<html" in any case; false
// when such an instruction or comment is never closed.
[[nodiscard]] bool isStandaloneHtmlDocument(std::string_view text);

// The child frame's page: a data URL of the document behind a policy that allows inline styles and data images and
// nothing else. Outside HTML runs no script and reaches no network (scripts are off, even the document's own).
[[nodiscard]] std::string interactiveHtmlChildDataUrl(std::string_view document);

// The outer page that holds the child frame and allows nothing but that frame; the frame is sandboxed without
// scripts.
[[nodiscard]] std::string hardenInteractiveHtmlDocumentWithChildUrl(const std::string& childUrl);

// Which navigations the interactive HTML view lets through: the outer page once, the child page once, jumps within
// the child page, and nothing else; a user's click on a web link opens it outside (`openExternally`) and the view
// stays. Its flags only go from true to false. Main loop only.
class InteractiveHtmlNavigationPolicy {
 public:
  InteractiveHtmlNavigationPolicy(std::string expectedChildDataUrl,
                                  std::function<void(const std::string&)> openExternally);

  // True lets the navigation to `url` proceed.
  [[nodiscard]] bool handle(const std::string& url, bool mainFrame, bool userGesture);

 private:
  std::string childUrl_;
  std::function<void(const std::string&)> openExternally_;
  bool childAllowed_ = true;
  bool initialDocument_ = true;
};

}  // namespace tessarel
