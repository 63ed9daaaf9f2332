// The record table: loading a full data file of 250 records, and lookups in
// the loaded table (what every later call of read_text_record costs).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "library/korvane.h"
#include "runtime/errors.h"

namespace {

// A data file like the menu program's: paragraphs of a few hundred bytes
// with markup, some quoted (with commas and line ends inside), some short;
// one record a line.
std::string data_file_bytes() {
  std::string data;
  for (int n = 1; n <= kMaxTextRecords; ++n) {
    const std::string words = "The record " + std::to_string(n) + " holds a paragraph of the discussion \xFA" "14with colour\xFA" "15 and ''quotes''";
    if (n % 3 == 0) {
      data += "\"" + words + ", and\r\n" + words + "\"\r\n";
    } else if (n % 7 == 0) {
      data += "  short " + std::to_string(n) + "\t\r\n";
    } else {
      data += words + " " + words + "\r\n";
    }
  }
  return data;
}

class DataFile {
 public:
  DataFile() {
    std::string pattern = (std::filesystem::temp_directory_path() / "vq0-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) std::abort();
    folder_ = pattern;
    path_ = (folder_ / "vq0.DAT").string();
    std::ofstream(path_, std::ios::binary) << data_file_bytes();
  }
  ~DataFile() {
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  const std::string& path() const { return path_; }

 private:
  std::filesystem::path folder_;
  std::string path_;
};

const DataFile& data_file() {
  static const DataFile file;
  return file;
}

void BM_LoadTableOf250Records(benchmark::State& state) {
  const std::string& path = data_file().path();
  const std::int16_t n = 1;
  for (auto _ : state) {
    reset_library_state();
    benchmark::DoNotOptimize(read_text_record(path, n));
    if (rt::error_pending() || text_record_table[kMaxTextRecords].empty()) {
      state.SkipWithError("the data file did not load");
      break;
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) *
                          static_cast<std::int64_t>(std::filesystem::file_size(path)));
}
BENCHMARK(BM_LoadTableOf250Records);

void BM_TenThousandLookups(benchmark::State& state) {
  const std::string& path = data_file().path();
  reset_library_state();
  (void)read_text_record(path, 1);
  for (auto _ : state) {
    std::size_t total = 0;
    for (int i = 0; i < 10000; ++i) {
      const auto n = static_cast<std::int16_t>(1 + i % kMaxTextRecords);
      total += read_text_record(path, n).size();
    }
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations()) * 10000);
}
BENCHMARK(BM_TenThousandLookups);

}  // namespace

BENCHMARK_MAIN();
