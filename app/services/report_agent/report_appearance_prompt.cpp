/*
 * Detects a logo reference in report HTML and composes the instruction for changing a report's
 * look. The prompt is put together from fixed paragraphs: an opening with the report id, one
 * paragraph for each requested change, and a closing that limits how the agent may edit. The
 * detection pattern and the logo paragraphs rely on the same "brand-logo:" scheme, so they have to
 * change together.
 */
#include "app/services/report_agent/report_appearance_prompt.h"

#include <glib.h>

#include <vector>

#include "shared/src/utils/split_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Runs over whole report bodies: PCRE2 through GLib, not std::regex, whose recursion is slow and deep on them.
GRegex* logoRefPattern() {
  // Compiled on the first call and kept for the life of the process, so callers must not unref it.
  // No error is collected, which makes a null pointer the only sign of a failed compile.
  // G_REGEX_RAW matches bytes, so the body need not be valid UTF-8. For example, SRC =
  // "Brand-Logo: matches through the first alternative, while brand-logo: between paragraph tags
  // matches neither.
  static GRegex* const pattern = g_regex_new(
      R"((?:src|srcset)\s*=\s*["']?\s*(?:brand-logo|tessarel-logo):|url\(\s*["']?\s*(?:brand-logo|tessarel-logo):)",
      static_cast<GRegexCompileFlags>(G_REGEX_CASELESS | G_REGEX_RAW), static_cast<GRegexMatchFlags>(0), nullptr);
  return pattern;
}

// Covers presentation only: it forbids running embed_report_schedule again because the schedule
// already in the body is content to be kept.
std::string restyleParagraph(const std::string& templateId, const std::string& label) {
  return "Restyle this report to match saved report template `" + templateId + "` (\"" + label + "\").\n" +
         "Read the template first: call `get_report_template` with that id, then `read_report_template_html`, "
         "paginating until `total_lines` is exhausted.\n"
         "Replace this report's presentation with the template's: stylesheet, page wrappers, header and footer "
         "structure, and typography.\n"
         "Preserve every piece of report content exactly — headings, paragraphs, tables, figures, image references, "
         "and the embedded schedule. Do not re-word, re-order, drop, or regenerate content, and do not re-run "
         "`embed_report_schedule`.";
}

// The src it asks for is one that reportHtmlHasLogoRef recognises, so a body changed this way
// tests true afterwards.
constexpr const char* kInsertLogoParagraph =
    "Place the report's selected brand logo in the letterhead position this document's design implies: add "
    "`<img src=\"brand-logo:\" alt=\"Company logo\">`, or, when a hardcoded logo image is already present, change "
    "only its `src` to `brand-logo:`. The renderer substitutes the logo chosen in Settings for that reference, so "
    "never hardcode a logo URL or embed logo bytes.";

constexpr const char* kRemoveLogoParagraph =
    "The user cleared this report's logo in Settings, so its `brand-logo:` reference now resolves to nothing and "
    "renders as a broken image. Delete the `brand-logo:` image element and any wrapper it leaves empty, keeping the "
    "surrounding letterhead layout intact.";

constexpr const char* kClosingParagraph =
    "Read the body with `read_report`, then use the smallest `edit_report` operations that express the change. "
    "Sending a complete `report_content` through `update_report` is permitted only when the change cannot be "
    "expressed as targeted edits, and the body you send must then contain the same content elements as before. "
    "Change nothing else.\n"
    "When finished, re-read the report and confirm the content survived intact and the new appearance applied.";

}  // namespace

// Missing or blank HTML is answered before the pattern is fetched. Only a yes or no is needed, so
// no match info is requested, and the length is passed explicitly so that GLib does not look for a
// terminating zero.
bool reportHtmlHasLogoRef(const std::optional<std::string>& html) {
  if (!html || trimText(*html).empty()) return false;
  GRegex* pattern = logoRefPattern();
  return pattern && g_regex_match_full(pattern, html->data(), static_cast<gssize>(html->size()), 0,
                                       static_cast<GRegexMatchFlags>(0), nullptr, nullptr);
}

std::optional<std::string> reportAppearancePrompt(std::optional<ReportLogoIntent> logoIntent, std::string_view reportId,
                                                  const std::optional<std::string>& templateId,
                                                  const std::optional<std::string>& templateLabel) {
  // Changes are gathered apart from the opening and closing, so that an empty list still shows
  // that nothing was asked.
  std::vector<std::string> changes;
  // An empty id counts as no template. When there is an id but no label, the id fills both places
  // in the paragraph.
  if (templateId && !templateId->empty()) {
    changes.push_back(restyleParagraph(*templateId, templateLabel ? *templateLabel : *templateId));
  }
  // An unset intent equals neither value, so at most one logo paragraph is added. A template
  // together with insert gives four paragraphs in all: opening, restyle, insert, closing.
  if (logoIntent == ReportLogoIntent::insert) changes.emplace_back(kInsertLogoParagraph);
  if (logoIntent == ReportLogoIntent::remove) changes.emplace_back(kRemoveLogoParagraph);
  if (changes.empty()) return std::nullopt;
  std::vector<std::string> paragraphs{"Apply the appearance change the user just made to report `" +
                                      std::string(reportId) + "`."};
  paragraphs.insert(paragraphs.end(), changes.begin(), changes.end());
  paragraphs.emplace_back(kClosingParagraph);
  return joinText(paragraphs, "\n\n");
}

}  // namespace tessarel
