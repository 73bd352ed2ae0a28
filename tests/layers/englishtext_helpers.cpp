// SPDX-License-Identifier: GPL-3.0-or-later
#include "englishtext.h"
#include "sourceliterals.h"

#include <map>
#include <regex>

namespace ws::test {

namespace fs = std::filesystem;

const std::vector<std::string> kTranslatedFolders{
    "src/files", "src/store", "src/packs", "src/progress", "src/review", "src/classserver", "src/shell",
    "tools/wordpack/packer"};

namespace {

// Two words of English letters with one blank between: a sentence or its piece.
bool IsEnglish(const std::string& text) {
    static const std::regex kWords("(^|[^A-Za-z_%\\\\])[A-Za-z]{2,}[ ][A-Za-z]{2,}");
    return std::regex_search(text, kWords);
}

// What the machine reads, never a user: SQL, a connection's options, a test seam's name.
bool IsForTheMachine(const std::string& text) {
    static const std::regex kSql(
        "^\\s*(SELECT|INSERT|CREATE|UPDATE|DELETE|PRAGMA|ALTER|WITH|BEGIN|DROP|GRANT|REVOKE|COMMIT|"
        "ROLLBACK|SET|REFERENCES|SAVEPOINT|RELEASE|LOCK|DO|COMMENT|REINDEX|ANALYZE|VACUUM|"
        "[A-Za-z_]+ (INTEGER|TEXT|REAL|BIGINT|TIMESTAMPTZ|BOOLEAN|SMALLINT)|"
        "(FROM|WHERE|AND|OR|ON|JOIN|LEFT|GROUP|ORDER|VALUES|UNION|RETURNING|LIMIT|HAVING|CASE|WHEN|"
        "THEN|ELSE|END|NOT|EXISTS|IN|AS|USING|PRIMARY|FOREIGN|UNIQUE|CHECK|DEFAULT|COALESCE|SUM|"
        "COUNT|MAX|MIN|IS|NULL)\\b)");
    static const std::regex kUpperWords("\\b[A-Z]{3,} [A-Z_(]");
    static const std::regex kLowerSql("^\\s*select .* from ", std::regex::icase);
    // A style sheet: selectors and properties.
    static const std::regex kStyle("[{;]\\s*[a-z-]+\\s*:");
    return std::regex_search(text, kSql) || std::regex_search(text, kUpperWords) ||
           std::regex_search(text, kLowerSql) || std::regex_search(text, kStyle);
}

// The call the literal (or the run of adjacent literals it starts) is an argument of,
// after an optional context literal: translate( or tr( or a NOOP marker, or a log line.
bool IsTranslatedOrLogged(const std::string& text, size_t start) {
    const size_t from = start > 400 ? start - 400 : 0;
    const std::string before = text.substr(from, start - from);
    static const std::regex kCall(
        "(\\btranslate|\\btr|QT_TRANSLATE_NOOP3?|QT_TR_NOOP|QT_TRANSLATE_N_NOOP)\\s*\\(\\s*(\"[^\"]*\"\\s*,\\s*)?$");
    if (std::regex_search(before, kCall)) return true;
    // The statement so far: a log's later lines are the log's.
    const size_t statementStart = before.find_last_of(";{}");
    const std::string line = before.substr(statementStart == std::string::npos ? 0 : statementStart + 1);
    static const std::regex kLog("\\b(qWarning|qDebug|qInfo|qCritical|qFatal|static_assert|Q_ASSERT_X)\\b");
    return std::regex_search(line, kLog);
}

// Texts that are English on purpose, each with its reason: names the machine looks up, and
// what a file keeps for whoever opens it.
bool IsKnownName(const std::string& text) {
    static const std::vector<std::string> kNames{
        "AR PL UMing CN",         // a font family, as fontconfig names it
        "Current Book and Unit",  // the designed placeholder, replaced before the window shows
        "wordpack build %1",      // the report's first line: the command that made the pack
    };
    for (const std::string& n : kNames)
        if (text == n) return true;
    // A settings file's comment line, for whoever opens the file.
    return text.rfind("# ", 0) == 0;
}

}  // namespace

std::vector<std::string> FindUntranslatedEnglish(const fs::path& root) {
    std::map<fs::path, std::string> files;
    for (const std::string& folder : kTranslatedFolders) {
        if (!fs::exists(root / folder)) continue;
        for (const fs::directory_entry& f : fs::directory_iterator(root / folder))
            if (f.is_regular_file() && f.path().extension() == ".cpp")
                files[fs::relative(f.path(), root)] = ReadAll(f.path());
    }
    std::vector<std::string> problems;
    for (const auto& [path, text] : files) {
        const std::vector<Literal> literals = Literals(text);
        // A run of adjacent literals is one text, judged at its first.
        for (size_t i = 0; i < literals.size();) {
            size_t j = i;
            std::string whole = literals[i].text;
            while (j + 1 < literals.size() &&
                   text.find_first_not_of(" \t\r\n", literals[j].end) == literals[j + 1].start) {
                ++j;
                whole += literals[j].text;
            }
            if (IsEnglish(whole) && !IsForTheMachine(whole) && !IsKnownName(whole) && !IsTranslatedOrLogged(text, literals[i].start))
                problems.push_back(path.generic_string() + ":" + std::to_string(LineOf(text, literals[i].start)) +
                                   ": \"" + whole.substr(0, 60) + "\" is English outside tr()");
            i = j + 1;
        }
    }
    return problems;
}

}  // namespace ws::test
