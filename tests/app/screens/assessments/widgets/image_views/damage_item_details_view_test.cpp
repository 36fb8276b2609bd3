// The damage item details pane in a real window; its long-text edits through the shared text dialog.

#include "app/screens/assessments/widgets/image_views/damage_item_details_view.h"

#include <gtest/gtest.h>
#include <gtkmm/button.h>
#include <gtkmm/entry.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/textview.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/damage_item.h"
#include "tests/app/services/providers/providers_test_fixture.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"

namespace tessarel::damage_item_details_view_test {
namespace {

// Each test opens the details pane on a DamageItem built in memory and checks its labels and what
// it reports through its callbacks. Edits come back as JSON patches, which the fixture keeps as
// dumped strings in `updates_`, while taps on the compliance summary and on the close button are
// only counted. These records belong to the fixture, not to the window, so they add up when a test
// calls open() again. The pane does not change the item itself in these tests, so a heading stays
// as it was after a rename is sent.
CodeCompliance compliance(const std::string& json) { return CodeCompliance::fromJson(Json::parse(json)); }

class DamageItemDetailsViewTest : public test::ProvidersTest {
 protected:
  void SetUp() override { TESSAREL_REQUIRE_DISPLAY(); }
  // The events are pumped after the window is gone so that work it left in the main loop runs
  // while the fixture still exists, since the callbacks capture `this`.
  void TearDown() override {
    window_.reset();
    test::pumpEvents();
  }
  // Only an unbounded view gets an onClose callback, matching the footer with the close button
  // that a bounded view lacks. Calling this again replaces the window and destroys the earlier
  // view, so pointers into it end there.
  void open(std::shared_ptr<DamageItem> item, bool bounded = true, bool readOnly = false, int width = 420) {
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(width, 800);
    auto* overlay = Gtk::make_managed<Gtk::Overlay>();
    DamageItemDetailsInputs inputs{.damageItem = std::move(item),
                                   .onUpdate = [this](Json update) { updates_.push_back(update.dump()); },
                                   .onCodeComplianceTap = [this] { ++complianceTaps_; },
                                   .isReadOnly = readOnly,
                                   .bounded = bounded};
    if (!bounded) inputs.onClose = [this] { ++closes_; };
    overlay->add(*Gtk::make_managed<DamageItemDetailsView>(container_, std::move(inputs)));
    window_->add(*overlay);
    window_->show_all();
    test::pumpEvents();
    (void)test::waitForPaintedFrame(*overlay);
  }
  // Needs a window from open(), as the result is dereferenced unchecked. Call it afresh after each
  // open() rather than keeping the reference.
  DamageItemDetailsView& view() { return *test::findWidgetAs<DamageItemDetailsView>(*window_, "damage_item_details"); }
  Gtk::Widget* find(const std::string& suffix) {
    return test::findWidgetByName(*window_, "damage_item_details_" + suffix);
  }
  // A missing label fails the test but still returns an empty string, so the checks after it go on
  // and report as well.
  std::string text(const std::string& suffix) {
    auto* label = dynamic_cast<Gtk::Label*>(find(suffix));
    EXPECT_NE(label, nullptr) << suffix;
    return label ? label->get_text().raw() : "";
  }
  // Has both a type and a name, which lets the tests see that the heading prefers the type. The
  // bold marks in the description show whether Markdown is rendered or printed as it stands.
  static std::shared_ptr<DamageItem> fire() {
    auto item = std::make_shared<DamageItem>("dmg-9");
    item->name = "Heat-damaged rangehood";
    item->damageType = DamageType::fire;
    item->description = "Scorched **steel** hood";
    return item;
  }

