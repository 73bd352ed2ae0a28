// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/subsetfaces.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>

namespace ws {

namespace {

// Adds a folder's font files to fontconfig and loads rules that prefer each small copy to its full
// face. Register takes the family names from what fontconfig read, cuts this suffix off and gets
// one rule per copy from RuleFor, which puts the suffix back on. The leading space is part of it.
constexpr std::string_view kSuffix = " Subset";

// Works character by character, so the '&' of an entity it adds is not escaped again. Quotes stay
// as they are because the names stand between tags, not in attributes.
std::string XmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            default: out += c;
        }
    }
    return out;
}


}  // namespace

std::string SubsetFaces::DefaultFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    // An empty result is harmless to Register, which adds nothing for a folder it cannot open.
    if (error) return {};
    // Beside the program in a build tree; PREFIX/share/wordstudy/fonts for PREFIX/bin/wordstudy.
    const std::filesystem::path beside = exe.parent_path() / "fonts";
    if (std::filesystem::is_directory(beside, error)) return beside.string();
    return (exe.parent_path().parent_path() / "share" / "wordstudy" / "fonts").string();
}

std::string SubsetFaces::RuleFor(const std::string& fullFamily) {
    const std::string full = XmlEscaped(fullFamily);
    const std::string copy = XmlEscaped(fullFamily + std::string(kSuffix));
    // "prepend" puts the copy just before the matched family, with its binding.
    return "<match target=\"pattern\"><test qual=\"any\" name=\"family\"><string>" + full +
           "</string></test><edit name=\"family\" mode=\"prepend\" binding=\"same\"><string>" +
           copy + "</string></edit></match>";
}

int SubsetFaces::Register(const std::string& folder) {
    std::error_code error;
    std::filesystem::directory_iterator it(folder, error);
    if (error) return 0;
    for (const std::filesystem::directory_entry& entry : it) {
        // The extension must match exactly, so a file ending in ".TTF" is passed over.
        if (entry.path().extension() != ".ttf" || !entry.is_regular_file(error)) continue;
        FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(entry.path().c_str()));
    }
    // The families as fontconfig read them in adding the files: each file is read once.
    const FcFontSet* added = FcConfigGetFonts(nullptr, FcSetApplication);
    if (!added) return 0;
    std::string rules;
    int copies = 0;
    // This is the whole application set, so copies added before this call are counted and get a
    // rule too.
    for (int i = 0; i < added->nfont; ++i) {
        FcChar8* name = nullptr;
        if (FcPatternGetString(added->fonts[i], FC_FAMILY, 0, &name) != FcResultMatch) continue;
        const std::string family = reinterpret_cast<const char*>(name);
        // "AR PL UMing CN Subset" has 21 characters and loses 7, leaving "AR PL UMing CN". A name
        // that is nothing but the suffix is skipped, as its full family would be empty.
        if (family.size() <= kSuffix.size() || !family.ends_with(kSuffix)) continue;
        rules += RuleFor(family.substr(0, family.size() - kSuffix.size()));
        ++copies;
    }
    if (copies == 0) return 0;
    const std::string config = "<?xml version=\"1.0\"?><fontconfig>" + rules + "</fontconfig>";
    // Unlike most calls, this one takes no null for the current configuration.
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                   reinterpret_cast<const FcChar8*>(config.c_str()), FcFalse);
    return copies;
}

}  // namespace ws
