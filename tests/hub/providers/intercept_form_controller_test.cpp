/*
 * Runs the form for hold points and standing overrides against a fake backend, from the typed text
 * to the POST body, the toast and the state the form is left in. A test binds a controller with
 * make, fills its two texts, submits, and then reads the kept bodies and the toast provider. The
 * fixture's status decides how a create ends, so a test that wants a failure sets it before
 * submitting. The last two tests release the binding while a create is running and differ in
 * whether a new one takes its place.
 */
#include "hub/providers/intercept_form_controller.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/providers/cadix_toast_notifier.h"
#include "platform/json/json_reader.h"
#include "tests/hub/providers/bound_controller.h"
#include "tests/hub/providers/finance_provider_test_support.h"
#include "tests/shared/src/logging/telemetry_for_test.h"

namespace cadix::intercept_form_controller_test {
namespace {

using Kind = InterceptFormController::Kind;
using tessarel::test::runUntilComplete;

// The space belongs to the project id that make passes to the provider. The two have to agree, or
// a create misses the answers registered on these paths.
constexpr const char* kHoldPoints = "/go-api/pm/projects/prj 1/hold-points";
constexpr const char* kOverrides = "/go-api/pm/projects/prj 1/overrides";

// Searching backwards from position 0 can match at the start of the line only, so a prefix found
// further in does not count. The open end leaves room for the error text behind the prefix.
bool loggedStartingWith(const std::string& prefix) {
  for (const std::string& line : tessarel::test::bufferedLogMessages())
    if (line.rfind(prefix, 0) == 0) return true;
  return false;
}

// Project prj 1; the two creates answer `status`, and their bodies are kept.
class InterceptFormControllerTest : public test::FinanceProviderTest {
 protected:
  InterceptFormControllerTest() {
    tessarel::test::useTelemetryInThisTest();
    for (const char* path : {kHoldPoints, kOverrides}) {
      // The status is read when a request arrives, so a test can still change it after the fixture
      // is built. The body is kept before that, and a refused create is therefore counted like an
      // accepted one.
      backend_.on("POST", path, [this](const test::FakeRequest& request) {
        bodies.push_back(request.body);
        return test::FakeResponse{.status = status, .body = status == 200 ? R"({"id": "n1"})" : R"({"message": "no"})"};
      });
    }
    answer(kHoldPoints, "[]");
    answer(kOverrides, "[]");
  }

  using Bound = test::BoundController<tessarel::platform::NotifierProvider<InterceptFormController>>;

  // The list of `kind` shown: its form's controller bound as the list binds it.
  Bound& make(Kind kind) {
    // The vector owns each binding through a pointer, so a reference returned earlier stays valid
    // when a second call makes the vector grow.
    return *bound_.emplace_back(std::make_unique<Bound>(container_, interceptFormProvider("prj 1", kind),
                                                        [this](InterceptFormController&) { ++changes; }));
  }
  [[nodiscard]] std::optional<CadixToastEvent> toast() { return container_.read(cadixToastProvider); }

