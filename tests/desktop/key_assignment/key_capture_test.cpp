// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Key capture of the single-key page, fed the dialog's own key events through the evdev adapter.
#include "desktop/key_assignment/key_capture.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "tests/desktop/key_assignment/native_keys.h"

namespace quillmar {
namespace {

using namespace testing;

// One capture case. The before events build up the filter's held-key state, and only the decision
// for event is checked.
struct CaptureCase {
    std::string name;
    std::vector<DialogKeyEvent> before;  // fed first, decisions not checked
    DialogKeyEvent event;
    CaptureDecision expected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const CaptureCase& c, std::ostream* os) {
    *os << c.name;
}

// Fixture without state: each case gets a fresh filter.
class KeyCapture : public ::testing::TestWithParam<CaptureCase> {};

// The filter is new per case, so held-key state comes only from the before events.
TEST_P(KeyCapture, DecidesWhatIsTakenAndWhatIsSwallowed) {
    KeyCaptureFilter filter;
    for (const DialogKeyEvent& event : GetParam().before) {
        filter.onKeyEvent(event);
    }
    EXPECT_EQ(filter.onKeyEvent(GetParam().event), GetParam().expected);
}

// Taken means the filter consumes the event and reports a key code. Swallowed consumes it without
// a key, and passedOn leaves the event to the dialog. The bool is true for both consuming
// outcomes.
constexpr CaptureDecision taken(KeyCode code) {
    return {true, code};
}
constexpr CaptureDecision swallowed{true, kNoKey};
constexpr CaptureDecision passedOn{false, kNoKey};

// A repeat, a repeat-release or a second press of a held key is swallowed, as is a plain release.
// A lone Print Screen release is taken instead. Mute, a volume-up release and a key without a scan
// code are passed on. Enter, Esc, Tab and Alt are taken so they do not act on the dialog.
INSTANTIATE_TEST_SUITE_P(
    Cases, KeyCapture,
    ::testing::Values(
        CaptureCase{"FirstPressIsTaken", {}, press(kEvB), taken(0x030)},
        CaptureCase{"LeftShiftIsTaken", {}, press(kEvLeftShift), taken(0x02A)},
        CaptureCase{"AutoRepeatChangesNothing", {press(kEvB)}, repeat(kEvB), swallowed},
        CaptureCase{
            "AnAutoRepeatReleaseChangesNothing", {press(kEvB)}, repeatRelease(kEvB), swallowed},
        CaptureCase{"AnAutoRepeatPairKeepsTheKeyHeld",
                    {press(kEvB), repeatRelease(kEvB), repeat(kEvB)},
                    press(kEvB),
                    swallowed},
        CaptureCase{"APressOfAHeldKeyChangesNothing", {press(kEvB)}, press(kEvB), swallowed},
        CaptureCase{"AReleaseChangesNothing", {press(kEvB)}, release(kEvB), swallowed},
        CaptureCase{"ALoneReleaseChangesNothing", {}, release(kEvB), swallowed},
        CaptureCase{"PressedAgainAfterItsReleaseIsTakenAgain",
                    {press(kEvB), release(kEvB)},
                    press(kEvB),
                    taken(0x030)},
        CaptureCase{"AnotherKeyWhileOneIsHeldIsTaken", {press(kEvB)}, press(kEvA), taken(0x01E)},
        CaptureCase{"MuteIsNeitherTakenNorSwallowed", {}, press(kEvMute), passedOn},
        CaptureCase{"AMediaReleaseIsPassedOn", {}, release(kEvVolumeUp), passedOn},
        CaptureCase{"AKeyWithoutScanCodeIsPassedOn", {}, press(kEvUnknown), passedOn},
        CaptureCase{"EnterIsTakenNotLeftToCloseTheDialog", {}, press(kEvEnter), taken(0x01C)},
        CaptureCase{"KeypadEnterIsTaken", {}, press(kEvKeypadEnter), taken(0x11C)},
        CaptureCase{"EscIsTakenNotLeftToCloseTheDialog", {}, press(kEvEsc), taken(0x001)},
        CaptureCase{"EscReleaseIsSwallowedToo", {press(kEvEsc)}, release(kEvEsc), swallowed},
        CaptureCase{"TabDoesNotMoveTheFocus", {}, press(kEvTab), taken(0x00F)},
        CaptureCase{"AltForAMnemonicIsTaken", {}, press(kEvLeftAlt), taken(0x038)},
        CaptureCase{"TheMnemonicLetterWhileAltIsHeldIsTaken",
                    {press(kEvLeftAlt)},
                    press(kEvF),
                    taken(0x021)},
        CaptureCase{"ALonePrintScreenReleaseTakesPrintScreen",
                    {},
                    release(kEvSysRq),
                    taken(kKeyPrintScreen)},
        CaptureCase{"APrintScreenPressIsTakenToo", {}, press(kEvSysRq), taken(kKeyPrintScreen)},
        CaptureCase{"TheSuperKeyIsTakenWhenItArrives", {}, press(kEvLeftMeta), taken(0x15B)}),
    [](const ::testing::TestParamInfo<CaptureCase>& param) { return param.param.name; });

// reset() drops the held-key state. A press that was swallowed as still held is then taken as a
// fresh capture.
TEST(KeyCaptureReset, ForgetsHeldKeysWhoseReleaseNeverCame) {
    KeyCaptureFilter filter;
    filter.onKeyEvent(press(kEvB));
    EXPECT_EQ(filter.onKeyEvent(press(kEvB)), swallowed) << "still held";
    filter.reset();
    EXPECT_EQ(filter.onKeyEvent(press(kEvB)), taken(0x030));
}

// Neither Enter nor keypad Enter counts as a confirmation key, and Esc is not an Enter key. Only
// presses of Enter, keypad Enter or Space arm the capture; releases, repeats, Tab and Esc do not.
TEST(DialogKeys, EnterIsNeverAConfirmationAndEnterOrSpacePressedArmTheCapture) {
    EXPECT_TRUE(isEnterKey(press(kEvEnter).code));
    EXPECT_TRUE(isEnterKey(press(kEvKeypadEnter).code));
    EXPECT_FALSE(isEnterKey(press(kEvEsc).code)) << "Esc cancels the dialog";
    EXPECT_FALSE(isEnterKey(kNoKey));
    for (const auto& key : {kEvEnter, kEvKeypadEnter, kEvSpace}) {
        EXPECT_TRUE(isCaptureArmingKey(press(key))) << key;
        EXPECT_FALSE(isCaptureArmingKey(release(key))) << key;
        EXPECT_FALSE(isCaptureArmingKey(repeat(key))) << key;
    }
    EXPECT_FALSE(isCaptureArmingKey(press(kEvTab)));
    EXPECT_FALSE(isCaptureArmingKey(press(kEvEsc)));
}

}  // namespace
}  // namespace quillmar
