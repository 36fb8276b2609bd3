// The custom prompts page as scripts/run shows it: the development backend with its three company prompts, the
// demo account (a company owner) signed in, "/custom-prompts" in a real window.

#include "app/screens/settings/tabs/custom_prompts_screen.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>

#include "app/screens/settings/tabs/custom_prompts_tab.h"
#include "app/services/providers/custom_prompts_listing.h"
#include "app/services/providers/custom_prompts_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

using test::kBound;
using test::runLoopUntil;

// Opens "/custom-prompts" at a chosen width and checks it from three sides: the widgets by name,
// the list held by customPromptsProvider, and the requests the backend recorded.
class CustomPromptsScreenTest : public test::SignedInWindowTest {
 protected:
  // Recording starts after the base set-up, so requestsTo() counts nothing that was sent during
  // it.
  void SetUp() override {
    test::SignedInWindowTest::SetUp();
    // The development backend keeps no requests of its own; these tests count what was sent.
    backend_.rest().setRecording(true);
  }
  // Puts the default theme back before the base tears down, so the dark theme one test applies to
  // the screen does not carry over to the next test in this process.
  void TearDown() override {
    (void)ThemeStyleProvider::applyToScreen({});
    test::SignedInWindowTest::TearDown();
  }
  void open(int width) {
    // As the application mounts the pages without a shell: under the chat panel, whose overlay holds dialogs.
    show("/custom-prompts", true, width);
    shown("custom_prompts_tab");
  }
  // Looked up anew at each call, so no pointer is kept across a change of page. It is null while
  // the tab is not up, which is why open() waits for the tab first.
  CustomPromptsTab* tab() { return findAs<CustomPromptsTab>("custom_prompts_tab"); }
  std::string text(const std::string& name) {
    auto* label = findAs<Gtk::Label>(name);
    return label ? label->get_text().raw() : "";
  }
  // Null while the provider holds no list and for an index past its end. Tests that dereference
  // the result wait for a card of the list first. The shared pointer keeps the prompt alive even
  // if the list is replaced meanwhile.
  std::shared_ptr<CustomPrompt> listed(std::size_t index) {
    const auto* prompts = container_.read(customPromptsProvider).value();
    return prompts && index < prompts->size() ? (*prompts)[index] : nullptr;
  }
  // The path is compared whole: a PUT to "/go-api/custom-prompts/prompt-roof" does not count for
  // "/go-api/custom-prompts".
  std::size_t requestsTo(const std::string& method, const std::string& path) {
    std::size_t count = 0;
    for (const auto& request : backend_.rest().requests()) count += request.method == method && request.path == path;
    return count;
  }
  // Replaces the whole search text instead of appending to it, so "" clears the search.
  void type(const std::string& into) {
    auto* search = findAs<Gtk::Entry>("custom_prompts_search");
    ASSERT_NE(search, nullptr);
    search->set_text(into);
  }
  void shoot(const std::string& name) {
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }
  // Has the company request answered with the role USER. It must be called before open(), so that
  // the page loads with that role.
  void asMember() {
    backend_.rest().respond("GET", "/go-api/companies", 200,
                            R"({"userRoles":[{"id":"r1","role":"USER","entity":{"id":"c1","userType":"COMPANY",)"
                            R"("companyName":"Harbourline"}}]})");
  }
};

