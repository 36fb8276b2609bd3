#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "shared/src/models/chat/chat_attachment.h"

namespace tessarel {

// What goes out with a chat message besides its text, each optional: the uploaded attachments, image URLs, a
// message subtype, and the metadata map (an object), which replaces the chat adapter's when given.
struct OutgoingMessageOptions {
  std::vector<ChatAttachment> attachments;
  std::vector<std::string> imageUrls;
  std::optional<std::string> messageSubtype;
  std::optional<Json> metadata;
};

}  // namespace tessarel
