// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "desktop/profile_manager/profile_manager.h"

#include <algorithm>

#include "config/language.h"
#include "config/text_format.h"
#include "desktop/profile_manager/profile_list.h"
#include "store/settings_image.h"
#include "store/user_folder.h"

namespace quillmar {

namespace {

// The number of keyboard profiles open() makes rows for; a cached activeProfile of this value or
// more leaves no row checked.
constexpr int kOnBoardProfiles = 3;

std::filesystem::path withDefaultExtension(std::filesystem::path file) {
    // The extension is added only when the name has none at all: "mine" becomes "mine.fwc", while
    // "mine.txt" stays as it is.
    if (!file.has_extension()) {
        file += ".fwc";
    }
    return file;
}

// The default configuration file, written and discarded (createDefaultImage without keeping it).
bool createDefaultProfileFile(const std::filesystem::path& file) {
    // The image is local and dropped on return, so the default configuration exists only in the
    // file; the result is just whether createDefaultImage succeeded.
    SettingsImage scratch;
    return scratch.createDefaultImage(file, 0, false);
}

}  // namespace

std::string ProfileRow::name() const {
    // stem() drops the folder and only the last extension: "/home/u/a.b.fwc" gives "a.b".
    return file.stem().string();
}

std::string ProfileRow::folder() const {
    std::string folder = file.parent_path().string();
    // An empty parent (a bare file name) stays empty, and a parent already ending in '/' gets no
    // second one.
    if (!folder.empty() && folder.back() != '/') {
        folder.push_back('/');
    }
    return folder;
}

ProfileApplyResult runProfileManagerApply(const ProfileApplyJob& job, KeyboardAccess& keyboard,
                                          ProfileStore& store,
                                          const ActiveProfileSetter& setCurrentProfile) {
    ProfileApplyResult result;
    result.requestedProfile = job.profile;
    // With no row checked (-1), switched stays false, and applyDone treats that as no switch asked
    // for, not as a failure.
    if (job.profile >= 0) {
        setCurrentProfile(job.profile);
        // Success is judged by reading the cached active profile back after the setter.
        result.switched = keyboard.activeProfile() == job.profile;
    }
    // The reload runs whether or not a switch was asked for or taken.
    result.refresh = store.refreshFromKeyboard();
    result.activeProfile = keyboard.activeProfile();
    return result;
}

ProfileManager::ProfileManager(std::filesystem::path programFolder, AppProfileStore profiles,
                               Prompter& prompter)
    : programFolder_(std::move(programFolder)),
      profiles_(std::move(profiles)),
      prompter_(prompter) {}

void ProfileManager::open(int activeProfile) {
    const std::filesystem::path cache = profileCachePath(programFolder_);
    // Rows added or loaded earlier are dropped; the three new rows share the one cache path and
    // differ only in profile.
    rows_.clear();
    for (int profile = 0; profile < kOnBoardProfiles; ++profile) {
        rows_.push_back(ProfileRow{cache, profile});
    }
    // For example, 3 or -1 both give -1 (nothing checked).
    checked_ = activeProfile >= 0 && activeProfile < kOnBoardProfiles ? activeProfile : -1;
    // Apply starts disabled after opening.
    markUnchanged();
}

bool ProfileManager::applyEnabled() const {
    // Compares by value with ProfileRow's defaulted ==, so loading a file and then deleting that
    // row disables Apply again.
    return rows_ != savedRows_ || checked_ != savedChecked_;
}

void ProfileManager::markUnchanged() {
    savedRows_ = rows_;
    savedChecked_ = checked_;
}

std::string ProfileManager::rowName(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return {};
    }
    const ProfileRow& entry = rows_[static_cast<std::size_t>(row)];
    if (entry.profile >= 0) {
        // The number shown is one-based: profile 0 reads as "1".
        return formatLanguageText(text("PROFILE_ROW_NAME"), std::to_string(entry.profile + 1));
    }
    return entry.name();
}

int ProfileManager::profileOfRow(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return -1;
    }
    return rows_[static_cast<std::size_t>(row)].profile;
}

