// Every input that once crashed a record decoder, kept in tests/fuzz/models/crashes/ under a name that says what
// it found, runs through every decoder again (the fuzz target's own code, tests/fuzz/models/record_decoders.h).

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "tests/fuzz/models/fuzz_inputs.h"
#include "tests/fuzz/models/record_decoders.h"

namespace tessarel::decoder_crash_cases_test {
namespace {

namespace fs = std::filesystem;

class DecoderCrashCaseTest : public testing::TestWithParam<fs::path> {};

TEST_P(DecoderCrashCaseTest, EveryDecoderRefusesOrReadsItWithoutCrashing) {
  std::ifstream file(GetParam(), std::ios::binary);
  const std::string input((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  ASSERT_FALSE(input.empty()) << GetParam();
  EXPECT_NO_THROW(fuzz::decodeInput(input));
}

INSTANTIATE_TEST_SUITE_P(Crashes, DecoderCrashCaseTest, testing::ValuesIn(fuzz::fuzzInputs({"crashes"})),
                         fuzz::fuzzInputName);

}  // namespace
}  // namespace tessarel::decoder_crash_cases_test
