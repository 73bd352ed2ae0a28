// SPDX-License-Identifier: GPL-3.0-or-later
#include "latin1text.h"
#include "sourceliterals.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

namespace ws::test {

namespace fs = std::filesystem;

namespace {

// The bytes are read as unsigned char because plain char may be signed; a UTF-8 byte such as 0xC3
// would then be negative and never reach 0x80.
bool HasNonAscii(const std::string& s) {
    for (unsigned char c : s)
        if (c >= 0x80) return true;
    return false;
}

// The cast is needed because isalnum is undefined for negative values other than EOF, which UTF-8
// bytes can be where char is signed.
bool IsWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Returns the position just past the last non-blank before `i`, so callers look at text[i - 1]; 0
// means that only blanks came before.
size_t SkipBack(const std::string& text, size_t i) {
    while (i > 0 && std::isspace(static_cast<unsigned char>(text[i - 1]))) --i;
    return i;
}

size_t SkipForward(const std::string& text, size_t i) {
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    return i;
}

// The identifier ending at `end`, without the scope or member it is reached through.
std::string NameBefore(const std::string& text, size_t end) {
    size_t i = end;
    while (i > 0 && IsWordChar(text[i - 1])) --i;
    return text.substr(i, end - i);
}

}  // namespace

// Works in two passes over the whole tree. The first collects the names of non-ASCII constants,
// the second looks at the Latin-1 calls; they cannot be merged, since a constant may be defined in
// a file that sorts after the one using it. Names are kept without scope, so constants that share
// a name are treated alike.
std::vector<std::string> FindLatin1Misreads(const fs::path& root) {
    // Keyed by path, so the report comes out in the same order whatever order the directory walk
    // has.
    std::map<fs::path, std::string> files;
    for (const char* top : {"src", "tools"}) {
        if (!fs::exists(root / top)) continue;
        for (const fs::directory_entry& f : fs::recursive_directory_iterator(root / top)) {
            const std::string ext = f.path().extension().string();
            if (f.is_regular_file() && (ext == ".cpp" || ext == ".h"))
                files[fs::relative(f.path(), root)] = ReadAll(f.path());
        }
    }
    std::map<fs::path, std::vector<Literal>> literals;
    // Every constant of the tree initialised from a non-ASCII literal, by its bare name.
    std::set<std::string> nonAscii;
    for (const auto& [path, text] : files) {
        literals[path] = Literals(text);
        for (const Literal& l : literals[path]) {
            if (!HasNonAscii(l.text)) continue;
            size_t i = SkipBack(text, l.start);
            // Only a literal straight after '=' counts, so one wrapped in a call does not name a
            // constant.
            if (i == 0 || text[i - 1] != '=') continue;
            i = SkipBack(text, i - 1);
            // For `kName[] = "é"` the steps back go from the quote to '=', then to ']', and from
            // there over the brackets to the end of `kName`.
            if (i > 0 && text[i - 1] == ']') i = SkipBack(text, text.rfind('[', i - 1));
            const std::string name = NameBefore(text, i);
            // A comparison such as `x == "é"` also gets this far, but the character before its
            // last '=' is another '=', so the name is empty and nothing is recorded.
            if (!name.empty()) nonAscii.insert(name);
        }
    }

    std::vector<std::string> problems;
    for (const auto& [path, text] : files) {
        auto report = [&](size_t at, const std::string& what) {
            problems.push_back(path.generic_string() + ":" + std::to_string(LineOf(text, at)) +
                               ": " + what + " reads UTF-8 text as Latin-1");
        };
        for (const char* call : {"QLatin1StringView", "QLatin1String", "fromLatin1", "QLatin1Char"}) {
            const std::string word = call;
            for (size_t at = text.find(word); at != std::string::npos;
                 at = text.find(word, at + word.size())) {
                const size_t after = at + word.size();
                // This also keeps a QLatin1StringView from being counted a second time when the
                // search is for QLatin1String, its prefix.
                if ((at > 0 && IsWordChar(text[at - 1])) ||
                    (after < text.size() && IsWordChar(text[after])))
                    continue;  // a longer name
                // `QLatin1String(x)`, or the declaration `QLatin1String name(x)`.
                size_t i = SkipForward(text, after);
                while (i < text.size() && IsWordChar(text[i])) ++i;
                i = SkipForward(text, i);
                // A mere mention of the type, as in a parameter list, has no bracket here and is
                // passed over.
                if (i >= text.size() || (text[i] != '(' && text[i] != '{')) continue;
                const size_t close = text.find_first_of(")}", i + 1);
                if (close == std::string::npos) continue;
                const std::string arg = text.substr(i + 1, close - i - 1);
                // For `QLatin1String(f(x))` the first closing bracket is the inner one, so the
                // argument reads `f(x` and the open bracket gives the nested call away.
                if (arg.find_first_of("({") != std::string::npos) continue;  // a call's result
                if (HasNonAscii(arg)) {
                    report(at, word + " of a non-ASCII literal");
                } else if (arg.find('"') == std::string::npos) {
                    // Takes the last identifier of the argument, so `ns::kName` is looked up as
                    // `kName`, the form in which the first pass stored it.
                    const std::string name = NameBefore(arg, SkipBack(arg, arg.size()));
                    if (nonAscii.count(name))
                        report(at, word + " of " + name + ", a non-ASCII constant,");
                }
            }
        }
        // The suffix must touch the closing quote, so the three characters from the literal's end
        // decide.
        for (const Literal& l : literals[path])
            if (HasNonAscii(l.text) && text.compare(l.end, 3, "_L1") == 0)
                report(l.start, "_L1 of a non-ASCII literal");
    }
    return problems;
}

}  // namespace ws::test
