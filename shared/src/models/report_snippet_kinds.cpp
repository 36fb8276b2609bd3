/*
 * Brings snippet kinds into one comparable form and derives their label, placement text and length
 * check from it. The other methods normalise their argument first, so callers may pass a kind as
 * typed.
 */
#include "shared/src/models/report_snippet_kinds.h"

#include <glib.h>

namespace tessarel {

std::string ReportSnippetKinds::normalize(std::string_view kind) {
  std::string collapsed;
  bool pendingBlank = false;
  for (const char c : kind) {
    if (g_ascii_isspace(c)) {
      // White space is only remembered here and written before the next visible character, so
      // blanks at either end never reach the result: "  net   30 " becomes "NET 30".
      pendingBlank = !collapsed.empty();
      continue;
    }
    if (pendingBlank) collapsed += ' ';
    pendingBlank = false;
    collapsed += c;
  }
  const auto length = static_cast<gssize>(collapsed.size());
  // Wire text that is not UTF-8 still gets its ASCII letters upper-cased rather than being refused.
  gchar* upper = g_utf8_validate(collapsed.data(), length, nullptr) ? g_utf8_strup(collapsed.data(), length)
                                                                    : g_ascii_strup(collapsed.data(), length);
  // GLib allocated the upper-cased text, so it is copied before g_free releases it.
  std::string result(upper);
  g_free(upper);
  return result;
}

std::string ReportSnippetKinds::label(std::string_view kind) {
  std::string normal = normalize(kind);
  if (normal == kTerms) return "Terms & Conditions";
  if (normal == kDisclosure) return "Schedule Disclosures";
  return normal;
}

std::string ReportSnippetKinds::placementDescription(std::string_view kind) {
  const std::string normal = normalize(kind);
  if (normal == kTerms) return "Starts on its own page";
  if (normal == kDisclosure) return "Printed beside the schedule totals";
  return "Inserted in the normal report flow";
}

// The limit applies to the normalised text, whose length can differ from what was typed:
// upper-casing turns "ß" into "SS", so 40 of them count as 80 and are refused. Text that is not
// UTF-8 is counted in bytes.
bool ReportSnippetKinds::isSavable(std::string_view kind) {
  const std::string normal = normalize(kind);
  if (normal.empty()) return false;
  const auto length = static_cast<gssize>(normal.size());
  const glong codePoints = g_utf8_validate(normal.data(), length, nullptr) ? g_utf8_strlen(normal.data(), length)
                                                                           : static_cast<glong>(normal.size());
  return codePoints <= 64;
}

}  // namespace tessarel
