#include "config/ini_file.h"

#include <system_error>

#include "config/file_io.h"
#include "config/ini_document.h"
#include "config/text_encoding.h"

namespace quillmar {

namespace {

std::optional<IniDocument> loadDocument(const std::filesystem::path& path) {
    const auto bytes = readWholeFile(path);
    if (!bytes) {
        return std::nullopt;
    }
    return IniDocument::parse(decodeTextFile(*bytes).text);
}

}  // namespace

std::string CIniFile::GetString(std::string_view section, std::string_view key,
                                std::string_view defaultValue) const {
    if (auto value = Find(section, key)) {
        return std::move(*value);
    }
    return std::string(defaultValue);
}

std::optional<std::string> CIniFile::Find(std::string_view section, std::string_view key) const {
    const auto document = loadDocument(path_);
    if (!document) {
        return std::nullopt;
    }
    return document->value(section, key);
}

std::vector<std::string> CIniFile::GetKeys(std::string_view section) const {
    const auto document = loadDocument(path_);
    if (!document) {
        return {};
    }
    return document->keys(section);
}

bool CIniFile::WriteString(std::string_view section, std::string_view key,
                           std::string_view value) const {
    if (path_.empty()) {
        return false;
    }
    DecodedText decoded;
    std::error_code ec;
    if (std::filesystem::exists(path_, ec)) {
        const auto bytes = readWholeFile(path_);
        if (!bytes) {
            return false;  // never replace a file we could not read
        }
        decoded = decodeTextFile(*bytes);
    } else if (ec) {
        return false;
    }
    IniDocument document = IniDocument::parse(decoded.text);
    if (!document.setValue(section, key, value)) {
        return false;
    }
    return writeFileAtomically(path_, encodeTextFile(document.text(), decoded.encoding));
}

}  // namespace quillmar
