/*
 * Answers the development backend's HTTP requests from routes kept as JSON, each pairing a method
 * and path with a small reply program. Loading checks that each reply names a known form. A
 * request is matched to its most specific route, then has to pass the authorizer unless the route
 * is public, and then the route's own permission reply. An evaluation made for that one request
 * then reads or changes the seed store. Replies can contain other replies, so evaluation is
 * recursive, with the current record passed down for templates to read. What comes out is a status
 * with an optional JSON body, and a missing body means not found.
 */
#include "tools/dev_backend/seed_routes.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>

#include "shared/src/utils/date_time.h"
#include "shared/src/utils/split_text.h"
#include "tools/dev_backend/approval_ladder_replies.h"
#include "tools/dev_backend/clarification_replies.h"
#include "tools/dev_backend/customer_quote_replies.h"
#include "tools/dev_backend/issue_update_replies.h"
#include "tools/dev_backend/line_item_tree_reply.h"
#include "tools/dev_backend/proposal_decision_replies.h"
#include "tools/dev_backend/quote_request_replies.h"
#include "tools/dev_backend/report_render_payload.h"
#include "tools/dev_backend/report_renditions.h"
#include "tools/dev_backend/report_template_render_payload.h"
#include "tools/dev_backend/report_workspace_replies.h"
#include "tools/dev_backend/seed_objects.h"

namespace tessarel::devbackend {

namespace {

using test::FakeRequest;
using test::FakeResponse;

// The names checkReply accepts when routes are loaded. A new form needs an entry here and a branch
// in Evaluation::evaluate. The array size has to match the entries too, because a larger one would
// leave null names for checkReply to look up.
constexpr std::array<const char*, 35> kReplyKinds = {"value",
                                                     "field",
                                                     "record",
                                                     "first",
                                                     "list",
                                                     "count",
                                                     "object",
                                                     "create",
                                                     "update",
                                                     "setRemoveUpdate",
                                                     "delete",
                                                     "deleteListed",
                                                     "push",
                                                     "pull",
                                                     "updateListed",
                                                     "batchUpdate",
                                                     "lineItemTree",
                                                     "lineItemFingerprint",
                                                     "tidyText",
                                                     "reportRenderPayload",
                                                     "reportTemplateRenderPayload",
                                                     "convertReport",
                                                     "reportPdf",
                                                     "annotationLink",
                                                     "reportWorkspace",
                                                     "fileSummaries",
                                                     "startIndexing",
                                                     "answerClarification",
                                                     "customerQuote",
                                                     "quoteRequest",
                                                     "attachCopies",
                                                     "proposalDecision",
                                                     "approvalDecision",
                                                     "approvalSubmission",
                                                     "approvalStatus"};

std::string unescaped(const std::string& text) {
  gchar* plain = g_uri_unescape_string(text.c_str(), nullptr);
  // GLib returns null for a broken escape such as "%zz", and the text is then used as it came.
  std::string result = plain != nullptr ? plain : text;
  g_free(plain);
  return result;
}

// `text` as a careful writer would leave it, for the stand-in of the AI rewrite: white space collapsed, each
// sentence begun with a capital letter, a full stop at the end when it has no closing mark.
std::string tidied(const std::string& text) {
  std::string result;
  bool sentenceStart = true;
  for (const char c : text) {
    if (g_ascii_isspace(c)) {
      // Only the first of several white space characters adds a blank, and leading ones add none.
      // "  roof leaks.  call bob" becomes "Roof leaks. Call bob."
      if (!result.empty() && result.back() != ' ') result += ' ';
      continue;
    }
    result += sentenceStart ? g_ascii_toupper(c) : c;
    // Only a letter or digit uses up the sentence start, so an opening quote or bracket leaves the
    // capital for the letter after it.
    if (g_ascii_isalnum(c)) sentenceStart = false;
    if (c == '.' || c == '!' || c == '?') sentenceStart = true;
  }
  // One pop is enough, since the loop never leaves two blanks in a row. A text of blanks alone
  // ends up empty and gets no full stop.
  if (!result.empty() && result.back() == ' ') result.pop_back();
  if (!result.empty() && result.back() != '.' && result.back() != '!' && result.back() != '?') result += '.';
  return result;
}

FakeResponse jsonResponse(unsigned status, const Json& body) {
  return FakeResponse{.status = status, .body = body.dump(), .contentType = "application/json"};
}

FakeResponse errorResponse(unsigned status, const std::string& message) {
  return jsonResponse(status, Json{{"error", message}});
}

// What a reply gives: a body, or nothing found.
struct Outcome {
  // Counts only together with a body, because SeedRoutes::answer turns an outcome without one into
  // 404.
  unsigned status = 200;
  // No value means nothing was found. A JSON null is a value and is sent as "null", so branches
  // that found an empty result return Json() and not std::nullopt.
  std::optional<Json> body;
  // A reply that is no JSON (a drawn document), sent as it is.
  std::optional<FakeResponse> raw;
};

// One request's evaluation of its route's reply.
class Evaluation {
 public:
  // Keeps references to everything but the user, so the store, request, parameters and callback
  // must outlive the evaluation. SeedRoutes::answer holds them for the length of one request.
  Evaluation(SeedStore& store, const FakeRequest& request, const std::map<std::string, std::string>& parameters,
             const SeedRoutes::IndexStarted& indexStarted, std::optional<std::string> user = std::nullopt)
      : store_(store), request_(request), parameters_(parameters), indexStarted_(indexStarted), user_(std::move(user)) {
    // Parses without exceptions. A body that is no JSON ends up as null, just like an absent one,
    // and each form decides below whether it can work without a body.
    if (!request.body.empty()) body_ = Json::parse(request.body, nullptr, false);
    if (body_.is_discarded()) body_ = nullptr;
  }

  // The entry point for the route's reply and also for each embedded or composed one. `record` is
  // what "$" templates read, and is null at the top level. A reply's own "status" takes effect
  // only where there is a body, so "not found" keeps its 404.
  Outcome run(const Json& reply, const Json* record = nullptr) {
    Outcome outcome = evaluate(reply, record);
    if (const auto status = readInt(reply, "status"); status && outcome.body) {
      outcome.status = static_cast<unsigned>(*status);
    }
    return outcome;
  }

