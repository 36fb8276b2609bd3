#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/state/async_value.h"

namespace tessarel {

class UserRole;
struct ReportTemplate;

// The libraries of the template screen, in navigation order.
enum class ReportLibraryView { templates, logos, snippets };

// What the user may do on the template screen, from the current value of companyRoleProvider.
struct ReportTemplateRights {
  // The role lookup has a value (a role or none).
  bool roleLoaded = false;
  bool hasCompanyRole = false;
  bool isCompanyAdmin = false;
  // The lookup has a value or failed: the Chat tab stops waiting.
  bool roleResolved = false;

  // A personal account writes its own templates; in a company only owners and admins do. A role still loading or
  // failed to load gives no write right.
  [[nodiscard]] bool canWrite() const { return roleLoaded && (!hasCompanyRole || isCompanyAdmin); }

  [[nodiscard]] static ReportTemplateRights of(const platform::AsyncValue<std::shared_ptr<UserRole>>& role);
};

// Templates, then logos only with a company, then snippets.
[[nodiscard]] std::vector<ReportLibraryView> availableLibraryViews(bool hasCompany);
// "Templates", "Brand logos", "Terms & disclosures"; compact: "Templates", "Logos", "Terms".
[[nodiscard]] std::string libraryLabel(ReportLibraryView view, bool compact);
// "templates", "logos", "snippets": the suffix of the navigation's widget names.
[[nodiscard]] std::string libraryKey(ReportLibraryView view);

// The title, or the name when the title is empty.
[[nodiscard]] std::string templateDisplayName(const ReportTemplate& value);
[[nodiscard]] bool isSystemTemplate(const ReportTemplate& value);

// A key from a title: trimmed, lower case, every run outside a-z and 0-9 one "_", no "_" at either end;
// "report_template" when nothing is left.
[[nodiscard]] std::string reportTemplateSlug(std::string_view text);

// Whether the open editor's record and a freshly listed one hold the same stored content (scope aside): ids,
// texts, formats, logo id, the set of snippet ids, metadata and, in order, the sections' key, title, order and
// description.
[[nodiscard]] bool sameTemplateSnapshot(const ReportTemplate& open, const ReportTemplate& fresh);

// "1 file", "3 files".
[[nodiscard]] std::string countedFiles(std::size_t count);

}  // namespace tessarel
