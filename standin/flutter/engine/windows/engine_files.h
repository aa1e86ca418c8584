// The files an engine needs before it can be made: the assets folder, the
// ICU data file and the AOT library. The stand-in reads none of them.
#ifndef CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_ENGINE_FILES_H_
#define CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_ENGINE_FILES_H_

#include "flutter_windows.h"

namespace flutter {

// Relative paths count from the executable's folder; a null path is
// missing.
bool EngineFilesPresent(const FlutterDesktopEngineProperties& properties);

}  // namespace flutter

#endif  // CORVANE_STANDIN_FLUTTER_ENGINE_WINDOWS_ENGINE_FILES_H_
