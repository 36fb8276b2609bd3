// The line-item details view in a real window: its sections, folding, edits through the long-text dialog, the
// compliance entry it adds, both forms, and a view that goes while its dialog is open.

#include "app/screens/assessments/widgets/line_item_views/line_item_details_view.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/edit_text_dialog.h"
#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/markdown_view.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"
#include "tests/app/services/line_items/line_item_test_trees.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::line_item_details_view_test {
namespace {

// Every foldable section has content here. The literal is raw, so each \n reaches the JSON parser
// as an escape and becomes a line break in the parsed text.
constexpr const char* kFull = R"({
  "id": "li-7", "name": "Replace bathroom vanity",
  "approvedBy": [{"id": "e1", "user": {"id": "u", "firstName": "Ann", "lastName": "Lee"}}],
  "codeCompliances": [{"id": "1", "code": "NZBC G13", "category": "general", "status": "compliant"}],
  "citations": [{"id": "c1", "label": "Plan page 2", "fileId": "f1", "pageNumber": 2}],
  "description": "Remove the **old** vanity\nand fit the new one.",
  "warningMessage": "Check the `waste` height.",
  "explanation": "Water damage to the base.",
  "inclusions": "- Vanity\n- Tap",
  "exclusions": "Tiling.",
  "costExplanation": "Labour 2 h × $80\nMaterials $420\n\n| Item | Cost |\n|---|---|\n| Vanity | $420 |"
})";

class LineItemDetailsViewTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // The window goes here and not in the fixture's destructor, so that the events its end leaves
  // behind are handled while the fixture still stands. Its managed children go with it, which
  // leaves overlay_ and view_ dangling from here on.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }

  // Builds window, overlay, box and view from the outside in. The window owns them all, and view_
  // and overlay_ are only borrowed pointers into it. A second call replaces the window and
  // whatever it held.
  LineItemDetailsView& open(LineItemDetailsView::Form form, const std::string& json, int width = 600,
                            int height = 900) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, height);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    auto* holder = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
    overlay_->add(*holder);
    window_->add(*overlay_);
    view_ = Gtk::make_managed<LineItemDetailsView>(container_, form);
    // The bounded form takes all the height the box has left, which gives its scroller something
    // to fill. The unbounded form keeps its natural height.
    holder->pack_start(*view_, form == LineItemDetailsView::Form::bounded, true);
    view_->bind(inputsFor(json));
    window_->show_all();
    settle();
    return *view_;
  }
  // Each call puts a new record in item_, so a test that compares against the record it bound must
  // not call this in between. The update callback only collects what the view reports and never
  // applies it, so any change seen in item_ would be the view's own doing.
  LineItemDetailsViewInputs inputsFor(const std::string& json) {
    item_ = test::itemFrom(json);
    return {.lineItem = item_, .onUpdate = [this](const Json& update) { updates_.push_back(update); }};
  }
  // Pending events come first because they may change the layout, then a frame is painted, and the
  // last round handles what the painting queued. The result of the wait is dropped, so a frame
  // that fails to come is no failure here.
  void settle() {
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*window_);
    test::pumpEvents();
  }
  // Searches from the window and not from the view, so dialogs are found too, even once the view
  // is gone.
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  std::string labelText(const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(*window_, name);
    return label ? std::string(label->get_text()) : "<none>";
  }
  void press(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, name);
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
    settle();
  }
  // Clicks on any named widget, as the section headers need; press() finds buttons only and emits
  // their signal directly.
  void tap(const std::string& name) {
    Gtk::Widget* widget = find(name);
    ASSERT_NE(widget, nullptr) << name;
    test::clickAt(*widget);
    settle();
  }
  // A press on a text body lands on what holds it, the body itself having no window.
  void tapBody(const std::string& key) {
    Gtk::Widget* body = find("line_item_details_" + key + "_body");
    ASSERT_NE(body, nullptr) << key;
    test::clickAt(*body->get_parent());
    settle();
  }

  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  LineItemDetailsView* view_ = nullptr;
  std::shared_ptr<LineItem> item_;
  std::vector<Json> updates_;
};

// Each key is the middle part of widget names such as line_item_details_cost_body. The approval
// and the warning are not among them, as those disappear when empty instead of folding. A new
// foldable section needs its key here to be covered by the tests that loop over the list.
const std::vector<std::string> kFoldable = {"compliance", "sources",    "description", "explanation",
                                            "inclusions", "exclusions", "cost"};

