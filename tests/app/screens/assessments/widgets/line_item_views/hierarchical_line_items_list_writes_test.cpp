// What the list writes to the backend from a real window, through the signed-in client: "Move to child of..." through
// the move dialog and a bulk delete with the list's own DELETEs; and a real GTK drag from a row's handle, pressed
// through the X test extension, whose source row the list keeps while it runs, and dropped on another row; and the
// touch layout's handle inside each row.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "tests/app/screens/assessments/widgets/line_item_views/line_item_views_test_support.h"

#if __has_include(<X11/extensions/XTest.h>)
// After GoogleTest and gtkmm: Xlib's macros (None, Bool) would break their templates.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <gdk/gdkx.h>
#define TESSAREL_REAL_DRAGS 1
#endif

namespace tessarel::hierarchical_line_items_list_writes_test {
namespace {

using Texts = std::vector<std::string>;

// Roof (r1 keyed 1000, r2 keyed 3000), then the top-level leaves L1, L2, L3 keyed 1000 apart.
constexpr const char* kHierarchicalLineItemsListWritesTree = R"([
  {"id":"G","lineItemType":"GROUP","name":"Roof","orderKey":1000,"childLineItems":[
    {"id":"r1","name":"Sheets","orderKey":1000,"parentLineItem":{"id":"G"}},
    {"id":"r2","name":"Flashing","orderKey":3000,"parentLineItem":{"id":"G"}}]},
  {"id":"L1","name":"Skip bin","orderKey":2000},
  {"id":"L2","name":"Scaffold","orderKey":3000},
  {"id":"L3","name":"Labour","orderKey":4000}])";

class HierarchicalLineItemsListWritesTest : public test::SignedInLineItemViewWindowTest {
 protected:
  std::unique_ptr<HierarchicalLineItemsList> showList(HierarchicalLineItemsListOptions options, int width = 1000) {
    options.onLineItemsChanged = [this] { ++changed_; };
    auto list = std::make_unique<HierarchicalLineItemsList>(container_, "asm-1", std::move(options));
    list->set_size_request(-1, 460);
    list->setLineItems(test::itemsFrom(kHierarchicalLineItemsListWritesTree));
    list->state().expandAll();
    show(*list, width, 560);
    return list;
  }

  // The draggable row that wraps the card or header of `id`.
  LineItemDraggableRow* draggableRowOf(const std::string& id) {
    for (Gtk::Widget* up = find("line_item_row_" + id); up; up = up->get_parent()) {
      if (auto* row = dynamic_cast<LineItemDraggableRow*>(up)) return row;
    }
    return nullptr;
  }

  static bool holds(Gtk::Widget& outer, Gtk::Widget& inner) {
    for (Gtk::Widget* up = &inner; up; up = up->get_parent()) {
      if (up == &outer) return true;
    }
    return false;
  }

  // A left-button release on the widget, as GTK delivers it.
  static void release(Gtk::Widget& widget) {
    GdkEvent* event = gdk_event_new(GDK_BUTTON_RELEASE);
    event->button.window = GDK_WINDOW(g_object_ref(widget.get_window()->gobj()));
    event->button.button = 1;
    event->button.time = GDK_CURRENT_TIME;
    gdk_event_set_device(event, gdk_seat_get_pointer(gdk_display_get_default_seat(gdk_display_get_default())));
    gtk_widget_event(widget.gobj(), event);
    gdk_event_free(event);
    test::pumpEvents();
  }

  int changed_ = 0;
};

TEST_F(HierarchicalLineItemsListWritesTest, MovingTheSelectionUnderAParentPicksItInTheDialogAndKeysItAfterItsChildren) {
  auto list = showList({});
  list->state().onCheckboxChanged("L2", true);
  list->state().onCheckboxChanged("L3", true);
  settle();
  ASSERT_TRUE(chooseBulkAction(*list, "move_to_parent"));
  ASSERT_TRUE(test::runLoopUntil([&] { return shown("line_item_move_dialog"); }));
  EXPECT_EQ(std::string(findAs<Gtk::Label>("line_item_move_dialog_message")->get_text()),
            "Select a parent for 2 selected line item(s).");
  EXPECT_TRUE(test::saveScreenshot(window_, "line_items_move_dialog"));
  // G, r1, r2, L1: the selection is never offered.
  EXPECT_EQ(find("line_item_move_target_4"), nullptr);
  release(*find("line_item_move_target_0"));
  ASSERT_TRUE(test::runLoopUntil([&] { return toastText() == "Line items moved"; }));
  EXPECT_EQ(sent(), (Texts{R"(PUT /go-api/line-items/batch-edit [{"uid":"L2","parentLineItem":{"id":"G"}}])",
                           R"(PUT /go-api/line-items/batch-edit [{"uid":"L2","orderKey":4000}])",
                           R"(PUT /go-api/line-items/batch-edit [{"uid":"L3","parentLineItem":{"id":"G"}}])",
                           R"(PUT /go-api/line-items/batch-edit [{"uid":"L3","orderKey":5000}])"}));
  EXPECT_FALSE(list->state().hasSelection());
  EXPECT_EQ(changed_, 1);
}

