// The project and finance hub as a signed-in user meets it against the development backend: its landing from the
// sidebar, reached from a quote, and the stand-alone module's sign-out.

#include <gtkmm/comboboxtext.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/scrolledwindow.h>
#include <gtkmm/togglebutton.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/auth_controller.h"
#include "app/widgets/navigation/sign_out.h"
#include "hub/app/cadix_routes.h"
#include "hub/providers/cadix_finance_project_providers.h"
#include "hub/screens/project/tabs/gantt_tab.h"
#include "hub/screens/project/tabs/gantt_timeline_view.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/chat/floating_chat_panel.h"
#include "shared/src/widgets/chat/state/global_chat_context.h"
#include "tests/app/routes/signed_in_window_fixture.h"
#include "tests/support/screen_pointer.h"

namespace tessarel::cadix_signed_in_test {
namespace {

using test::kBound;
using test::runLoopUntil;
using CadixSignedInTest = test::SignedInWindowTest;

// A label that isn't found reads as "", the same as a label with no text. A comparison with real
// text therefore fails cleanly while the widget is still missing, which lets callers poll this
// from inside runLoopUntil without a null check of their own.
std::string labelText(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "";
}

TEST_F(CadixSignedInTest, TheSidebarsCadixLandsOnThePortfolioWithTheSeededBadgesPickerAndOverrides) {
  show("/dashboard");
  // The sidebar item is named after "/cadix/today", but the hub is expected to settle on
  // "/cadix/projects". The test therefore waits for the address it ends at and not for the one in
  // the item's name.
  click("navigation_sidebar_item_/cadix/today");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects"; }, kBound)) << location();
  shown("cadix_rail_badge");
  // The pending count is read from the accessible name of the rail item, so this checks the text a
  // screen reader gets and not just the drawn badge.
  EXPECT_EQ(shown("cadix_rail_item_flow").get_accessible()->get_name(), "Task flow, 3 pending");
  EXPECT_EQ(labelText(shown("project_picker"), "project_picker_label"), "All projects");
  Gtk::Widget& overrides = shown("override_counter");
  // The counter keeps its number and its word in two labels; joining "2" and "overrides" with a
  // space checks both at once.
  EXPECT_EQ(labelText(overrides, "cadix_bar_counter_count") + " " + labelText(overrides, "cadix_bar_counter_label"),
            "2 overrides");
  shown("awaiting_counter");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_landing_signed_in_1450"));
}

// Under the labels of `root`, in tree order.
std::vector<std::string> labelsUnder(Gtk::Widget& root) {
  std::vector<std::string> texts;
  // The root itself may be the label, so it is tested before its children. Nothing here looks at
  // visibility: the text of a hidden label is returned too, and a label with no text adds an empty
  // string, which matters to callers that compare the whole list or count its entries.
  if (auto* label = dynamic_cast<Gtk::Label*>(&root)) texts.emplace_back(label->get_text());
  if (auto* container = dynamic_cast<Gtk::Container*>(&root)) {
    for (Gtk::Widget* child : container->get_children()) {
      // The recursive call returns a temporary list that lives until the loop ends, so its strings
      // can be moved out. A parent's texts come before its children's, and siblings keep the order
      // of get_children(), which is what lets callers use front() and fixed indexes.
      for (std::string& text : labelsUnder(*child)) texts.push_back(std::move(text));
    }
  }
  return texts;
}

TEST_F(CadixSignedInTest, TheFinanceModulesOverviewShowsTheSeededCashBucketsOverBudgetProjectsAndQueues) {
  show("/cadix/projects");
  press("cadix_module_finance");
  ASSERT_TRUE(runLoopUntil([&] { return location().starts_with("/cadix/finance"); }, kBound)) << location();
  // The address can change before the rail is redrawn, so the rail's header is waited for
  // separately. The overview item is pressed after that, when the rail already belongs to the
  // finance module.
  ASSERT_TRUE(runLoopUntil([&] { return labelText(shown("cadix_rail"), "cadix_rail_header") == "FINANCE"; }, kBound));
  press("cadix_rail_item_overview");
  // The module lands on its first section, the overview.
  ASSERT_TRUE(location() == "/cadix/finance" || location() == "/cadix/finance/overview") << location();
  shown("FinanceOverviewView");
  // Comparing with a one-element list also proves that the widget holds no second label; a search
  // for the text would miss an extra one.
  EXPECT_EQ(labelsUnder(shown("finance_bucket_count")), std::vector<std::string>{"12 monthly buckets"});
  shown("cash_datum_canvas");
  shown("finance_over_budget_prj-3001");
  shown("finance_over_budget_prj-3002");
  // The count arrives after the view is there, so it is polled until it reads "9".
  ASSERT_TRUE(runLoopUntil(
      [&] { return labelsUnder(shown("finance_awaiting_intercept_state")) == std::vector<std::string>{"9"}; }, kBound));
  EXPECT_EQ(labelsUnder(shown("finance_awaiting_invoices_state")), std::vector<std::string>{"11"});
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_finance_overview_signed_in"));
}

TEST_F(CadixSignedInTest, TheDemoProjectsScheduleShowsItsGanttWithBarsArrowsAndAWorkingLinkDrag) {
  show("/cadix/projects/prj-3001/schedule", false, 1280);
  // A dynamic_cast to a reference throws std::bad_cast on a wrong type, so there is no null to
  // check. The test then fails here and not at a later use of the tab.
  auto& tab = dynamic_cast<cadix::GanttTab&>(shown("GanttTab"));
  // The tab can exist before its timeline does, so the pointer is tested first on each turn. The
  // reference to the timeline is bound once the chart is mapped.
  ASSERT_TRUE(runLoopUntil([&] { return tab.timeline() && tab.timeline()->chart().get_mapped(); }, kBound));
  cadix::GanttTimelineView& timeline = *tab.timeline();
  // hitRect gives an optional that is empty for a name the chart has no area for. Waiting for one
  // bar shows that the chart has been laid out before its edges are counted and other rectangles
  // are read.
  ASSERT_TRUE(runLoopUntil([&] { return timeline.hitRect("gantt-bar-task-3001-pour-slab").has_value(); }, kBound));
  // The arrows are counted in the layout's data and not on the canvas, by the task they start
  // from. Two edges with the set-out task as fromId make the expected 2, wherever they end.
  const auto fans = std::count_if(timeline.layout().edges.begin(), timeline.layout().edges.end(),
                                  [](const cadix::GanttEdge& e) { return e.fromId == "task-3001-set-out-slab"; });
  EXPECT_EQ(fans, 2) << "the set-out task fans out to two";
  EXPECT_TRUE(timeline.hitRect("gantt-bar-ms-3001-1").has_value()) << "the milestone";
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_gantt_signed_in_1280"));

  // Hover the set-out bar, then drag its link handle onto the frame order (already waiting for it).
  const Gdk::Rectangle from = *timeline.hitRect("gantt-bar-task-3001-set-out-slab");
  // The rows are at their natural height inside the section's scroll: bring the deck tasks into view.
  Gtk::Widget* outer = timeline.get_parent();
  while (outer && !dynamic_cast<Gtk::ScrolledWindow*>(outer)) outer = outer->get_parent();
  // The walk up the parents ends at the nearest scrolled window or at null. This check has to come
  // before the static_cast below, which relies on the loop having stopped at a
  // Gtk::ScrolledWindow.
  ASSERT_NE(outer, nullptr);
  auto* scroll = static_cast<Gtk::ScrolledWindow*>(outer);
  int inX = 0, inY = 0;
  // Hit rectangles are in the chart's own coordinates, while the scroll position is counted over
  // the scrolled content. The bar's y is therefore translated into the scrolled window's child
  // before it is used as an offset.
  ASSERT_TRUE(timeline.chart().translate_coordinates(*scroll->get_child(), 0, from.get_y(), inX, inY));
  // Subtracting 150 leaves the bar about 150 pixels below the top of the view, with room for the
  // rows above it. For a bar at 600 the scroll goes to 450; the adjustment itself clamps a value
  // outside its range.
  scroll->get_vadjustment()->set_value(inY - 150);
  // The pointer is placed by the chart's position on screen, so the scrolled frame has to be
  // painted first. Each try waits up to 200 ms, and the outer loop repeats it until kBound is used
  // up.
  ASSERT_TRUE(
      runLoopUntil([&] { return test::waitForPaintedFrame(*window_, std::chrono::milliseconds(200)); }, kBound));
  ASSERT_TRUE(test::moveOnScreen(timeline.chart(), from.get_x() + from.get_width() / 2, from.get_y() + 11));
  // The link handle is looked for after the pointer has come to rest on the bar, since hovering is
  // what brings it out. Its rectangle is read once this wait has succeeded.
  ASSERT_TRUE(
      runLoopUntil([&] { return timeline.hitRect("gantt-link-handle-task-3001-set-out-slab").has_value(); }, kBound));
  const Gdk::Rectangle handle = *timeline.hitRect("gantt-link-handle-task-3001-set-out-slab");
  const Gdk::Rectangle onto = *timeline.hitRect("gantt-bar-task-3001-order-frame");
  ASSERT_TRUE(test::holdOnScreen(timeline.chart(), handle.get_x() + 8, handle.get_y() + 8));
  // The drag moves in eight small steps so that the chart sees motion between press and release.
  // Multiplying before dividing keeps the fractions: over a distance of 100, step 3 gives 300 / 8
  // = 37, whereas 3 / 8 taken first would be 0. Step 8 ends at onto's x + 8 and y + 11, inside the
  // target bar.
  for (int step = 1; step <= 8; ++step) {
    ASSERT_TRUE(test::moveOnScreen(timeline.chart(), handle.get_x() + 8 + (onto.get_x() - handle.get_x()) * step / 8,
                                   handle.get_y() + 8 + (onto.get_y() + 3 - handle.get_y()) * step / 8));
  }
  ASSERT_TRUE(test::releaseOnScreen(timeline.chart(), onto.get_x() + 4, onto.get_y() + 11));
  // The two tasks are linked already, so the drop must be answered with a message. The snackbar
  // also proves that the drop reached the target bar.
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*window_, "gantt_snackbar") != nullptr; }, kBound));
  EXPECT_EQ(labelText(*window_, "gantt_snackbar_text"), "Already linked");

  // A label opens its issue's page.
  const std::string first = timeline.layout().outline.rows.front()->id.value_or("");
  // The click below aims at a fixed point near the top of the gutter, 60 across and 19 down. That
  // point is on the first row, and it has to be scrolled back into view and painted before a real
  // pointer can hit it.
  scroll->get_vadjustment()->set_value(0);
  ASSERT_TRUE(
      runLoopUntil([&] { return test::waitForPaintedFrame(*window_, std::chrono::milliseconds(200)); }, kBound));
  ASSERT_TRUE(test::clickOnScreen(timeline.gutter(), 60, 19));
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects/prj-3001/issues/" + first; }, kBound))
      << location();
}