TEST_F(LineItemDetailsViewTest, AFullItemShowsEverySectionOpenWithoutChevrons) {
  open(LineItemDetailsView::Form::bounded, kFull);
  EXPECT_EQ(labelText("line_item_details_title"), "Replace bathroom vanity");
  EXPECT_EQ(labelText("line_item_details_id"), "ID: li-7");
  EXPECT_EQ(labelText("line_item_details_approval_text"), "Approved by Ann Lee");
  for (const std::string& key : kFoldable) {
    SCOPED_TRACE(key);
    // The chevron exists only on a section without content, so a filled one offers nothing to fold
    // it with.
    EXPECT_EQ(find("line_item_details_" + key + "_chevron"), nullptr);
    EXPECT_NE(find("line_item_details_" + key + "_body"), nullptr);
    EXPECT_EQ(find("line_item_details_" + key + "_placeholder"), nullptr);
  }
  EXPECT_EQ(labelText("line_item_details_warning_title"), "Warning");
  auto* cost = test::findWidgetAs<MarkdownView>(*window_, "line_item_details_cost_body");
  ASSERT_NE(cost, nullptr);
  // The three bytes are U+2028, the line separator: a single line break in the cost text stays a
  // break inside the paragraph and is not joined into a space. The M after the last escape is no
  // hex digit; a text starting with a digit or a letter from A to F would be swallowed by it.
  EXPECT_NE(cost->shownText().find("$80\xE2\x80\xA8Materials"), std::string::npos) << cost->shownText();
  EXPECT_NE(find("line_item_details_scroller"), nullptr);
  EXPECT_EQ(find("line_item_details_close"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "line_item_details_view_bounded"));
  {
    // The dark theme lasts to the end of this block. The view is already open, so it has to
    // restyle itself, and settling lets the new colours be painted before the picture is taken.
    const test::ScopedScreenTheme dark(Brightness::dark);
    settle();
    ASSERT_TRUE(test::saveScreenshot(*window_, "line_item_details_view_bounded_dark"));
  }
}

