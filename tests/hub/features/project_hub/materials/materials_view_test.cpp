/*
 * Drives MaterialsView in a GTK window against a fake backend, with the clock fixed at 10 March
 * 2026 in Auckland, and checks what its schedule and order pool cards show. The request handlers
 * answer from fields of the fixture, so a test sets those fields before the request arrives, then
 * opens the view or invalidates a provider, and runs the main loop until the widgets or request
 * counters reach the expected state. Consolidating a pool group rewrites the purchase orders the
 * backend serves, which is how a button in one card changes a row in the other. A second fixture
 * replaces the handwritten answers with the development backend's seed for one end-to-end pass.
 */
#include "hub/features/project_hub/materials/materials_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/cadix_finance_advanced_providers.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "platform/async/clock.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/screen_window.h"
#include "tools/dev_backend/seed_routes.h"
#include "tools/dev_backend/seed_store.h"

namespace cadix::materials_view_test {
namespace {

namespace test = tessarel::test;
using test::FakeRequest;
using test::FakeResponse;

// The zone the dates are read in, set before the clock below is made.
struct InAuckland {
  InAuckland() {
    // The third argument makes setenv replace a TZ that is already set, and tzset makes the C
    // library read it again. Both act on the whole process and nothing here puts the old zone
    // back.
    setenv("TZ", "Pacific/Auckland", 1);
    tzset();
  }
};

// Project p1 on 10 Mar 2026: four materials (late, due today, on an order, undated), a product under the late one
// without a date of its own and a product under a task; tasks around them.
constexpr const char* kIssues = R"([
  {"id": "t1", "name": "Frame the east wall", "lineItemType": "TASK"},
  {"id": "m-late", "materialName": "Gib board 10 mm", "lineItemType": "MATERIAL", "quantity": 24, "unit": "sheet",
   "customFieldValues": "{\"supplier\": \" Metro Building Supplies \", \"pack_size\": \"10\"}",
   "requiredBy": "2026-03-09T12:00:00Z", "purchaseQuantity": "2.5"},
  {"id": "p-child", "name": "Gib screws", "lineItemType": "PRODUCT", "parentLineItem": {"id": "m-late"},
   "brand": "Buildex", "quantity": 12},
  {"id": "m-today", "name": "H3 timber 90 x 45", "lineItemType": " material ", "requiredBy": "2026-03-10",
   "quantity": 2.5, "unit": "m"},
  {"id": "m-ordered", "name": "Roof sheet", "lineItemType": "MATERIAL", "requiredBy": "2026-03-01"},
  {"id": "m-week", "name": "Flashing", "lineItemType": "MATERIAL", "requiredBy": "2026-03-17"},
  {"id": "p-orphan", "name": "Joist hangers", "lineItemType": "product", "parentLineItem": {"id": "t1"},
   "requiredBy": "2026-03-05"}
])";

// The lines of g-sheet come to 115800 + 3125 + 342000 = 460925 cents, not the 1286400 in
// totalCents, so a view that added up the lines itself would fail the A$12,864.00 check. li-2 has
// no name and g-plain no materialName, to reach the fallback titles.
constexpr const char* kPool = R"({
  "groups": [
    {"groupKey": "g-sheet", "materialName": "Colorbond sheet", "projectIds": ["p1", "p2"], "totalCents": 1286400,
     "lines": [{"lineItemId": "li-1", "name": "Ridge and roof sheets", "quantity": 3, "unitPriceCents": 38600},
               {"lineItemId": "li-2", "quantity": 2.5, "unit": "m", "unitPriceCents": 1250},
               {"lineItemId": "li-3", "name": "Carport sheets", "quantity": 9, "unit": "sheet", "unitPriceCents": 38000}]},
    {"groupKey": "g-plain", "projectIds": ["p1"], "totalCents": 229500,
     "lines": [{"lineItemId": "li-4", "name": "Ceiling patch", "quantity": 9, "unit": "sheet", "unitPriceCents": 25500}]}
  ],
  "supplierGroups": {"Harbour Roofing Co": 1286400, "Metro Building Supplies": 229500}
})";

