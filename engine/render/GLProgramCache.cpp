/*
 * Looks programs up by key and, on a miss, builds and stores the two standard ones, so a failed
 * build is tried again at the next request.
 */
#include "engine/render/GLProgramCache.h"

#include <memory>

#include "engine/render/GLProgram.h"
#include "engine/render/Shaders.h"

namespace stage {

GLProgramCache::GLProgramCache() = default;
GLProgramCache::~GLProgramCache() = default;

GLProgram* GLProgramCache::getProgram(const std::string& key) {
    auto it = programs_.find(key);
    if (it != programs_.end()) return it->second.get();
    return buildStandard(key);
}

void GLProgramCache::addProgram(GLProgram* program, const std::string& key) {
    // Replacing a key releases the map's reference to the earlier program; a null program leaves
    // the entry alone.
    if (program) programs_[key] = RefPtr<GLProgram>(program);
}

void GLProgramCache::removeProgram(const std::string& key) {
    programs_.erase(key);
}

GLProgram* GLProgramCache::buildStandard(const std::string& key) {
    GLProgram* p = nullptr;
    if (key == kPositionTextureColor) {
        p = GLProgram::create(shaders::kPositionTextureColorVert,
                              shaders::kPositionTextureColorFrag);
        if (p) p->setOutput(GLProgram::Output::TextureTimesColor);
    }
    // This program keeps Output::Unknown. Any other key leaves p null, and nothing is stored.
    if (key == kPositionColor)
        p = GLProgram::create(shaders::kPositionColorVert, shaders::kPositionColorFrag);
    if (p) addProgram(p, key);
    return p;
}

}  // namespace stage