 private:
  // A template's value: a path or query parameter, a field of `record`, or itself.
  Json resolve(const Json& value, const Json* record) const {
    // Objects and arrays are resolved value by value, while their keys stay as written. With the
    // path parameter id = "p1", {"projectId": ":id"} becomes {"projectId": "p1"}.
    if (value.is_object()) {
      Json object = Json::object();
      for (const auto& [key, field] : value.items()) object[key] = resolve(field, record);
      return object;
    }
    if (value.is_array()) {
      Json list = Json::array();
      for (const Json& item : value) list.push_back(resolve(item, record));
      return list;
    }
    if (!value.is_string()) return value;
    const std::string text = value.get<std::string>();
    // From here on the first characters of the text choose the source. A name that the source
    // lacks gives null and not the template text, so an unresolved template cannot be stored as
    // data by mistake.
    if (text.starts_with(":")) {
      const auto found = parameters_.find(text.substr(1));
      return found == parameters_.end() ? Json() : Json(found->second);
    }
    // A path parameter that stands for a whole number: "#:name".
    if (text.starts_with("#:")) {
      const auto found = parameters_.find(text.substr(2));
      if (found == parameters_.end()) return Json();
      const Json number = Json::parse(found->second, nullptr, false);
      // "12" becomes the number 12, while "1.5" and "abc" stay texts, so the condition built from
      // them still compares against something.
      return number.is_number_integer() ? number : Json(found->second);
    }
    if (text.starts_with("?")) {
      // Query values are texts even when they look like numbers. selected() converts the ones it
      // needs for paging.
      const auto found = request_.queryParams.find(text.substr(1));
      return found == request_.queryParams.end() ? Json() : Json(found->second);
    }
    // The moment of the request, as the backend stamps it.
    if (text == "!now") return nowText();
    // "~user" gives a reference for storing in a record and "~user.id" the bare id for comparing
    // or for naming an approver. Both are null when nobody is signed in.
    if (text == "~user") return user_ ? seedRef("users", *user_) : Json();
    if (text == "~user.id") return user_ ? Json(*user_) : Json();
    if (text.starts_with("@")) {
      // The rest of the text is a path into the request's body, and a body that is no object has
      // no fields to give.
      const Json* field = body_.is_object() ? SeedStore::at(body_, text.substr(1)) : nullptr;
      return field != nullptr ? *field : Json();
    }
    if (text.starts_with("$")) {
      // Reads the record handed to run(): the stored parent for an embedded reply, the newly
      // written record for "alsoCreate".
      const Json* field = record != nullptr ? SeedStore::at(*record, text.substr(1)) : nullptr;
      return field != nullptr ? *field : Json();
    }
    return value;
  }

  // Builds the store's filter from "where". A plain value is an equality condition, and an object
  // can instead carry "not", "ifGiven" or "oneOf", tried in that order. A reply without "where"
  // gives no conditions.
  Conditions conditions(const Json& reply, const Json* record) const {
    Conditions where;
    if (const Json* given = readObject(reply, "where")) {
      for (const auto& [path, value] : given->items()) {
        if (value.is_object() && value.contains("not")) {
          where.emplace_back(path, Json{{"$not", resolve(value.at("not"), record)}});
          continue;
        }
        // A value the client may leave out: absent, it filters nothing.
        if (const Json* optional = value.is_object() ? findValue(value, "ifGiven") : nullptr) {
          // The null test separates a parameter that was left out from one that was sent:
          // {"ifGiven": "?status"} adds a condition only when the query has a status.
          if (Json resolved = resolve(*optional, record); !resolved.is_null()) where.emplace_back(path, resolved);
          continue;
        }
        const Json* oneOf = value.is_object() ? findValue(value, "oneOf") : nullptr;
        if (oneOf == nullptr) {
          where.emplace_back(path, resolve(value, record));
          continue;
        }
        // A list the client leaves out filters nothing.
        const Json listed = resolve(*oneOf, record);
        if (!listed.is_string()) continue;
        const std::string text = listed.get<std::string>();
        Json values = Json::array();
        // "OPEN,CLOSED" becomes a list of two values. The pieces are views into `text`, so each is
        // copied into the list.
        for (const std::string_view piece : splitText(text, ',')) values.push_back(std::string(piece));
        where.emplace_back(path, Json{{"$oneOf", values}});
      }
    }
    return where;
  }

  // Gives an empty string when the id is missing, unresolved or not a text. An id template must
  // therefore yield a text: "#:id" would give a number, and thus an empty id.
  std::string idOf(const Json& reply, const Json* record) const {
    const Json* given = findValue(reply, "id");
    const Json id = given != nullptr ? resolve(*given, record) : Json();
    return id.is_string() ? id.get<std::string>() : std::string();
  }

  // The record as replies carry it: references expanded, embedded replies added.
  Json present(const std::string& collection, const Json& reply, const Json& stored) {
    Json record = store_.expanded(collection, stored);
    if (const Json* embed = readObject(reply, "embed")) {
      // Embedded replies see the record as stored, before expansion, so their "$" paths read
      // references in stored form. One that finds nothing becomes null under its key and does not
      // fail the outer reply.
      for (const auto& [key, sub] : embed->items()) record[key] = run(sub, &stored).body.value_or(Json());
    }
    return record;
  }

  // Filters first and pages afterwards. It returns copies, so callers may change the store while
  // they walk the result, as the "alsoDelete" step does.
  std::vector<Json> selected(const std::string& collection, const Json& reply, const Json* record) const {
    std::vector<const Json*> found = store_.select(collection, conditions(reply, record));
    if (const Json* page = readObject(reply, "page")) {
      const auto number = [this, page, record](const char* key, std::size_t fallback) {
        const Json* given = findValue(*page, key);
        const Json value = given != nullptr ? resolve(*given, record) : Json();
        // A negative number counts as not given.
        if (value.is_number_integer()) return value.get<std::int64_t>() >= 0 ? value.get<std::size_t>() : fallback;
        // A query value ("?first") comes as text: only digits count.
        const std::string text = value.is_string() ? value.get<std::string>() : "";
        // At most nine digits pass, which keeps std::stoul within range. Other text falls back
        // without an error.
        if (text.empty() || text.size() > 9 || text.find_first_not_of("0123456789") != std::string::npos)
          return fallback;
        return static_cast<std::size_t>(std::stoul(text));
      };
      // Both ends are clamped to the result. With 25 records, offset 20 and first 10, the page
      // runs from 20 to 25, and an offset of 40 gives an empty page.
      const std::size_t offset = std::min(found.size(), number("offset", 0));
      const std::size_t first = number("first", found.size());
      found = std::vector<const Json*>(
          found.begin() + static_cast<std::ptrdiff_t>(offset),
          found.begin() + static_cast<std::ptrdiff_t>(offset + std::min(first, found.size() - offset)));
    }
    std::vector<Json> records;
    for (const Json* each : found) records.push_back(*each);
    return records;
  }

  static bool pricesLineItems(const Json& reply) { return readBool(reply, "priceLineItems").value_or(false); }

  // A route with "approvalKey" reads that boolean of a change as an approval by its "approver" (a user id's template):
  // true puts one approval by that user on the record, false clears them.
  void applyApproval(const std::string& id, Json& changes, const Json& reply) const {
    const std::optional<std::string> key = readString(reply, "approvalKey");
    // A change that does not mention the approval leaves the stored approvals alone.
    if (!key || !changes.contains(*key)) return;
    // Only a JSON true approves. False, null or a text clears the list.
    const bool approved = changes[*key].is_boolean() && changes[*key].get<bool>();
    // The key is an instruction and not a field of the record, so it must not reach the store.
    changes.erase(*key);
    changes["approvedBy"] = Json::array();
    if (!approved) return;
    // The id is derived from the record's, so a repeated approval replaces the earlier one under
    // the same id.
    Json approval = {{"id", "approval-" + id}, {"createdAt", nowText()}, {"updatedAt", nowText()}};
    const Json* given = findValue(reply, "approver");
    // Resolved without a record, so an "approver" template that starts with "$" would give null
    // and leave the approval without a user.
    const Json approverId = given != nullptr ? resolve(*given, nullptr) : Json();
    if (const std::optional<std::string> approver =
            approverId.is_string() ? std::optional<std::string>(approverId.get<std::string>()) : std::nullopt) {
      Json user = {{"id", *approver}};
      // An approver missing from "users" is still recorded, with the id alone.
      if (const Json* stored = store_.find("users", *approver)) {
        for (const char* field : {"firstName", "lastName", "email"}) {
          if (stored->contains(field)) user[field] = (*stored)[field];
        }
      }
      approval["user"] = std::move(user);
    }
    changes["approvedBy"].push_back(std::move(approval));
  }

