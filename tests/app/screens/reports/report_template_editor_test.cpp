/*
 * Drives a real template editor in a GTK window against a fake backend, checking what the user
 * sees together with what the editor sends. A test calls show() first, because window_ and editor_
 * are null until then; show() builds the editor and returns once the logo and snippet pickers
 * exist. The test then finds widgets by name, presses Save and reads the newest request back
 * through lastBody(). The editor reports into the fixture itself: its callbacks fill saved_, and
 * tab_ follows the tab in view.
 */
#include "app/screens/reports/report_template_editor.h"

#include <gtest/gtest.h>
#include <gtkmm/comboboxtext.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/state/global_provider_container.h"
#include "platform/state/provider_container.h"
#include "shared/src/services/brand_logos/rest_brand_logo_service.h"
#include "shared/src/widgets/brand_logos_notifier.h"
#include "shared/src/widgets/markdown_editor/markdown_rich_editor.h"
#include "shared/src/widgets/markdown_editor/markdown_text_view.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::report_template_editor_test {
namespace {

// Has a logo, one terms snippet and three ordered sections, so clearing and reordering have
// something to act on. There is no disclosure snippet, so that picker starts with no stored
// choice.
const char* kStored = R"({"id":"0x2a","name":"roof","title":"Roof","description":"About roofs",
  "contentFormat":"HTML","renderTemplate":"standard","brandLogo":{"id":"logo-1","name":"Main"},
  "reportSnippets":[{"id":"s-t","kind":"TERMS"}],
  "sections":[{"key":"a","title":"A","order":0},{"key":"b","title":"B","order":1},{"key":"c","title":"C","order":2}]})";

// Owns the window, and through it the editor, so a test ends by dropping window_ alone.
class ReportTemplateEditorTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // The logo list reads the signed-in client through the global container.
    platform::setGlobalProviderContainer(container_);
    container_.notifier(brandLogoServiceProvider).setState(std::make_shared<RestBrandLogoService>());
    // The padded " Main " is expected to show as "Main" in the picker, and the second logo has no
    // name at all.
    backend_.respond("GET", "/go-api/user/brand-logos", 200, R"([{"id":"logo-1","name":" Main "},{"id":"logo-2"}])");
    // One snippet for each of the two pickers. Only the first has a version label, which the
    // picker adds after the name.
    backend_.respond("GET", "/go-api/report-snippets", 200,
                     R"({"snippets":[{"id":"s-t","name":"Standard","kind":"TERMS","versionLabel":"v2"},
                                     {"id":"s-d","name":"Visual only","kind":"DISCLOSURE"}]})");
  }
  // The order matters: the window goes first, then the events it left behind run, and only then is
  // the global container cleared, so late work can still look it up.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
    platform::clearGlobalProviderContainer();
  }

  // Passing nullopt opens the editor for a new template. The default width of 1280 gives the wide
  // layout, whose limit is 900.
  ReportTemplateEditor& show(std::optional<ReportTemplate> stored, int width = 1280) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    // A managed widget belongs to the container it is added to, so editor_ only borrows it and is
    // valid as long as window_ holds the tree.
    editor_ = Gtk::make_managed<ReportTemplateEditor>(
        container_, std::move(stored),
        std::vector<std::shared_ptr<RenderTemplateInfo>>{
            std::make_shared<RenderTemplateInfo>(RenderTemplateInfo{"standard", "Standard", ""})},
        tab_,
        ReportTemplateEditorCallbacks{.onClose = [this] { ++closed_; },
                                      .onSaved = [this](ReportTemplate saved) { saved_ = std::move(saved); }});
    // A GTK window takes a single child, so the overlay fills that place and the editor becomes
    // the overlay's main child.
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*editor_);
    window_->add(*overlay);
    window_->show_all();
    // The pickers depend on replies that arrive through the main loop, so a test that went on at
    // once could miss them. EXPECT is used because the ASSERT macros need a function that returns
    // void.
    EXPECT_TRUE(test::runLoopUntil(
        [this] { return has("report_template_snippet_disclosure") && has("report_template_brand_logo"); }));
    settle();
    return *editor_;
  }
  // One pass of events can queue another layout or paint, hence several turns. A turn in which no
  // frame gets painted is no failure, so that result is dropped.
  void settle() {
    for (int turn = 0; turn < 4; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*editor_);
    }
  }
  [[nodiscard]] bool has(const std::string& name) const { return test::findWidgetByName(*window_, name) != nullptr; }
  // Gives null when no widget matches, and most tests use the result straight away, so the name
  // must be on screen by then.
  template <class W>
  W* find(const std::string& name) {
    return test::findWidgetAs<W>(*window_, name);
  }
  // Waits until a toast label exists and its text starts with the prefix. rfind with position 0
  // can match only at the very start, so "Could not save template: " fits whatever detail follows
  // it.
  bool toastShows(const std::string& prefix) {
    return test::runLoopUntil([&] {
      auto* label = find<Gtk::Label>("toast_text");
      return label && std::string(label->get_text()).rfind(prefix, 0) == 0;
    });
  }
  // Searches from the newest request backwards, so an earlier request with the same method never
  // hides the latest one. Without a match it returns a null value.
  Json lastBody(const std::string& method) {
    for (auto request = backend_.requests().rbegin(); request != backend_.requests().rend(); ++request) {
      if (request->method == method) return Json::parse(request->body);
    }
    return Json();
  }

  std::unique_ptr<Gtk::Window> window_;
  ReportTemplateEditor* editor_ = nullptr;
  // Handed to the editor, which writes the chosen tab back into it; Appearance is 1.
  int tab_ = 0;
  int closed_ = 0;
  // Stays empty until onSaved runs, so having a value proves that a save went through.
  std::optional<ReportTemplate> saved_;
};

