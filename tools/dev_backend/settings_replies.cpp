/*
 * Answers requests for notification preferences and policies from JSON kept in memory.
 * serveSettingsPages registers the routes, and their handlers share one TenantPages, which builds
 * a tenant's lists on first use and then hands out references to them, so an edit made by one
 * request is seen by the next. The handlers check the sign-in before they touch those lists, and
 * the tenant is taken from the store at each request. storePolicyDocuments stands apart: it fills
 * the object store with the files whose bucket and key the seeded home policy names.
 */
#include "tools/dev_backend/settings_replies.h"

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

namespace {

// The closing slash matters: cutting these 17 characters off "/go-api/policies/policy-home" leaves
// just "policy-home".
constexpr std::string_view kPoliciesPath = "/go-api/policies/";
// The seed's content bucket, where the policies' documents lie.
constexpr const char* kDocumentsBucket = "tessarel-dev-content";

test::FakeResponse reply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

test::FakeResponse unauthorized() { return reply(401, Json{{"message", "Unauthorized"}}); }

// Each row starts with inApp on and customized off. The push and email flags are the caller's
// choice and are not checked against the channels.
Json source(const char* wire, const char* label, const char* description, Json channels, bool push, bool email) {
  return Json{{"source", wire},
              {"label", label},
              {"description", description},
              {"channels", std::move(channels)},
              {"inApp", true},
              {"push", push},
              {"email", email},
              {"customized", false}};
}

// The last row has an empty channel list, which secondTenantPreferences takes as the sign to leave
// a row alone.
Json seededPreferences() {
  return Json::array({
      source("ticket_created", "Ticket created", "A support ticket you raised was opened.",
             Json::array({"in_app", "push", "email"}), true, true),
      source("ticket_replied", "Ticket replied", "Support answered one of your tickets.",
             Json::array({"in_app", "push", "email"}), true, true),
      source("ticket_status_changed", "Ticket status changed", "One of your tickets moved to another status.",
             Json::array({"in_app", "email"}), false, false),
      source("cadix_task_created", "Hub task created", "A task was created for you in the project hub.",
             Json::array({"in_app", "push"}), true, false),
      source("share_granted", "Shared with you", "Someone shared an assessment, report or record with you.",
             Json::array({"in_app", "push", "email"}), false, true),
      source("assessment_run_finished", "Assessment finished", "An agent run on one of your assessments finished.",
             Json::array({"in_app", "push", "email"}), true, false),
      source("admin_manual", "Announcements", "", Json::array(), false, false),
  });
}

// Optional keys are left out rather than set to null: the liability policy has no description or
// updatedAt until a PATCH adds them. Both policies do carry a documents array, because the POST
// and DELETE handlers work on it.
Json seededPolicies() {
  return Json::array({
      Json{{"id", "policy-home"},
           {"name", "Home and contents"},
           {"description", "Cover for the house at 12 Kauri Rd and everything in it."},
           {"createdAt", "2024-03-05T09:07:00Z"},
           {"updatedAt", "2025-11-20T16:45:00Z"},
           {"documents", Json::array({Json{{"id", "doc-schedule"},
                                           {"bucket", kDocumentsBucket},
                                           {"key", "policies/policy-home/schedule.pdf"},
                                           {"contentType", "application/pdf"},
                                           {"size", 248320}},
                                      Json{{"id", "doc-wording"},
                                           {"bucket", kDocumentsBucket},
                                           {"key", "policies/policy-home/wording.docx"},
                                           {"contentType",
                                            "application/vnd.openxmlformats-officedocument.wordprocessingml.document"},
                                           {"size", 1024}}})}},
      Json{{"id", "policy-liability"},
           {"name", "Public liability"},
           {"createdAt", "2025-01-14T12:30:00Z"},
           {"documents", Json::array()}},
  });
}

// The second account's own: fewer pushes, more e-mail, and a policy of its own.
Json secondTenantPreferences() {
  Json preferences = seededPreferences();
  for (Json& entry : preferences) {
    // Announcements has no channels, so it keeps push, email and customized all false while the
    // other six rows are rewritten.
    if (entry["channels"].empty()) continue;
    entry["push"] = false;
    entry["email"] = true;
    entry["customized"] = true;
  }
  return preferences;
}

Json secondTenantPolicies() {
  return Json::array({Json{{"id", "policy-kestrel-works"},
                           {"name", "Contract works cover"},
                           {"description", "Cover for roofing works in progress across the Hunter."},
                           {"createdAt", "2025-02-03T08:00:00Z"},
                           {"documents", Json::array()}}});
}

// What each tenant keeps of the pages: its preferences and its policies, made when first asked for.
class TenantPages {
 public:
  explicit TenantPages(SeedStore& store) : store_(store) {}