TEST_F(HierarchicalLineItemsListWritesTest, AListThatGoesWhileItsDropIsOnItsWayShowsAndReloadsNothing) {
  // The move itself is not called back: the order the user gave still reaches the server.
  editHold_ = test::FakeHold();
  auto list = showList({});
  LineItemDraggableRow* onto = draggableRowOf("L2");
  ASSERT_NE(onto, nullptr);
  ASSERT_TRUE(onto->dragDrop("L1", onto->get_allocated_height() - 2));
  ASSERT_TRUE(test::runLoopUntil([&] { return editHold_->held() == 1; }));
  content_.remove(*list);
  list.reset();
  editHold_->release();
  settle();
  advance(std::chrono::seconds(30));
  EXPECT_EQ(sent(), (Texts{R"(PUT /go-api/line-items/batch-edit [{"uid":"L1","orderKey":3500}])"}));
  EXPECT_EQ(changed_, 0) << "the owner is not asked to reload";
  EXPECT_EQ(toastText(), "");
  EXPECT_EQ(newLogLines(), Texts{});
}

TEST_F(HierarchicalLineItemsListWritesTest, ABulkDeleteSendsTheListsOwnDeletesAndTheOwnerReloads) {
  Texts deleted;
  backend_.onPrefix("DELETE", "/go-api/line-items/", [&](const test::FakeRequest& request) {
    deleted.push_back(request.path);
    return test::FakeResponse{.status = request.path.ends_with("/r2") ? 404u : 204u};
  });
  int reloads = 0;
  auto list = showList({.onItemsDeleted = [&] { ++reloads; }});
  list->state().onCheckboxChanged("G", true);
  settle();
  ASSERT_TRUE(chooseBulkAction(*list, "delete"));
  ASSERT_TRUE(shown("line_items_delete_confirmation_card"));
  findAs<Gtk::Button>("line_items_delete_confirmation_confirm")->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return reloads == 1; }));
  std::sort(deleted.begin(), deleted.end());
  EXPECT_EQ(deleted, (Texts{"/go-api/line-items/G", "/go-api/line-items/r1", "/go-api/line-items/r2"}));
  EXPECT_EQ(toastText(), "Line item deleted") << "a 404 counts as deleted";
  EXPECT_FALSE(list->state().hasSelection());
}

TEST_F(HierarchicalLineItemsListWritesTest, UnderSixHundredPixelsTheRowsCarryAFullStrength28PxHandleInsideThemselves) {
  struct Case {
    int width;
    bool inRow;
    int size;
  };
  for (const Case& c : {Case{560, true, 28}, Case{1000, false, 24}}) {
    SCOPED_TRACE(c.width);
    auto list = showList({}, c.width);
    for (const std::string id : {"G", "L1"}) {
      LineItemDraggableRow* row = draggableRowOf(id);
      ASSERT_TRUE(row);
      DragHandle& handle = row->handle();
      EXPECT_EQ(row->handleInRow(), c.inRow) << id;
      EXPECT_EQ(holds(*find("line_item_row_" + id), handle), c.inRow) << id;
      EXPECT_EQ(handle.inputs().size, c.size);
      EXPECT_EQ(handle.get_allocated_width(), c.size);
      EXPECT_TRUE(handle.get_mapped());
      if (c.inRow) {
        EXPECT_TRUE(handle.inputs().active) << "no hover wakes a touch handle";
      }
      EXPECT_FALSE(handle.inputs().longPress) << "never a long press on this platform";
    }
    if (c.inRow) {
      EXPECT_TRUE(test::saveScreenshot(window_, "line_items_touch_handles"));
    }
  }
}

#ifdef TESSAREL_REAL_DRAGS
// The pointer of the test's own display, moved and pressed through the X test extension.
class XPointer {
 public:
  XPointer() : display_(gdk_x11_display_get_xdisplay(gdk_display_get_default())) {}

  void moveTo(Gtk::Widget& widget, int x, int y) {
    // A widget without a window of its own is allocated within the window it draws on.
    int rootX = 0;
    int rootY = 0;
    widget.get_window()->get_origin(rootX, rootY);
    if (!widget.get_has_window()) {
      rootX += widget.get_allocation().get_x();
      rootY += widget.get_allocation().get_y();
    }
    XTestFakeMotionEvent(display_, -1, rootX + x, rootY + y, CurrentTime);
    XSync(display_, False);
    test::pumpEvents();
  }
  void button(bool press) {
    XTestFakeButtonEvent(display_, 1, press ? True : False, CurrentTime);
    XSync(display_, False);
    test::pumpEvents();
  }

 private:
  Display* display_;
};

