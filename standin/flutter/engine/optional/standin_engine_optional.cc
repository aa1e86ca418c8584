// The library the stand-in engine loads by bare name when it runs. It does
// nothing: where the system found it is the whole point (see
// flutter_windows.h, "optionalLibrary").
#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE, DWORD, LPVOID) {
  return TRUE;
}