// The steps build on each other: the prompt renamed at index 1 is the one that moves to index 0
// once the first is deleted.
TEST_F(CustomPromptsScreenTest, AnOwnerSeesTheCompanysPromptsSearchesThemAndEditsOne) {
  open(1280);
  shown("custom_prompt_card_2");
  EXPECT_EQ(text("custom_prompts_title"), "Custom Prompts");
  EXPECT_EQ(text("custom_prompts_subtitle"),
            "Shared with your company \u2014 run assessments with your own instructions.");
  shown("custom_prompts_add");
  shown("custom_prompt_card_0_menu");
  EXPECT_EQ(text("custom_prompt_card_0_name"), "Roof and gutters only");
  EXPECT_TRUE(text("custom_prompt_card_0_content").starts_with("Scope\n\nAssess only the roof, the flashings"))
      << "the prompt's text without its markdown marks: " << text("custom_prompt_card_0_content");
  EXPECT_TRUE(text("custom_prompt_card_1_updated").starts_with("Updated Dec 1, 2026"));
  // The expected column count is worked out from the width the grid really got, not from the
  // window's 1280, because whatever stands beside the grid takes its share.
  const int gridWidth = shown("custom_prompts_grid").get_allocated_width();
  ASSERT_TRUE(runLoopUntil([&] { return tab()->columns() == customPromptColumns(gridWidth); }, kBound));
  // Keeps the comparison above from passing with a grid that has collapsed to a single column.
  EXPECT_GE(tab()->columns(), 2);
  shoot("custom_prompts_1280.png");

  // The pointer resting on a card shows its content, as wide as the card within 280..500.
  Gtk::Widget& card = shown("custom_prompt_card_0");
  // Asks the tab for the preview directly, so the test does not depend on moving a real pointer
  // and waiting for it to rest.
  tab()->showPreview(card, listed(0)->content);
  Gtk::Widget& preview = shown("custom_prompt_preview");
  // The helper's width is cut to whole pixels before comparing, since allocations are integers.
  EXPECT_EQ(preview.get_allocated_width(), static_cast<int>(customPromptPreviewWidth(card.get_allocated_width())));
  EXPECT_LE(preview.get_allocated_height(), 350 + 2);
  shoot("custom_prompts_hover_1280.png");
  tab()->hidePreview();
  EXPECT_EQ(find("custom_prompt_preview"), nullptr);

  // The query is trimmed and lower-cased: "  MOISTURE " becomes "moisture" and still finds
  // "Moisture check".
  type("  MOISTURE ");
  ASSERT_TRUE(runLoopUntil([&] { return tab()->query() == "moisture" && !laidOut("custom_prompt_card_1"); }, kBound));
  // Cards are numbered by their place among those shown. "Moisture check" is card 1 in the full
  // list and card 0 as the sole match.
  EXPECT_EQ(text("custom_prompt_card_0_name"), "Moisture check");
  type("chimney");
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("custom_prompts_no_matches"); }, kBound));
  EXPECT_EQ(text("custom_prompts_no_matches"), "No matches for \"chimney\"");
  // Clearing the search brings all three cards back, so the steps below can use the indices of the
  // full list again.
  type("");
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("custom_prompt_card_2"); }, kBound));

  // Opened and closed: nothing is sent.
  ASSERT_TRUE(clickOnScreenUntil("custom_prompts_add", [&] { return laidOut("custom_prompt_editor"); }));
  EXPECT_EQ(text("custom_prompt_editor_title"), "Add prompt");
  // A blank name saves nothing and the editor stays.
  ASSERT_TRUE(clickOnScreenUntil("custom_prompt_editor_save", [&] { return laidOut("custom_prompt_editor"); }));
  ASSERT_TRUE(
      clickOnScreenUntil("custom_prompt_editor_close", [&] { return find("custom_prompt_editor") == nullptr; }));
  // Covers both attempts above, the blank save and the close. A new prompt would have been sent as
  // a POST to this path.
  EXPECT_EQ(requestsTo("POST", "/go-api/custom-prompts"), 0U);

  tab()->openEditor(listed(1), false);
  shown("custom_prompt_editor");
  EXPECT_EQ(text("custom_prompt_editor_title"), "Edit prompt");
  auto* name = findAs<Gtk::Entry>("custom_prompt_editor_name");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->get_text(), "Moisture check");
  // The spaces around the new name are dropped on saving; the card is expected to show "Moisture
  // and mould".
  name->set_text("  Moisture and mould ");
  shoot("custom_prompt_editor_1280.png");
  ASSERT_TRUE(clickOnScreenUntil("custom_prompt_editor_save", [&] { return toasted("Prompt updated"); }));
  ASSERT_TRUE(runLoopUntil([&] { return find("custom_prompt_editor") == nullptr; }, kBound)) << "closed once saved";
  // The card is waited for separately, as neither the message nor the closed editor proves that
  // the list has the new name. It keeps index 1, so a rename does not reorder the list.
  ASSERT_TRUE(runLoopUntil([&] { return text("custom_prompt_card_1_name") == "Moisture and mould"; }, kBound));

  tab()->confirmDelete(listed(0));
  EXPECT_EQ(text("custom_prompt_delete_message"),
            "Are you sure you want to delete \"Roof and gutters only\"? This action cannot be undone.");
  ASSERT_TRUE(clickOnScreenUntil("custom_prompt_delete_confirm", [&] { return toasted("Prompt deleted"); }));
  // Three prompts less one leave cards 0 and 1, so the disappearance of card 2 is the sign that
  // the shorter list is shown. The renamed prompt has then moved up from 1 to 0.
  ASSERT_TRUE(runLoopUntil([&] { return !laidOut("custom_prompt_card_2"); }, kBound));
  EXPECT_EQ(text("custom_prompt_card_0_name"), "Moisture and mould");
}

