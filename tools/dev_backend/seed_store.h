#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/json/json_reader.h"

namespace tessarel::devbackend {

// A seed that cannot be used; the text names the file and what is wrong.
class SeedError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The "*.json" files of a seed folder, in name order; throws SeedError when the folder is missing.
[[nodiscard]] std::vector<std::filesystem::path> seedFilesIn(const std::filesystem::path& folder);

// The JSON of a seed file; throws SeedError naming the file when it cannot be read or is no JSON.
[[nodiscard]] Json readSeedFile(const std::filesystem::path& file);

// Field values a query compares records with, by dotted path into the record ("assessment.id"). A null value
// matches a record where the path is absent or null; an object {"$oneOf": [values]} matches a record whose field
// equals one of the values; an object {"$not": value} one whose field differs from it (absent counts as null).
using Conditions = std::vector<std::pair<std::string, Json>>;

// The reference {"$ref": collection, "id": id}.
[[nodiscard]] Json seedRef(const std::string& collection, const std::string& id);
// A reference into `collection` for every text id of the list `body[key]`; empty when there is no such list.
[[nodiscard]] Json seedRefsOf(const std::string& collection, const Json& body, const std::string& key);

// The records of the development backend, one collection per file of the seed's records folder: "images.json"
// holds the collection "images", a JSON array of objects with a text "id" each. A record refers to another by an
// object {"$ref": collection, "id": id}; replies carry the referred record in its place (see expanded). Records
// change as the application writes them and are lost when the backend stops. Main loop only.
//
// Each record belongs to one tenant: a record of the records folder to the demo's (""), one of the folder
// "<tenants folder>/<tenant>" to that tenant, one created while the store acts for a tenant to that one; ids are
// unique across tenants. While it acts for a
// tenant (actingFor) the store finds, lists, changes and removes only that tenant's records and those of the
// collections every tenant shares; without one (the backend's own work) it sees every record.
class SeedStore {
 public:
  // The tenant of the records a seed names none for: the demo account's.
  static constexpr const char* kDemoTenant = "";
  // The collections every tenant reads alike: the backend's own presets and the stored objects' index.
  static const std::vector<std::string>& sharedCollections();

  // Reads every "*.json" file of `recordsDir`, then of each folder of `tenantsDir` (none when it is missing), with the
  // dates relative to the start day ("@today+2d") resolved (seed_relative_dates.h). Throws SeedError for a file that
  // is no JSON array of objects with unique text ids.
  [[nodiscard]] static SeedStore load(const std::filesystem::path& recordsDir,
                                      const std::filesystem::path& tenantsDir = {});

  [[nodiscard]] bool hasCollection(const std::string& collection) const { return collections_.contains(collection); }
  [[nodiscard]] std::size_t size(const std::string& collection) const;

  // The stored records, in seed order then creation order; nullptr or empty when none.
  [[nodiscard]] const Json* find(const std::string& collection, const std::string& id) const;
  // The record's fields may be changed through it, but not its "id": the store finds records by an index of them.
  [[nodiscard]] Json* findMutable(const std::string& collection, const std::string& id);
  [[nodiscard]] std::vector<const Json*> select(const std::string& collection, const Conditions& where) const;

  // Stores `record` under a new id ("<collection>-<n>") with createdAt and updatedAt of now, unless it has an id;
  // the stored record.
  const Json& create(const std::string& collection, Json record);
  // An id of the form "0x<hex digits>" that no record of `collection` has yet, as the real backend gives reports.
  [[nodiscard]] std::string freshUid(const std::string& collection);
  // Sets the fields of `changes` (a null removes the field) and updatedAt; none for an unknown id.
  const Json* update(const std::string& collection, const std::string& id, const Json& changes);
  bool remove(const std::string& collection, const std::string& id);

  // `record` of `collection` with every reference replaced by a copy of the record it names, itself expanded, down
  // to `depth` levels; a reference back to a record being expanded (a cycle), past the depth, or to no record stays
  // {"id": id}.
  [[nodiscard]] Json expanded(const std::string& collection, const Json& record, int depth = 4) const;

  // The value at a dotted path of `record`, nullptr when absent.
  [[nodiscard]] static const Json* at(const Json& record, const std::string& path);

  // Acts for `tenant` (none: for every tenant) until the handle goes, then for whom it acted before.
  [[nodiscard]] std::shared_ptr<void> actingFor(std::optional<std::string> tenant);
  // Whom the store acts for now; none while it acts for every tenant.
  [[nodiscard]] const std::optional<std::string>& tenant() const { return acting_; }
  // The tenant a record belongs to, whoever the store acts for; none for an unknown record.
  [[nodiscard]] std::optional<std::string> tenantOf(const std::string& collection, const std::string& id) const;

 private:
  [[nodiscard]] Json expand(const Json& value, int depth, std::vector<std::string>& open) const;

  // The records in their order, and where each id stands among them, kept in step by create and remove; the tenant
  // of each record that is not the demo's.
  struct Collection {
    std::vector<Json> records;
    std::unordered_map<std::string, std::size_t> positions;
    std::unordered_map<std::string, std::string> tenants;
    bool shared = false;
  };

  void loadRecords(const std::filesystem::path& folder, const std::string& tenant);
  // The record is one the store may show while it acts for whom it acts for.
  [[nodiscard]] bool visible(const Collection& collection, const std::string& id) const;
  // Whether any tenant's record has the id.
  [[nodiscard]] bool taken(const std::string& collection, const std::string& id) const;

  std::map<std::string, Collection> collections_;
  std::optional<std::string> acting_;
  std::size_t nextId_ = 1;
  std::uint64_t nextUid_ = 0xc0de0001;
};

// Now as the backend writes it: "2024-05-01T10:00:00.000Z".
[[nodiscard]] std::string nowText();

}  // namespace tessarel::devbackend
