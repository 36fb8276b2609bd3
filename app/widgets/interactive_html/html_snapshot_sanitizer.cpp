/*
 * Parses HTML into a tree, strips it in one walk and writes it back with a policy of its own at
 * the top of the head. The walk has two rule sets: ordinary elements lose listed tags and
 * attributes, while anything within an svg must be on a short list to stay. What the snapshot
 * itself needs, the meta elements and the tab script, goes in after the walk, because the walk
 * would take out both. For a summary shell, the hash in the policy and the inserted script come
 * from one constant and must match byte for byte.
 */
#include "app/widgets/interactive_html/html_snapshot_sanitizer.h"

#include "platform/digest/sha256.h"
#include "platform/html/html_document.h"
#include "shared/src/utils/external_url_rule.h"

#include <glib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace tessarel {
namespace {

using platform::HtmlDocument;
using platform::HtmlNamespace;
using platform::HtmlNode;
using platform::HtmlNodeKind;

// An element named here goes with everything below it. Listing `meta` also clears out the author's
// own policy, charset and refresh before installSnapshotHead() writes the snapshot's.
constexpr std::array<std::string_view, 15> kRemovedElements = {"applet", "base",     "embed",  "fencedframe", "form",
                                                               "frame",  "frameset", "iframe", "link",        "math",
                                                               "meta",   "noscript", "object", "portal",      "script"};

// `src` is absent because sanitizeSnapshotAttributes() judges it by its value. `style` stays too;
// in a snapshot the policy limits what style rules can load to data: sources.
constexpr std::array<std::string_view, 25> kRemovedAttributes = {
    "action",     "archive",    "background", "cite",        "classid",  "codebase", "data",      "download", "enctype",
    "formaction", "formtarget", "href",       "imagesrcset", "longdesc", "manifest", "method",    "ping",     "poster",
    "profile",    "rel",        "srcdoc",     "srcset",      "target",   "usemap",   "xlink:href"};

constexpr std::array<std::string_view, 5> kEmbeddedSourceElements = {"audio", "img", "source", "track", "video"};

constexpr std::array<std::string_view, 6> kAllowedEmbeddedSources = {"data:image/",
                                                                     "data:audio/",
                                                                     "data:video/",
                                                                     "data:font/",
                                                                     "data:application/font-",
                                                                     "data:application/vnd.ms-fontobject"};

// The paint attributes that g and path allow; circle allows them but for transform.
constexpr std::array<std::string_view, 13> kSvgPaint = {
    "opacity",           "fill",           "fill-opacity",    "fill-rule",         "stroke",         "stroke-dasharray",
    "stroke-dashoffset", "stroke-linecap", "stroke-linejoin", "stroke-miterlimit", "stroke-opacity", "stroke-width",
    "transform"};

// Lower case throughout, since names are lowered before the lookup: viewBox is found as viewbox.
constexpr std::array<std::string_view, 8> kSvgRootAttributes = {
    "viewbox", "width", "height", "preserveaspectratio", "role", "aria-label", "aria-hidden", "focusable"};

// The tab program of a summary snapshot. Its exact text is hashed into the summary policy.
constexpr std::string_view kSummaryTabProgram =
    "(function(){"
    "var tabs=Array.prototype.slice.call(document.querySelectorAll('.tab[data-panel]'));"
    "var panels={};"
    "Array.prototype.forEach.call(document.querySelectorAll('section.panel[id]'),function(p){panels[p.id]=p;});"
    "var visible=tabs.filter(function(t){"
    "if(Object.prototype.hasOwnProperty.call(panels,t.getAttribute('data-panel')))return true;"
    "t.hidden=true;return false;});"
    "function activate(id){"
    "tabs.forEach(function(t){var on=t.getAttribute('data-panel')===id;t.classList.toggle('on',on);"
    "t.setAttribute('aria-selected',on?'true':'false');});"
    "Object.keys(panels).forEach(function(k){panels[k].classList.toggle('on',k===id);});}"
    "visible.forEach(function(t){t.addEventListener('click',function(){activate(t.getAttribute('data-panel'));});});"
    "var first=visible.filter(function(t){return t.classList.contains('on');})[0]||visible[0];"
    "if(first)activate(first.getAttribute('data-panel'));"
    "})();";

template <std::size_t N>
bool isOneOf(std::string_view value, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), value) != names.end();
}

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

// Leading blanks and letter case don't count: "  DATA:Image/png;base64," is lowered and passes on
// "data:image/", while "data:text/html" and a relative path match no prefix.
bool isAllowedEmbeddedSource(std::string_view value) {
  std::size_t start = 0;
  while (start < value.size() && g_ascii_isspace(value[start])) ++start;
  const std::string source = lowered(value.substr(start));
  return std::any_of(kAllowedEmbeddedSources.begin(), kAllowedEmbeddedSources.end(),
                     [&](std::string_view prefix) { return source.starts_with(prefix); });
}

