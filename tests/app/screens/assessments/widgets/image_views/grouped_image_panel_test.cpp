/*
 * Exercises the panel that groups an assessment's images by location: grouping, row recycling,
 * selection, menus, dialogs, dragging, uploads and theme changes. The helper show() loads the
 * assessment, builds the panel with callbacks that record into the fixture's vectors, and waits
 * until the layout has settled. Actions go in through named widgets or the panel's own methods;
 * results come back as recorded callbacks, PATCH bodies in patches, and toasts found from the
 * window. Much of the panel's work finishes on the event loop, so checks after an action often
 * wait with runLoopUntil.
 */
#include "app/screens/assessments/widgets/image_views/grouped_image_panel.h"

#include <atk/atk.h>
#include <gdkmm/pixbuf.h>
#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/layout.h>
#include <gtkmm/menu.h>
#include <gtkmm/overlay.h>
#include <gtkmm/revealer.h>
#include <gtkmm/spinner.h>
#include <gtkmm/window.h>

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "app/screens/assessments/widgets/image_views/image_action_menu_button.h"
#include "app/screens/assessments/widgets/image_views/image_group_card_row.h"
#include "app/services/images/image_tile_rules.h"
#include "shared/src/models/assessment.h"
#include "shared/src/models/assessment_image.h"
#include "shared/src/theme/app_semantic_colors.h"
#include "shared/src/theme/theme_data.h"
#include "shared/src/theme/theme_style_provider.h"
#include "shared/src/widgets/decorated_box.h"
#include "shared/src/widgets/files/cached_s3_image.h"
#include "tests/app/screens/assessments/widgets/image_views/image_views_test_support.h"
#include "tests/app/services/providers/assessment_detail_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/sandbox.h"

namespace tessarel::grouped_image_panel_test {
namespace {

using test::runLoopUntil;
using test::toastTexts;

// Makes a new object on each call. Tests pass a second photo with a known id to the panel, which
// works because selection and dragging go by id and not by pointer.
std::shared_ptr<AssessmentImage> photo(const std::string& id, std::optional<std::string> location,
                                       std::optional<double> score = {}) {
  auto image = std::make_shared<AssessmentImage>();
  image->id = id;
  image->location = std::move(location);
  image->authenticity = score;
  return image;
}

// The names of the shown widgets under `root` whose names start with `prefix`, in the order they show: tree order,
// the recycled rows by their place in the list.
void namesWithPrefix(Gtk::Widget& root, const std::string& prefix, std::vector<std::string>& found) {
  // A hidden widget cuts off its whole subtree, so a visible child of a hidden parent is not
  // listed.
  if (!root.get_visible()) return;
  if (root.get_name().rfind(prefix, 0) == 0) found.push_back(root.get_name());
  auto* container = dynamic_cast<Gtk::Container*>(&root);
  if (!container) return;
  std::vector<Gtk::Widget*> children = container->get_children();
  // A Gtk::Layout places its children by coordinates, so the order of get_children() says nothing
  // about where they show. Sorting by the "y" child property restores the order seen on screen,
  // and the stable sort keeps children at the same height in container order.
  if (auto* rows = dynamic_cast<Gtk::Layout*>(container)) {
    const auto top = [rows](Gtk::Widget* child) {
      int y = 0;
      gtk_container_child_get(GTK_CONTAINER(rows->gobj()), child->gobj(), "y", &y, nullptr);
      return y;
    };
    std::stable_sort(children.begin(), children.end(), [&](Gtk::Widget* a, Gtk::Widget* b) { return top(a) < top(b); });
  }
  for (Gtk::Widget* child : children) namesWithPrefix(*child, prefix, found);
}

class GroupedImagePanelTest : public test::AssessmentDetailTest {
 protected:
  GroupedImagePanelTest() {
    // Answers each location change and records it as id, space, body. A PATCH to
    // /go-api/assessment-images/a with the location Garage is kept as: a {"location":"Garage"}.
    // The order of patches is thus the order in which the requests arrived.
    backend_.onPrefix("PATCH", "/go-api/assessment-images/", [this](const test::FakeRequest& request) {
      const std::string id = request.path.substr(std::string("/go-api/assessment-images/").size());
      patches.push_back(id + " " + request.body);
      return test::FakeResponse{.body = R"({"id":")" + id + R"("})"};
    });
    test::answerNewImages(backend_);
  }
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  void TearDown() override { close(); }
  // Also called in the middle of a test that shows a second panel. The panel is owned by the
  // fixture, so it has to leave the overlay before it is destroyed, and the window that owns the
  // overlay goes last. Calling it twice is harmless, because panel_ is then null.
  void close() {
    if (panel_) overlay_->remove();
    panel_.reset();
    window_.reset();
  }

