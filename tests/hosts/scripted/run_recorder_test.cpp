// SPDX-License-Identifier: MIT
#include "hosts/scripted/run_recorder.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <variant>

#include "hosts/scripted/replay_script.h"
#include "platform/services.h"

namespace tw::hosts {
namespace {

// Round-trip fixture: a test feeds events to a RunRecorder, then mostly reads the file back
// through ParseReplayScript and compares the parsed script instead of the recorder's exact text.
// SetUp gives each test its own file, so path_ exists and is empty before Open. Files that a test
// makes beside it take their names from path_, and the test removes them itself, since TearDown
// unlinks only path_.
class RunRecorderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char name[] = "/tmp/trickleworks-recorder-XXXXXX";
    // mkstemp writes the chosen name over the X's, so name has to be a writable array. It also
    // creates the file, which reserves the name once the descriptor is closed.
    const int descriptor = mkstemp(name);
    ASSERT_GE(descriptor, 0);
    close(descriptor);
    path_ = name;
  }
  void TearDown() override { unlink(path_.c_str()); }

  std::string Recorded() const {
    std::ifstream in(path_, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  // Rereads the file on each call. A script that fails to parse is a non-fatal failure that shows
  // the whole text, and an empty script comes back, so callers assert on sizes before they index.
  // ASSERT_ macros can't be used here because they return void.
  ReplayScript Parsed() const {
    auto parsed = ParseReplayScript(Recorded());
    if (const auto* error = std::get_if<ScriptError>(&parsed)) {
      ADD_FAILURE() << "line " << error->line_number << ": " << error->message << "\n"
                    << Recorded();
      return {};
    }
    return std::get<ReplayScript>(parsed);
  }

  std::string path_;
};

TEST_F(RunRecorderTest, RecordsARunAsAScriptTheRunnerReads) {
  RunRecorder recorder;
  ASSERT_EQ(recorder.Open(path_), 0);
  recorder.Argument("my picture.raw");
  // Outer spaces and an empty line must both come back, so neither side may trim or skip blank
  // input.
  recorder.TypedLine(" 1001 ");
  recorder.TypedLine("");
  const uint8_t keys[] = {0xE0, 0x48};
  const uint8_t mouse[] = {0x4C, 0x01, 0x3F};
  recorder.KeyBytes(1, keys);
  recorder.MouseBytes(1, mouse);
  recorder.KeyBytes(2, {});  // nothing delivered: no line
  recorder.KeyBytes(70, std::span<const uint8_t>(keys + 1, 1));
  ASSERT_EQ(recorder.Flush(), "");

  const ReplayScript script = Parsed();
  EXPECT_EQ(script.argument, "my picture.raw");
  EXPECT_EQ(script.typed_lines, (std::vector<std::string>{" 1001 ", ""}));
  ASSERT_EQ(script.actions.size(), 3u);
  EXPECT_EQ(script.actions[0].kind, ScriptAction::Kind::kKey);
  EXPECT_EQ(script.actions[0].boundary, 1u);
  EXPECT_EQ(script.actions[0].bytes, (std::vector<uint8_t>{0xE0, 0x48}));
  EXPECT_EQ(script.actions[1].kind, ScriptAction::Kind::kMouse);
  EXPECT_EQ(script.actions[1].bytes, (std::vector<uint8_t>{0x4C, 0x01, 0x3F}));
  EXPECT_EQ(script.actions[2].boundary, 70u);
  EXPECT_EQ(script.actions[2].bytes, (std::vector<uint8_t>{0x48}));
}

TEST_F(RunRecorderTest, CommentsAreReadByPeopleAndIgnoredByTheReplay) {
  RunRecorder recorder;
  ASSERT_EQ(recorder.Open(path_), 0);
  recorder.TypedLine("1001");
  const uint8_t gas[] = {0x22};
  recorder.KeyBytes(3, gas);
  recorder.Comment("speed 140 fps from boundary 4");
  recorder.Comment("at 5 key 01");         // a comment, whatever it says
  recorder.Comment("speed\nat 6 key 01");  // cannot be one line: left out
  recorder.KeyBytes(9, gas);
  ASSERT_EQ(recorder.Flush(), "");
  // The line ends in the search text show that the comment has a line to itself.
  EXPECT_NE(Recorded().find("\n# speed 140 fps from boundary 4\n"), std::string::npos);
  // Searched in the raw file, because a comment that had been written would not show in the parsed
  // script.
  EXPECT_EQ(Recorded().find("at 6"), std::string::npos);
  const ReplayScript script = Parsed();
  ASSERT_EQ(script.actions.size(), 2u);
  EXPECT_EQ(script.actions[0].boundary, 3u);
  EXPECT_EQ(script.actions[1].boundary, 9u);
}

// Saved at boundary 520 with the last input at 3: the script still says 520.
TEST(SavedRecordings, EndAtTheBoundaryTheyWereSavedAtWithoutHandingAnything) {
  const std::string saved = "type 1001\nat 3 key 22\n" + SavedAtBoundaryLines(520);
  EXPECT_EQ(saved.substr(saved.find("at 3 key 22\n") + 12),
            "# saved at boundary 520\nat 520 key\n");
  auto parsed = ParseReplayScript(saved);
  ASSERT_TRUE(std::holds_alternative<ReplayScript>(parsed)) << saved;
  const ReplayScript& script = std::get<ReplayScript>(parsed);
  ASSERT_EQ(script.actions.size(), 2u);
  EXPECT_EQ(script.actions[1].kind, ScriptAction::Kind::kKey);
  EXPECT_EQ(script.actions[1].boundary, 520u);
  EXPECT_TRUE(script.actions[1].bytes.empty());
}

// Saved while gone back in time: what comes before the moment shown.
TEST(SavedRecordings, SavedAtAnEarlierMomentEndBeforeItsKeptFuture) {
  const std::string script =
      "type 1001\nat 3 key 22\n# speed 140 fps\nat 30 mouse 40 01 00\nat 31 key A2\nat 300 key "
      "01\n";
  struct Case {
    uint32_t boundary;
    std::string kept;
  } cases[] = {
      {1, "type 1001\n"},
      {3, "type 1001\n"},
      {4, "type 1001\nat 3 key 22\n# speed 140 fps\n"},
      {31, "type 1001\nat 3 key 22\n# speed 140 fps\nat 30 mouse 40 01 00\n"},
      {301, script},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.boundary);
    EXPECT_EQ(script.substr(0, RecordedBefore(script, c.boundary)), c.kept);
  }
  // A boundary past any a line can name, and lines that only look like one.
  EXPECT_EQ(RecordedBefore("at 99999999999999 key\nat x\n", 4000000000u), 0u);
  EXPECT_EQ(RecordedBefore("at  5 key\natom\nat 9", 6), std::string("at  5 key\natom\n").size());
  EXPECT_EQ(RecordedBefore("", 6), 0u);
}

TEST_F(RunRecorderTest, WhatWasFlushedIsOnDiskWhileTheRunGoesOn) {
  RunRecorder recorder;
  ASSERT_EQ(recorder.Open(path_), 0);
  recorder.TypedLine("1001");
  const uint8_t escape[] = {0x01};
  recorder.KeyBytes(5, escape);
  ASSERT_EQ(recorder.Flush(), "");
  const ReplayScript script = Parsed();  // the recorder is still open
  ASSERT_EQ(script.actions.size(), 1u);
  EXPECT_EQ(script.actions[0].boundary, 5u);
}

TEST_F(RunRecorderTest, APathThatCannotBeCreatedGivesItsError) {
  RunRecorder recorder;
  EXPECT_NE(recorder.Open("/nonexistent-directory/run.txt"), 0);
  EXPECT_FALSE(recorder.is_open());
}

TEST_F(RunRecorderTest, AFifoNobodyReadsIsRefusedAtOnce) {
  const std::string fifo = path_ + ".fifo";
  ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
  RunRecorder recorder;
  // A blocking open for writing would wait here for a reader. ENXIO is what a non-blocking,
  // write-only open gives for a FIFO that has none.
  EXPECT_EQ(recorder.Open(fifo), ENXIO);
  EXPECT_FALSE(recorder.is_open());
  unlink(fifo.c_str());
}

TEST(ScriptLines, HoldTextWithoutALineEndOrANulByte) {
  using namespace std::string_view_literals;
  // The sv literals keep their length, so the last case really holds eight characters. Built from
  // a plain C string it would end at the NUL and pass as "nul".
  struct Case {
    std::string_view text;
    bool held;
  } cases[] = {
      {"my picture.raw"sv, true}, {""sv, true},
      {" 12 \t"sv, true},         {"a\rb"sv, true},  // a CR not at the end stays text
      {"a\nb"sv, false},          {"line\n"sv, false},
      {"pic.raw\r"sv, false},     {"nul\0byte"sv, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.text)));
    EXPECT_EQ(ScriptLineCanHold(c.text), c.held);
  }
}

