// The assessment creation dialog in a real window: its form, its requests against the fake backend on loopback (the
// property typed in, the create, the grants, the edits) and what it closes with; and the button that opens it.

#include "app/widgets/shared/assessment_creation_dialog.h"

#include <gtest/gtest.h>
#include <gtkmm/calendar.h>
#include <gtkmm/entry.h>
#include <gtkmm/revealer.h>
#include <gtkmm/scrolledwindow.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "app/services/providers/company_provider.h"
#include "app/widgets/shared/address_text_field.h"
#include "app/widgets/shared/assessment_creation_button.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/property.h"
#include "shared/src/models/record_wire.h"
#include "shared/src/models/user.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/utils/local_date_time_fields.h"
#include "tests/app/widgets/shared/quote_dialogs_test_window.h"

namespace tessarel::assessment_creation_dialog_test {
namespace {

using AssessmentCreationAnswer = platform::Future<std::shared_ptr<Assessment>>;

constexpr const char* kAssessmentCreatePath = "/go-api/assessments/create";
constexpr const char* kAssessmentGrantPath = "/go-api/assessments/a1/user-roles";
constexpr const char* kAssessmentPropertiesPath = "/go-api/properties";
constexpr const char* kCompaniesPath = "/go-api/companies";
constexpr const char* kMembersPath = "/go-api/companies/c1/members";
constexpr const char* kAddressSearchPath = "/go-api/addresses/search";
// A listing with no roles stands for a user without a company, so the tax name and rate have to
// come from the user or the country.
constexpr const char* kNoCompany = R"({"userRoles":[]})";
// The three members cover the cases of the share section: user-a is the signed-in user and gets no
// row, u1 has a full name, and u2 has an email address only.
constexpr const char* kMembers =
    R"({"userRoles":[{"id":"m0","user":{"id":"user-a","email":"a@b.nz","firstName":"Ann"}},)"
    R"({"id":"m1","user":{"id":"u1","email":"bo@b.nz","firstName":"Bo","lastName":"Tan"}},)"
    R"({"id":"m2","user":{"id":"u2","email":"zed@b.nz"}}]})";
// The development backend's seeded addresses, as its search answers them.
constexpr const char* kSeededAddresses =
    R"({"addresses":[)"
    R"({"id":"addr-kurrajong","country":"AU","fullAddress":"14 Kurrajong St, North Parramatta NSW 2151",)"
    R"("displayAddress":"14 Kurrajong St, North Parramatta","buildingHeight":2.7,"constructionDate":"c. 1975"},)"
    R"({"id":"addr-harbour-view","country":"AU","fullAddress":"28 Blues Point Rd, McMahons Point NSW 2060",)"
    R"("displayAddress":"Harbour View Apartments, 28 Blues Point Rd","building":"Harbour View Apartments",)"
    R"("buildingHeight":3.1,"constructionDate":"1987"},)"
    R"({"id":"addr-mill","country":"NZ","fullAddress":"5 Mill Lane, Ponsonby, Auckland 1011",)"
    R"("displayAddress":"The Old Mill, 5 Mill Lane, Ponsonby","building":"The Old Mill","height":4.2,)"
    R"("constructionDate":"1850"},)"
    R"({"id":"addr-queen","country":"AU","fullAddress":"120 Queen St, Brisbane City QLD 4000",)"
    R"("displayAddress":"120 Queen St, Brisbane City","buildingHeight":2.4,"constructionDate":"built around 2004"}]})";

// Sets up the backend answers that an ordinary open needs, then drives the dialog by widget name.
// A test overrides answers before it calls open(), because the dialog sends its first requests as
// it is shown. The dialog reports its result in two ways, through the future in answer_ and
// through the callback that fills completed_, and the tests check both.
class AssessmentCreationDialogTest : public test::QuoteDialogsTest {
 protected:
  // The company has a tax name but no rate and the country a rate but no name, so an untouched
  // form mixes the two: "GST" from the company and 0.15, shown as "15", from NZ.
  AssessmentCreationDialogTest() {
    backend_.respond("GET", kCompaniesPath, 200, companyListing(R"("taxName":"GST")"));
    backend_.respond("GET", kMembersPath, 200, kMembers);
    backend_.respond("GET", "/go-api/default-configs/NZ", 200, R"({"id":"d1","country":"NZ","taxRate":0.15})");
    // The second property has no name, so each open also takes in a listing with an unnamed
    // property.
    backend_.respond("GET", kAssessmentPropertiesPath, 200,
                     R"({"userRoles":[{"id":"r1","role":"OWNER","property":{"id":"p1","name":"Hill St"}},)"
                     R"({"id":"r2","role":"OWNER","property":{"id":"p2"}}]})");
    // This path is not the create, which goes to kAssessmentCreatePath. A test that checks the
    // order of the POST requests has to leave it out.
    backend_.respond("POST", "/go-api/assessments", 200, "[]");
  }