  // "annotationIds": the annotations of the record that come without an id get one, as the backend gives them.
  void giveAnnotationIds(const Json& reply, Json& record) {
    if (!readBool(reply, "annotationIds").value_or(false) || !record.contains("annotations")) return;
    for (Json& annotation : record["annotations"]) {
      // An entry that already has an "id" key keeps it, so annotations sent back by a client stay
      // the same ones.
      if (annotation.is_object() && !annotation.contains("id")) annotation["id"] = store_.freshUid("annotations");
    }
  }

  // The first record of `collection` whose list under `listKey` holds an entry with the id: the record's id, its
  // list, and where the entry stands in it.
  struct Listed {
    std::string owner;
    // A copy of the stored list. Callers change it and write the whole list back with an update,
    // and `index` is valid only for this copy.
    Json list;
    std::size_t index = 0;
  };
  // Searches every record of the collection, because routes for list entries name the entry and
  // not the record that holds it. If two lists hold the same id, the first one met wins.
  std::optional<Listed> findListed(const std::string& collection, const std::string& listKey,
                                   const std::string& id) const {
    for (const Json* each : store_.select(collection, {})) {
      const Json* list = readArray(*each, listKey);
      const std::optional<std::string> owner = readString(*each, "id");
      if (list == nullptr || !owner) continue;
      for (std::size_t index = 0; index < list->size(); ++index) {
        const Json& entry = (*list)[index];
        if (entry.is_object() && readString(entry, "id") == id) return Listed{*owner, *list, index};
      }
    }
    return std::nullopt;
  }

  // The record of `collection` whose list under "listKey" holds an entry with the id loses that entry.
  // "push": `item` joins the list `inField` of the record, once (a property's new document); "pull": the items of that
  // list whose id is `itemId` leave it. The record's readers then see what the write did.
  Outcome editList(const std::string& collection, const Json& reply, const Json* record, bool adding) {
    // Works directly on the stored record, unlike deleteListed and updateListed, which change a
    // copy and write it back.
    Json* stored = store_.findMutable(collection, idOf(reply, record));
    if (stored == nullptr) return {404, std::nullopt};
    Json& list = (*stored)[readString(reply, "inField").value_or("items")];
    if (!list.is_array()) list = Json::array();
    const Json* itemSpec = findValue(reply, adding ? "item" : "itemId");
    const Json resolved = itemSpec != nullptr ? resolve(*itemSpec, record) : Json();
    const std::string itemId =
        adding ? readString(resolved, "id").value_or("") : (resolved.is_string() ? resolved.get<std::string>() : "");
    if (itemId.empty()) return {400, Json{{"error", "The item has no id"}}};
    // Removes the id in both modes. For a push this makes the write repeatable: pushing "a" onto
    // [a, b] gives [b, a], with the new content and no duplicate.
    std::erase_if(list.get_ref<Json::array_t&>(),
                  [&itemId](const Json& each) { return readString(each, "id").value_or("") == itemId; });
    if (adding) list.push_back(resolved);
    return {200, Json::object()};
  }

  Outcome deleteListed(const std::string& collection, const Json& reply, const Json* record) {
    const std::string listKey = readString(reply, "listKey").value_or("items");
    // The id is the entry's, and the record that owns the list is found from it.
    std::optional<Listed> found = findListed(collection, listKey, idOf(reply, record));
    if (!found) return {404, std::nullopt};
    found->list.erase(found->list.begin() + static_cast<std::ptrdiff_t>(found->index));
    (void)store_.update(collection, found->owner, Json{{listKey, std::move(found->list)}});
    // The null body is needed: without a value here the request would end as 404 instead of 204.
    return {204, Json()};
  }

  // The entry with the id in the list under "listKey" of whichever record of `collection` holds it takes the
  // request's fields, also inside its stored "metadata" text, which readers prefer; answers the entry.
  Outcome updateListed(const std::string& collection, const Json& reply, const Json* record) {
    if (!body_.is_object()) return {400, Json{{"error", "The body must be a JSON object"}}};
    const std::string listKey = readString(reply, "listKey").value_or("items");
    std::optional<Listed> found = findListed(collection, listKey, idOf(reply, record));
    if (!found) return {404, std::nullopt};
    Json& entry = found->list[found->index];
    // Takes over each body field except "id", so that the entry can still be found under the id
    // its readers know.
    const auto apply = [this](Json& target) {
      for (const auto& [key, value] : body_.items()) {
        if (key != "id") target[key] = value;
      }
    };
    apply(entry);
    if (const auto metadata = readString(entry, "metadata")) {
      // "metadata" holds JSON as a text. It is parsed, changed and written back as a text, and a
      // text that is no JSON object stays as it is.
      Json inner = Json::parse(*metadata, nullptr, false);
      if (inner.is_object()) {
        apply(inner);
        entry["metadata"] = inner.dump();
      }
    }
    // Copied before the next statement moves the list, since `entry` refers into it.
    const Json changed = entry;
    (void)store_.update(collection, found->owner, Json{{listKey, std::move(found->list)}});
    return {200, changed};
  }

