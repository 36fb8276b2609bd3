/*
 * Decodes the backend's preview of an e-mail message, with its attachments, into plain records.
 * Absent fields get defaults instead of failing: empty texts, size 0, and "text" as the body
 * format, so that a caller always has a format to go by.
 */
#include "app/services/api/msg_preview.h"

#include "app/services/api/api_reply.h"

namespace tessarel {

MsgAttachment MsgAttachment::fromJson(const Json& object) {
  return MsgAttachment{
      .name = readString(object, "name").value_or(""),
      .contentType = readString(object, "contentType").value_or(""),
      .size = readInt(object, "size").value_or(0),
  };
}

MsgPreview MsgPreview::fromJson(const Json& object) {
  MsgPreview preview{
      .subject = readString(object, "subject").value_or(""),
      .from = readString(object, "from").value_or(""),
      .to = readString(object, "to").value_or(""),
      .cc = readString(object, "cc").value_or(""),
      .date = readString(object, "date").value_or(""),
      .body = readString(object, "body").value_or(""),
      .bodyFormat = readString(object, "bodyFormat").value_or("text"),
  };
  // An "attachments" value that is missing or not an array leaves the list empty, and the rest of
  // the preview is still returned.
  const Json* attachments = findValue(object, "attachments");
  if (attachments && attachments->is_array()) {
    for (const Json* element : objectElements(*attachments))
      preview.attachments.push_back(MsgAttachment::fromJson(*element));
  }
  return preview;
}

}  // namespace tessarel