// Names what may stay: style, class, id and event handlers are refused because they aren't listed,
// and a tag besides these four keeps nothing.
bool isAllowedSvgAttribute(std::string_view tag, std::string_view name) {
  if (tag == "svg") return isOneOf(name, kSvgRootAttributes);
  if (tag == "g") return isOneOf(name, kSvgPaint);
  if (tag == "circle")
    return name == "cx" || name == "cy" || name == "r" || (name != "transform" && isOneOf(name, kSvgPaint));
  if (tag == "path") return name == "d" || name == "clip-rule" || isOneOf(name, kSvgPaint);
  return false;
}

void sanitizeSvgAttributes(HtmlNode& element) {
  // The names are copied first because removing an attribute changes the list being walked.
  std::vector<std::string> names;
  for (const auto& attribute : element.attributes()) names.push_back(attribute.name);
  for (const auto& name : names) {
    const std::string* value = element.attribute(name);
    const std::string lowerValue = lowered(*value);
    // A paint value can point at another resource through url(), so a value with it goes, in any
    // letter case. CSS comments and backslash escapes can spell the same function differently,
    // which is why either one also rules the value out: a fill of "red" stays, "URL(#a)" goes.
    const bool allowed = isAllowedSvgAttribute(element.tag(), lowered(name)) &&
                         lowerValue.find("url(") == std::string::npos && lowerValue.find("/*") == std::string::npos &&
                         value->find('\\') == std::string::npos;
    if (!allowed) element.removeAttribute(name);
  }
}

// The href as a browser reads it (tabs and line breaks anywhere and outer blanks and controls dropped), when that
// is an address the system opens outside; none otherwise.
std::optional<std::string> webLink(std::string_view href) {
  std::string link;
  for (const char c : href) {
    if (c != '\t' && c != '\n' && c != '\r') link += c;
  }
  // Without the cast, bytes from 0x80 up would be negative where char is signed, count as blank
  // and cost a link its trailing non-ASCII characters.
  const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 0x20; };
  while (!link.empty() && blank(link.back())) link.pop_back();
  const auto start = std::find_if_not(link.begin(), link.end(), blank);
  link.erase(link.begin(), start);
  // The cleaned text is both tested and returned, so the address that passed is the one written
  // back.
  if (opensOutsideTheApp(link)) return link;
  return std::nullopt;
}

void sanitizeSnapshotAttributes(HtmlNode& element, SnapshotSanitizeOptions options) {
  std::vector<std::string> names;
  for (const auto& attribute : element.attributes()) names.push_back(attribute.name);
  for (const auto& name : names) {
    const std::string lowerName = lowered(name);
    // This must come before the general rule, which lists href: a link that passes skips that
    // rule, and one that fails falls through to it and is removed.
    if (options.keepWebLinks && lowerName == "href" && element.tag() == "a") {
      if (auto link = webLink(*element.attribute(name))) {
        element.setAttribute(name, std::move(*link));
        continue;
      }
    }
    bool remove = lowerName.starts_with("on") || isOneOf(std::string_view(lowerName), kRemovedAttributes);
    // For src this replaces the verdict above: it stays on the listed media elements with an
    // embedded value and goes everywhere else, so an input element loses it.
    if (lowerName == "src") {
      remove = !isOneOf(element.tag(), kEmbeddedSourceElements) || !isAllowedEmbeddedSource(*element.attribute(name));
    }
    if (remove) element.removeAttribute(name);
  }
}

std::unique_ptr<HtmlNode> metaElement(std::string_view name, std::string value, std::string_view secondName = {},
                                      std::string secondValue = {}) {
  auto meta = std::make_unique<HtmlNode>("meta", HtmlNamespace::Html);
  meta->setAttribute(std::string(name), std::move(value));
  if (!secondName.empty()) meta->setAttribute(std::string(secondName), std::move(secondValue));
  return meta;
}

HtmlNode& htmlElementOf(HtmlDocument& document) {
  if (HtmlNode* html = document.documentElement()) return *html;
  return document.root().appendChild(std::make_unique<HtmlNode>("html", HtmlNamespace::Html));
}

void installSnapshotHead(HtmlDocument& document, std::string_view policy) {
  HtmlNode& html = htmlElementOf(document);
  HtmlNode* head = document.documentChild("head");
  if (!head) head = &html.insertChild(0, std::make_unique<HtmlNode>("head", HtmlNamespace::Html));
  // A policy in a meta element governs just what follows it, so it has to be the first child of
  // the head. The charset comes next because browsers look for it within the first 1024 bytes.
  head->insertChild(0, metaElement("http-equiv", "Content-Security-Policy", "content", std::string(policy)));
  head->insertChild(1, metaElement("charset", "utf-8"));
  head->insertChild(2, metaElement("name", "viewport", "content", "width=device-width,initial-scale=1"));
}

