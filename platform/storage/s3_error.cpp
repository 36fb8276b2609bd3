/*
 * Reads S3 error bodies with GLib's streaming XML parser and turns them into exceptions. The
 * parser callbacks share one XmlScan, handed over as user data, and each lookup parses the whole
 * document again and takes one field from that state. throwFromResponse builds on the lookups and
 * falls back to names made from the status.
 */
#include "platform/storage/s3_error.h"

#include <glib.h>

namespace tessarel::platform {

namespace {

struct XmlScan {
  std::string_view wanted;
  int depth = 0;
  // `text` has a value from the moment the wanted element opens, so an empty element gives "" and
  // a missing one gives none.
  int capturingAt = -1;  // depth of the wanted element while its text is read
  std::optional<std::string> text;
  std::optional<std::string> root;
};

void startElement(GMarkupParseContext*, const char* name, const char**, const char**, gpointer data, GError**) {
  auto* scan = static_cast<XmlScan*>(data);
  if (scan->depth == 0) scan->root = name;
  ++scan->depth;
  // The first match wins: once `text` is set, later elements of that name are skipped. In
  // <Error><Code>X</Code></Error>, Code opens at depth 2, so capturingAt becomes 2.
  if (!scan->text && scan->capturingAt < 0 && scan->wanted == name) {
    scan->capturingAt = scan->depth;
    scan->text.emplace();
  }
}

void endElement(GMarkupParseContext*, const char*, gpointer data, GError**) {
  auto* scan = static_cast<XmlScan*>(data);
  // Compare before decrementing, since capturingAt was stored after the increment. Text of nested
  // children is captured too.
  if (scan->capturingAt == scan->depth) scan->capturingAt = -1;
  --scan->depth;
}

void elementText(GMarkupParseContext*, const char* text, gsize size, gpointer data, GError**) {
  auto* scan = static_cast<XmlScan*>(data);
  if (scan->capturingAt >= 0) scan->text->append(text, size);
}

// Parses the whole document; false when it is not well formed.
bool scanXml(std::string_view xml, XmlScan& scan) {
  static const GMarkupParser kParser{startElement, endElement, elementText, nullptr, nullptr};
  GMarkupParseContext* context = g_markup_parse_context_new(&kParser, G_MARKUP_PREFIX_ERROR_POSITION, &scan, nullptr);
  // end_parse is what rejects a body that is empty or cut off inside an element.
  const bool ok = g_markup_parse_context_parse(context, xml.data(), static_cast<gssize>(xml.size()), nullptr) &&
                  g_markup_parse_context_end_parse(context, nullptr);
  g_markup_parse_context_free(context);
  return ok;
}

}  // namespace

std::optional<std::string> xmlElementText(std::string_view xml, std::string_view name) {
  XmlScan scan{.wanted = name};
  if (!scanXml(xml, scan)) return std::nullopt;
  return scan.text;
}

std::optional<std::string> xmlRootName(std::string_view xml) {
  XmlScan scan;
  if (!scanXml(xml, scan)) return std::nullopt;
  return scan.root;
}

S3Error::S3Error(std::string code, unsigned status, std::string message)
    : std::runtime_error("S3 request failed (" + std::to_string(status) + " " + code + "): " + message),
      code_(std::move(code)),
      status_(status),
      message_(std::move(message)) {}

void S3Error::throwFromResponse(unsigned status, std::string_view body) {
  std::optional<std::string> code;
  std::optional<std::string> message;
  // Other documents may hold a Code element too, so the root decides.
  if (xmlRootName(body) == "Error") {
    code = xmlElementText(body, "Code");
    message = xmlElementText(body, "Message");
  }
  // A HEAD answer has no body; name its error the way the SDKs do.
  if (!code) code = status == 404 ? "NotFound" : "HTTP_" + std::to_string(status);
  if (!message)
    message = status == 404 ? "Not Found" : "The storage service answered with status " + std::to_string(status);
  if (status == 404) throw S3NotFoundError(std::move(*code), status, std::move(*message));
  throw S3Error(std::move(*code), status, std::move(*message));
}

}  // namespace tessarel::platform
