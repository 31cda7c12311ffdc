// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The edit history on its own: steps taken and given back in order, the applied mark through
// Apply's generation, a new history for a replaced image, and the bounds on steps and memory.
#include "desktop/session/edit_history.h"

#include <gtest/gtest.h>

namespace quillmar {
namespace {

constexpr std::uint64_t kRevision = 7;

KeyFunctionRecord single(int value) {
    return {KeyFunctionType::SingleKey, 0, value, 0, 0};
}

MacroBlock bigMacro(std::uint16_t identifier, std::size_t actions) {
    MacroBlock macro;
    macro.identifier = identifier;
    macro.name = u"big";
    macro.actions.assign(actions, MacroAction{10, 0x1E, kMacroPress});  // A
    return macro;
}

// A history over one image, with the generation counted as SettingsDirty counts it.
struct Edits {
    ImageContent image = defaultImageContent();
    EditHistory history;
    std::uint64_t generation = 0;

    explicit Edits(EditHistoryLimits limits = {}) : history(limits) {
        history.restart(kRevision, generation, true);
    }
    bool setKey(int keyIndex, int value, int controlId = 0) {
        const bool changed = history.edit(
            image, kRevision, {EditKind::KeyAssignment, controlId}, [&](ImageContent& content) {
                content.setRecord(0, static_cast<std::size_t>(keyIndex), single(value));
                return true;
            });
        if (changed) {
            history.reached(++generation);
        }
        return changed;
    }
    std::optional<EditStep> undo() {
        auto step = history.undo(image, kRevision);
        history.reached(++generation);
        return step;
    }
    std::optional<EditStep> redo() {
        auto step = history.redo(image, kRevision);
        history.reached(++generation);
        return step;
    }
    std::int32_t value(int keyIndex) const {
        return image.record(0, static_cast<std::size_t>(keyIndex)).value;
    }
};

TEST(EditHistory, StepsAreUndoneAndRedoneInOrderWithTheirNames) {
    Edits e;
    EXPECT_FALSE(e.history.nextUndo(kRevision));
    ASSERT_TRUE(e.setKey(10, 1, 1044));
    ASSERT_TRUE(e.setKey(11, 2, 1045));
    EXPECT_EQ(e.history.nextUndo(kRevision), (EditStep{EditKind::KeyAssignment, 1045}));

    EXPECT_EQ(e.undo(), (EditStep{EditKind::KeyAssignment, 1045}));
    EXPECT_EQ(e.value(11), 0);
    EXPECT_EQ(e.value(10), 1);
    EXPECT_EQ(e.history.nextRedo(kRevision), (EditStep{EditKind::KeyAssignment, 1045}));
    EXPECT_EQ(e.undo(), (EditStep{EditKind::KeyAssignment, 1044}));
    EXPECT_EQ(e.value(10), 0);
    EXPECT_FALSE(e.undo()) << "nothing more to undo";

    EXPECT_EQ(e.redo(), (EditStep{EditKind::KeyAssignment, 1044}));
    EXPECT_EQ(e.value(10), 1);
    EXPECT_EQ(e.value(11), 0);
    // A new edit after an undo drops what could have been redone.
    ASSERT_TRUE(e.setKey(12, 3));
    EXPECT_FALSE(e.history.nextRedo(kRevision));
    EXPECT_EQ(e.undo()->kind, EditKind::KeyAssignment);
    EXPECT_EQ(e.value(12), 0);
    EXPECT_EQ(e.value(10), 1);
}

TEST(EditHistory, MacrosAndSideTextsComeBackWithTheRecords) {
    Edits e;
    e.image.macros = {bigMacro(1, 3)};
    e.image.sideTexts[5] = u"notepad";
    const ImageContent before = e.image;
    ASSERT_TRUE(e.history.edit(e.image, kRevision, {EditKind::Macros, 0}, [](ImageContent& c) {
        c.macros.push_back(bigMacro(2, 4));
        c.macros[0].name = u"renamed";
        c.sideTexts[5].reset();
        c.setRecord(1, 5, single(9));
        return true;
    }));
    const ImageContent after = e.image;
    ASSERT_TRUE(e.undo());
    EXPECT_EQ(e.image.macros, before.macros);
    EXPECT_EQ(e.image.sideTexts, before.sideTexts);
    EXPECT_EQ(e.image.image, before.image);
    ASSERT_TRUE(e.redo());
    EXPECT_EQ(e.image.macros, after.macros);
    EXPECT_EQ(e.image.sideTexts, after.sideTexts);
    EXPECT_EQ(e.image.image, after.image);
}

TEST(EditHistory, AnEditThatChangedNothingOrWasRefusedIsNoStep) {
    Edits e;
    ASSERT_TRUE(e.setKey(10, 1));
    EXPECT_FALSE(e.setKey(10, 1)) << "the same record again";
    EXPECT_FALSE(e.history.edit(e.image, kRevision, {EditKind::Mark, 1044},
                                [](ImageContent&) { return false; }));
    EXPECT_EQ(e.history.undoSteps(), 1U);
}

// Apply copies the image at one generation; the state of that generation is what the keyboard
// holds, whatever was done after the copy.
TEST(EditHistory, TheAppliedMarkFollowsApplysGeneration) {
    Edits e;
    EXPECT_TRUE(e.history.atApplied()) << "a fresh read is what the keyboard holds";
    e.setKey(10, 1);
    EXPECT_FALSE(e.history.atApplied());
    const std::uint64_t copied = e.generation;  // Apply's job copies the image here ...
    e.setKey(11, 2);                            // ... and the user edits meanwhile
    ASSERT_TRUE(e.history.applied(copied));
    EXPECT_FALSE(e.history.atApplied()) << "the edit after the copy is not on the keyboard";
    e.undo();
    EXPECT_TRUE(e.history.atApplied()) << "back to exactly what was written";
    e.undo();
    EXPECT_FALSE(e.history.atApplied()) << "past the last Apply";
    e.redo();
    EXPECT_TRUE(e.history.atApplied());
    // A new edit from an undone state makes the applied state unreachable by redo.
    e.undo();
    e.setKey(12, 3);
    EXPECT_FALSE(e.history.atApplied());
    EXPECT_FALSE(e.history.applied(12345)) << "a generation never seen";
    EXPECT_FALSE(e.history.atApplied());
}

TEST(EditHistory, AReplacedImageStartsANewHistory) {
    Edits e;
    e.setKey(10, 1);
    EXPECT_FALSE(e.history.nextUndo(kRevision + 1)) << "the image was read again";
    EXPECT_FALSE(e.history.undo(e.image, kRevision + 1));
    EXPECT_EQ(e.value(10), 1) << "nothing of the old history is put into the new image";
    e.history.restart(kRevision + 1, e.generation, true);
    EXPECT_EQ(e.history.undoSteps(), 0U);
    EXPECT_TRUE(e.history.atApplied());
}

TEST(EditHistory, KeepsTheNewestStepsWithinTheStepLimit) {
    Edits e;
    for (int n = 1; n <= 150; ++n) {
        ASSERT_TRUE(e.setKey(n % 100, n));
    }
    EXPECT_EQ(e.history.undoSteps(), 100U);
    int undone = 0;
    while (e.undo()) {
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    // Back to the state after step 50: steps 51..150 undone, 1..50 gone.
    EXPECT_EQ(e.value(50), 50);
    EXPECT_EQ(e.value(51), 0);
    // Undone steps count too: the history never holds more than the limit.
    EXPECT_EQ(e.history.redoSteps(), 100U);
}

// A macro list of 100 macros of 4000 actions is about 3 MB; steps that leave it alone share it.
TEST(EditHistory, StepsShareTheMacrosTheyLeaveAlone) {
    Edits e;
    for (std::uint16_t id = 1; id <= 100; ++id) {
        e.image.macros.push_back(bigMacro(id, 4000));
    }
    for (int n = 1; n <= 100; ++n) {
        ASSERT_TRUE(e.setKey(n, n));
    }
    const std::size_t macros = 100 * 4000 * sizeof(MacroAction);
    const std::size_t records = 100 * (kKeyFunctionRecordCount * 16);
    EXPECT_LT(e.history.bytes(), macros + 2 * records + records / 2)
        << "the macros are held once, not once per step";
    EXPECT_GT(e.history.bytes(), macros + records);
}

TEST(EditHistory, MemoryStaysWithinTheByteLimitWhateverTheStepsChange) {
    Edits e(EditHistoryLimits{100, std::size_t{8} << 20});
    e.image.macros.push_back(bigMacro(1, 4000));
    for (int n = 1; n <= 100; ++n) {
        // Each step changes the big macro: nothing to share.
        ASSERT_TRUE(e.history.edit(e.image, kRevision, {EditKind::Macros, 0}, [n](ImageContent& c) {
            c.macros[0].actions[0].delay = static_cast<std::uint32_t>(n);
            return true;
        }));
        ASSERT_LE(e.history.bytes(), std::size_t{8} << 20) << "after step " << n;
    }
    EXPECT_GT(e.history.undoSteps(), 10U);
    EXPECT_LT(e.history.undoSteps(), 100U);
    // The newest step is still there.
    ASSERT_TRUE(e.history.undo(e.image, kRevision));
    EXPECT_EQ(e.image.macros[0].actions[0].delay, 99U);
}

}  // namespace
}  // namespace quillmar
