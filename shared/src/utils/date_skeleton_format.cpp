#include "shared/src/utils/date_skeleton_format.h"

#include <glib.h>
#include <unicode/dtptngen.h>
#include <unicode/locid.h>
#include <unicode/simpletz.h>
#include <unicode/smpdtfmt.h>
#include <unicode/unistr.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

namespace tessarel {
namespace {

// The local zone's offset from UTC at that instant in milliseconds, as GLib reads the zone: ICU is given the same
// offset rather than looking the zone up itself, so both agree on the local time whatever TZ holds.
std::optional<std::int32_t> localOffsetMillis(const DateTime& value) {
  const std::int64_t micros = value.microsecondsSinceEpoch();
  const std::int64_t seconds = micros / 1'000'000 - (micros % 1'000'000 < 0 ? 1 : 0);
  GDateTime* local = g_date_time_new_from_unix_local(seconds);
  if (!local) return std::nullopt;
  const GTimeSpan offset = g_date_time_get_utc_offset(local);
  g_date_time_unref(local);
  return static_cast<std::int32_t>(offset / 1000);
}

icu::UnicodeString unicodeOf(std::string_view text) {
  return icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<std::int32_t>(text.size())));
}

// The format of the skeleton's best pattern in the locale (or of the pattern itself), made once; null when ICU has
// none.
icu::SimpleDateFormat* formatFor(std::string_view skeleton, const std::string& locale, bool isPattern) {
  static std::map<std::string, std::unique_ptr<icu::SimpleDateFormat>, std::less<>> formats;
  const std::string key = locale + (isPattern ? "\npattern\n" : "\n") + std::string(skeleton);
  if (const auto found = formats.find(key); found != formats.end()) return found->second.get();
  const icu::Locale place = locale.empty() ? icu::Locale::getDefault() : icu::Locale(locale.c_str());
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::SimpleDateFormat> format;
  std::optional<icu::UnicodeString> pattern;
  if (isPattern) {
    pattern = unicodeOf(skeleton);
  } else {
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(place, status));
    if (U_SUCCESS(status) && generator) {
      icu::UnicodeString best = generator->getBestPattern(unicodeOf(skeleton), status);
      if (U_SUCCESS(status)) pattern = std::move(best);
    }
  }
  if (pattern) {
    format = std::make_unique<icu::SimpleDateFormat>(*pattern, place, status);
    if (U_FAILURE(status)) format.reset();
  }
  return formats.emplace(key, std::move(format)).first->second.get();
}

std::string formatWith(icu::SimpleDateFormat* format, const DateTime& value) {
  const std::optional<std::int32_t> offset = localOffsetMillis(value);
  if (!format || !offset) return {};
  format->setTimeZone(icu::SimpleTimeZone(*offset, icu::UnicodeString(u"local")));
  icu::UnicodeString text;
  format->format(static_cast<UDate>(value.microsecondsSinceEpoch() / 1000), text);
  std::string out;
  text.toUTF8String(out);
  return out;
}

}  // namespace

std::string formatDateSkeleton(const DateTime& value, std::string_view skeleton, const std::string& locale) {
  return formatWith(formatFor(skeleton, locale, false), value);
}

std::string formatDatePattern(const DateTime& value, std::string_view pattern, const std::string& locale) {
  return formatWith(formatFor(pattern, locale, true), value);
}

}  // namespace tessarel
