// The report options dialog in a real window's overlay over the fake backend: the company's tax defaults that come
// while it shows, the saved templates' error, and a dialog that goes while it still waits for the company.

#include "app/screens/assessments/report_generation_options_dialog.h"

#include <gtest/gtest.h>

#include <gtkmm.h>
#include <algorithm>

#include <memory>
#include <optional>
#include <string>

#include "app/services/providers/company_provider.h"
#include "platform/state/provider_container.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/report_style.h"
#include "shared/src/models/report_template.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::report_generation_options_dialog_test {
namespace {

constexpr const char* kCompaniesPath = "/go-api/companies";
constexpr const char* kTemplatesPath = "/go-api/report-templates";
// A company with a rate of 0.15 named GST; the tests expect the rate in the options and the name
// in the checkbox title.
constexpr const char* kCompanyWithTax =
    R"({"userRoles":[{"id":"r1","role":"OWNER","entity":{"id":"c1","userType":"COMPANY","taxRate":0.15,)"
    R"("taxName":"GST"}}]})";
constexpr const char* kTaxTotal = "report_line_items_include_tax_total";
constexpr const char* kTaxDefaultsFailedLog = "Failed to load company tax defaults for report options: ";

// Opens the dialog over a page in a real window, with the company and template answers kept as
// members. The handlers copy those members when a request arrives, so a test sets them before
// open(); changing them later does not alter an answer already taken. Holding the company answer
// lets a test act between the dialog's appearance and the arrival of the tax defaults.
class ReportGenerationOptionsDialogTest : public test::ProvidersTest {
 protected:
  ReportGenerationOptionsDialogTest() {
    backend_.on("GET", kCompaniesPath, [this](const test::FakeRequest&) { return company; });
    backend_.on("GET", kTemplatesPath, [this](const test::FakeRequest&) { return templates; });
  }
  void SetUp() override {
    // Comes first because the GTK settings and the window below need a display.
    TESSAREL_REQUIRE_DISPLAY();
    // A tick drawn moments after it was set would show the start of its transition in the screenshots.
    animations_ = Gtk::Settings::get_default()->property_gtk_enable_animations();
    // The setting is shared by the whole process, so the old value is remembered and TearDown puts
    // it back for later tests.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
    window_ = std::make_unique<Gtk::Window>();
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    page_ = Gtk::make_managed<Gtk::Box>();
    overlay->add(*page_);
    window_->add(*overlay);
    window_->set_default_size(900, 900);
    window_->show_all();
    ASSERT_TRUE(test::waitForPaintedFrame(*window_));
  }
  void TearDown() override {
    // Does nothing if the test has already destroyed the window. The loop then runs so that work
    // queued by the closing widgets is done before the setting is restored.
    window_.reset();
    settle();
    Gtk::Settings::get_default()->property_gtk_enable_animations() = animations_;
  }
  static void settle() {
    // One handled event can queue another just after the loop looked idle, hence several rounds.
    // This drains work that is ready; it does not wait for a backend answer, for which the tests
    // wait on a condition.
    for (int round = 0; round < 3; ++round) test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  }

  // The returned future stays open until the dialog is answered or goes away, so a test keeps it
  // and completes it at the end. One style is passed, so there is something to generate with when
  // no templates are saved.
  platform::Future<std::optional<ReportGenerationOptions>> open() {
    auto style = std::make_shared<ReportStyle>();
    style->name = "classic";
    style->title = "Classic";
    platform::Future<std::optional<ReportGenerationOptions>> answer =
        ReportGenerationOptionsDialog::show(*page_, container_, std::make_shared<Assessment>("a1"), {style});
    settle();
    return answer;
  }
  Gtk::Widget* find(const std::string& name) { return test::findWidgetByName(*window_, name); }
  Gtk::CheckButton* taxTotal() { return test::findWidgetAs<Gtk::CheckButton>(*window_, kTaxTotal); }
  // Waits until the held company answer is asked for.
  void holdCompany() {
    // Has to run before open(). The response carries a copy of the hold, and releasing hold_ lets
    // that copy's answer through as well.
    company.hold = hold_;
    company.body = kCompanyWithTax;
  }
  bool companyAsked() {
    // Once one request is held, the dialog is known to be waiting for the company; acting earlier
    // could miss the case under test.
    return test::runLoopUntil([this] { return hold_.held() == 1; });
  }
  bool loggedTaxDefaultsFailure() {
    return lastRecordMatching({.level = "warn", .startsWith = kTaxDefaultsFailedLog}) != nullptr;
  }

