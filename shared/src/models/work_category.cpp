/*
 * Resolves a free-text tag to one entry of a fixed category table. The token is first normalised,
 * then looked up among the slugs and after that among the aliases. Both lookups use hash indexes
 * that point into the table, which is built on first use and not changed afterwards, so the
 * pointers handed out stay valid until static objects are destroyed.
 */
#include "shared/src/models/work_category.h"

#include <unordered_map>

#include "shared/src/models/model_text.h"

namespace tessarel {

namespace {

using CategoryIndex = std::unordered_map<std::string_view, const WorkCategory*>;

// Built once on first use, from the table in order; a later alias would replace an earlier one.
const CategoryIndex& bySlug() {
  // Filling the index calls table(), so the table is complete before the index is. Statics are
  // destroyed in reverse order of completion, so the table also outlives the pointers held here.
  static const CategoryIndex index = [] {
    CategoryIndex map;
    // The loop variable must stay a reference: the address stored is that of the table's own
    // element, and a copy would leave the pointer dangling after the iteration.
    for (const auto& category : WorkCategory::table()) map[category.slug] = &category;
    return map;
  }();
  return index;
}

const CategoryIndex& byAlias() {
  static const CategoryIndex index = [] {
    CategoryIndex map;
    for (const auto& category : WorkCategory::table()) {
      // A category without aliases, such as formwork, adds nothing here and is found by its slug
      // alone.
      for (const auto alias : category.aliases) map[alias] = &category;
    }
    return map;
  }();
  return index;
}

}  // namespace

// Slugs and aliases have to be written in the form normalizeToken produces, because the lookup
// compares them exactly with a normalised token; an alias such as "Strip_Out" would never match.
// An alias should also belong to a single category, as the index keeps one category for each
// alias.
const std::vector<WorkCategory>& WorkCategory::table() {
  static const std::vector<WorkCategory> categories{
      {"preliminaries", "Preliminaries & General", "A", {"siteworks", "site-works", "p&g", "prelims"}},
      {"demolition", "Demolition & Strip-out", "A", {"demo", "strip-out", "stripout"}},
      {"asbestos-hazmat", "Asbestos & Hazardous Material", "A", {"asbestos", "hazmat"}},
      {"scaffolding", "Scaffolding & Access", "A", {"scaffold"}},
      {"temporary-works", "Temporary Works, Propping & Shoring", "A", {"propping", "shoring"}},
      {"haulage-disposal", "Haulage, Cartage & Disposal", "A", {"haulage", "cartage", "disposal"}},
      {"earthworks", "Earthworks", "B", {"earthwork"}},
      {"excavation", "Excavation & Trenching", "B", {"excavate", "trenching"}},
      {"piling", "Piling & Ground Improvement", "B", {"pile"}},
      {"retaining", "Retaining Structures", "B", {"retaining-wall"}},
      {"drainage", "Drainage & Drainlaying", "B", {"drainlaying", "drain"}},
      {"civil-external-works", "Civil & External Works", "B", {"civil-works", "external-works", "pavement"}},
      {"landscaping", "Landscaping & Fencing", "B", {"landscape", "fencing", "fence"}},
      {"concrete", "Concrete", "C", {"concreting"}},
      {"formwork", "Formwork", "C", {}},
      {"reinforcement", "Reinforcement", "C", {"rebar", "reinforcing"}},
      {"masonry", "Masonry & Blockwork", "C", {"blockwork", "brickwork", "bricklaying"}},
      {"structural-steel", "Structural Steel & Metalwork", "C", {"steelwork", "metalwork"}},
      {"carpentry", "Carpentry & Framing", "C", {"carpenter", "framing"}},
      {"roofing", "Roofing & Rainwater", "D", {"roof", "rainwater"}},
      {"cladding", "Cladding & Facade", "D", {"facade", "render"}},
      {"windows", "Windows & Glazing", "D", {"glazing", "window"}},
      {"doors", "Doors & Hardware", "D", {"door", "doorsets"}},
      {"waterproofing", "Waterproofing & Tanking", "D", {"tanking", "waterproof"}},
      {"insulation", "Insulation", "D", {"insulate"}},
      {"plumbing", "Plumbing", "E", {"plumber"}},
      {"gasfitting", "Gasfitting", "E", {"gas-fitting", "gasfitter", "gas"}},
      {"electrical", "Electrical", "E", {"electrician", "electric", "sparky"}},
      {"mechanical-hvac", "Mechanical & HVAC", "E", {"hvac", "mechanical", "ventilation"}},
      {"fire-services", "Fire Protection", "E", {"fire-protection", "fire", "sprinkler"}},
      {"security-comms", "Security, Data & Communications", "E", {"security", "comms", "data"}},
      {"lifts-conveyance", "Lifts & Conveyance", "E", {"lifts", "lift", "elevators"}},
      {"solar-renewables", "Solar & Renewables", "E", {"solar", "pv", "renewables"}},
      {"internal-finishes", "Internal Linings & Finishes", "F", {"linings", "lining"}},
      {"tiling", "Tiling", "F", {"tile", "tiler"}},
      {"flooring", "Floor Coverings", "F", {"floor-covering", "floor"}},
      {"painting", "Painting & Decorating", "F", {"painter", "decorating", "paint"}},
      {"joinery", "Joinery & Cabinetry", "F", {"cabinetry"}},
      {"internal-fixtures", "Internal Fixtures & Fittings", "F", {"fixtures", "fittings", "sanitaryware"}},
      {"cleaning", "Cleaning", "G", {"clean"}},
      {"testing-commissioning", "Testing, Commissioning & Certification", "G", {"commissioning", "testing"}},
      {"professional-services", "Professional & Consultant Services", "G", {"consultant"}},
      {"make-safe", "Make-safe & Emergency Response", "G", {"make-safe", "emergency"}},
      {"restoration", "Restoration & Remediation", "G", {"remediation", "restore"}},
  };
  return categories;
}

const WorkCategory* WorkCategory::resolve(std::string_view token) {
  const std::string normalized = normalizeToken(token);
  // Input of nothing but blanks, underscores or hyphens ends here, before any lookup.
  if (normalized.empty()) return nullptr;
  // Slugs come first, so an alias cannot hide another category's slug. " Site_Works " becomes
  // "site-works", which is no slug, and the alias index then gives preliminaries.
  if (const auto found = bySlug().find(normalized); found != bySlug().end()) return found->second;
  if (const auto found = byAlias().find(normalized); found != byAlias().end()) return found->second;
  return nullptr;
}

std::string WorkCategory::normalizeToken(std::string_view token) {
  std::string text;
  for (char c : trimText(token)) {
    // Only ASCII letters are folded, independent of the locale; characters such as the ampersand
    // pass through, which lets "P&G" match the alias "p&g".
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    // Has to run before the collapsing check below, so that mixed separators merge: in "Strip -
    // Out" the blank, hyphen and blank become one "-", giving "strip-out".
    if (c == '_' || c == ' ') c = '-';
    // Collapsing as we go gives the same result as replacing "--" until none is left.
    if (c == '-' && !text.empty() && text.back() == '-') continue;
    text.push_back(c);
  }
  // Trimming took off blanks but not underscores or hyphens, so a "-" may still stand at either
  // end: "_roof_" is "-roof-" at this point and leaves as "roof".
  const auto first = text.find_first_not_of('-');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of('-') - first + 1);
}

}  // namespace tessarel
