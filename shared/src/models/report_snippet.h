#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

// One version of a reusable report text block, such as terms and conditions ("TERMS", on a page of their own) or
// schedule disclosures ("DISCLOSURE", beside the schedule totals); any other kind flows in the report.
struct ReportSnippet {
  // Texts default to ""; the kind is normalised; "updatedAt" is parsed leniently into local time (unparsable: none);
  // "contentFormat" must be a text when present and is not kept.
  [[nodiscard]] static ReportSnippet fromJson(const Json& object);

  // The name, followed by " — " and the version label when there is one.
  [[nodiscard]] std::string displayLabel() const;

  std::string id;
  std::string name;
  std::string kind;
  std::string versionLabel;
  // Markdown.
  std::string body;
  // The default version of its kind.
  bool isDefault = false;
  std::optional<DateTime> updatedAt;

  bool operator==(const ReportSnippet&) const = default;
};

// The snippets the backend lists, in its order.
struct ReportSnippetLibrary {
  // From "snippets" (non-object entries skipped); "scope" must be a text when present and is not kept.
  [[nodiscard]] static ReportSnippetLibrary fromJson(const Json& object);

  // The distinct kinds: "TERMS" first and "DISCLOSURE" second when present, then the others in text order.
  [[nodiscard]] std::vector<std::string> kinds() const;
  // "TERMS", "DISCLOSURE", then the other kinds, without repeats.
  [[nodiscard]] std::vector<std::string> kindSuggestions() const;
  // The snippets of `kind` (normalised first), in library order.
  [[nodiscard]] std::vector<ReportSnippet> ofKind(std::string_view kind) const;

  std::vector<ReportSnippet> snippets;

  bool operator==(const ReportSnippetLibrary&) const = default;
};

}  // namespace tessarel
