/*
 * Answers the development backend's requests about single recordings and the roles on shared
 * things, reading and writing the seed store. The serve function at the end binds one shared reply
 * object to the routes; each handler checks sign-in first, except the public record route, then
 * splits the path into decoded segments and picks an action by segment and method. A public link
 * ties two handlers together: creating it writes a token onto the record, and the visitor route
 * finds the record by that token. Roles live in two places, inside the list of a record or file,
 * or as entries of their own for companies, and role requests try the lists first.
 */
#include "tools/dev_backend/record_detail_replies.h"

#include <glib.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tessarel::devbackend {
namespace {

// Also the first entry of kRoleHolders, so a recording is searched before either kind of file.
constexpr const char* kDetailRecords = "userRecords";
// Where shared things keep their "userRoles": recordings, library files and assessment files.
constexpr std::array<const char*, 3> kRoleHolders = {kDetailRecords, "userFiles", "files"};
// The prefixes serve both to register the routes and to cut the path, so they must stay the same
// in both uses. The trailing slash makes the first segment after them the id itself.
constexpr std::string_view kRecordsPrefix = "/go-api/records/";
constexpr std::string_view kPublicRecordsPrefix = "/go-api/public/records/";
constexpr std::string_view kRolesPrefix = "/go-api/user-roles/";

// A null body becomes an empty string rather than the text "null", which is how the 204 answers
// are sent without content.
test::FakeResponse recordDetailReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.is_null() ? "" : body.dump()};
}

test::FakeResponse recordDetailRefusal(unsigned status, const std::string& message) {
  return recordDetailReply(status, Json{{"error", message}});
}

// The decoded segments of what follows `prefix` in the raw path.
std::vector<std::string> recordDetailSegments(const test::FakeRequest& request, std::string_view prefix) {
  // Splitting comes before decoding, so an escaped slash stays inside its segment: "a%2Fb/role"
  // gives "a/b" and "role".
  std::vector<std::string> segments;
  // The clamp keeps substr from throwing when the path is shorter than the prefix; the rest is
  // then empty.
  const std::string rest = request.rawPath.substr(std::min(prefix.size(), request.rawPath.size()));
  std::size_t start = 0;
  // The test is <= so that an empty rest or a trailing slash still yields a segment. "ab/" gives
  // "ab" and "", and an empty rest gives one "", so the result holds at least one entry and
  // callers must test for blank ids themselves.
  while (start <= rest.size()) {
    std::size_t end = rest.find('/', start);
    if (end == std::string::npos) end = rest.size();
    const std::string raw = rest.substr(start, end - start);
    // GLib returns null for a malformed escape, which becomes an empty segment below. The returned
    // string is ours to free, and g_free accepts null.
    char* decoded = g_uri_unescape_string(raw.c_str(), nullptr);
    segments.emplace_back(decoded ? decoded : "");
    g_free(decoded);
    start = end + 1;
  }
  return segments;
}

// Gives none both for text that is not JSON and for JSON that is not an object, so callers can
// read keys without further checks.
std::optional<Json> recordDetailBody(const test::FakeRequest& request) {
  std::optional<Json> body = parseJsonOrNone(request.body);
  if (!body || !body->is_object()) return std::nullopt;
  return body;
}

// A fixed list, independent of the store. The last entry has a blank title and description, so a
// client meets empty strings there and not absent keys.
Json recordSummaryPromptsSeed() {
  return Json{
      {"prompts", Json::array({
                      {{"name", "record_summarization"},
                       {"title", "General summary"},
                       {"description", "The key points, decisions and follow-ups of the conversation."}},
                      {{"name", "record_summary_action_items"},
                       {"title", "Action items"},
                       {"description", "Who does what, by when, as a checklist."}},
                      {{"name", "record_summary_client_brief"},
                       {"title", "Client brief"},
                       {"description", "A short, plain-language note you can send to the client."}},
                      {{"name", "record_summary_scope_of_works"},
                       {"title", "Scope of works"},
                       {"description", "The repairs discussed, grouped by area, with quantities where mentioned."}},
                      {{"name", "record_summary_safety"}, {"title", ""}, {"description", ""}},
                  })}};
}