  // Links the annotation to the line item of `collection` ("linked": true), appending one ref that names it, its
  // result, label, source and photo or page, unless one is there; or unlinks it, dropping every ref that names it.
  // An unknown line item, or an unknown annotation to link, is not found.
  Outcome annotationLink(const std::string& collection, const Json& reply, const Json* record) {
    const std::string lineItemId = idOf(reply, record);
    const Json* lineItem = store_.find(collection, lineItemId);
    if (lineItem == nullptr) return {404, std::nullopt};
    const Json* given = findValue(reply, "annotation");
    const Json annotation = given != nullptr ? resolve(*given, record) : Json();
    if (!annotation.is_string()) return {404, std::nullopt};
    const std::string annotationId = annotation.get<std::string>();
    // A route that does not say "linked" links.
    const bool linking = readBool(reply, "linked").value_or(true);
    const Json* stored = readArray(*lineItem, "measurementRefs");
    // Works on a copy of the refs, which is written back whole below. A line item without any
    // starts from an empty list.
    Json refs = stored != nullptr ? *stored : Json::array();
    const auto names = [&annotationId](const Json& ref) {
      return ref.is_object() && readString(ref, "annotationId") == annotationId;
    };
    // Linking an annotation that is already linked adds nothing and still answers success, so a
    // repeated request is harmless.
    if (linking && std::none_of(refs.begin(), refs.end(), names)) {
      const std::string results = readString(reply, "results").value_or("");
      const std::optional<Listed> found = findListed(results, "annotations", annotationId);
      if (!found) return {404, std::nullopt};
      // The record is there, because findListed has just taken its id from the same collection.
      const Json& result = *store_.find(results, found->owner);
      Json ref = {{"annotationId", annotationId}, {"resultId", found->owner}};
      if (const auto label = readString(found->list[found->index], "label")) ref["label"] = *label;
      if (const auto source = readString(result, "source")) ref["source"] = *source;
      // The photo and the page are each added only if the result has one, so a ref carries no
      // empty keys.
      if (const Json* imageId = SeedStore::at(result, "assessmentImage.id")) ref["imageId"] = *imageId;
      if (const Json* pageId = SeedStore::at(result, "pdfPage.id")) ref["pageId"] = *pageId;
      refs.push_back(std::move(ref));
    } else if (!linking) {
      refs.erase(std::remove_if(refs.begin(), refs.end(), names), refs.end());
    }
    (void)store_.update(collection, lineItemId, Json{{"measurementRefs", std::move(refs)}});
    return {200, Json{{"linked", linking}}};
  }

  // "refuse": [{"in": collection, "id": ":id", "whenBody": {...}, "whenRecord": {...}, "status": 409, "error": "…"}]:
  // the first rule whose body keys and stored-record fields all hold the values given (null: missing or null)
  // answers its status and error instead of the reply, as the backend refuses what it will not do.
  std::optional<Outcome> refusal(const Json& reply, const Json* record) const {
    const Json* rules = readArray(reply, "refuse");
    if (rules == nullptr) return std::nullopt;
    for (const Json& rule : *rules) {
      if (!rule.is_object()) continue;
      // Starts as true and each condition can only lower it, so a rule with neither "whenBody" nor
      // "whenRecord" refuses every request.
      bool holds = true;
      if (const Json* whenBody = readObject(rule, "whenBody")) {
        for (const auto& [key, wanted] : whenBody->items()) {
          const Json* given = body_.is_object() ? findValue(body_, key) : nullptr;
          holds = holds && (given != nullptr ? *given == wanted : wanted.is_null());
        }
      }
      if (const Json* whenRecord = readObject(rule, "whenRecord")) {
        const auto collection = readString(rule, "in");
        // The rule names its own collection and id, which need not be those of the reply it
        // guards.
        const Json* stored = collection ? store_.find(*collection, idOf(rule, record)) : nullptr;
        for (const auto& [field, wanted] : whenRecord->items()) {
          const Json* current = stored != nullptr ? SeedStore::at(*stored, field) : nullptr;
          // With no such record each field counts as null, so a rule wanting null holds for a
          // missing record as well, while one wanting a value does not.
          holds = holds && (current != nullptr && !current->is_null() ? *current == wanted : wanted.is_null());
        }
      }
      if (!holds) continue;
      const Json* status = findValue(rule, "status");
      // A status that is missing or not an unsigned number becomes 409.
      return Outcome{status != nullptr && status->is_number_unsigned() ? status->get<unsigned>() : 409u,
                     Json{{"error", readString(rule, "error").value_or("Refused")}}};
    }
    return std::nullopt;
  }

