// SPDX-License-Identifier: GPL-3.0-or-later
#include "report/reportfigures.h"

#include "platform/roundhalfeven.h"

#include <cstddef>

namespace ws {

namespace {

// Puts the store's figures into the words that the window, the paper and the CSV show. Activities
// and outcomes are looked up in small tables of value and name through NameIn. UnitCells puts one
// table row together from the smaller text functions, in the order UnitColumns names them. Nothing
// here keeps state.
template <typename E>
struct Named {
    E value;
    const char16_t* name;
};

// The name `value` has in `names`; none for a value the table leaves out.
template <typename E, std::size_t N>
QString NameIn(const Named<E> (&names)[N], E value) {
    // A value without an entry gives an empty text and no error, so a new activity or outcome
    // needs a line in its table below.
    for (const Named<E>& n : names)
        if (n.value == value) return QString::fromUtf16(n.name);
    return {};
}

}  // namespace

QString ShareText(std::optional<double> share) {
    if (!share) return QStringLiteral("—");
    // Only %1 is a place marker; the second per cent sign is printed as it stands.
    return QStringLiteral("%1%").arg(PercentOf(*share));
}

QString UnitName(int book, int unit) {
    return QStringLiteral("第%1册 第%2单元").arg(book).arg(unit);
}

// The time must be marked as UTC, or toLocalTime has nothing to convert.
QString LocalTimeText(const QDateTime& utc) {
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString ActivityName(Activity activity) {
    static constexpr Named<Activity> kNames[] = {
        {Activity::UnitTest, u"单元测试"},
        {Activity::Dictation, u"单词听写"},
        {Activity::Game, u"快乐游戏"},
        {Activity::Review, u"今日复习"},
    };
    return NameIn(kNames, activity);
}

QString OutcomeName(Outcome outcome) {
    static constexpr Named<Outcome> kNames[] = {
        {Outcome::Right, u"答对"},
        {Outcome::Wrong, u"答错"},
        {Outcome::NotKnown, u"不知道"},
        {Outcome::RightFirst, u"第一次写对"},
        {Outcome::RightSecond, u"第二次写对"},
        {Outcome::Missed, u"没写对"},
        {Outcome::Solved, u"独立完成"},
        {Outcome::SolvedWithHint, u"看了提示"},
    };
    return NameIn(kNames, outcome);
}

QString UnitLabel(const UnitProgress& u) {
    const QString name = UnitName(u.book, u.unit);
    return u.pack.isEmpty() ? name : u.pack + QStringLiteral(" · ") + name;
}

// A share of 0.5 with 6 of 10 words answered reads "50%（6 / 10 个单词）"; with all 10 answered it is
// just "50%".
QString DictationText(const UnitProgress& u) {
    const QString share = ShareText(u.latestDictation);
    // A round left early is no figure for the unit: it says how much of the unit it covers.
    if (u.latestDictation && u.dictationAnswered > 0 && u.dictationAnswered < u.dictationWords)
        return QStringLiteral("%1（%2 / %3 个单词）").arg(share).arg(u.dictationAnswered).arg(u.dictationWords);
    return share;
}

// The printed table sets its column widths by position, so a change of order or number here must
// be made there too.
QStringList UnitColumns() {
    return {QStringLiteral("单元"),         QStringLiteral("最近一次测试"),
            QStringLiteral("最好的测试"),   QStringLiteral("最近一次听写"),
            QStringLiteral("熟悉的游戏单词"), QStringLiteral("最近学习")};
}

QStringList UnitCells(const UnitProgress& u) {
    // The game cell shows a dash only when both counts are nought; 0 familiar of 8 reads "0 / 8".
    return {UnitLabel(u),
            ShareText(u.latestTest),
            ShareText(u.bestTest),
            DictationText(u),
            u.gameWords > 0 || u.familiarWords > 0
                ? QStringLiteral("%1 / %2").arg(u.familiarWords).arg(u.gameWords)
                : QStringLiteral("—"),
            LocalTimeText(u.lastStudied)};
}

}  // namespace ws
