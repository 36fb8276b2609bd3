#pragma once

#include <string>

#include "platform/json/json_reader.h"
#include "tools/dev_backend/customer_quote_replies.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The contractor quote requests of the "quoteRequests" collection and their contractors' answers in
// "contractorQuotes", as the backend drives them: contractors are added from the CRM's "contacts" or by hand, an
// invitation by e-mail answers "no_send_from_address" (this backend has no mailbox), and applying a submitted quote
// re-prices the request's line items with the contractor's unit prices. Main loop only.
class QuoteRequestReplies {
 public:
  explicit QuoteRequestReplies(SeedStore& store) : store_(store) {}

  // `action` is the route's "quoteRequest": "list", "contractorQuotes" and "create" take an assessment id; "detail",
  // "close", "delete", "attachments" and "batch" a request id; "updateContractor", "remove", "apply", "resend",
  // "inviteLink" and "inviteMessage" a contractor quote id.
  CustomerQuoteReply reply(const std::string& action, const std::string& id, const Json& body);

 private:
  CustomerQuoteReply list(const std::string& assessmentId);
  CustomerQuoteReply contractorQuotes(const std::string& assessmentId);
  CustomerQuoteReply create(const std::string& assessmentId, const Json& body);
  CustomerQuoteReply batch(const std::string& requestId, const Json& body);
  CustomerQuoteReply updateContractor(const std::string& quoteId, const Json& body);
  CustomerQuoteReply apply(const std::string& quoteId);

  SeedStore& store_;
};

}  // namespace tessarel::devbackend
