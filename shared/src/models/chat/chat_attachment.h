#pragma once

#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// An uploaded image or file that goes out with a chat message. Immutable value.
struct ChatAttachment {
  // "uid", "name" and "isImage", always.
  [[nodiscard]] Json toJson() const;

  std::string uid;   // the uploaded image's or file's id
  std::string name;  // the picked file's name
  bool isImage = false;
};

// What an outgoing message is composed of, as the chat adapter's metadata builder is given it.
struct ChatMessageDraft {
  std::vector<std::string> attachmentUids;
};

}  // namespace tessarel
