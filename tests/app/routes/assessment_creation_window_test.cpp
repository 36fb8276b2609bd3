// The creation dialog as the demo account reaches it over the development backend: from the dashboard's button,
// where a made assessment opens, and from "Edit Assessment" in both workspaces, where the edit is stored.

#include <gtkmm/entry.h>
#include <gtkmm/label.h>

#include <string>

#include "app/core/route_paths.h"
#include "tests/app/routes/signed_in_window_fixture.h"

namespace tessarel::assessment_creation_window_test {
namespace {

class AssessmentCreationWindowTest : public test::SignedInWindowTest {
 protected:
  bool dialogShown() { return find("assessment_creation_dialog") != nullptr; }
  void name(const std::string& text) {
    auto* entry = findAs<Gtk::Entry>("assessment_creation_name");
    ASSERT_NE(entry, nullptr);
    entry->set_text(text);
  }
  // "Edit Assessment" opens the dialog in edit mode over the workspace, filled from the record, and saves it.
  void editIn(const std::string& workspace, const std::string& id) {
    show(workspace, true, 1450);
    ASSERT_TRUE(clickOnScreenUntil("assessment_header_edit", [&] { return dialogShown(); }));
    auto* title = dynamic_cast<Gtk::Label*>(&shown("assessment_creation_title"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->get_text(), "Edit Assessment");
    auto* name = findAs<Gtk::Entry>("assessment_creation_name");
    ASSERT_NE(name, nullptr);
    EXPECT_EQ(std::string(name->get_text()), backend_.store().find("assessments", id)->value("name", ""));
    EXPECT_TRUE(test::saveScreenshot(*window_, "assessment_creation_edit_" + id));
    name->set_text("Edited " + id);
    ASSERT_TRUE(clickOnScreenUntil("assessment_creation_submit", [&] { return !dialogShown(); }));
    // The edit is stored, and the property it carries becomes a record of its own that the assessment refers to.
    const Json* stored = backend_.store().find("assessments", id);
    EXPECT_EQ(stored->value("name", ""), "Edited " + id);
    const Json* property = devbackend::SeedStore::at(*stored, "property.id");
    ASSERT_NE(property, nullptr);
    EXPECT_NE(backend_.store().find("properties", property->get<std::string>()), nullptr);
  }
};

TEST_F(AssessmentCreationWindowTest, TheDashboardButtonCreatesAnAssessmentAndOpensIt) {
  show(kDashboardLocation, false, 1280);
  const std::size_t before = backend_.store().size("assessments");
  ASSERT_TRUE(clickOnScreenUntil("assessment_creation_button", [&] { return dialogShown(); }));
  (void)shown("assessment_creation_submit");
  name("Garage roof");
  EXPECT_TRUE(test::saveScreenshot(*window_, "assessment_creation_dashboard"));
  ASSERT_TRUE(clickOnScreenUntil("assessment_creation_submit", [&] { return !dialogShown(); }));
  ASSERT_TRUE(test::runLoopUntil([&] { return location() != kDashboardLocation; }, test::kBound));
  EXPECT_TRUE(location().starts_with("/assessments/")) << location();
  EXPECT_EQ(backend_.store().size("assessments"), before + 1);
}

TEST_F(AssessmentCreationWindowTest, EditAssessmentInTheWorkspaceSavesThroughTheDialogInEditMode) {
  editIn("/assessments/asm-1001", "asm-1001");
}

TEST_F(AssessmentCreationWindowTest, EditAssessmentInTheTenderWorkspaceSavesThroughTheDialogInEditMode) {
  editIn("/assessments/tender/tender-2001", "tender-2001");
}

}  // namespace
}  // namespace tessarel::assessment_creation_window_test
