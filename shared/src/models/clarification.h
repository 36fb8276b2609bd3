#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// A question the backend agent asks the user about an assessment: an information request, a provisional scope
// decision, a choice between options. Immutable; the client re-reads the list rather than changing a record.
class Clarification {
 public:
  // "id", "kind", "status" and "title" are required texts and "createdAt" and "updatedAt" required ISO-8601
  // texts (validated, not kept); "answeredAt", when present, must be text. "options" keeps the texts of a list
  // and is none for any other value. A wrong type or a missing key throws JsonTypeError, a bad date
  // DateFormatError.
  [[nodiscard]] static Clarification fromJson(const Json& object);

  [[nodiscard]] bool isOpen() const { return status == "open"; }
  [[nodiscard]] bool isAnswered() const { return status == "answered"; }
  [[nodiscard]] bool isAnswerable() const { return kind == "info_request" || kind == "provisional_scope"; }

  std::string id;
  std::string kind;
  std::string severity = "info";
  std::string status;
  std::string title;
  std::optional<std::string> context;
  std::optional<std::string> interimAssumption;
  std::optional<std::vector<std::string>> options;
  bool multiSelect = false;
  std::optional<std::string> answer;
};

}  // namespace tessarel
