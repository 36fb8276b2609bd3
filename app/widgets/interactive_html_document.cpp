/*
 * Recognises stand-alone HTML by its first markup, wraps such text in two nested pages and rules
 * on the navigations those pages cause. The document goes behind a policy into a base64 data URL,
 * and that URL becomes the frame source of the outer page. The navigation policy must be given the
 * same child URL, since it compares the text exactly and lets it through once.
 */
#include "app/widgets/interactive_html_document.h"

#include <glib.h>

#include "shared/src/utils/ascii_lower_case.h"
#include "shared/src/utils/trim_text.h"

namespace tessarel {
namespace {

constexpr std::string_view kChildPolicy =
    "default-src 'none'; script-src 'none'; style-src 'unsafe-inline'; img-src data: blob:; media-src data: blob:; "
    "font-src data:; connect-src 'none'; form-action 'none'; frame-src 'none'; child-src 'none'; object-src 'none'; "
    "base-uri 'none'";

constexpr std::string_view kOuterPolicy =
    "default-src 'none'; base-uri 'none'; connect-src 'none'; font-src 'none'; form-action 'none'; frame-src data:; "
    "child-src data:; img-src 'none'; media-src 'none'; object-src 'none'; script-src 'none'; style-src "
    "'unsafe-inline'";

// Text that is all white space gives an empty view. Otherwise the offset of the trimmed start is
// used to cut the original: "  <p> " trims to offset 2 and yields "<p> ", with its trailing space
// kept.
std::string_view leadingTrimmed(std::string_view text) {
  const std::string_view trimmed = trimUnicodeSpace(text);
  if (trimmed.empty()) return trimmed;
  // trimUnicodeSpace trims both ends; keep what followed the text's start.
  return text.substr(static_cast<std::size_t>(trimmed.data() - text.data()));
}

// Enough for a value inside double quotes only: a&"b becomes a&amp;&quot;b, while single quotes
// and angle brackets stay as they are.
std::string attributeEscaped(const std::string& text) {
  std::string escaped;
  for (const char c : text) {
    if (c == '&') {
      escaped += "&amp;";
    } else if (c == '"') {
      escaped += "&quot;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

}  // namespace

bool isStandaloneHtmlDocument(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  text = leadingTrimmed(text);
  // Each pass removes one instruction or comment and the white space after it, so the text shrinks
  // until other content decides the result.
  for (;;) {
    if (text.starts_with("<?")) {
      // The search starts behind the opening "<?", so the question mark in "<?>" cannot serve as
      // its own end.
      const std::size_t end = text.find("?>", 2);
      if (end == std::string_view::npos) return false;
      text = leadingTrimmed(text.substr(end + 2));
    } else if (text.starts_with("<!--")) {
      const std::size_t end = text.find("-->", 4);
      if (end == std::string_view::npos) return false;
      text = leadingTrimmed(text.substr(end + 3));
    } else {
      // Nine characters are the length of "<!doctype", the longer of the two prefixes; substr
      // simply yields less for a shorter text.
      const std::string head = lowerCaseAscii(text.substr(0, 9));
      return head.starts_with("<!doctype") || head.starts_with("<html");
    }
  }
}

std::string interactiveHtmlChildDataUrl(std::string_view document) {
  std::string page =
      "<!DOCTYPE html>\n<meta charset=\"utf-8\">\n<meta http-equiv=\"Content-Security-Policy\" content=\"";
  page += kChildPolicy;
  page += "\">\n";
  // The document must follow the policy, because a policy in a meta element governs only what the
  // parser meets after it.
  page += document;
  // GLib allocates the encoded text, which is copied into the URL before it is freed.
  gchar* encoded = g_base64_encode(reinterpret_cast<const guchar*>(page.data()), page.size());
  std::string url = std::string("data:text/html;charset=utf-8;base64,") + encoded;
  g_free(encoded);
  return url;
}

std::string hardenInteractiveHtmlDocumentWithChildUrl(const std::string& childUrl) {
  std::string page = "<!DOCTYPE html><html lang=\"en\"><head><meta charset=\"utf-8\">";
  page += "<meta http-equiv=\"Content-Security-Policy\" content=\"";
  page += kOuterPolicy;
  page += "\"><meta name=\"viewport\" content=\"width=device-width,initial-scale=1\">";
  page += "<title>Generated report snapshot</title>";
  page += "<style>html,body{width:100%;height:100%;margin:0;overflow:hidden;}iframe{display:block;width:100%;";
  page += "height:100%;border:0;}</style></head><body><iframe title=\"Generated report snapshot\" sandbox=\"\" ";
  page += "referrerpolicy=\"no-referrer\" src=\"";
  page += attributeEscaped(childUrl);
  page += "\"></iframe></body></html>";
  return page;
}

InteractiveHtmlNavigationPolicy::InteractiveHtmlNavigationPolicy(std::string expectedChildDataUrl,
                                                                 std::function<void(const std::string&)> openExternally)
    : childUrl_(std::move(expectedChildDataUrl)), openExternally_(std::move(openExternally)) {}

bool InteractiveHtmlNavigationPolicy::handle(const std::string& url, bool mainFrame, bool userGesture) {
  if (url.empty()) return false;
  // Checked ahead of the schemes, because the child is itself a data URL and would otherwise be
  // taken for the initial document.
  if (childAllowed_ && url == childUrl_) {
    childAllowed_ = false;
    if (mainFrame) initialDocument_ = false;
    return true;
  }
  // The size check comes first, so the character after the prefix exists when it is compared with
  // '#'.
  if (!childAllowed_ && url.size() > childUrl_.size() && url.starts_with(childUrl_) && url[childUrl_.size()] == '#') {
    return true;
  }
  const std::size_t colon = url.find(':');
  const std::string scheme = colon == std::string::npos ? std::string() : lowerCaseAscii(url.substr(0, colon));
  if (scheme == "http" || scheme == "https") {
    const std::string_view rest = std::string_view(url).substr(colon + 1);
    const bool hasHost =
        rest.starts_with("//") && rest.size() > 2 && rest[2] != '/' && rest[2] != '?' && rest[2] != '#';
    if (hasHost) {
      if (userGesture && openExternally_) openExternally_(url);
      return false;
    }
  }
  // One about or data page may load in the main frame, and only while no earlier main-frame load
  // has cleared the flag.
  if (mainFrame && (scheme == "about" || scheme == "data") && initialDocument_) {
    initialDocument_ = false;
    return true;
  }
  return false;
}

}  // namespace tessarel
