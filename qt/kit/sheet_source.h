// Where a dialog gets its picture sheets: the owner's DialogRunner loads them once per dialog
// class, the first time the class opens, and hands out the same ones afterwards.
#pragma once

#include <functional>

#include "qt/kit/dialog_runner.h"

namespace quillmar {

using SheetSource = std::function<const SheetSet&(const std::function<SheetSet()>& load)>;

}  // namespace quillmar
