/*
 * Turns a contact-list filter into its query parameters, its printed form and its hash. The three
 * canonical functions share one template and differ only in the accepting enumeration and the
 * message, and toQueryParams runs the filter's fields through them. Printing and hashing skip that
 * step and use the fields as stored, so " lead" and "LEAD" send the same query yet print
 * differently and are unequal keys.
 */
#include "shared/src/crm/contacts_filters.h"

#include <cctype>

#include "platform/http/argument_error.h"
#include "shared/src/crm/contact_enumerations.h"
#include "shared/src/utils/split_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

// This list is only message text: ContactStage::fromWire decides what is accepted, so a stage
// added to the enumeration has to be added here by hand. The two messages below work the same way.
constexpr const char* kStageMessage =
    "invalid contact stage: must be one of LEAD, MARKETING_QUALIFIED, SALES_QUALIFIED, OPPORTUNITY, CUSTOMER, "
    "EVANGELIST, OTHER";
constexpr const char* kStatusMessage =
    "invalid contact status: must be one of NEW, OPEN, IN_PROGRESS, OPEN_DEAL, UNQUALIFIED, ATTEMPTED_TO_CONTACT, "
    "CONNECTED, BAD_TIMING";
constexpr const char* kCategoryMessage = "invalid contact category: must be one of SUPPLIER, SUBCONTRACTOR, CLIENT";

// `value` trimmed and upper-cased, none when blank; `isWire` must accept it, else the argument error.
template <class IsWire>
std::optional<std::string> canonical(const std::string& value, const std::string& argumentName, const char* message,
                                     IsWire isWire) {
  std::string upper(trimText(value));
  if (upper.empty()) return std::nullopt;
  // The cast to unsigned char is needed because std::toupper is undefined for negative values,
  // which a plain char can hold for bytes above 127.
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  // The check sees the upper-cased copy while the error carries the caller's text: " lead " passes
  // as "LEAD", and "prospect" is refused with "prospect" as the invalid value.
  if (!isWire(upper)) throw platform::ArgumentError(value, argumentName, message);
  return upper;
}

// Mixes one value into the running seed. The old seed takes part in each step, so the order of
// calls matters and swapped fields generally give another hash.
void combine(std::size_t& seed, std::size_t value) {
  seed ^= value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

std::string listText(const std::vector<std::string>& values) { return "[" + joinText(values, ", ") + "]"; }

}  // namespace

std::optional<std::string> canonicalContactStage(const std::string& value, const std::string& argumentName) {
  return canonical(value, argumentName, kStageMessage,
                   [](const std::string& text) { return ContactStage::fromWire(text).has_value(); });
}

std::optional<std::string> canonicalContactStatus(const std::string& value, const std::string& argumentName) {
  return canonical(value, argumentName, kStatusMessage,
                   [](const std::string& text) { return ContactStatus::fromWire(text).has_value(); });
}

std::optional<std::string> canonicalContactCategory(const std::string& value, const std::string& argumentName) {
  return canonical(value, argumentName, kCategoryMessage,
                   [](const std::string& text) { return ContactCategory::fromWire(text).has_value(); });
}

platform::FormFields ContactsFilters::toQueryParams() const {
  platform::FormFields params;
  if (stage) {
    if (auto value = canonicalContactStage(*stage, "stage")) params.emplace_back("stage", std::move(*value));
  }
  if (status) {
    if (auto value = canonicalContactStatus(*status, "status")) params.emplace_back("status", std::move(*value));
  }
  std::vector<std::string> tagTexts;
  for (const std::string& tag : tags) {
    // The view points into the filter's own tag, so emplace_back copies it into a string. Tags {"
    // roofing ", "", "vip"} become "roofing,vip".
    if (const std::string_view trimmed = trimText(tag); !trimmed.empty()) tagTexts.emplace_back(trimmed);
  }
  if (!tagTexts.empty()) params.emplace_back("tags", joinText(tagTexts, ","));
  std::vector<std::string> categoryTexts;
  for (const std::string& category : categories) {
    if (auto value = canonicalContactCategory(category, "categories")) categoryTexts.push_back(std::move(*value));
  }
  if (!categoryTexts.empty()) params.emplace_back("category", joinText(categoryTexts, ","));
  params.emplace_back("offset", std::to_string(offset));
  params.emplace_back("limit", std::to_string(limit));
  return params;
}

std::string toString(const ContactsFilters& filters) {
  return "ContactsFilters(stage: " + filters.stage.value_or("-") + ", status: " + filters.status.value_or("-") +
         ", tags: " + listText(filters.tags) + ", categories: " + listText(filters.categories) +
         ", offset: " + std::to_string(filters.offset) + ", limit: " + std::to_string(filters.limit) + ")";
}

}  // namespace tessarel

std::size_t std::hash<tessarel::ContactsFilters>::operator()(const tessarel::ContactsFilters& filters) const {
  const std::hash<std::string> text;
  const auto optionalText = [&text](const std::optional<std::string>& value) {
    // An absent stage or status still mixes in a fixed number, so that each keeps its place in the
    // sequence.
    return value ? text(*value) : std::size_t{0x51ed};
  };
  std::size_t seed = 0;
  tessarel::combine(seed, optionalText(filters.stage));
  tessarel::combine(seed, optionalText(filters.status));
  for (const auto* list : {&filters.tags, &filters.categories}) {
    // The size marks where each list begins: tags {"a"} with no categories mixes 1, a, 0, while
    // category "a" alone mixes 0, 1, a.
    tessarel::combine(seed, list->size());
    for (const std::string& value : *list) tessarel::combine(seed, text(value));
  }
  tessarel::combine(seed, std::hash<std::int64_t>()(filters.offset));
  tessarel::combine(seed, std::hash<std::int64_t>()(filters.limit));
  return seed;
}