TEST_F(RunRecorderTest, ATypedLineAScriptCannotHoldStopsTheRecording) {
  RunRecorder recorder;
  ASSERT_EQ(recorder.Open(path_), 0);
  recorder.TypedLine("1\r");
  EXPECT_NE(recorder.Flush(), "");
  recorder.TypedLine("1");
  EXPECT_NE(recorder.Flush(), "");  // what follows would replay differently
  EXPECT_EQ(Parsed().typed_lines, std::vector<std::string>{});
}

TEST_F(RunRecorderTest, AWriteThatFailsIsReportedByTheNextFlush) {
  RunRecorder recorder;
  // On Linux this device opens normally and fails each write for lack of space, so the error can't
  // come from Open.
  ASSERT_EQ(recorder.Open("/dev/full"), 0);
  recorder.TypedLine("1001");
  EXPECT_NE(recorder.Flush(), "");
  EXPECT_NE(recorder.Close(), "");
}

// Files may grow only to `limit` bytes while it lives, as on a disk that
// fills up there: a write past it fails (EFBIG) instead of stopping the test.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t limit) {
    getrlimit(RLIMIT_FSIZE, &old_);
    old_signal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit lower = old_;
    lower.rlim_cur = limit;
    setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_signal_);
  }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_signal_)(int) = nullptr;
};

