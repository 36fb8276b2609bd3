/*
 * Reads the XML parts of a Word archive into a flat list of blocks, with sections, pictures and
 * embedded fonts beside it. DocxDocument::parse() runs one DocxReader, which loads the lookup
 * tables (relationships, theme, styles, numbering) first and then walks the body once, since
 * paragraphs are resolved against those tables as they are met. Formatting is layered from general
 * to specific through the over() methods, where an unset optional means that a layer says nothing.
 * List counters and the size totals are shared by the whole walk, so document order matters.
 * Exceeding a bound throws FileBoundError, while a missing body or a broken embedded font throws a
 * runtime_error.
 */
#include "shared/src/services/files/docx_document.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstdlib>
#include <functional>
#include <initializer_list>
#include <map>
#include <stdexcept>
#include <string_view>

#include "shared/src/files/file_bound_error.h"
#include "shared/src/files/office_xml.h"

namespace tessarel {
namespace {

// The element's name without its namespace prefix: documents write "w:p", but any prefix may be bound.
std::string_view localName(const pugi::xml_node& node) {
  const std::string_view name = node.name();
  const std::size_t colon = name.find(':');
  return colon == std::string_view::npos ? name : name.substr(colon + 1);
}

// Looks at direct children only and answers a null node when there is none. pugixml lets a null
// node be asked for children and attributes and answers with nothing, so the callers nest these
// lookups without checking each step.
pugi::xml_node childNamed(const pugi::xml_node& node, std::string_view name) {
  for (const pugi::xml_node& child : node.children()) {
    if (child.type() == pugi::node_element && localName(child) == name) return child;
  }
  return {};
}

// A missing attribute and an empty one both give an empty view. The view points into the parsed
// document, so it must be copied to outlive the xml_document it came from.
std::string_view attributeNamed(const pugi::xml_node& node, std::string_view name) {
  for (const pugi::xml_attribute& attribute : node.attributes()) {
    std::string_view full = attribute.name();
    const std::size_t colon = full.find(':');
    if ((colon == std::string_view::npos ? full : full.substr(colon + 1)) == name) return attribute.value();
  }
  return {};
}

// The first element below `node` named `name` (any prefix), in document order, without recursion.
pugi::xml_node docxDescendant(const pugi::xml_node& node, std::string_view name) {
  pugi::xml_node current = node.first_child();
  // Goes down first, then sideways, and climbs when a node has no sibling left. Reaching `node`
  // again ends the search, which keeps it from running on into the siblings of the starting
  // element.
  while (current && current != node) {
    if (current.type() == pugi::node_element && localName(current) == name) return current;
    if (current.first_child()) {
      current = current.first_child();
      continue;
    }
    while (current != node && !current.next_sibling()) current = current.parent();
    if (current != node) current = current.next_sibling();
  }
  return {};
}

enum class DocxVisit { kInto, kOver };

// How deep content controls may nest within one story: forms nest a few; past this the document is not one to show.
constexpr std::size_t kMaxControlDepth = 64;

// Visits the elements below `root` in document order, going into an element's children only when `visit` says so.
// Without recursion: documents nest inline wrappers as deep as they like. Throws FileBoundError past
// kMaxControlDepth content controls open at once.
void walkDocx(const pugi::xml_node& root, const std::function<DocxVisit(const pugi::xml_node&)>& visit) {
  // The content controls entered and not yet left. One is counted only when the walk really goes
  // into its children, and uncounted when the climb passes it, so siblings do not add up.
  std::size_t controls = 0;
  pugi::xml_node current = root.first_child();
  while (current) {
    // The callback is asked about elements only; text and comment nodes are passed over. It runs
    // once for each element reached, before that element's children.
    const bool into = current.type() == pugi::node_element && visit(current) == DocxVisit::kInto;
    if (into && current.first_child()) {
      if (localName(current) == "sdt" && ++controls > kMaxControlDepth) {
        throw FileBoundError("The document nests content controls more than " + std::to_string(kMaxControlDepth) +
                             " deep");
      }
      current = current.first_child();
      continue;
    }
    // One climb may close several levels at once, so the control count is lowered at every parent
    // passed. The root is left out of it, as it was never counted on the way in.
    while (current != root && !current.next_sibling()) {
      current = current.parent();
      if (current != root && localName(current) == "sdt") --controls;
    }
    if (current == root) break;
    current = current.next_sibling();
  }
}

// Whether a markup-compatibility Choice needs only what this reader reads: the text boxes of shapes and groups.
bool understoodChoice(const pugi::xml_node& choice) {
  // Requires is a list of prefixes separated by spaces, and all must be known: "wps wp14" passes,
  // "wps w16" does not. A missing or empty list asks for nothing and passes, and doubled spaces
  // are skipped as empty names.
  std::string_view needs = attributeNamed(choice, "Requires");
  while (!needs.empty()) {
    const std::size_t space = needs.find(' ');
    const std::string_view prefix = needs.substr(0, space);
    if (!prefix.empty() && prefix != "wps" && prefix != "wpg" && prefix != "wp14") return false;
    needs = space == std::string_view::npos ? std::string_view() : needs.substr(space + 1);
  }
  return true;
}

// A Choice or Fallback of mc:AlternateContent other than the one branch read: the first understood Choice, else the
// Fallback. Reading both would show a frame's text twice.
bool skippedBranch(const pugi::xml_node& node) {
  // Elements that are no branch are never skipped, so a walk can ask this about whatever it meets.
  // When no Choice is understood and there is no Fallback, `chosen` stays null and each Choice is
  // skipped.
  const std::string_view name = localName(node);
  if (name != "Choice" && name != "Fallback") return false;
  pugi::xml_node chosen;
  for (const pugi::xml_node& branch : node.parent().children()) {
    if (localName(branch) == "Choice" && understoodChoice(branch)) {
      chosen = branch;
      break;
    }
  }
  if (!chosen) chosen = childNamed(node.parent(), "Fallback");
  return node != chosen;
}

// Elements whose children hold more of the same story: content controls, custom XML and compatibility branches.
bool docxWrapper(std::string_view name) {
  return name == "sdt" || name == "sdtContent" || name == "customXml" || name == "AlternateContent" ||
         name == "Choice" || name == "Fallback" || name == "smartTag";
}

// Reads the leading digits and accepts what follows them, so "12.5" gives 12. Empty text, a
// leading space or plus sign, and a value beyond int all give none, which lets the caller's
// default apply.
std::optional<int> docxInt(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || text.empty()) return std::nullopt;
  return value;
}

// A missing element, a missing attribute and an unreadable number all come out as none, so callers
// need one fallback for the three.
std::optional<int> intAttribute(const pugi::xml_node& node, std::string_view name) {
  if (!node) return std::nullopt;
  return docxInt(attributeNamed(node, name));
}

// Takes exactly six hex digits: "FF8000" becomes 0xFF8000. The word "auto" and shorter forms give
// none, so callers test for "auto" themselves where it has a meaning of its own.
std::optional<DocxRgb> docxHex(std::string_view text) {
  if (text.size() != 6) return std::nullopt;
  DocxRgb value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + 6, value, 16);
  if (error != std::errc() || end != text.data() + 6) return std::nullopt;
  return value;
}

