// show_gif (decoding and drawing on the emulated screen) against giflib's
// DGifSlurp (decoding alone) on the same 640 x 350 files. After the runs the
// time ratio show_gif / giflib is printed for each file.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "library/korvane.h"
#include "runtime/errors.h"
#include "runtime/headless.h"
#include "runtime/screen.h"
#include "tests/support/gif_files.h"

namespace {

struct BenchFile {
  const char* name;
  gif_files::Picture picture;
};

std::vector<BenchFile>& bench_files() {
  static std::vector<BenchFile> files = {
      {"DRAW4.GIF", gif_files::drawing(640, 350, 4, 1)},
      {"DRAW8.GIF", gif_files::drawing(640, 350, 8, 2)},
      {"NOISE4.GIF", gif_files::noise(640, 350, 4, 3)},
      {"NOISE8.GIF", gif_files::noise(640, 350, 8, 4)},
      {"SOLID.GIF", gif_files::solid(640, 350, 4, 9)},
  };
  return files;
}

void show_gif_bench(benchmark::State& state, std::string file) {
  rt::HeadlessFrontEnd front_end;
  rt::set_front_end(&front_end);
  rt::screen_mode(9);
  const std::int16_t x = 0;
  const std::int16_t y = 0;
  for (auto _ : state) {
    std::string name = file;
    show_gif(name, x, y);
  }
  if (rt::error_pending()) state.SkipWithError("a run-time error was raised");
  rt::set_front_end(nullptr);
}

void giflib_bench(benchmark::State& state, std::string file) {
  for (auto _ : state) {
    int error = 0;
    GifFileType* gif = DGifOpenFileName(file.c_str(), &error);
    if (gif == nullptr || DGifSlurp(gif) != GIF_OK) {
      state.SkipWithError("giflib could not read the file");
      break;
    }
    benchmark::DoNotOptimize(gif->SavedImages[0].RasterBits[0]);
    DGifCloseFile(gif, &error);
  }
}

// The console output plus a ratio line per file at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.iterations == 0) continue;
      times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
  void Finalize() override {
    ConsoleReporter::Finalize();
    for (const BenchFile& file : bench_files()) {
      const auto ours = times_.find(std::string("show_gif/") + file.name);
      const auto theirs = times_.find(std::string("giflib/") + file.name);
      if (ours == times_.end() || theirs == times_.end() || theirs->second <= 0) continue;
      std::printf("%-12s show_gif / giflib = %.2f\n", file.name, ours->second / theirs->second);
    }
  }

 private:
  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  char pattern[] = "/tmp/gif_bench_XXXXXX";
  const char* folder = ::mkdtemp(pattern);
  if (folder == nullptr || ::chdir(folder) != 0) return 1;
  for (const BenchFile& file : bench_files()) {
    gif_files::write_with_giflib(file.name, file.picture);
    benchmark::RegisterBenchmark((std::string("show_gif/") + file.name).c_str(), show_gif_bench, file.name);
    benchmark::RegisterBenchmark((std::string("giflib/") + file.name).c_str(), giflib_bench, file.name);
  }
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  std::filesystem::remove_all(folder);
  return 0;
}
