/*
 * Calls the attachment pickers with a view in a GTK window and checks which files come back and
 * which toasts appear. choose() sets the paths that the fake transport answers with, and the
 * pickers reach it through the selector installed for the whole process. The toast checks look in
 * the window, where the view sits under an overlay.
 */
#include "hub/shared/cadix/cadix_attachment_picker.h"

#include <gtest/gtest.h>
#include <gtkmm.h>

#include <string>
#include <vector>

#include "platform/channels/file_selector_client.h"
#include "shared/src/files/installed_file_selector.h"
#include "tests/app/services/providers/chosen_files_transport.h"
#include "tests/shared/src/logging/telemetry_for_test.h"
#include "tests/shared/src/widgets/widget_test_support.h"
#include "tests/support/gtk_test_helpers.h"
#include "tests/support/run_loop.h"
#include "tests/support/sandbox.h"

namespace cadix {
namespace {

namespace test = tessarel::test;

// A view under an overlay in a window, and the process's file selector answering with the paths a test chooses.
class CadixAttachmentPickerTest : public testing::Test, protected test::GtkFirst {
 protected:
  void SetUp() override {
    TESSAREL_REQUIRE_DISPLAY();
    test::useTelemetryInThisTest();
    tessarel::InstalledFileSelector::install(&selector_);
    overlay_.add(view_);
    window_.add(overlay_);
    window_.set_default_size(800, 600);
    window_.show_all();
    test::pumpEvents();
  }
  // The installed pointer leads to a member of this fixture, so it has to be cleared before the
  // fixture is destroyed.
  void TearDown() override { tessarel::InstalledFileSelector::install(nullptr); }

  void choose(const std::vector<std::string>& names) {
    // Each call replaces the last choice, and an empty list stands for a closed dialog. Only paths
    // are built here; no file is created.
    transport_.chosen.clear();
    for (const std::string& name : names) transport_.chosen.push_back((test::sandboxDir() / name).string());
  }
  std::vector<std::string> namesOf(const std::vector<tessarel::PlatformFile>& files) {
    std::vector<std::string> names;
    for (const auto& file : files) names.push_back(file.name());
    return names;
  }

  // Must stay above selector_, whose initializer uses it: members are built in the order they are
  // declared.
  test::ChosenFilesTransport transport_;
  tessarel::platform::FileSelectorClient selector_{transport_};
  // Base classes are constructed before members, so GtkFirst has run by the time the widgets are
  // built.
  Gtk::Window window_;
  Gtk::Overlay overlay_;
  Gtk::Label view_{"issue"};
};

TEST_F(CadixAttachmentPickerTest, ThreeUnsupportedFilesAreNamedInOneBarAndTheSupportedOneIsReturned) {
  choose({"setup.exe", "plan.pdf", "data.bin", "notes.xyz"});
  const auto picked = test::runUntilComplete(pickAttachmentFiles(view_));
  EXPECT_EQ(namesOf(picked), (std::vector<std::string>{"plan.pdf"}));
  test::pumpEvents();
  const std::vector<std::string> toasts = test::toastTexts(window_);
  ASSERT_EQ(toasts.size(), 1u);
  // Only the start is matched, so the list of supported types can change without breaking the
  // test.
  EXPECT_TRUE(toasts[0].starts_with("Skipped 3 unsupported files: setup.exe, data.bin, notes.xyz. Supported: "))
      << toasts[0];
}

TEST_F(CadixAttachmentPickerTest, OneFileIsTheFirstAcceptedAndNothingWithoutAnyOrASelector) {
  // The upper-case extension is accepted as it stands, and the second file is dropped without a
  // toast.
  choose({"photo.JPG", "plan.dwg"});
  const auto one = test::runUntilComplete(pickAttachmentFile(view_));
  ASSERT_TRUE(one);
  EXPECT_EQ(one->name(), "photo.JPG");
  EXPECT_TRUE(test::toastTexts(window_).empty());

  choose({});
  EXPECT_FALSE(test::runUntilComplete(pickAttachmentFile(view_))) << "a cancelled picker";
  // Without a selector the answer is an empty list and no error, even though the transport has a
  // path ready.
  tessarel::InstalledFileSelector::install(nullptr);
  choose({"plan.pdf"});
  EXPECT_TRUE(test::runUntilComplete(pickAttachmentFiles(view_)).empty());
}

TEST_F(CadixAttachmentPickerTest, AViewWithoutAPlaceForToastsStillGetsItsFiles) {
  // This label has no parent and so no overlay above it; refusing a.exe must not keep b.pdf from
  // coming back.
  Gtk::Label alone("alone");
  choose({"a.exe", "b.pdf"});
  EXPECT_EQ(namesOf(test::runUntilComplete(pickAttachmentFiles(alone))), (std::vector<std::string>{"b.pdf"}));
}

}  // namespace
}  // namespace cadix
