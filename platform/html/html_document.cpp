/*
 * Parses HTML with gumbo into a tree of HtmlNode objects that can be queried and changed, and
 * writes such a tree back as text. Parsing first limits the nesting depth of the text, then copies
 * gumbo's tree node by node and frees it, so the document owns its nodes outright. Queries take
 * one compound selector and look through the descendants in document order. Serialisation chooses
 * the escaping of a text node by its parent. The walks over a tree keep their own stack instead of
 * recursing, so a deep tree costs heap rather than call stack.
 */
#include "platform/html/html_document.h"

#include <gumbo.h>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace tessarel::platform {
namespace {

// Changes A to Z only, whatever the locale, so the bytes of UTF-8 sequences pass through
// untouched.
char asciiLower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string asciiLower(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) { return asciiLower(c); });
  return lowered;
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  // The sizes are compared first because std::equal reads as many characters from b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return asciiLower(x) == asciiLower(y); });
}

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isHtmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\f' || c == '\r'; }

template <std::size_t N>
bool isOneOf(std::string_view tag, const std::array<std::string_view, N>& names) {
  return std::find(names.begin(), names.end(), tag) != names.end();
}

// These have no end tag: the serialiser writes only their start tag, and the depth bound does not
// count them.
constexpr std::array<std::string_view, 18> kVoidElements = {"area",  "base",  "basefont", "bgsound", "br",    "col",
                                                            "embed", "frame", "hr",       "img",     "input", "keygen",
                                                            "link",  "meta",  "param",    "source",  "track", "wbr"};
// Text directly inside these is written without escaping, since a parser would not turn entities
// there back into characters.
constexpr std::array<std::string_view, 8> kRawTextElements = {"style",   "script",   "xmp",       "iframe",
                                                              "noembed", "noframes", "plaintext", "noscript"};
// Elements that the depth bound does not count: their end tags are optional or they close themselves, so counting
// them would flatten ordinary documents.
constexpr std::array<std::string_view, 22> kUncountedElements = {
    "p",     "li",       "dt",      "dd", "option", "optgroup", "tr",  "td",   "th",   "thead", "tbody",
    "tfoot", "colgroup", "caption", "rb", "rt",     "rp",       "rtc", "html", "head", "body",  "textarea"};
// The depth bound jumps over the content of these, because a "<div>" inside a script or a title is
// text and opens nothing.
constexpr std::array<std::string_view, 9> kSkippedTextElements = {"script", "style",   "textarea", "title",   "xmp",
                                                                  "iframe", "noembed", "noframes", "noscript"};

// ---- depth bound ----------------------------------------------------------------------------------------------

struct ScannedTag {
  std::string name;
  std::size_t end = 0;  // just after the closing '>' (or the end of the text)
  bool selfClosing = false;
};

// Reads one tag from the first character of its name, just after "<" or "</". Quoted values are
// jumped over as a whole, so in <a title="x>y"> the tag ends at the second '>', not inside the
// title. A quote counts only after '='; one that is never closed takes the rest of the text.
ScannedTag scanTag(std::string_view html, std::size_t nameStart) {
  ScannedTag tag;
  std::size_t i = nameStart;
  while (i < html.size() && !isHtmlSpace(html[i]) && html[i] != '/' && html[i] != '>') ++i;
  tag.name = asciiLower(html.substr(nameStart, i - nameStart));
  while (i < html.size() && html[i] != '>') {
    if (html[i] == '=') {
      ++i;
      while (i < html.size() && isHtmlSpace(html[i])) ++i;
      if (i < html.size() && (html[i] == '"' || html[i] == '\'')) {
        const std::size_t close = html.find(html[i], i + 1);
        i = close == std::string_view::npos ? html.size() : close + 1;
        continue;
      }
    }
    ++i;
  }
  // A tag cut off by the end of the text never counts as self-closing, because no '>' was found.
  tag.selfClosing = i > nameStart && i < html.size() && html[i - 1] == '/';
  tag.end = i < html.size() ? i + 1 : html.size();
  return tag;
}

