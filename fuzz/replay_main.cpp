// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Runs a fuzz target without libFuzzer: every seed file named on the command line (a folder stands
// for the files in it), then a fixed series of pseudo-random inputs: half of them random bytes,
// half of them seeds with a few bytes changed and some cut or lengthened, all of a length the
// target's decoder needs. ctest uses it so that each target keeps building and its seeds keep
// passing under the sanitizers. Finding no seed at all is a failure: a renamed target or corpus
// folder must not pass silently.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::string_view kUsage =
    "usage: replay [--min-size N] [--max-size N] [--inputs N] SEED_FILE_OR_FOLDER...\n"
    "Runs every seed, then N pseudo-random inputs (2000 by default) of min-size to max-size\n"
    "bytes (0 to 600 by default). Exit code 1 when no seed file was found.\n";

struct Options {
    std::size_t minSize = 0;
    std::size_t maxSize = 600;
    std::size_t inputs = 2000;
    std::vector<std::filesystem::path> seedPaths;
};

bool parseNumber(const char* text, std::size_t& value) {
    char* end = nullptr;
    const unsigned long long parsed = std::strtoull(text, &end, 10);
    if (end == text || *end != '\0') {
        return false;
    }
    value = static_cast<std::size_t>(parsed);
    return true;
}

bool parseOptions(int argc, char** argv, Options& options) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg(argv[i]);
        std::size_t* number = nullptr;
        if (arg == "--min-size") {
            number = &options.minSize;
        } else if (arg == "--max-size") {
            number = &options.maxSize;
        } else if (arg == "--inputs") {
            number = &options.inputs;
        } else if (arg == "--help") {
            std::cout << kUsage;
            std::exit(0);
        }
        if (number != nullptr) {
            if (++i == argc || !parseNumber(argv[i], *number)) {
                return false;
            }
        } else {
            options.seedPaths.emplace_back(arg);
        }
    }
    return options.minSize <= options.maxSize;
}

Bytes readFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return Bytes{std::istreambuf_iterator<char>(in), {}};
}

// The seed files a path stands for; false when it names nothing.
bool collectSeeds(const std::filesystem::path& path, std::vector<Bytes>& seeds) {
    std::error_code ec;
    if (std::filesystem::is_directory(path, ec)) {
        std::vector<std::filesystem::path> files;
        for (const auto& entry : std::filesystem::directory_iterator(path, ec)) {
            if (entry.is_regular_file()) {
                files.push_back(entry.path());
            }
        }
        std::sort(files.begin(), files.end());  // the same order on every machine
        for (const auto& file : files) {
            seeds.push_back(readFile(file));
        }
        return true;
    }
    if (std::filesystem::is_regular_file(path, ec)) {
        seeds.push_back(readFile(path));
        return true;
    }
    return false;
}

class InputMaker {
public:
    InputMaker(const Options& options, const std::vector<Bytes>& seeds)
        : options_(options), seeds_(seeds) {}

    Bytes next(std::size_t i) { return i % 2 == 0 ? randomBytes(length()) : mutatedSeed(); }

private:
    std::size_t below(std::size_t bound) {
        return bound == 0 ? 0 : static_cast<std::size_t>(random_() % bound);
    }
    std::size_t length() {
        return options_.minSize + below(options_.maxSize - options_.minSize + 1);
    }

    Bytes randomBytes(std::size_t size) {
        Bytes bytes(size);
        for (std::size_t at = 0; at < size; at += 4) {
            const auto word = static_cast<std::uint32_t>(random_());
            for (std::size_t b = 0; b < 4 && at + b < size; ++b) {
                bytes[at + b] = static_cast<std::uint8_t>(word >> (8 * b));
            }
        }
        return bytes;
    }

    // A seed with 1..8 bytes changed; one in four is also cut or lengthened to a random length.
    Bytes mutatedSeed() {
        Bytes bytes = seeds_[below(seeds_.size())];
        if (below(4) == 0) {
            const std::size_t size = length();
            const std::size_t kept = std::min(size, bytes.size());
            const Bytes tail = randomBytes(size - kept);
            bytes.resize(kept);
            bytes.insert(bytes.end(), tail.begin(), tail.end());
        }
        const std::size_t changes = 1 + below(8);
        for (std::size_t c = 0; c < changes && !bytes.empty(); ++c) {
            bytes[below(bytes.size())] = static_cast<std::uint8_t>(random_());
        }
        return bytes;
    }

    const Options& options_;
    const std::vector<Bytes>& seeds_;
    std::mt19937 random_{20261216};
};

}  // namespace

int main(int argc, char** argv) {
    Options options;
    if (!parseOptions(argc, argv, options)) {
        std::cerr << kUsage;
        return 2;
    }
    std::vector<Bytes> seeds;
    for (const auto& path : options.seedPaths) {
        if (!collectSeeds(path, seeds)) {
            std::cerr << "replay: " << path.string() << " is neither a seed file nor a folder\n";
            return 1;
        }
    }
    if (seeds.empty()) {
        std::cerr << "replay: no seed files found; a fuzz target must keep its seed corpus\n";
        return 1;
    }
    for (const Bytes& seed : seeds) {
        LLVMFuzzerTestOneInput(seed.data(), seed.size());
    }
    InputMaker maker(options, seeds);
    for (std::size_t i = 0; i < options.inputs; ++i) {
        const Bytes input = maker.next(i);
        LLVMFuzzerTestOneInput(input.data(), input.size());
    }
    std::cout << "replayed " << seeds.size() << " seed files and " << options.inputs
              << " inputs of " << options.minSize << " to " << options.maxSize << " bytes\n";
    return 0;
}