// The disk fills up during the run: the recording in place ends at a whole
// line however far it got, and replays as far as it goes, never with a key
// cut inside its hex byte.
TEST_F(RunRecorderTest, AFullDiskLeavesTheRecordingEndingAtAWholeLine) {
  const uint8_t keys[] = {0x1C, 0x9C, 0x1E, 0x9E};
  for (const rlim_t limit : {rlim_t{700}, rlim_t{1001}, rlim_t{1234}, rlim_t{4133}}) {
    SCOPED_TRACE(limit);
    std::string lost;
    {
      RunRecorder recorder;
      ASSERT_EQ(recorder.Open(path_), 0);
      recorder.TypedLine("1001");
      recorder.KeyBytes(1, keys);
      ASSERT_EQ(recorder.Flush(), "");  // in place now
      const FileSizeLimit full(limit);
      for (uint32_t boundary = 2; boundary < 5000 && lost.empty(); ++boundary) {
        recorder.KeyBytes(boundary, std::span<const uint8_t>(keys).first(1 + boundary % 4));
        if (boundary % 3 == 0) lost = recorder.Flush();  // several lines at once
      }
      const std::string closed = recorder.Close();
      EXPECT_NE(closed, "");
      if (lost.empty()) lost = closed;
    }
    EXPECT_NE(lost, "");
    const std::string text = Recorded();
    ASSERT_FALSE(text.empty());
    EXPECT_LE(text.size(), limit);
    EXPECT_EQ(text.back(), '\n') << text.substr(text.size() -
                                                std::min<std::size_t>(40, text.size()));
    const ReplayScript script = Parsed();
    ASSERT_FALSE(script.actions.empty());
    const ScriptAction& last = script.actions.back();
    EXPECT_EQ(last.bytes.size(), 1 + last.boundary % 4) << "the last line was cut";
  }
}

