/*
 * Shows the module's small views in a real GTK window and checks their texts, colours, enabled
 * states and callbacks. Tests of the views build a Gallery, whose callbacks bump counters, and
 * pass it to show(), which puts it under the fixture's overlay. The confirm action stays busy
 * until a test completes the gallery's pending future, so a test can look at the action, or
 * destroy it, in between. Its result arrives as a toast in the fixture's provider container, while
 * the toast functions put a bar straight into the overlay.
 */
#include "hub/shared/cadix/cadix_primitives.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "hub/providers/cadix_toast_notifier.h"
#include "hub/shared/cadix/cadix_confirm_action.h"
#include "hub/shared/cadix/cadix_toasts.h"
#include "platform/async/future.h"
#include "platform/state/provider_container.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/toast.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix {
namespace {

namespace test = tessarel::test;
using tessarel::Brightness;
using tessarel::ThemeStyleProvider;

class CadixViewsTest : public testing::Test, protected test::GtkFirst {
 protected:
  // The light theme goes on before a test builds its views, so the colours and screenshots start
  // from a known theme.
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
    test::useTelemetryInThisTest();
  }
  // The theme belongs to the screen and not to the fixture, so a test that went dark must hand the
  // light one back.
  void TearDown() override {
    (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
  }

  // `content` in a window of `width` under an overlay, as the module shows its views.
  void show(Gtk::Widget& content, int width = 1280, int height = 800) {
    // Call it once in a test: the overlay takes one main child and the window one child. The
    // overlay layer is needed because toasts are placed beside the content, not inside it.
    overlay_.add(content);
    window_.add(overlay_);
    window_.set_default_size(width, height);
    window_.show_all();
    test::pumpEvents();
  }

  template <class T = Gtk::Widget>
  T* find(const std::string& name) {
    // Searches from the window, so it sees what is in the shown tree. The result is null when
    // nothing has that name, and tests use this to prove that a card is closed.
    return test::findWidgetAs<T>(window_, name);
  }

  // A missing label gives "(none)", so the comparison fails with a readable text instead of a null
  // access.
  [[nodiscard]] std::string labelText(const std::string& name) {
    auto* label = find<Gtk::Label>(name);
    return label ? std::string(label->get_text()) : "(none)";
  }

  Gtk::Window window_;
  Gtk::Overlay overlay_;
  tessarel::platform::ProviderContainer container_;
};

// Every primitive once, in rows, for the window test and the screenshots.
struct Gallery {
  // The container is passed on to the confirm action, so it must outlive the gallery. Several
  // callbacks capture this, so a gallery must stay at one address once it is built.
  explicit Gallery(tessarel::platform::ProviderContainer& container) {
    column.set_spacing(12);
    column.set_margin_start(24);
    column.set_margin_end(24);
    column.set_margin_top(16);
    column.set_name("cadix_gallery");
    column.pack_start(banner, Gtk::PACK_SHRINK);
    for (auto [text, variant] :
         std::vector<std::pair<const char*, CadixChipVariant>>{{"DRAFT", CadixChipVariant::ai},
                                                               {"ACTIVE", CadixChipVariant::set},
                                                               {"APPROVED", CadixChipVariant::ok},
                                                               {"PENDING", CadixChipVariant::warn},
                                                               {"OVERDUE", CadixChipVariant::bad},
                                                               {"INACTIVE", CadixChipVariant::mute}}) {
      // The chips are managed, so their box deletes them. The other views are members of the
      // gallery and are merely packed.
      chips.pack_start(*Gtk::manage(new CadixChip(text, variant)), Gtk::PACK_SHRINK);
    }
    chips.set_spacing(8);
    column.pack_start(chips, Gtk::PACK_SHRINK);
    buttons.set_spacing(8);
    buttons.pack_start(approve, Gtk::PACK_SHRINK);
    buttons.pack_start(intercept, Gtk::PACK_SHRINK);
    buttons.pack_start(ghost, Gtk::PACK_SHRINK);
    buttons.pack_start(plain, Gtk::PACK_SHRINK);
    buttons.pack_start(segmented, Gtk::PACK_SHRINK);
    column.pack_start(buttons, Gtk::PACK_SHRINK);
    links.set_spacing(16);
    links.pack_start(link, Gtk::PACK_SHRINK);
    links.pack_start(disabledLink, Gtk::PACK_SHRINK);
    links.pack_start(confidence, Gtk::PACK_SHRINK);
    links.pack_start(trail, Gtk::PACK_SHRINK);
    // Made here and not in a member initializer because it needs the container that the
    // constructor receives.
    confirm = std::make_unique<CadixConfirmAction>(
        container, CadixConfirmActionOptions{.label = "Delete",
                                             .title = "Delete this variation?",
                                             .message = "The variation and its lines are removed.",
                                             .onConfirm = [this] { return runAction(); },
                                             .successToast = "Variation deleted"});
    links.pack_start(*confirm, Gtk::PACK_SHRINK);
    column.pack_start(links, Gtk::PACK_SHRINK);
    column.pack_start(card, Gtk::PACK_SHRINK);
    column.pack_start(leadingOnly, Gtk::PACK_SHRINK);
    column.pack_start(loading, Gtk::PACK_SHRINK);
    column.pack_start(error, Gtk::PACK_SHRINK);
    column.pack_start(empty, Gtk::PACK_SHRINK);
    column.pack_start(emptyTitleOnly, Gtk::PACK_SHRINK);
  }

