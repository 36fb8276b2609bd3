#include "shared/src/utils/safe_file_name.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <vector>

#include "shared/src/utils/trim_text.h"
#include "shared/src/utils/utf8_append.h"

namespace tessarel {
namespace {

// An extension longer than this is no extension a program reads: a long name is cut at its end like any other.
constexpr std::size_t kMaxKeptExtensionBytes = 16;

constexpr std::string_view kSeparators = "/\\";
constexpr std::string_view kReserved = "/\\:*?\"<>|";

bool breaksLine(gunichar c) {
  return c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0x85 || c == 0x2028 || c == 0x2029;
}

// C0, DEL and C1 controls, and the marks that reorder how a name reads ("exe.pdf" shown for "fdp.exe").
bool dropped(gunichar c) {
  return c < 0x20 || (c >= 0x7f && c <= 0x9f) || c == 0x200e || c == 0x200f || (c >= 0x202a && c <= 0x202e) ||
         (c >= 0x2066 && c <= 0x2069);
}

// The characters of `name` as valid UTF-8: line breaks one space, controls gone.
std::string cleanCharacters(std::string_view name) {
  std::string text;
  text.reserve(std::min(name.size(), kMaxFileNameBytes * 4));
  bool space = false;
  std::size_t at = 0;
  while (at < name.size()) {
    const auto lead = static_cast<unsigned char>(name[at]);
    gunichar c = lead;
    std::size_t length = 1;
    if (lead >= 0x80) {
      c = g_utf8_get_char_validated(name.data() + at, static_cast<gssize>(name.size() - at));
      if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2)) {
        c = 0xfffd;
      } else {
        length = static_cast<std::size_t>(g_utf8_skip[lead]);
      }
    }
    if (breaksLine(c)) {
      space = true;
    } else if (!dropped(c)) {
      if (space) text += ' ';
      space = false;
      if (length == 1 && c < 0x80) {
        text += static_cast<char>(c);
      } else if (c == 0xfffd && length == 1) {
        appendUtf8(text, c);
      } else {
        text.append(name.substr(at, length));
      }
    }
    at += length;
  }
  return text;
}

bool onlyDots(std::string_view part) {
  const std::string_view trimmed = trimUnicodeSpace(part);
  return trimmed.find_first_not_of('.') == std::string_view::npos;
}

// The parts between separators that name something, joined by "/"; then each run of separators and reserved
// characters one "_".
std::string withoutSeparators(std::string_view text) {
  std::string joined;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find_first_of(kSeparators, start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view part = text.substr(start, end - start);
    if (!onlyDots(part)) {
      if (!joined.empty()) joined += '/';
      joined += part;
    }
    start = end + 1;
  }
  std::string result;
  bool run = false;
  for (const char c : joined) {
    if (kReserved.find(c) != std::string_view::npos) {
      if (!run) result += '_';
      run = true;
    } else {
      result += c;
      run = false;
    }
  }
  return result;
}

// "CON", "nul.tar.gz", "Com1 .txt": the device names that some systems refuse as a file's name, extension or not.
bool reservedDeviceName(std::string_view name) {
  std::string stem(trimText(name.substr(0, name.find('.'))));
  for (char& c : stem) c = g_ascii_toupper(c);
  static constexpr std::array<std::string_view, 6> kNames = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$"};
  if (std::find(kNames.begin(), kNames.end(), stem) != kNames.end()) return true;
  return stem.size() == 4 && (stem.starts_with("COM") || stem.starts_with("LPT")) && g_ascii_isdigit(stem[3]);
}

// `text` cut to at most `bytes` bytes between whole characters, without white space or a joiner left at its end.
std::string cutTo(std::string_view text, std::size_t bytes) {
  if (text.size() <= bytes) return std::string(text);
  std::size_t end = bytes;
  while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xc0) == 0x80) --end;
  std::string_view cut = text.substr(0, end);
  constexpr std::string_view kJoiner = "\u200d";
  while (true) {
    const std::string_view trimmed = trimUnicodeSpace(cut);
    if (cut.ends_with(kJoiner)) {
      cut.remove_suffix(kJoiner.size());
    } else if (trimmed.size() != cut.size()) {
      cut = trimmed;
    } else {
      break;
    }
  }
  return std::string(cut);
}

// Where the extension of a name starts: its last "." unless that is the first character; npos without one.
std::size_t extensionStart(std::string_view name) {
  const std::size_t dot = name.rfind('.');
  return dot == std::string_view::npos || dot == 0 ? std::string_view::npos : dot;
}

// The extension that a cut keeps: a short one without spaces.
std::size_t keptExtensionStart(std::string_view name) {
  const std::size_t dot = extensionStart(name);
  if (dot == std::string_view::npos) return dot;
  const std::string_view extension = name.substr(dot);
  if (extension.size() > kMaxKeptExtensionBytes || extension.find(' ') != std::string_view::npos) {
    return std::string_view::npos;
  }
  return dot;
}

// `stem` and `suffix` followed by `extension`, the stem cut so that the whole fits.
std::string fitted(std::string_view stem, std::string_view suffix, std::string_view extension) {
  const std::size_t room = kMaxFileNameBytes - std::min(kMaxFileNameBytes, suffix.size() + extension.size());
  return cutTo(stem, room) + std::string(suffix) + std::string(extension);
}

std::string shortened(std::string_view name) {
  if (name.size() <= kMaxFileNameBytes) return std::string(name);
  const std::size_t dot = keptExtensionStart(name);
  if (dot == std::string_view::npos) return cutTo(name, kMaxFileNameBytes);
  return fitted(name.substr(0, dot), {}, name.substr(dot));
}

}  // namespace

std::string safeFileName(std::string_view name, std::string_view fallback) {
  const std::string characters = cleanCharacters(name);
  const std::string single = withoutSeparators(characters);
  std::string result(trimUnicodeSpace(single));
  if (reservedDeviceName(result)) result.insert(0, "_");
  result = shortened(result);
  if (result.empty() || onlyDots(result)) return std::string(fallback);
  return result;
}

std::string numberedFileName(std::string_view safeName, int number) {
  const std::string suffix = " (" + std::to_string(number) + ")";
  const std::size_t dot = extensionStart(safeName);
  const std::size_t kept = keptExtensionStart(safeName);
  if (dot == std::string_view::npos) return fitted(safeName, suffix, {});
  // An extension too long to keep whole is cut with the rest rather than the number.
  if (kept == std::string_view::npos && safeName.size() + suffix.size() > kMaxFileNameBytes) {
    return fitted(safeName, suffix, {});
  }
  return fitted(safeName.substr(0, dot), suffix, safeName.substr(dot));
}

}  // namespace tessarel
