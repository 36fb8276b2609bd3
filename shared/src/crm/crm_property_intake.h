#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel {

class Assessment;
class LineItem;
class User;

// Who a project is for, read from its property-intake details: the custom fields named "address", "client",
// "contact" and "access notes" (names trimmed, any case) on its tasks, else the description's lines "- Address:",
// "- Client:" and "- Contact:". Pure functions over records the caller holds; nothing is fetched or changed.

struct CrmPropertyIntakeSummary {
  // The typed field values of `tasks` (intake-looking tasks first, then all, in flattened order; the first text
  // found for a field stays), else the description lines; the access notes come from a field only.
  [[nodiscard]] static CrmPropertyIntakeSummary fromProject(const Assessment& project,
                                                            const std::vector<std::shared_ptr<LineItem>>& tasks);

  std::optional<std::string> address;
  std::optional<std::string> client;
  std::optional<std::string> contact;
  std::optional<std::string> accessNotes;
};

// The tasks and their descendants, depth first in order. A task met again (by its id, or the same record where it
// has none) is skipped with its subtree, so a tree that repeats an id or links back into itself is walked once.
[[nodiscard]] std::vector<std::shared_ptr<LineItem>> crmFlattenLineItemAtoms(
    const std::vector<std::shared_ptr<LineItem>>& tasks);

// The first flattened task whose name and description mention "property", "client" or "access" in any case.
[[nodiscard]] std::shared_ptr<LineItem> crmFirstPropertyIntakeCandidateTask(
    const std::vector<std::shared_ptr<LineItem>>& tasks);

// The person the project's intake names, as a new customer user, or none when its client, contact and access
// notes are all blank. The e-mail is the first address in the client text, then the contact text and the notes
// ("No email recorded" without one), lower-cased; the name the contact text's "Contact:" or "Name:" label, else the
// client text, else "Property client contact"; the id the e-mail's or the name's letters and digits in lower case
// joined by "-" ("property-contact-<project id>" when none are left).
[[nodiscard]] std::optional<User> crmPropertyIntakeContactUser(const Assessment& project);

// Marks a missing address in suggestions; never sent or compared as one.
inline constexpr std::string_view kCrmNoEmail = "No email";
inline constexpr std::string_view kCrmNoEmailRecorded = "No email recorded";

}  // namespace tessarel
