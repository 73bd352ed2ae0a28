// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/rtf/rtfparser.h"

#include "controls/twips.h"
#include "shell/rtf/rtfcodepage.h"
#include "shell/rtf/rtftokenizer.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextDocument>

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace ws {

namespace {

// Deeper nesting than any real document uses; beyond it groups share one state.
constexpr size_t kMaxKeptDepth = 256;
// In half-points, the unit of \fs, so this is 12 pt. CharState starts from the same 24.
constexpr int kDefaultHalfPoints = 24;
// 1 to 144 pt: larger sizes help no reader and make layout slow.
constexpr int kMinHalfPoints = 2;
constexpr int kMaxHalfPoints = 288;
constexpr int kMaxIndentTwips = 31680;  // 22 inches
// In fractional pixels: the text layout takes them.
constexpr double kTwipsPerLayoutPixel = kTwipsPerPixel;

// What a control word asks for. Several words may share a kind: \sect, \page and \row all end a
// paragraph as \par does.
enum class Kw {
    Par, Line, Tab, Bold, Italic, Underline, UnderlineNone, FontSize, Colour, Font, Plain,
    Pard, AlignLeft, AlignCentre, AlignRight, AlignJustify, LeftIndent, RightIndent,
    FirstIndent, SpaceBefore, SpaceAfter, Unicode, UnicodeSkip, Bin, Ansi, Mac, Pc, Pca,
    AnsiCodePage, DefaultFont, FontCharset, FontCodePage, Red, Green, Blue, FontTable,
    ColourTable, SkipDestination, Character,
};

// The character is read only for Kw::Character, where it is the UTF-16 unit to append.
struct KwInfo {
    Kw kind;
    char16_t character = 0;
};

// Returns null for a word the table lacks; OnWord then ignores the word, but the text after it is
// still read. The pointer stays valid because the table is static and constant once built.
const KwInfo* Lookup(QByteArrayView word) {
    static const std::unordered_map<std::string_view, KwInfo> table = [] {
        std::unordered_map<std::string_view, KwInfo> t = {
            {"par", {Kw::Par}}, {"sect", {Kw::Par}}, {"page", {Kw::Par}}, {"row", {Kw::Par}},
            {"line", {Kw::Line}}, {"tab", {Kw::Tab}}, {"cell", {Kw::Tab}},
            {"nestcell", {Kw::Tab}}, {"b", {Kw::Bold}}, {"i", {Kw::Italic}},
            {"ul", {Kw::Underline}}, {"uld", {Kw::Underline}}, {"uldb", {Kw::Underline}},
            {"uldash", {Kw::Underline}}, {"ulw", {Kw::Underline}}, {"ulth", {Kw::Underline}},
            {"ulwave", {Kw::Underline}}, {"ulnone", {Kw::UnderlineNone}},
            {"fs", {Kw::FontSize}}, {"cf", {Kw::Colour}}, {"f", {Kw::Font}},
            {"plain", {Kw::Plain}}, {"pard", {Kw::Pard}}, {"ql", {Kw::AlignLeft}},
            {"qc", {Kw::AlignCentre}}, {"qr", {Kw::AlignRight}}, {"qj", {Kw::AlignJustify}},
            {"li", {Kw::LeftIndent}}, {"ri", {Kw::RightIndent}}, {"fi", {Kw::FirstIndent}},
            {"sb", {Kw::SpaceBefore}}, {"sa", {Kw::SpaceAfter}}, {"u", {Kw::Unicode}},
            {"uc", {Kw::UnicodeSkip}}, {"bin", {Kw::Bin}}, {"ansi", {Kw::Ansi}},
            {"mac", {Kw::Mac}}, {"pc", {Kw::Pc}}, {"pca", {Kw::Pca}},
            {"ansicpg", {Kw::AnsiCodePage}}, {"deff", {Kw::DefaultFont}},
            {"fcharset", {Kw::FontCharset}}, {"cpg", {Kw::FontCodePage}},
            {"red", {Kw::Red}}, {"green", {Kw::Green}}, {"blue", {Kw::Blue}},
            {"fonttbl", {Kw::FontTable}}, {"colortbl", {Kw::ColourTable}},
            {"emdash", {Kw::Character, 0x2014}}, {"endash", {Kw::Character, 0x2013}},
            {"emspace", {Kw::Character, 0x2003}}, {"enspace", {Kw::Character, 0x2002}},
            {"qmspace", {Kw::Character, 0x2005}}, {"bullet", {Kw::Character, 0x2022}},
            {"lquote", {Kw::Character, 0x2018}}, {"rquote", {Kw::Character, 0x2019}},
            {"ldblquote", {Kw::Character, 0x201C}}, {"rdblquote", {Kw::Character, 0x201D}},
        };
        // Destinations whose content is not document text.
        for (std::string_view name :
             {"stylesheet", "info", "pict", "object", "objdata", "header", "headerl",
              "headerr", "headerf", "footer", "footerl", "footerr", "footerf", "footnote",
              "fldinst", "themedata", "colorschememapping", "latentstyles", "datastore",
              "listtable", "listoverridetable", "rsidtbl", "generator", "xmlnstbl", "filetbl",
              "revtbl", "userprops", "docvar", "nonshppict", "shppict", "shp", "pn", "xe",
              "tc", "tcn", "txe", "annotation", "atnid", "atnauthor", "bkmkstart", "bkmkend",
              "ftnsep", "ftnsepc", "ftncn", "aftnsep", "aftnsepc", "aftncn", "panose", "falt",
              "private", "mmathPr", "pgdsctbl", "protusertbl", "template", "comment"})
            t.emplace(name, KwInfo{Kw::SkipDestination});
        return t;
    }();
    const auto it = table.find(std::string_view(word.data(), static_cast<size_t>(word.size())));
    return it == table.end() ? nullptr : &it->second;
}

int Clamp(int value, int low, int high) { return std::clamp(value, low, high); }

}  // namespace

// Works on UTF-16 units. For example 'a', 0xFDD0, 0x07, 'b' becomes 'a', U+FFFD, 'b': the marker
// is replaced and the control character is dropped.
QString DocumentSafeText(const QString& text) {
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        // Whole pairs are tested first, or the next branch would replace both halves of a valid
        // character.
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(text[i + 1].unicode())) {
            out += text[i];
            out += text[++i];
        } else if (QChar::isSurrogate(c) || c == 0xFDD0 || c == 0xFDD1 || c == 0xFFFC) {
            out += QChar(QChar::ReplacementCharacter);
        } else if (c >= 0x20 || c == u'\t' || c == u'\n') {
            out += text[i];
        }
    }
    return out;
}

