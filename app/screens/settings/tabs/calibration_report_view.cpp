/*
 * Shows one calibration report under a header of actions, with its body as two stacked pages,
 * preview and source. A controller bound by the report's uid holds the chosen page and the state
 * of opening and downloading; the buttons call it, and showController() carries its state back to
 * the widgets. update() takes a newer report and rebuilds the body only when the uid or content
 * differs. bindReport() has to come before rebuildBody(), which reads controller_, and the preview
 * renderer, owned by renderer_, leaves the tree before the children around it are discarded.
 */
#include "app/screens/settings/tabs/calibration_report_view.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/stack.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <exception>

#include "app/screens/settings/tabs/calibration_step_card.h"
#include "app/services/providers/calibration_guide.h"
#include "app/services/rate_book/calibration_report_controller.h"
#include "app/widgets/html_summary_view.h"
#include "app/widgets/interactive_html/html_snapshot_sanitizer.h"
#include "app/widgets/report_renderer/embedded_report_renderer_view.h"
#include "platform/async/owned_work.h"
#include "platform/state/widget_binding.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/html_render_payload.h"
#include "shared/src/utils/trim_text.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/toast.h"

namespace tessarel {

namespace {

// Width in pixels of the whole view: at 840 the header is one row, at 839 it is stacked.
constexpr int kWideHeader = 840;

// On the default screen, so that the launch, which comes after the file is written, needs no widget.
bool launchOnScreen(const std::string& uri) {
  GError* error = nullptr;
  // Our own sanitized file: the external-address rule, which refuses file addresses, is not for it.
  if (gtk_show_uri_on_window(nullptr, uri.c_str(), GDK_CURRENT_TIME, &error)) return true;
  g_clear_error(&error);
  return false;
}

// Stands in for the HTML preview when building it throws, with the same text the renderer gets as
// its start error.
Gtk::Widget* previewFailure() {
  auto* text = Gtk::make_managed<Gtk::Label>("Could not start calibration report preview.");
  text->set_name("calibration_report_preview_error");
  text->set_line_wrap(true);
  text->set_halign(Gtk::ALIGN_CENTER);
  text->set_valign(Gtk::ALIGN_CENTER);
  return text;
}

}  // namespace

CalibrationReportView::CalibrationReportView(platform::ProviderContainer& container, Memory report,
                                             std::function<void()> onRerun)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL, 8),
      container_(container),
      report_(std::move(report)),
      onRerun_(std::move(onRerun)),
      launcher_(launchOnScreen) {
  set_name("calibration_report_view");
  header_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 8);
  auto* title = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
  title->set_name("calibration_report_header_title");
  title->pack_start(*calibrationLabel("Calibration report", "calibration_report_title", false, true), Gtk::PACK_SHRINK);
  updated_ = calibrationLabel("", "calibration_report_updated", true);
  title->pack_start(*updated_, Gtk::PACK_SHRINK);
  header_->pack_start(*title, true, true);
  // One strip for both layouts: it scrolls sideways only when stacked.
  strip_ = Gtk::make_managed<Gtk::ScrolledWindow>();
  actionsBox_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_HORIZONTAL, 12);
  actionsBox_->set_name("calibration_report_header_actions");
  openButton_ = calibrationButton("Open in browser", "calibration_report_open_browser", false);
  downloadButton_ = calibrationButton("Download HTML", "calibration_report_download", false);
  sourceButton_ = calibrationButton("Source", "calibration_report_source_toggle", false);
  auto* rerun = calibrationButton("Re-run calibration", "calibration_report_rerun", true);
  openButton_->signal_clicked().connect([this] { openInBrowser(); });
  downloadButton_->signal_clicked().connect([this] { download(); });
  sourceButton_->signal_clicked().connect([this] { toggleSource(); });
  rerun->signal_clicked().connect([this] {
    platform::runLater(scope_, [this] {
      if (onRerun_) onRerun_();
    });
  });
  for (Gtk::Button* button : {openButton_, downloadButton_, sourceButton_, rerun}) {
    button->set_valign(Gtk::ALIGN_CENTER);
    actionsBox_->pack_start(*button, Gtk::PACK_SHRINK);
  }
  strip_->add(*actionsBox_);
  header_->pack_start(*strip_, Gtk::PACK_SHRINK);
  pack_start(*header_, Gtk::PACK_SHRINK);
  body_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
  body_->set_name("calibration_report_body");
  pack_start(*body_, true, true);
  signal_size_allocate().connect([this](Gtk::Allocation& allocation) {
    const bool wide = allocation.get_width() >= kWideHeader;
    // Allocations come with ordinary resizing, so work is queued only when the layout would flip.
    // Changing the orientation here would ask for a new layout in the middle of the running one,
    // hence the delay.
    if (static_cast<int>(wide) == wide_) return;
    platform::runLater(scope_, [this, wide] { layoutHeader(wide); });
  });
  layoutHeader(false);
  bindReport();
  // Given its own report, update() finds the same uid and content and only fills in the time, so
  // the first body needs the explicit rebuildBody() below.
  update(report_);
  rebuildBody();
}

