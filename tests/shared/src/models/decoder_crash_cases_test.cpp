// Every input that once crashed a record decoder, kept in tests/fuzz/models/crashes/ under a name that says what
// it found, runs through every decoder again (the fuzz target's own code, tests/fuzz/models/record_decoders.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/models/record_decoders.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> crashCases() {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(fs::path(TESSAREL_SOURCE_DIR) / "tests/fuzz/models/crashes")) {
    paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class DecoderCrashCaseTest : public testing::TestWithParam<fs::path> {};

TEST_P(DecoderCrashCaseTest, EveryDecoderRefusesOrReadsItWithoutCrashing) {
  std::ifstream file(GetParam(), std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(input.empty()) << GetParam();
  EXPECT_NO_THROW(fuzz::decodeInput(input));
}

std::string caseName(const testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.stem().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Crashes, DecoderCrashCaseTest, testing::ValuesIn(crashCases()), caseName);

}  // namespace
}  // namespace tessarel
