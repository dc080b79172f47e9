// Reloading the shaders from the working directory, or from files a backend delivers
// later: the new program replaces the old one, and every way the reload can fail ends
// the process with its message.
#include "processor_fixture.h"

#include "fatal.h"
#include "gl/gl_extensions.h"
#include "temp_folder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <system_error>

namespace tovira::test {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view vertex_text = small_vertex_text;
constexpr std::string_view fragment_text = small_fragment_text;

// A temporary working directory holding src/shaders/*.glsl, left again when it goes.
class ShaderDirectory {
  public:
    // A file given as nullopt is not written, though src/shaders is still created, so a reload
    // fails on that one file. previous_ takes the working directory in the initialiser list,
    // before the body changes it.
    ShaderDirectory(std::optional<std::string_view> vertex, std::optional<std::string_view> fragment)
        : previous_(fs::current_path()), root_(make_temp_folder("tovira-reload-")) {
        fs::create_directories(root_ / "src" / "shaders");
        if (vertex) write(root_ / "src" / "shaders" / "vertex.glsl", *vertex);
        if (fragment) write(root_ / "src" / "shaders" / "fragment.glsl", *fragment);
        // Comes last, once both files are in place; from here on the reload's relative paths lead
        // into root_.
        fs::current_path(root_);
    }
    ~ShaderDirectory() {
        // Leave before removing: Windows refuses to delete a directory that is some process's
        // working directory.
        fs::current_path(previous_);
        fs::remove_all(root_);
    }
    // A copy would restore the directory and delete the folder a second time, so there is none.
    ShaderDirectory(const ShaderDirectory&) = delete;
    ShaderDirectory& operator=(const ShaderDirectory&) = delete;
    const fs::path& root() const { return root_; }

  private:
    static void write(const fs::path& path, std::string_view text) {
        // Binary mode keeps the bytes exactly as given, with no newline translation on Windows.
        // The temporary stream is closed at the end of the statement, so the text is on disk
        // before anything reads it.
        std::ofstream(path, std::ios::binary).write(text.data(), static_cast<std::streamsize>(text.size()));
    }

    fs::path previous_;
    fs::path root_;
};

float uniform_float(GLuint program, const char* name) {
    // An unknown name has location -1, for which GL writes nothing; the result is then -1, which
    // no expected time equals.
    float value = -1.0f;
    glGetUniformfv(program, glGetUniformLocation(program, name), &value);
    return value;
}

TEST_F(ProcessorTest, ReloadReplacesTheProgramAndDrawsTheFrozenState) {
    const ShaderDirectory directory(vertex_text, fragment_text);
    frame();
    frame_after({3, 0});
    send(Resized{40, 30});
    demo().pause();
    // No frame follows this step, so a reload that counted the gap would show 8 seconds in iTime
    // instead of 3.
    clock.advance({5, 0});
    const WallTime last_frame = demo().last_frame;

    send(KeyboardInput{VirtualKey::R, ElementState::Pressed});

    // The processor took its program by move, so the test learns the new one's id from what the
    // reload leaves current.
    const GLuint reloaded = current_program();
    // GL may hand out a deleted name again; the ids differ because the new program is made while
    // the old one still exists.
    EXPECT_NE(reloaded, first_program);
    // GL only flags a program for deletion while it is current, so this shows that the old one is
    // both deleted and out of use.
    EXPECT_EQ(glIsProgram(first_program), GL_FALSE);
    EXPECT_EQ(glIsProgram(reloaded), GL_TRUE);
    // Uniforms of a freshly linked program start at zero, so the size from the earlier Resized has
    // to be set again on the new one.
    EXPECT_EQ(resolution(reloaded), (std::array<float, 2>{40.0f, 30.0f}));
    // Rendered with the new program, without an update.
    EXPECT_EQ(uniform_float(reloaded, "iTime"), 3.0f);
    EXPECT_EQ(demo().last_frame, last_frame);
    EXPECT_TRUE(demo().paused);

    EXPECT_EQ(presents, 3); // two frames, then the reload's picture

    // The release of the same tap reloads again.
    send(KeyboardInput{VirtualKey::R, ElementState::Released});
    EXPECT_EQ(presents, 4);
    EXPECT_NE(current_program(), reloaded);
    EXPECT_EQ(glIsProgram(reloaded), GL_FALSE);
    EXPECT_FALSE(control.exiting());
}

// The message names no path, so one pattern serves whichever of the two files is missing.
constexpr const char* missing_file = "^failed to reload shaders: ShaderError\\(\"failed to read shader source file: "
                                     "No such file or directory \\(os error 2\\)\"\\)\n$";

using ProcessorReloadDeathTest = ProcessorTest;

// A death test's child makes its own folder and ends through the fatal path, which runs
// no destructor: its process end removes the folder first.
fs::path child_folder;

// Installed as the process end in the child. The error_code overloads keep a failed cleanup from
// throwing, and _Exit passes on the status that ExitedWithCode checks.
void remove_child_folder_and_end(int status) {
    std::error_code ignored;
    fs::current_path(fs::temp_directory_path(), ignored);
    fs::remove_all(child_folder, ignored);
    std::_Exit(status);
}

TEST_F(ProcessorReloadDeathTest, EndsTheProcessWithTheError) {
    // The bad byte in vertex_not_utf8 sits in a GLSL comment, so it is the reading that rejects
    // it, not the compiler. link_fails expects no "failed to reload shaders" prefix, because a
    // failed link ends the process itself, with its log.
    const struct {
        const char* name;
        std::optional<std::string_view> vertex;
        std::optional<std::string_view> fragment;
        const char* message;
    } failures[] = {
        {"vertex_missing", std::nullopt, fragment_text, missing_file},
        {"fragment_missing", vertex_text, std::nullopt, missing_file},
        {"vertex_not_utf8", "#version 330 core\n// \xFF\n", fragment_text,
         "^failed to reload shaders: ShaderError\\(\"failed to read shader source file: "
         "stream did not contain valid UTF-8\"\\)\n$"},
        {"fragment_does_not_compile", vertex_text, "#version 330 core\nvoid main() { undeclared = 1.0; }\n",
         "^failed to reload shaders: ShaderError\\(\"0:.+\\(.+\\): error: .*undeclared"},
        // Compiles, but a program needs a main in each stage.
        {"link_fails", vertex_text, "#version 330 core\nout vec4 FragColor;\n", "^error: .*main"},
    };
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.name);
        const ShaderDirectory directory(failure.vertex, failure.fragment);
        EXPECT_EXIT(
            {
                child_folder = directory.root();
                set_process_end(remove_child_folder_and_end);
                send(KeyboardInput{VirtualKey::R, ElementState::Pressed});
            },
            ::testing::ExitedWithCode(fatal_exit_status), failure.message);
    }
}

