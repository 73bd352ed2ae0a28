// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/rtf/rtftokenizer.h"

#include <limits>

namespace ws {

namespace {

// Cuts a byte view into tokens, one per call, by moving a single read position forward. Next skips
// line breaks, chooses the token by the first byte and leaves what follows a backslash to
// ReadControl; SkipBytes moves the same position past raw data. Text is a slice of the input
// rather than a copy, so the input bytes must outlive the tokens. At the end of the input Next
// returns the default token, of kind End, however often it is called.
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

RtfToken RtfTokenizer::Next() {
    const qsizetype size = data_.size();
    // Line breaks in the source carry no meaning.
    while (pos_ < size && (data_[pos_] == '\r' || data_[pos_] == '\n')) ++pos_;
    RtfToken token;
    if (pos_ >= size) return token;
    const char c = data_[pos_];
    if (c == '{') {
        ++pos_;
        token.kind = RtfToken::Kind::GroupStart;
    } else if (c == '}') {
        ++pos_;
        token.kind = RtfToken::Kind::GroupEnd;
    } else if (c == '\\') {
        ++pos_;
        token = ReadControl();
    } else {
        const qsizetype start = pos_;
        // A line break ends the run too, so "ab", a line break and "cd" come out as two Text
        // tokens.
        while (pos_ < size) {
            const char d = data_[pos_];
            if (d == '\\' || d == '{' || d == '}' || d == '\r' || d == '\n') break;
            ++pos_;
        }
        token.kind = RtfToken::Kind::Text;
        token.text = data_.sliced(start, pos_ - start);
    }
    return token;
}

RtfToken RtfTokenizer::ReadControl() {
    const qsizetype size = data_.size();
    RtfToken token;
    if (pos_ >= size) return token;  // a lone backslash at the very end
    const char c = data_[pos_];
    if (IsLetter(c)) {
        const qsizetype start = pos_;
        while (pos_ < size && IsLetter(data_[pos_])) ++pos_;
        token.kind = RtfToken::Kind::Word;
        token.text = data_.sliced(start, pos_ - start);
        bool negative = false;
        // A minus belongs to the word only when a digit follows: "\b-1" has the parameter -1,
        // while "\b-x" leaves "-x" to be read as text.
        if (pos_ + 1 < size && data_[pos_] == '-' && IsDigit(data_[pos_ + 1])) {
            negative = true;
            ++pos_;
        }
        if (pos_ < size && IsDigit(data_[pos_])) {
            constexpr qint64 kMax = std::numeric_limits<int>::max();
            qint64 value = 0;
            while (pos_ < size && IsDigit(data_[pos_])) {
                // Growth stops once the value reaches kMax, so the qint64 cannot overflow, but the
                // remaining digits are still consumed. For 99999999999 it stops at 9999999999,
                // skips the last digit and is cut to 2147483647 below.
                if (value < kMax) value = value * 10 + (data_[pos_] - '0');
                ++pos_;
            }
            if (value > kMax) value = kMax;
            token.hasParam = true;
            token.param = static_cast<int>(negative ? -value : value);
        }
        // One space only ends the word and is dropped; a second one is text.
        if (pos_ < size && data_[pos_] == ' ') ++pos_;
        return token;
    }
    ++pos_;
    if (c == '\r' || c == '\n') {
        // A backslash before a line break is a paragraph mark.
        token.kind = RtfToken::Kind::Word;
        token.text = QByteArrayView("par");
        return token;
    }
    if (c == '\'') {
        // "\'e9" gives 14 * 16 + 9 = 233. Without two hex digits the position stays just after the
        // quote, and the quote is returned as a Symbol.
        if (pos_ + 1 < size) {
            const int high = HexValue(data_[pos_]);
            const int low = HexValue(data_[pos_ + 1]);
            if (high >= 0 && low >= 0) {
                pos_ += 2;
                token.kind = RtfToken::Kind::HexByte;
                token.byte = static_cast<unsigned char>(high * 16 + low);
                return token;
            }
        }
    }
    token.kind = RtfToken::Kind::Symbol;
    token.symbol = c;
    return token;
}

void RtfTokenizer::SkipBytes(qint64 count) {
    if (count <= 0) return;
    const qint64 left = data_.size() - pos_;
    pos_ += static_cast<qsizetype>(count < left ? count : left);
}

}  // namespace ws