  // Shows the dialog in a window of the given width; a null `editing` means a create, otherwise
  // that assessment is edited. A test may call it again once the earlier dialog has closed:
  // answer_ is then replaced, while completed_ and the backend's request log keep growing. The
  // wait for a painted frame at the end lets tests read allocated widths and take screenshots.
  void open(int width = 1280, std::shared_ptr<Assessment> editing = {}) {
    openWindow(width, 1000);
    answer_.emplace(AssessmentCreationDialog::show(
        *overlay_, container_, AssessmentCreationContext::standalone(),
        [this](std::shared_ptr<Assessment> assessment) { completed_.push_back(std::move(assessment)); },
        std::move(editing)));
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  // Throws instead of using an ASSERT_ macro, because those return without a value and so cannot
  // be used in a function that returns a reference.
  Gtk::Entry& entry(const std::string& name) {
    auto* found = test::findWidgetAs<Gtk::Entry>(*window_, name);
    if (!found) throw std::runtime_error("no entry " + name);
    return *found;
  }
  // Replaces the whole text instead of adding to it, then settles so that the dialog has reacted
  // before the next step.
  void type(const std::string& name, const std::string& value) {
    entry(name).set_text(value);
    settle();
  }
  std::string submitLabel() { return text("assessment_creation_submit_label"); }
  // Returns the bodies in the order the requests arrived, counted from the start of the test and
  // not from the last open(). The path must match in full, so the create path does not also bring
  // in the grants.
  std::vector<std::string> bodies(const std::string& method, const std::string& path) const {
    std::vector<std::string> found;
    for (const auto& request : backend_.requests()) {
      if (request.method == method && request.path == path) found.push_back(request.body);
    }
    return found;
  }
  std::size_t countNamed(const std::string& name) { return countIn(*window_, name); }
  // Counts the widget itself and everything below it, which shows duplicates that a lookup
  // returning a single widget would hide. Two metadata rows give 2, and a second dialog opened by
  // mistake would give 2 instead of 1.
  static std::size_t countIn(Gtk::Widget& widget, const std::string& name) {
    std::size_t count = widget.get_name() == name ? 1 : 0;
    if (auto* container = dynamic_cast<Gtk::Container*>(&widget)) {
      for (Gtk::Widget* child : container->get_children()) count += countIn(*child, name);
    }
    return count;
  }
  // Scrolls the form to its end, where `name` is.
  void scrollToEnd(const std::string& name) {
    // Climbs from the named widget to the nearest scrolled window around it. The check below fails
    // both when the name is not found and when nothing around it scrolls.
    Gtk::Widget* at = find(name);
    while (at && !dynamic_cast<Gtk::ScrolledWindow*>(at)) at = at->get_parent();
    ASSERT_NE(at, nullptr) << name;
    const Glib::RefPtr<Gtk::Adjustment> scroll = static_cast<Gtk::ScrolledWindow*>(at)->get_vadjustment();
    // The adjustment limits the value to its upper bound less the page size, so passing the upper
    // bound lands exactly at the end: with an upper bound of 1500 and a page of 900 the value
    // becomes 600.
    scroll->set_value(scroll->get_upper());
    settle();
    (void)test::waitForPaintedFrame(*overlay_);
  }
  // Runs the loop until the dialog has closed and returns its result, which is null if nothing was
  // created or saved. The future is moved out, so this may be called once for each open().
  std::shared_ptr<Assessment> answer() { return test::runUntilComplete(std::move(*answer_)); }
  // Waits for the close to complete, so that a loop can open the next dialog without the old one
  // still in the window.
  void closeDialog() {
    press("assessment_creation_close");
    (void)answer();
  }

  // The company listing of the signed-in user: one company account with the given tax fields.
  static std::string companyListing(const std::string& taxFields) {
    // The comma is added only when there are fields to follow it, so an empty string still gives
    // valid JSON. With "taxName":"GST" the entity becomes
    // {"id":"c1","userType":"COMPANY","taxName":"GST"}.
    return R"({"userRoles":[{"id":"r1","entity":{"id":"c1","userType":"COMPANY")" +
           (taxFields.empty() ? std::string() : "," + taxFields) + "}}]}";
  }
  void showDetails() {
    press("assessment_creation_details_toggle");
    // A revealer reports its child as revealed only when the transition has finished, so the
    // section has its full height when this returns.
    ASSERT_TRUE(test::runLoopUntil([&] {
      return test::findWidgetAs<Gtk::Revealer>(*window_, "assessment_creation_details")->get_child_revealed();
    }));
  }
  AddressTextField& addressField() {
    // The field is reached from its entry: the loop climbs the parents until one of them is the
    // AddressTextField itself.
    Gtk::Widget* at = &entry("address_text_field_entry");
    while (at && !dynamic_cast<AddressTextField*>(at)) at = at->get_parent();
    if (!at) throw std::runtime_error("no address field");
    return *static_cast<AddressTextField*>(at);
  }
  // Types `query` into the address field, lets the search's half second pass and picks suggestion `index`.
  void pickAddress(const std::string& query, int index) {
    // Suggestions open only under the field that has the focus, as a user's typing gives it.
    entry("address_text_field_entry").grab_focus();
    type("address_text_field_entry", query);
    // The search waits for a pause in typing. Moving the fake clock by that half second makes it
    // due at once, and settle() then lets the request and its answer through.
    clock_.advance(std::chrono::milliseconds(500));
    settle();
    AddressTextField& field = addressField();
    ASSERT_TRUE(test::runLoopUntil([&] { return field.panelOpen(); })) << query;
    test::pumpEvents();
    // The backend gives the same list whatever the query is, so `index` is a position in
    // kSeededAddresses and does not depend on the text typed: 0 is Kurrajong St, 1 Harbour View, 2
    // the Old Mill and 3 Queen St.
    auto* suggestion =
        test::findWidgetAs<Gtk::Button>(field.suggestionsPanel(), "address_suggestion_" + std::to_string(index));
    ASSERT_NE(suggestion, nullptr) << index;
    suggestion->clicked();
    settle();
  }
  // The countries whose tax defaults were asked for, in turn.
  std::vector<std::string> defaultsAskedFor() const {
    // Cuts the prefix off each matching path, so "/go-api/default-configs/AU" gives "AU". Repeats
    // are kept, which lets a test check the whole sequence, or use back() for the latest request.
    std::vector<std::string> countries;
    const std::string prefix = "/go-api/default-configs/";
    for (const auto& request : backend_.requests()) {
      if (request.path.starts_with(prefix)) countries.push_back(request.path.substr(prefix.size()));
    }
    return countries;
  }
  Gtk::Button& dateButton() {
    auto* date = test::findWidgetAs<Gtk::Button>(*window_, "assessment_creation_date");
    if (!date) throw std::runtime_error("no date field");
    return *date;
  }

  // Empty until open() has run. A test that shows the dialog in another way, as the button test
  // does, must not call answer().
  std::optional<AssessmentCreationAnswer> answer_;
  // Holds what the completion callback received, one entry for each call, over all the dialogs of
  // a test.
  std::vector<std::shared_ptr<Assessment>> completed_;
};

TEST_F(AssessmentCreationDialogTest, ACreateWithDetailsATypedPropertyAndATickedUserPostsThemInTurnAndCloses) {
  // The three answers are linked by their ids: p3 from the property goes into the body of the
  // create, and a1 from the create is part of the path of the grant.
  backend_.respond("POST", kAssessmentPropertiesPath, 200, R"({"id":"r3","role":"OWNER","property":{"id":"p3"}})");
  backend_.respond("POST", kAssessmentCreatePath, 200, R"({"id":"role","assessment":{"id":"a1","name":"Roof"}})");
  backend_.respond("POST", kAssessmentGrantPath, 200, R"({"id":"g1","role":"ADMIN","user":{"id":"u1"}})");
  open();
  EXPECT_EQ(text("assessment_creation_title"), "Create New Assessment");
  EXPECT_EQ(text("assessment_creation_subtitle"), "Select a property to assess");
  EXPECT_EQ(submitLabel(), "Create Assessment");
  EXPECT_EQ(find("assessment_creation_share_user-a"), nullptr) << "the signed-in user is not offered";
  EXPECT_NE(find("assessment_creation_share_u1"), nullptr);
  // The defaults arrive after the dialog is shown, so the rate has to be waited for. The fraction
  // 0.15 is shown as the percentage 15.
  ASSERT_TRUE(test::runLoopUntil([&] { return entry("tax_rate_field").get_text() == "15"; }));
  EXPECT_EQ(entry("tax_name_field").get_text(), "GST") << "the name from the company, the rate from the country";

  type("assessment_creation_name", "Roof");
  press("assessment_category_BASICASSESSMENT");
  ASSERT_TRUE(test::runLoopUntil([&] {
    return text("assessment_creation_introduction_title") == "Rapid property assessment";
  })) << "the panel that faded out goes";
  // The fields can be filled while the section is still sliding open. The wait for the reveal
  // comes later, just before the scroll, because the end of the form keeps moving until the
  // section has its full height.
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
  // This compares pointers: the callback and the future must hand over the very same object, not
  // two equal copies.
  EXPECT_EQ(completed_.front(), created);
  std::vector<std::string> order;
  for (const auto& request : backend_.requests()) {
    if (request.method == "POST" && request.path != "/go-api/assessments") order.push_back(request.path);
  }
  // The order matters as well as the set, since each request needs an id that only the answer
  // before it provides.
  EXPECT_EQ(order, (std::vector<std::string>{kAssessmentPropertiesPath, kAssessmentCreatePath, kAssessmentGrantPath}));
  const Json property = Json::parse(bodies("POST", kAssessmentPropertiesPath).front());
  EXPECT_EQ(property["name"], "Bay House");
  EXPECT_EQ(property["address"], "1 Bay Rd");
  const Json body = Json::parse(bodies("POST", kAssessmentCreatePath).front());
  EXPECT_EQ(body["name"], "Roof");
  EXPECT_EQ(body["category"], "BASICASSESSMENT");
  EXPECT_EQ(body["weather"], "Clear");
  EXPECT_EQ(body["taxName"], "GST");
  // The form's "15" goes back to a fraction on the wire.
  EXPECT_EQ(body["taxRate"], 0.15);
  EXPECT_EQ(body["status"], "DRAFT");
  // The typed property is sent as a reference by id alone; its name and address went out with the
  // property's own request.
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
  // The assessment already exists on the backend here, but the callback is held back until the
  // dialog closes.
  EXPECT_TRUE(completed_.empty());
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_creation_finish"));

  press("assessment_creation_cancel");
  const std::shared_ptr<Assessment> closed = answer();
  ASSERT_TRUE(closed);
  EXPECT_EQ(closed->id, "a1");
  EXPECT_EQ(completed_.size(), 1U);
  // Closing after the failed share must not send the create again, which would leave a second
  // assessment behind.
  EXPECT_EQ(bodies("POST", kAssessmentCreatePath).size(), 1U);
}

TEST_F(AssessmentCreationDialogTest, AFinishAfterAFailedShareGrantsOnlyWhoIsMissing) {
  backend_.respond("POST", kAssessmentCreatePath, 200, R"({"id":"role","assessment":{"id":"a1"}})");
  // The answers are used in turn: the first submit grants u1 and is refused for u2, and the third
  // answer is for the retry that "Finish" starts.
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
  // Two grants from the first submit and one from the second. Sending u1 again would make four, so
  // the count and the user in the last body together show that only u2 was retried.
  ASSERT_EQ(grants.size(), 3U);
  EXPECT_EQ(Json::parse(grants[2])["user"]["id"], "u2");
}

TEST_F(AssessmentCreationDialogTest, ATaxRateThatIsNoPercentageIsShownInTheBannerAndSendsNothing) {
  open();
  // The first text does not parse as a number. The second does, but 100 is the upper bound itself,
  // which is excluded. Both run in the same dialog, so the second message also has to replace the
  // first in the banner.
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
  // Nothing was created, so closing gives null and the callback stays silent, unlike a close after
  // a failed share.
  EXPECT_EQ(answer(), nullptr);
  EXPECT_TRUE(completed_.empty());
}

TEST_F(AssessmentCreationDialogTest, AnEditShowsTheMetadataRowsAndSavesThemAsText) {
  auto editing = std::make_shared<Assessment>("a1");
  editing->name = "Hall";
  editing->category = "TENDERASSESSMENT";
  editing->taxRate = 0.125;
  // The metadata is held as JSON text and not as an object; its two keys become the two rows
  // counted below.
  editing->metadata = R"({"scope":"Roof","date":"2025"})";
  backend_.respond("PATCH", "/go-api/assessments/a1", 200, R"({"id":"a1","name":"Hall"})");
  open(1280, editing);
  EXPECT_EQ(text("assessment_creation_title"), "Edit Assessment");
  EXPECT_EQ(text("assessment_creation_subtitle"), "Update property and report details for Hall");
  EXPECT_EQ(submitLabel(), "Save Changes");
  EXPECT_EQ(entry("tax_rate_field").get_text(), "12.5") << "the assessment's own rate, not a default";
  EXPECT_EQ(countNamed("assessment_creation_metadata_row"), 2U);
  // The value takes two of three equal columns plus the gap of 8 between them: a key 100 pixels
  // wide goes with a value of 208.
  const int keyWidth = entry("assessment_creation_metadata_key").get_allocated_width();
  // Equal columns round to whole pixels: a pixel either way.
  EXPECT_NEAR(entry("assessment_creation_metadata_value").get_allocated_width(), 2 * keyWidth + 8, 1)
      << "twice the key's, with the gap";
  press("assessment_creation_metadata_add");
  EXPECT_EQ(countNamed("assessment_creation_metadata_row"), 3U);
  scrollToEnd("assessment_creation_metadata_add");
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_creation_edit_metadata"));
  // Three rows have a button of this name at this point. The one pressed belongs to "scope", as
  // the saved text below shows.
  press("assessment_creation_metadata_remove");

  press("assessment_creation_submit");
  const std::shared_ptr<Assessment> saved = answer();
  ASSERT_TRUE(saved);
  const Json body = Json::parse(bodies("PATCH", "/go-api/assessments/a1").front());
  // The metadata goes out as text again. Neither the removed row nor the one that was added and
  // left empty is in it, and "2025" stays a string.
  EXPECT_EQ(body["metadata"], R"({"date":"2025"})");
  // A rate that nobody edited survives the way through the form: 0.125 is shown as 12.5 and sent
  // as 0.125.
  EXPECT_EQ(body["taxRate"], 0.125);
}

TEST_F(AssessmentCreationDialogTest, BelowTheMobileWidthTheDialogFillsTheWindow) {
  open(700);
  Gtk::Widget* card = find("assessment_creation_dialog");
  ASSERT_NE(card, nullptr);
  EXPECT_EQ(card->get_allocated_width(), window_->get_allocated_width());
  const Gtk::Widget* subtitle = find("assessment_creation_subtitle");
  // Both ways of hiding the subtitle are accepted: the widget may be absent, or present but not
  // mapped.
  EXPECT_TRUE(!subtitle || !subtitle->get_mapped()) << "the page's bar has the title alone";
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_creation_700"));
  press("assessment_creation_close");
  EXPECT_EQ(answer(), nullptr);
}

TEST_F(AssessmentCreationDialogTest, TheButtonRunsOneFlowAtATimeAndACancelReachesItsErrorCallback) {
  // Only the window is opened here, since the button has to bring up the dialog by itself.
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
  // Emits the click on the button directly, so it arrives even though the open dialog lies over
  // the button.
  button->clicked();
  settle();
  EXPECT_EQ(countNamed("assessment_creation_dialog"), 1U) << "no second flow";
  press("assessment_creation_cancel");
  // A cancel reaches the caller as an error message, and by then the button must be free again for
  // another flow.
  ASSERT_TRUE(test::runLoopUntil([&] { return !errors.empty(); }));
  EXPECT_EQ(errors, (std::vector<std::string>{"Assessment creation cancelled"}));
  EXPECT_FALSE(button->busy());
}

// Company, else the signed-in user, else the country: the name and the rate each on its own.
TEST_F(AssessmentCreationDialogTest, TheTaxDefaultsComeFromTheCompanyElseTheUserElseTheCountryEachOnItsOwn) {
  // Here the country has a name too, different from the company's and the user's, so the text in
  // the name field tells which source it came from.
  backend_.respond("GET", "/go-api/default-configs/NZ", 200,
                   R"({"id":"d1","country":"NZ","taxName":"NZ GST","taxRate":0.15})");
  // A null `companies` means no company and a null `userName` leaves the user's name unset. In the
  // second case the company gives "GST" but no rate, so the user's 0.125 is taken before the
  // country's 0.15 and shows as 12.5. In the third it is the other way round: the rate 0.1 is the
  // company's and the name "VAT" the user's.
  const struct {
    const char* companies;
    const char* userName;
    std::optional<double> userRate;
    const char* name;
    const char* rate;
  } cases[] = {
      {R"("taxName":"GST","taxRate":0.1)", "VAT", 0.2, "GST", "10"},
      {R"("taxName":"GST")", "VAT", 0.125, "GST", "12.5"},
      {R"("taxRate":0.1)", "VAT", std::nullopt, "VAT", "10"},
      {nullptr, "VAT", std::nullopt, "VAT", "15"},
      {nullptr, nullptr, std::nullopt, "NZ GST", "15"},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(std::string(expected.name) + " " + expected.rate);
    backend_.respond("GET", kCompaniesPath, 200, expected.companies ? companyListing(expected.companies) : kNoCompany);
    auto user = std::make_shared<User>("user-a", "a@b.nz", "Ann", "Lee");
    if (expected.userName) user->taxName = expected.userName;
    user->taxRate = expected.userRate;
    setSignedInUser(std::move(user));
    // The provider keeps the listing it has loaded. Without this the next dialog would work with
    // the company of the case before.
    container_.invalidate(companyProvider);
    open();
    ASSERT_TRUE(test::runLoopUntil([&] { return entry("tax_rate_field").get_text() == expected.rate; }))
        << entry("tax_rate_field").get_text();
    EXPECT_EQ(entry("tax_name_field").get_text(), expected.name);
    EXPECT_EQ(entry("tax_name_field").get_placeholder_text(), expected.name) << "the default is the hint too";
    EXPECT_EQ(entry("tax_rate_field").get_placeholder_text(), expected.rate);
    closeDialog();
  }
}

// The first run's answer comes last and is dropped; once a tax field was edited, new defaults change the hints only.
TEST_F(AssessmentCreationDialogTest, TheNewestTaxDefaultsRunWinsAndAfterAnEditTheyAreOnlyHints) {
  // Time moves only as the test says: the held answer must not time out while it waits.
  clock_.setAutoAdvance(false);
  // With no company, and no tax fields on the user, both the name and the rate follow the country,
  // so each change of country is visible in both fields.
  backend_.respond("GET", kCompaniesPath, 200, kNoCompany);
  // Keeps the answer for NZ back until release(), so that the AU request, sent later, is answered
  // first.
  test::FakeHold firstAnswer;
  backend_.script("GET", "/go-api/default-configs/NZ",
                  {test::FakeResponse{.body = R"({"id":"d1","country":"NZ","taxName":"GST","taxRate":0.15})",
                                      .hold = firstAnswer}});
  backend_.respond("GET", "/go-api/default-configs/AU", 200,
                   R"({"id":"d2","country":"AU","taxName":"AU GST","taxRate":0.1})");
  backend_.respond("GET", kAddressSearchPath, 200, kSeededAddresses);
  open();
  showDetails();
  pickAddress("Kurrajong", 0);
  ASSERT_TRUE(test::runLoopUntil([&] { return entry("tax_rate_field").get_text() == "10"; }));
  EXPECT_EQ(entry("tax_name_field").get_text(), "AU GST");

  firstAnswer.release();
  // Once nothing is held the old answer is on its way, and running until idle gives the dialog the
  // chance to take it in. Without both steps the checks below could pass merely because the answer
  // had not arrived yet.
  ASSERT_TRUE(test::runLoopUntil([&] { return firstAnswer.held() == 0; }));
  test::runUntilIdle();
  // Shows that the old answer was dropped for its age and did not end as a failed load, which
  // would leave the fields the same.
  for (const std::string& message : loggedMessages()) {
    EXPECT_FALSE(message.starts_with("Failed to load assessment tax defaults")) << message;
  }
  EXPECT_EQ(entry("tax_rate_field").get_text(), "10") << "the older run's answer is dropped";
  EXPECT_EQ(entry("tax_name_field").get_text(), "AU GST");

  // The edit comes before the country changes back. From here on the typed 12 and the name "AU
  // GST" have to stay, and only the placeholders may move to 15 and "GST".
  type("tax_rate_field", "12");
  type("address_text_field_entry", "14 Kurrajong St");
  ASSERT_TRUE(test::runLoopUntil([&] { return entry("tax_rate_field").get_placeholder_text() == "15"; }))
      << "undoing the pick goes back to the context's country";
  EXPECT_EQ(entry("tax_name_field").get_placeholder_text(), "GST");
  EXPECT_EQ(entry("tax_rate_field").get_text(), "12");
  EXPECT_EQ(entry("tax_name_field").get_text(), "AU GST");
  // One request for the open, one for the pick and one for undoing it; typing a tax rate asks for
  // nothing.
  EXPECT_EQ(defaultsAskedFor(), (std::vector<std::string>{"NZ", "AU", "NZ"}));
}

// A picked seeded address fills the property fields; editing the text away from it undoes the country, the year and
// the room height.
TEST_F(AssessmentCreationDialogTest, APickedAddressFillsThePropertyFieldsAndUndoingItClearsThem) {
  backend_.respond("GET", kAddressSearchPath, 200, kSeededAddresses);
  backend_.respond("GET", "/go-api/default-configs/AU", 200, R"({"id":"d2","country":"AU","taxRate":0.1})");
  // The year is taken out of free text: "c. 1975" gives 1975 and "built around 2004" gives 2004.
  // The Old Mill has "height" and not "buildingHeight", and its 4.2 is used all the same. In the
  // last case the field already says 3.0, so the address's 2.4 does not replace it; in the others
  // the 2.4 in the field gives way to the address.
  const struct {
    int index;
    const char* roomHeightBefore;
    const char* country;
    const char* name;
    const char* yearBuilt;
    const char* roomHeight;
  } cases[] = {
      {0, "2.4", "AU", "", "1975", "2.7"},
      {1, "2.4", "AU", "Harbour View Apartments", "1987", "3.1"},
      {2, "2.4", "NZ", "The Old Mill", "1850", "4.2"},
      {3, "3.0", "AU", "", "2004", "3.0"},
  };
  for (const auto& expected : cases) {
    SCOPED_TRACE(expected.index);
    open();
    showDetails();
    type("inline_property_room_height", expected.roomHeightBefore);
    pickAddress("Street", expected.index);
    EXPECT_EQ(entry("inline_property_name").get_text(), expected.name);
    EXPECT_EQ(entry("inline_property_year_built").get_text(), expected.yearBuilt);
    EXPECT_EQ(entry("inline_property_room_height").get_text(), expected.roomHeight);
    EXPECT_TRUE(addressField().pickedAddress());
    ASSERT_TRUE(test::runLoopUntil([&] { return defaultsAskedFor().back() == expected.country; }))
        << "the picked country's tax defaults are asked for";

    type("address_text_field_entry", "Street");
    EXPECT_EQ(entry("inline_property_year_built").get_text(), "");
    // Undoing sets the height to 2.4 and does not bring back the earlier text: in the last case
    // the field held 3.0 before the pick and says 2.4 now.
    EXPECT_EQ(entry("inline_property_room_height").get_text(), "2.4");
    EXPECT_EQ(entry("inline_property_name").get_text(), expected.name) << "the name stays";
    ASSERT_TRUE(test::runLoopUntil([&] { return defaultsAskedFor().back() == "NZ"; }));
    closeDialog();
  }

  // The second half submits a pick that was not undone. The loop closed its dialogs without
  // submitting, so the first property body recorded is the one from here.
  backend_.respond("POST", kAssessmentPropertiesPath, 200, R"({"id":"r3","role":"OWNER","property":{"id":"p3"}})");
  backend_.respond("POST", kAssessmentCreatePath, 200, R"({"id":"role","assessment":{"id":"a1"}})");
  open();
  showDetails();
  pickAddress("Harbour", 1);
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_creation_address_picked"));
  press("assessment_creation_submit");
  ASSERT_TRUE(answer());
  const Json property = Json::parse(bodies("POST", kAssessmentPropertiesPath).front());
  // The full address is sent, not the display address, which begins with the building's name. The
  // name travels in its own field.
  EXPECT_EQ(property["address"], "28 Blues Point Rd, McMahons Point NSW 2060");
  EXPECT_EQ(property["country"], "AU");
  EXPECT_EQ(property["name"], "Harbour View Apartments");
  // The year and the room height are text in the form but numbers in the request.
  EXPECT_EQ(property["yearBuilt"], 1987);
  EXPECT_EQ(property["roomHeight"], 3.1);
}

// "Date Inspected" opens the calendar; a dismissed picker or a day out of range changes nothing, a picked day shows
// as month/day/year and goes out at local midnight.
TEST_F(AssessmentCreationDialogTest, ThePickedInspectionDayShowsAsMonthDayYearAndIsSentAtLocalMidnight) {
  backend_.respond("POST", kAssessmentCreatePath, 200, R"({"id":"role","assessment":{"id":"a1"}})");
  const std::optional<LocalDateTimeFields> today = localDateTimeFields(localNow());
  ASSERT_TRUE(today);
  // March 7 of last year is always between 300 and 665 days back, inside the picker's range.
  const int year = today->year - 1;
  const std::string todayText =
      std::to_string(today->month) + "/" + std::to_string(today->day) + "/" + std::to_string(today->year);
  open();
  showDetails();
  EXPECT_EQ(dateButton().get_label(), todayText);
  const auto openPicker = [&]() -> Gtk::Calendar& {
    press("assessment_creation_date");
    // The lambda returns a reference, so it uses EXPECT_ here; the ASSERT_ macros need a function
    // that returns void.
    EXPECT_TRUE(test::runLoopUntil([&] { return find("assessment_creation_calendar") != nullptr; }));
    return *test::findWidgetAs<Gtk::Calendar>(*window_, "assessment_creation_calendar");
  };
  const auto pickDay = [&](Gtk::Calendar& calendar, int pickedYear, int month, int day) {
    // GTK counts months from 0, so March is passed as 2. The month and year are selected before
    // the day, so that the day is applied to the right month.
    calendar.select_month(static_cast<guint>(month - 1), static_cast<guint>(pickedYear));
    calendar.select_day(static_cast<guint>(day));
    settle();
  };

  // A day that would be accepted is picked first, so that the unchanged label shows that the
  // cancel discarded it.
  pickDay(openPicker(), year, 3, 7);
  press("assessment_creation_date_cancel");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("assessment_creation_calendar") == nullptr; }));
  EXPECT_EQ(dateButton().get_label(), todayText) << "a dismissed picker changes nothing";

