// The proposal framing views: the gesture group's rules and keys, the tinted cards with their stamps, the byline
// and the cascade list, in a real window, light and dark.

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "hub/shared/cadix/cadix_cascade_preview.h"
#include "hub/shared/cadix/cadix_gesture_group.h"
#include "hub/shared/cadix/cadix_proposal_card.h"
#include "hub/shared/cadix/cadix_theme.h"
#include "platform/async/clock.h"
#include "shared/src/theme/app_theme_inputs.h"
#include "shared/src/theme/theme_style_provider.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace cadix::proposal_framing_test {
namespace {

namespace test = tessarel::test;
using tessarel::Brightness;
using tessarel::ThemeStyleProvider;

// Checks the key rules as a plain function of gesture, key, modifiers and text-field state, so it
// needs no display and no focus.
TEST(CadixGestureKeyTest, PlainAAndIActOnlyWhileTheirGestureIsEnabled) {
  // onApprove is set in every row, so where A does nothing the reason is a flag, a modifier or the
  // text field, not a missing callback.
  const auto gesture = [](bool enabled, bool committable, bool intercept) {
    CadixGesture g{.onApprove = [] {}, .enabled = enabled, .committable = committable};
    if (intercept) g.onIntercept = [] {};
    return g;
  };
  // The two rows with GDK_KEY_A show that the modifier decides and not the letter's case: with
  // GDK_LOCK_MASK it approves, with GDK_SHIFT_MASK it does nothing. The committable flag holds
  // back A alone, while enabled holds back both keys.
  const struct {
    const char* label;
    CadixGesture gesture;
    guint keyval;
    unsigned state;
    bool inTextField;
    CadixGestureKey key;
  } cases[] = {
      {"A approves", gesture(true, true, true), GDK_KEY_a, 0, false, CadixGestureKey::approve},
      {"caps-lock A approves", gesture(true, true, true), GDK_KEY_A, GDK_LOCK_MASK, false, CadixGestureKey::approve},
      {"I intercepts", gesture(true, true, true), GDK_KEY_i, 0, false, CadixGestureKey::intercept},
      {"I intercepts a draft that cannot be committed", gesture(true, false, true), GDK_KEY_i, 0, false,
       CadixGestureKey::intercept},
      {"A does nothing when it cannot be committed", gesture(true, false, true), GDK_KEY_a, 0, false,
       CadixGestureKey::none},
      {"nothing acts when disabled", gesture(false, true, true), GDK_KEY_a, 0, false, CadixGestureKey::none},
      {"nor I when disabled", gesture(false, true, true), GDK_KEY_i, 0, false, CadixGestureKey::none},
      {"I does nothing without an intercept", gesture(true, true, false), GDK_KEY_i, 0, false, CadixGestureKey::none},
      {"Ctrl+A", gesture(true, true, true), GDK_KEY_a, GDK_CONTROL_MASK, false, CadixGestureKey::none},
      {"Shift+A", gesture(true, true, true), GDK_KEY_A, GDK_SHIFT_MASK, false, CadixGestureKey::none},
      {"Alt+I", gesture(true, true, true), GDK_KEY_i, GDK_MOD1_MASK, false, CadixGestureKey::none},
      {"Meta+I", gesture(true, true, true), GDK_KEY_i, GDK_META_MASK, false, CadixGestureKey::none},
      {"A in a text field", gesture(true, true, true), GDK_KEY_a, 0, true, CadixGestureKey::none},
      {"another key", gesture(true, true, true), GDK_KEY_r, 0, false, CadixGestureKey::none},
  };
  for (const auto& row : cases) {
    // The state is kept as unsigned in the table so that 0 and the masks can be written plainly,
    // and is cast here for the call.
    EXPECT_EQ(cadixGestureKeyFor(row.gesture, row.keyval, GdkModifierType(row.state), row.inTextField), row.key)
        << row.label;
  }
}

// The pose is a function of progress from 0 to 1. The stamp starts invisible at 1.35 times its
// size and ends opaque at its own size.
TEST(CadixStampPoseTest, TheStampLandsFromALargerSizeAndRestsAtOneTurnedSevenDegrees) {
  EXPECT_DOUBLE_EQ(cadixStampPose(0).scale, 1.35);
  EXPECT_DOUBLE_EQ(cadixStampPose(0).opacity, 0);
  EXPECT_DOUBLE_EQ(cadixStampPose(1).scale, 1);
  EXPECT_DOUBLE_EQ(cadixStampPose(1).opacity, 1);
  // The turn is already complete at half way, about -0.122 radians. EXPECT_DOUBLE_EQ allows almost
  // no difference, so the 3.14159 here must be the same approximation that the pose uses; a more
  // exact pi would fail.
  EXPECT_DOUBLE_EQ(cadixStampPose(0.5).rotation, -7 * 3.14159 / 180);
  // Starts above any expected scale and samples progress from 0.01 to 0.99. The ends are left out
  // because they are checked exactly above.
  double smallest = 2;
  for (int step = 1; step < 100; ++step) smallest = std::min(smallest, cadixStampPose(step / 100.0).scale);
  EXPECT_LT(smallest, 1.0) << "the landing undershoots before it settles";
  // The undershoot has a floor too: the stamp may dip below its final size, but not as far as
  // 0.85.
  EXPECT_GT(smallest, 0.85);
}

class CadixProposalFramingTest : public testing::Test, protected test::GtkFirst {
 protected:
  // scoped_ puts clock_ in place for the life of the fixture. clock_ is declared first, so it
  // exists before scoped_ uses it and outlives it.
  CadixProposalFramingTest() : scoped_(clock_) {}

  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
  }
  void TearDown() override {
    // The GTK settings object is shared by the tests in this process, so animations are turned
    // back on here even when a test stopped early.
    Gtk::Settings::get_default()->property_gtk_enable_animations() = true;
    (void)ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::light));
  }

  void show(Gtk::Widget& content, int width = 1280, int height = 900) {
    // The content becomes the window's single child, so call this once in a test and put further
    // widgets into the shown column.
    window_.add(content);
    window_.set_default_size(width, height);
    window_.show_all();
    test::pumpEvents();
  }

  // Takes a root because several groups and cards stand in one window with the same widget names,
  // and a search from the window could find the wrong one.
  template <class T = Gtk::Widget>
  T* find(Gtk::Widget& root, const std::string& name) {
    return test::findWidgetAs<T>(root, name);
  }

  // Steps virtual time and lets the frame clock draw what it shows then.
  void stepFrames(std::chrono::milliseconds by) {
    clock_.advance(by);
    // The predicate never holds, so the loop runs for the whole 60 ms of real time. Without it the
    // virtual time would have moved but no frame would have picked it up.
    test::runLoopUntil([] { return false; }, std::chrono::milliseconds(60));
  }

  tessarel::platform::VirtualClock clock_;
  tessarel::platform::ScopedClock scoped_;
  Gtk::Window window_;
};

