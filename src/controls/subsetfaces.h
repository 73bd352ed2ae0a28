// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The small copies of the Chinese faces that the build makes (tools/fontsubset), holding only
// the characters the program shows. Registered with fontconfig before Qt reads its font list,
// each copy ("AR PL UMing CN Subset") is put right ahead of its full face wherever
// fontconfig would offer that face, so text falling back to it (a caption in the default font)
// takes the copy; the designed fonts name the copy first (DesignFamilies). A character the copy
// lacks comes from the full face as before. Only plain fontconfig calls.

#include <string>

namespace ws {

class SubsetFaces {
public:
    // The copies beside the program: "fonts" in the folder of the running executable.
    static std::string DefaultFolder();
    // Adds every .ttf of `folder` (the build puts only its copies there) and, for each copy
    // (a family ending in " Subset"), the rule that puts it ahead of its full face. Returns
    // how many copies were added; a missing folder adds none.
    static int Register(const std::string& folder);
    // The rule for one copy, as fontconfig configuration.
    static std::string RuleFor(const std::string& fullFamily);
};

}  // namespace ws