// A toggle property (w:b, w:i, ...): on when present, unless its value says off; none when absent.
std::optional<bool> toggle(const pugi::xml_node& properties, std::string_view name) {
  // The three answers matter when layers are combined: a bare element gives true, a val of "0"
  // gives false and can switch off a style's bold, and absence gives none and leaves the style's
  // choice alone. The value "none" is there for underlines.
  const pugi::xml_node node = childNamed(properties, name);
  if (!node) return std::nullopt;
  const std::string_view value = attributeNamed(node, "val");
  return value != "0" && value != "false" && value != "none" && value != "off";
}

std::optional<DocxRgb> highlightColor(std::string_view name) {
  static const std::map<std::string_view, DocxRgb> kColors = {
      {"yellow", 0xFFFF00},    {"green", 0x00FF00},       {"cyan", 0x00FFFF},     {"magenta", 0xFF00FF},
      {"blue", 0x0000FF},      {"red", 0xFF0000},         {"darkBlue", 0x000080}, {"darkCyan", 0x008080},
      {"darkGreen", 0x008000}, {"darkMagenta", 0x800080}, {"darkRed", 0x800000},  {"darkYellow", 0x808000},
      {"darkGray", 0x808080},  {"lightGray", 0xC0C0C0},   {"black", 0x000000},    {"white", 0xFFFFFF}};
  const auto found = kColors.find(name);
  return found == kColors.end() ? std::nullopt : std::optional<DocxRgb>(found->second);
}

struct DocxTheme {
  std::string majorFont;
  std::string minorFont;
  std::map<std::string, DocxRgb, std::less<>> colors;

  // Documents refer to theme colours by one set of names and the theme part stores them under
  // another: "text1" is looked up as "dk1". Names without an alias, such as "accent1", are used as
  // they are. None when the theme does not define the colour.
  [[nodiscard]] std::optional<DocxRgb> color(std::string_view name) const {
    static const std::map<std::string_view, std::string_view> kAliases = {
        {"text1", "dk1"},       {"background1", "lt1"},
        {"text2", "dk2"},       {"background2", "lt2"},
        {"dark1", "dk1"},       {"light1", "lt1"},
        {"dark2", "dk2"},       {"light2", "lt2"},
        {"hyperlink", "hlink"}, {"followedHyperlink", "folHlink"}};
    const auto alias = kAliases.find(name);
    const auto found = colors.find(alias == kAliases.end() ? name : alias->second);
    return found == colors.end() ? std::nullopt : std::optional<DocxRgb>(found->second);
  }
};

// What one layer of formatting says about a run; an unset member leaves the layer below in force.
// The colours are optional twice: the outer level tells whether the layer speaks at all, the inner
// one is empty when it asks for no particular colour, which must still override a colour from
// below.
struct RunProps {
  std::optional<bool> bold, italic, underline, strike;
  std::optional<std::string> font;
  std::optional<int> halfPoints;
  std::optional<std::optional<DocxRgb>> color;
  std::optional<std::optional<DocxRgb>> background;

  // Lays `other` on top, member by member. Callers apply layers from the most general to the most
  // specific, because the last one that sets a member wins.
  void over(const RunProps& other) {
    if (other.bold) bold = other.bold;
    if (other.italic) italic = other.italic;
    if (other.underline) underline = other.underline;
    if (other.strike) strike = other.strike;
    if (other.font) font = other.font;
    if (other.halfPoints) halfPoints = other.halfPoints;
    if (other.color) color = other.color;
    if (other.background) background = other.background;
  }
};

// The paragraph counterpart of RunProps. A numId of "0" is a real value here: it takes a paragraph
// out of the list its style would put it in.
struct ParaProps {
  std::optional<DocxAlignment> alignment;
  std::optional<int> spaceBefore, spaceAfter, line, indentLeft, indentRight, indentFirstLine;
  std::optional<DocxLineRule> lineRule;
  std::optional<bool> pageBreakBefore;
  std::optional<std::string> numId;
  std::optional<int> level;
  std::optional<int> outline;

  // Members are merged singly, so a style's space before survives a direct setting that gives only
  // the space after.
  void over(const ParaProps& other) {
    if (other.alignment) alignment = other.alignment;
    if (other.spaceBefore) spaceBefore = other.spaceBefore;
    if (other.spaceAfter) spaceAfter = other.spaceAfter;
    if (other.line) line = other.line;
    if (other.lineRule) lineRule = other.lineRule;
    if (other.indentLeft) indentLeft = other.indentLeft;
    if (other.indentRight) indentRight = other.indentRight;
    if (other.indentFirstLine) indentFirstLine = other.indentFirstLine;
    if (other.pageBreakBefore) pageBreakBefore = other.pageBreakBefore;
    if (other.numId) numId = other.numId;
    if (other.level) level = other.level;
    if (other.outline) outline = other.outline;
  }
};

// Needs the theme already read, since theme fonts and colours are turned into plain values here
// and no reference to the theme is kept. A null node gives a layer that says nothing.
RunProps runPropsOf(const pugi::xml_node& rPr, const DocxTheme& theme) {
  RunProps props;
  if (!rPr) return props;
  props.bold = toggle(rPr, "b");
  props.italic = toggle(rPr, "i");
  props.underline = toggle(rPr, "u");
  props.strike = toggle(rPr, "strike");
  // The double strike is asked only when the single one is absent, so an explicit "off" on the
  // single one stands.
  if (!props.strike) props.strike = toggle(rPr, "dstrike");
  if (const pugi::xml_node fonts = childNamed(rPr, "rFonts")) {
    std::string_view family = attributeNamed(fonts, "ascii");
    if (family.empty()) family = attributeNamed(fonts, "hAnsi");
    std::string_view themed = attributeNamed(fonts, "asciiTheme");
    if (themed.empty()) themed = attributeNamed(fonts, "hAnsiTheme");
    // A theme reference takes precedence over a family named beside it. Only its beginning counts:
    // "majorHAnsi" and "majorAscii" both lead to the major font.
    if (themed.starts_with("major")) {
      props.font = theme.majorFont;
    } else if (themed.starts_with("minor")) {
      props.font = theme.minorFont;
    } else if (!family.empty()) {
      props.font = std::string(family);
    }
  }
  if (const std::optional<int> size = intAttribute(childNamed(rPr, "sz"), "val"); size && *size > 0) {
    // Sizes are in half-points, so 24 is 12 pt, and the bounds are 1 pt and 1638 pt. Zero and
    // negative sizes never get here and leave the inherited size in force.
    props.halfPoints = std::clamp(*size, 2, 3276);
  }
  if (const pugi::xml_node color = childNamed(rPr, "color")) {
    const std::string_view themed = attributeNamed(color, "themeColor");
    const std::string_view value = attributeNamed(color, "val");
    // A theme colour the theme does not define falls back to the plain value written beside it.
    // "auto" sets the outer optional with an empty inner one, so it cancels an inherited colour;
    // an unreadable value sets nothing.
    if (!themed.empty() && theme.color(themed)) {
      props.color = theme.color(themed);
    } else if (value == "auto") {
      props.color = std::optional<DocxRgb>();
    } else if (const std::optional<DocxRgb> rgb = docxHex(value)) {
      props.color = rgb;
    }
  }
  if (const pugi::xml_node shading = childNamed(rPr, "shd")) {
    if (const std::optional<DocxRgb> fill = docxHex(attributeNamed(shading, "fill"))) props.background = fill;
  }
  // Read after the shading so that a highlight wins when a run has both. "none" stores an empty
  // colour, which also removes a background that the shading or a lower layer has set.
  if (const pugi::xml_node highlight = childNamed(rPr, "highlight")) {
    const std::string_view value = attributeNamed(highlight, "val");
    props.background = value == "none" ? std::optional<DocxRgb>() : highlightColor(value);
  }
  return props;
}

