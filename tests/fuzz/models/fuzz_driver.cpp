// Drives a libFuzzer-style target without libFuzzer (GCC has no -fsanitize=fuzzer): seeds from a corpus folder
// are mutated at random, for a number of inputs (CI) or of seconds (a longer run by hand). The seed of the random
// mutations is printed and, given again, replays the same inputs. An input that crashes the target is written to
// the crashes folder first; renamed after what it found, it stays there as a test case
// (tests/shared/src/models/decoder_crash_cases_test.cpp).
//
//   shared_models_fuzz [--runs N | --seconds S] [--seed N] [--crashes DIR] CORPUS_DIR

#include <sanitizer/common_interface_defs.h>

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

// Runs each corpus file unchanged first, then mutants until the run count or the deadline is
// reached. Each mutant starts from a corpus seed, not from an earlier mutant, and is made by nest,
// mutateTree or mutateBytes. One generator makes every draw, so a replay needs the same corpus in
// the same order, and a draw added or moved changes all later inputs. run stores the input in
// currentInput before calling the target, which lets keepCrashingInput write it out when the
// process is already dying.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Json = nlohmann::ordered_json;

// Large enough for records nested thousands of levels deep, the depth at which the decoders once ran out of stack.
constexpr std::size_t kMaxInput = 512 * 1024;
// With the present keys the longest opening that nest writes is 33 characters, so 5000 levels take
// 165000 and stay under kMaxInput.
constexpr std::size_t kMaxNesting = 5000;
// Tree mutations parse and write their seed again; nlohmann's writer recurses, so only shallow seeds go there.
constexpr std::size_t kMaxTreeSeed = 64 * 1024;

// mutateBytes splices these in at any byte offset, so lone brackets and quotes are there to break
// the structure. Others sit at limits: 1e309 is beyond a double, 18446744073709551615 is the
// largest unsigned 64-bit value, and 2024-13-01 has a month 13.
const std::vector<std::string> kTokens = {"null",
                                          "true",
                                          "false",
                                          "0",
                                          "-0.0",
                                          "-1",
                                          "3.0",
                                          "5.5",
                                          "1e308",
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
                                          "\"costType\"",
                                          "\"LABOUR\"",
                                          "\"AnnotationType.freeform\"",
                                          "\"AnnotationType.oval\"",
                                          "\"paint\"",
                                          "\"points\"",
                                          "%",
                                          "%zz",
                                          "&",
                                          "=",
                                          "citation:?"};

// The keys under which records nest in one another, for the nesting mutation.
const std::vector<std::string> kNestingKeys = {"childLineItems", "dependencyLineItems",
                                               "parentLineItem", "snapshots",
                                               "lineItems",      "relatedAssessment",
                                               "assessment",     "images",
                                               "files",          "reports",
                                               "userRoles",      "user",
                                               "damageItem",     "assessmentImage",
                                               "pdfPage",        "pages",
                                               "metadata",       "assignedUser"};

