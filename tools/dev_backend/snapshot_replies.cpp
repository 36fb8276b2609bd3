/*
 * Keeps and serves snapshots of assessments as ordinary records of the store. SnapshotReplies does
 * the work: take copies an assessment with its photos and, if asked, its line items under a fresh
 * id, and restore and remove build on the same record copying and dropping. seedSnapshots calls
 * take directly to fill the store, while snapshotRoutes picks the action from path and method and
 * passes other requests on. Both create their own SnapshotReplies, so the store is the only state
 * they share.
 */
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
  // Copied by value before the first create, so the loop that adds to this collection does not
  // depend on pointers into it.
  std::vector<Json> copies;
  for (const Json* item : store.select(collection, {{"assessment.id", from}})) copies.push_back(*item);
  // The map is complete before any item is rewritten, so a child listed ahead of its parent still
  // finds the parent's new id. Copying "li-1" to "snap-1" gives "snap-1-li-1".
  std::map<std::string, std::string> ids;
  for (const Json& item : copies) ids[item.value("id", "")] = to + "-" + item.value("id", "");
  for (Json& item : copies) {
    item["id"] = ids[item.value("id", "")];
    item["assessment"] = Json{{"id", to}};
    if (const Json* parent = SeedStore::at(item, "parentLineItem.id"); parent && parent->is_string()) {
      const auto mapped = ids.find(parent->get<std::string>());
      // A parent that is not among the copied items keeps its old reference.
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
  // restore skips these keys in both directions. Copying snapshotOf back would turn the live
  // assessment into a snapshot of itself, and its snapshot routes would then answer 404.
  return key == "id" || key == "name" || key == "snapshotOf" || key == "createdAt" || key == "updatedAt";
}

struct SnapshotReplies {
  SeedStore& store;
  // Starts at 0 in each instance, whatever the store already holds; freshId makes up for that.
  int created = 0;

  [[nodiscard]] std::string freshId() {
    std::string id;
    // Ids in use are stepped over. If seeding took snap-1 to snap-15, the routes' own counter
    // starts again at 1 and stops at snap-16.
    do {
      id = "snap-" + std::to_string(++created);
    } while (store.find(kAssessments, id) != nullptr);
    return id;
  }

  [[nodiscard]] std::vector<const Json*> snapshotsOf(const std::string& assessmentId) const {
    std::vector<const Json*> snapshots = store.select(kAssessments, {{"snapshotOf.id", assessmentId}});
    // The stamps are compared as text, which matches time order only while they share one ISO
    // format and zone. Equal stamps keep the store's order, and a record without one sorts last.
    std::stable_sort(snapshots.begin(), snapshots.end(), [](const Json* left, const Json* right) {
      return left->value("createdAt", "") > right->value("createdAt", "");
    });
    return snapshots;
  }

  void dropRecords(const char* collection, const std::string& assessmentId) {
    // The ids are gathered first, so that no record is removed while the selected pointers are
    // still being read.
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
    // An unknown assessment yields an empty id, and nothing is created.
    if (source == nullptr) return {};
    // A copy, so that the new id, name and snapshotOf do not end up on the source.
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
    // Both ends are clamped to the total. With 12 snapshots, offset 10 and first 10 give indexes
    // 10 and 11; offset 20 becomes 12 and gives an empty page, still with totalCount 12.
    const std::int64_t offset = std::min(total, queryNumberOf(request, "offset", 0));
    const std::int64_t end = std::min(total, offset + queryNumberOf(request, "first", 10));
    Json snapshots = Json::array();
    for (std::int64_t index = offset; index < end; ++index) {
      snapshots.push_back(store.expanded(kAssessments, *all[static_cast<std::size_t>(index)]));
    }
    return snapshotReply(200, Json{{"snapshots", snapshots}, {"totalCount", total}});
  }

  // False for an unknown id, for a record that is no snapshot and for a snapshot of another
  // assessment, so the callers answer 404 to all three.
  [[nodiscard]] bool isSnapshotOf(const std::string& snapshotId, const std::string& assessmentId) const {
    const Json* snapshot = store.find(kAssessments, snapshotId);
    const Json* source = snapshot ? SeedStore::at(*snapshot, "snapshotOf.id") : nullptr;
    return source != nullptr && source->is_string() && source->get<std::string>() == assessmentId;
  }

  // `backup` is the id of the snapshot made first.
  test::FakeResponse restore(const std::string& assessmentId, const std::string& snapshotId, std::string& backup) {
    // Checked before the backup is taken, so a refused restore leaves no extra snapshot behind.
    if (!isSnapshotOf(snapshotId, assessmentId)) return snapshotRefusal(404, "Snapshot not found");
    // Has to come before the update and dropRecords, since it saves the fields and line items they
    // replace.
    backup = take(assessmentId, "Backup before restore", std::nullopt, true);
    // Held by value, so the state stays whole while the store is changed below.
    const Json state = *store.find(kAssessments, snapshotId);
    Json changes = Json::object();
    for (const auto& [key, value] : store.find(kAssessments, assessmentId)->items()) {
      // Fields the assessment has gained since the snapshot are sent as null. The snapshot's own
      // keys would not mention them, so they would otherwise stay.
      if (!isSnapshotOwnField(key) && !state.contains(key)) changes[key] = nullptr;
    }
    for (const auto& [key, value] : state.items()) {
      if (!isSnapshotOwnField(key)) changes[key] = value;
    }
    (void)store.update(kAssessments, assessmentId, changes);
    // The photos stay: their damage items refer to them by id.
    dropRecords(kLineItems, assessmentId);
    // Restored items do not get their first ids back: "li-1", kept as "snap-1-li-1", returns as
    // "asm-1001-snap-1-li-1". Ids a client held from before the restore no longer match.
    copyAssessmentRecords(store, kLineItems, snapshotId, assessmentId);
    return snapshotReply(200, Json{{"data", {{"backupSnapshotUID", backup}}}});
  }

  test::FakeResponse remove(const std::string& assessmentId, const std::string& snapshotId) {
    if (!isSnapshotOf(snapshotId, assessmentId)) return snapshotRefusal(404, "Snapshot not found");
    // The dependents are found through the snapshot's id and go first, the record itself last.
    dropRecords(kLineItems, snapshotId);
    dropRecords(kImages, snapshotId);
    store.remove(kAssessments, snapshotId);
    return test::FakeResponse{.status = 204};
  }
};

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
  // Each take copies the assessment as it is now, so these three differ in name and date, not in
  // content.
  for (const Seeded& seeded : kSeeded) {
    (void)replies.take(seeded.assessment, seeded.name, std::string(seeded.createdAt), true);
  }
  static constexpr const char* kEstateStages[] = {
      "Scope draft",         "Block A priced",     "Blocks A-D priced", "Trades split",
      "Client walkthrough",  "Electrical revised", "Plumbing revised",  "Landscaping added",
      "Contingency applied", "Quote sent",         "Client variations", "Final for approval",
  };
  // Raised before use, so the twelve stages fall on 2025-04-01 to 2025-04-12. The padding to two
  // digits keeps the text order used by snapshotsOf right: "09" sorts before "10", "9" would not.
  int day = 0;
  for (const char* stage : kEstateStages) {
    ++day;
    const std::string date = "2025-04-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T23:15:00.000Z";
    (void)replies.take("asm-1006", stage, date, false);
  }
}

