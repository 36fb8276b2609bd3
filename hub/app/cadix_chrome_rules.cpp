/*
 * Turns module, path, user, project list and window width into the texts and choices shown by the
 * rail and the bars. The functions keep no state and touch no widget, so equal input gives equal
 * output. Missing users, names and projects are answered with a fallback text or an empty result
 * instead of an error.
 */
#include "hub/app/cadix_chrome_rules.h"

#include <glib.h>

#include <array>

#include "shared/src/models/assessment.h"
#include "shared/src/models/user.h"

namespace cadix {
namespace {

// Missing, empty and all-blank text all give an empty string, so callers need a single test.
std::string trimmed(const std::optional<std::string>& text) {
  if (!text) return {};
  const std::size_t first = text->find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const std::size_t last = text->find_last_not_of(" \t\r\n");
  return text->substr(first, last - first + 1);
}

// The first character (a whole UTF-8 sequence) of `text`.
std::string firstCharacter(const std::string& text) {
  if (text.empty()) return {};
  // Steps over the continuation bytes of one sequence: "Élan" gives the two bytes of "É". The
  // terminating zero ends the step for a text of one character.
  const char* next = g_utf8_find_next_char(text.c_str(), nullptr);
  return text.substr(0, next ? static_cast<std::size_t>(next - text.c_str()) : text.size());
}

std::string upper(const std::string& text) {
  // GLib allocates the result, hence the copy and g_free. It can be longer than the input: "ß"
  // becomes "SS".
  gchar* raised = g_utf8_strup(text.c_str(), -1);
  std::string result = raised;
  g_free(raised);
  return result;
}

}  // namespace

std::string railHeader(CadixModule module) { return module == CadixModule::finance ? "FINANCE" : "PROJECT MANAGEMENT"; }

bool railPathStartsWith(std::string_view path, std::string_view segment) {
  // The added "/" keeps "/cadix/crmx" from matching "/crm", while "/cadix/crm/12" matches.
  return path.ends_with(segment) || path.find(std::string(segment) + "/") != std::string_view::npos;
}

bool railUtilityActive(std::string_view path) {
  for (const std::string_view segment : {"/files", "/crm", "/settings", "/profile"}) {
    if (railPathStartsWith(path, segment)) return true;
  }
  return false;
}

std::optional<std::string> railSelectedSection(std::string_view path, const CadixScope& scope) {
  if (railUtilityActive(path)) return std::nullopt;
  return std::string(scope.section.id);
}

std::string railItemAccessibleName(std::string_view label, std::int64_t pending) {
  std::string name(label);
  if (pending >= 1) name += ", " + std::to_string(pending) + " pending";
  return name;
}

std::vector<DrawingKeyRow> drawingKeyRows(CadixModule module) {
  if (module == CadixModule::finance) {
    return {{SwatchKind::proposed, "Forecast \u2014 not yet fact"},
            {SwatchKind::set, "Actual \u2014 certified"},
            {SwatchKind::overridden, "Overridden \u2014 your call"},
            {SwatchKind::contingency, "Contingency \u2014 finance only"}};
  }
  return {{SwatchKind::proposed, "Proposed \u2014 not yet real"},
          {SwatchKind::set, "Set \u2014 you approved it"},
          {SwatchKind::overridden, "Overridden \u2014 you changed it"}};
}

std::string accountFootInitials(const tessarel::User* user) {
  if (!user) return "?";
  const std::string first = user->firstName.value_or("");
  const std::string last = user->lastName.value_or("");
  const std::string letters = firstCharacter(first) + firstCharacter(last);
  // One name is enough: "Ann" without a last name gives "A".
  return letters.empty() ? "?" : upper(letters);
}

std::string accountFootNameLine(const tessarel::User* user) {
  if (!user) return {};
  std::string line;
  for (const std::optional<std::string>* part : {&user->firstName, &user->lastName}) {
    // Trimming only decides whether a part counts; a part that does is appended as stored. "Ann"
    // with a last name of two spaces gives "Ann", without a trailing space.
    if (trimmed(*part).empty()) continue;
    if (!line.empty()) line += " ";
    line += **part;
  }
  return line.empty() ? user->email.value_or("") : line;
}

std::string barWhoInitials(const tessarel::User* user) {
  if (!user) return "\u2013";
  const std::string first = trimmed(user->firstName);
  const std::string last = trimmed(user->lastName);
  // The names keep their own case here: "ann" and "Berg" give "aB". Only the e-mail's letter is
  // raised.
  if (!first.empty() || !last.empty()) return firstCharacter(first) + firstCharacter(last);
  const std::string email = user->email.value_or("");
  if (!email.empty()) return upper(firstCharacter(email));
  return "\u2013";
}

std::string overrideCounterLabel(std::int64_t count) { return count == 1 ? "override" : "overrides"; }

EmbeddedControlsForm embeddedControlsFor(double windowWidth) {
  // Both comparisons are strict: 1400 gives the full form, 1399 and 768 compact only, 767 compact
  // and mobile. Mobile therefore implies compact.
  return {.compact = windowWidth < 1400, .mobile = windowWidth < 768};
}

std::string projectPickerLabel(const std::vector<std::shared_ptr<tessarel::Assessment>>& projects,
                               const CadixScope& scope) {
  if (!scope.projectId) return "All projects";
  for (const auto& project : projects) {
    // The scope's id is known to be set here, so a project without an id cannot match.
    if (project && project->id == scope.projectId) {
      return project->name && !project->name->empty() ? *project->name : "All projects";
    }
  }
  return "All projects";
}

// The fallback differs from the picker's face, because "All projects" is already the text of the
// menu's first entry.
std::string projectPickerEntry(const tessarel::Assessment& project) {
  return project.name && !project.name->empty() ? *project.name : "Untitled";
}

std::string moduleLabel(CadixModule module) { return module == CadixModule::finance ? "Finance" : "Projects"; }

}  // namespace cadix