// Held by shared pointer in the route handlers, so it lives as long as they do. The store is only
// referenced and must outlive the routes.
struct RecordDetailReplies {
  SeedStore& store;
  SeedRoutes::Authorizer signedIn;
  // Where the application is, which a handed-out link opens: the backend's own address, as the deployment says.
  std::string webApp;

  test::FakeResponse records(const test::FakeRequest& request) {
    if (!signedIn(request)) return recordDetailRefusal(401, "Unauthorized");
    const std::vector<std::string> parts = recordDetailSegments(request, kRecordsPrefix);
    // Exactly an id and an action are expected: "ab" alone is one segment and answers 404, while
    // "ab/" has a blank action and falls through to the last 404.
    if (parts.size() != 2) return recordDetailRefusal(404, "Not found");
    const std::string& id = parts[0];
    const Json* record = store.find(kDetailRecords, id);
    // An unknown id is refused before the action is looked at. The handlers called below rely on
    // this and do not check the record again.
    if (record == nullptr) return recordDetailRefusal(404, "Record not found");
    const std::string& action = parts[1];
    if (action == "speaker-labels" && request.method == "PUT") return speakerLabels(id, request);
    // Passed on for any method, since publicLink chooses between GET, POST and DELETE itself.
    if (action == "public-share-link") return publicLink(id, request.method);
    if (action == "share-link" && request.method == "POST") {
      // The restricted link is just the record's own page, so nothing is stored and repeated calls
      // give the same answer.
      return recordDetailReply(200, Json{{"link", webApp + "/records/" + id}, {"type", "RESTRICTED"}});
    }
    if (action == "share-email" && request.method == "POST") {
      const std::optional<Json> body = recordDetailBody(request);
      // Only the presence of a readable toEmail is checked; no mail is sent and the store is left
      // alone.
      if (!body || !readString(*body, "toEmail")) return recordDetailRefusal(400, "toEmail is required");
      return recordDetailReply(204, Json());
    }
    return recordDetailRefusal(404, "Not found");
  }

  test::FakeResponse speakerLabels(const std::string& id, const test::FakeRequest& request) {
    const std::optional<Json> body = recordDetailBody(request);
    // The pointer refers into body, which therefore has to stay alive until the reply is built.
    const Json* labels = body ? readObject(*body, "speakerLabels") : nullptr;
    if (labels == nullptr) return recordDetailRefusal(400, "speakerLabels must be an object");
    (void)store.update(kDetailRecords, id, Json{{"speakerLabels", labels->dump()}});
    // The store keeps the labels as serialized JSON text, while the reply returns them as an
    // object. Whoever reads the field from the record has to parse it.
    return recordDetailReply(200, Json{{"speakerLabels", *labels}});
  }

  // The record must exist, as records() has made sure. The stored devPublicLink alone decides
  // whether the link counts as active.
  test::FakeResponse publicLink(const std::string& id, const std::string& method) {
    const Json* record = store.find(kDetailRecords, id);
    const std::optional<std::string> link = readString(*record, "devPublicLink");
    if (method == "GET") {
      Json state{{"active", link.has_value()}};
      if (link) state["link"] = *link;
      return recordDetailReply(200, state);
    }
    if (method == "POST") {
      // A second POST returns the existing link, so links already handed out keep working and no
      // new token is made.
      if (link) return recordDetailReply(200, Json{{"link", *link}, {"type", "PUBLIC"}});
      // The public viewer's location, whose token the public record route answers for.
      const std::string token = "recordpub_" + store.freshUid("shareLinks");
      // Link and token are stored together: the link for later GET and POST calls, the token for
      // the visitor's lookup. If the fresh uid were "k1", the token would be "recordpub_k1" and
      // the link would end in "/s/recordpub_k1".
      const std::string made = webApp + "/s/" + token;
      (void)store.update(kDetailRecords, id, Json{{"devPublicLink", made}, {"publicShareToken", token}});
      return recordDetailReply(200, Json{{"link", made}, {"type", "PUBLIC"}});
    }
    // Both fields are cleared in one update, so the state turns inactive and the old token stops
    // matching. A DELETE without a link answers 204 too.
    if (method == "DELETE") {
      (void)store.update(kDetailRecords, id, Json{{"devPublicLink", nullptr}, {"publicShareToken", nullptr}});
      return recordDetailReply(204, Json());
    }
    return recordDetailRefusal(404, "Not found");
  }