ParaProps paraPropsOf(const pugi::xml_node& pPr) {
  ParaProps props;
  if (!pPr) return props;
  // Both the left/right and the start/end spellings are accepted. An unknown alignment sets
  // nothing, so the one from the style remains.
  const std::string_view jc = attributeNamed(childNamed(pPr, "jc"), "val");
  if (jc == "left" || jc == "start") props.alignment = DocxAlignment::kLeft;
  if (jc == "center") props.alignment = DocxAlignment::kCenter;
  if (jc == "right" || jc == "end") props.alignment = DocxAlignment::kRight;
  if (jc == "both" || jc == "distribute" || jc == "justify") props.alignment = DocxAlignment::kBoth;
  if (const pugi::xml_node spacing = childNamed(pPr, "spacing")) {
    props.spaceBefore = intAttribute(spacing, "before");
    props.spaceAfter = intAttribute(spacing, "after");
    props.line = intAttribute(spacing, "line");
    // The rule is set only together with a line value, and to kAuto when it is not named. A layer
    // that gives a new line height therefore never has it measured by the rule of a layer below.
    if (props.line) {
      const std::string_view rule = attributeNamed(spacing, "lineRule");
      props.lineRule = rule == "exact"     ? DocxLineRule::kExact
                       : rule == "atLeast" ? DocxLineRule::kAtLeast
                                           : DocxLineRule::kAuto;
    }
  }
  if (const pugi::xml_node indent = childNamed(pPr, "ind")) {
    props.indentLeft = intAttribute(indent, "left");
    if (!props.indentLeft) props.indentLeft = intAttribute(indent, "start");
    props.indentRight = intAttribute(indent, "right");
    if (!props.indentRight) props.indentRight = intAttribute(indent, "end");
    props.indentFirstLine = intAttribute(indent, "firstLine");
    // A hanging indent is kept as a negative first-line indent and wins over firstLine: hanging
    // 360 becomes -360, which starts the first line to the left of the rest.
    if (const std::optional<int> hanging = intAttribute(indent, "hanging")) props.indentFirstLine = -*hanging;
  }
  props.pageBreakBefore = toggle(pPr, "pageBreakBefore");
  props.outline = intAttribute(childNamed(pPr, "outlineLvl"), "val");
  if (const pugi::xml_node numbering = childNamed(pPr, "numPr")) {
    const pugi::xml_node id = childNamed(numbering, "numId");
    // The id may be absent while a level is given, so the two are kept apart: the id can then come
    // from the style. Numbering properties without a level mean level 0, which overrides the
    // style's level.
    if (id) props.numId = std::string(attributeNamed(id, "val"));
    props.level = intAttribute(childNamed(numbering, "ilvl"), "val");
    if (!props.level) props.level = 0;
  }
  return props;
}

// Recognises a heading by the style's id or its name, answering 0 for none. "Heading3" gives 3
// from its eighth character and "heading 2" gives 2 from its ninth; "Heading7" is past the six
// levels and gives 0. A title counts as level 1.
int headingLevelOf(std::string_view id, std::string_view name) {
  if (id == "Title" || name == "Title" || name == "title") return 1;
  if (id.size() == 8 && id.starts_with("Heading") && id[7] >= '1' && id[7] <= '6') return id[7] - '0';
  if (name.size() == 9 && (name.starts_with("heading ") || name.starts_with("Heading ")) && name[8] >= '1' &&
      name[8] <= '6') {
    return name[8] - '0';
  }
  return 0;
}

// One style as written, without what it inherits. chain() follows basedOn when the style is used,
// so a style may come before its parent in the part.
struct DocxStyle {
  std::string basedOn;
  int headingLevel = 0;
  ParaProps paragraph;
  RunProps run;
};

std::string romanOf(int value) {
  static constexpr std::array<std::pair<int, const char*>, 13> kNumerals = {{{1000, "m"},
                                                                             {900, "cm"},
                                                                             {500, "d"},
                                                                             {400, "cd"},
                                                                             {100, "c"},
                                                                             {90, "xc"},
                                                                             {50, "l"},
                                                                             {40, "xl"},
                                                                             {10, "x"},
                                                                             {9, "ix"},
                                                                             {5, "v"},
                                                                             {4, "iv"},
                                                                             {1, "i"}}};
  std::string text;
  // Keeps the numeral bounded and valid: values below 1 print as "i", those above 3999 as 3999
  // does.
  value = std::clamp(value, 1, 3999);
  // The amounts fall and include the subtractive pairs, so taking the largest that fits is enough:
  // 1994 gives m, cm, xc and iv, together "mcmxciv".
  for (const auto& [amount, numeral] : kNumerals) {
    while (value >= amount) {
      text += numeral;
      value -= amount;
    }
  }
  return text;
}

std::string letterOf(int value) {
  // The bounds keep the remainder in range and the label to thirty letters, since 780 is 30 times
  // 26. For 28 the length is 27 / 26 + 1 = 2 and the letter is 'a' + 1, so "bb".
  value = std::clamp(value, 1, 780);
  // Word repeats the letter past z: aa, bb, ...
  return std::string(static_cast<std::size_t>((value - 1) / 26 + 1), static_cast<char>('a' + (value - 1) % 26));
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  return text;
}

// One level of a list definition. Its paragraph properties lie between the style's and the
// paragraph's own when paragraph() combines them.
struct DocxLevel {
  int start = 1;
  std::string format = "decimal";
  std::string text;
  ParaProps paragraph;
};

// A format that is not handled here is written in decimal digits, so the item still gets a number.
// "none" gives an empty string, leaving just the fixed text of the label's pattern.
std::string formatCounter(const DocxLevel& level, int value) {
  if (level.format == "lowerLetter") return letterOf(value);
  if (level.format == "upperLetter") return upper(letterOf(value));
  if (level.format == "lowerRoman") return romanOf(value);
  if (level.format == "upperRoman") return upper(romanOf(value));
  if (level.format == "none") return {};
  return std::to_string(value);
}

// Matches the placeholders %1 to %9 in a label pattern. Level and counter vectors have this fixed
// size, so label() can index them with any placeholder digit.
constexpr std::size_t kDocxLevels = 9;