TEST_F(CadixSignedInTest, TheDemoProjectsScheduleGanttAt700PxShowsTheLegendOnlyWhenItHasTheRoom) {
  show("/cadix/projects/prj-3001/schedule", false, 700);
  auto& tab = dynamic_cast<cadix::GanttTab&>(shown("GanttTab"));
  ASSERT_TRUE(runLoopUntil([&] { return tab.timeline() && tab.timeline()->chart().get_mapped(); }, kBound));
  // Pending events are run first so that a late resize or a change in the legend's visibility has
  // been handled before the width is read.
  test::runPendingEvents();
  const int width = tab.timeline()->get_allocated_width();
  // The expectation follows the timeline's own width and not the window's 700, because the sidebar
  // and padding take their share and a minimum size can widen the window. A width of 700 expects a
  // hidden legend, and 720 is the first that expects it shown.
  EXPECT_EQ(test::findWidgetByName(*window_, "gantt_legend")->get_visible(), width >= 720) << width;
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_gantt_signed_in_700"));
}

TEST_F(CadixSignedInTest, TheDemoProjectsInvoicesSectionShowsTheSeededMoney) {
  show("/cadix/projects/prj-3001/invoices");
  shown("ProjectInvoicesView");
  ASSERT_TRUE(
      runLoopUntil([&] { return test::findWidgetByName(*window_, "invoice_row_inv-3001-s9") != nullptr; }, kBound));
  // The row has several labels, so the word is searched for among them and its position is left
  // open.
  const std::vector<std::string> unnumbered = labelsUnder(shown("invoice_row_inv-3001-s9"));
  EXPECT_NE(std::find(unnumbered.begin(), unnumbered.end(), "Unnumbered"), unnumbered.end());
  ASSERT_TRUE(
      runLoopUntil([&] { return test::findWidgetByName(*window_, "ledger_row_ledger-3001-qbo") != nullptr; }, kBound));
  shown("retention_row_ret-3001-3");
  // The absence is checked after a sibling retention row has been shown. Before the list was
  // filled, this row would be missing for any reason and the check would prove nothing.
  EXPECT_EQ(test::findWidgetByName(*window_, "retention_row_ret-3001-5"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_invoices_signed_in"));
}

TEST_F(CadixSignedInTest, TheDemoProjectsScheduleShowsTheSeededProgrammeAndAProposal) {
  show("/cadix/projects/prj-3001/schedule");
  shown("ScheduleView");
  // The strip's figures come with the loaded schedule, so the label itself is waited for. The two
  // texts are compared in full once it is there.
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*window_, "schedule_baselined") != nullptr; }, kBound));
  EXPECT_EQ(labelText(shown("schedule_strip"), "schedule_baselined"), "3/5 activities baselined");
  EXPECT_EQ(labelText(shown("schedule_strip"), "schedule_critical"), "4 critical activities");
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*window_, "resequence_title") != nullptr; }, kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_schedule_signed_in"));
}

