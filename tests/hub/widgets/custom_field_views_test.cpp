/*
 * Drives the custom field chips, the field section and the dialogs that add a field in a real GTK
 * window, and checks both what they show and what they send. The fixture plays the server: its
 * handlers read and change two JSON members, so a later read sees an earlier write. Tests press
 * widgets by name, let pending work finish with settle, and then look at the recorded requests;
 * looking sooner could miss a write. Chips save through the project's issue list, while the
 * section saves through the single issue's own path.
 */
#include <gtest/gtest.h>
#include <gtkmm.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "hub/providers/custom_fields_notifier.h"
#include "hub/providers/issue_detail_notifier.h"
#include "hub/providers/issue_notifier.h"
#include "hub/providers/project_notifier.h"
#include "hub/widgets/custom_field_add_flow.h"
#include "hub/widgets/custom_field_chip_row.h"
#include "hub/widgets/custom_field_section.h"
#include "hub/widgets/date_range_editor.h"
#include "hub/widgets/date_range_rules.h"
#include "shared/src/models/line_item.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/hub/widgets/hub_window_test_fixture.h"
#include "tests/shared/src/models/record_rest_test_support.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::custom_field_views_test {
namespace {

namespace test = tessarel::test;
using tessarel::Brightness;
using tessarel::Json;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;

// Used whole for listing and creating; a PUT adds a slash and the field id.
constexpr const char* kFieldsPath = "/go-api/pm/projects/p1/custom-fields";

// Builds the list of choices for a select field. Callers dump it, because a field holds its
// options as JSON text inside a string.
Json options(std::initializer_list<std::pair<const char*, const char*>> pairs) {
  Json list = Json::array();
  for (const auto& [id, label] : pairs) list.push_back({{"id", id}, {"label", label}});
  return list;
}

// Project "p1" with one field of each type and the TASK "t"; the server keeps the fields and the issue as the writes
// leave them. Views sit in a real window under an overlay, as the module shows them.
class CustomFieldViewsTest : public cadix::test::HubWindowTest {
 protected:
  CustomFieldViewsTest() {
    fields = Json::array({{{"id", "f-text"}, {"name", "Notes"}, {"fieldType", "TEXT"}, {"orderKey", 0}},
                          {{"id", "f-num"}, {"name", "Area"}, {"fieldType", "NUMBER"}, {"orderKey", 1}},
                          {{"id", "f-date"}, {"name", "Inspection"}, {"fieldType", "DATE"}, {"orderKey", 2}},
                          {{"id", "f-one"},
                           {"name", "Trade"},
                           {"fieldType", "SINGLE_SELECT"},
                           {"orderKey", 3},
                           {"options", options({{"r", "Roofer"}, {"p", "Plumber"}}).dump()}},
                          {{"id", "f-many"},
                           {"name", "Tags"},
                           {"fieldType", "MULTI_SELECT"},
                           {"orderKey", 4},
                           {"options", options({{"a", "A"}, {"b", "B"}, {"c", "C"}}).dump()}},
                          {{"id", "f-people"}, {"name", "Contacts"}, {"fieldType", "PEOPLE"}, {"orderKey", 5}}});
    // The values include cases a view has to cope with: a choice no option has (gone), an unknown
    // id beside a known one (x), and no value at all for f-text and f-date. They are JSON text in
    // a string, so a write replaces all of them at once and a save has to send the untouched
    // fields along.
    issue = {{"id", "t"},
             {"name", "Tarp the roof"},
             {"lineItemType", "TASK"},
             {"customFieldValues",
              R"({"v":1,"fields":{"f-num":5,"f-one":"gone","f-many":["a","x"],"f-people":["u2","u3"]}})"}};
    // A field with a deletedAt key stays in the member but is left out of the answer, so a PUT
    // that sets the key is enough to make the field vanish from the next list.
    backend_.on("GET", kFieldsPath, [this](const FakeRequest&) {
      Json listed = Json::array();
      for (const Json& field : fields) {
        if (!field.contains("deletedAt")) listed.push_back(field);
      }
      return FakeResponse{.status = 200, .body = listed.dump()};
    });
    // The field is stored before the answer goes out, even when createHold keeps the answer back.
    // The id is the same for each create, which is enough for tests that create once.
    backend_.on("POST", kFieldsPath, [this](const FakeRequest& request) {
      Json created = Json::parse(request.body);
      created["id"] = "f-new";
      fields.push_back(created);
      return FakeResponse{.status = 200, .body = created.dump(), .hold = createHold};
    });
    backend_.onPrefix("PUT", std::string(kFieldsPath) + "/", [this](const FakeRequest& request) {
      // The extra 1 skips the slash between the base path and the id.
      const std::string id = request.path.substr(std::string(kFieldsPath).size() + 1);
      for (Json& field : fields) {
        if (field["id"] == id) {
          field.update(Json::parse(request.body));
          return FakeResponse{.status = 200, .body = field.dump()};
        }
      }
      return FakeResponse{.status = 404, .body = "{}"};
    });
    // Serves both reads and writes of the issue. A PUT merges only what is under set, and the
    // answer is the whole issue as it then stands.
    const auto answerIssue = [this](const FakeRequest& request) {
      if (request.method == "PUT") issue.update(Json::parse(request.body).at("set"));
      return FakeResponse{.status = 200, .body = issue.dump()};
    };
    backend_.on("GET", "/go-api/pm/projects/p1/issues", [this](const FakeRequest&) {
      return FakeResponse{.status = 200, .body = Json::array({issue}).dump()};
    });
    // The chip row and the section write to different paths, but both end up in the same record.
    backend_.on("PUT", "/go-api/pm/projects/p1/issues/t", answerIssue);
    backend_.on("GET", "/go-api/pm/issues/t", answerIssue);
    backend_.on("PUT", "/go-api/pm/issues/t", answerIssue);
    // Gives the people picker its users. Only u1 has a name; u2 and u3 are the two already stored
    // on the issue.
    backend_.on("GET", "/go-api/pm/projects", [](const FakeRequest&) {
      const Json roles = Json::array({{{"id", "r1"}, {"user", {{"id", "u1"}, {"firstName", "Sam"}}}},
                                      {{"id", "r2"}, {"user", {{"id", "u2"}}}},
                                      {{"id", "r3"}, {"user", {{"id", "u3"}}}}});
      return FakeResponse{.status = 200, .body = Json::array({{{"id", "p1"}, {"userRoles", roles}}}).dump()};
    });
  }

  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
    (void)test::runUntilComplete(container_.future(projectProvider));
    // The loads are waited for one by one, so the views start with their data in place. The views
    // are then given this record from the loaded list.
    held = test::runUntilComplete(container_.future(issueProvider("p1"))).at(0);
    (void)test::runUntilComplete(container_.future(customFieldsProvider("p1")));
    // Forgets the requests made while loading, so each test counts only its own.
    backend_.clearRequests();
  }