// The first Save is refused for want of a title; the second, with a title and one section, goes
// out as a POST.
TEST_F(ReportTemplateEditorTest, ANewTemplateIsCreatedUnderTheSlugOfItsTitleAfterTheTitleIsGiven) {
  show(std::nullopt);
  EXPECT_EQ(std::string(find<Gtk::Label>("report_template_editor_heading")->get_text()), "New template");
  EXPECT_EQ(std::string(find<Gtk::Button>("report_template_editor_save")->get_label()), "Create");
  EXPECT_TRUE(has("report_template_no_sections"));
  find<Gtk::Button>("report_template_editor_save")->clicked();
  settle();
  EXPECT_TRUE(find<Gtk::Label>("report_template_title_error")->get_visible());
  EXPECT_EQ(backend_.requestCount("POST", "/go-api/report-templates"), 0U);

  // Registered only after the refused Save, which must not have sent anything.
  backend_.respond(
      "POST", "/go-api/report-templates", 200,
      R"json({"id":"0x51","name":"roof_report_2024","title":"Roof Report (2024)","contentFormat":"HTML"})json");
  find<Gtk::Entry>("report_template_title")->set_text("Roof Report (2024)");
  find<Gtk::Button>("report_template_add_section")->clicked();
  settle();
  // Section fields are named by an identity that the editor assigns, so it can be read from the
  // draft only once the section has been added.
  const std::string section = std::to_string(editor_->draft().sections[0].identity);
  find<Gtk::Entry>("report_template_section_title_" + section)->set_text("Scope of Works");
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_template_editor_content"));
  find<Gtk::Button>("report_template_editor_save")->clicked();
  EXPECT_TRUE(toastShows("Template created"));
  const Json body = lastBody("POST");
  // "Roof Report (2024)" is lowered, the space and the opening bracket together become one
  // underscore, and the closing bracket leaves none at the end.
  EXPECT_EQ(body["name"], "roof_report_2024");
  EXPECT_EQ(body["body"], "");
  EXPECT_EQ(body["contentFormat"], "HTML");
  EXPECT_EQ(body["metadata"], "{}");
  EXPECT_EQ(body["renderTemplate"], "standard");
  // The sections travel as a string holding JSON, not as a nested array. The key is the slug of
  // the section's title.
  EXPECT_EQ(body["sections"], R"([{"key":"scope_of_works","title":"Scope of Works","order":0,"description":""}])");
  // A create leaves out a logo and snippets that were not chosen, whereas an update sends them as
  // empty values.
  EXPECT_FALSE(body.contains("brandLogoId"));
  EXPECT_FALSE(body.contains("reportSnippetIds"));
  ASSERT_TRUE(saved_.has_value());
  // This id comes from the reply, which shows that onSaved receives the stored record and not the
  // draft.
  EXPECT_EQ(saved_->id, "0x51");
  EXPECT_FALSE(editor_->saving());
}

TEST_F(ReportTemplateEditorTest, ANewTemplatesAppearanceOffersOnlyTheSave) {
  show(std::nullopt);
  find<Gtk::Button>("report_template_editor_tab_appearance")->clicked();
  settle();
  EXPECT_EQ(tab_, 1);
  EXPECT_TRUE(has("report_template_editor_save_template"));
  EXPECT_FALSE(has("report_template_title"));
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_template_editor_appearance_new"));
}

