/*
 * Checks what records share through their base classes: writing and partial updates of common
 * fields, lookup by field name, equality, hashing and date text. Four small record classes supply
 * the pieces the bases leave open, mainly the field map, and one of them throws from it to reach
 * the error path. Updates are applied field by field, so several tests look at what has already
 * changed when a later value is refused. The logging test counts from the buffer's current size
 * because that buffer belongs to a shared service.
 */
#include "shared/src/models/base_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <unordered_set>
#include <vector>

#include "platform/async/clock.h"
#include "shared/src/logging/app_logging_service.h"
#include "shared/src/models/base_model_with_status.h"
#include "shared/src/models/skeleton_model.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace tessarel::base_model_test {
namespace {

// Small records of each base, standing in for the real records built on them.
class StatusRecord : public BaseModelWithStatus {
 public:
  explicit StatusRecord(std::optional<std::string> id = std::nullopt) : BaseModelWithStatus(std::move(id)) {}
  // The title appears only in this map, so looking it up by name shows that the map is consulted
  // for fields the base does not know.
  [[nodiscard]] FieldMap toMap() const override {
    return {{"id", fieldValue(id)}, {"status", fieldValue(status)}, {"title", fieldValue(title)}};
  }
  std::optional<std::string> title;
};

class PlainRecord : public BaseModel {
 public:
  explicit PlainRecord(std::optional<std::string> id = std::nullopt) : BaseModel(std::move(id)) {}
  [[nodiscard]] FieldMap toMap() const override { return {{"id", fieldValue(id)}}; }
};

class SkeletonRecord : public SkeletonModel {
 public:
  explicit SkeletonRecord(std::optional<std::string> id = std::nullopt) : SkeletonModel(std::move(id)) {}
  [[nodiscard]] FieldMap toMap() const override { return {{"id", fieldValue(id)}}; }
};

class FailingRecord : public BaseModel {
 public:
  // Makes a lookup that needs the map fail, while fields answered by the base still work.
  [[nodiscard]] FieldMap toMap() const override { throw std::runtime_error("broken"); }
};

TEST(BaseModelTest, ARecordWithoutIdWritesANullIdAndNothingUnset) {
  // The id is the exception to leaving out unset fields: it is written even when null.
  EXPECT_EQ(PlainRecord().toJson().dump(), R"({"id":null})");
  EXPECT_EQ(StatusRecord().toJson().dump(), R"({"id":null})");
}

TEST(BaseModelTest, BaseFieldsAreWrittenInOrderWithUtcMilliseconds) {
  StatusRecord record("r1");
  record.status = ProcessingStatus::queued;
  // The dates are set in reverse to show that the written order does not follow the order of
  // assignment.
  record.errorMessage = "boom";
  // The 250 counts microseconds, so the text ends in .000250Z with six fraction digits, while a
  // whole second gets three.
  record.updatedAt = DateTime::utc(2024, 5, 1, 10, 0, 0, 250);
  record.createdAt = DateTime::utc(2024, 5, 1, 10);
  EXPECT_EQ(record.toJson().dump(),
            R"({"id":"r1","status":"QUEUED","errorMessage":"boom","createdAt":"2024-05-01T10:00:00.000Z",)"
            R"("updatedAt":"2024-05-01T10:00:00.000250Z"})");
}

TEST(BaseModelTest, PartialUpdateChangesOnlyTheNamedFields) {
  StatusRecord record("r1");
  record.status = ProcessingStatus::succeeded;
  record.errorMessage = "old";
  record.createdAt = DateTime::utc(2024, 1, 1);
  record.updatedAt = DateTime::utc(2024, 1, 2);

  // A key that is absent leaves its field alone, so an empty object changes nothing.
  record.updateFromJson(Json::object());
  EXPECT_EQ(record.id, "r1");
  EXPECT_EQ(record.status, ProcessingStatus::succeeded);

  // Null does not mean the same for every field: it clears the error message but leaves the status
  // as it was. Empty text clears a date, and the unmentioned updatedAt keeps its value.
  record.updateFromJson(Json::parse(R"({"createdAt": "", "status": null, "errorMessage": null,
                                        "deletedAt": "2024-05-01T10:00:00Z", "id": "r2"})"));
  EXPECT_EQ(record.id, "r2");
  EXPECT_EQ(record.createdAt, std::nullopt);
  EXPECT_EQ(record.updatedAt, DateTime::utc(2024, 1, 2));
  EXPECT_EQ(record.deletedAt, DateTime::utc(2024, 5, 1, 10));
  EXPECT_EQ(record.status, ProcessingStatus::succeeded);
  EXPECT_EQ(record.errorMessage, std::nullopt);

  // Status text is read leniently here: lowercase "processing" becomes inProgress.
  record.updateFromJson(Json::parse(R"({"status": "processing"})"));
  EXPECT_EQ(record.status, ProcessingStatus::inProgress);
}

TEST(BaseModelTest, AMalformedDateFailsAndKeepsTheFieldsUpdatedBeforeIt) {
  StatusRecord record("r1");
  try {
    record.updateFromJson(Json::parse(R"({"id": "r2", "createdAt": "2024-05-01T10:00:00Z", "updatedAt": "soon"})"));
    // FAIL records the failure and returns from the test, so the handler below cannot swallow it.
    FAIL() << "no format error";
  } catch (const DateFormatError& error) {
    EXPECT_EQ(error.field(), "updatedAt");
  }
  // The update is not rolled back. The id and createdAt came before the bad date and keep their
  // new values, so a caller that needs all or nothing must update a copy.
  EXPECT_EQ(record.id, "r2");
  EXPECT_EQ(record.createdAt, DateTime::utc(2024, 5, 1, 10));
}

TEST(BaseModelTest, ANonTextIdFailsTheUpdateBeforeAnythingChanges) {
  // The id is checked before anything is assigned, so even the valid createdAt next to the null id
  // is not taken over. An explicit null is refused, although a record may lack an id from the
  // start.
  for (const char* update : {R"({"id": null, "createdAt": "2024-05-01"})", R"({"id": 7})"}) {
    SCOPED_TRACE(update);
    StatusRecord record("r1");
    EXPECT_THROW(record.updateFromJson(Json::parse(update)), JsonTypeError);
    EXPECT_EQ(record.id, "r1");
    EXPECT_EQ(record.createdAt, std::nullopt);
  }
}

TEST(BaseModelTest, FieldsAreReadByNameInTheirInMemoryForm) {
  StatusRecord record("r1");
  record.status = ProcessingStatus::underReview;
  record.title = "Roof";
  record.createdAt = DateTime::utc(2024, 5, 1);
  // Lookup by name returns the enumeration value itself, not its wire text; the any_cast has to
  // name the exact stored type or it throws.
  EXPECT_EQ(std::any_cast<ProcessingStatus>(record["status"]), ProcessingStatus::underReview);
  EXPECT_EQ(record.toJson()["status"], "UNDER_REVIEW");
  EXPECT_EQ(std::any_cast<std::string>(record["id"]), "r1");
  EXPECT_EQ(std::any_cast<std::string>(record["title"]), "Roof");
  EXPECT_EQ(std::any_cast<DateTime>(record["createdAt"]), DateTime::utc(2024, 5, 1));
  // An unset field and an unknown name both give an empty result, so the two cannot be told apart
  // here. Names are case-sensitive, as "Title" shows.
  EXPECT_FALSE(record["updatedAt"].has_value());
  EXPECT_FALSE(record["errorMessage"].has_value());
  EXPECT_FALSE(record["noSuchField"].has_value());
  EXPECT_FALSE(record["Title"].has_value());
}

TEST(BaseModelTest, FieldAccessNeverThrowsAndLogsTheFailure) {
  platform::VirtualClock clock;
  platform::ScopedClock scoped(clock);
  test::useTelemetryInThisTest("1.0.0");
  // Holding a reference lets the later size checks see records added after this line.
  const auto& records = AppLoggingService::instance().bufferedRecords();
  const std::size_t before = records.size();

  FailingRecord record;
  EXPECT_FALSE(record["anything"].has_value());
  // Has to be an assertion that stops the test, since the lines below read the last record.
  ASSERT_EQ(records.size(), before + 1);
  EXPECT_EQ(records.back()["message"], std::string(kPropertyAccessFailedLog) + "anything: broken");
  EXPECT_EQ(records.back()["level"], "error");
  // The base fields are answered without the map.
  EXPECT_FALSE(record["id"].has_value());
  // A name that the map simply lacks is no failure and logs nothing, so the count stays at one
  // more than before.
  EXPECT_FALSE(PlainRecord("a")["nothing"].has_value());
  EXPECT_EQ(records.size(), before + 1);
}

// Equality looks at the id and not at the class, so the hash codes must agree too; otherwise equal
// records could land in different buckets of a hashed container.
TEST(BaseModelTest, RecordsOfDifferentClassesWithTheSameIdAreEqual) {
  const StatusRecord lineItem("same");
  const PlainRecord assessment("same");
  EXPECT_TRUE(lineItem == assessment);
  EXPECT_TRUE(assessment == lineItem);
  EXPECT_EQ(lineItem.hashCode(), assessment.hashCode());
  EXPECT_FALSE(lineItem == PlainRecord("other"));
  // A JSON object can stand on the right side, and its other keys are ignored.
  EXPECT_TRUE(lineItem == Json::parse(R"({"id": "same", "x": 1})"));
  EXPECT_FALSE(lineItem == Json::parse(R"({"id": "other"})"));
}

TEST(BaseModelTest, SkeletonOnlyRecordsEqualNothingButThemselvesWhileBaseRecordsMayEqualThem) {
  const SkeletonRecord quoteLine("q");
  const SkeletonRecord otherQuoteLine("q");
  const PlainRecord record("q");
  // The order of the operands matters. With a skeleton on the right, only the same object compares
  // equal; with a base record on the right, matching ids are enough. Code that swaps the sides of
  // such a comparison can change its result.
  EXPECT_TRUE(quoteLine == quoteLine);
  EXPECT_FALSE(quoteLine == otherQuoteLine);
  EXPECT_FALSE(record == quoteLine);
  EXPECT_TRUE(quoteLine == record);
}

// Distinct unsaved records must stay distinct: a null id identifies nothing.
TEST(BaseModelTest, RecordsWithoutIdAreNeverMergedByListsOrSets) {
  const auto first = std::make_shared<PlainRecord>();
  const auto second = std::make_shared<PlainRecord>();
  EXPECT_FALSE(*first == *second);
  EXPECT_TRUE(*first == *first);
  EXPECT_FALSE(*first == Json::parse(R"({"id": null})"));

  // Hash and equality work on the records behind the pointers. The two without id stay separate,
  // giving 2, and the two with id "a" collapse into one, giving 3.
  std::unordered_set<std::shared_ptr<PlainRecord>, RecordHash, RecordEqual> set{first, second};
  EXPECT_EQ(set.size(), 2u);
  set.insert(std::make_shared<PlainRecord>("a"));
  set.insert(std::make_shared<PlainRecord>("a"));
  EXPECT_EQ(set.size(), 3u);

  std::vector<std::shared_ptr<PlainRecord>> list{first, second};
  // Only the second record equals itself here; if null ids matched, both would be erased.
  std::erase_if(list, [&](const auto& record) { return *record == *second; });
  ASSERT_EQ(list.size(), 1u);
  EXPECT_EQ(list.front(), first);
}

TEST(BaseModelTest, DateTextsFollowTheWireRules) {
  EXPECT_EQ(SkeletonModel::parseDateTime(""), std::nullopt);
  EXPECT_EQ(SkeletonModel::parseDateTime(std::nullopt), std::nullopt);
  EXPECT_THROW((void)SkeletonModel::parseDateTime("2024-05-01T10:00:00ZZ"), DateFormatError);
  EXPECT_EQ(SkeletonModel::formatDateTime(DateTime::utc(2024, 5, 1, 10)), "2024-05-01T10:00:00.000Z");
  EXPECT_EQ(SkeletonModel::formatDateTime(std::nullopt), std::nullopt);
  // Text without an offset is read as local time. Formatting converts it to UTC, so the round trip
  // keeps the moment but not the local flag, and the test compares moments instead of values.
  const auto local = SkeletonModel::parseDateTime("2024-05-01T10:00:00");
  ASSERT_TRUE(local);
  EXPECT_FALSE(local->isUtc());
  const auto back = SkeletonModel::parseDateTime(*SkeletonModel::formatDateTime(local));
  EXPECT_TRUE(back->isUtc());
  EXPECT_TRUE(back->isAtSameMomentAs(*local));
}

}  // namespace
}  // namespace tessarel::base_model_test
