# SPDX-FileCopyrightText: 2026 The Quillmar developers
# SPDX-License-Identifier: GPL-3.0-or-later

"""The environment the real program is started in by the X tests and the benchmarks: its settings,
data and runtime folders in a private work folder (never the user's), English texts, no named
events or session watch of the desktop, and its trace lines on standard error."""
import os

# The program's settings folder under XDG_CONFIG_HOME, and the setting that picks English.
SETTINGS_FOLDER = 'Tarnel TK7400QX'
ENGLISH = '[Values]\ndwLanguageId=dword:00000409\n'


def private_environment(work):
    """A copy of this process's environment whose HOME and XDG folders are in `work` (created
    here; the runtime folder with mode 0700, as Qt expects), for a program that
    shows its windows on $DISPLAY (QT_QPA_PLATFORM is removed)."""
    runtime = os.path.join(work, 'run')
    config = os.path.join(work, 'config')
    data = os.path.join(work, 'data')
    os.makedirs(runtime, mode=0o700)
    os.makedirs(os.path.join(config, SETTINGS_FOLDER))
    os.makedirs(data)
    with open(os.path.join(config, SETTINGS_FOLDER, 'registry.ini'), 'w') as registry:
        registry.write(ENGLISH)
    env = dict(os.environ)
    env.pop('QT_QPA_PLATFORM', None)
    env.update({
        'HOME': work,
        'XDG_RUNTIME_DIR': runtime,
        'XDG_CONFIG_HOME': config,
        'XDG_DATA_HOME': data,
        'XDG_CACHE_HOME': os.path.join(work, 'cache'),
        'QUILLMAR_NAMED_EVENTS': '0',
        'QUILLMAR_SESSION_WATCH': '0',
        'QUILLMAR_UI_TRACE': '1',
    })
    return env
