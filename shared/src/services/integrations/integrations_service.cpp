/*
 * Carries out the calls to the integrations API: listing and changing integrations, testing a
 * connection, exporting assessments, and looking up or creating records in Fergus. A service
 * method builds the URL, takes the start time and starts a coroutine, which logs, sends through
 * integrationsExchange(), reads the reply and logs the result. Calls are handed to
 * recordedApiCall(), except the connection test, which reports its own failure and answers false.
 * The coroutines take their arguments by value because they outlive the method that started them.
 * The calls share only the HTTP client, which the provider awaits before it makes the service.
 */
#include "shared/src/services/integrations/integrations_service.h"

#include <chrono>
#include <exception>
#include <utility>

#include "platform/async/cancellation.h"
#include "platform/async/clock.h"
#include "platform/async/owned_work.h"
#include "platform/http/url_encoding.h"
#include "platform/json/format_error.h"
#include "shared/src/api/centralized_error_handler.h"
#include "shared/src/api/go_api_url.h"
#include "shared/src/api/http_client_controller.h"
#include "shared/src/api/http_client_wrapper.h"
#include "shared/src/api/recorded_api_call.h"
#include "shared/src/api/write_outcome.h"
#include "shared/src/logging/log_utils.h"
#include "shared/src/logging/string_logging_extension.h"
#include "shared/src/models/integrations/generic_integration_settings.h"

