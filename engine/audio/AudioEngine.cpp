#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"

namespace stage {

namespace {
// Never destroyed: game objects in static storage may still reach the engine
// while the process exits. The host resets it for an orderly device close.
std::unique_ptr<AudioBackend>& active() {
    static auto* backend = new std::unique_ptr<AudioBackend>();
    return *backend;
}
}  // namespace

AudioBackend& AudioEngine::get() {
    auto& backend = active();
    if (!backend) backend = std::make_unique<RecordingAudioBackend>();
    return *backend;
}

std::unique_ptr<AudioBackend> AudioEngine::setBackend(std::unique_ptr<AudioBackend> backend) {
    std::unique_ptr<AudioBackend> previous = std::move(active());
    active() = std::move(backend);
    return previous;
}

}  // namespace stage
