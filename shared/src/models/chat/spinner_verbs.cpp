/*
 * Holds the fixed verb list and draws a random verb from it that differs from the previous one.
 */
#include "shared/src/models/chat/spinner_verbs.h"

#include <array>

#include "shared/src/models/chat/chat_random_source.h"

namespace tessarel {

namespace {

// The stated size must match the list: with fewer entries the array would end in empty verbs, with
// more it does not compile.
constexpr std::array<std::string_view, 44> kVerbs{
    "Accomplishing", "Analyzing", "Architecting", "Baking",        "Brewing",      "Calculating",  "Cascading",
    "Cerebrating",   "Churning",  "Coalescing",   "Cogitating",    "Computing",    "Concocting",   "Contemplating",
    "Cooking",       "Crafting",  "Crunching",    "Crystallizing", "Deciphering",  "Deliberating", "Distilling",
    "Formulating",   "Hatching",  "Ideating",     "Imagining",     "Incubating",   "Inferring",    "Marinating",
    "Mulling",       "Musing",    "Noodling",     "Orchestrating", "Percolating",  "Pondering",    "Processing",
    "Puzzling",      "Reasoning", "Ruminating",   "Simmering",     "Synthesizing", "Tinkering",    "Unravelling",
    "Whirring",      "Working"};

}  // namespace

// The span views static storage, so it stays valid for the whole run.
std::span<const std::string_view> spinnerVerbs() { return kVerbs; }

std::string getRandomSpinnerVerb(std::optional<std::string_view> previous) {
  ChatRandomSource& random = ChatRandomSource::spinnerVerbs();
  // The redraw loop can end because the verbs are distinct, so `previous` rules out at most one of
  // them.
  std::string_view verb = kVerbs[random.below(kVerbs.size())];
  while (previous && verb == *previous) verb = kVerbs[random.below(kVerbs.size())];
  return std::string(verb);
}

}  // namespace tessarel
