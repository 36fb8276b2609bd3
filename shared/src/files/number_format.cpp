/*
 * Turns a spreadsheet number format code and a value into the text a cell shows.
 * NumberFormat::parse splits the code at semicolons, and parseSection turns each part into tokens
 * plus the counts and flags needed to replay them. NumberFormat::text picks a section by its
 * condition or by the value's sign, then hands the value to isoDate, timeText, numberText or
 * general. A code that cannot be parsed leaves the format without sections, and such a format
 * shows values as General does.
 */
#include "shared/src/files/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <vector>

namespace tessarel {
namespace {

// Past these the code is not one a spreadsheet application writes; it shows General.
constexpr int kMaxPlaceholders = 30;
constexpr int kMaxExponentDigits = 5;
// Further zeros after the seconds are read but not shown; unlike the limits above, this one does
// not make the code malformed.
constexpr int kMaxSecondDecimals = 3;

// Each run of m is first read as Month; the second pass of parseSection turns some of them into
// Minute.
enum class Kind {
  Literal,
  Digit,
  Point,
  Exponent,
  Text,
  General,
  Year,
  Month,
  Minute,
  Day,
  Hour,
  Second,
  SecondFraction,
  AmPm,
  ElapsedHours,
  ElapsedMinutes,
  ElapsedSeconds,
};

struct Token {
  Kind kind = Kind::Literal;
  std::string text;  // a literal; the placeholder or exponent character; "AM/PM" or "A/P" as written
  int count = 0;     // the letters of a date or time part
};

enum class Comparison { None, Less, LessOrEqual, Greater, GreaterOrEqual, Equal, NotEqual };

// One semicolon-separated part of a code. The counts are complete before anything is printed,
// since a digit placeholder must know how many others stand to its right.
struct Section {
  std::vector<Token> tokens;
  Comparison comparison = Comparison::None;
  // Has a meaning only when comparison is not None.
  double bound = 0;
  int integerDigits = 0;
  int fractionDigits = 0;
  int exponentDigits = 0;
  bool exponent = false;
  bool grouping = false;
  // Set when the first integer placeholder is '#'; numberText looks at it only for codes with an
  // exponent.
  bool engineering = false;
  bool fraction = false;
  bool date = false;
  bool time = false;
  bool twelveHour = false;
  // Each percent sign multiplies the value by 100, and each scale comma divides it by 1000.
  int percent = 0;
  int scale = 0;
  int secondDecimals = 0;

