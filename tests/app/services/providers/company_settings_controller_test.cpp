/*
 * Takes the company settings form through its life: texts filled from the loaded company, checked,
 * saved as a partial update and filled again from the reply. The fixture watches the controller as
 * a tab would and counts its change notices, while the backend handlers answer from fields a test
 * may alter. updatedAt serves as the version that decides between refilling the texts and keeping
 * what was typed. The owner check and the tax hints also draw on the role, the signed-in user and
 * the defaults of the country.
 */
#include "app/services/providers/company_settings_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/services/providers/company_provider.h"
#include "shared/src/models/user.h"
#include "shared/src/models/user_role.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace tessarel::company_settings_controller_test {
namespace {

using test::FakeRequest;
using test::FakeResponse;
using test::runUntilComplete;

// The id contains a slash, so requests must address the company as c%2F1. The tax rate is a
// fraction, 0.15, where the form shows 15.
Json company(const std::string& updatedAt) {
  return {{"id", "c/1"},
          {"firstName", "Harbour"},
          {"lastName", "Line"},
          {"userType", "COMPANY"},
          {"legalName", "Harbour Line Ltd"},
          {"website", "harbour.example"},
          {"taxRate", 0.15},
          {"country", "NZ"},
          {"updatedAt", updatedAt}};
}

class CompanySettingsControllerTest : public test::SignedInBackendTest {
 protected:
  CompanySettingsControllerTest() {
    // Role and company are read at request time, so a test can change them and load again.
    backend_.on("GET", "/go-api/companies", [this](const FakeRequest&) {
      return FakeResponse{.status = 200,
                          .body = Json{{"userRoles", Json::array({Json{{"id", "r1"},
                                                                       {"role", role},
                                                                       {"status", "ACTIVE"},
                                                                       {"user", {{"id", "user-a"}}},
                                                                       {"entity", held}}})}}
                                      .dump()};
    });
    backend_.on("GET", "/go-api/default-configs/NZ", [this](const FakeRequest&) {
      return FakeResponse{.status = defaultsStatus,
                          .body = Json{{"id", "d1"}, {"country", "NZ"}, {"taxName", "GST"}, {"taxRate", 0.15}}.dump()};
    });
    // Answers like a store that merges the change: the sent keys laid over the company, with a
    // later updatedAt so that the controller sees a new version.
    backend_.on("PATCH", "/go-api/companies/c%2F1", [](const FakeRequest& request) {
      Json reply = company("2026-02-01T00:00:00.000Z");
      reply.update(Json::parse(request.body));
      return FakeResponse{.status = 200, .body = reply.dump()};
    });
    watchController();
  }

  // The tab's controller, kept while the test watches it as the tab would; a new one after the last went.
  void watchController() {
    // The old subscription is dropped and the loop drained first. Assigning the new one directly
    // would subscribe before the old one went, and the same controller would live on.
    controllerWatch_ = {};
    test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
    controllerWatch_ = container_.listen(companySettingsControllerProvider,
                                         [this](const std::uint64_t*, const std::uint64_t&) { ++changes; });
    // Points into the container, which owns the controller, so it has to be fetched again after
    // each new watch.
    controller_ = &container_.notifier(companySettingsControllerProvider);
  }

  // Subscribes to both company and role and keeps them watched for the rest of the test. The role
  // is waited for as well, because isOwner() needs it.
  CompanyNotifier::Company loaded() {
    watching_ = container_.listen(companyProvider, [](const Value*, const Value&) {});
    roleWatching_ = container_.listen(companyRoleProvider, [](const RoleValue*, const RoleValue&) {});
    test::runLoopUntil([this] { return !container_.read(companyRoleProvider).isLoading(); });
    return runUntilComplete(container_.future(companyProvider));
  }
  // Matches the raw path, so the encoded slash in c%2F1 is checked and not decoded away.
  std::vector<Json> bodiesTo(const std::string& method, const std::string& path) const {
    std::vector<Json> bodies;
    for (const auto& request : backend_.requests()) {
      if (request.method == method && request.rawPath == path) bodies.push_back(Json::parse(request.body));
    }
    return bodies;
  }
  int requestsTo(const std::string& path) const {
    int count = 0;
    for (const auto& request : backend_.requests()) count += request.rawPath == path ? 1 : 0;
    return count;
  }