// The state for depth 0 goes in at once, so Top() is valid before the first brace. CloseGroup
// never pops it, which keeps the stack from becoming empty.
RtfParser::RtfParser(QTextDocument& doc)
    : doc_(doc), cursor_(&doc), documentCodePage_(kRtfDefaultCodePage) {
    cursor_.movePosition(QTextCursor::End);
    stack_.emplace_back();
    // Depth 0 plus 256 nested levels is the most OpenGroup will keep, so the vector does not
    // reallocate during parsing.
    stack_.reserve(kMaxKeptDepth + 1);
}

// Feeds tokens to Step until the input ends or the outermost group closes. Text waits as raw bytes
// in pendingBytes_, is decoded into pendingText_ and reaches the document in FlushText, which uses
// the format in force at that moment. Whatever changes the format must therefore flush first.
void RtfParser::Parse(QByteArrayView data) {
    RtfTokenizer tokens(data);
    for (;;) {
        const RtfToken token = tokens.Next();
        if (token.kind == RtfToken::Kind::End || !Step(tokens, token)) break;
    }
    // Input that stops in the middle of a group still has text waiting.
    FlushText();
    ApplyBlockFormat();
}

bool RtfParser::Step(RtfTokenizer& tokens, const RtfToken& token) {
    using K = RtfToken::Kind;
    if (token.kind == K::GroupStart) {
        OpenGroup();
        return true;
    }
    if (token.kind == K::GroupEnd) return CloseGroup();
    // CloseGroup ends this state at the brace that closes the skipped group.
    if (skipUntil_ >= 0) {
        // Binary data could hold braces, so it is stepped over even here.
        if (token.kind == K::Word && token.text == QByteArrayView("bin"))
            tokens.SkipBytes(token.hasParam ? token.param : 0);
        return true;
    }
    // Text is left out here because one text token can hold more characters than are to be
    // dropped; the Text case below counts them off.
    if (unicodeSkipLeft_ > 0 && token.kind != K::Text) {
        // The stand-in after \u: each escape or control counts as one character.
        --unicodeSkipLeft_;
        if (token.kind == K::Word && token.text == QByteArrayView("bin"))
            tokens.SkipBytes(token.hasParam ? token.param : 0);
        return true;
    }
    switch (token.kind) {
    case K::Word: OnWord(tokens, token); break;
    case K::Symbol: OnSymbol(token.symbol); break;
    case K::HexByte: {
        // This may be only half of a double-byte character. AppendBytes joins it with its
        // neighbours before anything is decoded.
        const char byte = static_cast<char>(token.byte);
        OnTextBytes(QByteArrayView(&byte, 1));
        break;
    }
    case K::Text: {
        QByteArrayView bytes = token.text;
        if (unicodeSkipLeft_ > 0) {
            const qsizetype dropped = std::min<qsizetype>(unicodeSkipLeft_, bytes.size());
            unicodeSkipLeft_ -= static_cast<int>(dropped);
            bytes = bytes.sliced(dropped);
        }
        if (!bytes.isEmpty()) OnTextBytes(bytes);
        break;
    }
    default: break;
    }
    return true;
}

