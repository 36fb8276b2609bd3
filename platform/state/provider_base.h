#pragma once

#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

namespace tessarel::platform {

class ProviderContainer;
class ProviderElementBase;

namespace detail {
// Selects the constructor that takes a ready notifier factory (used for family members).
struct FactoryTag {};
}  // namespace detail

// What every provider is to the container: a name, its disposal and retry flags, an identity, and a way to
// make the element that holds its state. Providers are constant descriptions; all state lives in containers.
//
// A plain provider is identified by its address, so it must be a long-lived object: a const global defined in a .cpp
// and declared extern in its header. A family member is identified by its family and argument and may be a temporary:
// the container keeps a copy of it.
class ProviderBase {
 public:
  virtual ~ProviderBase() = default;

  // The declared name; a family member's is the family name with the argument in parentheses.
  [[nodiscard]] const std::string& name() const { return name_; }
  // The demangled name of the provider's run-time type, such as "tessarel::platform::Provider<int>": what names a
  // provider declared without a name.
  [[nodiscard]] std::string typeName() const;
  // Disposed once nothing listens to it or watches it, unless kept alive.
  [[nodiscard]] bool isAutoDispose() const { return autoDispose_; }
  // A failing asynchronous load is retried by the container's default policy.
  [[nodiscard]] bool retriesFailedLoads() const { return retry_; }
  // Kept when the signed-in session ends (ProviderContainer::endSession). Every other provider's state belongs to
  // the session.
  [[nodiscard]] bool livesForApplication() const { return forApplication_; }

  [[nodiscard]] std::size_t hashValue() const;
  // A member of the family object at `family`.
  [[nodiscard]] bool isMemberOf(const void* family) const { return memberKey_ && memberKey_->family() == family; }
  friend bool operator==(const ProviderBase& a, const ProviderBase& b);
  friend std::ostream& operator<<(std::ostream& out, const ProviderBase& provider) { return out << provider.name_; }

  // For the container only.
  [[nodiscard]] virtual std::shared_ptr<ProviderElementBase> createElement(ProviderContainer& container) const = 0;
  // A copy the container can keep when the provider is a (possibly temporary) family member, else null.
  [[nodiscard]] virtual std::unique_ptr<ProviderBase> copyIfMember() const = 0;

  // The identity of a family member: its family and its argument.
  class MemberKey {
   public:
    MemberKey(const void* family, std::size_t argumentHash) : family_(family), argumentHash_(argumentHash) {}
    virtual ~MemberKey() = default;
    [[nodiscard]] bool operator==(const MemberKey& other) const {
      return family_ == other.family_ && argumentHash_ == other.argumentHash_ && sameArgument(other);
    }
    [[nodiscard]] std::size_t hash() const { return argumentHash_ ^ (std::hash<const void*>()(family_) << 1); }
    [[nodiscard]] const void* family() const { return family_; }

   private:
    // Called only for keys of the same family, which hold the same argument type.
    [[nodiscard]] virtual bool sameArgument(const MemberKey& other) const = 0;

    const void* family_;
    std::size_t argumentHash_;
  };

 protected:
  explicit ProviderBase(std::string name) : name_(std::move(name)) {}
  ProviderBase(const ProviderBase&) = default;
  ProviderBase& operator=(const ProviderBase&) = default;

  void setAutoDispose(bool on) { autoDispose_ = on; }
  void setRetry(bool on) { retry_ = on; }
  void setForApplication(bool on) { forApplication_ = on; }
  void makeMember(std::string name, std::shared_ptr<const MemberKey> key) {
    name_ = std::move(name);
    memberKey_ = std::move(key);
  }
  [[nodiscard]] bool isMember() const { return memberKey_ != nullptr; }

 private:
  std::string name_;
  bool autoDispose_ = false;
  bool retry_ = true;
  bool forApplication_ = false;
  std::shared_ptr<const MemberKey> memberKey_;
};

inline std::size_t ProviderBase::hashValue() const {
  return memberKey_ ? memberKey_->hash() : std::hash<const void*>()(this);
}

inline bool operator==(const ProviderBase& a, const ProviderBase& b) {
  if (a.memberKey_ && b.memberKey_) return *a.memberKey_ == *b.memberKey_;
  return &a == &b;
}

// Hash and equality for unordered containers keyed by providers.
struct ProviderHash {
  std::size_t operator()(const ProviderBase* provider) const { return provider->hashValue(); }
  std::size_t operator()(const ProviderBase& provider) const { return provider.hashValue(); }
};
struct ProviderEqual {
  bool operator()(const ProviderBase* a, const ProviderBase* b) const { return *a == *b; }
  bool operator()(const ProviderBase& a, const ProviderBase& b) const { return a == b; }
};

}  // namespace tessarel::platform
