// read_text_record: the record table that the first call loads from the text
// data file, its errors and the lines the error reports name.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdint>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "library/korvane.h"
#include "runtime/errors.h"
#include "runtime/files.h"
#include "runtime/headless.h"
#include "runtime/program.h"
#include "tests/support/child_process.h"
#include "tests/support/failing_reads.h"
#include "tests/support/run_routine.h"
#include "tests/support/temp_folder.h"

namespace {

// A relative path, resolved against the temp folder that SetUp makes current.
constexpr const char* kDataFile = "MIRTOVAL/vq0.DAT";

std::string box_text(int line, const char* error) {
  return "Line: " + std::to_string(line) + " (in KORVANE)\n" + error + "\nContinue?";
}

// Builds count records, "record 1" up to "record <count>", each ending in CR LF.
std::string lines(int count) {
  std::string data;
  for (int i = 1; i <= count; ++i) data += "record " + std::to_string(i) + "\r\n";
  return data;
}

// Each test works in a fresh folder made current, as the program's folder is.
class ReadTextRecord : public testing::Test {
 protected:
  void SetUp() override {
    // The current folder is process-wide, so TearDown must restore it or later tests would run in
    // a deleted folder.
    old_folder_ = std::filesystem::current_path();
    std::filesystem::current_path(folder_.path());
    // The program name set here is the one that appears in each box title, "VQ0.EXE".
    rt::set_program_identity(folder_.path().string(), "VQ0.EXE");
    // Clears the loaded table; without this a table from an earlier test would answer the first
    // call and the file would never be read.
    reset_library_state();
  }
  void TearDown() override {
    std::filesystem::current_path(old_folder_);
    reset_library_state();
  }

  void write_data(std::string_view bytes) { folder_.write(kDataFile, bytes); }

  struct Call {
    std::string result;
    // read_text_record opens the data file as file number 9; the tests expect it closed again once
    // each call returns.
    bool file_9_open_after = false;
  };

  // One call of read_text_record as a step of a headless program.
  Call call(const std::string& file, std::int16_t n) {
    // Stores the run in run_ so tests can check the exit code after an error box answered No.
    Call c;
    run_ = test::run_routine(front_end_, [&] {
      c.result = read_text_record(file, n);
      // Checked inside the same headless run, right after the routine returns.
      c.file_9_open_after = rt::file_is_open(9);
    });
    return c;
  }

