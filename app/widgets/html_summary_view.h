#pragma once

// The one view of an AI-written summary, whatever form it came in. The form it takes and its height inside an
// unbounded scrolling parent are decided here without a window.

#include <gtkmm/box.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "app/widgets/interactive_html/interactive_html_view.h"
#include "app/widgets/report_renderer/embedded_report_renderer_view.h"
#include "shared/src/models/html_render_payload.h"

namespace Gtk {
class ScrolledWindow;
}

namespace tessarel {

class MarkdownView;
class SummaryHtmlBody;

enum class HtmlSummaryForm {
  // A validated render payload: the loopback renderer, where blocks take anchored edits.
  Renderer,
  // A stand-alone HTML document: the sandboxed interactive view.
  Interactive,
  // An HTML fragment: the themed summary body.
  Body,
  Markdown,
};

// A payload wins over any text.
[[nodiscard]] HtmlSummaryForm htmlSummaryFormFor(std::string_view text, bool hasPayload);

// The height a web-view form takes where its parent offers unbounded height: three quarters of the window's,
// at least 320 and at most 1200.
[[nodiscard]] double boundedSummaryHeight(double windowHeight);

struct HtmlSummaryInputs {
  // HTML or markdown.
  std::string text;
  std::shared_ptr<const SummaryHtmlRenderPayload> payload;
  SummaryEditCallback onSummaryEdit;
  // The summary scrolls inside the view instead of taking the height its content needs.
  bool scrollable = false;
  // Where the renderer page is; none asks the process's loopback asset server.
  RendererUriResolver resolveRendererUri;
  // Takes the links the user clicks; none opens them in the user's browser.
  InteractiveHtmlLinkOpener openLink;
};

// An AI-written summary in the form it came in (htmlSummaryFormFor): the renderer ("assessment_summary_" and the
// assessment's uid), the interactive view, the summary body or markdown. Inside a vertical scroller, whose height is
// unbounded to the renderer and the interactive view, those two take boundedSummaryHeight of the window's height and
// follow it. Links open in the user's browser unless the inputs take them. Main loop only.
class HtmlSummaryView : public Gtk::Box {
 public:
  explicit HtmlSummaryView(HtmlSummaryInputs inputs);
  ~HtmlSummaryView() override;

  // Rebuilds the form when it changes; the same form takes the new inputs.
  void update(HtmlSummaryInputs inputs);

  [[nodiscard]] HtmlSummaryForm form() const { return form_; }
  // The height bound applied; none where the parent bounds the height itself.
  [[nodiscard]] std::optional<int> boundedHeight() const { return boundedHeight_; }
  [[nodiscard]] EmbeddedReportRendererView* renderer() { return renderer_.get(); }
  [[nodiscard]] InteractiveHtmlView* interactive() { return interactive_.get(); }
  [[nodiscard]] SummaryHtmlBody* body() { return body_.get(); }
  [[nodiscard]] MarkdownView* markdown() { return markdown_; }

 protected:
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;

 private:
  void build();
  void clear();
  void followWindowHeight();
  [[nodiscard]] EmbeddedReportRendererInputs rendererInputs() const;

  HtmlSummaryInputs inputs_;
  HtmlSummaryForm form_ = HtmlSummaryForm::Markdown;
  std::optional<int> boundedHeight_;
  std::unique_ptr<EmbeddedReportRendererView> renderer_;
  std::unique_ptr<InteractiveHtmlView> interactive_;
  std::unique_ptr<SummaryHtmlBody> body_;
  std::unique_ptr<Gtk::Widget> markdownHolder_;
  MarkdownView* markdown_ = nullptr;
  sigc::connection windowSize_;
};

}  // namespace tessarel
