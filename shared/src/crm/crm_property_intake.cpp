/*
 * Reads the property intake of a project (address, client, contact and access notes) and builds a
 * user record for the person it names. Custom fields of the tasks come first; the first three
 * values fall back to labelled lines of the project description. crmPropertyIntakeContactUser then
 * searches those texts for an e-mail and a name. The tree walk in crmFlattenLineItemAtoms feeds
 * both the field lookup and the choice of the intake task.
 */
#include "shared/src/crm/crm_property_intake.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <set>
#include <utility>

#include "shared/src/crm/crm_view_rules.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/custom_field_definition.h"
#include "shared/src/models/line_item.h"
#include "shared/src/models/user.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/json_text_form.h"
#include "shared/src/utils/split_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

using Tasks = std::vector<std::shared_ptr<LineItem>>;

// Written in lower case because definition names are lowered before the comparison. The same
// strings are the keys fromProject looks up, so both places must change together.
constexpr std::array<std::string_view, 4> kIntakeKeys = {"address", "client", "contact", "access notes"};

// Compiled once for the process, case-insensitive, on bytes: the texts come from users and need not be valid UTF-8,
// and PCRE keeps its backtracking off the stack, so a long text cannot exhaust it.
GRegex* compiledPattern(const char* pattern) {
  // Raw matching also reports positions in bytes, which is what substr in matches() expects.
  const auto flags = static_cast<GRegexCompileFlags>(G_REGEX_CASELESS | G_REGEX_RAW | G_REGEX_OPTIMIZE);
  GRegex* regex = g_regex_new(pattern, flags, static_cast<GRegexMatchFlags>(0), nullptr);
  g_assert(regex != nullptr);
  return regex;
}

GRegex* emailPattern() {
  static GRegex* const pattern = compiledPattern("[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,}");
  return pattern;
}

// Group 1 runs up to a semicolon, comma or line end: "Contact: Ann Lee; call first" gives "Ann
// Lee".
GRegex* contactNamePattern() {
  static GRegex* const pattern = compiledPattern("(?:Contact|Name)\\s*:\\s*([^;,\\n]+)");
  return pattern;
}

// Group `group` of each match of `pattern` in `text`, in order; with `firstOnly` the first match's alone.
std::vector<std::string> matches(GRegex* pattern, const std::string& text, int group, bool firstOnly) {
  std::vector<std::string> found;
  GMatchInfo* info = nullptr;
  // The match info refers to the text without copying it, so the text must outlive the loop below.
  g_regex_match_full(pattern, text.data(), static_cast<gssize>(text.size()), 0, static_cast<GRegexMatchFlags>(0), &info,
                     nullptr);
  while (info != nullptr && g_match_info_matches(info)) {
    gint start = -1;
    gint end = -1;
    // The start is -1 when the group took no part in the match; such a match adds nothing.
    if (g_match_info_fetch_pos(info, group, &start, &end) && start >= 0) {
      found.push_back(text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)));
    }
    if (firstOnly || !g_match_info_next(info, nullptr)) break;
  }
  // The match info is allocated even when nothing matched, so it is freed on every path.
  g_match_info_free(info);
  return found;
}

bool looksLikePropertyIntake(const LineItem& task) {
  // The space stops the end of the name and the start of the description from forming a keyword
  // together. Keywords are found inside longer words too, so "accessories" counts as "access".
  const std::string text = lowerCaseAscii(task.name.value_or("") + " " + task.description.value_or(""));
  return text.find("property") != std::string::npos || text.find("client") != std::string::npos ||
         text.find("access") != std::string::npos;
}

// The intake-looking tasks, then every task, each in flattened order.
Tasks intakeCandidateTasks(const Tasks& tasks) {
  const Tasks flattened = crmFlattenLineItemAtoms(tasks);
  Tasks candidates;
  for (const auto& task : flattened) {
    if (looksLikePropertyIntake(*task)) candidates.push_back(task);
  }
  // Intake-looking tasks appear twice in the result. The second visit changes nothing, because
  // typedIntakeFromTasks keeps the first value of each key.
  candidates.insert(candidates.end(), flattened.begin(), flattened.end());
  return candidates;
}

