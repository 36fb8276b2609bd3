#include "hub/utils/capture_parser.h"

#include <glib.h>

#include <cstdint>
#include <locale>
#include <regex>
#include <string>
#include <string_view>

#include "platform/async/clock.h"

namespace cadix {
namespace {

using tessarel::CivilDate;

// ECMAScript's classes for patterns matched without the Unicode flag: \d and \w (and so \b) are ASCII, while \s
// takes every Unicode blank and line end. std::wregex's own traits follow the C++ locale instead, so that a no-break
// space would depend on LANG.
bool isEcmaScriptBlank(wchar_t c) {
  constexpr std::wstring_view kBlanks = L"\t\n\v\f\r \u00a0\u1680\u2028\u2029\u202f\u205f\u3000\ufeff";
  return (c >= 0x2000 && c <= 0x200A) || kBlanks.find(c) != std::wstring_view::npos;
}

bool isAsciiDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }
bool isAsciiWord(wchar_t c) {
  return isAsciiDigit(c) || (c >= L'a' && c <= L'z') || (c >= L'A' && c <= L'Z') || c == L'_';
}

struct EcmaScriptTraits : std::regex_traits<wchar_t> {
  [[nodiscard]] bool isctype(wchar_t c, char_class_type wanted) const {
    static const char_class_type kBlank = classNamed(L"s");
    static const char_class_type kDigit = classNamed(L"d");
    static const char_class_type kWord = classNamed(L"w");
    if (wanted == kBlank) return isEcmaScriptBlank(c);
    if (wanted == kDigit) return isAsciiDigit(c);
    if (wanted == kWord) return isAsciiWord(c);
    return c < 0x80 && std::regex_traits<wchar_t>::isctype(c, wanted);
  }

 private:
  [[nodiscard]] static char_class_type classNamed(const std::wstring& name) {
    const std::regex_traits<wchar_t> plain;
    return plain.lookup_classname(name.begin(), name.end());
  }
};

using Pattern = std::basic_regex<wchar_t, EcmaScriptTraits>;

// The patterns are all lower case, so matching them on a copy lowered in ASCII alone is ECMAScript's case-blind
// match (which never folds a character beyond ASCII onto one inside it); the copy keeps every position.
std::wstring asciiLowered(const std::wstring& text) {
  std::wstring lowered = text;
  for (wchar_t& c : lowered)
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  return lowered;
}

std::wstring fromUtf8(std::string_view text) {
  glong count = 0;
  gunichar* decoded = g_utf8_to_ucs4_fast(text.data(), static_cast<glong>(text.size()), &count);
  std::wstring wide(decoded, decoded + count);
  g_free(decoded);
  return wide;
}

std::string toUtf8(const std::wstring& text) {
  gchar* encoded = g_ucs4_to_utf8(reinterpret_cast<const gunichar*>(text.data()), static_cast<glong>(text.size()),
                                  nullptr, nullptr, nullptr);
  std::string utf8 = encoded ? encoded : "";
  g_free(encoded);
  return utf8;
}

std::wstring trimmed(const std::wstring& text) {
  std::size_t start = 0;
  std::size_t end = text.size();
  while (start < end && isEcmaScriptBlank(text[start])) ++start;
  while (end > start && isEcmaScriptBlank(text[end - 1])) --end;
  return text.substr(start, end - start);
}

// The first match of `pattern` in `text`, matched case-blind on `lowered` (the same text lowered).
struct Found {
  bool matched = false;
  std::size_t at = 0;
  std::size_t length = 0;
  std::wstring group1;
  std::wstring group2;
};

Found search(const Pattern& pattern, const std::wstring& text) {
  const std::wstring lowered = asciiLowered(text);
  std::wsmatch match;
  if (!std::regex_search(lowered, match, pattern)) return {};
  Found found{.matched = true,
              .at = static_cast<std::size_t>(match.position(0)),
              .length = static_cast<std::size_t>(match.length(0))};
  if (match.size() > 1 && match[1].matched) found.group1 = match.str(1);
  if (match.size() > 2 && match[2].matched) found.group2 = match.str(2);
  return found;
}

// Removes the first occurrence of the text `found` matched: a plain search, which may find it before the match.
void removeFirstOccurrence(std::wstring& text, const Found& found) {
  const std::wstring matched = text.substr(found.at, found.length);
  const std::size_t first = text.find(matched);
  text.erase(first == std::wstring::npos ? found.at : first, found.length);
}

int number(const std::wstring& digits) {
  int value = 0;
  for (wchar_t digit : digits) value = value * 10 + static_cast<int>(digit - L'0');
  return value;
}

int monthOf(const std::wstring& name) {
  static const std::wstring kMonths = L"janfebmaraprmayjunjulaugsepoctnovdec";
  return static_cast<int>(kMonths.find(name.substr(0, 3)) / 3) + 1;
}

int weekdayOf(const std::wstring& name) {
  static const std::wstring kWeekdays = L"montuewedthufrisatsun";
  return static_cast<int>(kWeekdays.find(name.substr(0, 3)) / 3) + 1;
}

Pattern compiled(const wchar_t* source) {
  Pattern pattern;
  pattern.imbue(std::locale::classic());
  pattern.assign(source, std::regex::ECMAScript);
  return pattern;
}

// Compiled once: the sheet parses on every key.
struct Patterns {
  Pattern inDays = compiled(LR"(\bin\s+(\d{1,3})\s+days?\b)");
  Pattern today = compiled(LR"(\btoday\b)");
  Pattern tomorrow = compiled(LR"(\btomorrow\b)");
  Pattern weekdayDayMonth = compiled(
      LR"(\b(?:mon|tue|wed|thu|fri|sat|sun)[a-z]*\.?\s+(\d{1,2})\s+(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*(?:\.?|,?)\b)");
  Pattern dayMonth = compiled(LR"(\b(\d{1,2})\s+(jan|feb|mar|apr|may|jun|jul|aug|sep|oct|nov|dec)[a-z]*\.?\b)");
  Pattern weekday = compiled(LR"(\b(mon|tue|wed|thu|fri|sat|sun)[a-z]*\.?\b)");
  Pattern duration = compiled(LR"(\b(\d{1,3})\s*[-\s]?\s*(?:days?|d)\b)");
  Pattern trailingDashes = compiled(LR"([—–\-]+\s*$)");
  Pattern leadingDashes = compiled(LR"(^\s*[—–,\-\s]+)");
  Pattern blankRuns = compiled(LR"(\s{2,})");
};

const Patterns& patterns() {
  static const Patterns kPatterns;
  return kPatterns;
}

// A day of the month in the current year, or in the next one when that lies more than 180 days back.
CivilDate dayOfMonthNear(int day, int month, const tessarel::DateTime& now) {
  constexpr std::int64_t kHalfYearMicroseconds = 15'552'000LL * 1'000'000;
  const int year = static_cast<int>(tessarel::localDate(now).year());
  const CivilDate thisYear = tessarel::civilDate(year, month, day);
  if (tessarel::localMidnight(thisYear).microsecondsSinceEpoch() < now.microsecondsSinceEpoch() - kHalfYearMicroseconds)
    return tessarel::civilDate(year + 1, month, day);
  return thisYear;
}

}  // namespace