// Good for one document: read() moves the result out, and the counters and totals are not reset.
// The nodes passed between its methods are handles into an xml_document held by the caller, and
// what goes into the result is copied from them.
class DocxReader {
 public:
  explicit DocxReader(std::span<const std::uint8_t> bytes) : archive_(bytes) {}

  // The order of the calls matters. Relationships are needed by pictures and section headers, the
  // theme by the styles, and styles and numbering by each paragraph, so the body comes last.
  DocxDocument read() {
    pugi::xml_document xml;
    if (!archive_.parse("word/document.xml", xml)) {
      throw std::runtime_error("Not a Word document: the archive has no word/document.xml");
    }
    const pugi::xml_node body = childNamed(childNamed(xml, "document"), "body");
    if (!body) throw std::runtime_error("Not a Word document: word/document.xml has no body");
    relationships("word/_rels/document.xml.rels", documentTargets_);
    readTheme();
    readStyles();
    readNumbering();
    readSettings();
    readFonts();
    blocks(body, 0, true);
    // Blocks after the last section's end, or a body without sections, still need one: a null node
    // gives a section with the default page. A body that ends with its section properties has
    // already closed at the last block, and nothing is added.
    if (document_.sections.empty() || document_.sections.back().endBlock != document_.blocks.size()) {
      endSection({});
    }
    return std::move(document_);
  }

 private:
  // The paragraphs and tables of the body or a text frame as blocks, each frame's after its anchor's paragraph. Only
  // the body's paragraphs end sections.
  void blocks(const pugi::xml_node& story, int depth, bool body) {
    walkDocx(story, [&](const pugi::xml_node& child) {
      const std::string_view name = localName(child);
      if (name == "p") {
        // Counted before the paragraph is read, so a document over the limit is refused without
        // building one more block.
        block();
        std::vector<pugi::xml_node> frames;
        document_.blocks.emplace_back(paragraph(child, frames));
        // The frames' blocks are added before the section is closed below, so that text anchored
        // in a section's last paragraph still falls within that section.
        for (const pugi::xml_node& frame : frames) blocks(frame, framed(depth), false);
        const pugi::xml_node section = childNamed(childNamed(child, "pPr"), "sectPr");
        if (body && section) endSection(section);
      } else if (name == "tbl") {
        block();
        document_.blocks.emplace_back(table(child, depth));
      } else if (name == "sectPr" && body && child.parent() == story) {
        endSection(child);
      } else if (docxWrapper(name) && !skippedBranch(child)) {
        return DocxVisit::kInto;
      }
      return DocxVisit::kOver;
    });
  }

  // The paragraphs of a cell, header or footer in reading order, those of tables inside and of frames included.
  void paragraphs(const pugi::xml_node& story, int depth, std::vector<DocxParagraph>& into) {
    walkDocx(story, [&](const pugi::xml_node& child) {
      const std::string_view name = localName(child);
      if (name == "p") {
        std::vector<pugi::xml_node> frames;
        into.push_back(paragraph(child, frames));
        for (const pugi::xml_node& frame : frames) paragraphs(frame, framed(depth), into);
      } else if (name == "tbl" || name == "tr" || name == "tc" || (docxWrapper(name) && !skippedBranch(child))) {
        return DocxVisit::kInto;
      }
      return DocxVisit::kOver;
    });
  }

  // Frames hold paragraphs that may anchor frames again: a bound on that nesting bounds the recursion.
  static int framed(int depth) {
    // The body, a header and a footer start at 0 and each frame adds one, so sixteen nested frames
    // are read and a seventeenth throws.
    if (depth >= kMaxFrameDepth) {
      throw FileBoundError("The document nests text frames more than " + std::to_string(kMaxFrameDepth) + " deep");
    }
    return depth + 1;
  }

  static constexpr int kMaxFrameDepth = 16;

  // The total runs over body, cells, headers and footers, in bytes of run text as append() passes
  // them. A header used by several sections is read for each of them and counted each time.
  void count(std::size_t added) {
    characters_ += added;
    if (characters_ > DocxDocument::kMaxCharacters) {
      throw FileBoundError("The document has more than " + std::to_string(DocxDocument::kMaxCharacters) +
                           " characters");
    }
  }

  void block() {
    if (++blocks_ > DocxDocument::kMaxBlocks) {
      throw FileBoundError("The document has more than " + std::to_string(DocxDocument::kMaxBlocks) + " blocks");
    }
  }

  // Counts the cells that table() lays out, over all tables together. Cells of a table inside a
  // cell are not counted, as paragraphs() flattens them.
  void cell() {
    if (++cells_ > DocxDocument::kMaxCells) {
      throw FileBoundError("The document's tables have more than " + std::to_string(DocxDocument::kMaxCells) +
                           " cells");
    }
  }

  // A relationship target as an archive path: relative to word/, or from the root with a leading "/". Targets that
  // climb out are dropped.
  void relationships(std::string_view part, std::map<std::string, std::string, std::less<>>& targets) {
    pugi::xml_document xml;
    // A missing relationships part leaves the map as it was; references are then simply not found.
    if (!archive_.parse(part, xml)) return;
    for (const pugi::xml_node& relationship : childNamed(xml, "Relationships").children()) {
      if (localName(relationship) != "Relationship") continue;
      // An external target lies outside the archive, so there is no part to read for it.
      if (attributeNamed(relationship, "TargetMode") == "External") continue;
      std::string_view target = attributeNamed(relationship, "Target");
      if (target.find("..") != std::string_view::npos) continue;
      // "media/image1.png" is stored as "word/media/image1.png" and "/word/media/image1.png" as
      // the same path without its slash. When an id occurs twice the later target wins.
      targets[std::string(attributeNamed(relationship, "Id"))] =
          target.starts_with('/') ? std::string(target.substr(1)) : "word/" + std::string(target);
    }
  }

  void readTheme() {
    pugi::xml_document xml;
    if (!archive_.parse("word/theme/theme1.xml", xml)) return;
    const pugi::xml_node elements = childNamed(childNamed(xml, "theme"), "themeElements");
    const pugi::xml_node fonts = childNamed(elements, "fontScheme");
    theme_.majorFont = attributeNamed(childNamed(childNamed(fonts, "majorFont"), "latin"), "typeface");
    theme_.minorFont = attributeNamed(childNamed(childNamed(fonts, "minorFont"), "latin"), "typeface");
    for (const pugi::xml_node& color : childNamed(elements, "clrScheme").children()) {
      // A theme colour is either a plain value or a system colour. For the latter the value last
      // computed by the writer is taken, so the result does not depend on the machine reading it.
      // A colour with neither is left out and color() answers none for it.
      std::optional<DocxRgb> rgb = docxHex(attributeNamed(childNamed(color, "srgbClr"), "val"));
      if (!rgb) rgb = docxHex(attributeNamed(childNamed(color, "sysClr"), "lastClr"));
      if (rgb) theme_.colors[std::string(localName(color))] = *rgb;
    }
  }

