/*
 * Shows a finance tab in a real window and switches its section, checking both the view it builds
 * and whether it reports a programming error. An unknown section id must raise one soft-assert
 * message and fall back to the overview; a known id must stay silent. The soft-assert handler is
 * replaced for the length of the test and put back at the end.
 */
#include "hub/features/finance_hub/finance_tab.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>

#include "platform/async/soft_assert.h"
#include "platform/state/provider_container.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"

namespace cadix {
namespace {

namespace test = tessarel::test;

// Filled by the handler below and cleared before each step, so an empty string means nothing was
// reported since.
std::string reported;

void record(std::string_view message, const std::source_location&) { reported = std::string(message); }

class FinanceTabWindowTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(FinanceTabWindowTest, ASectionIdWithoutAViewIsReportedAsAProgrammingErrorAndShowsTheOverview) {
  tessarel::platform::ProviderContainer container;
  reported.clear();
  const tessarel::platform::SoftAssertHandler before = tessarel::platform::setSoftAssertHandler(record);
  {
    // This scope destroys the window and its managed tab while the container they use is still
    // alive. The remaining events are then pumped with the recording handler still in place.
    Gtk::Window window;
    auto* tab = Gtk::make_managed<FinanceTab>(container);
    window.add(*tab);
    CadixScope scope = CadixScope::fromUri("/cadix/finance");
    scope.module = CadixModule::finance;
    scope.section = CadixSection{.id = "ledger", .number = 10, .label = "Ledger"};
    tab->show(scope);
    EXPECT_EQ(reported, "Unknown finance section id: ledger");
    EXPECT_EQ(tab->shownView(), "FinanceOverviewView");
    EXPECT_NE(test::findWidgetByName(*tab, "FinanceOverviewView"), nullptr);
    reported.clear();
    scope.section = *sectionById(CadixModule::finance, "cash");
    tab->show(scope);
    EXPECT_EQ(reported, "");
    EXPECT_EQ(tab->shownView(), "ReceivablesView");
    EXPECT_NE(test::findWidgetByName(*tab, "ReceivablesView"), nullptr);
  }
  test::pumpEvents();
  tessarel::platform::setSoftAssertHandler(before);
}

}  // namespace
}  // namespace cadix
