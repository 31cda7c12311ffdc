// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The busy indicator 1177 of the main window: ten pictures ("jdt1.bmp" .. "jdt10.bmp") shown in
// turn by timer 1050 every 50 ms while the keyboard worker runs a job. It stays visible for at
// least two ticks (100 ms), counted by the timer itself, so a quick job still shows it; the frame
// counter carries on where the last busy phase stopped.
#pragma once

namespace quillmar {

class BusyIndicator {
public:
    static constexpr int kFrameCount = 10;
    static constexpr int kMinimumTicks = 2;  // 2 x 50 ms

    // The worker became busy. True when the indicator must appear and timer 1050 start (it was
    // hidden); while it is still showing from the last phase nothing changes.
    bool begin();

    struct Step {
        int frame = -1;     // the picture to show now (0 = "jdt1.bmp"); -1 none
        bool hide = false;  // hide 1177 and kill timer 1050
    };
    // One tick of timer 1050; workerBusy is the worker's state now.
    Step tick(bool workerBusy);

    bool visible() const { return visible_; }

private:
    bool visible_ = false;
    int frame_ = 0;
    int ticksShown_ = 0;
};

}  // namespace quillmar