  // The result is the stored list itself, not a copy, so a handler that writes through it changes
  // what later requests of that tenant see.
  Json& preferences() {
    const std::string tenant = current();
    auto found = preferences_.find(tenant);
    // The seed is built only on a miss. Building it on each call would throw away the edits of
    // earlier requests.
    if (found == preferences_.end()) {
      found = preferences_
                  .emplace(tenant, tenant == SeedStore::kDemoTenant ? seededPreferences() : secondTenantPreferences())
                  .first;
    }
    return found->second;
  }
  Json& policies() {
    const std::string tenant = current();
    auto found = policies_.find(tenant);
    if (found == policies_.end()) {
      found =
          policies_.emplace(tenant, tenant == SeedStore::kDemoTenant ? seededPolicies() : secondTenantPolicies()).first;
    }
    return found->second;
  }

 private:
  // With no tenant set on the store, requests share the demo tenant's entry. It is worked out anew
  // on each call, because the store can act for another tenant by the next request.
  [[nodiscard]] std::string current() const { return store_.tenant().value_or(SeedStore::kDemoTenant); }

  // Held by reference while the route handlers keep TenantPages alive, so the store has to outlive
  // those handlers.
  SeedStore& store_;
  // A std::map leaves its values in place when others are added, so a reference to one tenant's
  // list survives the first request of another.
  std::map<std::string, Json> preferences_;
  std::map<std::string, Json> policies_;
};

// Returns a pointer into the given list, or null for an unknown id. It would dangle if policies
// were added or removed while it is held; the handlers here only edit inside a policy.
Json* policyOf(Json& policies, const std::string& id) {
  for (Json& policy : policies) {
    if (policy["id"] == id) return &policy;
  }
  return nullptr;
}

}  // namespace

