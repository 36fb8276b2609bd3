#pragma once

// The inputs kept beside the fuzz target (tests/fuzz/models/crashes, tests/fuzz/models/corpus) as test
// parameters, for the suites that replay them through the decoders.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <vector>

namespace tessarel::fuzz {

// The files of the named folders under tests/fuzz/models, in path order.
inline std::vector<std::filesystem::path> fuzzInputs(std::initializer_list<const char*> folders) {
  std::vector<std::filesystem::path> paths;
  for (const char* folder : folders) {
    const auto dir = std::filesystem::path(TESSAREL_SOURCE_DIR) / "tests/fuzz/models" / folder;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  return paths;
}

// The test's name: the file's name without its extension, letters and digits kept.
inline std::string fuzzInputName(const testing::TestParamInfo<std::filesystem::path>& info) {
  std::string name = info.param.stem().string();
  std::replace_if(
      name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
  return name;
}

}  // namespace tessarel::fuzz
