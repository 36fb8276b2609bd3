#pragma once

// Contact replies as the backend persists them, for the tests of the screens that read contacts through the checked
// contacts client: what a fixture leaves out of a contact is filled with what every stored contact has.

#include <string>

#include "platform/json/json_reader.h"

namespace tessarel::test {

// The contact list's reply: the contacts of `items` (a JSON array text), each completed with a "LEAD" stage, a
// "NEW" status and its two dates where it has none, with "total", "offset" 0 and "limit" 100.
inline std::string persistedContactPage(const std::string& items) {
  Json contacts = Json::parse(items);
  const Json defaults = {{"stage", "LEAD"},
                         {"status", "NEW"},
                         {"createdAt", "2026-05-01T10:00:00.000Z"},
                         {"updatedAt", "2026-05-01T10:00:00.000Z"}};
  for (Json& contact : contacts) {
    for (const auto& [key, value] : defaults.items()) {
      if (!contact.contains(key)) contact[key] = value;
    }
  }
  const std::size_t total = contacts.size();
  return Json{{"items", std::move(contacts)}, {"total", total}, {"offset", 0}, {"limit", 100}}.dump();
}

}  // namespace tessarel::test
