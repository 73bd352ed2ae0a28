// SPDX-License-Identifier: GPL-3.0-or-later
// Turns the readable UTF-8 help source into the rich-text file the help window loads:
//   makehelp SOURCE.txt OUT.rtf
// Source lines: "# " starts a heading, "- " a list item, "**" switches bold, an empty line is
// an empty paragraph. The output is plain ASCII: code page 936 (GBK) text written as \'hh
// escapes, the form rich-text readers of Chinese documents expect. Every byte of a Chinese
// character is escaped, since GBK trail bytes can be '\', '{' or '}'.

#include <iconv.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

class GbkEncoder {
public:
    GbkEncoder() : cd_(iconv_open("GBK", "UTF-8")) {}
    ~GbkEncoder() {
        if (ok()) iconv_close(cd_);
    }
    GbkEncoder(const GbkEncoder&) = delete;
    GbkEncoder& operator=(const GbkEncoder&) = delete;
    bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

    // One UTF-8 character to its GBK bytes; false when GBK has no such character.
    bool Encode(const std::string& utf8, std::string* out) {
        char buffer[8];
        char* in = const_cast<char*>(utf8.data());
        size_t inLeft = utf8.size();
        char* o = buffer;
        size_t outLeft = sizeof buffer;
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd_, &in, &inLeft, &o, &outLeft) == size_t(-1)) return false;
        out->assign(buffer, o);
        return true;
    }

private:
    iconv_t cd_;
};

size_t Utf8Length(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead >> 5) == 0x6) return 2;
    if ((lead >> 4) == 0xE) return 3;
    if ((lead >> 3) == 0x1E) return 4;
    return 0;
}

bool AppendText(const std::string& text, GbkEncoder& gbk, std::string* rtf, int line) {
    bool bold = false;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (text.compare(i, 2, "**") == 0) {
            *rtf += bold ? "\\b0 " : "\\b ";
            bold = !bold;
            i += 2;
            continue;
        }
        const size_t len = Utf8Length(c);
        if (len == 0 || i + len > text.size()) {
            std::fprintf(stderr, "makehelp: line %d: not UTF-8\n", line);
            return false;
        }
        if (len == 1) {
            if (c == '\\' || c == '{' || c == '}') *rtf += '\\';
            *rtf += char(c);
        } else {
            std::string bytes;
            if (!gbk.Encode(text.substr(i, len), &bytes)) {
                std::fprintf(stderr, "makehelp: line %d: a character GBK cannot hold\n", line);
                return false;
            }
            char hex[8];
            for (unsigned char b : bytes) {
                std::snprintf(hex, sizeof hex, "\\'%02x", b);
                *rtf += hex;
            }
        }
        i += len;
    }
    if (bold) *rtf += "\\b0 ";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: makehelp SOURCE.txt OUT.rtf\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "makehelp: cannot read %s\n", argv[1]);
        return 1;
    }
    GbkEncoder gbk;
    if (!gbk.ok()) {
        std::fprintf(stderr, "makehelp: this system's iconv has no GBK\n");
        return 1;
    }

    // Colours: 1 purple headings (the game's letter colour), 2 navy text, 3 magenta bullets.
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg936\\deff0\\deflang1033\\deflangfe2052"
        "{\\fonttbl{\\f0\\fnil\\fcharset134 \\'cb\\'ce\\'cc\\'e5;}"
        "{\\f1\\fswiss\\fcharset0 Arial;}}\r\n"
        "{\\colortbl ;\\red128\\green0\\blue128;\\red0\\green0\\blue128;"
        "\\red255\\green0\\blue255;}\r\n"
        "\\viewkind4\\uc1\\pard\\sa60\\lang2052\\f0\\fs24\r\n";

    std::string line;
    int number = 0;
    bool firstHeading = true;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (number == 1 && line.compare(0, 3, "\xEF\xBB\xBF") == 0) line.erase(0, 3);
        if (line.empty()) {
            rtf += "\\par\r\n";
        } else if (line.compare(0, 2, "# ") == 0) {
            rtf += firstHeading ? "\\pard\\qc\\sa120\\cf1\\b\\fs32 " : "\\pard\\sb120\\sa60\\cf1\\b\\fs28 ";
            if (!AppendText(line.substr(2), gbk, &rtf, number)) return 1;
            rtf += "\\b0\\fs24\\cf0\\par\r\n\\pard\\sa60 ";
            firstHeading = false;
        } else if (line.compare(0, 2, "- ") == 0) {
            // A bullet "●" (GBK A1 F1) with a hanging indent.
            rtf += "\\pard\\fi-300\\li420\\sa60{\\cf3 \\'a1\\'f1} \\cf2 ";
            if (!AppendText(line.substr(2), gbk, &rtf, number)) return 1;
            rtf += "\\cf0\\par\r\n\\pard\\sa60 ";
        } else {
            rtf += "\\cf2 ";
            if (!AppendText(line, gbk, &rtf, number)) return 1;
            rtf += "\\cf0\\par\r\n";
        }
    }
    rtf += "}\r\n";

    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << rtf;
    if (!out) {
        std::fprintf(stderr, "makehelp: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
