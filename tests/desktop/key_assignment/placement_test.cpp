// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the key-assignment dialog opens beside the clicked key button.
#include "desktop/key_assignment/assignment_placement.h"

#include <gtest/gtest.h>

#include <ostream>

#include <string>

namespace quillmar {
namespace {

struct PlacementCase {
    std::string name;
    int controlId;
    ScreenRect button;
    ScreenRect screen;
    DialogPosition expected;
};

// Failures name the case instead of dumping its bytes.
void PrintTo(const PlacementCase& c, std::ostream* os) {
    *os << c.name;
}

constexpr int kWidth = 400;
constexpr int kHeight = 300;
constexpr ScreenRect kScreen{0, 0, 1920, 1080};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

TEST_P(Placement, TakesTheFirstCandidateThatFits) {
    const PlacementCase& c = GetParam();
    EXPECT_EQ(placeAssignmentDialog(c.controlId, c.button, kWidth, kHeight, c.screen), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Placement,
    ::testing::Values(
        PlacementCase{"RightAndBelow", 1044, {100, 100, 140, 140}, kScreen, {140, 140}},
        PlacementCase{
            "RightAndAboveNearTheBottom", 1044, {100, 900, 140, 940}, kScreen, {140, 600}},
        PlacementCase{
            "LeftAndBelowNearTheRightEdge", 1044, {1700, 100, 1740, 140}, kScreen, {1300, 140}},
        PlacementCase{"LeftAndAboveInTheBottomRightCorner",
                      1044,
                      {1700, 900, 1740, 940},
                      kScreen,
                      {1300, 600}},
        // Exactly the room needed counts as fitting.
        PlacementCase{
            "RightEdgeExactlyWideEnough", 1044, {1480, 100, 1520, 140}, kScreen, {1520, 140}},
        PlacementCase{
            "BottomEdgeExactlyHighEnough", 1044, {100, 740, 140, 780}, kScreen, {140, 780}},
        PlacementCase{
            "OneShortOnTheRightGoesLeft", 1044, {1481, 100, 1521, 140}, kScreen, {1081, 140}},
        // A screen too small for any candidate: right of the button and below it.
        PlacementCase{
            "NothingFitsRightAndBelow", 1044, {200, 200, 240, 240}, {0, 0, 500, 400}, {240, 240}},
        PlacementCase{"G9IsCentred", 1143, {100, 100, 140, 140}, kScreen, {760, 390}},
        PlacementCase{"TheMacroEntryIsCentred", 1007, {1700, 900, 1740, 940}, kScreen, {760, 390}},
        // A second screen to the right of the first: its edges, not 0, are the limits.
        PlacementCase{"SecondScreenLeftEdge",
                      1044,
                      {1940, 900, 1980, 940},
                      {1920, 0, 3840, 1080},
                      {1980, 600}},
        PlacementCase{"SecondScreenCentred",
                      1143,
                      {1940, 900, 1980, 940},
                      {1920, 0, 3840, 1080},
                      {2680, 390}}),
    [](const ::testing::TestParamInfo<PlacementCase>& param) { return param.param.name; });

TEST(MacroOnlyControls, AreG9AndTheMacroEntry) {
    EXPECT_TRUE(isMacroOnlyControl(1143));
    EXPECT_TRUE(isMacroOnlyControl(1007));
    EXPECT_FALSE(isMacroOnlyControl(1142));  // G8
    EXPECT_FALSE(isMacroOnlyControl(1044));  // Q
}

}  // namespace
}  // namespace quillmar
