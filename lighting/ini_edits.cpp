#include "lighting/ini_edits.h"

#include <system_error>

#include "config/file_io.h"
#include "config/ini_document.h"
#include "config/text_encoding.h"

namespace quillmar {

bool writeIniEdits(const std::filesystem::path& path, std::span<const IniEdit> edits) {
    if (edits.empty()) {
        return true;
    }
    if (path.empty()) {
        return false;
    }
    DecodedText decoded;
    std::error_code ec;
    if (std::filesystem::exists(path, ec)) {
        const auto bytes = readWholeFile(path);
        if (!bytes) {
            return false;  // never replace a file we could not read
        }
        decoded = decodeTextFile(*bytes);
    } else if (ec) {
        return false;
    }
    IniDocument document = IniDocument::parse(decoded.text);
    for (const IniEdit& edit : edits) {
        if (!document.setValue(edit.section, edit.key, edit.value)) {
            return false;
        }
    }
    return writeFileAtomically(path, encodeTextFile(document.text(), decoded.encoding));
}

}  // namespace quillmar