TEST_F(LineItemDetailsViewTest, TheCostsHeadingsAreInThePrimaryColourAndItsQuotesHaveAPrimaryBar) {
  open(LineItemDetailsView::Form::bounded,
       R"({"id": "c", "costExplanation": "# Labour\n\n## Rates\n\n### Notes\n\n> Rates as quoted in May."})");
  auto* cost = test::findWidgetAs<MarkdownView>(*window_, "line_item_details_cost_body");
  ASSERT_NE(cost, nullptr);
  // Read from the theme in force instead of being written out, so a new palette does not break the
  // test.
  const Color primary = ThemeStyleProvider::currentTheme().colorScheme.primary;
  const Glib::RefPtr<Gtk::TextTagTable> tags = cost->get_buffer()->get_tag_table();
  for (const char* level : {"h1", "h2"}) {
    const Glib::RefPtr<Gtk::TextTag> heading = tags->lookup(level);
    ASSERT_TRUE(heading) << level;
    // Both colours are compared in the text form of Gdk::RGBA, the expected one having been parsed
    // from its CSS notation first.
    EXPECT_EQ(heading->property_foreground_rgba().get_value().to_string(), Gdk::RGBA(primary.css()).to_string())
        << level;
    EXPECT_EQ(heading->property_weight().get_value(), 700) << level;
  }
  EXPECT_EQ(tags->lookup("h3")->property_weight().get_value(), 600);
  // Without this flag a tag leaves the foreground alone, whatever colour value it holds.
  EXPECT_FALSE(tags->lookup("h3")->property_foreground_set().get_value()) << "the third level keeps the text colour";

  Gtk::TextIter quote;
  Gtk::TextIter quoteEnd;
  // Finds the paragraph by its words, so the lines above it may change in number or height.
  ASSERT_TRUE(cost->get_buffer()->begin().forward_search("Rates as", Gtk::TEXT_SEARCH_TEXT_ONLY, quote, quoteEnd));
  int top = 0;
  int height = 0;
  cost->get_line_yrange(quote, top, height);
  int x = 0;
  int y = 0;
  // The line's position is in buffer coordinates, but the rendered image is measured from the
  // widget's corner. Without the conversion, margins or scrolling would shift the sampled pixels.
  cost->buffer_to_window_coords(Gtk::TEXT_WINDOW_WIDGET, 0, top, x, y);
  const Cairo::RefPtr<Cairo::ImageSurface> drawn = test::renderWidget(*cost);
  ASSERT_TRUE(drawn);
  // The bar covers x to x + 2, so x + 1 is its middle column, while x + 4 lies one pixel clear of
  // its edge. Half the line's height keeps both samples away from the bar's ends.
  EXPECT_EQ(Color{test::pixelAt(drawn, x + 1, y + height / 2)}, primary) << "the 3 px bar";
  EXPECT_NE(Color{test::pixelAt(drawn, x + 4, y + height / 2)}, primary) << "and no wider";
}

TEST_F(LineItemDetailsViewTest, AnEmptyItemFoldsEverySectionAndAnUnfoldedOneStaysSoForTheNextItem) {
  open(LineItemDetailsView::Form::bounded, R"({"id": "e"})");
  EXPECT_EQ(labelText("line_item_details_title"), "Unnamed Line Item");
  EXPECT_EQ(find("line_item_details_approval"), nullptr);
  EXPECT_EQ(find("line_item_details_warning"), nullptr);
  for (const std::string& key : kFoldable) {
    SCOPED_TRACE(key);
    EXPECT_NE(find("line_item_details_" + key + "_chevron"), nullptr);
    EXPECT_EQ(find("line_item_details_" + key + "_body"), nullptr);
  }
  tap("line_item_details_exclusions_header");
  EXPECT_EQ(labelText("line_item_details_exclusions_placeholder"), "No exclusions available");
  // The new item has another id and no exclusions either, and its section is still open: what was
  // unfolded is remembered by the view, not by the item. Inclusions, never tapped, stays folded.
  view_->bind(inputsFor(R"({"id": "f", "name": "Other"})"));
  settle();
  EXPECT_EQ(labelText("line_item_details_exclusions_placeholder"), "No exclusions available");
  EXPECT_EQ(find("line_item_details_inclusions_placeholder"), nullptr);

  // Exclusions is left out because it is open already and a tap would fold it. Compliance is left
  // out because it shows a widget of its own when empty, not a placeholder label.
  const struct {
    const char* key;
    const char* placeholder;
  } placeholders[] = {
      {"description", "No description available"},  {"explanation", "No explanation available"},
      {"inclusions", "No inclusions available"},    {"cost", "No cost calculation details available"},
      {"sources", "No source citations available"},
  };
  for (const auto& c : placeholders) {
    SCOPED_TRACE(c.key);
    tap(std::string("line_item_details_") + c.key + "_header");
    EXPECT_EQ(labelText(std::string("line_item_details_") + c.key + "_placeholder"), c.placeholder);
  }
  // The header toggles, so a second tap folds the section again.
  tap("line_item_details_exclusions_header");
  EXPECT_EQ(find("line_item_details_exclusions_placeholder"), nullptr);
}

TEST_F(LineItemDetailsViewTest, BlanksCountAsContentAndAnEmptyNameStaysEmpty) {
  open(LineItemDetailsView::Form::bounded, R"({"id": "b", "name": "", "description": " ", "warningMessage": "  "})");
  EXPECT_EQ(labelText("line_item_details_title"), "");
  EXPECT_EQ(find("line_item_details_description_chevron"), nullptr);
  EXPECT_NE(find("line_item_details_description_body"), nullptr);
  EXPECT_NE(find("line_item_details_warning"), nullptr);
  view_->bind(inputsFor(R"({"id": "b", "warningMessage": ""})"));
  settle();
  EXPECT_EQ(find("line_item_details_warning"), nullptr);
}

TEST_F(LineItemDetailsViewTest, ReadOnlyOffersNoEditAndItsBodiesDoNotReact) {
  // The view starts out editable and is then bound again as read-only, so the edit buttons it
  // already had must go.
  LineItemDetailsView& view = open(LineItemDetailsView::Form::bounded, kFull);
  LineItemDetailsViewInputs inputs = inputsFor(kFull);
  inputs.readOnly = true;
  view.bind(std::move(inputs));
  settle();
  for (const char* key : {"description", "explanation", "inclusions", "exclusions"}) {
    SCOPED_TRACE(key);
    EXPECT_EQ(find(std::string("line_item_details_") + key + "_action"), nullptr);
    tapBody(key);
    EXPECT_EQ(find("edit_text_dialog"), nullptr);
  }
  // This action stays because it opens the list of entries and changes nothing.
  EXPECT_NE(find("line_item_details_compliance_action"), nullptr);

  // The inputs were moved from, so they are assigned anew as a whole. That also resets the
  // read-only flag, which therefore has to be set again.
  inputs = inputsFor(R"({"id": "r"})");
  inputs.readOnly = true;
  view.bind(std::move(inputs));
  settle();
  // An item without entries starts folded, and the no-data row can be pressed only once its
  // section is open.
  tap("line_item_details_compliance_header");
  press("line_item_compliance_no_data");
  EXPECT_EQ(find("line_item_compliance_add_dialog"), nullptr);
  EXPECT_TRUE(updates_.empty());
}

TEST_F(LineItemDetailsViewTest, AnUnchangedDescriptionSavedStillReportsItsText) {
  open(LineItemDetailsView::Form::bounded, kFull);
  press("line_item_details_description_action");
  ASSERT_NE(find("edit_text_dialog"), nullptr);
  EXPECT_EQ(labelText("edit_text_dialog_title"), "Edit Description");
  press("edit_text_dialog_save");
  ASSERT_EQ(updates_.size(), 1u);
  // The update holds the edited field and no other, with its Markdown and line break as they were.
  EXPECT_EQ(updates_[0], (Json{{"description", "Remove the **old** vanity\nand fit the new one."}}));
  EXPECT_EQ(item_->description, "Remove the **old** vanity\nand fit the new one.");

  // A tap on a body opens the same dialog, a missing text as empty; a cancelled one reports nothing.
  view_->bind(inputsFor(R"({"id": "n"})"));
  settle();
  // A folded section has no body to tap, so it is opened first.
  tap("line_item_details_explanation_header");
  tapBody("explanation");
  ASSERT_NE(find("edit_text_dialog"), nullptr);
  EXPECT_EQ(labelText("edit_text_dialog_title"), "Edit Explanation");
  EXPECT_EQ(test::findWidgetAs<EditTextDialog>(*window_, "edit_text_dialog")->text(), "");
  press("edit_text_dialog_cancel");
  // The one update is still that of the save above.
  EXPECT_EQ(updates_.size(), 1u);
}

TEST_F(LineItemDetailsViewTest, AnAddedEntryShowsFromTheViewsCopyAndTheRecordStaysAsItWas) {
  open(LineItemDetailsView::Form::bounded, R"({"id": "c"})");
  tap("line_item_details_compliance_header");
  press("line_item_compliance_no_data");
  ASSERT_NE(find("line_item_compliance_add_dialog"), nullptr);
  test::findWidgetAs<Gtk::Entry>(*window_, "line_item_compliance_code_field")->set_text("  E2/AS1 ");
  press("line_item_compliance_add_submit");
  ASSERT_EQ(updates_.size(), 1u);
  ASSERT_TRUE(updates_[0].contains("codeCompliances"));
  // The record had no list at all, so the update brings a new one with this single entry.
  EXPECT_EQ(updates_[0]["codeCompliances"].size(), 1u);
  EXPECT_EQ(updates_[0]["codeCompliances"][0]["code"], "E2/AS1");
  // The view must not write into the record it was given, as the host shares it. item_ is still
  // the record that was bound, because inputsFor() has not been called since.
  EXPECT_FALSE(item_->codeCompliances.has_value());
  EXPECT_EQ(labelText("line_item_compliance_code"), "E2/AS1");
  // With an entry to show, the section counts as filled and loses its chevron at once, without
  // waiting for the host to bind again.
  EXPECT_EQ(find("line_item_details_compliance_chevron"), nullptr);

  // The host's save failed and it gave the item back as it was: the entry goes.
  view_->bind({.lineItem = item_, .onUpdate = [this](const Json& update) { updates_.push_back(update); }});
  settle();
  EXPECT_EQ(find("line_item_compliance_code"), nullptr);
}

TEST_F(LineItemDetailsViewTest, TheComplianceDetailsGoToTheHostWhenItHasAView) {
  LineItemDetailsView& view = open(LineItemDetailsView::Form::bounded, kFull);
  press("line_item_details_compliance_action");
  EXPECT_NE(find("line_item_compliance_details_dialog"), nullptr);
  press("line_item_compliance_details_close");
  int opened = 0;
  LineItemDetailsViewInputs inputs = inputsFor(kFull);
  // With this callback set, the section's action and the link inside its body both lead to the
  // host, hence the two calls counted below. Without it, the view opened its own dialog above.
  inputs.onViewCodeCompliance = [&] { ++opened; };
  view.bind(std::move(inputs));
  settle();
  press("line_item_details_compliance_action");
  press("line_item_compliance_link");
  EXPECT_EQ(opened, 2);
  EXPECT_EQ(find("line_item_compliance_details_dialog"), nullptr);
}

TEST_F(LineItemDetailsViewTest, UnboundedItEndsInACloseFooterThatNeedsAnAction) {
  // The tall window makes room for the whole view, since this form has no scroller.
  LineItemDetailsView& view = open(LineItemDetailsView::Form::unbounded, kFull, 600, 1400);
  EXPECT_EQ(find("line_item_details_scroller"), nullptr);
  // The pointer is used again after the next bind, so binding must keep this button and only
  // change its state. A footer built anew each time would leave it dangling.
  auto* close = test::findWidgetAs<Gtk::Button>(*window_, "line_item_details_close");
  ASSERT_NE(close, nullptr);
  // inputsFor() sets no close callback, and a button that could do nothing is greyed out.
  EXPECT_FALSE(close->get_sensitive());
  ASSERT_TRUE(test::saveScreenshot(*window_, "line_item_details_view_unbounded"));
  int closed = 0;
  LineItemDetailsViewInputs inputs = inputsFor(kFull);
  inputs.onClose = [&] { ++closed; };
  view.bind(std::move(inputs));
  settle();
  EXPECT_TRUE(close->get_sensitive());
  press("line_item_details_close");
  EXPECT_EQ(closed, 1);
}

TEST_F(LineItemDetailsViewTest, AViewThatGoesWhileItsTextDialogIsOpenReportsNothing) {
  open(LineItemDetailsView::Form::bounded, kFull);
  press("line_item_details_description_action");
  ASSERT_NE(find("edit_text_dialog"), nullptr);
  // Deleting a managed widget takes it out of its box. The dialog is not among the view's children
  // and stays on screen, with a Save button whose handler was set up by a view that no longer
  // exists.
  delete view_;
  view_ = nullptr;
  settle();
  // The handler has to notice that the view is gone before it touches it. The update callback
  // would still work, as the fixture is alive, so an empty list means that it was not called.
  press("edit_text_dialog_save");
  EXPECT_TRUE(updates_.empty());
}

TEST_F(LineItemDetailsViewTest, AListWhoseOwnerShowsNoDetailsShowsThemReadOnlyInADialog) {
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1280, 900);
  overlay_ = Gtk::make_managed<Gtk::Overlay>();
  // The list is made without options, so nobody has asked to show the details and it must do so
  // itself. open() is not used here, and view_ stays null.
  auto* list = Gtk::make_managed<HierarchicalLineItemsList>(container_, "asm-1");
  list->set_size_request(-1, 600);
  list->setLineItems({test::itemFrom(kFull)});
  overlay_->add(*list);
  window_->add(*overlay_);
  window_->show_all();
  settle();
  press("line_item_card_action_details");
  Gtk::Widget* dialog = find("line_item_details_dialog");
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(labelText("line_item_details_title"), "Replace bathroom vanity");
  EXPECT_NE(find("line_item_details_scroller"), nullptr);
  // The item has a description, so a missing edit action can only come from the dialog being
  // read-only.
  EXPECT_EQ(find("line_item_details_description_action"), nullptr);
  // These are upper limits, not exact sizes: the window is 1280 by 900, so the dialog has to hold
  // itself back from filling it.
  EXPECT_LE(dialog->get_allocated_width(), 600);
  EXPECT_LE(dialog->get_allocated_height(), 720);
  ASSERT_TRUE(test::saveScreenshot(*window_, "line_item_details_dialog_read_only"));
}

}  // namespace
}  // namespace tessarel::line_item_details_view_test
