/*
 * Checks the four damage item calls, list, create, update and delete, through one request table.
 * Results are reduced to ids, which is enough to show which entries were decoded and in what
 * order.
 */
#include "app/services/api/damage_items_api.h"

#include <gtest/gtest.h>

#include "shared/src/models/damage_item.h"
#include "tests/app/services/api/api_client_test_fixture.h"

namespace tessarel::damage_items_api_test {
namespace {

using namespace test::api_test_names;

std::string itemText(const DamageItem& item) { return "damage " + item.id.value_or("-"); }

std::string itemsText(const std::vector<std::shared_ptr<DamageItem>>& items) {
  return test::idsAfter("damages:", items);
}

class DamageItemsApiTest : public test::ApiClientTest {};

TEST_F(DamageItemsApiTest, EveryOperationSendsItsRequestAndDecodesItsReplyForm) {
  // The photo id contains a space and an ampersand. In the query it must read i+1%26x; a raw
  // ampersand would end the value and start a second parameter named x.
  const auto list = [](ClientPtr c) {
    return described(DamageItemsApi(c).listAssessmentDamageItems("a1", "i 1&x"), itemsText);
  };
  // Null items give an empty list and the stray 5 is skipped, but an empty body is an error
  // because there is no object to read. Deleting succeeds even with a reply that is not JSON,
  // which shows the body is not parsed. The method is called delete_ since delete is a C++
  // keyword.
  runCases({
      {"listAssessmentDamageItems asks for one photo's items", "GET", "/go-api/assessments/a1/damage-items",
       "imageId=i+1%26x", "", reply(200, R"({"damageItems":[{"id":"d1"},5,{"id":"d2"}]})"), list, "damages: d1 d2"},
      {"listAssessmentDamageItems with null items is empty", "GET", "/go-api/assessments/a1/damage-items",
       "imageId=i+1%26x", "", reply(200, R"({"damageItems":null})"), list, "damages:"},
      {"listAssessmentDamageItems answered with an empty body fails", "GET", "/go-api/assessments/a1/damage-items",
       "imageId=i+1%26x", "", reply(200), list, "JsonTypeError reply"},
      {"create posts the caller's object", "POST", "/go-api/damage-items", "", R"({"damageType":"WATER"})",
       reply(200, R"({"id":"d3"})"),
       [](ClientPtr c) {
         return described(DamageItemsApi(c).create(Json{{"damageType", "WATER"}}), itemText);
       },
       "damage d3"},
      {"update patches the item", "PATCH", "/go-api/damage-items/d/1", "", R"({"notes":"n"})",
       reply(200, R"({"id":"d/1"})"),
       [](ClientPtr c) {
         // Only the changed key travels in the patch; the id goes in the path, where its slash
         // must not split it into two segments.
         return described(DamageItemsApi(c).update("d/1", Json{{"notes", "n"}}), itemText);
       },
       "damage d/1"},
      {"delete reads no reply", "DELETE", "/go-api/damage-items/d1", "", "", reply(200, "not json"),
       [](ClientPtr c) { return done(DamageItemsApi(c).delete_("d1")); }, "done"},
  });
}

}  // namespace
}  // namespace tessarel::damage_items_api_test
