// The game's entry point. Its data files, settings, records and replays live
// beside the executable.
#include "platform/platform.h"
#include "shell/startup.h"

int main() {
  ChangeToProgramFolder();
  return WinMain() == -1 ? 1 : 0;
}
