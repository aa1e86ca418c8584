// The least a Windows program can do: start and end at once. The floor of a
// second start of the host, which also has nothing to do but hand over and
// end.
#include <windows.h>

int APIENTRY wWinMain(HINSTANCE, HINSTANCE, wchar_t*, int) {
  return 0;
}
