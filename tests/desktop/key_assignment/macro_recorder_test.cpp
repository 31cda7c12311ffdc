// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The macro recorder fed the dialog's key events with the times of an injected clock.
#include "macros/macro_recorder.h"

#include <gtest/gtest.h>

#include <ostream>

#include <optional>
#include <string>
#include <vector>

#include "tests/desktop/key_assignment/native_keys.h"

namespace quillmar {
namespace {

using namespace testing;

// Key codes the recorded rows are expected to carry for kEvA and kEvB; rows for kEvQ carry 0x010
// below.
constexpr KeyCode kA = 0x01E;
constexpr KeyCode kB = 0x030;
// Short names for the press and release directions stored in each row.
constexpr std::uint16_t kDown = kMacroPress;
constexpr std::uint16_t kUp = kMacroRelease;

// One dialog key event and the injected clock's time in milliseconds when it arrives.
struct TimedEvent {
    DialogKeyEvent event;
    std::uint64_t ms;
};

// One table row: starting rows and selection, whether measured waits are kept, the start time, the
// events fed in, and the rows and selection expected afterwards.
struct RecordCase {
    std::string name;
    MacroActionRows rows;
    // New rows go after this row; nullopt appends them at the end.
    std::optional<std::size_t> selectedRow;
    // False records every wait as 50 ms instead of the measured one, while the last row still gets
    // 0.
    bool recordDelays;
    // Passed to start(). With earlier rows, the row above the first new one waits from here to the
    // first event: 1005 - 1000 = 5 ms becomes 10 in the insertion case.
    std::uint64_t startMs;
    std::vector<TimedEvent> events;
    // Each row holds the wait after its own event. That wait lands on the row above when a new row
    // follows, and the old wait of the row above moves to the last new row.
    MacroActionRows expected;
    // Index of the last recorded row, or nullopt when nothing was recorded.
    std::optional<std::size_t> expectedSelection;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

// Runs every RecordCase of the table below.
class Recorder : public ::testing::TestWithParam<RecordCase> {};

TEST_P(Recorder, RecordsTheRowsOfTheEvents) {
    const RecordCase& c = GetParam();
    MacroRecorder recorder;
    // Copies, so each table entry stays as written while onKeyEvent edits rows and selection in
    // place.
    MacroActionRows rows = c.rows;
    std::optional<std::size_t> selected = c.selectedRow;
    // start() comes before the events; a recorder that was never started adds nothing, as the
    // RecorderOutcome test shows.
    recorder.start(c.startMs);
    for (const TimedEvent& e : c.events) {
        recorder.onKeyEvent(e.event, e.ms, c.recordDelays, rows, selected);
    }
    // Both the rows and the selection are compared, so a right row list with a wrong selection
    // still fails.
    EXPECT_EQ(rows, c.expected);
    EXPECT_EQ(selected, c.expectedSelection);
}

// Filler rows with 10 ms waits, to bring the rows up to one below the 4000-row cap.
MacroActionRows manyRows(std::size_t count) {
    return MacroActionRows(count, MacroAction{10, 0x02C, kDown});
}

// Builds the rows expected after recording below count filler rows. The new waits sit one row
// higher, so the last filler takes the first tail row's given delay. That tail row then takes the
// filler's moved 10 ms.
MacroActionRows manyRowsThen(std::size_t count, std::vector<MacroAction> tail) {
    MacroActionRows rows = manyRows(count);
    rows.back().delay = tail.front().delay;  // the row above takes the first new delay
    tail.front().delay = 10;
    rows.insert(rows.end(), tail.begin(), tail.end());
    return rows;
}

// Each case is named by the lambda at the end. Worked delays: in TheWorkedExample 1100 - 1000 =
// 100, 1300 - 1100 = 200 and 1600 - 1300 = 300, and the last row gets 0. The 100 ms from start to
// the first press has no row above to hold it. Held auto-repeat gives one wait, 600 - 10 = 590.
// Waits come in tens (15 becomes 20, 1234 becomes 1230), 2^40 ms stops at 40950, and a clock going
// back from 500 to 400 gives 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, Recorder,
    ::testing::Values(
        RecordCase{"TheWorkedExample",
                   {},
                   std::nullopt,
                   true,
                   900,
                   {{press(kEvA), 1000},
                    {release(kEvA), 1100},
                    {press(kEvB), 1300},
                    {release(kEvB), 1600}},
                   {{100, kA, kDown}, {200, kA, kUp}, {300, kB, kDown}, {0, kB, kUp}},
                   3},
        RecordCase{"WithoutDelaysEveryWaitIs50",
                   {},
                   std::nullopt,
                   false,
                   900,
                   {{press(kEvA), 1000},
                    {release(kEvA), 1100},
                    {press(kEvB), 1300},
                    {release(kEvB), 1600}},
                   {{50, kA, kDown}, {50, kA, kUp}, {50, kB, kDown}, {0, kB, kUp}},
                   3},
        RecordCase{"AutoRepeatPairsGiveOnePress",
                   {},
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvA), 10},
                    {repeatRelease(kEvA), 510},
                    {repeat(kEvA), 510},
                    {repeatRelease(kEvA), 540},
                    {repeat(kEvA), 540},
                    {release(kEvA), 600}},
                   {{590, kA, kDown}, {0, kA, kUp}},
                   1},
        RecordCase{"AutoRepeatedPressesAloneGiveOnePress",
                   {},
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvA), 10},
                    {repeat(kEvA), 510},
                    {repeat(kEvA), 540},
                    {press(kEvA), 570},
                    {release(kEvA), 600}},
                   {{590, kA, kDown}, {0, kA, kUp}},
                   1},
        RecordCase{"ALonePrintScreenReleaseIsAPressAndARelease",
                   {},
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvA), 100}, {release(kEvSysRq), 400}},
                   {{0, kA, kDown}, {300, kKeyPrintScreen, kDown}, {0, kKeyPrintScreen, kUp}},
                   2},
        RecordCase{"APrintScreenReleaseWithoutDelaysIs50Everywhere",
                   {},
                   std::nullopt,
                   false,
                   0,
                   {{press(kEvA), 100}, {release(kEvSysRq), 400}},
                   {{50, kA, kDown}, {50, kKeyPrintScreen, kDown}, {0, kKeyPrintScreen, kUp}},
                   2},
        RecordCase{"APrintScreenPressThatArrivesIsNotRecorded",
                   {},
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvA), 100}, {press(kEvSysRq), 300}, {release(kEvSysRq), 400}},
                   {{0, kA, kDown}, {300, kKeyPrintScreen, kDown}, {0, kKeyPrintScreen, kUp}},
                   2},
        RecordCase{"AMediaKeyIsIgnored",
                   {},
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvA), 100},
                    {press(kEvMute), 200},
                    {release(kEvMute), 300},
                    {release(kEvA), 400}},
                   {{300, kA, kDown}, {0, kA, kUp}},
                   1},
        RecordCase{"AKeyWithoutScanCodeIsIgnored",
                   {},
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvUnknown), 100}},
                   {},
                   std::nullopt},
        RecordCase{"ALoneReleaseIsRecorded",
                   {},
                   std::nullopt,
                   true,
                   0,
                   {{release(kEvB), 100}},
                   {{0, kB, kUp}},
                   0},
        RecordCase{
            "InsertionAfterAMiddleRowShiftsTheDelays",
            {{10, kA, kDown}, {20, kA, kUp}, {30, kB, kDown}},
            1,
            true,
            1000,
            {{press(kEvQ), 1005}, {release(kEvQ), 1012}},
            {{10, kA, kDown}, {10, kA, kUp}, {10, 0x010, kDown}, {20, 0x010, kUp}, {30, kB, kDown}},
            3},
        RecordCase{"WithoutASelectionRowsGoAtTheEnd",
                   {{10, kA, kDown}, {20, kA, kUp}},
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvB), 40}},
                   {{10, kA, kDown}, {40, kA, kUp}, {20, kB, kDown}},
                   2},
        RecordCase{"TheCapOf4000Rows",
                   manyRows(3999),
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvA), 7}, {release(kEvA), 9}},
                   manyRowsThen(3999, {{10, kA, kDown}}),
                   3999},
        RecordCase{"APrintScreenAtTheCapKeepsOnlyThePress",
                   manyRows(3999),
                   std::nullopt,
                   true,
                   0,
                   {{release(kEvSysRq), 9}},
                   manyRowsThen(3999, {{0, kKeyPrintScreen, kDown}}),
                   3999},
        RecordCase{"ALongWaitIsTheKeyboardsLongest",
                   {},
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvA), 1}, {release(kEvA), 1 + (std::uint64_t{1} << 40)}},
                   {{40950, kA, kDown}, {0, kA, kUp}},
                   1},
        RecordCase{"DelaysAreTheKeyboardsTenMillisecondSteps",
                   {},
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvA), 4}, {release(kEvA), 19}, {press(kEvB), 1253}},
                   {{20, kA, kDown}, {1230, kA, kUp}, {0, kB, kDown}},
                   2},
        RecordCase{"AClockThatWentBackGivesZero",
                   {},
                   std::nullopt,
                   true,
                   0,
                   {{press(kEvA), 500}, {release(kEvA), 400}, {press(kEvB), 450}},
                   {{0, kA, kDown}, {50, kA, kUp}, {0, kB, kDown}},
                   2}),
    [](const ::testing::TestParamInfo<RecordCase>& param) { return param.param.name; });