// A field value as text: texts trimmed, lists of values joined by ", ", anything else its text form; none for what
// is blank.
std::optional<std::string> stringifyCustomFieldValue(const Json& value) {
  if (value.is_null()) return std::nullopt;
  if (value.is_string()) return crmTrimmedOrNone(value.get<std::string>());
  if (value.is_array()) {
    std::vector<std::string> parts;
    for (const Json& element : value) {
      // Blank elements vanish and nested lists are joined in place: ["Gate", "", "4"] becomes
      // "Gate, 4".
      if (auto part = stringifyCustomFieldValue(element)) parts.push_back(std::move(*part));
    }
    if (parts.empty()) return std::nullopt;
    return joinText(parts, ", ");
  }
  return crmTrimmedOrNone(jsonTextForm(value));
}

// The intake key's text from the tasks' custom fields of the project's intake definitions.
std::map<std::string, std::string> typedIntakeFromTasks(const Assessment& project, const Tasks& tasks) {
  std::map<std::string, std::string> values;
  if (project.customFieldDefinitions.empty() || tasks.empty()) return values;
  // From definition id to intake key, since tasks store their field values under the definition's
  // id.
  std::map<std::string, std::string> wanted;
  for (const auto& definition : project.customFieldDefinitions) {
    if (!definition) continue;
    const std::string name = lowerCaseAscii(trimText(definition->name));
    for (const std::string_view key : kIntakeKeys) {
      if (name == key) wanted[definition->id.value_or("")] = std::string(key);
    }
  }
  if (wanted.empty()) return values;
  for (const auto& task : intakeCandidateTasks(tasks)) {
    const Json fields = task->customFieldValuesMap();
    for (const auto& [id, value] : fields.items()) {
      const auto key = wanted.find(id);
      // The first value found wins, which is why the intake-looking tasks are visited first.
      if (key == wanted.end() || values.contains(key->second)) continue;
      // A blank value does not claim its key, so a later task can still fill it.
      if (auto text = stringifyCustomFieldValue(value)) values.emplace(key->second, std::move(*text));
    }
    // Stops once there are as many values as definitions. When two definitions share a key that
    // count is not reached, and all tasks are visited.
    if (values.size() >= wanted.size()) break;
  }
  return values;
}

// The rest of the first line of `text` that starts with `prefix` in any case and has something after it, trimmed.
std::optional<std::string> extractIntakeLine(const std::optional<std::string>& text, std::string_view prefix) {
  if (!text) return std::nullopt;
  const std::string lowerPrefix = lowerCaseAscii(prefix);
  for (const std::string_view line : splitText(*text, '\n')) {
    const std::string_view trimmed = trimText(line);
    if (!lowerCaseAscii(trimmed).starts_with(lowerPrefix)) continue;
    // Lowering ASCII letters keeps the length, so the prefix size cuts the original text at the
    // right place: "- client: Ann Lee" with "- Client:" gives "Ann Lee".
    const std::string_view rest = trimText(trimmed.substr(prefix.size()));
    if (!rest.empty()) return std::string(rest);
  }
  return std::nullopt;
}

std::optional<std::string> valueOf(const std::map<std::string, std::string>& values, const std::string& key) {
  const auto found = values.find(key);
  return found == values.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// The letters and digits of `text` in lower case, every other run one "-", none at either end.
std::string slugOf(const std::string& text) {
  std::string slug;
  bool gap = false;
  for (const char c : lowerCaseAscii(text)) {
    if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) {
      // The dash is written only when a further letter or digit arrives, so none can end the slug,
      // and the empty check keeps one from starting it: "(Ann) Lee, 4" becomes "ann-lee-4".
      if (gap && !slug.empty()) slug += '-';
      slug += c;
      gap = false;
    } else {
      gap = true;
    }
  }
  return slug;
}

std::vector<std::string> wordsOf(const std::string& text) {
  std::vector<std::string> words;
  std::string word;
  for (const char c : text) {
    // The cast is required: isspace is undefined for negative values, which bytes beyond ASCII can
    // have as plain char.
    if (std::isspace(static_cast<unsigned char>(c))) {
      if (!word.empty()) words.push_back(std::move(word));
      // A moved-from string has no specified content, so it is emptied before the next word.
      word.clear();
    } else {
      word += c;
    }
  }
  if (!word.empty()) words.push_back(std::move(word));
  return words;
}

}  // namespace

CrmPropertyIntakeSummary CrmPropertyIntakeSummary::fromProject(const Assessment& project, const Tasks& tasks) {
  const std::map<std::string, std::string> typed = typedIntakeFromTasks(project, tasks);
  const std::optional<std::string> description = crmTrimmedOrNone(project.description);
  CrmPropertyIntakeSummary summary;
  summary.address = valueOf(typed, "address");
  if (!summary.address) summary.address = extractIntakeLine(description, "- Address:");
  summary.client = valueOf(typed, "client");
  if (!summary.client) summary.client = extractIntakeLine(description, "- Client:");
  summary.contact = valueOf(typed, "contact");
  if (!summary.contact) summary.contact = extractIntakeLine(description, "- Contact:");
  // Access notes come from the custom fields alone; the description is not searched for them.
  summary.accessNotes = valueOf(typed, "access notes");
  return summary;
}

