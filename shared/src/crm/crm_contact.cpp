/*
 * Turns the people found in projects into contact suggestions, and a chosen suggestion into the
 * body that saves it. deriveCrmContacts walks the projects, gathers each person under one key in
 * Accumulators and sorts the result; crmSuggestions then drops whoever a saved contact already
 * matches. Nothing is kept between calls, so the work is repeated each time.
 */
#include "shared/src/crm/crm_contact.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "shared/src/crm/contact.h"
#include "shared/src/crm/crm_property_intake.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// One person while the projects are read: the first user seen under the key, the project names and the count.
struct ContactAccumulator {
  // Supplies the name, e-mail and kind of the suggestion; later records under the same key add
  // only projects and counts.
  User user;
  std::set<std::string> projects;
  int openCount = 0;

  void add(const Assessment& project, const LineItem& task) {
    const std::string name = project.name.value_or("");
    // The name is stored untrimmed, so "Roof" and "Roof " stay two entries, while all projects
    // with a blank name share "Untitled project".
    projects.insert(trimText(name).empty() ? std::string("Untitled project") : name);
    // A task without a status counts as open.
    const bool done =
        task.status && (*task.status == ProcessingStatus::succeeded || *task.status == ProcessingStatus::approved ||
                        *task.status == ProcessingStatus::published);
    if (!done) ++openCount;
  }
};

std::string trimmedLower(const std::string& text) { return lowerCaseAscii(trimText(text)); }

// Ids keep their case, while e-mails and names are lowered. The first field that is not blank
// decides alone, so a record with an id does not merge with one that has only the same e-mail.
std::string bucketKey(const User& user) {
  const std::string id = user.id.value_or("");
  if (const std::string_view trimmed = trimText(id); !trimmed.empty()) return std::string(trimmed);
  const std::string email = user.email.value_or("");
  if (!trimText(email).empty()) return trimmedLower(email);
  return trimmedLower(crmUserDisplayName(user));
}

// A trimmed address that is not one of the placeholders, in any case; none otherwise.
std::optional<std::string> realEmail(const std::string& email) {
  const std::string trimmed(trimText(email));
  const std::string lower = lowerCaseAscii(trimmed);
  if (trimmed.empty() || lower == lowerCaseAscii(kCrmNoEmail) || lower == lowerCaseAscii(kCrmNoEmailRecorded)) {
    return std::nullopt;
  }
  return trimmed;
}

// The accumulators in the order their keys first came.
class Accumulators {
 public:
  void add(const std::string& key, const User& user, const Assessment& project, const LineItem& task) {
    // The current size is the index the new entry is about to get: with two people stored, a third
    // gets 2. For a known key try_emplace changes nothing and returns the stored position.
    auto [found, isNew] = positions_.try_emplace(key, entries_.size());
    if (isNew) entries_.push_back({key, ContactAccumulator{user, {}, 0}});
    entries_[found->second].second.add(project, task);
  }

  [[nodiscard]] std::vector<CrmContact> contacts() const {
    std::vector<CrmContact> contacts;
    contacts.reserve(entries_.size());
    for (const auto& [key, accumulated] : entries_) {
      contacts.push_back(
          {key, crmUserDisplayName(accumulated.user), accumulated.user.email.value_or(std::string(kCrmNoEmail)),
           CrmContactKind::forUser(accumulated.user),
           std::vector<std::string>(accumulated.projects.begin(), accumulated.projects.end()), accumulated.openCount});
    }
    return contacts;
  }

 private:
  std::vector<std::pair<std::string, ContactAccumulator>> entries_;
  // Holds indexes rather than pointers, because entries_ moves its elements when it grows.
  std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace

std::string crmUserDisplayName(const User& user) {
  const std::string name = user.name().value_or("");
  if (const std::string_view trimmed = trimText(name); !trimmed.empty()) return std::string(trimmed);
  const std::string email = user.email.value_or("");
  if (const std::string_view trimmed = trimText(email); !trimmed.empty()) return std::string(trimmed);
  return "Assigned user";
}

std::vector<CrmContact> deriveCrmContacts(const std::vector<std::shared_ptr<Assessment>>& projects) {
  Accumulators people;
  for (const auto& project : projects) {
    if (!project) continue;
    const std::optional<User> intakePerson = crmPropertyIntakeContactUser(*project);
    const std::shared_ptr<LineItem> intakeTask = crmFirstPropertyIntakeCandidateTask(project->lineItems);
    // The intake task is needed for its status. If the same person is also assigned to that task,
    // the loop below counts it a second time.
    if (intakePerson && intakeTask) people.add(bucketKey(*intakePerson), *intakePerson, *project, *intakeTask);
    for (const auto& task : project->lineItems) {
      if (!task) continue;
      for (const auto& user : task->assignedUser) {
        if (user) people.add(bucketKey(*user), *user, *project, *task);
      }
    }
  }
  std::vector<CrmContact> contacts = people.contacts();
  // The stable sort leaves people of equal kind and open count in the order they were first met.
  std::stable_sort(contacts.begin(), contacts.end(), [](const CrmContact& a, const CrmContact& b) {
    if (a.kind != b.kind) return static_cast<int>(a.kind) < static_cast<int>(b.kind);
    return a.openCount > b.openCount;
  });
  return contacts;
}

std::vector<CrmContact> crmSuggestions(const std::vector<Contact>& savedContacts,
                                       const std::vector<std::shared_ptr<Assessment>>& projects) {
  if (projects.empty()) return {};
  std::unordered_set<std::string> known;
  for (const Contact& contact : savedContacts) {
    if (const std::string email = trimmedLower(contact.email.value_or("")); !email.empty())
      known.insert("email:" + email);
    // The prefixes let names and e-mails share one set without a name ever matching an e-mail.
    known.insert("name:" + trimmedLower(contact.displayName));
  }
  std::vector<CrmContact> shown;
  for (CrmContact& suggestion : deriveCrmContacts(projects)) {
    if (known.contains("name:" + trimmedLower(suggestion.displayName))) continue;
    // Placeholders are left out of the comparison; otherwise one saved contact with "No email" as
    // its e-mail would hide everyone who has no address.
    if (const auto email = realEmail(suggestion.email); email && known.contains("email:" + lowerCaseAscii(*email))) {
      continue;
    }
    shown.push_back(std::move(suggestion));
  }
  return shown;
}

Json crmSuggestionCreatePayload(const CrmContact& contact) {
  Json payload = Json::object();
  payload["displayName"] = std::string(trimText(contact.displayName));
  // Without a real address the key is absent, so the placeholder text is not saved as an e-mail.
  if (const auto email = realEmail(contact.email)) payload["email"] = *email;
  payload["stage"] = contact.kind == CrmContactKind::customer ? "CUSTOMER" : "LEAD";
  payload["source"] = "Project";
  return payload;
}

}  // namespace tessarel