// Base classes are constructed from left to right and before the members, so InAuckland has to
// stay first: today_ is built from a local time and would otherwise be computed in the machine's
// own zone. GoogleTest makes a new fixture for each test, so the counters and bodies start afresh.
class MaterialsViewTest : private InAuckland, public test::SignedInBackendTest, protected test::GtkFirst {
 protected:
  MaterialsViewTest() {
    test::useTelemetryInThisTest();
    backend_.on("GET", "/go-api/pm/projects/p1/issues", [this](const FakeRequest&) {
      // The issue list comes first; every later read of the same path is the extras'.
      const bool extras = ++issueGets > 1;
      // Both reads get the same body and differ only in status and hold. With issuesStatus 200 and
      // extrasStatus 404, the first read receives the list and the second the error; only the
      // first can be held back.
      const unsigned status = extras ? extrasStatus : issuesStatus;
      return FakeResponse{.status = status,
                          .body = status == 200 ? issuesBody : R"({"message": "issues down"})",
                          .hold = extras ? std::nullopt : issuesHold};
    });
    backend_.on("GET", "/go-api/pm/projects/p1/purchase-orders", [this](const FakeRequest&) {
      // Counts the request on arrival, before the reply goes out. A wait on this counter alone
      // therefore does not show that the view has drawn the answer.
      ++orderGets;
      return FakeResponse{.status = ordersStatus, .body = ordersBody};
    });
    // AUD is what gives the pool its A$ amounts. It comes by a request of its own, so it can land
    // after the groups do.
    backend_.on("GET", "/go-api/finance/projects/p1/money-state", [](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = R"({"projectId": "p1", "currency": "AUD"})"};
    });
    backend_.on("GET", "/go-api/pm/order-pool", [this](const FakeRequest& request) {
      ++poolGets;
      poolQuery = request.query;
      return FakeResponse{
          .status = poolStatus, .body = poolStatus == 200 ? poolBody : R"({"message": "pool down"})", .hold = poolHold};
    });
    backend_.on("POST", "/go-api/pm/order-pool/consolidate", [this](const FakeRequest& request) {
      // The raw text is kept, so tests can check the exact JSON sent as well as the number of
      // posts.
      posts.push_back(request.body);
      const tessarel::Json asked = tessarel::Json::parse(request.body);
      const std::string key = asked.at("groupKey").get<std::string>();
      // The server raises the group's purchase order, with the late material on it.
      ordersBody =
          R"([{"status": "DRAFT", "lines": [{"lineItem": {"id": "m-ordered"}}, {"lineItem": {"id": "m-late"}}]}])";
      const std::string name = key == "g-sheet" ? "Colorbond sheet" : "";
      // The reply has four lines and 1286400 cents for either group, while the pool lists three
      // lines for g-sheet and 229500 cents for g-plain. The toast's figures can thus be told apart
      // from the pool's, and its subtitle is the same whichever reply lands last.
      return FakeResponse{.status = 200,
                          .body = R"({"groupKey": ")" + key + R"(", "materialName": ")" + name +
                                  R"(", "totalCents": 1286400, "lines": [{}, {}, {}, {}]})",
                          .hold = postHold};
    });
  }

  // The view is managed, so its window owns it. The returned reference is good only until window_
  // is reset or replaced by another call.
  MaterialsView& view(int width = 1280) {
    auto* view = Gtk::make_managed<MaterialsView>(container_, "p1");
    window_ = test::showInWindow(*view, width, 1100);
    return *view;
  }
  bool until(const std::function<bool()>& condition) { return test::runLoopUntil(condition); }
  Gtk::Widget* find(const std::string& name) { return window_ ? test::findWidgetByName(*window_, name) : nullptr; }
  // The text of label `name` inside the widget named `within`; "<none>" when either is missing.
  std::string text(const std::string& within, const std::string& name) {
    Gtk::Widget* root = find(within);
    if (!root || !test::findWidgetByName(*root, name)) return "<none>";
    return test::labelTextOf(*root, name);
  }
  // The label of chip `name` inside the widget named `within`; "<none>" when any is missing.
  std::string chip(const std::string& within, const std::string& name) {
    Gtk::Widget* root = find(within);
    Gtk::Widget* chip = root ? test::findWidgetByName(*root, name) : nullptr;
    return chip ? test::labelTextOf(*chip, "cadix_chip_label") : "<none>";
  }
  // The first label's text inside button `name`; "<none>" without the button.
  std::string buttonText(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, name);
    // Searches depth first and passes over empty labels. It is a std::function because a lambda
    // held in an auto variable could not name itself; it captures itself by reference, which is
    // fine as it is not used after this call.
    std::function<std::string(Gtk::Widget&)> first = [&first](Gtk::Widget& widget) -> std::string {
      if (auto* label = dynamic_cast<Gtk::Label*>(&widget)) return label->get_text();
      if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
        for (Gtk::Widget* child : container->get_children()) {
          if (std::string text = first(*child); !text.empty()) return text;
        }
      }
      return {};
    };
    return button ? first(*button) : "<none>";
  }
  // Tied to the ids in kIssues, as poolShown() is to those in kPool: a test that swaps in a body
  // without m-late or g-sheet has to wait on something else.
  bool scheduleShown() { return find("material_row_m-late") != nullptr; }
  bool poolShown() { return find("pool_group_g-sheet") != nullptr; }
  void press(const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(*window_, name);
    // A fatal assertion leaves only this function, so after a missing button the calling test
    // carries on and fails at its next check.
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
  }
  // Read from the container and not from a widget, so it still works after the window is gone.
  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  void screenshot(const std::string& name) {
    // A window just shown or restyled may not have drawn yet, and the picture would then miss the
    // new state.
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
    EXPECT_TRUE(test::saveScreenshot(*window_, name));
  }

  // Microseconds are divided by 1000 to give the clock milliseconds. 10:00 on 10 March in Auckland
  // is 21:00 UTC on 9 March, so a "today" taken in UTC would be a day early and m-today would not
  // read TODAY.
  tessarel::platform::VirtualClock today_{tessarel::DateTime::local(2026, 3, 10, 10).microsecondsSinceEpoch() / 1000};
  // Takes today_, so it has to be declared after it.
  tessarel::platform::ScopedClock onToday_{today_};
  std::string issuesBody = kIssues;
  unsigned issuesStatus = 200;
  unsigned extrasStatus = 200;
  // Empty means the reply goes out at once; a filled hold keeps it back until release(), which
  // lets a test look at the loading state.
  std::optional<tessarel::test::FakeHold> issuesHold;
  // The order is CANCELLED, yet m-ordered is expected to read ORDERED. Its items sit under
  // "lineItems", while the order raised by the consolidate handler has them under "lines", so both
  // shapes are exercised.
  std::string ordersBody = R"([{"status": "CANCELLED", "lineItems": [{"lineItem": {"id": "m-ordered"}}]}])";
  unsigned ordersStatus = 200;
  std::string poolBody = kPool;
  unsigned poolStatus = 200;
  std::string poolQuery;
  std::optional<tessarel::test::FakeHold> poolHold;
  std::optional<tessarel::test::FakeHold> postHold;
  int issueGets = 0;
  int orderGets = 0;
  int poolGets = 0;
  std::vector<std::string> posts;
  // Declared last and so destroyed first, while the clock and the inherited container the view was
  // given still exist.
  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(MaterialsViewTest, TheScheduleReadsEachMaterialsStateFromItsDateAndThePurchaseOrders) {
  MaterialsView& section = view();
  EXPECT_EQ(test::labelTextOf(section, "cadix_view_frame_eyebrow"), "SECTION 04 \u2014 MATERIALS & PROCUREMENT");
  EXPECT_EQ(test::labelTextOf(section, "cadix_view_frame_title"), "What has to be ordered, and when");
  ASSERT_TRUE(
      until([&] { return scheduleShown() && chip("material_row_m-ordered", "material_status_chip") == "ORDERED"; }));
  // Counted from 10 March, the 5th is LATE and ORDER NOW, the 10th is TODAY and the 17th is IN 7D,
  // both ORDER SOON. m-late is due at 12:00 UTC on the 9th, which is already 01:00 on the 10th in
  // Auckland, but must read 09 Mar and LATE: the written date counts, not the local instant.
  // p-child shows no date of its own but takes its status from its parent, m-late. m-ordered is
  // past its date and still has no LATE chip, as an ordered row shows none.
  const struct {
    const char* id;
    const char* name;
    const char* detail;
    const char* required;
    const char* requiredChip;
    const char* quantity;
    const char* status;
  } rows[] = {
      {"m-late", "Gib board 10 mm", "Metro Building Supplies \u00b7 pack 10", "09 Mar 2026", "LATE", "2.50 sheet",
       "ORDER NOW"},
      {"p-child", "Gib screws", "Buildex", "\u2014", "<none>", "12", "ORDER NOW"},
      {"m-today", "H3 timber 90 x 45", "<none>", "10 Mar 2026", "TODAY", "2.50 m", "ORDER SOON"},
      {"m-ordered", "Roof sheet", "<none>", "01 Mar 2026", "<none>", "\u2014", "ORDERED"},
      {"m-week", "Flashing", "<none>", "17 Mar 2026", "IN 7D", "\u2014", "ORDER SOON"},
      {"p-orphan", "Joist hangers", "<none>", "05 Mar 2026", "LATE", "\u2014", "ORDER NOW"},
  };
  for (const auto& row : rows) {
    const std::string within = std::string("material_row_") + row.id;
    // The texts also cover the clean-up of the input: " material " and "product" count as types
    // despite spaces and case, the supplier loses its outer spaces, and m-late shows its
    // purchaseQuantity of 2.5 as "2.50 sheet" in place of its quantity of 24. A whole number such
    // as 12 gets no decimals.
    EXPECT_EQ(text(within, "material_row_name"), row.name) << row.id;
    EXPECT_EQ(text(within, "material_row_detail"), row.detail) << row.id;
    EXPECT_EQ(text(within, "material_row_required"), row.required) << row.id;
    EXPECT_EQ(text(within, "material_row_quantity"), row.quantity) << row.id;
    EXPECT_EQ(chip(within, "material_required_chip"), row.requiredChip) << row.id;
    EXPECT_EQ(chip(within, "material_status_chip"), row.status) << row.id;
  }
  // The icon marks a product whose parent is itself a row. p-orphan has a parent too, but t1 is a
  // task and has no row in the schedule.
  EXPECT_NE(test::findWidgetByName(*find("material_row_p-child"), "material_row_nested_icon"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*find("material_row_p-orphan"), "material_row_nested_icon"), nullptr);
  EXPECT_EQ(chip("material_schedule_card", "material_schedule_count"), "6 ITEMS \u00b7 3 NEED ORDERING");
  for (const char* caption : {"MATERIAL", "REQUIRED", "QUANTITY", "STATUS"}) {
    EXPECT_NE(find(std::string("material_schedule_caption_") + caption), nullptr) << caption;
  }
  // The rows keep to the header's 5 : 2 : 2 : 2.
  Gtk::Widget* header = find("material_schedule_caption_STATUS");
  Gtk::Widget* status = test::findWidgetByName(*find("material_row_m-late"), "material_status_chip");
  int headerX = 0, statusX = 0, unused = 0;
  // Header and row lie in different containers, so both left edges are translated to window
  // coordinates before they are compared. The call returns false when a widget is not realized,
  // hence the assertion.
  ASSERT_TRUE(header->translate_coordinates(*window_, 0, 0, headerX, unused));
  ASSERT_TRUE(status->translate_coordinates(*window_, 0, 0, statusX, unused));
  EXPECT_EQ(statusX, headerX);
  EXPECT_EQ(issueGets, 2) << "the list and its extras";
  EXPECT_EQ(orderGets, 1);
}

