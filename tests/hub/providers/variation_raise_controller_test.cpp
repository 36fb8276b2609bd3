/*
 * Checks how a typed variation draft becomes one POST. Two tests take the parts by themselves: the
 * list provider with odd reply bodies, and checkVariationDraft, which turns text into cents or a
 * refusal. The others set the fields of a bound controller, call save, and look at what the
 * backend received and which toast was shown. A success clears the title, raises the controller's
 * counter and has the list read again, while a failed post keeps the text and leaves the held list
 * alone.
 */
#include "hub/providers/variation_raise_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "hub/providers/cadix_project_variations_provider.h"
#include "hub/providers/cadix_toast_notifier.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/support/run_loop.h"

namespace cadix::variation_raise_controller_test {
namespace {

using tessarel::Json;
using tessarel::test::runUntilComplete;

// The path as the backend records it, with the slash of "prj/1" encoded. The routes in the fixture
// are registered with the plain slash, so the two spellings are not interchangeable.
constexpr const char* kList = "/go-api/pm/projects/prj%2F1/variations";

// Project "prj/1", whose id goes into the path as one encoded segment.
class VariationRaiseControllerTest : public test::FinanceProviderTest {
 protected:
  VariationRaiseControllerTest() {
    tessarel::test::useTelemetryInThisTest();
    backend_.on("GET", "/go-api/pm/projects/prj/1/variations", [this](const test::FakeRequest&) {
      return test::FakeResponse{.status = listStatus, .body = listBody};
    });
    // The body is stored before the status is looked at, so a post answered with an error counts
    // in `posted` as well.
    backend_.on("POST", "/go-api/pm/projects/prj/1/variations", [this](const test::FakeRequest& request) {
      posted.push_back(Json::parse(request.body));
      return test::FakeResponse{.status = postStatus, .body = postStatus == 200 ? "{}" : R"({"message": "no"})"};
    });
  }

  std::vector<ProjectVariation> list() { return loaded(cadixProjectVariationsProvider("prj/1")); }
  std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }
  // Compares whole entries, method and path together, so the posts to the same path are not
  // counted.
  int gets() { return static_cast<int>(std::ranges::count(sent(), std::string("GET ") + kList)); }