  // The customFieldValues "fields" of the last issue PUT; null without one.
  Json lastWritten() const {
    // Walks back from the newest request. The path test accepts both issue routes and passes over
    // PUTs that change a field's definition. The values are parsed twice, as they are JSON text
    // inside the JSON body.
    for (auto it = backend_.requests().rbegin(); it != backend_.requests().rend(); ++it) {
      if (it->method == "PUT" && it->path.find("/issues/") != std::string::npos) {
        return Json::parse(Json::parse(it->body).at("set").at("customFieldValues").get<std::string>()).at("fields");
      }
    }
    return nullptr;
  }
  std::vector<std::string> requestsOf(const std::string& method, const std::string& prefix) const {
    std::vector<std::string> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      // The match is tied to the start of the path, so the project's issue list path also covers
      // the issues below it, and the base path of the fields covers each field.
      if (request.method == method && request.path.rfind(prefix, 0) == 0) bodies.push_back(request.body);
    }
    return bodies;
  }
  // Pending asynchronous work runs first, then the GTK events it may have caused, so the widgets
  // are up to date afterwards.
  void settle() {
    test::runUntilIdle();
    test::pumpEvents();
  }

  // The server's field definitions. A test may replace them, but views see the change only once
  // the provider is refreshed.
  Json fields;
  Json issue;
  // Empty by default, so a create is answered at once; a test sets it to keep the answer waiting.
  std::optional<test::FakeHold> createHold;
  std::shared_ptr<tessarel::LineItem> held;
};

