#pragma once

#include <string>

#include "engine/base/Singleton.h"

namespace stage {

// Linked programs kept on disk in the driver's own binary form, so that a later
// start links them without compiling. The first compile of a process starts
// the driver's GLSL compiler, a fixed cost of several milliseconds before the
// first frame; when every program comes from here it never starts.
//
// Off until it has both a folder (the host's, in its writable folder) and the
// driver's two calls for program binaries (from the view, when its driver
// offers them), and again once the start is over (endStart): with Mesa's
// software driver a program linked from its binary draws slower than one
// compiled from source, so kept programs serve the first frames only and are
// then compiled from their sources (GLProgram::compileAllKept).
// A kept file the driver refuses (another driver or version) or that is
// damaged is set aside and the program compiled as before; the file is then
// written anew.
class ProgramBinaryStore : public Singleton<ProgramBinaryStore> {
public:
    // The driver's glGetProgramBinaryOES and glProgramBinaryOES.
    using GetBinaryCall = void (*)(unsigned program, int bufSize, int* length, unsigned* format,
                                   void* binary);
    using LoadBinaryCall = void (*)(unsigned program, unsigned format, const void* binary,
                                    int length);

    // `folder` ends in '/' and is made when the first program is kept; ""
    // keeps nothing. A new folder is a new start.
    void setFolder(const std::string& folder) {
        folder_ = folder;
        startOver_ = false;
    }
    const std::string& getFolder() const { return folder_; }
    // Both null (the default, and once the context goes): nothing is kept.
    // Set with the context current: the driver's name goes into every key.
    void setCalls(GetBinaryCall getCall, LoadBinaryCall loadCall);
    bool isOn() const { return !startOver_ && !folder_.empty() && get_ && load_; }
    // From now on nothing is linked from the store or kept in it.
    void endStart() { startOver_ = true; }

    // Links the fresh `program` from the binary kept for these sources, the
    // standard attributes bound; false when there is none or it does not link.
    bool load(unsigned program, const std::string& vertex, const std::string& fragment);
    // Keeps the linked `program` built from these sources. A file that cannot
    // be written is said once in the log; the program is unaffected.
    void save(unsigned program, const std::string& vertex, const std::string& fragment);

private:
    friend class Singleton<ProgramBinaryStore>;
    ProgramBinaryStore() = default;
    ~ProgramBinaryStore() = default;

    // What the binary is for: the driver and the sources; the file's name is
    // a hash of it, and the file holds it whole.
    std::string keyFor(const std::string& vertex, const std::string& fragment) const;
    std::string pathFor(const std::string& key) const;

    std::string folder_;
    std::string driver_;
    GetBinaryCall get_ = nullptr;
    LoadBinaryCall load_ = nullptr;
    bool writeFailedSaid_ = false;
    bool startOver_ = false;
};

}  // namespace stage