// The same page for the role USER: no add button, no card menu, and an editor without a save
// button.
TEST_F(CustomPromptsScreenTest, AMemberReadsThePromptsInOneColumnAndOnlyViewsThem) {
  asMember();
  open(699);
  shown("custom_prompt_card_0_read_only");
  shown("custom_prompts_read_only");
  EXPECT_EQ(find("custom_prompts_add"), nullptr);
  EXPECT_EQ(find("custom_prompt_card_0_menu"), nullptr);
  ASSERT_TRUE(runLoopUntil([&] { return tab()->columns() == 1; }, kBound));
  shoot("custom_prompts_699.png");
  // The card itself is clicked here, as a member has no menu to open the prompt from. It opens the
  // same editor widget under the title "View prompt".
  ASSERT_TRUE(clickOnScreenUntil("custom_prompt_card_0", [&] { return laidOut("custom_prompt_editor"); }));
  EXPECT_EQ(text("custom_prompt_editor_title"), "View prompt");
  EXPECT_EQ(find("custom_prompt_editor_save"), nullptr);
  EXPECT_EQ(text("custom_prompt_editor_managed"), "These prompts are managed by your company owner or admin.");
  shoot("custom_prompt_view_699.png");
  ASSERT_TRUE(
      clickOnScreenUntil("custom_prompt_editor_close", [&] { return find("custom_prompt_editor") == nullptr; }));
  // Looking at the prompt and closing it must not write it back.
  EXPECT_EQ(requestsTo("PUT", "/go-api/custom-prompts/prompt-roof"), 0U);
}

TEST_F(CustomPromptsScreenTest, WithoutPromptsAnEditorIsOfferedTheFirstOne) {
  // Set before the page opens, so the first load already gets the empty list.
  backend_.rest().respond("GET", "/go-api/custom-prompts", 200, R"({"customPrompts":[]})");
  open(1280);
  shown("custom_prompts_empty");
  EXPECT_EQ(text("custom_prompts_empty_title"), "No custom prompts yet");
  shown("custom_prompts_add_first");
}

TEST_F(CustomPromptsScreenTest, AFailedLoadOffersRetry) {
  // The answers are used up in order: the first load gets the 400, the retry gets the list with
  // one prompt. A further load in between would take the second answer and the error would not
  // stand.
  backend_.rest().script(
      "GET", "/go-api/custom-prompts",
      {test::FakeResponse{.status = 400, .body = R"({"error":"Database unavailable"})"},
       test::FakeResponse{.body =
                              R"({"customPrompts":[{"id":"p1","name":"Roof only","content":"Look at the roof"}]})"}});
  open(1280);
  shown("custom_prompts_error");
  EXPECT_EQ(find("custom_prompt_card_0"), nullptr);
  shoot("custom_prompts_error_1280.png");
  ASSERT_TRUE(clickOnScreenUntil("custom_prompts_retry", [&] { return laidOut("custom_prompt_card_0"); }));
  EXPECT_EQ(text("custom_prompt_card_0_name"), "Roof only");
  EXPECT_EQ(find("custom_prompts_error"), nullptr);
}

