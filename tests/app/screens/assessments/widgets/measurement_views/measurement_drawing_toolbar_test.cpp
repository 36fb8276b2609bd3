/*
 * Checks a toolbar that is configured entirely by the options it is built from: the current tool,
 * colour, scale and label state go in, and clicks come back through callbacks. To test another
 * state, show() builds a new toolbar and puts it into the same window. The tests then look widgets
 * up by name, compare their text, highlight and size, and activate buttons or menu items to see
 * which callbacks run. Several controls depend on whether a callback was supplied at all.
 */
#include "app/screens/assessments/widgets/measurement_views/measurement_drawing_toolbar.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include "app/screens/assessments/widgets/measurement_views/measurement_color_menu_button.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

// Owns the window, the column and the toolbar itself instead of leaving them to GTK, so each has
// to be taken out of its parent before it is destroyed.
class MeasurementDrawingToolbarTest : public ::testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  // Detaches from the inside out, the toolbar from the column and then the column from the window,
  // and only then destroys them. Both checks allow for a test that never got as far as show().
  void TearDown() override {
    if (toolbar_) column_->remove(*toolbar_);
    if (window_) window_->remove();
    column_.reset();
    toolbar_.reset();
    window_.reset();
  }

  // Replaces any toolbar shown before, so widget pointers taken from the earlier one are invalid
  // after this call. The window and column are made on the first call and used again by later
  // ones.
  MeasurementDrawingToolbar& show(MeasurementDrawingToolbarOptions options, int width = 1280) {
    if (toolbar_) column_->remove(*toolbar_);
    toolbar_ = std::make_unique<MeasurementDrawingToolbar>(std::move(options));
    if (!window_) {
      column_ = std::make_unique<Gtk::Box>(Gtk::ORIENTATION_VERTICAL);
      window_ = std::make_unique<Gtk::Window>();
      window_->add(*column_);
    }
    window_->set_default_size(width, 120);
    // The default size counts only when a window is first shown; a window that is already open
    // needs the explicit resize.
    window_->resize(width, 120);
    column_->pack_start(*toolbar_, Gtk::PACK_SHRINK);
    window_->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*toolbar_));
    return *toolbar_;
  }

  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*toolbar_, name); }

  // The highlight is GTK's "suggested-action" style class. A widget that does not exist counts as
  // inactive.
  bool isActive(const std::string& name) {
    Gtk::Widget* widget = find(name);
    return widget && widget->get_style_context()->has_class("suggested-action");
  }

  // Made once GTK is open.
  std::unique_ptr<Gtk::Box> column_;
  std::unique_ptr<Gtk::Window> window_;
  std::unique_ptr<MeasurementDrawingToolbar> toolbar_;
};

// Select is not a shape, so the shape button falls back to its general caption and no item in its
// menu is checked.
TEST_F(MeasurementDrawingToolbarTest, WithSelectTheSelectButtonIsHighlightedAndTheShapeMenuReadsShapeWithoutACheck) {
  show({.currentTool = "select"});
  EXPECT_TRUE(isActive("measurement_toolbar_select"));
  EXPECT_FALSE(isActive("measurement_toolbar_move"));
  EXPECT_FALSE(isActive("measurement_toolbar_shape"));
  auto* label = test::findWidgetAs<Gtk::Label>(*toolbar_, "measurement_toolbar_shape_label");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->get_text(), "Shape");
  test::findWidgetAs<Gtk::Button>(*toolbar_, "measurement_toolbar_shape")->clicked();
  ASSERT_NE(toolbar_->openMenu(), nullptr);
  EXPECT_EQ(test::findWidgetByName(*toolbar_->openMenu(), "measurement_shape_menu_check"), nullptr);
  toolbar_->openMenu()->popdown();
}

