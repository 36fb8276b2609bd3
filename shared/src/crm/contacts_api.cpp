/*
 * Sends the contact requests and turns their replies into records. The public methods hand the
 * shared client and their arguments by value to coroutines in the unnamed namespace, so a request
 * in flight does not depend on the ContactsApi object or on the caller's variables. A coroutine
 * checks its arguments, sends, awaits and parses the reply, and verifies its shape before it reads
 * a record from it. Creating, updating and logging a follow-up also compare the stored contact
 * with what was sent. The two find functions repeat that comparison on freshly read contacts, to
 * tell whether an earlier write is stored.
 */
#include "shared/src/crm/contacts_api.h"

#include <stdexcept>
#include <utility>

#include "platform/json/format_error.h"

#include "platform/async/worker.h"
#include "platform/http/argument_error.h"
#include "platform/http/url_encoding.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/required_argument.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/crm/contact_reply_checks.h"
#include "shared/src/crm/contact_write_confirmation.h"
#include "shared/src/utils/json_text_form.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

using Client = std::shared_ptr<HttpClientWrapper>;

// `path` is joined as it stands: it must begin with a slash, and an id within it must already be
// encoded, which contactPath does.
std::string marketingUrl(const std::string& path, const platform::FormFields& query = {}) {
  return goApiUrl("/go-api/marketing" + path + platform::queryString(query));
}

// The id is encoded so that it stays one path segment; a raw "a/b" would address a different
// route.
std::string contactPath(const std::string& id) { return "/contacts/" + platform::encodePathSegment(id); }

platform::Future<ContactPage> listing(Client client, ContactsFilters filters) {
  const std::string url = marketingUrl("/contacts", filters.toQueryParams());
  platform::Future<HttpResponse> getting = client->get(url, "listContacts");
  HttpResponse response = co_await std::move(getting);
  // A page can run to megabytes: it is parsed and read into its records on the worker pool, not on the loop that
  // draws.
  platform::Future<ContactPage> decoding = platform::runOnWorker(
      [](HttpResponse got) {
        const std::optional<Json> reply = got.json();
        // The text goes before the records are made from its tree, so that the page is never held three times.
        { const HttpResponse text = std::move(got); }
        // This has to come before the dereference below: an empty body gives no reply at all, and
        // the check raises a FormatError for it.
        requireContactPage(reply);
        return ContactPage::fromJson(*reply);
      },
      std::move(response));
  co_return co_await std::move(decoding);
}

platform::Future<Contact> reading(Client client, std::string id) {
  const std::string routeId = ContactsApi::requiredRouteId(id, "id");
  platform::Future<HttpResponse> getting = client->get(marketingUrl(contactPath(routeId)), "getContact");
  const HttpResponse response = co_await getting;
  // `reply` is a named local because requireContactEnvelope returns a reference into it, which
  // must stay valid until the record has been read.
  const std::optional<Json> reply = response.json();
  // Passing the requested id makes a reply about another contact fail, even when that contact is
  // valid in itself.
  co_return Contact::fromJson(requireContactEnvelope(reply, "getContact", routeId));
}

platform::Future<ContactFunnel> readingFunnel(Client client) {
  platform::Future<HttpResponse> getting = client->get(marketingUrl("/contacts/funnel"), "getContactFunnel");
  const HttpResponse response = co_await getting;
  const std::optional<Json> reply = response.json();
  // Also covers the empty body, so the dereference that follows has a value.
  requireContactFunnel(reply);
  co_return ContactFunnel::fromJson(*reply);
}

platform::Future<OwnerContactTags> readingTags(Client client) {
  platform::Future<HttpResponse> getting = client->get(marketingUrl("/contact-tags"), "getOwnerContactTags");
  const HttpResponse response = co_await getting;
  const std::optional<Json> reply = response.json();
  // An empty body is turned into JSON null, so that expectObject judges it like any other reply
  // that is no object. The temporary lives until the end of this statement, long enough for
  // fromJson to read it.
  co_return OwnerContactTags::fromJson(expectObject(reply ? *reply : Json(), "getOwnerContactTags"));
}

