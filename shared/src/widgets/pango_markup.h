#pragma once

#include <string>
#include <string_view>

#include "shared/src/theme/color.h"

namespace tessarel {

struct MarkdownMarkupStyle {
  // Opaque colours: the link texts and inline code's background.
  Color linkColor{0xFF1565C0};
  Color codeBackground{0xFFECEFF1};
  // GitHub's additions on top: task list items ("☐ ", "☑ ") and bare web and mail addresses read as links.
  bool githubFlavoured = false;
  // Links carry their target as <a href>, for a label whose "activate-link" handler decides what a tap does;
  // otherwise they carry none, so that a label never opens a page on its own.
  bool linkTargets = false;
};

// Markdown (CommonMark with strikethrough and tables) as Pango markup for a Gtk::Label: emphasis, strong, code,
// strikethrough, headings, lists, quotes and paragraphs keep their look; raw HTML is shown as text. Links are drawn
// as links and carry their address only when the style asks for it. Every text is escaped.
[[nodiscard]] std::string markdownToPangoMarkup(std::string_view markdown, const MarkdownMarkupStyle& style = {});

// What a reader sees of the markdown as plain text: the texts of markdownToPangoMarkup without their marks, so
// "**Ladder** in the `van`" reads "Ladder in the van". For one-line or clamped previews that show no look.
[[nodiscard]] std::string markdownToPlainText(std::string_view markdown);

}  // namespace tessarel
