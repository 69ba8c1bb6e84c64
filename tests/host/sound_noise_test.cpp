// Opening sound where there may be no device: the program's stderr shows at
// most our own one line, none of the sound library's.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <sstream>

#include "engine/audio/SdlMixerAudioBackend.h"
#include "host/SoundNoise.h"
#include "support/TempDir.h"

TEST(SoundNoise, OnlyOurLineWhenNoDeviceOpens) {
    testsupport::TempDir tmp;
    const std::string capture = tmp.path() + "stderr.txt";
    std::fflush(stderr);
    int saved = ::dup(2);
    std::FILE* file = std::fopen(capture.c_str(), "w");
    ASSERT_TRUE(file);
    ::dup2(::fileno(file), 2);

    salon_host::silenceSoundLibraryNoise();
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "alsa");  // the back end that talks
    {
        stage::SdlMixerAudioBackend sound;
        sound.playEffect(SALON_SOURCE_DIR "/tests/data/tone.mp3", false);
    }
    SDL_SetHint(SDL_HINT_AUDIODRIVER, nullptr);

    std::fflush(stderr);
    ::dup2(saved, 2);
    ::close(saved);
    std::fclose(file);
    std::ifstream in(capture);
    std::string line;
    int lines = 0;
    while (std::getline(in, line)) {
        ++lines;
        EXPECT_EQ(line.rfind("AudioEngine: ", 0), 0u) << line;
    }
    EXPECT_LE(lines, 1);
}