TEST_F(CustomPromptsScreenTest, AFailedSaveIsToldAndKeepsTheEditorOpenWithWhatWasTypedAndTheList) {
  open(1280);
  shown("custom_prompt_card_1");
  // The request path and the final checks rest on this prompt being at index 1, so the test stops
  // here if it is not.
  ASSERT_EQ(listed(1)->name, "Moisture check");
  const std::string id = listed(1)->id;
  // Only the update of this one prompt is made to fail; loading the list keeps working, so the
  // page below the editor stays filled.
  backend_.rest().respond("PUT", "/go-api/custom-prompts/" + id, 400, R"({"error":"Database unavailable"})");
  tab()->openEditor(listed(1), false);
  shown("custom_prompt_editor");
  findAs<Gtk::Entry>("custom_prompt_editor_name")->set_text("Moisture and mould");
  ASSERT_TRUE(clickOnScreenUntil("custom_prompt_editor_save", [&] { return toasted("Failed to update prompt: "); }));
  // One click on save means one request: the failure is not retried behind the user's back.
  EXPECT_EQ(requestsTo("PUT", "/go-api/custom-prompts/" + id), 1U);
  // Lets everything outstanding finish first. An editor that closes a moment after the message
  // would otherwise still pass as open.
  test::runUntilIdle();
  ASSERT_TRUE(laidOut("custom_prompt_editor")) << "a failed save leaves the editor open";
  EXPECT_EQ(findAs<Gtk::Entry>("custom_prompt_editor_name")->get_text(), "Moisture and mould");
  EXPECT_TRUE(findAs<Gtk::Widget>("custom_prompt_editor_save")->get_sensitive()) << "and lets the user try again";
  ASSERT_TRUE(
      clickOnScreenUntil("custom_prompt_editor_close", [&] { return find("custom_prompt_editor") == nullptr; }));
  // Both the card and the provider must keep the old name, so the failed rename leaves no trace in
  // what is shown or in what is held.
  EXPECT_EQ(text("custom_prompt_card_1_name"), "Moisture check");
  EXPECT_EQ(listed(1)->name, "Moisture check");
}

TEST_F(CustomPromptsScreenTest, ThePageAndItsEditorFollowTheThemeLive) {
  open(1280);
  shown("custom_prompt_card_0");
  // Opened before the theme changes, because the point is that widgets already on screen are
  // recoloured.
  tab()->openEditor(listed(0), false);
  auto* page = dynamic_cast<DecoratedBox*>(&shown("custom_prompt_editor"));
  ASSERT_NE(page, nullptr);
  // Switches the whole screen to dark and returns the resolved theme, from which the expected
  // surface colour is taken instead of being written out here.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  // The pointer was taken before the switch, so it is the same box that has to change colour, not
  // a new one built for the dark theme.
  ASSERT_TRUE(runLoopUntil([&] { return page->decoration().color == dark.colorScheme.surface; }, kBound));
  shoot("custom_prompt_editor_dark_1280.png");
  ASSERT_TRUE(
      clickOnScreenUntil("custom_prompt_editor_close", [&] { return find("custom_prompt_editor") == nullptr; }));
  // The page under the editor went through the switch too; it is uncovered now for a picture of
  // its own.
  shown("custom_prompt_card_2");
  shoot("custom_prompts_dark_1280.png");
}

TEST_F(CustomPromptsScreenTest, TheRunMenuLinksToThePrompts) {
  // Starts in the workspace rather than through open(), since the way to the page is what is
  // tested.
  show(test::kWorkspace, true, 1450);
  ASSERT_TRUE(clickOnScreenUntil("run_menu_trigger", [&] { return laidOut("run_menu_item_manage_prompts"); }));
  ASSERT_TRUE(clickOnScreenUntil("run_menu_item_manage_prompts", [&] { return laidOut("custom_prompts_tab"); }))
      << location();
  // The tab being laid out shows the page; this checks that the router's location moved along with
  // it.
  EXPECT_EQ(location(), "/custom-prompts");
  shown("custom_prompt_card_0");
}

}  // namespace
}  // namespace tessarel