TEST_F(CustomFieldViewsTest, ChipsShowEachTypeAndSaveEveryEditThroughTheIssueList) {
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  auto* row = Gtk::make_managed<CustomFieldChipRow>(container_, "p1", held);
  column.pack_start(*row, false, false);
  show(column);
  EXPECT_EQ(text("custom_field_chip_value_f-text"), "—");
  EXPECT_EQ(text("custom_field_chip_value_f-num"), "5") << "another client's integer";
  EXPECT_EQ(text("custom_field_chip_value_f-one"), "gone") << "an unknown option shows raw";
  EXPECT_EQ(text("custom_field_chip_value_f-many"), "A") << "an unknown id is left out";
  EXPECT_EQ(text("custom_field_chip_value_f-people"), "2 user(s)");
  test::saveScreenshot(window_, "custom_field_chips_1280");
  (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::dark));
  // The new theme reaches the chips only when the events have run.
  test::pumpEvents();
  EXPECT_EQ(text("custom_field_chip_value_f-num"), "5") << "the chips are drawn again in the new theme";
  test::saveScreenshot(window_, "custom_field_chips_1280_dark");
  (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
  test::pumpEvents();

  ASSERT_TRUE(press("custom_field_chip_f-text"));
  auto* entry = find<Gtk::Entry>("custom_field_text_entry");
  ASSERT_NE(entry, nullptr);
  entry->set_text("  Roof  ");
  test::saveScreenshot(window_, "custom_field_text_popover_1280");
  ASSERT_TRUE(press("custom_field_text_save"));
  settle();
  EXPECT_EQ(lastWritten()["f-text"], "Roof");
  EXPECT_EQ(lastWritten()["f-num"], 5) << "the other fields stay";

  ASSERT_TRUE(press("custom_field_chip_f-num"));
  // Looks the entry up again, because the pointer above belongs to the popover of the text field.
  entry = find<Gtk::Entry>("custom_field_text_entry");
  ASSERT_NE(entry, nullptr);
  entry->set_text("");
  int at = 0;
  // Inserting, unlike set_text with a finished value, goes in at a position as typing does. The
  // comma is dropped and not turned into a point, so 1a2,5x becomes 125.
  entry->insert_text("1a2,5x", -1, at);
  EXPECT_EQ(entry->get_text(), "125") << "only digits, the point and the minus get in";
  entry->set_text("");
  at = 0;
  entry->insert_text("5", -1, at);
  entry->activate();
  settle();
  ASSERT_TRUE(lastWritten()["f-num"].is_number_float());
  // Compares the written text, since 5 and 5.0 are equal as JSON numbers and the stored integer
  // would pass too.
  EXPECT_EQ(lastWritten()["f-num"].dump(), "5.0");

  ASSERT_TRUE(press("custom_field_chip_f-many"));
  test::saveScreenshot(window_, "custom_field_multi_select_1280");
  // Starts from a, x. Pressing c gives a, x, c; pressing a takes it out and leaves x, c; pressing
  // it again puts it at the end: x, c, a. The unknown x has no row to press and still survives.
  ASSERT_TRUE(press("custom_field_option_c"));
  ASSERT_TRUE(press("custom_field_option_a"));
  ASSERT_TRUE(press("custom_field_option_a"));
  ASSERT_TRUE(press("custom_field_multi_done"));
  settle();
  EXPECT_EQ(lastWritten()["f-many"], Json::array({"x", "c", "a"})) << "selection order, unknown ids kept";

  ASSERT_TRUE(press("custom_field_chip_f-one"));
  test::saveScreenshot(window_, "custom_field_single_select_1280");
  // The missing key alone would not show how many writes were made; the count proves that the
  // press saved exactly once, with no Done button.
  const std::size_t before = requestsOf("PUT", "/go-api/pm/projects/p1/issues").size();
  ASSERT_TRUE(press("custom_field_option_none"));
  settle();
  EXPECT_FALSE(lastWritten().contains("f-one")) << "the dash removes the key";
  EXPECT_EQ(requestsOf("PUT", "/go-api/pm/projects/p1/issues").size(), before + 1);

  ASSERT_TRUE(press("custom_field_chip_f-text"));
  ASSERT_TRUE(press("custom_field_text_clear"));
  settle();
  EXPECT_FALSE(lastWritten().contains("f-text")) << "Clear removes the key";

  ASSERT_TRUE(press("custom_field_chip_f-date"));
  EXPECT_EQ(text("date_range_editor_title"), "Inspection");
  const CalendarDay today = CalendarDay::today();
  auto* day = find(dateRangeDayName(today));
  ASSERT_NE(day, nullptr);
  // Clicks the middle of the day's cell by coordinates, which needs the calendar to have been laid
  // out first.
  test::clickAt(*day, day->get_allocated_width() / 2.0, day->get_allocated_height() / 2.0);
  test::pumpEvents();
  ASSERT_TRUE(press("date_range_save"));
  settle();
  EXPECT_EQ(lastWritten()["f-date"], today.midnight().toIso8601Utc()) << "the day's local midnight in UTC";

  ASSERT_TRUE(press("custom_field_chip_f-people"));
  // Two people are stored already, so the added one goes to the end and the others keep their
  // order.
  ASSERT_TRUE(press("user_picker_row_u1"));
  ASSERT_TRUE(press("user_picker_done"));
  settle();
  EXPECT_EQ(lastWritten()["f-people"], Json::array({"u2", "u3", "u1"}));
}

