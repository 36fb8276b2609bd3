// The assessment creation dialog in a real window: its form, its requests against the fake backend on loopback (the
// property typed in, the create, the grants, the edits) and what it closes with; and the button that opens it.

#include "app/widgets/shared/assessment_creation_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/entry.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>

#include <optional>
#include <string>
#include <vector>

#include "app/widgets/shared/assessment_creation_button.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel {
namespace {

using AssessmentCreationAnswer = platform::Future<std::shared_ptr<Assessment>>;

constexpr const char* kAssessmentCreatePath = "/go-api/assessments/create";
constexpr const char* kAssessmentGrantPath = "/go-api/assessments/a1/user-roles";
constexpr const char* kAssessmentPropertiesPath = "/go-api/properties";

class AssessmentCreationDialogTest : public test::QuoteDialogsTest {
 protected:
  AssessmentCreationDialogTest() {
    backend_.respond("GET", "/go-api/companies", 200,
                     R"({"userRoles":[{"id":"r1","entity":{"id":"c1","userType":"COMPANY","taxName":"GST"}}]})");
    backend_.respond("GET", "/go-api/companies/c1/members", 200,
                     R"({"userRoles":[{"id":"m0","user":{"id":"user-a","email":"a@b.nz","firstName":"Ann"}},)"
                     R"({"id":"m1","user":{"id":"u1","email":"bo@b.nz","firstName":"Bo","lastName":"Tan"}},)"
                     R"({"id":"m2","user":{"id":"u2","email":"zed@b.nz"}}]})");
    backend_.respond("GET", "/go-api/default-configs/NZ", 200, R"({"id":"d1","country":"NZ","taxRate":0.15})");
    backend_.respond("GET", kAssessmentPropertiesPath, 200,
                     R"({"userRoles":[{"id":"r1","role":"OWNER","property":{"id":"p1","name":"Hill St"}},)"
                     R"({"id":"r2","role":"OWNER","property":{"id":"p2"}}]})");
    backend_.respond("POST", "/go-api/assessments", 200, "[]");
  }

