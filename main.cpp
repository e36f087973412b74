// The game's entry point. Its data files, settings, records and replays live
// beside the executable.
#include "platform/platform.h"
#include "program/startup.h"

int main() {
  ChangeToProgramFolder();
  return WinMain() == -1 ? 1 : 0;
}