  void readStyles() {
    pugi::xml_document xml;
    if (!archive_.parse("word/styles.xml", xml)) return;
    const pugi::xml_node root = childNamed(xml, "styles");
    const pugi::xml_node defaults = childNamed(root, "docDefaults");
    // The defaults sit under the whole style chain: paragraph() starts from them before it applies
    // a style.
    defaultRun_ = runPropsOf(childNamed(childNamed(defaults, "rPrDefault"), "rPr"), theme_);
    defaultParagraph_ = paraPropsOf(childNamed(childNamed(defaults, "pPrDefault"), "pPr"));
    for (const pugi::xml_node& node : root.children()) {
      if (localName(node) != "style") continue;
      const std::string id(attributeNamed(node, "styleId"));
      DocxStyle style;
      style.basedOn = attributeNamed(childNamed(node, "basedOn"), "val");
      style.headingLevel = headingLevelOf(id, attributeNamed(childNamed(node, "name"), "val"));
      style.paragraph = paraPropsOf(childNamed(node, "pPr"));
      style.run = runPropsOf(childNamed(node, "rPr"), theme_);
      const std::string_view type = attributeNamed(node, "type");
      const std::string_view isDefault = attributeNamed(node, "default");
      // Used for paragraphs that name no style. Character and table styles may be marked default
      // as well, hence the test of the type.
      if (type == "paragraph" && (isDefault == "1" || isDefault == "true")) defaultStyle_ = id;
      styles_[id] = std::move(style);
    }
  }

  // The style's chain from its root to itself; a cycle or a missing parent ends it.
  std::vector<const DocxStyle*> chain(std::string_view id) const {
    std::vector<const DocxStyle*> styles;
    // The limit of 32 steps is what ends a cycle, as styles are not checked for having been seen.
    // In a longer chain the styles nearest the requested one are kept. An empty id gives an empty
    // chain.
    for (int depth = 0; depth < 32 && !id.empty(); ++depth) {
      const auto found = styles_.find(id);
      if (found == styles_.end()) break;
      // Pointers into styles_ stay valid because the map is not changed once readStyles() has
      // finished.
      styles.push_back(&found->second);
      id = found->second.basedOn;
    }
    // Collected from the style up to its root and then turned round, so that callers can apply the
    // styles in order and let the derived one win over its parent.
    std::reverse(styles.begin(), styles.end());
    return styles;
  }

  void readNumbering() {
    pugi::xml_document xml;
    if (!archive_.parse("word/numbering.xml", xml)) return;
    const pugi::xml_node root = childNamed(xml, "numbering");
    // Paragraphs name a numbering instance, and the instance names an abstract definition.
    // Definitions are gathered in a first pass and instances resolved in a second, so their order
    // in the part does not matter.
    std::map<std::string, std::vector<DocxLevel>, std::less<>> abstracts;
    for (const pugi::xml_node& node : root.children()) {
      if (localName(node) != "abstractNum") continue;
      // All nine levels exist with their defaults even when the part defines fewer, so a later
      // index by level is always in range. Definitions with an index outside 0 to 8 are ignored.
      std::vector<DocxLevel> levels(kDocxLevels);
      for (const pugi::xml_node& lvl : node.children()) {
        if (localName(lvl) != "lvl") continue;
        const std::optional<int> index = intAttribute(lvl, "ilvl");
        if (!index || *index < 0 || *index >= static_cast<int>(kDocxLevels)) continue;
        DocxLevel& level = levels[static_cast<std::size_t>(*index)];
        level.start = intAttribute(childNamed(lvl, "start"), "val").value_or(1);
        if (const pugi::xml_node format = childNamed(lvl, "numFmt")) level.format = attributeNamed(format, "val");
        level.text = attributeNamed(childNamed(lvl, "lvlText"), "val");
        level.paragraph = paraPropsOf(childNamed(lvl, "pPr"));
      }
      abstracts[std::string(attributeNamed(node, "abstractNumId"))] = std::move(levels);
    }
    for (const pugi::xml_node& node : root.children()) {
      if (localName(node) != "num") continue;
      const auto found = abstracts.find(attributeNamed(childNamed(node, "abstractNumId"), "val"));
      // Each instance gets its own copy of the levels. One whose definition is missing is left
      // out; its paragraphs are then list items without a label.
      if (found != abstracts.end()) lists_[std::string(attributeNamed(node, "numId"))] = found->second;
    }
  }

  void readSettings() {
    pugi::xml_document xml;
    if (!archive_.parse("word/settings.xml", xml)) return;
    const std::optional<int> tab = intAttribute(childNamed(childNamed(xml, "settings"), "defaultTabStop"), "val");
    // Zero and negative distances are ignored and the document's default stays.
    if (tab && *tab > 0) document_.defaultTabStop = *tab;
  }

  void readFonts() {
    pugi::xml_document xml;
    if (!archive_.parse("word/fontTable.xml", xml)) return;
    std::map<std::string, std::string, std::less<>> targets;
    // Font files are named by the font table's own relationships, so they are kept in a separate
    // map: the same id may mean another part in the document's relationships.
    relationships("word/_rels/fontTable.xml.rels", targets);
    // Maps each embedding element to its bold and italic flags, in that order.
    static constexpr std::array<std::pair<std::string_view, std::pair<bool, bool>>, 4> kFaces = {
        {{"embedRegular", {false, false}},
         {"embedBold", {true, false}},
         {"embedItalic", {false, true}},
         {"embedBoldItalic", {true, true}}}};
    for (const pugi::xml_node& font : childNamed(xml, "fonts").children()) {
      if (localName(font) != "font") continue;
      for (const pugi::xml_node& embed : font.children()) {
        const auto kind = std::find_if(kFaces.begin(), kFaces.end(),
                                       [&](const auto& known) { return known.first == localName(embed); });
        if (kind == kFaces.end()) continue;
        const auto& face = kind->second;
        // Checked before the part is read, so no bytes are loaded for a font beyond the limit.
        if (document_.fonts.size() >= DocxDocument::kMaxFonts) {
          throw FileBoundError("The document embeds more than " + std::to_string(DocxDocument::kMaxFonts) + " fonts");
        }
        const std::string family(attributeNamed(font, "name"));
        const auto target = targets.find(attributeNamed(embed, "id"));
        // An embedded font that cannot be found stops the whole reading, unlike a picture, which
        // drawing() keeps without its bytes.
        if (target == targets.end()) throw std::runtime_error("The embedded font " + family + " has no part");
        std::optional<std::vector<std::uint8_t>> bytes = archive_.read(target->second, DocxDocument::kMaxFontBytes);
        if (!bytes) throw std::runtime_error("The embedded font " + family + " is missing: " + target->second);
        // Without a key the bytes are taken as they stand.
        if (const std::string_view key = attributeNamed(embed, "fontKey"); !key.empty()) {
          DocxDocument::deobfuscateFont(*bytes, key);
        }
        document_.fonts.push_back({family, face.first, face.second, std::move(*bytes)});
      }
    }
  }