void serveSettingsPages(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  auto pages = std::make_shared<TenantPages>(store);
  rest.on("GET", "/go-api/notifications/preferences", [signedIn, pages](const test::FakeRequest& request) {
    if (!signedIn(request)) return unauthorized();
    return reply(200, Json{{"sources", pages->preferences()}});
  });
  rest.on("PUT", "/go-api/notifications/preferences", [signedIn, pages](const test::FakeRequest& request) {
    if (!signedIn(request)) return unauthorized();
    Json* preferences = &pages->preferences();
    const std::optional<Json> body = parseJsonOrNone(request.body);
    // The whole shape is checked before any row is touched, so a 400 leaves the preferences as
    // they were.
    if (!body || !body->is_object() || !body->contains("preferences") || !(*body)["preferences"].is_array()) {
      return reply(400, Json{{"message", "preferences must be a list"}});
    }
    for (const Json& change : (*body)["preferences"]) {
      for (Json& entry : *preferences) {
        // A change that is no object, lacks a source or names an unknown one is passed over
        // without an error, and the rest of the list still applies.
        if (!change.is_object() || !change.contains("source") || entry["source"] != change["source"]) continue;
        for (const char* key : {"inApp", "push", "email"}) {
          // Only booleans are stored: {"push": false, "email": "yes"} switches push off and leaves
          // email as it was.
          if (change.contains(key) && change[key].is_boolean()) entry[key] = change[key];
        }
        // Set for each matched row, even when the change carried no usable flag.
        entry["customized"] = true;
      }
    }
    return reply(200, Json{{"sources", *preferences}});
  });

  // One counter serves all policies and tenants, so the ids of added documents do not repeat. It
  // sits behind a shared pointer because the lambda's own captures are const.
  auto added = std::make_shared<int>(0);
  rest.on("GET", "/go-api/policies", [signedIn, pages](const test::FakeRequest& request) {
    if (!signedIn(request)) return unauthorized();
    return reply(200, Json{{"policies", pages->policies()}});
  });
  rest.onPrefix("PATCH", std::string(kPoliciesPath), [signedIn, pages](const test::FakeRequest& request) {
    if (!signedIn(request)) return unauthorized();
    Json* policy = policyOf(pages->policies(), request.path.substr(kPoliciesPath.size()));
    const std::optional<Json> body = parseJsonOrNone(request.body);
    // A body that does not parse or is no object gets the same 404 as an unknown policy.
    if (!policy || !body || !body->is_object()) return reply(404, Json{{"message", "Policy not found"}});
    for (const char* key : {"name", "description"}) {
      // Only these two keys are taken over, so a PATCH cannot replace the id or the documents. A
      // key that is absent keeps its old value.
      if (body->contains(key)) (*policy)[key] = (*body)[key];
    }
    (*policy)["updatedAt"] = "2026-01-01T10:00:00Z";
    return reply(200, *policy);
  });
  rest.onPrefix("POST", std::string(kPoliciesPath), [signedIn, pages, added](const test::FakeRequest& request) {
    if (!signedIn(request)) return unauthorized();
    const std::string rest = request.path.substr(kPoliciesPath.size());
    const auto slash = rest.find('/');
    // For "policy-home/documents" the slash is at 11, so the id is "policy-home" and the remainder
    // "/documents".
    Json* policy = slash == std::string::npos ? nullptr : policyOf(pages->policies(), rest.substr(0, slash));
    const std::optional<Json> body = parseJsonOrNone(request.body);
    // The null test has to come first: without a slash the policy is null, and rest.substr(slash)
    // would throw on npos.
    if (!policy || rest.substr(slash) != "/documents" || !body || !body->is_object()) {
      return reply(404, Json{{"message", "Policy not found"}});
    }
    Json document = *body;
    // Assigned after the body is copied, so an id sent by the client is overwritten. The first
    // added document becomes "doc-added-1".
    document["id"] = "doc-added-" + std::to_string(++*added);
    (*policy)["documents"].push_back(std::move(document));
    return reply(201, Json::object());
  });
  rest.onPrefix("DELETE", std::string(kPoliciesPath), [signedIn, pages](const test::FakeRequest& request) {
    if (!signedIn(request)) return unauthorized();
    const std::string rest = request.path.substr(kPoliciesPath.size());
    const auto marker = rest.find("/documents/");
    Json* policy = marker == std::string::npos ? nullptr : policyOf(pages->policies(), rest.substr(0, marker));
    if (!policy) return reply(404, Json{{"message", "Policy not found"}});
    // The marker "/documents/" is 11 characters long, so this is what follows it:
    // "policy-home/documents/doc-wording" gives "doc-wording".
    const std::string documentId = rest.substr(marker + 11);
    // The survivors go into a new array that replaces the old one after the loop, so nothing is
    // erased while iterating. An unknown document id keeps them all and still gets the 204.
    Json kept = Json::array();
    for (const Json& document : (*policy)["documents"]) {
      if (document["id"] != documentId) kept.push_back(document);
    }
    (*policy)["documents"] = std::move(kept);
    return test::FakeResponse{.status = 204, .body = ""};
  });
}

// The keys and content types repeat those in seededPolicies and have to change together with them,
// or a listed document has no object behind it.
void storePolicyDocuments(test::FakeObjectStore& objects) {
  objects.putObject(kDocumentsBucket, "policies/policy-home/schedule.pdf",
                    "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n",
                    "application/pdf");
  objects.putObject(kDocumentsBucket, "policies/policy-home/wording.docx", "PK\x03\x04 policy wording",
                    "application/vnd.openxmlformats-officedocument.wordprocessingml.document");
}

}  // namespace tessarel::devbackend