  GroupedImagePanel& show(std::vector<std::shared_ptr<AssessmentImage>> images, int width = 360,
                          const char* category = "DAMAGEASSESSMENT", bool editable = false,
                          std::map<std::string, ProcessingStatus> processing = {}) {
    // Set before load(), which fetches the assessment with this answer; the category decides
    // whether the image limit applies.
    assessmentAnswer.body = std::string(R"({"id":"a1","category":")") + category + R"("})";
    load();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 900);
    overlay_ = Gtk::make_managed<Gtk::Overlay>();
    window_->add(*overlay_);
    GroupedImagePanelInputs inputs{
        .assessment = state().assessment, .images = std::move(images), .processingStatus = std::move(processing)};
    inputs.onImageSelected = [this](const std::shared_ptr<AssessmentImage>& image) { opened.push_back(*image->id); };
    // Without these two callbacks the panel offers neither editing nor deleting, and a tile's menu
    // is down to moving.
    if (editable) {
      inputs.onDeleteImage = [this](std::shared_ptr<AssessmentImage> image) {
        deleteCalls.push_back(*image->id);
        // The set is looked up when the delete is asked for, so a test may fill refusedDeletes
        // after show().
        return platform::Future<bool>::ready(!refusedDeletes.count(*image->id));
      };
      inputs.onEditImage = [this](const std::shared_ptr<AssessmentImage>& image) { edited.push_back(*image->id); };
    }
    panel_ = std::make_unique<GroupedImagePanel>(container_, std::move(inputs));
    overlay_->add(*panel_);
    window_->show_all();
    EXPECT_TRUE(test::waitForPaintedFrame(*panel_));
    settle();
    // The first allocation fixes the columns and the tiles' edge; the list is laid out again with them.
    EXPECT_TRUE(test::waitForPaintedFrame(*panel_));
    test::pumpEvents();
    return *panel_;
  }
  std::vector<std::string> named(const std::string& prefix) {
    std::vector<std::string> found;
    namesWithPrefix(*panel_, prefix, found);
    return found;
  }
  std::string text(Gtk::Widget& root, const std::string& name) {
    auto* label = test::findWidgetAs<Gtk::Label>(root, name);
    return label ? label->get_text() : "";
  }
  // Expects the tile to exist. With recycled rows that holds just for images in or near the view,
  // so a tile that may be scrolled away is looked up with findWidgetByName and compared with null.
  Gtk::Widget& tile(const std::string& id) { return *test::findWidgetByName(*panel_, "image_tile_" + id); }
  void press(Gtk::Widget& root, const std::string& name) {
    auto* button = test::findWidgetAs<Gtk::Button>(root, name);
    // A fatal assertion leaves this helper but not the calling test, which goes on after the
    // failure is recorded.
    ASSERT_NE(button, nullptr) << name;
    button->clicked();
  }
  // Waits for the window to show a widget named `name`.
  bool shows(const std::string& name) {
    // Searches from the window, because dialogs and sheets are placed outside the panel's own
    // widget tree.
    return runLoopUntil([&] { return test::findWidgetByName(*window_, name) != nullptr; });
  }
  // The entries of the menu `button` pops up.
  std::vector<std::string> menuOf(Gtk::Widget& root, const std::string& button) {
    auto* trigger = test::findWidgetAs<ImageActionMenuButton>(root, button);
    if (!trigger) return {};
    // The click comes before menu() is read and leaves the menu popped up; a caller that goes on
    // to check the layout has to pop it down.
    trigger->clicked();
    std::vector<std::string> names;
    for (Gtk::Widget* item : trigger->menu()->get_children()) names.push_back(item->get_name());
    return names;
  }
  void choose(Gtk::Widget& root, const std::string& button, const std::string& entry) {
    auto* trigger = test::findWidgetAs<ImageActionMenuButton>(root, button);
    ASSERT_NE(trigger, nullptr);
    trigger->clicked();
    // An entry that is not in the menu activates nothing and raises no failure here, so a wrong
    // name shows up in the caller's next wait or check.
    for (Gtk::Widget* item : trigger->menu()->get_children()) {
      if (item->get_name() == entry) dynamic_cast<Gtk::MenuItem*>(item)->activate();
    }
    trigger->menu()->popdown();
  }
  void selectAll(const std::vector<std::string>& ids) {
    // Toggling an id that is already selected would take it out again, so the ids must be distinct
    // and unselected. The wait is for the selection bar, whose buttons the callers press next.
    for (const std::string& id : ids) panel_->toggleSelection(id);
    ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*panel_, "image_selection_move") != nullptr; }));
  }

  // An upload in `phase` whose file and preview are a small PNG.
  static PendingImageUpload upload(const std::string& id, ImageUploadPhase phase) {
    // A real image is needed because the pending tile decodes its preview. The pixbuf has no alpha
    // channel, so the last byte of the fill colour has no effect.
    Glib::RefPtr<Gdk::Pixbuf> pixels = Gdk::Pixbuf::create(Gdk::COLORSPACE_RGB, false, 8, 64, 48);
    pixels->fill(0x3A7BD5FF);
    gchar* buffer = nullptr;
    gsize size = 0;
    pixels->save_to_buffer(buffer, size, "png");
    auto bytes = std::make_shared<const PendingImageUpload::Bytes>(buffer, buffer + size);
    // The buffer was allocated by GLib and its bytes have been copied into the vector by now, so
    // it is freed here with g_free.
    g_free(buffer);
    return PendingImageUpload{.id = id,
                              .file = LocalPlatformFile(id + ".png", PendingImageUpload::Bytes(*bytes)),
                              .previewBytes = bytes,
                              .phase = phase};
  }

  test::FakeUploadStorage storage_{backend_};
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Overlay* overlay_ = nullptr;
  std::unique_ptr<GroupedImagePanel> panel_;
  std::vector<std::string> opened;
  std::vector<std::string> patches;
  std::vector<std::string> deleteCalls;
  std::vector<std::string> edited;
  std::set<std::string> refusedDeletes;
};

