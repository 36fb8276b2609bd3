#pragma once

// The one view of an AI-written summary, whatever form it came in. The form it takes and its height inside an
// unbounded scrolling parent are decided here without a window.

#include <string_view>

namespace tessarel {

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

}  // namespace tessarel
