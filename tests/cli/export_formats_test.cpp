/*
 * Runs the export command in this process and checks what it writes: which format is chosen, how
 * far the exact formats say they lie from the samples, and what a failed write leaves behind. The
 * runs go through Export, which puts a fixed seed in front of the words, so two runs of one
 * surface kind start from the same net.
 */
#include "cli/command_line.h"
#include "support/temporary_folder.h"

#include <csignal>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/resource.h>

namespace surfaces {

namespace {

struct ExportRun {
    int status;
    std::string out;
    std::string err;
};

// The command and the seed go in front, so a case lists only the words it varies. Both streams are
// captured for the checks.
ExportRun Export(std::vector<std::string> words)
{
    words.insert(words.begin(), { "export", "--seed", "7" });
    std::ostringstream out, err;
    const int status = RunCommandLine(words, out, err);
    return { status, out.str(), err.str() };
}

// The default grid (density 36) has 36 x 36 samples: 35 x 35 cells of two
// triangles each.
constexpr std::size_t kTriangles = 2 * 35 * 35;

} // namespace

TEST(ExportFormats, TheOptionOrElseTheFileExtensionChoosesTheFormat)
{
    TemporaryFolder folder;
    // An explicit --format wins over the extension (b.stl with csv holds CSV), the case of the
    // extension does not matter (a.PLY), and one that names no format, such as .txt, gives CSV.
    const struct {
        std::vector<std::string> words;
        std::string file; // empty: the standard output
        std::string head;
    } cases[] = {
        { { "--output", folder / "a.stl" }, "a.stl", "" },
        { { "--output", folder / "a.PLY" }, "a.PLY", "ply\nformat ascii 1.0\n" },
        { { "--output", folder / "a.glb" }, "a.glb", "glTF" },
        { { "--output", folder / "a.step" }, "a.step", "ISO-10303-21;" },
        { { "--output", folder / "a.stp" }, "a.stp", "ISO-10303-21;" },
        { { "--output", folder / "a.iges" }, "a.iges", "surfaces export: kind bspline" },
        { { "--output", folder / "a.igs" }, "a.igs", "surfaces export: kind bspline" },
        { { "--output", folder / "b.stl", "--format", "csv" }, "b.stl", "grid,row,col,x,y,z\n" },
        { { "--output", folder / "c.step", "--format", "obj" }, "c.step", "# surfaces export" },
        { { "--output", folder / "a.txt" }, "a.txt", "grid,row,col,x,y,z\n" },
        { { "--format", "glb" }, "", "glTF" },
        { { "--format", "step" }, "", "ISO-10303-21;" },
    };
    for (const auto& c : cases) {
        std::vector<std::string> words = { "--surface", "bspline" };
        words.insert(words.end(), c.words.begin(), c.words.end());
        const ExportRun run = Export(words);
        const std::string label = testing::PrintToString(c.words);
        ASSERT_EQ(run.status, 0) << label << run.err;
        const std::string bytes = c.file.empty() ? run.out : ReadFile(folder / c.file);
        EXPECT_EQ(bytes.substr(0, c.head.size()), c.head) << label;
        // A binary STL has no telling first word, so its head is left empty above and its size is
        // checked instead: an 80-byte header, a 4-byte count and 50 bytes a triangle, here 84 + 50
        // * 2450 = 122584 bytes.
        if (c.file == "a.stl") {
            EXPECT_EQ(bytes.size(), 84 + 50 * kTriangles) << label;
        }
    }
}

TEST(ExportFormats, TheExactSurfacesStateHowCloseTheSamplesLieOnStandardError)
{
    TemporaryFolder folder;
    for (const char* kind : { "bezier", "coons" }) {
        const ExportRun run = Export({ "--surface", kind, "--output", folder / "part.step" });
        EXPECT_EQ(run.status, 0) << run.err;
        const std::string note
            = std::string(kind) + ": largest distance of the samples from the written surface: ";
        // Asserted, not expected, because the number is read from just behind the note: with other
        // text there, std::stod would throw or read something else.
        ASSERT_EQ(run.err.rfind(note, 0), 0u) << run.err;
        const double distance = std::stod(run.err.substr(note.size()));
        // Bezier: rounding only; Coons: the grid lines the viewer places off
        // its blend.
        if (std::string(kind) == "bezier")
            EXPECT_LT(distance, 1e-12) << run.err;
        else
            EXPECT_GT(distance, 1e-3) << run.err;
        EXPECT_EQ(std::count(run.err.begin(), run.err.end(), '\n'), 1) << run.err;
    }
}

TEST(ExportFormats, AFailedWriteKeepsTheOldFileLeavesNoTemporaryAndExitsOne)
{
    for (const char* name : { "keep.stl", "keep.ply", "keep.glb", "keep.step", "keep.iges" }) {
        // Given an existing file, and a file size limit below the new file
        // (as a full disk would stop it)
        TemporaryFolder folder;
        const std::string path = folder / name;
        WriteFile(path, "old contents\n");
        rlimit saved {};
        ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
        // A write past the limit raises SIGXFSZ, whose default action would end the test program.
        // When it is ignored the write fails with EFBIG instead, the "File too large" looked for
        // below.
        const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // Only the soft limit is lowered: a process may raise that again up to its hard limit, so
        // the saved value can be put back without privileges.
        limited.rlim_cur = 2048;
        ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limited), 0);

        // When the surface is exported over it, and into a missing folder
        const ExportRun full = Export({ "--surface", "bezier", "--output", path });
        ::setrlimit(RLIMIT_FSIZE, &saved);
        // Limit and signal action belong to the whole process. Both are back before the next
        // export, so that the missing folder alone makes it fail.
        std::signal(SIGXFSZ, savedSignal);
        const ExportRun missing
            = Export({ "--surface", "bezier", "--output", folder / "no/such/" + name });

        // Then both fail with status 1 and a line naming the file and why,
        // and the old file is all there is
        EXPECT_EQ(full.status, 1) << name;
        EXPECT_NE(full.err.find("surfaces: cannot write " + path), std::string::npos) << full.err;
        EXPECT_NE(full.err.find("File too large"), std::string::npos) << full.err;
        EXPECT_EQ(std::count(full.err.begin(), full.err.end(), '\n'), 1) << full.err;
        EXPECT_EQ(missing.status, 1) << name;
        EXPECT_NE(missing.err.find("No such file or directory"), std::string::npos) << missing.err;
        EXPECT_EQ(ReadFile(path), "old contents\n") << name;
        EXPECT_EQ(folder.Names(), std::vector<std::string> { name });
    }
}

} // namespace surfaces
