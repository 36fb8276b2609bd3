/*
 * Reads the library of reusable report text blocks and groups them by kind. Reading a library
 * reads each snippet through ReportSnippet::fromJson, which brings the kind into its normal form.
 * kinds and ofKind rely on that form, because they compare kinds as plain strings.
 */
#include "shared/src/models/report_snippet.h"

#include <algorithm>

#include "shared/src/models/record_fields.h"
#include "shared/src/models/report_snippet_kinds.h"

namespace tessarel {

namespace {

// "contentFormat" is checked, not kept. The kind is normalised and the date held as local time once read.
constexpr auto kSnippetFields =
    recordFields(checked("contentFormat", text), field("updatedAt", &ReportSnippet::updatedAt, lenientDateText),
                 field("id", &ReportSnippet::id, text), field("name", &ReportSnippet::name, text),
                 field("kind", &ReportSnippet::kind, text), field("versionLabel", &ReportSnippet::versionLabel, text),
                 field("body", &ReportSnippet::body, text), field("isDefault", &ReportSnippet::isDefault, flag));

// Snippets that are no objects are skipped; "scope" is checked, not kept.
constexpr auto kLibraryFields = recordFields(
    checked("scope", text), field("snippets", &ReportSnippetLibrary::snippets, objectEntries<ReportSnippet>));

}  // namespace

// The kind is normalised after the fields are read, so " terms " is stored as "TERMS". A snippet
// built without this method must be given a normalised kind, or ofKind will not find it.
ReportSnippet ReportSnippet::fromJson(const Json& object) {
  ReportSnippet snippet;
  readFields<kSnippetFields>(snippet, expectObject(object, "ReportSnippet"));
  snippet.kind = ReportSnippetKinds::normalize(snippet.kind);
  if (snippet.updatedAt) {
    // Rebuilt from the same count of microseconds, so the instant stays the same and only the way
    // it is held changes.
    snippet.updatedAt = DateTime::fromMicrosecondsSinceEpoch(snippet.updatedAt->microsecondsSinceEpoch(), false);
  }
  return snippet;
}

std::string ReportSnippet::displayLabel() const { return versionLabel.empty() ? name : name + " — " + versionLabel; }

ReportSnippetLibrary ReportSnippetLibrary::fromJson(const Json& object) {
  ReportSnippetLibrary library;
  readFields<kLibraryFields>(library, expectObject(object, "ReportSnippetLibrary"));
  return library;
}

// The two fixed kinds are noted as flags and the rest collected apart, so that sorting does not
// move the fixed ones from the front. Snippets of kinds "WARRANTY", "DISCLOSURE", "NOTES" and
// "NOTES" give "DISCLOSURE", "NOTES", "WARRANTY".
std::vector<std::string> ReportSnippetLibrary::kinds() const {
  std::vector<std::string> others;
  bool hasTerms = false;
  bool hasDisclosure = false;
  for (const ReportSnippet& snippet : snippets) {
    hasTerms |= snippet.kind == ReportSnippetKinds::kTerms;
    hasDisclosure |= snippet.kind == ReportSnippetKinds::kDisclosure;
    if (snippet.kind != ReportSnippetKinds::kTerms && snippet.kind != ReportSnippetKinds::kDisclosure) {
      others.push_back(snippet.kind);
    }
  }
  // Sorting must come first, because std::unique drops only equal neighbours.
  std::sort(others.begin(), others.end());
  others.erase(std::unique(others.begin(), others.end()), others.end());
  std::vector<std::string> ordered;
  if (hasTerms) ordered.emplace_back(ReportSnippetKinds::kTerms);
  if (hasDisclosure) ordered.emplace_back(ReportSnippetKinds::kDisclosure);
  ordered.insert(ordered.end(), others.begin(), others.end());
  return ordered;
}

// The fixed kinds are offered even when the library is empty. kinds() may name them again, hence
// the search before each addition. It returns a new vector, so moving strings out of it leaves the
// snippets untouched.
std::vector<std::string> ReportSnippetLibrary::kindSuggestions() const {
  std::vector<std::string> suggestions{std::string(ReportSnippetKinds::kTerms),
                                       std::string(ReportSnippetKinds::kDisclosure)};
  for (std::string& kind : kinds()) {
    if (std::find(suggestions.begin(), suggestions.end(), kind) == suggestions.end()) {
      suggestions.push_back(std::move(kind));
    }
  }
  return suggestions;
}

// Returns copies, so changing them does not change the library; an unknown kind gives an empty
// list.
std::vector<ReportSnippet> ReportSnippetLibrary::ofKind(std::string_view kind) const {
  const std::string wanted = ReportSnippetKinds::normalize(kind);
  std::vector<ReportSnippet> matching;
  std::copy_if(snippets.begin(), snippets.end(), std::back_inserter(matching),
               [&wanted](const ReportSnippet& snippet) { return snippet.kind == wanted; });
  return matching;
}

}  // namespace tessarel