// The item of an open pop-up menu, picked as a click does: the menu closes, then the item acts.
bool pickMenuItem(const std::string& name) {
  Gtk::Widget* item = nullptr;
  const bool shown = runLoopUntil(
      [&] {
        // A pop-up menu lives in a toplevel window of its own and is not found under window_, so
        // all toplevels are searched. The first match is kept, and later windows are not searched
        // once item is set.
        for (Gtk::Window* toplevel : Gtk::Window::list_toplevels()) {
          if (!item) item = test::findWidgetByName(*toplevel, name);
        }
        return item != nullptr;
      },
      kBound);
  // If the wait ran out, item is still null, and the test of shown keeps it from being
  // dereferenced. An item of that name outside a menu gives null here as well, so both cases end
  // in false and the caller's ASSERT_TRUE reports them.
  auto* menu = shown ? dynamic_cast<Gtk::Menu*>(item->get_parent()) : nullptr;
  if (!menu) return false;
  menu->popdown();
  static_cast<Gtk::MenuItem*>(item)->activate();
  return true;
}

TEST_F(CadixSignedInTest, TheInvoicesInQueueShowsTheSeededInvoicesAndFilingMovesTheMailboxCapture) {
  show("/cadix/finance/invoices");
  shown("InvoicesInView");
  EXPECT_EQ(labelsUnder(shown("ap_match_chips_inv-mail-1")).front(), "UNASSIGNED");
  const std::vector<std::string> under = labelsUnder(shown("ap_match_chips_inv-3002-s4"));
  // The size is asserted and not just expected, because the indexes 1 to 3 below would read past
  // the end of a shorter list.
  ASSERT_EQ(under.size(), 4u);
  EXPECT_EQ(under[1], "PO linked");
  // The start and the end of the text are checked and the middle is left open, so the formatting
  // between "VARIANCE " and the amount may change without breaking the test.
  EXPECT_TRUE(under[2].starts_with("VARIANCE ") && under[2].ends_with("$-300.00")) << under[2];
  EXPECT_EQ(under[3], "RECEIVED");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_invoices_in_signed_in"));
  press("ap_match_file_inv-mail-1");
  ASSERT_TRUE(pickMenuItem("ap_match_file_to_prj-3002"));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // The chips are looked up again on each turn, since filing can rebuild the row and leave
        // an earlier pointer dangling. A moment without the row counts as not yet done. The first
        // label is the sign of success: "UNASSIGNED" gives way to the project's id.
        Gtk::Widget* chips = find("ap_match_chips_inv-mail-1");
        return chips && labelsUnder(*chips).front() == "prj-3002";
      },
      kBound));
}

