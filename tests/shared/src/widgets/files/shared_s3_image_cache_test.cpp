/*
 * Checks the image cache's key format, its two limits (entry count and total bytes) and its two
 * ways of clearing by object or by path prefix. The cache is reached through static calls, so its
 * contents outlive a single test. Tests put small byte vectors under chosen keys and then read
 * keys(), whose order runs from oldest to newest, to see what was evicted.
 */
#include "shared/src/widgets/files/shared_s3_image_cache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shared/src/models/s3_object.h"

namespace tessarel {
namespace {

using Bytes = SharedS3ImageCache::Bytes;

std::shared_ptr<const Bytes> bytesOf(std::uint8_t value) { return std::make_shared<const Bytes>(1, value); }

// Clears the static cache before and after each test, since entries left by one test would shift
// the counts and eviction order seen by the next.
class SharedS3ImageCacheTest : public testing::Test {
 protected:
  void SetUp() override { SharedS3ImageCache::clear(); }
  void TearDown() override { SharedS3ImageCache::clear(); }

  // Stores k0, k1 and so on in that order, one byte each, so k0 is the oldest and the byte bound
  // plays no part.
  static void fill(int count) {
    for (int i = 0; i < count; ++i) SharedS3ImageCache::put("k" + std::to_string(i), bytesOf(1));
  }
};

// A record without an id still ends in the separator, giving "b_a.png_".
TEST_F(SharedS3ImageCacheTest, TheKeyIsBucketKeyAndIdSoTwoRecordsOfOneObjectAreApart) {
  EXPECT_EQ(SharedS3ImageCache::keyOf(S3Object("1", "b", "photos/a.png")), "b_photos/a.png_1");
  EXPECT_EQ(SharedS3ImageCache::keyOf(S3Object(std::nullopt, "b", "a.png")), "b_a.png_");
}

TEST_F(SharedS3ImageCacheTest, AFullCacheEvictsExactlyTheOldestAndAHitDoesNotSaveIt) {
  fill(50);
  // This hit must not refresh k0's age: eviction follows insertion order, not last use, so the
  // 51st entry still pushes k0 out.
  ASSERT_NE(SharedS3ImageCache::get("k0"), nullptr);
  SharedS3ImageCache::put("new", bytesOf(2));
  EXPECT_EQ(SharedS3ImageCache::size(), 50u);
  EXPECT_EQ(SharedS3ImageCache::get("k0"), nullptr);
  EXPECT_NE(SharedS3ImageCache::get("k1"), nullptr);
  EXPECT_EQ(SharedS3ImageCache::keys().back(), "new");
}

// Replacing bytes neither adds an entry nor makes the key newest; k0 stays first in eviction
// order.
TEST_F(SharedS3ImageCacheTest, StoringAHeldKeyReplacesItsBytesInItsPlace) {
  fill(3);
  SharedS3ImageCache::put("k0", bytesOf(9));
  EXPECT_EQ(SharedS3ImageCache::keys(), (std::vector<std::string>{"k0", "k1", "k2"}));
  EXPECT_EQ(SharedS3ImageCache::get("k0")->front(), 9);
}

std::shared_ptr<const Bytes> bytesOfSize(std::size_t size) { return std::make_shared<const Bytes>(size, 7); }

TEST_F(SharedS3ImageCacheTest, HeldBytesStayWithinTheBoundOldestOutFirst) {
  // Integer division rounds down, so three of these fit within the bound while a fourth goes over
  // it and drives out "a".
  const std::size_t third = SharedS3ImageCache::kByteBound / 3;
  SharedS3ImageCache::put("a", bytesOfSize(third));
  SharedS3ImageCache::put("b", bytesOfSize(third));
  SharedS3ImageCache::put("c", bytesOfSize(third));
  EXPECT_EQ(SharedS3ImageCache::keys(), (std::vector<std::string>{"a", "b", "c"}));
  SharedS3ImageCache::put("d", bytesOfSize(third));
  EXPECT_EQ(SharedS3ImageCache::keys(), (std::vector<std::string>{"b", "c", "d"}));
  // A held key that grows keeps its place; the oldest others make room.
  SharedS3ImageCache::put("d", bytesOfSize(2 * third));
  // With d at two thirds, b, c and d would need four thirds; dropping b leaves c and d at three,
  // which fits.
  EXPECT_EQ(SharedS3ImageCache::keys(), (std::vector<std::string>{"c", "d"}));
  EXPECT_LE(SharedS3ImageCache::heldBytes(), SharedS3ImageCache::kByteBound);
}

// An oversized put to a held key also removes the old bytes, so k0 does not go on serving outdated
// content. An oversized new key is refused without evicting others, which leaves k1 and its one
// byte.
TEST_F(SharedS3ImageCacheTest, BytesLargerThanTheWholeBoundAreNotKeptAndTakeTheStaleEntryOut) {
  fill(2);
  SharedS3ImageCache::put("k0", bytesOfSize(SharedS3ImageCache::kByteBound + 1));
  SharedS3ImageCache::put("huge", bytesOfSize(SharedS3ImageCache::kByteBound + 1));
  EXPECT_EQ(SharedS3ImageCache::keys(), (std::vector<std::string>{"k1"}));
  EXPECT_EQ(SharedS3ImageCache::heldBytes(), 1u);
}

// The id in the given object is ignored, so records 1 and 2 both go. The match includes the
// separator after the key: "b_kitchen.png_1" starts with "b_k" but not with "b_k_", so it stays.
TEST_F(SharedS3ImageCacheTest, ClearingAnObjectTakesEveryRecordOfItAndNoOtherKey) {
  SharedS3ImageCache::put("b_k_1", bytesOf(1));
  SharedS3ImageCache::put("b_k_2", bytesOf(1));
  SharedS3ImageCache::put("b_kitchen.png_1", bytesOf(1));
  SharedS3ImageCache::put("c_k_1", bytesOf(1));
  SharedS3ImageCache::clearForS3Object(S3Object("1", "b", "k"));
  EXPECT_EQ(SharedS3ImageCache::keys(), (std::vector<std::string>{"b_kitchen.png_1", "c_k_1"}));
}

// Here the prefix has no closing separator: "b_companies/u1/logo" takes both logo.png and
// logo-2.png, while another folder or bucket is untouched.
TEST_F(SharedS3ImageCacheTest, ClearingAPathTakesEveryKeyUnderItWhateverFollows) {
  SharedS3ImageCache::put("b_companies/u1/logo.png_1", bytesOf(1));
  SharedS3ImageCache::put("b_companies/u1/logo-2.png_7", bytesOf(1));
  SharedS3ImageCache::put("b_companies/u2/logo.png_1", bytesOf(1));
  SharedS3ImageCache::put("c_companies/u1/logo.png_1", bytesOf(1));
  SharedS3ImageCache::clearForPath("b", "companies/u1/logo");
  EXPECT_EQ(SharedS3ImageCache::keys(),
            (std::vector<std::string>{"b_companies/u2/logo.png_1", "c_companies/u1/logo.png_1"}));
}

}  // namespace
}  // namespace tessarel
