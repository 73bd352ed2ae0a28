// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The words the class server's parts say to a person, in one place.

#include <QSqlDatabase>
#include <QString>

namespace ws::ServerTexts {

QString ConfigUnreadable(const QString& path);
QString PasswordInConfig(const QString& path);
QString ConfigIncomplete(const QString& path);
QString ConfigBadValue(const QString& path, const QString& key);
// A value with a comment after it: comments stand on their own lines.
QString ConfigInlineComment(const QString& path, const QString& key);
QString NoConfig();
QString CannotConnect(const QString& why);
// The server refused a read or a step: the sentence first, the server's own words after.
QString ServerFailed(const QString& why);
QString NoDriver();
// A link that gave no answer in time, and the send given up for the program's closing.
QString NoAnswer();
QString Closing();
// Why `db` did not open: the link's words, or the missing driver's package.
QString OpenFailed(const QSqlDatabase& db);
QString SchemaOld();
QString SchemaNewer(int version);
QString ClassUnknown(const QString& className, const QString& user);
QString BadName(const QString& what, const QString& name);
// `why`: superuser, bypassrls, owner or teacher.
QString ComputersRoleUnfit(const QString& role, const QString& why);
QString TeacherIsComputers(const QString& role);
QString Refused(int count, const QString& first);
QString QueueUnwritable();
QString Sent(qint64 count);
QString Synced();
QString Unsynced(qint64 count);

}  // namespace ws::ServerTexts
