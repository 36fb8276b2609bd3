#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel {

// One file attached to a draft: a file from the user's disk travels inline (contentBase64, standard Base64 with
// padding) and a file of the library by reference (assessmentFileId); the other content field stays empty.
struct MailboxDraftAttachment {
  // "filename", "contentBase64", "contentType" always, then "assessmentFileId" when it is not empty.
  [[nodiscard]] Json toJson() const;

  std::string filename;
  std::string contentBase64;
  std::string contentType;
  std::string assessmentFileId;
};

// What a draft is created or updated with.
struct MailboxDraftInput {
  // The keys in this order: "toAddresses", "ccAddresses", "bccAddresses", "replyToAddresses" (always []),
  // "subject", "bodyText", "bodyHtml" (always ""), "attachments", then "inReplyTo" when it is not empty and
  // "sendingIdentityId" when it is set, even to "".
  [[nodiscard]] Json toJson() const;

  std::vector<std::string> toAddresses;
  std::vector<std::string> ccAddresses;
  std::vector<std::string> bccAddresses;
  std::vector<std::string> replyToAddresses;  // never filled in
  std::string subject;
  std::string bodyText;
  std::string bodyHtml;  // never filled in
  std::vector<MailboxDraftAttachment> attachments;
  std::string inReplyTo;  // messageId of the message answered
  // The sending identity's id; "" when the inbound address itself sends; none when no sender was chosen.
  std::optional<std::string> sendingIdentityId;
};

}  // namespace tessarel
