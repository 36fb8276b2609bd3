#include "shared/src/api/http_response.h"

#include <glib.h>

#include <algorithm>

#include "platform/json/format_error.h"
#include "shared/src/utils/ascii_lower_case.h"

namespace tessarel {
namespace {

enum class Charset { utf8, ascii, latin1 };

std::string trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string::npos) return "";
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

std::optional<Charset> knownCharset(std::string name) {
  name = lowerCaseAscii(name);
  if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
  if (name == "utf-8" || name == "utf8") return Charset::utf8;
  if (name == "us-ascii" || name == "ascii") return Charset::ascii;
  if (name == "iso-8859-1" || name == "iso_8859-1" || name == "latin1" || name == "l1" || name == "latin-1") {
    return Charset::latin1;
  }
  return std::nullopt;
}

Charset charsetFor(const std::optional<std::string>& contentType) {
  if (!contentType) return Charset::latin1;
  std::string mediaType;
  std::optional<Charset> charset;
  std::size_t start = 0;
  for (bool first = true; start <= contentType->size(); first = false) {
    const std::size_t end = std::min(contentType->find(';', start), contentType->size());
    const std::string part = trimmed(contentType->substr(start, end - start));
    if (first) {
      mediaType = lowerCaseAscii(part);
    } else if (const auto equals = part.find('='); equals != std::string::npos) {
      if (lowerCaseAscii(trimmed(part.substr(0, equals))) == "charset")
        charset = knownCharset(trimmed(part.substr(equals + 1)));
    }
    start = end + 1;
  }
  if (charset) return *charset;
  return mediaType == "application/json" ? Charset::utf8 : Charset::latin1;
}

}  // namespace

namespace {

// The text of the bytes when it differs from them; none when the bytes already are that text.
std::optional<std::string> convertedText(const std::string& bytes, const std::optional<std::string>& contentType) {
  switch (charsetFor(contentType)) {
    case Charset::utf8:
      if (!g_utf8_validate_len(bytes.data(), bytes.size(), nullptr)) throw FormatError("Invalid UTF-8 in the body");
      return std::nullopt;
    case Charset::ascii:
      if (std::any_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) > 127; })) {
        throw FormatError("Invalid US-ASCII in the body");
      }
      return std::nullopt;
    case Charset::latin1:
      break;
  }
  if (std::all_of(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; })) {
    return std::nullopt;
  }
  std::string text;
  text.reserve(bytes.size());
  for (const char c : bytes) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x80) {
      text += c;
    } else {
      text += static_cast<char>(0xC0 | (byte >> 6));
      text += static_cast<char>(0x80 | (byte & 0x3F));
    }
  }
  return text;
}

}  // namespace

std::string decodeBodyText(const std::string& bytes, const std::optional<std::string>& contentType) {
  std::optional<std::string> converted = convertedText(bytes, contentType);
  return converted ? std::move(*converted) : bytes;
}

HttpResponse::HttpResponse(platform::HttpRawResponse raw)
    : statusCode_(raw.statusCode), headers_(std::move(raw.headers)), bodyBytes_(std::move(raw.body)) {
  convertedBody_ = convertedText(bodyBytes_, header("content-type"));
}

std::optional<std::string> HttpResponse::header(const std::string& lowerCaseName) const {
  const auto found = headers_.find(lowerCaseName);
  if (found == headers_.end()) return std::nullopt;
  return found->second;
}

std::optional<Json> HttpResponse::json() const {
  if (body().empty()) return std::nullopt;
  return parseJson(body());
}

namespace {

Json replyOf(const HttpResponse& response, std::string_view what, bool array) {
  const std::optional<Json> body = response.json();
  const char* expected = array ? "array" : "object";
  if (!body) throw JsonTypeError(std::string(what), expected, "null");
  if (array ? !body->is_array() : !body->is_object())
    throw JsonTypeError(std::string(what), expected, jsonTypeName(*body));
  return *body;
}

}  // namespace

Json replyObject(const HttpResponse& response, std::string_view what) { return replyOf(response, what, false); }

Json replyArray(const HttpResponse& response, std::string_view what) { return replyOf(response, what, true); }

}  // namespace tessarel
