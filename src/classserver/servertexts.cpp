// SPDX-License-Identifier: GPL-3.0-or-later
#include "classserver/servertexts.h"

#include <QSqlError>

namespace ws::ServerTexts {

// Builds the Chinese sentences shown to a person, filling in paths, names, counts and the server's
// own words. The functions keep no state and check nothing: the caller decides which case applies.
// Some results are nested in others, as when OpenFailed picks between CannotConnect and NoDriver.
QString ConfigUnreadable(const QString& path) {
    return QStringLiteral("无法读取学校服务器的设置文件 %1。").arg(path);
}
QString PasswordInConfig(const QString& path) {
    return QStringLiteral("%1 里写有密码。密码不能放在这个文件里：请删去 password 一行，"
                          "把密码写进 ~/.pgpass（权限 0600）或 PGPASSFILE 指向的文件。")
        .arg(path);
}
QString ConfigIncomplete(const QString& path) {
    return QStringLiteral("%1 的 [server] 一节缺少 host、dbname、user 或 class。").arg(path);
}
QString ConfigBadValue(const QString& path, const QString& key) {
    // Both values go in with one arg call, so a "%2" inside the path is left as it is; chained
    // calls would replace it with the key.
    return QStringLiteral("%1 里 %2 的值不对。").arg(path, key);
}
QString ConfigInlineComment(const QString& path, const QString& key) {
    return QStringLiteral("%1 里 %2 的值后面跟着注释。注释（以 # 或 ; 开头）要单独占一行。").arg(path, key);
}
QString NoConfig() {
    return QStringLiteral("这台电脑没有加入班级：找不到 wordstudy/server.conf。");
}
QString CannotConnect(const QString& why) {
    return QStringLiteral("连不上学校服务器：%1").arg(why);
}
QString ServerFailed(const QString& why) {
    return QStringLiteral("学校服务器没有完成这一步：%1").arg(why);
}
// A timeout while connecting is wrapped by ServerLink::Open, giving "连不上学校服务器：服务器没有回应。"
QString NoAnswer() { return QStringLiteral("服务器没有回应。"); }
QString Closing() { return QStringLiteral("程序正在关闭，这批答案留到下次再发。"); }
QString NoDriver() {
    return QStringLiteral("连不上学校服务器：缺少 Qt 的 PostgreSQL 驱动（Debian 软件包 libqt6sql6-psql）。");
}
QString OpenFailed(const QSqlDatabase& db) {
    // An invalid handle means that Qt found no usable driver, so there is no server message to
    // show.
    return db.isValid() ? CannotConnect(db.lastError().text().trimmed()) : NoDriver();
}
QString SchemaOld() {
    return QStringLiteral("学校服务器上的表还没有建好或版本太旧：请管理员运行 wordstudy --init-server。");
}
QString SchemaNewer(int version) {
    return QStringLiteral("学校服务器上的表来自更新的版本（%1）：请更新本程序。").arg(version);
}
QString ClassUnknown(const QString& className, const QString& user) {
    return QStringLiteral("学校服务器上没有班级“%1”，或用户 %2 不属于这个班级。").arg(className, user);
}
QString BadName(const QString& what, const QString& name) {
    // The limit counts bytes, as PostgreSQL does for identifiers: at 3 UTF-8 bytes for a common
    // Chinese character, 21 of them fill all 63.
    return QStringLiteral("%1“%2”不能用：要有 1 到 63 个字节，不能以 pg_ 开头。").arg(what, name);
}
QString ComputersRoleUnfit(const QString& role, const QString& why) {
    // `why` is a code, not text for display; a value other than the three compared here reads as
    // the teacher case.
    const QString what = why == QLatin1String("superuser")   ? QStringLiteral("是超级用户")
                         : why == QLatin1String("bypassrls") ? QStringLiteral("可以绕过行级安全（BYPASSRLS）")
                         : why == QLatin1String("owner")     ? QStringLiteral("拥有 wordstudy 模式")
                                                             : QStringLiteral("是教师角色");
    return QStringLiteral("角色 %1 %2，不能做班级电脑的角色：它能看到或改动别的班级的成绩。"
                          "请为班级电脑另建一个普通角色。")
        .arg(role, what);
}
QString TeacherIsComputers(const QString& role) {
    return QStringLiteral("角色 %1 是班级电脑的角色，不能同时做教师角色：请为教师另建一个角色。").arg(role);
}
QString Refused(int count, const QString& first) {
    // The count goes in first, so percent signs in the server's words are not taken for
    // placeholders.
    return QStringLiteral("服务器拒收了 %1 个答案，它们留在本机等待处理：%2").arg(count).arg(first);
}
QString QueueUnwritable() {
    return QStringLiteral("成绩记录无法写入：已发送的答案下次会再发一次，服务器只保留一份。");
}
QString Sent(qint64 count) { return QStringLiteral("已发送 %1 个答案。").arg(count); }
QString Synced() { return QStringLiteral("已同步"); }
QString Unsynced(qint64 count) {
    // A negative count stands for an unknown number: -1 gives "未同步", while 3 gives "未同步: 3" and 0
    // still shows its number.
    return count < 0 ? QStringLiteral("未同步") : QStringLiteral("未同步: %1").arg(count);
}

}  // namespace ws::ServerTexts
