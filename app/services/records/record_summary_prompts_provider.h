#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/async/future.h"
#include "platform/state/future_provider.h"
#include "platform/state/ref.h"
#include "shared/src/models/record_summary_prompt.h"

namespace tessarel {

inline constexpr const char* kDefaultSummaryPromptName = "record_summarization";
inline constexpr const char* kSummaryPromptsLoadFailedPrefix = "Failed to load summary templates.\n";

// The summary prompts the backend offers, in its order; built again when the HTTP client changes, fetched again on
// the next opening once no picker watches it.
[[nodiscard]] platform::Future<std::vector<std::shared_ptr<RecordSummaryPrompt>>> recordSummaryPrompts(
    platform::Ref ref);
extern const platform::FutureProvider<std::vector<std::shared_ptr<RecordSummaryPrompt>>> recordSummaryPromptsProvider;

// The accent of a prompt card, a colour of the semantic palette, and its icon.
enum class SummaryPromptAccent { blue, emerald, indigo, amber, blueGrey, deepOrange };
enum class SummaryPromptIcon { summary, actionItems, clientBrief, shared };
struct SummaryPromptVisual {
  SummaryPromptAccent accent = SummaryPromptAccent::blue;
  SummaryPromptIcon icon = SummaryPromptIcon::shared;
  friend bool operator==(const SummaryPromptVisual&, const SummaryPromptVisual&) = default;
};

// The three known prompts have their own accent and icon; any other shares one icon and takes the accent at its
// position (counting every prompt of the list) mod 6 of blue, emerald, indigo, amber, blue grey, deep orange.
[[nodiscard]] SummaryPromptVisual summaryPromptVisual(std::string_view name, std::size_t position);
// The card's title: the prompt's title, else its name.
[[nodiscard]] const std::string& summaryPromptTitle(const RecordSummaryPrompt& prompt);

}  // namespace tessarel
