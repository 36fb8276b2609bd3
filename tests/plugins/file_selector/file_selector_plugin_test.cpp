/*
 * Checks the save, open and folder dialogs of one plugin by playing the user. A test starts a
 * call, which returns a slot at once, finds the dialog the plugin has put up, answers it and only
 * then awaits the slot. That order matters: the reply to an accepted or cancelled dialog cannot
 * come before the answer, so awaiting first would run into the time limit. Files are created and
 * chosen under the sandbox directory.
 */
#include "plugins/file_selector/file_selector_plugin.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/plugins/file_chooser_dialogs.h"
#include "tests/plugins/plugin_channel_fixture.h"
#include "tests/support/sandbox.h"

namespace tessarel::test {
namespace {

constexpr const char* kChannel = "tessarel/file_selector";

class FileSelectorPlugin : public PluginChannelFixture {
 protected:
  void SetUp() override {
    PluginChannelFixture::SetUp();
    registerPlugin(file_selector_plugin_register_with_registrar);
  }

  // With a path, the file is selected and the selection awaited before the response is sent;
  // otherwise the plugin could read a chooser that has no selection yet. An empty path skips the
  // selection, which is what cancelling needs.
  static void answer(GtkFileChooserDialog* dialog, gint response, const std::string& path = {}) {
    if (!path.empty()) {
      auto* chooser = GTK_FILE_CHOOSER(dialog);
      gtk_file_chooser_set_filename(chooser, path.c_str());
      awaitFileChooserSelection(chooser, path);
    }
    gtk_dialog_response(GTK_DIALOG(dialog), response);
  }

  static std::string write(const std::string& name, const std::string& content) {
    auto path = (sandboxDir() / name).string();
    // The unnamed stream is destroyed at the end of this statement, so the content is flushed and
    // the file closed before the path is returned.
    std::ofstream(path) << content;
    return path;
  }
};

TEST_F(FileSelectorPlugin, ASecondDialogWhileOneIsOpenFailsWithMultipleRequest) {
  const auto path = write("plan.pdf", "x");
  auto first = call(kChannel, "openFile", {{"title", "Pick a plan"}});
  GtkFileChooserDialog* dialog = openFileChooserDialog();
  ASSERT_NE(dialog, nullptr);

  // The first dialog is still open here, so this reply must arrive without any dialog being
  // answered.
  auto second = await(call(kChannel, "openFiles"));
  EXPECT_EQ(second.kind, engine::MethodResponse::Kind::error);
  EXPECT_EQ(second.code, "multiple_request");

  // Answering the first dialog after the refusal shows that the pending request survived it and
  // still gets its own result.
  answer(dialog, GTK_RESPONSE_ACCEPT, path);
  auto picked = await(first);
  ASSERT_EQ(picked.kind, engine::MethodResponse::Kind::success);
  EXPECT_EQ(picked.result, path);
}

TEST_F(FileSelectorPlugin, ACancelledDialogAnswersNoneAndFreesTheNextRequest) {
  auto open = call(kChannel, "openFile");
  GtkFileChooserDialog* dialog = openFileChooserDialog();
  ASSERT_NE(dialog, nullptr);
  answer(dialog, GTK_RESPONSE_CANCEL);
  EXPECT_TRUE(await(open).result.is_null());

  // This second request also proves that cancelling released the one-dialog limit. The two methods
  // differ on cancel: null for a single file, an empty array for several.
  auto many = call(kChannel, "openFiles");
  dialog = openFileChooserDialog();
  ASSERT_NE(dialog, nullptr);
  answer(dialog, GTK_RESPONSE_CANCEL);
  EXPECT_EQ(await(many).result, nlohmann::json::array());
}

TEST_F(FileSelectorPlugin, SavingWritesTheGivenBytesOrCopiesTheGivenFileToTheChosenPlace) {
  const auto source = write("bundle-source.zip", "zip bytes");
  struct Case {
    std::string name;
    nlohmann::json content;
    std::string expected;
  };
  // One row passes the content itself under "data", the other names an existing file under
  // "sourcePath"; both must end as the expected bytes at the chosen target.
  const std::vector<Case> cases{{"quote.txt", {{"data", "aGVsbG8gd29ybGQ="}}, "hello world"},
                                {"bundle.zip", {{"sourcePath", source}}, "zip bytes"}};
  for (const Case& row : cases) {
    SCOPED_TRACE(row.name);
    const auto target = (sandboxDir() / row.name).string();
    nlohmann::json arguments = row.content;
    arguments["suggestedName"] = row.name;
    auto save = call(kChannel, "saveFile", arguments);
    GtkFileChooserDialog* dialog = openFileChooserDialog();
    ASSERT_NE(dialog, nullptr);
    answer(dialog, GTK_RESPONSE_ACCEPT, target);
    auto saved = await(save);
    ASSERT_EQ(saved.kind, engine::MethodResponse::Kind::success) << saved.message;
    EXPECT_EQ(saved.result, target);
    std::stringstream content;
    content << std::ifstream(target).rdbuf();
    EXPECT_EQ(content.str(), row.expected);
  }
  EXPECT_TRUE(std::filesystem::exists(source)) << "the copied file stays where it was";
}

TEST_F(FileSelectorPlugin, ALocalFileThatCannotBeCopiedFailsTheSave) {
  const auto target = (sandboxDir() / "lost.zip").string();
  auto save =
      call(kChannel, "saveFile", {{"suggestedName", "lost.zip"}, {"sourcePath", (sandboxDir() / "gone.zip").string()}});
  GtkFileChooserDialog* dialog = openFileChooserDialog();
  ASSERT_NE(dialog, nullptr);
  answer(dialog, GTK_RESPONSE_ACCEPT, target);
  auto saved = await(save);
  EXPECT_EQ(saved.kind, engine::MethodResponse::Kind::error);
  EXPECT_EQ(saved.code, "write_failed");
  // The failed save must not leave an empty or partial file at the place the user chose.
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(FileSelectorPlugin, PickingAFolderAnswersItsPath) {
  const auto folder = (sandboxDir() / "jobs").string();
  g_mkdir_with_parents(folder.c_str(), 0700);
  auto pick = call(kChannel, "getDirectoryPath");
  GtkFileChooserDialog* dialog = openFileChooserDialog();
  ASSERT_NE(dialog, nullptr);
  answer(dialog, GTK_RESPONSE_ACCEPT, folder);
  EXPECT_EQ(await(pick).result, folder);
}

}  // namespace
}  // namespace tessarel::test
