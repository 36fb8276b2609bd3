/*
 * Runs the snippet library section and its editor in a real window, as a writer and as a reader,
 * on a wide and on a narrow screen. Each test starts with show(), which sets the library the
 * backend serves and waits until the provider has loaded it. Clicks then go through widgets found
 * by name, and results are read from labels, toasts and the last request sent. A version counter
 * in the container tells whether a change has made the library refresh.
 */
#include "app/screens/reports/report_snippet_library_section.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/switch.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/screens/reports/report_snippet_editor_dialog.h"
#include "app/services/providers/report_library_providers.h"
#include "platform/state/provider_container.h"
#include "shared/src/widgets/markdown_document/markdown_rich_editor_controller.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::report_snippet_library_section_test {
namespace {

// The kinds are listed in another order than the section shows them, so the display order cannot
// simply be the array's. d1 is the default and carries a version label, w1 has a line break in its
// body, and a1 has an empty body.
const char* kSnippets = R"({"snippets":[
  {"id":"w1","name":"Workmanship","kind":"WARRANTY","body":"Ten years\non labour."},
  {"id":"d1","name":"Visual only","kind":"DISCLOSURE","versionLabel":"v2","isDefault":true,"body":"Seen, not opened."},
  {"id":"a1","name":"Extras","kind":"ADDENDUM","body":""}]})";

class ReportSnippetLibrarySectionTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // The container outlives the window, so a second show() in one test would still find the library
  // of the first. Invalidating the provider makes it read the response just registered.
  ReportSnippetLibrarySection& show(bool canWrite, int width = 1280, const char* snippets = kSnippets) {
    backend_.respond("GET", "/go-api/report-snippets", 200, snippets);
    container_.invalidate(reportSnippetsProvider);
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    section_ = Gtk::make_managed<ReportSnippetLibrarySection>(container_, canWrite);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    overlay->add(*section_);
    window_->add(*overlay);
    window_->show_all();
    EXPECT_TRUE(test::runLoopUntil([this] {
      // Both conditions are needed: a provider that is reloading may still hold its earlier value,
      // and one that has stopped loading after an error may hold none.
      const auto& state = container_.read(reportSnippetsProvider);
      return state.value() != nullptr && !state.isLoading();
    }));
    settle();
    return *section_;
  }
  // Events and painting alternate for a few turns, because handling an event can ask for another
  // layout and drawing a frame can queue further events.
  void settle() {
    for (int turn = 0; turn < 4; ++turn) {
      test::pumpEvents();
      (void)test::waitForPaintedFrame(*window_);
    }
  }
  [[nodiscard]] bool has(const std::string& name) const { return test::findWidgetByName(*window_, name) != nullptr; }
  // Waits for the widget to appear, as dialogs and rows may be built some turns later. text() and
  // has() look only once, so they belong after a find() or another wait.
  template <class W = Gtk::Button>
  W* find(const std::string& name) {
    EXPECT_TRUE(test::runLoopUntil([&] { return has(name); })) << name;
    return test::findWidgetAs<W>(*window_, name);
  }
  std::string text(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "<none>";
  }
  bool toastShows(const std::string& message) {
    return test::runLoopUntil([&] { return text("toast_text") == message; });
  }

  std::unique_ptr<Gtk::Window> window_;
  ReportSnippetLibrarySection* section_ = nullptr;
};

TEST_F(ReportSnippetLibrarySectionTest, GroupsShowInKindOrderWithTheDefaultChipAndWritersGetTheirButtons) {
  show(true);
  EXPECT_EQ(text("report_snippet_group_label_DISCLOSURE"), "Schedule Disclosures");
  EXPECT_EQ(text("report_snippet_group_label_ADDENDUM"), "ADDENDUM");
  EXPECT_EQ(text("report_snippet_group_label_WARRANTY"), "WARRANTY");
  // All groups share one parent box, whose children come back in display order. The full list is
  // compared, so the box may hold nothing besides the three groups.
  auto* list = find<Gtk::Widget>("report_snippet_group_DISCLOSURE")->get_parent();
  auto* box = dynamic_cast<Gtk::Box*>(list);
  ASSERT_NE(box, nullptr);
  std::vector<std::string> order;
  for (Gtk::Widget* child : box->get_children()) order.push_back(child->get_name());
  EXPECT_EQ(order, (std::vector<std::string>{"report_snippet_group_DISCLOSURE", "report_snippet_group_ADDENDUM",
                                             "report_snippet_group_WARRANTY"}));
  // The row's label joins the name and the version label with a dash, and the preview puts a space
  // where the body has its line break.
  EXPECT_EQ(text("report_snippet_label_d1"), "Visual only — v2");
  EXPECT_EQ(text("report_snippet_preview_w1"), "Ten years on labour.");
  EXPECT_TRUE(has("report_snippet_default_chip_d1"));
  EXPECT_FALSE(has("report_snippet_default_d1")) << "the default cannot be made the default";
  EXPECT_TRUE(has("report_snippet_default_w1"));
  EXPECT_TRUE(has("report_snippet_new"));
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_snippets_1280"));
}

TEST_F(ReportSnippetLibrarySectionTest, AReaderSeesNoButtonsAndTheShortEmptyText) {
  show(false);
  // show() has already waited for the loaded library, so a button missing here was withheld from
  // the reader and is not merely late.
  EXPECT_FALSE(has("report_snippet_new"));
  EXPECT_FALSE(has("report_snippet_delete_w1"));
  EXPECT_FALSE(has("report_snippet_derive_w1"));
  window_.reset();
  show(false, 1280, R"({"snippets":[]})");
  EXPECT_EQ(text("report_snippets_empty"), "Nothing saved yet.");
}

