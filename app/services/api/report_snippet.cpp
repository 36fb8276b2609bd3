/*
 * Decodes report snippets and groups them by kind. ReportSnippetLibrary::fromJson builds the list
 * from the single snippets; kinds, kindSuggestions and ofKind then work on that list alone. Kinds
 * are normalized on decoding, which is what lets the later steps compare them by plain equality.
 */
#include "app/services/api/report_snippet.h"

#include <algorithm>

#include "app/services/api/api_wire_readers.h"
#include "shared/src/models/report_snippet_kinds.h"

namespace tessarel {

ReportSnippet ReportSnippet::fromJson(const Json& object) {
  expectObject(object, "ReportSnippet");
  (void)readString(object, "contentFormat");
  // Held in a local because it is tested and then read again below, where the kept date is rebuilt
  // from its microseconds.
  const std::optional<DateTime> updatedAt = readLenientDate(object, "updatedAt");
  return ReportSnippet{
      .id = readString(object, "id").value_or(""),
      .name = readString(object, "name").value_or(""),
      .kind = ReportSnippetKinds::normalize(readString(object, "kind").value_or("")),
      .versionLabel = readString(object, "versionLabel").value_or(""),
      .body = readString(object, "body").value_or(""),
      .isDefault = readBool(object, "isDefault").value_or(false),
      .updatedAt = updatedAt
                       ? std::optional(DateTime::fromMicrosecondsSinceEpoch(updatedAt->microsecondsSinceEpoch(), false))
                       : std::nullopt,
  };
}

// Name "Intro" with version "v2" gives "Intro — v2"; without a version the name stands alone, with
// no dash.
std::string ReportSnippet::displayLabel() const { return versionLabel.empty() ? name : name + " — " + versionLabel; }

ReportSnippetLibrary ReportSnippetLibrary::fromJson(const Json& object) {
  expectObject(object, "ReportSnippetLibrary");
  (void)readString(object, "scope");
  ReportSnippetLibrary library;
  if (const Json* entries = readArray(object, "snippets")) {
    for (const Json& entry : *entries) {
      // Entries that are no objects are skipped, but an object with a wrongly typed text still
      // fails the whole library.
      if (entry.is_object()) library.snippets.push_back(ReportSnippet::fromJson(entry));
    }
  }
  return library;
}

// The kinds in use, terms and disclosure first, the rest sorted by bytes without duplicates:
// snippets of kinds "b", disclosure, "a", "b" give disclosure, "a", "b".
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
  std::sort(others.begin(), others.end());
  // std::unique drops only equal neighbours, so the sort has to come first.
  others.erase(std::unique(others.begin(), others.end()), others.end());
  std::vector<std::string> ordered;
  if (hasTerms) ordered.emplace_back(ReportSnippetKinds::kTerms);
  if (hasDisclosure) ordered.emplace_back(ReportSnippetKinds::kDisclosure);
  ordered.insert(ordered.end(), others.begin(), others.end());
  return ordered;
}

// Offers terms and disclosure even when no snippet uses them, then the other kinds in use; the
// search keeps those two from appearing twice.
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

std::vector<ReportSnippet> ReportSnippetLibrary::ofKind(std::string_view kind) const {
  // The stored kinds are normalized, so the one asked for has to be as well or it might match
  // nothing.
  const std::string wanted = ReportSnippetKinds::normalize(kind);
  std::vector<ReportSnippet> matching;
  std::copy_if(snippets.begin(), snippets.end(), std::back_inserter(matching),
               [&wanted](const ReportSnippet& snippet) { return snippet.kind == wanted; });
  return matching;
}

}  // namespace tessarel
