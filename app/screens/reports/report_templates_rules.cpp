/*
 * Turns plain values into the template screen's decisions: what a role may do, which libraries are
 * offered and how they are labelled, how a title becomes a key, and whether two records hold the
 * same content. Nothing here keeps state or touches a widget, so each result follows from its
 * arguments.
 */
#include "app/screens/reports/report_templates_rules.h"

#include <algorithm>
#include <set>

#include "shared/src/models/report_template.h"
#include "shared/src/models/user_role.h"

namespace tessarel {

// A null `value` means the lookup has produced nothing, while a pointer to a null role means it
// finished and found no company role. The first leaves canWrite() false, the second makes it true.
ReportTemplateRights ReportTemplateRights::of(const platform::AsyncValue<std::shared_ptr<UserRole>>& role) {
  ReportTemplateRights rights;
  const std::shared_ptr<UserRole>* value = role.value();
  rights.roleLoaded = value != nullptr;
  rights.hasCompanyRole = value && *value;
  // A role record whose `role` is unset still counts as a company role, but not as an admin one,
  // so it gives no write right.
  rights.isCompanyAdmin =
      rights.hasCompanyRole && (*value)->role && (*(*value)->role == Role::owner || *(*value)->role == Role::admin);
  rights.roleResolved = rights.roleLoaded || role.hasError();
  return rights;
}

std::vector<ReportLibraryView> availableLibraryViews(bool hasCompany) {
  if (hasCompany) return {ReportLibraryView::templates, ReportLibraryView::logos, ReportLibraryView::snippets};
  return {ReportLibraryView::templates, ReportLibraryView::snippets};
}

std::string libraryLabel(ReportLibraryView view, bool compact) {
  switch (view) {
    case ReportLibraryView::templates:
      return "Templates";
    case ReportLibraryView::logos:
      return compact ? "Logos" : "Brand logos";
    case ReportLibraryView::snippets:
      return compact ? "Terms" : "Terms & disclosures";
  }
  return "";
}

std::string libraryKey(ReportLibraryView view) {
  switch (view) {
    case ReportLibraryView::templates:
      return "templates";
    case ReportLibraryView::logos:
      return "logos";
    case ReportLibraryView::snippets:
      return "snippets";
  }
  return "";
}

std::string templateDisplayName(const ReportTemplate& value) { return value.title.empty() ? value.name : value.title; }

bool isSystemTemplate(const ReportTemplate& value) { return value.scope == "system"; }

// Works on single bytes, so the bytes of a non-ASCII letter count as a gap: "Café 2" gives
// "caf_2".
std::string reportTemplateSlug(std::string_view text) {
  std::string slug;
  bool gap = false;
  for (const char raw : text) {
    const char c = raw >= 'A' && raw <= 'Z' ? static_cast<char>(raw - 'A' + 'a') : raw;
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      // The "_" is written only when the next kept character arrives, so " Q3 -- Report " gives
      // "q3_report".
      if (gap && !slug.empty()) slug += '_';
      gap = false;
      slug += c;
    } else {
      gap = true;
    }
  }
  // Runs at either end are dropped, which also covers the trimming.
  return slug.empty() ? "report_template" : slug;
}

bool sameTemplateSnapshot(const ReportTemplate& open, const ReportTemplate& fresh) {
  if (open.id != fresh.id || open.name != fresh.name || open.title != fresh.title ||
      open.description != fresh.description || open.body != fresh.body || open.contentFormat != fresh.contentFormat ||
      open.styleGuide != fresh.styleGuide || open.renderTemplate != fresh.renderTemplate ||
      open.renderTheme != fresh.renderTheme || open.renderLayout != fresh.renderLayout) {
    return false;
  }
  const auto logoId = [](const ReportTemplate& value) -> std::optional<std::string> {
    if (!value.brandLogo) return std::nullopt;
    return value.brandLogo->id;
  };
  if (logoId(open) != logoId(fresh)) return false;
  // A set, so neither the order of snippets nor a repeated one counts as a change.
  const auto snippetIds = [](const ReportTemplate& value) {
    std::set<std::string> ids;
    for (const ReportSnippet& snippet : value.reportSnippets) ids.insert(snippet.id);
    return ids;
  };
  if (snippetIds(open) != snippetIds(fresh)) return false;
  // Key order is the server's and means nothing here.
  if (open.metadata.size() != fresh.metadata.size()) return false;
  // With the sizes already equal, finding each open key with an equal value in `fresh` proves both
  // objects equal.
  for (const auto& [key, value] : open.metadata.items()) {
    const auto found = fresh.metadata.find(key);
    if (found == fresh.metadata.end() || *found != value) return false;
  }
  return open.sections == fresh.sections;
}

std::string countedFiles(std::size_t count) { return std::to_string(count) + (count == 1 ? " file" : " files"); }

}  // namespace tessarel
