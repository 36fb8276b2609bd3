/*
 * Covers the helpers behind the custom prompts screens: the grid and preview sizes, the search,
 * the wording and the check of a draft before saving. These are plain functions tested on values
 * alone. The last test needs the fake backend, because there a save or removal goes through the
 * container and ends as an outcome with a text and a failure flag.
 */
#include "app/services/providers/custom_prompts_listing.h"

#include <gtest/gtest.h>

#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"

namespace tessarel::custom_prompts_listing_test {
namespace {

std::shared_ptr<CustomPrompt> prompt(std::string name, std::string content) {
  auto made = std::make_shared<CustomPrompt>();
  made->name = std::move(name);
  made->content = std::move(content);
  return made;
}

// Joins the names in list order, so one comparison covers both which prompts were kept and their
// order; an empty list reads "none".
std::string names(const std::vector<std::shared_ptr<CustomPrompt>>& prompts) {
  std::string text;
  for (const auto& each : prompts) text += (text.empty() ? "" : ",") + each->name;
  return text.empty() ? "none" : text;
}

TEST(CustomPromptsListingTest, TheGridHasOneColumnUnderSevenHundredAndAtMostFour) {
  const struct {
    double width;
    // The widths sit around the changes: 699 still gives one column and 700 gives two, while 2400
    // stays at the cap of four. At 1316, four cards of 320 take 1280 and leave 36, which is 12 for
    // each of the three gaps. A single column has no gap and takes the full width.
    int columns;
  } cases[] = {{320, 1}, {699, 1}, {700, 2}, {995, 3}, {1316, 4}, {2400, 4}};
  for (const auto& row : cases) EXPECT_EQ(customPromptColumns(row.width), row.columns) << row.width;
  EXPECT_DOUBLE_EQ(customPromptCardWidth(1316, 4), 320);
  EXPECT_DOUBLE_EQ(customPromptCardWidth(699, 1), 699);
}

TEST(CustomPromptsListingTest, TheHoverPanelTakesTheCardsWidthWithinItsBounds) {
  // The width is held between 280 and 500: 250 is raised, 400 passes unchanged and 620 is cut
  // down.
  EXPECT_DOUBLE_EQ(customPromptPreviewWidth(250), 280);
  EXPECT_DOUBLE_EQ(customPromptPreviewWidth(400), 400);
  EXPECT_DOUBLE_EQ(customPromptPreviewWidth(620), 500);
  EXPECT_DOUBLE_EQ(kCustomPromptPreviewMaxHeight, 350);
}

TEST(CustomPromptsListingTest, SearchMatchesTheTrimmedLowerCasedTextInNameOrContent) {
  const std::vector<std::shared_ptr<CustomPrompt>> prompts = {
      prompt("Roof and gutters", "Assess the roof."), prompt("Moisture", "Readings\n\n\n\n\n\nthen the ROOF space"),
      prompt("Insurer", "Separate storm damage.")};
  // The query is prepared apart from the filter. "  Roof " becomes "roof", which matches the first
  // prompt by name and the second through ROOF in its content, past several line breaks. An empty
  // query keeps the whole list.
  EXPECT_EQ(customPromptQuery("  Roof "), "roof");
  EXPECT_EQ(names(filterCustomPrompts(prompts, customPromptQuery("  Roof "))), "Roof and gutters,Moisture");
  EXPECT_EQ(names(filterCustomPrompts(prompts, "")), "Roof and gutters,Moisture,Insurer");
  EXPECT_EQ(names(filterCustomPrompts(prompts, "chimney")), "none");
}

TEST(CustomPromptsListingTest, TextsOfTheScreens) {
  EXPECT_EQ(customPromptsSubtitle(true), "Shared with your company \u2014 run assessments with your own instructions.");
  EXPECT_EQ(customPromptsSubtitle(false),
            "Run assessments with your own instructions instead of the default pipeline prompt.");
  // The first flag wins over the second: with both set, the title says view and not edit.
  EXPECT_EQ(customPromptEditorTitle(true, true), "View prompt");
  EXPECT_EQ(customPromptEditorTitle(false, true), "Edit prompt");
  EXPECT_EQ(customPromptEditorTitle(false, false), "Add prompt");
  EXPECT_EQ(customPromptDeleteQuestion("Roof"),
            "Are you sure you want to delete \"Roof\"? This action cannot be undone.");
}

TEST(CustomPromptsListingTest, ABlankNameOrContentSavesNothing) {
  // Blank is judged after trimming, and line breaks and tabs count as blank too. An accepted draft
  // holds the trimmed texts.
  EXPECT_FALSE(customPromptDraft("  ", "Check the roof"));
  EXPECT_FALSE(customPromptDraft("Roof", " \n\t "));
  const std::optional<CustomPromptDraft> draft = customPromptDraft(" Roof ", "\nCheck the roof\n");
  ASSERT_TRUE(draft);
  EXPECT_EQ(draft->name, "Roof");
  EXPECT_EQ(draft->content, "Check the roof");
}

class CustomPromptWritesTest : public test::ProvidersTest {};

TEST_F(CustomPromptWritesTest, EachWriteEndsWithItsToast) {
  backend_.respond("POST", "/go-api/custom-prompts", 201, R"({"id":"p9","name":"Roof"})");
  backend_.respond("PUT", "/go-api/custom-prompts/p1", 204, "");
  backend_.respond("DELETE", "/go-api/custom-prompts/p1", 403, R"({"error":"no"})");
  // Folds the failure flag into the text, so that a single comparison also tells success from
  // failure.
  const auto run = [](platform::Future<CustomPromptOutcome> writing) {
    const CustomPromptOutcome outcome = test::runUntilComplete(writing, std::chrono::minutes(1));
    return (outcome.failed ? "failed: " : "") + outcome.text;
  };
  // The optional id picks the request: without one the prompt is created by POST, with one it is
  // updated by PUT.
  EXPECT_EQ(run(saveCustomPrompt(container_, std::nullopt, {.content = "Check", .name = "Roof"})), "Prompt created");
  EXPECT_EQ(run(saveCustomPrompt(container_, "p1", {.content = "Check", .name = "Roof"})), "Prompt updated");
  const std::string refused = run(removeCustomPrompt(container_, "p1"));
  // Only the opening is compared, as the rest comes from the error.
  EXPECT_TRUE(refused.starts_with("failed: Failed to delete prompt: ")) << refused;
  // Replaces the earlier 201 answer on the same route, so the same create now fails.
  backend_.respond("POST", "/go-api/custom-prompts", 409, R"({"error":"taken"})");
  const std::string conflict = run(saveCustomPrompt(container_, std::nullopt, {.content = "Check", .name = "Roof"}));
  EXPECT_TRUE(conflict.starts_with("failed: Failed to create prompt: ")) << conflict;
}

}  // namespace
}  // namespace tessarel::custom_prompts_listing_test
