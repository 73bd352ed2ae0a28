// SPDX-License-Identifier: GPL-3.0-or-later
#include "sourceliterals.h"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <sstream>

namespace ws::test {

namespace fs = std::filesystem;

namespace {

bool IsWordChar(char c) {
    // Bytes of non-ASCII text may be negative as char, and std::isalnum is undefined for those,
    // hence the cast.
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

}  // namespace

std::string ReadAll(const fs::path& path) {
    // Binary mode keeps every byte, so offsets match the file. A file that can't be opened reads
    // as an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

int LineOf(const std::string& text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

std::vector<Literal> Literals(const std::string& s) {
    std::vector<Literal> out;
    size_t i = 0;
    while (i < s.size()) {
        if (s.compare(i, 2, "//") == 0) {
            i = s.find('\n', i);
            if (i == std::string::npos) break;
        } else if (s.compare(i, 2, "/*") == 0) {
            i = s.find("*/", i + 2);
            if (i == std::string::npos) break;
            i += 2;
        } else if (s[i] == '\'' && !(i > 0 && std::isxdigit(static_cast<unsigned char>(s[i - 1])))) {
            for (++i; i < s.size() && s[i] != '\''; ++i)
                if (s[i] == '\\') ++i;
            ++i;
        } else if (s[i] == '"') {
            const bool raw = i > 0 && s[i - 1] == 'R';
            size_t start = i;
            while (start > 0 && IsWordChar(s[start - 1])) --start;
            std::string body;
            if (raw) {
                const size_t open = s.find('(', i);
                // The delimiter is part of the end mark: R"x(a)x" is closed by )x" alone, so a
                // plain quote inside doesn't end it.
                const std::string close = ")" + s.substr(i + 1, open - i - 1) + "\"";
                const size_t stop = s.find(close, open);
                if (stop == std::string::npos) break;
                body = s.substr(open + 1, stop - open - 1);
                i = stop + close.size();
            } else {
                for (++i; i < s.size() && s[i] != '"' && s[i] != '\n'; ++i) {
                    // An escape is copied as its two characters, undecoded, so \" doesn't end the
                    // literal.
                    if (s[i] == '\\') body += s[i++];
                    body += s[i];
                }
                ++i;
            }
            out.push_back({start, i, body});
        } else {
            ++i;
        }
    }
    return out;
}

}  // namespace ws::test
