// Linked programs kept on disk: a later build of the same sources links the
// kept binary instead of compiling, and a kept file that is damaged or that the
// driver refuses costs only a compile, after which it is kept anew.
#include <GLES2/gl2.h>
#include <sys/stat.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/gl_support.h"
#include "engine/render/GLProgram.h"
#include "engine/render/ProgramBinaryStore.h"
#include "engine/render/Shaders.h"
#include "support/TempDir.h"

using namespace stage;
namespace fs = std::filesystem;

namespace {

// Sources of the tests' own, so that no other test's program is met.
const std::string kFragment = R"(
precision mediump float;
varying lowp vec4 v_fragmentColor;
varying mediump vec2 v_texCoord;
uniform sampler2D u_texture;
uniform float u_kept;
void main() {
    gl_FragColor = v_fragmentColor * texture2D(u_texture, v_texCoord) * u_kept;
}
)";

class ProgramStoreTest : public GLTest {
protected:
    void SetUp() override {
        GLTest::SetUp();
        store()->setFolder(folder_.path() + "programs/");
        if (!store()->isOn()) GTEST_SKIP() << "the driver keeps no program binaries";
    }
    void TearDown() override {
        store()->setFolder("");
        GLTest::TearDown();
    }
    static ProgramBinaryStore* store() { return ProgramBinaryStore::getInstance(); }

    // The one kept file (the test's folder holds no other).
    std::string keptFile() const {
        std::vector<std::string> files;
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(folder_.path() + "programs/", ec))
            files.push_back(e.path().string());
        return files.size() == 1 ? files[0] : std::string();
    }
    static std::string contentOf(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    static ino_t inodeOf(const std::string& path) {
        struct stat st {};
        return ::stat(path.c_str(), &st) == 0 ? st.st_ino : 0;
    }
    // A program built from the test's sources, its standard attributes where
    // the renderer feeds them and its own uniform there.
    static void expectWhole(GLProgram* p) {
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(p->isLinked());
        const unsigned name = p->getProgram();
        EXPECT_EQ(glGetAttribLocation(name, "a_position"), 0);
        EXPECT_EQ(glGetAttribLocation(name, "a_color"), 1);
        EXPECT_EQ(glGetAttribLocation(name, "a_texCoord"), 2);
        EXPECT_GE(p->getUniformLocation("u_kept"), 0);
        EXPECT_GE(p->getUniformLocation("u_MVPMatrix"), 0);
    }
    static GLProgram* build() {
        return GLProgram::create(shaders::kPositionTextureColorVert, kFragment);
    }

    testsupport::TempDir folder_;
};

TEST_F(ProgramStoreTest, ALaterBuildLinksTheKeptProgram) {
    expectWhole(build());
    const std::string kept = keptFile();
    ASSERT_FALSE(kept.empty());
    const ino_t first = inodeOf(kept);
    // Linked from the file: had it been compiled again it would have been
    // written anew, under a new inode.
    expectWhole(build());
    EXPECT_EQ(keptFile(), kept);
    EXPECT_EQ(inodeOf(kept), first);
}

TEST_F(ProgramStoreTest, AFileThatCannotBeUsedCostsOnlyACompile) {
    struct Case {
        const char* what;
        std::function<void(std::string&)> spoil;
    } cases[] = {
        {"empty", [](std::string& b) { b.clear(); }},
        {"cut short", [](std::string& b) { b.resize(b.size() / 2); }},
        {"a byte of the binary changed", [](std::string& b) { b[b.size() - 3] ^= 0x5a; }},
        {"one byte too many", [](std::string& b) { b.push_back('x'); }},
        // Passes the file's own checks; the driver itself refuses it.
        {"a format the driver does not know", [](std::string& b) { b[12] ^= 0x40; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(folder_.path() + "programs/");
        expectWhole(build());
        const std::string kept = keptFile();
        ASSERT_FALSE(kept.empty());
        const std::string whole = contentOf(kept);
        std::string spoilt = whole;
        c.spoil(spoilt);
        std::ofstream(kept, std::ios::binary | std::ios::trunc) << spoilt;

        expectWhole(build());
        // Kept anew, whole: the next build links it.
        ASSERT_EQ(keptFile(), kept);
        EXPECT_EQ(contentOf(kept).size(), whole.size());
        const ino_t rewritten = inodeOf(kept);
        expectWhole(build());
        EXPECT_EQ(inodeOf(kept), rewritten);
    }
}

// Kept programs serve the start: after it nothing is linked from the store or
// written to it, and a program linked from it is compiled from its sources,
// keeping its uniforms' locations and the values they were given.
TEST_F(ProgramStoreTest, OnceTheStartIsOverKeptProgramsAreCompiledFromSource) {
    expectWhole(build());
    const std::string kept = keptFile();
    const ino_t first = inodeOf(kept);
    GLProgram* p = build();
    expectWhole(p);
    ASSERT_TRUE(p->isFromKept());
    const int location = p->getUniformLocation("u_kept");
    p->setUniform1f(location, 0.5f);
    const unsigned linkedFromFile = p->getProgram();

    store()->endStart();
    GLProgram* later = build();
    expectWhole(later);
    EXPECT_FALSE(later->isFromKept());
    EXPECT_EQ(inodeOf(kept), first);

    GLProgram::compileAllKept();
    expectWhole(p);
    EXPECT_FALSE(p->isFromKept());
    EXPECT_NE(p->getProgram(), linkedFromFile);
    EXPECT_EQ(glGetUniformLocation(p->getProgram(), "u_kept"), location);
    GLfloat value = 0;
    glGetUniformfv(p->getProgram(), location, &value);
    EXPECT_EQ(value, 0.5f);
    // Compiled once; a program compiled from source has nothing to do.
    EXPECT_FALSE(p->compileKept());
    EXPECT_FALSE(later->compileKept());
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
}

TEST_F(ProgramStoreTest, ProgramsThatDoNotBuildAreNotKept) {
    testing::internal::CaptureStderr();
    EXPECT_EQ(GLProgram::create(shaders::kPositionTextureColorVert, "void main() { nonsense; }"),
              nullptr);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(keptFile(), "");
}

}  // namespace
