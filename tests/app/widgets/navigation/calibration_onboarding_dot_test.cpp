// The account avatar's calibration dot in a real window, with the stage worked out from the fake backend.

#include "app/widgets/navigation/calibration_onboarding_dot.h"

#include <gtest/gtest.h>
#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "app/services/providers/calibration_stage_provider.h"
#include "platform/state/provider_container.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel {
namespace {

// SetUp prepares the answers that stay the same, each case adds its own answer for the products,
// and settledDot then builds the widget and waits for the stage that follows from them.
class CalibrationOnboardingDotTest : public test::ProvidersTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    // These three answers are empty, so the products are the only thing that can tell the cases
    // apart.
    backend_.respond("GET", "/go-api/companies", 200, R"({"userRoles":[]})");
    backend_.respond("GET", "/go-api/memories", 200, R"({"memories":[]})");
    backend_.respond("GET", "/go-api/user/files", 200, R"({"files":[]})");
  }
  // The dot was built with container_, so the window that holds it goes while the container still
  // exists.
  void TearDown() override { window_.reset(); }

  // The dot once the stage is worked out; `shownWhileLoading` tells whether it showed before.
  bool settledDot(bool& shownWhileLoading) {
    window_ = std::make_unique<Gtk::Window>();
    auto* dot = Gtk::make_managed<CalibrationOnboardingDot>(container_, *Gtk::make_managed<Gtk::Label>("AL"));
    window_->add(*dot);
    window_->show_all();
    // Read before the loop below runs, while the stage has yet to be worked out.
    shownWhileLoading = dot->dotShown();
    // A known stage is not enough to stop at: either count may still be loading, and queued events
    // may not have reached the widget yet.
    test::runLoopUntil([this] {
      return container_.read(calibrationStageProvider) != CalibrationStage::unknown &&
             !g_main_context_pending(nullptr) && !container_.read(calibrationRateCountProvider).isLoading() &&
             !container_.read(calibrationRuleCountProvider).isLoading();
    });
    test::pumpEvents();
    // The dot's own answer is checked against GTK's, which tells whether the widget is really
    // mapped. The lookup runs only if the dot claims to show.
    return dot->dotShown() && test::findWidgetByName(*window_, "calibration_onboarding_dot")->get_mapped();
  }

  std::unique_ptr<Gtk::Window> window_;
};

TEST_F(CalibrationOnboardingDotTest, TheDotShowsOnlyWhileCalibrationHasNotStarted) {
  const struct {
    const char* what;
    std::string products;
    bool shown;
  } cases[] = {
      {"nothing yet", R"({"products":[],"total":0})", true},
      {"rates in the book", R"({"products":[{"id":"p1"}],"total":3})", false},
  };
  for (const auto& c : cases) {
    backend_.respond("GET", "/go-api/user-products", 200, c.products);
    // Starts as true so that the check for false below passes only if settledDot has written to
    // it.
    bool whileLoading = true;
    EXPECT_EQ(settledDot(whileLoading), c.shown) << c.what;
    EXPECT_FALSE(whileLoading) << c.what << ": the stage was still being worked out";
    // Both cases share one container and one backend, so the first window is closed and its
    // pending events are worked off before the next answer is put in place.
    window_.reset();
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }
}

}  // namespace
}  // namespace tessarel
