#pragma once

// A document tree parsed from any text by the HTML5 rules (libgumbo, which builds the tree WebKit builds), that
// callers edit and serialise again. Pure and thread-safe per document: the worker pool may parse on copied text.
//
// Outside input is bounded before it reaches the parser: past kMaxHtmlNestingDepth open elements further start
// tags (and the end tags that close them) are dropped from the text, since the parser's time and memory grow with
// the square of the depth (20,000 nested divs take 3 GB). Every walk here, teardown included, is iterative.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessarel::platform {

// WebKit's own limit of the parser's tree depth.
inline constexpr std::size_t kMaxHtmlNestingDepth = 512;

enum class HtmlNodeKind { Document, Doctype, Element, Text, Comment };
enum class HtmlNamespace { Html, Svg, MathMl };

struct HtmlAttribute {
  // As serialised: lower case for HTML, the adjusted case inside SVG ("viewBox"), "xlink:href" for namespaced ones.
  std::string name;
  std::string value;
};

class HtmlNode {
 public:
  HtmlNode(HtmlNodeKind kind, std::string text);
  // An element; `name` as serialised ("div", "foreignObject").
  HtmlNode(std::string name, HtmlNamespace ns);
  ~HtmlNode();
  HtmlNode(const HtmlNode&) = delete;
  HtmlNode& operator=(const HtmlNode&) = delete;

  [[nodiscard]] HtmlNodeKind kind() const { return kind_; }
  [[nodiscard]] bool isElement() const { return kind_ == HtmlNodeKind::Element; }
  // Elements: the local name in lower case, for matching.
  [[nodiscard]] const std::string& tag() const { return tag_; }
  [[nodiscard]] const std::string& name() const { return name_; }
  [[nodiscard]] HtmlNamespace elementNamespace() const { return namespace_; }
  // Text and comments: their text; a doctype: its name.
  [[nodiscard]] const std::string& text() const { return text_; }
  void setText(std::string text) { text_ = std::move(text); }

  [[nodiscard]] const std::vector<HtmlAttribute>& attributes() const { return attributes_; }
  // Names compare in ASCII lower case. Null when absent.
  [[nodiscard]] const std::string* attribute(std::string_view name) const;
  void setAttribute(std::string name, std::string value);
  void removeAttribute(std::string_view name);
  [[nodiscard]] bool hasClass(std::string_view className) const;

  [[nodiscard]] HtmlNode* parent() const { return parent_; }
  [[nodiscard]] const std::vector<std::unique_ptr<HtmlNode>>& children() const { return children_; }
  HtmlNode& appendChild(std::unique_ptr<HtmlNode> child);
  HtmlNode& insertChild(std::size_t index, std::unique_ptr<HtmlNode> child);
  // Detaches this node from its parent and hands it over; null for a node without parent.
  std::unique_ptr<HtmlNode> detach();
  // The text of all text below, in document order.
  [[nodiscard]] std::string textContent() const;

  // The first element in document order below this node that matches a compound selector (tag, "#id", ".class",
  // "[attr]", "[attr=value]", combined without spaces, as in "section.panel[id]"); null when none matches or the
  // selector is not of that form.
  [[nodiscard]] HtmlNode* querySelector(std::string_view selector) const;
  [[nodiscard]] std::vector<HtmlNode*> querySelectorAll(std::string_view selector) const;

 private:
  HtmlNodeKind kind_;
  std::string tag_;
  std::string name_;
  HtmlNamespace namespace_ = HtmlNamespace::Html;
  std::string text_;
  std::vector<HtmlAttribute> attributes_;
  HtmlNode* parent_ = nullptr;
  std::vector<std::unique_ptr<HtmlNode>> children_;
};

class HtmlDocument {
 public:
  // Never fails: malformed input gives whatever tree the HTML5 rules build.
  [[nodiscard]] static HtmlDocument parse(std::string_view html);
  // A fragment as the content of a div: the root's children are the fragment's nodes, without html, head or body.
  [[nodiscard]] static HtmlDocument parseFragment(std::string_view html);
  // An empty document: no doctype and no elements.
  HtmlDocument();

  [[nodiscard]] HtmlNode& root() const { return *root_; }
  // The root element ("html"), or null.
  [[nodiscard]] HtmlNode* documentElement() const;
  // The html element's child of that tag ("head", "body"), or null.
  [[nodiscard]] HtmlNode* documentChild(std::string_view tag) const;

  // By the HTML fragment serialisation rules, iteratively: the doctype as "<!DOCTYPE name>", void elements without
  // end tag, text escaped except inside raw-text elements.
  [[nodiscard]] std::string serialize() const;
  // The serialisation of a node's children alone.
  [[nodiscard]] static std::string serializeChildren(const HtmlNode& node);

 private:
  [[nodiscard]] static HtmlDocument parseWith(std::string_view html, bool fragment);

  std::unique_ptr<HtmlNode> root_;
};

// An attribute value as the serialiser writes it between double quotes.
[[nodiscard]] std::string escapeHtmlAttribute(std::string_view value);
// Text as the serialiser writes it inside an element.
[[nodiscard]] std::string escapeHtmlText(std::string_view text);

// The text with start tags beyond `maxDepth` open elements dropped, with the end tags that close them (see above).
// Exposed for its tests.
[[nodiscard]] std::string boundHtmlNestingDepth(std::string_view html, std::size_t maxDepth);

}  // namespace tessarel::platform
