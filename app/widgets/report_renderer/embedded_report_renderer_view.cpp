/*
 * Asks for the renderer page's URI once, at construction, and shows a spinner until the answer
 * swaps in either the renderer or an error label. Both outcomes go through clear(), so at most one
 * child is packed at a time. The latest inputs are kept in inputs_, and whichever view is built
 * next reads them from there.
 */
#include "app/widgets/report_renderer/embedded_report_renderer_view.h"

#include <gtkmm/label.h>
#include <gtkmm/spinner.h>

#include <utility>

#include "app/services/report_renderer/report_renderer_asset_server.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"

namespace tessarel {
namespace {

// Hands back the pointer it was given, so a widget can be made, centred and stored in one
// expression; ownership stays as it was.
Gtk::Widget* centred(Gtk::Widget* widget) {
  widget->set_halign(Gtk::ALIGN_CENTER);
  widget->set_valign(Gtk::ALIGN_CENTER);
  widget->set_hexpand(true);
  widget->set_vexpand(true);
  widget->show();
  return widget;
}

}  // namespace

EmbeddedReportRendererView::EmbeddedReportRendererView(EmbeddedReportRendererInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), inputs_(std::move(inputs)) {
  set_name("embedded_report_renderer_view");
  auto* spinner = new Gtk::Spinner();
  spinner->set_name("embedded_report_renderer_progress");
  spinner->set_size_request(32, 32);
  spinner->start();
  placeholder_.reset(centred(spinner));
  pack_start(*placeholder_, Gtk::PACK_EXPAND_WIDGET);

  platform::Future<std::string> resolving =
      inputs_.resolveRendererUri ? inputs_.resolveRendererUri() : resolveEmbeddedReportRendererUri();
  resolving.onComplete([this, gone = scope_.token()](const platform::Future<std::string>& done) {
    // The token is a copy that can still be read after the view is gone, so this check has to come
    // before any use of `this`.
    if (gone.isCancelled()) return;
    if (const std::exception_ptr error = done.error()) {
      if (platform::isCancellation(error)) return;
      logError("EmbeddedReportRendererView: renderer could not start: " + describeException(error).text);
      showStartError();
      return;
    }
    showRenderer(done.get());
  });
}

EmbeddedReportRendererView::~EmbeddedReportRendererView() {
  scope_.cancel();
  clear();
}

void EmbeddedReportRendererView::clear() {
  // The children are owned by the unique_ptrs rather than managed, so each is taken out of the box
  // before it is destroyed.
  if (placeholder_) remove(*placeholder_);
  placeholder_.reset();
  if (renderer_) remove(*renderer_);
  renderer_.reset();
}

ReportRendererInputs EmbeddedReportRendererView::rendererInputs(std::string uri) const {
  return ReportRendererInputs{std::move(uri), inputs_.payload, inputs_.controller, inputs_.onEdit,
                              inputs_.onSummaryEdit};
}

void EmbeddedReportRendererView::showRenderer(const std::string& uri) {
  clear();
  rendererUri_ = uri;
  renderer_ = std::make_unique<ReportRendererView>(rendererInputs(uri));
  if (!inputs_.key.empty()) renderer_->set_name(inputs_.key);
  pack_start(*renderer_, Gtk::PACK_EXPAND_WIDGET);
  renderer_->show();
}

void EmbeddedReportRendererView::showStartError() {
  clear();
  auto* label = new Gtk::Label(inputs_.startErrorMessage);
  label->set_name("embedded_report_renderer_start_error");
  label->set_line_wrap(true);
  label->set_justify(Gtk::JUSTIFY_CENTER);
  placeholder_.reset(centred(label));
  pack_start(*placeholder_, Gtk::PACK_EXPAND_WIDGET);
}

void EmbeddedReportRendererView::update(EmbeddedReportRendererInputs inputs) {
  // The URI is resolved only in the constructor, so the first resolver is carried over and one in
  // the new inputs is dropped.
  inputs.resolveRendererUri = inputs_.resolveRendererUri;
  inputs_ = std::move(inputs);
  // Before the URI arrives, storing the inputs is enough, because showRenderer builds the view
  // from them.
  if (!renderer_) return;
  if (!inputs_.key.empty()) renderer_->set_name(inputs_.key);
  renderer_->update(rendererInputs(rendererUri_));
}

}  // namespace tessarel