TEST_F(CustomFieldViewsTest, TheChipRowTakesNoSpaceWithoutFields) {
  // The provider already holds the six fields loaded in SetUp, so the refresh below is what makes
  // it see the empty list.
  fields = Json::array();
  (void)test::runUntilComplete(container_.notifier(customFieldsProvider("p1")).refresh());
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  auto* row = Gtk::make_managed<CustomFieldChipRow>(container_, "p1", held);
  column.pack_start(*row, false, false);
  show(column);
  // Still hidden after the column around it has been shown, so the row has to keep itself out of
  // sight.
  EXPECT_FALSE(row->get_visible());
}

TEST_F(CustomFieldViewsTest, TheSectionEditsInlineRenamesDeletesAndReordersItsRows) {
  (void)test::runUntilComplete(container_.future(issueDetailProvider("t")));
  auto* section = Gtk::make_managed<CustomFieldSection>(container_, "p1", held);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  column.pack_start(*section, false, false);
  show(column);
  EXPECT_EQ(text("custom_field_section_title"), "FIELDS");
  ASSERT_NE(find("custom_field_reorder"), nullptr);
  for (const char* id : {"f-text", "f-num", "f-date", "f-one", "f-many", "f-people"}) {
    EXPECT_NE(find(std::string("custom_field_row_") + id), nullptr) << id;
    EXPECT_NE(find(std::string("custom_field_drag_") + id), nullptr) << id;
  }
  test::saveScreenshot(window_, "custom_field_section_1280");
  (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::dark));
  test::pumpEvents();
  EXPECT_NE(find("custom_field_row_f-text"), nullptr) << "the rows are drawn again in the new theme";
  test::saveScreenshot(window_, "custom_field_section_1280_dark");
  (void)tessarel::ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
  test::pumpEvents();

  ASSERT_TRUE(press("custom_field_editor_f-text_display"));
  auto* entry = find<Gtk::Entry>("custom_field_editor_f-text_entry");
  ASSERT_NE(entry, nullptr);
  entry->set_text("draft");
  ASSERT_TRUE(press("custom_field_editor_f-text_cancel"));
  settle();
  // The same entry is read after Cancel and used again below, so the editor must keep it and not
  // build a new one for each edit. It goes back to empty because f-text has no stored value.
  EXPECT_EQ(entry->get_text(), "") << "Cancel restores the value";
  EXPECT_TRUE(requestsOf("PUT", "/go-api/pm/issues/t").empty());
  ASSERT_TRUE(press("custom_field_editor_f-text_display"));
  entry->set_text(" Sandbags ");
  entry->activate();
  settle();
  ASSERT_EQ(requestsOf("PUT", "/go-api/pm/issues/t").size(), 1U);
  EXPECT_EQ(lastWritten()["f-text"], "Sandbags");

  ASSERT_TRUE(press("custom_field_editor_f-num_display"));
  auto* number = find<Gtk::Entry>("custom_field_editor_f-num_entry");
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->get_text(), "5");
  number->set_text("");
  int at = 0;
  number->insert_text("12.5kg", -1, at);
  ASSERT_TRUE(press("custom_field_editor_f-num_save"));
  settle();
  // The entry lets 12.5 through and drops the letters, and the value is saved as a number, not as
  // text.
  EXPECT_EQ(lastWritten()["f-num"], 12.5);
  EXPECT_EQ(lastWritten()["f-text"], "Sandbags") << "the earlier edit stays";

  ASSERT_TRUE(press("custom_field_editor_f-one_line"));
  ASSERT_TRUE(press("custom_field_option_p"));
  settle();
  EXPECT_EQ(lastWritten()["f-one"], "p");

  ASSERT_TRUE(press("custom_field_menu_f-text"));
  ASSERT_TRUE(press("custom_field_menu_rename"));
  auto* name = find<Gtk::Entry>("custom_field_rename_entry");
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->get_text(), "Notes");
  name->activate();
  settle();
  EXPECT_EQ(requestsOf("PUT", std::string(kFieldsPath) + "/f-text"), (std::vector<std::string>{R"({"name":"Notes"})"}))
      << "an unchanged name is still sent";
  ASSERT_TRUE(press("custom_field_menu_f-text"));
  ASSERT_TRUE(press("custom_field_menu_rename"));
  // The rename box is looked up anew because it was opened a second time.
  find<Gtk::Entry>("custom_field_rename_entry")->set_text("   ");
  ASSERT_TRUE(press("custom_field_rename_confirm"));
  settle();
  EXPECT_EQ(requestsOf("PUT", std::string(kFieldsPath) + "/f-text").size(), 1U) << "blanks change nothing";

  // The rename above also went to a path below the fields, so without this the check for an empty
  // list would fail.
  backend_.clearRequests();
  // Calls the drop directly, as no pointer drag is played here. Both arguments are the first row,
  // so there is no new order to save.
  section->dropRow(0, 0);
  settle();
  EXPECT_TRUE(requestsOf("PUT", kFieldsPath).empty()) << "dropped in place";
  // The results fit counting the other rows that lie before the drop point. Dragging row 0 to 60
  // passes 30 and 50, which gives 2; its own 10 is not counted. Dropping it at 5 passes none, and
  // row 2 dropped at 20 passes only 10, which gives 1.
  EXPECT_EQ(customFieldDropIndex(0, {10, 30, 50}, 60), 2) << "the first of three below the third";
  EXPECT_EQ(customFieldDropIndex(0, {10, 30, 50}, 5), 0);
  EXPECT_EQ(customFieldDropIndex(2, {10, 30, 50}, 20), 1);

  ASSERT_TRUE(press("custom_field_menu_f-many"));
  ASSERT_TRUE(press("custom_field_menu_delete"));
  EXPECT_EQ(text("custom_field_delete_message"), "Delete \"Tags\"? Values on existing tasks will be orphaned.");
  ASSERT_TRUE(press("custom_field_delete_confirm"));
  settle();
  EXPECT_EQ(find("custom_field_row_f-many"), nullptr);
  // Reads the server's copy of the issue: deleting a field removes its row but leaves the values
  // that tasks hold for it.
  EXPECT_TRUE(issue["customFieldValues"].get<std::string>().find("f-many") != std::string::npos)
      << "stored values stay";
}

