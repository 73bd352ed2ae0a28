// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/serverinit.h"

#include "classserver/serverschema.h"
#include "classserver/servertexts.h"
#include "classserver/sqlname.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace ws {

namespace {

// Sets up one class on the server: names are checked, the schema is brought up to date, and then
// roles, grants, the teacher's read policies and the class row are made in one transaction.
// SetUpRun carries the connection and the caller's error text through these steps. A failing
// statement writes its text there and yields false or nothing, so the && chains stop at the first
// failure and InitServer rolls back. It keeps a reference and a pointer, so both must outlive it.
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
    // Has three results: nothing when the query failed, an invalid QVariant when it found no row,
    // otherwise the first column of the first row. Callers must test the outer optional before
    // isValid().
    std::optional<QVariant> Value(const QString& sql, const QVariantList& values) {
        QSqlQuery q(db_);
        q.prepare(sql);
        for (const QVariant& v : values) q.addBindValue(v);
        if (!q.exec()) return Fail(q), std::nullopt;
        return q.next() ? q.value(0) : QVariant();
    }
    // An existing role is taken as it is. The lookup binds the plain name, while CREATE ROLE can
    // bind nothing and needs the quoted one.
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

// The tables with row-level security. For these the SELECT grant is not enough: without a policy
// of its own the teacher's role would get no rows.
const char* const kTables[] = {"school_class", "learner", "study_round", "answer"};

}  // namespace

bool InitServer(QSqlDatabase& owner, const ClassSetUp& setUp, QString* error) {
    // The length is counted in UTF-16 units before trimming, so 98 letters with 4 spaces around
    // them are too long.
    if (setUp.className.trimmed().isEmpty() || setUp.className.size() > 100) {
        *error = ServerTexts::BadName(QStringLiteral("班级名"), setUp.className);
        return false;
    }
    for (const QString& role : {setUp.computersRole, setUp.teacherRole})
        if (!UsableRoleName(role)) {
            *error = ServerTexts::BadName(QStringLiteral("角色名"), role);
            return false;
        }
    // A shared role would hand the teacher's right to read everything to the class's computers.
    if (setUp.computersRole == setUp.teacherRole) {
        *error = ServerTexts::BadName(QStringLiteral("教师角色名"), setUp.teacherRole);
        return false;
    }
    // Migrate begins and commits transactions of its own, so it has to run before the one below.
    // The schema stays in place even if a later step fails.
    if (!ServerSchema::Migrate(owner, error)) return false;
    if (!owner.transaction()) {
        *error = owner.lastError().text();
        return false;
    }
    SetUpRun run(owner, error);
    const QString computers = QuotedIdentifier(setUp.computersRole);
    const QString teacher = QuotedIdentifier(setUp.teacherRole);
    bool ok = run.Role(setUp.computersRole) && run.Role(setUp.teacherRole) &&
              run.Exec(QStringLiteral("GRANT USAGE ON SCHEMA wordstudy TO %1, %2").arg(computers, teacher)) &&
              run.Exec(QStringLiteral("GRANT SELECT ON wordstudy.school_class, wordstudy.learner TO %1")
                           .arg(computers)) &&
              run.Exec(QStringLiteral("GRANT INSERT ON wordstudy.study_round, wordstudy.answer TO %1")
                           .arg(computers)) &&
              run.Exec(QStringLiteral("GRANT SELECT ON ALL TABLES IN SCHEMA wordstudy TO %1").arg(teacher));
    std::optional<QVariant> oid;
    if (ok) oid = run.Value(QStringLiteral("SELECT oid::bigint FROM pg_roles WHERE rolname = ?"),
                            {setUp.teacherRole});
    ok = ok && oid && oid->isValid();
    for (const char* table : kTables) {
        if (!ok) break;
        // The role's oid keeps the policy name short and free of quoting, such as
        // teacher_reads_16412, and gives each teacher's role its own policy on a table.
        const QString policy = QStringLiteral("teacher_reads_%1").arg(oid->toLongLong());
        // CREATE POLICY has no IF NOT EXISTS, so a repeated run has to look first.
        const auto exists = run.Value(
            QStringLiteral("SELECT 1 FROM pg_policies WHERE schemaname = 'wordstudy'"
                           " AND tablename = ? AND policyname = ?"),
            {QString::fromLatin1(table), policy});
        ok = exists && (exists->isValid() ||
                        run.Exec(QStringLiteral("CREATE POLICY %1 ON wordstudy.%2 FOR SELECT TO %3"
                                                " USING (true)")
                                     .arg(policy, QString::fromLatin1(table), teacher)));
    }
    // For a class that is already there only the role changes; its id stays, and with it the link
    // to its learners and answers. The own_class policy then shows the class to the new role and
    // no longer to the former one.
    ok = ok && run.Exec(QStringLiteral("INSERT INTO wordstudy.school_class (name, computers_role)"
                                       " VALUES (?, ?) ON CONFLICT (name)"
                                       " DO UPDATE SET computers_role = EXCLUDED.computers_role"),
                        {setUp.className.trimmed(), setUp.computersRole});
    if (!ok || !owner.commit()) {
        // Only a failed commit is reported here; the text of a failed step must not be
        // overwritten.
        if (ok) *error = owner.lastError().text();
        owner.rollback();
        return false;
    }
    return true;
}

}  // namespace ws
