// SPDX-License-Identifier: GPL-3.0-or-later
#include "layertable.h"

#include <gtest/gtest.h>

#include <fstream>

#include <unistd.h>

namespace ws::test {
namespace {

namespace fs = std::filesystem;

std::string Lines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

TEST(IncludeLayers, EveryIncludeOfTheTreeIsAllowedByTheReadmeTable) {
    const fs::path root = WS_SOURCE_DIR;
    // The rules come from the README itself, so editing its table changes what this test allows.
    const LayerTable table = ReadLayerTable(root / "README.md");
    // The libraries the tree has or is getting; a table that lost one would check nothing.
    for (const char* name : {"platform", "text", "jet", "files", "store", "packs", "controls", "progress", "review", "classserver", "report", "study",
                             "games", "shell", "app", "wordpack"})
        EXPECT_TRUE(table.pathOf.count(name)) << name << " is missing from the layer table";
    // These probes pin the closure as well as the rows: an indirect dependency added to the table
    // by mistake would turn a 0 into a 1 here, even if no source file used it yet.
    EXPECT_TRUE(table.Reachable("study").count("controls"));
    EXPECT_FALSE(table.Reachable("store").count("controls"));
    EXPECT_FALSE(table.Reachable("files").count("store"));
    // One folding of English for the packer, dictation and the review.
    for (const char* user : {"wordpack", "games", "review"})
        EXPECT_TRUE(table.Reachable(user).count("text")) << user << " cannot include text/";
    const std::vector<std::string> problems = CheckLayers(root, table);
    EXPECT_TRUE(problems.empty()) << Lines(problems);
}

// A small tree with one include of each kind shows what the check catches.
TEST(IncludeLayers, AWrongIncludeAndAnUnlistedFolderFail) {
    const fs::path root = fs::temp_directory_path() / ("layers-" + std::to_string(::getpid()));
    fs::remove_all(root);
    auto write = [&](const fs::path& relative, const std::string& text) {
        fs::create_directories((root / relative).parent_path());
        std::ofstream(root / relative) << text;
    };
    // The blank line ends the layer table. The later table names `src/top` again, with low, and
    // must not add to what top uses. SDL2 is a library and no folder of the table, so it does not
    // show up among the folders reachable from top.
    write("README.md",
          "intro\n\n| folder | what | may depend on |\n| --- | --- | --- |\n"
          "| `src/low` | l | Qt Core |\n| `src/mid` | m | low, SDL2 |\n| `src/top` | t | mid |\n"
          "| `tools/pack` | p | low |\n\n| other | table |\n| `src/top` | low |\n");
    // No low/b.h is ever written: an include is judged by the folder it names, not by whether the
    // file exists.
    write("src/low/a.h", "#include <vector>\n#include \"low/b.h\"\n");
    write("src/mid/a.cpp", "#include \"mid/a.h\"\n#include \"low/a.h\"\n");
    write("src/top/a.cpp", "#include \"low/a.h\"\n  #  include \"top/sub/x.h\"\n");  // through mid
    // A file in a subfolder belongs to the layer above it, so this one is judged as top, which may
    // use mid.
    write("src/top/sub/x.h", "#include \"mid/a.h\"\n");
    // "packer/" has no row in the table either, but it is a folder beside this file inside
    // tools/pack, so it is accepted where "gone/" below is reported.
    write("tools/pack/main.cpp", "#include \"packer/x.h\"\n#include \"low/a.h\"\n");
    write("tools/pack/packer/x.h", "#include \"top/a.h\"\n");
    // Two different failures: mid is a known layer that low cannot reach, while gone is not in the
    // table at all.
    write("src/low/c.cpp", "#include \"mid/a.h\"\n#include \"gone/x.h\"\n");
    // The file includes nothing, so the only thing to report is its folder, which has no row.
    write("src/new/a.cpp", "\n");

    const LayerTable table = ReadLayerTable(root / "README.md");
    EXPECT_EQ(table.uses.at("top"), std::set<std::string>{"mid"});  // the second table is prose
    // Reachable follows the rows transitively and counts the folder itself: top lists only mid,
    // and low comes in through mid's row.
    EXPECT_EQ(table.Reachable("top"), (std::set<std::string>{"top", "mid", "low"}));
    // Whole vectors are compared, so order counts: the unlisted folder first, then the includes by
    // path and line. The names in brackets are the reachable set in sorted order, which is why
    // pack appears beside low.
    const std::vector<std::string> expected = {
        "src/new: folder missing from the layer table in README.md",
        "src/low/c.cpp:1: low may not include \"mid/a.h\" (the layer table lets it use: low)",
        "src/low/c.cpp:2: \"gone/\" is no folder of the layer table",
        "tools/pack/packer/x.h:1: pack may not include \"top/a.h\" (the layer table lets it use: "
        "low, pack)",
    };
    EXPECT_EQ(CheckLayers(root, table), expected);
    fs::remove_all(root);
}

}  // namespace
}  // namespace ws::test