TEST_F(GroupedImagePanelTest, GroupsFollowTheLocationsWithNoLocationLast) {
  // "Kitchen" and "kitchen " form one group, so neither case nor outer spaces split a location,
  // and the first spelling names the group. The image without a location is second in the list,
  // yet its group comes last.
  show({photo("img-kitchen-1", "Kitchen", 90.5), photo("img-none", std::nullopt, 70), photo("img-bath", "bathroom", 90),
        photo("img-kitchen-2", "kitchen ")});
  EXPECT_EQ(
      named("image_group_"),
      (std::vector<std::string>{"image_group_Kitchen", "image_group_name", "image_group_edit", "image_group_add",
                                "image_group_count", "image_group_count_text", "image_group_bathroom",
                                "image_group_name", "image_group_edit", "image_group_add", "image_group_count",
                                "image_group_count_text", "image_group_No Location", "image_group_name",
                                "image_group_edit", "image_group_add", "image_group_count", "image_group_count_text"}));
  EXPECT_EQ(text(*test::findWidgetByName(*panel_, "image_group_Kitchen"), "image_group_count_text"), "2 images");
  EXPECT_EQ(text(*panel_, "grouped_image_panel_title"), "Images by Location");
  // The tile shows the first eight characters of the id: img-kitchen-1 becomes img-kitc.
  EXPECT_EQ(text(tile("img-kitchen-1"), "image_tile_uid_text"), "UID: img-kitc");
  EXPECT_EQ(text(tile("img-kitchen-1"), "image_tile_score_text"), "90%");
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const auto scoreColour = [&](const std::string& id) {
    return test::findWidgetAs<DecoratedBox>(tile(id), "image_tile_score")->decoration().color;
  };
  // The colour goes by the unrounded score: 90.5 is emerald and 90 is amber, although the chip for
  // 90.5 reads 90%. A score of 70 gets the error colour.
  EXPECT_EQ(scoreColour("img-kitchen-1"), semanticColors(theme).emerald);
  EXPECT_EQ(scoreColour("img-bath"), semanticColors(theme).amber);
  EXPECT_EQ(scoreColour("img-none"), theme.colorScheme.error);
  EXPECT_EQ(test::findWidgetByName(tile("img-kitchen-2"), "image_tile_score"), nullptr) << "no score, no chip";
  EXPECT_TRUE(test::saveScreenshot(*panel_, "grouped_image_panel_360.png"));
}

TEST_F(GroupedImagePanelTest, AManyImagesPanelMakesOnlyTheRowsInAndBesideTheView) {
  std::vector<std::shared_ptr<AssessmentImage>> images;
  for (int index = 0; index < 300; ++index) {
    // The ids run from img-1000 to img-1299, with the first 150 in Hall. Two tiles a row make 75
    // rows for each group, so with the two headers the list has 152 rows, of which fewer than 20
    // may have widgets at one time.
    images.push_back(photo("img-" + std::to_string(1000 + index), index < 150 ? "Hall" : "Kitchen"));
  }
  show(images);
  RecyclingRowList& rows = panel_->rowList();
  EXPECT_EQ(rows.rowCount(), 2u + 75u + 75u) << "a header and two tiles a row for each group";
  EXPECT_LT(rows.boundCount(), 20u);
  EXPECT_NE(test::findWidgetByName(*panel_, "image_tile_img-1000"), nullptr);
  EXPECT_EQ(test::findWidgetByName(*panel_, "image_tile_img-1299"), nullptr);
  // img-1000 and img-1001 fill the first tile row, so img-1002 sits in the second. Selecting
  // img-1000 changes the first row alone, and the unchanged address shows that the second kept its
  // widgets.
  Gtk::Widget* third = &tile("img-1002");
  panel_->toggleSelection("img-1000");
  ASSERT_TRUE(runLoopUntil([&] {
    auto* select = test::findWidgetAs<Gtk::Button>(tile("img-1000"), "image_tile_select");
    return select && select->get_tooltip_text() == "Deselect image";
  }));
  EXPECT_EQ(&tile("img-1002"), third) << "a row whose tiles show the same is not made again";
  Glib::RefPtr<Gtk::Adjustment> scroll = rows.scrollAdjustment();
  scroll->set_value(scroll->get_upper() - scroll->get_page_size());
  ASSERT_TRUE(runLoopUntil([&] {
    // Set again on each try, so the view stays at the end if the upper bound moves while newly
    // bound rows are laid out.
    scroll->set_value(scroll->get_upper() - scroll->get_page_size());
    return test::findWidgetByName(*panel_, "image_tile_img-1299") != nullptr;
  }));
  EXPECT_EQ(test::findWidgetByName(*panel_, "image_tile_img-1000"), nullptr) << "its row went back to the pool";
  EXPECT_LT(rows.boundCount(), 20u);
  EXPECT_TRUE(test::waitForPaintedFrame(*panel_));
  EXPECT_TRUE(test::saveScreenshot(*panel_, "grouped_image_panel_scrolled_to_end.png"));
}

