// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The administrator's set-up of a class on the server (`wordstudy --init-server`), run with
// an owner's rights: the schema, the class, its computers' role (may insert rounds and
// answers of its own class and read its class's learners, nothing else) and the teacher's
// role (reads the classes it is set up for, or the whole school when asked for). Roles are made with LOGIN and no password: the administrator
// gives them one with psql's \password, which never sends it in the clear.

#include <QSqlDatabase>
#include <QString>

namespace ws {

struct ClassSetUp {
    QString className;
    QString computersRole;
    QString teacherRole;
    // The teacher reads every class of the school, not only this one.
    bool teacherReadsSchool = false;
};

// One transaction after the schema's upgrade; running it again changes nothing.
bool InitServer(QSqlDatabase& owner, const ClassSetUp& setUp, QString* error);

}  // namespace ws
