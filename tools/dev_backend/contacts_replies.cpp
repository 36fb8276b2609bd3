/*
 * Answers the marketing contacts endpoints from the seed store: lists, single contacts, a funnel
 * summary, tags, supplier rates and contractor quotes, and the changes to contacts. serveContacts
 * puts four HTTP methods on one path prefix, and each handler checks sign-in before it passes the
 * request to a shared ContactsReplies, which splits the path and picks the answer. Creating and
 * updating turn the body into stored fields with changesOf, and contacts go out through persisted,
 * which adds defaults and file links. Nothing is cached between requests, so replies show the
 * store as it is at that moment.
 */
#include "tools/dev_backend/contacts_replies.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/date_time.h"
#include "shared/src/utils/number_text.h"
#include "shared/src/utils/random_uuid.h"
#include "shared/src/utils/split_text.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel::devbackend {

namespace {

constexpr const char* kContactsCollection = "contacts";
constexpr const char* kContactsPrefix = "/go-api/marketing/";
// The funnel lists its stages in this order.
constexpr std::array<std::string_view, 7> kContactStages = {
    "LEAD", "MARKETING_QUALIFIED", "SALES_QUALIFIED", "OPPORTUNITY", "CUSTOMER", "EVANGELIST", "OTHER"};
constexpr std::array<std::string_view, 8> kStatuses = {
    "NEW", "OPEN", "IN_PROGRESS", "OPEN_DEAL", "UNQUALIFIED", "ATTEMPTED_TO_CONTACT", "CONNECTED", "BAD_TIMING"};
// Only contacts in these stages can enter the funnel's priority list; customers, evangelists and
// others are left out.
constexpr std::array<std::string_view, 4> kOpenStages = {"LEAD", "MARKETING_QUALIFIED", "SALES_QUALIFIED",
                                                         "OPPORTUNITY"};
constexpr std::size_t kTopPriority = 10;

test::FakeResponse contactsReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

test::FakeResponse contactsRefusal(unsigned status, const std::string& message) {
  return contactsReply(status, Json{{"error", message}});
}

// Absent and non-string values both read as empty, so an optional field needs no separate check.
std::string contactTextOf(const Json& record, std::string_view key) {
  const auto found = record.find(key);
  return found != record.end() && found->is_string() ? found->get<std::string>() : std::string();
}

// The percent-decoded segments of the raw path after "/go-api/marketing/".
std::vector<std::string> contactPathSegments(const std::string& rawPath) {
  std::vector<std::string> segments;
  // The raw path is split before decoding, so an encoded slash stays inside its segment:
  // "contacts/a%2Fb" gives "contacts" and "a/b". Decoding first would make three segments of it.
  const std::string rest = rawPath.substr(std::string(kContactsPrefix).size());
  for (const std::string_view piece : splitText(rest, '/')) {
    const std::string raw(piece);
    // GLib returns null for a bad escape, which becomes an empty segment here. The text is
    // allocated by GLib, so it has to be released with g_free, which accepts null.
    char* decoded = g_uri_unescape_string(raw.c_str(), nullptr);
    segments.emplace_back(decoded ? decoded : "");
    g_free(decoded);
  }
  return segments;
}

std::vector<std::string> commaList(const std::string& text) {
  std::vector<std::string> values;
  for (const std::string_view piece : splitText(text, ',')) {
    // Blank pieces are dropped: "LEAD, ,CUSTOMER" gives two values, and " , " gives none, which
    // callers read as no filter.
    if (const std::string_view value = trimText(piece); !value.empty()) values.emplace_back(value);
  }
  return values;
}

std::optional<DateTime> dateOf(const Json& record, std::string_view key) {
  const std::string text = contactTextOf(record, key);
  if (text.empty()) return std::nullopt;
  try {
    return DateTime::parse(text);
  } catch (const DateFormatError&) {
    // A date that cannot be parsed counts as no date, so one bad record does not fail the whole
    // reply and is not taken as overdue.
    return std::nullopt;
  }
}

bool isOverdue(const Json& contact) {
  const std::optional<DateTime> next = dateOf(contact, "nextFollowUpAt");
  // The clock gives milliseconds and DateTime microseconds, hence the factor of 1000. A contact
  // without a follow-up date is not overdue.
  return next && next->microsecondsSinceEpoch() < platform::Clock::current().wallMillis() * 1000;
}

// Strict on purpose of type: the text "true" or the number 1 does not count as set.
bool isTrue(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found != object.end() && found->is_boolean() && found->get<bool>();
}

// The record's list under `key`, or an empty one.
Json listOf(const Json& record, std::string_view key) {
  const auto found = record.find(key);
  // Returns a copy, so callers can append to it without touching the stored record.
  return found != record.end() && found->is_array() ? *found : Json::array();
}

bool contains(const auto& values, std::string_view value) {
  return std::find(values.begin(), values.end(), value) != values.end();
}

// Shared by the four routes. It refers to the store without owning it, so the store must outlive
// the routes. The public methods take a request and settle the path; the private ones build the
// data or make the change.
class ContactsReplies {
 public:
  ContactsReplies(SeedStore& store, std::string restUrl) : store_(store), restUrl_(std::move(restUrl)) {}

