// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/classreport.h"

#include "classserver/servertexts.h"
#include "files/csvfile.h"
#include "progress/answerlog.h"
#include "progress/progressstore.h"

#include <QCollator>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <algorithm>
#include <set>

namespace ws {

namespace {

// Takes a fraction, not a percentage, and rounds to the nearest whole number: 7 right of 8 is
// 0.875, shown as 88%.
QString Percent(double share) { return QStringLiteral("%1%").arg(qRound(share * 100)); }

}  // namespace

QString UnitTitle(int book, int unit) {
    return QStringLiteral("第%1册 第%2单元").arg(book).arg(unit);
}

// The pack's name goes in front only when there is one, so unit 2 of book 3 reads "第3册 第2单元" with
// an empty pack.
QString UnitTitle(const ClassUnit& unit) {
    const QString title = UnitTitle(unit.book, unit.unit);
    return unit.pack.isEmpty() ? title : unit.pack + QStringLiteral(" · ") + title;
}

QString CellText(const ClassCell& cell) {
    QStringList parts;
    if (cell.test) parts << QStringLiteral("测试 ") + Percent(*cell.test);
    if (cell.dictation) parts << QStringLiteral("听写 ") + Percent(*cell.dictation);
    return parts.join(QStringLiteral(" / "));
}

ClassReportReader::ClassReportReader(QSqlDatabase db, QString className)
    : db_(std::move(db)), className_(std::move(className)) {}

// Both readers call this first, since their queries bind classId_. An id of 0 means not found yet:
// a failure leaves it 0, so the next call asks again, while a found id is kept for the life of the
// reader.
bool ClassReportReader::FindClass(QString* error) {
    if (classId_ != 0) return true;
    QSqlQuery q(db_);
    q.prepare(QStringLiteral("SELECT id FROM wordstudy.school_class WHERE name = ?"));
    q.addBindValue(className_);
    if (!q.exec()) {
        *error = ServerTexts::CannotConnect(q.lastError().text());
        return false;
    }
    if (!q.next()) {
        *error = ServerTexts::ClassUnknown(className_, db_.userName());
        return false;
    }
    classId_ = q.value(0).toLongLong();
    return true;
}

// Runs three queries in turn (learners, latest rounds, missed words) and joins the first two in
// memory by learner uid. Any failure gives nullopt with the error set, never a partly filled
// report.
std::optional<ClassReport> ClassReportReader::Read(QString* error) {
    if (!FindClass(error)) return std::nullopt;
    ClassReport report;
    report.className = className_;
    // Keyed by uid, not name, so two learners who share a name keep separate rows.
    std::map<QString, ClassLearnerRow> rows;
    QSqlQuery q(db_);
    // The rows are read once from first to last, so Qt need not cache them. This has to be set
    // before exec.
    q.setForwardOnly(true);
    q.prepare(QStringLiteral("SELECT uid, name FROM wordstudy.learner WHERE class_id = ?"));
    q.addBindValue(classId_);
    if (!q.exec()) return *error = q.lastError().text(), std::nullopt;
    while (q.next()) {
        ClassLearnerRow& row = rows[q.value(0).toString()];
        row.uid = q.value(0).toString();
        row.learner = q.value(1).toString();
    }
    // Each learner's latest round of each activity in each unit, counted on the server.
    q.prepare(QStringLiteral(
        "WITH rounds AS (SELECT r.uid, r.learner_uid AS learner, r.pack, r.book, r.unit, r.activity,"
        "  max(a.answered_at) AS last_at, count(*) AS answered,"
        "  count(*) FILTER (WHERE a.outcome IN ('right', 'right_first')) AS firsts"
        "  FROM wordstudy.study_round r JOIN wordstudy.answer a ON a.round_uid = r.uid"
        "  WHERE r.class_id = ? AND r.activity IN ('unit_test', 'dictation') GROUP BY r.uid)"
        " SELECT DISTINCT ON (learner, pack, book, unit, activity) learner, book, unit, activity,"
        " answered, firsts, pack FROM rounds"
        " ORDER BY learner, pack, book, unit, activity, last_at DESC"));
    // DISTINCT ON keeps the first row of each learner, unit and activity, and last_at DESC makes
    // that the round answered last. The join drops rounds without answers.
    q.addBindValue(classId_);
    if (!q.exec()) return *error = q.lastError().text(), std::nullopt;
    std::set<ClassUnit> units;
    while (q.next()) {
        const auto it = rows.find(q.value(0).toString());
        // The learner list was read by an earlier query, so a round may belong to someone not in
        // it. Skipping before the insert below also keeps such a round from adding a unit column.
        if (it == rows.end()) continue;
        ClassLearnerRow& row = it->second;
        const ClassUnit unit{q.value(1).toInt(), q.value(2).toInt(), q.value(6).toString()};
        units.insert(unit);
        // Right answers over all answers of the round: 15 of 20 gives 0.75. Reading both as double
        // avoids integer division.
        const double share = q.value(4).toDouble() > 0 ? q.value(5).toDouble() / q.value(4).toDouble() : 0;
        // A unit's test and dictation arrive as separate rows and meet in this one cell. The query
        // admits just these two activities, so whatever is not a unit test is a dictation.
        ClassCell& cell = row.cells[unit];
        (q.value(3).toString() == QLatin1String("unit_test") ? cell.test : cell.dictation) = share;
    }
    // The same word however a child typed its case or blanks.
    q.prepare(QStringLiteral(
        "SELECT min(a.english), min(a.chinese), count(*), count(DISTINCT r.learner_uid)"
        " FROM wordstudy.answer a JOIN wordstudy.study_round r ON r.uid = a.round_uid"
        " WHERE a.class_id = ? AND a.outcome IN ('wrong', 'not_known', 'missed')"
        " GROUP BY lower(btrim(a.english)) ORDER BY count(*) DESC, min(a.english) LIMIT ?"));
    // Bound in the order of the placeholders: class, then limit. Three misses of a word by two
    // children come back as counts 3 and 2.
    q.addBindValue(classId_);
    q.addBindValue(ClassReport::kMissedWords);
    if (!q.exec()) return *error = q.lastError().text(), std::nullopt;
    while (q.next())
        report.missed.push_back({q.value(0).toString(), q.value(1).toString(), q.value(2).toInt(),
                                 q.value(3).toInt()});
    report.units.assign(units.begin(), units.end());
    // The key is the uid, despite its name here. Learners without any round are kept, with no
    // cells. The rows are moved out, so the map is spent after this.
    for (auto& [name, row] : rows) report.learners.push_back(std::move(row));
    // As a teacher's list reads: Chinese names in their order, 学生2 before 学生10.
    QCollator order{QLocale(QLocale::Chinese, QLocale::China)};
    order.setNumericMode(true);
    // Stable, so learners whose names compare equal stay in the map's uid order and the list comes
    // out the same each time.
    std::stable_sort(report.learners.begin(), report.learners.end(),
                     [&order](const ClassLearnerRow& a, const ClassLearnerRow& b) {
                         return order.compare(a.learner, b.learner) < 0;
                     });
    return report;
}

// Oldest answer first, with the answer's uid settling equal times, so the order is repeatable.
std::optional<std::vector<ServerAnswer>> ClassReportReader::LearnerAnswers(const QString& learnerUid,
                                                                          QString* error) {
    if (!FindClass(error)) return std::nullopt;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    q.prepare(QStringLiteral(
        "SELECT r.uid, r.activity, r.book, r.unit, r.word_count, a.answered_at, a.section,"
        " a.english, a.chinese, a.outcome, a.seconds_left, a.familiar, r.pack, a.uid"
        " FROM wordstudy.answer a JOIN wordstudy.study_round r ON r.uid = a.round_uid"
        " WHERE r.class_id = ? AND r.learner_uid = ? ORDER BY a.answered_at, a.uid"));
    q.addBindValue(classId_);
    q.addBindValue(learnerUid);
    if (!q.exec()) return *error = q.lastError().text(), std::nullopt;
    std::vector<ServerAnswer> answers;
    while (q.next()) {
        ServerAnswer s;
        // Columns are read by position, so these numbers must change together with the SELECT
        // list.
        s.roundUid = q.value(0).toString();
        // An activity code that is not recognised falls back to a unit test, and an unknown
        // outcome below to wrong, so the row is kept.
        s.round.activity = ActivityFromCode(q.value(1).toString()).value_or(Activity::UnitTest);
        s.round.book = q.value(2).toInt();
        s.round.unit = q.value(3).toInt();
        s.round.wordCount = q.value(4).toInt();
        s.answer.time = q.value(5).toDateTime().toUTC();
        s.answer.section = q.value(6).toInt();
        s.answer.english = q.value(7).toString();
        s.answer.chinese = q.value(8).toString();
        s.answer.outcome = OutcomeFromCode(q.value(9).toString()).value_or(Outcome::Wrong);
        // Null leaves the optional unset; toInt alone would turn it into 0 seconds left.
        if (!q.value(10).isNull()) s.answer.secondsLeft = q.value(10).toInt();
        s.answer.familiar = q.value(11).toBool();
        s.round.pack = q.value(12).toString();
        s.answer.uid = q.value(13).toString();
        answers.push_back(std::move(s));
    }
    return answers;
}

// Answers of one server round share a single ProgressRound, created at its first answer and found
// again by uid even when rounds interleave. It stops at the first answer that fails, and nothing
// here undoes those recorded before it.
bool CopyToStore(const std::vector<ServerAnswer>& answers, ProgressStore& store) {
    std::map<QString, ProgressRound> rounds;
    for (const ServerAnswer& s : answers) {
        auto it = rounds.try_emplace(s.roundUid, ProgressRound{s.round, {}}).first;
        if (!store.log().Record(it->second, s.answer)) return false;
    }
    return true;
}

// Each unit takes two columns, test then dictation, after the learner's name: three units make
// seven columns. Header and rows both walk report.units, which keeps them aligned.
bool WriteClassReportCsv(const QString& path, const ClassReport& report) {
    QStringList header{QStringLiteral("学生")};
    for (const ClassUnit& unit : report.units)
        header << UnitTitle(unit) + QStringLiteral(" 单元测试") << UnitTitle(unit) + QStringLiteral(" 听写");
    QString text;
    for (QString& h : header) h = files::SpreadsheetField(h);
    text += header.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    for (const ClassLearnerRow& row : report.learners) {
        QStringList cells{files::SpreadsheetField(row.learner)};
        for (const auto& unit : report.units) {
            // A learner with no round in this unit still needs two blank fields, or the later
            // units would shift left.
            const auto it = row.cells.find(unit);
            const ClassCell cell = it == row.cells.end() ? ClassCell{} : it->second;
            cells << files::SpreadsheetField(cell.test ? Percent(*cell.test) : QString())
                  << files::SpreadsheetField(cell.dictation ? Percent(*cell.dictation) : QString());
        }
        text += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    }
    // An empty line, then a second table with four columns of its own.
    text += QStringLiteral("\r\n") +
            QStringList{files::SpreadsheetField(QStringLiteral("最常错的单词")), files::SpreadsheetField(QStringLiteral("中文")),
                        files::SpreadsheetField(QStringLiteral("错的次数")), files::SpreadsheetField(QStringLiteral("错过的学生"))}
                .join(QLatin1Char(',')) +
            QStringLiteral("\r\n");
    for (const MissedWord& w : report.missed)
        text += QStringList{files::SpreadsheetField(w.english), files::SpreadsheetField(w.chinese), files::SpreadsheetField(QString::number(w.misses)),
                            files::SpreadsheetField(QString::number(w.learners))}
                    .join(QLatin1Char(',')) +
                QStringLiteral("\r\n");
    return files::WriteCsvFile(path, text);
}

}  // namespace ws
