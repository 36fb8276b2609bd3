/*
 * Answers the integration and assessment download requests of a development backend with canned or
 * stored replies. One shared object keeps the made-up customers, sites and jobs in memory, while
 * integration accounts live in the seed store, so a change made by one request shows in the next.
 * Apart from the sign-in callback, a request must pass the authorizer first. An integration path
 * is then split into decoded segments and matched from top to bottom, where the first fitting rule
 * answers. Downloads have routes of their own, one per format for each assessment in the store at
 * registration.
 */
#include "tools/dev_backend/integrations_replies.h"

#include <glib.h>

#include <algorithm>
#include <cctype>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessarel::devbackend {

namespace {

constexpr const char* kIntegrationsCollection = "integrations";
// No trailing slash here, unlike the assessments path, so the bare address also matches and
// reaches list() with no segments.
constexpr std::string_view kIntegrationsPath = "/go-api/integrations";
constexpr std::string_view kAssessmentsPath = "/go-api/assessments/";
// Eight names repeated fifteen times, which takes three pages at the default limit of 50.
constexpr int kFergusCustomerCount = 120;
constexpr int kFergusSiteCount = 40;

// search() looks through these names too. The constructor's % 8 and % 5 must match the lengths of
// this array and the next.
const char* const kCustomerNames[] = {"Acme Roofing",      "Harbour Builds", "Kauri Homes",
                                      "Southern Plumbing", "Tui Electrical", "Ridgeline Construction",
                                      "Coastal Joinery",   "Pukeko Paint"};
const char* const kStreets[] = {"Queen St", "Ponsonby Rd", "Dominion Rd", "Great North Rd", "Lambton Quay"};

test::FakeResponse integrationsReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

test::FakeResponse integrationsRefusal(unsigned status, const std::string& message) {
  return integrationsReply(status, Json{{"error", message}});
}

// The decoded segments of the raw path after `prefix`.
std::vector<std::string> integrationsSegments(const std::string& rawPath, std::string_view prefix) {
  std::vector<std::string> segments;
  std::string rest = rawPath.substr(prefix.size());
  // Skips the slash after the prefix, which would otherwise give an empty first segment:
  // "/fergus/jobs" becomes "fergus" and "jobs". A trailing slash does add an empty last segment,
  // and an empty rest gives none.
  std::size_t start = rest.empty() || rest[0] != '/' ? 0 : 1;
  while (start <= rest.size() && !rest.empty()) {
    const std::size_t end = rest.find('/', start);
    const std::string raw = rest.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Decoding comes after the split, so an escaped slash stays inside its segment. GLib returns
    // null for a malformed escape; that becomes an empty segment, which keeps the later ones in
    // position. The string is GLib's to allocate and must go back through g_free, which accepts
    // null.
    char* decoded = g_uri_unescape_string(raw.c_str(), nullptr);
    segments.emplace_back(decoded ? decoded : "");
    g_free(decoded);
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return segments;
}

// Folds both sides to lower case byte by byte. The lambda takes unsigned char because std::tolower
// is undefined for negative values, which bytes outside ASCII can be as plain char.
bool containsFolded(const std::string& text, const std::string& search) {
  const auto folded = [](std::string value) {
    std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
    return value;
  };
  return folded(text).find(folded(search)) != std::string::npos;
}

// std::stoll throws both for text that is no number and for one out of range, and either gives the
// fallback. It reads leading digits and ignores what follows, so "20abc" is 20.
std::int64_t queryNumber(const test::FakeRequest& request, const char* key, std::int64_t fallback) {
  const auto found = request.queryParams.find(key);
  if (found == request.queryParams.end()) return fallback;
  try {
    return std::stoll(found->second);
  } catch (...) {
    return fallback;
  }
}

// One page of `items` under `key`, filtered by "search" on `label`, from "offset" for "limit".
test::FakeResponse fergusPage(const test::FakeRequest& request, const std::vector<Json>& items, const char* key,
                              const char* label) {
  const auto search = request.queryParams.find("search");
  std::vector<Json> matching;
  for (const Json& item : items) {
    // Without a "search" parameter each item passes, and an empty one has the same effect, since
    // an empty string is found in any text.
    if (search == request.queryParams.end() || containsFolded(item.value(label, ""), search->second)) {
      matching.push_back(item);
    }
  }
  const std::int64_t offset = std::max<std::int64_t>(0, queryNumber(request, "offset", 0));
  // A limit of 0 or less becomes 1 and one above 200 becomes 200, so a page can make progress and
  // stays bounded.
  const std::int64_t limit = std::clamp<std::int64_t>(queryNumber(request, "limit", 50), 1, 200);
  Json page = Json::array();
  for (std::int64_t i = offset; i < static_cast<std::int64_t>(matching.size()) && i < offset + limit; ++i) {
    page.push_back(matching[static_cast<std::size_t>(i)]);
  }
  // The total is that of the filtered items, not of the page. With 120 matches, offset 100 and
  // limit 50 the page holds 20 items, and 150 < 120 is false, so there is no more.
  const auto total = static_cast<std::int64_t>(matching.size());
  return integrationsReply(200, Json{{key, page}, {"total", total}, {"hasMore", offset + limit < total}});
}

// The state behind the integration routes. It refers to the store without owning it, so the store
// must outlive the routes. The vectors last as long as this object and take additions at the
// front; nothing here removes from them.
struct IntegrationsReplies {
  SeedStore& store;
  std::vector<Json> customers;
  std::vector<Json> sites;
  std::vector<Json> createdJobs;
  // Counts exports across all integrations, so that each export gets a fresh reference.
  int exports = 0;

  explicit IntegrationsReplies(SeedStore& seedStore) : store(seedStore) {
    for (int i = 1; i <= kFergusCustomerCount; ++i) {
      // The name changes with each customer and the number after every eighth: i = 8 gives "Pukeko
      // Paint 1" and i = 9 gives "Acme Roofing 2". Ids run from 1001 to 1120.
      const std::string name = std::string(kCustomerNames[(i - 1) % 8]) + " " + std::to_string((i + 7) / 8);
      customers.push_back(Json{{"id", 1000 + i},
                               {"customerFullName", name},
                               {"email", "office" + std::to_string(i) + "@example.nz"},
                               {"phone", nullptr}});
    }
    for (int i = 1; i <= kFergusSiteCount; ++i) {
      // Site i belongs to customer i, so just the first 40 customers have one. Site 6 is "18 Queen
      // St" with id 5006 and customer 1006.
      sites.push_back(Json{{"id", 5000 + i},
                           {"name", std::to_string(i * 3) + " " + kStreets[(i - 1) % 5]},
                           {"address", std::to_string(i * 3) + " " + kStreets[(i - 1) % 5] + ", Auckland"},
                           {"contactName", nullptr},
                           {"customerId", 1000 + i},
                           {"companyId", 1},
                           {"createdAt", "2026-01-05T09:00:00Z"},
                           {"isArchived", false},
                           {"deletedAt", nullptr}});
    }
  }

  // The accounts of one integration, open to change in place. select() yields const records, so
  // each is looked up again by its id to get a mutable pointer; callers write through these
  // instead of storing the record back.
  [[nodiscard]] std::vector<Json*> accounts(const std::string& integrationId) {
    std::vector<Json*> found;
    for (const Json* record : store.select(kIntegrationsCollection, {{"integrationId", integrationId}})) {
      found.push_back(store.findMutable(kIntegrationsCollection, record->at("id").get<std::string>()));
    }
    return found;
  }

  // One entry per integration, however many accounts it has. The first account met supplies the
  // names and settings, and later ones add just their flags.
  [[nodiscard]] test::FakeResponse list() const {
    Json listed = Json::array();
    // Runs in step with `listed`: both grow together, so the position of an id here is the
    // position of its entry there.
    std::vector<std::string> seen;
    for (const Json* record : store.select(kIntegrationsCollection, {})) {
      const std::string id = record->value("integrationId", "");
      const auto at = std::find(seen.begin(), seen.end(), id);
      if (at == seen.end()) {
        seen.push_back(id);
        Json entry = *record;
        entry.erase("id");
        entry["instanceId"] = "";
        listed.push_back(std::move(entry));
        continue;
      }
      Json& entry = listed[static_cast<std::size_t>(at - seen.begin())];
      // An integration counts as configured or enabled as soon as one of its accounts is,
      // whichever comes first in the store.
      entry["isConfigured"] = entry.value("isConfigured", false) || record->value("isConfigured", false);
      entry["isEnabled"] = entry.value("isEnabled", false) || record->value("isEnabled", false);
    }
    return integrationsReply(200, Json{{"integrations", listed}});
  }

  [[nodiscard]] test::FakeResponse instances(const std::string& integrationId) {
    Json listed = Json::array();
    for (Json* record : accounts(integrationId)) {
      // Accounts that are not configured are left out here, though list() still shows their
      // integration.
      if (!record->value("isConfigured", false)) continue;
      Json instance = *record;
      instance.erase("id");
      listed.push_back(std::move(instance));
    }
    return integrationsReply(200, Json{{"instances", listed}});
  }

  test::FakeResponse createInstance(const test::FakeRequest& request) {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    const std::optional<std::string> name = body ? readString(*body, "displayName") : std::nullopt;
    // An unreadable body, a missing name and an empty name all end here, so the code below may
    // dereference both `body` and `name`.
    if (!name || name->empty()) return integrationsRefusal(400, "displayName is required");
    const std::string instanceId = "fergus-" + std::to_string(store.size(kIntegrationsCollection) + 1);
    // The new account is the default when there is no fergus account yet, configured or not. That
    // is looked up before the record is stored, or it would find itself. The same value serves as
    // "id" and "instanceId", so changeInstance() can find the record by the id the client was
    // given.
    Json record{{"id", instanceId},
                {"integrationId", "fergus"},
                {"instanceId", instanceId},
                {"displayName", *name},
                {"isEnabled", true},
                {"isConfigured", true},
                {"isDefault", accounts("fergus").empty()},
                {"customSettings", Json::object()}};
    if (const Json* custom = readObject(*body, "customSettings")) record["customSettings"] = *custom;
    (void)store.create(kIntegrationsCollection, std::move(record));
    return integrationsReply(201, Json{{"instanceId", instanceId}});
  }

  // Changes, removes or makes default one account. It reads segments[2] at once, so the caller
  // must pass at least three segments. An unknown account is refused before the method is looked
  // at.
  test::FakeResponse changeInstance(const test::FakeRequest& request, const std::vector<std::string>& segments) {
    // segments: "fergus", "instances", <iid>[, "default"]
    Json* account = store.findMutable(kIntegrationsCollection, segments[2]);
    if (account == nullptr) return integrationsRefusal(404, "No such instance");
    if (segments.size() == 4 && segments[3] == "default" && request.method == "POST") {
      // One pass both sets and clears the flag. Comparing pointers works because `account` and the
      // entries of accounts() come from the same findMutable() lookup.
      for (Json* other : accounts("fergus")) (*other)["isDefault"] = other == account;
      return integrationsReply(200, Json{{"success", true}});
    }
    // A fourth segment has a meaning just for the POST handled above; any other use of it is not
    // found.
    if (segments.size() != 3) return integrationsRefusal(404, "Not found");
    if (request.method == "DELETE") {
      (void)store.remove(kIntegrationsCollection, segments[2]);
      return integrationsReply(200, Json{{"success", true}});
    }
    if (request.method != "PUT") return integrationsRefusal(405, "Method not allowed");
    const std::optional<Json> body = parseJsonOrNone(request.body);
    if (!body || !body->is_object()) return integrationsRefusal(400, "Expected a JSON object");
    // A field left out of the body keeps its value. Settings that are given replace the old ones
    // whole, unlike saveSettings(), which merges key by key.
    if (const std::optional<std::string> name = readString(*body, "displayName")) (*account)["displayName"] = *name;
    if (const Json* custom = readObject(*body, "customSettings")) (*account)["customSettings"] = *custom;
    return integrationsReply(200, Json{{"success", true}});
  }

  // Makes up the answer to an export; the assessment is not looked up and nothing but the counter
  // changes. Each integration answers with its own field names.
  test::FakeResponse exported(const std::string& integrationId, const std::string& assessmentId) {
    const int number = ++exports;
    Json answer{{"success", true}, {"message", "Assessment " + assessmentId + " exported"}};
    // The first export gets 4201 whichever integration it goes to. If xero comes second, its quote
    // number is "QU-4202".
    const std::string ref = std::to_string(4200 + number);
    if (integrationId == "fergus") {
      answer["externalUrl"] = "https://app.fergus.example/jobs/" + ref;
      answer["fergusJobId"] = ref;
      answer["fergusQuoteId"] = "Q-" + ref;
    } else if (integrationId == "xero") {
      answer["externalUrl"] = "https://go.xero.example/quotes/" + ref;
      answer["xeroQuoteId"] = "xq-" + ref;
      answer["quoteNumber"] = "QU-" + ref;
    } else if (integrationId == "quickbooks") {
      answer["quickBooksInvoiceId"] = ref;
    } else {
      answer["myobInvoiceUid"] = "inv-" + ref;
    }
    answer["metadata"] = Json{{"lineItems", "18"}, {"exportedBy", "Demo User"}};
    return integrationsReply(200, answer);
  }

  // The customer's jobs, those created in this run first and then three made-up ones. The three
  // exist for any customer number, known or not, so a customer just created has jobs to choose
  // from as well.
  std::vector<Json> jobsOf(std::int64_t customerId) const {
    std::vector<Json> jobs;
    for (const Json& job : createdJobs) {
      if (job.value("customerId", std::int64_t{0}) == customerId) jobs.push_back(job);
    }
    for (int i = 1; i <= 3; ++i) {
      // The customer number with a digit added, so ids differ between customers and stay the same
      // between calls: customer 1007 has 10071, 10072 and 10073.
      const std::int64_t id = customerId * 10 + i;
      jobs.push_back(Json{{"id", id},
                          {"jobNo", "J-" + std::to_string(id)},
                          {"title", i == 1   ? "Roof replacement"
                                    : i == 2 ? "Bathroom renovation"
                                             : "Deck repairs"},
                          {"description", nullptr},
                          {"jobType", "Quote"},
                          {"status", "Active"},
                          {"customerId", customerId},
                          {"siteId", nullptr},
                          {"createdAt", "2026-02-01T09:00:00Z"},
                          {"updatedAt", "2026-02-01T09:00:00Z"}});
    }
    return jobs;
  }

  // Creates a customer, a site or, for any other `what`, a job; answer() lets just those three
  // words through. The new record goes to the front of its list, so an unfiltered first page shows
  // it.
  test::FakeResponse fergusCreate(const std::string& what, const test::FakeRequest& request) {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    if (!body || !body->is_object()) return integrationsRefusal(400, "Expected a JSON object");
    if (what == "customers") {
      const std::string name = readString(*body, "customerFullName").value_or("");
      if (name.empty()) return integrationsRefusal(400, "customerFullName is required");
      // The list starts with 120 and only grows, so the first new customer is 2120 and the ids do
      // not repeat or meet the 1001 to 1120 of the made-up ones.
      Json customer{{"id", 2000 + static_cast<int>(customers.size())},
                    {"customerFullName", name},
                    {"email", nullptr},
                    {"phone", nullptr}};
      customers.insert(customers.begin(), customer);
      return integrationsReply(201, Json{{"customer", customer}});
    }
    if (what == "sites") {
      const std::string name = readString(*body, "name").value_or("");
      // The request nests the street as "siteAddress" with "address1", while the stored site holds
      // it as one flat "address".
      const Json* address = readObject(*body, "siteAddress");
      const std::string street = address ? readString(*address, "address1").value_or("") : "";
      if (name.empty() || street.empty()) return integrationsRefusal(400, "name and address1 are required");
      // Numbered like customers, from the size of the list: with 40 sites at the start the first
      // new one is 6040.
      Json site{{"id", 6000 + static_cast<int>(sites.size())},
                {"name", name},
                {"address", street},
                {"contactName", nullptr},
                {"customerId", nullptr},
                {"companyId", 1},
                {"createdAt", "2026-03-01T09:00:00Z"},
                {"isArchived", false},
                {"deletedAt", nullptr}};
      sites.insert(sites.begin(), site);
      return integrationsReply(201, Json{{"site", site}});
    }
    const std::string title = readString(*body, "title").value_or("");
    const std::optional<std::int64_t> customerId = readInt(*body, "customerId");
    // The customer number has to be present, but it is not checked against the customer list.
    if (title.empty() || !customerId) return integrationsRefusal(400, "title and customerId are required");
    // Created jobs start empty, so the first is 90000 with the number "J-90000".
    const std::int64_t id = 90000 + static_cast<std::int64_t>(createdJobs.size());
    Json job{{"id", id},
             {"jobNo", "J-" + std::to_string(id)},
             {"title", title},
             {"description", readString(*body, "description").value_or("")},
             {"jobType", "Quote"},
             {"status", "Active"},
             {"customerId", *customerId},
             {"siteId", readInt(*body, "siteId").value_or(0)},
             {"createdAt", "2026-03-01T09:00:00Z"},
             {"updatedAt", "2026-03-01T09:00:00Z"}};
    createdJobs.insert(createdJobs.begin(), job);
    return integrationsReply(201, Json{{"job", job}});
  }

  // Fixed choices for the accounting systems' settings, each with the field names of its system.
  // An unknown pair of integration and list is not found, which also makes this the end of the
  // line for unmatched two-segment GET requests.
  static test::FakeResponse lookup(const std::string& integrationId, const std::string& what) {
    if (integrationId == "xero" && what == "account-codes") {
      return integrationsReply(
          200, Json{{"accountCodes", Json::array({
                                         Json{{"code", "200"}, {"name", "Sales"}, {"type", "REVENUE"}},
                                         Json{{"code", "260"}, {"name", "Other Revenue"}, {"type", "REVENUE"}},
                                     })}});
    }
    if (integrationId == "xero" && what == "tax-rates") {
      return integrationsReply(
          200, Json{{"taxRates", Json::array({
                                     Json{{"taxType", "OUTPUT2"}, {"name", "GST on Income"}, {"rate", 15}},
                                     Json{{"taxType", "NONE"}, {"name", "No GST"}, {"rate", 0}},
                                 })}});
    }
    if (integrationId == "quickbooks" && what == "items") {
      return integrationsReply(200,
                               Json{{"items", Json::array({Json{{"Id", "1"}, {"Name", "Services"}, {"Type", "Service"}},
                                                           Json{{"Id", "2"}, {"Name", "Materials"}}})}});
    }
    if (integrationId == "quickbooks" && what == "tax-codes") {
      return integrationsReply(200, Json{{"taxCodes", Json::array({Json{{"Id", "TAX"}, {"Name", "GST 15%"}}})}});
    }
    if (integrationId == "myob" && what == "accounts") {
      return integrationsReply(
          200, Json{{"accounts", Json::array({Json{{"UID", "acc-1"}, {"Name", "Sales"}, {"DisplayID", "4-1000"}}})}});
    }
    if (integrationId == "myob" && what == "tax-codes") {
      return integrationsReply(
          200, Json{{"taxCodes",
                     Json::array({Json{{"UID", "tax-1"}, {"Code", "GST"}, {"Description", "Goods & Services Tax"}}})}});
    }
    return integrationsRefusal(404, "Not found");
  }

  // Finds contacts by part of a name. A missing or unreadable body counts as an empty query, which
  // matches all eight names, rather than as an error.
  static test::FakeResponse search(const std::string& integrationId, const test::FakeRequest& request) {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    const std::string query = body ? readString(*body, "query").value_or("") : "";
    Json found = Json::array();
    int n = 0;
    for (const char* name : kCustomerNames) {
      // Counted before the filter, so a name keeps its id whatever the query: "Kauri Homes" is
      // "c-3" even when it is the sole match.
      ++n;
      if (!containsFolded(name, query)) continue;
      const std::string id = "c-" + std::to_string(n);
      if (integrationId == "xero") found.push_back(Json{{"contactID", id}, {"name", name}});
      if (integrationId == "quickbooks") found.push_back(Json{{"Id", id}, {"DisplayName", name}});
      if (integrationId == "myob") found.push_back(Json{{"UID", id}, {"DisplayName", name}});
    }
    // Xero names its list "contacts"; the others get "customers", which stays empty for an
    // integration that the loop does not know.
    return integrationsReply(200, Json{{integrationId == "xero" ? "contacts" : "customers", found}});
  }

  // The sign-in address of the system: the backend's own loopback page, which connects the account when fetched.
  static test::FakeResponse oauthStart(const test::FakeRequest& request, const std::string& integrationId) {
    // The Host header holds the address and port by which the client reached the backend, so the
    // link leads back to the same place without the port being known here.
    const std::string host = request.headers.get("Host").value_or("");
    if (host.empty()) return integrationsRefusal(400, "Host header is required");
    return integrationsReply(200, Json{{"authUrl", "http://" + host + std::string(kIntegrationsPath) + "/" +
                                                       integrationId + "/oauth/callback?code=demo"}});
  }

  // Marks each account of the integration as connected and answers with a page for the browser.
  // Fetching it again sets the same values, so a reload changes nothing.
  test::FakeResponse oauthCallback(const std::string& integrationId) {
    std::vector<Json*> found = accounts(integrationId);
    if (found.empty()) return integrationsRefusal(404, "No such integration");
    for (Json* account : found) {
      (*account)["isConfigured"] = true;
      (*account)["isEnabled"] = true;
      (*account)["isDefault"] = true;
      Json& custom = (*account)["customSettings"];
      // A missing or null setting becomes an empty object first, so that a name can be stored
      // under a key; settings already there are kept.
      if (!custom.is_object()) custom = Json::object();
      custom[integrationId == "xero" ? "tenantName" : "companyName"] = "Demo Builders Ltd";
    }
    test::FakeResponse page{.status = 200,
                            .body =
                                "<!doctype html><title>Connected</title><p>Connected. You can close this page "
                                "and return to Tessarel.</p>"};
    page.contentType = "text/html";
    return page;
  }

  test::FakeResponse saveSettings(const test::FakeRequest& request, const std::string& integrationId) {
    const std::optional<Json> body = parseJsonOrNone(request.body);
    // `custom` points into `body`, so `body` has to stay alive until the loop below has copied the
    // values.
    const Json* custom = body && body->is_object() ? readObject(*body, "customSettings") : nullptr;
    if (custom == nullptr) return integrationsRefusal(400, "customSettings is required");
    std::vector<Json*> found = accounts(integrationId);
    if (found.empty()) return integrationsRefusal(404, "No such integration");
    for (Json* account : found) {
      Json& stored = (*account)["customSettings"];
      if (!stored.is_object()) stored = Json::object();
      // Merges: keys in the request overwrite, and others stay, such as the company name that
      // oauthCallback() stored.
      for (const auto& [key, value] : custom->items()) stored[key] = value;
    }
    return integrationsReply(200, Json{{"success", true}});
  }

  // Picks the reply by segments and method. The order of the rules matters, because several
  // patterns overlap and the narrower ones must come before the wider.
  test::FakeResponse answer(const test::FakeRequest& request) {
    const std::vector<std::string> s = integrationsSegments(request.rawPath, kIntegrationsPath);
    const std::string& method = request.method;
    if (s.empty()) return method == "GET" ? list() : integrationsRefusal(405, "Method not allowed");
    const std::string& id = s[0];
    // Disconnecting changes flags and keeps the records, so the integration stays in list(). An id
    // without accounts also succeeds, as there is nothing to change.
    if (s.size() == 1 && method == "DELETE") {
      // Fergus keeps its credentials for a later enable; an accounting system is disconnected.
      for (Json* account : accounts(id)) {
        (*account)["isEnabled"] = false;
        if (id != "fergus") (*account)["isConfigured"] = false;
      }
      return integrationsReply(200, Json{{"success", true}});
    }
    // Fergus is kept out of the sign-in and settings rules; its accounts are made through
    // "instances" instead.
    if (id != "fergus" && s.size() == 3 && s[1] == "oauth" && s[2] == "start" && method == "POST") {
      return oauthStart(request, id);
    }
    if (id != "fergus" && s.size() == 2 && s[1] == "settings" && method == "POST") return saveSettings(request, id);
    // Matched from the end of the path, so "xero/export/a1" and "fergus/instances/f1/export/a1"
    // both export "a1". It must stand before the fergus instances rule, which would take the
    // longer form and refuse it.
    if (s.size() >= 3 && s[s.size() - 2] == "export" && method == "POST") return exported(id, s.back());
    // Other methods, and POST for an integration other than fergus, fall through to the last
    // refusal.
    if (s.size() == 2 && s[1] == "instances") {
      if (method == "GET") return instances(id);
      if (method == "POST" && id == "fergus") return createInstance(request);
    }
    if (s.size() >= 3 && s[1] == "instances" && id == "fergus") return changeInstance(request, s);
    if (id == "fergus" && s.size() == 2 && s[1] == "test" && method == "GET") {
      return integrationsReply(200, Json{{"success", true}});
    }
    // Jobs can be created here but are listed per customer below, so a GET for "jobs" falls
    // through to lookup() and is not found.
    if (id == "fergus" && s.size() == 2 && (s[1] == "customers" || s[1] == "sites" || s[1] == "jobs")) {
      if (method == "POST") return fergusCreate(s[1], request);
      if (s[1] == "customers") return fergusPage(request, customers, "customers", "customerFullName");
      if (s[1] == "sites") return fergusPage(request, sites, "sites", "name");
    }
    if (id == "fergus" && s.size() == 4 && s[1] == "customers" && s[3] == "jobs" && method == "GET") {
      std::int64_t customerId = 0;
      // The segment is the client's text, and std::stoll throws if it does not begin with a number
      // or is out of range; unlike a bad query number, this is refused.
      try {
        customerId = std::stoll(s[2]);
      } catch (...) {
        return integrationsRefusal(400, "customerId must be a number");
      }
      return fergusPage(request, jobsOf(customerId), "jobs", "title");
    }
    if (s.size() == 3 && s[2] == "search" && method == "POST") return search(id, request);
    // Takes any two-segment GET still left, so it has to come after "instances", "test",
    // "customers" and "sites", none of which lookup() knows.
    if (s.size() == 2 && method == "GET") return lookup(id, s[1]);
    return integrationsRefusal(404, "Not found");
  }
};

// The download of an assessment in one format, with its file name.
test::FakeResponse assessmentDownload(const std::string& assessmentId, const std::string& format) {
  // The format's ending decides the file type and its beginning the contents: "material-list-csv"
  // for asm-1006 gives "Material list asm-1006.csv".
  const bool csv = format.ends_with("csv");
  const bool materials = format.starts_with("material");
  const std::string name = std::string(materials ? "Material list " : "Job ") + assessmentId + (csv ? ".csv" : ".xlsx");
  test::FakeResponse response;
  response.status = 200;
  response.contentType = csv ? "text/csv" : "application/vnd.openxmlformats-officedocument.spreadsheetml.sheet";
  response.headers.add("Content-Disposition", "attachment; filename=\"" + name + "\"");
  if (csv) {
    response.body = materials ? "Product,Quantity,Unit,Unit Price,Total\nColorbond sheet,24,m,38.50,924.00\n"
                              : "Level,Name,Type,Quantity,Unit,Unit Price,Total Cost,Source\n"
                                "1,Roofing,SECTION,,,,,\n2,Colorbond sheet,MATERIAL,24,m,38.50,924.00,catalogue\n";
  } else {
    // Not a workbook; the application only saves the bytes.
    response.body = std::string("PK\x03\x04", 4) + "demo workbook";
  }
  return response;
}

// A new format has to follow the same naming, since assessmentDownload() tells formats apart by
// how they begin and end, and anything not ending in "csv" is served as a workbook.
constexpr const char* kDownloadFormats[] = {"line-items-csv", "line-items-xlsx", "material-list-csv",
                                            "material-list-xlsx"};

}  // namespace

// Registers the routes. Call it once the store holds its assessments, because the download routes
// are made from those present now; one added later gets none.
void serveIntegrations(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  // Shared by the handlers, which keep it alive after this function returns and so see the same
  // customers, jobs and export count.
  const auto replies = std::make_shared<IntegrationsReplies>(store);
  for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
    rest.onPrefix(method, std::string(kIntegrationsPath), [replies, signedIn](const test::FakeRequest& request) {
      // Checked before the path is looked at, so a caller who is not signed in gets 401 even for
      // an address that does not exist.
      if (!signedIn(request)) return integrationsRefusal(401, "Unauthorized");
      return replies->answer(request);
    });
  }
  // The OAuth page is opened in the browser, without the user's token; later routes win over the prefix.
  for (const char* integrationId : {"xero", "quickbooks", "myob"}) {
    // Each route holds its own copy of the id, since the handler has no path segments to read it
    // from.
    rest.on(
        "GET", std::string(kIntegrationsPath) + "/" + integrationId + "/oauth/callback",
        [replies, id = std::string(integrationId)](const test::FakeRequest&) { return replies->oauthCallback(id); });
  }
  for (const Json* assessment : store.select("assessments", {})) {
    const std::string id = assessment->value("id", "");
    for (const char* format : kDownloadFormats) {
      // The id and format are captured by value, as both loop variables are gone by the time a
      // request comes.
      rest.on("GET", std::string(kAssessmentsPath) + id + "/" + format,
              [signedIn, id, format = std::string(format)](const test::FakeRequest& request) {
                if (!signedIn(request)) return integrationsRefusal(401, "Unauthorized");
                return assessmentDownload(id, format);
              });
    }
  }
}

}  // namespace tessarel::devbackend
