#pragma once

// The page a web view's own process drew, as an inset of a screenshot: the window's drawing leaves it out.

#include <cairomm/surface.h>
#include <webkit2/webkit2.h>

#include <memory>
#include <vector>

#include "platform/webview/web_view.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::test {

// None when the web process gave no picture within the loop's bound.
inline std::vector<ScreenshotInset> webPageInset(platform::WebView& page) {
  struct Taken {
    cairo_surface_t* surface = nullptr;
    bool done = false;
    ~Taken() {
      if (surface) cairo_surface_destroy(surface);
    }
  };
  auto taken = std::make_shared<Taken>();
  webkit_web_view_get_snapshot(
      page.webKitView(), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Taken>> held(static_cast<std::shared_ptr<Taken>*>(data));
        (*held)->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        (*held)->done = true;
      },
      new std::shared_ptr<Taken>(taken));
  if (!runLoopUntil([&] { return taken->done; }, kDefaultLoopBound) || !taken->surface) return {};
  Cairo::RefPtr<Cairo::Surface> picture(new Cairo::Surface(cairo_surface_reference(taken->surface), true));
  return {{Glib::wrap(page.widget()), picture}};
}

}  // namespace tessarel::test
