/* The screen_retriever plugin's registration with the engine. */
#ifndef SCREEN_RETRIEVER_PLUGIN_H_
#define SCREEN_RETRIEVER_PLUGIN_H_

#include "flutter_plugin_registrar.h"

#ifdef SCREEN_RETRIEVER_PLUGIN_IMPLEMENTATION
#define SCREEN_RETRIEVER_PLUGIN_API __declspec(dllexport)
#else
/* Chosen unless SCREEN_RETRIEVER_PLUGIN_IMPLEMENTATION is set, which the build defining the
   function needs. */
#define SCREEN_RETRIEVER_PLUGIN_API __declspec(dllimport)
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Also declared in standin_plugins.h; a changed signature has to be changed there as well. */
SCREEN_RETRIEVER_PLUGIN_API void ScreenRetrieverPluginRegisterWithRegistrar(FlutterDesktopPluginRegistrarRef registrar);

#ifdef __cplusplus
}
#endif

#endif /* SCREEN_RETRIEVER_PLUGIN_H_ */
