/*
 * Turns the JSON of an e-mail message into a MsgPreview with its list of MsgAttachment, using two
 * compile-time tables that pair each key with the member it fills. Both fromJson functions hand a
 * default-constructed record and their table to readFields.
 */
#include "shared/src/models/msg_preview.h"

#include "platform/json/json_rules.h"

namespace tessarel {

namespace {

// A key without a row here never reaches the record, so a new member needs a row as well as its
// declaration.
constexpr auto kAttachmentFields =
    recordFields(field("name", &MsgAttachment::name, text), field("contentType", &MsgAttachment::contentType, text),
                 field("size", &MsgAttachment::size, integer));

// Attachments that are no objects are skipped, and a value that is no list gives none.
constexpr auto kPreviewFields = recordFields(
    field("subject", &MsgPreview::subject, text), field("from", &MsgPreview::from, text),
    field("to", &MsgPreview::to, text), field("cc", &MsgPreview::cc, text), field("date", &MsgPreview::date, text),
    field("body", &MsgPreview::body, text), field("bodyFormat", &MsgPreview::bodyFormat, text.orElse("text")),
    field("attachments", &MsgPreview::attachments, objectEntriesIfList<MsgAttachment>));

}  // namespace

MsgAttachment MsgAttachment::fromJson(const Json& object) {
  MsgAttachment attachment;
  readFields<kAttachmentFields>(attachment, object);
  return attachment;
}

MsgPreview MsgPreview::fromJson(const Json& object) {
  MsgPreview preview;
  readFields<kPreviewFields>(preview, object);
  return preview;
}

}  // namespace tessarel