  test::FakeResponse get(const test::FakeRequest& request) {
    const std::vector<std::string> segments = contactPathSegments(request.rawPath);
    if (segments == std::vector<std::string>{"contact-tags"}) return contactsReply(200, tags());
    // The three-segment paths are handled first, because the check further down refuses anything
    // longer than "contacts/<id>".
    if (segments.size() == 3 && segments[0] == "contacts" && segments[2] == "rates") {
      const Json* supplier = store_.find(kContactsCollection, segments[1]);
      if (supplier == nullptr) return contactsRefusal(404, "Contact not found");
      return contactsReply(200, supplierRates(*supplier, request.queryParams));
    }
    if (segments.size() == 3 && segments[0] == "contacts" && segments[2] == "contractor-quotes") {
      if (store_.find(kContactsCollection, segments[1]) == nullptr) return contactsRefusal(404, "Contact not found");
      return contactsReply(200, contractorQuotes(segments[1]));
    }
    if (segments.empty() || segments[0] != "contacts" || segments.size() > 2) return contactsRefusal(404, "Not found");
    if (segments.size() == 1) return contactsReply(200, page(request));
    // Tested before the lookup by id, so "funnel" is reserved and cannot serve as a contact's id
    // in this path.
    if (segments[1] == "funnel") return contactsReply(200, funnel());
    const Json* contact = store_.find(kContactsCollection, segments[1]);
    if (contact == nullptr) return contactsRefusal(404, "Contact not found");
    return contactsReply(200, Json{{"contact", persisted(*contact)}});
  }

  test::FakeResponse post(const test::FakeRequest& request) {
    const std::vector<std::string> segments = contactPathSegments(request.rawPath);
    // Parsing does not throw: malformed JSON gives a value that is no object and so a 400. The
    // body is checked before the path here, so a bad body on an unknown path also gets 400.
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object()) return contactsRefusal(400, "The body must be a JSON object");
    if (segments == std::vector<std::string>{"contacts"}) return create(body);
    if (segments.size() == 3 && segments[0] == "contacts" && segments[2] == "log-followup") {
      return followUp(segments[1], body);
    }
    return contactsRefusal(404, "Not found");
  }

  test::FakeResponse patch(const test::FakeRequest& request) {
    const std::vector<std::string> segments = contactPathSegments(request.rawPath);
    // Here the path is checked before the body, the other way round than in post.
    if (segments.size() != 2 || segments[0] != "contacts") return contactsRefusal(404, "Not found");
    const Json body = Json::parse(request.body, nullptr, false);
    if (!body.is_object()) return contactsRefusal(400, "The body must be a JSON object");
    return update(segments[1], body);
  }

