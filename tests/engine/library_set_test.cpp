#include "engine/library_set.h"

#include <gtest/gtest.h>

namespace {

TEST(LibrarySet, FindsASymbolInTheFirstLibraryThatHasIt) {
  // libm has cos and libz has none; the order of the files is the order of the search.
  engine::LibrarySet libraries({"libz.so.1", "libm.so.6"}, "test");
  ASSERT_EQ(libraries.failure(), "");
  EXPECT_NE(libraries.find("cos"), nullptr);
  EXPECT_NE(libraries.find("inflate"), nullptr);
  EXPECT_EQ(libraries.failure(), "");
}

TEST(LibrarySet, ALibraryThatDoesNotOpenOrASymbolNoneHasIsNamedInTheFailure) {
  engine::LibrarySet missing({"libm.so.6", "libtessarel-none.so.0"}, "test");
  EXPECT_EQ(missing.failure().rfind("The test library libtessarel-none.so.0 cannot be opened: ", 0), 0U)
      << missing.failure();
  EXPECT_EQ(missing.find("cos"), nullptr);

  engine::LibrarySet lacking({"libm.so.6"}, "test");
  EXPECT_EQ(lacking.find("tessarel_no_such_function"), nullptr);
  EXPECT_EQ(lacking.failure(), "The test libraries lack tessarel_no_such_function");
}

}  // namespace
