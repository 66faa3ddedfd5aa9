// SPDX-License-Identifier: MIT
/* The entry points of the suite's optional support library, libkrsuphn.so,
 * which the main window loads from the installation directory and looks up
 * by name. Plain C, so that the library may be written in either language;
 * every entry point may be missing, and the program works without any.
 *
 *   uint32_t KRSuppAttach(void* window, int firstCommand, const char* key,
 *                         int number, void* instance);
 *       Called once after loading. window: the main window (a wxWindow*),
 *       firstCommand: the first of the command ids the library may use
 *       (2000; the main window routes 2000 to 2006 to it), key: the key
 *       from the configuration, number: 5, instance: the application
 *       object (a wxApp*). The result is handed back to the other two
 *       calls; its meaning is the library's.
 *
 *   void KRSuppDetach(uint32_t attach);
 *       Called once before unloading, when the main window closes.
 *
 *   void KRSuppOnCommandRange(uint32_t attach, int command, const char* text);
 *       Called for each command in the library's range; text is "" from the
 *       main window. The command counts as handled whatever the library does.
 *
 * The pointers handed over are only valid during the call; strings are
 * owned by the caller.
 */
#ifndef GLYPHDESK_PLATFORM_SUPPORT_LIBRARY_API_H
#define GLYPHDESK_PLATFORM_SUPPORT_LIBRARY_API_H

#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

typedef uint32_t (*KRSuppAttachFn)(void* window, int firstCommand, const char* key, int number,
                                   void* instance);
typedef void (*KRSuppDetachFn)(uint32_t attach);
typedef void (*KRSuppOnCommandRangeFn)(uint32_t attach, int command, const char* text);

#ifdef __cplusplus
}
#endif

#endif
