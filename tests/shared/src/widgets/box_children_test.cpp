#include "shared/src/widgets/box_children.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <vector>

#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::box_children_test {
namespace {

class BoxChildrenTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    if (!gtkReady) GTEST_SKIP() << "no display";
  }
};

// Taking a managed child out of its container leaves it alive, unparented, and with it whatever it started; a
// discarded child goes, in a later turn, so that it may be discarded from inside its own handler.
TEST_F(BoxChildrenTest, ADiscardedChildIsOutAtOnceAndDestroyedInALaterTurnManagedOrNot) {
  Gtk::Box box;
  auto* managed = Gtk::make_managed<Gtk::Label>("managed");
  auto* made = new Gtk::Button("made");
  box.pack_start(*managed);
  box.pack_start(*made);
  gpointer managedWatch = managed->gobj();
  gpointer madeWatch = made->gobj();
  g_object_add_weak_pointer(G_OBJECT(managedWatch), &managedWatch);
  g_object_add_weak_pointer(G_OBJECT(madeWatch), &madeWatch);
  bool clicked = false;
  made->signal_clicked().connect([&] {
    clicked = true;
    discardChildren(box);
  });

  made->clicked();
  EXPECT_TRUE(clicked);
  EXPECT_TRUE(box.get_children().empty());
  EXPECT_NE(managedWatch, nullptr) << "not while a handler of a discarded child may still run";
  EXPECT_NE(madeWatch, nullptr);

  test::pumpEvents();
  EXPECT_EQ(managedWatch, nullptr);
  EXPECT_EQ(madeWatch, nullptr);
}

TEST_F(BoxChildrenTest, OnlyTheDiscardedChildGoes) {
  Gtk::Box box;
  auto* kept = Gtk::make_managed<Gtk::Label>("kept");
  auto* gone = Gtk::make_managed<Gtk::Label>("gone");
  box.pack_start(*kept);
  box.pack_start(*gone);
  discardChild(box, *gone);
  test::pumpEvents();
  EXPECT_EQ(box.get_children(), std::vector<Gtk::Widget*>{kept});
}

}  // namespace
}  // namespace tessarel::box_children_test