  // A record opened by its public token, as a visitor sees it: no sign-in, the audio by its signed URL.
  test::FakeResponse publicRecord(const test::FakeRequest& request) const {
    const std::vector<std::string> parts = recordDetailSegments(request, kPublicRecordsPrefix);
    // A blank token is refused before the lookup, so it can't be matched against stored values.
    if (parts.size() != 1 || parts[0].empty()) return recordDetailRefusal(404, "Not found");
    // The token is the only key to the record. Anything but exactly one match answers 404, so two
    // records with the same token would both be unreachable.
    const std::vector<const Json*> found = store.select(kDetailRecords, {{"publicShareToken", Json(parts[0])}});
    if (found.size() != 1) return recordDetailRefusal(404, "Not found");
    const Json& record = *found.front();
    Json reply{{"id", record.value("id", "")}, {"title", record.value("name", "Voice Recording")}};
    // Only these fields are copied, and only where the record has them. Anything else, such as
    // userRoles or speakerLabels, stays out of the visitor's view unless it is added here.
    for (const char* key :
         {"createdAt", "updatedAt", "status", "summary", "mindmap", "transcriptJson", "speakerCount", "durationSec"}) {
      if (const auto value = record.find(key); value != record.end()) reply[key] = *value;
    }
    // The audio part is left out unless the record has a file object whose id leads to a stored
    // object with a url; the rest of the reply is sent regardless.
    if (const Json* file = readObject(record, "file")) {
      const Json* object = store.find("s3Objects", readString(*file, "id").value_or(""));
      if (const std::optional<std::string> url = object ? readString(*object, "url") : std::nullopt) {
        const std::string key = readString(*file, "key").value_or("");
        // The name is what follows the last slash: "a/b/c.m4a" gives "c.m4a". Without a slash
        // rfind gives npos, npos + 1 wraps to 0, and the whole key is the name.
        reply["audio"] = Json{{"name", key.substr(key.rfind('/') + 1)},
                              {"signedUrl", *url},
                              {"contentType", readString(*file, "contentType").value_or("audio/mp4")},
                              {"size", file->value("size", 0)}};
      }
    }
    return recordDetailReply(200, reply);
  }

  // The collection points to a string literal of kRoleHolders, so it stays valid. The index holds
  // only until the role list changes, so look it up anew for each request.
  struct RoleHolder {
    const char* collection;
    std::string id;
    std::size_t index;
  };

  // The record or file holding the role of that id, and the role's place in its list.
  std::optional<RoleHolder> roleHolder(const std::string& roleId) const {
    // Scans the lists in the order of kRoleHolders and stops at the first match, so an id present
    // twice resolves to the earlier holder.
    for (const char* collection : kRoleHolders) {
      for (const Json* holder : store.select(collection, {})) {
        const Json* roles = readArray(*holder, "userRoles");
        if (roles == nullptr) continue;
        for (std::size_t i = 0; i < roles->size(); ++i) {
          // Entries that are not objects are skipped, and an entry without an id compares unequal
          // to every roleId.
          if ((*roles)[i].is_object() && readString((*roles)[i], "id") == roleId) {
            return RoleHolder{collection, readString(*holder, "id").value_or(""), i};
          }
        }
      }
    }
    return std::nullopt;
  }

