// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/serverinit.h"

#include "classserver/serverschema.h"
#include "classserver/servertexts.h"
#include "classserver/sqlname.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <optional>

namespace ws {

namespace {

// Sets up a class in the database: its two roles, their grants, the class row and the teacher's
// link to it. InitServer checks the names, brings the schema up to date, then runs a chain of
// statements through SetUpRun in one transaction. SetUpRun puts the database's message for a
// failed statement into the caller's error string, and the failure ends the chain and leads to a
// rollback. The two role checks answer with nullopt for a failed query, an empty string for a fit
// role and a message for an unfit one.
class SetUpRun {
public:
    SetUpRun(QSqlDatabase& db, QString* error) : db_(db), error_(error) {}

    bool Exec(const QString& sql, const QVariantList& values = {}) {
        QSqlQuery q(db_);
        // The driver prepares server-side, which PostgreSQL allows for DML only.
        if (values.isEmpty()) return q.exec(sql) || Fail(q);
        if (!q.prepare(sql)) return Fail(q);
        for (const QVariant& v : values) q.addBindValue(v);
        return q.exec() || Fail(q);
    }
    // Three outcomes to keep apart: nullopt when the query failed, an invalid QVariant when it
    // found no row, else the first column of the first row.
    std::optional<QVariant> Value(const QString& sql, const QVariantList& values) {
        QSqlQuery q(db_);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) return Fail(q), std::nullopt;
        return q.next() ? q.value(0) : QVariant();
    }
    // A role that exists is left as it is, password included; a new one can log in but has no
    // password yet. CREATE ROLE takes no bound values, so the name goes in as a quoted identifier.
    bool Role(const QString& role) {
        const auto found = Value(QStringLiteral("SELECT 1 FROM pg_roles WHERE rolname = ?"), {role});
        if (!found) return false;
        if (found->isValid()) return true;
        return Exec(QStringLiteral("CREATE ROLE %1 LOGIN").arg(QuotedIdentifier(role)));
    }

private:
    bool Fail(const QSqlQuery& q) {
        *error_ = q.lastError().text();
        return false;
    }
    QSqlDatabase& db_;
    QString* error_;
};

// The whole set-up in one transaction under this lock: administrators starting it at once
// wait for each other, and the later ones find the roles and grants made.
constexpr qint64 kSetUpLockKey = 0x77736463;

// Why `role` may not be the class's computers' role: a role that owns the schema, is a
// superuser or bypasses row-level security would see and change every class's rows; one
// that is a teacher would read what its computers may not.
std::optional<QString> ComputersRoleUnfit(SetUpRun& run, const QString& role) {
    // The first matching case wins, so a superuser who also owns the schema is reported as
    // superuser. No row at all would read as an empty string, that is as fit, so the role must
    // exist before this check.
    const auto row = run.Value(
        QStringLiteral("SELECT CASE WHEN r.rolsuper THEN 'superuser' WHEN r.rolbypassrls"
                       " THEN 'bypassrls' WHEN n.nspowner = r.oid THEN 'owner'"
                       " WHEN EXISTS (SELECT 1 FROM wordstudy.teacher t WHERE t.role = r.rolname)"
                       " THEN 'teacher' ELSE '' END FROM pg_roles r"
                       " JOIN pg_namespace n ON n.nspname = 'wordstudy' WHERE r.rolname = ?"),
        {role});
    if (!row) return std::nullopt;
    const QString why = row->toString();
    if (why.isEmpty()) return QString();
    return ServerTexts::ComputersRoleUnfit(role, why);
}

// A role that is the computers' role of any class is turned down, not just of the class being set
// up.
std::optional<QString> TeacherRoleUnfit(SetUpRun& run, const QString& role) {
    const auto row = run.Value(
        QStringLiteral("SELECT 1 FROM wordstudy.school_class WHERE computers_role = ?"), {role});
    if (!row) return std::nullopt;
    return row->isValid() ? ServerTexts::TeacherIsComputers(role) : QString();
}

}  // namespace