// Starts from a template that has a logo and a terms snippet, and checks that removing them is
// stated in the request instead of being left unsaid.
TEST_F(ReportTemplateEditorTest, ClearingTheLogoAndBothSnippetsSendsEmptyValuesInTheUpdate) {
  show(ReportTemplate::fromJson(Json::parse(kStored)));
  EXPECT_EQ(std::string(find<Gtk::Label>("report_template_editor_heading")->get_text()), "Edit template");
  EXPECT_EQ(std::string(find<Gtk::ComboBoxText>("report_template_brand_logo")->get_active_text()), "Main");
  EXPECT_EQ(std::string(find<Gtk::ComboBoxText>("report_template_snippet_terms")->get_active_text()), "Standard — v2");
  // "-" is the row id that stands for no choice in all three pickers.
  find<Gtk::ComboBoxText>("report_template_brand_logo")->set_active_id("-");
  find<Gtk::ComboBoxText>("report_template_snippet_terms")->set_active_id("-");
  find<Gtk::ComboBoxText>("report_template_snippet_disclosure")->set_active_id("-");
  find<Gtk::Entry>("report_template_title")->set_text("Roof again");
  // Moves the last section to the front, so a, b, c becomes c, a, b. The keys stay with their
  // sections while the order numbers are given out again from 0.
  editor_->reorderSections(2, 0);
  settle();
  backend_.respond("PATCH", "/go-api/report-templates/0x2a", 200, kStored);
  find<Gtk::Button>("report_template_editor_save")->clicked();
  EXPECT_TRUE(toastShows("Template updated"));
  const Json body = lastBody("PATCH");
  std::vector<std::string> keys;
  for (const auto& [key, value] : body.items()) keys.push_back(key);
  // The comparison is exact, so an extra, missing or moved key fails it. The body and
  // contentFormat that a create sends are not part of an update.
  EXPECT_EQ(keys,
            (std::vector<std::string>{"name", "title", "description", "sections", "styleGuide", "renderTemplate",
                                      "renderTheme", "renderLayout", "metadata", "brandLogoId", "reportSnippetIds"}));
  // The new title would give the slug "roof_again", so an update that derived the name afresh
  // would fail here.
  EXPECT_EQ(body["name"], "roof") << "a stored template keeps its name";
  EXPECT_EQ(body["brandLogoId"], "");
  EXPECT_EQ(body["reportSnippetIds"], Json::array());
  EXPECT_EQ(Json::parse(body["sections"].get<std::string>())[0]["key"], "c");
  EXPECT_EQ(Json::parse(body["sections"].get<std::string>())[0]["order"], 0);
}

TEST_F(ReportTemplateEditorTest, ABadLayoutOrAFailedSaveKeepsEveryValue) {
  show(ReportTemplate::fromJson(Json::parse(kStored)));
  // Written straight into the draft, so the check is made on Save and not while typing.
  editor_->draft().renderLayout = "[not an object";
  find<Gtk::Button>("report_template_editor_save")->clicked();
  EXPECT_TRUE(toastShows("Render layout is not valid JSON"));
  EXPECT_EQ(backend_.requestCount("PATCH", "/go-api/report-templates/0x2a"), 0U);

  // An empty layout counts as valid, so this Save gets past the check and reaches the backend's
  // 500.
  editor_->draft().renderLayout = "";
  backend_.respond("PATCH", "/go-api/report-templates/0x2a", 500, R"({"error":"down"})");
  find<Gtk::Button>("report_template_editor_save")->clicked();
  EXPECT_TRUE(toastShows("Could not save template: "));
  // Must fall back to false after a failure, or the editor would still count as saving.
  EXPECT_FALSE(editor_->saving());
  EXPECT_FALSE(saved_.has_value());
  EXPECT_EQ(std::string(find<Gtk::Entry>("report_template_title")->get_text()), "Roof");
}

