// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// quillmar: the desktop settings program of the Tarnel TK7400QX keyboard.
#include <malloc.h>

#include "app/quillmar_app.h"

int main(int argc, char** argv) {
    // Pictures of a window are large blocks that are freed while the window is hidden. A fixed
    // threshold keeps such blocks in their own mappings, which go back to the system when freed;
    // glibc's adjusting threshold would move them onto the heap, which keeps them.
    mallopt(M_MMAP_THRESHOLD, 256 * 1024);
    quillmar::CQuillmarApp app(argc, argv);
    return app.InitInstance();
}
