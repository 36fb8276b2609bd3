#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/json/json_reader.h"
#include "tests/support/fake_backend.h"
#include "tools/dev_backend/seed_store.h"

namespace tessarel::devbackend {

// The REST routes of the development backend, as data: every "*.json" file of the seed's routes folder (one
// "<family>_routes.json" per record family) holds a JSON array of routes {"method": "GET", "path":
// "/go-api/assessments/:id", "reply": {...}}, with "public": true for a route that answers without a bearer token
// and "allowedIf": reply for one refused with 403 when that reply finds nothing (a write of a mere viewer). A
// path segment ":name" matches any one segment; of the routes that match a request, the one with the most literal
// segments wins, then the first loaded.
//
// A reply is one of these objects (T is a template, or an object or a list of templates: ":name" a path parameter,
// "?name" a query parameter, "$path" a field of the record being embedded into, anything else itself; W is
// {"dotted.path": T, ...}, where T may also be {"oneOf": T}: the field is one of the comma-separated values of that
// text, and no condition at all when the text is absent, or {"not": T}: the field differs from it, absent counting as
// null):
//   {"value": any}                        the value as it stands
//   {"record": C, "id": T}                the record of collection C with that id (404 without one)
//   {"first": C, "where": W}              the first record that matches (404 without one, unless "ifNone": any
//                                         gives the answer then)
//   {"list": C, "where": W}               every record that matches, in order; with "page": {"first": T,
//                                         "offset": T} only the records from that offset, at most `first` of them
//   {"count": C, "where": W}              how many match
//   {"object": {"key": reply, ...}}       an object of replies (a reply that finds nothing gives null)
//   {"create": C, "set": {"field": T}}    stores the request's JSON object with the fields of "set"; with
//                                         "alsoCreate": {"create": C2, "set": {...}} also a record of C2 whose
//                                         "$path" templates read the stored record (a role for a new report, a
//                                         library file for its stored object), and "uid" as below;
//                                         with "uid": true the new record's id is a fresh "0x<hex>" one; with
//                                         "answerAlso": true the reply is the record of C2
//   {"update": C, "id": T, "removeKey": K} sets the request's fields; the fields named in the list under K go;
//                                         "set": {"field": T} sets fields of the route's own (then the request
//                                         may have no body); "expect": {"bodyKey": "field"} refuses with 409 a
//                                         body whose moment under bodyKey is not the stored field's; "orIn": C2
//                                         updates the record of C2 when C has none of that id; "refs":
//                                         {"field": C2} stores a body field {"id": ...} as a reference into C2;
//                                         "thenSet": {"field": T} sets fields after the answer is made, for the
//                                         requests that follow
//   {"setRemoveUpdate": C, "id": T, "refs": {"field": C2}}
//                                         applies an issue update body {"set", "remove"} (issue_update_replies.h)
//                                         and answers the whole record
//   {"delete": C, "id": T}                removes the record (204)
//   {"batchUpdate": C, "itemsKey": K, "idKey": I} updates each object of the list under K by its id under I and
//                                         answers {K: [the updated records]}
//   {"lineItemTree": C, "where": W}       the matching line items as a priced tree with its totals
//   {"lineItemFingerprint": C, "where": W} their count and total cost
//   {"reportRenderPayload": C, "id": T}   the render payload of the report of collection C with that id, built
//                                         from its stored HTML (report_render_payload.h; 404 without one)
//   {"annotationLink": C, "id": T, "annotation": T, "results": R, "linked": B}
//                                         links the annotation (B true, the default) to the line item of C with that
//                                         id: appends to its "measurementRefs" one ref naming the annotation and the
//                                         record of R that holds it under "annotations" (its result, label, source,
//                                         photo or page), unless one names it already; B false drops every ref that
//                                         names it. Answers {"linked": B}; 404 for an unknown item or annotation
//   {"deleteListed": C, "listKey": K, "id": T} removes the entry with that id from the list under K of the record
//                                         of C that holds it (204; 404 without one)
//   {"updateListed": C, "listKey": K, "id": T} sets the request's fields on that entry, also inside its "metadata"
//                                         text, and answers it (404 without one)
//   {"fileSummaries": C, "where": W}     {"summaries": {id: summary}} of the matching records that have one
//   {"startIndexing": C, "id": T}         marks the record "QUEUED" and hands its id to the serve call's
//                                         indexStarted, which moves it on (404 for an unknown id)
//   {"answerClarification": C, "id": T}  answers the question of C with the request's "answer" or "answers"
//                                         (clarification_replies.h)
//   {"tidyText": K, "as": F}              {F: the request's text under K, tidied: white space collapsed, sentences
//                                         begun with a capital, a full stop at the end} (400 without such a text)
//   {"reportWorkspace": C, "id": T, "action": A, "file": T}
//                                         a report's files and sharing (report_workspace_replies.h): A is
//                                         "attachUploads", "attachExisting", "detach" (of the file T), "state",
//                                         "create", "createPublic", "revoke", "startingPoint",
//                                         "attachAssessment" or "detachAssessment"
// A template "@dotted.path" reads a field of the request's JSON body; "~user" is a reference to the users record of
// the request's bearer (setSignedInUser) and "~user.id" that record's id, null without one.
// Records in replies have their references expanded. A record reply may add "embed": {"field": reply}, evaluated
// per record ("$id" is the record's id); "status" overrides the status of a success; "priceLineItems": true on a
// write stores line items with their costs worked out from price, quantity, margin and discount.
// The query parameter `name` as a whole number of at least 0; `fallback` when it is absent or no number.
[[nodiscard]] std::int64_t queryNumberOf(const test::FakeRequest& request, const std::string& name,
                                         std::int64_t fallback);
// The segments of a path ("/a/b" gives "a", "b"; a trailing slash gives an empty last one).
[[nodiscard]] std::vector<std::string> segmentsOf(const std::string& path);

class SeedRoutes {
 public:
  // Whether a request may use a route that is not public.
  using Authorizer = std::function<bool(const test::FakeRequest&)>;
  // Told of each record a "startIndexing" reply queued.
  using IndexStarted = std::function<void(const std::string& id)>;
  // The id of the users record whose token the request carries; none without a valid one.
  using SignedInUser = std::function<std::optional<std::string>(const test::FakeRequest&)>;

