/*
 * Keeps the development backend's records in memory: JSON files are read into ordered collections,
 * and lookups, writes and reference expansion work on those. Loading fills each collection's
 * record list together with an index from id to position, and creating or removing a record must
 * keep the two in step. Lookups and writes by id pass through one visibility check against the
 * tenant the store acts for, while choosing a new id looks across all tenants. References stay
 * stored as small marker objects and are only replaced by copies when a reply is expanded.
 */
#include "tools/dev_backend/seed_store.h"

#include <algorithm>
#include <exception>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/async/clock.h"
#include "shared/src/utils/date_time.h"
#include "tools/dev_backend/seed_relative_dates.h"

namespace tessarel::devbackend {

namespace {

constexpr const char* kRefKey = "$ref";
constexpr const char* kOneOfKey = "$oneOf";
constexpr const char* kNotKey = "$not";

std::string idOf(const Json& record) {
  const Json* id = findValue(record, "id");
  return id != nullptr && id->is_string() ? id->get<std::string>() : std::string();
}

// Conditions are joined by "and", so an empty list matches every record. They see the stored form,
// in which a reference is not followed: "assessment.id" reads the id inside the reference object
// itself.
bool matches(const Json& record, const Conditions& where) {
  return std::all_of(where.begin(), where.end(), [&record](const auto& condition) {
    const Json* value = SeedStore::at(record, condition.first);
    if (condition.second.is_null()) return value == nullptr;
    if (condition.second.is_object() && condition.second.contains(kNotKey)) {
      const Json& other = condition.second.at(kNotKey);
      // Differing from null means present and not null; differing from anything else is also true
      // of an absent field.
      return other.is_null() ? value != nullptr && !value->is_null() : value == nullptr || *value != other;
    }
    if (const Json* oneOf = condition.second.is_object() ? findValue(condition.second, kOneOfKey) : nullptr) {
      // An absent field equals none of the values, and an empty list matches no record.
      return value != nullptr && std::find(oneOf->begin(), oneOf->end(), *value) != oneOf->end();
    }
    return value != nullptr && *value == condition.second;
  });
}

}  // namespace

Json seedRef(const std::string& collection, const std::string& id) { return Json{{kRefKey, collection}, {"id", id}}; }

// Keeps the order and any repeats of the list; entries that are not text are passed over.
Json seedRefsOf(const std::string& collection, const Json& body, const std::string& key) {
  Json refs = Json::array();
  if (const Json* ids = readArray(body, key)) {
    for (const Json& id : *ids) {
      if (id.is_string()) refs.push_back(seedRef(collection, id.get<std::string>()));
    }
  }
  return refs;
}

std::vector<std::filesystem::path> seedFilesIn(const std::filesystem::path& folder) {
  if (!std::filesystem::is_directory(folder)) throw SeedError("Seed folder " + folder.string() + " is missing");
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    if (entry.path().extension() == ".json") files.push_back(entry.path());
  }
  // Directory iteration has no defined order; sorting makes the load order, and with it the record
  // order, the same on every run.
  std::sort(files.begin(), files.end());
  return files;
}

Json readSeedFile(const std::filesystem::path& file) {
  std::ifstream stream(file);
  if (!stream) throw SeedError("Seed file " + file.string() + " cannot be read");
  std::stringstream text;
  text << stream.rdbuf();
  try {
    return Json::parse(text.str());
  } catch (const Json::parse_error& error) {
    throw SeedError("Seed file " + file.string() + " is not valid JSON (at byte " + std::to_string(error.byte) + ")");
  }
}

std::string nowText() {
  return DateTime::fromMicrosecondsSinceEpoch(platform::Clock::current().wallMillis() * 1000, true).toIso8601Utc();
}

const std::vector<std::string>& SeedStore::sharedCollections() {
  static const std::vector<std::string> shared{"defaultConfigs", "smtpPresets", "s3Objects"};
  return shared;
}

// The demo's records go in first, then the tenant folders by name. All of them append to the same
// collections, so a tenant's "images.json" extends the demo's "images".
SeedStore SeedStore::load(const std::filesystem::path& recordsDir, const std::filesystem::path& tenantsDir) {
  SeedStore store;
  store.loadRecords(recordsDir, kDemoTenant);
  if (std::filesystem::is_directory(tenantsDir)) {
    std::vector<std::filesystem::path> tenants;
    for (const auto& entry : std::filesystem::directory_iterator(tenantsDir)) {
      if (entry.is_directory()) tenants.push_back(entry.path());
    }
    std::sort(tenants.begin(), tenants.end());
    for (const std::filesystem::path& tenant : tenants) store.loadRecords(tenant, tenant.filename().string());
  }
  return store;
}

