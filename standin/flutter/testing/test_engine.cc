/*
 * Connects a test to a messenger in the same process and records what passes through it. Deliver
 * sends messages in, while two sinks file the answers by id and the outgoing messages in order of
 * arrival. The recording and waiting methods share mutex_ and changed_, so answers may come from
 * other threads while the test waits.
 */
#include "testing/test_engine.h"

#include <utility>

namespace flutter {

TestEngine::TestEngine()
    : engine_messenger_(MessengerSinks{
          [this](ResponseId id, std::vector<uint8_t> response) {
            RecordResponse(id, std::move(response));
          },
          [this](std::string channel, std::vector<uint8_t> message, OutgoingReply reply) {
            RecordOutgoing(std::move(channel), std::move(message), std::move(reply));
          }}),
      binary_messenger_(std::make_unique<BinaryMessengerImpl>(engine_messenger_.messenger())) {}

TestEngine::~TestEngine() {
  // Shutting down comes first, so that client code run by the replies dropped below finds the
  // messenger unavailable.
  Shutdown();
  binary_messenger_.reset();
  // Answered with no data outside the mutex: the replies run client code.
  std::deque<OutgoingMessage> unanswered;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    unanswered.swap(outgoing_);
  }
}

FlutterDesktopMessengerRef TestEngine::messenger() const {
  return engine_messenger_.messenger();
}

BinaryMessenger* TestEngine::binary_messenger() {
  return binary_messenger_.get();
}

ResponseId TestEngine::Deliver(const std::string& channel, const std::vector<uint8_t>& message) {
  // A handler may answer before this returns, when the test doesn't know the id yet. Nothing is
  // lost, because the answer is stored under its id and WaitForResponse looks there before it
  // blocks.
  return engine_messenger_.Deliver(channel, message.data(), message.size());
}

std::optional<std::vector<uint8_t>> TestEngine::WaitForResponse(
    ResponseId id,
    std::chrono::milliseconds timeout) const {
  std::unique_lock<std::mutex> lock(mutex_);
  // The predicate is checked before sleeping and after each wake-up, so earlier answers and
  // spurious wake-ups are both handled. The empty() test asks whether there is an answer at all;
  // an answer of no bytes counts as one.
  const bool answered = changed_.wait_for(lock, timeout, [this, id] {
    const auto found = responses_.find(id);
    return found != responses_.end() && !found->second.empty();
  });
  if (!answered) {
    return std::nullopt;
  }
  // Returns a copy of the first answer, so repeated calls give the same bytes. Later answers only
  // raise ResponseCount.
  return responses_.at(id).front();
}

size_t TestEngine::ResponseCount(ResponseId id) const {
  std::lock_guard<std::mutex> lock(mutex_);
  const auto found = responses_.find(id);
  return found == responses_.end() ? 0 : found->second.size();
}

std::optional<TestEngine::OutgoingMessage> TestEngine::WaitForOutgoingMessage(
    std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  if (!changed_.wait_for(lock, timeout, [this] { return !outgoing_.empty(); })) {
    return std::nullopt;
  }
  // Moving the message out hands its pending reply to the caller, who now decides whether to
  // answer it or drop it.
  OutgoingMessage oldest = std::move(outgoing_.front());
  outgoing_.pop_front();
  return oldest;
}

void TestEngine::Shutdown() {
  engine_messenger_.Shutdown();
}

void TestEngine::RecordResponse(ResponseId id, std::vector<uint8_t> response) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Answers are appended, not overwritten, so that a second answer to one message stays visible
    // in ResponseCount.
    responses_[id].push_back(std::move(response));
  }
  // Waiters with different conditions share changed_, so all are woken; waking just one could pick
  // a thread whose condition still doesn't hold.
  changed_.notify_all();
}

void TestEngine::RecordOutgoing(std::string channel,
                                std::vector<uint8_t> message,
                                OutgoingReply reply) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    outgoing_.push_back(OutgoingMessage{std::move(channel), std::move(message), std::move(reply)});
  }
  changed_.notify_all();
}

}  // namespace flutter
