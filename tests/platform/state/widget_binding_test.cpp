#include <gtest/gtest.h>

#include <gtkmm/label.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>

#include "platform/state/provider_family.h"
#include "platform/state/state_provider.h"
#include "platform/state/widget_binding.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::platform {
namespace {

inline const auto titleProvider =
    StateProvider<std::string>("titleProvider", [](Ref&) { return std::string("first"); }).autoDispose();

class WidgetBindingTest : public testing::Test {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
};

TEST_F(WidgetBindingTest, ABindingShowsTheCurrentValueThenChanges) {
  ProviderContainer container;
  Gtk::Label label;
  bindProvider(label, container, titleProvider, [&label](const std::string& title) { label.set_text(title); });
  EXPECT_EQ(label.get_text(), "first");

  container.notifier(titleProvider).set("second");
  EXPECT_EQ(label.get_text(), "second");
}

TEST_F(WidgetBindingTest, ABindingStopsWhenItsWidgetIsDestroyed) {
  ProviderContainer container;
  int calls = 0;
  {
    Gtk::Window window;
    auto* label = Gtk::make_managed<Gtk::Label>();
    window.add(*label);
    window.show_all();
    test::pumpEvents();
    bindProvider(*label, container, titleProvider, [&calls](const std::string&) { ++calls; });
    ASSERT_EQ(calls, 1);
  }
  test::pumpEvents();

  EXPECT_FALSE(container.exists(titleProvider));
  container.notifier(titleProvider).set("after");
  EXPECT_EQ(calls, 1);
}

// A view that unbinds in its destructor, as views do when they must stop before their members go.
class UnbindingLabel : public Gtk::Label {
 public:
  ~UnbindingLabel() override { unbindProviders(*this); }
};

TEST_F(WidgetBindingTest, UnbindingInADestructorThatRunsAfterTheParentDestroyedTheWidgetIsQuiet) {
  ProviderContainer container;
  int calls = 0;
  {
    Gtk::Window window;
    auto* label = Gtk::make_managed<UnbindingLabel>();
    window.add(*label);
    bindProvider(*label, container, titleProvider, [&calls](const std::string&) { ++calls; });
  }
  test::pumpEvents();
  container.notifier(titleProvider).set("after");
  EXPECT_EQ(calls, 1);
}

TEST_F(WidgetBindingTest, BindingTheSameProviderAgainReplacesTheEarlierBinding) {
  ProviderContainer container;
  Gtk::Label label;
  int earlier = 0;
  int later = 0;
  bindProvider(label, container, titleProvider, [&earlier](const std::string&) { ++earlier; });
  bindProvider(label, container, titleProvider, [&later](const std::string&) { ++later; });

  container.notifier(titleProvider).set("changed");

  EXPECT_EQ(earlier, 1);
  EXPECT_EQ(later, 2);
}

TEST_F(WidgetBindingTest, AWidgetsScopeIsOneForItsLifeAndCancelledWhenItIsDestroyed) {
  CancellationToken token;
  {
    Gtk::Window window;
    auto* label = Gtk::make_managed<Gtk::Label>();
    window.add(*label);
    token = widgetScope(*label).token();
    EXPECT_EQ(&widgetScope(*label), &widgetScope(*label));
    EXPECT_FALSE(token.isCancelled());
  }
  EXPECT_TRUE(token.isCancelled());
}

}  // namespace
}  // namespace tessarel::platform