  using Value = platform::AsyncValue<CompanyNotifier::Company>;
  using RoleValue = platform::AsyncValue<std::shared_ptr<UserRole>>;
  Json held = company("2026-01-01T00:00:00.000Z");
  std::string role = "OWNER";
  unsigned defaultsStatus = 200;
  // Counts the controller's change notices, so a test can wait for its state to move.
  int changes = 0;
  platform::ProviderSubscription watching_;
  platform::ProviderSubscription roleWatching_;
  platform::ProviderSubscription controllerWatch_;
  CompanySettingsController* controller_ = nullptr;
};

// fill() returns true when it has overwritten the texts, which happens once per updatedAt. First
// and last name are joined for the name text, and the rate 0.15 appears as "15".
TEST_F(CompanySettingsControllerTest, TheTextsFillFromEachNewVersionOfTheCompanyAndKeepEditsBetween) {
  const CompanyNotifier::Company shown = loaded();
  ASSERT_TRUE(shown);
  EXPECT_TRUE(controller_->fill(*shown));
  EXPECT_EQ(controller_->text("name"), "Harbour Line");
  EXPECT_EQ(controller_->text("legalName"), "Harbour Line Ltd");
  EXPECT_EQ(controller_->text("industry"), "");
  EXPECT_EQ(controller_->text("taxRatePercent"), "15");
  controller_->setText("industry", "Roofing");
  EXPECT_FALSE(controller_->fill(*shown)) << "the same version keeps what was typed";
  EXPECT_EQ(controller_->text("industry"), "Roofing");
  // The copy differs in updatedAt alone, which is enough to replace the typed "Roofing" with the
  // company's missing industry.
  User newer = *shown;
  newer.updateFromJson(Json{{"updatedAt", "2026-03-01T00:00:00.000Z"}});
  EXPECT_TRUE(controller_->fill(newer));
  EXPECT_EQ(controller_->text("industry"), "");
}

// Checks run on the texts as typed. A rate may be left out, but one that is given must be a number
// from 0 up to, not including, 100; "1.2.3" is refused as a whole instead of being read as 1.2.
TEST_F(CompanySettingsControllerTest, ASaveIsRefusedForABlankNameOrABadRateAndSendsOnlyTheFilledTexts) {
  const CompanyNotifier::Company shown = loaded();
  ASSERT_TRUE(controller_->fill(*shown));
  const struct {
    const char* name;
    const char* rate;
    std::optional<std::string> refusal;
  } cases[] = {{"  ", "15", "Company name is required"},
               {"Harbour", "100", "Tax rate must be at least 0 and less than 100.0"},
               {"Harbour", "1.2.3", "Tax rate must be a number"},
               {"Harbour", "", std::nullopt},
               {"Harbour", "12.5", std::nullopt}};
  for (const auto& c : cases) {
    controller_->setText("name", c.name);
    controller_->setText("taxRatePercent", c.rate);
    EXPECT_EQ(controller_->saveRefusal(), c.refusal) << c.name << " / " << c.rate;
  }
  // The last case left "12.5" in the field, and the percentage is sent as a fraction: 12.5 / 100 =
  // 0.125.
  EXPECT_EQ(controller_->updateFromTexts().taxRate, 0.125);

  // Clears the texts filled from the company, so what is sent shows which fields are dropped when
  // blank. The name keeps its spaces here and is trimmed for the request.
  for (std::string_view key : CompanySettingsController::kFieldKeys) controller_->setText(key, "");
  controller_->setText("name", " Harbour ");
  ASSERT_FALSE(controller_->saveRefusal());
  // saving() is already true when the first call returns, so the second is ignored.
  controller_->save(shown);
  controller_->save(shown);
  EXPECT_TRUE(controller_->saving());
  ASSERT_TRUE(test::runLoopUntil([this] { return !controller_->saving(); }));
  EXPECT_EQ(
      controller_->takeNotices(),
      (std::vector<ScreenNotice>{{UserNotificationSeverity::success, "Company information updated successfully!"}}));
  const std::vector<Json> sent = bodiesTo("PATCH", "/go-api/companies/c%2F1");
  ASSERT_EQ(sent.size(), 1U) << "a second press while the save runs sends nothing";
  EXPECT_EQ(sent[0], (Json{{"firstName", "Harbour"}})) << "empty texts and no rate are left out";
  const CompanyNotifier::Company saved = runUntilComplete(container_.future(companyProvider));
  ASSERT_TRUE(saved);
  EXPECT_TRUE(controller_->fill(*saved)) << "the reply is a new version";

  // A refused save ends at once with an error notice and never enters the saving state. That
  // notice arrives alone, which shows that takeNotices() hands each one out once.
  controller_->setText("name", " ");
  controller_->save(saved);
  EXPECT_EQ(controller_->takeNotices(),
            (std::vector<ScreenNotice>{{UserNotificationSeverity::error, "Company name is required"}}));
  EXPECT_FALSE(controller_->saving());
}

TEST_F(CompanySettingsControllerTest, TheCreateFormTrimsItsTextsAndOnlyTheOwnerRoleEdits) {
  const std::map<std::string, std::string, std::less<>> typed{
      {"legalName", "  "}, {"industry", " Roofing "}, {"telephone", "+64 21 555"}};
  // fieldsOf() takes a reader instead of a form, so the create form can use the same trimming. A
  // key the reader does not know gives an empty text, which becomes an absent field like the blank
  // legalName.
  const CompanyFields fields = CompanySettingsController::fieldsOf([&typed](std::string_view key) {
    const auto found = typed.find(key);
    return found == typed.end() ? std::string() : found->second;
  });
  EXPECT_EQ(fields.legalName, std::nullopt);
  EXPECT_EQ(fields.industry, "Roofing");
  EXPECT_EQ(fields.telephone, "+64 21 555");
  EXPECT_EQ(fields.website, std::nullopt);
  EXPECT_EQ(CompanySettingsController::nameRefusal(" \t"), "Company name is required");
  EXPECT_EQ(CompanySettingsController::nameRefusal("Harbour"), std::nullopt);

  // Until a role has loaded the user counts as not the owner, so editing stays closed by default.
  EXPECT_FALSE(controller_->isOwner()) << "no role loaded";
  (void)loaded();
  EXPECT_TRUE(controller_->isOwner());
  role = "ADMIN";
  // The held role does not follow the changed reply by itself; invalidating it makes the provider
  // load again.
  container_.invalidate(companyRoleProvider);
  test::runLoopUntil([this] { return !container_.read(companyRoleProvider).isLoading(); });
  EXPECT_FALSE(controller_->isOwner()) << "an admin only views";
}

// A tax name or rate set on the user wins over the defaults of the country, which serve when no
// user is passed.
TEST_F(CompanySettingsControllerTest, TheTaxHintsAreTheUsersOwnElseTheCountryDefaultsLoadedOncePerCountry) {
  const CompanyNotifier::Company shown = loaded();
  // The second call comes while the first load may still be running and must not send another
  // request.
  controller_->ensureCountryDefaults(*shown, nullptr);
  controller_->ensureCountryDefaults(*shown, nullptr);
  test::runLoopUntil([this] { return changes > 0; });
  EXPECT_EQ(requestsTo("/go-api/default-configs/NZ"), 1);
  EXPECT_EQ(controller_->inheritedTaxName(nullptr), "GST");
  EXPECT_EQ(controller_->inheritedTaxRate(nullptr), 0.15);
  User signedIn;
  signedIn.taxName = "VAT";
  signedIn.taxRate = 0.2;
  EXPECT_EQ(controller_->inheritedTaxName(&signedIn), "VAT");
  EXPECT_EQ(controller_->inheritedTaxRate(&signedIn), 0.2);

  // Without a country of its own the company takes the user's; a country without defaults gives no hint. The tab
  // shown again has a controller of its own.
  watchController();
  CompanySettingsController* other = controller_;
  User bare;
  // Surrounding spaces are trimmed before the country goes into the path, so " NZ " asks for the
  // same defaults as "NZ".
  signedIn.country = " NZ ";
  defaultsStatus = 404;
  other->ensureCountryDefaults(bare, &signedIn);
  // The count reaching 2 shows that the new controller asks again and does not inherit what the
  // former one loaded.
  test::runLoopUntil([this] { return requestsTo("/go-api/default-configs/NZ") >= 2; });
  // The request being counted does not mean its reply was handled, so the loop is drained before
  // checking that the 404 left no hint.
  test::runLoopUntil([] { return !g_main_context_pending(nullptr); });
  EXPECT_EQ(other->inheritedTaxName(nullptr), std::nullopt);
}

}  // namespace
}  // namespace tessarel::company_settings_controller_test