// A new group starts with a copy of its parent's state, so format changes made inside it end with
// it. In a skipped group, or past the depth limit, only depth_ rises: depth 256 is the last to get
// a state of its own, and depth 257 shares it.
void RtfParser::OpenGroup() {
    unicodeSkipLeft_ = 0;
    ++depth_;
    opened_ = true;
    if (skipUntil_ < 0 && static_cast<size_t>(depth_) == stack_.size() &&
        stack_.size() <= kMaxKeptDepth)
        stack_.push_back(stack_.back());
}

// Returns false when the outermost group has closed, which makes Parse stop.
bool RtfParser::CloseGroup() {
    unicodeSkipLeft_ = 0;
    if (depth_ == 0) return true;  // an unmatched brace
    // Must come before the pop, while Top() still holds the format of the text that is waiting.
    FlushText();
    if (skipUntil_ == depth_) skipUntil_ = -1;
    // True only for a level that OpenGroup gave its own state; a group that shared one has nothing
    // to pop.
    if (static_cast<size_t>(depth_) == stack_.size() - 1) {
        // Stores an entry whose group closes without a ';'. When no entry is open, nothing is
        // stored.
        if (Top().destination == Destination::FontTable) FinishFontEntry();
        stack_.pop_back();
    }
    --depth_;
    // Whatever follows the document's outermost group is not part of it.
    return !(opened_ && depth_ == 0);
}

// Skips the rest of the group now open, nested groups included. At depth 0 no closing brace could
// end the skipping, so it is not started.
void RtfParser::StartSkipping() {
    if (depth_ > 0) skipUntil_ = depth_;
}