TEST_F(CustomFieldViewsTest, TheAddFlowPicksATypeAndCreatesOnceWithFreshOptionIds) {
  Gtk::Button anchor("Add");
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  column.pack_start(anchor, false, false);
  show(column, 1280, 800);
  // Returns a future that stays open until a type is pressed or the picker is cancelled, so the
  // test can look at the picker in between.
  auto picking = pickCustomFieldType(anchor);
  test::pumpEvents();
  EXPECT_EQ(find("custom_field_type_cancel"), nullptr) << "a popover at 900 px and up";
  std::vector<std::string> rows;
  for (const char* type : {"TEXT", "NUMBER", "DATE", "SINGLE_SELECT", "MULTI_SELECT", "PEOPLE"}) {
    EXPECT_NE(find(std::string("custom_field_type_") + type), nullptr) << type;
  }
  ASSERT_TRUE(press("custom_field_type_MULTI_SELECT"));
  EXPECT_EQ(test::runUntilComplete(std::move(picking)), tessarel::CustomFieldType::MULTI_SELECT);

  auto creating = showCreateCustomFieldDialog(anchor, container_, "p1", tessarel::CustomFieldType::MULTI_SELECT);
  test::pumpEvents();
  EXPECT_EQ(text("custom_field_create_title"), "New Multi-select field");
  find<Gtk::Entry>("custom_field_create_name")->set_text("  Priority ");
  find<Gtk::Entry>("custom_field_create_name")->activate();
  settle();
  // Settling first matters: a create sent by mistake would have been recorded by now.
  EXPECT_TRUE(requestsOf("POST", kFieldsPath).empty()) << "Enter in a select's name box does nothing";
  auto* option = find<Gtk::Entry>("custom_field_create_option_entry");
  option->set_text("High");
  option->activate();
  // One entry serves for both options. Enter adds the first and the Add button the second, which
  // gets index 1 because the labels count from 0.
  option->set_text("High");
  ASSERT_TRUE(press("custom_field_create_option_add"));
  EXPECT_EQ(text("custom_field_create_option_1_label"), "High");
  test::saveScreenshot(window_, "custom_field_create_dialog_1280");
  // Keeps the first create unanswered, so the second press surely falls while it is still under
  // way.
  createHold = test::FakeHold();
  ASSERT_TRUE(press("custom_field_create_submit"));
  ASSERT_TRUE(press("custom_field_create_submit"));
  test::runLoopUntil([this] { return createHold->held() == 1; });
  EXPECT_TRUE(find<Gtk::Widget>("custom_field_create_spinner")->get_visible());
  // The answer carries a copy of the hold, and releasing this one frees it, so copies share their
  // state.
  createHold->release();
  const auto created = test::runUntilComplete(std::move(creating));
  // Cancelling gives an empty result, so a finished create has to be told apart by checking both
  // the optional and what it holds.
  ASSERT_TRUE(created && *created);
  const auto posts = requestsOf("POST", kFieldsPath);
  ASSERT_EQ(posts.size(), 1U) << "two quick presses send one POST";
  const Json body = Json::parse(posts[0]);
  EXPECT_EQ(body["name"], "Priority");
  // The options are sent as JSON text inside the body, so they need a second parse.
  const Json sent = Json::parse(body["options"].get<std::string>());
  ASSERT_EQ(sent.size(), 2U);
  EXPECT_EQ(sent[0]["label"], "High");
  // Stored values name an option by its id, so two options with equal labels can only be told
  // apart if the ids differ.
  EXPECT_NE(sent[0]["id"], sent[1]["id"]) << "one label twice, two ids";
  EXPECT_EQ(sent[0]["id"].get<std::string>().size(), 36U);
}

