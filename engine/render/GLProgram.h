#pragma once

#include <string>
#include <unordered_map>

#include "engine/base/Ref.h"

namespace stage {

struct Mat4;

// A linked GLSL ES 1.00 program. Vertex attributes are bound to fixed slots
// before linking; the engine sets the built-in uniforms (the matrices and the
// sampler) before each draw, the owner sets its own uniforms by location.
//
// Built-in uniforms (each optional in a shader):
//   mat4 u_MVPMatrix   target projection (sprite vertices arrive in target space)
//   mat4 u_PMatrix     the same projection
//   mat4 u_MVMatrix    identity, for shaders written against a model-view split
//   sampler2D u_texture  texture unit 0
class GLProgram : public Ref {
public:
    static constexpr const char* kAttributeNamePosition = "a_position";
    static constexpr const char* kAttributeNameColor = "a_color";
    static constexpr const char* kAttributeNameTexCoord = "a_texCoord";
    enum Attribute : unsigned { kAttribPosition = 0, kAttribColor = 1, kAttribTexCoord = 2 };

    // Compiles, binds the three standard attributes, links and looks up the
    // built-ins in one go; null (and one log line) on failure. Autoreleased.
    // The linked program is kept on disk when the store is on
    // (ProgramBinaryStore), and a later call with the same sources links the
    // kept one without compiling.
    static GLProgram* create(const std::string& vertexSource, const std::string& fragmentSource);

    // What the fragment program makes of the texture, which lets the renderer
    // leave out quads and parts of quads that would change no pixel, and draw
    // opaque pictures without blending. TextureTimesColor: the output is the
    // texel times the vertex colour (or at least transparent black where
    // either is, with alpha their product), as the standard program's.
    // Texture: transparent black or discarded where the texel is, alpha the
    // texel's, whatever the vertex colour. Unknown (the default for a program
    // of one's own): every quad is drawn whole, as asked.
    enum class Output { Unknown, TextureTimesColor, Texture };

    GLProgram() = default;
    ~GLProgram() override;

    // Step by step, for callers that bind attributes of their own:
    // initWithSources, bindAttribute..., link, updateUniforms.
    bool initWithSources(const std::string& vertexSource, const std::string& fragmentSource);
    void bindAttribute(const char* name, unsigned index);
    void bindStandardAttributes();
    bool link();
    void updateUniforms();

    unsigned getProgram() const { return program_; }
    bool isLinked() const { return linked_; }
    void use() const;

    // -1 when the program has no such active uniform. Cached per name.
    int getUniformLocation(const std::string& name) const;
    // Set on this program (made current first); location -1 is ignored. A
    // value equal to the one the uniform holds changes nothing, so quads drawn
    // with it still go out in one batch; a new value first draws the quads
    // held back with the old one.
    void setUniform1i(int location, int v) const;
    void setUniform1f(int location, float v) const;
    void setUniform2f(int location, float a, float b) const;
    void setUniform3f(int location, float a, float b, float c) const;
    void setUniform4f(int location, float a, float b, float c, float d) const;
    void setUniformMat4(int location, const float* m) const;
    // By name, for one-off settings.
    void setUniform1f(const std::string& name, float v) const;
    void setUniform3f(const std::string& name, float a, float b, float c) const;

    // Sets u_MVPMatrix/u_PMatrix to `projection` unless the program already
    // holds the projection with this serial number (the renderer bumps it per target).
    void setBuiltinUniforms(const Mat4& projection, unsigned long serial);

    const std::string& getLog() const { return log_; }

    // Linked from a kept binary (ProgramBinaryStore), which serves the start.
    bool isFromKept() const { return !keptVertex_.empty(); }
    // Builds the program again from its sources and uses that from now on;
    // the uniforms keep their locations and the values they were given. False
    // (the kept one stays) when it does not build, or would move a uniform.
    bool compileKept();
    // compileKept for every program alive that was linked from a kept binary;
    // the host calls it once the start's frames are out.
    static void compileAllKept();

    void setOutput(Output output) { output_ = output; }
    Output getOutput() const { return output_; }

private:
    bool initFromKept(const std::string& vertexSource, const std::string& fragmentSource);
    bool build(const std::string& vertexSource, const std::string& fragmentSource);
    unsigned compile(unsigned type, const std::string& source);
    // Whether the uniform at `location` would change: records the new value
    // and draws the held-back quads of this program before it does.
    bool changes(int location, int kind, const void* value, size_t bytes) const;
    struct UniformValue {
        int kind = 0;
        size_t bytes = 0;
        float data[16] = {};
    };

    unsigned program_ = 0;
    unsigned vertexShader_ = 0;
    unsigned fragmentShader_ = 0;
    bool linked_ = false;
    int locMVP_ = -1;
    int locP_ = -1;
    int locMV_ = -1;
    int locSampler_ = -1;
    unsigned long builtinSerial_ = 0;
    Output output_ = Output::Unknown;
    mutable std::unordered_map<std::string, int> uniformCache_;
    mutable std::unordered_map<int, UniformValue> values_;
    std::string log_;
    // The sources of a program linked from a kept binary, until compileKept.
    std::string keptVertex_;
    std::string keptFragment_;
};

}  // namespace stage