platform::Future<Contact> creating(Client client, Json payload) {
  const Json* name = findValue(payload, "displayName");
  // The text form serves both the blank test and the error, where a missing name is shown as
  // "null". That is why the condition below tests the pointer as well: the text "null" is not
  // blank.
  const std::string nameText = name ? jsonTextForm(*name) : "null";
  if (name == nullptr || trimText(nameText).empty()) {
    throw platform::ArgumentError(nameText, "displayName", "displayName is required");
  }
  // Moving the payload leaves `name` dangling, so it must not be used from here on. `body` is kept
  // for the whole call because it is both what is sent and what the reply is compared with.
  const Json body = normalizedContactPayload(std::move(payload));
  platform::Future<HttpResponse> posting = confirmedOrNot(
      client->post(marketingUrl("/contacts"), body, "createContact"), "Adding the contact was not confirmed");
  const HttpResponse response = co_await posting;
  const std::optional<Json> reply = response.json();
  // Runs before the envelope check: a reply that states a refusal should surface as that, not as a
  // missing contact. An empty body skips this step and fails in the next one.
  if (reply) acceptedOrRefused(*reply, "The contact was not added.");
  // The id of a new contact is not known in advance, so none is expected; the contact still has to
  // be valid.
  const Json& contact = requireContactEnvelope(reply, "createContact", std::nullopt);
  // A failure here comes after the backend has answered with a stored contact. It does not mean
  // that nothing was added, and creating again could add the contact twice.
  requireContactConfirmation(contact, body, "createContact");
  co_return Contact::fromJson(contact);
}

// Follows the same steps as creating, with two differences: the reply must carry the id that was
// asked for, and no "displayName" is demanded, so the payload may hold just the keys to change.
platform::Future<Contact> updating(Client client, std::string id, Json payload) {
  const std::string routeId = ContactsApi::requiredRouteId(id, "id");
  const Json body = normalizedContactPayload(std::move(payload));
  platform::Future<HttpResponse> patching = confirmedOrNot(
      client->patch(marketingUrl(contactPath(routeId)), body, "updateContact"), "Saving the contact was not confirmed");
  const HttpResponse response = co_await patching;
  const std::optional<Json> reply = response.json();
  if (reply) acceptedOrRefused(*reply, "The contact was not saved.");
  const Json& contact = requireContactEnvelope(reply, "updateContact", routeId);
  // Compared with the normalised body and not with the caller's spelling, since the body is what
  // the backend received.
  requireContactConfirmation(contact, body, "updateContact");
  co_return Contact::fromJson(contact);
}

platform::Future<Contact> loggingFollowUp(Client client, std::string id, bool clearFollowUp,
                                          std::optional<DateTime> nextFollowUpAt, std::optional<std::string> note) {
  const std::string routeId = ContactsApi::requiredRouteId(id, "id");
  if (clearFollowUp && nextFollowUpAt) {
    // A refusal of the combination, not of one argument: it names none.
    throw std::invalid_argument("Cannot set both nextFollowUpAt and clearFollowUp=true");
  }
  Json body = Json::object();
  // An empty note is left out of the body, while a note made of spaces is sent as it stands.
  if (note && !note->empty()) body["note"] = *note;
  // The refusal above guarantees that at most one of the two keys is sent.
  if (clearFollowUp) {
    body["clearFollowUp"] = true;
  } else if (nextFollowUpAt) {
    // Sent in UTC. The confirmation below compares instants, so the reply may write the same
    // moment with another offset.
    body["nextFollowUpAt"] = nextFollowUpAt->toIso8601Utc();
  }
  platform::Future<HttpResponse> posting =
      confirmedOrNot(client->post(marketingUrl(contactPath(routeId) + "/log-followup"), body, "logContactFollowUp"),
                     "Logging the follow-up was not confirmed");
  const HttpResponse response = co_await posting;
  const std::optional<Json> reply = response.json();
  if (reply) acceptedOrRefused(*reply, "The follow-up was not logged.");
  const Json& contact = requireContactEnvelope(reply, "logContactFollowUp", routeId);
  // Covers the follow-up date alone; the note is not compared with the reply.
  requireFollowUpConfirmation(contact, clearFollowUp, nextFollowUpAt);
  co_return Contact::fromJson(contact);
}

platform::Future<void> deleting(Client client, std::string id) {
  const std::string routeId = ContactsApi::requiredRouteId(id, "id");
  platform::Future<HttpResponse> sending =
      client->delete_(marketingUrl(contactPath(routeId)), std::nullopt, "deleteContact");
  const HttpResponse response = co_await sending;
  const std::optional<Json> reply = response.json();
  if (reply) acceptedOrRefused(*reply, "The contact was not deleted.");
  // An empty body gets past the refusal check above and fails here, so a deletion counts as done
  // only when the reply names this id and says so.
  requireDeleteConfirmation(reply, routeId);
}

