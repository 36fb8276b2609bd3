/*
 * Builds report cards in a real GTK window and reads their labels and menu entries back by widget
 * name. The names end in the report id, and the fixture measures update times against a fixed
 * noon, so the expected texts do not depend on the day of the run. Card actions append the id of
 * their report to a vector, which is how a test sees that a menu entry reached its callback.
 */
#include "app/screens/reports/report_card.h"

#include <gtest/gtest.h>
#include <gtkmm/box.h>
#include <gtkmm/label.h>
#include <gtkmm/menu.h>
#include <gtkmm/menuitem.h>
#include <gtkmm/window.h>

#include <memory>
#include <string>
#include <vector>

#include "shared/src/models/assessment.h"
#include "shared/src/models/report.h"
#include "shared/src/utils/date_time.h"
#include "tests/support/gtk_test_helpers.h"

namespace tessarel::report_card_test {
namespace {

// A missing label gives a marker text instead of a null access, so the failed comparison names the
// widget that was not found.
std::string labelText(Gtk::Widget& root, const std::string& name) {
  auto* label = test::findWidgetAs<Gtk::Label>(root, name);
  return label ? std::string(label->get_text()) : "<missing " + name + ">";
}

// Names come in menu order, so comparing the vectors checks the order of the entries too.
std::vector<std::string> menuNames(ReportCard& card) {
  std::vector<std::string> names;
  for (Gtk::Widget* child : card.menu().get_children()) names.push_back(child->get_name());
  return names;
}

class ReportCardTest : public testing::Test {
 protected:
  void SetUp() override {
    // Comes before the first widget, since GTK cannot create a window without a display.
    TESSAREL_REQUIRE_DISPLAY();
    window_ = std::make_unique<Gtk::Window>();
    window_->set_default_size(900, 400);
    column_ = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 12);
    window_->add(*column_);
    column_->set_margin_top(12);
    column_->set_margin_start(12);
    column_->set_margin_end(12);
  }

  std::shared_ptr<Report> linkedReport() {
    auto report = std::make_shared<Report>(std::string("0xabc"));
    report->name = "Storm damage report";
    report->status = ProcessingStatus::published;
    // 26 hours before noon on 10 November is 10:00 on the 9th. One whole day has passed, which the
    // cards show as "yesterday".
    report->updatedAt =
        DateTime::fromMicrosecondsSinceEpoch(now_.microsecondsSinceEpoch() - 26LL * 3'600'000'000, false);
    report->assessment = std::make_shared<Assessment>("asm-1001");
    report->assessment->name = "14 Kurrajong St";
    return report;
  }

  ReportCard& add(std::shared_ptr<Report> report, bool isTile, bool canManage) {
    ReportCardActions actions;
    actions.open = [this](std::shared_ptr<Report> opened) { this->opened.push_back(opened->id.value_or("")); };
    actions.copyId = [this](std::shared_ptr<Report> copied) { this->copied.push_back(copied->id.value_or("")); };
    actions.edit = actions.archive = actions.remove = [](std::shared_ptr<Report>) {};
    // A managed widget belongs to its container once packed, so the returned reference is good
    // only while window_ lives.
    auto* card = Gtk::make_managed<ReportCard>(std::move(report), isTile, canManage, now_, actions);
    column_->pack_start(*card, false, false);
    return *card;
  }

  const DateTime now_ = DateTime::local(2025, 11, 10, 12);
  std::unique_ptr<Gtk::Window> window_;
  Gtk::Box* column_ = nullptr;
  std::vector<std::string> opened;
  std::vector<std::string> copied;
};

TEST_F(ReportCardTest, ARowShowsTitleAssessmentUpdateAndPillsAndATileTheDateWithoutUpdated) {
  ReportCard& row = add(linkedReport(), false, true);
  ReportCard& tile = add(linkedReport(), true, true);
  window_->show_all();
  EXPECT_EQ(row.get_name(), "report_card_0xabc");
  EXPECT_EQ(tile.get_name(), "report_grid_0xabc");
  EXPECT_EQ(labelText(row, "report_title_0xabc"), "Storm damage report");
  EXPECT_EQ(labelText(row, "report_subtitle_0xabc"), "14 Kurrajong St");
  EXPECT_EQ(labelText(row, "report_date_0xabc"), "Updated yesterday");
  EXPECT_EQ(labelText(tile, "report_date_0xabc"), "yesterday");
  EXPECT_EQ(labelText(row, "report_status_pill_0xabc_text"), "Published");
  EXPECT_EQ(labelText(tile, "report_type_pill_0xabc_text"), "Report");
  ASSERT_TRUE(test::saveScreenshot(*window_, "report_cards"));
}

TEST_F(ReportCardTest, TheMenuHoldsTheIdAloneWithoutManagingAndEditArchiveDeleteWithIt) {
  ReportCard& managed = add(linkedReport(), false, true);
  // Has an id and nothing else, so the card must do without a name, an assessment and an update
  // time.
  auto standalone = std::make_shared<Report>(std::string("0xdef"));
  ReportCard& team = add(standalone, false, false);
  window_->show_all();
  EXPECT_EQ(menuNames(managed), (std::vector<std::string>{"report_menu_copy_id_0xabc", "report_menu_edit_0xabc",
                                                          "report_menu_archive_0xabc", "report_menu_delete_0xabc"}));
  EXPECT_EQ(menuNames(team), std::vector<std::string>{"report_menu_copy_id_0xdef"});
  EXPECT_EQ(labelText(team, "report_subtitle_0xdef"), "Report #0xdef");
  EXPECT_EQ(test::findWidgetByName(team, "report_date_0xdef"), nullptr) << "no update time, no date";
  EXPECT_NE(test::findWidgetByName(team, "report_menu_0xdef"), nullptr);

  // Activating the entry emits its signal without opening the menu. The comparison above shows
  // that the first and only entry is the one that copies the id.
  static_cast<Gtk::MenuItem*>(team.menu().get_children().front())->activate();
  EXPECT_EQ(copied, std::vector<std::string>{"0xdef"});
}

}  // namespace
}  // namespace tessarel::report_card_test
