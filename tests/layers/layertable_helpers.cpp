// SPDX-License-Identifier: GPL-3.0-or-later
#include "layertable.h"

#include <algorithm>
#include <fstream>
#include <regex>
#include <sstream>

namespace ws::test {

namespace fs = std::filesystem;

namespace {

// Reads the layer table out of README.md and holds the quoted includes of the tree against it.
// ReadLayerTable turns the rows into a graph of folder names, Reachable walks that graph, and
// CheckLayers compares the first folder of each include with the set it returns. Layers are known
// by the last part of their path, the same word that starts an include such as "store/x.h".
// Problems are collected as text, so one run shows them all.
std::string Trim(const std::string& s) {
    const auto b = s.find_first_not_of(" \t");
    const auto e = s.find_last_not_of(" \t");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

std::vector<std::string> Cells(const std::string& row) {
    std::vector<std::string> cells;
    std::string cell;
    std::istringstream in(row);
    while (std::getline(in, cell, '|')) cells.push_back(Trim(cell));
    // A row starts and ends with '|': drop the empty edges.
    if (!cells.empty() && cells.front().empty()) cells.erase(cells.begin());
    // Blanks after the final '|' become an empty last cell; it has to go because the caller takes
    // the last cell as the dependencies.
    if (!cells.empty() && cells.back().empty()) cells.pop_back();
    return cells;
}

// Rows outside src/ and tools/ still count as names that others may use, but their own files are
// not scanned.
bool Checked(const std::string& path) {
    return path.rfind("src/", 0) == 0 || path.rfind("tools/", 0) == 0;
}

std::string Join(const std::set<std::string>& names) {
    std::string out;
    for (const std::string& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

}  // namespace

std::set<std::string> LayerTable::Reachable(const std::string& name) const {
    // A folder is queued only when it is new to `seen`, so the walk ends even if rows name each
    // other in a circle. With top using mid and mid using low, "top" gives low, mid and top; a
    // name without a row gives just itself.
    std::set<std::string> seen{name};
    std::vector<std::string> todo{name};
    while (!todo.empty()) {
        const std::string next = todo.back();
        todo.pop_back();
        const auto it = uses.find(next);
        if (it == uses.end()) continue;
        for (const std::string& u : it->second)
            if (seen.insert(u).second) todo.push_back(u);
    }
    return seen;
}

LayerTable ReadLayerTable(const fs::path& readme) {
    std::ifstream in(readme);
    // The header and the dashed line don't match, as their first cell has no backticks; they are
    // passed over without ending the table.
    static const std::regex row(R"(^\|\s*`([^`]+)`\s*\|.*\|\s*$)");
    std::map<std::string, std::vector<std::string>> named;
    LayerTable table;
    std::string line;
    bool inTable = false;
    while (std::getline(in, line)) {
        std::smatch m;
        if (std::regex_match(line, m, row)) {
            inTable = true;
            const std::string path = m[1];
            // "src/store" becomes "store". This is the key for everything else, so the last part
            // of a path must be unique in the table.
            const std::string name = fs::path(path).filename().string();
            table.pathOf[name] = path;
            std::istringstream deps(Cells(line).back());
            std::string dep;
            while (std::getline(deps, dep, ',')) named[name].push_back(Trim(dep));
        } else if (inTable && line.rfind('|', 0) != 0) {
            break;  // the first table only
        }
    }
    // Done after the reading because a row may name a folder listed further down. From "low, SDL2"
    // only low is kept, since SDL2 has no row.
    for (const auto& [name, deps] : named)
        for (const std::string& d : deps)
            if (table.pathOf.count(d)) table.uses[name].insert(d);
    return table;
}

// With no readable README the table is empty, and then each folder under src/ and tools/ is
// reported rather than passed.
std::vector<std::string> CheckLayers(const fs::path& root, const LayerTable& table) {
    std::vector<std::string> problems;
    std::set<std::string> listed;
    for (const auto& [name, path] : table.pathOf) listed.insert(path);
    // A new folder joins the table on purpose.
    for (const char* top : {"src", "tools"}) {
        if (!fs::is_directory(root / top)) continue;
        for (const fs::directory_entry& d : fs::directory_iterator(root / top)) {
            const std::string folder = std::string(top) + "/" + d.path().filename().string();
            if (d.is_directory() && !listed.count(folder))
                problems.push_back(folder + ": folder missing from the layer table in README.md");
        }
    }
    // Matches quoted includes with a folder in them and captures the first folder. <vector> and a
    // bare "filebytes.h" name no layer and are not checked.
    static const std::regex include(R"(^\s*#\s*include\s*"([^"/]+)/[^"]*")");
    for (const auto& [name, path] : table.pathOf) {
        if (!Checked(path) || !fs::is_directory(root / path)) continue;  // not here yet
        const std::set<std::string> allowed = table.Reachable(name);
        std::vector<fs::path> files;
        for (const fs::directory_entry& f : fs::recursive_directory_iterator(root / path)) {
            const std::string ext = f.path().extension().string();
            if (f.is_regular_file() && (ext == ".h" || ext == ".cpp")) files.push_back(f.path());
        }
        // Directory order is unspecified; sorting keeps the report the same on each run.
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            std::ifstream in(file);
            std::string line;
            for (int n = 1; std::getline(in, line); ++n) {
                std::smatch m;
                if (!std::regex_search(line, m, include)) continue;
                const std::string first = m[1];
                // Its own subfolders (packer/ of tools/wordpack) are its own.
                const bool ownFolder = first != name && fs::is_directory(root / path / first);
                // The subfolder is looked for at the layer's root and not beside the including
                // file, so "packer/x.h" passes anywhere under tools/pack.
                if (allowed.count(first) || ownFolder) continue;
                const std::string where =
                    fs::relative(file, root).string() + ":" + std::to_string(n) + ": ";
                // The match ends at the closing quote, so cutting from the first quote leaves
                // "mid/a.h" with its quotes.
                const std::string header = m[0].str().substr(m[0].str().find('"'));
                // A known layer is a forbidden dependency, and the message lists what is allowed;
                // an unknown one is a folder without a row.
                if (table.pathOf.count(first))
                    problems.push_back(where + name + " may not include " + header +
                                       " (the layer table lets it use: " + Join(allowed) + ")");
                else
                    problems.push_back(where + "\"" + first +
                                       "/\" is no folder of the layer table");
            }
        }
    }
    return problems;
}

}  // namespace ws::test
