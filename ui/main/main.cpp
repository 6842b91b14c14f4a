#include "ui/main/GameApp.h"

static CGameApp theApp;

int main(int argc, char** argv) { return RunApplication(theApp, argc, argv); }
