/*
 * Reduces a trigger scope to text and derives its equality, hash and printed form from that text.
 * subject() and originsKey() are the shared building blocks, so a change to either one reaches all
 * three.
 */
#include "shared/src/triggers/models/trigger_scope.h"

#include "shared/src/utils/trim_text.h"

namespace tessarel {

std::string_view triggerScopeKindWire(TriggerScopeKind kind) {
  return kind == TriggerScopeKind::board ? "board" : "owner";
}

bool TriggerScope::isResolvable() const { return kind == TriggerScopeKind::owner || !trimText(assessmentUid).empty(); }

std::string TriggerScope::subject() const {
  return kind == TriggerScopeKind::board ? assessmentUid + ":" + category : std::string();
}

// Order counts: chat then pmCadix gives another key than pmCadix then chat.
std::string TriggerScope::originsKey() const {
  std::string key;
  for (const TriggerOrigin origin : origins) {
    if (!key.empty()) key += ",";
    key += origin.toJson();
  }
  return key;
}

// An owner scope's subject is empty, so uid or category text left in one does not tell two owner
// scopes apart.
bool operator==(const TriggerScope& left, const TriggerScope& right) {
  return left.kind == right.kind && left.subject() == right.subject() && left.originsKey() == right.originsKey();
}

std::string toString(const TriggerScope& scope) {
  std::string text(triggerScopeKindWire(scope.kind));
  if (scope.kind == TriggerScopeKind::board) text += ":" + scope.subject();
  if (!scope.origins.empty()) text += "|" + scope.originsKey();
  return text;
}

}  // namespace tessarel

// Mixes the same three parts that operator== compares, so equal scopes hash equally.
std::size_t std::hash<tessarel::TriggerScope>::operator()(const tessarel::TriggerScope& scope) const noexcept {
  const std::hash<std::string> text;
  std::size_t seed = static_cast<std::size_t>(scope.kind);
  for (const std::string& part : {scope.subject(), scope.originsKey()}) {
    seed ^= text(part) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
  }
  return seed;
}