TEST_F(GroupedImagePanelTest, ATapOpensUntilASelectionExistsThenToggles) {
  show({photo("a", "Hall"), photo("b", "Hall")});
  auto* select = test::findWidgetAs<Gtk::Button>(tile("a"), "image_tile_select");
  EXPECT_EQ(select->get_tooltip_text(), "Select image");
  // A screen reader meets the mark as a check box named after the photo, with its state.
  const auto checked = [&](const std::string& id) {
    AtkObject* mark = test::findWidgetByName(tile(id), "image_tile_select")->get_accessible()->gobj();
    EXPECT_EQ(atk_object_get_role(mark), ATK_ROLE_CHECK_BOX) << id;
    EXPECT_EQ(std::string(atk_object_get_name(mark)), "Select " + imageUidText(id));
    // This call hands over a reference, which is dropped below; the role and the name read above
    // are borrowed.
    AtkStateSet* states = atk_object_ref_state_set(mark);
    const bool on = atk_state_set_contains_state(states, ATK_STATE_CHECKED);
    g_object_unref(states);
    return on;
  };
  EXPECT_FALSE(checked("a"));
  // Nothing is selected yet, so the tap opens the image. The same call further down, made while
  // "a" is selected, adds "b" to the selection instead.
  panel_->tapImage(photo("b", "Hall"));
  EXPECT_EQ(opened, std::vector<std::string>{"b"});
  select->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*panel_, "image_selection_count") != nullptr; }));
  EXPECT_EQ(text(*panel_, "image_selection_count"), "1 selected");
  auto* reveal = test::findWidgetAs<Gtk::Revealer>(*panel_, "image_selection_reveal");
  EXPECT_TRUE(reveal->get_reveal_child());
  EXPECT_EQ(reveal->get_transition_duration(), 180u) << "the bar slides in and out";
  EXPECT_EQ(reveal->get_transition_type(), Gtk::REVEALER_TRANSITION_TYPE_SLIDE_UP);
  // Looked up afresh, since a row whose tiles change may be made again and the earlier pointer
  // would then be stale.
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(tile("a"), "image_tile_select")->get_tooltip_text(), "Deselect image");
  EXPECT_TRUE(checked("a"));
  EXPECT_FALSE(checked("b"));
  panel_->tapImage(photo("b", "Hall"));
  EXPECT_EQ(opened.size(), 1u) << "with a selection a tap toggles";
  EXPECT_EQ(panel_->selectedIds(), (std::vector<std::string>{"a", "b"}));
  // The new inputs hold "b" alone, as a new object. Its selection survives because the id matches,
  // and "a" is dropped.
  panel_->setInputs({.assessment = state().assessment, .images = {photo("b", "Hall")}});
  EXPECT_EQ(panel_->selectedIds(), std::vector<std::string>{"b"}) << "ids that left the images leave the selection";
  panel_->clearSelection();
  // Clearing starts the slide at once, but the count label stays in the tree until the slide has
  // ended, hence two separate waits.
  ASSERT_TRUE(runLoopUntil([&] { return !reveal->get_reveal_child(); }));
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*panel_, "image_selection_count") == nullptr; }))
      << "its buttons go once it has slid out";
}

TEST_F(GroupedImagePanelTest, ARapidAssessmentAtFiveImagesShowsTheLimitInsteadOfThePicker) {
  // BASICASSESSMENT is the category with a limit of five images, and these five reach it. The
  // press on upload must therefore end in the limit dialog.
  show({photo("1", "A"), photo("2", "A"), photo("3", "B"), photo("4", "B"), photo("5", std::nullopt)}, 200,
       "BASICASSESSMENT");
  // The label is still in the tree and merely hidden, so its visibility is checked and not its
  // absence.
  EXPECT_FALSE(test::findWidgetByName(*panel_, "grouped_image_panel_upload_label")->get_visible())
      << "icon-only below 220, at " << panel_->get_allocated_width();
  EXPECT_TRUE(test::saveScreenshot(*panel_, "grouped_image_panel_200.png"));
  test::findWidgetAs<Gtk::Button>(*panel_, "grouped_image_panel_upload")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*window_, "image_limit_dialog") != nullptr; }));
}

TEST_F(GroupedImagePanelTest, APanelDestroyedWithItsLimitDialogOpenDoesNothingMore) {
  show({photo("1", "A"), photo("2", "A"), photo("3", "B"), photo("4", "B"), photo("5", "B")}, 360, "BASICASSESSMENT");
  // A group's own add button runs into the same limit as the upload button in the header.
  test::findWidgetAs<Gtk::Button>(*panel_, "image_group_add")->clicked();
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*window_, "image_limit_dialog") != nullptr; }));
  // The dialog is still waiting for an answer when the panel goes; settle() then gives leftover
  // work the chance to run and reach for the destroyed panel.
  overlay_->remove();
  panel_.reset();
  settle();
  EXPECT_TRUE(opened.empty());
}

TEST_F(GroupedImagePanelTest, TilesAreSquareAndANarrowGroupOffersItsActionsInAMenu) {
  show({photo("a", "Hall"), photo("b", "Hall"), photo("c", "Hall")}, 130);
  EXPECT_EQ(named("image_group_add"), std::vector<std::string>{})
      << "below 110 the actions are in the menu, at " << panel_->get_allocated_width();
  EXPECT_EQ(menuOf(*panel_, "image_group_menu"),
            (std::vector<std::string>{"image_group_menu_edit", "image_group_menu_add"}));
  EXPECT_EQ(test::findWidgetAs<Gtk::Button>(*panel_, "image_group_menu")->get_tooltip_text(), "Location actions");
  // menuOf() left the menu open, so it is popped down before the tiles are measured and the
  // screenshot is taken.
  if (auto* menu = test::findWidgetAs<ImageActionMenuButton>(*panel_, "image_group_menu"); menu && menu->menu()) {
    menu->menu()->popdown();
  }
  // In a single column the second tile lies lower than the first; at 360 wide, further down, both
  // share one row and have the same y. The square check allows a difference of 6 pixels.
  EXPECT_GT(tile("b").get_allocation().get_y(), tile("a").get_allocation().get_y()) << "one column below 272";
  EXPECT_NEAR(tile("a").get_allocated_height(), tile("a").get_allocated_width(), 6);
  EXPECT_TRUE(test::saveScreenshot(*panel_, "grouped_image_panel_130.png"));
  // The first panel must go before show() runs again, because show() replaces window_ and overlay_
  // while panel_ would still be a child of the old overlay.
  close();
  show({photo("a", "Hall"), photo("b", "Hall")}, 360);
  EXPECT_EQ(tile("a").get_allocation().get_y(), tile("b").get_allocation().get_y()) << "two columns";
  EXPECT_NEAR(tile("a").get_allocated_height(), tile("a").get_allocated_width(), 6);
}

