/*
 * Checks what assistive technology reads from buttons that show only an icon. The icon font draws
 * a label whose text is the icon's name, so an unnamed button would be read as "more_vert" or
 * "edit". The tests build buttons through the helpers and by hand, then read names, roles and
 * states through ATK. A walk over the window lists the controls still lacking a proper name.
 */
#include "shared/src/widgets/icon_button.h"

#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/accessible_names.h"
#include "tests/support/run_loop.h"

namespace tessarel::icon_button_test {
namespace {

// A glyph of the icon font as the chrome draws one: its text is the icon's name.
Gtk::Label* iconButtonTestGlyph(const std::string& icon) {
  // The label is managed, so the button or box it is added to owns it.
  auto* glyph = Gtk::make_managed<Gtk::Label>(icon);
  glyph->get_style_context()->add_class("material-icon");
  return glyph;
}

bool iconButtonTestChecked(Gtk::Widget& widget) {
  // The state set comes with a reference of its own, which is released once the answer has been
  // read.
  AtkStateSet* states = atk_object_ref_state_set(widget.get_accessible()->gobj());
  const bool checked = atk_state_set_contains_state(states, ATK_STATE_CHECKED);
  g_object_unref(states);
  return checked;
}

class IconButtonTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    window_.add(page_);
    window_.set_default_size(320, 200);
  }
  // Kept apart from the set-up so that a test can fill the page first; widgets added later are not
  // shown by this call.
  void show() {
    window_.show_all();
    test::pumpEvents();
  }

  Gtk::Window window_;
  Gtk::Box page_{Gtk::ORIENTATION_HORIZONTAL};
};

TEST_F(IconButtonTest, AnIconButtonIsReadByItsActionAndItsGlyphIsHidden) {
  Gtk::Label* glyph = iconButtonTestGlyph("more_vert");
  Gtk::Button* button = makeIconButton(*glyph, "More actions");
  page_.pack_start(*button, false, false);
  show();
  EXPECT_EQ(std::string(atk_object_get_name(button->get_accessible()->gobj())), "More actions");
  EXPECT_EQ(button->get_tooltip_text(), "More actions");
  // The redundant role keeps the glyph's text from being read beside the button's name.
  EXPECT_EQ(atk_object_get_role(glyph->get_accessible()->gobj()), ATK_ROLE_REDUNDANT_OBJECT);
  EXPECT_EQ(test::unnamedControls(window_), std::vector<std::string>{});

  // A button whose action changes is named again, and name and tooltip must change together.
  nameIconControl(*button, "Collapse");
  EXPECT_EQ(std::string(atk_object_get_name(button->get_accessible()->gobj())), "Collapse") << "follows the action";
  EXPECT_EQ(button->get_tooltip_text(), "Collapse");
}

TEST_F(IconButtonTest, TheWalkFindsButtonsMadeTheOldWayAndControlsWithoutAName) {
  auto* old = Gtk::make_managed<Gtk::Button>();
  old->set_name("old_button");
  old->set_tooltip_text("Edit image");  // a tooltip is the description, not the name
  old->add(*iconButtonTestGlyph("edit"));
  page_.pack_start(*old, false, false);
  // A visible text does not help when a glyph stands before it: the button is read as "upload",
  // the glyph's text, and not as "Upload".
  auto* beside = Gtk::make_managed<Gtk::Button>();
  beside->set_name("glyph_beside_text");
  auto* face = Gtk::make_managed<Gtk::Box>();
  face->pack_start(*iconButtonTestGlyph("upload"), false, false);
  face->pack_start(*Gtk::make_managed<Gtk::Label>("Upload"), false, false);
  beside->add(*face);
  page_.pack_start(*beside, false, false);
  // A drawn picture gives no text at all, so this button is listed with an empty name.
  auto* bare = Gtk::make_managed<Gtk::Button>();
  bare->set_name("bare_button");
  auto* drawn = Gtk::make_managed<Gtk::DrawingArea>();
  drawn->set_size_request(16, 16);
  bare->add(*drawn);
  page_.pack_start(*bare, false, false);
  auto* hidden = Gtk::make_managed<Gtk::Button>();
  hidden->add(*iconButtonTestGlyph("delete"));
  // The button stays hidden when the page is shown. It has no name either, but the walk must leave
  // it out.
  hidden->set_no_show_all(true);
  page_.pack_start(*hidden, false, false);
  show();
  EXPECT_EQ(test::unnamedControls(window_),
            (std::vector<std::string>{"push button \"edit\" (old_button)", "push button \"upload\" (glyph_beside_text)",
                                      "push button \"\" (bare_button)"}))
      << "a control not showing is not read";

  // Once the three showing buttons are named, the list is empty although the hidden one still has
  // no name.
  nameControl(*beside, "Upload");
  nameIconControl(*old, "Edit image");
  nameIconControl(*bare, "Close");
  EXPECT_EQ(test::unnamedControls(window_), std::vector<std::string>{});
}

TEST_F(IconButtonTest, ASelectionMarkIsACheckBoxThatReportsItsState) {
  // The mark is a toggle button underneath but must present itself as a check box, so that its
  // state is read as checked or not.
  Gtk::ToggleButton* mark =
      makeIconToggle(*iconButtonTestGlyph("radio_button_unchecked"), "Select Roof photo 1", false);
  page_.pack_start(*mark, false, false);
  show();
  AtkObject* accessible = mark->get_accessible()->gobj();
  EXPECT_EQ(atk_object_get_role(accessible), ATK_ROLE_CHECK_BOX);
  EXPECT_EQ(std::string(atk_object_get_name(accessible)), "Select Roof photo 1");
  EXPECT_FALSE(iconButtonTestChecked(*mark));
  // Each click flips the state; going there and back shows that the accessible state follows in
  // both directions.
  mark->clicked();
  EXPECT_TRUE(iconButtonTestChecked(*mark));
  mark->clicked();
  EXPECT_FALSE(iconButtonTestChecked(*mark));
  // A mark made selected reports so from the start, with no click and before it is shown.
  Gtk::ToggleButton* selected = makeIconToggle(*iconButtonTestGlyph("check_circle"), "Select Roof photo 2", true);
  page_.pack_start(*selected, false, false);
  EXPECT_TRUE(iconButtonTestChecked(*selected)) << "made selected";
}

}  // namespace
}  // namespace tessarel::icon_button_test
