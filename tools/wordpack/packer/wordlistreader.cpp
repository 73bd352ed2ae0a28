#include "packer/wordlistreader.h"

#include "store/appfolder.h"

#include <QFile>
#include <QStringDecoder>

#include <array>
#include <optional>

namespace ws {

namespace {

enum Field { kBook, kUnit, kSection, kComposition, kEnglish, kChinese, kFieldCount };
constexpr std::array<const char*, kFieldCount> kNames = {"Book", "Unit", "Section", "Composition",
                                                          "English", "Chinese"};
constexpr int kMaxText = 255;  // characters of a Text column

struct Decoded {
    QString text;
    std::optional<int> badLine;  // first line with bytes that are not valid UTF-8
};

Decoded Decode(const QByteArray& content) {
    Decoded d;
    if (content.startsWith("\xFF\xFE") || content.startsWith("\xFE\xFF")) {
        QStringDecoder dec(content.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        d.text = dec(content.mid(2));
        if (dec.hasError()) d.badLine = 1;
        return d;
    }
    const QByteArray body = content.startsWith("\xEF\xBB\xBF") ? content.mid(3) : content;
    // Decode line by line so that a bad byte can be placed.
    const QList<QByteArray> lines = body.split('\n');
    QStringList out;
    for (int i = 0; i < lines.size(); ++i) {
        QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        out << dec(lines[i]);
        if (dec.hasError() && !d.badLine) d.badLine = i + 1;
    }
    d.text = out.join(QLatin1Char('\n'));
    return d;
}

std::optional<int> Number(const QString& field, int low, int high) {
    bool ok = false;
    const QString t = field.trimmed();
    const int v = t.toInt(&ok, 10);
    if (!ok || t.startsWith(QLatin1Char('+')) || v < low || v > high) return std::nullopt;
    return v;
}

}  // namespace

ParsedWordList WordListReader::Parse(const QByteArray& content, const QString& displayName) {
    ParsedWordList list;
    auto error = [&](int line, const QString& reason) {
        list.errors << QStringLiteral("%1:%2: %3").arg(displayName).arg(line).arg(reason);
    };
    const Decoded decoded = Decode(content);
    if (decoded.badLine) {
        error(*decoded.badLine, QStringLiteral("the text is not UTF-8 (save the list as UTF-8 or Unicode text)"));
        return list;
    }
    QStringList lines = decoded.text.split(QLatin1Char('\n'));
    for (QString& l : lines)
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);

    int headerLine = 0;
    while (headerLine < lines.size() && lines[headerLine].trimmed().isEmpty()) ++headerLine;
    if (headerLine == lines.size()) {
        error(1, QStringLiteral("the file is empty; the first line must name the columns"));
        return list;
    }
    const QStringList header = lines[headerLine].split(QLatin1Char('\t'));
    std::array<int, kFieldCount> at;
    at.fill(-1);
    for (int i = 0; i < header.size(); ++i) {
        for (int f = 0; f < kFieldCount; ++f) {
            if (header[i].trimmed().compare(QLatin1String(kNames[f]), Qt::CaseInsensitive) != 0) continue;
            if (at[f] >= 0)
                error(headerLine + 1, QStringLiteral("column %1 appears twice").arg(QLatin1String(kNames[f])));
            else
                at[f] = i;
        }
    }
    int needed = 0;
    for (int f = 0; f < kFieldCount; ++f) {
        if (at[f] < 0) error(headerLine + 1, QStringLiteral("missing column %1").arg(QLatin1String(kNames[f])));
        needed = std::max(needed, at[f] + 1);
    }
    if (!list.errors.isEmpty()) return list;

    for (int n = headerLine + 1; n < lines.size(); ++n) {
        const QString& line = lines[n];
        const int lineNo = n + 1;
        if (line.trimmed().isEmpty()) continue;  // also a spreadsheet's row of empty cells
        const QStringList fields = line.split(QLatin1Char('\t'));
        if (fields.size() < needed) {
            error(lineNo, QStringLiteral("%1 fields, but the columns need %2").arg(fields.size()).arg(needed));
            continue;
        }
        WordEntry w;
        bool ok = true;
        auto number = [&](Field f, int low, int high, int16_t& into) {
            const auto v = Number(fields[at[f]], low, high);
            if (!v) {
                error(lineNo, QStringLiteral("%1 \"%2\" is not a whole number from %3 to %4")
                                  .arg(QLatin1String(kNames[f]), fields[at[f]])
                                  .arg(low)
                                  .arg(high));
                ok = false;
                return;
            }
            into = static_cast<int16_t>(*v);
        };
        number(kBook, 0, 6, w.Book);
        number(kUnit, 0, 32767, w.Unit);
        number(kSection, 1, 3, w.Section);
        number(kComposition, 0, 32767, w.Composition);
        w.English = fields[at[kEnglish]];
        w.Chinese = fields[at[kChinese]];
        // The trimmed English names the word's picture and sound files.
        if (!AppFolder::IsSafeName(w.English.trimmed())) {
            error(lineNo, QStringLiteral("English \"%1\" cannot be a file name (it must not be empty, "
                                         "\".\" or \"..\", nor contain / or \\)")
                              .arg(w.English));
            ok = false;
        } else if (w.English.size() > kMaxText) {
            error(lineNo, QStringLiteral("English is longer than %1 characters").arg(kMaxText));
            ok = false;
        }
        if (w.Chinese.size() > kMaxText) {
            error(lineNo, QStringLiteral("Chinese is longer than %1 characters").arg(kMaxText));
            ok = false;
        }
        if (ok) list.words.push_back(std::move(w));
    }
    if (list.words.empty() && list.errors.isEmpty())
        error(headerLine + 1, QStringLiteral("the list has no words"));
    return list;
}

ParsedWordList WordListReader::Read(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ParsedWordList list;
        list.errors << QStringLiteral("%1:0: cannot read the file: %2").arg(path, file.errorString());
        return list;
    }
    return Parse(file.readAll(), path);
}

}  // namespace ws