// The order of the checks matters. Words that act in any destination come first, then those of the
// font and colour tables, whose early returns keep formatting words there from touching the text.
// Words that add a character come next and need no flush; format words come last.
void RtfParser::OnWord(RtfTokenizer& tokens, const RtfToken& token) {
    const KwInfo* info = Lookup(token.text);
    if (!info) return;
    const int param = token.param;
    const bool has = token.hasParam;
    GroupState& g = Top();

    switch (info->kind) {
    case Kw::Bin: tokens.SkipBytes(has ? param : 0); return;
    case Kw::SkipDestination: StartSkipping(); return;
    // The destination is part of the group's state: nested groups inherit it, and it reverts when
    // the group closes.
    case Kw::FontTable: g.destination = Destination::FontTable; return;
    case Kw::ColourTable: g.destination = Destination::ColourTable; return;
    case Kw::Ansi: documentCodePage_ = 1252; return;
    case Kw::Mac: documentCodePage_ = 10000; return;
    case Kw::Pc: documentCodePage_ = 437; return;
    case Kw::Pca: documentCodePage_ = 850; return;
    case Kw::AnsiCodePage:
        // The latest word wins, so \ansi\ansicpg936 leaves 936.
        if (has && param > 0) documentCodePage_ = param;
        return;
    case Kw::DefaultFont:
        if (has) defaultFont_ = param;
        return;
    case Kw::UnicodeSkip: g.unicodeSkip = has ? std::max(param, 0) : 1; return;
    default: break;
    }

    if (g.destination == Destination::FontTable) {
        switch (info->kind) {
        case Kw::Font:
            if (!has) return;
            // A new \f also closes an entry that had no ';' of its own.
            FinishFontEntry();
            fontEntry_ = param;
            return;
        case Kw::FontCharset: fontCharset_ = has ? param : 0; return;
        case Kw::FontCodePage: fontCodePage_ = has ? param : 0; return;
        default: return;
        }
    }
    if (g.destination == Destination::ColourTable) {
        const int value = Clamp(has ? param : 0, 0, 255);
        switch (info->kind) {
        // The flag tells a black that was spelled out as three zeros from an entry with no colour
        // at all.
        case Kw::Red: red_ = value; colourGiven_ = true; return;
        case Kw::Green: green_ = value; colourGiven_ = true; return;
        case Kw::Blue: blue_ = value; colourGiven_ = true; return;
        default: return;
        }
    }

    if (info->kind == Kw::Unicode) {
        if (!has) return;
        const int unit = param < 0 ? param + 65536 : param;
        if (unit >= 0 && unit <= 0xFFFF) AppendUnit(static_cast<char16_t>(unit));
        unicodeSkipLeft_ = g.unicodeSkip;
        return;
    }
    if (info->kind == Kw::Character) {
        AppendUnit(info->character);
        return;
    }
    if (info->kind == Kw::Line) {
        // A line separator breaks the line inside the same text block, so the paragraph's format
        // and spacing hold across it.
        AppendUnit(QChar::LineSeparator);
        return;
    }
    if (info->kind == Kw::Tab) {
        AppendUnit(u'\t');
        return;
    }

    // Everything below changes the format of the text that follows.
    FlushText();
    // \b and \b1 switch bold on, \b0 switches it off.
    const bool on = !has || param != 0;
    // Negative values are kept for indents, as in the hanging first line of \fi-360; the spacing
    // cases raise them to 0.
    const int twips = Clamp(has ? param : 0, -kMaxIndentTwips, kMaxIndentTwips);
    switch (info->kind) {
    case Kw::Par: BreakParagraph(); break;
    case Kw::Bold: g.ch.bold = on; break;
    case Kw::Italic: g.ch.italic = on; break;
    case Kw::Underline: g.ch.underline = on; break;
    case Kw::UnderlineNone: g.ch.underline = false; break;
    case Kw::FontSize:
        // \fs1 is raised to 2 and \fs400 lowered to 288, while \fs0 or a bare \fs gives the
        // default size.
        g.ch.halfPoints = has && param > 0 ? Clamp(param, kMinHalfPoints, kMaxHalfPoints)
                                           : kDefaultHalfPoints;
        break;
    case Kw::Colour: g.ch.colour = has ? param : 0; break;
    case Kw::Font:
        if (has) g.ch.font = param;
        break;
    // Resets only the character format, as \pard below resets only the paragraph format. The font
    // goes back to -1, the one named by \deff.
    case Kw::Plain: g.ch = CharState{}; break;
    case Kw::Pard: g.para = ParaState{}; break;
    case Kw::AlignLeft: g.para.alignment = Qt::AlignLeft; break;
    case Kw::AlignCentre: g.para.alignment = Qt::AlignHCenter; break;
    case Kw::AlignRight: g.para.alignment = Qt::AlignRight; break;
    case Kw::AlignJustify: g.para.alignment = Qt::AlignJustify; break;
    case Kw::LeftIndent: g.para.leftTwips = twips; break;
    case Kw::RightIndent: g.para.rightTwips = twips; break;
    case Kw::FirstIndent: g.para.firstTwips = twips; break;
    case Kw::SpaceBefore: g.para.beforeTwips = std::max(twips, 0); break;
    case Kw::SpaceAfter: g.para.afterTwips = std::max(twips, 0); break;
    default: break;
    }
}