  test::FakeResponse remove(const test::FakeRequest& request) {
    const std::vector<std::string> segments = contactPathSegments(request.rawPath);
    if (segments.size() != 2 || segments[0] != "contacts") return contactsRefusal(404, "Not found");
    if (!store_.remove(kContactsCollection, segments[1])) return contactsRefusal(404, "Contact not found");
    return contactsReply(200, Json{{"contactId", segments[1]}, {"deleted", true}});
  }

 private:
  // The seeded contractor quotes of that contact, each with its quote request's title and its assessment's name.
  Json contractorQuotes(const std::string& contactId) const {
    Json quotes = Json::array();
    for (const Json* quote : store_.select("contractorQuotes", {{"contactUID", contactId}})) {
      // Follows a reference such as "quoteRequest.id" to its record. A missing reference or record
      // gives null, and the entry then lacks the two fields taken from it.
      const auto linked = [this, quote](const char* key, const char* collection) -> const Json* {
        const Json* ref = SeedStore::at(*quote, std::string(key) + ".id");
        return ref && ref->is_string() ? store_.find(collection, ref->get<std::string>()) : nullptr;
      };
      const Json* request = linked("quoteRequest", "quoteRequests");
      const Json* assessment = linked("assessment", "assessments");
      Json entry{{"contractorQuoteUID", contactTextOf(*quote, "id")},
                 {"contractorName", contactTextOf(*quote, "contractorName")},
                 {"status", contactTextOf(*quote, "status")},
                 {"quoteLines", listOf(*quote, "quoteLines")}};
      if (request) {
        entry["quoteRequestUID"] = contactTextOf(*request, "id");
        entry["quoteRequestTitle"] = contactTextOf(*request, "title");
      }
      if (assessment) {
        entry["assessmentUID"] = contactTextOf(*assessment, "id");
        entry["assessmentName"] = contactTextOf(*assessment, "name");
      }
      // Copied only when present, so a client can tell a quote without an amount from one of zero.
      for (const char* key : {"totalAmount", "submittedAt", "appliedAt", "createdAt", "inclusions", "exclusions"}) {
        if (const Json* value = findValue(*quote, key)) entry[key] = *value;
      }
      quotes.push_back(std::move(entry));
    }
    return Json{{"quotes", quotes}};
  }

