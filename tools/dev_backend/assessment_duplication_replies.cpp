/*
 * Registers the POST route that copies an assessment for a user. The handler checks sign-in, path
 * and both ids before it writes anything. It then creates the copy, the role record that makes the
 * user its owner and, when asked, the line items, and answers with the new record read back from
 * the store. The copy and its role refer to each other by id, so both ids are fixed before either
 * is created.
 */
#include "tools/dev_backend/assessment_duplication_replies.h"

#include <string>
#include <utility>

#include "tools/dev_backend/snapshot_replies.h"

namespace tessarel::devbackend {

namespace {

constexpr const char* kPrefix = "/go-api/dgraph/duplicate-assessment/";

test::FakeResponse reply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

}  // namespace

void serveAssessmentDuplication(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  rest.onPrefix("POST", kPrefix, [&store, signedIn](const test::FakeRequest& request) {
    if (!signedIn(request)) return reply(401, Json{{"error", "Unauthorized"}});
    const std::string rest = request.path.substr(std::string(kPrefix).size());
    // Splits at the first slash: "u1/a1" is user "u1" and assessment "a1". A further slash would
    // belong to the assessment id and so has to match a stored one.
    const std::size_t slash = rest.find('/');
    if (slash == std::string::npos) return reply(404, Json{{"error", "Not found"}});
    const std::string userId = rest.substr(0, slash);
    const std::string sourceId = rest.substr(slash + 1);
    const Json* source = store.find("assessments", sourceId);
    if (store.find("users", userId) == nullptr || source == nullptr) return reply(404, Json{{"error", "Not found"}});
    // Parsing without exceptions: a malformed or empty body gives a value that is no object, and
    // the assessment is then copied without line items.
    const Json body = Json::parse(request.body, nullptr, false);
    const bool copyLineItems = body.is_object() && body.value("copyLineItems", false) == true;

    Json copy = *source;
    const std::string id = store.freshUid("assessments");
    copy["id"] = id;
    copy["name"] = copy.value("name", "Assessment") + " (Copy)";
    // Removed so that the copy does not inherit the source's dates, owner, star or link to a
    // snapshot.
    for (const char* key : {"createdAt", "updatedAt", "snapshotOf", "ownerUserId", "starred"}) copy.erase(key);
    const std::string roleId = "role-" + id;
    // Replaces the source's whole list of roles, so its other members get no access through the
    // copy. The role record with this id is created below.
    copy["userRoles"] = Json::array({seedRef("userRoles", roleId)});
    store.create("assessments", std::move(copy));
    store.create("userRoles", Json{{"id", roleId},
                                   {"role", "OWNER"},
                                   {"userRoleType", "ASSESSMENT"},
                                   {"status", "ACTIVE"},
                                   {"user", seedRef("users", userId)},
                                   {"assessment", Json{{"id", id}}}});
    if (copyLineItems) copyAssessmentRecords(store, "lineItems", sourceId, id);
    // Read back by id, since the local copy was moved into the store.
    return reply(
        200, Json{{"success", true}, {"assessment", store.expanded("assessments", *store.find("assessments", id))}});
  });
}

}  // namespace tessarel::devbackend