  // Adds a pending role to a record or file, or hands over to companyInvite when the entity is a
  // company. All three fields are checked before anything is written.
  test::FakeResponse invite(const test::FakeRequest& request) {
    if (!signedIn(request)) return recordDetailRefusal(401, "Unauthorized");
    const std::optional<Json> body = recordDetailBody(request);
    const std::optional<std::string> entity = body ? readString(*body, "entityId") : std::nullopt;
    const std::optional<std::string> email = body ? readString(*body, "targetEmail") : std::nullopt;
    const std::optional<std::string> role = body ? readString(*body, "role") : std::nullopt;
    if (!entity || !email || email->empty() || !role)
      return recordDetailRefusal(400, "entityId, targetEmail and role are required");
    const char* collection = nullptr;
    Json* record = nullptr;
    for (const char* candidate : kRoleHolders) {
      // The assignment inside the condition leaves record null when no collection holds the id,
      // which the two checks after the loop depend on.
      if ((record = store.findMutable(candidate, *entity)) != nullptr) {
        collection = candidate;
        break;
      }
    }
    if (record == nullptr && store.find("companies", *entity)) return companyInvite(*entity, *email, *role);
    if (record == nullptr) return recordDetailRefusal(404, "Record not found");
    Json user{{"email", *email}};
    const std::vector<const Json*> known = store.select("users", {{"email", *email}});
    if (!known.empty()) {
      user["id"] = readString(*known.front(), "id").value_or("");
      if (const auto name = readString(*known.front(), "name")) user["name"] = *name;
    } else {
      // An unknown email gets a user entry at once, so the role carries a user id and a later
      // invite of the same email finds that user. Company invites differ: they refuse unknown
      // emails.
      user["id"] = store.create("users", Json{{"email", *email}}).at("id");
    }
    const Json added{{"id", store.freshUid("userRoles")}, {"role", *role}, {"status", "PENDING"}, {"user", user}};
    // Works on a copy of the list, starting from an empty one if the holder has none, and writes
    // the whole list back with one update.
    Json roles = readArray(*record, "userRoles") ? (*record)["userRoles"] : Json::array();
    roles.push_back(added);
    (void)store.update(collection, *entity, Json{{"userRoles", roles}});
    return recordDetailReply(200, added);
  }

  // Changes or removes a role by id alone; the caller does not say what the role belongs to.
  test::FakeResponse role(const test::FakeRequest& request) {
    if (!signedIn(request)) return recordDetailRefusal(401, "Unauthorized");
    const std::vector<std::string> parts = recordDetailSegments(request, kRolesPrefix);
    const auto holder = parts.empty() ? std::nullopt : roleHolder(parts[0]);
    // Only when no list holds the id are the company memberships tried.
    if (!holder && !parts.empty() && store.find("userRoles", parts[0])) return companyRole(request, parts);
    if (!holder) return recordDetailRefusal(404, "Role not found");
    // A copy again, so the edits below reach the store only through update. The holder was found
    // just above in this same request, which is why its record and list are used without a check.
    Json roles = store.find(holder->collection, holder->id)->at("userRoles");
    if (request.method == "PATCH" && parts.size() == 2 && parts[1] == "role") {
      const std::optional<Json> body = recordDetailBody(request);
      const std::optional<std::string> value = body ? readString(*body, "role") : std::nullopt;
      if (!value) return recordDetailRefusal(400, "role is required");
      roles[holder->index]["role"] = *value;
      (void)store.update(holder->collection, holder->id, Json{{"userRoles", roles}});
      return recordDetailReply(200, roles[holder->index]);
    }
    if (request.method == "DELETE" && parts.size() == 1) {
      // Later roles move up one place, so any index taken before this no longer fits.
      roles.erase(roles.begin() + static_cast<std::ptrdiff_t>(holder->index));
      (void)store.update(holder->collection, holder->id, Json{{"userRoles", roles}});
      return recordDetailReply(204, Json());
    }
    return recordDetailRefusal(404, "Not found");
  }