  // Tries the forms in a fixed order and the first one present decides, so a reply naming both
  // "record" and "update" only reads. Refusals come before every form, so a refused request has
  // written nothing.
  Outcome evaluate(const Json& reply, const Json* record) {
    if (const std::optional<Outcome> refused = refusal(reply, record)) return *refused;
    // "value" is sent exactly as written, templates included, while "field" is resolved first.
    if (const Json* value = findValue(reply, "value")) return {200, *value};
    if (const Json* field = findValue(reply, "field")) return {200, resolve(*field, record)};
    if (const auto collection = readString(reply, "record")) {
      const Json* found = store_.find(*collection, idOf(reply, record));
      if (found == nullptr) return {404, std::nullopt};
      // "pick": one field of the record rather than the record, as a list names its parent.
      if (const auto pick = readString(reply, "pick")) {
        const Json* field = SeedStore::at(*found, *pick);
        // A field that is missing from an existing record answers null with 200. Only a missing
        // record is a 404.
        return {200, field != nullptr ? *field : Json()};
      }
      return {200, present(*collection, reply, *found)};
    }
    if (const auto collection = readString(reply, "first")) {
      const std::vector<const Json*> found = store_.select(*collection, conditions(reply, record));
      if (found.empty()) {
        // "ifNone" turns an empty selection into a normal answer, sent as written.
        if (const Json* none = findValue(reply, "ifNone")) return {200, *none};
        return {404, std::nullopt};
      }
      return {200, present(*collection, reply, *found.front())};
    }
    if (const auto collection = readString(reply, "list")) {
      Json list = Json::array();
      for (const Json& each : selected(*collection, reply, record)) list.push_back(present(*collection, reply, each));
      return {200, list};
    }
    if (const auto collection = readString(reply, "count")) {
      // Counts the whole selection. "page" is not consulted, so the number can serve as the total
      // beside a paged list.
      return {200, static_cast<std::int64_t>(store_.select(*collection, conditions(reply, record)).size())};
    }
    if (const Json* fields = readObject(reply, "object")) {
      Json object = Json::object();
      // Each part runs as a reply of its own against the same record. A part that finds nothing
      // becomes null, and the part's status is dropped.
      for (const auto& [key, sub] : fields->items()) object[key] = run(sub, record).body.value_or(Json());
      return {200, object};
    }
    if (const auto collection = readString(reply, "create")) {
      if (!body_.is_object()) return {400, Json{{"error", "The body must be a JSON object"}}};
      Json created = body_;
      if (const Json* set = readObject(reply, "set")) {
        // The route's fields go over those of the body, so a client cannot override them.
        for (const auto& [key, value] : set->items()) created[key] = resolve(value, record);
      }
      // Priced after "set", so the costs take the route's fields into account.
      if (pricesLineItems(reply)) priceLeaf(created);
      giveAnnotationIds(reply, created);
      // The fresh id comes last and replaces one from the body or from "set".
      if (readBool(reply, "uid").value_or(false)) created["id"] = store_.freshUid(*collection);
      // A copy: the second create may move the records of the same collection.
      const Json stored = store_.create(*collection, std::move(created));
      if (const Json* also = readObject(reply, "alsoCreate")) {
        Json linked = Json::object();
        if (const Json* set = readObject(*also, "set")) {
          // Resolved against the record just created, so "$id" links the second record to the
          // first.
          for (const auto& [key, value] : set->items()) linked[key] = resolve(value, &stored);
        }
        const std::string alsoCollection = readString(*also, "create").value_or("");
        if (readBool(*also, "uid").value_or(false)) linked["id"] = store_.freshUid(alsoCollection);
        const Json alsoStored = store_.create(alsoCollection, std::move(linked));
        // "answerAlso": the reply is the second record (the creator's role in a new company).
        if (readBool(reply, "answerAlso").value_or(false)) return {200, present(alsoCollection, *also, alsoStored)};
      }
      return {200, present(*collection, reply, stored)};
    }
    if (const auto collection = readString(reply, "update")) {
      const Json* set = readObject(reply, "set");
      // A route that sets its own fields takes a request without a body.
      if (!body_.is_object() && (set == nullptr || !body_.is_null())) {
        return {400, Json{{"error", "The body must be a JSON object"}}};
      }
      Json changes = body_.is_object() ? body_ : Json::object();
      if (set != nullptr) {
        for (const auto& [key, value] : set->items()) changes[key] = resolve(value, record);
      }
      // A record named by its id in the body ({"avatar": {"id": ...}}) is stored as a reference to it.
      if (const Json* refs = readObject(reply, "refs")) {
        for (const auto& [key, collection] : refs->items()) {
          const Json* named = changes.contains(key) ? SeedStore::at(changes[key], "id") : nullptr;
          if (named != nullptr && named->is_string() && collection.is_string()) {
            // Only the id is taken from the body's object. Its other fields are dropped here, in
            // contrast to "nested", which stores them.
            changes[key] = seedRef(collection.get<std::string>(), named->get<std::string>());
          }
        }
      }
      giveAnnotationIds(reply, changes);
      const std::string id = idOf(reply, record);
      std::string target = *collection;
      // "orIn" names a second collection, used when the first does not hold the id. The checks and
      // writes below all go to the collection chosen here.
      if (const auto other = readString(reply, "orIn"); other && store_.find(target, id) == nullptr) target = *other;
      // Has to run before the update, because it also takes the expected moments out of the
      // changes, which would otherwise be stored as fields.
      if (const std::optional<Outcome> conflict = staleWrite(target, id, reply, changes)) return *conflict;
      Outcome updated = update(target, id, std::move(changes), reply);
      // "alsoCreate": a record that the change leaves behind (an approval's audit event), its "$" fields read from
      // the updated record.
      if (const Json* also = readObject(reply, "alsoCreate"); also != nullptr && updated.status == 200) {
        // A copy, as the create below may move records when it adds to the same collection.
        const Json stored = *store_.find(target, id);
        Json linked = Json::object();
        if (const Json* set = readObject(*also, "set")) {
          for (const auto& [key, value] : set->items()) linked[key] = resolve(value, &stored);
        }
        (void)store_.create(readString(*also, "create").value_or(""), std::move(linked));
      }
      // "thenSet": fields stored once the answer is made, so that only later requests see them (a consolidation
      // that reports itself as already prepared from its second press on).
      if (const Json* later = readObject(reply, "thenSet"); later != nullptr && updated.status == 200) {
        Json after = Json::object();
        for (const auto& [key, value] : later->items()) after[key] = resolve(value, record);
        (void)store_.update(target, id, after);
      }
      return updated;
    }
    if (const auto collection = readString(reply, "proposalDecision")) {
      // The same form serves deciding and taking a decision back, told apart by "undo".
      const ProposalDecisionReply decided =
          decideProposal(store_, *collection, idOf(reply, record), body_, readBool(reply, "undo").value_or(false));
      return {decided.status, decided.body};
    }
    // {"approvalDecision": {"project": T, "step": T}} and {"approvalSubmission": {"project": T, "invoice": T}}:
    // the ladder of approval_ladder_replies.h, for the signed-in user.
    if (const Json* decision = readObject(reply, "approvalDecision")) {
      // The whole object is resolved at once. Parts that come out null are handed on as empty ids.
      const Json target = resolve(*decision, record);
      const ApprovalLadderReply decided = decideApprovalStep(store_, readString(target, "project").value_or(""),
                                                             readString(target, "step").value_or(""), body_, user_);
      return {decided.status, decided.body};
    }
    if (const Json* submission = readObject(reply, "approvalSubmission")) {
      const Json target = resolve(*submission, record);
      const ApprovalLadderReply submitted = submitInvoiceForApproval(
          store_, readString(target, "project").value_or(""), readString(target, "invoice").value_or(""), body_, user_);
      return {submitted.status, submitted.body};
    }
    if (const Json* status = readObject(reply, "approvalStatus")) {
      const Json target = resolve(*status, record);
      const ApprovalLadderReply found = invoiceApprovalStatus(store_, readString(target, "project").value_or(""),
                                                              readString(target, "invoice").value_or(""));
      return {found.status, found.body};
    }
    if (const auto collection = readString(reply, "setRemoveUpdate")) {
      const std::string id = idOf(reply, record);
      const Json* stored = store_.find(*collection, id);
      if (stored == nullptr) return {404, std::nullopt};
      const Json* refs = findValue(reply, "refs");
      // Without a result here the body did not have the expected shape, and nothing has been
      // written yet.
      const std::optional<Json> changes = issueUpdateChanges(*stored, body_, refs ? *refs : Json::object());
      if (!changes) return {400, Json{{"error", "The body must be {\"set\": {...}, \"remove\": {...}}"}}};
      return {200, present(*collection, reply, *store_.update(*collection, id, *changes))};
    }
    if (const auto collection = readString(reply, "delete")) {
      // The record goes first, so the "where" of "alsoDelete" has to find its links through a
      // template such as ":id", not through the deleted record.
      if (!store_.remove(*collection, idOf(reply, record))) return {404, std::nullopt};
      // "alsoDelete": the records that link to the deleted one go with it (a property's role links).
      if (const Json* also = readObject(reply, "alsoDelete")) {
        const std::string linked = readString(*also, "delete").value_or("");
        for (const Json& each : selected(linked, *also, record))
          (void)store_.remove(linked, readString(each, "id").value_or(""));
      }
      return {204, Json()};
    }
    if (const auto collection = readString(reply, "deleteListed")) return deleteListed(*collection, reply, record);
    if (const auto collection = readString(reply, "push")) return editList(*collection, reply, record, true);
    if (const auto collection = readString(reply, "pull")) return editList(*collection, reply, record, false);
    if (const auto collection = readString(reply, "updateListed")) return updateListed(*collection, reply, record);
    if (const auto collection = readString(reply, "annotationLink")) return annotationLink(*collection, reply, record);
    if (const auto collection = readString(reply, "batchUpdate")) return batchUpdate(*collection, reply);
    if (const auto collection = readString(reply, "attachCopies")) return attachCopies(*collection, reply, record);
    if (const auto collection = readString(reply, "lineItemTree")) {
      return {200, lineItemTree(selected(*collection, reply, record))};
    }
    if (const auto collection = readString(reply, "lineItemFingerprint")) {
      // Taken from the same tree that "lineItemTree" sends, so count and total agree with it for
      // the same selection.
      const Json tree = lineItemTree(selected(*collection, reply, record));
      return {200, Json{{"count", tree["totalCount"]}, {"totalCost", tree["totalCost"]}}};
    }
    if (const auto collection = readString(reply, "reportRenderPayload")) {
      // By its id, or, for a public link, as the one report that "where" selects.
      if (findValue(reply, "where") != nullptr) {
        const std::vector<Json> matching = selected(*collection, reply, record);
        // More than one match is treated like none, so an ambiguous selection does not pick a
        // report at random.
        if (matching.size() != 1) return {404, std::nullopt};
        return {200, reportRenderPayload(matching.front())};
      }
      const Json* found = store_.find(*collection, idOf(reply, record));
      if (found == nullptr) return {404, std::nullopt};
      return {200, reportRenderPayload(*found)};
    }
    if (const auto collection = readString(reply, "reportTemplateRenderPayload")) {
      const Json* found = store_.find(*collection, idOf(reply, record));
      if (found == nullptr) return {404, std::nullopt};
      return {200, reportTemplateRenderPayload(*found)};
    }
    if (const auto collection = readString(reply, "convertReport")) {
      const std::string id = idOf(reply, record);
      const Json* found = store_.find(*collection, id);
      if (found == nullptr) return {404, std::nullopt};
      // A report already in HTML is left alone, so a second request does not convert its content
      // again. The answer is the same either way.
      if (readString(*found, "contentFormat") != "HTML") {
        const Json changes = {{"contentFormat", "HTML"}, {"reportContent", convertedReportHtml(*found)}};
        (void)store_.update(*collection, id, changes);
      }
      return {200, Json{{"id", id}, {"contentFormat", "HTML"}}};
    }
    if (const auto collection = readString(reply, "reportPdf")) {
      const Json* found = store_.find(*collection, idOf(reply, record));
      if (found == nullptr) return {404, std::nullopt};
      const std::string name = readString(*found, "name").value_or("report");
      FakeResponse pdf{.status = 200, .body = reportPdf(*found), .contentType = "application/pdf"};
      pdf.headers.add("x-report-file-name", name + ".pdf");
      // The empty object only marks the outcome as found, since an outcome without a body would
      // become 404. SeedRoutes::answer sends `raw` in its place.
      return {200, Json::object(), std::move(pdf)};
    }
    if (const auto collection = readString(reply, "reportWorkspace"))
      return reportWorkspace(*collection, reply, record);
    if (const auto collection = readString(reply, "answerClarification")) {
      ReportReply answered = answerClarification(store_, *collection, idOf(reply, record), body_);
      return {answered.status, std::move(answered.body)};
    }
    // Here and in "quoteRequest" the value names an action and not a collection.
    if (const auto action = readString(reply, "customerQuote")) return customerQuote(*action, idOf(reply, record));
    if (const auto action = readString(reply, "quoteRequest")) {
      CustomerQuoteReply result = QuoteRequestReplies(store_).reply(*action, idOf(reply, record), body_);
      return {result.status, std::move(result.body)};
    }
    if (const auto collection = readString(reply, "fileSummaries")) {
      Json summaries = Json::object();
      for (const Json& each : selected(*collection, reply, record)) {
        const std::optional<std::string> summary = readString(each, "summary");
        // Files without a summary are left out of the map, so a client sees a missing key and not
        // an empty text.
        if (summary && !summary->empty()) summaries[readString(each, "id").value_or("")] = *summary;
      }
      return {200, Json{{"summaries", summaries}}};
    }
    if (const auto collection = readString(reply, "startIndexing")) {
      const std::string id = idOf(reply, record);
      // The update doubles as the existence check, as its null result means there is no such
      // record.
      if (store_.update(*collection, id, Json{{"status", "QUEUED"}, {"isProcessed", false}}) == nullptr) {
        return {404, std::nullopt};
      }
      // Called only after the status is stored, so a callback that reads the record finds it
      // queued. The callback may be empty.
      if (indexStarted_) indexStarted_(id);
      return {200, Json{{"success", true}, {"fileId", id}}};
    }
    if (const auto key = readString(reply, "tidyText")) {
      const Json* text = findValue(body_, *key);
      if (text == nullptr || !text->is_string()) {
        return {400, Json{{"error", "The body must hold a text under \"" + *key + "\""}}};
      }
      // "as" lets the answer use another key than the request: with "tidyText": "text" and "as":
      // "result", the text read under "text" comes back under "result".
      return {200, Json{{readString(reply, "as").value_or(*key), tidied(text->get<std::string>())}}};
    }
    // Reached when the form's name passed checkReply but its value has the wrong type, such as a
    // number where a collection name belongs.
    return {500, Json{{"error", "The route's reply has no known form"}}};
  }

