#pragma once

#include <cstdint>
#include <memory>

namespace tessarel::platform {

class ProviderElementBase;

// One listener on one provider of a container; listening stops when it is destroyed or closed. Outliving the
// provider or the container is harmless. Move-only; main loop only.
class ProviderSubscription {
 public:
  ProviderSubscription() = default;
  ProviderSubscription(std::weak_ptr<ProviderElementBase> element, std::uint64_t listenerId)
      : element_(std::move(element)), listenerId_(listenerId) {}
  ProviderSubscription(ProviderSubscription&& other) noexcept;
  ProviderSubscription& operator=(ProviderSubscription&& other) noexcept;
  ProviderSubscription(const ProviderSubscription&) = delete;
  ProviderSubscription& operator=(const ProviderSubscription&) = delete;
  ~ProviderSubscription() { close(); }

  void close();
  // Still listening: not closed, and the provider was not disposed.
  [[nodiscard]] bool isActive() const;

 private:
  std::weak_ptr<ProviderElementBase> element_;
  std::uint64_t listenerId_ = 0;
};

// Keeps an auto-dispose provider alive while held, even when nothing listens to it. Move-only. A link taken before
// the provider's state was dropped with the signed-in session keeps nothing any more.
class KeepAliveLink {
 public:
  KeepAliveLink() = default;
  KeepAliveLink(std::weak_ptr<ProviderElementBase> element, std::uint64_t incarnation)
      : element_(std::move(element)), incarnation_(incarnation) {}
  KeepAliveLink(KeepAliveLink&& other) noexcept
      : element_(std::move(other.element_)), incarnation_(other.incarnation_) {
    other.element_.reset();
  }
  KeepAliveLink& operator=(KeepAliveLink&& other) noexcept;
  KeepAliveLink(const KeepAliveLink&) = delete;
  KeepAliveLink& operator=(const KeepAliveLink&) = delete;
  ~KeepAliveLink() { close(); }

  // Lets the provider be disposed once nothing else uses it.
  void close();

 private:
  std::weak_ptr<ProviderElementBase> element_;
  std::uint64_t incarnation_ = 0;
};

}  // namespace tessarel::platform