TEST_F(MaterialsViewTest, TheScheduleDrawsBeforeItsExtrasAndWithoutThemEveryUnorderedRowIsScheduled) {
  // The list's body holds requiredBy as well, but with the second read refused the dates are
  // expected to be dashes: the view takes them from the extras alone, and without dates or orders
  // no row can be late or ordered.
  extrasStatus = 404;
  ordersStatus = 404;
  view();
  ASSERT_TRUE(until([&] { return scheduleShown() && issueGets >= 2 && orderGets >= 1; }));
  // The counters rise before the replies are delivered, so this gives the view a turn to take in
  // the two failures.
  test::pumpEvents();
  for (const char* id : {"m-late", "p-child", "m-today", "m-ordered", "m-week", "p-orphan"}) {
    EXPECT_EQ(chip(std::string("material_row_") + id, "material_status_chip"), "SCHEDULED") << id;
    EXPECT_EQ(text(std::string("material_row_") + id, "material_row_required"), "\u2014") << id;
  }
  // With nothing to order, the second half of the count is left out.
  EXPECT_EQ(chip("material_schedule_card", "material_schedule_count"), "6 ITEMS");
  EXPECT_EQ(find("material_schedule_error"), nullptr) << "failed extras and orders show nothing";
}

TEST_F(MaterialsViewTest, TheScheduleShowsItsLoadingFailureAndEmptiness) {
  // Set before view(), because the handler copies the hold into its reply when the request comes
  // in.
  issuesHold.emplace();
  view();
  EXPECT_NE(find("material_schedule_loading"), nullptr);
  EXPECT_EQ(find("material_schedule_count"), nullptr);
  issuesHold->release();
  // Each step waits for the extras' read too, so that the next step's first read is its list.
  ASSERT_TRUE(until([&] { return scheduleShown() && issueGets == 2; }));

  issuesHold.reset();
  // A lone task gives an empty schedule although the list itself is not empty.
  issuesBody = R"([{"id": "t1", "name": "Frame", "lineItemType": "TASK"}])";
  // Makes the handler treat the next read as the list again. Left at 2, the reload would be
  // answered with extrasStatus and would ignore issuesHold.
  issueGets = 0;
  container_.invalidate(issueProvider("p1"));
  ASSERT_TRUE(until([&] { return find("material_schedule_empty") != nullptr && issueGets == 2; }));
  EXPECT_EQ(text("material_schedule_card", "material_schedule_empty"),
            "No materials on this project yet. MATERIAL and PRODUCT line items appear here once the job has them.");

  // Down for good: the container's retries of the list fail too.
  issuesStatus = 404;
  // Retries arrive with issueGets above 1, so the handler answers them with extrasStatus. If that
  // stayed at 200, the first retry would succeed and the error would not last.
  extrasStatus = 404;
  issueGets = 0;
  container_.invalidate(issueProvider("p1"));
  ASSERT_TRUE(until([&] { return find("material_schedule_error") != nullptr; }));
  // rfind with position 0 matches only at the start, so this pins the prefix and leaves the reason
  // after it open.
  EXPECT_EQ(text("material_schedule_card", "material_schedule_error").rfind("Material schedule unavailable: ", 0), 0u);
  EXPECT_TRUE(test::recordedOrLogged("Material schedule load failed project=p1: "));
}