  // By default the user has no company role and there are no saved templates, so a test overrides
  // just the answer it is about.
  test::FakeResponse company{.body = R"({"userRoles":[]})"};
  test::FakeResponse templates{.body = R"({"templates":[]})"};
  test::FakeHold hold_;
  bool animations_ = true;
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Box* page_ = nullptr;
};

TEST_F(ReportGenerationOptionsDialogTest, TheCompanysTaxDefaultsThatComeWhileItShowsTurnTheTotalWithTaxOn) {
  holdCompany();
  platform::Future<std::optional<ReportGenerationOptions>> answer = open();
  ASSERT_TRUE(companyAsked());
  ASSERT_NE(find("report_generation_options_dialog"), nullptr);
  EXPECT_FALSE(taxTotal()->get_visible()) << "no tax rate known yet";
  hold_.release();
  // The option goes from hidden to visible and ticked without a click, since the company's rate is
  // now known.
  ASSERT_TRUE(test::runLoopUntil([this] { return taxTotal()->get_visible(); }));
  EXPECT_TRUE(taxTotal()->get_active());
  auto* taxTitle = test::findWidgetAs<Gtk::Label>(*window_, std::string(kTaxTotal) + "_title");
  EXPECT_EQ(taxTitle->get_text(), "Include total with GST");
  settle();
  // Visible is a flag on the widget itself, while mapped also needs its parents to be shown, so
  // this catches a title left inside a hidden container.
  EXPECT_TRUE(taxTitle->get_mapped()) << "its title shows with it";
  settle();
  EXPECT_TRUE(test::saveScreenshot(*window_, "report_options_company_tax"));
  test::findWidgetAs<Gtk::Button>(*window_, "report_generation_generate")->clicked();
  // Generating completes the future, and the options must carry what the late defaults set: a rate
  // of 0.15 with the total including tax on.
  const std::optional<ReportGenerationOptions> options = test::runUntilComplete(std::move(answer));
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->lineItemOptions.taxRate(), 0.15);
  EXPECT_TRUE(options->lineItemOptions.includeTotalWithTax());
}

TEST_F(ReportGenerationOptionsDialogTest, LateCompanyDefaultsAreDroppedOnceTheScheduleWasEdited) {
  holdCompany();
  platform::Future<std::optional<ReportGenerationOptions>> answer = open();
  ASSERT_TRUE(companyAsked());
  // Any edit to the schedule made before the company arrives is meant to win; here one field is
  // switched on, which showLevel() confirms in the result.
  test::findWidgetAs<Gtk::CheckButton>(*window_, "report_line_item_field_level")->clicked();
  settle();
  hold_.release();
  // Waits until the company really has loaded. Without this, the hidden tax option could simply
  // mean that the answer had not come yet.
  ASSERT_TRUE(test::runLoopUntil([this] { return container_.read(companyProvider).hasValue(); }));
  settle();
  EXPECT_FALSE(taxTotal()->get_visible());
  test::findWidgetAs<Gtk::Button>(*window_, "report_generation_generate")->clicked();
  const std::optional<ReportGenerationOptions> options = test::runUntilComplete(std::move(answer));
  ASSERT_TRUE(options.has_value());
  EXPECT_TRUE(options->lineItemOptions.showLevel());
  // The rate stays unset as well, so the defaults were dropped whole and not merely hidden from
  // view.
  EXPECT_EQ(options->lineItemOptions.taxRate(), std::nullopt);
  EXPECT_FALSE(options->lineItemOptions.includeTotalWithTax());
}

TEST_F(ReportGenerationOptionsDialogTest, FailedSavedTemplatesShowTheirErrorAboveTheStyles) {
  // Replaces the default answer before the dialog opens, as the templates are asked for while it
  // shows.
  templates = test::FakeResponse{.status = 403, .body = R"({"message":"Templates are off"})"};
  platform::Future<std::optional<ReportGenerationOptions>> answer = open();
  ASSERT_TRUE(test::runLoopUntil([this] { return find("report_generation_templates_error") != nullptr; }));
  const std::string error = test::findWidgetAs<Gtk::Label>(*window_, "report_generation_templates_error")->get_text();
  // Pins the start of the message and leaves the part taken from the error open.
  EXPECT_TRUE(error.starts_with("Could not load saved templates: ")) << error;
  EXPECT_EQ(find("report_generation_template"), nullptr);
  EXPECT_TRUE(find("report_generation_style")->is_visible()) << "the styles stay without templates";
  EXPECT_TRUE(test::saveScreenshot(*window_, "report_options_templates_failed"));
  test::findWidgetAs<Gtk::Button>(*window_, "report_generation_cancel")->clicked();
  // Cancelling completes the future with nullopt, which is how a caller tells it from a choice of
  // options.
  EXPECT_EQ(test::runUntilComplete(std::move(answer)), std::nullopt);
}

