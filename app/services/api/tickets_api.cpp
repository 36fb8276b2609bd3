/*
 * Each method starts one request and passes the pending response to a converter: `listOf` for the
 * list, `recordReply` for a single ticket. The two writes go through `confirmedOrNot` and then
 * `unlessRefused` before the reply is decoded. The client is used only to start the request, so
 * `listOf` needs nothing from the TicketsApi object.
 */
#include "app/services/api/tickets_api.h"

#include <utility>

#include "platform/http/url_encoding.h"
#include "shared/src/api/api_reply.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/models/line_item.h"

namespace tessarel {
namespace {

constexpr const char* kTicketsPath = "/go-api/tickets";

platform::Future<TicketListReply> listOf(platform::Future<HttpResponse> sending) {
  const HttpResponse response = co_await sending;
  const Json reply = replyObject(response, "tickets reply");
  TicketListReply list;
  const Json* found = findValue(reply, "projectFound");
  // The type test must come first, because get<bool>() throws on any other JSON type; the string
  // "true" or the number 1 therefore counts as false.
  list.projectFound = found && found->is_boolean() && found->get<bool>();
  if (const Json* tickets = readArray(reply, "tickets")) list.tickets = decodeStrictList<LineItem>(*tickets, "ticket");
  co_return list;
}

}  // namespace

TicketsApi::TicketsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

platform::Future<TicketListReply> TicketsApi::listTickets(std::string operationName) const {
  return listOf(client_->get(goApiUrl(kTicketsPath), std::move(operationName)));
}

platform::Future<LineItem> TicketsApi::createTicket(Json body) const {
  return recordReply<LineItem>(
      unlessRefused(confirmedOrNot(client_->post(goApiUrl(kTicketsPath), std::move(body), "createTicket"),
                                   "Creating the ticket was not confirmed")));
}

platform::Future<LineItem> TicketsApi::updateTicket(std::string ticketId, Json body) const {
  // put takes the operation name before the body, the reverse of post above.
  return recordReply<LineItem>(unlessRefused(
      confirmedOrNot(client_->put(goApiUrl(std::string(kTicketsPath) + "/" + platform::encodePathSegment(ticketId)),
                                  "updateTicket", std::move(body)),
                     "Saving the ticket was not confirmed")));
}

}  // namespace tessarel
