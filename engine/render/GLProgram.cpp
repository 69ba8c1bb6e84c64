/*
 * Makes GL programs, from a stored binary where one loads and otherwise from source, and filters
 * the uniform values sent to them. create tries initFromKept and then build; a program from a
 * binary stays in the keptPrograms list until compileKept rebuilds it from its saved sources or it
 * is destroyed. The setters by location go through changes, which compares with values_ and has
 * held-back draws flushed before a uniform is altered. The same record lets compileKept replay the
 * values into the rebuilt program.
 */
#include "engine/render/GLProgram.h"

#include <GLES2/gl2.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/GLState.h"
#include "engine/render/Mat4.h"
#include "engine/render/ProgramBinaryStore.h"

namespace stage {

namespace {

std::string infoLog(GLuint object, bool isProgram) {
    GLint len = 0;
    if (isProgram)
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len);
    else
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
    // GL counts the terminating null in the length, so 1 also means an empty log.
    if (len <= 1) return "";
    std::vector<char> buf(static_cast<size_t>(len));
    if (isProgram)
        glGetProgramInfoLog(object, len, nullptr, buf.data());
    else
        glGetShaderInfoLog(object, len, nullptr, buf.data());
    return std::string(buf.data());
}

// Programs linked from kept binaries, until they are compiled from source. Only
// the GL thread makes, compiles or drops programs.
std::vector<GLProgram*>& keptPrograms() {
    static std::vector<GLProgram*> programs;
    return programs;
}

void forgetKept(GLProgram* p) {
    auto& kept = keptPrograms();
    kept.erase(std::remove(kept.begin(), kept.end(), p), kept.end());
}

}  // namespace

GLProgram* GLProgram::create(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* p = new GLProgram();
    // A failed initFromKept leaves program_ at 0, which build needs: initWithSources refuses an
    // object that already has a program.
    if (p->initFromKept(vertexSource, fragmentSource) || p->build(vertexSource, fragmentSource)) {
        p->updateUniforms();
        p->autorelease();
        return p;
    }
    delete p;
    return nullptr;
}

bool GLProgram::initFromKept(const std::string& vertexSource, const std::string& fragmentSource) {
    ProgramBinaryStore* store = ProgramBinaryStore::getInstance();
    if (program_ || !store->isOn()) return false;
    program_ = glCreateProgram();
    linked_ = store->load(program_, vertexSource, fragmentSource);
    if (!linked_) {
        glDeleteProgram(program_);
        program_ = 0;
        return false;
    }
    // A non-empty keptVertex_ is what isFromKept tests, so the sources and the list entry are set
    // and dropped together.
    keptVertex_ = vertexSource;
    keptFragment_ = fragmentSource;
    keptPrograms().push_back(this);
    return true;
}

void GLProgram::compileAllKept() {
    // Loops over a copy, because compileKept removes the program from the list.
    const std::vector<GLProgram*> kept = keptPrograms();
    for (GLProgram* p : kept) p->compileKept();
}