// The needle must not be empty, and its first character is compared exactly as a cheap filter. The
// callers pass "</" plus a name, so only the name varies in case.
std::size_t findIgnoringCase(std::string_view html, std::string_view needle, std::size_t from) {
  for (std::size_t i = from; i + needle.size() <= html.size(); ++i) {
    if (html[i] == needle[0] && equalsIgnoringCase(html.substr(i, needle.size()), needle)) return i;
  }
  return std::string_view::npos;
}

// ---- copying the parser's tree --------------------------------------------------------------------------------

std::string elementName(const GumboElement& element) {
  // Works on a copy because gumbo_tag_from_original_text trims the piece in place, from the whole
  // tag down to its name. Elements that the parser supplied itself have no original text and take
  // their name from the tag number below.
  GumboStringPiece original = element.original_tag;
  if (original.data && original.length > 0) gumbo_tag_from_original_text(&original);
  if (element.tag_namespace == GUMBO_NAMESPACE_SVG && original.data && original.length > 0) {
    // SVG names are case-sensitive in part: this restores "foreignObject" where the tag table
    // would give it in lower case.
    if (const char* adjusted = gumbo_normalize_svg_tagname(&original)) return adjusted;
  }
  if (element.tag != GUMBO_TAG_UNKNOWN) return gumbo_normalized_tagname(element.tag);
  // Reached for names gumbo has no number for, such as custom elements: <My-Widget> becomes
  // "my-widget".
  return original.data ? asciiLower(std::string_view(original.data, original.length)) : std::string();
}

std::string attributeName(const GumboAttribute& attribute) {
  const std::string name = attribute.name;
  switch (attribute.attr_namespace) {
    case GUMBO_ATTR_NAMESPACE_XLINK:
      return "xlink:" + name;
    case GUMBO_ATTR_NAMESPACE_XML:
      return "xml:" + name;
    case GUMBO_ATTR_NAMESPACE_XMLNS:
      // The plain xmlns attribute is in this namespace too and would otherwise come out as
      // "xmlns:xmlns".
      return name == "xmlns" ? name : "xmlns:" + name;
    case GUMBO_ATTR_NAMESPACE_NONE:
      break;
  }
  return name;
}

HtmlNamespace namespaceOf(GumboNamespaceEnum ns) {
  switch (ns) {
    case GUMBO_NAMESPACE_SVG:
      return HtmlNamespace::Svg;
    case GUMBO_NAMESPACE_MATHML:
      return HtmlNamespace::MathMl;
    case GUMBO_NAMESPACE_HTML:
      break;
  }
  return HtmlNamespace::Html;
}

// Copies one node without its children; parseWith attaches the copy and queues the children
// itself. A null result means there is nothing to copy, and the caller then leaves out the node
// together with what is below it.
std::unique_ptr<HtmlNode> copyNode(const GumboNode& node) {
  switch (node.type) {
    case GUMBO_NODE_ELEMENT:
    case GUMBO_NODE_TEMPLATE: {
      auto element = std::make_unique<HtmlNode>(elementName(node.v.element), namespaceOf(node.v.element.tag_namespace));
      const GumboVector& attributes = node.v.element.attributes;
      for (unsigned i = 0; i < attributes.length; ++i) {
        const auto& attribute = *static_cast<const GumboAttribute*>(attributes.data[i]);
        element->setAttribute(attributeName(attribute), attribute.value);
      }
      return element;
    }
    case GUMBO_NODE_COMMENT:
      return std::make_unique<HtmlNode>(HtmlNodeKind::Comment, node.v.text.text);
    case GUMBO_NODE_TEXT:
    case GUMBO_NODE_CDATA:
    case GUMBO_NODE_WHITESPACE:
      return std::make_unique<HtmlNode>(HtmlNodeKind::Text, node.v.text.text);
    case GUMBO_NODE_DOCUMENT:
      break;
  }
  return nullptr;
}

// Null for text and comments, which cannot have children. Templates keep theirs in the same place
// as elements.
const GumboVector* childrenOf(const GumboNode& node) {
  if (node.type == GUMBO_NODE_ELEMENT || node.type == GUMBO_NODE_TEMPLATE) return &node.v.element.children;
  if (node.type == GUMBO_NODE_DOCUMENT) return &node.v.document.children;
  return nullptr;
}

// ---- selectors ------------------------------------------------------------------------------------------------

