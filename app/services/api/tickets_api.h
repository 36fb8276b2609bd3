#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"

namespace tessarel {

class HttpClientWrapper;
class LineItem;

// What "/go-api/tickets" answers to a GET: whether the account has a ticket project, and its tickets.
struct TicketListReply {
  bool projectFound = false;
  std::vector<std::shared_ptr<LineItem>> tickets;
};

// The support tickets of the signed-in account ("/go-api/tickets"), ids as one encoded segment. Holds only the HTTP
// client; failures are the client's errors unchanged, a reply that is not the expected JSON the reader's
// (JsonTypeError). Main loop only.
class TicketsApi {
 public:
  explicit TicketsApi(std::shared_ptr<HttpClientWrapper> client);

  // GET under the given operation name ("listTickets" or "checkTicketProject"). The reply must be an object;
  // "tickets" absent or null is no ticket, otherwise an array of objects in order; "projectFound" true only when
  // it is the boolean true.
  [[nodiscard]] platform::Future<TicketListReply> listTickets(std::string operationName) const;
  // POST "createTicket" of `body` as given: the created ticket.
  [[nodiscard]] platform::Future<LineItem> createTicket(Json body) const;
  // PUT "updateTicket" of `body` to "/go-api/tickets/{id}": the updated ticket.
  [[nodiscard]] platform::Future<LineItem> updateTicket(std::string ticketId, Json body) const;

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
