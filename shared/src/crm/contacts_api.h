#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/async/future.h"
#include "platform/json/json_reader.h"
#include "shared/src/crm/contact.h"
#include "shared/src/crm/contact_funnel.h"
#include "shared/src/crm/contact_page.h"
#include "shared/src/crm/contact_quote_history.h"
#include "shared/src/crm/contacts_filters.h"
#include "shared/src/models/product.h"
#include "shared/src/utils/date_time.h"

namespace tessarel {

class HttpClientWrapper;

// One page of the rates the backend attributes to a supplier contact.
struct ContactRatesPage {
  std::vector<Product> rates;
  std::int64_t total = 0;
};
inline constexpr std::int64_t kContactRatesPageSize = 50;

// The REST client of the CRM: every call goes under "/go-api/marketing" through the one authenticated client, with
// its default retries and time-out, and every reply is checked before it is read (contact_reply_checks.h); creates
// and updates also confirm that the stored contact echoes what was sent (contact_write_confirmation.h).
//
// Failures: an argument refused before anything is sent is a platform::ArgumentError (a blank id is "id is
// required"); a status outside 2xx is the HTTP client's ApiError; a 2xx body that refuses ("success": false, an
// "error") is a RefusedError with its text; a create, an update or a follow-up whose answer was lost is a
// NotConfirmedError (write_outcome.h), which findWrittenContact and findLoggedFollowUp find out; a body that is no
// JSON, and a reply that fails a check, a FormatError naming the operation; a checked reply can still fail to read
// (JsonTypeError, DateFormatError). Nothing is caught or kept here. Ids go into the path percent-encoded as one
// segment, so plain ids and UUIDs are sent as they are. Main loop only.
class ContactsApi {
 public:
  explicit ContactsApi(std::shared_ptr<HttpClientWrapper> client) : client_(std::move(client)) {}

  // GET "/contacts" with the filter's query, operation "listContacts".
  [[nodiscard]] platform::Future<ContactPage> listContacts(ContactsFilters filters) const;
  // GET "/contacts/<id>", operation "getContact"; the contact must carry that id.
  [[nodiscard]] platform::Future<Contact> getContact(std::string id) const;
  // GET "/contacts/funnel", operation "getContactFunnel".
  [[nodiscard]] platform::Future<ContactFunnel> getContactFunnel() const;
  // GET "/contact-tags", operation "getOwnerContactTags"; a reply that is no object is a JsonTypeError.
  [[nodiscard]] platform::Future<OwnerContactTags> getOwnerContactTags() const;
  // POST "/contacts" with the normalised payload, operation "createContact". A payload whose "displayName" is
  // blank in its text form is refused ("displayName is required"); the name is sent untrimmed.
  [[nodiscard]] platform::Future<Contact> createContact(Json payload) const;
  // PATCH "/contacts/<id>" with the normalised payload, operation "updateContact".
  [[nodiscard]] platform::Future<Contact> updateContact(std::string id, Json payload) const;
  // POST "/contacts/<id>/log-followup", operation "logContactFollowUp": {"note"} when given and not empty, then
  // {"clearFollowUp": true}, or else {"nextFollowUpAt"} in UTC when given. Both options at once are refused with
  // std::invalid_argument "Cannot set both nextFollowUpAt and clearFollowUp=true".
  [[nodiscard]] platform::Future<Contact> logContactFollowUp(std::string id, bool clearFollowUp,
                                                             std::optional<DateTime> nextFollowUpAt,
                                                             std::optional<std::string> note) const;
  // DELETE "/contacts/<id>", operation "deleteContact"; the reply must confirm that contact's deletion.
  [[nodiscard]] platform::Future<void> deleteContact(std::string id) const;

  // After a create (no id) or an update whose answer was lost: the stored contact when it holds what `payload`
  // asked for, else none. An update reads that contact; a create looks through the first pages of the list.
  [[nodiscard]] platform::Future<std::optional<Contact>> findWrittenContact(std::optional<std::string> id,
                                                                            Json payload) const;
  // After a follow-up whose answer was lost: the contact when its next follow-up is what was asked for, else none.
  [[nodiscard]] platform::Future<std::optional<Contact>> findLoggedFollowUp(
      std::string id, bool clearFollowUp, std::optional<DateTime> nextFollowUpAt) const;

  // GET "/contacts/<id>/rates" with "offset", "limit" 50, "sort_by", "sort_dir" and "q" (the trimmed search, only
  // when not empty), operation "getContactRates". The reply must be an object; "products" entries that are no
  // objects are skipped; "total" must be an integer, the count of rates read when absent. A blank id is
  // "contactId is required".
  [[nodiscard]] platform::Future<ContactRatesPage> getContactRates(std::string contactId, std::int64_t offset,
                                                                   std::optional<std::string> search, bool ascending,
                                                                   std::string sortBy) const;

  // GET "/contacts/<id>/contractor-quotes", operation "getContactContractorQuotes". The reply must be an object;
  // every "quotes" entry (absent: none) must be an object and becomes one entry, in reply order. A blank id is
  // "contactId is required".
  [[nodiscard]] platform::Future<std::vector<ContactQuoteHistoryEntry>> getContactContractorQuotes(
      std::string contactId) const;

  // The route-id check the calls run before sending: `value` trimmed, or an ArgumentError "<name> is required"
  // with the untrimmed value when that is empty.
  [[nodiscard]] static std::string requiredRouteId(const std::string& value, const std::string& name);

 private:
  std::shared_ptr<HttpClientWrapper> client_;
};

}  // namespace tessarel