struct CompoundSelector {
  std::string tag;  // empty: any
  std::vector<std::string> ids;
  std::vector<std::string> classes;
  // A missing value asks only that the attribute exists; a present one, even if empty, must be
  // equal to the attribute's value.
  std::vector<std::pair<std::string, std::optional<std::string>>> attributes;
};

bool isIdentifierChar(char c) {
  // Bytes from 0x80 up are accepted so that names in UTF-8 work. The cast matters where char is
  // signed, as such bytes would compare as negative.
  return isAsciiLetter(c) || (c >= '0' && c <= '9') || c == '-' || c == '_' || static_cast<unsigned char>(c) >= 0x80;
}

// Reads one compound selector, such as div#main.note[lang="en"], which yields the tag "div", the
// id "main", the class "note" and one attribute with its value. Spaces outside quotes, commas,
// combinators and pseudo-classes give nullopt, which the query functions turn into an empty
// answer. Empty text parses to a selector without conditions and so matches every element, as "*"
// does.
std::optional<CompoundSelector> parseSelector(std::string_view text) {
  CompoundSelector selector;
  std::size_t i = 0;
  const auto identifier = [&]() {
    const std::size_t start = i;
    while (i < text.size() && isIdentifierChar(text[i])) ++i;
    return std::string(text.substr(start, i - start));
  };
  if (i < text.size() && text[i] == '*') {
    ++i;
  } else if (i < text.size() && isIdentifierChar(text[i])) {
    selector.tag = asciiLower(identifier());
  }
  while (i < text.size()) {
    const char sigil = text[i++];
    if (sigil == '#' || sigil == '.') {
      std::string name = identifier();
      if (name.empty()) return std::nullopt;
      (sigil == '#' ? selector.ids : selector.classes).push_back(std::move(name));
    } else if (sigil == '[') {
      // Tag and attribute names are lowered here, while ids, classes and values keep their case
      // and are compared exactly.
      std::string name = asciiLower(identifier());
      if (name.empty() || i >= text.size()) return std::nullopt;
      std::optional<std::string> value;
      if (text[i] == '=') {
        ++i;
        if (i < text.size() && (text[i] == '"' || text[i] == '\'')) {
          const std::size_t close = text.find(text[i], i + 1);
          if (close == std::string_view::npos) return std::nullopt;
          // A quoted value may hold any character except its own quote, ']' included; there are no
          // escapes. An unquoted one is limited to identifier characters.
          value = std::string(text.substr(i + 1, close - i - 1));
          i = close + 1;
        } else {
          value = identifier();
        }
      }
      if (i >= text.size() || text[i] != ']') return std::nullopt;
      ++i;
      selector.attributes.emplace_back(std::move(name), std::move(value));
    } else {
      return std::nullopt;
    }
  }
  return selector;
}

// All conditions must hold at once. Two different ids in one selector can therefore never match,
// while several classes must all be present on the element.
bool matches(const HtmlNode& node, const CompoundSelector& selector) {
  if (!node.isElement()) return false;
  if (!selector.tag.empty() && node.tag() != selector.tag) return false;
  for (const auto& id : selector.ids) {
    const std::string* value = node.attribute("id");
    if (!value || *value != id) return false;
  }
  for (const auto& className : selector.classes) {
    if (!node.hasClass(className)) return false;
  }
  for (const auto& [name, value] : selector.attributes) {
    const std::string* actual = node.attribute(name);
    if (!actual || (value && *actual != *value)) return false;
  }
  return true;
}

// Visits the descendants of `node` in document order until `visit` returns false.
template <typename Visit>
void forEachDescendant(const HtmlNode& node, Visit visit) {
  std::vector<const HtmlNode*> stack;
  // Children are pushed last to first so that the first is popped first. For a root with children
  // b and c, where b holds d, the visits are b, d, c; the root itself is not visited. The stack
  // holds plain pointers, so `visit` must not remove nodes from the tree.
  for (auto it = node.children().rbegin(); it != node.children().rend(); ++it) stack.push_back(it->get());
  while (!stack.empty()) {
    const HtmlNode* current = stack.back();
    stack.pop_back();
    if (!visit(*current)) return;
    for (auto it = current->children().rbegin(); it != current->children().rend(); ++it) stack.push_back(it->get());
  }
}

// ---- serialisation --------------------------------------------------------------------------------------------