CaptureParsed CaptureParser::parse(std::string_view text) {
  std::wstring rest = trimmed(fromUtf8(text));
  CaptureParsed parsed;
  if (rest.empty()) return parsed;
  const tessarel::DateTime now =
      tessarel::DateTime::fromMicrosecondsSinceEpoch(tessarel::platform::Clock::current().wallMillis() * 1000, true);
  const CivilDate today = tessarel::localDate(now);
  const Patterns& p = patterns();

  if (const Found found = search(p.inDays, rest); found.matched) {
    parsed.day = tessarel::addDays(today, number(found.group1));
    removeFirstOccurrence(rest, found);
  }
  if (!parsed.day) {
    // Here the match itself goes, not the first occurrence of its text.
    if (const Found found = search(p.today, rest); found.matched) {
      parsed.day = today;
      rest.erase(found.at, found.length);
    } else if (const Found later = search(p.tomorrow, rest); later.matched) {
      parsed.day = tessarel::addDays(today, 1);
      rest.erase(later.at, later.length);
    }
  }
  if (!parsed.day) {
    Found found = search(p.weekdayDayMonth, rest);
    if (!found.matched) found = search(p.dayMonth, rest);
    if (found.matched) {
      parsed.day = dayOfMonthNear(number(found.group1), monthOf(found.group2), now);
      removeFirstOccurrence(rest, found);
    } else if (const Found weekday = search(p.weekday, rest); weekday.matched) {
      int ahead = weekdayOf(weekday.group1) - tessarel::isoWeekday(today);
      if (ahead <= 0) ahead += 7;
      parsed.day = tessarel::addDays(today, ahead);
      removeFirstOccurrence(rest, weekday);
    }
  }
  if (const Found found = search(p.duration, rest); found.matched) {
    parsed.durationDays = number(found.group1);
    removeFirstOccurrence(rest, found);
  }

  rest = std::regex_replace(rest, p.trailingDashes, L"");
  rest = std::regex_replace(rest, p.leadingDashes, L"");
  rest = std::regex_replace(rest, p.blankRuns, L" ");
  parsed.title = toUtf8(trimmed(rest));
  return parsed;
}

}  // namespace cadix
