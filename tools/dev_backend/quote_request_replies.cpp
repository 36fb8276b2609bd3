/*
 * Answers the actions on contractor quote requests by reading and changing seed store records,
 * with one dispatcher choosing the handler and looking up the record the action needs. A request
 * and its contractor quotes refer to each other: the request lists its quotes and each quote names
 * its request, so adding or removing a quote has to touch both sides. Removed requests stay stored
 * under a "deleted" flag, while contractor quotes are really removed. Applying a quote moves its
 * unit prices onto the line items and takes the applied status from its siblings.
 */
#include "tools/dev_backend/quote_request_replies.h"

#include <functional>
#include <map>
#include <vector>

#include "tools/dev_backend/mailbox_replies.h"

namespace tessarel::devbackend {

namespace {

constexpr const char* kRequests = "quoteRequests";
constexpr const char* kContractorQuotes = "contractorQuotes";
constexpr const char* kContacts = "contacts";

// Gives empty text for an item that has no parent object or whose parent has no id.
std::string parentIdOf(const Json& item) {
  const auto parent = item.find("parentLineItem");
  if (parent == item.end() || !parent->is_object()) return {};
  return readString(*parent, "id").value_or("");
}

// The scope as the client shows it: an item whose parent is in the request too sits among that parent's
// "childLineItems". An item whose parents within the request lead back to it stays at the top.
Json scopeTree(const Json& items) {
  // Maps each id to its position in `items`. emplace keeps the first entry, so when an id is
  // repeated, children attach to its first item.
  std::map<std::string, std::size_t> at;
  for (std::size_t i = 0; i < items.size(); ++i) at.emplace(readString(items[i], "id").value_or(""), i);
  std::vector<std::optional<std::size_t>> parentOf(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const auto found = at.find(parentIdOf(items[i]));
    // A parent outside the request, or an item naming itself, leaves parentOf empty, which puts
    // the item at the top.
    if (found != at.end() && found->second != i) parentOf[i] = found->second;
  }
  // Follows the parents upwards from `start`. The hop limit ends the walk when it enters a loop
  // that does not contain `start`. If A and B name each other and C names A, the walk from C
  // circles through A and B and returns false, so C nests under A while A and B both stay at the
  // top.
  const auto leadsBack = [&](std::size_t start) {
    std::optional<std::size_t> step = parentOf[start];
    for (std::size_t hops = 0; step && hops <= items.size(); ++hops) {
      if (*step == start) return true;
      step = parentOf[*step];
    }
    return false;
  };
  std::vector<bool> nested(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) nested[i] = parentOf[i] && !leadsBack(i);
  // A std::function, since the lambda has to call itself by name. The recursion ends because items
  // on a parent loop are never marked nested, and for the same reason each item appears exactly
  // once in the tree.
  const std::function<Json(std::size_t)> build = [&](std::size_t index) {
    Json item = items[index];
    Json children = Json::array();
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (nested[i] && parentOf[i] == index) children.push_back(build(i));
    }
    // Only items with children get the key; a leaf goes out as it came in.
    if (!children.empty()) item["childLineItems"] = std::move(children);
    return item;
  };
  Json roots = Json::array();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (!nested[i]) roots.push_back(build(i));
  }
  return roots;
}

// The single source of the link, so batch, resend and both invite actions give the same one for a
// quote.
std::string contractorQuoteLinkOf(const std::string& quoteId) { return "http://127.0.0.1/contractor-quote/" + quoteId; }

}  // namespace