void appendEscaped(std::string& out, std::string_view text, bool inAttribute) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if (c == '"' && inAttribute) {
      out += "&quot;";
    } else if (c == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0') {
      out += "&nbsp;";
      ++i;
    } else {
      out += c;
    }
  }
}

bool isHtmlElement(const HtmlNode& node, std::string_view tag) {
  return node.isElement() && node.elementNamespace() == HtmlNamespace::Html && node.tag() == tag;
}

bool isRawTextParent(const HtmlNode* parent) {
  // The namespace is tested as well as the name: a style element inside svg is parsed as ordinary
  // markup, so its text has to be escaped.
  return parent && parent->isElement() && parent->elementNamespace() == HtmlNamespace::Html &&
         isOneOf(parent->tag(), kRawTextElements);
}

// A comment whose text would end it early, or open it oddly, cannot be written back as the same comment.
bool isWritableComment(std::string_view text) {
  return text.find("-->") == std::string_view::npos && text.find("--!>") == std::string_view::npos &&
         !text.starts_with(">") && !text.starts_with("->") && !text.ends_with("<!-");
}

void appendRawText(std::string& out, std::string_view text, std::string_view parentTag) {
  // Only a caller's own text could hold the parent's end tag; the parser's never does.
  const std::string endTag = "</" + std::string(parentTag);
  std::size_t from = 0;
  for (std::size_t at = findIgnoringCase(text, endTag, 0); at != std::string_view::npos;
       at = findIgnoringCase(text, endTag, at + 1)) {
    // For the parent "script", the text a</script>b becomes a<\/script>b: the text before the
    // match is copied, then the changed two characters, and the copy resumes at the name, which
    // keeps its own case.
    out.append(text.substr(from, at - from));
    out += "<\\/";
    from = at + 2;
  }
  out.append(text.substr(from));
}

void appendStartTag(std::string& out, const HtmlNode& node) {
  out += '<';
  // Writes the name in its stored case rather than the lower-case tag, so that "foreignObject"
  // survives the round trip.
  out += node.name();
  for (const auto& attribute : node.attributes()) {
    out += ' ';
    out += attribute.name;
    out += "=\"";
    appendEscaped(out, attribute.value, true);
    out += '"';
  }
  out += '>';
}

// Writes the tree depth first with an explicit stack. `enter` writes what opens a node and pushes
// a frame if the node can have children; the loop writes the end tag when a frame has run out of
// children. With includeTop false, `top` gets a frame but neither of its tags.
void serializeInto(std::string& out, const HtmlNode& top, bool includeTop) {
  struct Frame {
    const HtmlNode* node;
    std::size_t next;
  };
  std::vector<Frame> stack;
  const auto enter = [&](const HtmlNode& node) {
    switch (node.kind()) {
      case HtmlNodeKind::Document:
        break;
      case HtmlNodeKind::Doctype:
        out += "<!DOCTYPE ";
        out += node.text();
        out += '>';
        return;
      case HtmlNodeKind::Text:
        if (isRawTextParent(node.parent())) {
          appendRawText(out, node.text(), node.parent()->tag());
        } else {
          appendEscaped(out, node.text(), false);
        }
        return;
      case HtmlNodeKind::Comment:
        // A comment that could not be read back as itself is left out of the output altogether.
        if (isWritableComment(node.text())) {
          out += "<!--";
          out += node.text();
          out += "-->";
        }
        return;
      case HtmlNodeKind::Element:
        appendStartTag(out, node);
        // Returning before the push means that no end tag follows and that children given to a
        // void element are not written.
        if (node.elementNamespace() == HtmlNamespace::Html && isOneOf(node.tag(), kVoidElements)) return;
        break;
    }
    stack.push_back({&node, 0});
  };
  if (includeTop) {
    enter(top);
  } else {
    stack.push_back({&top, 0});
  }
  while (!stack.empty()) {
    Frame& frame = stack.back();
    if (frame.next < frame.node->children().size()) {
      // The index moves on before `enter`, whose push may reallocate the stack and leave `frame`
      // dangling. The child itself lives on the heap and stays where it is.
      const HtmlNode& child = *frame.node->children()[frame.next++];
      enter(child);
      continue;
    }
    const HtmlNode* done = frame.node;
    stack.pop_back();
    if (done->isElement() && (includeTop || done != &top)) {
      out += "</";
      out += done->name();
      out += '>';
    }
  }
}

}  // namespace

