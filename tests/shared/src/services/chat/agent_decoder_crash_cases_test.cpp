// Every input that once crashed a record decoder (tests/fuzz/models/crashes/) and every seed of the fuzz corpus runs
// through the agent wire's decoders too, as the fuzz target runs them (tests/fuzz/models/agent_decoders.h).

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/models/agent_decoders.h"

namespace tessarel {
namespace {

namespace fs = std::filesystem;

std::vector<fs::path> inputs() {
  std::vector<fs::path> paths;
  for (const char* folder : {"tests/fuzz/models/crashes", "tests/fuzz/models/corpus"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(TESSAREL_SOURCE_DIR) / folder)) {
      paths.push_back(entry.path());
    }
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

class AgentDecoderCrashCaseTest : public testing::TestWithParam<fs::path> {};

TEST_P(AgentDecoderCrashCaseTest, EveryAgentDecoderRefusesOrReadsItWithoutCrashing) {
  std::ifstream file(GetParam(), std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(input.empty()) << GetParam();
  EXPECT_NO_THROW(fuzz::decodeAgentInput(input));
}

std::string caseName(const testing::TestParamInfo<fs::path>& info) {
  std::string name = info.param.parent_path().filename().string() + "_" + info.param.stem().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Inputs, AgentDecoderCrashCaseTest, testing::ValuesIn(inputs()), caseName);

}  // namespace
}  // namespace tessarel
