// The creation dialog as the demo account reaches it over the development backend from "Edit Assessment" in both
// workspaces, where the edit is stored. The dashboard's New menu, where a made assessment opens, is the dashboard's.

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

TEST_F(AssessmentCreationWindowTest, EditAssessmentInTheWorkspaceSavesThroughTheDialogInEditMode) {
  editIn("/assessments/asm-1001", "asm-1001");
}

TEST_F(AssessmentCreationWindowTest, EditAssessmentInTheTenderWorkspaceSavesThroughTheDialogInEditMode) {
  editIn("/assessments/tender/tender-2001", "tender-2001");
}

}  // namespace
}  // namespace tessarel::assessment_creation_window_test