// The order of the tests decides what `id` means: the first four actions check their own id, the
// next four need a request that is not deleted, and the rest need an existing contractor quote.
// updateContractor and apply rely on that last lookup and dereference the quote without testing it
// again. An unknown action ends in 404 either way.
CustomerQuoteReply QuoteRequestReplies::reply(const std::string& action, const std::string& id, const Json& body) {
  if (action == "list") return list(id);
  if (action == "contractorQuotes") return contractorQuotes(id);
  if (action == "create") return create(id, body);
  if (action == "batch") return batch(id, body);
  if (action == "detail" || action == "close" || action == "delete" || action == "attachments") {
    const Json* request = store_.find(kRequests, id);
    // Deleting only sets a flag, so a deleted request has to be turned away here as if it were
    // unknown.
    if (request == nullptr || readBool(*request, "deleted").value_or(false)) return {404, std::nullopt};
    if (action == "close") (void)store_.update(kRequests, id, Json{{"status", "CLOSED"}});
    if (action == "delete") (void)store_.update(kRequests, id, Json{{"deleted", true}});
    if (action == "attachments") {
      (void)store_.update(kRequests, id,
                          Json{{"files", seedRefsOf("files", body, "assessmentFileUIDs")},
                               {"images", seedRefsOf("images", body, "assessmentImageUIDs")}});
    }
    if (action != "detail") return {200, Json::object()};
    // Works on a copy, so neither the added tree nor the dropped assessment reaches the store. The
    // tree is built from the expanded line items, because it needs each item's "parentLineItem"
    // and not just its reference.
    Json detail = store_.expanded(kRequests, *store_.find(kRequests, id));
    detail["scopeLineItems"] = scopeTree(detail["lineItems"]);
    detail.erase("assessment");
    return {200, std::move(detail)};
  }
  const Json* quote = store_.find(kContractorQuotes, id);
  if (quote == nullptr) return {404, std::nullopt};
  if (action == "updateContractor") return updateContractor(id, body);
  if (action == "apply") return apply(id);
  if (action == "remove") {
    // The request is reached through the quote's own reference, so its list has to be cleaned
    // before the quote is removed.
    const std::string requestId = readString(*store_.at(*quote, "quoteRequest"), "id").value_or("");
    if (const Json* request = store_.find(kRequests, requestId)) {
      Json kept = Json::array();
      for (const Json& each : *readArray(*request, "contractorQuotes")) {
        if (readString(each, "id").value_or("") != id) kept.push_back(each);
      }
      (void)store_.update(kRequests, requestId, Json{{"contractorQuotes", kept}});
    }
    (void)store_.remove(kContractorQuotes, id);
    return {200, Json::object()};
  }
  if (action == "resend") {
    // Resending creates nothing new: the contractor keeps the same quote and link. A missing send
    // address is reported inside a 200 reply, so the caller still gets the link to pass on by
    // hand.
    Json resent{{"link", contractorQuoteLinkOf(id)}, {"contractorQuoteUID", id}};
    if (!companyHasSendFromAddress(store_)) {
      resent["emailError"] = "No mailbox is set up to send from.";
      resent["emailErrorCode"] = "no_send_from_address";
    }
    return {200, std::move(resent)};
  }
  if (action == "inviteLink") return {200, Json{{"link", contractorQuoteLinkOf(id)}}};
  if (action == "inviteMessage") {
    // Without a contractor name the message opens with "Hi there,".
    const std::string name = readString(*quote, "contractorName").value_or("there");
    return {200, Json{{"subject", ""},
                      {"body", "Hi " + name + ",\n\nPlease price the attached scope here:\n" +
                                   contractorQuoteLinkOf(id) + "\n\nThanks"},
                      {"link", contractorQuoteLinkOf(id)}}};
  }
  return {404, std::nullopt};
}

// Builds one summary row per request that is not deleted, counting its contractors from the quote
// records themselves and not from the length of the reference list.
CustomerQuoteReply QuoteRequestReplies::list(const std::string& assessmentId) {
  Json rows = Json::array();
  for (const Json* request : store_.select(kRequests, {{"assessment.id", assessmentId}})) {
    if (readBool(*request, "deleted").value_or(false)) continue;
    std::int64_t contractors = 0;
    std::int64_t submitted = 0;
    Json row = {{"id", (*request)["id"]},
                {"title", (*request)["title"]},
                {"status", (*request)["status"]},
                {"createdAt", (*request)["createdAt"]}};
    for (const Json& each : *readArray(*request, "contractorQuotes")) {
      const Json* quote = store_.find(kContractorQuotes, readString(each, "id").value_or(""));
      // A reference whose quote is no longer stored is left out of both counts.
      if (quote == nullptr) continue;
      ++contractors;
      const std::string status = readString(*quote, "status").value_or("OPEN");
      // Everything past "OPEN" counts as submitted, the applied quote included: with one OPEN, one
      // SUBMITTED and one APPLIED quote the row shows 3 contractors and 2 submitted.
      if (status != "OPEN") ++submitted;
      if (status == "APPLIED") row["appliedContractorQuoteUID"] = (*quote)["id"];
    }
    row["contractorCount"] = contractors;
    row["submittedCount"] = submitted;
    rows.push_back(std::move(row));
  }
  return {200, Json{{"quoteRequests", std::move(rows)}}};
}

