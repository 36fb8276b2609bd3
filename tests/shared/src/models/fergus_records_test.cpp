/*
 * Checks job, site and customer records and the paged site list. Numbers may arrive with a
 * fraction, and absent optional values are written as null instead of being left out. Jobs parse
 * their dates but sites keep them as text, and jobs compare by value while pages compare their
 * lists by identity.
 */
#include "shared/src/models/fergus_records.h"

#include <gtest/gtest.h>

namespace tessarel::fergus_records_test {
namespace {

constexpr const char* kJob =
    R"({"id":12.9,"jobNo":"J-7","title":"Roof","jobType":"QUOTE","status":"Active","customerId":4,)"
    R"("createdAt":"2024-05-01T10:00:00Z","updatedAt":"2024-05-02T10:00:00Z"})";

TEST(FergusRecordsTest, AJobTruncatesItsNumbersAndWritesAllTenKeys) {
  const FergusJob job = FergusJob::fromJson(Json::parse(kJob));
  EXPECT_EQ(job.id, 12);
  EXPECT_EQ(job.displayName(), "J-7 - Roof (Active)");
  EXPECT_EQ(
      job.toJson().dump(),
      R"({"id":12,"jobNo":"J-7","title":"Roof","description":null,"jobType":"QUOTE","status":"Active",)"
      R"("customerId":4,"siteId":null,"createdAt":"2024-05-01T10:00:00.000Z","updatedAt":"2024-05-02T10:00:00.000Z"})");
  // Two separate decodings are equal, so a job compares by its values.
  EXPECT_EQ(FergusJob::fromJson(Json::parse(kJob)), job);
}

TEST(FergusRecordsTest, MistypedOrMissingJobKeysFail) {
  for (const char* change : {R"({"id":"12"})", R"({"jobNo":7})", R"({"status":null})", R"({"customerId":true})"}) {
    SCOPED_TRACE(change);
    // A fresh copy is patched each time, so only one key is wrong and a failure points to it.
    Json wire = Json::parse(kJob);
    wire.merge_patch(Json::parse(change));  // null removes the key
    EXPECT_THROW((void)FergusJob::fromJson(wire), JsonTypeError);
  }
  Json badDate = Json::parse(kJob);
  badDate["createdAt"] = "yesterday";
  EXPECT_THROW((void)FergusJob::fromJson(badDate), DateFormatError);
}

TEST(FergusRecordsTest, APageWithoutItemsIsEmptyButNeedsItsTotal) {
  // A missing list and a null one both read as empty, and 0.0 is accepted as a total.
  for (const char* wire : {R"({"total":0,"hasMore":false})", R"({"sites":null,"total":0.0,"hasMore":false})"}) {
    SCOPED_TRACE(wire);
    EXPECT_TRUE(FergusSiteListResponse::fromJson(Json::parse(wire)).items->empty());
  }
  EXPECT_THROW((void)FergusSiteListResponse::fromJson(Json::parse(R"({"sites":[],"hasMore":true})")), JsonTypeError);
  EXPECT_THROW((void)FergusSiteListResponse::fromJson(Json::parse(R"({"sites":[1],"total":1,"hasMore":true})")),
               JsonTypeError);
}

TEST(FergusRecordsTest, ASiteKeepsItsDatesAsTextAndPagesCompareTheirListsByIdentity) {
  const auto page = FergusSiteListResponse::fromJson(
      Json::parse(R"({"sites":[{"id":3,"name":"Yard","createdAt":"not a date"}],"total":1,"hasMore":false})"));
  // A job with such text would raise a DateFormatError; a site carries it through unchanged.
  EXPECT_EQ(page.items->at(0).createdAt, "not a date");
  EXPECT_EQ(page.toJson().dump(),
            R"({"sites":[{"id":3,"name":"Yard","address":null,"contactName":null,"customerId":null,"companyId":null,)"
            R"("createdAt":"not a date","isArchived":null,"deletedAt":null}],"total":1,"hasMore":false})");
  // The round trip builds a new list with equal elements. Comparing the lists themselves therefore
  // succeeds, while comparing the pages fails because each holds its own list; a page equals
  // itself because the list is the same one.
  const auto again = FergusSiteListResponse::fromJson(page.toJson());
  EXPECT_EQ(*again.items, *page.items);
  EXPECT_FALSE(again == page);
  EXPECT_TRUE(page == page);
  EXPECT_EQ(FergusCustomer::fromJson(Json::parse(R"({"id":1,"customerFullName":"Ann"})")).toJson().dump(),
            R"({"id":1,"customerFullName":"Ann","email":null,"phone":null})");
}

}  // namespace
}  // namespace tessarel::fergus_records_test