void installSummarySnapshotRuntime(HtmlDocument& document) {
  HtmlNode* body = document.documentChild("body");
  if (!body) body = &htmlElementOf(document).appendChild(std::make_unique<HtmlNode>("body", HtmlNamespace::Html));
  // Last in the body, the script runs once the tabs and panels it looks up have been parsed. Its
  // text child must hold the program unchanged: one added space would break the hash match, and
  // the browser would refuse to run it.
  HtmlNode& script = body->appendChild(std::make_unique<HtmlNode>("script", HtmlNamespace::Html));
  script.appendChild(std::make_unique<HtmlNode>(HtmlNodeKind::Text, std::string(kSummaryTabProgram)));
}

void removeFirst(HtmlDocument& document, std::string_view selector) {
  if (HtmlNode* found = document.root().querySelector(selector)) found->detach();
}

// Can be asked after the walk, since no removal rule covers this attribute. A true answer also
// means there is a document element, which interactiveHtmlSnapshotDocument() then uses without a
// check.
bool isSummaryShell(const HtmlDocument& document) {
  const HtmlNode* html = document.documentElement();
  const std::string* flag = html ? html->attribute("data-tessarel-summary-shell") : nullptr;
  return flag && *flag == "1";
}

}  // namespace

std::string_view summaryTabProgram() { return kSummaryTabProgram; }

const std::string& summarySnapshotPolicy() {
  static const std::string policy = [] {
    const auto digest = platform::sha256Bytes(kSummaryTabProgram);
    gchar* hash = g_base64_encode(digest.data(), digest.size());
    std::string text(kStaticSnapshotPolicy);
    // The search includes the directive's name because 'none' on its own appears earlier, under
    // default-src. kStaticSnapshotPolicy must keep this exact spelling: were it not found, find()
    // would give npos and replace() would throw.
    const std::string_view none = "script-src 'none'";
    text.replace(text.find(none), none.size(), "script-src 'sha256-" + std::string(hash) + "'");
    g_free(hash);
    return text;
  }();
  return policy;
}

// Goes depth-first with its own stack in place of recursion. `root` itself isn't judged, just what
// is below it. A node's children are pushed after the node has passed, so a detached subtree
// leaves no pointer on the stack.
void sanitizeSnapshotTree(HtmlNode& root, SnapshotSanitizeOptions options) {
  struct SnapshotNode {
    HtmlNode* node;
    bool insideSvg;
  };
  std::vector<SnapshotNode> stack;
  const auto pushChildren = [&](HtmlNode& node, bool insideSvg) {
    for (auto it = node.children().rbegin(); it != node.children().rend(); ++it)
      stack.push_back({it->get(), insideSvg});
  };
  pushChildren(root, false);
  while (!stack.empty()) {
    const SnapshotNode entry = stack.back();
    stack.pop_back();
    HtmlNode& node = *entry.node;
    bool insideSvg = entry.insideSvg;
    if (node.isElement()) {
      const std::string& tag = node.tag();
      if (insideSvg || tag == "svg") {
        // Inside an svg these four tags may stay; others, such as use, image or style, go with
        // their contents. `insideSvg` passes down to the children, so an a element within a g
        // goes, though it may stay outside an svg.
        if (tag != "svg" && tag != "g" && tag != "circle" && tag != "path") {
          node.detach();
          continue;
        }
        sanitizeSvgAttributes(node);
        insideSvg = true;
      } else if (isOneOf(std::string_view(tag), kRemovedElements)) {
        node.detach();
        continue;
      } else {
        sanitizeSnapshotAttributes(node, options);
      }
    }
    pushChildren(node, insideSvg);
  }
}

std::string staticInteractiveHtmlSnapshot(std::string_view html) {
  HtmlDocument document = HtmlDocument::parse(html);
  sanitizeSnapshotTree(document.root());
  installSnapshotHead(document, kStaticSnapshotPolicy);
  return document.serialize();
}

InteractiveHtmlSnapshotDocument interactiveHtmlSnapshotDocument(std::string_view html) {
  HtmlDocument document = HtmlDocument::parse(html);
  sanitizeSnapshotTree(document.root());
  const bool summaryShell = isSummaryShell(document);
  if (summaryShell) {
    // The walk has removed the shell's own scripts, so its theme and print controls would no
    // longer respond; they are taken out and the theme is fixed.
    document.documentElement()->setAttribute("data-theme", "light");
    removeFirst(document, ".masthead-tools");
    removeFirst(document, "#theme-toggle");
    removeFirst(document, "#print-summary");
    installSummarySnapshotRuntime(document);
  }
  installSnapshotHead(document, summaryShell ? std::string_view(summarySnapshotPolicy()) : kStaticSnapshotPolicy);
  return {document.serialize(), summaryShell};
}

}  // namespace tessarel