  Outcome customerQuote(const std::string& action, const std::string& id) {
    CustomerQuoteReplies replies(store_);
    CustomerQuoteReply result;
    if (action == "create") {
      result = replies.create(id, body_);
    } else if (action == "project") {
      result = replies.project(id);
    } else if (action == "createProject") {
      result = replies.createProject(id);
    } else {
      // Other actions go to act() by name, so a new one has to be handled there or get its own
      // branch above.
      result = replies.act(action, id, body_);
    }
    return {result.status, std::move(result.body)};
  }

  Outcome reportWorkspace(const std::string& collection, const Json& reply, const Json* record) {
    ReportWorkspaceReplies replies(store_, collection, idOf(reply, record));
    const std::string action = readString(reply, "action").value_or("");
    ReportReply result;
    if (action == "attachUploads") {
      result = replies.attachUploads(body_);
    } else if (action == "attachExisting") {
      result = replies.attachExisting(body_);
    } else if (action == "startingPoint") {
      result = replies.startingPoint(body_);
    } else if (action == "attachAssessment") {
      result = replies.attachAssessment(body_);
    } else if (action == "detachAssessment") {
      result = replies.detachAssessment();
    } else if (action == "detach") {
      // The file to detach comes from the route's template and not from the body. An unresolved
      // one is passed on as an empty id.
      const Json* given = findValue(reply, "file");
      const Json file = given != nullptr ? resolve(*given, record) : Json();
      result = replies.detach(file.is_string() ? file.get<std::string>() : std::string());
    } else {
      // Each remaining action name, an empty one included, is passed to shareLink.
      result = replies.shareLink(action);
    }
    return {result.status, std::move(result.body)};
  }

  // "expect": {"bodyKey": "field"}: a write whose body carries the moment under bodyKey, when the stored field holds
  // another moment, is refused with 409 as the record changed since the writer read it; the key is never stored.
  std::optional<Outcome> staleWrite(const std::string& collection, const std::string& id, const Json& reply,
                                    Json& changes) const {
    const Json* expect = readObject(reply, "expect");
    if (expect == nullptr) return std::nullopt;
    const Json* stored = store_.find(collection, id);
    for (const auto& [bodyKey, field] : expect->items()) {
      // A writer that sends no moment is not checked.
      if (!changes.contains(bodyKey)) continue;
      // Copied first, since the next line removes the value from the changes and the error message
      // still needs it.
      const Json expected = changes[bodyKey];
      changes.erase(bodyKey);
      const Json* current =
          stored != nullptr && field.is_string() ? SeedStore::at(*stored, field.get<std::string>()) : nullptr;
      // Only a stored field can conflict. If the record or the field is missing the write goes on,
      // and update() reports a missing record itself.
      if (current == nullptr || sameMoment(*current, expected)) continue;
      return Outcome{409, Json{{"error", "The record changed since " + expected.dump()}}};
    }
    return std::nullopt;
  }

