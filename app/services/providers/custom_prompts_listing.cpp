/*
 * Holds the texts, search, grid sizes and input checks of the custom prompts screens as functions
 * without state of their own, and wraps the writes for the controller. saveCustomPrompt and
 * removeCustomPrompt turn a failure into an outcome with a text, so their caller needs no catch
 * for it; a cancellation still passes through as an exception.
 */
#include "app/services/providers/custom_prompts_listing.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "app/services/providers/custom_prompts_provider.h"
#include "platform/async/cancellation.h"
#include "shared/src/errors/exception_text.h"
#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {

namespace {

constexpr double kCardGap = 12;

// The failure's text form: the HTTP client's errors and the decoders' as they read.
std::string failureText() { return describeException(std::current_exception()).text; }

}  // namespace

std::string customPromptsSubtitle(bool hasCompany) {
  return hasCompany ? "Shared with your company — run assessments with your own instructions."
                    : "Run assessments with your own instructions instead of the default pipeline prompt.";
}

// A search text of blanks only becomes empty here, which filterCustomPrompts takes as no filter.
std::string customPromptQuery(std::string_view text) { return lowerCaseAscii(trimText(text)); }

// The query must already be in the form customPromptQuery gives: only names and contents are
// lower-cased here, so "Fix" would match nothing. The result shares its records with the given
// list.
std::vector<std::shared_ptr<CustomPrompt>> filterCustomPrompts(
    const std::vector<std::shared_ptr<CustomPrompt>>& prompts, const std::string& query) {
  if (query.empty()) return prompts;
  std::vector<std::shared_ptr<CustomPrompt>> kept;
  for (const auto& prompt : prompts) {
    if (lowerCaseAscii(prompt->name).find(query) != std::string::npos ||
        lowerCaseAscii(prompt->content).find(query) != std::string::npos) {
      kept.push_back(prompt);
    }
  }
  return kept;
}

int customPromptColumns(double width) {
  if (width < 700) return 1;
  // Each card counts with one gap, and the added gap makes up for the last card having none. That
  // keeps cards at least 320 wide: 984 gives 996 / 332 = 3 columns of 320, while 983 gives 2. A
  // width of 2000 would give 6 and is held at 4.
  return std::clamp(static_cast<int>(std::floor((width + kCardGap) / 332)), 2, 4);
}

// n columns have n - 1 gaps between them: 1000 with 3 columns gives (1000 - 24) / 3, about 325.3.
// The column count must not be zero; customPromptColumns returns at least 1.
double customPromptCardWidth(double width, int columns) { return (width - (columns - 1) * kCardGap) / columns; }

// A single column can be nearly 700 wide, where the panel stops at 500; under a card of 250 it is
// wider than the card, at 280.
double customPromptPreviewWidth(double cardWidth) { return std::clamp(cardWidth, 280.0, 500.0); }

std::string customPromptEditorTitle(bool readOnly, bool existing) {
  if (readOnly) return "View prompt";
  return existing ? "Edit prompt" : "Add prompt";
}

std::string customPromptDeleteQuestion(const std::string& name) {
  return "Are you sure you want to delete \"" + name + "\"? This action cannot be undone.";
}

std::optional<CustomPromptDraft> customPromptDraft(std::string_view name, std::string_view content) {
  CustomPromptDraft draft{.content = std::string(trimText(content)), .name = std::string(trimText(name))};
  // Checked after trimming, so a name of blanks only counts as missing.
  if (draft.name.empty() || draft.content.empty()) return std::nullopt;
  return draft;
}

platform::Future<CustomPromptOutcome> saveCustomPrompt(platform::ProviderContainer& container,
                                                       std::optional<std::string> id, CustomPromptDraft draft) {
  const bool existing = id.has_value();
  try {
    if (existing) {
      auto updating = updateCustomPrompt(container, std::move(*id), std::move(draft.content), std::move(draft.name));
      co_await updating;
    } else {
      // The returned record is dropped: createCustomPrompt publishes the change that has the list
      // fetched again.
      auto creating = createCustomPrompt(container, std::move(draft.content), std::move(draft.name));
      (void)co_await creating;
    }
  } catch (const platform::CancelledError&) {
    // This handler must stay ahead of the general one, which would turn a cancellation into a
    // "Failed to" text.
    throw;
  } catch (...) {
    // failureText reads the exception being handled, so it has to be called inside the handler.
    co_return CustomPromptOutcome{
        .failed = true,
        .text = std::string("Failed to ") + (existing ? "update" : "create") + " prompt: " + failureText()};
  }
  co_return CustomPromptOutcome{.failed = false, .text = existing ? "Prompt updated" : "Prompt created"};
}

platform::Future<CustomPromptOutcome> removeCustomPrompt(platform::ProviderContainer& container, std::string id) {
  try {
    auto deleting = deleteCustomPrompt(container, std::move(id));
    co_await deleting;
  } catch (const platform::CancelledError&) {
    // As in saveCustomPrompt, a cancellation is no outcome to tell the user.
    throw;
  } catch (...) {
    co_return CustomPromptOutcome{.failed = true, .text = "Failed to delete prompt: " + failureText()};
  }
  co_return CustomPromptOutcome{.failed = false, .text = "Prompt deleted"};
}

}  // namespace tessarel
