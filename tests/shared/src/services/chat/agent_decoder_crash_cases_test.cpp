// Every input that once crashed a record decoder (tests/fuzz/models/crashes/) and every seed of the fuzz corpus runs
// through the agent wire's decoders too, as the fuzz target runs them (tests/fuzz/models/agent_decoders.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/models/agent_decoders.h"
#include "tests/fuzz/models/fuzz_inputs.h"

namespace tessarel::agent_decoder_crash_cases_test {
namespace {

namespace fs = std::filesystem;

class AgentDecoderCrashCaseTest : public testing::TestWithParam<fs::path> {};

TEST_P(AgentDecoderCrashCaseTest, EveryAgentDecoderRefusesOrReadsItWithoutCrashing) {
  std::ifstream file(GetParam(), std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(input.empty()) << GetParam();
  EXPECT_NO_THROW(fuzz::decodeAgentInput(input));
}

INSTANTIATE_TEST_SUITE_P(Inputs, AgentDecoderCrashCaseTest, testing::ValuesIn(fuzz::fuzzInputs({"crashes", "corpus"})),
                         fuzz::fuzzInputName);

}  // namespace
}  // namespace tessarel::agent_decoder_crash_cases_test