// Buttons of a group by key, and whether each is sensitive.
std::string buttonsOf(Gtk::Widget& group) {
  // Turns a group into one string that shows presence and sensitivity together, such as "primary-
  // adjust- intercept+ reject+ ". A button that the group did not build is left out, and each
  // entry ends with a space.
  std::string text;
  for (const char* name :
       {"cadix_gesture_primary", "cadix_gesture_adjust", "cadix_gesture_intercept", "cadix_gesture_reject"}) {
    if (auto* button = test::findWidgetAs<Gtk::Button>(group, name)) {
      // "cadix_gesture_" is 14 characters long, so what remains is the short name:
      // "cadix_gesture_primary" gives "primary".
      text += std::string(name).substr(14) + (button->get_sensitive() ? "+ " : "- ");
    }
  }
  return text;
}

TEST_F(CadixProposalFramingTest, TheGroupEnablesItsGesturesByTheRulesAndShowsTheReason) {
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 12);
  // All four callbacks are set, so all four buttons are built and the groups differ in their flags
  // and reason alone.
  const auto all = [](bool enabled, bool committable, std::string reason) {
    return CadixGesture{.onApprove = [] {},
                        .onAdjust = [] {},
                        .onIntercept = [] {},
                        .onReject = [] {},
                        .enabled = enabled,
                        .committable = committable,
                        .blockedReason = std::move(reason)};
  };
  CadixGestureGroup open(all(true, true, ""));
  CadixGestureGroup held(all(true, false, "A hold point blocks this draft."));
  CadixGestureGroup heldNoReason(all(true, false, ""));
  CadixGestureGroup decided(all(false, true, "ignored"));
  CadixGestureGroup approveOnly(CadixGesture{.onApprove = [] {}});
  for (Gtk::Widget* group : std::vector<Gtk::Widget*>{&open, &held, &heldNoReason, &decided, &approveOnly}) {
    column.pack_start(*group, Gtk::PACK_SHRINK);
  }
  show(column);
  EXPECT_EQ(buttonsOf(open), "primary+ adjust+ intercept+ reject+ ");
  // A draft that cannot be committed loses approve and adjust, but can still be intercepted or
  // rejected. A disabled gesture, in the next check, loses all four.
  EXPECT_EQ(buttonsOf(held), "primary- adjust- intercept+ reject+ ");
  EXPECT_EQ(buttonsOf(decided), "primary- adjust- intercept- reject- ");
  // A callback that is not given leaves its button out instead of showing it insensitive. The
  // flags are left at their defaults here, and these allow approving.
  EXPECT_EQ(buttonsOf(approveOnly), "primary+ ");
  ASSERT_NE(find<Gtk::Label>(held, "cadix_gesture_blocked_reason"), nullptr);
  EXPECT_EQ(find<Gtk::Label>(held, "cadix_gesture_blocked_reason")->get_text(), "A hold point blocks this draft.");
  // With an empty reason the label is not built at all.
  EXPECT_EQ(find(heldNoReason, "cadix_gesture_blocked_reason"), nullptr);
  // This group was given the reason "ignored" but is disabled, not held, so the reason must stay
  // away.
  EXPECT_EQ(find(decided, "cadix_gesture_blocked_reason"), nullptr);
}

