/*
 * Turns an issue update body into the field changes it makes to the stored record. It edits a
 * copy, first clearing and disconnecting what "remove" names, then linking or replacing what "set"
 * gives, and finally compares the copy with the stored record field by field. The stored record
 * itself is not written; the caller gets the difference, with null for a cleared field.
 */
#include "tools/dev_backend/issue_update_replies.h"

#include <algorithm>

namespace tessarel::devbackend {
namespace {

// {"id": x} alone, as the update body refers to a record.
std::optional<std::string> referenceId(const Json& value) {
  if (!value.is_object() || value.size() != 1 || !value.contains("id") || !value["id"].is_string()) return std::nullopt;
  return value["id"].get<std::string>();
}

// Unlike referenceId, this accepts other members beside the id, so stored links that also carry
// "$ref" are recognised.
std::optional<std::string> idIn(const Json& value) {
  if (!value.is_object()) return std::nullopt;
  const auto found = value.find("id");
  return found != value.end() && found->is_string() ? std::optional<std::string>(found->get<std::string>())
                                                    : std::nullopt;
}

// A field that refs does not map to a text gets the plain {"id": x} form, as does any field when
// refs is no object.
Json linkTo(const std::string& field, const std::string& id, const Json& refs) {
  const auto collection = refs.is_object() ? refs.find(field) : refs.end();
  if (refs.is_object() && collection != refs.end() && collection->is_string()) {
    return Json{{"$ref", *collection}, {"id", id}};
  }
  return Json{{"id", id}};
}

// The member, or `fallback` when it is absent or null.
Json memberOr(const Json& object, const std::string& key, Json fallback) {
  const auto found = object.find(key);
  return found == object.end() || found->is_null() ? std::move(fallback) : *found;
}

// An empty list passes as well, so the callers test for emptiness themselves and treat [] as a
// plain value.
bool isReferenceList(const Json& value) {
  return value.is_array() &&
         std::ranges::all_of(value, [](const Json& entry) { return referenceId(entry).has_value(); });
}

}  // namespace

std::optional<Json> issueUpdateChanges(const Json& stored, const Json& body, const Json& refs) {
  if (!body.is_object()) return std::nullopt;
  const Json set = memberOr(body, "set", Json::object());
  const Json remove = memberOr(body, "remove", Json::object());
  if (!set.is_object() || !remove.is_object()) return std::nullopt;
  Json record = stored;
  for (const auto& [field, value] : remove.items()) {
    if (isReferenceList(value) && !value.empty()) {
      Json kept = Json::array();
      for (const Json& entry : memberOr(record, field, Json::array())) {
        // An entry without a text id matches nothing here, because the references in the body all
        // have one, so it is kept.
        const bool named = std::ranges::any_of(value, [&entry](const Json& gone) { return idIn(entry) == idIn(gone); });
        if (!named) kept.push_back(entry);
      }
      record[field] = std::move(kept);
    } else if (const auto id = referenceId(value)) {
      // A link to another record stays: removing {"id": "a"} from a field that holds b changes
      // nothing.
      if (record.contains(field) && idIn(record[field]) == id) record[field] = nullptr;
    } else {
      record[field] = nullptr;
    }
  }
  for (const auto& [field, value] : set.items()) {
    if (isReferenceList(value) && !value.empty()) {
      Json list = record.contains(field) && record[field].is_array() ? record[field] : Json::array();
      for (const Json& entry : value) {
        const std::string id = *referenceId(entry);
        // The list grows while the body is read, so an id given twice is connected once.
        const bool connected = std::ranges::any_of(list, [&id](const Json& held) { return idIn(held) == id; });
        if (!connected) list.push_back(linkTo(field, id, refs));
      }
      record[field] = std::move(list);
    } else if (const auto id = referenceId(value)) {
      record[field] = linkTo(field, *id, refs);
    } else {
      record[field] = value;
    }
  }
  Json changes = Json::object();
  for (const auto& [field, value] : record.items()) {
    if (!stored.contains(field) || stored[field] != value) changes[field] = value;
  }
  return changes;
}

}  // namespace tessarel::devbackend
