/*
 * Feeds markdown to the read-only view and checks the plain text it shows, the tags laid on that
 * text and the properties of those tags. The text and the options are set separately, and either
 * one redraws the view if it differs from what is already set. Further tests cover the link
 * between being selectable, taking the focus and letting a press pass on to the parent. Views are
 * made on the stack, and only the press test needs a window around one.
 */
#include "shared/src/widgets/markdown_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::markdown_view_test {
namespace {

// The names of the tags on the character at `offset`.
std::vector<std::string> tagsAt(MarkdownView& view, int offset) {
  // Offsets count characters of the shown text, where the markdown's own signs are gone.
  std::vector<std::string> names;
  for (const Glib::RefPtr<Gtk::TextTag>& tag : view.get_buffer()->get_iter_at_offset(offset).get_tags()) {
    names.push_back(tag->property_name().get_value());
  }
  return names;
}

bool has(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

class MarkdownViewTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(MarkdownViewTest, BlocksBecomeParagraphsAndMarksBecomeTags) {
  // The pairs fix the less obvious choices: blocks are joined by a single newline, raw HTML is
  // shown as typed, entities are decoded, table cells are joined by a spaced bar, and a soft break
  // becomes a space.
  const struct {
    const char* markdown;
    const char* shown;
  } cases[] = {
      {"Plain **bold** and *italic*", "Plain bold and italic"},
      {"First\n\nSecond", "First\nSecond"},
      {"- one\n- two", "• one\n• two"},
      {"3. three\n4. four", "3. three\n4. four"},
      {"# Title\nBody", "Title\nBody"},
      {"Use `code` here", "Use code here"},
      {"```\nline 1\nline 2\n```", "line 1\nline 2"},
      {"[link](https://example.com)", "link"},
      {"a &amp; b &#x263A;", "a & b ☺"},
      {"<b>raw</b>", "<b>raw</b>"},
      {"| a | b |\n|---|---|\n| 1 | 2 |", "a  |  b\n1  |  2"},
      {"soft\nbreak", "soft break"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.markdown);
    // Each case gets a new view, so no text or tag is carried over from the one before.
    MarkdownView view;
    view.setMarkdown(c.markdown);
    EXPECT_EQ(view.shownText(), c.shown);
  }
  MarkdownView view;
  view.setMarkdown("Plain **bold** and *italic* `x` [l](https://e.com)");
  // The shown text is "Plain bold and italic x l": "bold" starts at 6, "italic" at 15, "x" is at
  // 22 and "l" at 24.
  EXPECT_TRUE(has(tagsAt(view, 6), "strong"));
  EXPECT_FALSE(has(tagsAt(view, 0), "strong"));
  EXPECT_TRUE(has(tagsAt(view, 15), "emphasis"));
  EXPECT_TRUE(has(tagsAt(view, 22), "code"));
  EXPECT_TRUE(has(tagsAt(view, 24), "link"));
  EXPECT_TRUE(has(tagsAt(view, 0), "body"));
}

TEST_F(MarkdownViewTest, SoftBreaksBreakTheLineOnlyWhenAsked) {
  MarkdownView view(MarkdownViewOptions{.softLineBreaks = true});
  view.setMarkdown("soft\nbreak");
  // U+2028 breaks the line but not the paragraph, so the spacing between blocks is not added
  // there.
  EXPECT_EQ(view.shownText(), "soft\u2028break");
  // A hard break always breaks, inside the same paragraph.
  MarkdownView hard;
  // Two spaces before the newline make a hard break in markdown. The default options are used here
  // to show that it does not depend on softLineBreaks.
  hard.setMarkdown("hard  \nbreak");
  EXPECT_EQ(hard.shownText(), "hard\u2028break");
}

TEST_F(MarkdownViewTest, RolesSetSizesAndColoursAndTheBodysLineSpacing) {
  MarkdownViewOptions options{
      .body = {.fontSize = 12, .color = Color{0xBF112233}},
      .strong = {.fontWeight = 700, .color = Color{0xFF0000AA}},
      .lineHeight = 1.5,
      .blockSpacing = 4,
  };
  MarkdownView view(options);
  view.setMarkdown("a **b**");
  const Glib::RefPtr<Gtk::TextTag> body = view.get_buffer()->get_tag_table()->lookup("body");
  // The size is given in pixels and stored in Pango units of points: 12 pixels are 9 points at 96
  // per inch, and 9 times 1024 is 9216.
  EXPECT_EQ(body->property_size().get_value(), static_cast<int>(12 * 0.75 * PANGO_SCALE));
  EXPECT_EQ(body->property_pixels_below_lines().get_value(), 4);
  // A line height of 1.5 makes 18 pixels of a 12 pixel font; the 6 extra go between the wrapped
  // lines of a paragraph. The 4 of block spacing go below it instead.
  EXPECT_EQ(body->property_pixels_inside_wrap().get_value(), 6);
  // The top byte of the colour is its alpha, 0xBF or about 0.749. The tolerance allows for
  // rounding on the way through the tag.
  EXPECT_NEAR(body->property_foreground_rgba().get_value().get_alpha(), 0xBF / 255.0, 1e-3);
  const Glib::RefPtr<Gtk::TextTag> strong = view.get_buffer()->get_tag_table()->lookup("strong");
  EXPECT_EQ(strong->property_weight().get_value(), 700);
  EXPECT_NEAR(strong->property_foreground_rgba().get_value().get_blue(), 0xAA / 255.0, 1e-3);
}

// Whether the view takes a press itself; one it does not take goes on to what holds it.
bool takesPress(MarkdownView& view) {
  GdkEvent* event = gdk_event_new(GDK_BUTTON_PRESS);
  // gdk_event_free releases the window held by the event, so the event needs a reference of its
  // own. The view must be realized by now, or there is no window to refer to.
  event->button.window = GDK_WINDOW(g_object_ref(view.get_window(Gtk::TEXT_WINDOW_TEXT)->gobj()));
  event->button.button = 1;
  event->button.x = 5;
  event->button.y = 5;
  event->button.time = GDK_CURRENT_TIME;
  gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
  // A true return means a handler took the event and GTK would not pass it on to the parent.
  const bool taken = gtk_widget_event(GTK_WIDGET(view.gobj()), event);
  gdk_event_free(event);
  test::pumpEvents();
  return taken;
}

TEST_F(MarkdownViewTest, AViewThatIsNotSelectableTakesNoFocusAndLetsPressesThrough) {
  Gtk::Window window;
  MarkdownView view;
  view.setMarkdown("Some **text** to press on");
  window.add(view);
  window.set_default_size(300, 100);
  window.show_all();
  test::pumpEvents();
  EXPECT_FALSE(view.get_can_focus());
  EXPECT_FALSE(takesPress(view));
  // The options are changed while the view is on screen, so focus has to follow them at once and
  // not just at construction.
  view.setOptions(MarkdownViewOptions{.selectable = true});
  EXPECT_TRUE(view.get_can_focus());
  // New options draw the same text anew.
  EXPECT_EQ(view.shownText(), "Some text to press on");
}

TEST_F(MarkdownViewTest, SettingTheSameTextOrOptionsAgainKeepsTheBufferAndANewTextReplacesIt) {
  MarkdownView view;
  view.setMarkdown("one");
  // Holding this reference keeps the first buffer alive, so a new buffer could not turn up at the
  // same address and pass for the old one in the comparison below.
  const Glib::RefPtr<Gtk::TextBuffer> buffer = view.get_buffer();
  view.setMarkdown("one");
  view.setOptions(MarkdownViewOptions{});
  EXPECT_EQ(view.get_buffer(), buffer);
  view.setMarkdown("two");
  EXPECT_EQ(view.shownText(), "two");
  EXPECT_EQ(view.markdown(), "two");
}

}  // namespace
}  // namespace tessarel::markdown_view_test
