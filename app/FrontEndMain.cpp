// The program file "rugolith": hands a job start over to the running job instance without
// loading the window system, and otherwise becomes the desktop program (main.cpp).
#include "app/StartUp.h"

int main(int argc, char** argv) { return rg::RunProgramStart(argc, argv); }
