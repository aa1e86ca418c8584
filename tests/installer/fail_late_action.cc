// A custom action that only fails, for the test-only package whose
// uninstall is made to fail late in the script (make_test_packages.sh).
#include <windows.h>
#include <msi.h>

extern "C" UINT WINAPI FailLate(MSIHANDLE) { return ERROR_INSTALL_FAILURE; }
