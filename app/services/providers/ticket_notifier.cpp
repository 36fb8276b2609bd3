/*
 * Loads the account's tickets over HTTP and keeps the one shared list in step with creates,
 * updates and attachments. The public methods hand a weak pointer, the ref and their arguments by
 * value to static coroutines, so a running request does not keep the notifier alive. Each
 * coroutine awaits the HTTP client, then the server, and only then reads the list to change it.
 * Publishing needs the notifier still there, while the server work and the caller's ticket go on
 * without it. Files take one path for new and existing tickets: upload, register, append to the
 * ticket, publish.
 */
#include "app/services/providers/ticket_notifier.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "app/services/api/tickets_api.h"
#include "hub/src/cadix_attachment_api.h"
#include "hub/src/cadix_issue_api.h"
#include "platform/async/owned_work.h"
#include "platform/state/async_value.h"
#include "platform/state/provider_container.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "shared/src/storage/file_upload_service.h"

namespace tessarel {

namespace {

using platform::Future;
using Client = std::shared_ptr<HttpClientWrapper>;
using File = std::shared_ptr<AssessmentFile>;
using TicketsValue = platform::AsyncValue<TicketList>;

// The list in force, also the one a loading or failed state still carries; empty without one or after disposal.
TicketList heldTickets(const std::shared_ptr<TicketNotifier>& notifier) {
  if (!notifier || !notifier->mounted()) return {};
  const TicketList* held = notifier->state().value();
  return held ? *held : TicketList{};
}

// The ticket named `name` that the list holds and `known` did not: a create whose answer was lost, landed.
Future<std::optional<LineItem>> findCreated(Client client, std::string name, std::vector<std::string> known) {
  Future<TicketListReply> listing = TicketsApi(std::move(client)).listTickets("findCreatedTicket");
  const TicketListReply reply = co_await listing;
  for (const std::shared_ptr<LineItem>& ticket : reply.tickets) {
    // A ticket of the same name is not enough, as the user may have filed one before. With `known`
    // holding 7 and the server listing 7 and 9 under this name, 7 is passed over and 9 is
    // returned. An entry without an id cannot be told from an older one and is skipped.
    if (!ticket || ticket->name != name || !ticket->id) continue;
    if (std::ranges::find(known, *ticket->id) == known.end()) co_return *ticket;
  }
  co_return std::nullopt;
}

// The register step of one upload: links the stored file to the ticket and keeps the attachment in `kept`.
Future<std::optional<std::string>> registering(Client client, std::string ticketId, Json body,
                                               std::shared_ptr<File> kept) {
  Future<File> linking = cadix::CadixAttachmentApi(std::move(client))
                             .createForIssue(std::move(ticketId), std::move(body), "createTicketAttachment");
  File attachment = co_await linking;
  *kept = attachment;
  // The upload service takes only the id from this step, so the whole attachment travels through
  // `kept` instead.
  co_return attachment ? attachment->id : std::nullopt;
}

// Stores one file by its content hash, links it to the ticket and has it indexed (a failed index only warns).
Future<File> createAttachment(Client client, std::string ticketId, PlatformFile file) {
  // A shared cell, because the callback that fills it is handed to the upload and may not rely on
  // this frame's locals; it starts out null.
  auto kept = std::make_shared<File>();
  RegisterUploadedFile registerFile = [client, ticketId, kept](UploadedFileData data) {
    return registering(client, ticketId, data.registrationBody(), kept);
  };
  Future<std::optional<std::string>> uploading =
      FileUploadService::uploadAndIndexFile(std::nullopt, client, false, std::move(file), std::move(registerFile));
  co_await uploading;
  // The upload can end without an exception and still leave the cell null, when the register step
  // never ran or its reply held no attachment. Callers therefore never receive a null attachment.
  if (!*kept) throw std::runtime_error("Failed to create ticket attachment");
  co_return *kept;
}

void appendAttachment(LineItem& ticket, File attachment) {
  std::vector<File> attachments = ticket.attachments;
  attachments.push_back(std::move(attachment));
  ticket.attachments = std::move(attachments);
}

// A missing and an empty description are treated alike: the key is left out. A related assessment
// without an id still sends its object, with a null id.
Json createBody(const std::string& name, const std::optional<std::string>& description,
                const std::shared_ptr<Assessment>& relatedAssessment) {
  Json body = Json::object();
  body["name"] = name;
  body["lineItemType"] = "BUG";
  if (description && !description->empty()) body["description"] = *description;
  if (relatedAssessment) {
    Json related = Json::object();
    related["id"] = relatedAssessment->id ? Json(*relatedAssessment->id) : Json();
    body["relatedAssessment"] = std::move(related);
  }
  return body;
}

// Makes a list request of its own and reads only the project flag, so it neither needs nor changes
// the list the notifier holds. A failed request fails the future rather than answering false.
Future<bool> checkTicketProject(platform::Ref ref) {
  Future<Client> reading = ref.future(httpClientProvider);
  Client client = co_await reading;
  Future<TicketListReply> checking = TicketsApi(std::move(client)).listTickets("checkTicketProject");
  const TicketListReply reply = co_await checking;
  co_return reply.projectFound;
}

}  // namespace

// The base class is initialized before the member, so the message is built from `fileName` while
// it is still intact; only then is it moved.
TicketAttachmentError::TicketAttachmentError(std::string fileName, const std::string& cause)
    : std::runtime_error(fileName + ": " + cause), fileName_(std::move(fileName)) {}

Future<TicketList> TicketNotifier::build() { return fetch(ref()); }

// Takes no notifier and sets no state, which lets the first load and a refresh share it while each
// handles the outcome its own way.
Future<TicketList> TicketNotifier::fetch(platform::Ref ref) {
  Future<Client> reading = ref.future(httpClientProvider);
  Client client = co_await reading;
  Future<TicketListReply> listing = TicketsApi(std::move(client)).listTickets("listTickets");
  TicketListReply reply = co_await listing;
  co_return std::move(reply.tickets);
}

Future<void> TicketNotifier::refresh() { return refreshing(weak_from_this(), ref()); }

Future<void> TicketNotifier::refreshing(Self self, platform::Ref ref) {
  // The strong pointer lives only for this statement, so it is gone before the load is awaited.
  if (const auto notifier = self.lock()) notifier->setState(TicketsValue::loading());
  Future<TicketList> loading = fetch(ref);
  // Waits for the load and yields its exception, or null on success. The failure thus becomes
  // state instead of leaving this coroutine, and the second await below merely collects the
  // finished value.
  const std::exception_ptr failure = co_await platform::failureOf(loading);
  const auto notifier = self.lock();
  if (!notifier) co_return;
  if (failure) {
    notifier->setState(TicketsValue::error({failure, {}}));
    co_return;
  }
  TicketList loaded = co_await loading;
  notifier->setState(TicketsValue::data(std::move(loaded)));
}

Future<std::shared_ptr<LineItem>> TicketNotifier::createTicket(std::string name, std::optional<std::string> description,
                                                               std::shared_ptr<Assessment> relatedAssessment,
                                                               std::vector<PlatformFile> files) {
  return creating(weak_from_this(), ref(), std::move(name), std::move(description), std::move(relatedAssessment),
                  std::move(files));
}

Future<std::shared_ptr<LineItem>> TicketNotifier::creating(Self self, platform::Ref ref, std::string name,
                                                           std::optional<std::string> description,
                                                           std::shared_ptr<Assessment> relatedAssessment,
                                                           std::vector<PlatformFile> files) {
  Future<Client> reading = ref.future(httpClientProvider);
  const Client client = co_await reading;
  // Collected before the POST goes out: a ticket that turns up afterwards with another id can then
  // be recognized as the one just created.
  std::vector<std::string> known;
  for (const std::shared_ptr<LineItem>& held : heldTickets(self.lock())) {
    if (held && held->id) known.push_back(*held->id);
  }
  // The server may hold it although its answer was lost: the list says, before Create is offered again.
  Future<LineItem> posting =
      foundOutIfLost<LineItem>(TicketsApi(client).createTicket(createBody(name, description, relatedAssessment)),
                               [client, name, known] { return findCreated(client, name, known); });
  LineItem created = co_await posting;
  // This one object is listed, receives the attachments below and is returned, so the caller and
  // the list share it.
  auto ticket = std::make_shared<LineItem>(std::move(created));
  // Listed before its files go up: the ticket exists on the server now, and a failing file must not lead the user
  // to file it a second time.
  if (const auto notifier = self.lock(); notifier && notifier->mounted()) {
    // Read again after the POST, since the list may have changed while it ran.
    TicketList tickets = heldTickets(notifier);
    tickets.push_back(ticket);
    notifier->setState(TicketsValue::data(std::move(tickets)));
  }
  const std::string ticketId = ticket->id.value_or("");
  for (PlatformFile& file : files) {
    // Taken now because the file itself is moved into the upload, and the error below still needs
    // its name.
    const std::string fileName = file.name();
    Future<File> adding = createAttachment(client, ticketId, std::move(file));
    if (const std::exception_ptr failure = co_await platform::failureOf(adding)) {
      // Leaves the loop as well: if the second of three files fails, the first stays linked and
      // the third is never sent.
      throw TicketAttachmentError(fileName, describeException(failure).text);
    }
    File attachment = co_await adding;
    appendAttachment(*ticket, std::move(attachment));
    replaceInList(self, ticket);
  }
  co_return ticket;
}

Future<void> TicketNotifier::updateTicket(std::shared_ptr<LineItem> ticket, Json fields) {
  return updating(weak_from_this(), ref(), std::move(ticket), std::move(fields));
}

Future<void> TicketNotifier::updating(Self self, platform::Ref ref, std::shared_ptr<LineItem> ticket, Json fields) {
  Future<Client> reading = ref.future(httpClientProvider);
  Client client = co_await reading;
  Future<LineItem> putting =
      TicketsApi(std::move(client))
          .updateTicket(ticket->id.value_or(""), cadix::issueUpdateBody(std::move(fields), std::nullopt));
  LineItem reply = co_await putting;
  auto updated = std::make_shared<LineItem>(std::move(reply));
  // The reply goes to two objects. The caller's ticket is merged in place, so views holding it see
  // the new values, while the list gets the separate `updated`. From here on, the two can differ,
  // which `attaching` has to allow for. A failed PUT throws before either is touched.
  ticket->updateFromJson(updated->toJson());
  replaceInList(self, updated);
}

Future<void> TicketNotifier::addAttachment(std::shared_ptr<LineItem> ticket, PlatformFile file) {
  return attaching(weak_from_this(), ref(), std::move(ticket), std::move(file));
}

Future<void> TicketNotifier::attaching(Self self, platform::Ref ref, std::shared_ptr<LineItem> ticket,
                                       PlatformFile file) {
  Future<Client> reading = ref.future(httpClientProvider);
  Client client = co_await reading;
  Future<File> adding = createAttachment(std::move(client), ticket->id.value_or(""), std::move(file));
  File attachment = co_await adding;
  // Done first and whatever became of the notifier, so the caller's ticket has the file even after
  // disposal.
  appendAttachment(*ticket, attachment);
  // An update that ended during the upload listed the reply's record: that one takes the file too, rather than
  // giving way to this older object and losing what came since (a comment added meanwhile).
  const auto notifier = self.lock();
  const TicketList held = heldTickets(notifier);
  const auto listed =
      std::find_if(held.begin(), held.end(), [&](const auto& entry) { return entry->id == ticket->id; });
  // If the caller holds object A and an update has since listed B for the same id, both get the
  // attachment and B stays listed. After disposal `held` is empty, so this branch is not entered
  // and `notifier` is not null inside it.
  if (listed != held.end() && *listed != ticket) {
    appendAttachment(**listed, attachment);
    // The entries are the same pointers as before; the list is set again because one of them
    // changed in place.
    notifier->setState(TicketsValue::data(held));
    co_return;
  }
  replaceInList(self, ticket);
}

void TicketNotifier::replaceInList(const Self& self, const std::shared_ptr<LineItem>& ticket) {
  const auto notifier = self.lock();
  if (!notifier || !notifier->mounted()) return;
  // Nothing is awaited between reading the list and publishing it, so on the main loop no other
  // operation can slip in and have its change overwritten. Without a matching id the list is
  // published as it was; the ticket is not appended.
  TicketList tickets = heldTickets(notifier);
  for (std::shared_ptr<LineItem>& entry : tickets) {
    if (entry->id == ticket->id) entry = ticket;
  }
  notifier->setState(TicketsValue::data(std::move(tickets)));
}

// Without retries a failed first load stays visible as the error state until something such as
// `refresh` loads again.
const platform::AsyncNotifierProvider<TicketNotifier> ticketProvider =
    platform::AsyncNotifierProvider<TicketNotifier>("ticketProvider").noRetry();

const platform::FutureProvider<bool> ticketProjectFoundProvider =
    platform::FutureProvider<bool>("ticketProjectFoundProvider", [](platform::Ref& ref) {
      return checkTicketProject(ref);
    }).noRetry();

}  // namespace tessarel