void SeedStore::loadRecords(const std::filesystem::path& folder, const std::string& tenant) {
  // Read once, so that relative dates in all files of the folder count from the same moment.
  const std::int64_t startWallMillis = platform::Clock::current().wallMillis();
  for (const std::filesystem::path& file : seedFilesIn(folder)) {
    Json records = readSeedFile(file);
    resolveRelativeDates(records, startWallMillis);
    if (!records.is_array()) throw SeedError("Seed file " + file.string() + " must hold a JSON array of records");
    const std::string name = file.stem().string();
    Collection& collection = collections_[name];
    collection.shared = std::ranges::find(sharedCollections(), name) != sharedCollections().end();
    for (Json& record : records) {
      const std::string id = idOf(record);
      if (!record.is_object() || id.empty()) {
        throw SeedError("Seed file " + file.string() + ": every record must be an object with a text \"id\"");
      }
      // The list's size before the append is the place this record will get. The index spans
      // tenants, so an id already loaded from another tenant's folder is refused too.
      if (!collection.positions.emplace(id, collection.records.size()).second) {
        throw SeedError("Seed file " + file.string() + ": the id \"" + id + "\" repeats");
      }
      // Only other tenants are noted; a record without an entry here counts as the demo's.
      if (tenant != kDemoTenant) collection.tenants.emplace(id, tenant);
      collection.records.push_back(std::move(record));
    }
  }
}

std::size_t SeedStore::size(const std::string& collection) const { return select(collection, {}).size(); }

// The handle's deleter holds the earlier tenant and puts it back when the last copy goes. Nested
// handles must therefore go in reverse order, the store must stay in place while one lives, and a
// handle that is not kept ends its effect at once.
std::shared_ptr<void> SeedStore::actingFor(std::optional<std::string> tenant) {
  auto previous = std::make_shared<std::optional<std::string>>(std::exchange(acting_, std::move(tenant)));
  return std::shared_ptr<void>(previous.get(), [this, previous](void*) { acting_ = std::move(*previous); });
}

std::optional<std::string> SeedStore::tenantOf(const std::string& collection, const std::string& id) const {
  if (!taken(collection, id)) return std::nullopt;
  const Collection& stored = collections_.at(collection);
  const auto tenant = stored.tenants.find(id);
  return tenant == stored.tenants.end() ? std::string(kDemoTenant) : tenant->second;
}

bool SeedStore::visible(const Collection& collection, const std::string& id) const {
  // No acting tenant and the demo tenant differ: the first sees everything, while the empty text
  // limits the view to records without a tenant entry.
  if (!acting_ || collection.shared) return true;
  const auto tenant = collection.tenants.find(id);
  return (tenant == collection.tenants.end() ? std::string(kDemoTenant) : tenant->second) == *acting_;
}

bool SeedStore::taken(const std::string& collection, const std::string& id) const {
  const auto found = collections_.find(collection);
  return found != collections_.end() && found->second.positions.contains(id);
}

const Json* SeedStore::find(const std::string& collection, const std::string& id) const {
  return const_cast<SeedStore*>(this)->findMutable(collection, id);
}

// A record hidden from the acting tenant looks the same as a missing one. The pointer goes into
// the collection's vector, so a later create or remove in that collection can invalidate it.
Json* SeedStore::findMutable(const std::string& collection, const std::string& id) {
  const auto found = collections_.find(collection);
  if (found == collections_.end()) return nullptr;
  const auto position = found->second.positions.find(id);
  if (position == found->second.positions.end() || !visible(found->second, id)) return nullptr;
  return &found->second.records[position->second];
}

std::vector<const Json*> SeedStore::select(const std::string& collection, const Conditions& where) const {
  std::vector<const Json*> selected;
  const auto found = collections_.find(collection);
  if (found == collections_.end()) return selected;
  for (const Json& record : found->second.records) {
    if (visible(found->second, idOf(record)) && matches(record, where)) selected.push_back(&record);
  }
  return selected;
}

// Counts up until no tenant has the id: if "0xc0de0001" is taken, the next try is "0xc0de0002".
// The counter moves on with each call, so two calls never give the same id even before a record is
// stored.
std::string SeedStore::freshUid(const std::string& collection) {
  std::string id;
  do {
    std::ostringstream hex;
    hex << "0x" << std::hex << nextUid_++;
    id = hex.str();
  } while (taken(collection, id));
  return id;
}