TEST_F(MaterialsViewTest, ThePoolShowsItsGroupsSupplierTotalsAndLinesInTheProjectsCurrency) {
  view();
  // Waits for the amount and not just the group, since the currency is loaded separately.
  ASSERT_TRUE(until([&] { return poolShown() && text("pool_group_g-plain", "pool_group_total") == "A$2,295.00"; }));
  EXPECT_EQ(poolQuery, "projectId=p1");
  EXPECT_EQ(chip("order_pool_card", "order_pool_chip"), "ASSEMBLED FROM SCHEDULE");
  EXPECT_EQ(text("pool_supplier_totals", "pool_supplier_caption"), "SUPPLIER TOTALS");
  EXPECT_EQ(text("pool_supplier_totals", "pool_supplier_total"), "Harbour Roofing Co \u00b7 A$12,864.00");
  EXPECT_EQ(text("pool_group_g-sheet", "pool_group_title"), "Colorbond sheet");
  // The project count appears for g-sheet, which serves p1 and p2, and is left out for g-plain,
  // which serves p1 alone.
  EXPECT_EQ(text("pool_group_g-sheet", "pool_group_meta"), "3 LINES \u00b7 2 PROJECTS");
  EXPECT_EQ(text("pool_group_g-sheet", "pool_group_total"), "A$12,864.00");
  EXPECT_EQ(text("pool_line_li-1", "pool_line_amount"), "3 @ A$386.00");
  EXPECT_EQ(text("pool_line_li-2", "pool_line_name"), "li-2");
  EXPECT_EQ(text("pool_line_li-2", "pool_line_amount"), "2.50 m @ A$12.50");
  EXPECT_EQ(text("pool_group_g-plain", "pool_group_title"), "Consolidated order");
  EXPECT_EQ(text("pool_group_g-plain", "pool_group_meta"), "1 LINES");
  EXPECT_EQ(buttonText("pool_consolidate_g-plain"), "Consolidate");
}

