// SPDX-License-Identifier: GPL-3.0-or-later
#include "traditional_text.h"

#include <opencc/opencc.h>

namespace {
// An absolute path, so that a stray s2tw.json in the working folder is never used.
constexpr const char* kConfig = "/usr/share/opencc/s2tw.json";
// OpenCC's own failure value.
const opencc_t kOpenFailed = reinterpret_cast<opencc_t>(-1);  // NOLINT(performance-no-int-to-ptr)
}  // namespace

TraditionalText::TraditionalText() {
    opencc_t handle = opencc_open(kConfig);
    if (handle == kOpenFailed) return;
    handle_ = handle;
    ready_ = true;
}

TraditionalText::~TraditionalText() {
    if (ready_) opencc_close(static_cast<opencc_t>(handle_));
}

bool TraditionalText::convert(std::string_view utf8, std::string& out) const {
    if (utf8.empty()) {
        out.clear();
        return true;
    }
    char* converted = opencc_convert_utf8(static_cast<opencc_t>(handle_), utf8.data(), utf8.size());
    if (converted == nullptr) return false;
    out = converted;
    opencc_convert_utf8_free(converted);
    return true;
}