  // The rate-book rates attributed to a supplier: the rate book's own, as stored now; Bayside Building Supplies has
  // 120 in all, those filled up with rates made here in a fixed pattern of sources, documents, dates and a few
  // unpriced ones, so that its list takes three pages. Searched ("q", any case, over
  // name, brand and category), sorted ("sort_by" name, price, category or observed_at; "sort_dir") and paged.
  Json supplierRates(const Json& supplier, const std::map<std::string, std::string>& query) const {
    std::vector<Json> rates;
    // The rate book's own rates attributed to the supplier, as they are stored now.
    for (const Json* rate : store_.select("userProducts", {{"supplierId", Json(contactTextOf(supplier, "id"))}})) {
      rates.push_back(*rate);
    }
    if (contactTextOf(supplier, "displayName") == "Bayside Building Supplies") {
      static constexpr std::array<std::string_view, 8> kNames = {
          "Treated pine 90x45",      "Hardwood decking 140x19", "Galvanised bugle screws", "Concrete mix 20kg",
          "Plasterboard 10mm sheet", "Exterior acrylic paint",  "Structural plywood 17mm", "Cement sheet 6mm"};
      static constexpr std::array<std::string_view, 8> kCategories = {"Timber",       "Timber", "Fixings", "Concrete",
                                                                      "Plasterboard", "Paint",  "Timber",  "Cladding"};
      static constexpr std::array<std::string_view, 8> kUnits = {"m", "m", "box", "bag", "each", "L", "sheet", "sheet"};
      static constexpr std::array<std::string_view, 5> kSources = {"supplier_invoice", "quote", "rate_book_upload",
                                                                   "manual", "price_list"};
      // Only the shortfall is made: 15 stored rates leave 105 to add, and 120 or more leave none.
      // Capping the size at 120 keeps the difference from going negative.
      const int made = 120 - static_cast<int>(std::min<std::size_t>(rates.size(), 120));
      // Everything below depends only on i, so repeated requests get the same rates and their
      // pages fit together. Names repeat after eight with the next number: i = 0 is "Treated pine
      // 90x45 #1" and i = 8 is "Treated pine 90x45 #2".
      for (int i = 0; i < made; ++i) {
        const std::size_t kind = static_cast<std::size_t>(i) % kNames.size();
        Json rate = {{"id", "bayside-rate-" + std::to_string(i + 1)},
                     {"name", std::string(kNames[kind]) + " #" + std::to_string(i / 8 + 1)},
                     {"brand", i % 3 == 0 ? "Bayside" : "TradePro"},
                     {"category", kCategories[kind]},
                     {"unit", kUnits[kind]},
                     {"source", kSources[static_cast<std::size_t>(i) % kSources.size()]},
                     {"supplierName", "Bayside Building Supplies"}};
        // Every ninth rate has no price yet.
        if (i % 9 != 4) rate["price"] = 2.5 + (i * 37 % 400) / 4.0;
        // Every fourth rate has neither date nor document. The day stays within 1 to 28, so it
        // exists in every month: i = 13 gives month 2, day 14.
        if (i % 4 != 3) {
          rate["observedAt"] = DateTime::utc(2024, 1 + i % 12, 1 + i % 28).toIso8601Utc();
          rate["sourceRef"] = "INV-" + std::to_string(2200 + i);
        }
        rates.push_back(std::move(rate));
      }
    }
    const auto param = [&query](const char* name, std::string fallback) {
      const auto found = query.find(name);
      return found == query.end() ? fallback : found->second;
    };
    const std::string typed = param("q", "");
    const std::string needle = lowerCaseAscii(trimText(typed));
    if (!needle.empty()) {
      std::erase_if(rates, [&needle](const Json& rate) {
        // The three fields are searched as one text, so a search can run across them: "#1
        // tradepro" finds a rate by the end of its name and its brand.
        const std::string text = lowerCaseAscii(contactTextOf(rate, "name") + " " + contactTextOf(rate, "brand") + " " +
                                                contactTextOf(rate, "category"));
        return text.find(needle) == std::string::npos;
      });
    }
    const std::string sortBy = param("sort_by", "name");
    const bool ascending = param("sort_dir", "asc") != "desc";
    // Only observed_at differs from its stored name; other values are used as the key directly.
    // For a key that no rate has, all compare equal and the order stays as it was.
    const std::string key = sortBy == "observed_at" ? "observedAt" : sortBy;
    // A stable sort keeps equal rates in their earlier order, so with unchanged data one page
    // continues where the last one ended.
    std::stable_sort(rates.begin(), rates.end(), [&key, ascending](const Json& a, const Json& b) {
      const auto value = [&key](const Json& rate) -> Json { return rate.contains(key) ? rate[key] : Json(); };
      const Json left = value(a);
      const Json right = value(b);
      // Rates without the field go last either way.
      if (left.is_null() != right.is_null()) return right.is_null();
      // Two rates without the field are equal, and a sort comparator must return false for equals.
      if (left.is_null()) return false;
      // Descending order swaps the operands and does not reverse the list, which would bring the
      // rates without the field to the front.
      return ascending ? left < right : right < left;
    });
    const std::int64_t offset = std::max<std::int64_t>(0, std::atoll(param("offset", "0").c_str()));
    // atoll reads text that is no number as 0, so such a limit becomes 1 and not the default of
    // 50, while such an offset becomes 0.
    const std::int64_t limit = std::max<std::int64_t>(1, std::atoll(param("limit", "50").c_str()));
    Json products = Json::array();
    for (std::int64_t i = offset; i < offset + limit && i < static_cast<std::int64_t>(rates.size()); ++i) {
      products.push_back(rates[static_cast<std::size_t>(i)]);
    }
    // The total is counted after the search but before paging: 120 rates by 50 are answered as 50,
    // 50 and 20, each time with a total of 120.
    return Json{{"products", products}, {"total", rates.size()}};
  }

