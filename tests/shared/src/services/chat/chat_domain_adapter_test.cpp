/*
 * Exercises the defaults of ChatDomainAdapter through a subclass that supplies just a session key
 * and session parameters, so the other answers seen here come from the base class. Members that
 * need a Ref get one by reading refProvider from a ProviderContainer local to the test. The last
 * test leaves adapters aside and drives a hand-written ChatPeerSessionsSource through a reference
 * to its interface.
 */
#include "shared/src/services/chat/chat_domain_adapter.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/state/provider.h"
#include "platform/state/provider_container.h"

namespace tessarel::chat_domain_adapter_test {
namespace {

// Gives only what every adapter must.
class BareAdapter final : public ChatDomainAdapter {
 public:
  explicit BareAdapter(std::string key, std::string context = "")
      : key_(std::move(key)), context_(std::move(context)) {}
  [[nodiscard]] std::string sessionKey() const override { return key_; }
  [[nodiscard]] ChatSessionParams sessionParams() const override { return {.assessmentUid = key_}; }

 private:
  std::string key_;
  // No override reads this, so two adapters can differ here and must still compare equal: "image
  // i1" and "image i2" under the key "a1" are one adapter to operator== and to std::hash.
  std::string context_;
};

// Hands out its own Ref, for the members that take one.
const auto refProvider = platform::Provider<platform::Ref>("refProvider", [](platform::Ref& ref) { return ref; });

TEST(ChatDomainAdapterTest, TheDefaultMetadataCarriesTheAttachmentUidsOnlyWhenThereAreAny) {
  platform::ProviderContainer container;
  const platform::Ref ref = container.read(refProvider);
  const BareAdapter adapter("a1");
  // Without uids the expected metadata is an empty object, not an "attachment_uids" key holding an
  // empty list. With uids the list keeps their order.
  const std::vector<std::pair<std::vector<std::string>, Json>> cases = {
      {{}, Json::object()},
      {{"i1"}, Json{{"attachment_uids", {"i1"}}}},
      {{"i1", "f2"}, Json{{"attachment_uids", {"i1", "f2"}}}},
  };
  for (const auto& [uids, metadata] : cases) {
    EXPECT_EQ(adapter.buildMessageMetadata(ref, ChatMessageDraft{.attachmentUids = uids}), metadata) << metadata.dump();
  }
}

TEST(ChatDomainAdapterTest, EveryOptionalMemberHasItsDefault) {
  platform::ProviderContainer container;
  const platform::Ref ref = container.read(refProvider);
  const BareAdapter adapter("a1");
  EXPECT_FALSE(adapter.contextSignature());
  EXPECT_FALSE(adapter.fingerprint()) << "no probe: nothing is polled";
  // These two return nothing, so the check is that the base versions come back without throwing.
  adapter.onFingerprintChanged(ref);
  adapter.onToolCompleted(ref, "measure_wall");
  EXPECT_FALSE(adapter.eventTriggerPending(ref));
  EXPECT_EQ(adapter.buildAboveInput(), nullptr);
  EXPECT_FALSE(adapter.pickAndUploadAttachments()) << "no attachment upload";
  EXPECT_EQ(adapter.peerSessions(ref), nullptr);
  EXPECT_EQ(adapter.buildEmptyStateMascot(), nullptr) << "the panel's own mascot";
  EXPECT_EQ(adapter.buildSpeechInput(true, [](std::string) {}), nullptr) << "the panel's own speech control";
  // sessionParams() above sets assessmentUid alone, so build is the default of ChatSessionParams
  // itself.
  EXPECT_EQ(adapter.sessionParams().agentType, AgentType::build);
}

TEST(ChatDomainAdapterTest, AdaptersAreEqualAndHashAlikeByTheirSessionKeyOnly) {
  const BareAdapter first("a1", "image i1");
  const BareAdapter second("a1", "image i2");
  const BareAdapter other("a2", "image i1");
  EXPECT_TRUE(first == second);
  EXPECT_EQ(std::hash<ChatDomainAdapter>()(first), std::hash<ChatDomainAdapter>()(second));
  // Comparing with the hash of the bare key text shows that the context takes no part in the hash.
  EXPECT_EQ(std::hash<ChatDomainAdapter>()(first), std::hash<std::string>()("a1"));
  EXPECT_FALSE(first == other);
}

// A source that only counts what it is asked; the contract is an interface.
class CountingPeers final : public ChatPeerSessionsSource {
 public:
  [[nodiscard]] std::vector<PeerSession> sessions() const override { return {}; }
  [[nodiscard]] std::optional<PeerSession> selectedPeer() const override { return selected; }
  void selectPeer(std::optional<PeerSession> session) override { selected = std::move(session); }
  [[nodiscard]] bool isProcessing() const override { return false; }
  [[nodiscard]] bool isLoading() const override { return false; }
  [[nodiscard]] std::optional<SessionStateBuffer> stateBuffer() const override { return std::nullopt; }
  [[nodiscard]] std::string streamingMessage() const override { return ""; }
  // The counter proves that a call made through the base reference arrived in this override.
  void enableLiveUpdates() override { ++liveUpdates; }

  std::optional<PeerSession> selected;
  int liveUpdates = 0;
};

TEST(ChatDomainAdapterTest, PeerSessionsAreReadThroughTheSourceInterface) {
  CountingPeers peers;
  ChatPeerSessionsSource& source = peers;
  source.selectPeer(PeerSession{.sessionId = "p1"});
  source.enableLiveUpdates();
  ASSERT_TRUE(source.selectedPeer());
  EXPECT_EQ(source.selectedPeer()->sessionId, "p1");
  // An empty optional clears the selection; the source has no separate call for it here.
  source.selectPeer(std::nullopt);
  EXPECT_FALSE(source.selectedPeer());
  EXPECT_EQ(peers.liveUpdates, 1);
}

}  // namespace
}  // namespace tessarel::chat_domain_adapter_test
