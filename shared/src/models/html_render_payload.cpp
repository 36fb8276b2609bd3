#include "shared/src/models/html_render_payload.h"

#include <glib.h>

#include <algorithm>
#include <cstdint>
#include <set>
#include <string_view>
#include <vector>

#include "platform/json/format_error.h"
#include "shared/src/models/record_wire.h"

namespace tessarel {
namespace {

constexpr std::size_t kMaxIdLength = 128;
constexpr std::size_t kMaxAnchors = 10000;

bool isLowerHex(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); }

bool isText(const Json* value) { return value && value->is_string(); }

// The text of a JSON string, "" for anything else.
std::string_view textOf(const Json* value) {
  return isText(value) ? std::string_view(value->get_ref<const std::string&>()) : std::string_view();
}

bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return g_ascii_isspace(c); });
}

// Every key (and the value's JSON null) as present, unlike findValue.
const Json* member(const Json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

bool isReportUid(const Json* value) {
  const std::string_view text = textOf(value);
  if (!isText(value) || text.size() < 3 || text.size() > kMaxIdLength || !text.starts_with("0x")) return false;
  return std::all_of(text.begin() + 2, text.end(), [](char c) { return g_ascii_isxdigit(c); });
}

bool isSha256(const Json* value) {
  const std::string_view text = textOf(value);
  return isText(value) && text.size() == 64 && std::all_of(text.begin(), text.end(), isLowerHex);
}

bool isScopeAnchor(const Json* value) {
  const std::string_view text = textOf(value);
  if (!isText(value) || text.size() > kMaxIdLength) return false;
  if (text.size() == 8 && std::all_of(text.begin(), text.end(), isLowerHex)) return true;
  constexpr std::string_view kPositional = "block-";
  if (!text.starts_with(kPositional) || text.size() == kPositional.size()) return false;
  const std::string_view number = text.substr(kPositional.size());
  return number.front() != '0' && std::all_of(number.begin(), number.end(), [](char c) { return g_ascii_isdigit(c); });
}

std::string sha256Hex(std::string_view bytes) {
  gchar* digest =
      g_compute_checksum_for_data(G_CHECKSUM_SHA256, reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string hex(digest);
  g_free(digest);
  return hex;
}

bool isSecretKey(std::string key) {
  for (char& c : key) c = c == '-' ? '_' : g_ascii_tolower(c);
  static const std::set<std::string, std::less<>> kSecretKeys = {
      "token",        "jwt",     "auth",     "authorization", "accesstoken",
      "access_token", "idtoken", "id_token", "refreshtoken",  "refresh_token"};
  return kSecretKeys.contains(key) || key == "authentication" || key.starts_with("authentication_") ||
         key.starts_with("authorization_") || key.ends_with("token");
}

bool isSecretFree(const Json& value) {
  if (value.is_object()) {
    for (const auto& [key, element] : value.items()) {
      if (isSecretKey(key) || !isSecretFree(element)) return false;
    }
  }
  if (value.is_array()) return std::all_of(value.begin(), value.end(), [](const Json& e) { return isSecretFree(e); });
  return true;
}

// The allowed keys that the object lacks among `required`, and its keys outside `allowed`, each sorted.
struct KeyCheck {
  std::vector<std::string> unexpected;
  std::vector<std::string> missing;
  [[nodiscard]] bool passed() const { return unexpected.empty() && missing.empty(); }
};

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

std::string listText(const std::vector<std::string>& items) {
  std::string text = "[";
  for (std::size_t i = 0; i < items.size(); ++i) text += (i ? ", " : "") + items[i];
  return text + "]";
}

// The 1-based line of the byte at `offset`: CR, LF and CR LF each end a line.
std::int64_t sourceLine(std::string_view bytes, std::int64_t offset) {
  const auto end = static_cast<std::size_t>(std::clamp<std::int64_t>(offset, 0, std::ssize(bytes)));
  std::int64_t line = 1;
  for (std::size_t i = 0; i < end; ++i) {
    if (bytes[i] == '\r') {
      ++line;
      if (i + 1 < end && bytes[i + 1] == '\n') ++i;
    } else if (bytes[i] == '\n') {
      ++line;
    }
  }
  return line;
}

bool isInteger(const Json* value) { return value && value->is_number_integer(); }

void validateAnchors(const Json* anchors, std::string_view body) {
  if (!anchors || anchors->is_null()) {
    if (isBlank(body)) return;
    throw FormatError("HTML render payload is missing anchors");
  }
  if (!anchors->is_array() || anchors->size() > kMaxAnchors)
    throw FormatError("HTML render payload anchors are invalid");
  if (anchors->empty() && !isBlank(body)) throw FormatError("Non-empty HTML payload requires anchors");

  static const std::set<std::string_view> kAnchorKeys = {"anchor",    "index",   "startByte",  "endByte",
                                                         "startLine", "endLine", "blockSha256"};
  std::int64_t previousEndByte = 0;
  std::int64_t previousEndLine = 1;
  std::set<std::string, std::less<>> seen;
  for (std::size_t i = 0; i < anchors->size(); ++i) {
    const Json& entry = (*anchors)[i];
    const auto invalid = [] { return FormatError("HTML render payload anchor is invalid"); };
    if (!entry.is_object() || !checkKeys(entry, kAnchorKeys, kAnchorKeys).passed()) throw invalid();
    const Json* anchor = member(entry, "anchor");
    if (!isScopeAnchor(anchor) || !seen.insert(anchor->get<std::string>()).second) throw invalid();
    const Json* index = member(entry, "index");
    if (!isInteger(index) || index->get<std::int64_t>() != static_cast<std::int64_t>(i)) throw invalid();
    const Json* start = member(entry, "startByte");
    const Json* end = member(entry, "endByte");
    if (!isInteger(start) || !isInteger(end)) throw invalid();
    const auto startByte = start->get<std::int64_t>();
    const auto endByte = end->get<std::int64_t>();
    if (startByte < previousEndByte || startByte >= endByte || endByte > std::ssize(body)) throw invalid();
    const Json* startLineValue = member(entry, "startLine");
    const Json* endLineValue = member(entry, "endLine");
    if (!isInteger(startLineValue) || !isInteger(endLineValue)) throw invalid();
    const auto startLine = startLineValue->get<std::int64_t>();
    const auto endLine = endLineValue->get<std::int64_t>();
    if (startLine < previousEndLine || endLine < startLine || !isSha256(member(entry, "blockSha256"))) throw invalid();

    const std::string_view block =
        body.substr(static_cast<std::size_t>(startByte), static_cast<std::size_t>(endByte - startByte));
    if (!g_utf8_validate_len(block.data(), block.size(), nullptr)) {
      throw FormatError("HTML render payload anchor splits a UTF-8 sequence");
    }
    if (startLine != sourceLine(body, startByte) || endLine != sourceLine(body, endByte) ||
        sha256Hex(block) != textOf(member(entry, "blockSha256"))) {
      throw FormatError("HTML render payload anchor does not match its body range");
    }
    previousEndByte = endByte;
    previousEndLine = endLine;
  }
}

void validateMetadata(const Json* metadata) {
  if (!metadata || metadata->is_null()) return;
  const bool allText = metadata->is_object() &&
                       std::all_of(metadata->begin(), metadata->end(), [](const Json& v) { return v.is_string(); });
  if (!allText) throw FormatError("HTML render payload metadata is invalid");
}

void validateMedia(const Json* media) {
  if (!media || media->is_null()) return;
  const auto invalid = [] { return FormatError("HTML render payload media is invalid"); };
  static const std::set<std::string_view> kGroups = {"assessmentImages", "assessmentFiles", "assessmentPages"};
  static const std::set<std::string_view> kEntryKeys = {"signedUrl", "contentType", "name", "size"};
  if (!media->is_object() || !checkKeys(*media, kGroups, {}).passed()) throw invalid();
  for (const Json& group : *media) {
    if (!group.is_object()) throw invalid();
    for (const Json& entry : group) {
      if (!entry.is_object() || !checkKeys(entry, kEntryKeys, {}).passed()) throw invalid();
      for (const auto& [key, value] : entry.items()) {
        if (key == "size" ? !value.is_number_integer() : !value.is_string()) throw invalid();
      }
    }
  }
}

}  // namespace

std::string HtmlRenderPayload::html() const { return std::string(textOf(member(json(), "html"))); }

bool HtmlRenderPayload::isEmpty() const { return isBlank(textOf(member(json(), "html"))); }

ReportRenderPayload ReportRenderPayload::fromJson(const Json& object) {
  static const std::set<std::string_view> kRequired = {"reportUid",     "assessmentUid", "markdown",
                                                       "contentFormat", "bodySha256",    "defaultTemplate"};
  static const std::set<std::string_view> kAllowed = {"reportUid",  "assessmentUid",   "markdown", "contentFormat",
                                                      "bodySha256", "defaultTemplate", "html",     "anchors",
                                                      "metadata",   "theme",           "layout",   "media"};
  // A payload nesting deeper than records may is refused before anything walks it.
  if (!object.is_object() || !isShallow(object) || !checkKeys(object, kAllowed, kRequired).passed() ||
      !isSecretFree(object)) {
    throw FormatError("HTML render payload has unsupported fields");
  }
  const Json* assessmentUid = member(object, "assessmentUid");
  const Json* markdown = member(object, "markdown");
  const Json* html = member(object, "html");
  const bool fieldsValid =
      isReportUid(member(object, "reportUid")) && isText(assessmentUid) &&
      (textOf(assessmentUid).empty() || isReportUid(assessmentUid)) && isText(markdown) && textOf(markdown).empty() &&
      textOf(member(object, "contentFormat")) == "HTML" && isSha256(member(object, "bodySha256")) &&
      !textOf(member(object, "defaultTemplate")).empty() && (!html || html->is_null() || isText(html));
  if (!fieldsValid) throw FormatError("HTML render payload metadata is invalid");
  const std::string_view body = textOf(html);
  if (sha256Hex(body) != textOf(member(object, "bodySha256"))) {
    throw FormatError("HTML render payload body hash is invalid");
  }
  validateAnchors(member(object, "anchors"), body);
  validateMetadata(member(object, "metadata"));
  validateMedia(member(object, "media"));
  return ReportRenderPayload(object);
}

std::string ReportRenderPayload::reportUid() const { return std::string(textOf(member(json(), "reportUid"))); }

ReportTemplateHtmlRenderPayload ReportTemplateHtmlRenderPayload::fromJson(const Json& object) {
  static const std::set<std::string_view> kRequired = {"documentUid", "documentKind", "html", "contentFormat",
                                                       "bodySha256"};
  static const std::set<std::string_view> kAllowed = {"documentUid", "documentKind", "html",    "contentFormat",
                                                      "bodySha256",  "editKind",     "anchors", "metadata"};
  constexpr std::string_view kKind = "report-template";
  if (!object.is_object() || !isShallow(object)) {
    throw FormatError("Report template HTML payload has unsupported fields");
  }
  const KeyCheck keys = checkKeys(object, kAllowed, kRequired);
  if (!keys.passed() || !isSecretFree(object)) {
    std::string message = "Report template HTML payload has unsupported fields";
    if (!keys.unexpected.empty()) message += " (unexpected: " + listText(keys.unexpected) + ")";
    if (!keys.missing.empty()) message += " (missing: " + listText(keys.missing) + ")";
    throw FormatError(message);
  }
  const Json* html = member(object, "html");
  const bool fieldsValid =
      isReportUid(member(object, "documentUid")) && textOf(member(object, "documentKind")) == kKind && isText(html) &&
      textOf(member(object, "contentFormat")) == "HTML" && isSha256(member(object, "bodySha256")) &&
      sha256Hex(textOf(html)) == textOf(member(object, "bodySha256"));
  if (!fieldsValid) throw FormatError("Report template HTML payload metadata is invalid");
  const Json* editKind = member(object, "editKind");
  const Json* anchors = member(object, "anchors");
  if ((editKind == nullptr) != (anchors == nullptr) || (editKind && textOf(editKind) != kKind)) {
    throw FormatError("Report template HTML payload edit metadata is invalid");
  }
  if (anchors) validateAnchors(anchors, textOf(html));
  validateMetadata(member(object, "metadata"));
  return ReportTemplateHtmlRenderPayload(object);
}

std::string ReportTemplateHtmlRenderPayload::templateUid() const {
  return std::string(textOf(member(json(), "documentUid")));
}

bool ReportTemplateHtmlRenderPayload::isEditable() const {
  return textOf(member(json(), "editKind")) == "report-template";
}

}  // namespace tessarel