// Flattens the quotes of all the assessment's live requests into one list, grouped by request in
// the order the store selects them.
CustomerQuoteReply QuoteRequestReplies::contractorQuotes(const std::string& assessmentId) {
  Json rows = Json::array();
  for (const Json* request : store_.select(kRequests, {{"assessment.id", assessmentId}})) {
    if (readBool(*request, "deleted").value_or(false)) continue;
    for (const Json& each : *readArray(*request, "contractorQuotes")) {
      const Json* quote = store_.find(kContractorQuotes, readString(each, "id").value_or(""));
      if (quote == nullptr) continue;
      // A copy, so that leaving out the price lines and replacing the reference with a short
      // request summary does not change the stored quote.
      Json row = *quote;
      row.erase("quoteLines");
      row["quoteRequest"] =
          Json{{"id", (*request)["id"]}, {"title", (*request)["title"]}, {"status", (*request)["status"]}};
      rows.push_back(std::move(row));
    }
  }
  return {200, Json{{"contractorQuotes", std::move(rows)}}};
}

// Checks the assessment before the title, so an unknown assessment answers 404 even when the title
// is missing too.
CustomerQuoteReply QuoteRequestReplies::create(const std::string& assessmentId, const Json& body) {
  if (store_.find("assessments", assessmentId) == nullptr) return {404, std::nullopt};
  const std::optional<std::string> title = readString(body, "title");
  if (!title || title->empty()) return {400, Json{{"error", "A quote request needs a title"}}};
  Json record = {{"id", store_.freshUid(kRequests)}, {"title", *title}, {"status", "OPEN"}};
  // "notes" is stored only when sent; a request without notes has no such key.
  if (const auto notes = readString(body, "notes")) record["notes"] = *notes;
  record["lineItems"] = seedRefsOf("lineItems", body, "lineItemUIDs");
  record["files"] = seedRefsOf("files", body, "assessmentFileUIDs");
  record["images"] = seedRefsOf("images", body, "assessmentImageUIDs");
  record["contractorQuotes"] = Json::array();
  // This reference is what list and contractorQuotes select by, through "assessment.id".
  record["assessment"] = seedRef("assessments", assessmentId);
  const Json& stored = store_.create(kRequests, std::move(record));
  return {200, Json{{"uid", stored["id"]}}};
}

// Adds several contractors to a request in one call. Each entry gets its own result, and a bad
// entry reports an error without stopping the others, so the reply is 200 even if some failed.
CustomerQuoteReply QuoteRequestReplies::batch(const std::string& requestId, const Json& body) {
  const Json* request = store_.find(kRequests, requestId);
  if (request == nullptr) return {404, std::nullopt};
  // The assessment and the quote list are copied up front. The loop creates records and extends
  // the copy, and the request is written once at the end.
  const Json assessment = (*request)["assessment"];
  Json quotes = *readArray(*request, "contractorQuotes");
  const bool sendEmail = readBool(body, "sendEmail").value_or(false);
  Json results = Json::array();
  std::int64_t index = 0;
  for (const Json& item : *readArray(body, "contractors")) {
    // The index counts failed entries as well, so it matches the position in "contractors". If the
    // second of three names an unknown contact, the results are 0, 1 and 2 with the error on 1,
    // and two quotes are added.
    Json result = {{"index", index++}};
    std::optional<std::string> contactId = readString(item, "contactUID");
    std::string name = readString(item, "name").value_or("");
    std::optional<std::string> email = readString(item, "email");
    if (contactId) {
      const Json* contact = store_.find(kContacts, *contactId);
      if (contact == nullptr) {
        result["error"] = "Contact not found";
        results.push_back(std::move(result));
        continue;
      }
      // For a known contact the stored name and email replace whatever the entry sent along.
      name = readString(*contact, "displayName").value_or("");
      email = readString(*contact, "email");
    } else if (name.empty()) {
      result["error"] = "A contractor needs a name";
      results.push_back(std::move(result));
      continue;
    } else {
      // A contractor entered by hand becomes a new contact, so every quote made here has a
      // "contactUID". Existing contacts are not searched for the same name.
      Json contact = {{"id", store_.freshUid(kContacts)}, {"displayName", name}, {"category", "SUBCONTRACTOR"}};
      if (email) contact["email"] = *email;
      contactId = store_.create(kContacts, std::move(contact))["id"].get<std::string>();
    }
    Json quote = {{"id", store_.freshUid(kContractorQuotes)},
                  {"contractorName", name},
                  {"status", "OPEN"},
                  {"contactUID", *contactId},
                  {"quoteLines", Json::array()},
                  {"assessment", assessment},
                  {"quoteRequest", seedRef(kRequests, requestId)}};
    if (email) quote["contractorEmail"] = *email;
    const std::string quoteId = store_.create(kContractorQuotes, std::move(quote))["id"].get<std::string>();
    // The second half of the link: the quote already names its request, and now the request lists
    // the quote.
    quotes.push_back(seedRef(kContractorQuotes, quoteId));
    result["contactUID"] = *contactId;
    result["contractorQuoteUID"] = quoteId;
    result["link"] = contractorQuoteLinkOf(quoteId);
    // Reported only if an email was asked for and there is an address to send to. The quote exists
    // by then and its link works regardless.
    if (sendEmail && email && !email->empty() && !companyHasSendFromAddress(store_)) {
      result["emailError"] = "No mailbox is set up to send from.";
      result["emailErrorCode"] = "no_send_from_address";
    }
    results.push_back(std::move(result));
  }
  (void)store_.update(kRequests, requestId, Json{{"contractorQuotes", quotes}});
  return {200, Json{{"results", std::move(results)}}};
}