bool InitServer(QSqlDatabase& owner, const ClassSetUp& setUp, QString* error) {
    if (setUp.className.trimmed().isEmpty() || setUp.className.size() > 100) {
        *error = ServerTexts::BadName(QStringLiteral("班级名"), setUp.className);
        return false;
    }
    for (const QString& role : {setUp.computersRole, setUp.teacherRole})
        if (!UsableRoleName(role)) {
            *error = ServerTexts::BadName(QStringLiteral("角色名"), role);
            return false;
        }
    // The queries further down see only stored rows, so on a first set-up they would not notice
    // one role given for both.
    if (setUp.computersRole == setUp.teacherRole) {
        *error = ServerTexts::TeacherIsComputers(setUp.teacherRole);
        return false;
    }
    // Comes first because the role checks and grants below name the schema's tables.
    if (!ServerSchema::Migrate(owner, error)) return false;
    if (!owner.transaction()) {
        *error = owner.lastError().text();
        return false;
    }
    SetUpRun run(owner, error);
    const QString computers = QuotedIdentifier(setUp.computersRole);
    const QString teacher = QuotedIdentifier(setUp.teacherRole);
    // A failed query counts as refused, so the chain stops in that case too.
    const auto refused = [&](const std::optional<QString>& why) {
        if (!why) return true;  // the query failed: *error has its words
        if (why->isEmpty()) return false;
        *error = *why;
        return true;
    };
    // The order matters, and && stops at the first failure. The lock comes first and lasts until
    // commit or rollback; roles exist before they are checked and granted to; the class and
    // teacher rows precede the link between them. Running it again updates the class's computers'
    // role, but never narrows a teacher's reading: a stored true OR a new false stays true.
    bool ok = run.Exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSetUpLockKey)) &&
              run.Role(setUp.computersRole) && run.Role(setUp.teacherRole) &&
              !refused(ComputersRoleUnfit(run, setUp.computersRole)) &&
              !refused(TeacherRoleUnfit(run, setUp.teacherRole)) &&
              run.Exec(QStringLiteral("GRANT USAGE ON SCHEMA wordstudy TO %1, %2").arg(computers, teacher)) &&
              run.Exec(QStringLiteral("GRANT SELECT ON wordstudy.school_class, wordstudy.learner TO %1")
                           .arg(computers)) &&
              run.Exec(QStringLiteral("GRANT INSERT ON wordstudy.study_round, wordstudy.answer TO %1")
                           .arg(computers)) &&
              run.Exec(QStringLiteral("GRANT SELECT ON wordstudy.school_class, wordstudy.learner,"
                                      " wordstudy.study_round, wordstudy.answer TO %1")
                           .arg(teacher)) &&
              run.Exec(QStringLiteral("INSERT INTO wordstudy.school_class (name, computers_role)"
                                      " VALUES (?, ?) ON CONFLICT (name)"
                                      " DO UPDATE SET computers_role = EXCLUDED.computers_role"),
                       {setUp.className.trimmed(), setUp.computersRole}) &&
              run.Exec(QStringLiteral("INSERT INTO wordstudy.teacher (role, whole_school) VALUES (?, ?)"
                                      " ON CONFLICT (role) DO UPDATE"
                                      " SET whole_school = teacher.whole_school OR EXCLUDED.whole_school"),
                       {setUp.teacherRole, setUp.teacherReadsSchool}) &&
              run.Exec(QStringLiteral("INSERT INTO wordstudy.class_teacher (class_id, role)"
                                      " SELECT id, ? FROM wordstudy.school_class WHERE name = ?"
                                      " ON CONFLICT DO NOTHING"),
                       {setUp.teacherRole, setUp.className.trimmed()});
    if (!ok || !owner.commit()) {
        // With `ok` true it was the commit that failed, and its message is taken before the
        // rollback. Otherwise the error already holds the reason and must not be overwritten.
        if (ok) *error = owner.lastError().text();
        owner.rollback();
        return false;
    }
    return true;
}

}  // namespace ws
