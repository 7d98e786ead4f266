// SPDX-License-Identifier: GPL-3.0-or-later
#include "catalogue/script_text.h"

#include <opencc/opencc.h>

#include <cstddef>
#include <mutex>
#include <unordered_map>

namespace {

// Taken by absolute path: a relative name would find a stray file in the current
// folder first.
constexpr const char* kTraditionalConfig = "/usr/share/opencc/s2tw.json";

// Built-in texts are a fixed set, far below this; past it texts are converted
// every time rather than growing the memo without end.
constexpr std::size_t kMemoCapacity = 1024;

// The converter is opened once, at the first traditional text, and shared. A text
// is converted once and then answered from a memo: fallback texts are asked for on
// every painted cell, and a conversion costs far more than a look-up.
class TraditionalConverter {
  public:
    TraditionalConverter() : converter_(opencc_open(kTraditionalConfig)) {}
    ~TraditionalConverter() {
        if (isOpen()) opencc_close(converter_);
    }
    TraditionalConverter(const TraditionalConverter&) = delete;
    TraditionalConverter& operator=(const TraditionalConverter&) = delete;

    // opencc_open answers (opencc_t)-1, not null, when it fails.
    bool isOpen() const {
        return converter_ != reinterpret_cast<opencc_t>(-1);  // NOLINT(performance-no-int-to-ptr)
    }

    std::string convert(std::string_view text) {
        const std::lock_guard<std::mutex> lock(mutex_);
        const std::string key(text);
        if (const auto found = memo_.find(key); found != memo_.end()) return found->second;
        std::string converted = convertOnce(text);
        if (memo_.size() < kMemoCapacity) memo_.emplace(key, converted);
        return converted;
    }

  private:
    // The text unchanged when the converter is missing or fails.
    std::string convertOnce(std::string_view text) const {
        if (!isOpen()) return std::string(text);
        char* converted = opencc_convert_utf8(converter_, text.data(), text.size());
        if (converted == nullptr) return std::string(text);
        std::string result(converted);
        opencc_convert_utf8_free(converted);
        return result;
    }

    opencc_t converter_;
    std::mutex mutex_;
    std::unordered_map<std::string, std::string> memo_;
};

}  // namespace

std::string scriptText(int script, std::string_view text) {
    if (script == 0 || text.empty()) return std::string(text);
    static TraditionalConverter converter;
    return converter.convert(text);
}