  // A section without a condition takes whatever value reaches it, so the order in which sections
  // are asked matters.
  bool matches(double value) const {
    switch (comparison) {
      case Comparison::None:
        return true;
      case Comparison::Less:
        return value < bound;
      case Comparison::LessOrEqual:
        return value <= bound;
      case Comparison::Greater:
        return value > bound;
      case Comparison::GreaterOrEqual:
        return value >= bound;
      case Comparison::Equal:
        return value == bound;
      case Comparison::NotEqual:
        return value != bound;
    }
    return true;
  }
};

// Thrown while a section is read and caught in NumberFormat::parse, which then falls back to
// General.
class MalformedCode : public std::runtime_error {
 public:
  MalformedCode() : std::runtime_error("malformed number format") {}
};

// Counts the UTF-8 continuation bytes after the first byte, stopping at the end of the text, so
// that an escaped or literal character such as the three-byte euro sign is not split.
std::size_t codePointLength(std::string_view text, std::size_t at) {
  std::size_t length = 1;
  while (at + length < text.size() && (static_cast<unsigned char>(text[at + length]) & 0xC0) == 0x80) ++length;
  return length;
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The prefix must be in lower case, since only the text is lowered, and `at` must not lie past the
// end, or the unsigned subtraction wraps.
bool startsWithNoCase(std::string_view text, std::size_t at, std::string_view prefix) {
  if (text.size() - at < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (lower(text[at + i]) != prefix[i]) return false;
  }
  return true;
}

bool isPlaceholder(char c) { return c == '0' || c == '#' || c == '?'; }

// Joins neighbouring literals into one token; empty text adds none, so it does not come between a
// digit and a following comma.
void addLiteral(Section& section, std::string_view text) {
  if (text.empty()) return;
  if (!section.tokens.empty() && section.tokens.back().kind == Kind::Literal) {
    section.tokens.back().text += text;
  } else {
    section.tokens.push_back({Kind::Literal, std::string(text), 0});
  }
}

// Handles the content of [..]: a currency symbol, a condition or an elapsed time part. Anything
// else, such as a colour, is dropped without a trace.
void readBracket(Section& section, std::string_view content) {
  if (content.empty()) return;
  if (content[0] == '$') {
    // Keeps what stands between the dollar sign and the first hyphen: "$USD-409" gives "USD",
    // "$-409" gives nothing, and "$USD" without a hyphen gives "USD".
    addLiteral(section, content.substr(1, content.find('-') == std::string_view::npos ? std::string_view::npos
                                                                                      : content.find('-') - 1));
    return;
  }
  if (content[0] == '<' || content[0] == '>' || content[0] == '=') {
    std::size_t length = 1;
    // The two-character operators come first; read as a plain '<', "<=5" would leave "=5", which
    // is no number.
    if (content.starts_with("<=")) {
      section.comparison = Comparison::LessOrEqual, length = 2;
    } else if (content.starts_with(">=")) {
      section.comparison = Comparison::GreaterOrEqual, length = 2;
    } else if (content.starts_with("<>")) {
      section.comparison = Comparison::NotEqual, length = 2;
    } else {
      section.comparison = content[0] == '<'   ? Comparison::Less
                           : content[0] == '>' ? Comparison::Greater
                                               : Comparison::Equal;
    }
    const std::string_view number = content.substr(length);
    const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), section.bound);
    // The whole rest must be a number: ">=100" sets the bound to 100, while ">" or ">100x" is
    // malformed.
    if (error != std::errc() || end != number.data() + number.size()) throw MalformedCode();
    return;
  }
  const char first = lower(content[0]);
  if (first == 'h' || first == 'm' || first == 's') {
    for (const char c : content) {
      // Only a run of one letter is elapsed time: "hh" passes, while "magenta" starts with m but
      // fails at its second letter.
      if (lower(c) != first) return;  // a colour or locale tag: dropped
    }
    const Kind kind = first == 'h' ? Kind::ElapsedHours : first == 'm' ? Kind::ElapsedMinutes : Kind::ElapsedSeconds;
    section.tokens.push_back({kind, {}, static_cast<int>(content.size())});
    // Set here because the flag pass at the end of parseSection does not look for the elapsed
    // kinds.
    section.time = true;
  }
}

// Reads the code from left to right in one scan, then settles which m is minutes, then derives the
// date and time flags. The branches are ordered: quotes, escapes and brackets come first, so that
// format characters inside them are not taken as placeholders or date letters.
Section parseSection(std::string_view code) {
  Section section;
  bool afterPoint = false;
  bool inExponent = false;
  for (std::size_t i = 0; i < code.size();) {
    const char c = code[i];
    if (c == '"') {
      const std::size_t close = code.find('"', i + 1);
      if (close == std::string_view::npos) throw MalformedCode();
      addLiteral(section, code.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (c == '\\' || c == '_' || c == '*') {
      if (i + 1 >= code.size()) throw MalformedCode();
      const std::size_t length = codePointLength(code, i + 1);
      // A backslash shows the next character. An underscore, which asks for a space as wide as
      // that character, becomes one blank, and the fill character after '*' is dropped, as plain
      // text has no cell width to fill.
      if (c == '\\') addLiteral(section, code.substr(i + 1, length));
      if (c == '_') addLiteral(section, " ");
      i += 1 + length;
    } else if (c == '[') {
      const std::size_t close = code.find(']', i + 1);
      if (close == std::string_view::npos) throw MalformedCode();
      readBracket(section, code.substr(i + 1, close - i - 1));
      i = close + 1;
    } else if (isPlaceholder(c)) {
      section.tokens.push_back({Kind::Digit, std::string(1, c), 0});
      // Picks the counter by position: "#,##0.00E+00" counts 4 integer, 2 fraction and 2 exponent
      // digits.
      int& count = inExponent ? section.exponentDigits : afterPoint ? section.fractionDigits : section.integerDigits;
      if (++count > (inExponent ? kMaxExponentDigits : kMaxPlaceholders)) throw MalformedCode();
      // The count is 1 just after the first integer placeholder, so a '#' further on does not set
      // the flag: "##0.0E+0" does, "0#.0E+0" does not.
      if (!inExponent && !afterPoint && section.integerDigits == 1 && c == '#') section.engineering = true;
      ++i;
    } else if (c == '.' && !afterPoint && !inExponent) {
      // Right after seconds, a point with zeros is a fraction of a second, as in "mmss.0", and not
      // the decimal point of a number. All zeros are consumed, even those past the limit.
      if (!section.tokens.empty() && section.tokens.back().kind == Kind::Second) {
        std::size_t zeros = 0;
        while (i + 1 + zeros < code.size() && code[i + 1 + zeros] == '0') ++zeros;
        if (zeros > 0) {
          section.secondDecimals = static_cast<int>(std::min<std::size_t>(zeros, kMaxSecondDecimals));
          section.tokens.push_back({Kind::SecondFraction, {}, section.secondDecimals});
          i += 1 + zeros;
          continue;
        }
      }
      afterPoint = true;
      section.tokens.push_back({Kind::Point, ".", 0});
      ++i;
    } else if (c == ',') {
      // A comma has three roles. Between integer placeholders it asks for grouping, after the
      // digits it scales by a thousand, and elsewhere it is plain text. In "#,##0," the first one
      // groups and the last one scales, so 1234567 shows as "1,235".
      const bool previousDigit = !section.tokens.empty() && section.tokens.back().kind == Kind::Digit;
      if (i + 1 < code.size() && isPlaceholder(code[i + 1]) && previousDigit && !afterPoint) {
        section.grouping = true;
      } else if (previousDigit || (section.scale > 0 && i > 0 && code[i - 1] == ',')) {
        ++section.scale;
      } else {
        addLiteral(section, ",");
      }
      ++i;
    } else if (c == '%') {
      ++section.percent;
      addLiteral(section, "%");
      ++i;
    } else if ((c == 'E' || c == 'e') && i + 1 < code.size() && (code[i + 1] == '+' || code[i + 1] == '-') &&
               !inExponent && (section.integerDigits + section.fractionDigits) > 0) {
      // Reached only after a digit placeholder and with a sign following; any other E is plain
      // text. The token keeps the sign because '+' and '-' print differently.
      section.exponent = inExponent = true;
      section.tokens.push_back({Kind::Exponent, std::string(code.substr(i, 2)), 0});
      i += 2;
    } else if (c == '@') {
      section.tokens.push_back({Kind::Text, {}, 0});
      ++i;
    } else if (startsWithNoCase(code, i, "general")) {
      section.tokens.push_back({Kind::General, {}, 0});
      i += 7;
    } else if (startsWithNoCase(code, i, "am/pm") || startsWithNoCase(code, i, "a/p")) {
      // Whole words are matched before the last branch could take their first letter as text,
      // after which the m of "AM/PM" would be read as a month. The token keeps the spelling, from
      // which timeText takes case and length.
      const std::size_t length = startsWithNoCase(code, i, "am/pm") ? 5 : 3;
      section.tokens.push_back({Kind::AmPm, std::string(code.substr(i, length)), 0});
      section.twelveHour = section.time = true;
      i += length;
    } else if (std::string_view("ymdhs").find(lower(c)) != std::string_view::npos) {
      // A run of one letter, in either case, becomes one token: "yyyy" is a Year with count 4.
      std::size_t run = 1;
      while (i + run < code.size() && lower(code[i + run]) == lower(c)) ++run;
      const char letter = lower(c);
      const Kind kind = letter == 'y'   ? Kind::Year
                        : letter == 'm' ? Kind::Month
                        : letter == 'd' ? Kind::Day
                        : letter == 'h' ? Kind::Hour
                                        : Kind::Second;
      section.tokens.push_back({kind, {}, static_cast<int>(run)});
      i += run;
    } else if (c == '/' && section.integerDigits + section.fractionDigits > 0) {
      // Only a slash after digit placeholders makes a fraction; the slashes of "m/d/yy" end up as
      // text in the branch below.
      section.fraction = true;
      addLiteral(section, "/");
      ++i;
    } else {
      const std::size_t length = codePointLength(code, i);
      addLiteral(section, code.substr(i, length));
      i += length;
    }
  }
  // An m right after an hour or right before a second is minutes.
  for (std::size_t i = 0; i < section.tokens.size(); ++i) {
    Token& token = section.tokens[i];
    // Three or more letters stay a month, whatever stands next to them.
    if (token.kind != Kind::Month || token.count > 2) continue;
    bool minute = false;
    // Literals are skipped to find the nearest real part, first to the left and then to the right.
    // In "m/d/yy h:mm" the first m has a day to its right and stays a month, while the second has
    // an hour to its left and becomes minutes.
    for (std::size_t j = i; j-- > 0;) {
      const Kind kind = section.tokens[j].kind;
      if (kind == Kind::Literal) continue;
      minute = kind == Kind::Hour || kind == Kind::ElapsedHours;
      break;
    }
    for (std::size_t j = i + 1; !minute && j < section.tokens.size(); ++j) {
      const Kind kind = section.tokens[j].kind;
      if (kind == Kind::Literal) continue;
      minute = kind == Kind::Second || kind == Kind::ElapsedSeconds;
      break;
    }
    if (minute) token.kind = Kind::Minute;
  }
  // This must follow the pass above: with its mm still a Month, "h:mm" would count as a date.
  for (const Token& token : section.tokens) {
    if (token.kind == Kind::Year || token.kind == Kind::Month || token.kind == Kind::Day) section.date = true;
    if (token.kind == Kind::Hour || token.kind == Kind::Minute || token.kind == Kind::Second) section.time = true;
  }
  return section;
}

// Fills with leading zeros but never cuts: 5 at width 2 gives "05", and 123 stays "123". Callers
// pass values that are not negative.
std::string padded(long long value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

// The ISO text of a date serial, none outside 0001 to 9999. In the 1900 system serial 1 is 1900-01-01 and serial
// 60 the format's fictitious 29 February 1900, every later serial one day ahead; serial 0 is its 1900-01-00. In
// the 1904 system serial 0 is 1904-01-01.
std::optional<std::string> isoDate(double value, bool date1904) {
  // The limits are the first serials past 9999-12-31 in either system.
  if (!std::isfinite(value) || value < 0 || value >= (date1904 ? 2957004 : 2958466)) return std::nullopt;
  double whole = std::floor(value);
  long long seconds = std::llround((value - whole) * 86400.0);
  // A fraction that rounds up to a full day moves to the next date instead of showing 24:00:00:
  // 59.999999 becomes serial 60.
  if (seconds == 86400) {
    whole += 1;
    seconds = 0;
  }
  const auto serial = static_cast<long long>(whole);
  std::string result;
  if (!date1904 && serial == 0) {
    result = "1900-01-00";
  } else if (!date1904 && serial == 60) {
    result = "1900-02-29";
  } else {
    // Shifts the serial to days since 1970-01-01. Serial 25569 gives 25568 - 25568 = 0, which is
    // 1970-01-01; serials past 60 lose one day for the fictitious 29 February, so 61 is
    // 1900-03-01.
    const std::chrono::year_month_day date{std::chrono::sys_days(
        std::chrono::days(date1904 ? serial - 24107 : (serial > 60 ? serial - 1 : serial) - 25568))};
    result = padded(static_cast<int>(date.year()), 4) + '-' + padded(static_cast<unsigned>(date.month()), 2) + '-' +
             padded(static_cast<unsigned>(date.day()), 2);
  }
  // Midnight shows the date alone, while serial 1.5 gives "1900-01-01 12:00:00".
  if (seconds) {
    result += ' ' + padded(seconds / 3600, 2) + ':' + padded(seconds / 60 % 60, 2) + ':' + padded(seconds % 60, 2);
  }
  return result;
}

// Replays the tokens of a time section; none for a negative, non-finite or huge value, which the
// caller then shows as General.
std::optional<std::string> timeText(const Section& section, double value) {
  // The upper limit keeps the count below within long long: 1e9 days at three decimals are about
  // 8.6e16 units.
  if (!std::isfinite(value) || value < 0 || value >= 1e9) return std::nullopt;
  long long unit = 1;
  for (int i = 0; i < section.secondDecimals; ++i) unit *= 10;
  // Rounds once, in the smallest unit shown, and derives all parts from that, so a carry reaches
  // each of them: 59.6 seconds under "mm:ss" give "01:00", not "00:60".
  const long long units = std::llround(value * 86400.0 * static_cast<double>(unit));
  const long long seconds = units / unit;
  const long long daySeconds = seconds % 86400;
  bool elapsedHours = false;
  bool elapsedMinutes = false;
  // Looked up beforehand because how minutes and seconds print depends on an elapsed part anywhere
  // in the section.
  for (const Token& token : section.tokens) {
    elapsedHours = elapsedHours || token.kind == Kind::ElapsedHours;
    elapsedMinutes = elapsedMinutes || token.kind == Kind::ElapsedMinutes;
  }
  std::string text;
  for (const Token& token : section.tokens) {
    switch (token.kind) {
      case Kind::Literal:
        text += token.text;
        break;
      case Kind::Hour: {
        long long hour = daySeconds / 3600;
        // Hours 0 and 12 both show as 12, and 13 shows as 1.
        if (section.twelveHour) hour = hour % 12 == 0 ? 12 : hour % 12;
        text += padded(hour, std::min(token.count, 2));
        break;
      }
      case Kind::Minute:
        text += padded(elapsedHours || !elapsedMinutes ? seconds / 60 % 60 : seconds / 60, std::min(token.count, 2));
        break;
      case Kind::Second:
        text += padded(seconds % 60, std::min(token.count, 2));
        break;
      case Kind::SecondFraction:
        text += "." + padded(units % unit, section.secondDecimals);
        break;
      case Kind::ElapsedHours:
        // Whole days count in full here: 1.5 under "[h]:mm:ss" gives "36:00:00".
        text += padded(seconds / 3600, token.count);
        break;
      case Kind::ElapsedMinutes:
        text += padded(elapsedHours ? seconds / 60 % 60 : seconds / 60, token.count);
        break;
      case Kind::ElapsedSeconds:
        // The largest elapsed part takes the whole time and smaller ones the remainder: 90 seconds
        // are "90" under "[s]" and "1:30" under "[m]:ss".
        text += padded(elapsedHours || elapsedMinutes ? seconds % 60 : seconds, token.count);
        break;
      case Kind::AmPm: {
        // 43200 seconds is noon.
        const bool pm = daySeconds >= 43200;
        const bool lowerCase = token.text[0] == 'a' || token.text[0] == 'p';
        if (token.text.size() == 3) {
          text += lowerCase ? (pm ? "p" : "a") : (pm ? "P" : "A");
        } else {
          text += lowerCase ? (pm ? "pm" : "am") : (pm ? "PM" : "AM");
        }
        break;
      }
      // Parts that do not belong to a time, such as digit placeholders, print nothing.
      default:
        break;
    }
  }
  return text;
}

// `magnitude` (not negative) nudged past a tie at `decimals` digits, so that fixed notation rounds it half away from
// zero as a spreadsheet does, at fifteen significant digits: 2.5 as "3", 0.125 as "0.13", 1.005 (a little below in
// binary) as "1.01". to_chars rather than formatFixed, which expands the exact binary value: this runs for every
// number cell.
double tiesAway(double magnitude, int decimals) {
  static constexpr std::array<double, 10> kPowers = {1, 1e1, 1e2, 1e3, 1e4, 1e5, 1e6, 1e7, 1e8, 1e9};
  const double scaled =
      magnitude * (decimals < static_cast<int>(kPowers.size()) ? kPowers[static_cast<std::size_t>(decimals)]
                                                               : std::pow(10.0, decimals));
  // From here on the tolerance below would reach a tenth of a unit, too coarse to recognise a tie.
  if (scaled >= 1e14) return magnitude;
  // The nudge is larger than the tolerance, so a value found just below the tie ends up above it.
  if (std::fabs(scaled - std::floor(scaled) - 0.5) <= scaled * 1e-15) return magnitude * (1 + 3e-15);
  return magnitude;
}

// `value` (not negative) in fixed notation with `decimals` digits after the point, as integer and fraction digits;
// the integer digits are empty for a value below one.
void fixedDigits(double value, int decimals, std::string& integer, std::string& fraction) {
  // Room for the 309 integer digits of the largest double, the point and the 30 decimals a code
  // may ask for.
  std::array<char, 400> buffer{};
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), tiesAway(value, decimals),
                                          std::chars_format::fixed, decimals);
  const std::string_view text(buffer.data(), error == std::errc() ? static_cast<std::size_t>(end - buffer.data()) : 0);
  const std::size_t point = text.find('.');
  integer = std::string(text.substr(0, point));
  fraction = point == std::string_view::npos ? std::string() : std::string(text.substr(point + 1));
  // Leaves the zero to the placeholder: 0.5 is "0.5" under "0.0" but ".5" under "#.0".
  if (integer == "0") integer.clear();
  fraction.resize(static_cast<std::size_t>(decimals), '0');
}

// `value` is the magnitude and `minus` says whether a sign is shown. The digits are rounded first,
// then the tokens are replayed and each placeholder picks its digit by position.
std::string numberText(const Section& section, double value, bool minus) {
  double x = value;
  // Applied before rounding: 0.125 under "0%" becomes 12.5 and then "13%".
  for (int i = 0; i < section.percent; ++i) x *= 100;
  for (int i = 0; i < section.scale; ++i) x /= 1000;
  long long exponent = 0;
  std::string integer;
  std::string fraction;
  // Zero has no logarithm; it takes the plain branch and keeps the exponent 0.
  if (section.exponent && x != 0) {
    const int width = std::max(1, section.integerDigits);
    const auto magnitude = static_cast<long long>(std::floor(std::log10(x)));
    if (section.engineering && width > 1) {
      // Rounds the exponent down to a multiple of the width; the extra term makes the division
      // round down for negative magnitudes too. Under "##0.0E+0", 12345 has magnitude 4 and
      // exponent 3 and shows "12.3E+3", and 0.00012 has magnitude -4 and exponent -6 and shows
      // "120.0E-6".
      exponent = (magnitude >= 0 ? magnitude : magnitude - width + 1) / width * width;
    } else {
      exponent = magnitude - (width - 1);
    }
    fixedDigits(x / std::pow(10.0, static_cast<double>(exponent)), section.fractionDigits, integer, fraction);
    // Rounding can add a digit: 9.999 under "0.00E+00" becomes "10.00", so the exponent goes up by
    // one and the result is "1.00E+01".
    if (!section.engineering && static_cast<int>(integer.size()) > width) {
      ++exponent;
      fixedDigits(x / std::pow(10.0, static_cast<double>(exponent)), section.fractionDigits, integer, fraction);
    }
  } else {
    fixedDigits(x, section.fractionDigits, integer, fraction);
  }
  // The number of fraction digits up to the last one that is not zero; past it, '#' prints nothing
  // and '?' a blank. 1.5 under "0.0#" has the digits "50" and shows "1.5".
  std::size_t lastSignificant = fraction.find_last_not_of('0');
  if (lastSignificant == std::string::npos)
    lastSignificant = 0;
  else
    ++lastSignificant;

  std::string text;
  // The sign goes before any literal, so -5 under "\"$\"0" shows "-$5".
  if (minus) text += '-';
  const int integerCount = section.integerDigits;
  const auto digitCount = static_cast<int>(integer.size());
  int integerSeen = 0;
  int fractionSeen = 0;
  int exponentSeen = 0;
  bool inExponent = false;
  const std::string exponentDigits = std::to_string(exponent < 0 ? -exponent : exponent);
  const auto emitInteger = [&](int position, char placeholder) {
    // position counts from the right, 0 for the units
    char digit = 0;
    if (position < digitCount) {
      digit = integer[static_cast<std::size_t>(digitCount - 1 - position)];
    } else if (placeholder == '0') {
      digit = '0';
    } else if (placeholder == '?') {
      text += ' ';
      return;
    } else {
      return;
    }
    text += digit;
    // The comma follows a digit with a multiple of three digits to its right, padding zeros
    // included: 12 under "0,000" gives "0,012".
    if (section.grouping && position > 0 && position % 3 == 0) text += ',';
  };
  for (const Token& token : section.tokens) {
    switch (token.kind) {
      case Kind::Literal:
        text += token.text;
        break;
      case Kind::Digit: {
        const char placeholder = token.text[0];
        if (inExponent) {
          const int position = section.exponentDigits - 1 - exponentSeen++;
          const auto count = static_cast<int>(exponentDigits.size());
          if (exponentSeen == 1) {
            // The first placeholder also prints the digits that have no placeholder of their own:
            // exponent 12 under "E+0" shows "E+12".
            for (int p = count - 1; p > position; --p) text += exponentDigits[static_cast<std::size_t>(count - 1 - p)];
          }
          if (position < count) {
            text += exponentDigits[static_cast<std::size_t>(count - 1 - position)];
          } else if (placeholder != '#') {
            text += placeholder == '0' ? '0' : ' ';
          }
        } else if (integerSeen < integerCount) {
          const int position = integerCount - 1 - integerSeen++;
          if (integerSeen == 1) {
            // As with the exponent, surplus leading digits go out at the first placeholder, so
            // 1234 under "0" is not cut.
            for (int p = digitCount - 1; p > position; --p) emitInteger(p, '#');
          }
          emitInteger(position, placeholder);
        } else {
          const auto at = static_cast<std::size_t>(fractionSeen++);
          if (at < lastSignificant || placeholder == '0') {
            // In range because fixedDigits makes the fraction exactly as long as the number of
            // fraction placeholders.
            text += fraction[at];
          } else if (placeholder == '?') {
            text += ' ';
          }
        }
        break;
      }
      case Kind::Point:
        // Without an integer placeholder nothing else would print these digits: 12.5 under ".0"
        // gives "12.5".
        if (integerCount == 0) text += integer;
        text += '.';
        break;
      case Kind::Exponent:
        inExponent = true;
        text += token.text[0];
        if (exponent < 0) {
          // A negative exponent shows its sign under both spellings, a positive one only under
          // "E+".
          text += '-';
        } else if (token.text[1] == '+') {
          text += '+';
        }
        break;
      case Kind::Text:
      case Kind::General:
        // Prints the magnitude before percent and scale are applied; the sign is already out.
        text += NumberFormat::general(value);
        break;
      default:
        break;
    }
  }
  return text;
}

}  // namespace

struct NumberFormat::Code {
  std::vector<Section> sections;
};

NumberFormat::NumberFormat() = default;

NumberFormat NumberFormat::parse(std::string_view code) {
  NumberFormat format;
  // General is kept as no code at all, which text() tests first.
  if (code.empty() || (code.size() == 7 && startsWithNoCase(code, 0, "general"))) return format;
  try {
    auto parsed = std::make_shared<Code>();
    std::size_t start = 0;
    bool quoted = false;
    // Runs one step past the end so that the last section is closed without a semicolon.
    for (std::size_t i = 0; i <= code.size(); ++i) {
      if (i < code.size() && code[i] == '"') quoted = !quoted;
      // Skips the escaped character, so an escaped semicolon does not split and an escaped quote
      // does not open a quotation.
      if (i < code.size() && !quoted && (code[i] == '\\' || code[i] == '_' || code[i] == '*')) {
        ++i;
        continue;
      }
      if (i == code.size() || (!quoted && code[i] == ';')) {
        parsed->sections.push_back(parseSection(code.substr(start, i - start)));
        start = i + 1;
      }
    }
    if (quoted || parsed->sections.empty() || parsed->sections.size() > 4) return format;
    // Set only once all sections are read, so an exception on the way leaves the format as
    // General.
    format.code_ = std::move(parsed);
  } catch (const MalformedCode&) {
  }
  return format;
}

NumberFormat NumberFormat::builtIn(long id) {
  static constexpr std::array<std::string_view, 50> kCodes = {
      "General",
      "0",
      "0.00",
      "#,##0",
      "#,##0.00",
      "\"$\"#,##0_);\\(\"$\"#,##0\\)",
      "\"$\"#,##0_);[Red]\\(\"$\"#,##0\\)",
      "\"$\"#,##0.00_);\\(\"$\"#,##0.00\\)",
      "\"$\"#,##0.00_);[Red]\\(\"$\"#,##0.00\\)",
      "0%",
      "0.00%",
      "0.00E+00",
      "# ?/?",
      "# ?\?/??",
      "mm-dd-yy",
      "d-mmm-yy",
      "d-mmm",
      "mmm-yy",
      "h:mm AM/PM",
      "h:mm:ss AM/PM",
      "h:mm",
      "h:mm:ss",
      "m/d/yy h:mm",
      "General",
      "General",
      "General",
      "General",
      "yyyy-mm-dd",
      "yyyy-mm-dd",
      "yyyy-mm-dd",
      "yyyy-mm-dd",
      "yyyy-mm-dd",
      "h:mm:ss",
      "h:mm:ss",
      "yyyy-mm-dd",
      "yyyy-mm-dd",
      "yyyy-mm-dd",
      "#,##0 ;(#,##0)",
      "#,##0 ;[Red](#,##0)",
      "#,##0.00;(#,##0.00)",
      "#,##0.00;[Red](#,##0.00)",
      "_(* #,##0_);_(* \\(#,##0\\);_(* \"-\"_);_(@_)",
      "_(\"$\"* #,##0_);_(\"$\"* \\(#,##0\\);_(\"$\"* \"-\"_);_(@_)",
      "_(* #,##0.00_);_(* \\(#,##0.00\\);_(* \"-\"??_);_(@_)",
      "_(\"$\"* #,##0.00_);_(\"$\"* \\(#,##0.00\\);_(\"$\"* \"-\"??_);_(@_)",
      "mm:ss",
      "[h]:mm:ss",
      "mmss.0",
      "##0.0E+0",
      "@",
  };
  // An id outside the table, negative ones included, shows as General.
  if (id < 0 || id >= static_cast<long>(kCodes.size())) return NumberFormat();
  // Parsed once for every workbook.
  static const std::vector<NumberFormat> kFormats = [] {
    std::vector<NumberFormat> formats;
    for (const std::string_view code : kCodes) formats.push_back(parse(code));
    return formats;
  }();
  return kFormats[static_cast<std::size_t>(id)];
}

// The General form: at most eleven characters besides the sign in plain notation, otherwise
// scientific with up to six significant digits.
std::string NumberFormat::general(double value) {
  if (!std::isfinite(value)) {
    std::array<char, 32> buffer{};
    const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    return std::string(buffer.data(), end);
  }
  // Also covers negative zero and keeps zero away from the logarithm below.
  if (value == 0) return "0";
  std::array<char, 64> shortest{};
  // The shortest text that reads back as the value is its rounding to eleven characters whenever it fits in them.
  if (const auto [end, error] = std::to_chars(shortest.data(), shortest.data() + shortest.size(), value);
      error == std::errc() && std::find(shortest.data(), end, 'e') == end &&
      end - shortest.data() <= (value < 0 ? 12 : 11)) {
    return std::string(shortest.data(), end);
  }
  const double magnitude = std::fabs(value);
  const auto exponent = static_cast<int>(std::floor(std::log10(magnitude)));
  std::string text = value < 0 ? "-" : "";
  std::array<char, 64> buffer{};
  if (exponent >= -9 && exponent < 11) {
    // Eleven characters: the integer digits, the point and the decimals (below one, "0." and nine decimals).
    const int decimals = exponent < 0 ? 9 : 9 - exponent;
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), tiesAway(magnitude, std::max(decimals, 0)),
                      std::chars_format::fixed, std::max(decimals, 0));
    std::string plain(buffer.data(), end);
    // Zeros are trimmed only after a point; those of 10000000000 belong to the number.
    if (plain.find('.') != std::string::npos) {
      plain.erase(plain.find_last_not_of('0') + 1);
      if (plain.back() == '.') plain.pop_back();
    }
    // Rounding can lengthen the text: 99999999999.9 becomes the twelve characters "100000000000"
    // and goes on to the scientific form as "1E+11".
    if (plain.size() <= 11 && plain != "0") return text + plain;
  }
  const auto [end, error] =
      std::to_chars(buffer.data(), buffer.data() + buffer.size(), magnitude, std::chars_format::scientific, 5);
  std::string scientific(buffer.data(), end);
  const std::size_t e = scientific.find('e');
  std::string mantissa = scientific.substr(0, e);
  if (mantissa.find('.') != std::string::npos) {
    mantissa.erase(mantissa.find_last_not_of('0') + 1);
    if (mantissa.back() == '.') mantissa.pop_back();
  }
  const std::string_view power = std::string_view(scientific).substr(e + 1);
  return text + mantissa + "E" + std::string(power);
}