  // Counts the run, then returns a future that stays open until the test completes pending. That
  // is what holds the action in its busy state.
  tessarel::platform::Future<void> runAction() {
    ++actionRuns;
    return pending.future();
  }

  Gtk::Box column{Gtk::ORIENTATION_VERTICAL};
  CadixComingSoonBanner banner;
  Gtk::Box chips{Gtk::ORIENTATION_HORIZONTAL};
  Gtk::Box buttons{Gtk::ORIENTATION_HORIZONTAL};
  int approves = 0;
  int disabledTaps = 0;
  std::vector<int> segments;
  CadixButton approve{"Approve", [this] { ++approves; }, {.kind = CadixButtonKind::primary, .hint = "A"}};
  CadixButton intercept{
      "Intercept", [this] { ++disabledTaps; }, {.kind = CadixButtonKind::intercept, .hint = "I", .enabled = false}};
  CadixButton ghost{"Skip", [] {}, {.kind = CadixButtonKind::ghost}};
  CadixButton plain{"Open", [] {}};
  CadixSegmentedControl segmented{{"Mine", "Team"}, 0, [this](int index) { segments.push_back(index); }};
  Gtk::Box links{Gtk::ORIENTATION_HORIZONTAL};
  int linkTaps = 0;
  CadixRowLink link{"open", [this] { ++linkTaps; }};
  CadixRowLink disabledLink{"approve", [this] { ++linkTaps; }, false, "Only the project's manager can approve"};
  // 0.875 is 87.5 percent, which the label must round up to 88%.
  CadixConfidenceLabel confidence{0.875};
  CadixSourceTrail trail{{"Quote Q-118", "Site diary 3 March"}};
  // Held by pointer so that a test can destroy the action alone while the rest of the gallery
  // stays shown.
  std::unique_ptr<CadixConfirmAction> confirm;
  int actionRuns = 0;
  tessarel::platform::Completer<void> pending;
  // The body and the chip are declared before the card that takes them, because members are built
  // in declaration order. The same holds for leadingBody and leadingChip.
  Gtk::Label cardBody{"Three invoices are awaiting approval."};
  CadixChip cardChip{"3 OPEN", CadixChipVariant::warn};
  CadixCard card{cardBody, {.title = "Invoices", .trailing = {&cardChip}}};
  Gtk::Label leadingBody{"Leading views alone make no header."};
  CadixChip leadingChip{"AI", CadixChipVariant::ai};
  CadixCard leadingOnly{leadingBody, {.leading = {&leadingChip}}};
  CadixHubLoading loading{"Loading invoices"};
  int retries = 0;
  CadixHubError error{"Could not load the programme.", [this] { ++retries; }};
  CadixHubEmpty empty{"No variations yet", "Variations raised on this project appear here."};
  CadixHubEmpty emptyTitleOnly{"Nothing awaits you"};
};

TEST_F(CadixViewsTest, TheGalleryShowsEveryPrimitiveAsItShould) {
  Gallery gallery(container_);
  show(gallery.column);

  EXPECT_EQ(labelText("cadix_coming_soon_banner_text"),
            "Cadix is coming soon. This feature is still under development and may change.");
  EXPECT_EQ(gallery.card.hasHeader(), true);
  // A leading view does not bring a header by itself. The card above has one, with a title and a
  // trailing chip.
  EXPECT_EQ(gallery.leadingOnly.hasHeader(), false);
  // The gallery passes the text without the ellipsis; the view adds it.
  EXPECT_EQ(labelText("cadix_hub_loading_label"), "Loading invoices…");
  EXPECT_EQ(gallery.loading.decoration().radius, tessarel::dec(ThemeStyleProvider::currentTheme()).cardFilled().radius);
  // Without a message the title is the single child, so no empty label takes up space.
  EXPECT_EQ(gallery.emptyTitleOnly.get_children().size(), 1u);
  EXPECT_EQ(labelText("cadix_confidence_label"), "confidence 88%");
  EXPECT_EQ(gallery.trail.get_text(), "why? · Quote Q-118, Site diary 3 March");
  // The same two sources are joined by a comma in the label and stand one to a line in the
  // tooltip.
  EXPECT_EQ(gallery.trail.get_tooltip_text(), "Quote Q-118\nSite diary 3 March");

  gallery.approve.clicked();
  // This click comes from code and not from a pointer, so the callback must stay silent by the
  // button's own rule. The hint stays visible although the button is insensitive.
  gallery.intercept.clicked();
  EXPECT_EQ(gallery.approves, 1);
  EXPECT_EQ(gallery.disabledTaps, 0);
  EXPECT_FALSE(gallery.intercept.get_sensitive());
  EXPECT_TRUE(test::findWidgetAs<Gtk::Label>(gallery.intercept, "cadix_button_hint")->get_visible());
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(gallery.intercept, "cadix_button_hint")->get_text(), "I");

