/*
 * Hands out the active audio backend, making a recording one when there is none, either on first
 * use or after replaceBackend was given null.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/RecordingAudioBackend.h"

namespace stage {

AudioBackend& AudioEngine::getBackend() {
    if (!backend_) backend_ = std::make_unique<RecordingAudioBackend>();
    return *backend_;
}

// References obtained from getBackend earlier stay valid only as long as the caller keeps the
// returned backend.
std::unique_ptr<AudioBackend> AudioEngine::replaceBackend(std::unique_ptr<AudioBackend> backend) {
    std::unique_ptr<AudioBackend> previous = std::move(backend_);
    backend_ = std::move(backend);
    return previous;
}

}  // namespace stage