TEST_F(CadixProposalFramingTest, KeysActOnlyWhileTheGroupHasFocusAndTheHintsShowOnlyThen) {
  int approves = 0, intercepts = 0;
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 12);
  // A text field beside the group gives the focus somewhere else to be.
  Gtk::Entry premise;
  premise.set_name("premise");
  CadixGestureGroup group(CadixGesture{.onApprove = [&approves] { ++approves; },
                                       .onIntercept = [&intercepts] { ++intercepts; },
                                       .committable = false,
                                       .blockedReason = "This draft has already been decided."});
  column.pack_start(premise, Gtk::PACK_SHRINK);
  column.pack_start(group, Gtk::PACK_SHRINK);
  show(column);
  // A hint that is missing and one that is hidden both come back as an empty string, since a
  // person sees no difference.
  const auto hint = [&group](const char* button) {
    auto* label = test::findWidgetAs<Gtk::Label>(*test::findWidgetAs<Gtk::Widget>(group, button), "cadix_button_hint");
    return label && label->get_visible() ? std::string(label->get_text()) : std::string();
  };

  premise.grab_focus();
  test::pressKeyInWindow(window_, GDK_KEY_i);
  EXPECT_EQ(intercepts, 0) << "without the focus the group takes no key";
  EXPECT_EQ(hint("cadix_gesture_intercept"), "");

  group.grab_focus();
  test::pumpEvents();
  EXPECT_TRUE(group.groupHasFocus());
  // The hint follows the focus and not what the key can do: A is shown although this draft cannot
  // be approved.
  EXPECT_EQ(hint("cadix_gesture_primary"), "A");
  EXPECT_EQ(hint("cadix_gesture_intercept"), "I");
  test::pressKeyInWindow(window_, GDK_KEY_a);
  test::pressKeyInWindow(window_, GDK_KEY_i);
  test::pressKeyInWindow(window_, GDK_KEY_a, GDK_CONTROL_MASK);
  test::pressKeyInWindow(window_, GDK_KEY_A, GDK_SHIFT_MASK);
  test::pressKeyInWindow(window_, GDK_KEY_i, GDK_MOD1_MASK);
  EXPECT_EQ(approves, 0) << "a draft that cannot be committed is not approved by A";
  EXPECT_EQ(intercepts, 1);

  // A press on one of its buttons keeps the button: only the hints follow the focus.
  Gtk::Widget* intercept = find(group, "cadix_gesture_intercept");
  intercept->grab_focus();
  test::pumpEvents();
  // Compares pointers: the button must be the same object after the focus moved. If the group
  // rebuilt its buttons on a focus change, a press would destroy the button before its release
  // could arrive.
  EXPECT_EQ(find(group, "cadix_gesture_intercept"), intercept);
  // The focus is now on a button inside the group, which still counts as the group having it, so
  // the intercepts go from 1 to 2.
  test::pressKeyInWindow(window_, GDK_KEY_i);
  EXPECT_EQ(intercepts, 2);
}