// ---- HtmlNode -------------------------------------------------------------------------------------------------

HtmlNode::HtmlNode(HtmlNodeKind kind, std::string text) : kind_(kind), text_(std::move(text)) {}

// The lower-case tag serves matching and the name serves output. The tag has to be taken before
// `name` is moved from, and members initialise in declaration order, so tag_ must be declared
// ahead of name_.
HtmlNode::HtmlNode(std::string name, HtmlNamespace ns)
    : kind_(HtmlNodeKind::Element), tag_(asciiLower(name)), name_(std::move(name)), namespace_(ns) {}

HtmlNode::~HtmlNode() {
  // Iterative: a deep tree would overflow the stack through the children's destructors.
  std::vector<std::unique_ptr<HtmlNode>> pending = std::move(children_);
  while (!pending.empty()) {
    std::unique_ptr<HtmlNode> node = std::move(pending.back());
    pending.pop_back();
    // Grandchildren move to the list before their parent dies, so the parent's own destructor
    // finds no children and the calls do not nest.
    for (auto& child : node->children_) pending.push_back(std::move(child));
    node->children_.clear();
  }
}

const std::string* HtmlNode::attribute(std::string_view name) const {
  for (const auto& attribute : attributes_) {
    if (equalsIgnoringCase(attribute.name, name)) return &attribute.value;
  }
  return nullptr;
}

// Names are unique without regard to case. Setting "HREF" where "href" exists changes the value
// and keeps the first spelling and position.
void HtmlNode::setAttribute(std::string name, std::string value) {
  for (auto& attribute : attributes_) {
    if (equalsIgnoringCase(attribute.name, name)) {
      attribute.value = std::move(value);
      return;
    }
  }
  attributes_.push_back({std::move(name), std::move(value)});
}

void HtmlNode::removeAttribute(std::string_view name) {
  std::erase_if(attributes_, [&](const HtmlAttribute& attribute) { return equalsIgnoringCase(attribute.name, name); });
}

// Splits the attribute at HTML white space and compares whole words with their case: "note big"
// has the class "big" but not "bi" or "Big".
bool HtmlNode::hasClass(std::string_view className) const {
  const std::string* classes = attribute("class");
  if (!classes) return false;
  std::string_view rest = *classes;
  while (!rest.empty()) {
    std::size_t start = 0;
    while (start < rest.size() && isHtmlSpace(rest[start])) ++start;
    std::size_t end = start;
    while (end < rest.size() && !isHtmlSpace(rest[end])) ++end;
    if (end > start && rest.substr(start, end - start) == className) return true;
    // `end` also covers the leading spaces, so every round shortens the text and trailing spaces
    // end the loop.
    rest.remove_prefix(end);
  }
  return false;
}

HtmlNode& HtmlNode::appendChild(std::unique_ptr<HtmlNode> child) {
  return insertChild(children_.size(), std::move(child));
}

// The child must not be null. An index past the end appends. A node that already sits in a tree
// comes here through detach(), which hands over its ownership.
HtmlNode& HtmlNode::insertChild(std::size_t index, std::unique_ptr<HtmlNode> child) {
  child->parent_ = this;
  // The reference is taken before the move and stays valid, because only the pointer to the node
  // moves into the vector.
  HtmlNode& inserted = *child;
  children_.insert(children_.begin() + static_cast<std::ptrdiff_t>(std::min(index, children_.size())),
                   std::move(child));
  return inserted;
}

std::unique_ptr<HtmlNode> HtmlNode::detach() {
  // A node without a parent is owned directly by someone else, so there is no ownership to hand
  // over.
  if (!parent_) return nullptr;
  auto& siblings = parent_->children_;
  // The search relies on insertChild keeping both directions in step: a node with a parent is in
  // that parent's list, so `it` is dereferenced without a test.
  const auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& node) { return node.get() == this; });
  std::unique_ptr<HtmlNode> self = std::move(*it);
  siblings.erase(it);
  parent_ = nullptr;
  return self;
}

