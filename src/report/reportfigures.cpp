#include "report/reportfigures.h"

#include <cmath>

namespace ws {

QString ShareText(std::optional<double> share) {
    if (!share) return QStringLiteral("—");
    return QStringLiteral("%1%").arg(static_cast<int>(std::lround(*share * 100)));
}

QString UnitName(int book, int unit) {
    return QStringLiteral("第%1册 第%2单元").arg(book).arg(unit);
}

QString LocalTimeText(const QDateTime& utc) {
    return utc.toLocalTime().toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString ActivityName(Activity activity) {
    switch (activity) {
    case Activity::UnitTest:
        return QStringLiteral("单元测试");
    case Activity::Dictation:
        return QStringLiteral("单词听写");
    case Activity::Game:
        return QStringLiteral("快乐游戏");
    }
    return {};
}

QString OutcomeName(Outcome outcome) {
    switch (outcome) {
    case Outcome::Right:
        return QStringLiteral("答对");
    case Outcome::Wrong:
        return QStringLiteral("答错");
    case Outcome::NotKnown:
        return QStringLiteral("不知道");
    case Outcome::RightFirst:
        return QStringLiteral("第一次写对");
    case Outcome::RightSecond:
        return QStringLiteral("第二次写对");
    case Outcome::Missed:
        return QStringLiteral("没写对");
    case Outcome::Solved:
        return QStringLiteral("独立完成");
    case Outcome::SolvedWithHint:
        return QStringLiteral("看了提示");
    }
    return {};
}

QStringList UnitColumns() {
    return {QStringLiteral("单元"),         QStringLiteral("最近一次测试"),
            QStringLiteral("最好的测试"),   QStringLiteral("最近一次听写"),
            QStringLiteral("熟悉的游戏单词"), QStringLiteral("最近学习")};
}

QStringList UnitCells(const UnitProgress& u) {
    return {UnitName(u.book, u.unit),
            ShareText(u.latestTest),
            ShareText(u.bestTest),
            ShareText(u.latestDictation),
            u.gameWords > 0 || u.familiarWords > 0
                ? QStringLiteral("%1 / %2").arg(u.familiarWords).arg(u.gameWords)
                : QStringLiteral("—"),
            LocalTimeText(u.lastStudied)};
}

}  // namespace ws