  // A stored contact as the backend answers it: its id under "uid", the pipeline defaults of a contact that was
  // stored without them (the contractors' batch adds bare ones), and certifications as objects.
  Json persisted(const Json& record) const {
    // Works on a copy, so the defaults and links appear in replies without being written to the
    // store.
    Json contact = record;
    contact["uid"] = contactTextOf(record, "id");
    // The same defaults that create stores, so contacts from both origins look alike to clients
    // and filters.
    if (!contact.contains("stage")) contact["stage"] = "LEAD";
    if (!contact.contains("status")) contact["status"] = "NEW";
    if (!contact.contains("doNotContact")) contact["doNotContact"] = false;
    for (const char* key : {"insurance", "license"}) {
      const auto details = contact.find(key);
      if (details == contact.end() || !details->is_object()) continue;
      const auto certifications = details->find("certifications");
      if (certifications == details->end() || !certifications->is_array()) continue;
      for (Json& certification : *certifications) certification = answeredCertification(certification);
    }
    return contact;
  }

  // A certification as the store keeps it, {"id", "name", "contentType"} of the user file it names.
  Json storedCertification(const std::string& fileId) const {
    // A file id that the store does not know is kept, only without name and content type.
    Json certification = {{"id", fileId}};
    if (const Json* file = store_.find("userFiles", fileId)) {
      certification["name"] = contactTextOf(*file, "name");
      certification["contentType"] = contactTextOf(*file, "content_type");
    }
    return certification;
  }

  // A stored certification as replies carry it, with the link that opens its file.
  Json answeredCertification(const Json& stored) const {
    const std::string id = contactTextOf(stored, "id");
    Json certification = {{"id", id}};
    if (stored.contains("name")) certification["name"] = stored["name"];
    // The link is built for each reply from the base URL and the id; the store keeps only the id,
    // name and type.
    certification["file"] = {{"url", restUrl_ + "/go-api/user/files/" + id + "/content"}};
    if (stored.contains("contentType")) certification["file"]["contentType"] = stored["contentType"];
    return certification;
  }

  // Different filters must all hold, while the values within one are alternatives: stage
  // "LEAD,CUSTOMER" with status "NEW" takes new contacts of either stage. A missing or blank
  // filter accepts everything. Stage and status are compared exactly, so case matters.
  [[nodiscard]] bool matches(const Json& contact, const std::map<std::string, std::string>& query) const {
    const auto wanted = [&query](const char* name) {
      const auto found = query.find(name);
      return found == query.end() ? std::vector<std::string>() : commaList(found->second);
    };
    for (const char* key : {"stage", "status"}) {
      const std::vector<std::string> values = wanted(key);
      if (!values.empty() && !contains(values, contactTextOf(contact, key))) return false;
    }
    if (const std::vector<std::string> categories = wanted("category");
        !categories.empty() && !contains(categories, contactTextOf(contact, "category"))) {
      return false;
    }
    // One shared tag is enough. A contact without a list of tags fails as soon as this filter is
    // given.
    if (const std::vector<std::string> tags = wanted("tags"); !tags.empty()) {
      const auto held = contact.find("tags");
      if (held == contact.end() || !held->is_array()) return false;
      return std::any_of(held->begin(), held->end(), [&tags](const Json& tag) {
        return tag.is_string() && contains(tags, tag.get<std::string>());
      });
    }
    return true;
  }