TEST_F(MaterialsViewTest, ThePoolShowsItsLoadingEmptinessAndFailure) {
  poolHold.emplace();
  view();
  EXPECT_NE(find("order_pool_loading"), nullptr);
  EXPECT_EQ(find("order_pool_chip"), nullptr);
  poolHold->release();
  ASSERT_TRUE(until([&] { return poolShown(); }));
  poolHold.reset();
  poolBody = R"({"groups": [{"groupKey": "g-sheet", "materialName": "Colorbond sheet", "lines": []}]})";
  container_.invalidate(cadixOrderPoolProvider({.projectId = "p1"}));
  // poolShown() is already true from the first load, so the vanished strip is what shows that the
  // new body has been drawn.
  ASSERT_TRUE(until([&] { return poolShown() && find("pool_supplier_totals") == nullptr; }))
      << "no strip without supplier totals";
  // Supplier totals are sent without groups on purpose: the empty message must win and the strip
  // stay hidden.
  poolBody = R"({"groups": [], "supplierGroups": {"Metro": 100}})";
  container_.invalidate(cadixOrderPoolProvider({.projectId = "p1"}));
  ASSERT_TRUE(until([&] { return find("order_pool_empty") != nullptr; }));
  EXPECT_EQ(text("order_pool_card", "order_pool_empty"),
            "Nothing is waiting to be ordered. Items land here as their required-on-site dates approach.");
  EXPECT_EQ(chip("order_pool_card", "order_pool_chip"), "ASSEMBLED FROM SCHEDULE");
  EXPECT_EQ(find("pool_supplier_totals"), nullptr);
  poolStatus = 404;
  container_.invalidate(cadixOrderPoolProvider({.projectId = "p1"}));
  ASSERT_TRUE(until([&] { return find("order_pool_error") != nullptr; }));
  EXPECT_EQ(text("order_pool_card", "order_pool_error").rfind("Order pool unavailable: ", 0), 0u);
  // The chip shows for a loaded pool, even an empty one, but not while loading or after a failure.
  EXPECT_EQ(find("order_pool_chip"), nullptr);
  EXPECT_TRUE(test::recordedOrLogged("Order pool load failed project=p1: "));
}