  void endSection(const pugi::xml_node& node) {
    DocxSection section;
    if (const pugi::xml_node size = childNamed(node, "pgSz")) {
      // Page sizes are in twentieths of a point, 1440 to the inch, so a side is held between 1 and
      // 22 inches. A missing size keeps the section's default.
      section.pageWidth = std::clamp(intAttribute(size, "w").value_or(section.pageWidth), 1440, 31680);
      section.pageHeight = std::clamp(intAttribute(size, "h").value_or(section.pageHeight), 1440, 31680);
    }
    if (const pugi::xml_node margins = childNamed(node, "pgMar")) {
      const auto margin = [&](std::string_view name, int fallback) {
        // A margin may be written as a negative number, and its size is what counts here: -1440
        // becomes 1440. The upper bound of 7200 is 5 inches.
        return std::clamp(std::abs(intAttribute(margins, name).value_or(fallback)), 0, 7200);
      };
      section.marginTop = margin("top", section.marginTop);
      section.marginRight = margin("right", section.marginRight);
      section.marginBottom = margin("bottom", section.marginBottom);
      section.marginLeft = margin("left", section.marginLeft);
    }
    for (const pugi::xml_node& child : node.children()) {
      const std::string_view name = localName(child);
      // Only the default header and footer are read; those for first or even pages are passed
      // over.
      if ((name != "headerReference" && name != "footerReference") || attributeNamed(child, "type") != "default") {
        continue;
      }
      const auto target = documentTargets_.find(attributeNamed(child, "id"));
      if (target == documentTargets_.end()) continue;
      pugi::xml_document part;
      if (!archive_.parse(target->second, part)) continue;
      paragraphs(part.document_element(), 0, name == "headerReference" ? section.header : section.footer);
    }
    // The number of blocks so far, so it is one past the section's last block. Sections ending at
    // 5 and 8 hold blocks 0 to 4 and 5 to 7.
    section.endBlock = document_.blocks.size();
    document_.sections.push_back(std::move(section));
  }

  // The paragraph's runs; the text frames its runs anchor go to `frames`.
  DocxParagraph paragraph(const pugi::xml_node& node, std::vector<pugi::xml_node>& frames) {
    DocxParagraph paragraph;
    const pugi::xml_node properties = childNamed(node, "pPr");
    std::string_view styleId = attributeNamed(childNamed(properties, "pStyle"), "val");
    if (styleId.empty()) styleId = defaultStyle_;
    // Properties are layered in the order document defaults, style chain, list level, direct
    // formatting. The later layer wins, so moving a step changes how paragraphs look.
    ParaProps props = defaultParagraph_;
    RunProps runBase = defaultRun_;
    // Judged from the id first, so a heading is recognised even when the styles part does not
    // define its style.
    paragraph.headingLevel = headingLevelOf(styleId, {});
    for (const DocxStyle* style : chain(styleId)) {
      props.over(style->paragraph);
      runBase.over(style->run);
      // A style that is no heading itself keeps the level of the one it is based on; otherwise the
      // most derived heading in the chain decides.
      if (style->headingLevel > 0) paragraph.headingLevel = style->headingLevel;
    }
    const ParaProps direct = paraPropsOf(properties);
    // An outline level, the style's or direct, makes a heading whatever the style is called; 9 is body text.
    if (const std::optional<int> outline = direct.outline ? direct.outline : props.outline) {
      // Outline levels count from 0: level 0 becomes heading 1 and level 5 heading 6. Values from
      // 6 up make plain text, even for a style named as a heading.
      paragraph.headingLevel = *outline >= 0 && *outline < 6 ? *outline + 1 : 0;
    }
    // A separate merge only to find the list: the id may come from the style and the level from
    // the paragraph. It cannot serve as the final result, because the list level's properties have
    // to go beneath the direct ones.
    ParaProps numbering = props;
    numbering.over(direct);
    if (numbering.numId && numbering.numId != "0") {
      paragraph.listItem = true;
      const auto list = lists_.find(*numbering.numId);
      // Held to 0 to 8, since it indexes the nine levels directly.
      const auto level = static_cast<std::size_t>(std::clamp(numbering.level.value_or(0), 0, 8));
      if (list != lists_.end()) {
        props.over(list->second[level].paragraph);
        // Advances the list's counters, so it must run exactly once for each numbered paragraph,
        // in document order.
        paragraph.listLabel = label(*numbering.numId, list->second, level);
      }
    } else if (childNamed(properties, "numPr")) {
      // Reached when no usable list id was found: "0" takes the paragraph out of a list, while
      // numbering without any id still makes an unlabelled item.
      paragraph.listItem = numbering.numId != "0";
    }
    // Direct formatting goes on last, so an indent set on the paragraph itself beats the one of
    // its list level.
    props.over(direct);
    DocxParagraphFormat& format = paragraph.format;
    format.alignment = props.alignment.value_or(DocxAlignment::kLeft);
    format.spaceBefore = std::max(0, props.spaceBefore.value_or(0));
    format.spaceAfter = std::max(0, props.spaceAfter.value_or(0));
    // With the automatic rule 240 is single spacing, so 360 is one and a half lines. The lower
    // bound keeps the line height from being zero or negative.
    format.line = std::clamp(props.line.value_or(240), 1, 31680);
    format.lineRule = props.lineRule.value_or(DocxLineRule::kAuto);
    format.indentLeft = props.indentLeft.value_or(0);
    format.indentRight = props.indentRight.value_or(0);
    format.indentFirstLine = props.indentFirstLine.value_or(0);
    format.pageBreakBefore = props.pageBreakBefore.value_or(false);
    // Runs directly in the paragraph and inside hyperlinks, insertions, smart tags and content controls, in document
    // order; a run's own children (a frame's paragraphs) are the run's to read.
    walkDocx(node, [&](const pugi::xml_node& child) {
      const std::string_view name = localName(child);
      if (name == "r") {
        run(child, runBase, paragraph, frames);
        return DocxVisit::kOver;
      }
      // Text deleted or moved away under change tracking is left out, as are property elements.
      // Everything else is entered, so runs are found inside wrappers not named here, such as
      // hyperlinks and insertions.
      const bool skipped = name == "pPr" || name == "rPr" || name == "del" || name == "moveFrom" || name == "sdtPr" ||
                           name == "sdtEndPr" || skippedBranch(child);
      return skipped ? DocxVisit::kOver : DocxVisit::kInto;
    });
    return paragraph;
  }

