#pragma once

#include <gtkmm/bin.h>

#include <memory>
#include <optional>
#include <string>

#include "app/widgets/interactive_html/interactive_html_view.h"
#include "app/widgets/summary_html/summary_content_height.h"
#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"

namespace tessarel::platform {
class WebView;
struct WebBridgeCall;
class WebBridgeReply;
}  // namespace tessarel::platform

namespace tessarel {

struct ThemeData;

// An agent's summary fragment as a themed document in a web view. Measured (not scrollable): the view is as tall as
// the content reports through "summaryContentHeight", from 220 up to the bound, above which the page scrolls
// itself. Scrolling: the view takes the space it is given, pads the content by 12 and runs no script at all. Each
// document runs only its own height script, by a fresh nonce. Web and mail links the user clicks open through
// `openLink`; nothing else navigates. A theme change loads the new document into the same web view.
//
// Main loop only. Destroying the body stops its page; nothing it started logs or resizes after that.
class SummaryHtmlBody : public Gtk::Bin {
 public:
  SummaryHtmlBody(std::string fragment, bool scrollable, InteractiveHtmlLinkOpener openLink);
  ~SummaryHtmlBody() override;

  // Another fragment or mode; the height and the overflow flag stay.
  void update(std::string fragment, bool scrollable);

  [[nodiscard]] const SummaryContentHeight& contentHeight() const { return height_; }
  [[nodiscard]] bool scrollable() const { return scrollable_; }
  // Whether the page scrolls vertically: always in scrolling mode, while the content overflows otherwise.
  [[nodiscard]] bool verticalScrolling() const { return scrollable_ || height_.overflow(); }
  // The document loaded last.
  [[nodiscard]] const std::string& document() const { return document_; }
  [[nodiscard]] platform::WebView& webView() { return *webView_; }

  static constexpr const char* kHeightHandler = "summaryContentHeight";

 private:
  void load(const ThemeData& theme);
  void onHeight(platform::WebBridgeCall call, platform::WebBridgeReply reply);
  void applyScrolling();
  void applySize();
  [[nodiscard]] bool allowNavigation(const std::string& url, bool userGesture);
  platform::Future<void> openSummaryLink(platform::CancellationToken owner, std::string url);

  std::string fragment_;
  bool scrollable_ = false;
  InteractiveHtmlLinkOpener openLink_;
  SummaryContentHeight height_;
  std::string document_;
  std::unique_ptr<platform::WebView> webView_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