TEST_F(MaterialsViewTest, TwoGroupsConsolidateAtOnceAndTheOrderJustRaisedReadsOrdered) {
  view();
  // Exactly one orders read is required here, so that a count of 2 further down can only come from
  // the consolidation.
  ASSERT_TRUE(until([&] { return poolShown() && scheduleShown() && orderGets == 1; }));
  // Fixes the state before the order is raised; without it the later ORDERED would not prove a
  // change.
  ASSERT_TRUE(until([&] { return chip("material_row_m-late", "material_status_chip") == "ORDER NOW"; }));
  postHold.emplace();
  press("pool_consolidate_g-sheet");
  press("pool_consolidate_g-plain");
  // Two replies held at the same moment show that the second group did not wait for the first.
  ASSERT_TRUE(until([&] { return postHold->held() == 2; }));
  EXPECT_EQ(posts, (std::vector<std::string>{R"({"groupKey":"g-sheet"})", R"({"groupKey":"g-plain"})"}));
  for (const char* key : {"g-sheet", "g-plain"}) {
    EXPECT_EQ(buttonText(std::string("pool_consolidate_") + key), "Consolidating\u2026") << key;
  }
  press("pool_consolidate_g-sheet");
  EXPECT_EQ(posts.size(), 2u) << "a running group posts nothing more";
  // Taken while both replies are still held, so a later pool read is one that followed the
  // release.
  const int poolGetsBefore = poolGets;
  postHold->release();
  ASSERT_TRUE(until([&] { return poolGets > poolGetsBefore && orderGets >= 2; }));
  ASSERT_TRUE(until([&] { return chip("material_row_m-late", "material_status_chip") == "ORDERED"; }))
      << "the ordered set is read again after a consolidation";
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->subtitle, "4 lines \u00b7 A$12,864.00");
  ASSERT_TRUE(until([&] { return buttonText("pool_consolidate_g-sheet") == "Consolidate"; }));
  // Checked again now that everything has settled, to catch a repeat post that was sent late.
  EXPECT_EQ(posts.size(), 2u);
}

TEST_F(MaterialsViewTest, ACardGoneDuringAConsolidationStillPostsOnceAndTouchesNothingOfIt) {
  view();
  ASSERT_TRUE(until([&] { return poolShown(); }));
  postHold.emplace();
  press("pool_consolidate_g-sheet");
  ASSERT_TRUE(until([&] { return postHold->held() == 1; }));
  // Destroys the view and its buttons while the reply is still held. From here on the test may
  // look only at the container and the recorded posts.
  window_.reset();
  test::pumpEvents();
  postHold->release();
  ASSERT_TRUE(until([&] { return toast().has_value(); }));
  EXPECT_EQ(toast()->title, "Consolidated Colorbond sheet");
  EXPECT_EQ(posts.size(), 1u);
}