bool GLProgram::compileKept() {
    if (!isFromKept()) return false;
    // A temporary owner: on each early return below, its destructor deletes whatever was built,
    // and this object goes on with the kept program.
    GLProgram fresh;
    const bool built = fresh.build(keptVertex_, keptFragment_);
    // Dropped before the outcome is known, so a failed rebuild is not tried again by
    // compileAllKept.
    keptVertex_.clear();
    keptFragment_.clear();
    forgetKept(this);
    if (!built) return false;
    // Callers may hold locations; the same sources on the same driver give
    // the same ones, and a program that would not is not swapped in.
    for (const auto& [name, location] : uniformCache_)
        if (glGetUniformLocation(fresh.program_, name.c_str()) != location) return false;
    // Held-back draws need the old program, so they go out before it is deleted. glstate forgets
    // the name as well, since GL may give the same number to a later program.
    glstate::flushDrawsUsingProgram(program_);
    glstate::forgetProgram(program_);
    glDeleteProgram(program_);
    program_ = fresh.program_;
    // Ownership has moved here; without this, the destructor of fresh would delete the program
    // just taken over.
    fresh.program_ = 0;
    // The new program holds only its defaults: every value given goes again.
    auto given = std::move(values_);
    values_.clear();
    use();
    for (const auto& [location, u] : given) {
        const float* f = u.data;
        int i = 0;
        // changes stored an int as raw bytes in the float array, so it is copied back bit by bit;
        // converting f[0] to int would give another number.
        std::memcpy(&i, f, sizeof i);
        if (u.kind == 1) glUniform1i(location, i);
        if (u.kind == 2) glUniform1f(location, f[0]);
        if (u.kind == 3) glUniform2f(location, f[0], f[1]);
        if (u.kind == 4) glUniform3f(location, f[0], f[1], f[2]);
        if (u.kind == 5) glUniform4f(location, f[0], f[1], f[2], f[3]);
        if (u.kind == 6) glUniformMatrix4fv(location, 1, GL_FALSE, f);
    }
    // The projection was replayed with the rest, so builtinSerial_ and the cached built-in
    // locations remain valid.
    values_ = std::move(given);
    return true;
}

// Attributes are bound before link because glBindAttribLocation takes effect only at the next
// link. Only a program that linked is saved.
bool GLProgram::build(const std::string& vertexSource, const std::string& fragmentSource) {
    if (!initWithSources(vertexSource, fragmentSource)) return false;
    bindStandardAttributes();
    if (!link()) return false;
    ProgramBinaryStore::getInstance()->save(program_, vertexSource, fragmentSource);
    return true;
}

GLProgram::~GLProgram() {
    if (isFromKept()) forgetKept(this);
    if (vertexShader_) glDeleteShader(vertexShader_);
    if (fragmentShader_) glDeleteShader(fragmentShader_);
    if (program_) {
        glstate::flushDrawsUsingProgram(program_);
        glstate::forgetProgram(program_);
        glDeleteProgram(program_);
    }
}