TEST_F(CadixSignedInTest, TheDemoApprovesTheSeededUsdInvoiceAndIsToldWhyTheOthersAreNotItsToDecide) {
  show("/cadix/finance/invoices");
  press("ap_match_open_inv-3001-s11");
  shown("approval_rail");
  // The rail can be there before its button has a size. Waiting until the button is laid out gives
  // its text and the press below something to work on.
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("cadix_gesture_primary"); }, kBound));
  const std::vector<std::string> approve = labelsUnder(shown("cadix_gesture_primary"));
  EXPECT_EQ(approve.front(), "Approve \u2014 posts $7,500.00 as actual cost");
  press("cadix_gesture_primary");
  ASSERT_TRUE(runLoopUntil([&] { return laidOut("approval_rail_posted"); }, kBound));
  click("invoice_inspector_supplier");
  shown("ContactInspectorBody");
  shown("contact_inspector_chips");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_approval_posted_contact_signed_in"));

  // The address alone opens the inspector: after "invoice:" come the invoice's id and then its
  // project's id. A task's entry has the reverse order, project first, so the two are not
  // interchangeable.
  container_.read(authRouterProvider)->go("/cadix/finance/invoices?inspect=invoice:inv-3002-s2:prj-3002");
  ASSERT_TRUE(runLoopUntil(
      [&] { return labelText(*window_, "approval_rail_blocked_reason") == "This step is for Manager."; }, kBound));
  // The first refusal was about the user's role, and this one is about who raised the invoice.
  // Waiting for the exact sentence also makes sure that the rail has moved on from the previous
  // invoice's reason.
  container_.read(authRouterProvider)->go("/cadix/finance/invoices?inspect=invoice:inv-3001-s3:prj-3001");
  ASSERT_TRUE(runLoopUntil(
      [&] {
        return labelText(*window_, "approval_rail_blocked_reason") ==
               "You raised this invoice, so someone else has to approve it.";
      },
      kBound));
  container_.read(authRouterProvider)->go("/cadix/finance/intercept");
  shown("approval_route_route-3001-usd");
  shown("finance_intercept_locked_supplier_payment");
}

TEST_F(CadixSignedInTest, TheDemoProjectsNewPurchaseOrderSavesAndShowsInItsRegister) {
  show("/cadix/projects/prj-3001/invoices");
  press("purchase_orders_new");
  shown("purchase_order_form");
  // The first line's budget box appears after the form itself. The fields are filled once it is
  // there.
  ASSERT_TRUE(runLoopUntil([&] { return find("finance_line_budget_0") != nullptr; }, kBound));
  findAs<Gtk::Entry>("po_reference_field")->set_text("PO-3001-900");
  findAs<Gtk::Entry>("po_supplier_field")->set_text("Free Text Ltd");
  // The choice is made by the row's id and not by its text. GTK selects nothing when no row has
  // that id, so the budget list must already contain the task.
  findAs<Gtk::ComboBoxText>("finance_line_budget_0")->set_active_id("task-3001-roof");
  findAs<Gtk::Entry>("finance_line_unit_price_0")->set_text("120.50");
  press("finance_form_save");
  // The form closing is one half of the proof; the register showing the new reference is the
  // other. They are waited for one after the other because the card may be refreshed later than
  // the form is closed.
  ASSERT_TRUE(runLoopUntil([&] { return find("purchase_order_form") == nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        const std::vector<std::string> texts = labelsUnder(shown("purchase_orders_card"));
        return std::find(texts.begin(), texts.end(), "PO-3001-900") != texts.end();
      },
      kBound));
}

TEST_F(CadixSignedInTest, TheDemoProjectsOrderEditAndPaymentSaveAndShow) {
  show("/cadix/projects/prj-3001/invoices");
  click("po_edit_po-3001-1");
  shown("purchase_order_form");
  findAs<Gtk::Entry>("po_reference_field")->set_text("PO-3001-001-R");
  press("finance_form_save");
  ASSERT_TRUE(runLoopUntil([&] { return find("purchase_order_form") == nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        const std::vector<std::string> texts = labelsUnder(shown("purchase_orders_card"));
        return std::find(texts.begin(), texts.end(), "PO-3001-001-R") != texts.end();
      },
      kBound));

  // The count is taken from the completed future before the form is opened, so the seed may hold
  // any number of payments. Read later, it could already include the new one, and the wait for
  // before + 1 would never be met.
  const std::size_t before =
      test::runUntilComplete(container_.future(cadix::cadixFinancePaymentsProvider("prj-3001")), kBound).size();
  press("invoices_record_payment");
  shown("payment_form");
  // The first seeded invoice is paid in full, so no amount is accepted on it.
  findAs<Gtk::ComboBoxText>("payment_invoice_field")->set_active_id("inv-3001-s2");
  findAs<Gtk::Entry>("payment_amount_field")->set_text("0.01");
  press("finance_form_save");
  ASSERT_TRUE(runLoopUntil([&] { return find("payment_form") == nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        const auto& payments = container_.read(cadix::cadixFinancePaymentsProvider("prj-3001"));
        // A provider can still hold its old list while it reloads, so the list counts when it is
        // no longer loading. With 4 payments before, the wait ends at exactly 5; a payment saved
        // twice would give 6 and fail.
        return payments.value() && !payments.isLoading() && payments.value()->size() == before + 1;
      },
      kBound))
      << "the recorded payment is in the project's payments";
}