TEST_F(RunRecorderTest, TheRecordingTakesThePlaceOfTheFileOnlyAtTheFirstBoundary) {
  {
    std::ofstream(path_) << "earlier\n";
    RunRecorder recorder;
    ASSERT_EQ(recorder.Open(path_), 0);
    recorder.TypedLine("1001");
    ASSERT_EQ(recorder.Flush(), "");
    EXPECT_EQ(Recorded(), "earlier\n");
  }  // never started: nothing replaced
  EXPECT_EQ(Recorded(), "earlier\n");
  RunRecorder recorder;
  ASSERT_EQ(recorder.Open(path_), 0);
  recorder.TypedLine("1001");
  // A delivery without bytes records no line, yet it marks the first boundary, and the recording
  // is in place without a Flush.
  recorder.KeyBytes(1, {});
  EXPECT_EQ(Parsed().typed_lines, std::vector<std::string>{"1001"});
}

TEST_F(RunRecorderTest, FilesTheRunReadAreCarriedUnderTheirBaseNames) {
  const std::string folder = path_ + ".d";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string scene = folder + "/my scene.raw";
  // The length is given because the text starts with a NUL: three bytes, " scene " with its two
  // spaces, and the line end make 11.
  const std::string bytes("\x00\x01\xff scene \n", 11);
  std::ofstream(scene, std::ios::binary) << bytes;
  RunRecorder recorder;
  ASSERT_EQ(recorder.Open(path_), 0);
  recorder.Argument(scene);
  recorder.TypedLine("1");
  recorder.FileRead(scene);
  recorder.FileRead(scene);  // read again: carried once
  const uint8_t escape[] = {0x01};
  recorder.KeyBytes(1, escape);
  ASSERT_EQ(recorder.Flush(), "");
  const ReplayScript script = Parsed();
  // The argument was given before the file was read, yet it loses its folder too, so that it
  // matches the name the file is carried under.
  EXPECT_EQ(script.argument, "my scene.raw");
  ASSERT_EQ(script.files.size(), 1u);
  EXPECT_EQ(script.files[0].name, "my scene.raw");
  EXPECT_EQ(std::string(script.files[0].bytes.begin(), script.files[0].bytes.end()), bytes);
  // A file read once the loop runs could not be replayed from the script.
  recorder.FileRead(scene + "x");
  EXPECT_NE(recorder.Flush(), "");
  unlink(scene.c_str());
  rmdir(folder.c_str());
}

// A recording played provides its files ahead of the disk's: the run read
// those bytes, so a recording of it carries them, not the disk's file of
// the same name, nor loses itself for a file the disk lacks.
TEST_F(RunRecorderTest, FilesProvidedToTheRunAreCarriedAsTheRunReadThem) {
  const std::string folder = path_ + ".d";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::filesystem::path was = std::filesystem::current_path();
  std::filesystem::current_path(folder);
  std::ofstream("on disk.raw", std::ios::binary) << "the disk's";
  const std::vector<uint8_t> provided = {0x00, 0x0A, 0xFF, 'p'};
  platform::ProvideFiles({{"on disk.raw", provided}, {"only provided.raw", {0x42}}});
  RunRecorder recorder;
  ASSERT_EQ(recorder.Open(path_), 0);
  recorder.Argument("on disk.raw");
  recorder.FileRead("on disk.raw");
  recorder.FileRead("./only provided.raw");
  const uint8_t escape[] = {0x01};
  recorder.KeyBytes(1, escape);
  const std::string flushed = recorder.Flush();
  platform::ProvideFiles({});
  unlink("on disk.raw");
  std::filesystem::current_path(was);
  rmdir(folder.c_str());
  ASSERT_EQ(flushed, "");
  const ReplayScript script = Parsed();
  ASSERT_EQ(script.files.size(), 2u);
  EXPECT_EQ(script.files[0].name, "on disk.raw");
  EXPECT_EQ(script.files[0].bytes, provided);
  EXPECT_EQ(script.files[1].name, "only provided.raw");
  EXPECT_EQ(script.files[1].bytes, std::vector<uint8_t>{0x42});
}

TEST_F(RunRecorderTest, AnArgumentThatNamesNoFileReadIsKeptAsGiven) {
  RunRecorder recorder;
  ASSERT_EQ(recorder.Open(path_), 0);
  recorder.Argument("some/dir/absent.raw");
  // No boundary was reached here; Close alone puts the recording at path_.
  EXPECT_EQ(recorder.Close(), "");
  EXPECT_EQ(Parsed().argument, "some/dir/absent.raw");
  EXPECT_TRUE(Parsed().files.empty());
}