  Json page(const test::FakeRequest& request) const {
    const auto number = [&request](const char* name, std::int64_t fallback) {
      const auto found = request.queryParams.find(name);
      const std::optional<std::int64_t> value =
          found == request.queryParams.end() ? std::nullopt : parseDecimalInt(found->second);
      return value.value_or(fallback);
    };
    const std::int64_t offset = std::max<std::int64_t>(0, number("offset", 0));
    // Kept within 1 to 500: a limit of 0 becomes 1 and 9000 becomes 500. Text that cannot be read
    // as a number falls back to 100.
    const std::int64_t limit = std::clamp<std::int64_t>(number("limit", 100), 1, 500);
    Json items = Json::array();
    std::int64_t total = 0;
    for (const Json* contact : store_.select(kContactsCollection, {})) {
      // Filters see the contact with its defaults filled in, so one stored without a stage is
      // found under "LEAD".
      if (!matches(persisted(*contact), request.queryParams)) continue;
      // The loop goes on after the page is full because total counts every match. With offset 100
      // and limit 100, the matches numbered 100 to 199 from zero are taken.
      if (total >= offset && total < offset + limit) items.push_back(persisted(*contact));
      ++total;
    }
    return Json{{"items", std::move(items)}, {"total", total}, {"offset", offset}, {"limit", limit}};
  }

  Json funnel() const {
    std::vector<Json> contacts;
    for (const Json* contact : store_.select(kContactsCollection, {})) contacts.push_back(persisted(*contact));
    Json byStage = Json::array();
    for (const std::string_view stage : kContactStages) {
      const auto count = std::count_if(contacts.begin(), contacts.end(), [stage](const Json& contact) {
        return contactTextOf(contact, "stage") == stage;
      });
      // Stages without contacts are listed with a count of 0, whereas statuses without contacts
      // are left out below.
      byStage.push_back(Json{{"stage", stage}, {"count", count}});
    }
    Json byStatus = Json::array();
    for (const std::string_view status : kStatuses) {
      const auto count = std::count_if(contacts.begin(), contacts.end(), [status](const Json& contact) {
        return contactTextOf(contact, "status") == status;
      });
      if (count > 0) byStatus.push_back(Json{{"status", status}, {"count", count}});
    }
    // Counts overdue follow-ups over all contacts, including those in closed stages or marked as
    // not to be contacted.
    const auto overdue = std::count_if(contacts.begin(), contacts.end(), isOverdue);
    // Open contacts that may be contacted, overdue follow-ups first, then by score.
    std::vector<const Json*> ranked;
    // The ranking points into the contacts vector, which therefore must not grow or shrink from
    // here on.
    for (const Json& contact : contacts) {
      if (contains(kOpenStages, contactTextOf(contact, "stage")) && !isTrue(contact, "doNotContact")) {
        ranked.push_back(&contact);
      }
    }
    const auto score = [](const Json* contact) {
      const auto found = contact->find("icpScore");
      // A contact without a numeric score gets -1 and so ranks behind one with a score of 0.
      return found != contact->end() && found->is_number() ? found->get<double>() : -1.0;
    };
    // Lateness outweighs the score: an overdue contact with 10 comes before one with 95 that is
    // not overdue. Equal ones keep the store's order.
    std::stable_sort(ranked.begin(), ranked.end(), [&score](const Json* a, const Json* b) {
      if (isOverdue(*a) != isOverdue(*b)) return isOverdue(*a);
      return score(a) > score(b);
    });
    // The check is needed because resize would fill a shorter list up with null pointers, which
    // the loop below would dereference.
    if (ranked.size() > kTopPriority) ranked.resize(kTopPriority);
    Json priority = Json::array();
    for (const Json* contact : ranked) {
      Json entry = {{"id", contactTextOf(*contact, "id")},
                    {"displayName", contactTextOf(*contact, "displayName")},
                    {"stage", contactTextOf(*contact, "stage")}};
      for (const char* key : {"companyName", "icpScore", "nextFollowUpAt"}) {
        if (contact->contains(key)) entry[key] = (*contact)[key];
      }
      // The first reason that fits is given, so a contact with a score of 85 and a follow-up still
      // to come reads "Follow-up scheduled", and the score only shows where there is no follow-up.
      entry["reason"] = isOverdue(*contact)                   ? "Follow-up overdue"
                        : contact->contains("nextFollowUpAt") ? "Follow-up scheduled"
                        : score(contact) >= 70                ? "Strong fit for your work"
                                                              : "New in the pipeline";
      priority.push_back(std::move(entry));
    }
    return Json{
        {"summary",
         {{"total", contacts.size()}, {"byStage", byStage}, {"byStatus", byStatus}, {"overdueFollowUps", overdue}}},
        {"topPriority", priority}};
  }

