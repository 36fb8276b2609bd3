/*
 * Derives two outputs from a stored report: an HTML body rendered from its markdown fields, and a
 * PDF drawn from the HTML in "reportContent". The two paths are separate: reportPdf renders no
 * markdown but cuts the stored HTML into top-level blocks, flattens each to one line of text and
 * hands pages of lines to renderSeedObject. Absent fields fall back to defaults or are skipped.
 */
#include "tools/dev_backend/report_renditions.h"

#include <glib.h>
#include <md4c-html.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "tools/dev_backend/report_render_payload.h"
#include "tools/dev_backend/seed_objects.h"

namespace tessarel::devbackend {
namespace {

// md4c calls this with successive pieces that are not null-terminated, so the size must be used;
// `into` is the string markdownHtml passes as user data.
void appendOutput(const MD_CHAR* text, MD_SIZE size, void* into) {
  static_cast<std::string*>(into)->append(text, size);
}

std::string escaped(const std::string& text) {
  gchar* markup = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = markup;
  g_free(markup);
  return result;
}

// The text of an HTML fragment: tags dropped, the few entities the seed writes read, white space collapsed.
std::string plainText(std::string_view html) {
  std::string text;
  bool inTag = false;
  for (const char c : html) {
    if (c == '<') {
      inTag = true;
      // A tag leaves a space so that neighbouring cells stay apart: "<td>Roof</td><td>2</td>" ends
      // up as "Roof 2" once the spaces are collapsed.
      text += ' ';
    } else if (c == '>') {
      inTag = false;
    } else if (!inTag) {
      text += c;
    }
  }
  for (const auto& [entity, plain] : {std::pair{"&amp;", "&"}, std::pair{"&lt;", "<"}, std::pair{"&gt;", ">"},
                                      std::pair{"&quot;", "\""}, std::pair{"&#39;", "'"}}) {
    for (std::size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::string_view(entity).size(), plain);
    }
  }
  std::string collapsed;
  for (const char c : text) {
    const bool space = g_ascii_isspace(c);
    if (space && (collapsed.empty() || collapsed.back() == ' ')) continue;
    collapsed += space ? ' ' : c;
  }
  if (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
  return collapsed;
}

}  // namespace

std::string markdownHtml(std::string_view markdown) {
  std::string html;
  (void)md_html(markdown.data(), static_cast<MD_SIZE>(markdown.size()), appendOutput, &html,
                MD_DIALECT_COMMONMARK | MD_FLAG_TABLES | MD_FLAG_NOHTML, 0);
  return html;
}

std::string convertedReportHtml(const Json& report) {
  std::string html;
  if (const Json* sections = readArray(report, "sections"); sections != nullptr && !sections->empty()) {
    std::vector<const Json*> ordered;
    for (const Json& section : *sections) {
      if (section.is_object()) ordered.push_back(&section);
    }
    // Equal orders keep their stored sequence, and a section without "order" counts as 0, so it
    // comes before one with 1.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Json* one, const Json* other) {
      return readDouble(*one, "order").value_or(0) < readDouble(*other, "order").value_or(0);
    });
    for (const Json* section : ordered) {
      if (const auto title = readString(*section, "title"); title && !title->empty()) {
        html += "<h2>" + escaped(*title) + "</h2>\n";
      }
      html += markdownHtml(readString(*section, "markdown").value_or(""));
    }
    return html;
  }
  for (const char* key :
       {"reportContent", "overview", "details", "risks", "recommendations", "exclusions", "conclusion"}) {
    if (const auto text = readString(report, key); text && !text->empty()) html += markdownHtml(*text);
  }
  return html;
}

std::string reportPdf(const Json& report) {
  // As many lines as the seed's document drawer fits under its band on one A4 page.
  constexpr std::size_t kLinesPerPage = 30;
  const std::string html = readString(report, "reportContent").value_or("");
  const std::string title = readString(report, "name").value_or("Report");
  std::vector<Json> pages{Json{{"title", title}, {"lines", Json::array()}}};
  for (const auto& [start, end] : topLevelBlocks(html)) {
    std::string line = plainText(std::string_view(html).substr(start, end - start));
    if (line.empty()) continue;
    // Testing before the push opens a page only for a line that needs it, so exactly 30 lines
    // leave no blank second page.
    if (pages.back()["lines"].size() == kLinesPerPage)
      pages.push_back(Json{{"title", title}, {"lines", Json::array()}});
    pages.back()["lines"].push_back(std::move(line));
  }
  // The first page's lines stay at the top of the spec and the later pages go under "pages": 65
  // lines give 30 at the top, then pages of 30 and 5.
  Json spec = pages.front();
  spec["format"] = "pdf";
  spec["pages"] = Json::array();
  for (std::size_t page = 1; page < pages.size(); ++page) spec["pages"].push_back(pages[page]);
  return renderSeedObject(spec);
}

}  // namespace tessarel::devbackend