test::FakeHandler snapshotRoutes(SeedStore& store, SeedRoutes::Authorizer signedIn, test::FakeHandler passOn) {
  // Shared, so that copies of the handler go on with the same id counter.
  const auto replies = std::make_shared<SnapshotReplies>(SnapshotReplies{store});
  return [replies, signedIn = std::move(signedIn), passOn = std::move(passOn)](const test::FakeRequest& request) {
    const std::vector<std::string> segments = segmentsOf(request.path);
    if (segments.size() < 4 || segments[0] != "go-api" || segments[1] != "assessments" || segments[2].empty()) {
      return passOn(request);
    }
    const std::string& id = segments[2];
    const std::string& part = segments[3];
    const std::string snapshot = segments.size() == 5 ? segments[4] : std::string();
    const bool listing = request.method == "GET" && segments.size() == 4 && part == "snapshots";
    const bool taking = request.method == "POST" && segments.size() == 4 && part == "snapshot";
    const bool restoring = request.method == "POST" && segments.size() == 5 && part == "restore";
    const bool removing = request.method == "DELETE" && segments.size() == 5 && part == "snapshots";
    // Decided before the sign-in check, so that requests for other routes reach passOn without
    // being refused here.
    if (!listing && !taking && !restoring && !removing) return passOn(request);
    if (!signedIn(request)) return snapshotRefusal(401, "Unauthorized");
    // Any assessment has them, also one made while the backend runs; a snapshot has none of its own.
    const Json* source = replies->store.find(kAssessments, id);
    // A snapshot's id is refused as well, which keeps snapshots from being taken of snapshots.
    if (source == nullptr || SeedStore::at(*source, "snapshotOf.id") != nullptr) {
      return snapshotRefusal(404, "Assessment not found");
    }
    if (listing) return replies->list(id, request);
    if (taking) return snapshotReply(200, Json{{"data", {{"snapshotUID", replies->take(id, "", std::nullopt, true)}}}});
    // Only restore and remove get this far, and both need a snapshot id.
    if (snapshot.empty()) return snapshotRefusal(404, "Not found");
    if (removing) return replies->remove(id, snapshot);
    std::string backup;
    return replies->restore(id, snapshot, backup);
  };
}

}  // namespace tessarel::devbackend
