// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// `wordstudy --class-report`: the teacher's class report window over the class of
// server.conf, read with its user (the teacher's role). A learner's row opens that learner's
// own score report, filled from the server into a private temporary store.

namespace ws {

// Returns the exit status; every failure ends in a message box.
int RunClassReport(int argc, char** argv);

}  // namespace ws
