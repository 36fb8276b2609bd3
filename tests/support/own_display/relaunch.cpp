// Linked into the test programs whose tests click through the X server, read the focus or own the clipboard: they
// run on a display of their own, at the size their windows need, as ctest starts them (tests/support/with_own_display).
// Started any other way (beside other programs on one display, or on the small screen xvfb-run gives by default),
// such a program starts itself again under that launcher before its first test.

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

[[maybe_unused]] const bool relaunched = [] {
  if (std::getenv("TESSAREL_OWN_DISPLAY") != nullptr) return false;
  std::ifstream file("/proc/self/cmdline", std::ios::binary);
  const std::string line((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  static std::vector<std::string> words;
  for (std::size_t start = 0; start < line.size();) {
    const std::size_t end = line.find('\0', start);
    words.push_back(line.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (words.empty()) return false;
  static std::string launcher = TESSAREL_SOURCE_DIR "/tests/support/with_own_display";
  std::vector<char*> arguments{launcher.data()};
  char self[4096];
  const ssize_t length = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (length <= 0) return false;
  self[length] = '\0';
  // The program by its own path, wherever it was started from.
  words[0] = self;
  for (std::string& word : words) arguments.push_back(word.data());
  arguments.push_back(nullptr);
  ::execv(launcher.c_str(), arguments.data());
  return false;  // the launcher is missing: run here
}();

}  // namespace