  // A Gtk::ToggleButton flips itself when clicked. The control therefore has to report index 1 and
  // still put segment 0 back as the active one, because the host decides what is selected.
  test::findWidgetAs<Gtk::ToggleButton>(gallery.segmented, "cadix_segment_1")->clicked();
  EXPECT_EQ(gallery.segments, std::vector<int>{1});
  // The host shows the choice; until it does the old one stays.
  EXPECT_EQ(gallery.segmented.selected(), 0);
  EXPECT_TRUE(test::findWidgetAs<Gtk::ToggleButton>(gallery.segmented, "cadix_segment_0")->get_active());

  EXPECT_FALSE(gallery.link.get_has_tooltip());
  EXPECT_TRUE(gallery.disabledLink.get_has_tooltip());
  EXPECT_EQ(gallery.disabledLink.get_tooltip_text(), "Only the project's manager can approve");
  // An empty reason must switch the tooltip off altogether, or hovering would open an empty
  // bubble.
  CadixRowLink noReason(
      "approve", [] {}, false, "");
  EXPECT_FALSE(noReason.get_has_tooltip());

  test::findWidgetAs<Gtk::Button>(gallery.error, "cadix_hub_error_retry")->clicked();
  EXPECT_EQ(gallery.retries, 1);
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(gallery.error, "cadix_hub_error_retry")->get_label(), "");

  ASSERT_TRUE(test::saveScreenshot(window_, "cadix_primitives_1280_light"));
  // The theme is live: the same views repaint in the dark theme.
  const tessarel::ThemeData& dark =
      ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::dark)).theme;
  test::pumpEvents();
  // The view was not rebuilt: its border now has the dark theme's outline colour, so its
  // decoration follows the current theme and was not kept from construction.
  EXPECT_EQ(gallery.empty.decoration().border->color, dark.colorScheme.outlineVariant);
  ASSERT_TRUE(test::saveScreenshot(window_, "cadix_primitives_1280_dark"));
}