// Joins the text nodes below this one in document order, with nothing between them. Comments add
// nothing, but the text of script and style elements is included.
std::string HtmlNode::textContent() const {
  std::string text;
  forEachDescendant(*this, [&](const HtmlNode& node) {
    if (node.kind() == HtmlNodeKind::Text) text += node.text();
    return true;
  });
  return text;
}

// Gives null both when nothing matches and when the selector cannot be parsed. The node stays
// owned by the tree, so the pointer is good only while that node lives.
HtmlNode* HtmlNode::querySelector(std::string_view selector) const {
  const auto parsed = parseSelector(selector);
  if (!parsed) return nullptr;
  HtmlNode* found = nullptr;
  forEachDescendant(*this, [&](const HtmlNode& node) {
    if (matches(node, *parsed)) found = const_cast<HtmlNode*>(&node);
    return found == nullptr;
  });
  return found;
}

std::vector<HtmlNode*> HtmlNode::querySelectorAll(std::string_view selector) const {
  std::vector<HtmlNode*> found;
  const auto parsed = parseSelector(selector);
  if (!parsed) return found;
  forEachDescendant(*this, [&](const HtmlNode& node) {
    if (matches(node, *parsed)) found.push_back(const_cast<HtmlNode*>(&node));
    return true;
  });
  return found;
}

// ---- HtmlDocument ---------------------------------------------------------------------------------------------

HtmlDocument::HtmlDocument() : root_(std::make_unique<HtmlNode>(HtmlNodeKind::Document, std::string())) {}

HtmlDocument HtmlDocument::parse(std::string_view html) { return parseWith(html, false); }

HtmlDocument HtmlDocument::parseFragment(std::string_view html) { return parseWith(html, true); }

HtmlDocument HtmlDocument::parseWith(std::string_view html, bool fragment) {
  // `bounded` has to live until the copying is done: gumbo's nodes point into this text, and
  // elementName reads the original tags from it.
  const std::string bounded = boundHtmlNestingDepth(html, kMaxHtmlNestingDepth);
  GumboOptions options = kGumboDefaultOptions;
  if (fragment) {
    // Parses as if the text stood inside a div, so that no head or body is put around it.
    options.fragment_context = GUMBO_TAG_DIV;
    options.fragment_namespace = GUMBO_NAMESPACE_HTML;
  }
  GumboOutput* output = gumbo_parse_with_options(&options, bounded.data(), bounded.size());
  HtmlDocument document;
  const GumboDocument& parsed = output->document->v.document;
  // gumbo keeps the doctype apart from the children, so it is added first to come out ahead of the
  // html element.
  if (parsed.has_doctype && !fragment) {
    document.root_->appendChild(std::make_unique<HtmlNode>(HtmlNodeKind::Doctype, parsed.name));
  }
  struct Pending {
    const GumboNode* source;
    HtmlNode* parent;
  };
  std::vector<Pending> stack;
  const auto pushChildren = [&](const GumboNode& source, HtmlNode& parent) {
    const GumboVector* children = childrenOf(source);
    if (!children) return;
    // Pushed in reverse so that siblings are popped, and so appended, in their original order.
    for (unsigned i = children->length; i > 0; --i) {
      stack.push_back({static_cast<const GumboNode*>(children->data[i - 1]), &parent});
    }
  };
  // A fragment's nodes are the children of the html element the parser puts them in.
  pushChildren(fragment ? *output->root : *output->document, *document.root_);
  while (!stack.empty()) {
    const Pending next = stack.back();
    stack.pop_back();
    std::unique_ptr<HtmlNode> copy = copyNode(*next.source);
    if (!copy) continue;
    // The reference stays valid as more siblings arrive, since nodes live on the heap and only the
    // pointers to them are moved. It becomes the parent of the children queued next.
    HtmlNode& appended = next.parent->appendChild(std::move(copy));
    pushChildren(*next.source, appended);
  }
  gumbo_destroy_output(&options, output);
  return document;
}

// The loop passes over a doctype or comments that stand before the element. In a fragment this is
// simply the first top-level element.
HtmlNode* HtmlDocument::documentElement() const {
  for (const auto& child : root_->children()) {
    if (child->isElement()) return child.get();
  }
  return nullptr;
}