// Whether `contact` holds what the normalised `body` asked for.
bool holdsWritten(const Json& contact, const Json& body) {
  // Turns the throwing check into a yes or no. Only FormatError is taken as "no"; any other
  // exception passes through to the caller.
  try {
    requireContactConfirmation(contact, body, "findWrittenContact");
    return true;
  } catch (const FormatError&) {
    return false;
  }
}

// The pages a look for a created contact reads at most.
constexpr int kFindPages = 10;

platform::Future<std::optional<Contact>> findingWritten(Client client, std::optional<std::string> id, Json payload) {
  // Normalised in the same way as for the write, so that the stored contacts are compared with
  // what was really sent. A payload that normalisation refuses raises here too, before any
  // request.
  const Json body = normalizedContactPayload(std::move(payload));
  // With an id a single contact is read. None means that it was read and does not hold the values;
  // a failed request or an invalid reply raises instead, so the caller can tell "not stored" from
  // "not known".
  if (id) {
    const std::string routeId = ContactsApi::requiredRouteId(*id, "id");
    platform::Future<HttpResponse> getting = client->get(marketingUrl(contactPath(routeId)), "getContact");
    const HttpResponse response = co_await getting;
    const std::optional<Json> reply = response.json();
    const Json& contact = requireContactEnvelope(reply, "getContact", routeId);
    if (!holdsWritten(contact, body)) co_return std::nullopt;
    co_return Contact::fromJson(contact);
  }
  ContactsFilters filters;
  for (int page = 0; page < kFindPages; ++page) {
    // The offset advances by whole pages: with a limit of 50 the pages start at 0, 50, 100 and so
    // on.
    filters.offset = page * filters.limit;
    platform::Future<HttpResponse> getting =
        client->get(marketingUrl("/contacts", filters.toQueryParams()), "listContacts");
    const HttpResponse response = co_await getting;
    const std::optional<Json> reply = response.json();
    requireContactPage(reply);
    // requireContactPage has just established that "items" is a list, so the pointer is not null.
    const Json* items = readArray(*reply, "items");
    for (const Json& item : *items) {
      // The match rests on the submitted values, not on an id, and the first contact that holds
      // them all is returned.
      if (holdsWritten(item, body)) co_return Contact::fromJson(item);
    }
    // A page shorter than the limit is the last one. When the last page is exactly full, one more
    // request is made and its empty page ends the loop. The cast avoids comparing an unsigned size
    // with a signed limit.
    if (static_cast<std::int64_t>(items->size()) < filters.limit) break;
  }
  // After the full number of pages this means "not among the contacts looked at", at most
  // kFindPages times the limit, and not that no such contact exists.
  co_return std::nullopt;
}

platform::Future<std::optional<Contact>> findingFollowUp(Client client, std::string id, bool clearFollowUp,
                                                         std::optional<DateTime> nextFollowUpAt) {
  const std::string routeId = ContactsApi::requiredRouteId(id, "id");
  platform::Future<HttpResponse> getting = client->get(marketingUrl(contactPath(routeId)), "getContact");
  const HttpResponse response = co_await getting;
  const std::optional<Json> reply = response.json();
  const Json& contact = requireContactEnvelope(reply, "getContact", routeId);
  // The envelope check stays outside the try block on purpose of meaning: an invalid reply raises,
  // while a valid contact with another follow-up date gives none.
  try {
    requireFollowUpConfirmation(contact, clearFollowUp, nextFollowUpAt);
  } catch (const FormatError&) {
    co_return std::nullopt;
  }
  co_return Contact::fromJson(contact);
}

platform::Future<ContactRatesPage> readingRates(Client client, std::string contactId, std::int64_t offset,
                                                std::optional<std::string> search, bool ascending, std::string sortBy) {
  const std::string routeId = ContactsApi::requiredRouteId(contactId, "contactId");
  platform::FormFields query{{"offset", std::to_string(offset)},
                             {"limit", std::to_string(kContactRatesPageSize)},
                             {"sort_by", sortBy},
                             {"sort_dir", ascending ? "asc" : "desc"}};
  const std::string q = search ? std::string(trimText(*search)) : std::string();
  // A missing or blank search sends no "q" at all; otherwise the trimmed text is sent.
  if (!q.empty()) query.emplace_back("q", q);
  platform::Future<HttpResponse> getting =
      client->get(marketingUrl(contactPath(routeId) + "/rates", query), "getContactRates");
  const HttpResponse response = co_await getting;
  const std::optional<Json> reply = response.json();
  // `body` is named because `object` is read further down; a temporary handed to expectObject
  // would be gone after that statement.
  const Json body = reply ? *reply : Json();
  const Json& object = expectObject(body, "getContactRates");
  ContactRatesPage page;
  if (const Json* products = readArray(object, "products")) {
    for (const Json& entry : *products) {
      // An entry that is no object is skipped, so a page can hold fewer records than the reply has
      // entries.
      if (entry.is_object()) page.rates.push_back(Product::fromJson(entry));
    }
  }
  // Without a readable total, the number of records read from this page stands in. Three entries
  // of which one is null give a total of 2.
  page.total = readInt(object, "total").value_or(static_cast<std::int64_t>(page.rates.size()));
  co_return page;
}

