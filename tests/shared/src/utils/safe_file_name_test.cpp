/*
 * Checks that safeFileName turns hostile names into usable ones and that numberedFileName adds a
 * number without passing the length bound. The hostile names and the independent check for unsafe
 * ones come from shared test support.
 */
#include "shared/src/utils/safe_file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/hostile_file_names.h"

namespace tessarel {
namespace {

TEST(SafeFileNameTest, EveryHostileNameBecomesOneSafeNameThatStillReadsAsIt) {
  for (const test::HostileFileName& row : test::hostileFileNames()) {
    SCOPED_TRACE(row.label);
    const std::string safe = safeFileName(row.name, "fallback.bin");
    // An empty expected name in the table means that nothing usable is left, so the fallback must
    // appear.
    EXPECT_EQ(safe, row.safe.empty() ? "fallback.bin" : row.safe);
    EXPECT_EQ(test::unsafeFileNameReason(safe), "");
    EXPECT_EQ(safeFileName(safe, "fallback.bin"), safe) << "a safe name stays as it is";
  }
}

TEST(SafeFileNameTest, WithoutAFallbackANameOfNothingStaysEmpty) {
  EXPECT_EQ(safeFileName("../..", ""), "");
  EXPECT_EQ(safeFileName(" \n ", ""), "");
  // Without a second argument the fallback is "file".
  EXPECT_EQ(safeFileName("..."), "file");
}

TEST(SafeFileNameTest, ANumberGoesBeforeTheExtensionAndTheWholeStaysWithinTheBound) {
  const std::string longStem(253, 'r');
  const std::string longExtension = "." + std::string(40, 'e');
  // The bound counts the number too: 253 + 4 bytes of "r….pdf" are too long, so the stem is cut to
  // 247 and 247 + 4 + 4 makes 255. A leading dot starts no extension. In the last row the long
  // extension isn't kept whole: the name is cut at 251 bytes and the number goes last.
  const struct {
    std::string name;
    int number;
    std::string numbered;
  } cases[] = {
      {"report.pdf", 2, "report (2).pdf"},
      {".env", 3, ".env (3)"},
      {"notes", 12, "notes (12)"},
      {longStem + ".pdf", 2, std::string(247, 'r') + " (2).pdf"},
      {std::string(255, 'n'), 10, std::string(250, 'n') + " (10)"},
      {std::string(200, 'n') + longExtension, 2, std::string(200, 'n') + " (2)" + longExtension},
      {std::string(212, 'n') + longExtension, 2, (std::string(212, 'n') + longExtension).substr(0, 251) + " (2)"},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    const std::string numbered = numberedFileName(row.name, row.number);
    EXPECT_EQ(numbered, row.numbered);
    EXPECT_LE(numbered.size(), kMaxFileNameBytes);
  }
}

}  // namespace
}  // namespace tessarel