TEST_F(ReportGenerationOptionsDialogTest, ADialogThatGoesWhileTheCompanyLoadsShowsAndLogsNothingMore) {
  holdCompany();
  // Turns the held answer into a failure; the hold set by holdCompany() stays in the response, so
  // the error arrives after the dialog has gone.
  company.status = 403;
  company.body = R"({"message":"No company"})";
  platform::Future<std::optional<ReportGenerationOptions>> answer = open();
  ASSERT_TRUE(companyAsked());
  // Destroys the window, and the dialog with it, while the company request is still held.
  window_.reset();
  settle();
  // The company state logs its own failed loads; the dialog that went adds nothing.
  const auto dialogLines = [this] {
    return std::ranges::count_if(
        loggedMessages(), [](const std::string& message) { return !message.starts_with("Error loading company: "); });
  };
  // Counted after the dialog went and before the answer is let through, so a difference later can
  // come just from handling the late failure.
  const auto logged = dialogLines();
  hold_.release();
  ASSERT_TRUE(test::runLoopUntil([this] { return container_.read(companyProvider).hasError(); }));
  settle();
  EXPECT_FALSE(loggedTaxDefaultsFailure());
  EXPECT_EQ(dialogLines(), logged);
  // The future must still complete, or code waiting for the dialog would wait for good.
  EXPECT_EQ(test::runUntilComplete(std::move(answer)), std::nullopt) << "a dialog that went gives none";
}

TEST_F(ReportGenerationOptionsDialogTest, AThemeAppliedWhileItShowsRepaintsItsFaceAndTextsAndKeepsTheChoices) {
  templates.body = R"({"templates":[{"id":"t1","name":"roof","title":"Roof report","description":"Roofs only."}]})";
  platform::Future<std::optional<ReportGenerationOptions>> answer = open();
  // The template list appears once the templates have loaded, so its presence marks the end of
  // that load.
  ASSERT_TRUE(test::runLoopUntil([this] { return find("report_generation_template") != nullptr; }));
  test::findWidgetAs<Gtk::ComboBoxText>(*window_, "report_generation_template")->set_active_id("t1");
  settle();
  // Applies the theme to the whole screen, not to this dialog alone, which is why the default is
  // put back before the options are generated.
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  settle();
  // The text colour is written into the label markup, so changing the style sheet alone would
  // leave old colours behind. Full opacity gives the CSS form that is searched for below.
  const std::string onSurface = dark.colorScheme.onSurface.withOpacity(1).css();
  auto* card = dynamic_cast<DecoratedBox*>(find("report_generation_options_dialog"));
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->decoration().color, dark.colorScheme.surface);
  for (const char* name :
       {"report_generation_title", "report_generation_template_label", "report_line_item_field_unitPrice_title"}) {
    // get_label() returns the raw markup with its colour, where get_text() would strip it.
    const std::string markup = test::findWidgetAs<Gtk::Label>(*window_, name)->get_label();
    EXPECT_NE(markup.find(onSurface), std::string::npos) << name << ": " << markup;
  }
  // The repaint must not reset the choice made before it: the list still has "t1" active, its
  // description still shows, and the generated options name the same template.
  EXPECT_EQ(test::findWidgetAs<Gtk::ComboBoxText>(*window_, "report_generation_template")->get_active_id(), "t1");
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "report_generation_template_description")->get_text(),
            "Roofs only.");
  EXPECT_TRUE(test::saveScreenshot(*window_, "report_options_theme_live"));
  (void)ThemeStyleProvider::applyToScreen({});
  test::findWidgetAs<Gtk::Button>(*window_, "report_generation_generate")->clicked();
  const std::optional<ReportGenerationOptions> options = test::runUntilComplete(std::move(answer));
  ASSERT_TRUE(options.has_value());
  ASSERT_NE(options->reportTemplate, nullptr);
  EXPECT_EQ(options->reportTemplate->id, "t1");
}

}  // namespace
}  // namespace tessarel::report_generation_options_dialog_test
