// The memory record against the wire: what decodes, what fails and with which message, and what is written back.

#include "shared/src/memory/memory.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tessarel {
namespace {

// Starts from a record that decodes, with the optional texts left out, and applies the changes on
// top. A key with a leading "-" and a null value removes the field, so {"-name", null} drops
// "name", while {"category", null} stores a JSON null. This lets a test tell an absent key from a
// null one.
Json storedMemoryJson(const Json& changes = Json::object()) {
  Json memory{{"uid", "m-1"},
              {"name", "roof-materials"},
              {"content", "Prefer Colorbond."},
              {"createdAt", "2026-05-01T10:00:00Z"},
              {"updatedAt", "2026-05-02T11:30:00.250Z"}};
  for (const auto& [key, value] : changes.items()) {
    if (value.is_null() && key.starts_with("-")) {
      memory.erase(key.substr(1));
    } else {
      // Assignment also adds keys the base record lacks, which is how cases supply "board_uid" or
      // "description".
      memory[key] = value;
    }
  }
  return memory;
}

// Folds success and failure into one string so that a single table can hold both. Only FormatError
// is turned into text; another exception type would escape and fail the calling test.
std::string decodeOutcome(const Json& value) {
  try {
    const Memory memory = Memory::fromJson(value);
    return "ok " + memory.name;
  } catch (const FormatError& error) {
    return error.what();
  }
}

TEST(MemoryTest, OptionalTextsMissingOrNullReadAsEmptyAndRequiredOnesKeepTheirBlanks) {
  // The surrounding blanks must survive the read. Blanks count only when nothing else is there, as
  // the "   " case in the next test shows.
  const Memory memory = Memory::fromJson(storedMemoryJson({{"name", "  roof-materials "}, {"category", nullptr}}));
  EXPECT_EQ(memory.name, "  roof-materials ");
  EXPECT_EQ(memory.description, "");
  EXPECT_EQ(memory.userUid, "");
  EXPECT_EQ(memory.boardUid, "");
  EXPECT_EQ(memory.assessmentUid, "");
  EXPECT_EQ(memory.category, "");
  EXPECT_EQ(memory.updatedAt.toIso8601Utc(), "2026-05-02T11:30:00.250Z");
}

TEST(MemoryTest, EachBadFieldFailsWithItsOwnMessage) {
  const struct {
    const char* label;
    Json changes;
    std::string outcome;
  } cases[] = {
      {"a name of blanks", {{"name", "   "}}, "Memory.name must be a non-empty string"},
      {"no name", {{"-name", nullptr}}, "Memory.name must be a non-empty string"},
      {"a numeric uid", {{"uid", 7}}, "Memory.uid must be a non-empty string"},
      {"empty content", {{"content", ""}}, "Memory.content must be a non-empty string"},
      {"a createdAt that is no date", {{"createdAt", "yesterday"}}, "Memory.createdAt must be an ISO-8601 timestamp"},
      {"a blank updatedAt", {{"updatedAt", " "}}, "Memory.updatedAt must be a non-empty string"},
      {"a numeric category", {{"category", 3}}, "Memory.category must be a string when present"},
      {"a user uid that is an object", {{"user_uid", Json::object()}}, "Memory.user_uid must be a string when present"},
      {"a boolean description", {{"description", false}}, "Memory.description must be a string when present"},
      {"every optional text given",
       {{"description", "d"}, {"board_uid", "b"}, {"assessment_uid", ""}},
       "ok roof-materials"},
  };
  for (const auto& row : cases) EXPECT_EQ(decodeOutcome(storedMemoryJson(row.changes)), row.outcome) << row.label;
  // A value that is not an object is refused before its fields are looked at, with a message
  // naming the record instead of a field.
  EXPECT_EQ(decodeOutcome(Json::array()), R"(JSON field "Memory": expected object, found array)");
}

TEST(MemoryTest, WritesAllTenKeysAndReadsBackTheSameMemory) {
  const Memory memory = Memory::fromJson(storedMemoryJson({{"board_uid", "board-7"}}));
  const Json written = memory.toJson();
  std::vector<std::string> keys;
  for (const auto& [key, value] : written.items()) keys.push_back(key);
  // The vectors are compared in order, so this pins the order in which toJson writes its keys, not
  // just which keys exist.
  EXPECT_EQ(keys, (std::vector<std::string>{"uid", "name", "description", "content", "user_uid", "board_uid",
                                            "assessment_uid", "category", "createdAt", "updatedAt"}));
  EXPECT_EQ(written["description"], "");
  // The input had no fraction of a second; writing adds three digits, so 10:00:00Z becomes
  // 10:00:00.000Z.
  EXPECT_EQ(written["createdAt"], "2026-05-01T10:00:00.000Z");
  EXPECT_EQ(Memory::fromJson(written), memory);
}

TEST(MemoryTest, ScopesCarryTheirWireValueAndLabelAndQueriesCompareByScopeAndUid) {
  EXPECT_EQ(memoryScopeValue(MemoryScope::company), "company");
  EXPECT_EQ(memoryScopeLabel(MemoryScope::user), "My Memory");
  EXPECT_EQ(memoryScopeLabel(MemoryScope::assessment), "Assessment Memory");
  const MemoryQuery none{.scope = MemoryScope::user};
  EXPECT_EQ(none, (MemoryQuery{.scope = MemoryScope::user, .assessmentUid = std::nullopt}));
  EXPECT_NE(none, (MemoryQuery{.scope = MemoryScope::company}));
  // An empty uid is a different query from no uid, so the two must not be merged when queries are
  // compared.
  EXPECT_NE(none, (MemoryQuery{.scope = MemoryScope::user, .assessmentUid = ""}));
  // Two separately built but equal queries must hash alike, or lookups in a hashed container would
  // miss.
  EXPECT_EQ(std::hash<MemoryQuery>()(MemoryQuery{MemoryScope::assessment, "a-1"}),
            std::hash<MemoryQuery>()(MemoryQuery{MemoryScope::assessment, "a-1"}));
  EXPECT_EQ(toString(MemoryQuery{MemoryScope::assessment, "a-1"}), "(MemoryScope.assessment, a-1)");
}

}  // namespace
}  // namespace tessarel