TEST_F(CadixProposalFramingTest, AClaimedFocusIsTakenOnceDrawnButLeftInATextField) {
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 12);
  Gtk::Entry premise;
  column.pack_start(premise, Gtk::PACK_SHRINK);
  show(column);
  // The entry has the focus before the group appears, which is the case where a claim must give
  // way.
  premise.grab_focus();
  int approves = 0;
  // The second argument asks for the focus once the group is drawn.
  CadixGestureGroup typing(CadixGesture{.onApprove = [&approves] { ++approves; }}, true);
  column.pack_start(typing, Gtk::PACK_SHRINK);
  typing.show();
  test::pumpEvents();
  EXPECT_EQ(window_.get_focus(), &premise);
  test::pressKeyInWindow(window_, GDK_KEY_a);
  EXPECT_EQ(approves, 0);
  // The letter landed in the entry, so the key went to the person's typing and not to the group.
  EXPECT_EQ(premise.get_text(), "a");

  // Takes the focus out of the entry and then clears it, so the next group makes its claim with no
  // text field in the way.
  window_.set_focus(*find(typing, "cadix_gesture_primary"));
  window_.unset_focus();
  CadixGestureGroup claiming(CadixGesture{.onApprove = [&approves] { ++approves; }}, true);
  column.pack_start(claiming, Gtk::PACK_SHRINK);
  claiming.show();
  test::pumpEvents();
  EXPECT_TRUE(claiming.groupHasFocus());
  test::pressKeyInWindow(window_, GDK_KEY_a);
  // Both groups add to the same counter. It was still 0 after the first key press, so this
  // approval comes from the group that claimed the focus.
  EXPECT_EQ(approves, 1);
}

TEST_F(CadixProposalFramingTest, WithoutAnimationsTheStampStandsAtOnce) {
  // Set before the card is made, so that the card meets the setting when its stamp would start to
  // land.
  Gtk::Settings::get_default()->property_gtk_enable_animations() = false;
  Gtk::Label content("Cost $125.00");
  CadixProposalCard card(CadixProposalVisualState::set, content, "APPROVED");
  show(card, 600, 200);
  ASSERT_NE(card.stamp(), nullptr);
  // The virtual clock has not been stepped, so a value of 1 means the stamp skipped its landing.
  EXPECT_DOUBLE_EQ(card.stamp()->value(), 1);
}

// The gallery of the screenshots: four cards, a focused group, a cascade list and a byline with Release.
struct Gallery {
  // The cards receive their content in the member initializers, and the proposed column is filled
  // here afterwards. Callbacks capture this, so the gallery must not be moved.
  Gallery() {
    column.set_margin_start(32);
    column.set_margin_end(32);
    column.set_margin_top(24);
    for (Gtk::Widget* widget : std::vector<Gtk::Widget*>{&proposedCard, &approvedCard, &adjustedCard, &overriddenCard,
                                                         &cascade, &releasable}) {
      column.pack_start(*widget, Gtk::PACK_SHRINK);
    }
    proposedColumn.pack_start(proposedText, Gtk::PACK_SHRINK);
    proposedColumn.pack_start(group, Gtk::PACK_SHRINK);
    for (Gtk::Label* label : {&proposedText, &approvedText, &adjustedText, &overriddenText}) {
      label->set_halign(Gtk::ALIGN_START);
    }
  }