std::string NumberFormat::text(double value, bool date1904) const {
  if (!code_) return general(value);
  const std::vector<Section>& sections = code_->sections;
  // Conditions count only in the first two sections; with one in either, the choice by sign is
  // off.
  const bool conditions =
      sections[0].comparison != Comparison::None || (sections.size() > 1 && sections[1].comparison != Comparison::None);
  const Section* section = &sections[0];
  bool minus = value < 0;
  if (conditions) {
    // The first match wins and a third section takes the rest: under "[<10]0.0;[<100]0;#,##0", 50
    // uses the second section and 500 the third.
    if (sections[0].matches(value)) {
      section = &sections[0];
    } else if (sections.size() > 1 && sections[1].matches(value)) {
      section = &sections[1];
    } else if (sections.size() > 2) {
      section = &sections[2];
    } else {
      return general(value);
    }
    // A section written for negatives shows its own sign.
    if (section->comparison == Comparison::Less || section->comparison == Comparison::LessOrEqual) {
      // With a bound of zero or less the section holds only negative values, so -5 under "[<0](0)"
      // shows "(5)"; under "[<100]0" the minus is needed and stays.
      minus = minus && section->bound > 0;
    }
  } else if (value < 0 && sections.size() > 1) {
    // The section for negatives brings its own marking: -5 under "0;(0)" shows "(5)", while under
    // "0" alone it keeps its minus.
    section = &sections[1];
    minus = false;
  } else if (value == 0 && sections.size() > 2) {
    section = &sections[2];
  }
  // Asked before time, since a code such as "m/d/yy h:mm" sets both flags and isoDate adds the
  // time itself. Dates come out in ISO form whatever the order of the code's parts.
  if (section->date) return isoDate(value, date1904).value_or(general(value));
  if (section->time) return timeText(*section, value).value_or(general(value));
  // Fraction codes show the decimal value: 0.5 under "# ?/?" gives "0.5".
  if (section->fraction) return general(value);
  // A section without tokens gives empty text, so "0;;" hides negatives and zero.
  return numberText(*section, std::fabs(value), minus);
}

}  // namespace tessarel
