// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls/subsetfaces.h"

#include <fontconfig/fontconfig.h>

#include <filesystem>
#include <system_error>

namespace ws {

namespace {

constexpr std::string_view kSuffix = " Subset";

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

// The family of a face file that is one of our copies, else empty.
std::string CopyFamily(const std::string& file) {
    int count = 0;
    FcPattern* face = FcFreeTypeQuery(reinterpret_cast<const FcChar8*>(file.c_str()), 0,
                                      nullptr, &count);
    if (!face) return {};
    std::string family;
    FcChar8* name = nullptr;
    if (FcPatternGetString(face, FC_FAMILY, 0, &name) == FcResultMatch) family = reinterpret_cast<const char*>(name);
    FcPatternDestroy(face);
    if (family.size() <= kSuffix.size() || !family.ends_with(kSuffix)) return {};
    return family;
}

}  // namespace

std::string SubsetFaces::DefaultFolder() {
    std::error_code error;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) return {};
    return (exe.parent_path() / "fonts").string();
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
    std::string rules;
    int added = 0;
    for (const std::filesystem::directory_entry& entry : it) {
        if (entry.path().extension() != ".ttf" || !entry.is_regular_file(error)) continue;
        const std::string file = entry.path().string();
        const std::string family = CopyFamily(file);
        if (family.empty()) continue;
        if (!FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>(file.c_str())))
            continue;
        rules += RuleFor(family.substr(0, family.size() - kSuffix.size()));
        ++added;
    }
    if (added == 0) return 0;
    const std::string config = "<?xml version=\"1.0\"?><fontconfig>" + rules + "</fontconfig>";
    // Unlike most calls, this one takes no null for the current configuration.
    FcConfigParseAndLoadFromMemory(FcConfigGetCurrent(),
                                   reinterpret_cast<const FcChar8*>(config.c_str()), FcFalse);
    return added;
}

}  // namespace ws
