#include "app/services/api/assessment_todos_api.h"

#include <gtest/gtest.h>

#include "shared/src/models/assessment_file.h"
#include "shared/src/models/line_item.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::assessment_todos_api_test {
namespace {

using namespace test::api_test_names;

std::string idsOf(const std::vector<std::shared_ptr<LineItem>>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ",") + item->id.value_or("-");
  return text;
}

std::string pageText(const AssessmentTodosPage& page) {
  return "todos [" + idsOf(page.todos) + "] page " + std::to_string(page.page) + " size " +
         std::to_string(page.pageSize) + " totals " + std::to_string(page.total) + "/" + std::to_string(page.allTotal) +
         "/" + std::to_string(page.completedTotal) + "/" + std::to_string(page.remainingTotal) +
         (page.hasMore ? " more" : " last") + (page.includeCompleted ? " with completed" : "");
}

std::string itemText(const LineItem& item) { return "todo " + item.id.value_or("-"); }

class AssessmentTodosApiTest : public test::ApiClientTest {};

TEST_F(AssessmentTodosApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  const auto firstPage = [](ClientPtr c) { return described(AssessmentTodosApi(c).list("a1"), pageText); };
  const std::string path = "/go-api/assessments/a1/todos";
  const std::string firstQuery = "page=1&includeCompleted=false";
  runCases({
      {"list asks for page 1 without completed todos by default", "GET", path, firstQuery, "",
       reply(200, R"({"todos":[{"id":"t1"}],"page":1,"pageSize":20,"total":1,"allTotal":4,"completedTotal":3,)"
                  R"("remainingTotal":1,"hasMore":true,"includeCompleted":false})"),
       firstPage, "todos [t1] page 1 size 20 totals 1/4/3/1 more"},
      {"an empty page object takes every default", "GET", path, firstQuery, "", reply(200, "{}"), firstPage,
       "todos [] page 1 size 20 totals 0/0/0/0 last"},
      {"a real page number is truncated", "GET", path, firstQuery, "", reply(200, R"({"page":2.9})"), firstPage,
       "todos [] page 2 size 20 totals 0/0/0/0 last"},
      {"todos that are no list fail", "GET", path, firstQuery, "", reply(200, R"({"todos":{}})"), firstPage,
       "JsonTypeError todos"},
      {"a todo that is no object fails", "GET", path, firstQuery, "", reply(200, R"({"todos":[{"id":"t1"},1]})"),
       firstPage, "JsonTypeError todos"},
      {"a counter that is no number fails", "GET", path, firstQuery, "", reply(200, R"({"total":"3"})"), firstPage,
       "JsonTypeError total"},
      {"a flag that is no boolean fails", "GET", path, firstQuery, "", reply(200, R"({"hasMore":1})"), firstPage,
       "JsonTypeError hasMore"},
      {"list asks for a later page with completed todos", "GET", "/go-api/assessments/a/1/todos",
       "page=3&includeCompleted=true", "", reply(200, R"({"page":3,"includeCompleted":true})"),
       [](ClientPtr c) { return described(AssessmentTodosApi(c).list("a/1", 3, true), pageText); },
       "todos [] page 3 size 20 totals 0/0/0/0 last with completed"},
      {"updateStatus puts the status wire value", "PUT", "/go-api/assessments/a1/todos/t/1/status", "",
       R"({"status":"SUCCEEDED"})", reply(200, R"({"id":"t/1"})"),
       [](ClientPtr c) {
         // The enumerator is lower case here but travels as SUCCEEDED, so the row pins the wire
         // value and not the C++ name.
         return described(AssessmentTodosApi(c).updateStatus("a1", "t/1", ProcessingStatus::succeeded), itemText);
       },
       "todo t/1"},
      {"addMessage posts the content", "POST", "/go-api/assessments/a1/todos/t1/messages", "", R"({"content":"On it"})",
       reply(200, R"({"id":"t1"})"),
       [](ClientPtr c) { return described(AssessmentTodosApi(c).addMessage("a1", "t1", "On it"), itemText); },
       "todo t1"},
      {"createAttachment posts the stored file's object", "POST", "/go-api/assessments/a1/todos/t1/attachments", "",
       R"({"name":"n.pdf","bucket":"b","key":"k","contentType":"application/pdf","size":3,"fileHash":"h"})",
       reply(200, R"({"id":"f1"})"),
       [](ClientPtr c) {
         // The size is a number and must arrive unquoted, as 3 and not "3", to match the expected
         // body.
         const Json body{{"name", "n.pdf"}, {"bucket", "b"},  {"key", "k"}, {"contentType", "application/pdf"},
                         {"size", 3},       {"fileHash", "h"}};
         return described(AssessmentTodosApi(c).createAttachment("a1", "t1", body),
                          [](const AssessmentFile& file) { return "file " + file.id.value_or("-"); });
       },
       "file f1"},
  });
}

