/*
 * Answers customer quote and project requests straight from the seed store. A quote's "status"
 * decides which actions are open to it: create stores a DRAFT, a send makes it SENT, and from
 * there it can be resent, cancelled or revised. act looks the quote up and passes sends and
 * revisions on to their own methods, which rely on that lookup. Pricing goes through one path,
 * scopeSnapshot and then totalOf, both for a new quote and for a revision, so a total matches the
 * copies stored beside it.
 */
#include "tools/dev_backend/customer_quote_replies.h"

#include <cmath>

#include "shared/src/models/line_item_pricing.h"
#include "tools/dev_backend/mailbox_replies.h"

namespace tessarel::devbackend {

namespace {

constexpr const char* kQuotes = "customerQuotes";
constexpr const char* kProjects = "linkedProjects";

// The scope as it stands now, copied into the quote: what was quoted stays as it was sent, whatever later edits do
// to the assessment's line items. A live item that is gone keeps its earlier copy.
Json scopeSnapshot(const SeedStore& store, const Json& items) {
  Json copies = Json::array();
  for (const Json& item : items) {
    // Items come in two shapes: bare references from a create and full copies from an earlier
    // quote. Both are looked up by "id", so a revision picks up the live record again.
    const Json* live = store.find("lineItems", readString(item, "id").value_or(""));
    if (live != nullptr) {
      copies.push_back(store.expanded("lineItems", *live));
    } else if (!item.contains("$ref")) {
      // Only a full copy can be kept when its live item is gone. A bare "$ref" has no text or
      // price to keep, so it is dropped from the scope.
      copies.push_back(item);
    }
  }
  return copies;
}

// The scope's sum as the line-item list prices it (the model's leaf rule), to the cent.
double totalOf(const Json& items) {
  double total = 0;
  for (const Json& item : items) {
    total += leafPrice(readDouble(item, "unitPrice").value_or(0), readDouble(item, "quantity").value_or(0),
                       readDouble(item, "discount").value_or(0), readDouble(item, "margin").value_or(0));
  }
  // Only the sum is rounded, not the single prices: three leaf prices of 0.333 add up to 0.999 and
  // give 1.00, where rounding each one first would give 0.99.
  return std::round(total * 100) / 100;
}

// The link depends on the quote's id alone, so a resend can rebuild the one that send stored, and
// a revision, having a fresh id, gets a different one.
std::string linkOf(const std::string& quoteId) { return "http://127.0.0.1/q/" + quoteId; }

}  // namespace

CustomerQuoteReply CustomerQuoteReplies::create(const std::string& assessmentId, const Json& body) {
  if (store_.find("assessments", assessmentId) == nullptr) return {404, std::nullopt};
  const std::optional<std::string> title = readString(body, "title");
  const std::optional<std::string> customer = readString(body, "customerName");
  if (!title || title->empty() || !customer || customer->empty()) {
    return {400, Json{{"error", "A quote needs a title and a customer name"}}};
  }
  Json record = {{"id", store_.freshUid(kQuotes)},
                 {"title", *title},
                 {"customerName", *customer},
                 {"status", "DRAFT"},
                 {"revision", 1},
                 {"currency", "AUD"},
                 {"taxRate", 0.1}};
  if (const auto email = readString(body, "customerEmail")) record["customerEmail"] = *email;
  if (const auto notes = readString(body, "notes")) record["notes"] = *notes;
  // The copies must be in the record before totalAmount is computed from them below. Files and
  // images stay references, so unlike the line items they are not frozen.
  record["lineItems"] = scopeSnapshot(store_, seedRefsOf("lineItems", body, "lineItemUIDs"));
  record["files"] = seedRefsOf("files", body, "assessmentFileUIDs");
  record["images"] = seedRefsOf("images", body, "assessmentImageUIDs");
  record["totalAmount"] = totalOf(record["lineItems"]);
  record["assessment"] = Json{{"$ref", "assessments"}, {"id", assessmentId}};
  const Json& stored = store_.create(kQuotes, std::move(record));
  return {200, Json{{"uid", stored["id"]}}};
}

CustomerQuoteReply CustomerQuoteReplies::act(const std::string& action, const std::string& quoteId, const Json& body) {
  const Json* quote = store_.find(kQuotes, quoteId);
  if (quote == nullptr) return {404, std::nullopt};
  const std::string status = readString(*quote, "status").value_or("DRAFT");
  if (action == "send") return send(quoteId, body);
  if (action == "resend") {
    // A resend changes only the time: the status and the link the customer already has stay as
    // they are.
    if (status != "SENT") return {409, Json{{"error", "Only a sent quote can be sent again"}}};
    (void)store_.update(kQuotes, quoteId, Json{{"sentAt", nowText()}});
    return {200, Json{{"link", readString(*quote, "link").value_or(linkOf(quoteId))}}};
  }
  if (action == "revise") return revise(quoteId);
  if (action == "cancel") {
    if (status != "SENT") return {409, Json{{"error", "Only a sent quote can be cancelled"}}};
    (void)store_.update(kQuotes, quoteId, Json{{"status", "CANCELLED"}, {"link", nullptr}});
    return {200, Json::object()};
  }
  return {404, std::nullopt};
}

CustomerQuoteReply CustomerQuoteReplies::send(const std::string& quoteId, const Json& body) {
  const std::string link = linkOf(quoteId);
  (void)store_.update(kQuotes, quoteId, Json{{"status", "SENT"}, {"sentAt", nowText()}, {"link", link}});
  Json reply = {{"link", link}};
  // A missing "delivery" counts as delivery by e-mail. Without a sending address the quote is
  // still SENT and the reply is still 200 with the link; the error fields only tell that no mail
  // went out.
  if (readString(body, "delivery").value_or("") != "LINK_ONLY" && !companyHasSendFromAddress(store_)) {
    reply["emailError"] = "No mailbox is set up to send from.";
    reply["emailErrorCode"] = "no_send_from_address";
  }
  return {200, std::move(reply)};
}

CustomerQuoteReply CustomerQuoteReplies::revise(const std::string& quoteId) {
  // act has already found this id, so the lookup is not checked again. The copy keeps the old
  // values at hand while the store changes below.
  const Json quote = *store_.find(kQuotes, quoteId);
  const std::string status = readString(quote, "status").value_or("DRAFT");
  // Marking the old quote SUPERSEDED at the end makes a second revise of it fail here with 409, so
  // repeating the request does not make two drafts.
  if (status != "SENT" && status != "ACCEPTED" && status != "DECLINED") {
    return {409, Json{{"error", "Only a sent or answered quote can be revised"}}};
  }
  Json next = quote;
  // What belongs to the old quote's sending and answer must not show on a fresh draft. The other
  // fields, such as customer, notes, files and assessment, carry over.
  for (const char* key : {"sentAt", "respondedAt", "declineReason", "link", "createdAt", "updatedAt"}) next.erase(key);
  next["id"] = store_.freshUid(kQuotes);
  next["status"] = "DRAFT";
  next["revision"] = readInt(quote, "revision").value_or(1) + 1;
  // A modification quotes the same items at their prices of now.
  const Json* scope = readArray(quote, "lineItems");
  next["lineItems"] = scopeSnapshot(store_, scope != nullptr ? *scope : Json::array());
  // The old total cannot be reused, since live prices may have moved: an item quoted at 100 that
  // now costs 120 counts as 120 here, while the superseded quote keeps its 100.
  next["totalAmount"] = totalOf(next["lineItems"]);
  const Json& stored = store_.create(kQuotes, std::move(next));
  const Json uid = stored["id"];
  (void)store_.update(kQuotes, quoteId, Json{{"status", "SUPERSEDED"}});
  return {200, Json{{"uid", uid}}};
}

CustomerQuoteReply CustomerQuoteReplies::project(const std::string& assessmentId) {
  const std::vector<const Json*> found = store_.select(kProjects, {{"assessment.id", assessmentId}});
  // No project is a normal answer, 200 with null, and an assessment id that does not exist gets
  // the same.
  if (found.empty()) return {200, Json{{"project", nullptr}}};
  Json project = *found.front();
  project.erase("assessment");
  return {200, Json{{"project", std::move(project)}}};
}

CustomerQuoteReply CustomerQuoteReplies::createProject(const std::string& assessmentId) {
  const Json* assessment = store_.find("assessments", assessmentId);
  if (assessment == nullptr) return {404, std::nullopt};
  // Keeps an assessment to one project, which is why project() can take the first match.
  if (!store_.select(kProjects, {{"assessment.id", assessmentId}}).empty()) {
    return {409, Json{{"error", "The assessment has a project already"}}};
  }
  Json record = {{"id", store_.freshUid(kProjects)},
                 {"name", readString(*assessment, "name").value_or("Project")},
                 {"description", "Created from the accepted customer quote"},
                 {"category", "Insurance repair"},
                 {"status", "ACTIVE"},
                 {"assessment", Json{{"$ref", "assessments"}, {"id", assessmentId}}}};
  Json project = store_.create(kProjects, std::move(record));
  // `project` is a copy, so the stored record keeps the reference that the lookup by
  // "assessment.id" needs. The reply is the bare project, not wrapped in "project" as in
  // project().
  project.erase("assessment");
  return {200, std::move(project)};
}

}  // namespace tessarel::devbackend
