#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include <gtkmm/stack.h>

#include "platform/async/cancellation_scope.h"
#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

namespace platform {
class WebView;
struct WebBridgeCall;
struct WebLoadError;
}  // namespace platform

struct CadDrawingViewInputs {
  // The page's configuration (cad_viewer::config).
  Json config;
  // The 1-based sheet the host wants shown.
  std::int64_t sheet = 1;
  // The sheet the user moved to in the page, 1-based.
  std::function<void(std::int64_t sheet)> onSheetChanged;
  // The page could not be loaded or driven; the message says so for the user.
  std::function<void(const std::string& message)> onError;
  // Where the page is; the process's CAD page server by default.
  std::function<platform::Future<std::string>()> pageUrl;
};

// One CAD drawing in the application's own CAD page, in an embedded web view: a spinner until the page's loopback
// server answers, "The interactive viewer could not start on this device." when it cannot, else the page, opened
// with the configuration after every load of it. The host's sheet and the page's stay in step: a new sheet is sent
// with setSheet, a new drawing (or theme) is opened again, a sheet the page reports is passed on once. The page may
// go nowhere outside its own origin. Main loop only; nothing is called after destruction.
//
// Widget names: "cad_drawing_view", "cad_drawing_view_loading", "cad_drawing_view_message",
// "cad_drawing_view_page".
class CadDrawingView : public Gtk::Stack {
 public:
  explicit CadDrawingView(CadDrawingViewInputs inputs);
  ~CadDrawingView() override;

  void update(CadDrawingViewInputs inputs);

  [[nodiscard]] platform::WebView* webView() const { return webView_.get(); }
  [[nodiscard]] std::optional<std::int64_t> currentSheet() const { return currentSheet_; }

 private:
  static platform::Future<void> waitForPage(CadDrawingView* self, platform::Future<std::string> pageUrl);
  void showPage(std::string pageUrl);
  void onLoadFailed(const platform::WebLoadError& error);
  void onSheetReport(const platform::WebBridgeCall& call);
  void openDrawing();
  void evaluate(std::string body, std::string name, std::string value);
  void fail(const std::string& message);

  CadDrawingViewInputs inputs_;
  std::string pageUrl_;
  std::unique_ptr<platform::WebView> webView_;
  Gtk::Widget* pageWidget_ = nullptr;
  bool pageLoaded_ = false;
  std::optional<std::int64_t> currentSheet_;
  std::string drawingKey_;
  platform::CancellationScope scope_;
};

}  // namespace tessarel
