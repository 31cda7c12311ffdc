#include "desktop/profile_manager/profile_list.h"

#include <cstdio>
#include <system_error>

#include "config/file_io.h"
#include "config/ini_document.h"
#include "config/text_encoding.h"

namespace quillmar {

std::string profileListValueName(int number) {
    char name[24];
    std::snprintf(name, sizeof name, "PROFILE%02d", number);
    return name;
}

bool writeProfileList(const AppProfileStore& store,
                      const std::vector<std::filesystem::path>& files) {
    const std::filesystem::path& path = store.file();
    if (path.empty() || !ensureFolder(path.parent_path())) {
        return false;
    }
    DecodedText decoded;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const std::optional<std::string> bytes = readWholeFile(path);
        if (!bytes) {
            return false;  // never replace a file we could not read
        }
        decoded = decodeTextFile(*bytes);
    } else if (ec) {
        return false;
    }
    IniDocument document = IniDocument::parse(decoded.text);
    const std::string_view section = AppProfileStore::kProfilesSection;
    for (std::size_t i = 0; i < files.size(); ++i) {
        if (!document.setValue(section, profileListValueName(static_cast<int>(i) + 1),
                               files[i].string())) {
            return false;
        }
    }
    if (!document.setValue(section, profileListValueName(0), std::to_string(files.size()))) {
        return false;
    }
    return writeFileAtomically(path, encodeTextFile(document.text(), decoded.encoding));
}

}  // namespace quillmar