TEST_F(GroupedImagePanelTest, TheTileMenuOffersWhatTheHostAllowsAndMovesOneImage) {
  show({photo("a", "Hall")});
  EXPECT_EQ(menuOf(tile("a"), "image_tile_menu"), std::vector<std::string>{"image_tile_menu_move"})
      << "a snapshot only moves";
  choose(tile("a"), "image_tile_menu", "image_tile_menu_move");
  ASSERT_TRUE(shows("edit_location_dialog_field"));
  auto* field = test::findWidgetAs<Gtk::Entry>(*window_, "edit_location_dialog_field");
  EXPECT_EQ(field->get_text(), "Hall");
  // The outer spaces are trimmed before sending: the recorded body holds "Garage".
  field->set_text("  Garage  ");
  press(*window_, "edit_location_dialog_update");
  ASSERT_TRUE(runLoopUntil([&] {
    return toastTexts(*window_) == std::vector<std::string>{"Successfully updated location for 1 image(s)"};
  }));
  EXPECT_EQ(patches, std::vector<std::string>{R"(a {"location":"Garage"})"});
  close();
  // With editable set, the delete and edit callbacks are present and their entries appear ahead of
  // the move entry.
  show({photo("a", "Hall")}, 360, "DAMAGEASSESSMENT", true);
  EXPECT_EQ(menuOf(tile("a"), "image_tile_menu"),
            (std::vector<std::string>{"image_tile_menu_edit", "image_tile_menu_delete", "image_tile_menu_move"}));
  choose(tile("a"), "image_tile_menu", "image_tile_menu_edit");
  EXPECT_EQ(edited, std::vector<std::string>{"a"});
}

TEST_F(GroupedImagePanelTest, RenamingAGroupMovesAllItsImages) {
  // "Hall" and "hall " are one group, so the prompt counts 2 and both images are patched in list
  // order. The image without a location is left alone.
  show({photo("a", "Hall"), photo("b", "hall "), photo("c", std::nullopt)});
  press(*test::findWidgetByName(*panel_, "image_group_Hall"), "image_group_edit");
  ASSERT_TRUE(shows("edit_location_dialog_prompt"));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "edit_location_dialog_prompt")->get_text(),
            "Update location for 2 image(s)");
  test::findWidgetAs<Gtk::Entry>(*window_, "edit_location_dialog_field")->set_text("Landing");
  press(*window_, "edit_location_dialog_update");
  ASSERT_TRUE(runLoopUntil([&] { return patches.size() == 2; }));
  EXPECT_EQ(patches, (std::vector<std::string>{R"(a {"location":"Landing"})", R"(b {"location":"Landing"})"}));
}

TEST_F(GroupedImagePanelTest, MovingTheSelectionToNoLocationClearsTheirLocationAndTheSelection) {
  show({photo("a", "Hall"), photo("b", "Kitchen"), photo("c", "Kitchen")});
  selectAll({"a", "b"});
  press(*panel_, "image_selection_move");
  ASSERT_TRUE(shows("move_images_sheet_title"));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "move_images_sheet_title")->get_text(), "Move 2 images");
  EXPECT_EQ(test::findWidgetByName(*window_, "move_images_sheet_location_No Location"), nullptr)
      << "no image lacks a location";
  // The name of the group without a location is not stored as text. Typing it as a new location
  // sends null, which clears the field on both images.
  test::findWidgetAs<Gtk::Entry>(*window_, "move_images_sheet_field")->set_text("No Location");
  press(*window_, "move_images_sheet_create");
  // The selection empties once the move is through, so the requests can be compared without a
  // further wait.
  ASSERT_TRUE(runLoopUntil([&] { return panel_->selectedIds().empty(); }));
  EXPECT_EQ(patches, (std::vector<std::string>{R"(a {"location":null})", R"(b {"location":null})"}));
  EXPECT_EQ(toastTexts(*window_), std::vector<std::string>{"Successfully updated location for 2 image(s)"});
}

TEST_F(GroupedImagePanelTest, ABulkDeleteAsksThenKeepsTheFailuresSelected) {
  show({photo("a", "Hall"), photo("b", "Hall"), photo("c", "Hall")}, 360, "DAMAGEASSESSMENT", true);
  refusedDeletes = {"b"};
  // Selected as c, a, b, but deleted in the order of the image list. "b" is refused, so the
  // selection shrinks from three ids to that one and the toast counts two deleted and one failed.
  selectAll({"c", "a", "b"});
  press(*panel_, "image_selection_delete");
  ASSERT_TRUE(shows("delete_selected_images_dialog_title"));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "delete_selected_images_dialog_title")->get_text(),
            "Delete 3 selected images");
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "delete_selected_images_dialog_message")->get_text(),
            "This will permanently delete the selected images and cannot be undone.");
  press(*window_, "delete_selected_images_dialog_confirm");
  ASSERT_TRUE(runLoopUntil([&] { return panel_->selectedIds().size() == 1; }));
  EXPECT_EQ(deleteCalls, (std::vector<std::string>{"a", "b", "c"})) << "in list order";
  EXPECT_EQ(panel_->selectedIds(), std::vector<std::string>{"b"});
  EXPECT_EQ(toastTexts(*window_), std::vector<std::string>{"Deleted 2 images; 1 failed"});
}