  int approves = 0;
  Gtk::Box column{Gtk::ORIENTATION_VERTICAL, 16};
  Gtk::Box proposedColumn{Gtk::ORIENTATION_VERTICAL, 10};
  Gtk::Label proposedText{"Roof sheeting — cost $1,250.00 (agent, from quote Q-118)"};
  // Claims the focus with its second argument, which the gallery test relies on when it presses A
  // without focusing anything itself.
  CadixGestureGroup group{CadixGesture{.primaryLabel = "Approve — let it stand",
                                       .onApprove = [this] { ++approves; },
                                       .onAdjust = [] {},
                                       .onIntercept = [] {},
                                       .onReject = [] {}},
                          true};
  // Gets a stamp text on purpose: that it has no stamp then comes from the proposed state and not
  // from a missing text.
  CadixProposalCard proposedCard{CadixProposalVisualState::proposed, proposedColumn, "APPROVED"};
  Gtk::Label approvedText{"Gutter replacement — cost $840.00"};
  CadixProposalCard approvedCard{CadixProposalVisualState::set, approvedText, "APPROVED"};
  Gtk::Label adjustedText{"Scaffold hire — cost $1,100.00 (agent proposed $1,350.00)"};
  CadixProposalCard adjustedCard{CadixProposalVisualState::set, adjustedText, "ADJUSTED"};
  Gtk::Label overriddenText{"Labour rate — $95.00 per hour"};
  // Has no onRelease, so it shows the hint in place of a release button. It is declared before
  // overriddenCard, which is given its address.
  CadixOverrideByline byline{{.premise = "Storm work on this job is billed at the emergency rate",
                              .who = "Dana Whitfield",
                              .when = "4 Mar 2025, 10:12",
                              .releaseHint = "Release it from §08 Intercept · Overrides"}};
  CadixProposalCard overriddenCard{CadixProposalVisualState::overridden, overriddenText, "OVERRIDDEN", &byline};
  // One effect for each of the four severities, with a tag on the warn and bad rows, so the
  // screenshots show rows both with and without a tag box.
  CadixCascadePreview cascade{{
      {.severity = CadixCascadeSeverity::ok, .description = "Budget line Roofing stays within its budget"},
      {.severity = CadixCascadeSeverity::warn,
       .description = "Purchase order PO-0042 is short by $410.00",
       .tag = "PO-0042"},
      {.severity = CadixCascadeSeverity::bad, .description = "Margin drops below the 12% floor", .tag = "MARGIN"},
      {.severity = CadixCascadeSeverity::info, .description = "The forecast is recomputed tonight"},
  }};
  int releases = 0;
  // The counterpart of byline: with onRelease set there is a release button and no hint.
  CadixOverrideByline releasable{
      {.premise = "Use the supplier's 2025 price list", .who = "Sam Ortiz", .when = "yesterday", .onRelease = [this] {
         ++releases;
       }}};
};

