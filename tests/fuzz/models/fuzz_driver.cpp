// Drives a libFuzzer-style target without libFuzzer (GCC has no -fsanitize=fuzzer): seeds from a corpus
// folder are mutated at random, with a fixed seed so a failing run repeats, for a given number of seconds.
//
//   shared_models_fuzz SECONDS CORPUS_DIR

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Json = nlohmann::ordered_json;

constexpr std::size_t kMaxInput = 4096;
constexpr std::uint32_t kSeed = 20240501;

const std::vector<std::string> kTokens = {"null",
                                          "true",
                                          "false",
                                          "0",
                                          "-1",
                                          "3.0",
                                          "5.5",
                                          "1e309",
                                          "-1e300",
                                          "18446744073709551615",
                                          "\"\"",
                                          "\"x\"",
                                          "{}",
                                          "[]",
                                          "{",
                                          "}",
                                          "[",
                                          "]",
                                          ",",
                                          ":",
                                          "\"",
                                          "\\\"",
                                          "\\u0000",
                                          "\"2024-13-01\"",
                                          "\"2024-05-01T10:00:00Z\"",
                                          "\"id\"",
                                          "\"metadata\"",
                                          "\"type\"",
                                          "\"AnnotationType.freeform\"",
                                          "\"AnnotationType.oval\"",
                                          "\"paint\"",
                                          "\"points\"",
                                          "%",
                                          "%zz",
                                          "&",
                                          "=",
                                          "citation:?"};

// Values a tree mutation puts in place of another.
Json randomValue(std::mt19937& random) {
  static const std::vector<Json> kValues = {nullptr,
                                            true,
                                            false,
                                            0,
                                            -1,
                                            7,
                                            3.0,
                                            5.5,
                                            1e300,
                                            -0.0,
                                            std::uint64_t{18446744073709551615ull},
                                            "",
                                            " ",
                                            "x",
                                            "2024-05-01",
                                            "2024-02-30T10:00:00Z",
                                            "AnnotationType.rectangle",
                                            "{\"id\":\"B\"}",
                                            Json::array(),
                                            Json::object(),
                                            Json::array({1, 2}),
                                            Json{{"x", 1}, {"y", 2}}};
  return kValues[random() % kValues.size()];
}

void collect(Json& value, std::vector<Json*>& values) {
  values.push_back(&value);
  if (value.is_structured()) {
    for (auto& child : value) collect(child, values);
  }
}

// Mutates the parsed tree: replaces or removes one value, or mutates a JSON text held in a string.
std::string mutateTree(const std::string& input, std::mt19937& random) {
  Json json = Json::parse(input, nullptr, false);
  if (json.is_discarded()) return input;
  std::vector<Json*> values;
  collect(json, values);
  Json* target = values[random() % values.size()];
  switch (random() % 4) {
    case 0:
      if (target->is_object() && !target->empty()) {
        auto key = std::next(target->begin(), static_cast<long>(random() % target->size())).key();
        target->erase(key);
        break;
      }
      [[fallthrough]];
    case 1:
      if (target->is_string()) {
        const std::string inner = mutateTree(target->get<std::string>(), random);
        *target = inner;
        break;
      }
      [[fallthrough]];
    default:
      *target = randomValue(random);
  }
  return json.dump();
}

std::string mutateBytes(std::string input, const std::vector<std::string>& corpus, std::mt19937& random) {
  const int rounds = 1 + static_cast<int>(random() % 6);
  for (int round = 0; round < rounds; ++round) {
    const std::size_t at = input.empty() ? 0 : random() % (input.size() + 1);
    switch (random() % 6) {
      case 0:
        if (at < input.size()) input[at] = static_cast<char>(input[at] ^ (1 << (random() % 8)));
        break;
      case 1:
        input.insert(at, 1, static_cast<char>(random() % 256));
        break;
      case 2:
        if (at < input.size()) input.erase(at, 1 + random() % std::min<std::size_t>(8, input.size() - at));
        break;
      case 3:
        input.insert(at, kTokens[random() % kTokens.size()]);
        break;
      case 4: {
        const std::string& other = corpus[random() % corpus.size()];
        if (!other.empty()) {
          const std::size_t from = random() % other.size();
          input.insert(at, other.substr(from, 1 + random() % (other.size() - from)));
        }
        break;
      }
      default:
        if (at < input.size()) input.insert(at, input.substr(at, 1 + random() % (input.size() - at)));
    }
  }
  if (input.size() > kMaxInput) input.resize(kMaxInput);
  return input;
}

void run(const std::string& input) {
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(input.data()), input.size());
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s SECONDS CORPUS_DIR\n", argv[0]);
    return 2;
  }
  const auto seconds = std::chrono::seconds(std::atoi(argv[1]));
  std::vector<std::string> corpus;
  for (const auto& entry : std::filesystem::directory_iterator(argv[2])) {
    std::ifstream file(entry.path(), std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  if (corpus.empty()) {
    std::fprintf(stderr, "no seeds in %s\n", argv[2]);
    return 2;
  }
  for (const std::string& seed : corpus) run(seed);

  std::mt19937 random(kSeed);
  const auto deadline = std::chrono::steady_clock::now() + seconds;
  std::uint64_t runs = 0;
  while (std::chrono::steady_clock::now() < deadline) {
    const std::string& seed = corpus[random() % corpus.size()];
    run(random() % 2 ? mutateTree(seed, random) : mutateBytes(seed, corpus, random));
    ++runs;
  }
  std::printf("%llu inputs from %zu seeds, no crash\n", static_cast<unsigned long long>(runs), corpus.size());
  return 0;
}
