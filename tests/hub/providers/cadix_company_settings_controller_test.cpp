/*
 * Tests the controller behind the company settings tab against a fake backend: the rights it
 * grants, its form texts, and its create, save and delete calls. The fixture answers the company
 * list from the member `role`, so a test picks the user's standing, or no company at all, before
 * it loads anything. `loaded()` waits for the company and the role, then subscribes to the
 * controller and counts its notifications in `changes`. The write tests hold the backend's reply
 * open, press again while it is pending, release it and compare the requests that went out.
 */
#include "hub/providers/cadix_company_settings_controller.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "hub/providers/cadix_company_notifier.h"
#include "shared/src/models/user.h"
#include "tests/shared/src/models/record_rest_test_support.h"

namespace cadix::cadix_company_settings_controller_test {
namespace {

using tessarel::Json;
using tessarel::test::FakeHold;
using tessarel::test::FakeRequest;
using tessarel::test::FakeResponse;
using tessarel::test::runUntilComplete;

// `updatedAt` serves as the record's version: the form refills when it differs, even if the other
// values match. `name` lands in `firstName` beside a fixed `lastName`, so "Ridge" shows in the
// form as "Ridge Builders".
Json companyRecord(const std::string& updatedAt, const std::string& name) {
  return {{"id", "c2"},
          {"firstName", name},
          {"lastName", "Builders"},
          {"legalName", "Ridge Pty Ltd"},
          {"website", "https://ridge.example"},
          {"userType", "COMPANY"},
          {"updatedAt", updatedAt}};
}

class CadixCompanySettingsControllerTest : public tessarel::test::SignedInBackendTest {
 protected:
  CadixCompanySettingsControllerTest() {
    // The handler reads `role` when a request arrives, not when it is registered, so a test may
    // change it later as long as it invalidates what was already loaded.
    backend_.on("GET", "/go-api/companies", [this](const FakeRequest&) {
      Json roles = Json::array();
      // An empty role gives an empty `userRoles` list, which stands for a user without a company.
      if (!role.empty()) {
        roles.push_back({{"id", "r2"},
                         {"role", role},
                         {"status", "ACTIVE"},
                         {"user", {{"id", "user-a"}}},
                         {"entity", companyRecord("2026-03-01T00:00:00Z", "Ridge")}});
      }
      return FakeResponse{.status = 200, .body = Json{{"userRoles", roles}}.dump()};
    });
  }

  CadixCompanyNotifier::Company company() { return runUntilComplete(container_.future(companyProvider)); }
  // The tab's controller, kept while the test watches it as the tab would.
  CadixCompanySettingsController* loaded() {
    (void)company();
    (void)runUntilComplete(container_.future(companyRoleProvider));
    // Listening starts after both futures complete, so `changes` counts what happens to the
    // controller from then on. `watch_` keeps the subscription alive until the fixture ends or the
    // next call replaces it.
    watch_ = container_.listen(cadixCompanySettingsControllerProvider,
                               [this](const std::uint64_t*, const std::uint64_t&) { ++changes; });
    return &container_.notifier(cadixCompanySettingsControllerProvider);
  }
  std::vector<std::string> bodiesOf(const std::string& method, const std::string& path) {
    std::vector<std::string> bodies;
    for (const FakeRequest& request : backend_.requests()) {
      if (request.method == method && request.path == path) bodies.push_back(request.body);
    }
    return bodies;
  }

