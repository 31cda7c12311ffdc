// Arbitrary bytes as a profile file: the import check, then the checked load, then a save of
// whatever loaded. Nothing may crash or read outside the file.
#include <cstddef>
#include <cstdint>
#include <span>

#include "store/image_format.h"
#include "store/settings_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quillmar;
    const std::span<const std::uint8_t> file(data, size);
    const ProfileFileCheck check = checkProfileHeader(file, size);
    std::optional<ImageContent> loaded = decodeProfileFile(file);
    if (check == ProfileFileCheck::Valid && size >= kImageSize && !loaded) {
        // A valid header whose blocks or texts are not all there: refused, nothing else.
        return 0;
    }
    if (loaded) {
        const std::vector<std::uint8_t> saved = encodeProfileFile(*loaded);
        if (checkProfileHeader(saved, saved.size()) != ProfileFileCheck::Valid ||
            !decodeProfileFile(saved)) {
            __builtin_trap();  // what we write must always read back
        }
    }
    return 0;
}