  // Advances the list's counter for `level` and returns the label. With patterns "%1." and "%1.%2"
  // starting at 1, items on levels 0, 1, 1, 0, 1 give "1.", "1.1", "1.2", "2." and "2.1".
  std::string label(const std::string& numId, const std::vector<DocxLevel>& levels, std::size_t level) {
    std::vector<int>& counters = counters_[numId];
    counters.resize(kDocxLevels, 0);
    // A counter of 0 stands for a level not yet used under its current parent, which begins at its
    // start value. Bulleted levels are counted in the same way.
    counters[level] = counters[level] == 0 ? levels[level].start : counters[level] + 1;
    // Deeper levels begin anew after an item on this one, which is why the second "%1.%2" list in
    // the example starts at 2.1.
    std::fill(counters.begin() + static_cast<std::ptrdiff_t>(level) + 1, counters.end(), 0);
    if (levels[level].format == "bullet") return levels[level].text.empty() ? "\u2022" : levels[level].text;
    const std::string& pattern = levels[level].text;
    std::string text;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
      // "%2" stands for the counter at index 1. A percent sign without a digit from 1 to 9 after
      // it is copied as plain text.
      if (pattern[i] == '%' && i + 1 < pattern.size() && pattern[i + 1] >= '1' && pattern[i + 1] <= '9') {
        const auto of = static_cast<std::size_t>(pattern[i + 1] - '1');
        // Each placeholder is written in the format of the level it names, not that of the current
        // one. A level skipped so far shows its start value, and its counter stays unused.
        text += formatCounter(levels[of], counters[of] == 0 ? levels[of].start : counters[of]);
        ++i;
      } else {
        text += pattern[i];
      }
    }
    return text;
  }

  void run(const pugi::xml_node& node, const RunProps& base, DocxParagraph& paragraph,
           std::vector<pugi::xml_node>& frames) {
    const pugi::xml_node properties = childNamed(node, "rPr");
    RunProps props = base;
    // The character style lies over the paragraph's run properties and under the run's own.
    // Without one the chain is empty and the base stays as it is.
    for (const DocxStyle* style : chain(attributeNamed(childNamed(properties, "rStyle"), "val"))) {
      props.over(style->run);
    }
    props.over(runPropsOf(properties, theme_));
    DocxRun run;
    run.bold = props.bold.value_or(false);
    run.italic = props.italic.value_or(false);
    run.underline = props.underline.value_or(false);
    run.strike = props.strike.value_or(false);
    run.font = props.font.value_or("");
    // 22 half-points are 11 pt, used when neither the defaults, a style nor the run gives a size.
    run.halfPoints = props.halfPoints.value_or(22);
    // Here the two levels of the optional fold into one: "nothing said" and "explicitly automatic"
    // both end as no colour.
    run.color = props.color.value_or(std::nullopt);
    run.background = props.background.value_or(std::nullopt);
    walkDocx(node, [&](const pugi::xml_node& child) {
      const std::string_view name = localName(child);
      if (name == "t") {
        run.text += OfficeXml::textContent(child);
      } else if (name == "tab") {
        run.text += '\t';
      } else if (name == "br" || name == "cr") {
        // A page break becomes a form feed; the other breaks become a newline, so the kind of
        // break survives within the text.
        run.text += attributeNamed(child, "type") == "page" ? '\f' : '\n';
      } else if ((name == "drawing" || name == "pict") && framesIn(child, frames)) {
        // A shape holding a text box: its paragraphs follow the anchor's, the shape itself is not drawn.
      } else if (name == "drawing") {
        // A picture splits the run. The text before it is added first, then `run` is refilled from
        // the empty copy so that later text keeps the same look. That refill comes before the
        // picture index is set, or the remaining text would be marked as a picture.
        DocxRun picture = run;
        picture.text.clear();
        append(paragraph, std::move(run));
        run = picture;
        picture.picture = drawing(child);
        // A drawing without a size yields -1 and leaves no run of its own.
        if (picture.picture >= 0) paragraph.runs.push_back(std::move(picture));
      } else if (name == "AlternateContent" || ((name == "Choice" || name == "Fallback") && !skippedBranch(child))) {
        // Inside the branch that is read, its drawings or text are handled by the same callback.
        return DocxVisit::kInto;
      }
      return DocxVisit::kOver;
    });
    // Adds the text gathered since the last picture, or the whole text of a run that has none.
    append(paragraph, std::move(run));
  }

  // Adds the text boxes of a shape (its read branch only, without those inside them) to `frames`.
  static bool framesIn(const pugi::xml_node& shape, std::vector<pugi::xml_node>& frames) {
    const std::size_t before = frames.size();
    walkDocx(shape, [&](const pugi::xml_node& child) {
      if (localName(child) == "txbxContent") {
        frames.push_back(child);
        // Text boxes inside this one are not collected here: they are found when the frame's own
        // paragraphs are read, one level deeper, where framed() bounds them.
        return DocxVisit::kOver;
      }
      return skippedBranch(child) ? DocxVisit::kOver : DocxVisit::kInto;
    });
    // Tells whether this shape added any; `frames` may already hold those of earlier runs in the
    // paragraph.
    return frames.size() > before;
  }

  void append(DocxParagraph& paragraph, DocxRun&& run) {
    // Runs without text vanish, so a run holding only a picture or a frame leaves no empty piece
    // behind.
    if (run.text.empty()) return;
    count(run.text.size());
    // Writers often split a sentence into many runs of equal look; joining them keeps the list
    // short. The characters are counted before this, so joined text counts too.
    if (!paragraph.runs.empty() && paragraph.runs.back().sameLook(run)) {
      paragraph.runs.back().text += run.text;
      return;
    }
    paragraph.runs.push_back(std::move(run));
  }

  // Stores the drawing's picture and returns its index in the document's list, or -1 when no
  // extent gives its size.
  int drawing(const pugi::xml_node& node) {
    const pugi::xml_node extent = docxDescendant(node, "extent");
    if (!extent) return -1;
    DocxPicture picture;
    const auto emu = [&](std::string_view name) {
      std::int64_t value = 0;
      const std::string_view text = attributeNamed(extent, name);
      (void)std::from_chars(text.data(), text.data() + text.size(), value);
      // At most 22 inches a side: what a page holds.
      return std::clamp<std::int64_t>(value, 0, 22LL * 914400);
    };
    picture.widthEmu = emu("cx");
    picture.heightEmu = emu("cy");
    const auto target = documentTargets_.find(attributeNamed(docxDescendant(node, "blip"), "embed"));
    // When the target is unknown, cannot be read or is of another format, the picture is still
    // stored with its size, so that its place in the text can be kept.
    if (target != documentTargets_.end()) {
      std::optional<std::vector<std::uint8_t>> bytes = archive_.read(target->second, DocxDocument::kMaxPictureBytes);
      const auto starts = [&](std::initializer_list<std::uint8_t> magic) {
        return bytes && bytes->size() >= magic.size() && std::equal(magic.begin(), magic.end(), bytes->begin());
      };
      // The format is judged by the first bytes and not by the file name; only PNG and JPEG data
      // is kept.
      if (starts({0x89, 'P', 'N', 'G'}) || starts({0xFF, 0xD8, 0xFF})) picture.bytes = std::move(*bytes);
    }
    document_.pictures.push_back(std::move(picture));
    return static_cast<int>(document_.pictures.size() - 1);
  }

  // A fill of "auto" is no six-digit colour and so gives none.
  static std::optional<DocxRgb> fillOf(const pugi::xml_node& properties) {
    return docxHex(attributeNamed(childNamed(properties, "shd"), "fill"));
  }

  static DocxBorders bordersOf(const pugi::xml_node& borders) {
    DocxBorders sides;
    for (const pugi::xml_node& side : borders.children()) {
      const std::string_view name = localName(side);
      // Picks the side to fill; start and end are read as left and right. Other children, such as
      // the diagonals of a cell, are skipped.
      std::optional<DocxBorder>* into = name == "top"                       ? &sides.top
                                        : name == "left" || name == "start" ? &sides.left
                                        : name == "bottom"                  ? &sides.bottom
                                        : name == "right" || name == "end"  ? &sides.right
                                        : name == "insideH"                 ? &sides.insideH
                                        : name == "insideV"                 ? &sides.insideV
                                                                            : nullptr;
      if (!into) continue;
      DocxBorder border;
      const std::string_view value = attributeNamed(side, "val");
      // "nil" and "none" still store a border, just one without a style being set. That keeps a
      // side switched off on purpose apart from a side not mentioned, which stays empty.
      if (!value.empty() && value != "nil" && value != "none") {
        border.style = std::string(value);
        // Writers keep w:sz between 2 and 96 eighths; a thinner one still shows as a hairline.
        border.eighths = std::clamp(intAttribute(side, "sz").value_or(4), 2, 96);
      }
      *into = std::move(border);
    }
    return sides;
  }

  // The table's rows, or its cells of a row, those inside content controls included.
  static void tableParts(const pugi::xml_node& node, std::string_view part,
                         const std::function<void(const pugi::xml_node&)>& visit) {
    walkDocx(node, [&](const pugi::xml_node& child) {
      const std::string_view name = localName(child);
      // A matched part is handed over and not entered, and tables are no wrappers, so the rows of
      // a table nested in a cell are not taken for rows of this one.
      if (name == part) {
        visit(child);
      } else if (docxWrapper(name) && !skippedBranch(child)) {
        return DocxVisit::kInto;
      }
      return DocxVisit::kOver;
    });
  }

  DocxTable table(const pugi::xml_node& node, int depth) {
    DocxTable table;
    const pugi::xml_node properties = childNamed(node, "tblPr");
    table.borders = bordersOf(childNamed(properties, "tblBorders"));
    table.shading = fillOf(properties);
    for (const pugi::xml_node& column : childNamed(node, "tblGrid").children()) {
      if (localName(column) == "gridCol")
        table.gridColumns.push_back(std::max(0, intAttribute(column, "w").value_or(0)));
    }
    tableParts(node, "tr", [&](const pugi::xml_node& row) {
      std::vector<TextCell> texts;
      std::vector<DocxTableCell> cells;
      tableParts(row, "tc", [&](const pugi::xml_node& node) {
        cell();
        DocxTableCell laid;
        const pugi::xml_node cellProperties = childNamed(node, "tcPr");
        // The number of grid columns the cell covers, held between 1 and 64 so that a wild value
        // cannot widen the table without limit.
        laid.gridSpan = std::clamp(intAttribute(childNamed(cellProperties, "gridSpan"), "val").value_or(1), 1, 64);
        if (const pugi::xml_node merge = childNamed(cellProperties, "vMerge")) {
          // A merge element without a value continues the cell above; only "restart" begins a new
          // merged cell.
          laid.verticalMerge = attributeNamed(merge, "val") == "restart" ? DocxMerge::kRestart : DocxMerge::kContinue;
        }
        laid.shading = fillOf(cellProperties);
        laid.borders = bordersOf(childNamed(cellProperties, "tcBorders"));
        paragraphs(node, depth, laid.paragraphs);
        std::string text;
        for (const DocxParagraph& paragraph : laid.paragraphs) {
          // Paragraphs are separated by a newline once there is text, so empty ones at the start
          // leave no trace: "", "a", "", "b" gives "a\n\nb".
          if (!text.empty()) text += '\n';
          text += paragraph.text();
        }
        texts.emplace_back(std::move(text));
        cells.push_back(std::move(laid));
      });
      // The plain texts and the laid-out cells are added side by side, so the same row and cell
      // index names the same cell in both lists.
      table.rows.push_back(std::move(texts));
      table.cells.push_back(std::move(cells));
    });
    return table;
  }

  OfficeXml archive_;
  DocxDocument document_;
  DocxTheme theme_;
  // Relationship ids of the main document part with their archive paths, for pictures, headers and
  // footers.
  std::map<std::string, std::string, std::less<>> documentTargets_;
  std::map<std::string, DocxStyle, std::less<>> styles_;
  std::string defaultStyle_;
  RunProps defaultRun_;
  ParaProps defaultParagraph_;
  // The levels of each numbering instance, by its id.
  std::map<std::string, std::vector<DocxLevel>, std::less<>> lists_;
  // The running counters of each instance, created on first use and kept to the end of the
  // document, so a list continues after text in between.
  std::map<std::string, std::vector<int>, std::less<>> counters_;
  std::size_t characters_ = 0;
  std::size_t blocks_ = 0;
  std::size_t cells_ = 0;
};

}  // namespace