  Gtk::Calendar& calendar = openPicker();
  // March 7 three years back is more than 1000 days ago on any date of the current year, so it is
  // past the limit whenever the test runs.
  pickDay(calendar, today->year - 3, 3, 7);
  EXPECT_FALSE(find("assessment_creation_date_ok")->is_sensitive());
  press("assessment_creation_date_ok");
  EXPECT_NE(find("assessment_creation_calendar"), nullptr) << "a day more than 730 days back is not taken";
  // The picker stayed open after the refused day, so the same calendar can still be used, and a
  // day in range makes OK work again.
  pickDay(calendar, year, 3, 7);
  (void)test::waitForPaintedFrame(calendar);
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_creation_date_picker"));
  press("assessment_creation_date_ok");
  ASSERT_TRUE(test::runLoopUntil([&] { return find("assessment_creation_calendar") == nullptr; }));
  EXPECT_EQ(dateButton().get_label(), "3/7/" + std::to_string(year));

  press("assessment_creation_submit");
  ASSERT_TRUE(answer());
  const Json body = Json::parse(bodies("POST", kAssessmentCreatePath).front());
  // The label has no leading zeros, but the request has: 3/7 becomes 03-07. The time is midnight
  // without a zone suffix, so the day does not shift through a conversion to UTC.
  EXPECT_EQ(body["dateInspected"], std::to_string(year) + "-03-07T00:00:00.000");
}

