/*
 * Tells what kind of document a summary text is and builds the two page layers that display one.
 * The tests skip blanks, comments and XML declarations at the start and judge by what comes next.
 * For display, one function packs the text into a child page carried in a base64 data URL, and the
 * other builds a parent page whose single frame takes such a URL as its source.
 */
#include "app/widgets/interactive_html/interactive_html_document.h"

#include "platform/html/html_document.h"

#include <glib.h>

#include <algorithm>
#include <array>

namespace tessarel {
namespace {

// The Unicode white space code points besides ASCII's tab to carriage return and space.
constexpr std::array<gunichar, 21> kWideWhiteSpace = {0x0085, 0x00A0, 0x1680, 0x2000, 0x2001, 0x2002, 0x2003,
                                                      0x2004, 0x2005, 0x2006, 0x2007, 0x2008, 0x2009, 0x200A,
                                                      0x2028, 0x2029, 0x202F, 0x205F, 0x3000, 0xFEFF, 0x0020};

bool isWhiteSpace(gunichar c) {
  return (c >= 0x09 && c <= 0x0D) ||
         std::find(kWideWhiteSpace.begin(), kWideWhiteSpace.end(), c) != kWideWhiteSpace.end();
}

}  // namespace

std::string_view withoutLeadingWhiteSpace(std::string_view text) {
  while (!text.empty()) {
    // -1 marks invalid bytes and -2 a character cut off at the end; both stop the loop, so such
    // bytes stay in the text. Passing the size keeps the read inside the view, which needn't end
    // in a null.
    const gunichar c = g_utf8_get_char_validated(text.data(), static_cast<gssize>(text.size()));
    if (c == static_cast<gunichar>(-1) || c == static_cast<gunichar>(-2) || !isWhiteSpace(c)) break;
    text.remove_prefix(static_cast<std::size_t>(g_utf8_next_char(text.data()) - text.data()));
  }
  return text;
}

namespace {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  // The size is tested first because the comparison could otherwise read past the end of a view
  // shorter than the prefix.
  return text.size() >= prefix.size() &&
         g_ascii_strncasecmp(text.data(), prefix.data(), static_cast<gsize>(prefix.size())) == 0;
}

std::string base64(std::string_view bytes) {
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(bytes.data()), bytes.size());
  std::string text(encoded);
  g_free(encoded);
  return text;
}

}  // namespace

bool isStandaloneHtmlDocument(std::string_view input) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string withoutMark(input);
  if (const std::size_t at = withoutMark.find(kByteOrderMark); at != std::string::npos) {
    withoutMark.erase(at, kByteOrderMark.size());
  }
  std::string_view text = withoutLeadingWhiteSpace(withoutMark);
  // Each pass takes one declaration or comment off the front, so the text shrinks until something
  // else leads. An XML declaration, a comment and then "<HTML>" take two passes and give true; a
  // comment before a p tag gives false, as does an unclosed comment.
  while (true) {
    if (text.starts_with("<?")) {
      const std::size_t end = text.find("?>", 2);
      if (end == std::string_view::npos) return false;
      text = withoutLeadingWhiteSpace(text.substr(end + 2));
    } else if (text.starts_with("<!--")) {
      // Starting at 4 skips the opening dashes, so "<!-->" isn't read as closed by its own opener.
      const std::size_t end = text.find("-->", 4);
      if (end == std::string_view::npos) return false;
      text = withoutLeadingWhiteSpace(text.substr(end + 3));
    } else {
      return startsWithIgnoringCase(text, "<!doctype") || startsWithIgnoringCase(text, "<html");
    }
  }
}

bool isTessarelSummaryDocument(std::string_view text) {
  // Spares fragments and markdown the full parse.
  if (!isStandaloneHtmlDocument(text)) return false;
  const platform::HtmlDocument document = platform::HtmlDocument::parse(text);
  const platform::HtmlNode* root = document.documentElement();
  const std::string* flag = root ? root->attribute("data-tessarel-summary-shell") : nullptr;
  return flag && *flag == "1";
}

// The policy stands ahead of the text, so it covers all of it, and the leading doctype sets the
// rendering mode, since a parser ignores a second one inside the text. Base64 keeps characters
// such as '#' and '%' in the text from cutting short or altering the URL.
std::string interactiveHtmlChildDataUrl(std::string_view text) {
  std::string document =
      "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"";
  document += kInteractiveHtmlChildPolicy;
  document += "\">\n";
  document += text;
  return "data:text/html;charset=utf-8;base64," + base64(document);
}

std::string hardenInteractiveHtmlDocumentWithChildUrl(std::string_view childUrl) {
  // WebKit checks a frame's navigation against its parent's frame-src before the view's navigation policy sees it:
  // without http and https there, a link the user clicks in the child would never reach the policy that opens it
  // in the browser. The policy cancels every such navigation, so nothing loads from there.
  std::string document =
      "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\"><meta http-equiv=\"Content-Security-Policy\" "
      "content=\"default-src 'none'; base-uri 'none'; connect-src 'none'; font-src 'none'; form-action 'none'; "
      "frame-src data: http: https:; child-src data: http: https:; img-src 'none'; media-src 'none'; object-src "
      "'none'; script-src 'none'; "
      "style-src 'unsafe-inline'\"><meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">"
      "<title>Generated report snapshot</title><style>html,body{width:100%;height:100%;margin:0;overflow:hidden;}"
      "iframe{display:block;width:100%;height:100%;border:0;}</style></head><body>"
      "<iframe title=\"Generated report snapshot\" sandbox=\"\" referrerpolicy=\"no-referrer\" src=\"";
  // Escaped because the URL stands inside a quoted attribute, where a quote would end it. The
  // empty sandbox attribute before it lifts no restriction, so the child runs no scripts and
  // submits no forms.
  document += platform::escapeHtmlAttribute(childUrl);
  document += "\"></iframe></body></html>";
  return document;
}

}  // namespace tessarel
