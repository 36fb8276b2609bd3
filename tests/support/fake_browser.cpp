/*
 * Writes a shell script that appends its first argument to a log in the sandbox, then a desktop
 * entry that runs it, then a mimeapps.list that makes this entry the default for http and https.
 * Reading the log back gives the opened addresses.
 */
#include "tests/support/fake_browser.h"

#include <glib.h>

#include <fstream>
#include <sstream>

#include "tests/support/sandbox.h"

namespace tessarel::test {

FakeBrowser::FakeBrowser() : log_(sandboxDir() / "fake_browser_opened.txt") {
  const std::filesystem::path opener = sandboxDir() / "fake_browser.sh";
  std::ofstream(opener) << "#!/bin/sh\necho \"$1\" >> '" << log_.string() << "'\n";
  std::filesystem::permissions(opener, std::filesystem::perms::owner_all);
  // GLib keeps the directories it found first; the sandbox's variables may have changed since.
  const std::filesystem::path applications = std::filesystem::path(g_get_user_data_dir()) / "applications";
  std::filesystem::create_directories(applications);
  std::ofstream(applications / "tessarel-test-browser.desktop")
      << "[Desktop Entry]\nType=Application\nName=Test browser\nExec=" << opener.string()
      << " %u\nMimeType=x-scheme-handler/https;x-scheme-handler/http;\n";
  std::filesystem::create_directories(g_get_user_config_dir());
  std::ofstream(std::filesystem::path(g_get_user_config_dir()) / "mimeapps.list")
      << "[Default Applications]\nx-scheme-handler/https=tessarel-test-browser.desktop\n"
      << "x-scheme-handler/http=tessarel-test-browser.desktop\n";
}

std::string FakeBrowser::opened() const {
  // Before the first address is opened the log does not exist; the stream then fails to open and
  // the result is an empty string.
  std::ifstream in(log_);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

}  // namespace tessarel::test
