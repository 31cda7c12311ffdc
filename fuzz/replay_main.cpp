// Runs a fuzz target without libFuzzer: every file named on the command line (a folder stands for
// the files in it), then a fixed series of pseudo-random inputs of many lengths. ctest uses it so
// that each target keeps building and its seeds keep passing under the sanitizers.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <random>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

void runFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t files = 0;
    for (int i = 1; i < argc; ++i) {
        std::filesystem::path arg(argv[i]);
        std::error_code ec;
        if (std::filesystem::is_directory(arg, ec)) {
            for (const auto& entry : std::filesystem::directory_iterator(arg, ec)) {
                if (entry.is_regular_file()) {
                    runFile(entry.path());
                    ++files;
                }
            }
        } else if (std::filesystem::is_regular_file(arg, ec)) {
            runFile(arg);
            ++files;
        }
    }
    std::mt19937 random(20261216);
    constexpr int kRandomInputs = 2000;
    for (int i = 0; i < kRandomInputs; ++i) {
        std::vector<std::uint8_t> bytes(random() % 600);
        for (auto& b : bytes) {
            b = static_cast<std::uint8_t>(random());
        }
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::cout << "replayed " << files << " seed files and " << kRandomInputs << " random inputs\n";
    return 0;
}
