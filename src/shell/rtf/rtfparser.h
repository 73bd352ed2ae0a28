// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Builds a QTextDocument from rich text: groups, paragraphs, line breaks and tabs, bold,
// italic, underline, font size, colour, font family, paragraph alignment and indents, text
// bytes in the document's or the font's code page and \u escapes. Destinations that are not
// shown (pictures, objects, style sheets, document information, anything marked \*) are
// skipped whole. Any input is read once, front to back; what cannot be understood is dropped.

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QTextCursor>

#include <map>
#include <optional>
#include <vector>

class QTextCharFormat;
class QTextDocument;

namespace ws {

class RtfTokenizer;
struct RtfToken;

// `text` with the characters a QTextDocument gives a meaning of its own (frame markers,
// object placeholders, unpaired surrogates, control characters but tab and line break)
// replaced or dropped.
QString DocumentSafeText(const QString& text);

class RtfParser {
public:
    explicit RtfParser(QTextDocument& doc);

    // Appends the content of `data` at the end of the document.
    void Parse(QByteArrayView data);

private:
    enum class Destination { Text, FontTable, ColourTable };

    struct CharState {
        bool bold = false;
        bool italic = false;
        bool underline = false;
        int halfPoints = 24;
        int colour = 0;  // index into the colour table; 0 is the automatic colour
        int font = -1;   // -1: the default font (\deff)
    };
    struct ParaState {
        Qt::Alignment alignment = Qt::AlignLeft;
        int leftTwips = 0, rightTwips = 0, firstTwips = 0, beforeTwips = 0, afterTwips = 0;
    };
    struct GroupState {
        CharState ch;
        ParaState para;
        Destination destination = Destination::Text;
        int unicodeSkip = 1;  // \uc
    };
    struct Font {
        QString name;
        int codePage = 0;  // 0: the document's
    };

    bool Step(RtfTokenizer& tokens, const RtfToken& token);  // false: the document ended
    void OpenGroup();
    bool CloseGroup();
    void OnWord(RtfTokenizer& tokens, const RtfToken& token);
    void OnSymbol(char symbol);
    void OnTextBytes(QByteArrayView bytes);
    void OnFontTableBytes(QByteArrayView bytes);
    void OnColourTableBytes(QByteArrayView bytes);
    void StartSkipping();
    void FinishFontEntry();

    void AppendBytes(QByteArrayView bytes);
    void AppendUnit(char16_t unit);
    void DecodePending();
    void FlushText();
    void BreakParagraph();
    void ApplyBlockFormat();
    QTextCharFormat CharFormat(const CharState& ch) const;
    int CurrentCodePage() const;
    GroupState& Top() { return stack_.back(); }

    QTextDocument& doc_;
    QTextCursor cursor_;

    // stack_[d] is the state of nesting depth d; groups deeper than the stack can hold, and
    // groups inside a skipped one, share the deepest state kept.
    std::vector<GroupState> stack_;
    int depth_ = 0;
    int skipUntil_ = -1;  // depth of the skipped group being read, or -1
    bool opened_ = false;
    int unicodeSkipLeft_ = 0;

    int documentCodePage_;
    int defaultFont_ = 0;
    std::map<int, Font> fonts_;
    int fontEntry_ = -1;
    int fontCharset_ = 0;
    int fontCodePage_ = 0;
    QByteArray fontName_;
    std::vector<std::optional<QColor>> colours_;
    int red_ = 0, green_ = 0, blue_ = 0;
    bool colourGiven_ = false;

    QByteArray pendingBytes_;
    int pendingCodePage_ = 0;
    QString pendingText_;
};

}  // namespace ws