TEST_F(CustomFieldViewsTest, BelowNineHundredPixelsTheTypePickerIsABottomSheetWithCancel) {
  Gtk::Button anchor("Add");
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  column.pack_start(anchor, false, false);
  // One pixel under the limit of 900, where the sheet with its own Cancel button replaces the
  // popover.
  show(column, 899, 700);
  auto picking = pickCustomFieldType(anchor);
  test::pumpEvents();
  ASSERT_NE(find("custom_field_type_cancel"), nullptr);
  test::saveScreenshot(window_, "custom_field_type_sheet_899");
  ASSERT_TRUE(press("custom_field_type_cancel"));
  EXPECT_EQ(test::runUntilComplete(std::move(picking)), std::nullopt);
}

TEST_F(CustomFieldViewsTest, TheSectionIsAbsentWhileItsFieldsLoadAndShowsOnlyItsHeaderWithoutFields) {
  // The test uses project p2 because the fields of p1 are already loaded in SetUp, which would
  // leave no loading state to see.
  test::FakeHold loading;
  backend_.on("GET", "/go-api/pm/projects/p2/custom-fields",
              [loading](const FakeRequest&) { return FakeResponse{.status = 200, .body = "[]", .hold = loading}; });
  auto* section = Gtk::make_managed<CustomFieldSection>(container_, "p2", held);
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  column.pack_start(*section, false, false);
  show(column);
  EXPECT_FALSE(section->get_visible()) << "header included";
  loading.release();
  // The section shows itself once the answer arrives; the test does not call show again.
  ASSERT_TRUE(test::runLoopUntil([section] { return section->get_visible(); }));
  EXPECT_NE(find("custom_field_add"), nullptr);
  EXPECT_TRUE(find<Gtk::Box>("custom_field_reorder")->get_children().empty());
}

