/*
 * Shows a summary by keeping one child view alive, chosen from the payload and the text. build()
 * creates and packs the child, clear() removes and destroys it, and update() either feeds the
 * current child or runs clear() and then build() when the form changes. Separately,
 * followWindowHeight() sets a height request on the two web-view forms; it runs after each build,
 * on a move to another window and whenever the window is laid out.
 */
#include "app/widgets/html_summary_view.h"

#include <gtkmm/scrolledwindow.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/widgets/interactive_html/interactive_html_document.h"
#include "app/widgets/interactive_html/interactive_html_view.h"
#include "app/widgets/summary_html/summary_html_body.h"
#include "app/widgets/summary_html/summary_markdown_style_sheet.h"
#include "shared/src/widgets/external_url.h"
#include "shared/src/widgets/markdown_view.h"
#include "shared/src/widgets/theme_follower.h"

namespace tessarel {

// The order decides: a full document starts with '<' as well, so it must be tested before the
// fragment. A text starting with a doctype gives Interactive, one starting with blanks and a p tag
// gives Body, and "# Title" gives Markdown, as does empty text.
HtmlSummaryForm htmlSummaryFormFor(std::string_view text, bool hasPayload) {
  if (hasPayload) return HtmlSummaryForm::Renderer;
  if (isStandaloneHtmlDocument(text)) return HtmlSummaryForm::Interactive;
  if (withoutLeadingWhiteSpace(text).starts_with('<')) return HtmlSummaryForm::Body;
  return HtmlSummaryForm::Markdown;
}

// A window 400 high gives 300, raised to 320; 1000 gives 750; 2000 gives 1500, cut to 1200.
double boundedSummaryHeight(double windowHeight) { return std::clamp(windowHeight * 0.75, 320.0, 1200.0); }

HtmlSummaryView::HtmlSummaryView(HtmlSummaryInputs inputs)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), inputs_(std::move(inputs)) {
  set_name("html_summary_view");
  build();
}

HtmlSummaryView::~HtmlSummaryView() {
  // The handler holds a bare `this` and the window can outlive this view, so the connection is cut
  // before the children go.
  windowSize_.disconnect();
  clear();
}

void HtmlSummaryView::update(HtmlSummaryInputs inputs) {
  const HtmlSummaryForm form = htmlSummaryFormFor(inputs.text, inputs.payload != nullptr);
  const bool scrollableChanged = inputs.scrollable != inputs_.scrollable;
  inputs_ = std::move(inputs);
  // Markdown sits in a scroller or a plain box, chosen in build(), so a new `scrollable` needs a
  // rebuild there; the body takes the flag through its own update().
  if (form != form_ || (form == HtmlSummaryForm::Markdown && scrollableChanged)) {
    clear();
    build();
    return;
  }
  switch (form_) {
    case HtmlSummaryForm::Renderer:
      renderer_->update(rendererInputs());
      break;
    case HtmlSummaryForm::Interactive:
      interactive_->setDocument(inputs_.text, isTessarelSummaryDocument(inputs_.text));
      break;
    case HtmlSummaryForm::Body:
      body_->update(std::string(withoutLeadingWhiteSpace(inputs_.text)), inputs_.scrollable);
      break;
    case HtmlSummaryForm::Markdown:
      markdown_->setMarkdown(inputs_.text);
      break;
  }
}

// Needs a payload, which it dereferences for the key; both callers use it in the Renderer form,
// which htmlSummaryFormFor gives for a non-null payload alone.
EmbeddedReportRendererInputs HtmlSummaryView::rendererInputs() const {
  return {.payload = inputs_.payload,
          .startErrorMessage = "Could not start summary preview.",
          .key = "assessment_summary_" + inputs_.payload->documentUid(),
          .controller = nullptr,
          .onEdit = nullptr,
          .onSummaryEdit = inputs_.onSummaryEdit,
          .resolveRendererUri = inputs_.resolveRendererUri};
}