  unsigned listStatus = 200;
  std::string listBody = "[]";
  unsigned postStatus = 200;
  std::vector<Json> posted;
};

TEST_F(VariationRaiseControllerTest, TheListIsReadOnceFromTheEncodedPathAndEmptyForAnyOtherShape) {
  const struct {
    const char* what;
    const char* body;
    std::size_t size;
  } cases[] = {{"an empty body", "", 0},
               {"an object", R"({"variations": []})", 0},
               {"an array of objects and others", R"([{"id": "v1"}, 3, {"id": "v2"}])", 2}};
  for (const auto& c : cases) {
    listBody = c.body;
    // Without this the second and third case would get the list still held from the case before,
    // and their bodies would never be read.
    container_.invalidate(cadixProjectVariationsProvider("prj/1"));
    EXPECT_EQ(list().size(), c.size) << c.what;
  }
  const int before = gets();
  (void)list();
  EXPECT_EQ(gets(), before) << "held until it is invalidated";
  EXPECT_EQ(sent().back(), std::string("GET ") + kList);
}

TEST_F(VariationRaiseControllerTest, TheDraftIsCheckedBeforeAnythingIsSent) {
  // A null refusal marks a row that must be accepted, and its amounts are in cents. "-350.5" gives
  // -35050 because a single decimal digit means tenths, "1.2300" gives 123 because the zeros after
  // the cents carry no value, and "$1,200" gives 120000. "1.239" would be 123.9 cents, so it is
  // refused.
  const struct {
    const char* what;
    const char* title;
    const char* cost;
    const char* revenue;
    const char* refusal;
    std::int64_t costCents;
    std::int64_t revenueCents;
  } cases[] = {
      {"empty amounts send 0 and 0", "Drainage", "", " ", nullptr, 0, 0},
      {"a negative half", "Drainage", "-350.5", "", nullptr, -35050, 0},
      {"three decimals are refused, not cut", "Drainage", "1.239", "", "Check the amounts", 0, 0},
      {"trailing zeros lose nothing", "Drainage", "1.2300", "", nullptr, 123, 0},
      {"a symbol and thousands commas", " Drainage ", "$1,200", "2500", nullptr, 120000, 250000},
      {"a blank title", "   ", "1", "1", "Title required", 0, 0},
      {"letters in the cost", "Drainage", "abc", "", "Check the amounts", 0, 0},
      {"letters in the revenue", "Drainage", "", "12x", "Check the amounts", 0, 0},
      {"two points", "Drainage", "1.2.3", "", "Check the amounts", 0, 0},
  };
  for (const auto& c : cases) {
    const VariationDraftCheck check = checkVariationDraft(c.title, c.cost, c.revenue);
    if (c.refusal) {
      ASSERT_TRUE(check.refusal) << c.what;
      EXPECT_EQ(check.refusal->title, c.refusal) << c.what;
      EXPECT_FALSE(check.draft) << c.what;
      // The zeros in the amounts of a refused row are fillers and are not compared.
      continue;
    }
    ASSERT_TRUE(check.draft) << c.what;
    // One expected title serves all accepted rows, which also shows that " Drainage " loses its
    // outer spaces.
    EXPECT_EQ(check.draft->title, "Drainage") << c.what;
    EXPECT_EQ(check.draft->costDelta, c.costCents) << c.what;
    EXPECT_EQ(check.draft->revenueDelta, c.revenueCents) << c.what;
  }
  EXPECT_EQ(checkVariationDraft("", "", "").refusal->subtitle, "Name the variation.");
  EXPECT_EQ(checkVariationDraft("x", "y", "").refusal->subtitle, "Deltas are dollar amounts, e.g. 1200 or -350.50.");
}

TEST_F(VariationRaiseControllerTest, ARefusedDraftToastsAndSendsNothing) {
  test::BoundController controller(container_, variationRaiseControllerProvider("prj/1"));
  controller->title = "Drainage";
  controller->cost = "twelve";
  // The refusal is found inside save, before a request is made; its result still completes, so
  // waiting on it ends.
  runUntilComplete(controller->save());
  EXPECT_TRUE(posted.empty());
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Check the amounts");
  EXPECT_FALSE(controller->saving());
}

TEST_F(VariationRaiseControllerTest, ARaisePostsOnceReloadsTheListToastsAndCallsDone) {
  (void)list();
  // Serves twice: as the number of list reads so far, and as the index of the next request in
  // sent(). With one GET made, entry 0 is that GET and entry 1 must be the POST.
  const int before = gets();
  std::vector<std::string> labels;
  test::BoundController controller(container_, variationRaiseControllerProvider("prj/1"),
                                   [&labels](VariationRaiseController& shown) { labels.push_back(shown.saveLabel()); });
  EXPECT_EQ(controller->saveLabel(), "Raise variation");
  controller->title = " Extra drainage ";
  controller->cost = "-350.5";
  controller->revenue = "$1,200";
  auto first = controller->save();
  // Changed after the first press: the body compared below still carries -35050, so the draft is
  // fixed when save is called and later typing does not reach it.
  controller->cost = "1";
  auto second = controller->save();
  EXPECT_TRUE(second.isReady()) << "a second press while saving does nothing";
  runUntilComplete(first);
  ASSERT_EQ(posted.size(), 1u);
  // Compared as text, so the order of the keys counts too. The title is trimmed, "-350.5" became
  // -35050 cents and "$1,200" became 120000.
  EXPECT_EQ(posted[0].dump(), R"({"title":"Extra drainage","costDelta":-35050,"revenueDelta":120000})");
  // rfind with position 0 matches at the start only, which makes this a prefix test.
  EXPECT_EQ(sent()[before].rfind("POST /go-api/pm/projects/prj%2F1/variations", 0), 0u);
  EXPECT_EQ(toast(), (CadixToastEvent{"Variation raised", "Extra drainage"}));
  EXPECT_EQ(controller->raises(), 1) << "the form closes";
  EXPECT_EQ(controller->title, "") << "a raised variation leaves nothing to raise again";
  EXPECT_EQ(labels, (std::vector<std::string>{"Raising\u2026", "Raise variation"}));
  (void)list();
  EXPECT_EQ(gets(), before + 1) << "the list was invalidated";
}

TEST_F(VariationRaiseControllerTest, AFailedRaiseIsLoggedAndToastedAndNotRetried) {
  (void)list();
  const int before = gets();
  postStatus = 500;
  test::BoundController controller(container_, variationRaiseControllerProvider("prj/1"));
  controller->title = "Extra drainage";
  runUntilComplete(controller->save());
  EXPECT_EQ(posted.size(), 1u) << "a post that reached the server is never sent again";
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Variation failed");
  EXPECT_FALSE(toast()->subtitle.empty());
  EXPECT_TRUE(tessarel::test::recordedOrLogged("Variation create failed project=prj/1: "));
  EXPECT_EQ(controller->raises(), 0) << "the form stays open";
  EXPECT_EQ(controller->title, "Extra drainage") << "with its text";
  EXPECT_FALSE(controller->saving());
  (void)list();
  // The list was asked for again just above; an unchanged count means the held value answered.
  EXPECT_EQ(gets(), before) << "the list is not invalidated";
}

TEST_F(VariationRaiseControllerTest, AFormThatWentLeavesTheRaiseToLandOnce) {
  // A unique_ptr lets the test destroy the form while its post is still open; the call inside
  // decltype is not evaluated.
  auto form = std::make_unique<test::BoundController<decltype(variationRaiseControllerProvider(std::string()))>>(
      container_, variationRaiseControllerProvider("prj/1"));
  (*form)->title = "Extra drainage";
  // The result outlives the form, so the loop can still be run until the post has landed.
  auto saving = (*form)->save();
  form->release();
  form.reset();
  runUntilComplete(saving);
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_EQ(toast(), (CadixToastEvent{"Variation raised", "Extra drainage"}));
}

}  // namespace
}  // namespace cadix::variation_raise_controller_test
