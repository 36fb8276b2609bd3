// The tender route's host in a real window over the fake backend: the header and the Overview tab of the tender the
// controller loads, what an owner may do, and a host that goes while its load is still on its way.

#include "app/screens/assessments/tender/tender_overview_host.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>

#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_file.h"
#include "tests/app/services/providers/tender_assessment_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

// "a1" as a tender owned by the signed-in user.
std::string ownedTender() {
  return Json{{"id", "a1"},
              {"name", "Depot"},
              {"category", "TENDERASSESSMENT"},
              {"userRoles", Json::array({{{"id", "r1"}, {"role", "OWNER"}, {"user", {{"id", "user-a"}}}}})}}
      .dump();
}

class TenderOverviewHostTest : public test::TenderAssessmentTest {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    assessmentAnswer.body = ownedTender();
    summaryAnswer = test::FakeResponse{.body = R"({"summary":""})"};
  }
  void TearDown() override { window_.reset(); }

  void show() {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(1280, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    host_ = Gtk::make_managed<TenderOverviewHost>(container_, std::make_shared<Assessment>("a1"), false);
    overlay->add(*host_);
    window_->add(*overlay);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }

  bool gtk_ = test::ensureGtk();
  std::unique_ptr<Gtk::Window> window_;
  TenderOverviewHost* host_ = nullptr;
};

TEST_F(TenderOverviewHostTest, ALoadedTenderWithoutFilesShowsTheHeaderOverTheCreateCard) {
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("export_button") != nullptr; })) << "export once loaded";
  EXPECT_TRUE(find("guided_create_card"));
  EXPECT_TRUE(find("assessment_header_refresh"));
  EXPECT_TRUE(find("assessment_header_run")) << "the owner may run";
  EXPECT_FALSE(find("tender_status_chip"));
}

TEST_F(TenderOverviewHostTest, AHostGoneWhileItsLoadIsOnItsWayShowsAndSendsNothingMore) {
  test::FakeHold hold;
  assessmentAnswer.hold = hold;
  show();
  ASSERT_TRUE(test::runLoopUntil([this] { return backend_.requestCount("GET", "/go-api/assessments/a1") == 1; }));
  const std::size_t before = backend_.requests().size();
  const std::size_t logged = loggedMessages().size();
  window_.reset();
  hold.release();
  settle();
  EXPECT_EQ(backend_.requests().size(), before);
  EXPECT_EQ(loggedMessages().size(), logged);
}

}  // namespace
}  // namespace tessarel