// Renames the contractor on the quote and carries the change over to the linked contact, so that
// both show the same name. The quote must exist, which reply has checked.
CustomerQuoteReply QuoteRequestReplies::updateContractor(const std::string& quoteId, const Json& body) {
  const std::optional<std::string> name = readString(body, "name");
  if (!name || name->empty()) return {400, Json{{"error", "A contractor needs a name"}}};
  Json changes = {{"contractorName", *name}};
  if (const auto email = readString(body, "email")) changes["contractorEmail"] = *email;
  // Comes after the email above so that clearing wins when the body holds both. With neither, the
  // key stays out of `changes` and the email is left alone.
  if (readBool(body, "clearEmail").value_or(false)) changes["contractorEmail"] = nullptr;
  const Json* quote = store_.update(kContractorQuotes, quoteId, changes);
  const std::optional<std::string> contact = readString(*quote, "contactUID");
  if (contact && store_.find(kContacts, *contact)) {
    Json contactChanges = {{"displayName", *name}};
    // The contact's email follows only a change made here. If the email was not touched, the key
    // is taken out again on the next line, because a null would overwrite the address the contact
    // already has.
    contactChanges["email"] = changes.contains("contractorEmail") ? changes["contractorEmail"] : Json();
    if (!changes.contains("contractorEmail")) contactChanges.erase("email");
    (void)store_.update(kContacts, *contact, contactChanges);
  }
  return {200, contact ? Json{{"contactUID", *contact}} : Json::object()};
}

CustomerQuoteReply QuoteRequestReplies::apply(const std::string& quoteId) {
  // A copy, because the price lines are read further down, after other quotes have been updated.
  const Json quote = *store_.find(kContractorQuotes, quoteId);
  const std::string status = readString(quote, "status").value_or("OPEN");
  if (status == "OPEN") return {409, Json{{"error", "Only a submitted quote can be applied"}}};
  const std::string requestId = readString(*store_.at(quote, "quoteRequest"), "id").value_or("");
  if (const Json* request = store_.find(kRequests, requestId)) {
    for (const Json& each : *readArray(*request, "contractorQuotes")) {
      const std::string other = readString(each, "id").value_or("");
      const Json* found = store_.find(kContractorQuotes, other);
      // A request has at most one applied quote, so an earlier one goes back to "SUBMITTED". The
      // quote itself is skipped, which lets an applied quote be applied again.
      if (other != quoteId && found && readString(*found, "status").value_or("") == "APPLIED") {
        (void)store_.update(kContractorQuotes, other, Json{{"status", "SUBMITTED"}, {"appliedAt", nullptr}});
      }
    }
  }
  for (const Json& line : *readArray(quote, "quoteLines")) {
    const std::string source = readString(line, "sourceLineItemUID").value_or("");
    const std::optional<double> price = readDouble(line, "unitPrice");
    // Lines without a source item or a price change nothing, and items this quote does not price
    // keep the price they have.
    if (!source.empty() && price) (void)store_.update("lineItems", source, Json{{"unitPrice", *price}});
  }
  (void)store_.update(kContractorQuotes, quoteId, Json{{"status", "APPLIED"}, {"appliedAt", nowText()}});
  return {200, Json::object()};
}

}  // namespace tessarel::devbackend