  Json tags() const {
    Json tags = Json::array();
    std::set<std::string> seen;
    for (const Json* contact : store_.select(kContactsCollection, {})) {
      const auto held = contact->find("tags");
      if (held == contact->end() || !held->is_array()) continue;
      for (const Json& tag : *held) {
        // The set only detects repeats; the array keeps the tags in the order they are first met.
        // Tags that differ in case count as different.
        if (tag.is_string() && seen.insert(tag.get<std::string>()).second) tags.push_back(tag);
      }
    }
    return Json{{"tags", tags}, {"scope", "owner"}};
  }

  // The body's contact fields as the store keeps them: the clear flags applied, certifications as their files.
  Json changesOf(const Json& body, const Json* current) const {
    // A null `current` means that the contact is being created. The result holds only what the
    // body asks to change, not a whole record.
    Json changes = Json::object();
    for (const auto& [key, value] : body.items()) {
      // Ids are dropped so that a body cannot give a record another identity. Keys beginning with
      // "clear" are instructions and are applied at the end, not stored.
      if (key == "id" || key == "uid" || key.starts_with("clear")) continue;
      changes[key] = value;
    }
    if (changes.contains("displayName") && changes["displayName"].is_string()) {
      changes["displayName"] = std::string(trimText(changes["displayName"].get_ref<const std::string&>()));
    }
    for (const char* key : {"insurance", "license"}) {
      if (!changes.contains(key) || !changes[key].is_object()) continue;
      Json& details = changes[key];
      std::vector<std::string> ids;
      Json certifications = Json::array();
      // Certifications arrive as file ids and are stored as small objects. Ids are trimmed, and
      // blanks, repeats and non-strings are skipped: [" f1 ", "f1", ""] leaves one entry.
      for (const Json& id : listOf(details, "certifications")) {
        const std::string text = id.is_string() ? std::string(trimText(id.get_ref<const std::string&>())) : "";
        if (text.empty() || contains(ids, text)) continue;
        ids.push_back(text);
        certifications.push_back(storedCertification(text));
      }
      // Set even when the body gave no list, so details sent without certifications are stored
      // with an empty one.
      details["certifications"] = std::move(certifications);
      for (const char* date : {"startDate", "endDate"}) {
        // A blank date counts as not given and is removed, so no empty text is stored as a date.
        if (details.contains(date) && details[date].is_string() &&
            trimText(details[date].get_ref<const std::string&>()).empty()) {
          details.erase(date);
        }
      }
    }
    const auto cleared = [&body](const char* flag) { return isTrue(body, flag); };
    // A field the contact already has is set to null in the changes; otherwise there is nothing to
    // clear and the key is dropped. This runs after the body's fields are copied, so a clear flag
    // wins over a value sent with it.
    const auto clear = [&changes, current](const char* key) {
      if (current && current->contains(key)) {
        changes[key] = nullptr;
      } else {
        changes.erase(key);
      }
    };
    if (cleared("clearTitle")) clear("title");
    if (cleared("clearMarketingCompany")) clear("marketingCompanyUid");
    if (cleared("clearSupplierPreference")) {
      for (const char* key : {"supplierPreferenceRank", "supplierPreferenceScope", "supplierPreferenceNote"})
        clear(key);
    }
    if (cleared("clearInsurance")) clear("insurance");
    if (cleared("clearLicense")) clear("license");
    return changes;
  }

  test::FakeResponse create(const Json& body) {
    const std::string name = contactTextOf(body, "displayName");
    if (trimText(name).empty()) return contactsRefusal(400, "displayName is required");
    Json record = changesOf(body, nullptr);
    // A new record has no fields to clear, so nulls from the body are dropped. erase returns the
    // next position, which keeps the loop valid while it removes entries.
    for (auto it = record.begin(); it != record.end();) it = it->is_null() ? record.erase(it) : std::next(it);
    // Set after changesOf, which has removed any id sent by the caller.
    record["id"] = randomUuid();
    if (!record.contains("stage")) record["stage"] = "LEAD";
    if (!record.contains("status")) record["status"] = "NEW";
    if (!record.contains("doNotContact")) record["doNotContact"] = false;
    const Json& stored = store_.create(kContactsCollection, std::move(record));
    return contactsReply(201, Json{{"contact", persisted(stored)}});
  }

