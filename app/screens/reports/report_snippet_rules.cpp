/*
 * Holds the snippet library's decisions as plain functions without widgets: row order, preview
 * text, the check before a save, the subtitle and the kinds suggested while typing. They keep no
 * state between calls, and text is trimmed or normalised here, so callers can pass raw input.
 */
#include "app/screens/reports/report_snippet_rules.h"

#include <glib.h>

#include <algorithm>

#include "shared/src/models/report_snippet.h"
#include "shared/src/models/report_snippet_kinds.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::vector<ReportSnippet> snippetGroupRows(const ReportSnippetLibrary& library, std::string_view kind) {
  std::vector<ReportSnippet> rows = library.ofKind(kind);
  std::stable_sort(rows.begin(), rows.end(), [](const ReportSnippet& a, const ReportSnippet& b) {
    if (a.isDefault != b.isDefault) return a.isDefault;
    if (a.updatedAt && b.updatedAt && *a.updatedAt != *b.updatedAt) {
      return a.updatedAt->microsecondsSinceEpoch() > b.updatedAt->microsecondsSinceEpoch();
    }
    return a.displayLabel() < b.displayLabel();
  });
  return rows;
}

// Trimming comes first, so breaks at either end vanish instead of turning into blanks. Inside the
// text each character is replaced singly: a CR LF pair becomes two blanks.
std::string snippetPreview(std::string_view body) {
  std::string preview(trimText(body));
  for (char& c : preview) {
    if (c == '\n' || c == '\r') c = ' ';
  }
  return preview;
}

std::optional<std::string> snippetSaveProblem(std::string_view name, std::string_view body, std::string_view kind) {
  if (trimText(name).empty()) return "Give this version a name";
  if (trimText(body).empty()) return "Add snippet content";
  if (!ReportSnippetKinds::isSavable(kind)) return "Enter a kind up to 64 characters";
  return std::nullopt;
}

std::string snippetPreselectSubtitle(std::string_view kind) {
  const std::string label = ReportSnippetKinds::label(kind);
  // The lowering is done on UTF-8 text, so non-ASCII letters in a custom label are handled too.
  // The result is a newly allocated buffer that has to be released with g_free() after it has been
  // copied into the subtitle.
  gchar* lower = g_utf8_strdown(label.data(), static_cast<gssize>(label.size()));
  std::string subtitle = std::string("Shown first when inserting ") + lower + ".";
  g_free(lower);
  return subtitle;
}

std::vector<std::string> snippetKindOptions(const ReportSnippetLibrary* library, std::string_view input) {
  std::vector<std::string> all = library ? library->kindSuggestions()
                                         : std::vector<std::string>{std::string(ReportSnippetKinds::kTerms),
                                                                    std::string(ReportSnippetKinds::kDisclosure)};
  const std::string wanted = ReportSnippetKinds::normalize(input);
  if (wanted.empty()) return all;
  std::vector<std::string> matching;
  std::copy_if(all.begin(), all.end(), std::back_inserter(matching),
               [&wanted](const std::string& kind) { return kind.find(wanted) != std::string::npos; });
  return matching;
}

}  // namespace tessarel