  void open(int width = 1280, std::shared_ptr<Assessment> editing = {}) {
    openWindow(width, 1000);
    answer_.emplace(AssessmentCreationDialog::show(
        *overlay_, container_, AssessmentCreationContext::standalone(),
        [this](std::shared_ptr<Assessment> assessment) { completed_.push_back(std::move(assessment)); },
        std::move(editing)));
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  Gtk::Entry& entry(const std::string& name) {
    auto* found = test::findWidgetAs<Gtk::Entry>(*window_, name);
    if (!found) throw std::runtime_error("no entry " + name);
    return *found;
  }
  void type(const std::string& name, const std::string& value) {
    entry(name).set_text(value);
    settle();
  }
  std::string submitLabel() { return text("assessment_creation_submit_label"); }
  std::vector<std::string> bodies(const std::string& method, const std::string& path) const {
    std::vector<std::string> found;
    for (const auto& request : backend_.requests()) {
      if (request.method == method && request.path == path) found.push_back(request.body);
    }
    return found;
  }
  std::size_t countNamed(const std::string& name) { return countIn(*window_, name); }
  static std::size_t countIn(Gtk::Widget& widget, const std::string& name) {
    std::size_t count = widget.get_name() == name ? 1 : 0;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) count += countIn(*child, name);
    }
    return count;
  }
  // Scrolls the form to its end, where `name` is.
  void scrollToEnd(const std::string& name) {
    Gtk::Widget* at = find(name);
    while (at && !dynamic_cast<Gtk::ScrolledWindow*>(at)) at = at->get_parent();
    ASSERT_NE(at, nullptr) << name;
    const Glib::RefPtr<Gtk::Adjustment> scroll = static_cast<Gtk::ScrolledWindow*>(at)->get_vadjustment();
    scroll->set_value(scroll->get_upper());
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  std::shared_ptr<Assessment> answer() { return test::runUntilComplete(std::move(*answer_)); }

  std::optional<AssessmentCreationAnswer> answer_;
  std::vector<std::shared_ptr<Assessment>> completed_;
};

TEST_F(AssessmentCreationDialogTest, ACreateWithDetailsATypedPropertyAndATickedUserPostsThemInTurnAndCloses) {
  backend_.respond("POST", kAssessmentPropertiesPath, 200, R"({"id":"r3","role":"OWNER","property":{"id":"p3"}})");
  backend_.respond("POST", kAssessmentCreatePath, 200, R"({"id":"role","assessment":{"id":"a1","name":"Roof"}})");
  backend_.respond("POST", kAssessmentGrantPath, 200, R"({"id":"g1","role":"ADMIN","user":{"id":"u1"}})");
  open();
  EXPECT_EQ(text("assessment_creation_title"), "Create New Assessment");
  EXPECT_EQ(text("assessment_creation_subtitle"), "Select a property to assess");
  EXPECT_EQ(submitLabel(), "Create Assessment");
  EXPECT_EQ(find("assessment_creation_share_user-a"), nullptr) << "the signed-in user is not offered";
  EXPECT_NE(find("assessment_creation_share_u1"), nullptr);
  ASSERT_TRUE(test::runLoopUntil([&] { return entry("tax_rate_field").get_text() == "15"; }));
  EXPECT_EQ(entry("tax_name_field").get_text(), "GST") << "the name from the company, the rate from the country";

  type("assessment_creation_name", "Roof");
  press("assessment_category_BASICASSESSMENT");
  ASSERT_TRUE(test::runLoopUntil([&] {
    return text("assessment_creation_introduction_title") == "Rapid property assessment";
  })) << "the panel that faded out goes";
  press("assessment_creation_details_toggle");
  type("inline_property_name", "Bay House");
  type("address_text_field_entry", "1 Bay Rd");
  type("assessment_creation_weather", "Clear");
  tick("assessment_creation_share_u1");
  ASSERT_TRUE(test::runLoopUntil([&] {
    return test::findWidgetAs<Gtk::Revealer>(*window_, "assessment_creation_details")->get_child_revealed();
  }));
  scrollToEnd("assessment_creation_weather");
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_creation_create_1280"));

  press("assessment_creation_submit");
  const std::shared_ptr<Assessment> created = answer();
  ASSERT_TRUE(created);
  EXPECT_EQ(created->id, "a1");
  ASSERT_EQ(completed_.size(), 1U);
  EXPECT_EQ(completed_.front(), created);
  std::vector<std::string> order;
  for (const auto& request : backend_.requests()) {
    if (request.method == "POST" && request.path != "/go-api/assessments") order.push_back(request.path);
  }
  EXPECT_EQ(order, (std::vector<std::string>{kAssessmentPropertiesPath, kAssessmentCreatePath, kAssessmentGrantPath}));
  const Json property = Json::parse(bodies("POST", kAssessmentPropertiesPath).front());
  EXPECT_EQ(property["name"], "Bay House");
  EXPECT_EQ(property["address"], "1 Bay Rd");
  const Json body = Json::parse(bodies("POST", kAssessmentCreatePath).front());
  EXPECT_EQ(body["name"], "Roof");
  EXPECT_EQ(body["category"], "BASICASSESSMENT");
  EXPECT_EQ(body["weather"], "Clear");
  EXPECT_EQ(body["taxName"], "GST");
  EXPECT_EQ(body["taxRate"], 0.15);
  EXPECT_EQ(body["status"], "DRAFT");
  EXPECT_EQ(body["property"], (Json{{"id", "p3"}}));
  const Json grant = Json::parse(bodies("POST", kAssessmentGrantPath).front());
  EXPECT_EQ(grant["role"], "ADMIN");
  EXPECT_EQ(grant["user"]["id"], "u1");
}

// After a create whose sharing failed the assessment exists: "Finish" and even "Cancel" hand it over.
TEST_F(AssessmentCreationDialogTest, AFailedShareOffersFinishAndCancelStillReturnsTheCreatedAssessment) {
  backend_.respond("POST", kAssessmentCreatePath, 200, R"({"id":"role","assessment":{"id":"a1"}})");
  backend_.respond("POST", kAssessmentGrantPath, 400, R"({"message":"refused"})");
  open();
  tick("assessment_creation_share_u2");
  press("assessment_creation_submit");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("assessment_creation_error") != nullptr; }));
  settle();
  EXPECT_TRUE(
      text("assessment_creation_error").starts_with("Assessment created, but failed to share with selected users: "))
      << text("assessment_creation_error");
  EXPECT_EQ(submitLabel(), "Finish");
  EXPECT_TRUE(completed_.empty());
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_creation_finish"));

  press("assessment_creation_cancel");
  const std::shared_ptr<Assessment> closed = answer();
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->id, "a1");
  EXPECT_EQ(completed_.size(), 1U);
  EXPECT_EQ(bodies("POST", kAssessmentCreatePath).size(), 1U);
}

TEST_F(AssessmentCreationDialogTest, AFinishAfterAFailedShareGrantsOnlyWhoIsMissing) {
  backend_.respond("POST", kAssessmentCreatePath, 200, R"({"id":"role","assessment":{"id":"a1"}})");
  backend_.script("POST", kAssessmentGrantPath,
                  {test::FakeResponse{.body = R"({"id":"g1","role":"ADMIN","user":{"id":"u1"}})"},
                   test::FakeResponse{.status = 400, .body = R"({"message":"refused"})"},
                   test::FakeResponse{.body = R"({"id":"g2","role":"ADMIN","user":{"id":"u2"}})"}});
  open();
  tick("assessment_creation_share_u1");
  tick("assessment_creation_share_u2");
  press("assessment_creation_submit");
  ASSERT_TRUE(test::runLoopUntil([&] { return submitLabel() == "Finish"; }));
  press("assessment_creation_submit");
  const std::shared_ptr<Assessment> finished = answer();
  ASSERT_TRUE(finished);
  EXPECT_EQ(completed_.size(), 1U);
  const auto grants = bodies("POST", kAssessmentGrantPath);
  ASSERT_EQ(grants.size(), 3U);
  EXPECT_EQ(Json::parse(grants[2])["user"]["id"], "u2");
}

