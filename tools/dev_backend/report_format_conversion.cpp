/*
 * Turns a report's stored markdown into one HTML string. The report's sections are sorted and
 * rendered one after another, and the fixed list of text fields is used only when there are no
 * sections; both paths go through the same md4c rendering.
 */
#include "tools/dev_backend/report_format_conversion.h"

#include <glib.h>
#include <md4c-html.h>

#include <algorithm>
#include <vector>

namespace tessarel::devbackend {
namespace {

// md4c hands over its output in pieces, so each is added to the string behind `into`.
void appendOutput(const MD_CHAR* text, MD_SIZE size, void* into) {
  static_cast<std::string*>(into)->append(text, size);
}

std::string escaped(const std::string& text) {
  // GLib allocates the escaped copy, which must be released with g_free() once copied.
  gchar* markup = g_markup_escape_text(text.c_str(), static_cast<gssize>(text.size()));
  std::string result = markup;
  g_free(markup);
  return result;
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
    // Stable, so sections with equal or missing "order" (read as 0) keep their stored sequence.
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

}  // namespace tessarel::devbackend
