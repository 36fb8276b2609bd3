/*
 * Exercises AssessmentChatAdapter against a provider container and real GTK widgets: its context
 * chips, keys, refreshes after tools, toasts and annotation getter. The chip test shows an adapter
 * in a row and reads the chips back. Selected line items and dismissed contexts live in the
 * floating chat panel controller, not in the adapter, so a chip removed once stays away when the
 * row is shown again.
 */
#include "app/screens/assessments/widgets/chat/assessment_chat_adapter.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <memory>
#include <string>
#include <vector>

#include "app/screens/assessments/widgets/chat/assessment_chat_chip_view.h"
#include "app/services/providers/assessment_detail_providers.h"
#include "app/services/providers/line_items_notifications.h"
#include "app/widgets/chat/chat_context_pill.h"
#include "shared/src/widgets/chat/state/floating_chat_panel_controller.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/app/widgets/chat/chat_chip_row.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel {
namespace {

class AssessmentChatAdapterTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }

  void showChips(const AssessmentChatAdapter& adapter) { chips_.show(adapter, providerRef()); }
  // Reads the tooltips because they carry the whole text, while a visible label may be cut.
  std::vector<std::string> shownLabels() {
    std::vector<std::string> labels;
    for (Gtk::Widget* child : row_.get_children()) labels.push_back(child->get_tooltip_text());
    return labels;
  }

  // Members are initialised in the order of their declaration, so GTK is started before chips_
  // creates widgets, and row_ can refer into chips_ only because it comes after it.
  bool gtk_ = test::ensureGtk();
  test::ChatChipRow chips_;
  Gtk::Box& row_ = chips_.row;
};

TEST_F(AssessmentChatAdapterTest, ChipsShowTheContextCutAt220PixelsWithTheirRemoveControl) {
  // The empty uid and the second "a" must vanish: the chip lists only "a, b".
  container_.notifier(floatingChatPanelControllerProvider).setSelectedLineItemUidsForChat("a1", {"a", "", "a", "b"});
  const AssessmentChatAdapter adapter({.assessmentId = "a1",
                                       .contextImageId = "img-0123456789abcdef0123456789abcdef",
                                       .assessmentFileId = "f1",
                                       .pageNumber = 3});
  showChips(adapter);
  EXPECT_EQ(shownLabels(), (std::vector<std::string>{"Image UID: img-0123456789abcdef0123456789abcdef",
                                                     "File UID: f1 \u2022 Page 3", "Line item UIDs: a, b"}));
  auto* longLabel = test::findWidgetAs<Gtk::Label>(row_, "assessment_chat_chip_image_label");
  ASSERT_NE(longLabel, nullptr);
  // The long image uid fills exactly the maximum width and is ellipsized; the short label below
  // takes less and is not stretched to it.
  EXPECT_EQ(longLabel->get_allocated_width(), kChatContextChipLabelWidth);
  auto* shortLabel = test::findWidgetAs<Gtk::Label>(row_, "assessment_chat_chip_line_items_label");
  ASSERT_NE(shortLabel, nullptr);
  EXPECT_LT(shortLabel->get_allocated_width(), kChatContextChipLabelWidth);
  EXPECT_FALSE(shortLabel->get_layout()->is_ellipsized()) << "a short label is shown whole";
  EXPECT_TRUE(longLabel->get_layout()->is_ellipsized());
  auto* remove = test::findWidgetAs<Gtk::Button>(row_, "assessment_chat_chip_file_remove");
  ASSERT_NE(remove, nullptr);
  EXPECT_EQ(remove->get_tooltip_text(), "Remove from context");
  ASSERT_TRUE(test::waitForPaintedFrame(row_));
  test::saveScreenshot(row_, "assessment_chat_chips");

  remove->clicked();
  // The dismissed key joins kind, file and page, so it covers page 3 of f1 and nothing else.
  EXPECT_TRUE(container_.read(floatingChatPanelControllerProvider).isContextDismissed("a1", "file:f1:3"));
  // Of the three chips the file's is gone, which leaves the image and the line items.
  showChips(adapter);
  EXPECT_EQ(shownLabels().size(), 2U);
  // Page 4 of the same file has the key of another context, so its chip appears despite the
  // dismissal. No image is given here, hence two chips again.
  showChips(AssessmentChatAdapter({.assessmentId = "a1", .assessmentFileId = "f1", .pageNumber = 4}));
  EXPECT_EQ(shownLabels(), (std::vector<std::string>{"File UID: f1 \u2022 Page 4", "Line item UIDs: a, b"}))
      << "another page is another context";
}

TEST_F(AssessmentChatAdapterTest, TheAdapterCarriesTheContextsKeysAndRefreshesAfterTools) {
  const AssessmentChatAdapter adapter({.assessmentId = "a1"});
  EXPECT_EQ(adapter.sessionKey(), "a1");
  // The signature has three places, and an absent value is written as "null" instead of being left
  // out, so the places keep their position.
  EXPECT_EQ(adapter.contextSignature(), "null|null|null");
  EXPECT_TRUE(adapter.fingerprint());
  // One completed tool raises both versions, which tells readers of line items and of measurements
  // to refresh.
  adapter.onToolCompleted(providerRef(), "link_element_geometry");
  EXPECT_EQ(container_.read(lineItemsVersionProvider), 1);
  EXPECT_EQ(container_.read(measurementVersionProvider), 1);
  // With only an assessment id and no further context, the metadata is an empty object, not null.
  EXPECT_EQ(adapter.buildMessageMetadata(providerRef(), {}), Json::object());
}

TEST_F(AssessmentChatAdapterTest, NotifyShowsTheApplicationsToastOfTheLevel) {
  Gtk::Overlay overlay;
  Gtk::Label content("content");
  overlay.add(content);
  Gtk::Window window;
  window.add(overlay);
  window.show_all();
  test::pumpEvents();
  // notify gets just a widget inside the window; the toast is then found under the overlay that
  // holds it.
  AssessmentChatAdapter({.assessmentId = "a1"}).notify(content, ChatNotifyLevel::error, "Citation file is unavailable");
  auto* text = test::findWidgetAs<Gtk::Label>(overlay, "toast_text");
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->get_text(), "Citation file is unavailable");
}

TEST_F(AssessmentChatAdapterTest, DrawablesWithoutATripleGiveNoAnnotations) {
  // Two kinds of nothing are kept apart: a source that yields no triple still gives a callable
  // getter, whose result is empty, while an empty source gives an empty getter.
  const AssessmentChatAnnotationsGetter getter = AssessmentChatAdapter::convertingDrawables(
      [] { return std::optional<std::tuple<DrawableList, Size2D, Rect2D>>(); });
  ASSERT_TRUE(getter);
  EXPECT_EQ(getter(), std::nullopt);
  EXPECT_FALSE(AssessmentChatAdapter::convertingDrawables({})) << "no getter, none";
}

}  // namespace
}  // namespace tessarel
