#include "runtime/sound_library_messages.h"

#include <dlfcn.h>

#include <cstdlib>

#include "runtime/own_environment.h"

namespace rt {

namespace {

// ALSA's error handler, as the library calls it (stable since ALSA 1.0).
using AlsaErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                                  const char* format, ...);
using AlsaSetErrorHandler = int (*)(AlsaErrorHandler handler);

void drop_alsa_message(const char* /*file*/, int /*line*/, const char* /*function*/, int /*error*/,
                       const char* /*format*/, ...) {}

}  // namespace

void send_sound_server_log_to_system_log() {
  // Whoever asked for the log at some level (PULSE_LOG) or in the journal
  // knows where to look for it.
  if (std::getenv("PULSE_LOG") != nullptr || std::getenv("PULSE_LOG_JOURNAL") != nullptr) return;
  set_for_this_process_only("PULSE_LOG_SYSLOG", "1");
}

bool silence_alsa_messages() {
  // Never loaded here: where SDL has not loaded ALSA, neither do we. Nothing
  // is linked to ALSA at build time.
  void* library = ::dlopen("libasound.so.2", RTLD_NOLOAD | RTLD_LAZY);
  if (library == nullptr) return false;
  const auto set_handler = reinterpret_cast<AlsaSetErrorHandler>(::dlsym(library, "snd_lib_error_set_handler"));
  const bool silenced = set_handler != nullptr && set_handler(drop_alsa_message) == 0;
  // SDL's reference keeps the library, and the handler with it, loaded.
  ::dlclose(library);
  return silenced;
}

}  // namespace rt
