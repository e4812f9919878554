// The README's run command: it builds into the test command's Release tree, reuses that tree as it
// stands when there is one, and builds only the program, never a second, slower configuration.
#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace rg {
namespace {

namespace fs = std::filesystem;

// The script's dry run in a copy of the project's scripts folder under root.
std::string DryRun(const fs::path& root) {
    const fs::path source = fs::path(RUGOLITH_EXAMPLES).parent_path() / "scripts" / "run-example.sh";
    fs::create_directories(root / "scripts");
    fs::copy_file(source, root / "scripts" / "run-example.sh", fs::copy_options::overwrite_existing);
    const std::string command = "bash '" + (root / "scripts" / "run-example.sh").string() + "' --dry-run 2>&1";
    std::string output;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe)) output += buffer;
        EXPECT_EQ(::pclose(pipe), 0) << output;
    }
    return output;
}

TEST(RunExampleScript, UsesTheTestScriptsReleaseTree) {
    QTemporaryDir dir;
    const fs::path root = dir.path().toStdString();
    const std::string build = (root / "build-ci").string();

    // A fresh machine: the tree is configured as the test script configures it, and only the
    // program is built.
    const std::string fresh = DryRun(root);
    EXPECT_NE(fresh.find("install-deps.sh"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("-B " + build + " -G Ninja -DCMAKE_BUILD_TYPE=Release"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("--build " + build + " --target rugolith"), std::string::npos) << fresh;
    EXPECT_NE(fresh.find("Program: " + build + "/app/rugolith"), std::string::npos) << fresh;
    EXPECT_EQ(fresh.find("RelWithDebInfo"), std::string::npos) << fresh;
    EXPECT_EQ(fresh.find(" -B " + (root / "build").string() + " "), std::string::npos) << fresh;

    // After a test run: the tree is reused without configuring again.
    fs::create_directories(root / "build-ci");
    std::ofstream(root / "build-ci" / "CMakeCache.txt") << "CMAKE_BUILD_TYPE:STRING=Release\n";
    const std::string reused = DryRun(root);
    EXPECT_NE(reused.find("Reusing the Release build in " + build), std::string::npos) << reused;
    EXPECT_EQ(reused.find(" -S "), std::string::npos) << reused;
    EXPECT_NE(reused.find("--build " + build + " --target rugolith"), std::string::npos) << reused;
}

} // namespace
} // namespace rg