// Puts text, selection, focus and scroll position in place once, then crosses the width limit four
// times and checks after each crossing that all of them survived.
TEST_F(ReportTemplateEditorTest, ResizingAcross900SwitchesTheLayoutKeepingTheTypedTextTheScrollAndTheCaret) {
  show(ReportTemplate::fromJson(Json::parse(kStored)), 1280);
  // These helpers look their widgets up on every call, so they read the tree as it stands after a
  // switch.
  const auto wide = [this] {
    return find<Gtk::Box>("report_template_editor_columns")->get_orientation() == Gtk::ORIENTATION_HORIZONTAL;
  };
  const auto guidanceHeight = [this] {
    return find<Gtk::Widget>("report_template_style_guide")->get_allocated_height();
  };
  const auto scroll = [this] { return find<Gtk::ScrolledWindow>("report_template_editor_content")->get_vadjustment(); };
  // Wide puts the sections to the right of the details, narrow under them.
  const auto sectionsBeside = [this] {
    Gtk::Widget* title = find<Gtk::Widget>("report_template_title");
    int x = 0;
    int y = 0;
    // Maps the button's top left corner into the title field's coordinates. With a title 500 wide,
    // x = 520 means the button is to the right of it, while x = 0 means it is below.
    EXPECT_TRUE(find<Gtk::Widget>("report_template_add_section")->translate_coordinates(*title, 0, 0, x, y));
    return x >= title->get_allocated_width();
  };
  EXPECT_TRUE(wide());
  EXPECT_TRUE(sectionsBeside());
  // The baseline for the loop below: the narrow layout must give the guidance less height than
  // this.
  const int wideGuidance = guidanceHeight();
  find<Gtk::Entry>("report_template_title")->set_text("Roof, typed");
  find<Gtk::TextView>("report_template_description")->get_buffer()->set_text("What we say about roofs");
  const auto guidance = [this] {
    return std::string(find<MarkdownRichEditor>("report_template_style_guide")->textView().get_buffer()->get_text());
  };
  MarkdownTextView& guidanceText = find<MarkdownRichEditor>("report_template_style_guide")->textView();
  guidanceText.get_buffer()->insert_at_cursor("Plain words");
  settle();
  ASSERT_NE(guidance().find("Plain words"), std::string::npos);
  // The caret's offset, then the selection's other end.
  const auto selection = [this] {
    const Glib::RefPtr<Gtk::TextBuffer> buffer =
        find<MarkdownRichEditor>("report_template_style_guide")->textView().get_buffer();
    return std::pair(buffer->get_insert()->get_iter().get_offset(),
                     buffer->get_selection_bound()->get_iter().get_offset());
  };
  // The caret sits in the guidance, on "words" selected from its end back to its start.
  const Glib::RefPtr<Gtk::TextBuffer> guidanceBuffer = guidanceText.get_buffer();
  // find counts bytes while the buffer counts characters, so the two agree only as long as the
  // text before "words" is ASCII.
  const int wordsStart = static_cast<int>(guidance().find("words"));
  // The caret goes to the first position and the other end to the second; 5 is the length of
  // "words". If "Plain words" starts at 0, wordsStart is 6 and selection() gives 11 and 6, so
  // swapped ends would be noticed.
  guidanceBuffer->select_range(guidanceBuffer->get_iter_at_offset(wordsStart + 5),
                               guidanceBuffer->get_iter_at_offset(wordsStart));
  guidanceText.grab_focus();
  settle();
  // The window's own focus: a bare X server gives the window itself the keyboard only while the pointer is over it.
  ASSERT_TRUE(guidanceText.is_focus());
  window_->resize(1280, 480);
  settle();
  // Upper minus page size is the furthest the view can scroll. The adjustment clamps larger
  // values, so without this room the 120 set next would not hold.
  ASSERT_GT(scroll()->get_upper() - scroll()->get_page_size(), 120);
  scroll()->set_value(120);

  // The window starts wide and every step flips the layout, so no step passes merely because
  // nothing changed.
  struct Step {
    int width;
    bool wide;
  };
  // 899 and 900 sit on either side of the switch.
  for (const Step step : {Step{899, false}, Step{900, true}, Step{700, false}, Step{1280, true}}) {
    SCOPED_TRACE(step.width);
    window_->resize(step.width, 480);
    // Waits for the width and the orientation together, since the new size may be allocated before
    // the columns have turned.
    EXPECT_TRUE(
        test::runLoopUntil([&] { return editor_->get_allocated_width() == step.width && wide() == step.wide; }));
    settle();
    EXPECT_EQ(sectionsBeside(), step.wide);
    EXPECT_EQ(guidanceHeight() < wideGuidance, !step.wide);
    EXPECT_DOUBLE_EQ(scroll()->get_value(), 120);
    EXPECT_EQ(std::string(find<Gtk::Entry>("report_template_title")->get_text()), "Roof, typed");
    EXPECT_EQ(std::string(find<Gtk::TextView>("report_template_description")->get_buffer()->get_text()),
              "What we say about roofs");
    EXPECT_NE(guidance().find("Plain words"), std::string::npos);
    EXPECT_TRUE(find<MarkdownRichEditor>("report_template_style_guide")->textView().is_focus());
    EXPECT_EQ(selection(), std::pair(wordsStart + 5, wordsStart));
    EXPECT_EQ(editor_->draft().sections.size(), 3U);
    if (step.width == 700) {
      ASSERT_TRUE(test::saveScreenshot(*window_, "report_template_editor_narrow"));
    }
  }
}

}  // namespace
}  // namespace tessarel::report_template_editor_test