// Values a tree mutation puts in place of another.
Json randomValue(std::mt19937& random) {
  // Built once, on the first call. The string holding {"id":"B"} is JSON text inside a string and
  // not an object, while the last entry does become an object, since each of its inner pairs
  // starts with a string.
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

// Lists the value itself and then everything below it, so {"a":[1,2]} gives four pointers: the
// object, the list, 1 and 2. They point into the tree and hold only until it is changed.
void collect(Json& value, std::vector<Json*>& values) {
  values.push_back(&value);
  if (value.is_structured()) {
    for (auto& child : value) collect(child, values);
  }
}

// Mutates the parsed tree: replaces or removes one value, or mutates a JSON text held in a string.
std::string mutateTree(const std::string& input, std::mt19937& random) {
  // A seed over 65536 bytes comes back unchanged, and so does one that is not JSON; the run then
  // simply repeats it.
  if (input.size() > kMaxTreeSeed) return input;
  Json json = Json::parse(input, nullptr, false);
  if (json.is_discarded()) return input;
  std::vector<Json*> values;
  collect(json, values);
  // The root is in the list too, so the list is never empty and the whole document can be the
  // value replaced.
  Json* target = values[random() % values.size()];
  // Draws 2 and 3 replace the target outright. Draw 0 removes a member of a non-empty object,
  // otherwise it tries what draw 1 does: mutate a string, or replace anything else. A number drawn
  // with 0 is therefore replaced.
  switch (random() % 4) {
    case 0:
      if (target->is_object() && !target->empty()) {
        // The key is copied, because erase destroys the member that holds it. Erasing also makes
        // pointers in values stale, so none is used afterwards.
        auto key = std::next(target->begin(), static_cast<long>(random() % target->size())).key();
        target->erase(key);
        break;
      }
      [[fallthrough]];
    case 1:
      // The text in the string goes through this function again: {"id":"B"} may come back as {}.
      // Text that is not JSON, such as x, comes back as it was.
      if (target->is_string()) {
        const std::string inner = mutateTree(target->get<std::string>(), random);
        *target = inner;
        break;
      }
      [[fallthrough]];
    default:
      *target = randomValue(random);
  }
  // dump throws on text that is not UTF-8, which cannot come up here: the parser refuses such
  // strings and the replacement values are ASCII.
  return json.dump();
}

// Takes the input by value as its working copy, so the corpus keeps its seeds. The result need not
// be JSON any more.
std::string mutateBytes(std::string input, const std::vector<std::string>& corpus, std::mt19937& random) {
  const int rounds = 1 + static_cast<int>(random() % 6);
  for (int round = 0; round < rounds; ++round) {
    // The offset may equal the size, so that insertions can also append. The cases that change or
    // remove existing bytes check for that end position first.
    const std::size_t at = input.empty() ? 0 : random() % (input.size() + 1);
    switch (random() % 6) {
      case 0:
        if (at < input.size()) input[at] = static_cast<char>(input[at] ^ (1 << (random() % 8)));
        break;
      case 1:
        input.insert(at, 1, static_cast<char>(random() % 256));
        break;
      case 2:
        // Removes one to eight bytes but no more than are left: with three left, one to three. The
        // check before it also keeps the modulo from being zero.
        if (at < input.size()) input.erase(at, 1 + random() % std::min<std::size_t>(8, input.size() - at));
        break;
      case 3:
        input.insert(at, kTokens[random() % kTokens.size()]);
        break;
      case 4: {
        const std::string& other = corpus[random() % corpus.size()];
        if (!other.empty()) {
          // from stays below the size, so at least one byte remains to copy. With a size of 10 and
          // from 7, the piece is one to three bytes long.
          const std::size_t from = random() % other.size();
          input.insert(at, other.substr(from, 1 + random() % (other.size() - from)));
        }
        break;
      }
      default:
        // Repeats a stretch in front of itself: abcd at offset 1 with length 2 becomes abcbcd. One
        // such round can at most double the input.
        if (at < input.size()) input.insert(at, input.substr(at, 1 + random() % (input.size() - at)));
    }
  }
  // The limit is applied once, after all rounds, and may cut through the middle of a token.
  if (input.size() > kMaxInput) input.resize(kMaxInput);
  return input;
}

// Nests the seed up to thousands of levels deep under one key, as an object or a list of one; the text is built
// directly, since writing a deep tree would itself recurse.
std::string nest(const std::string& seed, std::mt19937& random) {
  const std::string& key = kNestingKeys[random() % kNestingKeys.size()];
  const bool list = random() % 2 == 0;
  const std::size_t depth = 1 + random() % kMaxNesting;
  const std::string open = "{\"id\":\"n\",\"" + key + "\":" + (list ? "[" : "");
  const std::string close = list ? "]}" : "}";
  std::string text;
  text.reserve(depth * (open.size() + close.size()) + seed.size());
  // The limit counts the openings only; the seed and the closings come on top of it.
  for (std::size_t i = 0; i < depth && text.size() < kMaxInput; ++i) text += open;
  // The loop may stop at the size limit before reaching depth, so the levels really opened are
  // counted from the text. This must happen before the seed is appended, while the text holds
  // nothing but openings.
  const std::size_t levels = text.size() / open.size();
  text += seed;
  for (std::size_t i = 0; i < levels; ++i) text += close;
  return text;
}

// The input being run and where to keep it should it crash the target.
std::string currentInput;
// Empty unless a crashes folder was given, and then nothing is kept. Both variables are global
// because the death callback and the terminate handler take no arguments.
std::filesystem::path crashFile;

// Called while the process is going down. Should both handlers reach it, the second call just
// writes the same bytes over the same file.
void keepCrashingInput() {
  if (crashFile.empty()) return;
  std::ofstream(crashFile, std::ios::binary) << currentInput;
  std::fprintf(stderr, "the crashing input is in %s\n", crashFile.c_str());
}

// The target reads straight from currentInput, so that string must not change until the call
// returns.
void run(std::string input) {
  currentInput = std::move(input);
  LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(currentInput.data()), currentInput.size());
}

