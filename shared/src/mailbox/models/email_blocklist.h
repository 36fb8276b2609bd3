#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tessarel {

// The rules for one entry of an inbound address's blocked senders: a full address ("someone@example.com") or a
// domain ("@example.com", typed with or without its "@"; "*" wildcards allowed). The client only checks and
// normalises entries; the backend matches them against senders. Never throws.
class EmailBlocklist {
 public:
  static constexpr std::string_view kExampleDomain = "example.com";
  static constexpr std::string_view kExampleAddress = "jane@example.com";

  // None when the typed text is a valid entry, else the message to show.
  [[nodiscard]] static std::optional<std::string> validateSenderEntry(std::string_view typed);
  // The entry as stored: trimmed and in lower case, a bare domain with "@" in front.
  [[nodiscard]] static std::string normalizeSenderEntry(std::string_view typed);

 private:
  [[nodiscard]] static std::optional<std::string> validateDomainPart(std::string_view domain, std::string_view example);
};

}  // namespace tessarel
