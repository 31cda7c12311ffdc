// What the key-assignment dialog needs of the program around it: the settings image it reads and
// changes, the keyboard's active profile, the main window's reaction to a changed key, the
// dialog runner that keeps the picture sheets, the skin, the help page and where the clicked
// button is. The main window fills it in (mainwin/composite_dialog_wiring.h); tests fill it in
// with their own pieces.
#pragma once

#include <QRect>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>

namespace quillmar {

class DialogRunner;
class SettingsImage;

struct CompositeDialogContext {
    SettingsImage& settings;
    // The keyboard's active profile as last read: 0..2, -1 unknown, 3 or more none editable.
    std::function<int()> activeProfile;
    // The dialog changed the settings image (under the image lock): the main window redisplays
    // its keys and sets settingsDirty.
    std::function<void()> keyEdited;
    // Keeps the sheets of the dialog class for the whole run.
    DialogRunner& runner;
    // "Skins/Composite.ini"; the sheets are read from the program folder's "Skins".
    std::filesystem::path skinFile;
    std::filesystem::path programFolder;
    // The clicked button on the screen; nothing when it can't be found (the dialog is centred).
    std::function<std::optional<QRect>(int controlId)> buttonOnScreen;
    // F1: the program's help page.
    std::function<void()> openHelp;
    // The milliseconds of a monotonic clock; empty: a QElapsedTimer started when the dialog opens.
    // Tests give their own clock so recorded delays are exact.
    std::function<std::uint64_t()> clock;
};

}  // namespace quillmar