void HtmlSummaryView::build() {
  form_ = htmlSummaryFormFor(inputs_.text, inputs_.payload != nullptr);
  InteractiveHtmlLinkOpener openLink = inputs_.openLink;
  if (!openLink) {
    openLink = [this](std::string url) { return platform::Future<bool>::ready(openExternalUrl(*this, url)); };
  }
  Gtk::Widget* shown = nullptr;
  switch (form_) {
    case HtmlSummaryForm::Renderer:
      renderer_ = std::make_unique<EmbeddedReportRendererView>(rendererInputs());
      shown = renderer_.get();
      break;
    case HtmlSummaryForm::Interactive:
      interactive_ =
          std::make_unique<InteractiveHtmlView>(inputs_.text, isTessarelSummaryDocument(inputs_.text), openLink);
      shown = interactive_.get();
      break;
    case HtmlSummaryForm::Body:
      body_ = std::make_unique<SummaryHtmlBody>(std::string(withoutLeadingWhiteSpace(inputs_.text)), inputs_.scrollable,
                                                openLink);
      shown = body_.get();
      break;
    case HtmlSummaryForm::Markdown: {
      // The holder keeps this managed widget, so `markdown_` is a plain pointer that is good for
      // as long as `markdownHolder_` is; clear() drops both together.
      auto* markdown = Gtk::make_managed<MarkdownView>();
      markdown->set_name("summary_markdown");
      markdown->setMarkdown(inputs_.text);
      followScreenTheme(*markdown,
                        [markdown](const ThemeData& theme) { markdown->setOptions(summaryMarkdownStyleSheet(theme)); });
      markdown_ = markdown;
      if (inputs_.scrollable) {
        auto scroller = std::make_unique<Gtk::ScrolledWindow>();
        scroller->set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
        markdown->property_margin() = 12;
        scroller->add(*markdown);
        scroller->set_vexpand(true);
        markdownHolder_ = std::move(scroller);
      } else {
        auto holder = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
        holder->pack_start(*markdown, Gtk::PACK_SHRINK);
        markdownHolder_ = std::move(holder);
      }
      shown = markdownHolder_.get();
      break;
    }
  }
  pack_start(*shown, Gtk::PACK_EXPAND_WIDGET);
  shown->show_all();
  followWindowHeight();
}

void HtmlSummaryView::clear() {
  // Destroyed with its window, the box is gone already and has let its children go.
  if (gobj() != nullptr) {
    for (Gtk::Widget* child : get_children()) remove(*child);
  }
  renderer_.reset();
  interactive_.reset();
  body_.reset();
  markdownHolder_.reset();
  markdown_ = nullptr;
  // With the old height left here, a new child of equal height, say 750 before and after, would
  // hit the early return in followWindowHeight() and miss its size request.
  boundedHeight_.reset();
}

void HtmlSummaryView::on_hierarchy_changed(Gtk::Widget* previousToplevel) {
  Gtk::Box::on_hierarchy_changed(previousToplevel);
  windowSize_.disconnect();
  // Outside a window get_toplevel() answers the topmost widget rather than null, so the cast
  // decides whether there is a window to follow.
  if (auto* window = dynamic_cast<Gtk::Window*>(get_toplevel())) {
    windowSize_ = window->signal_size_allocate().connect([this](Gtk::Allocation&) { followWindowHeight(); });
  }
  followWindowHeight();
}

void HtmlSummaryView::followWindowHeight() {
  Gtk::Widget* bounded =
      renderer_ ? static_cast<Gtk::Widget*>(renderer_.get()) : static_cast<Gtk::Widget*>(interactive_.get());
  if (!bounded) return;
  auto* window = dynamic_cast<Gtk::Window*>(get_toplevel());
  // GTK has no unbounded height to ask about: inside a vertical scroller the height is unbounded.
  const bool unbounded = window && gtk_widget_get_ancestor(GTK_WIDGET(gobj()), GTK_TYPE_SCROLLED_WINDOW) != nullptr;
  std::optional<int> height;
  if (unbounded) {
    int width = 0;
    int windowHeight = 0;
    window->get_size(width, windowHeight);
    height = static_cast<int>(std::lround(boundedSummaryHeight(windowHeight)));
  }
  // This runs on every allocation of the window, and a size request queues a new layout; stopping
  // at an unchanged height keeps the two from feeding each other.
  if (height == boundedHeight_) return;
  boundedHeight_ = height;
  // -1 takes the request back and leaves the height to the parent.
  bounded->set_size_request(-1, height.value_or(-1));
}

}  // namespace tessarel