// RecordOutcome tells whether the event was swallowed and how many rows it added. The four rows
// left are A's press, Print Screen's press and release, and Enter's press.
TEST(RecorderOutcome, SwallowsWhatItRecordsAndWhatItIgnoresButNotMediaKeys) {
    MacroRecorder recorder;
    MacroActionRows rows;
    std::optional<std::size_t> selected;
    EXPECT_EQ(recorder.onKeyEvent(press(kEvA), 0, true, rows, selected), RecordOutcome{})
        << "not recording";
    EXPECT_TRUE(rows.empty());
    recorder.start(0);
    EXPECT_EQ(recorder.onKeyEvent(press(kEvA), 1, true, rows, selected), (RecordOutcome{true, 1}));
    // The repeat adds no row but is still swallowed.
    EXPECT_EQ(recorder.onKeyEvent(repeat(kEvA), 2, true, rows, selected), (RecordOutcome{true, 0}));
    // The mute press is neither swallowed nor recorded.
    EXPECT_EQ(recorder.onKeyEvent(press(kEvMute), 3, true, rows, selected), RecordOutcome{});
    // A Print Screen release on its own adds both its press row and its release row.
    EXPECT_EQ(recorder.onKeyEvent(release(kEvSysRq), 4, true, rows, selected),
              (RecordOutcome{true, 2}));
    EXPECT_EQ(recorder.onKeyEvent(press(kEvEnter), 5, true, rows, selected),
              (RecordOutcome{true, 1}))
        << "Enter is recorded, not left to close the dialog";
    recorder.stop();
    EXPECT_FALSE(recorder.recording());
    // After stop() events are neither swallowed nor recorded.
    EXPECT_EQ(recorder.onKeyEvent(release(kEvA), 6, true, rows, selected), RecordOutcome{});
    EXPECT_EQ(rows.size(), 4u);
}

