#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>

namespace tessarel {

// One member of a wire enumeration: the member, the text it travels as, its name in code (for the diagnostic text
// "ProcessingStatus.queued"), its display name, the other texts read as it (separated by "|"), and one more text
// where the enumeration has one (a description, a phrase, a symbol).
template <class Enum>
struct EnumMember {
  Enum member;
  std::string_view wire;
  std::string_view name;
  std::string_view label = {};
  std::string_view aliases = {};
  std::string_view detail = {};
};

// How a text is compared with the wire values and aliases.
template <class Enum>
struct WireRules {
  bool ignoreCase = true;             // ASCII letters only, so a blank or a hyphen still counts
  bool trimmed = false;               // blanks around the text are dropped first
  std::optional<Enum> fallback = {};  // what none and any text that matches nothing read as
};

// The one table of a wire enumeration, in declaration order, from which its parsing, writing, fallback, member
// texts and count all derive. Built at compile time: a member out of order or without a wire value does not
// compile.
template <class Enum, std::size_t N>
class WireTable {
 public:
  consteval WireTable(std::string_view enumName, const EnumMember<Enum> (&members)[N], WireRules<Enum> rules)
      : WireTable(enumName, members, rules, std::make_index_sequence<N>()) {
    for (std::size_t i = 0; i < N; ++i) {
      if (static_cast<std::size_t>(members_[i].member) != i) throw "members out of order";
      if (members_[i].wire.empty() || members_[i].name.empty()) throw "a member without its texts";
    }
  }

  [[nodiscard]] static constexpr std::size_t size() { return N; }
  [[nodiscard]] constexpr const EnumMember<Enum>& operator[](Enum member) const {
    return members_[static_cast<std::size_t>(member)];
  }
  // Every member, in declaration order.
  [[nodiscard]] constexpr std::span<const Enum> values() const { return values_; }

  // The first member whose wire value or alias equals the text under the table's rules.
  [[nodiscard]] constexpr std::optional<Enum> find(std::string_view text) const {
    if (rules_.trimmed) text = trimmed(text);
    for (const EnumMember<Enum>& entry : members_) {
      if (equal(entry.wire, text)) return entry.member;
      for (std::string_view aliases = entry.aliases; !aliases.empty();) {
        const auto bar = aliases.find('|');
        if (equal(aliases.substr(0, bar), text)) return entry.member;
        aliases = bar == std::string_view::npos ? std::string_view() : aliases.substr(bar + 1);
      }
    }
    return std::nullopt;
  }
  // As find, none and no match giving the table's fallback.
  [[nodiscard]] constexpr Enum parse(std::optional<std::string_view> text) const {
    if (text) {
      if (const auto member = find(*text)) return *member;
    }
    return *rules_.fallback;
  }

  // "ProcessingStatus.queued".
  [[nodiscard]] std::string memberText(Enum member) const {
    return std::string(enumName_) + "." + std::string((*this)[member].name);
  }

 private:
  template <std::size_t... I>
  consteval WireTable(std::string_view enumName, const EnumMember<Enum> (&members)[N], WireRules<Enum> rules,
                      std::index_sequence<I...>)
      : enumName_(enumName), rules_(rules), members_{members[I]...}, values_{members[I].member...} {}

  [[nodiscard]] static constexpr std::string_view trimmed(std::string_view text) {
    constexpr std::string_view kBlanks = " \t\n\r\f\v";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
  }

  [[nodiscard]] constexpr bool equal(std::string_view wire, std::string_view text) const {
    if (wire.size() != text.size()) return false;
    for (std::size_t i = 0; i < wire.size(); ++i) {
      char a = wire[i];
      char b = text[i];
      if (rules_.ignoreCase) {
        if (a >= 'a' && a <= 'z') a = static_cast<char>(a - 'a' + 'A');
        if (b >= 'a' && b <= 'z') b = static_cast<char>(b - 'a' + 'A');
      }
      if (a != b) return false;
    }
    return true;
  }

  std::string_view enumName_;
  WireRules<Enum> rules_;
  std::array<EnumMember<Enum>, N> members_;
  std::array<Enum, N> values_;
};

// The table of `Enum`, its size taken from the members given.
template <class Enum, std::size_t N>
[[nodiscard]] consteval WireTable<Enum, N> wireTable(std::string_view enumName, const EnumMember<Enum> (&members)[N],
                                                     WireRules<Enum> rules = {}) {
  return WireTable<Enum, N>(enumName, members, rules);
}

}  // namespace tessarel
