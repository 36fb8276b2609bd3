#pragma once

// Contact replies as the backend persists them, for the tests of the contacts client and of what reads contacts
// through it: what a fixture leaves out of a contact is filled with what every stored contact has.

#include <string>

#include "platform/json/json_reader.h"

namespace tessarel::test {

// `base` with each key of `changes` set, a null one removing its key.
inline Json withChanges(Json base, const Json& changes) {
  for (const auto& [key, value] : changes.items()) {
    if (value.is_null()) {
      base.erase(key);
    } else {
      base[key] = value;
    }
  }
  return base;
}

// A contact as the backend persists one, with `changes` (withChanges).
inline Json persistedContact(const Json& changes = Json::object()) {
  return withChanges(Json{{"uid", "c-1"},
                          {"displayName", "Ace Roofing"},
                          {"stage", "LEAD"},
                          {"status", "NEW"},
                          {"createdAt", "2026-05-01T10:00:00.000Z"},
                          {"updatedAt", "2026-05-02T10:00:00.000Z"}},
                     changes);
}

// The contact list's reply: the contacts of `items` (a JSON array text), each completed with what a persisted
// contact has where it has none, with "total", "offset" 0 and "limit" 100.
inline std::string persistedContactPage(const std::string& items) {
  Json contacts = Json::parse(items);
  for (Json& contact : contacts) contact = withChanges(persistedContact({{"uid", nullptr}}), contact);
  const std::size_t total = contacts.size();
  return Json{{"items", std::move(contacts)}, {"total", total}, {"offset", 0}, {"limit", 100}}.dump();
}

}  // namespace tessarel::test