TEST_F(AssessmentCreationDialogTest, ATaxRateThatIsNoPercentageIsShownInTheBannerAndSendsNothing) {
  open();
  const struct {
    const char* typed;
    const char* message;
  } cases[] = {{"1.2.3", "Tax rate must be a number"}, {"100", "Tax rate must be at least 0 and less than 100.0"}};
  for (const auto& refused : cases) {
    type("tax_rate_field", refused.typed);
    press("assessment_creation_submit");
    EXPECT_EQ(text("assessment_creation_error"), refused.message) << refused.typed;
  }
  EXPECT_TRUE(bodies("POST", kAssessmentCreatePath).empty());
  press("assessment_creation_close");
  EXPECT_EQ(answer(), nullptr);
  EXPECT_TRUE(completed_.empty());
}

TEST_F(AssessmentCreationDialogTest, AnEditShowsTheMetadataRowsAndSavesThemAsText) {
  auto editing = std::make_shared<Assessment>("a1");
  editing->name = "Hall";
  editing->category = "TENDERASSESSMENT";
  editing->taxRate = 0.125;
  editing->metadata = R"({"scope":"Roof","date":"2025"})";
  backend_.respond("PATCH", "/go-api/assessments/a1", 200, R"({"id":"a1","name":"Hall"})");
  open(1280, editing);
  EXPECT_EQ(text("assessment_creation_title"), "Edit Assessment");
  EXPECT_EQ(text("assessment_creation_subtitle"), "Update property and report details for Hall");
  EXPECT_EQ(submitLabel(), "Save Changes");
  EXPECT_EQ(entry("tax_rate_field").get_text(), "12.5") << "the assessment's own rate, not a default";
  EXPECT_EQ(countNamed("assessment_creation_metadata_row"), 2U);
  press("assessment_creation_metadata_add");
  EXPECT_EQ(countNamed("assessment_creation_metadata_row"), 3U);
  scrollToEnd("assessment_creation_metadata_add");
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_creation_edit_metadata"));
  press("assessment_creation_metadata_remove");

  press("assessment_creation_submit");
  const std::shared_ptr<Assessment> saved = answer();
  ASSERT_TRUE(saved);
  const Json body = Json::parse(bodies("PATCH", "/go-api/assessments/a1").front());
  EXPECT_EQ(body["metadata"], R"({"date":"2025"})");
  EXPECT_EQ(body["taxRate"], 0.125);
}

TEST_F(AssessmentCreationDialogTest, BelowTheMobileWidthTheDialogFillsTheWindow) {
  open(700);
  Gtk::Widget* card = find("assessment_creation_dialog");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->get_allocated_width(), window_->get_allocated_width());
  const Gtk::Widget* subtitle = find("assessment_creation_subtitle");
  EXPECT_TRUE(!subtitle || !subtitle->get_mapped()) << "the page's bar has the title alone";
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_creation_700"));
  press("assessment_creation_close");
  EXPECT_EQ(answer(), nullptr);
}

TEST_F(AssessmentCreationDialogTest, TheButtonRunsOneFlowAtATimeAndACancelReachesItsErrorCallback) {
  openWindow();
  std::vector<std::string> errors;
  auto* button = Gtk::make_managed<AssessmentCreationButton>(
      container_, AssessmentCreationContext::standalone(),
      AssessmentCreationButton::Options{
          .iconSize = 22, .onError = [&errors](const std::string& message) { errors.push_back(message); }});
  button->set_halign(Gtk::ALIGN_START);
  button->set_valign(Gtk::ALIGN_START);
  overlay_->add_overlay(*button);
  button->show();
  settle();
  EXPECT_EQ(text("assessment_creation_button_label"), "New Assessment");
  press("assessment_creation_button");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("assessment_creation_dialog") != nullptr; }));
  EXPECT_TRUE(button->busy());
  button->clicked();
  settle();
  EXPECT_EQ(countNamed("assessment_creation_dialog"), 1U) << "no second flow";
  press("assessment_creation_cancel");
  ASSERT_TRUE(test::runLoopUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, (std::vector<std::string>{"Assessment creation cancelled"}));
  EXPECT_FALSE(button->busy());
}

}  // namespace
}  // namespace tessarel
