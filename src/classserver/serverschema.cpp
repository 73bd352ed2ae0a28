// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/serverschema.h"

#include "classserver/servertexts.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ws {

namespace {

// pg_advisory_xact_lock's key: "wsdb" in ASCII, so the lock is recognisable in pg_locks.
constexpr qint64 kLockKey = 0x77736462;

// Row-level security keeps a class's computers to their own class: a computer logs in as
// its class's role, sees only that class's row of school_class, and every other policy
// asks school_class, so it sees and writes only its class. The teacher's policies are
// made per role by the set-up.
const char* const kStep1[] = {
    "CREATE TABLE wordstudy.school_class (id BIGINT GENERATED ALWAYS AS IDENTITY PRIMARY KEY,"
    " name TEXT NOT NULL UNIQUE, computers_role NAME NOT NULL)",
    "CREATE TABLE wordstudy.learner (class_id BIGINT NOT NULL"
    " REFERENCES wordstudy.school_class(id), name TEXT NOT NULL, PRIMARY KEY (class_id, name))",
    "CREATE TABLE wordstudy.study_round (uid TEXT PRIMARY KEY, class_id BIGINT NOT NULL,"
    " learner TEXT NOT NULL, pack TEXT NOT NULL, computer TEXT NOT NULL,"
    " activity TEXT NOT NULL CHECK (activity IN ('unit_test', 'dictation', 'game')),"
    " book INTEGER NOT NULL, unit INTEGER NOT NULL, word_count INTEGER NOT NULL,"
    " started_at TIMESTAMPTZ NOT NULL,"
    " FOREIGN KEY (class_id, learner) REFERENCES wordstudy.learner (class_id, name))",
    "CREATE INDEX study_round_learner ON wordstudy.study_round (class_id, learner, book, unit)",
    "CREATE TABLE wordstudy.answer (uid TEXT PRIMARY KEY,"
    " round_uid TEXT NOT NULL REFERENCES wordstudy.study_round(uid),"
    " class_id BIGINT NOT NULL REFERENCES wordstudy.school_class(id),"
    " answered_at TIMESTAMPTZ NOT NULL, section INTEGER NOT NULL, english TEXT NOT NULL,"
    " chinese TEXT NOT NULL, outcome TEXT NOT NULL CHECK (outcome IN ('right', 'wrong',"
    " 'not_known', 'right_first', 'right_second', 'missed', 'solved', 'solved_with_hint')),"
    " seconds_left INTEGER, familiar BOOLEAN NOT NULL,"
    " received_at TIMESTAMPTZ NOT NULL DEFAULT clock_timestamp())",
    "CREATE INDEX answer_round ON wordstudy.answer (round_uid)",
    "CREATE INDEX answer_class_word ON wordstudy.answer (class_id, english)",
    // A round names its learner; the class's list grows with the children who answer, so
    // the computers need no right to write it.
    "CREATE FUNCTION wordstudy.round_learner() RETURNS trigger LANGUAGE plpgsql"
    " SECURITY DEFINER SET search_path = wordstudy, pg_temp AS $$ BEGIN"
    " INSERT INTO wordstudy.learner (class_id, name) VALUES (NEW.class_id, NEW.learner)"
    " ON CONFLICT DO NOTHING; RETURN NEW; END $$",
    "REVOKE ALL ON FUNCTION wordstudy.round_learner() FROM PUBLIC",
    "CREATE TRIGGER round_learner BEFORE INSERT ON wordstudy.study_round"
    " FOR EACH ROW EXECUTE FUNCTION wordstudy.round_learner()",
    "ALTER TABLE wordstudy.school_class ENABLE ROW LEVEL SECURITY",
    "ALTER TABLE wordstudy.learner ENABLE ROW LEVEL SECURITY",
    "ALTER TABLE wordstudy.study_round ENABLE ROW LEVEL SECURITY",
    "ALTER TABLE wordstudy.answer ENABLE ROW LEVEL SECURITY",
    "CREATE POLICY own_class ON wordstudy.school_class FOR SELECT"
    " USING (computers_role = current_user)",
    "CREATE POLICY own_learners ON wordstudy.learner FOR SELECT"
    " USING (class_id IN (SELECT id FROM wordstudy.school_class))",
    "CREATE POLICY own_rounds ON wordstudy.study_round FOR INSERT"
    " WITH CHECK (class_id IN (SELECT id FROM wordstudy.school_class))",
    "CREATE POLICY own_answers ON wordstudy.answer FOR INSERT"
    " WITH CHECK (class_id IN (SELECT id FROM wordstudy.school_class))",
    "REVOKE ALL ON ALL TABLES IN SCHEMA wordstudy FROM PUBLIC",
};

bool Exec(QSqlDatabase& db, const QString& sql, QString* error) {
    QSqlQuery q(db);
    if (q.exec(sql)) return true;
    *error = q.lastError().text();
    return false;
}

}  // namespace

std::optional<int> ServerSchema::Version(QSqlDatabase& db, QString* error) {
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("SELECT to_regclass('wordstudy.schema_version') IS NOT NULL")) ||
        !q.next()) {
        *error = ServerTexts::ServerFailed(q.lastError().text());
        return std::nullopt;
    }
    if (!q.value(0).toBool()) return 0;
    if (!q.exec(QStringLiteral("SELECT max(version) FROM wordstudy.schema_version")) || !q.next()) {
        *error = ServerTexts::ServerFailed(q.lastError().text());
        return std::nullopt;
    }
    return q.value(0).toInt();
}

bool ServerSchema::Migrate(QSqlDatabase& db, QString* error) {
    for (;;) {
        if (!db.transaction()) {
            *error = db.lastError().text();
            return false;
        }
        const auto fail = [&](const QString& why) {
            *error = why;
            db.rollback();
            return false;
        };
        QString why;
        if (!Exec(db, QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kLockKey), &why) ||
            !Exec(db, QStringLiteral("CREATE SCHEMA IF NOT EXISTS wordstudy"), &why) ||
            !Exec(db, QStringLiteral("CREATE TABLE IF NOT EXISTS wordstudy.schema_version"
                                     " (version INTEGER NOT NULL)"),
                  &why))
            return fail(ServerTexts::SchemaOld() + QLatin1Char(' ') + why);
        const std::optional<int> v = Version(db, &why);
        if (!v) return fail(why);
        if (*v > kVersion) return fail(ServerTexts::SchemaNewer(*v));
        if (*v == kVersion) return db.commit() || fail(db.lastError().text());
        bool ok = true;
        if (*v == 0) {
            for (const char* sql : kStep1)
                if (!(ok = Exec(db, QString::fromLatin1(sql), &why))) break;
            ok = ok && Exec(db, QStringLiteral("GRANT SELECT ON wordstudy.schema_version TO PUBLIC"),
                            &why) &&
                 Exec(db, QStringLiteral("INSERT INTO wordstudy.schema_version VALUES (1)"), &why);
        }
        if (!ok) return fail(ServerTexts::SchemaOld() + QLatin1Char(' ') + why);
        if (!db.commit()) return fail(db.lastError().text());
    }
}

bool ServerSchema::Ready(QSqlDatabase& db, QString* error) {
    const std::optional<int> v = Version(db, error);
    if (!v) return false;
    if (*v > kVersion) {
        *error = ServerTexts::SchemaNewer(*v);
        return false;
    }
    if (*v == kVersion) return true;
    return Migrate(db, error);
}

}  // namespace ws
