#pragma once

// Names a faulty or hostile peer gives its files (an attachment, a Content-Disposition, a stored key, a record's
// title), each with the single file name it must be saved under, and a check that a name is one.

#include <glib.h>

#include <string>
#include <string_view>
#include <vector>

namespace tessarel::test {

struct HostileFileName {
  std::string label;
  std::string name;
  // Empty when nothing of the name is left: the save path's own fallback is offered then.
  std::string safe;
};

inline std::string repeated(std::string_view text, std::size_t times) {
  std::string result;
  for (std::size_t i = 0; i < times; ++i) result += text;
  return result;
}

inline const std::vector<HostileFileName>& hostileFileNames() {
  static const std::vector<HostileFileName> names = {
      {"a parent segment", "../x", "x"},
      {"a folder", "a/b", "a_b"},
      {"backslashes up", "..\\..\\evil.exe", "evil.exe"},
      {"an absolute path", "/etc/passwd", "etc_passwd"},
      {"two dots", "..", ""},
      {"one dot", ".", ""},
      {"nothing", "", ""},
      {"only separators", "/./../", ""},
      {"10,000 characters", std::string(10'000, 'a'), std::string(255, 'a')},
      {"a long name with an extension", std::string(300, 'x') + ".docx", std::string(250, 'x') + ".docx"},
      {"an emoji cut at 255 bytes", std::string(250, 'a') + repeated("\xF0\x9F\x98\x80", 2),
       std::string(250, 'a') + "\xF0\x9F\x98\x80"},
      {"emoji before an extension", repeated("\xF0\x9F\x98\x80", 100) + ".pdf",
       repeated("\xF0\x9F\x98\x80", 62) + ".pdf"},
      {"a line break", "Invoice\nMarch.pdf", "Invoice March.pdf"},
      {"control characters",
       "a\x01"
       "b\x7f\x1b[2J.pdf",
       "ab[2J.pdf"},
      {"a NUL", std::string("re\0port.pdf", 11), "report.pdf"},
      {"a right-to-left override",
       "\xE2\x80\xAE"
       "fdp.exe",
       "fdp.exe"},
      {"bytes that are no UTF-8", "caf\xE9.txt", "caf\xEF\xBF\xBD.txt"},
      {"a reserved device name", "CON", "_CON"},
      {"a reserved name with an extension", "nul.txt", "_nul.txt"},
      {"a numbered device name", "COM1.log", "_COM1.log"},
      {"reserved characters", "Q3: photos/site?.pdf", "Q3_ photos_site_.pdf"},
      {"white space around", "  spaced.pdf \t", "spaced.pdf"},
      {"a plain name",
       "Stra\xC3\x9F"
       "e \xE2\x80\x93 \xC3\x9C"
       "bersicht.pdf",
       "Stra\xC3\x9F"
       "e \xE2\x80\x93 \xC3\x9C"
       "bersicht.pdf"},
  };
  return names;
}

// Why `name` is no single safe file name, or "" when it is one.
inline std::string unsafeFileNameReason(std::string_view name) {
  if (name.empty()) return "empty";
  if (name == "." || name == "..") return "a dot segment";
  if (name.find_first_of("/\\") != std::string_view::npos) return "a separator";
  if (name.size() > 255) return "longer than 255 bytes";
  if (!g_utf8_validate(name.data(), static_cast<gssize>(name.size()), nullptr)) return "no UTF-8";
  for (const char c : name) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return "a control character";
  }
  return {};
}

}  // namespace tessarel::test