  test::TempFolder folder_;
  std::filesystem::path old_folder_;
  rt::HeadlessFrontEnd front_end_;
  rt::HeadlessRun run_;
};

TEST_F(ReadTextRecord, LoadsEveryRecordOnceAndReturnsEntryN) {
  // Holds a quoted field with a comma and a CR LF inside, a field padded with blanks, an empty
  // line and a last record without a line end.
  write_data("Title,\"A, quoted\r\ntext\"\r\n  third  \r\n\r\nfifth");
  const Call first = call(kDataFile, 2);
  EXPECT_EQ(first.result, "A, quoted\r\ntext");
  EXPECT_EQ(run_.exit_code, 0);
  EXPECT_TRUE(front_end_.boxes().empty());
  EXPECT_FALSE(first.file_9_open_after);
  // -1 marks a finished load; the other tests show 0 for a table not yet loaded.
  EXPECT_EQ(text_records_loaded, -1);

  // Entry 0 and the entry after the last record stay empty; the comma after "Title" ends the first
  // record, so the quoted text is record 2 and the blanks around "third" are trimmed.
  const std::vector<std::string> expected = {"", "Title", "A, quoted\r\ntext", "third", "", "fifth", ""};
  for (std::size_t n = 0; n < expected.size(); ++n) {
    EXPECT_EQ(text_record_table[n], expected[n]) << "entry " << n;
  }
  EXPECT_EQ(call(kDataFile, 0).result, "");
  EXPECT_EQ(call(kDataFile, 5).result, "fifth");
  // A number past the last record but inside the table gives empty text without an error.
  EXPECT_EQ(call(kDataFile, 6).result, "") << "a number after the last record";
  EXPECT_TRUE(front_end_.boxes().empty());
}

TEST_F(ReadTextRecord, LaterCallsIgnoreTheFileArgument) {
  write_data("one\r\ntwo\r\n");
  EXPECT_EQ(call(kDataFile, 1).result, "one");
  // With the file gone, a correct answer proves the second call reads the table loaded before, not
  // any file.
  std::filesystem::remove(kDataFile);
  EXPECT_EQ(call("NOWHERE/other.DAT", 2).result, "two");
  EXPECT_TRUE(front_end_.boxes().empty());
  EXPECT_FALSE(rt::file_is_open(9));
}

TEST_F(ReadTextRecord, FilesWithoutRecordsLoadWithoutError) {
  // An empty file, and a file whose first byte is 0x1A; the text after that byte is not read as a
  // record.
  for (const std::string& data : {std::string(), std::string("\x1A" "hidden\r\n")}) {
    reset_library_state();
    write_data(data);
    EXPECT_EQ(call(kDataFile, 1).result, "");
    EXPECT_TRUE(front_end_.boxes().empty());
    // Loading no records still counts as a finished load, so the file is not opened again.
    EXPECT_EQ(text_records_loaded, -1) << "an empty file is loaded";
    EXPECT_EQ(text_record_table[1], "");
  }
}

TEST_F(ReadTextRecord, BlanksAfterTheLastLineEndReportError62AtLine51) {
  // The blanks after the last CR LF make the reader try a third record and run into the end of the
  // file.
  write_data("one\r\ntwo\r\n   ");
  front_end_.answer_boxes({true});
  const Call c = call(kDataFile, 2);
  ASSERT_EQ(front_end_.boxes().size(), 1u);
  EXPECT_EQ(front_end_.boxes()[0].title, "Unhandled Error #62 - VQ0.EXE");
  EXPECT_EQ(front_end_.boxes()[0].text, "Line: 51 (in KORVANE)\nInput past end of file\nContinue?");
  // After Yes the load completes as usual.
  EXPECT_EQ(c.result, "two");
  EXPECT_FALSE(c.file_9_open_after);
  EXPECT_EQ(text_records_loaded, -1);
  // The failed third record leaves its entry empty.
  EXPECT_EQ(text_record_table[3], "");
  EXPECT_EQ(call(kDataFile, 1).result, "one");
  EXPECT_EQ(front_end_.boxes().size(), 1u) << "the file is not read again";
}

TEST_F(ReadTextRecord, NoToAnErrorEndsTheProgram) {
  // The blanks after the comma start a second record that hits the end of the file.
  write_data("one,  ");
  front_end_.answer_boxes({false});
  call(kDataFile, 1);
  ASSERT_EQ(front_end_.boxes().size(), 1u);
  EXPECT_EQ(run_.exit_code, 0);
  // Answering No ends the program before the load finishes, so the table stays marked not loaded.
  EXPECT_EQ(text_records_loaded, 0);
}

// 250 records are the table's capacity; record 250 takes its last entry.
TEST_F(ReadTextRecord, TwoHundredFiftyRecordsFitTheTable) {
  write_data(lines(250));
  EXPECT_EQ(call(kDataFile, 250).result, "record 250");
  EXPECT_TRUE(front_end_.boxes().empty());
  EXPECT_EQ(text_records_loaded, -1);
}

TEST_F(ReadTextRecord, The251stRecordReportsError9OnceAndKeepsTheFirst250) {
  write_data(lines(300));
  // Two Yes answers are queued, yet only one box must appear for all 50 extra records.
  front_end_.answer_boxes({true, true});
  const Call c = call(kDataFile, 250);
  ASSERT_EQ(front_end_.boxes().size(), 1u);
  EXPECT_EQ(front_end_.boxes()[0].title, "Unhandled Error #9 - VQ0.EXE");
  EXPECT_EQ(front_end_.boxes()[0].text, box_text(51, "Subscript out of range"));
  EXPECT_EQ(c.result, "record 250");
  EXPECT_FALSE(c.file_9_open_after);
  EXPECT_EQ(text_record_table[1], "record 1");
  // The rest of the file is read past the table to its end; the load is done.
  EXPECT_EQ(text_records_loaded, -1);
  // Entries loaded before the overflow still answer later calls without a new box.
  EXPECT_EQ(call(kDataFile, 100).result, "record 100");
  EXPECT_EQ(front_end_.boxes().size(), 1u);
}

TEST_F(ReadTextRecord, ErrorsPastTheTableStillReport) {
  // Blanks at the end of an over-long file: the read past the table finds
  // the end and reports error 62 as well.
  write_data(lines(251) + "  ");
  front_end_.answer_boxes({true, true});
  EXPECT_EQ(call(kDataFile, 1).result, "record 1");
  ASSERT_EQ(front_end_.boxes().size(), 2u);
  EXPECT_EQ(front_end_.boxes()[0].title, "Unhandled Error #9 - VQ0.EXE");
  EXPECT_EQ(front_end_.boxes()[1].text, box_text(51, "Input past end of file"));
  EXPECT_EQ(text_records_loaded, -1);
}

TEST_F(ReadTextRecord, NumbersOutsideTheTableReportError9AtLine58) {
  write_data("one\r\n");
  ASSERT_EQ(call(kDataFile, 1).result, "one");
  // 251 lies one past the last entry, -1 below entry 0, and 32767 is the largest int16_t; none of
  // them reloads the table or changes its entries.
  for (const std::int16_t n : {std::int16_t{251}, std::int16_t{-1}, std::int16_t{32767}}) {
    front_end_.answer_boxes({true});
    const std::size_t boxes_before = front_end_.boxes().size();
    EXPECT_EQ(call(kDataFile, n).result, "") << n;
    ASSERT_EQ(front_end_.boxes().size(), boxes_before + 1) << n;
    EXPECT_EQ(front_end_.boxes().back().text, box_text(58, "Subscript out of range"));
    EXPECT_EQ(text_records_loaded, -1);
    EXPECT_EQ(text_record_table[1], "one");
  }
}

// A read that fails after the first byte (a damaged disk) is reported at
// line 51, by the read that meets it; the records before it keep their
// entries, and the table is not marked loaded, so a later call loads it.
TEST_F(ReadTextRecord, AReadThatFailsLaterReportsAtLine51AndKeepsTheRecordsBefore) {
  write_data("one\r\ntwo\r\nthree\r\n");
  struct Case {
    int system_error;
    int error;
    const char* text;
  };
  for (const Case& c : {Case{EIO, rt::kPathFileAccessError, "Path/File access error"},
                        Case{EACCES, rt::kPermissionDenied, "Permission denied"}}) {
    SCOPED_TRACE(c.text);
    reset_library_state();
    const std::size_t boxes_before = front_end_.boxes().size();
    {
      // "one\r\n" takes five bytes, so offset 7 falls inside "two"; the failure lasts only until
      // this scope ends.
      test::FailingReads failing(7, c.system_error);  // inside "two"
      front_end_.answer_boxes({true});
      const Call first = call(kDataFile, 1);
      ASSERT_EQ(front_end_.boxes().size(), boxes_before + 1);
      EXPECT_EQ(front_end_.boxes().back().title, "Unhandled Error #" + std::to_string(c.error) + " - VQ0.EXE");
      EXPECT_EQ(front_end_.boxes().back().text, box_text(51, c.text));
      EXPECT_EQ(first.result, "one");
      EXPECT_FALSE(first.file_9_open_after);
      EXPECT_EQ(text_records_loaded, 0);
      EXPECT_EQ(text_record_table[2], "") << "the record that could not be read";
    }
    // Reads work again outside the scope, so this call loads the whole file and raises no new box.
    EXPECT_EQ(call(kDataFile, 3).result, "three");
    EXPECT_EQ(text_records_loaded, -1);
    EXPECT_EQ(front_end_.boxes().size(), boxes_before + 1);
  }
}

// How each open-failure case prepares the data file path before the first call.
enum class DataFileIs { missing, refused, folder, named_pipe, given_path };

struct OpenFailure {
  const char* name;
  DataFileIs data_file;
  int error;
  const char* text;
  const char* path;
};

// Test names show the case by its name, not its bytes.
void PrintTo(const OpenFailure& c, std::ostream* out) { *out << c.name; }

class ReadTextRecordOpenFailure : public ReadTextRecord, public testing::WithParamInterface<OpenFailure> {};

TEST_P(ReadTextRecordOpenFailure, ReportsAtLine47AndLoadsOnALaterCall) {
  const OpenFailure& failure = GetParam();
  std::filesystem::create_directories("MIRTOVAL");
  switch (failure.data_file) {
    case DataFileIs::refused:
      write_data("one\r\n");
      ::chmod(kDataFile, 0);
      break;
    case DataFileIs::folder: std::filesystem::create_directory(kDataFile); break;
    // The path exists but is not a regular file; like a folder, it is expected to report File not
    // found.
    case DataFileIs::named_pipe: ASSERT_EQ(::mkfifo(kDataFile, 0644), 0); break;
    case DataFileIs::missing:
    case DataFileIs::given_path: break;
  }
  const std::size_t boxes_before = front_end_.boxes().size();
  // Gathers every box and the outcome into one string so that, for the refused case, the child
  // process can return it.
  const auto first_call = [&] {
    front_end_.answer_boxes({true});
    const Call c = call(failure.path, 1);
    std::string seen;
    for (const auto& box : front_end_.boxes()) seen += box.title + "|" + box.text + "\n";
    // After Yes the load is given up: an empty text, nothing open, not loaded.
    seen += "result '" + c.result + "', file 9 " + (c.file_9_open_after ? "open" : "closed") + ", loaded " +
            std::to_string(text_records_loaded) + "\n";
    return seen;
  };
  // Refused access is tried as a user whom file permissions bind, which root
  // is not.
  const std::string seen = failure.data_file == DataFileIs::refused
                               ? test::run_in_child({.bound_by_file_permissions = true}, first_call)
                               : first_call();
  // Every case expects exactly one box, error number and text from the table below, and the load
  // given up.
  EXPECT_EQ(seen, "Unhandled Error #" + std::to_string(failure.error) + " - VQ0.EXE|" + box_text(47, failure.text) +
                      "\nresult '', file 9 closed, loaded 0\n");

  // remove_all also clears the folder and the named pipe, so the data file can be written again.
  std::filesystem::remove_all(kDataFile);
  write_data("one\r\n");
  EXPECT_EQ(call(kDataFile, 1).result, "one");
  EXPECT_EQ(text_records_loaded, -1);
  // The refused case raised its box in the child process, so it never reached this front end.
  EXPECT_EQ(front_end_.boxes().size(), failure.data_file == DataFileIs::refused ? boxes_before : boxes_before + 1);
}

// The lambda uses each case's name as the test name; missing_folder and first_byte_unreadable use
// paths other than kDataFile.
INSTANTIATE_TEST_SUITE_P(
    Open, ReadTextRecordOpenFailure,
    testing::Values(
        OpenFailure{"missing_file", DataFileIs::missing, rt::kFileNotFound, "File not found", kDataFile},
        OpenFailure{"missing_folder", DataFileIs::missing, rt::kPathNotFound, "Path not found", "NOWHERE/vq0.DAT"},
        OpenFailure{"access_refused", DataFileIs::refused, rt::kPermissionDenied, "Permission denied", kDataFile},
        OpenFailure{"a_folder", DataFileIs::folder, rt::kFileNotFound, "File not found", kDataFile},
        OpenFailure{"a_named_pipe", DataFileIs::named_pipe, rt::kFileNotFound, "File not found", kDataFile},
        OpenFailure{"first_byte_unreadable", DataFileIs::given_path, rt::kPathFileAccessError,
                    "Path/File access error", "/proc/self/mem"}),
    [](const testing::TestParamInfo<OpenFailure>& info) { return std::string(info.param.name); });

TEST_F(ReadTextRecord, FileNumber9InUseReportsError55AndStaysOpen) {
  write_data("one\r\n");
  folder_.write("other.DAT", "other\r\n");
  front_end_.answer_boxes({true});
  std::string result = "unset";
  bool other_still_open = false;
  bool loaded_after = true;
  run_ = test::run_routine(front_end_, [&] {
    rt::file_open("other.DAT", rt::FileMode::input, 9);
    result = read_text_record(kDataFile, 1);
    other_still_open = rt::file_is_open(9);
    loaded_after = text_records_loaded != 0;
    std::string item;
    // Reading the first item shows the other file was neither closed nor moved on by the failed
    // call.
    rt::file_read_item(9, item);
    result += "|" + item;
  });
  ASSERT_EQ(front_end_.boxes().size(), 1u);
  EXPECT_EQ(front_end_.boxes()[0].text, box_text(47, "File already open"));
  EXPECT_EQ(result, "|other") << "the other file keeps its number and position";
  EXPECT_TRUE(other_still_open);
  EXPECT_FALSE(loaded_after);
}

TEST_F(ReadTextRecord, ACallWhileAnErrorIsPendingDoesNothing) {
  write_data("one\r\n");
  std::string during = "unset";
  bool loaded_during = true;
  bool open_during = true;
  std::string after;
  run_ = test::run_routine(front_end_, [&] {
    // Leaves an error pending, so the routine must return empty text without opening or loading
    // anything.
    rt::raise_error(rt::kIllegalFunctionCall);
    during = read_text_record(kDataFile, 1);
    loaded_during = text_records_loaded != 0;
    open_during = rt::file_is_open(9);
    rt::clear_error();
    // Once the error is cleared, the same call loads the file as usual.
    after = read_text_record(kDataFile, 1);
  });
  EXPECT_EQ(during, "");
  EXPECT_FALSE(loaded_during);
  EXPECT_FALSE(open_during);
  EXPECT_EQ(after, "one");
  EXPECT_TRUE(front_end_.boxes().empty()) << "the caller's step reports the error, not the routine";
}

}  // namespace