TEST_F(CadixViewsTest, TheConfirmActionAsksRunsOnceAndReportsAFailureAsAModuleToast) {
  Gallery gallery(container_);
  show(gallery.column);
  CadixConfirmAction& action = *gallery.confirm;

  // Sends a release of button 1 without a press before it, which is enough for the action to open
  // its card. The events are pumped so that the card is in the tree, or is known to be absent,
  // when the lambda returns.
  const auto tap = [&action] {
    GdkEventButton release{};
    release.type = GDK_BUTTON_RELEASE;
    release.button = 1;
    action.event(reinterpret_cast<GdkEvent*>(&release));
    test::pumpEvents();
  };
  tap();
  ASSERT_NE(find("cadix_confirm_action_card"), nullptr);
  EXPECT_EQ(labelText("cadix_confirm_action_title"), "Delete this variation?");
  ASSERT_TRUE(test::saveScreenshot(window_, "cadix_confirm_action_1280_light"));
  // Cancelling must close the card and leave the action unrun; the second tap then starts again
  // from the idle state.
  find<Gtk::Button>("cadix_confirm_action_cancel")->clicked();
  test::pumpEvents();
  EXPECT_EQ(find("cadix_confirm_action_card"), nullptr);
  EXPECT_EQ(gallery.actionRuns, 0);

  tap();
  find<Gtk::Button>("cadix_confirm_action_confirm")->clicked();
  test::pumpEvents();
  EXPECT_EQ(gallery.actionRuns, 1);
  // The future is still open here, so the action is busy and its label has the ellipsis. The run
  // count is already 1, so the action starts on the confirm click and not later.
  EXPECT_TRUE(action.busy());
  EXPECT_EQ(action.text(), "Delete…");
  // A second tap while it runs opens nothing and runs nothing.
  tap();
  EXPECT_EQ(find("cadix_confirm_action_card"), nullptr);

  gallery.pending.completeError(
      std::make_exception_ptr(std::runtime_error("Exception: HTTP 409: the variation is approved")));
  // The error reaches the action through the event loop, so the test waits for busy to clear
  // before it reads the label or the toast.
  ASSERT_TRUE(test::runLoopUntil([&] { return !action.busy(); }));
  EXPECT_EQ(action.text(), "Delete");
  const auto& toast = container_.read(cadixToastProvider);
  ASSERT_TRUE(toast);
  // The title is made from the label: "Delete" becomes "Could not delete". The subtitle drops the
  // leading "Exception: ", and the log record keeps it.
  EXPECT_EQ(toast->title, "Could not delete");
  EXPECT_EQ(toast->subtitle, "HTTP 409: the variation is approved") << "no \"Exception: \" for a person to read";
  EXPECT_NE(test::lastLogRecordWith("Delete failed: Exception: HTTP 409: the variation is approved"), nullptr)
      << "the log keeps the whole text";
}

