#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"

namespace stage {

class GLProgram;

// Programs by name. The standard ones are built on first use (a GL context
// must be current); others are added by their owners and kept until purged.
class GLProgramCache : public Singleton<GLProgramCache> {
public:
    static constexpr const char* kPositionTextureColor = "ShaderPositionTextureColor";
    static constexpr const char* kPositionColor = "ShaderPositionColor";

    // Null for an unknown name.
    GLProgram* getProgram(const std::string& key);
    void addProgram(GLProgram* program, const std::string& key);  // retained
    void removeProgram(const std::string& key);

private:
    friend class Singleton<GLProgramCache>;
    GLProgramCache();
    ~GLProgramCache();
    GLProgram* buildStandard(const std::string& key);

    std::map<std::string, RefPtr<GLProgram>> programs_;
};

}  // namespace stage
