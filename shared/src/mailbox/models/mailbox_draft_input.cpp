/*
 * Builds the JSON body of a draft from its record, attachments included. Most keys are written
 * even when their value is empty; the optional references are left out instead.
 */
#include "shared/src/mailbox/models/mailbox_draft_input.h"

namespace tessarel {

Json MailboxDraftAttachment::toJson() const {
  Json json{{"filename", filename}, {"contentBase64", contentBase64}, {"contentType", contentType}};
  if (!assessmentFileId.empty()) json["assessmentFileId"] = assessmentFileId;
  return json;
}

Json MailboxDraftInput::toJson() const {
  // Starts as an array so that a draft without attachments sends [] and not null.
  Json files = Json::array();
  for (const MailboxDraftAttachment& attachment : attachments) files.push_back(attachment.toJson());
  // The reply-to list and the HTML body are never filled in here, whatever the record holds.
  Json json{{"toAddresses", toAddresses},
            {"ccAddresses", ccAddresses},
            {"bccAddresses", bccAddresses},
            {"replyToAddresses", Json::array()},
            {"subject", subject},
            {"bodyText", bodyText},
            {"bodyHtml", ""},
            {"attachments", std::move(files)}};
  // An empty inReplyTo counts as none, whereas sendingIdentityId is tested for presence alone.
  if (!inReplyTo.empty()) json["inReplyTo"] = inReplyTo;
  if (sendingIdentityId) json["sendingIdentityId"] = *sendingIdentityId;
  return json;
}

}  // namespace tessarel
