#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"

namespace stage {

namespace {
std::unique_ptr<AudioBackend>& active() {
    static std::unique_ptr<AudioBackend> backend;
    return backend;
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
