// SPDX-FileCopyrightText: 2026 The Quillmar developers
// SPDX-License-Identifier: GPL-3.0-or-later

// --json output: documents built with nlohmann::ordered_json (members stay in the order they are
// written) and printed indented two spaces per level, with a line break at the end.
#pragma once

#include <nlohmann/json.hpp>
#include <ostream>

namespace quillmar {

using Json = nlohmann::ordered_json;

// Bytes that are not valid UTF-8 are written as U+FFFD, so the output is always valid JSON.
void printJson(std::ostream& out, const Json& document);

}  // namespace quillmar
