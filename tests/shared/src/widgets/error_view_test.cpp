/*
 * Exercises ErrorView::buildOrErrorView on both sides of ErrorView::install: without a theme
 * builder a failing build throws on to the caller, with one it yields a view showing the
 * exception's text. The installed builder is state shared by the whole process, so it is reset
 * after each test.
 */
#include "shared/src/widgets/error_view.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <stdexcept>

#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/shared_state_reset.h"

namespace tessarel::error_view_test {
namespace {

class ErrorViewTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    // A skip in SetUp also keeps the test body from running.
    if (!gtkReady) GTEST_SKIP() << "no display";
  }
};

// The test that installs the error view holds its theme's counter: the next test starts without it.
const bool kErrorViewUninstalled = test::resetAfterEachTest(+[] { ErrorView::install(nullptr); });

Gtk::Widget* failingBuild() { throw std::runtime_error("The account could not be read"); }

TEST_F(ErrorViewTest, BeforeItIsInstalledAFailingBuildPropagatesAndAGoodOneIsKept) {
  EXPECT_THROW((void)ErrorView::buildOrErrorView(failingBuild), std::runtime_error);
  auto* label = Gtk::make_managed<Gtk::Label>("fine");
  EXPECT_EQ(ErrorView::buildOrErrorView([label] { return label; }), label);
  // The label was never added to a container, so no parent would delete it.
  delete label;
}

TEST_F(ErrorViewTest, OnceInstalledAFailingBuildShowsTheFailuresTextOnTheErrorContainerColour) {
  int themesBuilt = 0;
  ErrorView::install([&themesBuilt] {
    ++themesBuilt;
    return test::lightTheme();
  });
  auto* label = Gtk::make_managed<Gtk::Label>("fine");
  EXPECT_EQ(ErrorView::buildOrErrorView([label] { return label; }), label);
  delete label;
  EXPECT_EQ(themesBuilt, 0) << "the theme is made only for a failure";

  // The view comes back without a parent, so the test owns it.
  std::unique_ptr<Gtk::Widget> shown(ErrorView::buildOrErrorView(failingBuild));
  auto* view = dynamic_cast<ErrorView*>(shown.get());
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(themesBuilt, 1);
  EXPECT_EQ(view->get_name(), "error_view");
  EXPECT_EQ(view->decoration().color, test::lightTheme().colorScheme.errorContainer);
  auto* text = test::findWidgetAs<Gtk::Label>(*view, "error_view_text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_text(), "The account could not be read");
  EXPECT_NE(test::findWidgetAs<Gtk::Image>(*view, "error_view_icon"), nullptr);

  Gtk::Window window;
  window.set_default_size(480, 320);
  window.add(*view);
  window.show_all();
  test::pumpEvents();
  // Filled to the very edge: the inner space is inside the box.
  EXPECT_EQ(test::pixelAt(test::renderWidget(*view), 2, 2), test::lightTheme().colorScheme.errorContainer.argb);
  static_cast<void>(test::saveScreenshot(*view, "error_view"));
  // The window is declared after `shown` and is destroyed first. Taking the view out beforehand
  // leaves the unique_ptr as its one owner.
  window.remove();
}

}  // namespace
}  // namespace tessarel::error_view_test
