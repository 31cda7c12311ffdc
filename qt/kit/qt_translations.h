// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Qt's own texts (the buttons of message boxes and questions, the file and colour dialogs) in the
// window's language. Qt's Chinese catalogue comes from the system (Debian: qt6-translations-l10n);
// English is Qt's own language and needs none.
#pragma once

namespace quillmar {

// Installs Qt's catalogue for the language index (0 Chinese, 1 English; any other counts as 0)
// in the running application, replacing the one installed before; widgets that are open get a
// language-change event and relabel their standard buttons. False when the Chinese catalogue is
// not installed (Qt's texts then stay English).
bool applyQtLanguage(int languageIndex);

}  // namespace quillmar
