#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tessarel {

// A message another screen prepared for the composer; every field stays editable.
struct MailboxComposePrefill {
  std::vector<std::string> to;
  std::vector<std::string> cc;
  std::vector<std::string> bcc;
  std::string subject;
  std::string body;
};

// How the composer closed.
enum class MailboxComposeResult : std::uint8_t { sent, scheduled, draftSaved };

}  // namespace tessarel