TEST_F(GroupedImagePanelTest, DeletingOneImageAsksAboutThisImageWhenItHasNoName) {
  // photo() sets no name on the image, so the dialog falls back to "this image".
  show({photo("a", "Hall")}, 360, "DAMAGEASSESSMENT", true);
  choose(tile("a"), "image_tile_menu", "image_tile_menu_delete");
  ASSERT_TRUE(shows("delete_image_dialog_message"));
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "delete_image_dialog_title")->get_text(), "Delete Image");
  EXPECT_EQ(test::findWidgetAs<Gtk::Label>(*window_, "delete_image_dialog_message")->get_text(),
            "Are you sure you want to delete \"this image\"? This action cannot be undone.");
  press(*window_, "delete_image_dialog_confirm");
  ASSERT_TRUE(runLoopUntil([&] { return !deleteCalls.empty(); }));
  EXPECT_EQ(deleteCalls, std::vector<std::string>{"a"});
  EXPECT_TRUE(toastTexts(*window_).empty()) << "the host says how it went";
}

TEST_F(GroupedImagePanelTest, UploadsWithoutAnImageShowBelowTheGroupsAndAFailedOneRetries) {
  show({photo("a", "Hall")});
  PendingImageUpload done = upload("u4", ImageUploadPhase::completed);
  // A completed upload that has its result image is no longer shown as pending. That leaves u1, u2
  // and u3, and the count reads 3 images.
  done.result = photo("new-0", "Hall");
  // The uploads go straight into the controller of assessment "a1", the id that show() puts in the
  // answer, so each one starts in the phase the test chose.
  container_.notifier(assessmentDetailControllerProvider("a1"))
      .addPendingUploads({upload("u1", ImageUploadPhase::uploading), upload("u2", ImageUploadPhase::analyzing),
                          upload("u3", ImageUploadPhase::error), done});
  ASSERT_TRUE(runLoopUntil([&] { return test::findWidgetByName(*panel_, "image_pending_u3") != nullptr; }));
  EXPECT_EQ(text(*panel_, "image_pending_title"), "Uploading");
  EXPECT_EQ(text(*panel_, "image_pending_count_text"), "3 images");
  EXPECT_EQ(text(*test::findWidgetByName(*panel_, "image_pending_u1"), "image_pending_status"), "Uploading...");
  EXPECT_EQ(text(*test::findWidgetByName(*panel_, "image_pending_u2"), "image_pending_status"), "Analyzing...");
  EXPECT_EQ(text(*test::findWidgetByName(*panel_, "image_pending_u3"), "image_pending_status"), "Error");
  EXPECT_EQ(test::findWidgetByName(*panel_, "image_pending_u4"), nullptr) << "it has its image";
  const auto spinnerColour = [&](const std::string& id) {
    auto* spinner = test::findWidgetAs<Gtk::Spinner>(*test::findWidgetByName(*panel_, "image_pending_" + id),
                                                     "image_pending_spinner");
    // Reads the colour from the style context for the widget's present state, so it is the colour
    // the spinner is drawn with and not a stored setting.
    return spinner->get_style_context()->get_color(spinner->get_state_flags());
  };
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  EXPECT_EQ(spinnerColour("u1"), Gdk::RGBA(theme.colorScheme.primary.css()));
  EXPECT_EQ(spinnerColour("u2"), Gdk::RGBA(semanticColors(theme).amber.css()));
  ASSERT_TRUE(runLoopUntil([&] {
    auto* preview =
        test::findWidgetAs<CachedS3Image>(*test::findWidgetByName(*panel_, "image_pending_u1"), "cached_s3_image");
    return preview && preview->picture();
  })) << "the preview is decoded";
  test::pumpEvents();
  EXPECT_TRUE(test::saveScreenshot(*panel_, "grouped_image_panel_pending.png"));
  // u3 was added in its error phase, so pressing retry has to carry it through to the POST that
  // creates the image.
  press(*test::findWidgetByName(*panel_, "image_pending_u3"), "image_pending_retry");
  EXPECT_TRUE(waitWithTimePassing([&] { return requestsTo("POST", "/go-api/assessment-images") == 1; }));
}

