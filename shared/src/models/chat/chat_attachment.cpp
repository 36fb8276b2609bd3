/*
 * Writes an attachment as JSON through one table of key, member and rule; a new member reaches the
 * output only with a row there.
 */
#include "shared/src/models/chat/chat_attachment.h"

#include "shared/src/models/record_fields.h"

namespace tessarel {

namespace {

// Written only, every field always.
constexpr auto kChatAttachmentFields =
    recordFields(field("uid", &ChatAttachment::uid, text), field("name", &ChatAttachment::name, text),
                 field("isImage", &ChatAttachment::isImage, flag));

}  // namespace

Json ChatAttachment::toJson() const { return writeFields<kChatAttachmentFields>(*this); }

}  // namespace tessarel
