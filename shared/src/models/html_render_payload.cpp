/*
 * Checks JSON descriptions of HTML documents and wraps the accepted ones in payload objects. Each
 * fromJson works through its argument in stages that lean on one another: first the set of keys
 * and the search for credential names, then the field values and the body hash, and last the
 * nested parts such as anchors, metadata and media. The first stage that fails throws a
 * FormatError, so a payload is built from an object that passed them all. The accessors and
 * constraintForAnchor later read the stored JSON without checking it again. Small helpers read
 * fields tolerantly, with an absent key giving a null pointer and a non-string giving empty text,
 * which lets the checks be chained without a test before each lookup.
 */
#include "shared/src/models/html_render_payload.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <unordered_set>
#include <vector>

#include "platform/digest/sha256.h"
#include "platform/http/argument_error.h"
#include "platform/json/format_error.h"
#include "platform/json/json_bounds.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

// Upper bound in bytes for report uids and block anchors, prefix included.
constexpr std::size_t kMaxIdLength = 128;
// Checked before the anchor walk reserves its set, so a huge list is refused before memory is set
// aside for it.
constexpr std::size_t kMaxAnchors = 10000;

// Upper-case digits are refused on purpose: digests and block ids are compared as plain text, so
// one value must have one spelling.
bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

// Accepts a null pointer, so the result of member() can be passed straight in.
bool isText(const Json* value) { return value && value->is_string(); }

// The text of a JSON string, "" for anything else.
std::string_view textOf(const Json* value) {
  // The view points into the string held by the JSON value; nothing is copied, and it must not be
  // used after that value is changed or destroyed.
  return isText(value) ? std::string_view(value->get_ref<const std::string&>()) : std::string_view();
}

bool isBlank(std::string_view text) { return trimUnicodeSpace(text).empty(); }

