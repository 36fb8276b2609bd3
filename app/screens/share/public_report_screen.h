#pragma once

#include <gtkmm/box.h>

#include <string>

namespace tessarel {

namespace platform {
class ProviderContainer;
}

class EmbeddedReportRendererView;

// The page behind a public report link ("/s/reportpub_..."), signed in or not: the bar ("Back", which pops or goes
// to "/dashboard", and "Shared report"), then a spinner while publicReportPayloadProvider(ref) loads, the one
// failure text for every failure (no retry), or the report in the embedded renderer, read-only, keyed by its uid.
// Leaving the page ends the watch, so the next opening loads afresh. Named "public_report_screen". Main loop only;
// `container` outlives the page.
class PublicReportScreen : public Gtk::Box {
 public:
  enum class Shown { progress, error, report };
  static constexpr const char* kErrorText = "Could not load this report. The link may have expired or been revoked.";

  PublicReportScreen(platform::ProviderContainer& container, std::string ref);

  [[nodiscard]] Shown shown() const { return shown_; }
  // None until the report is shown.
  [[nodiscard]] EmbeddedReportRendererView* renderer() { return renderer_; }

 protected:
  void on_parent_changed(Gtk::Widget* previousParent) override;

 private:
  // Puts `widget` in the body in place of what it showed.
  void showBody(Gtk::Widget& widget, Shown shown, std::string key);

  platform::ProviderContainer& container_;
  std::string ref_;
  Gtk::Box body_;
  Shown shown_ = Shown::progress;
  // What the body shows now ("" before the first state): a payload of another report builds a fresh renderer.
  std::string shownKey_;
  EmbeddedReportRendererView* renderer_ = nullptr;
};

}  // namespace tessarel
