// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/serverschema.h"

#include "classserver/servertexts.h"
#include "progress/answer.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <iterator>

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

// The second step: every activity the program records (today's review too); a learner
// known by the id made with it, so a rename stays one child and two computers' "我" stay
// two; a round known by the id made where it starts, refused when the server has that id
// with other content (a store copied to another computer); an answer only into a round of
// its own class; a teacher reading the classes it teaches.
//
// The first release kept learners by name: their rows get the id "name:" + name, which the
// first computer sending a learner of that name with a real id takes over.
const char* const kStep2[] = {
    "ALTER TABLE wordstudy.study_round DROP CONSTRAINT study_round_activity_check",
    "ALTER TABLE wordstudy.study_round ADD CONSTRAINT study_round_activity_check"
    " CHECK (activity IN (%ACTIVITIES%))",
    "ALTER TABLE wordstudy.learner ADD COLUMN uid TEXT",
    "ALTER TABLE wordstudy.learner ADD COLUMN named_at TIMESTAMPTZ NOT NULL DEFAULT '-infinity'",
    "UPDATE wordstudy.learner SET uid = 'name:' || name",
    "ALTER TABLE wordstudy.study_round ADD COLUMN learner_uid TEXT",
    "UPDATE wordstudy.study_round SET learner_uid = 'name:' || learner",
    "ALTER TABLE wordstudy.study_round ALTER COLUMN learner_uid SET NOT NULL",
    "ALTER TABLE wordstudy.study_round DROP CONSTRAINT study_round_class_id_learner_fkey",
    "ALTER TABLE wordstudy.learner DROP CONSTRAINT learner_pkey",
    "ALTER TABLE wordstudy.learner ALTER COLUMN uid SET NOT NULL",
    "ALTER TABLE wordstudy.learner ADD PRIMARY KEY (class_id, uid)",
    "ALTER TABLE wordstudy.study_round ADD CONSTRAINT study_round_learner_uid_fkey"
    " FOREIGN KEY (class_id, learner_uid) REFERENCES wordstudy.learner (class_id, uid)"
    " ON UPDATE CASCADE",
    "CREATE INDEX study_round_learner_uid ON wordstudy.study_round (class_id, learner_uid)",
    "ALTER TABLE wordstudy.study_round ADD CONSTRAINT study_round_uid_class UNIQUE (uid, class_id)",
    "ALTER TABLE wordstudy.answer DROP CONSTRAINT answer_round_uid_fkey",
    "ALTER TABLE wordstudy.answer ADD CONSTRAINT answer_round_class_fkey"
    " FOREIGN KEY (round_uid, class_id) REFERENCES wordstudy.study_round (uid, class_id)",
    "DROP TRIGGER round_learner ON wordstudy.study_round",
    "DROP FUNCTION wordstudy.round_learner()",
    // A round sent again with the same content is skipped (its answers may still be on the
    // way); one with other content is refused with WS001, and the computer gives its round a
    // new id. The learner's name at the round's start renames the learner, later ones win.
    "CREATE FUNCTION wordstudy.round_arrives() RETURNS trigger LANGUAGE plpgsql"
    " SECURITY DEFINER SET search_path = wordstudy, pg_temp AS $$"
    " DECLARE kept wordstudy.study_round; BEGIN"
    " SELECT * INTO kept FROM wordstudy.study_round WHERE uid = NEW.uid;"
    " IF FOUND THEN"
    "  IF (kept.class_id, kept.learner_uid, kept.computer, kept.activity, kept.book, kept.unit,"
    "      kept.word_count, kept.started_at) IS NOT DISTINCT FROM (NEW.class_id,"
    "      NEW.learner_uid, NEW.computer, NEW.activity, NEW.book, NEW.unit, NEW.word_count,"
    "      NEW.started_at) THEN RETURN NULL; END IF;"
    "  RAISE EXCEPTION 'round % is another round on the server', NEW.uid USING ERRCODE = 'WS001';"
    " END IF;"
    " IF NOT EXISTS (SELECT 1 FROM wordstudy.learner WHERE class_id = NEW.class_id"
    "   AND uid = NEW.learner_uid) THEN"
    "  UPDATE wordstudy.learner SET uid = NEW.learner_uid"
    "   WHERE class_id = NEW.class_id AND uid = 'name:' || NEW.learner;"
    " END IF;"
    " INSERT INTO wordstudy.learner AS l (class_id, uid, name, named_at)"
    "  VALUES (NEW.class_id, NEW.learner_uid, NEW.learner, NEW.started_at)"
    "  ON CONFLICT (class_id, uid) DO UPDATE SET name = EXCLUDED.name, named_at = EXCLUDED.named_at"
    "  WHERE l.named_at <= EXCLUDED.named_at;"
    " RETURN NEW; END $$",
    "REVOKE ALL ON FUNCTION wordstudy.round_arrives() FROM PUBLIC",
    "CREATE TRIGGER round_arrives BEFORE INSERT ON wordstudy.study_round"
    " FOR EACH ROW EXECUTE FUNCTION wordstudy.round_arrives()",
    // Teachers: each reads the classes it was set up for, or the whole school when made for
    // it on purpose. The first release's teachers read the whole school and keep that.
    "CREATE TABLE wordstudy.teacher (role NAME PRIMARY KEY,"
    " whole_school BOOLEAN NOT NULL DEFAULT false)",
    "CREATE TABLE wordstudy.class_teacher (class_id BIGINT NOT NULL"
    " REFERENCES wordstudy.school_class(id), role NAME NOT NULL"
    " REFERENCES wordstudy.teacher(role), PRIMARY KEY (class_id, role))",
    "CREATE FUNCTION wordstudy.taught_classes(who NAME) RETURNS SETOF BIGINT LANGUAGE sql"
    " STABLE SECURITY DEFINER SET search_path = wordstudy, pg_temp AS $$"
    " SELECT c.id FROM wordstudy.school_class c WHERE EXISTS (SELECT 1 FROM wordstudy.teacher t"
    "  WHERE t.role = who AND t.whole_school)"
    " UNION SELECT class_id FROM wordstudy.class_teacher WHERE role = who $$",
    // Every role's reads ask it (the policies are for all), and it tells only class ids.
    "GRANT EXECUTE ON FUNCTION wordstudy.taught_classes(NAME) TO PUBLIC",
    "DO $$ DECLARE p RECORD; BEGIN"
    " FOR p IN SELECT DISTINCT tablename, policyname, roles FROM pg_policies"
    "  WHERE schemaname = 'wordstudy' AND policyname LIKE 'teacher_reads_%' LOOP"
    "  EXECUTE format('DROP POLICY %I ON wordstudy.%I', p.policyname, p.tablename);"
    "  INSERT INTO wordstudy.teacher (role, whole_school) SELECT r, true FROM unnest(p.roles) r"
    "   ON CONFLICT (role) DO UPDATE SET whole_school = true;"
    " END LOOP; END $$",
    "CREATE POLICY teacher_reads ON wordstudy.school_class FOR SELECT"
    " USING (id IN (SELECT wordstudy.taught_classes(current_user)))",
    "CREATE POLICY teacher_reads ON wordstudy.learner FOR SELECT"
    " USING (class_id IN (SELECT wordstudy.taught_classes(current_user)))",
    "CREATE POLICY teacher_reads ON wordstudy.study_round FOR SELECT"
    " USING (class_id IN (SELECT wordstudy.taught_classes(current_user)))",
    "CREATE POLICY teacher_reads ON wordstudy.answer FOR SELECT"
    " USING (class_id IN (SELECT wordstudy.taught_classes(current_user)))",
    "REVOKE ALL ON wordstudy.teacher, wordstudy.class_teacher FROM PUBLIC",
};