// Every key (and the value's JSON null) as present, unlike findValue.
const Json* member(const Json& object, std::string_view key) {
  // On a value that is not an object find() gives end(), so the result is a null pointer and not
  // an exception. hasAnchor relies on this for its entries.
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

// A key's character as the secret-key rule compares it: lower case, "-" as "_".
char normalKeyChar(char c) { return c == '-' ? '_' : (c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c); }

// Only `key` is normalised, so `name` has to be written in lower case with underscores already; a
// name with a capital or a hyphen would never match.
bool normallyEquals(std::string_view key, std::string_view name) {
  // Equal lengths are also what keeps name[i] within range in the loop.
  if (key.size() != name.size()) return false;
  for (std::size_t i = 0; i < key.size(); ++i) {
    if (normalKeyChar(key[i]) != name[i]) return false;
  }
  return true;
}

// Compared character by character rather than on a normalised copy: a payload has some 80,000 keys.
bool isSecretKey(std::string_view key) {
  // These must match the whole key: "Auth" is refused, while "author" passes because its length
  // differs from every name here.
  static constexpr std::array<std::string_view, 11> kNames = {
      "token",   "jwt",      "auth",         "authorization", "accesstoken",   "access_token",
      "idtoken", "id_token", "refreshtoken", "refresh_token", "authentication"};
  constexpr std::string_view kEnd = "token";
  constexpr std::array<std::string_view, 2> kStarts = {"authentication_", "authorization_"};
  // Catches every key with this ending, whatever stands before it: "accessToken", "X-Token" and
  // "token" itself. The length test comes first because the subtraction would wrap around for a
  // shorter key.
  if (key.size() >= kEnd.size() && normallyEquals(key.substr(key.size() - kEnd.size()), kEnd)) return true;
  // Prefixes end in an underscore, which a hyphen also matches. For "Authorization-Id" the first
  // 14 characters compare as "authorization_", so the key is refused.
  for (const std::string_view start : kStarts) {
    if (key.size() >= start.size() && normallyEquals(key.substr(0, start.size()), start)) return true;
  }
  return std::any_of(kNames.begin(), kNames.end(), [key](std::string_view name) { return normallyEquals(key, name); });
}

// The members of a JSON object in their order, walked without nlohmann's iteration proxies (a payload has some
// 80,000 keys).
const Json::object_t& membersOf(const Json& object) { return object.get_ref<const Json::object_t&>(); }

// The allowed keys that the object lacks among `required`, and its keys outside `allowed`, each sorted.
struct KeyCheck {
  std::vector<std::string> unexpected;
  std::vector<std::string> missing;
  [[nodiscard]] bool passed() const { return unexpected.empty() && missing.empty(); }
};

// Collects every offending name for an error message, where hasAllowedKeys only answers yes or no.
// A key given with a JSON null counts as present. `missing` needs no sorting of its own, since it
// is filled in the order of the sorted set `required`.
KeyCheck checkKeys(const Json& object, const std::set<std::string_view>& allowed,
                   const std::set<std::string_view>& required) {
  KeyCheck check;
  for (const auto& [key, value] : object.items()) {
    if (!allowed.contains(key)) check.unexpected.push_back(key);
  }
  for (const std::string_view key : required) {
    if (!object.contains(key)) check.missing.emplace_back(key);
  }
  std::sort(check.unexpected.begin(), check.unexpected.end());
  return check;
}

// Two items "a" and "b" give "[a, b]"; an empty list gives "[]".
std::string listText(const std::vector<std::string>& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + items[i];
  return text + "]";
}

// Strict UTF-8 (the well-formed sequences of Unicode's table 3-7): no cut or overlong sequence, no surrogate, nothing
// past U+10FFFF. NUL is a character like any other (GLib's validator stops at it). Eight ASCII bytes at a time.
bool isStrictUtf8(std::string_view text) {
  const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t size = text.size();
  std::size_t i = 0;
  while (i < size) {
    // The fast path needs eight whole bytes left; the tail of the text goes through the byte-wise
    // path below.
    if (i + 8 <= size) {
      std::uint64_t word = 0;
      // Copied instead of read through a cast pointer, because the position may not be aligned for
      // a 64-bit load.
      std::memcpy(&word, bytes + i, sizeof word);
      // A set top bit in any of the eight bytes means a non-ASCII byte. The mask is the same for
      // each byte, so byte order does not matter.
      if ((word & 0x8080808080808080ULL) == 0) {
        i += 8;
        continue;
      }
    }
    const unsigned char lead = bytes[i];
    if (lead < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    // Range allowed for the second byte. Some lead bytes narrow it below; third and fourth bytes
    // always have the full range 0x80 to 0xBF.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    // The bytes 0xC0 and 0xC1 could only start overlong forms, so the range begins at 0xC2. They
    // fall through to the refusal, as do stray continuation bytes and leads above 0xF4.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;   // overlong
      if (lead == 0xED) high = 0x9F;  // surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;   // overlong
      if (lead == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
      return false;
    }
    // The length test has to come first, since it guarantees that bytes[i + 1] and the bytes read
    // in the loop exist. A range ending after the 0xC3 of the pair 0xC3 0xA9 has one byte left
    // where two are needed, and is refused here.
    if (size - i < length || bytes[i + 1] < low || bytes[i + 1] > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((bytes[i + k] & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

// The 1-based source lines of byte offsets asked in ascending order, in one pass over the body for all anchors. A
// line ends at CR, at LF and at CR LF: a line is counted for every CR and for every LF that no CR precedes, which
// gives what a scan from the start would give for each offset.
class SourceLines {
 public:
  explicit SourceLines(std::string_view bytes) : bytes_(bytes) {}

  // The line of `offset` (clamped to the body); never below an offset asked before.
  std::int64_t lineAt(std::int64_t offset) {
    const auto end = static_cast<std::size_t>(std::clamp<std::int64_t>(offset, 0, std::ssize(bytes_)));
    // An offset at or before the last one gets the current line, not its own, which is why callers
    // must ask in ascending order.
    if (end <= position_) return line_;
    const std::string_view range = bytes_.substr(position_, end - position_);
    for (std::size_t at = range.find('\r'); at != std::string_view::npos; at = range.find('\r', at + 1)) ++line_;
    for (std::size_t at = range.find('\n'); at != std::string_view::npos; at = range.find('\n', at + 1)) {
      // The preceding byte is looked up in the whole body, not in `range`: a CR LF pair may be
      // split between two calls, and the CR was then counted by the earlier one.
      const std::size_t inBody = position_ + at;
      if (inBody == 0 || bytes_[inBody - 1] != '\r') ++line_;
    }
    position_ = end;
    return line_;
  }

 private:
  std::string_view bytes_;
  std::size_t position_ = 0;
  std::int64_t line_ = 1;
};

bool isInteger(const Json* value) { return value && value->is_number_integer(); }

// Proves that the anchors describe ordered, non-overlapping ranges of `body`. Gaps between ranges
// are accepted. Cheap checks of shape and order run before the UTF-8 check and the hashing of each
// block. An absent or null list, like an empty one, is accepted only for a blank body.
void validateAnchors(const Json* anchors, std::string_view body) {
  if (!anchors || anchors->is_null()) {
    if (isBlank(body)) return;
    throw FormatError("HTML render payload is missing anchors");
  }
  if (!anchors->is_array() || anchors->size() > kMaxAnchors)
    throw FormatError("HTML render payload anchors are invalid");
  if (anchors->empty() && !isBlank(body)) throw FormatError("Non-empty HTML payload requires anchors");

  // The seven keys of an entry, each exactly once.
  static constexpr std::array<std::string_view, 7> kAnchorKeys = {"anchor",    "index",   "startByte",  "endByte",
                                                                  "startLine", "endLine", "blockSha256"};
  // Starting at 0 also makes the first entry's order check refuse a negative start byte; starting
  // the line at 1 does the same for lines below 1.
  std::int64_t previousEndByte = 0;
  std::int64_t previousEndLine = 1;
  // Views into `anchors`, which outlives the walk.
  std::unordered_set<std::string_view> seen;
  seen.reserve(anchors->size());
  SourceLines lines(body);
  for (std::size_t i = 0; i < anchors->size(); ++i) {
    const Json& entry = (*anchors)[i];
    const auto invalid = [] { return FormatError("HTML render payload anchor is invalid"); };
    // The right count, together with the refusal of unknown and repeated keys below, means that
    // all seven slots of `fields` are filled, so the pointers can be dereferenced without a null
    // test.
    if (!entry.is_object() || entry.size() != kAnchorKeys.size()) throw invalid();
    std::array<const Json*, kAnchorKeys.size()> fields{};
    for (const auto& [key, value] : membersOf(entry)) {
      const auto* known = std::find(kAnchorKeys.begin(), kAnchorKeys.end(), key);
      if (known == kAnchorKeys.end() || fields[known - kAnchorKeys.begin()]) throw invalid();
      fields[known - kAnchorKeys.begin()] = &value;
    }
    // Names are bound by position, so this list must keep the order of kAnchorKeys; reordering one
    // alone would check the wrong values.
    const auto [anchor, index, start, end, startLineValue, endLineValue, blockSha256] = fields;
    // Each block id may occur once. The anchor's form is tested first, so only real text enters
    // the set.
    if (!HtmlRenderPayload::isScopeAnchor(*anchor) || !seen.insert(textOf(anchor)).second) throw invalid();
    // The stated index must equal the entry's place in the list, counted from 0.
    if (!isInteger(index) || index->get<std::int64_t>() != static_cast<std::int64_t>(i)) throw invalid();
    if (!isInteger(start) || !isInteger(end)) throw invalid();
    const auto startByte = start->get<std::int64_t>();
    const auto endByte = end->get<std::int64_t>();
    // Ranges are half-open and not empty. After a block 0 to 12 the next may start at 12 or later,
    // but not at 11. These limits also make the casts and the substr call below valid.
    if (startByte < previousEndByte || startByte >= endByte || endByte > std::ssize(body)) throw invalid();
    if (!isInteger(startLineValue) || !isInteger(endLineValue)) throw invalid();
    const auto startLine = startLineValue->get<std::int64_t>();
    const auto endLine = endLineValue->get<std::int64_t>();
    // A block may start on the line where the one before it ended, so equal lines are accepted.
    if (startLine < previousEndLine || endLine < startLine || !HtmlRenderPayload::isSha256(*blockSha256)) {
      throw invalid();
    }

    const std::string_view block =
        body.substr(static_cast<std::size_t>(startByte), static_cast<std::size_t>(endByte - startByte));
    // A block is valid by itself only if both of its ends fall between characters, so a cut
    // through a multi-byte character shows up here.
    if (!isStrictUtf8(block)) throw FormatError("HTML render payload anchor splits a UTF-8 sequence");
    if (startLine != lines.lineAt(startByte) || endLine != lines.lineAt(endByte) ||
        platform::sha256Hex(block) != textOf(blockSha256)) {
      throw FormatError("HTML render payload anchor does not match its body range");
    }
    previousEndByte = endByte;
    previousEndLine = endLine;
  }
}

// Optional: absent and null both pass. Otherwise it must be a flat object of strings, which may be
// empty; a number or a nested object is refused.
void validateMetadata(const Json* metadata) {
  if (!metadata || metadata->is_null()) return;
  // The object test must come first, because an array of strings would satisfy the all_of as well.
  const bool allText = metadata->is_object() &&
                       std::all_of(metadata->begin(), metadata->end(), [](const Json& v) { return v.is_string(); });
  if (!allText) throw FormatError("HTML render payload metadata is invalid");
}

// Three levels: the named groups, then entries under freely chosen keys, then the fields of an
// entry. No group or field is required, but a group that is present must be an object, so a null
// group is refused although null media is accepted.
void validateMedia(const Json* media) {
  if (!media || media->is_null()) return;
  const auto invalid = [] { return FormatError("HTML render payload media is invalid"); };
  static const std::set<std::string_view> kGroups = {"assessmentImages", "assessmentFiles", "assessmentPages"};
  static const std::set<std::string_view> kEntryKeys = {"signedUrl", "contentType", "name", "size"};
  if (!media->is_object() || !HtmlRenderPayload::hasAllowedKeys(*media, kGroups, {})) throw invalid();
  for (const Json& group : *media) {
    if (!group.is_object()) throw invalid();
    for (const Json& entry : group) {
      if (!entry.is_object() || !HtmlRenderPayload::hasAllowedKeys(entry, kEntryKeys, {})) throw invalid();
      for (const auto& [key, value] : entry.items()) {
        // The size must be an integer and every other field a string; null is neither, so an
        // unknown field has to be left out.
        if (key == "size" ? !value.is_number_integer() : !value.is_string()) throw invalid();
      }
    }
  }
}

// The body's hash as the object states it.
bool hashMatches(const Json& object, std::string_view body) {
  return platform::sha256Hex(body) == textOf(member(object, "bodySha256"));
}

}  // namespace

Json ReportEditConstraint::toJson() const { return Json{{"reportUid", reportUid_}, {"blockId", blockId_}}; }

Json ReportTemplateEditConstraint::toJson() const { return Json{{"templateId", templateId_}, {"blockId", blockId_}}; }

Json AssessmentSummaryEditConstraint::toJson() const {
  return Json{{"assessmentUid", assessmentUid_}, {"blockId", blockId_}};
}

bool HtmlRenderPayload::hasAllowedKeys(const Json& object, const std::set<std::string_view>& allowed,
                                       const std::set<std::string_view>& required) {
  if (!object.is_object()) return false;
  const bool allAllowed = std::all_of(object.items().begin(), object.items().end(),
                                      [&allowed](const auto& item) { return allowed.contains(item.key()); });
  return allAllowed && std::all_of(required.begin(), required.end(),
                                   [&object](std::string_view key) { return object.contains(key); });
}

// With equal counts and every required key present there is no room for an extra key.
bool HtmlRenderPayload::hasExactKeys(const Json& object, const std::set<std::string_view>& keys) {
  return object.is_object() && object.size() == keys.size() && hasAllowedKeys(object, keys, keys);
}

bool HtmlRenderPayload::isSecretFree(const Json& value) {
  // Without recursion: a value built in memory may nest deeper than the stack takes.
  std::vector<const Json*> pending = {&value};
  while (!pending.empty()) {
    const Json& next = *pending.back();
    pending.pop_back();
    if (next.is_object()) {
      for (const auto& [key, element] : membersOf(next)) {
        // The name alone decides: a credential key is refused even when its value is null or
        // empty.
        if (isSecretKey(key)) return false;
        pending.push_back(&element);
      }
    } else if (next.is_array()) {
      for (const Json& element : next) pending.push_back(&element);
    }
  }
  return true;
}

bool HtmlRenderPayload::isReportUid(const Json& value) {
  const std::string_view text = textOf(&value);
  // Three characters are the minimum, "0x" and one digit. The prefix is matched exactly, so "0x1F"
  // passes and "0X1F" does not.
  if (!value.is_string() || text.size() < 3 || text.size() > kMaxIdLength || !text.starts_with("0x")) return false;
  return std::all_of(text.begin() + 2, text.end(), [](char c) { return g_ascii_isxdigit(c); });
}

bool HtmlRenderPayload::isSha256(const Json& value) {
  const std::string_view text = textOf(&value);
  if (!value.is_string() || text.size() != 64) return false;
  for (const char c : text) {
    if (!isLowerHex(c)) return false;
  }
  return true;
}

// "block-7" passes; "block-0", "block-07" and "block-" do not, so each position has a single
// spelling. The number is checked as text and never converted, so only the length limit bounds it.
bool HtmlRenderPayload::isScopeAnchor(const Json& value) {
  const std::string_view text = textOf(&value);
  if (!value.is_string() || text.size() > kMaxIdLength) return false;
  if (text.size() == 8 && std::all_of(text.begin(), text.end(), isLowerHex)) return true;
  constexpr std::string_view kPositional = "block-";
  // Refusing the bare prefix here keeps number.front() below from reading an empty view.
  if (!text.starts_with(kPositional) || text.size() == kPositional.size()) return false;
  const std::string_view number = text.substr(kPositional.size());
  return number.front() != '0' && std::all_of(number.begin(), number.end(), [](char c) { return g_ascii_isdigit(c); });
}

// Linear search, with an exact comparison of ids. A payload with an absent or null anchor list has
// no anchors.
bool HtmlRenderPayload::hasAnchor(std::string_view blockId) const {
  const Json* anchors = member(json(), "anchors");
  if (!anchors || !anchors->is_array()) return false;
  return std::any_of(anchors->begin(), anchors->end(),
                     [blockId](const Json& entry) { return textOf(member(entry, "anchor")) == blockId; });
}

std::string HtmlRenderPayload::html() const { return std::string(textOf(member(json(), "html"))); }

bool HtmlRenderPayload::isEmpty() const { return isBlank(textOf(member(json(), "html"))); }

void HtmlRenderPayload::setBrandLogoSource(std::string source) {
  // An empty source is accepted and removes the logo.
  if (!source.empty() && !source.starts_with("data:image/")) {
    // Only the first 32 characters go into the error, since a source may be a long encoded image.
    throw platform::ArgumentError(source.substr(0, 32), "source", "A brand logo is handed over as a data: image");
  }
  brandLogoSource_ = std::move(source);
}

ReportRenderPayload ReportRenderPayload::fromJson(const Json& object) {
  static const std::set<std::string_view> kRequired = {"reportUid",     "assessmentUid", "markdown",
                                                       "contentFormat", "bodySha256",    "defaultTemplate"};
  static const std::set<std::string_view> kAllowed = {"reportUid",  "assessmentUid",   "markdown", "contentFormat",
                                                      "bodySha256", "defaultTemplate", "html",     "anchors",
                                                      "metadata",   "theme",           "layout",   "media"};
  // A payload nesting deeper than records may is refused before anything walks it.
  if (!object.is_object() || !isShallow(object) || !hasAllowedKeys(object, kAllowed, kRequired) ||
      !isSecretFree(object)) {
    throw FormatError("HTML render payload has unsupported fields");
  }
  const Json& assessmentUid = object.at("assessmentUid");
  const Json& markdown = object.at("markdown");
  const Json* html = member(object, "html");
  // The assessment uid may be "" but not null. The markdown field must be present and empty,
  // because the body is carried in "html", which itself may be absent or null.
  const bool fieldsValid = isReportUid(object.at("reportUid")) && assessmentUid.is_string() &&
                           (textOf(&assessmentUid).empty() || isReportUid(assessmentUid)) && markdown.is_string() &&
                           textOf(&markdown).empty() && textOf(member(object, "contentFormat")) == "HTML" &&
                           isSha256(object.at("bodySha256")) && !textOf(member(object, "defaultTemplate")).empty() &&
                           (!html || html->is_null() || html->is_string());
  if (!fieldsValid) throw FormatError("HTML render payload metadata is invalid");
  // An absent or null body is treated as empty text, and the stated hash must still match that.
  const std::string_view body = textOf(html);
  if (!hashMatches(object, body)) throw FormatError("HTML render payload body hash is invalid");
  // Called even when the key is absent, unlike in the template and summary kinds: a report with a
  // non-blank body must have anchors.
  validateAnchors(member(object, "anchors"), body);
  validateMetadata(member(object, "metadata"));
  validateMedia(member(object, "media"));
  return ReportRenderPayload(object);
}

ReportRenderPayload ReportRenderPayload::withBrandLogoSource(std::string source) const {
  // The copy shares the parsed JSON and differs only in its logo. This payload stays as it was,
  // also when the setter throws.
  ReportRenderPayload shown(*this);
  shown.setBrandLogoSource(std::move(source));
  return shown;
}

std::string ReportRenderPayload::reportUid() const { return std::string(textOf(member(json(), "reportUid"))); }

std::optional<ReportEditConstraint> ReportRenderPayload::constraintForAnchor(std::string_view blockId) const {
  if (!hasAnchor(blockId)) return std::nullopt;
  return ReportEditConstraint(reportUid(), std::string(blockId));
}

ReportTemplateHtmlRenderPayload ReportTemplateHtmlRenderPayload::fromJson(const Json& object) {
  static const std::set<std::string_view> kRequired = {"documentUid", "documentKind", "html", "contentFormat",
                                                       "bodySha256"};
  static const std::set<std::string_view> kAllowed = {"documentUid", "documentKind", "html",    "contentFormat",
                                                      "bodySha256",  "editKind",     "anchors", "metadata"};
  constexpr std::string_view kKind = "report-template";
  // Kept apart from the key check so that the depth is bounded before isSecretFree walks the
  // object; this refusal carries no key lists.
  if (!object.is_object() || !isShallow(object)) {
    throw FormatError("Report template HTML payload has unsupported fields");
  }
  const KeyCheck keys = checkKeys(object, kAllowed, kRequired);
  // When only the credential check fails, for instance on a key inside the metadata, both lists
  // are empty and the message stays without them.
  if (!keys.passed() || !isSecretFree(object)) {
    std::string message = "Report template HTML payload has unsupported fields";
    if (!keys.unexpected.empty()) message += " (unexpected: " + listText(keys.unexpected) + ")";
    if (!keys.missing.empty()) message += " (missing: " + listText(keys.missing) + ")";
    throw FormatError(message);
  }
  const Json& html = object.at("html");
  const bool fieldsValid = isReportUid(object.at("documentUid")) && textOf(member(object, "documentKind")) == kKind &&
                           html.is_string() && textOf(member(object, "contentFormat")) == "HTML" &&
                           isSha256(object.at("bodySha256")) && hashMatches(object, textOf(&html));
  if (!fieldsValid) throw FormatError("Report template HTML payload metadata is invalid");
  const Json* editKind = member(object, "editKind");
  const Json* anchors = member(object, "anchors");
  // The two keys come together or not at all; one alone is refused. A null editKind counts as
  // present and is refused too, because its text is not the expected kind.
  if ((editKind == nullptr) != (anchors == nullptr) || (editKind && textOf(editKind) != kKind)) {
    throw FormatError("Report template HTML payload edit metadata is invalid");
  }
  if (anchors) validateAnchors(anchors, textOf(&html));
  validateMetadata(member(object, "metadata"));
  return ReportTemplateHtmlRenderPayload(object);
}

std::string ReportTemplateHtmlRenderPayload::templateUid() const {
  return std::string(textOf(member(json(), "documentUid")));
}

// fromJson refuses any other value, so for a parsed payload this amounts to asking whether
// editKind was given.
bool ReportTemplateHtmlRenderPayload::isEditable() const {
  return textOf(member(json(), "editKind")) == "report-template";
}

std::optional<ReportTemplateEditConstraint> ReportTemplateHtmlRenderPayload::constraintForAnchor(
    std::string_view blockId) const {
  if (!isEditable() || !hasAnchor(blockId)) return std::nullopt;
  // The template id of the constraint is the payload's documentUid.
  return ReportTemplateEditConstraint(templateUid(), std::string(blockId));
}

SummaryHtmlRenderPayload SummaryHtmlRenderPayload::fromJson(const Json& object) {
  static const std::set<std::string_view> kRequired = {"documentUid", "documentKind",  "assessmentUid",
                                                       "html",        "contentFormat", "bodySha256"};
  static const std::set<std::string_view> kAllowed = {"documentUid", "documentKind",  "assessmentUid",
                                                      "html",        "contentFormat", "bodySha256",
                                                      "editKind",    "anchors",       "media"};
  constexpr std::string_view kKind = "assessment-summary";
  if (!object.is_object() || !isShallow(object) || !hasAllowedKeys(object, kAllowed, kRequired) ||
      !isSecretFree(object)) {
    throw FormatError("Summary HTML render payload has unsupported fields");
  }
  const Json& documentUid = object.at("documentUid");
  const Json& html = object.at("html");
  // Only documentUid is tested for its form; the equality with assessmentUid extends that result
  // to the second id.
  const bool fieldsValid = isReportUid(documentUid) && textOf(member(object, "documentKind")) == kKind &&
                           object.at("assessmentUid") == documentUid && html.is_string() &&
                           textOf(member(object, "contentFormat")) == "HTML" && isSha256(object.at("bodySha256")) &&
                           hashMatches(object, textOf(&html));
  if (!fieldsValid) throw FormatError("Summary HTML render payload metadata is invalid");
  const Json* editKind = member(object, "editKind");
  const Json* anchors = member(object, "anchors");
  if ((editKind == nullptr) != (anchors == nullptr) || (editKind && textOf(editKind) != kKind)) {
    throw FormatError("Summary HTML render payload edit metadata is invalid");
  }
  // Without anchors the summary is accepted as read-only, whatever its body holds.
  if (anchors) validateAnchors(anchors, textOf(&html));
  validateMedia(member(object, "media"));
  return SummaryHtmlRenderPayload(object);
}

std::string SummaryHtmlRenderPayload::documentUid() const { return std::string(textOf(member(json(), "documentUid"))); }

std::string SummaryHtmlRenderPayload::assessmentUid() const {
  return std::string(textOf(member(json(), "assessmentUid")));
}

bool SummaryHtmlRenderPayload::isEditable() const { return textOf(member(json(), "editKind")) == "assessment-summary"; }

std::optional<AssessmentSummaryEditConstraint> SummaryHtmlRenderPayload::constraintForAnchor(
    std::string_view blockId) const {
  if (!isEditable() || !hasAnchor(blockId)) return std::nullopt;
  return AssessmentSummaryEditConstraint(assessmentUid(), std::string(blockId));
}

CalibrationHtmlRenderPayload CalibrationHtmlRenderPayload::fromJson(const Json& object) {
  static const std::set<std::string_view> kKeys = {"documentUid", "documentKind", "html", "contentFormat",
                                                   "bodySha256"};
  if (!object.is_object() || !hasExactKeys(object, kKeys) || !isSecretFree(object)) {
    throw FormatError("Calibration HTML render payload has unsupported fields");
  }
  // Each of the five fields is proved to be a string by the checks below, so no nested value can
  // get into a payload of this kind.
  const Json& html = object.at("html");
  const bool fieldsValid = isReportUid(object.at("documentUid")) &&
                           textOf(member(object, "documentKind")) == "calibration-report" && html.is_string() &&
                           !isBlank(textOf(&html)) && textOf(member(object, "contentFormat")) == "HTML" &&
                           isSha256(object.at("bodySha256")) && hashMatches(object, textOf(&html));
  if (!fieldsValid) throw FormatError("Calibration HTML render payload metadata is invalid");
  return CalibrationHtmlRenderPayload(object);
}

CalibrationHtmlRenderPayload CalibrationHtmlRenderPayload::fromDocument(std::string documentUid, std::string html) {
  // The hash must be taken before `html` is moved into the object, or it would be computed from a
  // moved-from string.
  std::string bodySha256 = platform::sha256Hex(html);
  const Json object = {{"documentUid", std::move(documentUid)},
                       {"documentKind", "calibration-report"},
                       {"html", std::move(html)},
                       {"contentFormat", "HTML"},
                       {"bodySha256", std::move(bodySha256)}};
  // Goes through the same checks as received JSON, so a malformed uid or a blank body throws
  // FormatError here as well.
  return fromJson(object);
}

}  // namespace tessarel