void CalibrationReportView::bindReport() {
  if (boundUid_ == report_.uid) return;
  boundUid_ = report_.uid;
  platform::unbindProviders(*header_);
  // Cleared so that a controller of the old uid is not used after its binding is gone. The new
  // binding has to hand over its controller at once, since the constructor and update() go on to
  // rebuildBody(), which reads it.
  controller_ = nullptr;
  platform::bindController(*header_, container_, calibrationReportControllerProvider(report_.uid),
                           [this](CalibrationReportController& controller) { showController(controller); });
}

void CalibrationReportView::showController(CalibrationReportController& controller) {
  controller_ = &controller;
  openButton_->set_sensitive(!controller.actions().opening());
  downloadButton_->set_sensitive(!controller.actions().downloading());
  // The label names the page a click leads to, not the one on show.
  sourceButton_->set_label(controller.showingSource() ? "Preview" : "Source");
  // During construction the body is still empty and this loop finds nothing; rebuildBody() then
  // picks the page itself.
  for (Gtk::Widget* child : body_->get_children()) {
    if (auto* pages = dynamic_cast<Gtk::Stack*>(child)) {
      pages->set_visible_child(controller.showingSource() ? "source" : "preview");
    }
  }
  for (const ScreenNotice& notice : controller.takeNotices()) {
    showToast(*this, notice.text, ToastOptions{.severity = notice.severity});
  }
}

bool CalibrationReportView::showingSource() const { return controller_->showingSource(); }

const CalibrationReportActions& CalibrationReportView::actions() const { return controller_->actions(); }

CalibrationReportView::~CalibrationReportView() { dropRenderer(); }

void CalibrationReportView::on_parent_changed(Gtk::Widget* previousParent) {
  Gtk::Box::on_parent_changed(previousParent);
  // Without a previous parent the view is being added, and with a current one it has a new place,
  // so the teardown below runs only when it has left its parent for none. After it, body_ stays
  // empty until rebuildBody() runs.
  if (!previousParent || get_parent()) return;
  dropRenderer();
  discardChildren(*body_);
}

void CalibrationReportView::dropRenderer() {
  if (!renderer_) return;
  // The renderer is not a managed widget, so it is taken out of its stack first and then freed. A
  // second call finds null and does nothing.
  if (Gtk::Container* parent = renderer_->get_parent()) parent->remove(*renderer_);
  renderer_.reset();
}

void CalibrationReportView::layoutHeader(bool wide) {
  if (static_cast<int>(wide) == wide_) return;
  wide_ = wide ? 1 : 0;
  header_->set_orientation(wide ? Gtk::ORIENTATION_HORIZONTAL : Gtk::ORIENTATION_VERTICAL);
  header_->set_spacing(wide ? 12 : 8);
  header_->set_name(wide ? "calibration_report_header_horizontal" : "calibration_report_header_stacked");
  strip_->set_name(wide ? "calibration_report_header_action_row" : "calibration_report_header_action_scroller");
  // With POLICY_NEVER the strip is as wide as its buttons; automatic lets it be narrower and
  // scroll, so the buttons do not set the window's minimum width.
  strip_->set_policy(wide ? Gtk::POLICY_NEVER : Gtk::POLICY_AUTOMATIC, Gtk::POLICY_NEVER);
  strip_->set_size_request(-1, wide ? -1 : 48);
  strip_->set_halign(wide ? Gtk::ALIGN_END : Gtk::ALIGN_FILL);
  strip_->set_valign(Gtk::ALIGN_CENTER);
}