platform::Future<std::vector<ContactQuoteHistoryEntry>> readingContractorQuotes(Client client, std::string contactId) {
  const std::string routeId = ContactsApi::requiredRouteId(contactId, "contactId");
  platform::Future<HttpResponse> getting =
      client->get(marketingUrl(contactPath(routeId) + "/contractor-quotes"), "getContactContractorQuotes");
  const HttpResponse response = co_await getting;
  const std::optional<Json> reply = response.json();
  const Json body = reply ? *reply : Json();
  const Json& object = expectObject(body, "getContactContractorQuotes");
  std::vector<ContactQuoteHistoryEntry> quotes;
  if (const Json* entries = readArray(object, "quotes")) {
    // Unlike the rates, no entry is skipped here: each one goes through expectObject before it is
    // read. A reply without "quotes" gives an empty list.
    for (const Json& entry : *entries)
      quotes.push_back(ContactQuoteHistoryEntry::fromJson(expectObject(entry, "quotes")));
  }
  co_return quotes;
}

}  // namespace

platform::Future<std::vector<ContactQuoteHistoryEntry>> ContactsApi::getContactContractorQuotes(
    std::string contactId) const {
  return readingContractorQuotes(client_, std::move(contactId));
}

platform::Future<ContactRatesPage> ContactsApi::getContactRates(std::string contactId, std::int64_t offset,
                                                                std::optional<std::string> search, bool ascending,
                                                                std::string sortBy) const {
  return readingRates(client_, std::move(contactId), offset, std::move(search), ascending, std::move(sortBy));
}

// `name` is the parameter's name as the public method spells it, "id" or "contactId", so that an
// error points at the caller's own argument.
std::string ContactsApi::requiredRouteId(const std::string& value, const std::string& name) {
  return requiredArgument(value, name);
}

platform::Future<ContactPage> ContactsApi::listContacts(ContactsFilters filters) const {
  return listing(client_, std::move(filters));
}

platform::Future<Contact> ContactsApi::getContact(std::string id) const { return reading(client_, std::move(id)); }

platform::Future<ContactFunnel> ContactsApi::getContactFunnel() const { return readingFunnel(client_); }

platform::Future<OwnerContactTags> ContactsApi::getOwnerContactTags() const { return readingTags(client_); }

platform::Future<Contact> ContactsApi::createContact(Json payload) const {
  return creating(client_, std::move(payload));
}

platform::Future<Contact> ContactsApi::updateContact(std::string id, Json payload) const {
  return updating(client_, std::move(id), std::move(payload));
}

platform::Future<Contact> ContactsApi::logContactFollowUp(std::string id, bool clearFollowUp,
                                                          std::optional<DateTime> nextFollowUpAt,
                                                          std::optional<std::string> note) const {
  return loggingFollowUp(client_, std::move(id), clearFollowUp, nextFollowUpAt, std::move(note));
}

platform::Future<void> ContactsApi::deleteContact(std::string id) const { return deleting(client_, std::move(id)); }

// Meant to be given the payload of the earlier write: with the id after an update, and without one
// after a create, where the listing is searched page by page.
platform::Future<std::optional<Contact>> ContactsApi::findWrittenContact(std::optional<std::string> id,
                                                                         Json payload) const {
  return findingWritten(client_, std::move(id), std::move(payload));
}

// Takes the same date and clear flag as logContactFollowUp. The note is not a parameter, so a
// result says nothing about whether the note was stored.
platform::Future<std::optional<Contact>> ContactsApi::findLoggedFollowUp(std::string id, bool clearFollowUp,
                                                                         std::optional<DateTime> nextFollowUpAt) const {
  return findingFollowUp(client_, std::move(id), clearFollowUp, nextFollowUpAt);
}

}  // namespace tessarel