// runs and seconds exclude each other, and after parse exactly one of them is set. The random seed
// is drawn for each new Options and stands unless --seed replaces it.
struct Options {
  std::optional<std::uint64_t> runs;
  std::optional<std::uint64_t> seconds;
  std::uint32_t seed = std::random_device()();
  std::filesystem::path crashes;
  std::filesystem::path corpus;
};

std::optional<Options> parse(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    // A flag that is last on the line has no value, matches none of the flag branches and ends in
    // the refusal below.
    const bool hasValue = i + 1 < argc;
    if (arg == "--runs" && hasValue) {
      options.runs = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--seconds" && hasValue) {
      options.seconds = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--seed" && hasValue) {
      options.seed = static_cast<std::uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (arg == "--crashes" && hasValue) {
      options.crashes = argv[++i];
    } else if (options.corpus.empty() && !arg.starts_with("--")) {
      options.corpus = arg;
    } else {
      return std::nullopt;
    }
  }
  if (options.corpus.empty() || (options.runs && options.seconds)) return std::nullopt;
  // main reads a missing run count as a timed run, so a call with neither flag needs this default.
  if (!options.runs && !options.seconds) options.runs = 10000;
  return options;
}

}  // namespace

// Returns 2 for wrong arguments or a corpus without files, and 0 once all inputs have run. A crash
// ends the process before it gets that far.
int main(int argc, char** argv) {
  const auto options = parse(argc, argv);
  if (!options) {
    std::fprintf(stderr, "usage: %s [--runs N | --seconds S] [--seed N] [--crashes DIR] CORPUS_DIR\n", argv[0]);
    return 2;
  }
  std::vector<std::string> corpus;
  for (const auto& entry : std::filesystem::directory_iterator(options->corpus)) {
    std::ifstream file(entry.path(), std::ios::binary);
    corpus.emplace_back(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  // Seeds are picked by a modulo of the corpus size, which must not be zero.
  if (corpus.empty()) {
    std::fprintf(stderr, "no seeds in %s\n", options->corpus.c_str());
    return 2;
  }
  std::printf("seed %u (replay with --seed %u)\n", options->seed, options->seed);
  // Output to a pipe is buffered and would be lost in a crash, and with it the number needed for
  // the replay.
  std::fflush(stdout);
  if (!options->crashes.empty()) {
    std::filesystem::create_directories(options->crashes);
    crashFile = options->crashes / ("crash-" + std::to_string(options->seed) + ".json");
  }
  // Both handlers have to be in place before the first run. The callback covers errors the
  // sanitizer reports; the terminate handler covers exceptions that leave the target.
  __sanitizer_set_death_callback(keepCrashingInput);
  std::set_terminate([] {
    keepCrashingInput();
    std::abort();
  });

  for (const std::string& seed : corpus) run(seed);
  std::mt19937 random(options->seed);
  // Taken after the unchanged seeds have run, so --seconds measures the mutated inputs alone.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(options->seconds.value_or(0));
  std::uint64_t runs = 0;
  while (options->runs ? runs < *options->runs : std::chrono::steady_clock::now() < deadline) {
    const std::string& seed = corpus[random() % corpus.size()];
    // Of five draws, one nests, two mutate the tree and two mutate bytes.
    switch (random() % 5) {
      case 0:
        run(nest(seed, random));
        break;
      case 1:
      case 2:
        run(mutateTree(seed, random));
        break;
      default:
        run(mutateBytes(seed, corpus, random));
    }
    ++runs;
  }
  // The count leaves out the unchanged seeds: 10000 runs over 20 seeds make 10020 calls of the
  // target.
  std::printf("%llu inputs from %zu seeds with seed %u, no crash\n", static_cast<unsigned long long>(runs),
              corpus.size(), options->seed);
  return 0;
}
