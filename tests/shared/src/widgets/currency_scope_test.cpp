/*
 * Checks how a widget finds its currency by looking up through its parents for the nearest scope,
 * with the dollar where there is none. Pages shown elsewhere in the tree lose that path, so a
 * wrapper carries the currency along with them. A further scope follows the user held by a
 * provider and signals only when the resulting format differs.
 */
#include "shared/src/widgets/currency_scope.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <optional>

#include "platform/state/provider_container.h"
#include "platform/state/state_provider.h"
#include "shared/src/models/user.h"
#include "tests/shared/src/widgets/widget_test_support.h"

namespace tessarel::currency_scope_test {
namespace {

class CurrencyScopeTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(CurrencyScopeTest, WithoutAScopeAboveTheSymbolIsTheDollar) {
  Gtk::Label label("amount");
  EXPECT_EQ(currencySymbol(label), "$");
  EXPECT_EQ(CurrencyScope::of(label), CurrencyFormat{});
}

TEST_F(CurrencyScopeTest, TheNearestScopeWinsAndARouteWrappedInsideAnAssessmentKeepsItsCurrency) {
  CurrencyScope root(CurrencyFormat{"USD", "US$"});
  CurrencyScope assessment(CurrencyFormat{"NZD", "NZ$"});
  Gtk::Label inside("amount");
  assessment.pack_start(inside);
  root.pack_start(assessment);
  EXPECT_EQ(currencySymbol(inside), "NZ$");

  // The currency is looked up from the label inside the assessment. The builder returned here
  // makes its page within a scope of that currency.
  const CurrencyScope::PageBuilder dialog = CurrencyScope::wrapRoute(inside, [] {
    auto page = std::make_unique<Gtk::Label>("dialog");
    page->set_name("dialog_page");
    return page;
  });
  // Placed directly under the root, the page would read "US$" if it did not bring its own scope.
  std::unique_ptr<Gtk::Widget> page = dialog();
  // Shown at the root, away from the assessment's part of the tree.
  root.pack_start(*page);
  auto* label = test::findWidgetAs<Gtk::Label>(*page, "dialog_page");
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(currencySymbol(*label), "NZ$");
  // The page is owned by its unique_ptr, so it is taken out of the root before that pointer
  // releases it.
  root.remove(*page);
}

TEST_F(CurrencyScopeTest, AUserChangeThatKeepsCodeAndSymbolDoesNotNotifyDependants) {
  const auto userProvider = platform::StateProvider<std::optional<User>>(
      "userProvider", [](platform::Ref&) { return std::optional<User>(); });
  platform::ProviderContainer container;
  UserCurrencyScope scope;
  int changes = 0;
  scope.signalChanged().connect([&changes] { ++changes; });
  // The selector turns the provider's optional user into a pointer, null when nobody is there, and
  // the scope then falls back to the dollar.
  bindUserCurrencyScope(scope, container, userProvider,
                        [](const std::optional<User>& user) { return user ? &*user : nullptr; });
  EXPECT_EQ(scope.format().symbol, "$");

  User user;
  user.currency = "NZD";
  user.currencySymbol = "NZ$";
  container.notifier(userProvider).set(user);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(scope.format(), (CurrencyFormat{"NZD", "NZ$"}));

  // The provider gets a different user here, but the format made from it is equal, so the count
  // stays at 1.
  user.firstName = "Ana";
  container.notifier(userProvider).set(user);
  EXPECT_EQ(changes, 1) << "same code and symbol";

  container.notifier(userProvider).set(std::nullopt);
  EXPECT_EQ(changes, 2);
  EXPECT_EQ(scope.format().symbol, "$");
}

}  // namespace
}  // namespace tessarel::currency_scope_test
