#pragma once

#include <optional>
#include <string>

#include "platform/json/json_reader.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// What a customer quote reply gives: a status and a body, or nothing found (no body).
struct CustomerQuoteReply {
  unsigned status = 200;
  std::optional<Json> body;
};

// The customer quotes of the "customerQuotes" collection and the projects of "linkedProjects", as the backend
// drives them: a send issues the link (this backend has no mailbox, so a send by the server's e-mail answers
// "emailError" with the code "no_send_from_address"), a revision copies the scope into revision n + 1 and
// supersedes the quote, a cancel disables the link. A quote holds copies of its line items, taken when it is created
// or revised, so a sent quote shows what was sent. Main loop only.
class CustomerQuoteReplies {
 public:
  explicit CustomerQuoteReplies(SeedStore& store) : store_(store) {}

  // POST /go-api/assessments/:id/customer-quotes: a DRAFT of the body's title, customer and ids; {"uid"}.
  CustomerQuoteReply create(const std::string& assessmentId, const Json& body);
  // POST /go-api/customer-quotes/:id/send, /resend, /revise, /cancel; `body` is the send's {"delivery"}.
  CustomerQuoteReply act(const std::string& action, const std::string& quoteId, const Json& body);
  // GET and POST /go-api/assessments/:id/project.
  CustomerQuoteReply project(const std::string& assessmentId);
  CustomerQuoteReply createProject(const std::string& assessmentId);

 private:
  CustomerQuoteReply send(const std::string& quoteId, const Json& body);
  CustomerQuoteReply revise(const std::string& quoteId);

  SeedStore& store_;
};

}  // namespace tessarel::devbackend