TEST_F(GroupedImagePanelTest, ATileDragsOntoAnotherGroupButNotOntoItsOwn) {
  auto hall = photo("a", "Hall");
  // A location of two spaces counts as none, so this image belongs to the group "No Location".
  auto loose = photo("b", "  ");
  show({hall, loose, photo("c", "Bedroom 2")});
  const ThemeData& theme = ThemeStyleProvider::currentTheme();
  const auto border = [&](const std::string& group) {
    return test::findWidgetAs<ImageGroupCardRow>(*panel_, "image_group_" + group)->decoration().border->color;
  };
  const Color plain = theme.colorScheme.outlineVariant;
  // Dragging is played through the panel's methods, in the order a real drag takes: begin, hover,
  // drop, end.
  panel_->beginImageDrag(hall);
  EXPECT_FALSE(panel_->hoverGroup("Hall")) << "its own group";
  EXPECT_EQ(panel_->hoveredGroup(), "Hall") << "hovered even where refused";
  EXPECT_EQ(border("Hall"), plain) << "the accent fades in on the clock";
  clock_.advance(std::chrono::milliseconds(100));
  ASSERT_TRUE(runLoopUntil([&] { return border("Hall") != plain; }));
  // The fade follows the fixture's clock: 100 ms gives half the way from the plain to the primary
  // colour, and the next 100 ms complete it.
  EXPECT_EQ(border("Hall"), plain.lerp(theme.colorScheme.primary, 0.5)) << "half way";
  clock_.advance(std::chrono::milliseconds(100));
  ASSERT_TRUE(runLoopUntil([&] { return border("Hall") == theme.colorScheme.primary; }));
  EXPECT_EQ(test::findWidgetAs<ImageGroupCardRow>(*panel_, "image_group_Hall")->decoration().border->width, 2);
  EXPECT_TRUE(panel_->hoverGroup("Bedroom 2"));
  // 200 ms cover a whole fade, so Bedroom 2 reaches the accent in the same span in which Hall
  // returns to plain.
  clock_.advance(std::chrono::milliseconds(200));
  ASSERT_TRUE(runLoopUntil([&] { return border("Bedroom 2") == theme.colorScheme.primary; }));
  EXPECT_EQ(border("Hall"), plain) << "the group left fades out meanwhile";
  EXPECT_TRUE(test::saveScreenshot(*panel_, "grouped_image_panel_drag_hover.png"));
  EXPECT_TRUE(panel_->dropOnGroup("Bedroom 2"));
  panel_->endImageDrag();
  // Ending the drag clears both the hovered group and the dragged image, so the next drag starts
  // from nothing.
  EXPECT_EQ(panel_->hoveredGroup(), std::nullopt);
  EXPECT_EQ(panel_->draggedImage(), nullptr);
  ASSERT_TRUE(
      runLoopUntil([&] { return toastTexts(*window_) == std::vector<std::string>{"Moved image to Bedroom 2"}; }));
  EXPECT_EQ(patches, std::vector<std::string>{R"(a {"location":"Bedroom 2"})"});
  panel_->beginImageDrag(loose);
  EXPECT_FALSE(panel_->dropOnGroup("No Location")) << "a blank location is no location";
  EXPECT_TRUE(panel_->dropOnGroup("Hall"));
  panel_->endImageDrag();
  panel_->beginImageDrag(hall);
  EXPECT_TRUE(panel_->dropOnGroup("No Location"));
  panel_->endImageDrag();
  // The accepted drops on Bedroom 2, Hall and No Location make three requests; the refused drop of
  // the blank one onto its own group sends none.
  ASSERT_TRUE(runLoopUntil([&] { return patches.size() == 3; }));
  EXPECT_EQ(patches[1], R"(b {"location":"Hall"})");
  EXPECT_EQ(patches[2], R"(a {"location":null})");
}

TEST_F(GroupedImagePanelTest, ARenamedGroupsTileRowsTakeTheDragsForItsNewName) {
  std::vector<std::shared_ptr<AssessmentImage>> images{photo("a", "Hall"), photo("b", "Hall"), photo("c", "Kitchen")};
  show(images);
  const auto rowOf = [&](const std::string& id) -> ImageGroupCardRow* {
    // Climbs from the tile through its parents until it meets the card row that holds it, or
    // returns null if there is none.
    for (Gtk::Widget* up = &tile(id); up; up = up->get_parent()) {
      if (auto* row = dynamic_cast<ImageGroupCardRow*>(up)) return row;
    }
    return nullptr;
  };
  ASSERT_NE(rowOf("b"), nullptr);
  EXPECT_EQ(rowOf("b")->group(), "Hall");
  // The locations change inside objects the panel already shares, so comparing old and new image
  // pointers would show no difference. The rows must take the new group name all the same.
  images[0]->location = "Landing";
  images[1]->location = "Landing";
  panel_->setInputs({.assessment = state().assessment, .images = images});
  EXPECT_EQ(rowOf("a")->group(), "Landing") << "the same image objects under another name";
  // An image from Kitchen is dragged, because a group refuses its own images. The hover is
  // accepted only if the name held by the tile's row is one the panel knows.
  panel_->beginImageDrag(photo("c", "Kitchen"));
  EXPECT_TRUE(panel_->hoverGroup(rowOf("a")->group()));
  panel_->endImageDrag();
}

TEST_F(GroupedImagePanelTest, ATileWhoseImageIsBeingProcessedDoesNotDrag) {
  show({photo("a", "Hall"), photo("b", "Hall")}, 360, "DAMAGEASSESSMENT", false,
       {{"a", ProcessingStatus::inProgress}, {"b", ProcessingStatus::succeeded}});
  // The photo passed here is a new object, so its processing status is found by id. Being in
  // progress blocks the drag, while having succeeded does not.
  EXPECT_FALSE(panel_->canDrag(*photo("a", "Hall")));
  // GTK gives null for a widget that has no drag target list, which shows that the tile itself was
  // not set up as a drag source.
  EXPECT_EQ(gtk_drag_source_get_target_list(tile("a").gobj()), nullptr);
  EXPECT_TRUE(panel_->canDrag(*photo("b", "Hall")));
  EXPECT_NE(gtk_drag_source_get_target_list(tile("b").gobj()), nullptr);
}