namespace cut_back {

// A run of `boundaries` boundaries: keys at every third (long lines, so the
// file spans many of the reader's blocks), a mouse packet at every fifth, a
// comment now and then between them.
void RecordRun(RunRecorder& recorder, uint32_t from, uint32_t to, uint8_t mark) {
  std::vector<uint8_t> keys(40, mark);
  const uint8_t mouse[] = {0x40, mark, 0x01};
  for (uint32_t f = from; f < to; ++f) {
    if (f % 97 == 0) recorder.Comment("speed 140 fps from boundary " + std::to_string(f));
    if (f % 3 == 0) recorder.KeyBytes(f, keys);
    if (f % 5 == 0) recorder.MouseBytes(f, mouse);
    if (f % 50 == 0) {
      ASSERT_EQ(recorder.Flush(), "");
    }
  }
}

}  // namespace cut_back

// A new branch from boundary G: the recording keeps every line before G as
// it was, none at G or after, and goes on with the new branch's lines; it
// replays as if the run had taken the branch the first time.
TEST_F(RunRecorderTest, ABranchCutsTheRecordingBackToItsBoundary) {
  struct Case {
    uint32_t branch;
    const char* what;
  } cases[] = {
      {1, "the first boundary"},          {1000, "a boundary with lines"},
      {1001, "a boundary without lines"}, {1497, "a boundary after a comment"},
      {2999, "the last boundary"},        {5000, "past the last line: nothing goes"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    {
      RunRecorder recorder;
      ASSERT_EQ(recorder.Open(path_), 0);
      recorder.Argument("pic.raw");
      recorder.TypedLine("1001");
      cut_back::RecordRun(recorder, 1, 3000, 0x11);
      recorder.CutBackTo(c.branch);
      recorder.Comment("a new branch");
      cut_back::RecordRun(recorder, c.branch, c.branch + 400, 0x22);
      ASSERT_EQ(recorder.Close(), "");
    }
    const ReplayScript script = Parsed();
    EXPECT_EQ(script.argument, "pic.raw");
    EXPECT_EQ(script.typed_lines, std::vector<std::string>{"1001"});
    // What a recorder that only ever saw the branch writes.
    uint32_t last = 0;
    std::size_t kept = 0;
    std::size_t branch = 0;
    for (const ScriptAction& action : script.actions) {
      EXPECT_GE(action.boundary, last);
      last = action.boundary;
      const uint8_t mark =
          action.kind == ScriptAction::Kind::kKey ? action.bytes[0] : action.bytes[1];
      EXPECT_EQ(mark, action.boundary < c.branch ? 0x11 : 0x22) << action.boundary;
      ++(action.boundary < c.branch ? kept : branch);
    }
    std::size_t expected_kept = 0;
    for (uint32_t f = 1; f < std::min(c.branch, 3000u); ++f) {
      expected_kept += (f % 3 == 0 ? 1u : 0u) + (f % 5 == 0 ? 1u : 0u);
    }
    EXPECT_EQ(kept, expected_kept);
    EXPECT_GT(branch, 0u);
    const std::string text = Recorded();
    EXPECT_EQ(text.find("\n# a new branch\n") == std::string::npos, false);
    // The comments of the dropped future go with it.
    for (uint32_t f = 97; f < 3000; f += 97) {
      const std::string comment = "# speed 140 fps from boundary " + std::to_string(f) + "\n";
      const bool before = f < c.branch;
      EXPECT_EQ(text.find(comment) != std::string::npos,
                before || (f >= c.branch && f < c.branch + 400))
          << f;
    }
  }
}

// What is no plain file cannot be cut back: the recording says it is lost
// rather than hold two futures.
TEST_F(RunRecorderTest, ABranchInWhatIsNoPlainFileLosesTheRecording) {
  RunRecorder recorder;
  ASSERT_EQ(recorder.Open("/dev/null"), 0);
  recorder.TypedLine("1001");
  cut_back::RecordRun(recorder, 1, 100, 0x11);
  ASSERT_EQ(recorder.Flush(), "");
  recorder.CutBackTo(50);
  EXPECT_NE(recorder.Flush().find("cannot be cut back"), std::string::npos);
}

}  // namespace
}  // namespace tw::hosts