bool ProfileManager::setChecked(int row, bool checked) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return false;
    }
    if (checked && profileOfRow(row) < 0) {
        // Its position would ask the keyboard for a profile it does not have.
        prompter_.inform(text("PROFILE_ROW_NOT_ON_KEYBOARD"));
        return false;
    }
    if (checked) {
        checked_ = row;
    } else if (checked_ == row) {
        checked_ = -1;
    }
    return true;
}

std::filesystem::path ProfileManager::proposedNewFile() const {
    // The text is a file name; a leading separator (as the shipped texts carry) is not a root.
    const std::filesystem::path name = std::filesystem::path(text("PROFILE_NEW")).filename();
    return withDefaultExtension(userFolderPath() / name);
}

bool ProfileManager::addNewFile(std::filesystem::path file) {
    file = withDefaultExtension(std::move(file));
    if (file.filename().empty() || !createDefaultProfileFile(file)) {
        // The message shows the path with ".fwc" already added.
        prompter_.inform(formatLanguageText(text("PROFILE_CREATE_ERROR"), file.string()));
        return false;
    }
    // A new row has profile -1, so setChecked refuses to check it.
    rows_.push_back(ProfileRow{std::move(file)});
    return true;
}

bool ProfileManager::onAdd() {
    const std::optional<std::filesystem::path> file =
        prompter_.chooseFileToSave(profileFileFilter(), proposedNewFile().string());
    // A cancelled dialog returns false without writing any file.
    return file && addNewFile(*file);
}

void ProfileManager::loadFile(const std::filesystem::path& file) {
    // Nothing checks for a duplicate: loading one file twice gives two rows.
    rows_.push_back(ProfileRow{file});
}

bool ProfileManager::onLoad() {
    const std::optional<std::filesystem::path> file =
        prompter_.chooseFileToOpen(profileFileFilter());
    if (!file) {
        return false;
    }
    loadFile(*file);
    return true;
}

std::filesystem::path ProfileManager::loadFolder() const {
    return userFolderPath();
}

int ProfileManager::deleteRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= rows_.size()) {
        return -1;
    }
    rows_.erase(rows_.begin() + row);
    if (checked_ == row) {
        checked_ = -1;
    } else if (checked_ > row) {
        --checked_;  // the checked file keeps its check at its new position
    }
    if (rows_.empty()) {
        return -1;
    }
    // With 4 rows, deleting row 3 returns 2 (the new last row); deleting row 1 returns 1, the row
    // that was row 2.
    return std::min(row, static_cast<int>(rows_.size()) - 1);
}

ProfileApplyJob ProfileManager::apply() {
    std::vector<std::filesystem::path> files;
    files.reserve(rows_.size());
    for (const ProfileRow& row : rows_) {
        files.push_back(row.file);
    }
    // Every row's path is written, so the cache path appears once for each of the three keyboard
    // rows.
    if (!writeProfileList(profiles_, files)) {
        prompter_.inform(
            formatLanguageText(text("PROFILE_LIST_WRITE_ERROR"), profiles_.file().string()));
    }
    // Apply is disabled even when the list could not be written.
    markUnchanged();
    // profileOfRow(-1) is -1, so with nothing checked the job asks for no switch.
    return ProfileApplyJob{profileOfRow(checked_)};
}

void ProfileManager::applyDone(const ProfileApplyResult& result) {
    if (result.requestedProfile >= 0 && !result.switched) {
        prompter_.inform(text("PROFILE_SWITCH_ERROR"));
    }
}

void ProfileManager::showActiveProfile(int profile) {
    checked_ = -1;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        // A profile of -1 never matches, since that test fails before any row is compared; only
        // the first row with a matching profile is checked.
        if (profile >= 0 && rows_[row].profile == profile) {
            checked_ = static_cast<int>(row);
            break;
        }
    }
    // Row edits not yet applied now count as applied, so Apply stays disabled for them too.
    markUnchanged();
}

}  // namespace quillmar
