// Runs the built quillmar-cli as a user would: a separate process with its own environment,
// standard output and standard error captured.
#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace quillmar::test {

struct CliRun {
    int exitCode = -1;  // -1 when the process did not end normally
    std::string out;
    std::string err;
};

// A private folder for one test, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

// Runs quillmar-cli with the arguments. The environment is this process's, with HOME,
// XDG_CONFIG_HOME and XDG_DATA_HOME inside `home` (so nothing of the real user is touched),
// QUILLMAR_SYSFS_ROOT removed, and then `extraEnv` applied. A run that takes longer than two
// minutes is killed.
CliRun runCli(const std::filesystem::path& home, const std::vector<std::string>& args,
              const std::map<std::string, std::string>& extraEnv = {});

std::string readFile(const std::filesystem::path& path);

// The command reports of a trace file: the bytes of every line that starts with "> ".
std::vector<std::vector<unsigned char>> sentReports(const std::filesystem::path& traceFile);

}  // namespace quillmar::test