TEST_F(ReportSnippetLibrarySectionTest, MakingADefaultAndDeletingRefreshTheLibrary) {
  show(true);
  // The version is compared with its starting value, and each successful change adds one: before +
  // 1 after the new default, before + 2 after the deletion.
  const int before = container_.read(reportSnippetsVersionProvider);
  backend_.respond("PATCH", "/go-api/report-snippets/w1", 200, R"({"id":"w1","name":"Workmanship","kind":"WARRANTY"})");
  find("report_snippet_default_w1")->clicked();
  EXPECT_TRUE(toastShows("Workmanship is now the default"));
  // Only the changed field is sent, so the PATCH leaves the name, kind and body out.
  EXPECT_EQ(backend_.requests().back().body, R"({"isDefault":true})");
  EXPECT_EQ(container_.read(reportSnippetsVersionProvider), before + 1);

  backend_.respond("DELETE", "/go-api/report-snippets/d1", 204, "");
  find("report_snippet_delete_d1")->clicked();
  // Read without pumping the loop, so the question has to be up by the time the click returns. Its
  // message names the row by the joined label, version included.
  EXPECT_EQ(text("delete_report_snippet_title"), "Delete this version?");
  EXPECT_EQ(text("delete_report_snippet_message"),
            "Reports that already inserted \"Visual only — v2\" keep their copied text.");
  find("delete_report_snippet_confirm")->clicked();
  EXPECT_TRUE(toastShows("Version deleted"));
  EXPECT_EQ(backend_.requestCount("DELETE", "/go-api/report-snippets/d1"), 1U);
  EXPECT_EQ(container_.read(reportSnippetsVersionProvider), before + 2);
}

TEST_F(ReportSnippetLibrarySectionTest, TheEditorWarnsBeforeSavingAndCreatesANormalisedKind) {
  show(true);
  find("report_snippet_new")->clicked();
  auto* kind = find<Gtk::Entry>("report_snippet_kind");
  EXPECT_EQ(text("report_snippet_placement"), "Inserted in the normal report flow");
  // No kind has been typed yet, so nothing stands between "inserting" and the full stop.
  EXPECT_EQ(text("report_snippet_default_subtitle"), "Shown first when inserting .");
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_snippet_editor_dialog"));
  // Name, body and kind are all still empty, and the name is the one reported. A refused save
  // leaves the editor open, which keeps the kind entry valid for the steps below.
  find("report_snippet_create")->clicked();
  EXPECT_TRUE(toastShows("Give this version a name"));

  find<Gtk::Entry>("report_snippet_name")->set_text("Roof warranty");
  auto* editor = find<ReportSnippetEditorDialog>("report_snippet_editor");
  (void)test::runUntilComplete(editor->body().setMarkdown("Five **years**."));
  // 65 characters, one more than the limit. Name and body are filled in by now, so the kind is the
  // only thing left to refuse.
  kind->set_text(std::string(65, 'k'));
  find("report_snippet_create")->clicked();
  EXPECT_TRUE(toastShows("Enter a kind up to 64 characters"));

  // The outer spaces go and the inner run shrinks to one, so the subtitle reads "roof warranty"
  // while the request carries "ROOF WARRANTY". The subtitle follows the entry at once, without a
  // turn of the loop.
  kind->set_text("  roof   warranty ");
  EXPECT_EQ(text("report_snippet_default_subtitle"), "Shown first when inserting roof warranty.");
  backend_.respond("POST", "/go-api/report-snippets", 200,
                   R"({"id":"0x9","name":"Roof warranty","kind":"ROOF WARRANTY"})");
  const int before = container_.read(reportSnippetsVersionProvider);
  find("report_snippet_create")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !has("report_snippet_editor"); }));
  // Taken before the wait for the version, because turning the loop further could let a re-read of
  // the library become the last request.
  const Json body = Json::parse(backend_.requests().back().body);
  EXPECT_EQ(body["kind"], "ROOF WARRANTY");
  EXPECT_EQ(body["contentFormat"], "MARKDOWN");
  EXPECT_EQ(body["isDefault"], false);
  ASSERT_TRUE(test::runLoopUntil([&] { return container_.read(reportSnippetsVersionProvider) == before + 1; }));
}

TEST_F(ReportSnippetLibrarySectionTest, ANewVersionOfTheDefaultStartsPreselectedAndOnANarrowScreenIsASheet) {
  // At a width of 500 the editor opens as a sheet, while the default 1280 used by the other tests
  // gives the dialog.
  show(true, 500);
  find("report_snippet_derive_d1")->clicked();
  EXPECT_TRUE(has("report_snippet_editor_sheet"));
  EXPECT_EQ(text("report_snippet_editor_title"), "Create a new version");
  EXPECT_EQ(text("report_snippet_kind_label"), "Schedule Disclosures");
  // The switch is on because d1, the version being copied, is the default. Kind and version label
  // are carried over as well, and nothing is edited before saving, so the request must hold the
  // source's own values.
  EXPECT_TRUE(find<Gtk::Switch>("report_snippet_default")->get_active());
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_snippet_editor_sheet"));
  backend_.respond("POST", "/go-api/report-snippets", 200, R"({"id":"0xa","name":"Visual only","kind":"DISCLOSURE"})");
  find("report_snippet_create")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !has("report_snippet_editor"); }));
  const Json body = Json::parse(backend_.requests().back().body);
  EXPECT_EQ(body["isDefault"], true);
  EXPECT_EQ(body["kind"], "DISCLOSURE");
  EXPECT_EQ(body["versionLabel"], "v2");
  // A second editor opens after the first has closed, this time to check that Cancel closes it
  // too.
  find("report_snippet_derive_w1")->clicked();
  find("report_snippet_cancel")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !has("report_snippet_editor"); }));
}

}  // namespace
}  // namespace tessarel::report_snippet_library_section_test