// Handles a backslash followed by a character that is not a letter.
void RtfParser::OnSymbol(char symbol) {
    switch (symbol) {
    // Applies whatever word follows, so a group marked this way is skipped even if Lookup knows
    // its word.
    case '*': StartSkipping(); break;
    // Escaped characters take the route of ordinary bytes, so they follow the destination and the
    // code page.
    case '\\':
    case '{':
    case '}': OnTextBytes(QByteArrayView(&symbol, 1)); break;
    case '~': AppendUnit(0x00A0); break;
    case '_': AppendUnit(0x2011); break;
    case '\t': AppendUnit(u'\t'); break;
    default: break;  // optional hyphen, index marks and the like
    }
}

// Sends bytes where the current destination wants them. For document text it cuts out control
// bytes other than tab, since raw line ends in the source are not paragraph breaks: 'a', 'b', CR,
// LF, 'c', 'd' is appended as "ab" and then "cd".
void RtfParser::OnTextBytes(QByteArrayView bytes) {
    switch (Top().destination) {
    case Destination::FontTable: OnFontTableBytes(bytes); return;
    case Destination::ColourTable: OnColourTableBytes(bytes); return;
    case Destination::Text: break;
    }
    qsizetype start = 0;
    // The extra pass at i == size closes the last run.
    for (qsizetype i = 0; i <= bytes.size(); ++i) {
        if (i < bytes.size() && (static_cast<unsigned char>(bytes[i]) >= 0x20 || bytes[i] == '\t'))
            continue;
        if (i > start) AppendBytes(bytes.sliced(start, i - start));
        start = i + 1;
    }
}

// The name is collected as raw bytes and decoded only when the entry ends, because the code page
// may depend on words still to come.
void RtfParser::OnFontTableBytes(QByteArrayView bytes) {
    for (char c : bytes) {
        if (c == ';')
            FinishFontEntry();
        else if (static_cast<unsigned char>(c) >= 0x20)
            fontName_ += c;
    }
}

// Each ';' ends one entry, and its position is its index. In ";\red255\green0\blue0;" the first
// ';' adds an empty entry 0 and the second adds red as entry 1, which \cf1 then picks.
void RtfParser::OnColourTableBytes(QByteArrayView bytes) {
    for (char c : bytes) {
        if (c != ';') continue;
        colours_.push_back(colourGiven_ ? std::optional<QColor>(QColor(red_, green_, blue_))
                                        : std::nullopt);
        red_ = green_ = blue_ = 0;
        colourGiven_ = false;
    }
}

// Reached from a ';', from the next \f and from a closing group. Without an open entry it stores
// nothing and only clears what was collected.
void RtfParser::FinishFontEntry() {
    if (fontEntry_ >= 0) {
        // \cpg goes before \fcharset; charset 134 alone gives 936. A 0 is stored as it is, so the
        // font follows the document's code page even if that is set later.
        int codePage = fontCodePage_ > 0 ? fontCodePage_ : CodePageOfCharset(fontCharset_);
        const QString name =
            DocumentSafeText(DecodeCodePage(fontName_, codePage > 0 ? codePage : documentCodePage_))
                .trimmed();
        // A font number defined twice keeps the later entry.
        fonts_[fontEntry_] = Font{name, codePage};
    }
    fontEntry_ = -1;
    fontCharset_ = 0;
    fontCodePage_ = 0;
    fontName_.clear();
}