  std::unique_ptr<Gtk::Window> window_;
  std::vector<std::string> updates_;
  int complianceTaps_ = 0;
  int closes_ = 0;
};

TEST_F(DamageItemDetailsViewTest, TheHeadingShowsTheTypeAndItsEditRenamesTheItem) {
  open(fire());
  EXPECT_EQ(text("id"), "ID: dmg-9");
  EXPECT_EQ(text("heading"), "Fire");
  view().editHeading();
  auto* field = dynamic_cast<Gtk::Entry*>(find("heading_field"));
  ASSERT_NE(field, nullptr);
  // The field starts with the heading on display, "Fire", not with the item's own name.
  EXPECT_EQ(field->get_text(), "Fire");
  field->set_text("Roof leak");
  dynamic_cast<Gtk::Button*>(find("heading_save"))->clicked();
  test::pumpEvents();
  EXPECT_EQ(updates_, std::vector<std::string>{R"({"name":"Roof leak"})"});
  EXPECT_EQ(text("heading"), "Fire") << "the type still heads the item";
  view().editHeading();
  auto* cancel = dynamic_cast<Gtk::Button*>(find("heading_cancel"));
  ASSERT_NE(cancel, nullptr);
  // Watches the button because its own click handler asks for the rebuild that removes it.
  // Destroying it inside that click would pull it away under the running signal, hence the pump
  // before gone() is checked.
  test::GoneWatch editing(*cancel);
  cancel->clicked();
  test::pumpEvents();
  EXPECT_FALSE(view().editingHeading());
  EXPECT_TRUE(editing.gone()) << "the rebuild its own click asked for destroys it afterwards";
  EXPECT_EQ(updates_.size(), 1U);
}

TEST_F(DamageItemDetailsViewTest, AnItemWithoutTypeAndNameIsUnknownDamageAndItsEmptyRenameIsSent) {
  open(std::make_shared<DamageItem>("dmg-5"));
  EXPECT_EQ(text("heading"), "Unknown Damage");
  EXPECT_NE(find("compliance_none"), nullptr);
  EXPECT_EQ(text("description"), "No description available");
  EXPECT_EQ(text("explanation"), "No explanation available");
  view().editHeading();
  // "Unknown Damage" is only a display fallback; the field starts empty so that the placeholder is
  // not saved as a name.
  EXPECT_EQ(dynamic_cast<Gtk::Entry*>(find("heading_field"))->get_text(), "");
  view().saveHeading();
  EXPECT_EQ(updates_, std::vector<std::string>{R"({"name":""})"});
  dynamic_cast<Gtk::Button*>(find("compliance_none"))->clicked();
  EXPECT_EQ(complianceTaps_, 1);
}

TEST_F(DamageItemDetailsViewTest, TheComplianceSummaryCountsAndBadgesAsReceived) {
  struct Case {
    std::size_t count;
    const char* chip;
  };
  // Exactly the length that is still shown whole. The second entry below adds a "y" for 51
  // characters and is cut back to these 50 plus "...".
  const std::string fifty(50, 'x');
  // Three cards are shown and the chip counts the rest: 4 - 3 gives "+1 more", 10 - 3 gives "+7
  // more", and with nothing left over it reads "Details".
  for (const Case& c : {Case{3, "Details"}, Case{4, "+1 more"}, Case{10, "+7 more"}}) {
    auto item = fire();
    item->codeCompliances = std::vector<CodeCompliance>{
        compliance(R"({"code":"G13","category":"Plumbing","status":"REQUIRED","description":")" + fifty + R"("})"),
        compliance(R"({"code":"B2","category":"SPECIFIC","description":")" + fifty + R"(y"})"),
        compliance(R"({"code":"E2","category":"GENERAL","status":"COMPLIANT"})")};
    while (item->codeCompliances->size() < c.count) item->codeCompliances->push_back(compliance(R"({"code":"F7"})"));
    open(item);
    auto* chip = dynamic_cast<Gtk::Button*>(find("compliance_chip"));
    ASSERT_NE(chip, nullptr) << c.count;
    EXPECT_EQ(dynamic_cast<Gtk::Label*>(chip->get_child())->get_text(), c.chip) << c.count;
    EXPECT_EQ(find("compliance_3_code"), nullptr) << "three cards at most";
    EXPECT_EQ(text("compliance_0_category"), "PLUMBING");
    EXPECT_EQ(text("compliance_1_category"), "SPECIFIC");
    EXPECT_EQ(text("compliance_2_category"), "GENERAL");
    EXPECT_EQ(text("compliance_0_description"), fifty);
    EXPECT_EQ(text("compliance_1_description"), fifty + "...");
    chip->clicked();
    // The text gets its height in a later layout pass. The result of the wait is ignored because
    // the check after it reports the actual height.
    test::runLoopUntil([&] { return find("description")->get_allocated_height() > 10; }, std::chrono::seconds(1));
    EXPECT_GT(find("description")->get_allocated_height(), 10);
    EXPECT_TRUE(test::saveScreenshot(*window_, "damage_item_details_bounded.png"));
  }
  // One tap for each of the three cases, as the counter carries on across the windows.
  EXPECT_EQ(complianceTaps_, 3);
}

TEST_F(DamageItemDetailsViewTest, TheDescriptionsEditSendsTheSavedTextAndReadOnlyOffersNoPencils) {
  open(fire());
  EXPECT_EQ(text("description"), "Scorched steel hood");
  view().editText(DamageTextField::description);
  // The dialog does not have to be there when editText() returns, so wait for it before reaching
  // for its widgets.
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, "edit_text_dialog") != nullptr; }));
  EXPECT_EQ(dynamic_cast<Gtk::Label*>(test::findWidgetByName(*window_, "edit_text_dialog_title"))->get_text(),
            "Edit Description");
  dynamic_cast<Gtk::TextView*>(test::findWidgetByName(*window_, "edit_text_dialog_text"))
      ->get_buffer()
      ->set_text("Replace the hood");
  dynamic_cast<Gtk::Button*>(test::findWidgetByName(*window_, "edit_text_dialog_save"))->clicked();
  ASSERT_TRUE(test::runLoopUntil([&] { return !updates_.empty(); }));
  EXPECT_EQ(updates_, std::vector<std::string>{R"({"description":"Replace the hood"})"});
  EXPECT_EQ(find("close"), nullptr) << "bounded: no footer";

  // Close the bounded window first; the second half needs an unbounded, read-only view, which are
  // the two flags passed next.
  window_.reset();
  open(fire(), false, true);
  for (const char* pencil : {"heading_edit", "description_edit", "explanation_edit"}) {
    EXPECT_EQ(find(pencil), nullptr) << pencil;
  }
  // Read-only must hold for the method too, not just for the missing pencils.
  view().editHeading();
  EXPECT_FALSE(view().editingHeading());
  // Read-only stops edits, but the compliance summary can still be opened.
  dynamic_cast<Gtk::Button*>(find("compliance"))->clicked();
  EXPECT_EQ(complianceTaps_, 1);
  auto* close = dynamic_cast<Gtk::Button*>(find("close"));
  ASSERT_NE(close, nullptr);
  close->clicked();
  EXPECT_EQ(closes_, 1);
  test::runLoopUntil([&] { return find("description")->get_allocated_height() > 10; }, std::chrono::seconds(1));
  EXPECT_GT(find("description")->get_allocated_height(), 10);
  EXPECT_TRUE(test::saveScreenshot(*window_, "damage_item_details_unbounded.png"));
}

TEST_F(DamageItemDetailsViewTest, AViewGoneWhileItsTextDialogIsOpenHearsNothing) {
  open(fire());
  view().editText(DamageTextField::explanation);
  ASSERT_TRUE(test::runLoopUntil([&] { return test::findWidgetByName(*window_, "edit_text_dialog") != nullptr; }));
  // The text dialog lives in the same window, so both go together while its answer is still
  // pending. The view must neither be called back nor report an update.
  window_.reset();
  test::pumpEvents();
  EXPECT_TRUE(updates_.empty());
}

}  // namespace
}  // namespace tessarel::damage_item_details_view_test