TEST_F(CadixSignedInTest, TheAcceptedQuotesViewProjectOpensItsProjectInTheHub) {
  show("/assessments/asm-1002");
  click("assessment_header_tab_customer_quotes");
  click("customer_quote_row_cq-1002-1");
  auto* name = dynamic_cast<Gtk::Label*>(&shown("customer_quote_project_name"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->get_text(), "Bathroom leak repair — Unit 3/27 Marine Parade");
  click("customer_quote_view_project");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects/prj-1002"; }, kBound)) << location();
  shown("cadix_shell");
  shown("cadix_rail");
  shown("ProjectTab");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_project_from_quote"));
}

TEST_F(CadixSignedInTest, StandAloneTheRailsSignOutLeavesTheIdentityClientThenTheControllerThenGoesToLogin) {
  // The hub's routes go into a router of their own here, without the application's shell. With
  // embedded set to false the configuration brings its own sign-out, which hands the widget and
  // the container on to signOutFrom.
  platform::RouterConfig config;
  auto mount = std::make_shared<const cadix::CadixConfig>(
      cadix::CadixConfig{.basePath = "/cadix",
                         .embedded = false,
                         .signOut = [](Gtk::Widget& context, platform::ProviderContainer& container) {
                           signOutFrom(context, container);
                         }});
  for (platform::Route& route : cadix::buildCadixRoutes(mount, container_))
    config.routes.emplace_back(std::move(route));
  // The configuration is moved into the router, so every route must be added before this line and
  // config must not be used after it.
  const std::shared_ptr<platform::Router> router = platform::Router::create(std::move(config));
  router->start("/cadix/projects");
  window_ = std::make_unique<Gtk::Window>();
  window_->set_default_size(1400, 900);
  window_->add(*Gtk::make_managed<platform::RouterView>(router));
  window_->show_all();

  // The list is declared before the subscription because the callback keeps a reference to it.
  // Locals are destroyed in reverse order, so the list outlives the subscription.
  std::vector<std::string> steps;
  const platform::ProviderSubscription watch =
      container_.listen(authControllerProvider, [&steps](const platform::AsyncValue<std::shared_ptr<User>>*,
                                                         const platform::AsyncValue<std::shared_ptr<User>>& next) {
        // A state that has a value, with a null user in it, means signed out; states without a
        // value, such as loading, are passed over. The identity client is asked at that very
        // moment, since after the sign-out both would be out and their order could no longer be
        // told.
        if (next.hasValue() && !*next.value()) {
          const bool identityOut = !CloudClients::instance().identity()->isSignedIn();
          steps.push_back(identityOut ? "controller after the identity client" : "controller first");
        }
      });
  click("sign_out_button");
  // The location is asked of this test's own router. The fixture's location() serves the tests
  // that run in the application's window.
  ASSERT_TRUE(runLoopUntil([&] { return router->location() == "/login"; }, kBound)) << router->location();
  // One entry proves two things: the identity client was out before the controller reported it,
  // and the controller reported it a single time.
  EXPECT_EQ(steps, std::vector<std::string>{"controller after the identity client"});
  EXPECT_FALSE(CloudClients::instance().identity()->isSignedIn());
  EXPECT_EQ(container_.notifier(authControllerProvider).currentUser(), nullptr);
  shown("LoginScreen");
}

TEST_F(CadixSignedInTest, ASeededProjectsTaskFlowSwitchesModesAddsATaskAndShowsTheProjectsChat) {
  show("/dashboard");
  click("navigation_sidebar_item_/cadix/today");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects"; }, kBound)) << location();
  window_->resize(1280, 1000);
  // A resize is a request that the window manager answers later, so the width is polled before
  // anything that depends on the layout is clicked.
  ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == 1280; }, kBound));
  click("cadix_rail_item_flow");
  // With no project chosen, "-" stands in the address where a project's id would be. Picking a
  // project below replaces that part and leaves "/flow" as it is.
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects/-/flow"; }, kBound)) << location();
  EXPECT_EQ(labelText(shown("ProjectTab"), "cadix_view_frame_lede"),
            "Open a project to work in this section, or use All projects scopes where supported.");
  EXPECT_TRUE(test::saveScreenshot(*window_, "project_tab_portfolio_flow_signed_in_1280"));

  // The project picker keeps the section.
  click("project_picker");
  // The picker's menu is a window of its own, attached to the picker.
  GList* attached = gtk_menu_get_for_attach_widget(shown("project_picker").gobj());
  Gtk::Menu* menu = attached ? Glib::wrap(GTK_MENU(attached->data)) : nullptr;
  ASSERT_NE(menu, nullptr);
  auto* entry = test::findWidgetAs<Gtk::MenuItem>(*menu, "project_picker_entry_prj-3001");
  ASSERT_NE(entry, nullptr);
  // The geometry checks below need real sizes. An entry that is not yet mapped, or has no height,
  // would pass the check against the menu's edge without proving anything.
  ASSERT_TRUE(runLoopUntil([&] { return entry->get_mapped() && entry->get_allocated_height() > 0; }, kBound));
  {
    // It opens below the picker, and its entries lie inside its own window, not past its edge.
    int pickerX = 0;
    int pickerY = 0;
    shown("project_picker").get_window()->get_origin(pickerX, pickerY);
    const Gtk::Allocation picker = shown("project_picker").get_allocation();
    int menuX = 0;
    int menuY = 0;
    menu->get_toplevel()->get_window()->get_origin(menuX, menuY);
    // The picker's bottom is its window's origin plus its place in that window plus its height,
    // with 2 pixels of tolerance. For an origin of 100, a y of 50 and a height of 30 the bottom is
    // 180, and the menu may start at 178 or lower.
    EXPECT_GE(menuY, pickerY + picker.get_y() + picker.get_height() - 2) << "below the picker";
    int entryX = 0;
    int entryY = 0;
    // The entry's top is translated into the menu's toplevel so that its bottom edge and the
    // window's height are measured from the same origin.
    ASSERT_TRUE(entry->translate_coordinates(*menu->get_toplevel(), 0, 0, entryX, entryY));
    EXPECT_LE(entryY + entry->get_allocated_height(), menu->get_toplevel()->get_allocated_height())
        << "the entry is inside the menu's window";
  }
  entry->activate();
  menu->popdown();
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects/prj-3001/flow"; }, kBound)) << location();
  // The project's own page lies under its section's page and shows the location's section too.
  const auto flowView = [this]() -> Gtk::Widget& {
    Gtk::Widget* view = nullptr;
    // EXPECT_TRUE is used because the ASSERT macros return without a value, which a lambda that
    // returns a reference cannot do. The throw then ends the test, as there is no widget to refer
    // to. The view is looked up on each call, so callers don't hold on to one that a rebuild has
    // replaced.
    EXPECT_TRUE(
        runLoopUntil([&] { return (view = test::findMappedWidgetByName(*window_, "FlowView")) != nullptr; }, kBound));
    if (!view) throw std::runtime_error("FlowView");
    return *view;
  };
  Gtk::Widget& flow = flowView();
  EXPECT_EQ(labelText(flow, "cadix_view_frame_eyebrow"), "SECTION 02 \u2014 TASK FLOW");
  EXPECT_EQ(labelText(flow, "cadix_view_frame_title"), "The whole job, in sequence");
  // The mode control's segments by their names, in the order of their labels.
  const struct {
    const char* segment;
    const char* label;
  } modes[] = {{"cadix_segment_1", "Board"}, {"cadix_segment_2", "List"}, {"cadix_segment_0", "Flow"}};
  // Flow comes last on purpose of the order: the loop leaves the control in that mode, in which
  // the screenshots and the adding of a task below are made. Each turn waits for its tab before
  // the next segment is clicked.
  for (const auto& mode : modes) {
    auto* segment = dynamic_cast<Gtk::ToggleButton*>(test::findMappedWidgetByName(flowView(), mode.segment));
    ASSERT_NE(segment, nullptr) << mode.segment;
    EXPECT_EQ(segment->get_label(), mode.label);
    ASSERT_TRUE(test::clickInWindow(*segment)) << mode.label;
    // Each mode shows its tab: the board's columns, the list, the flow's timeline.
    ASSERT_TRUE(runLoopUntil(
        [&] {
          // The string_view makes == compare the characters; two const char pointers would be
          // compared by address.
          const std::string_view label(mode.label);
          return label == "List"    ? test::findMappedWidgetByName(flowView(), "ListTab") != nullptr
                 : label == "Board" ? test::findMappedWidgetByName(flowView(), "board_column_Review") != nullptr
                                    : test::findMappedWidgetByName(flowView(), "flow_timeline") != nullptr;
        },
        kBound))
        << mode.label;
  }

  // The chat shows the project from 768 on, in the application's own shell.
  const auto chat = [this] { return container_.read(globalChatContextProvider); };
  // The chat's context may be empty at first, so it is tested before its fields are read. Once
  // this wait has passed, the checks below read the fields directly.
  ASSERT_TRUE(runLoopUntil([&] { return chat() && chat()->active; }, kBound));
  EXPECT_EQ(chat()->sessionKey, "prj-3001");
  EXPECT_TRUE(chat()->shellHosted);
  // The cast is made on the pointer, so a widget of another type gives null and a plain failure on
  // the next line, where a cast to a reference would throw.
  auto* panel = dynamic_cast<FloatingChatPanel*>(&shown("shell_chat_panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->shownByHost());
  EXPECT_TRUE(test::saveScreenshot(*window_, "project_tab_flow_signed_in_1280"));
  ThemeStyleProvider::applyToScreen(ThemeInputs{.brightness = Brightness::dark});
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "project_tab_flow_signed_in_1280_dark"));
  // The theme applies to the whole screen and not to this window alone. Setting the default inputs
  // again keeps the dark theme from leaking into the steps and tests that follow.
  ThemeStyleProvider::applyToScreen(ThemeInputs{});

  Gtk::Widget* add = test::findMappedWidgetByName(flowView(), "flow_add_task");
  ASSERT_NE(add, nullptr);
  ASSERT_TRUE(test::clickInWindow(*add));
  ASSERT_TRUE(
      runLoopUntil([&] { return location() == "/cadix/projects/prj-3001/flow?sheet=capture:prj-3001"; }, kBound))
      << location();
}