// focusLost releases each held key at its own time: Q first, then A, both stamped 100. So Q's
// press waits 100 - 20 = 80, and A's release waits until the next press at 300.
TEST(RecorderFocus, ReleasesTheHeldKeysWhenTheDialogLosesTheKeyboard) {
    MacroRecorder recorder;
    MacroActionRows rows;
    std::optional<std::size_t> selected;
    recorder.start(0);
    recorder.onKeyEvent(press(kEvA), 10, true, rows, selected);
    recorder.onKeyEvent(press(kEvQ), 20, true, rows, selected);
    EXPECT_EQ(recorder.focusLost(100, true, rows, selected).added, 2);
    // The second call adds nothing and leaves the 100 ms stamp alone, so A's release still waits
    // 300 - 100 = 200.
    EXPECT_EQ(recorder.focusLost(150, true, rows, selected).added, 0) << "nothing held any more";
    // Back in the dialog, A pressed again is recorded, not swallowed as still held.
    EXPECT_EQ(recorder.onKeyEvent(press(kEvA), 300, true, rows, selected).added, 1);
    EXPECT_EQ(
        rows,
        (MacroActionRows{
            {10, kA, kDown}, {80, 0x010, kDown}, {0, 0x010, kUp}, {200, kA, kUp}, {0, kA, kDown}}));
    recorder.stop();
    // Once stopped, focusLost adds nothing.
    EXPECT_EQ(recorder.focusLost(400, true, rows, selected).added, 0) << "not recording";
}

// The second start() resets the clock and the held keys. The first row's wait is 130 - 100 = 30 ms
// from the new start, not from the press at 1, and the second A press is recorded instead of
// swallowed as held.
TEST(RecorderStart, ForgetsKeysHeldInAnEarlierRecording) {
    MacroRecorder recorder;
    MacroActionRows rows;
    std::optional<std::size_t> selected;
    recorder.start(0);
    recorder.onKeyEvent(press(kEvA), 1, true, rows, selected);
    recorder.stop();
    recorder.start(100);
    recorder.onKeyEvent(press(kEvA), 130, true, rows, selected);
    EXPECT_EQ(rows, (MacroActionRows{{30, kA, kDown}, {0, kA, kDown}}));
}

}  // namespace
}  // namespace quillmar