TEST_F(MeasurementDrawingToolbarTest, WithPolygonTheShapeMenuReadsPolygonIsHighlightedAndChecksPolygon) {
  std::vector<std::string> calls;
  show({.currentTool = "polygon",
        .onLineTool = [&calls] { calls.push_back("line"); },
        .onZoomOut = [&calls] { calls.push_back("out"); }});
  EXPECT_TRUE(isActive("measurement_toolbar_shape"));
  EXPECT_FALSE(isActive("measurement_toolbar_select"));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*toolbar_, "measurement_toolbar_shape_label")->get_text(), "Polygon");
  test::findWidgetAs<Gtk::Button>(*toolbar_, "measurement_toolbar_shape")->clicked();
  Gtk::Menu* menu = toolbar_->openMenu();
  ASSERT_NE(menu, nullptr);
  Gtk::Widget* polygon = test::findWidgetByName(*menu, "measurement_shape_menu_polygon");
  ASSERT_NE(polygon, nullptr);
  EXPECT_NE(test::findWidgetByName(*polygon, "measurement_shape_menu_check"), nullptr);
  // The check is looked up inside single items, which shows that it sits on the polygon entry and
  // not on the line entry.
  EXPECT_EQ(test::findWidgetByName(*test::findWidgetByName(*menu, "measurement_shape_menu_line"),
                                   "measurement_shape_menu_check"),
            nullptr);
  // activate() only emits the item's signal and does not close the menu, so popdown() follows by
  // hand.
  dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*menu, "measurement_shape_menu_line"))->activate();
  menu->popdown();

  test::findWidgetAs<Gtk::Button>(*toolbar_, "measurement_toolbar_zoom")->clicked();
  // openMenu() now gives the zoom menu, as it returns the menu opened last and not one fixed menu.
  dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*toolbar_->openMenu(), "measurement_zoom_menu_out"))->activate();
  toolbar_->openMenu()->popdown();
  EXPECT_EQ(calls, (std::vector<std::string>{"line", "out"}));
}

TEST_F(MeasurementDrawingToolbarTest, TheColourMenuChecksTheEntryOfEqualValueAndNoneForAnOtherColour) {
  struct Case {
    Color selected;
    bool checked;
  };
  // The first two cases are the same red written in two ways, as one number and as four channels,
  // so both must be checked. The third colour is not in the menu and leaves it without any check.
  for (const Case& c : {Case{Color{0xFFF44336}, true}, Case{Color::fromArgb(255, 0xF4, 0x43, 0x36), true},
                        Case{Color{0xFF123456}, false}}) {
    std::optional<Color> picked;
    show({.selectedColor = c.selected, .onColorChanged = [&picked](Color color) { picked = color; }});
    auto* button = test::findWidgetAs<MeasurementColorMenuButton>(*toolbar_, "measurement_color_button");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->get_tooltip_text(), "Color");
    button->clicked();
    ASSERT_NE(button->menu(), nullptr);
    Gtk::Widget* red = test::findWidgetByName(*button->menu(), "measurement_color_menu_red");
    ASSERT_NE(red, nullptr);
    // The first lookup covers the whole menu and the second only the red item. For the colour
    // outside the menu, the first shows that no other entry is checked in its place.
    EXPECT_EQ(test::findWidgetByName(*button->menu(), "measurement_color_menu_check") != nullptr, c.checked);
    EXPECT_EQ(test::findWidgetByName(*red, "measurement_color_menu_check") != nullptr, c.checked);
    dynamic_cast<Gtk::MenuItem*>(test::findWidgetByName(*button->menu(), "measurement_color_menu_teal"))->activate();
    button->menu()->popdown();
    // Teal is picked whatever was selected before. If the callback did not run, picked would be
    // empty and the comparison would fail.
    EXPECT_EQ(picked, Color{0xFF009688});
  }
}

TEST_F(MeasurementDrawingToolbarTest, TheScaleBadgeShowsOnlyWithAnEditorAndLinksAndAiOnlyWithTheirCallbacks) {
  struct Case {
    std::optional<double> denominator;
    std::optional<std::string> paper;
    bool editor;
    std::optional<std::string> text;
  };
  // The badge needs both a denominator and an editor callback; the paper format is optional and is
  // appended after a space. The denominator is shown as a whole number, so 99.6 reads 1:100.
  const Case cases[] = {
      {100, "A1", true, "1:100 A1"},    {100, std::nullopt, true, "1:100"},       {99.6, std::nullopt, true, "1:100"},
      {100, "A1", false, std::nullopt}, {std::nullopt, "A1", true, std::nullopt},
  };
  for (bool mobile : {false, true}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << (mobile ? "mobile " : "desktop ") << c.text.value_or("none"));
      int edits = 0;
      MeasurementDrawingToolbarOptions options{.scaleDenominator = c.denominator, .paperFormat = c.paper};
      // The callback is set only for cases with an editor, because its mere presence decides
      // whether the badge exists.
      if (c.editor) options.onEditScale = [&edits] { ++edits; };
      options.isMobile = mobile;
      // The width stays at the default 1280 even for the mobile cases: the isMobile option selects
      // the layout, not the window's size.
      show(std::move(options));
      auto* text = test::findWidgetAs<Gtk::Label>(*toolbar_, "measurement_toolbar_scale_badge_text");
      ASSERT_EQ(text != nullptr, c.text.has_value());
      if (text) {
        EXPECT_EQ(text->get_text(), *c.text);
        test::findWidgetAs<Gtk::Button>(*toolbar_, "measurement_toolbar_scale_badge")->clicked();
        EXPECT_EQ(edits, 1);
      }
      EXPECT_EQ(find("measurement_toolbar_links"), nullptr);
      EXPECT_EQ(find("measurement_toolbar_measure_ai"), nullptr);
    }
    // Callbacks that do nothing are enough here, as the two buttons appear whenever their
    // callbacks are set.
    show({.onShowLinks = [] {}, .onMeasureWithAi = [] {}, .isMobile = mobile});
    EXPECT_NE(find("measurement_toolbar_links"), nullptr);
    EXPECT_NE(find("measurement_toolbar_measure_ai"), nullptr);
  }
}