const Json& SeedStore::create(const std::string& collection, Json record) {
  if (!record.is_object()) record = Json::object();
  std::string id = idOf(record);
  // A given id is kept only if no tenant has it; otherwise it is replaced. The counter is shared
  // by all collections, so "images-1" may be followed by "reports-2".
  if (id.empty() || taken(collection, id)) {
    do {
      id = collection + "-" + std::to_string(nextId_++);
    } while (taken(collection, id));
  }
  record["id"] = id;
  const std::string now = nowText();
  record["createdAt"] = now;
  record["updatedAt"] = now;
  Collection& stored = collections_[collection];
  stored.shared = std::ranges::find(sharedCollections(), collection) != sharedCollections().end();
  if (acting_ && !acting_->empty()) stored.tenants.emplace(id, *acting_);
  // Must come before the append, while the size still equals the new record's place.
  stored.positions.emplace(id, stored.records.size());
  stored.records.push_back(std::move(record));
  return stored.records.back();
}

const Json* SeedStore::update(const std::string& collection, const std::string& id, const Json& changes) {
  Json* record = findMutable(collection, id);
  if (record == nullptr) return nullptr;
  if (changes.is_object()) {
    for (const auto& [key, value] : changes.items()) {
      // The index finds the record by its id, so a change of it is ignored.
      if (key == "id") continue;
      if (value.is_null()) {
        record->erase(key);
      } else {
        (*record)[key] = value;
      }
    }
  }
  // Each write moves the record's moment on, even within one millisecond of the last, so that a writer holding
  // the moment it read before is refused.
  std::int64_t now = platform::Clock::current().wallMillis() * 1000;
  // With the clock and the stored moment both at 5000 ms, the stored one plus 1000 microseconds
  // wins and 5001 ms is written. A text that cannot be parsed leaves the clock's time.
  if (const auto previous = record->find("updatedAt"); previous != record->end() && previous->is_string()) {
    try {
      now = std::max(now, DateTime::parse(previous->get<std::string>()).microsecondsSinceEpoch() + 1000);
    } catch (const std::exception&) {
    }
  }
  (*record)["updatedAt"] = DateTime::fromMicrosecondsSinceEpoch(now, true).toIso8601Utc();
  return record;
}

// References to the removed record stay in other records and expand to their bare id from then on.
bool SeedStore::remove(const std::string& collection, const std::string& id) {
  const auto found = collections_.find(collection);
  if (found == collections_.end()) return false;
  Collection& stored = found->second;
  const auto position = stored.positions.find(id);
  if (position == stored.positions.end() || !visible(stored, id)) return false;
  const std::size_t removed = position->second;
  // Create does not overwrite an existing tenant entry, so one left behind would give a later
  // record with this id the old tenant.
  stored.tenants.erase(id);
  stored.records.erase(stored.records.begin() + static_cast<std::ptrdiff_t>(removed));
  stored.positions.erase(position);
  // The records after it moved up one place.
  for (auto& [other, at] : stored.positions) {
    if (at > removed) --at;
  }
  return true;
}

// For "assessment.id" the first pass looks up "assessment", the second "id" inside it, and the
// missing next dot ends the walk. A key that itself contains a dot cannot be reached.
const Json* SeedStore::at(const Json& record, const std::string& path) {
  const Json* value = &record;
  std::size_t start = 0;
  while (value != nullptr) {
    const std::size_t dot = path.find('.', start);
    value = findValue(*value, path.substr(start, dot == std::string::npos ? std::string::npos : dot - start));
    if (dot == std::string::npos) return value;
    start = dot + 1;
  }
  return nullptr;
}

Json SeedStore::expanded(const std::string& collection, const Json& record, int depth) const {
  // The record counts as open from the start, so a reference back to it is cut at once.
  std::vector<std::string> open{collection + "/" + idOf(record)};
  return expand(record, depth, open);
}

Json SeedStore::expand(const Json& value, int depth, std::vector<std::string>& open) const {
  if (value.is_array()) {
    Json list = Json::array();
    for (const Json& element : value) list.push_back(expand(element, depth, open));
    return list;
  }
  if (!value.is_object()) return value;
  const Json* ref = findValue(value, kRefKey);
  if (ref != nullptr && ref->is_string()) {
    const std::string id = idOf(value);
    const std::string name = ref->get<std::string>() + "/" + id;
    // The lookup respects the acting tenant, so a reference to a record hidden from it also
    // shrinks to the id.
    const Json* target = find(ref->get<std::string>(), id);
    if (target == nullptr || depth <= 0 || std::find(open.begin(), open.end(), name) != open.end()) {
      return Json{{"id", id}};
    }
    // Open names cover only the current chain: taken off again afterwards, the same record can be
    // expanded in two sibling fields. Depth falls per reference followed, not per nested list or
    // object; at depth 1 a referred record is copied in, but its own references stay ids.
    open.push_back(name);
    Json result = expand(*target, depth - 1, open);
    open.pop_back();
    return result;
  }
  Json object = Json::object();
  for (const auto& [key, field] : value.items()) object[key] = expand(field, depth, open);
  return object;
}

}  // namespace tessarel::devbackend