TEST_F(GroupedImagePanelTest, FilesOverThePanelShowTheDropOverlayAndADropUploadsItsImages) {
  show({photo("a", "Hall")});
  // The overlay is part of the panel from the start and is hidden or shown as the drag state
  // changes, so one pointer serves the whole test.
  Gtk::Widget* overlay = test::findWidgetByName(*panel_, "image_panel_drop_overlay");
  EXPECT_FALSE(overlay->get_visible());
  panel_->setDragging(true);
  EXPECT_TRUE(overlay->get_visible());
  EXPECT_EQ(text(*panel_, "image_panel_drop_text"), "Drop images to upload");
  EXPECT_TRUE(test::waitForPaintedFrame(*panel_));
  EXPECT_TRUE(test::saveScreenshot(*panel_, "grouped_image_panel_drop_overlay.png"));
  const std::filesystem::path folder = test::sandboxDir() / "dropped";
  std::filesystem::create_directories(folder);
  for (const char* name : {"a.jpg", "b.pdf"}) std::ofstream(folder / name, std::ios::binary) << "bytes of " << name;
  // The drop ends the drag state by itself; setDragging(false) is not called, yet the overlay is
  // hidden right afterwards.
  panel_->handleDroppedFiles({(folder / "a.jpg").string(), (folder / "b.pdf").string()});
  EXPECT_FALSE(panel_->fileDragOver());
  EXPECT_FALSE(overlay->get_visible());
  EXPECT_TRUE(runLoopUntil([&] {
    return toastTexts(*window_) ==
           std::vector<std::string>{"b.pdf is not an image. Use the Files tab to upload documents."};
  }));
  // Of the two files just a.jpg is uploaded, so one image is created.
  EXPECT_TRUE(waitWithTimePassing([&] { return requestsTo("POST", "/go-api/assessment-images") == 1; }));
}

TEST_F(GroupedImagePanelTest, APanelFollowsAThemeChangeWhileItShows) {
  show({photo("a", "Hall", 95), photo("b", std::nullopt)});
  const auto cardColour = [&] {
    return test::findWidgetAs<ImageGroupCardRow>(*panel_, "image_group_Hall")->decoration().color;
  };
  EXPECT_EQ(cardColour(), ThemeStyleProvider::currentTheme().colorScheme.surfaceContainerLow);
  // The header and the legend are made again in the new colours; the old ones must not live on unparented.
  auto* legend = dynamic_cast<Gtk::Container*>(test::findWidgetByName(*panel_, "authenticity_legend"));
  auto* upload = test::findWidgetByName(*panel_, "grouped_image_panel_upload");
  ASSERT_TRUE(legend && !legend->get_children().empty() && upload);
  // Both widgets are watched before the theme changes, since their pointers must not be used once
  // the rebuild has destroyed them. The watch is on the legend's first child, which is replaced in
  // the rebuild.
  test::GoneWatch oldLegendRow(*legend->get_children().front());
  test::GoneWatch oldUpload(*upload);
  const ThemeData dark = ThemeStyleProvider::applyToScreen({.brightness = Brightness::dark}).theme;
  // The card colour is compared with the theme applyToScreen returned, so the panel has to pick
  // the change up without new inputs.
  ASSERT_TRUE(runLoopUntil([&] { return cardColour() == dark.colorScheme.surfaceContainerLow; }));
  EXPECT_TRUE(runLoopUntil([&] { return oldLegendRow.gone() && oldUpload.gone(); }));
  EXPECT_TRUE(test::waitForPaintedFrame(*panel_));
  EXPECT_TRUE(test::saveScreenshot(*panel_, "grouped_image_panel_dark.png"));
  // The upload button was made again, so its label is looked up afresh. It must be mapped as well
  // as visible, as a rebuilt button that is not shown would leave a gap in the header.
  auto* label = test::findWidgetByName(*panel_, "grouped_image_panel_upload_label");
  ASSERT_NE(label, nullptr);
  EXPECT_TRUE(label->get_visible());
  EXPECT_TRUE(label->get_mapped());
  (void)ThemeStyleProvider::applyToScreen({});
  // The theme is shared beyond this test, so the default one is put back before the end, and the
  // panel has to follow that change too.
  EXPECT_TRUE(
      runLoopUntil([&] { return cardColour() == ThemeStyleProvider::currentTheme().colorScheme.surfaceContainerLow; }));
}

TEST_F(GroupedImagePanelTest, APanelDestroyedWithItsMoveSheetOpenSendsNothing) {
  show({photo("a", "Hall"), photo("b", "Kitchen")});
  selectAll({"a"});
  press(*panel_, "image_selection_move");
  ASSERT_TRUE(shows("move_images_sheet_location_Kitchen"));
  // Fetched while the panel is alive. The sheet stays in the window after the panel goes, so the
  // click below reaches a handler whose panel no longer exists, and no request or toast may
  // follow.
  auto* row = test::findWidgetAs<Gtk::Button>(*window_, "move_images_sheet_location_Kitchen");
  overlay_->remove();
  panel_.reset();
  row->clicked();
  settle();
  EXPECT_TRUE(patches.empty());
  EXPECT_TRUE(toastTexts(*window_).empty());
}

}  // namespace
}  // namespace tessarel::grouped_image_panel_test
