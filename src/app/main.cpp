// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up only: the wiring lives in the shell.
#include "shell/wordstudyrun.h"

int main(int argc, char** argv) { return ws::RunWordStudy(argc, argv); }
