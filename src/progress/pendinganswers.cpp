// SPDX-License-Identifier: GPL-3.0-or-later
#include "progress/pendinganswers.h"

#include "files/durablewrite.h"
#include "files/fileerror.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace ws {

namespace {

// Parks answers in JSON files beside the progress store and reads them back. SavePendingAnswers
// writes each batch to a new file, and LoadPendingAnswers returns the files oldest first, each
// with its path and answers. Both build on this prefix, which ties a file to its store: for "a.db"
// the names start with "a.db.pending-". ToJson and FromJson must agree on keys and formats, so a
// change to one needs the same change in the other.
QString Prefix(const QString& storePath) { return QFileInfo(storePath).fileName() + QStringLiteral(".pending-"); }

QJsonObject ToJson(const PendingAnswer& p) {
    const Answer& a = p.answer;
    // The 64-bit learner, round_id and serial are written as text, because a JSON number read as a
    // double is exact only up to 2^53.
    QJsonObject o{{"activity", ActivityCode(p.key.activity)},
                  {"book", p.key.book},
                  {"unit", p.key.unit},
                  {"word_count", p.key.wordCount},
                  {"pack", p.key.pack},
                  {"learner", QString::number(p.key.learner)},
                  {"round_id", QString::number(p.roundId)},
                  {"serial", QString::number(p.serial)},
                  {"time", a.time.toUTC().toString(Qt::ISODateWithMs)},
                  {"section", a.section},
                  {"english", a.english},
                  {"chinese", a.chinese},
                  {"outcome", OutcomeCode(a.outcome)},
                  {"familiar", a.familiar},
                  {"uid", a.uid}};
    // The key is left out when there is no value, so FromJson can tell "none" from 0 seconds left.
    if (a.secondsLeft) o.insert("seconds_left", *a.secondsLeft);
    return o;
}

std::optional<PendingAnswer> FromJson(const QJsonObject& o) {
    const std::optional<Activity> activity = ActivityFromCode(o.value("activity").toString());
    const std::optional<Outcome> outcome = OutcomeFromCode(o.value("outcome").toString());
    const QDateTime time = QDateTime::fromString(o.value("time").toString(), Qt::ISODateWithMs);
    // These four must be present and readable or the entry is turned down. Other fields fall back
    // to 0, false or an empty string when missing.
    if (!activity || !outcome || !time.isValid() || o.value("uid").toString().isEmpty())
        return std::nullopt;
    PendingAnswer p;
    p.key = {*activity, o.value("book").toInt(), o.value("unit").toInt(),
             o.value("word_count").toInt(), o.value("pack").toString(),
             o.value("learner").toString().toLongLong()};
    p.roundId = o.value("round_id").toString().toLongLong();
    p.serial = o.value("serial").toString().toULongLong();
    p.answer.time = time.toUTC();
    p.answer.section = o.value("section").toInt();
    p.answer.english = o.value("english").toString();
    p.answer.chinese = o.value("chinese").toString();
    p.answer.outcome = *outcome;
    if (o.contains("seconds_left")) p.answer.secondsLeft = o.value("seconds_left").toInt();
    p.answer.familiar = o.value("familiar").toBool();
    p.answer.uid = o.value("uid").toString();
    return p;
}

}  // namespace

bool SavePendingAnswers(const QString& storePath, const std::vector<PendingAnswer>& answers) {
    QJsonArray all;
    for (const PendingAnswer& p : answers) all.append(ToJson(p));
    // The random part gives each call a file of its own, so a batch doesn't replace an earlier one
    // still waiting.
    const QString path = QFileInfo(storePath).absoluteDir().filePath(
        Prefix(storePath) + QUuid::createUuid().toString(QUuid::WithoutBraces) + QStringLiteral(".json"));
    // A failed write is reported as false, and the caller still holds the answers.
    try {
        files::WriteReplace(path, QJsonDocument(QJsonObject{{"answers", all}}).toJson());
    } catch (const StoreError&) {
        return false;
    }
    return true;
}

std::vector<PendingFile> LoadPendingAnswers(const QString& storePath) {
    const QDir dir = QFileInfo(storePath).absoluteDir();
    std::vector<PendingFile> files;
    // QDir::Time sorts newest first, so Reversed gives the oldest file first.
    for (const QFileInfo& info : dir.entryInfoList({Prefix(storePath) + QStringLiteral("*.json")},
                                                   QDir::Files, QDir::Time | QDir::Reversed)) {
        QFile f(info.absoluteFilePath());
        if (!f.open(QIODevice::ReadOnly)) continue;
        const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
        // A file that can't be opened or parsed is passed over and stays on disk.
        if (!doc.isObject()) continue;
        PendingFile file{info.absoluteFilePath(), {}};
        bool whole = true;
        for (const QJsonValue& v : doc.object().value("answers").toArray()) {
            const std::optional<PendingAnswer> p = FromJson(v.toObject());
            if (!p) whole = false;
            else file.answers.push_back(*p);
        }
        // A file counts only as a whole: if one of its five answers can't be read, the other four
        // aren't returned either, and the file stays where it is. A caller therefore never gets a
        // path whose file holds more than the answers beside it.
        if (whole) files.push_back(std::move(file));
    }
    return files;
}

}  // namespace ws