TEST_F(MaterialsViewTest, TheSectionDrawsAt1280And800InEitherTheme) {
  for (const int width : {1280, 800}) {
    view(width);
    ASSERT_TRUE(until([&] { return scheduleShown() && poolShown() && orderGets >= 1; }));
    ASSERT_TRUE(until([&] { return chip("material_row_m-ordered", "material_status_chip") == "ORDERED"; }));
    screenshot("materials_view_" + std::to_string(width) + "_light");
    (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, tessarel::Brightness::dark));
    // The style is applied to the whole screen and outlives the window, which is why each round
    // goes back to light before the next width is opened.
    test::pumpEvents();
    screenshot("materials_view_" + std::to_string(width) + "_dark");
    (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, tessarel::Brightness::light));
    window_.reset();
    test::pumpEvents();
  }
}

// The demo project as scripts/run serves it: the development backend's seed and routes, on the same 10 March.
class MaterialsSeedTest : public MaterialsViewTest {
 protected:
  MaterialsSeedTest() {
    // Runs after the base constructor has registered its own handlers. The order-pool and
    // consolidate paths carry no project id, so both sets cover them, and the test expects the
    // seed's groups to be the ones served.
    routes_.serve(backend_, store_, [](const FakeRequest&) { return true; });
  }

  // Has to stay ahead of store_ and routes_, whose initialisers read it.
  const std::filesystem::path seed_{TESSAREL_DEV_BACKEND_SEED};
  tessarel::devbackend::SeedStore store_ = tessarel::devbackend::SeedStore::load(seed_ / "records");
  tessarel::devbackend::SeedRoutes routes_ = tessarel::devbackend::SeedRoutes::load(seed_ / "routes");
};

TEST_F(MaterialsSeedTest, TheDemoProjectsScheduleReadsEveryStateAndAConsolidationOrdersItsMaterial) {
  auto* section = Gtk::make_managed<MaterialsView>(container_, "prj-3001");
  window_ = test::showInWindow(*section, 1280, 1500);
  // Each condition waits for a different read: ORDERED needs the purchase orders, IN 3D the dates
  // and the group the pool. The table is compared only after all three have landed.
  ASSERT_TRUE(until([&] {
    return chip("material_row_mat-3001-battens", "material_status_chip") == "ORDERED" &&
           chip("material_row_mat-3001-pvc", "material_required_chip") == "IN 3D" &&
           find("pool_group_pool-colorbond-sheet") != nullptr;
  }));
  const struct {
    const char* id;
    const char* status;
    const char* required;
  } rows[] = {
      {"mat-3001-sheet", "ORDER NOW", "LATE"},         {"prod-3001-screws", "ORDER NOW", "<none>"},
      {"mat-3001-gib", "ORDER SOON", "TODAY"},         {"prod-3001-compound", "ORDER SOON", "<none>"},
      {"mat-3001-pvc", "ORDER SOON", "IN 3D"},         {"mat-3001-flashing", "ORDER SOON", "IN 7D"},
      {"mat-3001-insulation", "SCHEDULED", "<none>"},  {"mat-3001-sealant", "SCHEDULED", "<none>"},
      {"mat-3001-battens", "ORDERED", "<none>"},       {"prod-3001-hangers", "ORDER NOW", "LATE"},
      {"prod-3001-leaf-guard", "SCHEDULED", "<none>"},
  };
  for (const auto& row : rows) {
    const std::string within = std::string("material_row_") + row.id;
    EXPECT_EQ(chip(within, "material_status_chip"), row.status) << row.id;
    EXPECT_EQ(chip(within, "material_required_chip"), row.required) << row.id;
  }
  EXPECT_EQ(chip("material_schedule_card", "material_schedule_count"), "11 ITEMS \u00b7 4 NEED ORDERING");
  EXPECT_EQ(text("material_row_mat-3001-gib", "material_row_detail"), "Metro Building Supplies \u00b7 pack 6");
  EXPECT_EQ(text("material_row_mat-3001-sealant", "material_row_detail"), "Selleys") << "no JSON: the brand";
  screenshot("materials_view_seed_1280");
  press("pool_consolidate_pool-colorbond-sheet");
  // mat-3001-sheet read ORDER NOW in the table above. The fixture's ordersBody is served for p1
  // only, so this change has to come through the seed's own routes.
  ASSERT_TRUE(until([&] { return chip("material_row_mat-3001-sheet", "material_status_chip") == "ORDERED"; }));
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Consolidated Colorbond roof sheet 0.42 BMT");
}

}  // namespace
}  // namespace cadix::materials_view_test