// The open dialog repaints in a new theme at once and keeps what was typed.
TEST_F(AssessmentCreationDialogTest, TheOpenDialogFollowsALiveThemeSwitch) {
  open();
  type("assessment_creation_name", "Roof");
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  test::pumpEvents();
  auto* title = test::findWidgetAs<Gtk::Label>(*window_, "assessment_creation_title");
  ASSERT_NE(title, nullptr);
  // The colour is part of the label's own markup, so a switch of style sheet alone would not
  // change it. Finding the dark colour here shows that the dialog wrote its labels anew.
  EXPECT_NE(title->get_label().find(dark.colorScheme.onSurface.withOpacity(1).css()), std::string::npos)
      << title->get_label();
  auto* heading = test::findWidgetAs<Gtk::Label>(*window_, "assessment_creation_share_heading");
  ASSERT_NE(heading, nullptr);
  EXPECT_NE(heading->get_label().find(dark.colorScheme.primary.withOpacity(1).css()), std::string::npos)
      << heading->get_label();
  EXPECT_EQ(entry("assessment_creation_name").get_text(), "Roof");
  for (int turn = 0; turn < 3; ++turn) (void)test::waitForPaintedFrame(*window_);
  EXPECT_TRUE(test::saveScreenshot(*window_, "assessment_creation_theme_live"));
  (void)ThemeStyleProvider::applyToScreen({});
  // Lets the default theme, just put back on the screen, reach the dialog before it closes.
  test::pumpEvents();
  closeDialog();
}