// Laid out at 1280 first, as a user's window is before it is narrowed.
TEST_F(CadixSignedInTest, AProjectsTaskFlowGivesTheChatBackBelow768) {
  show("/cadix/projects/prj-3001/flow", false, 1280);
  ASSERT_TRUE(runLoopUntil([&] { return test::findMappedWidgetByName(*window_, "FlowView") != nullptr; }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  // 768 is the narrowest width at which the project still holds the chat, and 767 below is the
  // first at which it doesn't. Testing both sides by one pixel catches a comparison that is off by
  // one.
  window_->resize(768, 1000);
  ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == 768; }, kBound))
      << "the window is held at " << window_->get_allocated_width();
  const auto chat = [this] { return container_.read(globalChatContextProvider); };
  ASSERT_TRUE(runLoopUntil([&] { return chat() && chat()->active; }, kBound));
  EXPECT_EQ(chat()->sessionKey, "prj-3001");
  auto* panel = dynamic_cast<FloatingChatPanel*>(&shown("shell_chat_panel"));
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->shownByHost());
  window_->resize(767, 1000);
  ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == 767; }, kBound));
  // Losing the context and the shell hiding its panel are two steps, so each has its own wait.
  ASSERT_TRUE(runLoopUntil([&] { return !chat()->active; }, kBound));
  ASSERT_TRUE(runLoopUntil([&] { return !panel->shownByHost(); }, kBound));
  EXPECT_EQ(find("global_chat_panel"), nullptr);
  window_->resize(700, 1000);
  ASSERT_TRUE(runLoopUntil([&] { return window_->get_allocated_width() == 700; }, kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "project_tab_flow_signed_in_700"));
}