  std::vector<std::string> bodies;
  unsigned status = 200;
  int changes = 0;
  std::vector<std::unique_ptr<Bound>> bound_;
};

TEST_F(InterceptFormControllerTest, AHoldPointNeedsBothASubjectAndAReason) {
  auto& form = make(Kind::holdPoint);
  form->open();
  // Texts are judged after trimming: three spaces or " \n " are as good as nothing, and one blank
  // text is enough for a refusal.
  const struct {
    const char* key;
    const char* reason;
  } refused[] = {{"", "Late twice"}, {"   ", "Late twice"}, {"steelco", " \n "}, {"", ""}};
  for (const auto& row : refused) {
    // Replaces the toast of the row before, so that the title compared below can only come from
    // this submit.
    container_.notifier(cadixToastProvider).show({});
    form->firstText = row.key;
    form->secondText = row.reason;
    runUntilComplete(form->submit());
    ASSERT_TRUE(toast()) << "[" << row.key << "] [" << row.reason << "]";
    EXPECT_EQ(toast()->title, "A hold point needs a subject and a reason");
    EXPECT_TRUE(form->isOpen());
    EXPECT_EQ(form->firstText, row.key) << "the form stays as typed";
  }
  // Gives a request that was wrongly started the chance to arrive before the bodies are checked.
  tessarel::test::pumpEvents();
  EXPECT_TRUE(bodies.empty());
}

TEST_F(InterceptFormControllerTest, AHoldPointIsSentTrimmedAndTheFormClosesBackToSupplier) {
  auto& form = make(Kind::holdPoint);
  EXPECT_EQ(form->choices(), (std::vector<std::string>{"SUPPLIER", "JOB", "INVOICE"}));
  EXPECT_EQ(form->submitLabel(), "Set hold point");
  form->open();
  // An index into choices(), so 2 stands for INVOICE in the body below.
  form->choose(2);
  form->firstText = "  4471 ";
  form->secondText = " hold every invoice for my eyes\n";
  // The future is kept instead of awaited, because the busy state and its label exist only between
  // the press and the reply.
  tessarel::platform::Future<void> creating = form->submit();
  EXPECT_TRUE(form->busy());
  EXPECT_EQ(form->submitLabel(), "Setting…");
  runUntilComplete(std::move(creating));
  ASSERT_EQ(bodies.size(), 1u);
  // The sent text is parsed and dumped again, so its spacing does not matter, while "  4471 " has
  // to arrive as "4471".
  EXPECT_EQ(
      tessarel::Json::parse(bodies[0]).dump(),
      tessarel::Json({{"subjectType", "INVOICE"}, {"subjectKey", "4471"}, {"reason", "hold every invoice for my eyes"}})
          .dump());
  EXPECT_FALSE(form->busy());
  EXPECT_FALSE(form->isOpen());
  // Back at SUPPLIER, the first choice, although INVOICE was sent.
  EXPECT_EQ(form->choice(), 0);
  EXPECT_TRUE(form->firstText.empty());
  EXPECT_TRUE(form->secondText.empty());
  EXPECT_EQ(form->submitLabel(), "Set hold point");
  ASSERT_TRUE(toast());
  EXPECT_EQ(*toast(), (CadixToastEvent{"Hold point set", "hold every invoice for my eyes"}));
}

TEST_F(InterceptFormControllerTest, AFailedCreateLeavesTheFormAsTypedAndSaysWhy) {
  status = 403;
  auto& form = make(Kind::holdPoint);
  form->open();
  form->choose(1);
  form->firstText = "southern-access";
  form->secondText = "Crane on site";
  runUntilComplete(form->submit());
  EXPECT_TRUE(form->isOpen());
  EXPECT_FALSE(form->busy());
  EXPECT_EQ(form->choice(), 1);
  EXPECT_EQ(form->firstText, "southern-access");
  ASSERT_TRUE(toast());
  EXPECT_EQ(toast()->title, "Could not set the hold point");
  // The reason comes from the failed request, so the test asks only that there is one.
  EXPECT_FALSE(toast()->subtitle.empty());
  EXPECT_TRUE(loggedStartingWith("Hold point create failed for project prj 1: "));
}

TEST_F(InterceptFormControllerTest, AnOverrideNeedsItsPremiseAndSendsProjectScopeUntouched) {
  auto& form = make(Kind::standingOverride);
  EXPECT_EQ(form->choices(), (std::vector<std::string>{"ONCE", "PROJECT", "ALWAYS"}));
  form->open();
  // Only the first text is required here; the second stays empty in this test and is still
  // accepted below.
  form->firstText = "   ";
  runUntilComplete(form->submit());
  ASSERT_TRUE(toast());
  EXPECT_EQ(*toast(), (CadixToastEvent{"The override needs your words", "write the premise before adding it"}));
  tessarel::test::pumpEvents();
  EXPECT_TRUE(bodies.empty());

  form->firstText = " Steel lands 04 Aug ";
  tessarel::platform::Future<void> adding = form->submit();
  EXPECT_EQ(form->submitLabel(), "Adding…");
  runUntilComplete(std::move(adding));
  // The refused press left no body behind, so this one belongs to the second press.
  ASSERT_EQ(bodies.size(), 1u);
  // An empty second text is sent as an empty string and not left out. The scope is PROJECT without
  // any call to choose, because this kind starts at index 1, where a hold point starts at 0.
  EXPECT_EQ(
      tessarel::Json::parse(bodies[0]).dump(),
      tessarel::Json({{"premiseText", "Steel lands 04 Aug"}, {"structuredPremise", ""}, {"scope", "PROJECT"}}).dump());
  EXPECT_EQ(*toast(), (CadixToastEvent{"Override added to the register", "it holds until you release it"}));
  EXPECT_FALSE(form->isOpen());
  EXPECT_EQ(form->choice(), 1);
  EXPECT_EQ(form->submitLabel(), "Add override");
}

TEST_F(InterceptFormControllerTest, AFailedOverrideKeepsTheForm) {
  status = 500;
  auto& form = make(Kind::standingOverride);
  form->open();
  form->choose(2);
  form->firstText = "Steel lands 04 Aug";
  form->secondText = " SUPPLIER:canterbury-steel ";
  runUntilComplete(form->submit());
  ASSERT_EQ(bodies.size(), 1u) << "a create is not repeated after a 5xx";
  EXPECT_EQ(tessarel::Json::parse(bodies[0])["structuredPremise"], "SUPPLIER:canterbury-steel");
  EXPECT_EQ(tessarel::Json::parse(bodies[0])["scope"], "ALWAYS");
  EXPECT_TRUE(form->isOpen());
  EXPECT_EQ(form->choice(), 2);
  EXPECT_EQ(toast()->title, "Could not add the override");
  EXPECT_TRUE(loggedStartingWith("Override create failed for project prj 1: "));
}

TEST_F(InterceptFormControllerTest, AListMadeAgainDuringTheCreateFindsItBusyAndItsReplyLandsOnce) {
  auto& form = make(Kind::holdPoint);
  form->open();
  form->firstText = "steelco";
  form->secondText = "Late twice";
  tessarel::platform::Future<void> creating = form->submit();
  // Lets go of the first binding before the reply. The next make asks for the same project and
  // kind, and finds the typed text and the running create still there.
  form.release();
  auto& again = make(Kind::holdPoint);
  EXPECT_TRUE(again->busy());
  EXPECT_EQ(again->firstText, "steelco");
  // A ready future means that the press was turned down on the spot and not queued behind the
  // first create.
  EXPECT_TRUE(again->submit().isReady()) << "a second press while the create runs sends nothing";
  runUntilComplete(std::move(creating));
  EXPECT_EQ(bodies.size(), 1u);
  EXPECT_FALSE(again->isOpen()) << "the form closes";
  EXPECT_EQ(toast()->title, "Hold point set");
}

TEST_F(InterceptFormControllerTest, AReplyAfterTheListWentShowsNothing) {
  auto& form = make(Kind::holdPoint);
  form->open();
  form->firstText = "steelco";
  form->secondText = "Late twice";
  tessarel::platform::Future<void> creating = form->submit();
  form.release();
  runUntilComplete(std::move(creating));
  // Without a new binding the create still reaches the backend, but its success is not announced.
  EXPECT_FALSE(toast());
  EXPECT_EQ(bodies.size(), 1u);
}

}  // namespace
}  // namespace cadix::intercept_form_controller_test