namespace tessarel {

namespace {

using IntegrationsClient = std::shared_ptr<HttpClientWrapper>;
using CallStart = platform::Clock::TimePoint;
using SettingsList = std::vector<std::shared_ptr<const IntegrationSettings>>;
using ExportAnswer = std::shared_ptr<const ExportResponse>;

// Creating, updating, deleting, testing, the lookups and the new records are tied to this id;
// listing instances, disabling and exporting take the id from the caller.
constexpr const char* kFergusId = "fergus";

// Start and end times must come from this same clock, or the differences logged as durations mean
// nothing.
CallStart integrationsNow() { return platform::Clock::current().now(); }

// Whole milliseconds as bare digits, the rest cut off: 1999 microseconds give "1".
std::string integrationsMillis(CallStart start) {
  return std::to_string(std::chrono::duration_cast<std::chrono::milliseconds>(integrationsNow() - start).count());
}

// "/go-api/integrations" followed by each segment, percent-encoded, after a "/".
std::string integrationsUrl(std::initializer_list<std::string_view> segments) {
  // {"fergus", "test"} gives "/go-api/integrations/fergus/test", and an empty list gives the bare
  // path. A query has to be added to the finished URL, since passing it as a segment would encode
  // it.
  std::string path = "/go-api/integrations";
  for (std::string_view segment : segments) path += "/" + platform::encodePathSegment(std::string(segment));
  return goApiUrl(path);
}

// Treats an absent text and an empty one alike, so that neither puts an empty parameter into a
// query.
bool givenText(const std::optional<std::string>& text) { return text && !text->empty(); }

// Builds the query of one lookup page. The search "smith" at offset 0 without an instance gives
// "?search=smith&limit=N&offset=0", where N is kLookupPageSize.
std::string lookupQuery(const std::optional<std::string>& search, std::int64_t offset,
                        const std::optional<std::string>& instanceId) {
  std::string query = "?";
  // The "&" can stand at the end here because "limit" follows in every case.
  if (givenText(search)) query += "search=" + platform::encodeQueryValue(*search) + "&";
  query += "limit=" + std::to_string(IntegrationsService::kLookupPageSize) + "&offset=" + std::to_string(offset);
  if (givenText(instanceId)) query += "&instanceId=" + platform::encodeQueryValue(*instanceId);
  return query;
}

// Empty without an instance, so the URL it is added to stays without a "?".
std::string createQuery(const std::optional<std::string>& instanceId) {
  return givenText(instanceId) ? "?instanceId=" + platform::encodeQueryValue(*instanceId) : std::string();
}

// Sends one request with the method's client call and the client's default retries and time-out.
platform::Future<HttpResponse> sendIntegrationsRequest(const IntegrationsClient& client, std::string_view method,
                                                       const std::string& url, std::optional<Json> body,
                                                       const char* operation) {
  // The client's calls take their arguments in different orders: put() wants the operation before
  // the body, post() and delete_() after it. A GET drops the body, and any method other than the
  // three named goes out as DELETE.
  if (method == "GET") return client->get(url, operation);
  if (method == "POST") return client->post(url, std::move(body), operation);
  if (method == "PUT") return client->put(url, operation, std::move(body));
  return client->delete_(url, std::move(body), operation);
}

// The call's answer, logged with LogUtils::logApiCall; every 2xx is the answer. A POST whose answer was lost is
// not confirmed, as `notConfirmed` says.
platform::Future<HttpResponse> integrationsExchange(
    IntegrationsClient client, std::string method, std::string url, std::optional<Json> body, const char* operation,
    CallStart start, std::string notConfirmed = "Saving the integration was not confirmed") {
  // `url` and `method` are needed again for the log line below, so only the body is moved.
  // `operation` is a bare pointer kept across the wait, so it must point at lasting text such as a
  // literal.
  platform::Future<HttpResponse> sending = sendIntegrationsRequest(client, method, url, std::move(body), operation);
  // Wrapped before the wait, so that a lost answer reaches the caller with the `notConfirmed`
  // message. Other methods keep their own error.
  if (method == "POST") sending = confirmedOrNot(std::move(sending), std::move(notConfirmed));
  HttpResponse response = co_await sending;
  // A failed send leaves through the co_await above, so this logs answers only.
  LogUtils::logApiCall(url, method, std::chrono::duration_cast<std::chrono::microseconds>(integrationsNow() - start),
                       true, response.statusCode());
  co_return response;
}

// A reply for which readArray() finds no array gives an empty list, not an error. `integrationId`
// is passed on for each element; the listing of all integrations has no single id and passes none.
SettingsList settingsUnder(const Json& reply, std::string_view key, const std::optional<std::string>& integrationId) {
  SettingsList list;
  if (const Json* array = readArray(reply, key)) {
    for (const Json& element : *array)
      list.push_back(integrationSettingsFromJson(expectObject(element, key), integrationId));
  }
  return list;
}

// The id chooses the class that reads the reply, matched exactly.
ExportAnswer exportAnswerOf(const std::string& integrationId, const Json& reply) {
  if (integrationId == "xero") return std::make_shared<const XeroExportResponse>(XeroExportResponse::fromJson(reply));
  if (integrationId == "quickbooks") {
    return std::make_shared<const QuickBooksExportResponse>(QuickBooksExportResponse::fromJson(reply));
  }
  if (integrationId == "myob") return std::make_shared<const MyobExportResponse>(MyobExportResponse::fromJson(reply));
  // Takes "fergus" and every id not named above, so a new integration with its own reply format
  // needs a branch before this line.
  return std::make_shared<const FergusExportResponse>(FergusExportResponse::fromJson(reply));
}

// Reads the records under "integrations" of the reply. The success line comes after the parsing,
// so a reply that cannot be read leaves no such line.
platform::Future<SettingsList> integrationsListing(IntegrationsClient client, std::string url, CallStart start) {
  logInfo("Fetching integrations list", {{"endpoint", url}});
  platform::Future<HttpResponse> exchange =
      integrationsExchange(client, "GET", url, std::nullopt, "listIntegrations", start);
  const HttpResponse response = co_await exchange;
  SettingsList list = settingsUnder(replyObject(response, "listIntegrations"), "integrations", std::nullopt);
  logInfo("Integrations list fetched successfully",
          {{"count", std::to_string(list.size())}, {"duration", integrationsMillis(start)}});
  co_return list;
}

// Works like integrationsListing(), but reads the records under "instances" and passes the known
// integration id to the parser with each of them.
platform::Future<SettingsList> instancesListing(IntegrationsClient client, std::string integrationId, std::string url,
                                                CallStart start) {
  logInfo("Fetching integration instances", {{"integrationId", integrationId}, {"endpoint", url}});
  platform::Future<HttpResponse> exchange =
      integrationsExchange(client, "GET", url, std::nullopt, "listIntegrationInstances", start);
  const HttpResponse response = co_await exchange;
  SettingsList list = settingsUnder(replyObject(response, "listIntegrationInstances"), "instances", integrationId);
  logInfo("Integration instances fetched successfully", {{"integrationId", integrationId},
                                                         {"count", std::to_string(list.size())},
                                                         {"duration", integrationsMillis(start)}});
  co_return list;
}

// A change whose answer carries nothing the caller needs: any 2xx is the answer unless its body refuses.
struct IntegrationChange {
  // The service methods fill these fields by position. Swapping the two messages would still
  // compile and would mix up the log lines.
  std::string method;
  // Not owned: the pointer is read after the change has been passed on, so it needs a string
  // literal.
  const char* operation;
  std::string startMessage;
  std::string successMessage;
  // Put on both the start and the success line, so it holds only what may appear in the log;
  // credentials travel in the request body instead.
  LogProperties properties;
};

platform::Future<void> integrationChanging(IntegrationsClient client, IntegrationChange change, std::string url,
                                           std::optional<Json> body, CallStart start) {
  // Works on a copy, so the endpoint appears on the start line but not on the success line.
  LogProperties startProperties = change.properties;
  startProperties.emplace_back("endpoint", url);
  logInfo(change.startMessage, startProperties);
  platform::Future<HttpResponse> exchange =
      integrationsExchange(client, change.method, url, std::move(body), change.operation, start);
  const HttpResponse response = co_await exchange;
  // Stays empty when the body is not JSON, an empty body included, and the check below is then
  // skipped.
  std::optional<Json> reply;
  try {
    reply = response.json();
  } catch (const FormatError&) {
    // A body that is no JSON says nothing against the 2xx.
  }
  // Comes before the success line, so a refusal inside a 2xx body ends the call without a message
  // of success.
  if (reply) acceptedOrRefused(*reply, "The integration was not saved.");
  LogProperties successProperties = change.properties;
  successProperties.emplace_back("duration", integrationsMillis(start));
  logInfo(change.successMessage, successProperties);
}

// Starts a change and records it. This is a plain function, so `client` need only last for the
// call: the coroutine receives its own copy of the shared pointer.
platform::Future<void> reportedChange(const IntegrationsClient& client, IntegrationChange change, std::string url,
                                      std::optional<Json> body) {
  const CallStart start = integrationsNow();
  // `url` is copied into the coroutine, not moved, because the same expression passes it to
  // recordedApiCall() and the order in which arguments are evaluated is not fixed. Both get the
  // one `start`, so their durations count from the same moment.
  return recordedApiCall(integrationChanging(client, std::move(change), url, std::move(body), start), url, start);
}

// Turns the outcome of a test request into a bool: a failed request gives false, not a failed
// future.
platform::Future<bool> connectionTesting(IntegrationsClient client, std::string url, CallStart start) {
  logInfo("Testing integration connection", {{"integrationId", kFergusId}, {"endpoint", url}});
  // The work runs in a coroutine of its own so that its failure can be looked at below as a value.
  // The lambda captures nothing on purpose: the lambda object is gone at the end of this
  // statement, while parameters are kept in the coroutine's frame across its waits.
  platform::Future<bool> attempt = [](IntegrationsClient client, std::string url,
                                      CallStart start) -> platform::Future<bool> {
    platform::Future<HttpResponse> exchange =
        integrationsExchange(client, "GET", url, std::nullopt, "testIntegrationConnection", start);
    const HttpResponse response = co_await exchange;
    // A reply without "success" counts as a failed test.
    const bool success = readBool(replyObject(response, "testIntegrationConnection"), "success").value_or(false);
    logInfo("Integration connection test completed", {{"integrationId", kFergusId},
                                                      {"success", success ? "true" : "false"},
                                                      {"duration", integrationsMillis(start)}});
    co_return success;
  }(std::move(client), url, start);
  // Waits for the attempt and hands back its exception, or null when it succeeded. Cancellations
  // are among the failures that come back, which is why they are told apart below.
  const std::exception_ptr failure = co_await platform::failureOf(attempt, platform::Cancellation::returned);
  // get() is called only once the attempt is known to have finished without a failure.
  if (!failure) co_return attempt.get();
  // A cancelled test also answers false but is not reported as an API error.
  if (!platform::isCancellation(failure)) {
    // Reported here because this call does not go through recordedApiCall(). `url` is still whole,
    // as the attempt above got a copy.
    CentralizedErrorHandler::instance().handleApiError(
        url, failure, std::nullopt, std::nullopt, std::chrono::duration<double, std::milli>(integrationsNow() - start));
  }
  co_return false;
}

// One type for both kinds of export: with an `instanceId` the export goes through that instance,
// without one through the integration itself.
struct ExportCall {
  std::string integrationId;
  std::optional<std::string> instanceId;
  // Must not be null; the assessment id and the body are read through it without a check.
  std::shared_ptr<const ExportRequest> request;
};

// Sends one export and reads the answer in the integration's own format. Whether an instance is
// set changes the operation's name and the log messages; the URL was already built to match by the
// caller.
platform::Future<ExportAnswer> assessmentExporting(IntegrationsClient client, ExportCall call, std::string url,
                                                   CallStart start) {
  LogProperties properties{{"integrationId", call.integrationId}};
  if (call.instanceId) properties.emplace_back("instanceId", *call.instanceId);
  properties.emplace_back("assessmentId", call.request->assessmentId());
  // The copy gets the endpoint, while `properties` goes on to collect the duration and success
  // flag for the closing line.
  LogProperties startProperties = properties;
  startProperties.emplace_back("endpoint", url);
  logInfo(call.instanceId ? "Exporting assessment via integration instance" : "Exporting assessment via integration",
          startProperties);
  const char* operation = call.instanceId ? "exportWithInstance" : "exportAssessment";
  // The export writes to another system, so a lost answer may hide one that went through. The
  // message therefore asks the user to look there first, as a second export could create the same
  // thing twice.
  platform::Future<HttpResponse> exchange =
      integrationsExchange(client, "POST", url, call.request->toJson(), operation, start,
                           "The export was not confirmed: look in the connected system before you export again");
  const HttpResponse response = co_await exchange;
  // Uses the same `operation` as the request, so that errors about the reply name the right call.
  ExportAnswer answer = exportAnswerOf(call.integrationId, replyObject(response, operation));
  properties.emplace_back("duration", integrationsMillis(start));
  properties.emplace_back("success", answer->success() ? "true" : "false");
  logInfo(call.instanceId ? "Assessment exported via instance successfully" : "Assessment exported successfully",
          properties);
  // An answer may carry success() false without anything being thrown here, so the caller has to
  // check it.
  co_return answer;
}

// What a lookup says of itself in its log lines.
struct FergusLookup {
  // Filled by position in the service methods, so the order of the fields matters. The name must
  // be a string literal, since the pointer is read after the wait.
  const char* operation;
  std::string startMessage;
  std::string successMessage;
  // Set only by the lookup of a customer's jobs. Without it the log lines have no "customerId".
  std::optional<std::int64_t> customerId;
  // Kept for the start line only; the search that is sent already stands in the URL.
  std::optional<std::string> search;
  std::int64_t offset = 0;
};

// Fetches one page of customers, sites or jobs. `Page` needs a static fromJson() and the members
// `items`, `total` and `hasMore`; fetching further pages is left to the caller, who passes the
// next offset.
template <class Page>
platform::Future<Page> fergusLookingUp(IntegrationsClient client, FergusLookup lookup, std::string url,
                                       CallStart start) {
  LogProperties startProperties{{"endpoint", url}};
  if (lookup.customerId) startProperties.emplace_back("customerId", std::to_string(*lookup.customerId));
  // An absent search is logged as an empty one, although lookupQuery() leaves it out of the URL.
  startProperties.emplace_back("search", lookup.search.value_or(""));
  startProperties.emplace_back("limit", std::to_string(IntegrationsService::kLookupPageSize));
  startProperties.emplace_back("offset", std::to_string(lookup.offset));
  logInfo(lookup.startMessage, startProperties);
  platform::Future<HttpResponse> exchange =
      integrationsExchange(client, "GET", url, std::nullopt, lookup.operation, start);
  const HttpResponse response = co_await exchange;
  Page page = Page::fromJson(replyObject(response, lookup.operation));
  LogProperties successProperties;
  if (lookup.customerId) successProperties.emplace_back("customerId", std::to_string(*lookup.customerId));
  // "count" is the number of items on this page, while "total" is the figure the page itself
  // carries. `items` is followed without a check, so fromJson() has to set it.
  successProperties.emplace_back("count", std::to_string(page.items->size()));
  successProperties.emplace_back("total", std::to_string(page.total));
  successProperties.emplace_back("hasMore", page.hasMore ? "true" : "false");
  successProperties.emplace_back("duration", integrationsMillis(start));
  logInfo(lookup.successMessage, successProperties);
  co_return page;
}

// `Page` appears in no parameter, so callers must name it. As in reportedChange(), the URL is
// copied because it is used twice, and both uses share one start time.
template <class Page>
platform::Future<Page> reportedLookup(const IntegrationsClient& client, FergusLookup lookup, std::string url) {
  const CallStart start = integrationsNow();
  return recordedApiCall(fergusLookingUp<Page>(client, std::move(lookup), url, start), url, start);
}

// The created record under `key` of the answer.
template <class Item>
platform::Future<Item> fergusCreating(IntegrationsClient client, const char* operation, std::string url, Json body,
                                      std::string_view key, CallStart start) {
  // Customers, sites and jobs are all created through this one POST, so they share the message for
  // a lost answer.
  platform::Future<HttpResponse> exchange = integrationsExchange(client, "POST", url, std::move(body), operation, start,
                                                                 "Creating it in Fergus was not confirmed");
  const HttpResponse response = co_await exchange;
  // The refusal is checked before the record is looked for, so a refused request is reported as
  // such and not as a reply lacking its record.
  const Json reply = acceptedOrRefused(replyObject(response, operation), "Fergus did not create it.");
  // `key` is a view read only after the wait, so it must point at text that lasts; the callers
  // pass literals.
  co_return Item::fromJson(requireObject(reply, key));
}

// Builds the body for a new customer. A draft with a name and a phone number gives
// "customerFullName" and a "mainContact" whose "contactItems" holds one entry of type "phone".
Json fergusCustomerBody(const FergusCustomerDraft& draft) {
  Json body{{"customerFullName", draft.customerFullName}};
  // Without a single contact field the body has no "mainContact" at all.
  if (!draft.firstName && !draft.lastName && !draft.company && !draft.email && !draft.phone) return body;
  Json contact = Json::object();
  if (draft.firstName) contact["firstName"] = *draft.firstName;
  if (draft.lastName) contact["lastName"] = *draft.lastName;
  if (draft.company) contact["company"] = *draft.company;
  Json items = Json::array();
  // Email and phone become typed entries in a list, and empty ones are left out. The names and the
  // company above are sent whenever they are set, even when empty.
  if (givenText(draft.email)) items.push_back(Json{{"type", "email"}, {"value", *draft.email}});
  if (givenText(draft.phone)) items.push_back(Json{{"type", "phone"}, {"value", *draft.phone}});
  // "contactItems" is left out rather than sent as an empty array.
  if (!items.empty()) contact["contactItems"] = std::move(items);
  body["mainContact"] = std::move(contact);
  return body;
}

// Builds the body for a new site. The name and the address are sent in every case, the contact
// only when the draft sets one of its three fields.
Json fergusSiteBody(const FergusSiteDraft& draft) {
  Json body{{"name", draft.name}};
  if (draft.firstName || draft.lastName || draft.company) {
    Json contact = Json::object();
    if (draft.firstName) contact["firstName"] = *draft.firstName;
    if (draft.lastName) contact["lastName"] = *draft.lastName;
    if (draft.company) contact["company"] = *draft.company;
    body["defaultContact"] = std::move(contact);
  }
  // The street line is required and goes in unchecked; city and postcode are added only when set,
  // so an absent one leaves no key behind.
  Json address{{"address1", draft.streetAddress}};
  if (draft.city) address["addressCity"] = *draft.city;
  if (draft.postcode) address["addressPostcode"] = *draft.postcode;
  body["siteAddress"] = std::move(address);
  return body;
}

// Creates a customer and logs both ends of the call. The closing line takes the id and name from
// the record in the reply, not from the draft.
platform::Future<FergusCustomer> customerCreating(IntegrationsClient client, FergusCustomerDraft draft, std::string url,
                                                  CallStart start) {
  logInfo("Creating Fergus customer", {{"endpoint", url}, {"customerFullName", draft.customerFullName}});
  // The body is built from the draft before the request is sent, and "customer" names the record
  // to read from the reply.
  platform::Future<FergusCustomer> creating =
      fergusCreating<FergusCustomer>(client, "createFergusCustomer", url, fergusCustomerBody(draft), "customer", start);
  FergusCustomer customer = co_await creating;
  logInfo("Fergus customer created successfully", {{"customerId", std::to_string(customer.id)},
                                                   {"customerFullName", customer.customerFullName},
                                                   {"duration", integrationsMillis(start)}});
  co_return customer;
}

// The same steps as customerCreating(), with the site's body and the record under "site" of the
// reply.
platform::Future<FergusSite> siteCreating(IntegrationsClient client, FergusSiteDraft draft, std::string url,
                                          CallStart start) {
  logInfo("Creating Fergus site", {{"endpoint", url}, {"name", draft.name}});
  platform::Future<FergusSite> creating =
      fergusCreating<FergusSite>(client, "createFergusSite", url, fergusSiteBody(draft), "site", start);
  FergusSite site = co_await creating;
  logInfo("Fergus site created successfully",
          {{"siteId", std::to_string(site.id)}, {"name", site.name}, {"duration", integrationsMillis(start)}});
  co_return site;
}

// Bundles the values of a new job so that the coroutine takes one argument. It is filled by
// position, and the two ids have the same type, so swapping them would compile without a
// complaint.
struct FergusJobDraft {
  std::string title;
  std::string description;
  std::int64_t customerId = 0;
  std::int64_t siteId = 0;
};

// Creates a job from a customer id and a site id, both of which must be known beforehand, and
// returns the record under "job" of the reply.
platform::Future<FergusJob> jobCreating(IntegrationsClient client, FergusJobDraft draft, std::string url,
                                        CallStart start) {
  logInfo("Creating Fergus job", {{"endpoint", url},
                                  {"title", draft.title},
                                  {"description", draft.description},
                                  {"customerId", std::to_string(draft.customerId)},
                                  {"siteId", std::to_string(draft.siteId)}});
  // The ids go into the body as numbers; only the log lines above turn them into text.
  const Json body{{"title", draft.title},
                  {"description", draft.description},
                  {"customerId", draft.customerId},
                  {"siteId", draft.siteId}};
  platform::Future<FergusJob> creating = fergusCreating<FergusJob>(client, "createFergusJob", url, body, "job", start);
  FergusJob job = co_await creating;
  logInfo("Fergus job created successfully", {{"jobId", std::to_string(job.id)},
                                              {"jobNumber", job.jobNumber},
                                              {"title", job.title},
                                              {"duration", integrationsMillis(start)}});
  co_return job;
}

}  // namespace

// An empty segment list addresses the collection itself, "/go-api/integrations".
platform::Future<SettingsList> IntegrationsService::listIntegrations() const {
  const std::string url = integrationsUrl({});
  const CallStart start = integrationsNow();
  return recordedApiCall(integrationsListing(client_, url, start), url, start);
}

platform::Future<SettingsList> IntegrationsService::listInstances(std::string integrationId) const {
  // Built before the id is moved into the coroutine below; the other way round the path would be
  // made from a moved-from string.
  const std::string url = integrationsUrl({integrationId, "instances"});
  const CallStart start = integrationsNow();
  return recordedApiCall(instancesListing(client_, std::move(integrationId), url, start), url, start);
}

// Adds a Fergus instance. The reply is checked for a refusal but not returned, so a caller who
// needs the new record has to call listInstances() again.
platform::Future<void> IntegrationsService::createInstance(std::string displayName, FergusAuth auth,
                                                           std::optional<Json> customSettings) const {
  Json body{{"displayName", displayName}, {"auth", auth.toJson()}};
  // Left out when absent, so the server can tell missing settings from empty ones.
  if (customSettings) body["customSettings"] = std::move(*customSettings);
  return reportedChange(client_,
                        {"POST",
                         "createIntegrationInstance",
                         "Creating integration instance",
                         "Integration instance created successfully",
                         {{"integrationId", kFergusId}, {"displayName", displayName}}},
                        integrationsUrl({kFergusId, "instances"}), std::move(body));
}

// Changes one instance. The name and the custom settings are sent only when given, but `auth` is
// sent with each update, so the caller must have it at hand even to change the name.
platform::Future<void> IntegrationsService::updateInstance(std::string instanceId,
                                                           std::optional<std::string> displayName, FergusAuth auth,
                                                           std::optional<Json> customSettings) const {
  // Starts as an empty object, since "displayName" may be absent.
  Json body = Json::object();
  if (displayName) body["displayName"] = *displayName;
  body["auth"] = auth.toJson();
  if (customSettings) body["customSettings"] = std::move(*customSettings);
  return reportedChange(client_,
                        {"PUT",
                         "updateIntegrationInstance",
                         "Updating integration instance",
                         "Integration instance updated successfully",
                         {{"integrationId", kFergusId}, {"instanceId", instanceId}}},
                        integrationsUrl({kFergusId, "instances", instanceId}), std::move(body));
}

// Sends no body. A 2xx reply without JSON counts as success, as integrationChanging() tolerates
// it.
platform::Future<void> IntegrationsService::deleteInstance(std::string instanceId) const {
  return reportedChange(client_,
                        {"DELETE",
                         "deleteIntegrationInstance",
                         "Deleting integration instance",
                         "Integration instance deleted successfully",
                         {{"integrationId", kFergusId}, {"instanceId", instanceId}}},
                        integrationsUrl({kFergusId, "instances", instanceId}), std::nullopt);
}

// The instance is named in the path, so the body is an empty object. Being a POST, it reports a
// lost answer with the default message of integrationsExchange().
platform::Future<void> IntegrationsService::setDefaultInstance(std::string instanceId) const {
  return reportedChange(client_,
                        {"POST",
                         "setDefaultIntegrationInstance",
                         "Setting default integration instance",
                         "Default integration instance set successfully",
                         {{"integrationId", kFergusId}, {"instanceId", instanceId}}},
                        integrationsUrl({kFergusId, "instances", instanceId, "default"}), Json::object());
}

// Addresses the integration itself, with no "instances" in the path; deleteInstance() is the call
// for a single instance.
platform::Future<void> IntegrationsService::disable(std::string integrationId) const {
  return reportedChange(client_,
                        {"DELETE",
                         "disableIntegration",
                         "Disabling integration",
                         "Integration disabled successfully",
                         {{"integrationId", integrationId}}},
                        integrationsUrl({integrationId}), std::nullopt);
}

// Bypasses recordedApiCall(), since connectionTesting() reports its failures itself and answers
// false for them.
platform::Future<bool> IntegrationsService::testConnection() const {
  return connectionTesting(client_, integrationsUrl({kFergusId, "test"}), integrationsNow());
}

platform::Future<ExportAnswer> IntegrationsService::exportAssessment(
    std::string integrationId, std::shared_ptr<const ExportRequest> request) const {
  // Reads the assessment id while `request` still holds its pointer; the moves come below.
  const std::string url = integrationsUrl({integrationId, "export", request->assessmentId()});
  const CallStart start = integrationsNow();
  return recordedApiCall(
      assessmentExporting(client_, ExportCall{std::move(integrationId), std::nullopt, std::move(request)}, url, start),
      url, start);
}

// Here the instance is part of the path, while the lookups and the creating calls for Fergus pass
// it in the query.
platform::Future<ExportAnswer> IntegrationsService::exportWithInstance(
    std::string integrationId, std::string instanceId, std::shared_ptr<const ExportRequest> request) const {
  const std::string url = integrationsUrl({integrationId, "instances", instanceId, "export", request->assessmentId()});
  const CallStart start = integrationsNow();
  return recordedApiCall(
      assessmentExporting(client_, ExportCall{std::move(integrationId), std::move(instanceId), std::move(request)}, url,
                          start),
      url, start);
}

// Without an instance the query simply has no "instanceId"; the server then decides which one to
// use.
platform::Future<FergusCustomerListResponse> IntegrationsService::getFergusCustomers(
    std::optional<std::string> instanceId, std::int64_t offset, std::optional<std::string> search) const {
  // The query is built before `search` is moved into the lookup, where it serves only the log.
  const std::string url = integrationsUrl({kFergusId, "customers"}) + lookupQuery(search, offset, instanceId);
  return reportedLookup<FergusCustomerListResponse>(
      client_,
      {"getFergusCustomers", "Fetching Fergus customers", "Fergus customers fetched successfully", std::nullopt,
       std::move(search), offset},
      url);
}

// Differs from getFergusCustomers() in the path, the page type and the messages.
platform::Future<FergusSiteListResponse> IntegrationsService::getFergusSites(std::optional<std::string> instanceId,
                                                                             std::int64_t offset,
                                                                             std::optional<std::string> search) const {
  const std::string url = integrationsUrl({kFergusId, "sites"}) + lookupQuery(search, offset, instanceId);
  return reportedLookup<FergusSiteListResponse>(
      client_,
      {"getFergusSites", "Fetching Fergus sites", "Fergus sites fetched successfully", std::nullopt, std::move(search),
       offset},
      url);
}

platform::Future<FergusJobListResponse> IntegrationsService::getFergusJobsByCustomer(
    std::int64_t customerId, std::optional<std::string> instanceId, std::int64_t offset,
    std::optional<std::string> search) const {
  // The text made from the customer id is a temporary that lasts to the end of this statement,
  // long enough for integrationsUrl() to copy it into the path.
  const std::string url = integrationsUrl({kFergusId, "customers", std::to_string(customerId), "jobs"}) +
                          lookupQuery(search, offset, instanceId);
  return reportedLookup<FergusJobListResponse>(
      client_,
      {"getFergusJobsByCustomer", "Fetching Fergus jobs for customer", "Fergus jobs fetched successfully", customerId,
       std::move(search), offset},
      url);
}

// `instanceId` ends up in the query alone, so the coroutine and its log lines see it only as part
// of the URL.
platform::Future<FergusCustomer> IntegrationsService::createFergusCustomer(
    FergusCustomerDraft draft, std::optional<std::string> instanceId) const {
  const std::string url = integrationsUrl({kFergusId, "customers"}) + createQuery(instanceId);
  const CallStart start = integrationsNow();
  return recordedApiCall(customerCreating(client_, std::move(draft), url, start), url, start);
}

// The draft is moved into the coroutine, which builds the body and logs from its own copy.
platform::Future<FergusSite> IntegrationsService::createFergusSite(FergusSiteDraft draft,
                                                                   std::optional<std::string> instanceId) const {
  const std::string url = integrationsUrl({kFergusId, "sites"}) + createQuery(instanceId);
  const CallStart start = integrationsNow();
  return recordedApiCall(siteCreating(client_, std::move(draft), url, start), url, start);
}

platform::Future<FergusJob> IntegrationsService::createFergusJob(std::string title, std::string description,
                                                                 std::int64_t customerId, std::int64_t siteId,
                                                                 std::optional<std::string> instanceId) const {
  const std::string url = integrationsUrl({kFergusId, "jobs"}) + createQuery(instanceId);
  const CallStart start = integrationsNow();
  // The order must follow the fields of FergusJobDraft: title, description, customer id, site id.
  FergusJobDraft draft{std::move(title), std::move(description), customerId, siteId};
  return recordedApiCall(jobCreating(client_, std::move(draft), url, start), url, start);
}

// Takes `ref` by value, because the provider passes a reference and the coroutine goes on using
// its frame after the first wait. If the client fails to load, that failure becomes this future's
// own.
platform::Future<std::shared_ptr<IntegrationsService>> loadIntegrationsService(platform::Ref ref) {
  platform::Future<std::shared_ptr<HttpClientWrapper>> reading = ref.watchFuture(httpClientControllerProvider);
  std::shared_ptr<HttpClientWrapper> client = co_await reading;
  co_return std::make_shared<IntegrationsService>(std::move(client));
}

// The client's provider is named only inside the lambda, so it is read when the service is first
// asked for and not while globals are being initialised.
const platform::FutureProvider<std::shared_ptr<IntegrationsService>> integrationsServiceProvider =
    platform::FutureProvider<std::shared_ptr<IntegrationsService>>(
        "integrationsServiceProvider", [](platform::Ref& ref) { return loadIntegrationsService(ref); })
        .noRetry();

}  // namespace tessarel