TEST_F(CadixProposalFramingTest, TheGalleryFramesProposalsAndLandsItsStampsLightAndDark) {
  Gallery gallery;
  show(gallery.column);
  EXPECT_EQ(gallery.proposedCard.stamp(), nullptr) << "a proposed card never shows a stamp";
  ASSERT_NE(gallery.approvedCard.stamp(), nullptr);
  ASSERT_NE(find(window_, "cadix_cascade_preview"), nullptr);
  EXPECT_EQ(find<Gtk::Label>(window_, "cadix_cascade_heading")->get_text(), "What changes if you do this");
  EXPECT_EQ(find<Gtk::Label>(gallery.byline, "cadix_override_premise")->get_text(),
            "“Storm work on this job is billed at the emergency rate”");
  EXPECT_EQ(find<Gtk::Label>(gallery.byline, "cadix_override_label")->get_text(), "Overridden");
  EXPECT_EQ(find<Gtk::Label>(gallery.byline, "cadix_override_who_when")->get_text(),
            "Dana Whitfield · 4 Mar 2025, 10:12");
  EXPECT_EQ(find(gallery.byline, "cadix_override_release"), nullptr);
  // An xalign of 1 puts the hint's text against the right edge.
  EXPECT_EQ(find<Gtk::Label>(gallery.byline, "cadix_override_release_hint")->get_xalign(), 1);
  EXPECT_EQ(find(gallery.releasable, "cadix_override_release_hint"), nullptr);
  find<Gtk::Button>(gallery.releasable, "cadix_override_release")->clicked();
  EXPECT_EQ(gallery.releases, 1);

  const tessarel::ThemeData& light = ThemeStyleProvider::currentTheme();
  // The overridden card is tinted with the primary colour at 8 percent, while a card in the set
  // state has the plain surface colour.
  EXPECT_EQ(gallery.overriddenCard.frame().decoration().color, light.colorScheme.primary.withOpacity(0.08));
  EXPECT_EQ(gallery.approvedCard.frame().decoration().color, light.colorScheme.surfaceContainerLow);
  // A proposed card takes its border from the AI chip's text colour at half opacity, so the two
  // change together.
  EXPECT_EQ(gallery.proposedCard.frame().decoration().border->color,
            cadixChipColors(light, CadixChipVariant::ai).text.withOpacity(0.5));

  // The group claimed the focus once drawn.
  test::runLoopUntil([&gallery] { return gallery.group.groupHasFocus(); }, std::chrono::seconds(2));
  EXPECT_TRUE(gallery.group.groupHasFocus());
  // The key goes to the window with no grab_focus() before it, so it reaches the group through the
  // focus that the group claimed.
  test::pressKeyInWindow(window_, GDK_KEY_a);
  EXPECT_EQ(gallery.approves, 1);

  // Waiting for the focus used real time, and the landing runs on the virtual clock. This step of
  // 120 ms therefore finds the stamp strictly between start and rest.
  stepFrames(std::chrono::milliseconds(120));
  const double midFlight = gallery.approvedCard.stamp()->value();
  EXPECT_GT(midFlight, 0);
  EXPECT_LT(midFlight, 1);
  ASSERT_TRUE(test::saveScreenshot(window_, "cadix_proposal_framing_1280_light_stamp_landing"));
  // Brings the virtual total to 520 ms, by which time the landing must have ended exactly at 1.
  stepFrames(std::chrono::milliseconds(400));
  EXPECT_DOUBLE_EQ(gallery.approvedCard.stamp()->value(), 1);
  ASSERT_TRUE(test::saveScreenshot(window_, "cadix_proposal_framing_1280_light"));

  const tessarel::ThemeData& dark =
      ThemeStyleProvider::applyToScreen(tessarel::appThemeInputs(nullptr, Brightness::dark)).theme;
  test::pumpEvents();
  // The card kept no colour from the light theme: the same widget now has the dark primary at the
  // same 8 percent.
  EXPECT_EQ(gallery.overriddenCard.frame().decoration().color, dark.colorScheme.primary.withOpacity(0.08));
  ASSERT_TRUE(test::saveScreenshot(window_, "cadix_proposal_framing_1280_dark"));
}

TEST_F(CadixProposalFramingTest, AnEmptyCascadeDrawsNothingAndANumericTagNoBox) {
  Gtk::Box column(Gtk::ORIENTATION_VERTICAL, 0);
  CadixCascadePreview empty({});
  // The tag is the number 7 and not a string, and the other fields are absent. The JSON goes
  // through the DTO, so this covers the reading of such data as well as its drawing.
  const CadixCascadeEffect numeric =
      CadixCascadeEffect::fromDto(CadixCascadeEffectDto::fromJson(tessarel::parseJson(R"({"tag": 7})")));
  CadixCascadePreview untagged({numeric});
  column.pack_start(empty, Gtk::PACK_SHRINK);
  column.pack_start(untagged, Gtk::PACK_SHRINK);
  show(column, 600, 300);
  EXPECT_TRUE(empty.get_children().empty());
  // show() calls show_all() on the window, which would normally make each child visible. An empty
  // preview must stay hidden even so, or the column would keep a place for it.
  EXPECT_FALSE(empty.get_visible());
  EXPECT_EQ(find(empty, "cadix_cascade_heading"), nullptr);
  // The row is drawn although the effect has neither a description nor a severity; what is left
  // out is the tag box alone.
  EXPECT_NE(find(untagged, "cadix_cascade_row"), nullptr);
  EXPECT_EQ(find(untagged, "cadix_cascade_tag"), nullptr);
}

}  // namespace
}  // namespace cadix::proposal_framing_test