// Takes the id and the name separately, so two items can share an id and still be told apart by
// name.
std::shared_ptr<LineItem> todo(const std::string& id, const std::string& name) {
  auto item = std::make_shared<LineItem>(id);
  item->name = name;
  return item;
}

// Joins names instead of ids, because after a merge the ids look the same whether an item was
// replaced or kept.
std::string namesOf(const std::vector<std::shared_ptr<LineItem>>& items) {
  std::string text;
  for (const auto& item : items) text += (text.empty() ? "" : ",") + item->name.value_or("-");
  return text;
}

TEST(AssessmentTodosStateTest, MergingKeepsFirstSeenOrderAndReplacesALaterTodoInPlace) {
  // Both lists hold id b. The later version takes over the slot of the earlier one, so the result
  // is a, b', c; appending it would give a, b, b', c, and keeping the first would lose the new
  // name.
  const auto merged = AssessmentTodosState::merge({todo("a", "a"), todo("b", "b")}, {todo("b", "b'"), todo("c", "c")});
  EXPECT_EQ(namesOf(merged), "a,b',c");
}

TEST(AssessmentTodosStateTest, FromPageTakesThePageAndCopyWithChangesOnlyItsTwoFields) {
  AssessmentTodosPage page;
  page.todos = {todo("a", "a")};
  // The fields get values of their own, not the ones an empty reply decodes to, so a field that is
  // dropped on the way into the state shows up in the final comparison.
  page.page = 2;
  page.pageSize = 5;
  page.total = 7;
  page.allTotal = 9;
  page.completedTotal = 4;
  // Keeps the totals consistent: 4 completed and 5 remaining make up the 9 in allTotal.
  page.remainingTotal = 5;
  page.hasMore = true;
  page.includeCompleted = true;

  const AssessmentTodosState state = AssessmentTodosState::fromPage(page);
  EXPECT_EQ(namesOf(state.items), "a");
  EXPECT_EQ(state.loadedPage, 2);
  EXPECT_FALSE(state.isLoadingMore);

  // Passing items and a page number overrides what the page says: the given order x, a is kept and
  // loadedPage becomes 1, although page.page is 2.
  const AssessmentTodosState merged = AssessmentTodosState::fromPage(page, {{todo("x", "x"), todo("a", "a")}}, 1);
  EXPECT_EQ(namesOf(merged.items), "x,a");
  EXPECT_EQ(merged.loadedPage, 1);

  // An empty first argument means the items stay as they are, so only the loading flag changes.
  const AssessmentTodosState loading = state.copyWith(std::nullopt, true);
  EXPECT_TRUE(loading.isLoadingMore);
  EXPECT_EQ(namesOf(loading.items), "a");
  // Tuple equality compares element by element, so this one check shows that the copy kept the
  // remaining fields.
  EXPECT_EQ(std::make_tuple(loading.loadedPage, loading.pageSize, loading.total, loading.allTotal,
                            loading.completedTotal, loading.remainingTotal, loading.hasMore, loading.includeCompleted),
            std::make_tuple(2L, 5L, 7L, 9L, 4L, 5L, true, true));
}

}  // namespace
}  // namespace tessarel::assessment_todos_api_test