// While the company's users load the share section shows a progress bar, then their rows; a failed load says so.
TEST_F(AssessmentCreationDialogTest, TheShareSectionShowsItsUsersLoadingAndTheirLoadFailing) {
  test::FakeHold members;
  // Holding the answer back keeps the section in its loading state for as long as the checks need
  // it.
  backend_.script("GET", kMembersPath, {test::FakeResponse{.body = kMembers, .hold = members}});
  open();
  EXPECT_NE(find("assessment_creation_share_loading"), nullptr);
  EXPECT_EQ(find("assessment_creation_share_u1"), nullptr);
  members.release();
  ASSERT_TRUE(test::runLoopUntil([&] { return find("assessment_creation_share_u1") != nullptr; }));
  EXPECT_EQ(find("assessment_creation_share_loading"), nullptr);
  closeDialog();

  // The second dialog asks for the members again, although the first one had loaded them, so this
  // failure reaches it without any invalidation by the test.
  backend_.respond("GET", kMembersPath, 500, R"({"message":"members unavailable"})");
  open();
  ASSERT_TRUE(test::runLoopUntil([&] { return find("assessment_creation_share_error") != nullptr; }));
  EXPECT_TRUE(text("assessment_creation_share_error").starts_with("Unable to load company users: "))
      << text("assessment_creation_share_error");
  // The error replaces the progress bar, and no row from the earlier successful load may show
  // beside it.
  EXPECT_EQ(find("assessment_creation_share_loading"), nullptr);
  EXPECT_EQ(find("assessment_creation_share_u1"), nullptr);
  ASSERT_TRUE(test::saveScreenshot(*window_, "assessment_creation_share_error"));
  closeDialog();
}

}  // namespace
}  // namespace tessarel::assessment_creation_dialog_test