  // Compares instants and not spelling, so the same moment written with and without fractions of a
  // second is no conflict.
  static bool sameMoment(const Json& a, const Json& b) {
    if (!a.is_string() || !b.is_string()) return a == b;
    try {
      return DateTime::parse(a.get<std::string>()).microsecondsSinceEpoch() ==
             DateTime::parse(b.get<std::string>()).microsecondsSinceEpoch();
    } catch (const std::exception&) {
      // A text that does not parse as a date is compared as it stands.
      return a == b;
    }
  }

  // The records a body carries whole under a key that "nested" names (key: collection), as the backend keeps them:
  // in their own collection, updated by their id or made when they have none, the changed record holding a ref.
  void storeNested(Json& changes, const Json& reply) {
    const Json* nested = readObject(reply, "nested");
    if (nested == nullptr) return;
    for (const auto& [key, target] : nested->items()) {
      const auto found = changes.find(key);
      if (found == changes.end() || !found->is_object() || !target.is_string()) continue;
      const std::string into = target.get<std::string>();
      Json fields = *found;
      std::string nestedId = readString(fields, "id").value_or("");
      // An id the collection does not know leads to a create as well, with the given fields and
      // their id.
      if (!nestedId.empty() && store_.find(into, nestedId) != nullptr) {
        (void)store_.update(into, nestedId, fields);
      } else {
        nestedId = readString(store_.create(into, std::move(fields)), "id").value_or("");
      }
      // Replaces the whole object by its reference, so the parent holds no second copy of the
      // fields that could drift apart.
      changes[key] = Json{{"$ref", into}, {"id", nestedId}};
    }
  }

  // Shared by the "update" and "batchUpdate" forms. The changes are reshaped step by step, and the
  // record itself is written only in the last line.
  Outcome update(const std::string& collection, const std::string& id, Json changes, const Json& reply) {
    if (const auto removeKey = readString(reply, "removeKey")) {
      if (const Json* removed = readArray(changes, *removeKey)) {
        // A copy, because the loop writes into `changes`, where the list itself lives.
        const Json names = *removed;
        for (const Json& name : names) {
          if (name.is_string()) changes[name.get<std::string>()] = nullptr;
        }
      }
      // The list of names is an instruction and is not stored.
      changes.erase(*removeKey);
    }
    const Json* stored = store_.find(collection, id);
    // Checked before storeNested, so that an unknown id does not leave nested records behind.
    if (stored == nullptr) return {404, std::nullopt};
    storeNested(changes, reply);
    applyApproval(id, changes, reply);
    if (pricesLineItems(reply)) {
      // A change may hold only a quantity, while the price depends on the whole line item. Pricing
      // therefore runs on the stored record with the changes laid over it, and only the two cost
      // fields are taken back.
      Json merged = *stored;
      for (const auto& [key, value] : changes.items()) merged[key] = value;
      priceLeaf(merged);
      for (const char* key : {"cost", "costBeforeMargin"}) {
        if (merged.contains(key)) changes[key] = merged[key];
      }
    }
    return {200, present(collection, reply, *store_.update(collection, id, changes))};
  }

  Outcome batchUpdate(const std::string& collection, const Json& reply) {
    const std::string itemsKey = readString(reply, "itemsKey").value_or("items");
    const std::string idKey = readString(reply, "idKey").value_or("id");
    const Json* items = readArray(body_, itemsKey);
    if (items == nullptr) return {400, Json{{"error", "The body must hold a list under \"" + itemsKey + "\""}}};
    Json updated = Json::array();
    for (const Json& item : *items) {
      const std::optional<std::string> id = item.is_object() ? readString(item, idKey) : std::nullopt;
      // Items without an id are skipped and the rest go on. Each item is written on its own, so
      // earlier ones stay written whatever happens to later ones.
      if (!id) continue;
      Json changes = item;
      changes.erase(idKey);
      Outcome one = update(collection, *id, std::move(changes), reply);
      // An item whose record is unknown has no body and is missing from the reply. Clients can
      // tell what was written from the ids that come back.
      if (one.body) {
        (*one.body)[idKey] = *id;
        updated.push_back(std::move(*one.body));
      }
    }
    return {200, Json{{itemsKey, updated}}};
  }

  // Files the account holds elsewhere attached to a record: a copy of each listed id (under "idsKey" of the body)
  // found in one of the "from" collections is created in `collection` under a fresh id, with the route's "set".
  // Unknown ids are skipped; the reply lists the copies.
  Outcome attachCopies(const std::string& collection, const Json& reply, const Json* record) {
    const std::string idsKey = readString(reply, "idsKey").value_or("ids");
    const Json* ids = readArray(body_, idsKey);
    if (ids == nullptr) return {400, Json{{"error", "The body must hold a list under \"" + idsKey + "\""}}};
    // The order of "from" matters: the first collection that holds an id supplies the copy.
    std::vector<std::string> from;
    if (const Json* sources = readArray(reply, "from")) {
      for (const Json& source : *sources) {
        if (source.is_string()) from.push_back(source.get<std::string>());
      }
    }
    Json copies = Json::array();
    for (const Json& id : *ids) {
      if (!id.is_string()) continue;
      std::optional<Json> copy;
      for (const std::string& source : from) {
        if (const Json* found = store_.find(source, id.get<std::string>())) {
          // Copied out of the store at once, as the create below may move the stored records. The
          // source record stays unchanged.
          copy = *found;
          break;
        }
      }
      if (!copy) continue;
      if (const Json* set = readObject(reply, "set")) {
        // The route's fields replace those of the source, for example to point the copy at its new
        // owner. The fresh id is set afterwards, so "set" cannot choose it.
        for (const auto& [key, value] : set->items()) (*copy)[key] = resolve(value, record);
      }
      (*copy)["id"] = store_.freshUid(collection);
      copies.push_back(store_.create(collection, std::move(*copy)));
    }
    return {200, Json{{"files", copies}}};
  }

