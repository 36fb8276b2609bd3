// The stored forms of the appearance records against golden files: each record's fixture in golden/fixtures/ is
// decoded (also with every key null, in its variants, and refused where it must be) and written again, its defaults
// are written, and the result is compared with golden/<record>.json. TESSAREL_UPDATE_GOLDEN=1 rewrites the golden
// files from the current code.

#include <gtest/gtest.h>

#include <filesystem>

#include "shared/src/theme/app_ui_preferences.h"
#include "shared/src/theme/gradient_config.h"
#include "shared/src/theme/ui_preferences_base.h"
#include "tests/shared/src/models/golden_file_support.h"

namespace tessarel::theme_record_golden_test {
namespace {

using test::decodedCase;
using test::expectGoldenFile;
using test::GoldenCase;
using test::goldenCaseName;

const std::filesystem::path kGoldenDir = std::filesystem::path(TESSAREL_TEST_DATA_DIR) / "golden";

std::vector<GoldenCase> themeRecordCases() {
  return {
      decodedCase<GradientConfig>("gradient_config",
                                  [](const GradientConfig& config) {
                                    Json golden = config.toJson();
                                    golden["text"] = config.toString();
                                    golden["isValid"] = config.isValid();
                                    return golden;
                                  }),
      decodedCase<UIPreferencesBase>("ui_preferences_base",
                                     [](const UIPreferencesBase& record) { return record.toJson(); }),
      decodedCase<AppUIPreferences>("app_ui_preferences",
                                    [](const AppUIPreferences& record) {
                                      Json golden = record.toJson();
                                      golden["text"] = record.toString();
                                      return golden;
                                    }),
  };
}

class ThemeRecordGoldenTest : public testing::TestWithParam<GoldenCase> {};

TEST_P(ThemeRecordGoldenTest, StoredFormsMatchTheGoldenFile) { expectGoldenFile(kGoldenDir, GetParam()); }

INSTANTIATE_TEST_SUITE_P(Records, ThemeRecordGoldenTest, testing::ValuesIn(themeRecordCases()), goldenCaseName);

}  // namespace
}  // namespace tessarel::theme_record_golden_test