void CalibrationReportView::update(Memory report) {
  // Compared before the move overwrites report_. A report with only a new updatedAt changes the
  // time label and leaves the loaded preview alone.
  const bool sameBody = report.uid == report_.uid && report.content == report_.content;
  report_ = std::move(report);
  bindReport();
  updated_->set_text("Updated " + calibrationReportTime(report_.updatedAt));
  if (!sameBody) rebuildBody();
}

void CalibrationReportView::rebuildBody() {
  dropRenderer();
  discardChildren(*body_);
  // The trimmed text serves the type test and both pages; download() and openInBrowser() start
  // from the untrimmed report_.content.
  const std::string content(trimText(report_.content));
  auto* pages = Gtk::make_managed<Gtk::Stack>();
  pages->set_transition_type(Gtk::STACK_TRANSITION_TYPE_NONE);
  pages->set_hhomogeneous(false);
  Gtk::Widget* preview = nullptr;
  if (calibrationReportIsHtml(content)) {
    // Making the payload and building the renderer are both covered; after a failure the source
    // page is still built, so the report text stays readable.
    try {
      auto payload = std::make_shared<const CalibrationHtmlRenderPayload>(
          CalibrationHtmlRenderPayload::fromDocument(report_.uid, content));
      renderer_ = std::make_unique<EmbeddedReportRendererView>(
          EmbeddedReportRendererInputs{.payload = std::move(payload),
                                       .startErrorMessage = "Could not start calibration report preview.",
                                       .key = "calibration_report_" + report_.uid,
                                       .controller = nullptr,
                                       .onEdit = nullptr,
                                       .onSummaryEdit = nullptr,
                                       .resolveRendererUri = nullptr});
      preview = renderer_.get();
    } catch (const std::exception& error) {
      logWarning(std::string("CalibrationReportView: no preview for report ") + report_.uid + ": " + error.what());
      preview = previewFailure();
    }
  } else {
    auto* scroll = Gtk::make_managed<Gtk::ScrolledWindow>();
    scroll->set_name("calibration_report_markdown");
    scroll->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    auto* summary = Gtk::make_managed<HtmlSummaryView>(HtmlSummaryInputs{.text = content});
    summary->property_margin() = 16;
    scroll->add(*summary);
    preview = scroll;
  }
  pages->add(*preview, "preview");
  auto* source = Gtk::make_managed<Gtk::ScrolledWindow>();
  source->set_name("calibration_report_source");
  auto* text = Gtk::make_managed<Gtk::TextView>();
  text->set_editable(false);
  text->set_cursor_visible(false);
  text->set_monospace(true);
  text->set_wrap_mode(Gtk::WRAP_WORD_CHAR);
  text->property_margin() = 16;
  text->get_buffer()->set_text(content);
  source->add(*text);
  pages->add(*source, "source");
  body_->pack_start(*pages, true, true);
  body_->show_all();
  // A new stack shows its first page, the preview, so a source choice held by the controller is
  // applied again here, after show_all() has made the pages visible.
  pages->set_visible_child(controller_->showingSource() ? "source" : "preview");
}

// Only the controller changes here; the page and the label follow through showController().
void CalibrationReportView::toggleSource() { controller_->toggleSource(); }

void CalibrationReportView::download() { controller_->download(staticInteractiveHtmlSnapshot(report_.content)); }

// Takes the same snapshot as download(), and hands over launcher_ so that the launch itself does
// not depend on this view.
void CalibrationReportView::openInBrowser() {
  controller_->openInBrowser(staticInteractiveHtmlSnapshot(report_.content), launcher_);
}

}  // namespace tessarel