// Takes the run's own font, or the default one. A font missing from the table, or stored with page
// 0, falls back to the document's code page.
int RtfParser::CurrentCodePage() const {
    const int font = stack_.back().ch.font >= 0 ? stack_.back().ch.font : defaultFont_;
    const auto it = fonts_.find(font);
    return it != fonts_.end() && it->second.codePage > 0 ? it->second.codePage
                                                          : documentCodePage_;
}

// Collects bytes until something forces decoding, so a double-byte character written as two
// escapes is decoded whole: \'c4\'e3 in page 936 gives one character, not two.
void RtfParser::AppendBytes(QByteArrayView bytes) {
    const int codePage = CurrentCodePage();
    // \deff and \ansicpg can change the page without a flush, so bytes of the old page are decoded
    // before new ones join.
    if (codePage != pendingCodePage_) DecodePending();
    pendingCodePage_ = codePage;
    pendingBytes_ += bytes;
}

// Adds a character that needs no decoding. Bytes still waiting came before it in the source and
// are decoded first to keep the order; inside a font or colour table the unit is dropped.
void RtfParser::AppendUnit(char16_t unit) {
    if (Top().destination != Destination::Text) return;
    DecodePending();
    pendingText_ += QChar(unit);
}

void RtfParser::DecodePending() {
    if (pendingBytes_.isEmpty()) return;
    pendingText_ += DecodeCodePage(pendingBytes_, pendingCodePage_);
    pendingBytes_.clear();
}

// Moves all waiting text into the document with the current group's format.
void RtfParser::FlushText() {
    DecodePending();
    if (pendingText_.isEmpty()) return;
    const QString text = DocumentSafeText(pendingText_);
    pendingText_.clear();
    if (text.isEmpty()) return;
    ApplyBlockFormat();
    cursor_.insertText(text, CharFormat(Top().ch));
}

// The paragraph state at the time of the break applies to the whole paragraph, even if it was set
// after the paragraph's text.
void RtfParser::BreakParagraph() {
    ApplyBlockFormat();
    // The break keeps the current font, so an empty paragraph is as tall as its text would be.
    const QTextCharFormat format = CharFormat(Top().ch);
    cursor_.setBlockCharFormat(format);
    // The new paragraph starts with the same block format; the next ApplyBlockFormat replaces it.
    cursor_.insertBlock(cursor_.blockFormat(), format);
}

// Builds the format from nothing and replaces the block's old one, so settings cleared by \pard do
// not linger.
void RtfParser::ApplyBlockFormat() {
    const ParaState& p = stack_.back().para;
    QTextBlockFormat f;
    f.setAlignment(p.alignment);
    f.setLeftMargin(p.leftTwips / kTwipsPerLayoutPixel);
    f.setRightMargin(p.rightTwips / kTwipsPerLayoutPixel);
    f.setTextIndent(p.firstTwips / kTwipsPerLayoutPixel);
    f.setTopMargin(p.beforeTwips / kTwipsPerLayoutPixel);
    f.setBottomMargin(p.afterTwips / kTwipsPerLayoutPixel);
    cursor_.setBlockFormat(f);
}

QTextCharFormat RtfParser::CharFormat(const CharState& ch) const {
    QTextCharFormat f;
    f.setFontWeight(ch.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(ch.italic);
    f.setFontUnderline(ch.underline);
    // Half-points keep odd sizes exact: 25 gives 12.5 pt.
    f.setFontPointSize(ch.halfPoints / 2.0);
    // Index 0, an index past the end of the table and an entry without a colour all leave the
    // foreground unset.
    if (ch.colour > 0 && static_cast<size_t>(ch.colour) < colours_.size() &&
        colours_[static_cast<size_t>(ch.colour)])
        f.setForeground(*colours_[static_cast<size_t>(ch.colour)]);
    const auto it = fonts_.find(ch.font >= 0 ? ch.font : defaultFont_);
    // A font that is unknown or has no name leaves the family unset.
    if (it != fonts_.end() && !it->second.name.isEmpty()) f.setFontFamilies({it->second.name});
    return f;
}

}  // namespace ws
