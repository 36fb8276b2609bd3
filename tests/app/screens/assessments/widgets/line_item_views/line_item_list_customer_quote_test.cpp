// The list's "Send to Customer" in a real window: the customer quote dialog over the ticked items, its requests
// against the fake backend on loopback, the toast and the owner's callback.

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>

#include "app/screens/assessments/widgets/line_item_views/hierarchical_line_items_list.h"
#include "platform/state/provider_container.h"
#include "tests/app/services/line_items/line_item_test_trees.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel::line_item_list_customer_quote_test {
namespace {

// Ticks a group in the list, picks Send to Customer from the bulk menu, fills in the quote dialog
// and saves the resulting email as a draft. The canned answers chain: the first returns a quote id
// that forms the path of the send request, and the compose dialog opens after that. At the end the
// owner's callback has run, the selection is cleared and the toast names what happened.
constexpr const char* kItems = R"([{"id":"A","lineItemType":"GROUP","name":"Roof","orderKey":1000,
  "childLineItems":[{"id":"a1","name":"Sheets","orderKey":1000},{"id":"a2","name":"Flashing","orderKey":2000}]}])";

class LineItemListCustomerQuoteTest : public test::QuoteDialogsTest {
 protected:
  // Finds the entry by widget name among the menu's children and activates it in code, so no
  // pointer event is needed. If the entry is missing, the failure is recorded here and the
  // caller's next check fails too.
  void chooseSendToCustomer(HierarchicalLineItemsList& list) {
    list.bulkBar().actionsButton().clicked();
    settle();
    // Read after the click and the settle, since the click is what brings the menu up.
    Gtk::Menu* menu = list.bulkBar().menu();
    ASSERT_NE(menu, nullptr);
    for (Gtk::Widget* child : menu->get_children()) {
      if (child->get_name() != "line_item_bulk_menu_send_to_customer") continue;
      // An open GTK menu holds an input grab, so it is closed before its entry opens a dialog.
      menu->popdown();
      static_cast<Gtk::MenuItem*>(child)->activate();
      settle();
      return;
    }
    ADD_FAILURE() << "no Send to Customer";
  }
};

TEST_F(LineItemListCustomerQuoteTest, SendToCustomerQuotesTheTickedItemsAndTellsTheOwner) {
  // The uid in this answer, cq-1, is the one in the send path registered on the next line.
  backend_.respond("POST", "/go-api/assessments/asm-1/customer-quotes", 200, R"({"uid":"cq-1"})");
  backend_.respond("POST", "/go-api/customer-quotes/cq-1/send", 200, R"({"link":"https://quotes.example/cq-1"})");
  answerMailbox();
  openWindow(1280, 900);
  bool told = false;
  auto* list = Gtk::make_managed<HierarchicalLineItemsList>(
      container_, "asm-1", HierarchicalLineItemsListOptions{.onSendToCustomer = [&told] { told = true; }});
  list->set_size_request(-1, 400);
  list->setLineItems(test::itemsFrom(kItems));
  static_cast<Gtk::Box*>(overlay_->get_child())->pack_start(*list, true, true);
  list->show_all();
  settle();
  // Ticking the group also takes in its children, so A, a1 and a2 make the 3 line items the dialog
  // reports.
  list->state().onCheckboxChanged("A", true);
  settle();
  chooseSendToCustomer(*list);
  ASSERT_NE(find("create_customer_quote_dialog"), nullptr);
  EXPECT_EQ(text("create_customer_quote_preselected_text"), "3 line items selected");
  test::findWidgetAs<Gtk::Entry>(*window_, "create_customer_quote_title")->set_text("Roof");
  test::findWidgetAs<Gtk::Entry>(*window_, "create_customer_quote_customer_name")->set_text("Jo");
  test::findWidgetAs<Gtk::Entry>(*window_, "create_customer_quote_customer_email")->set_text("jo@firm.com.au");
  press("create_customer_quote_continue");
  // The compose dialog appears only after the backend has answered, so the loop runs until it can
  // be found.
  test::runLoopUntil([this] { return find("mailbox_compose_dialog") != nullptr; });
  press("compose_save_draft");
  // Saving the draft finishes asynchronously, and the callback is the sign that the whole flow is
  // over. The selection and the toast are read only after it.
  test::runLoopUntil([&told] { return told; });
  EXPECT_TRUE(told);
  EXPECT_FALSE(list->state().hasSelection());
  EXPECT_EQ(text("toast_text"), "Quote created and email draft saved");
}

}  // namespace
}  // namespace tessarel::line_item_list_customer_quote_test