HtmlNode* HtmlDocument::documentChild(std::string_view tag) const {
  HtmlNode* html = documentElement();
  if (!html) return nullptr;
  for (const auto& child : html->children()) {
    if (isHtmlElement(*child, tag)) return child.get();
  }
  return nullptr;
}

std::string HtmlDocument::serialize() const { return serializeChildren(*root_); }

std::string HtmlDocument::serializeChildren(const HtmlNode& node) {
  std::string out;
  serializeInto(out, node, false);
  return out;
}

std::string escapeHtmlAttribute(std::string_view value) {
  std::string out;
  appendEscaped(out, value, true);
  return out;
}

std::string escapeHtmlText(std::string_view text) {
  std::string out;
  appendEscaped(out, text, false);
  return out;
}

// Limits how deep elements nest by leaving out tags, not content. With a limit of 2,
// <div><div><div>x</div></div></div> loses its third start tag; the first end tag is then paired
// with the dropped one and goes too, which leaves <div><div>x</div></div>. It scans the text and
// builds no tree, so the depth is an estimate from the tags.
std::string boundHtmlNestingDepth(std::string_view html, std::size_t maxDepth) {
  std::string out;
  bool dropping = false;  // out holds the text up to `copied` once something was dropped
  std::size_t copied = 0;
  std::size_t depth = 0;
  std::size_t dropped = 0;
  std::size_t foreign = 0;  // open svg and math elements, where "/>" really closes
  const auto drop = [&](std::size_t from, std::size_t to) {
    if (!dropping) {
      out.reserve(html.size());
      dropping = true;
    }
    // Copies the kept text since the last dropped tag, then steps over this one. Calls must come
    // in rising order of position.
    out.append(html.substr(copied, from - copied));
    copied = to;
  };
  std::size_t i = 0;
  while (i < html.size()) {
    const std::size_t open = html.find('<', i);
    if (open == std::string_view::npos || open + 1 >= html.size()) break;
    const char next = html[open + 1];
    // Markup inside a comment is not counted; a comment that is never closed takes the rest of the
    // text.
    if (html.substr(open, 4) == "<!--") {
      const std::size_t close = html.find("-->", open + 4);
      i = close == std::string_view::npos ? html.size() : close + 3;
    } else if (next == '!' || next == '?') {
      const std::size_t close = html.find('>', open + 2);
      i = close == std::string_view::npos ? html.size() : close + 1;
    } else if (next == '/' && open + 2 < html.size() && isAsciiLetter(html[open + 2])) {
      const ScannedTag tag = scanTag(html, open + 2);
      if ((tag.name == "svg" || tag.name == "math") && foreign > 0) --foreign;
      if (!isOneOf(tag.name, kUncountedElements) && !isOneOf(tag.name, kVoidElements)) {
        // Dropped tags are the innermost ones open, so end tags are charged to them before they
        // lower the depth.
        if (dropped > 0) {
          --dropped;
          drop(open, tag.end);
        } else if (depth > 0) {
          --depth;
        }
      }
      i = tag.end;
    } else if (isAsciiLetter(next)) {
      const ScannedTag tag = scanTag(html, open + 1);
      i = tag.end;
      // Nothing ends a plaintext element, so all that follows is text and the scan can stop.
      if (tag.name == "plaintext") break;
      if (isOneOf(tag.name, kSkippedTextElements)) {
        const std::size_t close = findIgnoringCase(html, "</" + tag.name, i);
        // Stops at the end tag rather than after it, so that the next round reads it as an
        // ordinary tag.
        i = close == std::string_view::npos ? html.size() : close;
      } else if (!(tag.selfClosing && foreign > 0) && !isOneOf(tag.name, kUncountedElements) &&
                 !isOneOf(tag.name, kVoidElements)) {
        if ((tag.name == "svg" || tag.name == "math") && !tag.selfClosing) ++foreign;
        if (depth >= maxDepth) {
          ++dropped;
          drop(open, tag.end);
        } else {
          ++depth;
        }
      }
    } else {
      // A '<' that starts no tag, as in "a < b", is text; the scan goes on with the next
      // character.
      i = open + 1;
    }
  }
  // When nothing was dropped, `out` was never filled and the input is returned as it came.
  if (!dropping) return std::string(html);
  out.append(html.substr(copied));
  return out;
}

}  // namespace tessarel::platform
