// ALSA's messages, once silenced, no longer reach stderr; they do before,
// which shows that the open below provokes them.
#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "runtime/sound_library_messages.h"
#include "tests/support/child_process.h"

namespace {

using PcmOpen = int (*)(void** pcm, const char* name, int stream, int mode);
constexpr int kPlayback = 0;

// What `action` writes to stderr (descriptor 2).
template <typename Action>
std::string stderr_of(Action action) {
  std::fflush(stderr);
  const int saved = ::dup(2);
  char path[] = "/tmp/vq_stderr_XXXXXX";
  const int capture = ::mkstemp(path);
  if (saved < 0 || capture < 0) return "(no capture)";
  ::unlink(path);
  ::dup2(capture, 2);
  action();
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::string text;
  char chunk[4096];
  ::lseek(capture, 0, SEEK_SET);
  for (ssize_t got; (got = ::read(capture, chunk, sizeof chunk)) > 0;) text.append(chunk, static_cast<std::size_t>(got));
  ::close(capture);
  return text;
}

TEST(AlsaMessages, SilencedOnceTheLibraryIsLoaded) {
  // In a child process: the silence lasts as long as the library is loaded.
  const std::string outcome = test::run_in_child({}, [] {
    void* library = ::dlopen("libasound.so.2", RTLD_NOW);
    if (library == nullptr) return std::string("no ALSA");
    const auto pcm_open = reinterpret_cast<PcmOpen>(::dlsym(library, "snd_pcm_open"));
    if (pcm_open == nullptr) return std::string("no snd_pcm_open");
    const auto open_unknown_device = [&] {
      void* pcm = nullptr;
      pcm_open(&pcm, "vq_no_such_device", kPlayback, 0);
    };
    const std::string before = stderr_of(open_unknown_device);
    const bool silenced = rt::silence_alsa_messages();
    const std::string after = stderr_of(open_unknown_device);
    return std::string("before: ") + (before.find("ALSA lib ") != std::string::npos ? "ALSA's lines" : before) +
           "; silenced: " + (silenced ? "yes" : "no") + "; after: '" + after + "'";
  });
  if (outcome == "no ALSA") GTEST_SKIP() << "the ALSA library (libasound.so.2) is not installed";
  EXPECT_EQ(outcome, "before: ALSA's lines; silenced: yes; after: ''");
}

}  // namespace