TEST_F(MeasurementDrawingToolbarTest, BothLayoutsAreDrawnWithEveryControl) {
  for (bool mobile : {false, true}) {
    show({.currentTool = "line",
          .selectedColor = Color{0xFF2196F3},
          .scaleDenominator = 100,
          .paperFormat = "A1",
          .onEditScale = [] {},
          .onShowLinks = [] {},
          .onMeasureWithAi = [] {},
          .isMobile = mobile},
         mobile ? 760 : 1280);
    // A toolbar that failed to draw would render as a single colour, which a lookup by name would
    // not reveal.
    EXPECT_FALSE(test::isOneFlatColour(test::renderWidget(*toolbar_)));
    EXPECT_TRUE(
        test::saveScreenshot(*toolbar_, mobile ? "measurement_toolbar_mobile.png" : "measurement_toolbar_desktop.png"));
  }
}

// The toolbar sends the opposite of the state it was built with: true sends false, then false
// sends true. Each state gets its own toolbar, so the second value does not depend on the first
// click.
TEST_F(MeasurementDrawingToolbarTest, TheLabelsToggleSendsTheNegationOfTheLabelsState) {
  std::vector<bool> sent;
  for (bool shown : {true, false}) {
    show({.showLabels = shown, .onShowLabelsChanged = [&sent](bool value) { sent.push_back(value); }});
    EXPECT_EQ(isActive("measurement_toolbar_labels"), shown);
    test::findWidgetAs<Gtk::Button>(*toolbar_, "measurement_toolbar_labels")->clicked();
  }
  EXPECT_EQ(sent, (std::vector<bool>{false, true}));
}

TEST_F(MeasurementDrawingToolbarTest, DesktopRowsWrapAndTheMobileBarIs52PixelsWith36PixelButtons) {
  show({}, 360);
  Gtk::Widget* shape = find("measurement_toolbar_shape");
  Gtk::Widget* clear = find("measurement_toolbar_clear");
  ASSERT_NE(shape, nullptr);
  ASSERT_NE(clear, nullptr);
  int x = 0;
  int y = 0;
  // Gives the clear button's origin relative to the shape button. A positive y means that it lies
  // lower, so at 360 pixels the row has wrapped.
  ASSERT_TRUE(clear->translate_coordinates(*shape, 0, 0, x, y));
  EXPECT_GT(y, 0) << "the controls wrap onto a further row";

  show({.isMobile = true}, 760);
  // The bar's 52 pixels leave 16 for the space above and below a 36 pixel button.
  EXPECT_EQ(toolbar_->get_allocated_height(), 52);
  for (const char* name : {"measurement_toolbar_shape", "measurement_color_button", "measurement_toolbar_undo",
                           "measurement_toolbar_labels"}) {
    Gtk::Widget* button = find(name);
    ASSERT_NE(button, nullptr) << name;
    EXPECT_EQ(button->get_allocated_width(), 36) << name;
    EXPECT_EQ(button->get_allocated_height(), 36) << name;
  }
  // The mobile shape button has no caption widget at all, unlike the desktop one, whose text other
  // tests read.
  EXPECT_EQ(test::findWidgetByName(*toolbar_, "measurement_toolbar_shape_label"), nullptr);
}

}  // namespace
}  // namespace tessarel
