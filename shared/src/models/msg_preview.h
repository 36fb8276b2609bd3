#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// One attachment of an e-mail message file, listed, not downloaded.
struct MsgAttachment {
  // "size" must be a JSON integer; a wrong type throws JsonTypeError.
  [[nodiscard]] static MsgAttachment fromJson(const Json& object);

  std::string name;
  std::string contentType;
  std::int64_t size = 0;
};

// An e-mail message file as the backend has read it, for the message viewer.
struct MsgPreview {
  // Texts must be texts (JsonTypeError); "attachments" keeps the object elements of a list and is empty for any
  // other value.
  [[nodiscard]] static MsgPreview fromJson(const Json& object);

  // The body is then rendered as markdown, else as plain text.
  [[nodiscard]] bool isMarkdown() const { return bodyFormat == "markdown"; }

  std::string subject;
  std::string from;
  std::string to;
  std::string cc;
  // Shown as sent.
  std::string date;
  std::string body;
  std::string bodyFormat = "text";
  std::vector<MsgAttachment> attachments;
};

}  // namespace tessarel
