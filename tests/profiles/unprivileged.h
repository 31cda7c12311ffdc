// Runs a piece of a test in a child process without root's rights, so that a folder without write
// permission refuses the write even when the tests run as root (root ignores permission bits).
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace quillmar::testing {

// The account the child runs as when this process is root ("nobody" on Debian).
inline constexpr unsigned kUnprivilegedId = 65534;

// Forks; the child drops to kUnprivilegedId when it is root, runs `body` and hands back the text
// body returned. Nothing when the child could not drop its rights or did not end normally. Only
// call it while this process runs no other threads (the child uses the heap).
std::optional<std::string> runUnprivileged(const std::function<std::string()>& body);

// Makes a folder and the folders above it up to `top` traversable by everyone (mkdtemp makes
// test folders private to their owner).
void openForEveryone(const std::string& folder, const std::string& top);

}  // namespace quillmar::testing