  SeedStore& store_;
  const FakeRequest& request_;
  const std::map<std::string, std::string>& parameters_;
  const SeedRoutes::IndexStarted& indexStarted_;
  std::optional<std::string> user_;
  // Null when the request has no body or one that is not JSON.
  Json body_;
};

// Refuses a reply of no known form, here or among its embedded and composed replies.
void checkReply(const Json& reply, const std::string& origin) {
  // Run at load time, so a misspelt form stops the start with its place in the seed files instead
  // of failing on a later request. It looks only at names, not at the values under them.
  if (!reply.is_object() || std::none_of(kReplyKinds.begin(), kReplyKinds.end(),
                                         [&reply](const char* kind) { return reply.contains(kind); })) {
    throw SeedError(origin + ": the reply has no known form");
  }
  for (const char* nested : {"object", "embed"}) {
    if (const Json* parts = findValue(reply, nested); parts != nullptr && parts->is_object()) {
      // The key is added to the origin at each level, so the message leads to the faulty part
      // inside a nested reply.
      for (const auto& [key, sub] : parts->items()) checkReply(sub, origin + " \"" + key + "\"");
    }
  }
}

}  // namespace

SeedRoutes SeedRoutes::load(const std::filesystem::path& routesDir) {
  SeedRoutes routes;
  // Routes keep the order of the files and of the entries within them, which settles ties in
  // match().
  for (const std::filesystem::path& file : seedFilesIn(routesDir)) {
    const Json list = readSeedFile(file);
    if (!list.is_array()) throw SeedError("Seed file " + file.string() + " must hold a JSON array of routes");
    for (std::size_t i = 0; i < list.size(); ++i) {
      const Json& each = list[i];
      Route route;
      route.origin = "Seed file " + file.string() + " route " + std::to_string(i + 1);
      const Json* method = findValue(each, "method");
      const Json* path = findValue(each, "path");
      if (method == nullptr || !method->is_string() || path == nullptr || !path->is_string() ||
          !path->get<std::string>().starts_with("/")) {
        throw SeedError(route.origin + ": a route needs a \"method\" and a \"path\" starting with \"/\"");
      }
      route.method = method->get<std::string>();
      route.segments = segmentsOf(path->get<std::string>());
      // A missing reply becomes null, which checkReply refuses.
      route.reply = each.contains("reply") ? each["reply"] : Json();
      checkReply(route.reply, route.origin);
      route.isPublic = readBool(each, "public").value_or(false);
      // "allowedIf" is a reply like any other, checked the same way. Its content is not sent, only
      // whether it has a body counts.
      if (each.contains("allowedIf")) {
        route.allowedIf = each["allowedIf"];
        checkReply(*route.allowedIf, route.origin);
      }
      routes.routes_.push_back(std::move(route));
    }
  }
  return routes;
}

const SeedRoutes::Route* SeedRoutes::match(const std::string& method, const std::vector<std::string>& segments,
                                           std::map<std::string, std::string>& parameters) const {
  const Route* best = nullptr;
  // Below any real score, so a route made of parameters alone, which scores 0, can still win.
  long bestScore = -1;
  for (const Route& route : routes_) {
    if (route.method != method || route.segments.size() != segments.size()) continue;
    long score = 0;
    bool fits = true;
    for (std::size_t i = 0; i < segments.size() && fits; ++i) {
      // A parameter fits any segment but earns no point. For /projects/recent the route
      // /projects/:id scores 1 and /projects/recent scores 2, whatever their order in the files.
      if (route.segments[i].starts_with(":")) continue;
      fits = route.segments[i] == segments[i];
      ++score;
    }
    // Strictly greater, so the earlier of two equal routes is kept.
    if (fits && score > bestScore) {
      best = &route;
      bestScore = score;
    }
  }
  if (best == nullptr) return nullptr;
  for (std::size_t i = 0; i < segments.size(); ++i) {
    // Filled for the winner alone, so no names from rejected routes get in. Unescaping after the
    // split keeps an escaped slash inside its parameter: "a%2Fb" becomes "a/b".
    if (best->segments[i].starts_with(":")) parameters[best->segments[i].substr(1)] = unescaped(segments[i]);
  }
  return best;
}

// The checks run in a fixed order: route, sign-in, permission, reply. An unknown path is therefore
// a 404 even without credentials, and the reply, with any writes it makes, runs only after the
// others have passed.
test::FakeResponse SeedRoutes::answer(const FakeRequest& request, SeedStore& store, const Authorizer& authorizer,
                                      const IndexStarted& indexStarted) const {
  std::map<std::string, std::string> parameters;
  const Route* route = match(request.method, segmentsOf(request.path), parameters);
  if (route == nullptr) {
    std::fprintf(stderr, "dev backend: no route for %s %s\n", request.method.c_str(), request.path.c_str());
    return errorResponse(404, "The development backend has no route for " + request.method + " " + request.path);
  }
  if (!route->isPublic && !authorizer(request)) return errorResponse(401, "Unauthorized");
  try {
    const std::optional<std::string> user = signedInUser_ ? signedInUser_(request) : std::nullopt;
    // Permission depends on the check having a body, and an empty list or a JSON null is one. A
    // check should use a form that can find nothing, such as "first" without "ifNone" or "record".
    if (route->allowedIf && !Evaluation(store, request, parameters, indexStarted, user).run(*route->allowedIf).body) {
      return errorResponse(403, "Forbidden");
    }
    Evaluation evaluation(store, request, parameters, indexStarted, user);
    const Outcome outcome = evaluation.run(route->reply);
    if (!outcome.body) return errorResponse(404, "Not found");
    // Tested before the status and the JSON body, because a drawn document carries its own status,
    // headers and content type.
    if (outcome.raw) return *outcome.raw;
    // Sent without content, so the null body that marks a successful delete does not become the
    // text "null".
    if (outcome.status == 204) return FakeResponse{.status = 204};
    return jsonResponse(outcome.status, *outcome.body);
  } catch (const std::exception& error) {
    // Whatever the evaluation throws ends here as a 500 for this one request. Changes made to the
    // store before the throw stay.
    std::fprintf(stderr, "dev backend: %s %s failed: %s\n", request.method.c_str(), request.path.c_str(), error.what());
    return errorResponse(500, error.what());
  }
}

void SeedRoutes::serve(test::FakeBackend& backend, SeedStore& store, Authorizer authorizer,
                       IndexStarted indexStarted) const {
  const test::FakeHandler answering = handler(store, std::move(authorizer), std::move(indexStarted));
  // One handler for each method on the prefix "/", so the choice of route is left to match().
  for (const char* method : {"GET", "POST", "PUT", "PATCH", "DELETE"}) backend.onPrefix(method, "/", answering);
}

test::FakeHandler SeedRoutes::handler(SeedStore& store, Authorizer authorizer, IndexStarted indexStarted) const {
  // The handler owns the two callbacks but only refers to these routes and to the store, so both
  // must outlive it.
  return [this, &store, authorizer = std::move(authorizer), indexStarted = std::move(indexStarted)](
             const FakeRequest& request) { return answer(request, store, authorizer, indexStarted); };
}

std::vector<std::string> segmentsOf(const std::string& path) {
  std::vector<std::string> segments;
  // Skips the leading slash. "/a/b" gives "a" and "b", "/" gives one empty segment, and "/a/"
  // gives "a" and an empty one, so it does not match a route for "/a".
  std::size_t start = 1;
  while (start <= path.size()) {
    const std::size_t slash = path.find('/', start);
    segments.push_back(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return segments;
}

std::int64_t queryNumberOf(const test::FakeRequest& request, const std::string& name, std::int64_t fallback) {
  const auto found = request.queryParams.find(name);
  if (found == request.queryParams.end()) return fallback;
  try {
    // Negative numbers become 0. A text that does not start with a number, or one too large for
    // the type, makes std::stoll throw and gives the fallback.
    return std::max<std::int64_t>(0, std::stoll(found->second));
  } catch (...) {
    return fallback;
  }
}

}  // namespace tessarel::devbackend
