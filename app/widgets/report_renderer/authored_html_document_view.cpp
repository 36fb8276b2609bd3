/*
 * Shows a fetched payload in an embedded renderer, with loading, error, empty and failed-refresh
 * states in a box above it. The constructor, update() and the retry buttons start a fetch, whose
 * result sets payload_, loading_ and error_; rebuild() then derives the visible widgets from these
 * three. State widgets are made anew on each rebuild, while the renderer is kept and updated for
 * as long as there is a payload.
 */
#include "app/widgets/report_renderer/authored_html_document_view.h"

#include <gtkmm/button.h>
#include <gtkmm/label.h>

#include <utility>

#include "shared/src/errors/exception_text.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/box_children.h"
#include "shared/src/widgets/centred_state_views.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/icon_button.h"

namespace tessarel {

AuthoredHtmlDocumentView::AuthoredHtmlDocumentView(AuthoredHtmlDocumentInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), inputs_(std::move(inputs)), states_(Gtk::ORIENTATION_VERTICAL) {
  set_name("authored_html_document_view");
  pack_start(states_, Gtk::PACK_EXPAND_WIDGET);
  states_.show();
  rebuild();
  // Already loading: the first fetch shows nothing new until it ends.
  fetch(false);
}

AuthoredHtmlDocumentView::~AuthoredHtmlDocumentView() {
  // Cancelled first, so that a fetch completing later returns before it touches this object. The
  // renderer goes before the controller it was given is disposed.
  scope_.cancel();
  dropEmbedded();
  controller_->dispose();
}

// Both comparisons must come before inputs_ is replaced. Another document drops the old payload
// and shows progress; a new revision of the same one keeps the old page visible until the fetch
// ends; anything else only passes the new inputs on.
void AuthoredHtmlDocumentView::update(AuthoredHtmlDocumentInputs inputs) {
  const bool otherDocument = inputs.documentId != inputs_.documentId;
  const bool otherRevision = inputs.revision != inputs_.revision;
  inputs_ = std::move(inputs);
  if (otherDocument) {
    payload_.reset();
    fetch(true);
  } else if (otherRevision) {
    fetch(false);
  } else {
    rebuild();
  }
}

void AuthoredHtmlDocumentView::fetch(bool showLoading) {
  // Numbers the fetches so that only the latest counts: if fetch 1 ends after fetch 2 has started,
  // it finds 1 against 2 and is ignored, whatever its result.
  const std::uint64_t generation = ++fetchGeneration_;
  if (showLoading) {
    loading_ = true;
    error_.reset();
    rebuild();
  }
  // A missing source becomes a failed future, so it takes the same error path as a failed fetch.
  platform::Future<std::shared_ptr<const HtmlRenderPayload>> fetching =
      inputs_.fetchPayload ? inputs_.fetchPayload()
                           : platform::Future<std::shared_ptr<const HtmlRenderPayload>>::failed(
                                 std::make_exception_ptr(std::logic_error("no payload source")));
  fetching.onComplete([this, generation,
                       gone = scope_.token()](const platform::Future<std::shared_ptr<const HtmlRenderPayload>>& done) {
    // The token is tested first: once it is cancelled this object may be gone, and its generation
    // must not be read.
    if (gone.isCancelled() || generation != fetchGeneration_) return;
    if (const std::exception_ptr error = done.error()) {
      if (platform::isCancellation(error)) return;
      logError("AuthoredHtmlDocumentView: payload fetch failed: " + describeException(error).text);
      loading_ = false;
      // With a payload to fall back on, the failure appears as a banner over the old page; without
      // one it fills the view.
      error_ = payload_ ? inputs_.refreshErrorMessage : inputs_.loadErrorMessage;
      rebuild();
      return;
    }
    payload_ = done.get();
    loading_ = false;
    error_.reset();
    rebuild();
  });
}

// Every call passes the same controller, so the page keeps it across updates.
EmbeddedReportRendererInputs AuthoredHtmlDocumentView::embeddedInputs() const {
  return EmbeddedReportRendererInputs{
      payload_, inputs_.startErrorMessage, inputs_.canvasKey, controller_, inputs_.onEdit,
      nullptr,  inputs_.resolveRendererUri};
}

void AuthoredHtmlDocumentView::dropEmbedded() {
  if (!embedded_) return;
  // While GTK destroys this view its children are already out, and it is no container any more.
  if (gobj() && embedded_->get_parent() == this) remove(*embedded_);
  embedded_.reset();
}

// The branches exclude each other and their order matters: an empty payload shows the empty state
// even when a refresh has failed, and a refresh running over a payload shows no progress.
void AuthoredHtmlDocumentView::rebuild() {
  // The state views may be rebuilt from a click of one of them: they go in a later turn.
  discardChildren(states_);
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const bool showsRenderer = payload_ && !payload_->isEmpty() && !(loading_ && !payload_);
  // Beside the renderer the state box takes only its own height, so a banner leaves the rest to
  // the page; otherwise it fills the view.
  child_property_expand(states_) = !showsRenderer;

  if (loading_ && !payload_) {
    auto* progress = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    progress->set_name(inputs_.loadingKey);
    progress->pack_start(*makeCentredProgress("authored_html_document_progress"), Gtk::PACK_EXPAND_WIDGET);
    states_.pack_start(*progress, Gtk::PACK_EXPAND_WIDGET);
    progress->show();
  } else if (error_ && !payload_) {
    auto* failed = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    failed->set_name(inputs_.errorKey);
    failed->property_margin() = 24;
    failed->set_valign(Gtk::ALIGN_CENTER);
    failed->set_halign(Gtk::ALIGN_CENTER);
    failed->pack_start(*makeSymbolicIcon("dialog-error-symbolic", 40, theme.colorScheme.error), Gtk::PACK_SHRINK);
    auto* text = Gtk::make_managed<Gtk::Label>(*error_);
    text->set_name("authored_html_document_error_text");
    text->set_line_wrap(true);
    text->set_justify(Gtk::JUSTIFY_CENTER);
    failed->pack_start(*text, Gtk::PACK_SHRINK);
    // Nothing is on screen worth keeping here, so this retry goes back to the progress view.
    failed->pack_start(*makeRefreshButton("authored_html_document_try_again", "Try again", [this] { fetch(true); }),
                       Gtk::PACK_SHRINK);
    states_.pack_start(*failed, Gtk::PACK_EXPAND_WIDGET);
    failed->show_all();
  } else if (payload_ && payload_->isEmpty()) {
    if (inputs_.emptyStateBuilder) {
      Gtk::Widget* empty = inputs_.emptyStateBuilder();
      states_.pack_start(*empty, Gtk::PACK_EXPAND_WIDGET);
      empty->show();
    }
  } else if (payload_ && error_) {
    // A fully transparent container colour would leave the banner without a background, so the
    // error colour stands in.
    const Color container =
        theme.colorScheme.errorContainer.alpha() != 0 ? theme.colorScheme.errorContainer : theme.colorScheme.error;
    auto* banner = Gtk::make_managed<DecoratedBox>(BoxDecoration{.color = container});
    banner->set_name("authored_html_document_refresh_banner");
    banner->set_orientation(Gtk::ORIENTATION_HORIZONTAL);
    banner->set_spacing(8);
    banner->property_margin() = 0;
    auto* icon = makeSymbolicIcon("dialog-warning-symbolic", 18, theme.colorScheme.onErrorContainer);
    icon->set_margin_start(12);
    banner->pack_start(*icon, Gtk::PACK_SHRINK);
    auto* text = Gtk::make_managed<Gtk::Label>(*error_);
    text->set_name("authored_html_document_refresh_error");
    text->set_xalign(0);
    text->set_line_wrap(true);
    banner->pack_start(*text, Gtk::PACK_EXPAND_WIDGET);
    auto* retry = Gtk::make_managed<Gtk::Button>();
    retry->set_name("authored_html_document_retry_refresh");
    retry->set_image_from_icon_name("view-refresh-symbolic", Gtk::ICON_SIZE_BUTTON);
    nameIconControl(*retry, "Retry document refresh");
    retry->get_style_context()->add_class("flat");
    retry->set_margin_end(4);
    // Unlike "Try again", this leaves the page and the banner in place until the new result
    // arrives.
    retry->signal_clicked().connect([this] { fetch(false); });
    banner->pack_start(*retry, Gtk::PACK_SHRINK);
    states_.pack_start(*banner, Gtk::PACK_SHRINK);
    banner->show_all();
  }

  if (!showsRenderer) {
    // No page without a payload to show: another document starts in a new page.
    if (!payload_) dropEmbedded();
    // An empty payload only hides the page; a later payload with content updates and shows the
    // same one.
    if (embedded_) embedded_->hide();
    return;
  }
  if (!embedded_) {
    embedded_ = std::make_unique<EmbeddedReportRendererView>(embeddedInputs());
    // Packed after states_, which places the page below the banner.
    pack_start(*embedded_, Gtk::PACK_EXPAND_WIDGET);
  } else {
    embedded_->update(embeddedInputs());
  }
  embedded_->show();
}

}  // namespace tessarel
