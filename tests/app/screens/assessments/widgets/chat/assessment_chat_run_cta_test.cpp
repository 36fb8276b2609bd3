// The "Run Assessment" call to action above the assessment chat, in a real window over the assessment workspace's
// controller and line-item tree on the fake backend.

#include "app/screens/assessments/widgets/chat/assessment_chat_run_cta.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include "app/screens/assessments/widgets/chat/assessment_chat_adapter.h"
#include "app/services/providers/assessment_line_items.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

// The prepared answer and the request count both use this path, so they cannot drift apart.
constexpr const char* kRunPath = "/go-api/assessment/a1/run";

// Adds a window for the strip to the detail fixture. A test shows the strip, calls load() to fetch
// the assessment and its tree, and asks ctaShown() for the result.
class AssessmentChatRunCtaTest : public test::AssessmentDetailTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override {
    // above_ is null when a test was skipped before it showed anything.
    if (above_) window_.remove();
  }

  // The strip above the input of the adapter of "a1" in primary mode, shown in the window.
  Gtk::Widget* showAboveInput() {
    // The adapter is gone when this method returns, while the strip it built lives on in the
    // window.
    const AssessmentChatAdapter adapter({.assessmentId = "a1", .mode = ChatPanelMode::primary}, &container_);
    above_ = adapter.buildAboveInput();
    window_.add(*above_);
    window_.show();
    settle();
    return above_;
  }
  // Settles first so that pending updates count. A button that is absent and one that is hidden
  // both mean not shown.
  bool ctaShown() {
    settle();
    auto* cta = test::findWidgetByName(window_, AssessmentChatRunCta::kName);
    return cta && cta->get_visible();
  }

  bool gtk_ = test::ensureGtk();
  Gtk::Window window_;
  Gtk::Widget* above_ = nullptr;
};

TEST_F(AssessmentChatRunCtaTest, ShownForALoadedAssessmentWithoutLineItemsAndItRunsIt) {
  showAboveInput();
  EXPECT_NE(test::findWidgetByName(window_, "assessment_questions_strip"), nullptr);
  EXPECT_FALSE(ctaShown()) << "not loaded yet";
  load();
  ASSERT_TRUE(waitWithTimePassing([this] { return ctaShown(); }));

  backend_.respond("POST", kRunPath, 200, R"({"session_id":"s1"})");
  test::findWidgetAs<Gtk::Button>(window_, "assessment_chat_run_cta_button")->clicked();
  ASSERT_TRUE(waitWithTimePassing([this] { return backend_.requestCount("POST", kRunPath) == 1; }));
}

TEST_F(AssessmentChatRunCtaTest, HiddenOnceTheTreeHasAnItemOrForABasicAssessment) {
  // Each case has a single reason to hide the button: the first has an item in the tree, the
  // second an empty tree but a basic category.
  const struct {
    const char* assessment;
    Json tree;
  } cases[] = {
      {R"({"id":"a1","category":"DAMAGEASSESSMENT"})",
       Json{{"allItems", Json::array({Json{{"id", "li1"}, {"name", "Roof"}}})}, {"totalCount", 1}}},
      {R"({"id":"a1","category":"BASICASSESSMENT"})", Json{{"allItems", Json::array()}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.assessment);
    // Both answers have to be in place before load() asks for them.
    assessmentAnswer.body = c.assessment;
    tree = c.tree;
    // A window holds one child, so the strip of the previous case must leave before the next is
    // added.
    if (above_) window_.remove();
    showAboveInput();
    load();
    // The button is also hidden before anything has loaded, so the check below proves something
    // only once both the tree and the assessment are there.
    ASSERT_TRUE(waitWithTimePassing(
        [this] { return container_.read(assessmentLineItemsProvider("a1")).hasValue() && state().assessment; }));
    EXPECT_FALSE(ctaShown());
  }
}

}  // namespace
}  // namespace tessarel