TEST_F(CadixSignedInTest, AnotherBranchOfTheApplicationTakesTheChatFromTheProjectTab) {
  show("/cadix/projects/prj-3001/flow");
  const auto chat = [this] { return container_.read(globalChatContextProvider); };
  ASSERT_TRUE(runLoopUntil([&] { return chat() && chat()->active && chat()->sessionKey == "prj-3001"; }, kBound));
  click("navigation_sidebar_item_/dashboard");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/dashboard"; }, kBound)) << location();
  // Either outcome counts as letting go: the chat is inactive, or it is active for another
  // session. The test doesn't fix what the dashboard does with it.
  ASSERT_TRUE(runLoopUntil([&] { return !chat()->active || chat()->sessionKey != "prj-3001"; }, kBound));
  // find also returns a widget that is in the tree but not on screen, while findMappedWidgetByName
  // wants it mapped. Together the two lines say that the project's page is kept alive but hidden.
  EXPECT_NE(find("ProjectTab"), nullptr) << "the hub's branch keeps its page";
  EXPECT_EQ(test::findMappedWidgetByName(*window_, "ProjectTab"), nullptr);
}

TEST_F(CadixSignedInTest, TheEmptySeededProjectOpensItsTaskFlow) {
  show("/cadix/projects/prj-3004/flow", false, 1280);
  ASSERT_TRUE(runLoopUntil([&] { return test::findMappedWidgetByName(*window_, "FlowView") != nullptr; }, kBound));
  ASSERT_TRUE(
      runLoopUntil([&] { return test::findMappedWidgetByName(*window_, "flow_timeline_empty") != nullptr; }, kBound));
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // A project without tasks must still take over the chat, so the session key is compared
        // with this project's id and being active is not enough.
        const auto& chat = container_.read(globalChatContextProvider);
        return chat && chat->active && chat->sessionKey == "prj-3004";
      },
      kBound));
}

TEST_F(CadixSignedInTest, TheStormRepairsProgrammePaneOpensFromTheAddressAndFromTheOverviewsButton) {
  show("/cadix/projects/prj-3001?pane=programme:prj-3001", false, 1450);
  Gtk::Widget& pane = shown("ProgrammeContextPaneBody");
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // The pane is there before its data. A filled completion date shows that the programme has
        // loaded, and the title and the slip are read after that.
        auto* field = test::findWidgetAs<Gtk::Entry>(pane, "programme_contract_completion_date");
        return field && !std::string(field->get_text()).empty();
      },
      kBound));
  EXPECT_EQ(labelText(pane, "programme_title"), "Storm repairs \u2014 14 Kurrajong St, North Parramatta");
  EXPECT_EQ(labelText(shown("overview_datum_chip"), "cadix_chip_label"), "+7 DAYS SLIP");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_programme_pane_signed_in_1450"));
  click("programme_cancel");
  // Cancelling removes the pane from the address and leaves the project's page. The button below
  // must bring back exactly the address the test started from, so both ways in share one state.
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects/prj-3001"; }, kBound)) << location();
  click("overview_edit_programme");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects/prj-3001?pane=programme:prj-3001"; }, kBound))
      << location();
  shown("ProgrammeContextPaneBody");
}

TEST_F(CadixSignedInTest, TheRailsInterceptEntryShowsTheSeededProjectsDialsHoldPointsAndOverrides) {
  show("/cadix/projects/prj-3001/flow", false, 1280);
  ASSERT_TRUE(runLoopUntil([&] { return test::findMappedWidgetByName(*window_, "FlowView") != nullptr; }, kBound));
  click("cadix_rail_item_intercept");
  ASSERT_TRUE(runLoopUntil([&] { return location() == "/cadix/projects/prj-3001/intercept"; }, kBound)) << location();
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // The three parts may load at different times, so the wait ends when a hold point, a dial
        // and an override are all mapped together.
        return test::findMappedWidgetByName(*window_, "hold_point_hp-3001-1") &&
               test::findMappedWidgetByName(*window_, "automation_dial_supplier_payment") &&
               test::findMappedWidgetByName(*window_, "override_ovr-3001-1");
      },
      kBound));
  // The project's own page lies under its section's page, with a tab of its own.
  Gtk::Widget* section = test::findMappedWidgetByName(*window_, "ProjectInterceptSettingsView");
  ASSERT_NE(section, nullptr);
  // The texts are gathered under the mapped section alone, so an equal text on the page lying
  // beneath it can't satisfy the check.
  const std::vector<std::string> texts = labelsUnder(*section);
  EXPECT_NE(std::find(texts.begin(), texts.end(), "2 ACTIVE"), texts.end());
  EXPECT_NE(test::findMappedWidgetByName(*section, "automation_limit_invoice_match"), nullptr);
  EXPECT_TRUE(test::saveScreenshot(*window_, "intercept_signed_in_1280"));
}

// The inspector's deep link on the seeded warehouse extension, then its upstream row, which opens the task it waits on.
TEST_F(CadixSignedInTest, TheTaskPanelsDeepLinkShowsTheSeededTaskAndItsLinksOpenTheTasksTheyName) {
  show("/cadix/projects/prj-3003/flow?inspect=task:prj-3003:task-3003-tie", false, 1280);
  EXPECT_EQ(labelText(shown("task_inspector_upstream_row_task-3003-rebar"),
                      "task_inspector_upstream_row_task-3003-rebar_label"),
            "Order reinforcing steel");
  ASSERT_TRUE(runLoopUntil(
      [&] {
        // The name field is checked for its text and not just for its presence, because it can be
        // shown before the task has been read.
        auto* name = findAs<Gtk::Entry>("task_inspector_name");
        return name && name->get_text() == "Tie slab reinforcement";
      },
      kBound));
  ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  EXPECT_TRUE(test::saveScreenshot(*window_, "task_inspector_signed_in_1280"));
  click("task_inspector_upstream_row_task-3003-rebar");
  ASSERT_TRUE(runLoopUntil(
      [&] { return location().ends_with("inspect=task:prj-3003:task-3003-tie,task:prj-3003:task-3003-rebar"); },
      kBound))
      << location();
  // The relation is now seen from the other side: the tie task waits on the steel order, so it is
  // listed downstream here, and the grid task is what the order itself waits on.
  shown("task_inspector_downstream_row_task-3003-tie");
  shown("task_inspector_upstream_row_task-3003-grid");
}

