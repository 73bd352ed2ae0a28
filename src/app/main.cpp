// Start-up only: the wiring lives in the shell.
#include "shell/wordstudyrun.h"

int main(int argc, char** argv) { return ws::RunWordStudy(argc, argv); }