// Covers an action whose view is gone before its future ends. The late result must neither touch
// the destroyed widget nor raise a toast.
TEST_F(CadixViewsTest, ADestroyedConfirmActionShowsNothingWhenItsActionEnds) {
  Gallery gallery(container_);
  show(gallery.column);
  GdkEventButton release{};
  release.type = GDK_BUTTON_RELEASE;
  release.button = 1;
  gallery.confirm->event(reinterpret_cast<GdkEvent*>(&release));
  test::pumpEvents();
  find<Gtk::Button>("cadix_confirm_action_confirm")->clicked();
  test::pumpEvents();
  ASSERT_EQ(gallery.actionRuns, 1);
  // The order matters: the action has started and is waiting when it is destroyed, and the future
  // completes after that. Completing first would leave the ordinary success path, with its
  // "Variation deleted" toast.
  gallery.confirm.reset();
  gallery.pending.complete();
  test::pumpEvents();
  EXPECT_FALSE(container_.read(cadixToastProvider));
}

TEST_F(CadixViewsTest, ModuleToastsAreTheViewsOwnBarInTheirPaletteColoursAndRecorded) {
  Gtk::Label content("content");
  // The application's toast list is there, and the module's toasts pass it by.
  tessarel::installToastHost(overlay_);
  show(content);
  const tessarel::ThemeData& theme = ThemeStyleProvider::currentTheme();
  const tessarel::AppSemanticColors palette = tessarel::semanticColors(theme);
  // One row for each toast function: the colour its bar must show and whether it must leave a log
  // record.
  struct Case {
    void (*show)(Gtk::Widget&, const std::string&);
    tessarel::Color colour;
    bool logged;
  };
  // Info and success toasts leave no record, while warnings and errors do.
  const std::vector<Case> cases{{&showInfoToast, palette.info, false},
                                {&showSuccessToast, palette.emerald, false},
                                {&showWarningToast, palette.warning, true},
                                {&showErrorToast, theme.colorScheme.error, true}};
  int n = 0;
  for (const Case& c : cases) {
    // The number makes each message unique, "Message 1" to "Message 4", so a label or log record
    // from an earlier case cannot satisfy a later one.
    const std::string message = "Message " + std::to_string(++n);
    c.show(content, message);
    test::pumpEvents();
    EXPECT_EQ(labelText("cadix_toast_text"), message);
    auto* bar = find("cadix_toast");
    ASSERT_NE(bar, nullptr);
    // The bar must be a direct child of the overlay that holds the content, which shows that it
    // was placed by the view's own surroundings.
    EXPECT_EQ(bar->get_parent(), &overlay_);
    // A pixel means nothing until the bar has been drawn, so the test waits for a painted frame
    // first.
    ASSERT_TRUE(test::waitForPaintedFrame(*bar));
    const auto image = test::renderWidget(*bar);
    ASSERT_TRUE(image);
    // Samples one pixel 3 from the left edge at half height, and it must match the palette colour
    // exactly.
    EXPECT_EQ(test::pixelAt(image, 3, image->get_height() / 2), c.colour.argb) << message;
    // The error row is told apart by its colour. Info and success are looked up with the warning
    // prefix, and finding no record is the expected result.
    const std::string prefix = c.colour == theme.colorScheme.error ? "User-visible error: " : "User-visible warning: ";
    const tessarel::Json* record = test::lastLogRecordWith(prefix + message);
    EXPECT_EQ(record != nullptr, c.logged) << message;
    if (record) {
      EXPECT_NE(record->dump().find("cadix.toast"), std::string::npos) << message;
    }
  }
}

TEST_F(CadixViewsTest, AWindowOfExactly768IsNotMobile) {
  Gtk::Label content("content");
  show(content, 768, 600);
  // A window takes its new size asynchronously, so the test waits for the real width. Otherwise
  // isMobile could be asked about the old one.
  ASSERT_TRUE(test::runLoopUntil([&] { return window_.get_width() == 768; }));
  EXPECT_FALSE(isMobile(content));
  // One pixel less crosses the limit: 768 is not mobile and 767 is.
  window_.resize(767, 600);
  ASSERT_TRUE(test::runLoopUntil([&] { return window_.get_width() == 767; }));
  EXPECT_TRUE(isMobile(content));
}

}  // namespace
}  // namespace cadix