TEST_F(CadixSignedInTest, TheFinanceCashProjectsAndIntakeSectionsReadAndWriteTheSeed) {
  show("/cadix/finance/cash", false, 1280);
  shown("ar_bucket_no_due_date");
  const std::vector<std::string> late = labelsUnder(shown("ar_row_inv-3003-c3"));
  EXPECT_NE(std::find(late.begin(), late.end(), "31\u201360"), late.end());
  const std::vector<std::string> scheduled = labelsUnder(shown("ar_row_inv-3003-c9"));
  EXPECT_NE(std::find(scheduled.begin(), scheduled.end(), "1\u201330"), scheduled.end());
  // Two other rows of the same project have been shown by now, so the missing row is left out by
  // the list and not merely late.
  EXPECT_EQ(find("ar_row_inv-3003-c8"), nullptr) << "cancelled";
  shown("payables_card");
  click("payment_row_pay-3001-3");
  shown("payment_detail");
  click("payment_delete_pay-3003-12");
  press("cadix_confirm_action_confirm");
  ASSERT_TRUE(runLoopUntil([&] { return find("payment_row_pay-3003-12") == nullptr; }, kBound));
  // The neighbouring payment must still be there, which rules out that the deleted row vanished
  // because the whole list was empty or reloading.
  shown("payment_row_pay-3003-11");

  container_.read(authRouterProvider)->go("/cadix/finance/projects");
  Gtk::Widget& warehouse = shown("project_finance_prj-3003");
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(warehouse, "margin_readouts") != nullptr; }, kBound));
  // The segment is searched for inside this project's card, since segment names are numbered and
  // repeat from one control to the next. It is read without a click before it, so this checks the
  // card's initial choice.
  auto* costSchedule = test::findWidgetAs<Gtk::ToggleButton>(warehouse, "cadix_segment_3");
  ASSERT_NE(costSchedule, nullptr);
  EXPECT_TRUE(costSchedule->get_active());

  container_.read(authRouterProvider)->go("/cadix/finance/intake");
  Gtk::Widget& card = shown("intake_card_prop-3002-quantity");
  EXPECT_EQ(find("intake_card_prop-3001-gutter"), nullptr) << "blocked";
  shown("intake_card_prop-3001-plaster");
  // The name cadix_gesture_primary is shared with other gestures, such as the approval rail's, so
  // the button is taken from this card and not from the window.
  auto* approve = test::findWidgetAs<Gtk::Button>(card, "cadix_gesture_primary");
  ASSERT_NE(approve, nullptr);
  approve->clicked();
  shown("intake_decided_prop-3002-quantity");
  press("intake_decided_undo");
  // Undo has to do both things: remove the decided mark and bring the card back. The card is found
  // anew, because the one referred to above may have been destroyed when it was decided.
  ASSERT_TRUE(runLoopUntil(
      [&] { return find("intake_decided_prop-3002-quantity") == nullptr && find("intake_card_prop-3002-quantity"); },
      kBound));
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_finance_intake_signed_in_1280"));
}

TEST_F(CadixSignedInTest, TheDemoProjectsIssuePageShowsItsSeededCustomFields) {
  show("/cadix/projects/prj-3001/issues/task-3001-roof");
  shown("custom_field_section");
  // The six rows share a prefix and differ in the last part: "trade" gives
  // "custom_field_row_cf-3001-trade". All are waited for before the editors' texts are read below.
  for (const char* id : {"trade", "area", "inspection", "notes", "tags", "contacts"}) {
    shown(std::string("custom_field_row_cf-3001-") + id);
  }
  EXPECT_EQ(labelText(*window_, "custom_field_editor_cf-3001-trade_line_text"), "Roofer");
  EXPECT_EQ(labelText(*window_, "custom_field_editor_cf-3001-area_display_text"), "42.5");
  EXPECT_EQ(labelText(*window_, "custom_field_editor_cf-3001-contacts_line_text"), "Sam Whitfield, Priya Nair");
  EXPECT_TRUE(test::saveScreenshot(*window_, "cadix_issue_custom_fields_signed_in"));
}

// Inside the application the module's contacts page suggests its projects' people too; the application's own
// "/contacts" has no projects to suggest from.
TEST_F(CadixSignedInTest, TheModulesContactsPageInsideTheApplicationSuggestsItsProjectsPeople) {
  // The seed assigns the person in the backend's store before the page is shown, so the page's
  // first read already contains the change. The pointer is checked because the project is then
  // written through it.
  Json* project = backend_.store().findMutable("pmProjects", "prj-3001");
  ASSERT_NE(project, nullptr);
  (*project)["lineItems"][0]["assignedUser"] = Json::array({Json{{"$ref", "users"}, {"id", "user-lena"}}});
  show("/cadix/crm", false, 1280);
  shown("CrmScreen");
  // The suggestions follow the contacts in the list's one scroll: at its end.
  EXPECT_TRUE(runLoopUntil(
      [&] {
        if (auto* list = test::findWidgetAs<Gtk::ScrolledWindow>(*window_, "crm_list")) {
          const Glib::RefPtr<Gtk::Adjustment> adjustment = list->get_vadjustment();
          // The largest scroll position is the content's height less the visible page: 1500 and
          // 600 give 900. It is set again on each turn because the content grows while contacts
          // and suggestions arrive, and an end reached early would no longer be the end.
          adjustment->set_value(adjustment->get_upper() - adjustment->get_page_size());
        }
        return laidOut("crm-suggestion-user-lena");
      },
      kBound));
  EXPECT_TRUE(laidOut("crm-promote-user-lena"));
}

}  // namespace
}  // namespace tessarel::cadix_signed_in_test
