#include "tests/support/sandbox.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <stdexcept>
#include <string>
#include <system_error>
#include <vector>

namespace tessarel::test {
namespace {

std::filesystem::path& sandboxPath() {
  static std::filesystem::path path;
  return path;
}

// Every sandbox this process made. Earlier ones stay until the end: GLib caches the first HOME and XDG paths it
// reads, and those must keep pointing at a directory that exists.
std::vector<std::filesystem::path>& madeSandboxes() {
  static std::vector<std::filesystem::path> made;
  return made;
}

}  // namespace

const std::filesystem::path& sandboxDir() { return sandboxPath(); }

void enterSandbox() {
  // Every sandbox goes where the first went: TMPDIR points into the current one by now.
  static const std::string base = [] {
    const char* tmpdir = std::getenv("TMPDIR");
    return std::string(tmpdir && *tmpdir ? tmpdir : "/tmp");
  }();
  std::string templ = base + "/tessarel-test-XXXXXX";
  if (!mkdtemp(templ.data())) {
    throw std::runtime_error("cannot create the test sandbox in " + base + ": " + std::strerror(errno));
  }
  sandboxPath() = templ;
  madeSandboxes().push_back(templ);
  const std::filesystem::path root = templ;
  const std::pair<const char*, const char*> dirs[] = {
      {"HOME", "home"},
      {"XDG_CONFIG_HOME", "home/.config"},
      {"XDG_DATA_HOME", "home/.local/share"},
      {"XDG_CACHE_HOME", "home/.cache"},
      {"XDG_STATE_HOME", "home/.local/state"},
      {"TMPDIR", "tmp"},
  };
  for (const auto& [variable, relative] : dirs) {
    std::filesystem::create_directories(root / relative);
    setenv(variable, (root / relative).c_str(), 1);
  }
  // Desktop proxy look-ups run on a worker thread and leave the loop idle meanwhile, which lets a
  // virtual clock jump past a request's time limit; tests talk to loopback only.
  setenv("GIO_USE_PROXY_RESOLVER", "dummy", 1);
}

void leaveSandbox() {
  if (std::getenv("TESSAREL_KEEP_SANDBOX")) return;
  for (const auto& made : madeSandboxes()) {
    std::error_code ignored;
    std::filesystem::remove_all(made, ignored);
  }
  madeSandboxes().clear();
}

}  // namespace tessarel::test
