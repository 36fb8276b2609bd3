#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/crm/crm_config.h"

namespace tessarel {

class Assessment;
class User;
struct Contact;

// A person found in the user's projects who may become a saved contact: users assigned to a project's tasks and the
// person its property intake names (crm_property_intake.h). Pure functions over records the caller holds.

struct CrmContact {
  std::string key;          // unique among the suggestions of one derivation
  std::string displayName;  // crmUserDisplayName of the person
  std::string email;        // as the user record holds it, or "No email"
  CrmContactKind kind = CrmContactKind::contractor;
  std::vector<std::string> projects;  // distinct project names, in byte order
  int openCount = 0;                  // open tasks that brought the person in, once per occurrence
};

// The user's name trimmed, else the e-mail trimmed, else "Assigned user".
[[nodiscard]] std::string crmUserDisplayName(const User& user);

// One suggestion per person of the projects: each project's intake person (with its first intake-looking task) and
// then the users assigned to its top-level tasks, merged by id (else e-mail, else name, in lower case). A task that
// is not succeeded, approved or published counts as open each time it brings someone in. Ordered by kind, then
// by open count from most to least.
[[nodiscard]] std::vector<CrmContact> deriveCrmContacts(const std::vector<std::shared_ptr<Assessment>>& projects);

// The suggestions a CRM view shows beside `savedContacts`: none without projects; otherwise those derived from the
// projects whose name, or whose real e-mail, a saved contact already has (trimmed, in any case).
[[nodiscard]] std::vector<CrmContact> crmSuggestions(const std::vector<Contact>& savedContacts,
                                                     const std::vector<std::shared_ptr<Assessment>>& projects);

// The body that saves a suggestion as a contact, keys in this order: "displayName" trimmed, "email" trimmed when
// it is a real address, "stage" "CUSTOMER" for a customer and "LEAD" otherwise, "source" "Project".
[[nodiscard]] Json crmSuggestionCreatePayload(const CrmContact& contact);

}  // namespace tessarel