  // A company membership lives in "userRoles" itself; the owner's can be neither changed nor removed.
  test::FakeResponse companyRole(const test::FakeRequest& request, const std::vector<std::string>& parts) {
    const Json* held = store.find("userRoles", parts[0]);
    // Tested before the method and path, so every request on an owner's membership that gets here
    // answers 403.
    if (readString(*held, "role") == "OWNER") return recordDetailRefusal(403, "The owner's role cannot be changed");
    if (request.method == "PATCH" && parts.size() == 2 && parts[1] == "role") {
      const std::optional<Json> body = recordDetailBody(request);
      const std::optional<std::string> value = body ? readString(*body, "role") : std::nullopt;
      // Ownership can't be given away by this route either: OWNER as the new role answers 400,
      // like a missing role.
      if (!value || *value == "OWNER") return recordDetailRefusal(400, "A role other than OWNER is required");
      return recordDetailReply(200, *store.update("userRoles", parts[0], Json{{"role", *value}}));
    }
    if (request.method == "DELETE" && parts.size() == 1) {
      (void)store.remove("userRoles", parts[0]);
      return recordDetailReply(204, Json());
    }
    return recordDetailRefusal(404, "Not found");
  }

  // An address of the inviting (demo) user's domain joins at once; any other is invited and stays pending.
  test::FakeResponse companyInvite(const std::string& company, const std::string& email, const std::string& role) {
    const std::vector<const Json*> known = store.select("users", {{"email", email}});
    if (known.empty()) return recordDetailRefusal(404, "No user with this email");
    const Json* inviter = store.find("users", "user-demo");
    const std::string inviterEmail = inviter ? readString(*inviter, "email").value_or("") : "";
    // With '@' at index 3 the domain starts at index 4. An address without '@' would give back the
    // whole text, so the test below requires one in both. The comparison is case-sensitive.
    const auto domainOf = [](const std::string& address) { return address.substr(address.find('@') + 1); };
    const bool sameDomain = inviterEmail.find('@') != std::string::npos && email.find('@') != std::string::npos &&
                            domainOf(inviterEmail) == domainOf(email);
    // Unlike the roles in a record's list, which embed the user's details, this entry refers to
    // user and company by collection and id.
    const Json created = store.create(
        "userRoles", Json{{"role", role},
                          {"userRoleType", "ENTITY"},
                          {"status", sameDomain ? "ACTIVE" : "PENDING"},
                          {"user", {{"$ref", "users"}, {"id", readString(*known.front(), "id").value_or("")}}},
                          {"entity", {{"$ref", "companies"}, {"id", company}}}});
    return recordDetailReply(200, created);
  }
};

}  // namespace

void serveRecordDetail(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  // Each handler captures this pointer, so they all work on the same store reference, sign-in
  // check and base URL, and the object is freed with the last of them.
  auto replies = std::make_shared<RecordDetailReplies>(RecordDetailReplies{store, std::move(signedIn), rest.baseUrl()});
  for (const char* method : {"GET", "POST", "PUT", "DELETE"}) {
    rest.onPrefix(method, std::string(kRecordsPrefix),
                  [replies](const test::FakeRequest& request) { return replies->records(request); });
  }
  // Needs a route of its own: under the records prefix "summary-prompts" would be a single
  // segment, and records() answers that with 404.
  rest.on("GET", "/go-api/records/summary-prompts", [replies](const test::FakeRequest& request) {
    if (!replies->signedIn(request)) return recordDetailRefusal(401, "Unauthorized");
    return recordDetailReply(200, recordSummaryPromptsSeed());
  });
  for (const char* method : {"PATCH", "DELETE"}) {
    rest.onPrefix(method, std::string(kRolesPrefix),
                  [replies](const test::FakeRequest& request) { return replies->role(request); });
  }
  // The one route here without a sign-in check; knowing the token is what grants access.
  rest.onPrefix("GET", std::string(kPublicRecordsPrefix),
                [replies](const test::FakeRequest& request) { return replies->publicRecord(request); });
  rest.on("POST", "/go-api/user-roles/invite",
          [replies](const test::FakeRequest& request) { return replies->invite(request); });
}

}  // namespace tessarel::devbackend