// Pictures never count as alike, so each keeps a run of its own and no text is joined to one.
bool DocxRun::sameLook(const DocxRun& other) const {
  return picture < 0 && other.picture < 0 && bold == other.bold && italic == other.italic &&
         underline == other.underline && strike == other.strike && font == other.font &&
         halfPoints == other.halfPoints && color == other.color && background == other.background;
}

// Joins the text of the runs alone: the list label is not part of it, and pictures contribute
// nothing.
std::string DocxParagraph::text() const {
  std::string text;
  for (const DocxRun& run : runs) text += run.text;
  return text;
}

DocxDocument DocxDocument::parse(std::span<const std::uint8_t> bytes) { return DocxReader(bytes).read(); }

// Changes the bytes in place by XOR with the key. XOR undoes itself, so a second call with the
// same key would bring back the stored form.
void DocxDocument::deobfuscateFont(std::vector<std::uint8_t>& bytes, std::string_view fontKey) {
  std::string hex;
  for (const char c : fontKey) {
    if (c == '{' || c == '}' || c == '-') continue;
    hex += c;
  }
  std::array<std::uint8_t, 16> key{};
  // The length is checked before the loop, which reads two digits at positions up to 30 and relies
  // on all 32 being there.
  if (hex.size() != 32) throw std::runtime_error("The embedded font's key is no GUID: " + std::string(fontKey));
  for (std::size_t i = 0; i < 16; ++i) {
    // The key bytes are taken from the end of the written form: i = 0 reads the digits at 30 and
    // 31, i = 15 those at 0 and 1.
    const std::size_t at = 30 - 2 * i;
    const auto [end, error] = std::from_chars(hex.data() + at, hex.data() + at + 2, key[i], 16);
    if (error != std::errc() || end != hex.data() + at + 2) {
      throw std::runtime_error("The embedded font's key is no GUID: " + std::string(fontKey));
    }
  }
  // Only the first 32 bytes are changed, the sixteen key bytes being used twice; shorter data is
  // changed as far as it goes.
  for (std::size_t i = 0; i < 32 && i < bytes.size(); ++i) bytes[i] ^= key[i % 16];
}

}  // namespace tessarel
