#include "tools/dev_backend/snapshot_replies.h"

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessarel::devbackend {

namespace {

constexpr const char* kAssessments = "assessments";
constexpr const char* kLineItems = "lineItems";
constexpr const char* kImages = "images";

}  // namespace

void copyAssessmentRecords(SeedStore& store, const char* collection, const std::string& from, const std::string& to) {
  std::vector<Json> copies;
  for (const Json* item : store.select(collection, {{"assessment.id", from}})) copies.push_back(*item);
  std::map<std::string, std::string> ids;
  for (const Json& item : copies) ids[item.value("id", "")] = to + "-" + item.value("id", "");
  for (Json& item : copies) {
    item["id"] = ids[item.value("id", "")];
    item["assessment"] = Json{{"id", to}};
    if (const Json* parent = SeedStore::at(item, "parentLineItem.id"); parent && parent->is_string()) {
      const auto mapped = ids.find(parent->get<std::string>());
      if (mapped != ids.end()) item["parentLineItem"] = Json{{"id", mapped->second}};
    }
    store.create(collection, std::move(item));
  }
}

namespace {

test::FakeResponse snapshotReply(unsigned status, const Json& body) {
  return test::FakeResponse{.status = status, .body = body.dump()};
}

test::FakeResponse snapshotRefusal(unsigned status, const std::string& message) {
  return snapshotReply(status, Json{{"error", message}});
}

// Fields that belong to the record itself rather than to the state a snapshot keeps.
bool isSnapshotOwnField(const std::string& key) {
  return key == "id" || key == "name" || key == "snapshotOf" || key == "createdAt" || key == "updatedAt";
}

struct SnapshotReplies {
  SeedStore& store;
  int created = 0;

  [[nodiscard]] std::string freshId() {
    std::string id;
    do {
      id = "snap-" + std::to_string(++created);
    } while (store.find(kAssessments, id) != nullptr);
    return id;
  }

  [[nodiscard]] std::vector<const Json*> snapshotsOf(const std::string& assessmentId) const {
    std::vector<const Json*> snapshots = store.select(kAssessments, {{"snapshotOf.id", assessmentId}});
    std::stable_sort(snapshots.begin(), snapshots.end(), [](const Json* left, const Json* right) {
      return left->value("createdAt", "") > right->value("createdAt", "");
    });
    return snapshots;
  }

  void dropRecords(const char* collection, const std::string& assessmentId) {
    std::vector<std::string> ids;
    for (const Json* item : store.select(collection, {{"assessment.id", assessmentId}})) {
      ids.push_back(item->value("id", ""));
    }
    for (const std::string& id : ids) store.remove(collection, id);
  }

  // A snapshot of the assessment as it stands; its id.
  std::string take(const std::string& assessmentId, const std::string& name, std::optional<std::string> createdAt,
                   bool withLineItems) {
    const Json* source = store.find(kAssessments, assessmentId);
    if (source == nullptr) return {};
    Json copy = *source;
    const std::string id = freshId();
    copy["id"] = id;
    copy["name"] = name;
    copy["snapshotOf"] = Json{{"id", assessmentId}};
    copy.erase("createdAt");
    copy.erase("updatedAt");
    store.create(kAssessments, std::move(copy));
    // A seeded snapshot keeps the moment it was taken at; the store stamps new records with now.
    if (createdAt) {
      Json* stored = store.findMutable(kAssessments, id);
      (*stored)["createdAt"] = *createdAt;
      (*stored)["updatedAt"] = *createdAt;
    }
    // The photos come along, so that the snapshot opens on its pictures; they share the stored objects.
    copyAssessmentRecords(store, kImages, assessmentId, id);
    if (withLineItems) copyAssessmentRecords(store, kLineItems, assessmentId, id);
    return id;
  }

  [[nodiscard]] test::FakeResponse list(const std::string& assessmentId, const test::FakeRequest& request) const {
    const std::vector<const Json*> all = snapshotsOf(assessmentId);
    const auto total = static_cast<std::int64_t>(all.size());
    const std::int64_t offset = std::min(total, queryNumberOf(request, "offset", 0));
    const std::int64_t end = std::min(total, offset + queryNumberOf(request, "first", 10));
    Json snapshots = Json::array();
    for (std::int64_t index = offset; index < end; ++index) {
      snapshots.push_back(store.expanded(kAssessments, *all[static_cast<std::size_t>(index)]));
    }
    return snapshotReply(200, Json{{"snapshots", snapshots}, {"totalCount", total}});
  }

  [[nodiscard]] bool isSnapshotOf(const std::string& snapshotId, const std::string& assessmentId) const {
    const Json* snapshot = store.find(kAssessments, snapshotId);
    const Json* source = snapshot ? SeedStore::at(*snapshot, "snapshotOf.id") : nullptr;
    return source != nullptr && source->is_string() && source->get<std::string>() == assessmentId;
  }

  // `backup` is the id of the snapshot made first.
  test::FakeResponse restore(const std::string& assessmentId, const std::string& snapshotId, std::string& backup) {
    if (!isSnapshotOf(snapshotId, assessmentId)) return snapshotRefusal(404, "Snapshot not found");
    backup = take(assessmentId, "Backup before restore", std::nullopt, true);
    const Json state = *store.find(kAssessments, snapshotId);
    Json changes = Json::object();
    for (const auto& [key, value] : store.find(kAssessments, assessmentId)->items()) {
      if (!isSnapshotOwnField(key) && !state.contains(key)) changes[key] = nullptr;
    }
    for (const auto& [key, value] : state.items()) {
      if (!isSnapshotOwnField(key)) changes[key] = value;
    }
    (void)store.update(kAssessments, assessmentId, changes);
    // The photos stay: their damage items refer to them by id.
    dropRecords(kLineItems, assessmentId);
    copyAssessmentRecords(store, kLineItems, snapshotId, assessmentId);
    return snapshotReply(200, Json{{"data", {{"backupSnapshotUID", backup}}}});
  }

  test::FakeResponse remove(const std::string& assessmentId, const std::string& snapshotId) {
    if (!isSnapshotOf(snapshotId, assessmentId)) return snapshotRefusal(404, "Snapshot not found");
    dropRecords(kLineItems, snapshotId);
    dropRecords(kImages, snapshotId);
    store.remove(kAssessments, snapshotId);
    return test::FakeResponse{.status = 204};
  }
};

// The text after `prefix` when it is one path segment.
std::optional<std::string> snapshotSegmentAfter(const std::string& path, const std::string& prefix) {
  if (!path.starts_with(prefix)) return std::nullopt;
  std::string rest = path.substr(prefix.size());
  if (rest.empty() || rest.find('/') != std::string::npos) return std::nullopt;
  return rest;
}

// A snapshot made while the backend runs has no todos of its own; the todo routes were laid for the assessments of
// the start. The route is added from inside a handler, which the fake backend allows.
void serveSnapshotTodos(test::FakeBackend& rest, SeedRoutes::Authorizer signedIn, const std::string& snapshotId) {
  rest.on("GET", "/go-api/assessments/" + snapshotId + "/todos", [signedIn](const test::FakeRequest& request) {
    if (!signedIn(request)) return snapshotRefusal(401, "Unauthorized");
    const auto flag = request.queryParams.find("includeCompleted");
    return snapshotReply(200, Json{{"todos", Json::array()},
                                   {"page", 1},
                                   {"pageSize", 20},
                                   {"total", 0},
                                   {"allTotal", 0},
                                   {"completedTotal", 0},
                                   {"remainingTotal", 0},
                                   {"hasMore", false},
                                   {"includeCompleted", flag != request.queryParams.end() && flag->second == "true"}});
  });
}

}  // namespace

void seedSnapshots(SeedStore& store) {
  SnapshotReplies replies{store};
  struct Seeded {
    const char* assessment;
    const char* name;
    const char* createdAt;
  };
  // Oldest first; listed newest first.
  static constexpr Seeded kSeeded[] = {
      {"asm-1001", "After site inspection", "2025-02-21T01:30:00.000Z"},
      {"asm-1001", "", "2025-02-24T04:05:00.000Z"},
      {"asm-1001", "Before roof reprice", "2025-03-03T22:40:00.000Z"},
  };
  for (const Seeded& seeded : kSeeded) {
    (void)replies.take(seeded.assessment, seeded.name, std::string(seeded.createdAt), true);
  }
  static constexpr const char* kEstateStages[] = {
      "Scope draft",         "Block A priced",     "Blocks A-D priced", "Trades split",
      "Client walkthrough",  "Electrical revised", "Plumbing revised",  "Landscaping added",
      "Contingency applied", "Quote sent",         "Client variations", "Final for approval",
  };
  int day = 0;
  for (const char* stage : kEstateStages) {
    ++day;
    const std::string date = "2025-04-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T23:15:00.000Z";
    (void)replies.take("asm-1006", stage, date, false);
  }
}

void serveSnapshots(test::FakeBackend& rest, SeedStore& store, SeedRoutes::Authorizer signedIn) {
  const auto replies = std::make_shared<SnapshotReplies>(SnapshotReplies{store});
  std::vector<std::string> sources;
  for (const Json* assessment : store.select(kAssessments, {{"snapshotOf", nullptr}})) {
    sources.push_back(assessment->value("id", ""));
  }
  for (const std::string& id : sources) {
    if (id.empty()) continue;
    const std::string base = "/go-api/assessments/" + id;
    rest.on("GET", base + "/snapshots", [replies, signedIn, id](const test::FakeRequest& request) {
      if (!signedIn(request)) return snapshotRefusal(401, "Unauthorized");
      return replies->list(id, request);
    });
    rest.on("POST", base + "/snapshot", [&rest, replies, signedIn, id](const test::FakeRequest& request) {
      if (!signedIn(request)) return snapshotRefusal(401, "Unauthorized");
      const std::string taken = replies->take(id, "", std::nullopt, true);
      if (taken.empty()) return snapshotRefusal(404, "Assessment not found");
      serveSnapshotTodos(rest, signedIn, taken);
      return snapshotReply(200, Json{{"data", {{"snapshotUID", taken}}}});
    });
    rest.onPrefix("POST", base + "/restore/", [&rest, replies, signedIn, id, base](const test::FakeRequest& request) {
      if (!signedIn(request)) return snapshotRefusal(401, "Unauthorized");
      const std::optional<std::string> snapshot = snapshotSegmentAfter(request.path, base + "/restore/");
      if (!snapshot) return snapshotRefusal(404, "Not found");
      std::string backup;
      test::FakeResponse reply = replies->restore(id, *snapshot, backup);
      if (!backup.empty()) serveSnapshotTodos(rest, signedIn, backup);
      return reply;
    });
    rest.onPrefix("DELETE", base + "/snapshots/", [replies, signedIn, id, base](const test::FakeRequest& request) {
      if (!signedIn(request)) return snapshotRefusal(401, "Unauthorized");
      const std::optional<std::string> snapshot = snapshotSegmentAfter(request.path, base + "/snapshots/");
      if (!snapshot) return snapshotRefusal(404, "Not found");
      return replies->remove(id, *snapshot);
    });
  }
}

}  // namespace tessarel::devbackend