  // Reads every "*.json" file of `routesDir`, in name order. Throws SeedError naming the file and the route for a
  // route that is no object with a method, a path starting "/" and a reply of a known form.
  [[nodiscard]] static SeedRoutes load(const std::filesystem::path& routesDir);

  // Answers every request to `backend` from `store`. Both must outlive the backend's routes.
  void serve(test::FakeBackend& backend, SeedStore& store, Authorizer authorizer, IndexStarted indexStarted = {}) const;
  // What serve() answers with, for a route laid over part of these that passes the rest on.
  [[nodiscard]] test::FakeHandler handler(SeedStore& store, Authorizer authorizer,
                                          IndexStarted indexStarted = {}) const;

  [[nodiscard]] std::size_t size() const { return routes_.size(); }
  // Who "~user" names; before serve().
  void setSignedInUser(SignedInUser signedInUser) { signedInUser_ = std::move(signedInUser); }

 private:
  struct Route {
    std::string method;
    std::vector<std::string> segments;
    Json reply;
    bool isPublic = false;
    std::optional<Json> allowedIf;  // a reply that must find something, else 403
    std::string origin;             // "<file> route <n>", for messages
  };

  [[nodiscard]] const Route* match(const std::string& method, const std::vector<std::string>& segments,
                                   std::map<std::string, std::string>& parameters) const;
  [[nodiscard]] test::FakeResponse answer(const test::FakeRequest& request, SeedStore& store,
                                          const Authorizer& authorizer, const IndexStarted& indexStarted) const;

  std::vector<Route> routes_;
  SignedInUser signedInUser_;
};

}  // namespace tessarel::devbackend