unsigned GLProgram::compile(unsigned type, const std::string& source) {
    GLuint shader = glCreateShader(type);
    if (!shader) return 0;
    const char* src = source.c_str();
    glShaderSource(shader, 1, &src, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        log_ = infoLog(shader, false);
        log("GLProgram: %s shader does not compile: %s",
            type == GL_VERTEX_SHADER ? "vertex" : "fragment", log_.c_str());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

bool GLProgram::initWithSources(const std::string& vertexSource,
                                const std::string& fragmentSource) {
    if (program_) return false;
    vertexShader_ = compile(GL_VERTEX_SHADER, vertexSource);
    // The fragment shader is skipped when the vertex shader fails, so log_ keeps the first error.
    // A vertex shader left over from a failed fragment compile is deleted by the destructor.
    fragmentShader_ = vertexShader_ ? compile(GL_FRAGMENT_SHADER, fragmentSource) : 0;
    if (!vertexShader_ || !fragmentShader_) return false;
    program_ = glCreateProgram();
    glAttachShader(program_, vertexShader_);
    glAttachShader(program_, fragmentShader_);
    return program_ != 0;
}

void GLProgram::bindAttribute(const char* name, unsigned index) {
    if (program_) glBindAttribLocation(program_, index, name);
}

void GLProgram::bindStandardAttributes() {
    bindAttribute(kAttributeNamePosition, kAttribPosition);
    bindAttribute(kAttributeNameColor, kAttribColor);
    bindAttribute(kAttributeNameTexCoord, kAttribTexCoord);
}

bool GLProgram::link() {
    if (!program_) return false;
    glLinkProgram(program_);
    GLint ok = GL_FALSE;
    glGetProgramiv(program_, GL_LINK_STATUS, &ok);
    // The shaders are no longer needed once linked (or failed).
    glDetachShader(program_, vertexShader_);
    glDetachShader(program_, fragmentShader_);
    glDeleteShader(vertexShader_);
    glDeleteShader(fragmentShader_);
    vertexShader_ = fragmentShader_ = 0;
    linked_ = ok == GL_TRUE;
    if (!linked_) {
        log_ = infoLog(program_, true);
        log("GLProgram: link failed: %s", log_.c_str());
    }
    // Linking may renumber uniforms and resets their values, so what was recorded earlier no
    // longer holds.
    uniformCache_.clear();
    values_.clear();
    return linked_;
}

void GLProgram::updateUniforms() {
    if (!linked_) return;
    locMVP_ = getUniformLocation("u_MVPMatrix");
    locP_ = getUniformLocation("u_PMatrix");
    locMV_ = getUniformLocation("u_MVMatrix");
    locSampler_ = getUniformLocation("u_texture");
    // Serial 0 matches no stored projection, so the next setBuiltinUniforms call goes through to
    // the setters.
    builtinSerial_ = 0;
    setUniform1i(locSampler_, 0);
    setUniformMat4(locMV_, Mat4{}.m);
}

void GLProgram::use() const {
    glstate::useProgram(program_);
}

int GLProgram::getUniformLocation(const std::string& name) const {
    if (!linked_) return -1;
    auto it = uniformCache_.find(name);
    if (it != uniformCache_.end()) return it->second;
    int loc = glGetUniformLocation(program_, name.c_str());
    // A -1 is cached too, so an absent name asks the driver only once.
    uniformCache_.emplace(name, loc);
    return loc;
}

bool GLProgram::changes(int location, int kind, const void* value, size_t bytes) const {
    if (location < 0 || !linked_) return false;
    auto [it, fresh] = values_.try_emplace(location);
    UniformValue& u = it->second;
    if (!fresh && u.kind == kind && u.bytes == bytes && std::memcmp(u.data, value, bytes) == 0)
        return false;
    // Must come before the caller's glUniform call, or quads held with the old value would be
    // drawn with the new one. use() follows it because flushing can leave another program current,
    // and glUniform acts on the current one.
    glstate::flushDrawsUsingProgram(program_);
    u.kind = kind;
    u.bytes = bytes;
    std::memcpy(u.data, value, bytes);
    use();
    return true;
}

void GLProgram::setUniform1i(int location, int v) const {
    if (changes(location, 1, &v, sizeof v)) glUniform1i(location, v);
}

void GLProgram::setUniform1f(int location, float v) const {
    if (changes(location, 2, &v, sizeof v)) glUniform1f(location, v);
}

void GLProgram::setUniform2f(int location, float a, float b) const {
    const float v[2] = {a, b};
    if (changes(location, 3, v, sizeof v)) glUniform2f(location, a, b);
}

void GLProgram::setUniform3f(int location, float a, float b, float c) const {
    const float v[3] = {a, b, c};
    if (changes(location, 4, v, sizeof v)) glUniform3f(location, a, b, c);
}

void GLProgram::setUniform4f(int location, float a, float b, float c, float d) const {
    const float v[4] = {a, b, c, d};
    if (changes(location, 5, v, sizeof v)) glUniform4f(location, a, b, c, d);
}

void GLProgram::setUniformMat4(int location, const float* m) const {
    // Sixteen floats fill UniformValue::data exactly; a larger kind would need a larger array.
    if (changes(location, 6, m, 16 * sizeof(float))) glUniformMatrix4fv(location, 1, GL_FALSE, m);
}

void GLProgram::setUniform1f(const std::string& name, float v) const {
    setUniform1f(getUniformLocation(name), v);
}

void GLProgram::setUniform3f(const std::string& name, float a, float b, float c) const {
    setUniform3f(getUniformLocation(name), a, b, c);
}

void GLProgram::setBuiltinUniforms(const Mat4& projection, unsigned long serial) {
    // A serial of 0 never takes this shortcut, though setUniformMat4 still drops an equal matrix.
    if (serial != 0 && serial == builtinSerial_) return;
    builtinSerial_ = serial;
    setUniformMat4(locMVP_, projection.m);
    setUniformMat4(locP_, projection.m);
}

}  // namespace stage