Tasks crmFlattenLineItemAtoms(const Tasks& tasks) {
  Tasks flattened;
  std::set<std::string> seenIds;
  std::set<const LineItem*> seenRecords;
  // Depth first without recursion, so that a deep tree cannot exhaust the stack: children go on in reverse.
  std::vector<std::shared_ptr<LineItem>> pending(tasks.rbegin(), tasks.rend());
  while (!pending.empty()) {
    std::shared_ptr<LineItem> task = std::move(pending.back());
    pending.pop_back();
    // Checking the record itself ends cycles among tasks without an id, which the id check below
    // cannot catch.
    if (!task || !seenRecords.insert(task.get()).second) continue;
    // A repeated id drops the task together with its subtree, because children are queued only
    // after this check.
    if (task->id && !seenIds.insert(*task->id).second) continue;
    // The last element is taken next, so parents precede their children. For A with children B and
    // C, followed by D, the stack after A is D, C, B and the result A, B, C, D.
    pending.insert(pending.end(), task->childLineItems.rbegin(), task->childLineItems.rend());
    flattened.push_back(std::move(task));
  }
  return flattened;
}

// Follows the flattened order, so a matching parent is chosen before its matching children.
std::shared_ptr<LineItem> crmFirstPropertyIntakeCandidateTask(const Tasks& tasks) {
  for (const auto& task : crmFlattenLineItemAtoms(tasks)) {
    if (looksLikePropertyIntake(*task)) return task;
  }
  return nullptr;
}

std::optional<User> crmPropertyIntakeContactUser(const Assessment& project) {
  const CrmPropertyIntakeSummary summary = CrmPropertyIntakeSummary::fromProject(project, project.lineItems);
  const std::optional<std::string> contact = crmTrimmedOrNone(summary.contact);
  const std::optional<std::string> client = crmTrimmedOrNone(summary.client);
  const std::optional<std::string> accessNotes = crmTrimmedOrNone(summary.accessNotes);
  // An address alone names no person, so it yields no user.
  if (!contact && !client && !accessNotes) return std::nullopt;

  std::vector<std::string> others;
  for (const auto* text : {&contact, &accessNotes}) {
    if (*text) others.push_back(**text);
  }
  std::vector<std::string> emails;
  // The client text goes first, so an e-mail found there is preferred over those in the contact or
  // access notes. The line break keeps an address from running across the two texts.
  for (const std::string& match :
       matches(emailPattern(), client.value_or("") + "\n" + joinText(others, " "), 0, false)) {
    std::string email = lowerCaseAscii(match);
    if (std::find(emails.begin(), emails.end(), email) == emails.end()) emails.push_back(std::move(email));
  }

  std::string name;
  if (contact) {
    // Only a labelled name is taken from the contact text. Without a label the whole client text
    // becomes the name, or the fixed text when there is no client.
    const std::vector<std::string> labelled = matches(contactNamePattern(), *contact, 1, true);
    if (!labelled.empty()) name = std::string(trimText(labelled.front()));
  }
  if (name.empty()) name = client.value_or("Property client contact");

  // The id comes from the e-mail when there is one, so the same address in several projects gives
  // the same id, and deriveCrmContacts merges those people.
  std::string id = slugOf(emails.empty() ? name : emails.front());
  // A name without ASCII letters or digits leaves the slug empty; the project id then stands in
  // for it.
  if (id.empty()) id = "property-contact-" + project.id.value_or("");

  const std::vector<std::string> words = wordsOf(name);
  const std::string firstName = words.empty() ? name : words.front();
  std::optional<std::string> lastName;
  // Everything after the first word is the last name: "Ann van Lee" splits into "Ann" and "van
  // Lee", while a single word leaves the last name unset.
  if (words.size() >= 2) lastName = joinText(std::vector<std::string>(words.begin() + 1, words.end()), " ");
  // The customer type puts the person in the "Customers" group and gives the saved contact the
  // stage "CUSTOMER". The placeholder e-mail is one that crmSuggestionCreatePayload leaves out.
  return User(id, emails.empty() ? std::string(kCrmNoEmailRecorded) : emails.front(), firstName, lastName,
              UserType::customer);
}

}  // namespace tessarel