  std::string role = "OWNER";
  int changes = 0;
  tessarel::platform::ProviderSubscription watch_;
};

TEST_F(CadixCompanySettingsControllerTest, TheRightsFollowTheModulesRoleOnTheCompany) {
  struct Case {
    std::string role;
    bool owner;
    bool ownerOrAdmin;
  };
  for (const Case& row :
       {Case{"OWNER", true, true}, Case{"ADMIN", false, true}, Case{"USER", false, false}, Case{"", false, false}}) {
    role = row.role;
    // Without these two calls the providers would keep the answer of the previous row, and the new
    // role would never be asked for.
    container_.invalidate(companyProvider);
    container_.invalidate(companyRoleProvider);
    auto* const controller = loaded();
    EXPECT_EQ(controller->isOwner(), row.owner) << "role \"" << row.role << "\"";
    EXPECT_EQ(controller->isOwnerOrAdmin(), row.ownerOrAdmin) << "role \"" << row.role << "\"";
  }
}

TEST_F(CadixCompanySettingsControllerTest, TheFormFillsOncePerCompanyVersionSoEditsSurviveARedraw) {
  auto* const controller = loaded();
  ASSERT_TRUE(controller->fill(*company()));
  EXPECT_EQ(controller->text("name"), "Ridge Builders") << "both names joined";
  EXPECT_EQ(controller->text("legalName"), "Ridge Pty Ltd");
  EXPECT_EQ(controller->text("industry"), "");
  controller->setText("industry", "Roofing");
  // The company still carries the `updatedAt` of the first fill, so nothing is copied and the
  // typed "Roofing" stays.
  EXPECT_FALSE(controller->fill(*company()));
  EXPECT_EQ(controller->text("industry"), "Roofing");
  const auto newer =
      std::make_shared<tessarel::User>(tessarel::User::fromJson(companyRecord("2026-03-02T00:00:00Z", "Ridge")));
  EXPECT_TRUE(controller->fill(*newer));
  EXPECT_EQ(controller->text("industry"), "") << "a new updatedAt refills";
}

TEST_F(CadixCompanySettingsControllerTest, ACreatePressedTwiceWhileItRunsSendsOnePost) {
  role = "";
  backend_.setRecording(true);
  // The handler captures a copy of the hold, yet the test counts and releases through its own, so
  // copies share one state.
  FakeHold hold;
  backend_.on("POST", "/go-api/companies", [hold](const FakeRequest&) {
    return FakeResponse{.status = 200,
                        .body = Json{{"id", "r9"},
                                     {"role", "OWNER"},
                                     {"entity", {{"id", "c9"}, {"firstName", "Harbourline"}, {"userType", "COMPANY"}}}}
                                    .dump(),
                        .hold = hold};
  });
  auto* const controller = loaded();
  tessarel::platform::Future<CadixCompanyNotifier::Company> first = controller->create(" Harbourline ", {});
  // The flag is already on before the event loop has run, so a view can react within the same
  // press.
  EXPECT_TRUE(controller->running(CompanyWrite::create));
  // One held reply shows that the first POST has reached the backend, which makes the next call a
  // press during a running create.
  ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return hold.held() == 1; }));
  tessarel::platform::Future<CadixCompanyNotifier::Company> second = controller->create("Harbourline", {});
  hold.release();
  EXPECT_EQ(runUntilComplete(first)->id, "c9");
  EXPECT_EQ(runUntilComplete(second)->id, "c9");
  EXPECT_FALSE(controller->running(CompanyWrite::create));
  EXPECT_EQ(changes, 2) << "on at the start, off at the end";
  // The name is trimmed and also used as the legal name. The second press joins the first call, so
  // its own text sends nothing.
  EXPECT_EQ(bodiesOf("POST", "/go-api/companies"),
            std::vector<std::string>{R"({"firstName":"Harbourline","legalName":"Harbourline","userType":"COMPANY"})"});
  // The list handler would still answer without a company because `role` is empty, so this id
  // comes from the create reply and not from a reread.
  EXPECT_EQ(company()->id, "c9");
}

TEST_F(CadixCompanySettingsControllerTest, ASaveSendsTheNonBlankTextsOnceHoweverOftenItIsPressed) {
  backend_.setRecording(true);
  FakeHold hold;
  backend_.on("PATCH", "/go-api/companies/c2", [hold](const FakeRequest&) {
    // The reply still has the old website and a later `updatedAt`; the last two checks of this
    // test depend on both.
    return FakeResponse{.status = 200, .body = companyRecord("2026-03-05T00:00:00Z", "Renamed").dump(), .hold = hold};
  });
  auto* const controller = loaded();
  (void)controller->fill(*company());
  EXPECT_EQ(controller->saveRefusal(), std::nullopt);
  // A name of spaces counts as missing, so the refusal judges the trimmed text.
  controller->setText("name", "  ");
  EXPECT_EQ(controller->saveRefusal(), "Company name is required");
  controller->setText("name", " Renamed ");
  controller->setText("website", " ");
  controller->setText("industry", " Roofing ");
  tessarel::platform::Future<CadixCompanyNotifier::Company> first = controller->save(company());
  ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return hold.held() == 1; }));
  EXPECT_TRUE(controller->running(CompanyWrite::save));
  tessarel::platform::Future<CadixCompanyNotifier::Company> second = controller->save(company());
  hold.release();
  EXPECT_EQ(runUntilComplete(second)->firstName, "Renamed");
  (void)runUntilComplete(first);
  // A cleared website is left out, so the server keeps it.
  EXPECT_EQ(bodiesOf("PATCH", "/go-api/companies/c2"),
            std::vector<std::string>{R"({"firstName":"Renamed","legalName":"Ridge Pty Ltd","industry":"Roofing"})"});
  EXPECT_TRUE(controller->fill(*company())) << "the reply's new version refills the form";
  EXPECT_EQ(controller->text("website"), "https://ridge.example");
}

TEST_F(CadixCompanySettingsControllerTest, ADeletePressedTwiceWhileItRunsSendsOneDelete) {
  backend_.setRecording(true);
  FakeHold hold;
  backend_.on("DELETE", "/go-api/companies/c2",
              [hold](const FakeRequest&) { return FakeResponse{.status = 200, .body = "{}", .hold = hold}; });
  auto* const controller = loaded();
  tessarel::platform::Future<void> first = controller->remove();
  ASSERT_TRUE(tessarel::test::runLoopUntil([&] { return hold.held() == 1; }));
  tessarel::platform::Future<void> second = controller->remove();
  EXPECT_TRUE(controller->running(CompanyWrite::remove));
  hold.release();
  runUntilComplete(first);
  runUntilComplete(second);
  EXPECT_FALSE(controller->running(CompanyWrite::remove));
  EXPECT_EQ(bodiesOf("DELETE", "/go-api/companies/c2").size(), 1U);
  // `role` is still "OWNER", so a reread would find c2 again; the null shows that the delete
  // itself cleared the company.
  EXPECT_EQ(company(), nullptr);
}

}  // namespace
}  // namespace cadix::cadix_company_settings_controller_test