TEST_F(CustomFieldViewsTest, AFailedCreateKeepsTheDialogOpenWithWhatWasEntered) {
  // Registered for the same method and path as the fixture's handler, so the create now gets a 500
  // and no field is stored.
  backend_.on("POST", kFieldsPath,
              [](const FakeRequest&) { return FakeResponse{.status = 500, .body = R"({"message":"storage down"})"}; });
  Gtk::Button anchor("Add");
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  column.pack_start(anchor, false, false);
  show(column);
  auto creating = showCreateCustomFieldDialog(anchor, container_, "p1", tessarel::CustomFieldType::TEXT);
  test::pumpEvents();
  find<Gtk::Entry>("custom_field_create_name")->set_text("Crew");
  find<Gtk::Entry>("custom_field_create_name")->activate();
  // The failure has been dealt with once the submit button can be pressed again; settle then runs
  // what is left before the requests are counted.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("custom_field_create_submit")->get_sensitive(); }));
  settle();
  EXPECT_EQ(requestsOf("POST", kFieldsPath).size(), 1U) << "Enter in a Text field's name box creates";
  EXPECT_FALSE(creating.isReady()) << "the dialog stays open";
  EXPECT_EQ(find<Gtk::Entry>("custom_field_create_name")->get_text(), "Crew");
  ASSERT_TRUE(press("custom_field_create_cancel"));
  // Ends the open dialog, so its future finishes before the test does, and shows that a failed
  // create followed by Cancel gives the same empty result as never creating.
  EXPECT_EQ(test::runUntilComplete(std::move(creating)), std::nullopt);
}

}  // namespace
}  // namespace cadix::custom_field_views_test
