/* Marks the functions flutter_windows.dll exports. Only the library's own
   build defines FLUTTER_DESKTOP_LIBRARY; everyone else sees plain
   declarations. */
#ifndef FLUTTER_EXPORT_H_
#define FLUTTER_EXPORT_H_

#if defined(FLUTTER_DESKTOP_LIBRARY) && defined(_WIN32)
#define FLUTTER_EXPORT __declspec(dllexport)
#else
#define FLUTTER_EXPORT
#endif

#endif /* FLUTTER_EXPORT_H_ */