TEST_F(HierarchicalLineItemsListWritesTest, ARealPressOnAHandleDragsItsRowWhichTheListKeepsUntilTheDragEnds) {
  auto list = showList({});
  window_.get_window()->raise();
  // The draggable row wraps the card, which is named after its item.
  LineItemDraggableRow* from = nullptr;
  for (Gtk::Widget* up = find("line_item_row_L1"); up && !from; up = up->get_parent()) {
    from = dynamic_cast<LineItemDraggableRow*>(up);
  }
  ASSERT_TRUE(from);
  DragHandle& handle = from->handle();
  bool began = false;
  bool ended = false;
  handle.signal_drag_begin().connect([&](const Glib::RefPtr<Gdk::DragContext>&) { began = true; });
  handle.signal_drag_end().connect([&](const Glib::RefPtr<Gdk::DragContext>&) { ended = true; });
  XPointer pointer;
  pointer.moveTo(handle, handle.get_allocated_width() / 2, handle.get_allocated_height() / 2);
  pointer.button(true);
  for (int step = 1; step <= 10; ++step) pointer.moveTo(handle, handle.get_allocated_width() / 2, 8 * step);
  ASSERT_TRUE(test::runLoopUntil([&] { return began; })) << "the press on the handle starts a GTK drag";
  EXPECT_TRUE(list->rowList().holds(*from));
  // A reload that changes the dragged item rebinds its row: the row takes another widget, the source keeps L1.
  std::string renamed = kHierarchicalLineItemsListWritesTree;
  renamed.replace(renamed.find("Skip bin"), 8, "Skip hire");
  list->setLineItems(test::itemsFrom(renamed));
  settle();
  const std::optional<std::size_t> row = list->rowIndexOf("L1");
  ASSERT_TRUE(row);
  EXPECT_NE(list->rowList().boundWidget(*row), from);
  ASSERT_FALSE(handle.inputs().items.empty());
  EXPECT_EQ(handle.inputs().items.front()->id.value_or(""), "L1");
  EXPECT_TRUE(from->get_visible()) << "the source stays realized while GTK drags from it";
  pointer.button(false);
  ASSERT_TRUE(test::runLoopUntil([&] { return ended; }));
  settle();
  EXPECT_FALSE(list->rowList().holds(*from)) << "recycled again once the drag ended";
}

TEST_F(HierarchicalLineItemsListWritesTest,
       ARealDragFromAHandleOntoTheLowerEdgeOfTheNextRowKeysItBetweenThatRowAndTheOneAfter) {
  auto list = showList({});
  window_.get_window()->raise();
  LineItemDraggableRow* from = draggableRowOf("L1");
  LineItemDraggableRow* onto = draggableRowOf("L2");
  ASSERT_TRUE(from && onto);
  DragHandle& handle = from->handle();
  Glib::RefPtr<Gdk::DragContext> drag;
  bool ended = false;
  handle.signal_drag_begin().connect([&](const Glib::RefPtr<Gdk::DragContext>& context) { drag = context; });
  handle.signal_drag_end().connect([&](const Glib::RefPtr<Gdk::DragContext>&) { ended = true; });
  XPointer pointer;
  const int x = handle.get_allocated_width() / 2;
  pointer.moveTo(handle, x, 12);
  pointer.button(true);
  for (int step = 1; step <= 4; ++step) pointer.moveTo(handle, x, 12 + 4 * step);
  ASSERT_TRUE(test::runLoopUntil([&] { return static_cast<bool>(drag); })) << "the press on the handle starts a drag";
  // Down to the lower band of L2, in small steps with the loop run between them, as a hand would.
  int fromX = 0;
  int fromY = 0;
  int toX = 0;
  int toY = 0;
  handle.translate_coordinates(window_, x, 28, fromX, fromY);
  onto->translate_coordinates(window_, onto->get_allocated_width() / 2, onto->get_allocated_height() - 6, toX, toY);
  for (int step = 1; step <= 20; ++step) {
    pointer.moveTo(window_, fromX + (toX - fromX) * step / 20, fromY + (toY - fromY) * step / 20);
  }
  // The source sends a position only after the last one was answered: a hand resting there still trembles.
  const auto over = [&] { return onto->dropIntent() == LineItemDropIntent::below; };
  for (int tremble = 0; tremble < 50 && !over(); ++tremble) {
    pointer.moveTo(window_, toX + tremble % 2, toY);
    (void)test::runLoopUntil(over, std::chrono::milliseconds(20));
  }
  ASSERT_TRUE(over()) << "the row under the pointer shows where the item goes";
  EXPECT_EQ(onto->look().line, LineItemDropPosition::below);
  EXPECT_TRUE(test::saveScreenshot(window_, "line_items_real_drag_insertion_below"));
  pointer.button(false);
  ASSERT_TRUE(test::runLoopUntil([&] { return ended && changed_ == 1; }));
  EXPECT_EQ(sent(), (Texts{R"(PUT /go-api/line-items/batch-edit [{"uid":"L1","orderKey":3500}])"}));
  EXPECT_FALSE(onto->dropIntent());
}
#endif

}  // namespace
}  // namespace tessarel::hierarchical_line_items_list_writes_test