// The steps in order: step i brings the server from version i to i + 1.
struct Step {
    const char* const* sql;
    size_t count;
};
constexpr Step kSteps[] = {{kStep1, std::size(kStep1)}, {kStep2, std::size(kStep2)}};
static_assert(std::size(kSteps) == ServerSchema::kVersion, "one step per version");

QString StepSql(const char* sql) {
    QString text = QString::fromLatin1(sql);
    if (text.contains(QLatin1String("%ACTIVITIES%"))) {
        QStringList quoted;
        for (const QString& code : ActivityCodes()) quoted << QLatin1Char('\'') + code + QLatin1Char('\'');
        text.replace(QLatin1String("%ACTIVITIES%"), quoted.join(QStringLiteral(", ")));
    }
    return text;
}

// Sends the statement directly, without preparing it, as the DDL in this file needs. Result rows
// are ignored, and the error text is touched only on failure.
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
    // Each pass takes one step; one more finds the version current. A step that does not
    // raise the version ends the run instead of going round again.
    std::optional<int> before;
    for (int pass = 0; pass <= kVersion; ++pass) {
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
        if (before && *v <= *before) return fail(ServerTexts::SchemaOld());
        before = v;
        const Step& step = kSteps[*v];
        bool ok = true;
        for (size_t i = 0; ok && i < step.count; ++i) ok = Exec(db, StepSql(step.sql[i]), &why);
        if (ok && *v == 0)
            ok = Exec(db, QStringLiteral("GRANT SELECT ON wordstudy.schema_version TO PUBLIC"), &why);
        ok = ok && Exec(db, QStringLiteral("DELETE FROM wordstudy.schema_version"), &why) &&
             Exec(db, QStringLiteral("INSERT INTO wordstudy.schema_version VALUES (%1)").arg(*v + 1),
                  &why);
        if (!ok) return fail(ServerTexts::SchemaOld() + QLatin1Char(' ') + why);
        if (!db.commit()) return fail(db.lastError().text());
    }
    *error = ServerTexts::SchemaOld();
    return false;
}

// Looks at the version before anything else, so on a current server a computer's role only reads
// and never reaches the lock or the CREATE statements, for which it may have no rights.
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