// R with a source that delivers the files later, as a page fetches them.
class DeliveredReloadTest : public ProcessorTest {
  protected:
    // The source is given the requests counter, by which the test sees how often files were asked
    // for. The texts themselves come only with a ShaderFilesArrived event.
    std::unique_ptr<ShaderFileSource> shader_files() override { return std::make_unique<DeferredShaderFiles>(requests); }
    int requests = 0;
};

// The uniform feeds the output colour, so the linker keeps it. Finding its location in the current
// program then tells which delivery that program was built from.
std::string fragment_using(const std::string& name) {
    return "#version 330 core\nuniform float " + name + ";\nout vec4 FragColor;\nvoid main() { FragColor = vec4(" +
           name + "); }\n";
}

TEST_F(DeliveredReloadTest, EachREventAsksOnceAndEachDeliveryRebuildsInTurn) {
    frame();
    send(KeyboardInput{VirtualKey::R, ElementState::Pressed});
    send(KeyboardInput{VirtualKey::R, ElementState::Released});
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(current_program(), first_program);
    // The demo goes on with the old program while the files are on their way.
    frame_after({1, 0});
    // Two frames, two presents: asking for files draws nothing.
    EXPECT_EQ(presents, 2);
    EXPECT_EQ(current_program(), first_program);

    send(ShaderFilesArrived{ShaderFiles{std::string(vertex_text), fragment_using("iFirst")}});
    const GLuint first_reload = current_program();
    EXPECT_NE(first_reload, first_program);
    EXPECT_EQ(glIsProgram(first_program), GL_FALSE);
    EXPECT_NE(glGetUniformLocation(first_reload, "iFirst"), -1);
    EXPECT_EQ(presents, 3);

    // The second delivery is not dropped as a repeat: it replaces the program that the first one
    // built.
    send(ShaderFilesArrived{ShaderFiles{std::string(vertex_text), fragment_using("iSecond")}});
    EXPECT_EQ(glIsProgram(first_reload), GL_FALSE);
    EXPECT_NE(glGetUniformLocation(current_program(), "iSecond"), -1);
    EXPECT_EQ(presents, 4);
    // A delivery rebuilds from the texts it carries and does not ask for them again.
    EXPECT_EQ(requests, 2);
    EXPECT_FALSE(control.exiting());
}

struct DeliveryFailure {
    const char* name;
    ShaderFiles files;
    const char* message;
};

class DeliveredReloadDeathTest : public ProcessorTest, public ::testing::WithParamInterface<DeliveryFailure> {};

// The source's own reason is passed on in the same message as a file on disk.
TEST_P(DeliveredReloadDeathTest, EndsTheProcessWithTheError) {
    // The files travel in the event, so the child has no folder to remove and needs no process end
    // of its own.
    EXPECT_EXIT(send(ShaderFilesArrived{GetParam().files}), ::testing::ExitedWithCode(fatal_exit_status),
                GetParam().message);
}

// The good halves: paired with a bad file, they leave only that file to fail.
const std::string vertex_file(vertex_text);
const std::string fragment_file(fragment_text);

// Two cases pin the order. both_unreadable reports the vertex file's reason, "first", and
// vertex_does_not_compile reports the compile error although its fragment is unreadable: the
// vertex shader is read and compiled before the fragment file counts.
INSTANTIATE_TEST_SUITE_P(
    Failures, DeliveredReloadDeathTest,
    ::testing::Values(
        DeliveryFailure{"vertex_unreadable", {unreadable_shader_file("no answer"), fragment_file},
                        "^failed to reload shaders: ShaderError\\(\"failed to read shader source file: no answer\"\\)\n$"},
        DeliveryFailure{"fragment_unreadable", {vertex_file, unreadable_shader_file("no answer")},
                        "^failed to reload shaders: ShaderError\\(\"failed to read shader source file: no answer\"\\)\n$"},
        DeliveryFailure{"both_unreadable", {unreadable_shader_file("first"), unreadable_shader_file("second")},
                        "^failed to reload shaders: ShaderError\\(\"failed to read shader source file: first\"\\)\n$"},
        DeliveryFailure{"fragment_not_utf8", {vertex_file, std::string("#version 330 core\n// \xFF\n")},
                        "^failed to reload shaders: ShaderError\\(\"failed to read shader source file: "
                        "stream did not contain valid UTF-8\"\\)\n$"},
        DeliveryFailure{"vertex_does_not_compile", {std::string("#version 330 core\nvoid main() { x = 1; }\n"),
                                                    unreadable_shader_file("never read")},
                        "^failed to reload shaders: ShaderError\\(\"0:.+\\(.+\\): error: "}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace tovira::test
