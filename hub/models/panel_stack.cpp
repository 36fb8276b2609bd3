/*
 * Turns the open panels into query keys of a location and back, and copies, compares and hashes
 * them. Reading hands each token to the parser of its own layer, and writing stores the tokens
 * under the same three keys. Equality and hash both build on the single requests, with an absent
 * one allowed.
 */
#include "hub/models/panel_stack.h"

#include <string>
#include <utility>

namespace cadix {
namespace {

// Mixing in the shifted seed makes order count: the same inspectors in another order compare
// unequal and will generally hash apart too.
std::size_t combinedHash(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

std::size_t hashOf(const PanelRequestPtr& request) { return request ? request->hash() : 0; }

PanelRequestPtr requestUnder(const CadixLocation& location, const char* key,
                             PanelRequestPtr (*parse)(std::string_view)) {
  const std::optional<std::string> token = location.queryValue(key);
  return token && !token->empty() ? parse(*token) : nullptr;
}

void writeKey(CadixLocation& location, const std::string& key, const std::string& value) {
  if (value.empty()) {
    location.removeQueryValue(key);
  } else {
    location.setQueryValue(key, value);
  }
}

}  // namespace

std::size_t PanelStack::hash() const {
  std::size_t inspectors = 0;
  for (const PanelRequestPtr& request : inspector) inspectors = combinedHash(inspectors, hashOf(request));
  return combinedHash(combinedHash(hashOf(context), inspectors), hashOf(sheet));
}

PanelStack PanelStack::copyWith(const Changes& changes) const {
  PanelStack next = *this;
  // An empty function leaves the layer as it is, while one returning null clears it. An engaged
  // but empty inspector vector clears the inspectors.
  if (changes.context) next.context = changes.context();
  if (changes.inspector) next.inspector = *changes.inspector;
  if (changes.sheet) next.sheet = changes.sheet();
  return next;
}

PanelStack PanelStack::fromQuery(const CadixLocation& location) {
  PanelStack stack;
  stack.context = requestUnder(location, "pane", &PanelRequest::contextFromToken);
  stack.sheet = requestUnder(location, "sheet", &PanelRequest::sheetFromToken);
  std::string_view rest;
  const std::optional<std::string> inspect = location.queryValue("inspect");
  if (inspect) rest = *inspect;
  // The view points into inspect, which has to outlive the loop. "a,,b" gives "a", an empty piece
  // that is skipped, then "b".
  while (!rest.empty()) {
    const std::size_t comma = rest.find(',');
    const std::string_view piece = rest.substr(0, comma);
    if (!piece.empty()) {
      if (PanelRequestPtr request = PanelRequest::inspectorFromToken(piece)) stack.inspector.push_back(request);
    }
    // Has to precede the removal: npos + 1 wraps to 0, so nothing would be cut off and the loop
    // would not end.
    if (comma == std::string_view::npos) break;
    rest.remove_prefix(comma + 1);
  }
  return stack;
}

CadixLocation PanelStack::writtenInto(CadixLocation location) const {
  std::string inspect;
  // Entries are dereferenced unchecked, so the list must hold no null, unlike context and sheet.
  for (const PanelRequestPtr& request : inspector) inspect += (inspect.empty() ? "" : ",") + request->urlToken();
  writeKey(location, "pane", context ? context->urlToken() : std::string());
  writeKey(location, "inspect", inspect);
  writeKey(location, "sheet", sheet ? sheet->urlToken() : std::string());
  return location;
}

bool operator==(const PanelStack& a, const PanelStack& b) {
  if (!samePanelRequest(a.context, b.context) || !samePanelRequest(a.sheet, b.sheet)) return false;
  if (a.inspector.size() != b.inspector.size()) return false;
  for (std::size_t i = 0; i < a.inspector.size(); ++i) {
    if (!samePanelRequest(a.inspector[i], b.inspector[i])) return false;
  }
  return true;
}

}  // namespace cadix
