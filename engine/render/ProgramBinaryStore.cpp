#include "engine/render/ProgramBinaryStore.h"

#include <GLES2/gl2.h>
#include <GLES2/gl2ext.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

#include "engine/base/Log.h"

namespace stage {

namespace {

namespace fs = std::filesystem;

constexpr char kMagic[8] = {'S', 'T', 'G', 'P', 'R', 'O', 'G', '1'};
// A program of ours is a few kilobytes; anything far larger is not one.
constexpr uint32_t kMostBinaryBytes = 16u << 20;

struct FileHeader {
    char magic[8];
    uint32_t keyBytes;
    uint32_t format;
    uint32_t binaryBytes;
    uint32_t unused;
    uint64_t checksum;  // over the key and the binary
};

// FNV-1a: enough to tell a damaged or cut file from a whole one.
uint64_t hashOf(const char* p, size_t n, uint64_t h = 0xcbf29ce484222325ull) {
    for (size_t i = 0; i < n; ++i) h = (h ^ static_cast<unsigned char>(p[i])) * 0x100000001b3ull;
    return h;
}

std::string text(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "";
}

}  // namespace

void ProgramBinaryStore::setCalls(GetBinaryCall getCall, LoadBinaryCall loadCall) {
    get_ = getCall;
    load_ = loadCall;
    driver_ = getCall && loadCall
                  ? text(GL_VENDOR) + "\n" + text(GL_RENDERER) + "\n" + text(GL_VERSION) + "\n"
                  : std::string();
}

std::string ProgramBinaryStore::keyFor(const std::string& vertex,
                                       const std::string& fragment) const {
    // The attributes are bound to the standard slots before every link here.
    std::string key = "stage program, attributes a_position 0 a_color 1 a_texCoord 2\n";
    key += driver_;
    key += vertex;
    key += '\0';
    key += fragment;
    return key;
}

std::string ProgramBinaryStore::pathFor(const std::string& key) const {
    char name[24];
    std::snprintf(name, sizeof name, "%016llx",
                  static_cast<unsigned long long>(hashOf(key.data(), key.size())));
    return folder_ + name + ".bin";
}

bool ProgramBinaryStore::load(unsigned program, const std::string& vertex,
                              const std::string& fragment) {
    if (!isOn() || !program) return false;
    const std::string key = keyFor(vertex, fragment);
    const std::string path = pathFor(key);
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    FileHeader h{};
    std::vector<char> body;
    bool whole = in.read(reinterpret_cast<char*>(&h), sizeof h) &&
                 std::memcmp(h.magic, kMagic, sizeof kMagic) == 0 && h.keyBytes == key.size() &&
                 h.binaryBytes > 0 && h.binaryBytes <= kMostBinaryBytes;
    if (whole) {
        body.resize(size_t{h.keyBytes} + h.binaryBytes);
        whole = in.read(body.data(), static_cast<std::streamsize>(body.size())) &&
                in.peek() == std::char_traits<char>::eof() &&
                hashOf(body.data(), body.size()) == h.checksum &&
                std::memcmp(body.data(), key.data(), key.size()) == 0;
    }
    in.close();
    GLint linked = GL_FALSE;
    if (whole) {
        load_(program, h.format, body.data() + h.keyBytes, static_cast<int>(h.binaryBytes));
        glGetProgramiv(program, GL_LINK_STATUS, &linked);
    }
    if (linked == GL_TRUE) return true;
    // The driver's complaint about a binary it refused is not the caller's.
    if (whole) glGetError();
    // Damaged, or made by another driver: it is compiled again and kept anew.
    std::error_code ec;
    fs::remove(path, ec);
    return false;
}

void ProgramBinaryStore::save(unsigned program, const std::string& vertex,
                              const std::string& fragment) {
    if (!isOn() || !program) return;
    GLint length = 0;
    glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH_OES, &length);
    if (length <= 0 || static_cast<uint32_t>(length) > kMostBinaryBytes) return;
    std::vector<char> binary(static_cast<size_t>(length));
    int got = 0;
    unsigned format = 0;
    get_(program, length, &got, &format, binary.data());
    if (got <= 0 || got > length) return;
    binary.resize(static_cast<size_t>(got));

    const std::string key = keyFor(vertex, fragment);
    FileHeader h{};
    std::memcpy(h.magic, kMagic, sizeof kMagic);
    h.keyBytes = static_cast<uint32_t>(key.size());
    h.format = format;
    h.binaryBytes = static_cast<uint32_t>(binary.size());
    h.checksum = hashOf(binary.data(), binary.size(), hashOf(key.data(), key.size()));

    // Written beside and renamed into place, so that a reader never meets a
    // half-written file under the real name. Not synced: a file lost to a
    // power cut only means one more compile.
    const std::string path = pathFor(key);
    const std::string partial = path + ".part" + std::to_string(::getpid());
    std::error_code ec;
    fs::create_directories(folder_, ec);
    bool written = false;
    {
        std::ofstream out(partial, std::ios::binary | std::ios::trunc);
        written = out.write(reinterpret_cast<const char*>(&h), sizeof h) &&
                  out.write(key.data(), static_cast<std::streamsize>(key.size())) &&
                  out.write(binary.data(), static_cast<std::streamsize>(binary.size()));
        out.close();
        written = written && !out.fail();
    }
    if (written) {
        fs::rename(partial, path, ec);
        written = !ec;
    }
    if (written) return;
    fs::remove(partial, ec);
    if (!writeFailedSaid_)
        log("ProgramBinaryStore: cannot keep compiled programs in %s", folder_.c_str());
    writeFailedSaid_ = true;
}

}  // namespace stage