  test::FakeResponse update(const std::string& id, const Json& body) {
    const Json* current = store_.find(kContactsCollection, id);
    if (current == nullptr) return contactsRefusal(404, "Contact not found");
    // Taken from the completed contact, so one stored without a stage counts as "LEAD", and
    // setting it to "LEAD" is not recorded as a change.
    const std::string before = contactTextOf(persisted(*current), "stage");
    Json changes = changesOf(body, current);
    // Only a real change of stage adds an activity; a body without a stage or with the same one
    // adds none.
    if (const std::string after = contactTextOf(changes, "stage"); !after.empty() && after != before) {
      Json activities = listOf(*current, "activities");
      const std::string now = nowText();
      activities.push_back(Json{{"uid", randomUuid()},
                                {"activityType", "STAGE_CHANGE"},
                                {"subject", "Stage changed"},
                                {"transitionId", randomUuid()},
                                {"fromStage", before},
                                {"toStage", after},
                                {"occurredAt", now},
                                {"createdAt", now}});
      // The stored list with the new entry replaces the whole field, and also any "activities"
      // sent in this body.
      changes["activities"] = std::move(activities);
    }
    return contactsReply(200, Json{{"contact", persisted(*store_.update(kContactsCollection, id, changes))}});
  }

  test::FakeResponse followUp(const std::string& id, const Json& body) {
    const Json* current = store_.find(kContactsCollection, id);
    if (current == nullptr) return contactsRefusal(404, "Contact not found");
    const std::string now = nowText();
    // The contact time is noted on every follow-up, with or without a note or a new date.
    Json changes = {{"lastContactedAt", now}};
    // The flag wins over a date sent along with it. With neither, the planned follow-up stays as
    // it is.
    if (isTrue(body, "clearFollowUp")) {
      changes["nextFollowUpAt"] = nullptr;
    } else if (body.contains("nextFollowUpAt")) {
      changes["nextFollowUpAt"] = body["nextFollowUpAt"];
    }
    // Without a note no activity is added, and only the dates change.
    if (const std::string note = contactTextOf(body, "note"); !note.empty()) {
      Json activities = listOf(*current, "activities");
      activities.push_back(Json{{"uid", randomUuid()},
                                {"activityType", "NOTE"},
                                {"subject", "Follow-up"},
                                {"body", note},
                                {"direction", "OUTBOUND"},
                                {"occurredAt", now},
                                {"createdAt", now}});
      changes["activities"] = std::move(activities);
    }
    return contactsReply(200, Json{{"contact", persisted(*store_.update(kContactsCollection, id, changes))}});
  }

  SeedStore& store_;
  std::string restUrl_;
};

}  // namespace

void serveContacts(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  // Each route's handler holds a share, so the object lives as long as the routes do. The base URL
  // is read once, here.
  auto replies = std::make_shared<ContactsReplies>(store, rest.baseUrl());
  // Taking the method as a member pointer lets all four routes share one sign-in check, which runs
  // before the path or body is read.
  const auto route = [&rest, replies, signedIn](
                         const char* method, test::FakeResponse (ContactsReplies::*answer)(const test::FakeRequest&)) {
    rest.onPrefix(method, kContactsPrefix, [replies, signedIn, answer](const test::FakeRequest& request) {
      if (!signedIn(request)) return contactsRefusal(401, "Unauthorized");
      return ((*replies).*answer)(request);
    });
  };
  route("GET", &ContactsReplies::get);
  route("POST", &ContactsReplies::post);
  route("PATCH", &ContactsReplies::patch);
  route("DELETE", &ContactsReplies::remove);
}

}  // namespace tessarel::devbackend
